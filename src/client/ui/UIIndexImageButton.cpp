#include "client/ui/UIIndexImageButton.h"

void UIIndexImageButton::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UIIndexImageButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIImageButton::Create(x, y, width, height, parent);
    m_className = "UIIndexImageButton";
    return result;
}
