#include "client/ui/UIStaticTextOptional.h"

int UIStaticTextOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIStaticText::Create(x, y, width, height, parent);
    SetClassName("UIStaticTextOptional");
    return result;
}
