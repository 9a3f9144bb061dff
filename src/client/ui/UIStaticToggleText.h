#pragma once
// A static text that is selected or not; a press on a text that is not empty flips it and
// tells the parent (message 49, a = the number in the window's name).
#include "client/ui/core/UIStaticText.h"

class UIStaticToggleText : public UIStaticText
{
public:
    UIStaticToggleText() = default;
    ~UIStaticToggleText() override = default;

    void OnLButtonDown(int x, int y) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetSelect(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }

protected:
    bool m_bSelected = false;
};
