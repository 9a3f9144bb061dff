#include "client/ui/UIIcon.h"

void UIIcon::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UIIcon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIIcon");
    return result;
}

void UIIcon::SetToggle(int flag)
{
    m_bToggle = flag != 0;
    Invalidate();
}
