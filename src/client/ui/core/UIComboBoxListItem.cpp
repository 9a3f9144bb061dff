/*
 * Paints one row as a background with text over it and turns pointer input into messages to its
 * parent. A move or a press marks the row selected and then sends UIMSG_COMBO_ROW; the pointer's
 * leaving clears the mark without a message. The look comes from two layout elements: the window
 * one gives text and colours, the class one font and wallpaper.
 */
#include "client/ui/core/UIComboBoxListItem.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIComboBoxListItem::UIComboBoxListItem()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
}

int UIComboBoxListItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIComboBoxListItem", x, y, width, height, parent);
}

void UIComboBoxListItem::SetText(const char* text)
{
    // Null becomes the empty string, since a std::string must not be assigned a null pointer.
    m_text = text ? text : "";
    Invalidate();
}

void UIComboBoxListItem::SetSelectColor(const UIColor& color)
{
    m_selectColor = color;
    Invalidate();
}

void UIComboBoxListItem::SetSelect(bool select)
{
    m_bSelected = select;
    Invalidate();
}

void UIComboBoxListItem::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UIComboBoxListItem::Draw()
{
    if (m_bSelected)
    {
        if (m_selectImage.IsLoaded())
            m_selectImage.Draw(this, 0, 0, nullptr, false, 0);
        else
            FillRect(m_selectColor.ToARGB(), nullptr);
    }
    else
        m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_font);
}

void UIComboBoxListItem::Point(int clicked)
{
    // Selected before the message goes out, so a parent that asks IsSelected while handling it
    // gets true.
    SetSelect(true);
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_COMBO_ROW, clicked, 0);
}

void UIComboBoxListItem::OnLButtonDown(int, int)
{
    Point(1);
}

void UIComboBoxListItem::OnMouseMove(int, int)
{
    Point(0);
}

void UIComboBoxListItem::OnMouseLeave()
{
    SetSelect(false);
}

void UIComboBoxListItem::OnMouseWheel(int x, int y, int delta)
{
    // The position is moved into the parent's coordinates: (5, 3) on a row placed at (0, 40)
    // arrives as (5, 43).
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

void UIComboBoxListItem::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIComboBoxListItem");
    if (!own)
        return;
    // A missing text element keeps the text the row already has.
    if (const char* text = ReadXmlText(own, "text"))
        m_text = text;
    LoadColorXml(own, "bgcolor", m_bgColor);
    LoadColorXml(own, "selectcolor", m_selectColor);
}

void UIComboBoxListItem::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIComboBoxListItem");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UIComboBoxListItem::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIComboBoxListItem");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt3(&own, "selectcolor", m_selectColor.r, m_selectColor.g, m_selectColor.b);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    // TinyXML inserts a copy of the node, so own may be a local that ends with this method.
    element->InsertEndChild(own);
}
