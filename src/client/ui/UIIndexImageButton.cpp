#include "client/ui/UIIndexImageButton.h"

void UIIndexImageButton::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UIIndexImageButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UIIndexImageButton", x, y, width, height, parent);
}
