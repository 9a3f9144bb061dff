#include "client/ui/core/UIStaticTextMultiline.h"

#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

void WrapMultilineText(UIWindow* window, const std::string& text, const UIFont& font, int width,
                       std::deque<std::string>& lines)
{
    size_t start = 0;
    while (true)
    {
        const size_t crlf = text.find("\r\n", start);
        const size_t slash = text.find("/n", start);
        const size_t cut = std::min(crlf, slash);
        const std::string paragraph = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        std::vector<std::string> wrapped;
        window->WrapText(paragraph.c_str(), font, width, wrapped);
        if (wrapped.empty())
            lines.emplace_back();
        for (std::string& line : wrapped)
            lines.push_back(std::move(line));
        if (cut == std::string::npos)
            return;
        start = cut + 2;
    }
}

UIStaticTextMultiline::UIStaticTextMultiline()
{
    m_bLayoutChildren = false;
    m_bgColor.SetBytes(255, 0x55, 0x55, 0x55);
}

UIStaticTextMultiline::~UIStaticTextMultiline()
{
    delete m_scrollbarElem;
}

UI_DEFINE_LUA_OBJECT(UIStaticTextMultiline)

int UIStaticTextMultiline::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIStaticTextMultiline";
    m_visibleLines = m_height / m_lineHeight;
    if (!m_scrollbar && m_scrollbarElem)
        m_scrollbar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollbarElem, 1));
    if (!m_scrollbar)
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->SetName("scrollbar");
        m_scrollbar->Create(width - 14, 0, 14, height, this);
    }
    UpdateScrollbar();
    delete m_scrollbarElem;
    m_scrollbarElem = nullptr;
    return result;
}

int UIStaticTextMultiline::OnResized()
{
    m_visibleLines = m_height / m_lineHeight;
    return UIControl::OnResized();
}

int UIStaticTextMultiline::TextWidth() const
{
    return m_width - 2 * m_textOffsetX - (m_scrollbar ? m_scrollbar->GetWidth() : 14);
}

void UIStaticTextMultiline::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_firstVisible, m_visibleLines, LineCount());
}

bool ReplaceMultilineText(UIWindow* control, std::string& shown, std::deque<std::string>& lines, const char* text)
{
    const std::string value = text ? text : "";
    if (value == shown)
        return false;
    if (UIWindow* parent = control ? control->GetParent() : nullptr)
        parent->Invalidate();
    shown = value;
    lines.clear();
    if (shown.empty())
        lines.emplace_back();
    return true;
}

void UIStaticTextMultiline::SetText(const char* text)
{
    if (!ReplaceMultilineText(this, m_text, m_lines, text))
        return;
    if (!m_text.empty())
        WrapMultilineText(this, m_text, m_font, TextWidth(), m_lines);
    // A shorter text keeps its lines in view.
    m_firstVisible = std::max(0, std::min(m_firstVisible, LineCount() - m_visibleLines));
    UpdateScrollbar();
}

int UIStaticTextMultiline::Scroll(int n)
{
    const int before = m_firstVisible;
    const int64_t moved = int64_t{m_firstVisible} + n;
    m_firstVisible = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(moved, LineCount() - m_visibleLines)));
    if (m_firstVisible != before)
    {
        Invalidate();
        UpdateScrollbar();
    }
    return m_firstVisible - before;
}

void UIStaticTextMultiline::SetFont(const UIFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    if (m_parent)
        m_parent->Invalidate();
}

int UIStaticTextMultiline::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == UIMSG_SCROLL_POSITION)
        return TakeScrollPosition(m_firstVisible, a, INT32_MAX);
    return UIControl::SendUIMessage(sender, messageId, a, b);
}

void UIStaticTextMultiline::Draw()
{
    m_background.DrawOrFill(this, m_bgColor.ToARGB());
    for (int i = 0; i < m_visibleLines && m_firstVisible + i < LineCount(); ++i)
        DrawText(m_textOffsetX, i * m_lineHeight + m_textOffsetY,
                 m_lines[static_cast<size_t>(m_firstVisible + i)].c_str(), m_font);
}

void UIStaticTextMultiline::OnLButtonDown(int x, int y)
{
    UIPassThroughControl::OnLButtonDown(x, y);
    OnClick();
}

void UIStaticTextMultiline::OnLButtonDblClk(int x, int y)
{
    UIPassThroughControl::OnLButtonDblClk(x, y);
    OnClick();
}

void UIStaticTextMultiline::OnMouseWheel(int, int, int delta)
{
    Scroll(delta < 1 ? -3 : 3);
}

void LoadMultilineWindowXml(TiXmlElement* own, int& lineHeight, int& offsetX, int& offsetY)
{
    if (ReadXmlInt(own, "lineheight", lineHeight))
        lineHeight = std::clamp(lineHeight, 1, kUILayoutMaxSize);
    ReadXmlInt2(own, "textoffset", offsetX, offsetY);
}

void UIStaticTextMultiline::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIStaticTextMultiline");
    if (!own)
        return;
    LoadMultilineWindowXml(own, m_lineHeight, m_textOffsetX, m_textOffsetY);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarElem);
}

void UIStaticTextMultiline::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIStaticTextMultiline");
    if (!own)
        return;
    if (const char* text = LoadTextControlXml(own, m_font, m_background))
        SetText(text);
    LoadColorXml(own, "bgcolor", m_bgColor);
}

void UIStaticTextMultiline::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIStaticTextMultiline");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_background, nullptr);
    TiXmlElement* bar = nullptr;
    CloneControlXml(m_scrollbar, bar);
    AppendXmlChild(&own, bar);
    delete bar;
    element->InsertEndChild(own);
}
