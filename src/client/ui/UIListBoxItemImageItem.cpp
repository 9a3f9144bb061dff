/*
 * Draws a list row as one background, a plain fill or the wallpaper, with its text over it, and
 * saves an extra element naming the row's class.
 */
#include "client/ui/UIListBoxItemImageItem.h"

#include <tinyxml.h>

UIListBoxItemImageItem::UIListBoxItemImageItem()
{
    m_bgColor.SetBytes(255, 0, 0, 51);
}

int UIListBoxItemImageItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIListBoxItem>("UIListBoxItemImageItem", x, y, width, height, parent);
}

void UIListBoxItemImageItem::Draw()
{
    // Selection wins over hover, and the text comes last so the fill cannot cover it.
    if (m_bSelected)
        FillRect(m_selectColor.ToARGB(), nullptr);
    else if (m_bHover)
        FillRect(m_hoverColor.ToARGB(), nullptr);
    else
        m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_font);
}

void UIListBoxItemImageItem::SaveXml(TiXmlElement* element)
{
    UIListBoxItem::SaveXml(element);
    TiXmlElement own("UIListBoxItemImageItem");
    element->InsertEndChild(own);
}
