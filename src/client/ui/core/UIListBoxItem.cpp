/*
 * Draws one row and turns mouse input into messages for its parent list. A press takes the mouse
 * capture, and the release ends in Release, which selects the row and reports the click if the
 * pointer is still inside. The row only sets its own flag; the list answers the message by
 * clearing the other rows. LoadWindowXml and LoadClassXml read the row's settings in two parts,
 * and SaveXml writes both parts under the same names.
 */
#include "client/ui/core/UIListBoxItem.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

namespace
{
// Only red, green and blue are written, so the alpha of a colour does not reach the layout.
void UIListBoxItemWriteColor(TiXmlElement* element, const char* name, const UIColor& color)
{
    WriteXmlInt3(element, name, color.r, color.g, color.b);
}

// Each state falls back to its own colour: a hovered row without a hover image is filled with
// m_hoverColor, even if the normal wallpaper is loaded.
void UIListBoxItemDrawBack(UIWindow* window, UIWallpaperImage& wallpaper, const UIColor& color)
{
    if (wallpaper.IsLoaded())
        wallpaper.Draw(window);
    else
        window->FillRect(color.ToARGB(), nullptr);
}
} // namespace

UIListBoxItem::UIListBoxItem()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    m_selectColor.SetBytes(255, 255, 136, 136);
    m_hoverColor.SetBytes(255, 136, 136, 255);
}

int UIListBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIListBoxItem", x, y, width, height, parent);
}

void UIListBoxItem::SetText(const char* text)
{
    // A std::string cannot be assigned from null, so null is turned into an empty text.
    m_text = text ? text : "";
    Invalidate();
}

void UIListBoxItem::SetFont(const UIFont& font)
{
    m_font = font;
    Invalidate();
}

void UIListBoxItem::SetSelect(bool select)
{
    m_bSelected = select;
    Invalidate();
}

void UIListBoxItem::Draw()
{
    // Selection wins over hover, so a selected row looks the same with the pointer on it.
    if (m_bSelected)
        UIListBoxItemDrawBack(this, m_selectWallpaper, m_selectColor);
    else if (m_bHover)
        UIListBoxItemDrawBack(this, m_hoverWallpaper, m_hoverColor);
    else
        UIListBoxItemDrawBack(this, m_wallpaper, m_bgColor);
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_font);
}

int UIListBoxItem::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIListBoxItem::OnLButtonDown(int, int)
{
    // With the capture held, the release reaches this row even when the pointer has left it.
    SetCapture();
}

void UIListBoxItem::Release(int x, int y, int messageId)
{
    // Without the capture the press was not made on this row, so the release is no click.
    if (!HasCapture())
        return;
    // Given up before the bounds test, so a release outside also ends the capture. Coordinates are
    // relative to the row: at width 200, x 0 to 199 counts as inside.
    ReleaseCapture();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    SetSelect(true);
    // Kept as the last step: the list may run its OnItemSelected here, and nothing of this row is
    // used afterwards.
    if (m_parent)
        m_parent->SendUIMessage(this, messageId, 0, 0);
}

void UIListBoxItem::OnLButtonUp(int x, int y)
{
    Release(x, y, UIMSG_LIST_ITEM_CLICKED);
}

void UIListBoxItem::OnRButtonUp(int x, int y)
{
    Release(x, y, UIMSG_LIST_ITEM_RCLICKED);
}

void UIListBoxItem::OnMouseMove(int, int)
{
    // Only the first move over the row repaints it; later moves find the flag set until
    // OnMouseLeave clears it.
    if (m_bHover)
        return;
    m_bHover = true;
    Invalidate();
}

void UIListBoxItem::OnMouseLeave()
{
    m_bHover = false;
    Invalidate();
}

void UIListBoxItem::OnMouseWheel(int x, int y, int delta)
{
    // Row coordinates become list coordinates: y 5 in a row placed at 40 is passed on as 45.
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

void UIListBoxItem::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIListBoxItem");
    if (!own)
        return;
    // A layout without a text keeps the present one.
    if (const char* text = ReadXmlText(own, "text"))
        m_text = text;
    LoadColorXml(own, "bgcolor", m_bgColor);
    LoadColorXml(own, "selectcolor", m_selectColor);
    LoadColorXml(own, "mousehovercolor", m_hoverColor);
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
}

void UIListBoxItem::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIListBoxItem");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
    LoadWallpaperXml(own, m_selectWallpaper, "SelectWallpaper", 0);
    LoadWallpaperXml(own, m_hoverWallpaper, "MouseHoverWallpaper", 0);
}

void UIListBoxItem::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIListBoxItem");
    WriteXmlText(&own, "text", m_text.c_str());
    UIListBoxItemWriteColor(&own, "bgcolor", m_bgColor);
    UIListBoxItemWriteColor(&own, "selectcolor", m_selectColor);
    UIListBoxItemWriteColor(&own, "mousehovercolor", m_hoverColor);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    SaveWallpaperXml(&own, m_selectWallpaper, "SelectWallpaper");
    SaveWallpaperXml(&own, m_hoverWallpaper, "MouseHoverWallpaper");
    element->InsertEndChild(own);
}
