/*
 * Turns appended text into laid-out lines and shows a window of them that starts at m_topLine.
 * SetText cuts the text, lays it out, drops the oldest lines beyond the limit and then scrolls
 * through ScrollBy, which keeps the top line in range and the scroll bar in step. The layout is
 * read before Create, which uses up the stored scroll bar template and settles the visible height.
 * Line height must stay at least 1, since the number of visible lines is a quotient by it.
 */
#include "client/ui/UIChatHistory.h"

#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr int kChatHistoryScrollbarWidth = 14;
constexpr int kChatHistoryWheelLines = 3;

// The text cut to at most the byte limit, never inside a double-byte character.
std::string ChatHistoryCappedText(const char* text)
{
    const size_t length = std::strlen(text);
    if (length <= UIChatHistory::kMaxTextBytes)
        return text;
    size_t end = 0;
    while (end < length)
    {
        // A byte from 0x80 up is taken as the first of a pair, unless it is the last byte. After
        // 1023 single bytes a pair would end at 1025, past the limit of 1024, so the cut falls at
        // 1023 and the pair is left out whole.
        const size_t step = static_cast<unsigned char>(text[end]) >= 0x80 && end + 1 < length ? 2 : 1;
        if (end + step > UIChatHistory::kMaxTextBytes)
            break;
        end += step;
    }
    OsLog(OsLogLevel::Debug, "chat history: a text of %zu bytes is cut to %zu", length, end);
    return std::string(text, end);
}
} // namespace

UIChatHistory::UIChatHistory()
{
    m_bLayoutChildren = false;
    // Alpha comes first: a mostly transparent blue, drawn when there is no picture.
    m_bgColor.SetBytes(68, 34, 102, 170);
}

UIChatHistory::~UIChatHistory()
{
    // Still set only when a layout was read and Create did not follow; after Create this deletes
    // null.
    delete m_scrollbarTemplate;
    m_lines.Clear();
}

UI_DEFINE_LUA_OBJECT(UIChatHistory)

int UIChatHistory::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // Clicks end here and do not reach the base class.
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == UIMSG_SCROLL_POSITION)
        return TakeScrollPosition(m_topLine, a, INT32_MAX);
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UIChatHistory::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    m_lines.DrawLines(this, m_textOffsetX, m_textOffsetY, m_topLine, m_visibleLineCount);
}

void UIChatHistory::OnMouseWheel(int, int, int delta)
{
    ScrollBy(delta <= 0 ? -kChatHistoryWheelLines : kChatHistoryWheelLines);
}

void UIChatHistory::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIChatHistory");
    if (!own)
        return;
    // A line height below 1 would divide the visible height by 0.
    if (ReadXmlInt(own, "lineheight", m_lineHeight))
        RaiseLayoutDivisor("UIChatHistory", m_lineHeight, "lineheight");
    m_lineHeight = std::min(m_lineHeight, kUILayoutMaxSize);
    if (ReadXmlInt(own, "visibleheight", m_visibleHeight))
    {
        m_visibleHeight = std::clamp(m_visibleHeight, 0, kUILayoutMaxSize);
        // Recorded apart from the value, so that Create respects even a given height of 0.
        m_visibleHeightGiven = true;
    }
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarTemplate);
}

void UIChatHistory::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIChatHistory");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    // Lines are laid out once, with the font of their append, so loading a new font starts an
    // empty log.
    m_lines.Clear();
    m_topLine = 0;
    // Only whole lines count: a height of 150 with lines of 20 shows 7.
    m_visibleLineCount = m_visibleHeight / m_lineHeight;
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
    LoadColorXml(own, "bgcolor", m_bgColor);
}

void UIChatHistory::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIChatHistory");
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt(&own, "visibleheight", m_visibleHeight);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    TiXmlElement* bar = nullptr;
    CloneControlXml(m_scrollbar, bar);
    AppendXmlChild(&own, bar);
    // The clone remains this method's to delete after the append; it is null when there was
    // nothing to clone.
    delete bar;
    element->InsertEndChild(own);
}

int UIChatHistory::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIChatHistory";
    // Without a "visibleheight" the text area is the control's height.
    if (!m_visibleHeightGiven)
        m_visibleHeight = height;
    // The cast yields null when the template builds some other class, and the default bar below
    // then takes its place. A bar from an earlier Create is kept.
    if (!m_scrollbar && m_scrollbarTemplate)
        m_scrollbar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollbarTemplate, 1));
    if (!m_scrollbar)
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->SetName("scrollbar");
        // The default bar hugs the right edge: in a control 200 wide it starts at 186.
        m_scrollbar->Create(width - kChatHistoryScrollbarWidth, 0, kChatHistoryScrollbarWidth, height, this);
    }
    UpdateScrollbar();
    m_lines.Clear();
    m_visibleLineCount = m_visibleHeight / m_lineHeight;
    delete m_scrollbarTemplate;
    m_scrollbarTemplate = nullptr;
    return result;
}

int UIChatHistory::GetTextWidth() const
{
    // The offset is taken off on both sides. With a width of 300, an offset of 2 and a bar of 14,
    // text gets 300 - 4 - 14 = 282.
    return m_width - 2 * m_textOffsetX - (m_scrollbar ? m_scrollbar->GetWidth() : kChatHistoryScrollbarWidth);
}

void UIChatHistory::SetText(const char* text)
{
    if (m_parent)
        m_parent->Invalidate();
    if (!text)
        return;
    const int before = GetLineCount();
    const std::string capped = ChatHistoryCappedText(text);
    const UIFont font = m_font;
    m_lines.AddText(this, capped.c_str(), font, GetTextWidth(), m_lineHeight, true);
    while (m_lines.GetLineCount() > static_cast<size_t>(kMaxLines))
        m_lines.RemoveFirstLine();
    // The net growth after trimming is what keeps the view in place. Going from 100 to 103 lines
    // scrolls by 3; at the full 500, three new lines push out three old ones, the growth is 0 and
    // the unchanged top index already shows newer text.
    if (m_visibleLineCount < GetLineCount())
        ScrollBy(GetLineCount() - before);
}

int UIChatHistory::ScrollBy(int lines)
{
    const int old = m_topLine;
    // The sum is made in 64 bits so a huge step cannot overflow. The upper limit is applied before
    // the lower one: 5 lines in a view of 10 give a limit of -5, which the last step lifts to 0.
    int64_t top = int64_t{old} + lines;
    top = std::min<int64_t>(top, int64_t{GetLineCount()} - m_visibleLineCount);
    top = std::max<int64_t>(top, 0);
    m_topLine = static_cast<int>(top);
    if (m_topLine != old)
    {
        Invalidate();
        UpdateScrollbar();
    }
    return m_topLine - old;
}

void UIChatHistory::SetFont(const UIFont& font)
{
    if (font == m_font)
        return;
    // Later appends use the new font; lines already laid out are not redone here.
    m_font = font;
    if (m_parent)
        m_parent->Invalidate();
}

void UIChatHistory::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_topLine, m_visibleLineCount, GetLineCount());
}
