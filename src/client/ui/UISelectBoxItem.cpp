/*
 * Cuts a text into wrapped lines, paints them over a picture or a plain colour, and passes the
 * mouse on to the parent window. SetText fills m_lines and m_lineCount, and Draw walks those lines
 * from top to bottom. The mouse handlers keep m_bHovered, which decides what the next paint puts
 * behind the text. Layout values arrive through LoadWindowXml and LoadClassXml, and SaveXml writes
 * them back under the same names.
 */
#include "client/ui/UISelectBoxItem.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int kSelectEntryReleasedMessage = 32;
constexpr int kSelectEntryRightPressedMessage = 46;
} // namespace

UISelectBoxItem::UISelectBoxItem()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    m_hoverColor.SetBytes(255, 136, 136, 255);
}

int UISelectBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UISelectBoxItem", x, y, width, height, parent);
}

int UISelectBoxItem::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

void UISelectBoxItem::SetText(const char* text)
{
    m_text = text ? text : "";
    m_lines.clear();
    if (m_text.empty())
    {
        // An empty text still counts as one line, and the entry keeps its present height.
        m_lines.emplace_back();
        m_lineCount = 1;
        return;
    }
    // The offset is taken off both sides: 200 wide with an offset of 2 leaves 196 for the text.
    const int width = m_width - 2 * m_textOffsetX;
    size_t start = 0;
    // The test is <= so that a closing "/n" still gives a last, empty piece: "a/n" has size 3,
    // start moves to 3 and runs once more.
    while (start <= m_text.size())
    {
        size_t end = m_text.find("/n", start);
        if (end == std::string::npos)
            end = m_text.size();
        WrapText(m_text.substr(start, end - start).c_str(), m_font, width, m_lines);
        start = end + 2;
    }
    m_lineCount = static_cast<int>(m_lines.size());
    // A layout's text comes before the entry is placed: its height is set when it is added.
    if (!m_parent)
        return;
    // The entry is one line high when its first text comes; later texts count from that height,
    // and no entry grows past what a layout may give.
    if (m_oneLineHeight < 0)
        m_oneLineHeight = m_height;
    // The product is taken in 64 bits, so a long text cannot overflow before the cap below; 3
    // lines at 20 each give 60.
    const int64_t height = static_cast<int64_t>(m_oneLineHeight) * std::max(m_lineCount, 1);
    SetRect(m_x, m_y, m_width, static_cast<int>(std::min<int64_t>(height, kUILayoutMaxSize)));
    if (m_parent)
        m_parent->Invalidate();
}

void UISelectBoxItem::SetFont(const UIFont& font)
{
    m_font = font;
    Invalidate();
}

void UISelectBoxItem::Draw()
{
    // A hovered entry without a loaded hover picture is filled with the hover colour, even when
    // its normal picture is loaded.
    UIWallpaperImage& picture = m_bHovered ? m_hoverWallpaper : m_wallpaper;
    if (picture.IsLoaded())
        picture.Draw(this);
    else
        FillRect((m_bHovered ? m_hoverColor : m_bgColor).ToARGB(), nullptr);
    int y = m_textOffsetY + 1;
    for (const std::string& line : m_lines)
    {
        DrawText(m_textOffsetX, y, line.c_str(), m_font);
        y += GetTextExtent(line.c_str(), static_cast<int>(line.size()), m_font).cy;
    }
}

void UISelectBoxItem::OnLButtonDown(int, int)
{
    // With the mouse captured the release arrives here even when the pointer has left the entry;
    // OnLButtonUp then checks where it happened.
    SetCapture();
}

void UISelectBoxItem::OnLButtonDblClk(int, int)
{
    // The second press of a double click comes as this message, so it needs the capture as well.
    SetCapture();
}

void UISelectBoxItem::OnLButtonUp(int x, int y)
{
    if (ReleasedInside(x, y) && m_parent)
        m_parent->SendUIMessage(this, kSelectEntryReleasedMessage, 0, 0);
}

void UISelectBoxItem::OnRButtonDown(int, int)
{
    if (m_parent)
        m_parent->SendUIMessage(this, kSelectEntryRightPressedMessage, 0, 0);
}

void UISelectBoxItem::OnMouseMove(int, int)
{
    // Only the first move after entering repaints; later moves change nothing visible.
    if (!m_bHovered)
    {
        m_bHovered = true;
        Invalidate();
    }
}

void UISelectBoxItem::OnMouseLeave()
{
    m_bHovered = false;
    Invalidate();
}

void UISelectBoxItem::OnMouseWheel(int x, int y, int delta)
{
    // The position is relative to this entry, so its own corner is added to give the parent's
    // coordinates.
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

void UISelectBoxItem::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, "UISelectBoxItem");
    if (!own)
        return;
    if (const char* text = ReadXmlText(own, "text"))
        SetText(text);
    LoadColorXml(own, "bgcolor", m_bgColor);
    LoadColorXml(own, "mousehovercolor", m_hoverColor);
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
}

void UISelectBoxItem::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UISelectBoxItem");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
    LoadWallpaperXml(own, m_hoverWallpaper, "MouseHoverWallpaper", 0);
}

void UISelectBoxItem::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UISelectBoxItem");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt3(&own, "mousehovercolor", m_hoverColor.r, m_hoverColor.g, m_hoverColor.b);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    SaveWallpaperXml(&own, m_hoverWallpaper, "MouseHoverWallpaper");
    // TinyXML inserts a copy of the local element, so everything must be written into it before
    // this call.
    element->InsertEndChild(own);
}
