/*
 * Creates an image button under its own class name; the index is not touched here.
 */
#include "client/ui/UIIndexImageButton.h"

UI_DEFINE_LUA_OBJECT(UIIndexImageButton)

int UIIndexImageButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UIIndexImageButton", x, y, width, height, parent);
}
