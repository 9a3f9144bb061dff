#pragma once
// An image button with a toggled state and five "on" images drawn while toggled; each click
// (a release inside) flips it, and the click's handler already sees the new state.
#include "client/ui/core/UIImageButton.h"

class UIImageToggleButton : public UIImageButton
{
public:
    void Draw() override;
    void OnLButtonUp(int x, int y) override;
    // The image button's elements, then "UIImageToggleButton" with "onimagename1".."5".
    UI_DECLARE_LAYOUT(UIImageButton);
    virtual void SetToggle(bool toggle);

    bool IsToggled() const { return m_bToggled; }
    UIImage& GetOnImage(int index) { return m_onImages[index]; }

protected:
    bool m_bToggled = false;
    UIImage m_onImages[kImageCount];
};
