#pragma once
// An image button that stays toggled: each click flips it before the click is reported, so
// the handler already sees the new state.
#include "client/ui/core/UIImageButton.h"

class UIImageToggleButton : public UIImageButton
{
public:
    UIImageToggleButton() = default;
    ~UIImageToggleButton() override = default;

    void OnLButtonUp(int x, int y) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIButton::Create;

    virtual void SetToggle(bool toggled);
    bool IsToggled() const { return m_bToggled; }

protected:
    bool m_bToggled = false;
};
