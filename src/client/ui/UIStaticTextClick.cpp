#include "client/ui/UIStaticTextClick.h"

int UIStaticTextClick::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIStaticText::Create(x, y, width, height, parent);
    m_className = "UIStaticTextClick";
    return result;
}
