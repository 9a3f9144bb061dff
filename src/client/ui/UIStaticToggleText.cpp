/*
 * Keeps a selected flag that a press flips and that Draw uses to choose the font and the
 * background colour. A press also tells the parent, with the number at the start of the window's
 * name, and then runs the click handler. Layout loading and saving put the selected font and both
 * colours in an element of their own after the base label's.
 */
#include "client/ui/UIStaticToggleText.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

namespace
{
uint8_t ToggleTextByte(int value)
{
    // Clamped before the cast, which would wrap otherwise: 300 becomes 255, not 44.
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

void ToggleTextReadColor(TiXmlElement* element, const char* name, UIColor& color)
{
    int a = color.a;
    int r = color.r;
    int g = color.g;
    int b = color.b;
    if (ReadXmlInt4(element, name, a, r, g, b))
        color.SetBytes(ToggleTextByte(a), ToggleTextByte(r), ToggleTextByte(g), ToggleTextByte(b));
}

// The leading decimal digits of a window name; 0 without any.
intptr_t ToggleTextNameNumber(const char* name)
{
    // "12_name" gives 12. Reading stops once the value reaches 100000000, so it stays below
    // 1000000000 and fits a 32-bit long.
    long value = 0;
    for (const char* p = name; *p >= '0' && *p <= '9' && value < 100000000; ++p)
        value = value * 10 + (*p - '0');
    return static_cast<intptr_t>(value);
}
} // namespace

UIStaticToggleText::UIStaticToggleText()
{
    m_selectFont.m_color[0] = m_selectFont.m_color[1] = m_selectFont.m_color[2] = 255;
    m_bgColorSelect.SetBytes(255, 0, 0, 0);
    m_font.m_color[0] = m_font.m_color[1] = m_font.m_color[2] = 0;
}

void UIStaticToggleText::Draw()
{
    m_background.DrawOrFill(this, (m_selected ? m_bgColorSelect : m_bgColor).ToARGB());
    const TextSize size = GetTextExtent(m_shownText.c_str(), static_cast<int>(m_shownText.size()), m_font);
    int x = 0;
    int y = 0;
    // In a 100 by 20 label, a text of 40 by 12 starts at y 4, and at x 30 when centred. Other
    // align values draw at the top left corner.
    if (m_alignType == 0)
    {
        x = m_textOffsetX;
        y = (m_height - size.cy) / 2;
    }
    else if (m_alignType == 1)
    {
        x = (m_width - size.cx) / 2;
        y = (m_height - size.cy) / 2;
    }
    DrawText(x, y, m_shownText.c_str(), m_selected ? m_selectFont : m_font);
}

void UIStaticToggleText::OnLButtonDown(int, int)
{
    // A press on an empty label changes no state but is still reported. The flip comes first, so a
    // parent that asks during the message sees the new state.
    if (!m_shownText.empty())
    {
        m_selected = !m_selected;
        Invalidate();
    }
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_STATIC_TEXT_PRESSED, ToggleTextNameNumber(GetName()), 0);
    OnClick();
}

void UIStaticToggleText::OnMouseMove(int, int)
{
    if (!m_hovered)
    {
        m_hovered = true;
        Invalidate();
    }
}

void UIStaticToggleText::OnMouseLeave()
{
    m_hovered = false;
    Invalidate();
}

void UIStaticToggleText::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIStaticText>(element, "UIStaticToggleText");
    if (!own)
        return;
    ToggleTextReadColor(own, "bgcolor", m_bgColor);
    ToggleTextReadColor(own, "bgcolorselect", m_bgColorSelect);
    LoadFontXml(own, m_selectFont, 0);
    LoadWallpaperXml(own, m_background, nullptr, 0);
}

void UIStaticToggleText::SaveXml(TiXmlElement* element)
{
    UIStaticText::SaveXml(element);
    TiXmlElement own("UIStaticToggleText");
    WriteXmlInt4(&own, "bgcolor", m_bgColor.a, m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt4(&own, "bgcolorselect", m_bgColorSelect.a, m_bgColorSelect.r, m_bgColorSelect.g, m_bgColorSelect.b);
    SaveFontXml(&own, m_selectFont);
    element->InsertEndChild(own);
}

int UIStaticToggleText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticText>("UIStaticToggleText", x, y, width, height, parent);
}

void UIStaticToggleText::SetBgColors(int alpha, int red, int green, int blue)
{
    m_bgColor.SetBytes(ToggleTextByte(alpha), ToggleTextByte(red), ToggleTextByte(green), ToggleTextByte(blue));
    // Both states get the same colour, so a different selected colour has to be loaded from the
    // layout afterwards.
    m_bgColorSelect = m_bgColor;
}
