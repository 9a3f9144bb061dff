/*
 * On a size change, copies the text, empties the member and hands the copy back to SetText as new
 * text.
 */
#include "client/ui/UIStaticTextResize.h"

#include <string>

int UIStaticTextResize::OnResized()
{
    const std::string text = m_text;
    m_text.clear();
    SetText(text.c_str());
    return 0;
}

int UIStaticTextResize::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticText>("UIStaticTextResize", x, y, width, height, parent);
}
