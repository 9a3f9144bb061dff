#include "client/ui/UIItem.h"

void UIItem::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UIItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIItem");
    return result;
}
