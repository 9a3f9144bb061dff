#pragma once
// A text button with a toggled state and three "on" images, flipped by every left release, and a
// two-image blink shown while hovered when something gives it per-frame updates.
#include "client/ui/core/UITextButton.h"

class UISpriteImageButton : public UITextButton
{
public:
    static constexpr int ON_IMAGE_COUNT = 3;

    void Draw() override;
    int Process(float elapsed) override;
    void OnLButtonUp(int x, int y) override;
    // The text button's elements, then "UISpriteImageButton": "onimagename1".."3", "spritTime".
    UI_DECLARE_LAYOUT(UITextButton);

    void SetToggle(bool toggle);
    bool IsToggled() const { return m_bToggled; }
    float GetSpritePeriod() const { return m_spritePeriod; }
    UIImage& GetOnImage(int index) { return m_onImages[index]; }
    const UIImage& GetSpriteImage() const { return m_spriteImage; }
    bool GetSpritePhase() const { return m_spritePhase; }

private:
    float m_elapsed = 0.0f;
    float m_lastSwitch = 0.0f;
    float m_spritePeriod = 0.0f;
    bool m_spritePhase = false;
    bool m_bToggled = false;
    UIImage m_onImages[ON_IMAGE_COUNT];
    UIImage m_spriteImage;
};
