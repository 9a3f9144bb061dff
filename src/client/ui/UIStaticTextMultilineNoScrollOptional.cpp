/*
 * Turns a text into laid-out rich lines and derives the control's height from them. Both text
 * setters go through SetRichText, which cuts the text into paragraphs and adds them one by one;
 * Draw paints the stored lines. The dynamic-size class first picks a width, lets the same path
 * wrap at it and measure the height, then applies both through SetRect.
 */
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"

#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

void UIStaticTextMultilineNoScrollOptional::Draw()
{
    if (m_background.IsLoaded())
        m_background.Draw(this);
    m_richText.Draw(this, m_textOffsetX, m_textOffsetY, m_alignType);
}

void UIStaticTextMultilineNoScrollOptional::OnLButtonDown(int x, int y)
{
    // The parent gets the press in its own coordinates: (3, 4) on a block at (10, 20) arrives as
    // (13, 24). The block's own click follows.
    if (m_parent)
        m_parent->OnLButtonDown(x + m_x, y + m_y);
    OnClick();
}

int UIStaticTextMultilineNoScrollOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticTextMultilineNoScroll>("UIStaticTextMultilineNoScrollOptional", x, y, width, height,
                                                      parent);
}

void UIStaticTextMultilineNoScrollOptional::SetText(const char* text)
{
    SetRichText(text, true);
}

void UIStaticTextMultilineNoScrollOptional::SetTextNoWrap(const char* text)
{
    SetRichText(text, false);
}

void UIStaticTextMultilineNoScrollOptional::SetRichText(const char* text, bool wrap)
{
    // False means nothing to lay out again, so the lines and the height stay as they are.
    if (!ReplaceMultilineText(this, m_text, m_lines, text))
        return;
    m_richText.Clear();
    if (m_text.empty())
        return;
    const UIFont font = m_font;
    std::vector<std::string> pieces;
    SplitRichTextParagraphs(m_text, pieces);
    for (const std::string& piece : pieces)
        if (wrap)
            m_richText.AddText(this, piece.c_str(), font, m_width - 2 * m_textOffsetX, m_lineHeight, true);
        else
            m_richText.AddTextNoWrap(this, piece.c_str(), font, m_lineHeight);
    // The last line needs no gap below it, so the line height's excess over the font is taken off:
    // a total of 60 with margins of 5, line height 20 and font height 14 gives 60 + 10 - 6 = 64.
    m_height = m_richText.GetTotalHeight() + 2 * m_textOffsetY - (m_lineHeight - m_font.m_height);
    Invalidate();
}

void UIStaticTextMultilineOptionalDynamicSize::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x, y, delta);
}

void UIStaticTextMultilineOptionalDynamicSize::LoadWindowXml(TiXmlElement* element)
{
    UIStaticTextMultilineNoScrollOptional::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIStaticTextMultilineOptionalDynamicSize"))
    {
        ReadXmlInt(own, "minSize", m_minSize);
        ReadXmlInt(own, "maxSize", m_maxSize);
    }
}

void UIStaticTextMultilineOptionalDynamicSize::SaveXml(TiXmlElement* element)
{
    UIStaticTextMultilineNoScrollOptional::SaveXml(element);
    TiXmlElement own("UIStaticTextMultilineOptionalDynamicSize");
    WriteXmlInt(&own, "minSize", m_minSize);
    WriteXmlInt(&own, "maxSize", m_maxSize);
    element->InsertEndChild(own);
}

int UIStaticTextMultilineOptionalDynamicSize::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineOptionalDynamicSize", x, y, width,
                                                              height, parent);
}

void UIStaticTextMultilineOptionalDynamicSize::SetText(const char* text)
{
    if (!text)
        return;
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    // With a largest width of 200 and margins of 4, a text measuring 150 gets 158 and one
    // measuring 250 gets 200.
    const int w = GetTextExtent(text, static_cast<int>(std::strlen(text)), m_font).cx;
    // The text wraps at the new width; the window then takes the new size as a whole.
    m_width = m_maxSize < w ? m_maxSize : w + 2 * m_textOffsetX;
    UIStaticTextMultilineNoScrollOptional::SetText(text);
    const int width = m_width;
    const int height = m_height < m_minSize ? m_minSize : m_height;
    // The old size is put back so that SetRect starts from the size the control had and makes the
    // change itself.
    m_width = oldWidth;
    m_height = oldHeight;
    SetRect(m_x, m_y, width, height);
}
