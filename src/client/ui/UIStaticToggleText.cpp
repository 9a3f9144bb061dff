#include "client/ui/UIStaticToggleText.h"

#include <cstdlib>

void UIStaticToggleText::OnLButtonDown(int, int)
{
    if (m_text.empty())
        return;
    m_bSelected = !m_bSelected;
    Invalidate();
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_STATIC_TEXT_PRESSED, std::atoi(GetName()), 0);
}

int UIStaticToggleText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIStaticText::Create(x, y, width, height, parent);
    SetClassName("UIStaticToggleText");
    return result;
}
