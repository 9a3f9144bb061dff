#include "client/ui/core/UIStaticTextMultilineNoScroll.h"

#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIStaticTextMultilineNoScroll::UIStaticTextMultilineNoScroll()
{
    m_bLayoutChildren = false;
    m_bgColor.SetBytes(255, 0x55, 0x55, 0x55);
}

UI_DEFINE_LUA_OBJECT(UIStaticTextMultilineNoScroll)

int UIStaticTextMultilineNoScroll::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIStaticTextMultilineNoScroll";
    m_visibleLines = m_height / m_lineHeight;
    return result;
}

int UIStaticTextMultilineNoScroll::OnResized()
{
    m_visibleLines = m_height / m_lineHeight;
    return UIControl::OnResized();
}

void UIStaticTextMultilineNoScroll::SetText(const char* text)
{
    if (ReplaceMultilineText(this, m_text, m_lines, text) && !m_text.empty())
        WrapMultilineText(this, m_text, m_font, m_width - 2 * m_textOffsetX, m_lines);
}

void UIStaticTextMultilineNoScroll::SetFont(const UIFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    if (m_parent)
        m_parent->Invalidate();
}

int UIStaticTextMultilineNoScroll::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIStaticTextMultilineNoScroll::Draw()
{
    if (m_background.IsLoaded())
        m_background.Draw(this);
    const int count = static_cast<int>(m_lines.size());
    for (int j = 0; j < count && j < m_visibleLines; ++j)
    {
        const std::string& line = m_lines[static_cast<size_t>(j)];
        const TextSize size = GetTextExtent(line.c_str(), static_cast<int>(line.size()), m_font);
        const int blockY = static_cast<int>((int64_t{m_height} - int64_t{m_lineHeight} * count) / 2) + j * m_lineHeight;
        int x = 0;
        int y = 0;
        switch (m_alignType)
        {
        case 0:
            x = m_textOffsetX;
            y = blockY;
            break;
        case 1:
            x = (m_width - size.cx) / 2;
            y = count == 1 ? (m_height - size.cy) / 2 : j * m_lineHeight + m_textOffsetY;
            break;
        case 2:
            x = m_width - size.cx;
            y = blockY;
            break;
        default: break;
        }
        DrawText(x, y, line.c_str(), m_font);
    }
}

void UIStaticTextMultilineNoScroll::OnLButtonDown(int x, int y)
{
    UIPassThroughControl::OnLButtonDown(x, y);
    OnClick();
}

void UIStaticTextMultilineNoScroll::OnLButtonDblClk(int x, int y)
{
    UIPassThroughControl::OnLButtonDblClk(x, y);
    OnClick();
}

void UIStaticTextMultilineNoScroll::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIStaticTextMultilineNoScroll"))
        LoadMultilineWindowXml(own, m_lineHeight, m_textOffsetX, m_textOffsetY);
}

void UIStaticTextMultilineNoScroll::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIStaticTextMultilineNoScroll");
    if (!own)
        return;
    if (const char* text = LoadTextControlXml(own, m_font, m_background))
        SetText(text);
    LoadColorXml(own, "bgcolor", m_bgColor);
    ReadXmlInt(own, "aligntype", m_alignType);
}

void UIStaticTextMultilineNoScroll::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIStaticTextMultilineNoScroll");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    WriteXmlInt(&own, "aligntype", m_alignType);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_background, nullptr);
    element->InsertEndChild(own);
}
