/*
 * Creates the label under its own class name, on UIStaticText's creation.
 */
#include "client/ui/UIStaticTextClick.h"

int UIStaticTextClick::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticText>("UIStaticTextClick", x, y, width, height, parent);
}
