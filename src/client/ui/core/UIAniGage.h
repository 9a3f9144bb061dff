#pragma once
// A gauge that can alternate two pictures at a fixed pace instead of showing its bar.
#include "client/ui/core/UIGage.h"

class UIAniGage : public UIGage
{
public:
    ~UIAniGage() override;

    int Process(float elapsed) override;
    void Draw() override;
    // The "UIAniGage" element after the gauge's: "aniImage1", "aniImage2", "aniSecond".
    UI_DECLARE_LAYOUT(UIControl);

    void SetAniImages(const char* first, const char* second);
    // On: the gauge is processed every frame; off: no longer.
    void SetAni(bool animate);
    bool IsAni() const { return m_bAni; }
    int GetCurrentPicture() const { return m_current; }
    float GetPictureSeconds() const { return m_pictureSeconds; }

private:
    UIImage m_pictures[2];
    bool m_bAni = false;
    float m_elapsed = 0.0f;
    float m_pictureSeconds = 0.5f;
    int m_current = 0;
};
