#include "client/ui/UIImageToggleButton.h"

void UIImageToggleButton::OnLButtonUp(int x, int y)
{
    SetToggle(!m_bToggled);
    UIImageButton::OnLButtonUp(x, y);
    // A release outside the button is no click: the toggle goes back without a report.
    if (GetState() == BUTTON_NORMAL)
        m_bToggled = !m_bToggled;
}

int UIImageToggleButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIImageButton::Create(x, y, width, height, parent);
    SetClassName("UIImageToggleButton");
    return result;
}

void UIImageToggleButton::SetToggle(bool toggled)
{
    m_bToggled = toggled;
    Invalidate();
}
