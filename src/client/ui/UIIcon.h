#pragma once
// A small picture control with an on/off state that its owner sets.
#include "client/ui/core/UIControl.h"

class UIIcon : public UIControl
{
public:
    UIIcon() = default;
    ~UIIcon() override = default;

    void CreateLuaObject() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    // Any non-zero flag is on.
    void SetToggle(int flag);
    bool IsToggled() const { return m_bToggle; }

protected:
    bool m_bToggle = false;
};
