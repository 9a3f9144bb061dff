#pragma once
// An image button that draws attention to itself: while its animation is on and it is in the
// normal state, its picture alternates between two images at a fixed interval. Pointer over,
// press and the disabled state show the usual images; the clock waits until the button is back
// in the normal state.
#include "client/ui/core/UIImageButton.h"

class UIAniButton : public UIImageButton
{
public:
    ~UIAniButton() override;

    int Process(float elapsed) override;
    void Draw() override;
    // The "UIAniButton" element after the button's: "aniImageName1", "aniImageName2", "aniSecond".
    UI_DECLARE_LAYOUT(UIButton);

    // On: the button is processed every frame; off: no longer. Neither the clock nor the picture
    // is reset, and nothing is redrawn until the next invalidation.
    void SetAni(bool on);
    // Two file names; each loads on its first draw.
    void SetAniImages(const char* first, const char* second);
    bool IsAni() const { return m_bAni; }
    int GetCurrentPicture() const { return m_current; }
    float GetInterval() const { return m_interval; }
    UIImage& GetAniImage(int index) { return m_aniImages[index]; }

private:
    UIImage m_aniImages[2];
    bool m_bAni = false;
    float m_elapsed = 0.0f;
    float m_interval = 0.5f;
    int m_current = 0;
};
