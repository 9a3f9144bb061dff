/*
 * Holds a multi-line text twice, as one byte string and as a deque of its lines, and converts
 * between byte positions, line and column pairs, and the character positions of the hidden edit
 * window. Key messages and mouse input set the hidden window's selection first; SyncSelection then
 * reads it back and derives the caret's line, column and pixel place from it. Any change of m_text
 * has to be followed by SplitLines, because drawing, hit testing and caret moves index the deque.
 * Scrolling goes by whole lines through SetFirstLine, which repaints and notifies the parent.
 */
#include "client/ui/core/UIMultiLineEditControl.h"

#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/CodePage.h"
#include "platform/os/Time.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
// Must stay equal to the number UIMultiLineEditor compares with in its SendUIMessage, or the
// scroll bar stops following the text.
constexpr int kMultiLineScrolled = 26;
constexpr int kMultiLineMaxText = 2400;
constexpr int kMultiLineWheelLines = 3;
constexpr int kMultiLineMaxLineHeight = 256;

// Bytes taken by the character at this offset. A lead byte that ends the line counts as 1, so a
// walk by this width cannot step past the end of the string.
int MultiLineCharWidth(const std::string& line, size_t at)
{
    return OsIsCp949LeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
}
} // namespace

UIMultiLineEditControl::UIMultiLineEditControl()
{
    m_bMultiLine = true;
    m_maxText = kMultiLineMaxText;
    m_backColor.Set(255, 0x30, 0x30, 0x55);
    // One empty line from the start: the clamps to GetLineCount() - 1 and the back() call in
    // MoveTextEdge need at least one entry.
    m_lineTextDeque.emplace_back();
}

int UIMultiLineEditControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIEditControl::Create(x, y, width, height, parent);
    m_className = "UIMultiLineEditControl";
    // A height of 100 with lines of 20 shows 5 lines; an area lower than one line still counts as
    // 1, so paging moves. The count is taken here alone, so a line height set later does not
    // change it.
    m_visibleLines = std::max(1, height / std::max(m_lineHeight, 1));
    return result;
}

// Rebuilds the deque from m_text. "a\r\nb" gives "a" and "b", a text ending in a break gets an
// empty last line, and an empty text gives one empty line.
void UIMultiLineEditControl::SplitLines()
{
    m_lineTextDeque.clear();
    std::string line;
    for (size_t i = 0; i < m_text.size(); ++i)
    {
        // Looking at single bytes works for double-byte text too, since a CP949 trail byte is
        // never as low as a carriage return.
        if (m_text[i] == '\r')
        {
            m_lineTextDeque.push_back(line);
            line.clear();
            if (i + 1 < m_text.size() && m_text[i + 1] == '\n')
                ++i;
            continue;
        }
        line.push_back(m_text[i]);
    }
    m_lineTextDeque.push_back(line);
}

void UIMultiLineEditControl::PosToLineColumn(int pos, int& line, int& column) const
{
    // A position past the text (the hidden window may hold more than the control took over)
    // stands at its end.
    pos = std::clamp(pos, 0, static_cast<int>(m_text.size()));
    int before = 0;
    for (size_t i = 0; i < m_lineTextDeque.size(); ++i)
    {
        const int length = static_cast<int>(m_lineTextDeque[i].size());
        if (before + length + 2 > pos || i + 1 == m_lineTextDeque.size())
        {
            line = static_cast<int>(i);
            // A position between the two bytes of a break stands at the end of its line: position
            // 3 in "ab\r\ncd" gives column 2, not 3.
            column = std::min(pos - before, length);
            return;
        }
        before += length + 2;
    }
    line = column = 0;
}

int UIMultiLineEditControl::LineColumnToChars(int line, int column) const
{
    int chars = 0;
    for (int i = 0; i < line && i < static_cast<int>(m_lineTextDeque.size()); ++i)
        chars += CharsOfBytes(m_lineTextDeque[static_cast<size_t>(i)],
                              static_cast<int>(m_lineTextDeque[static_cast<size_t>(i)].size())) +
                 2;
    if (line >= 0 && line < static_cast<int>(m_lineTextDeque.size()))
        chars += CharsOfBytes(m_lineTextDeque[static_cast<size_t>(line)], column);
    return chars;
}

// Null counts as an empty text, and the selection collapses to the end of the new text. The line,
// column and pixel fields are left to SyncSelection.
void UIMultiLineEditControl::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (value != m_text)
        Invalidate();
    m_text = value;
    SplitLines();
    m_anchor = m_end = static_cast<int>(m_text.size());
    // Only the control that holds the focus owns the hidden window's text.
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (hidden && HoldsFocus())
    {
        const std::u16string wide = OsCp949ToUtf16(m_text);
        hidden->SetText(wide);
        // The end is wide.size() and not m_text.size(), because the hidden window counts UTF-16
        // units while m_text counts bytes.
        hidden->SetSelection(static_cast<int>(wide.size()), static_cast<int>(wide.size()));
    }
}

// Takes over typed text. An unchanged text returns early, which spares the repaint and the new
// split.
void UIMultiLineEditControl::SyncText()
{
    std::string s;
    if (!ReadTypedText(s) || s == m_text)
        return;
    Invalidate();
    m_text = s;
    SplitLines();
}

void UIMultiLineEditControl::SyncSelection()
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    int anchor = 0, end = 0;
    hidden->GetSelection(anchor, end);
    // The hidden window may hold more than the control took over.
    const int size = static_cast<int>(m_text.size());
    anchor = std::clamp(anchor, 0, size);
    end = std::clamp(end, 0, size);
    const bool composing = hidden->IsComposing();
    // Keeps the anchor fixed when the two ends come back in the other order. With the anchor at 5
    // and the selection extended back to 2, a reading of (2, 5) is swapped to anchor 5 and end 2,
    // so the caret stays at the moving end.
    if (!composing && anchor != m_anchor)
        std::swap(anchor, end);
    m_bComposing = composing;
    const bool changed = anchor != m_anchor || end != m_end;
    m_anchor = anchor;
    m_end = end;
    PosToLineColumn(m_anchor, m_anchorLine, m_anchorColumn);
    PosToLineColumn(m_end, m_endLine, m_endColumn);
    m_anchorX = GetTextExtent(m_lineTextDeque[static_cast<size_t>(m_anchorLine)].c_str(), m_anchorColumn, m_font).cx;
    m_endX = m_caretX = GetTextExtent(m_lineTextDeque[static_cast<size_t>(m_endLine)].c_str(), m_endColumn, m_font).cx;
    // The y values count from the top of the whole text, not of the visible part; the drawing
    // methods subtract m_firstLine * m_lineHeight.
    m_anchorY = m_anchorLine * m_lineHeight;
    m_endY = m_caretY = m_endLine * m_lineHeight;
    // A move restarts the blink with the caret shown. Scrolling to the caret happens on a change
    // only, so a view the user has wheeled away from the caret is not pulled back at the next
    // sync.
    if (changed)
    {
        m_blinkStart = timeGetTime();
        m_bCaretVisible = true;
        Invalidate();
        EnsureCaretVisible();
    }
}

void UIMultiLineEditControl::NotifyParent()
{
    if (UIWindow* parent = GetParent())
        parent->SendUIMessage(this, kMultiLineScrolled, 0, 0);
}

// Returns the lines really moved, which is less than asked at either end of the text; MovePage
// depends on that.
int UIMultiLineEditControl::Scroll(int n)
{
    const int before = m_firstLine;
    SetFirstLine(m_firstLine + n);
    return m_firstLine - before;
}

// Limits the first line to 0 through the last line, so the last line can be scrolled up to the
// top: with 10 lines, 12 becomes 9 and -2 becomes 0. An unchanged value sends no notice, which
// ends the round trip between the scroll bar and the text.
void UIMultiLineEditControl::SetFirstLine(int n)
{
    const int first = std::max(std::min(n, GetLineCount() - 1), 0);
    if (first == m_firstLine)
        return;
    m_firstLine = first;
    Invalidate();
    NotifyParent();
}

void UIMultiLineEditControl::EnsureCaretVisible()
{
    if (m_endLine < m_firstLine)
        Scroll(m_endLine - m_firstLine);
    else if (m_endLine >= m_firstLine + m_visibleLines)
        Scroll(m_endLine - m_firstLine - m_visibleLines + 1);
}

int UIMultiLineEditControl::Process(float elapsed)
{
    // The count is taken before the base class runs, since typed text may add or remove lines
    // there without moving the first line, and SetFirstLine would then send no notice.
    const int lines = GetLineCount();
    const int result = UIEditControl::Process(elapsed);
    if (GetLineCount() != lines)
        NotifyParent();
    return result;
}

// Caret commands. Of the numbers that move the caret, the even ones extend the selection and the
// odd ones collapse it at the new place.
int UIMultiLineEditControl::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case 6: MoveLineEdge(true, true); return 0;
    case 7: MoveLineEdge(true, false); return 0;
    case 8: MoveLineEdge(false, true); return 0;
    case 9: MoveLineEdge(false, false); return 0;
    case 10: MovePage(-1, true); return 0;
    case 11: MovePage(-1, false); return 0;
    case 12: MovePage(1, true); return 0;
    case 13: MovePage(1, false); return 0;
    case 14: MoveLine(-1, true); return 0;
    case 16: MoveLine(1, true); return 0;
    // Swallowed without a move, so the base class does not get to act on them.
    case 15:
    case 17: return 0;
    case 18: MoveTextEdge(false, true); return 0;
    case 19: MoveTextEdge(false, false); return 0;
    case 20: MoveTextEdge(true, true); return 0;
    case 21: MoveTextEdge(true, false); return 0;
    default: return UIEditControl::SendUIMessage(sender, messageId, a, b);
    }
}

// Common end of the caret moves: the new place goes to the hidden window and is read back through
// SyncSelection, which keeps both sides equal. The anchor is worked out again from its line and
// column because m_anchor is in bytes and the hidden window wants characters.
void UIMultiLineEditControl::SetHiddenEnd(int line, int column, bool extend)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    const int end = LineColumnToChars(line, column);
    const int anchor = extend ? LineColumnToChars(m_anchorLine, m_anchorColumn) : end;
    hidden->SetSelection(anchor, end);
    SyncSelection();
}

void UIMultiLineEditControl::MoveLineEdge(bool end, bool extend)
{
    SetHiddenEnd(m_endLine, end ? static_cast<int>(m_lineTextDeque[static_cast<size_t>(m_endLine)].size()) : 0, extend);
}

void UIMultiLineEditControl::MovePage(int direction, bool extend)
{
    const int scrolled = Scroll(direction * m_visibleLines);
    const int line = std::clamp(m_endLine + scrolled, 0, GetLineCount() - 1);
    SetHiddenEnd(line, std::min(m_endColumn, static_cast<int>(m_lineTextDeque[static_cast<size_t>(line)].size())),
                 extend);
}

// A shorter line cuts the column: going from column 8 to a line of 3 bytes gives column 3, and the
// next move starts from 3.
void UIMultiLineEditControl::MoveLine(int direction, bool extend)
{
    const int line = std::clamp(m_endLine + direction, 0, GetLineCount() - 1);
    SetHiddenEnd(line, std::min(m_endColumn, static_cast<int>(m_lineTextDeque[static_cast<size_t>(line)].size())),
                 extend);
}

void UIMultiLineEditControl::MoveTextEdge(bool end, bool extend)
{
    if (end)
        SetHiddenEnd(GetLineCount() - 1, static_cast<int>(m_lineTextDeque.back().size()), extend);
    else
        SetHiddenEnd(0, 0, extend);
}

// Gives the hidden window's character position for a point. A point past the end of a line stands
// at that line's end, and one above or below the text uses the nearest line.
int UIMultiLineEditControl::GetCharIndexAt(int x, int y)
{
    const int line = std::clamp(y / std::max(m_lineHeight, 1) + m_firstLine, 0, GetLineCount() - 1);
    const std::string& text = m_lineTextDeque[static_cast<size_t>(line)];
    int column = static_cast<int>(text.size());
    int left = 0;
    for (size_t i = 0; i < text.size();)
    {
        const int width = MultiLineCharWidth(text, i);
        const int right = GetTextExtent(text.c_str(), static_cast<int>(i) + width, m_font).cx;
        if (right > x)
        {
            // The nearer edge of the character wins. For a character from 10 to 20, x = 16 gives
            // the place after it (4 < 5) and x = 15 the place before it.
            column = right - x < (right - left) / 2 ? static_cast<int>(i) + width : static_cast<int>(i);
            break;
        }
        left = right;
        i += static_cast<size_t>(width);
    }
    return LineColumnToChars(line, column);
}

// The click that brings the focus selects the whole text and takes no capture, so dragging on from
// it selects nothing. A later click sets the caret and starts a drag from m_mouseAnchor.
void UIMultiLineEditControl::OnTextMouseDown(int x, int y)
{
    if (!HoldsFocus())
    {
        AcquireFocus();
        SelectAll();
        return;
    }
    m_mouseAnchor = GetCharIndexAt(x, y);
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetSelection(m_mouseAnchor, m_mouseAnchor);
    SyncSelection();
    SetCapture();
}

void UIMultiLineEditControl::OnTextMouseMove(int x, int y)
{
    if (!HasCapture())
        return;
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetSelection(m_mouseAnchor, GetCharIndexAt(x, y));
    SyncSelection();
}

void UIMultiLineEditControl::OnTextMouseUp(int, int)
{
    if (HasCapture())
        ReleaseCapture();
}

// A positive delta moves towards the start of the text.
void UIMultiLineEditControl::OnMouseWheel(int, int, int delta)
{
    Scroll(delta <= 0 ? kMultiLineWheelLines : -kMultiLineWheelLines);
}

void UIMultiLineEditControl::Draw()
{
    DrawField(m_backImage, m_backColor, [this] {
        for (int i = 0; i < m_visibleLines && m_firstLine + i < GetLineCount(); ++i)
            DrawText(m_textOffsetX + m_scroll, i * m_lineHeight + m_textOffsetY,
                     m_lineTextDeque[static_cast<size_t>(m_firstLine + i)].c_str(), m_font);
    });
}

void UIMultiLineEditControl::DrawCaret()
{
    if (!m_bFocus || !m_bCaretVisible)
        return;
    const int cx = m_caretX + m_textOffsetX + m_scroll;
    const int top = m_caretY + m_textOffsetY - m_firstLine * m_lineHeight;
    // While a character is being composed the caret is a block one font height wide to the left of
    // its place, otherwise a bar 2 wide to the right. With height 12 at x 40 that is 28 to 40
    // against 40 to 42.
    RECT r{m_bComposing ? cx - m_font.m_height : cx, top, m_bComposing ? cx : cx + 2, top + m_font.m_height};
    FillRect(m_cursorColor.ToARGB(), &r);
}

void UIMultiLineEditControl::DrawSelection()
{
    if (!m_bFocus || m_anchor == m_end)
        return;
    const uint32_t color = m_selectionColor.ToARGB();
    const int base = m_textOffsetX + m_scroll;
    if (m_anchorLine == m_endLine)
    {
        const int top = m_anchorY - m_firstLine * m_lineHeight;
        RECT r{std::min(m_anchorX, m_endX) + base, top, std::max(m_anchorX, m_endX) + base, top + m_lineHeight};
        if (r.right > r.left)
            FillRect(color, &r);
        return;
    }
    // The selection may run upwards, so its ends are put in line order first. The first line is
    // filled from firstX, the last up to lastX, and those between over their text width; an empty
    // one gives no rectangle.
    const bool anchorFirst = m_anchorLine < m_endLine;
    const int firstLine = anchorFirst ? m_anchorLine : m_endLine;
    const int lastLine = anchorFirst ? m_endLine : m_anchorLine;
    const int firstX = anchorFirst ? m_anchorX : m_endX;
    const int lastX = anchorFirst ? m_endX : m_anchorX;
    for (int line = std::max(firstLine, m_firstLine); line <= lastLine && line < m_firstLine + m_visibleLines; ++line)
    {
        const std::string& text = m_lineTextDeque[static_cast<size_t>(line)];
        const int left = line == firstLine ? firstX : 0;
        const int right =
            line == lastLine ? lastX : GetTextExtent(text.c_str(), static_cast<int>(text.size()), m_font).cx;
        const int top = (line - m_firstLine) * m_lineHeight;
        RECT r{left + base, top, right + base, top + m_lineHeight};
        if (r.right > r.left)
            FillRect(color, &r);
    }
}

void UIMultiLineEditControl::LoadWindowXml(TiXmlElement* element)
{
    UIEditControl::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIMultiLineEditControl"))
    {
        int height = 0;
        // The lower limit of 1 keeps the line height usable as a divisor.
        if (ReadXmlInt(own, "lineheight", height))
            m_lineHeight = std::clamp(height, 1, kMultiLineMaxLineHeight);
    }
}

void UIMultiLineEditControl::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIEditControl>(element, "UIMultiLineEditControl");
    if (!own)
        return;
    int a = 0, r = 0, g = 0, b = 0;
    if (ReadXmlInt4(own, "bgcolor", a, r, g, b))
        m_backColor.Set(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                        static_cast<uint8_t>(b));
    LoadWallpaperXml(own, m_backImage, "UIWallpaper", 0);
}

void UIMultiLineEditControl::SaveXml(TiXmlElement* element)
{
    UIEditControl::SaveXml(element);
    TiXmlElement own("UIMultiLineEditControl");
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt4(&own, "bgcolor", m_backColor.a, m_backColor.r, m_backColor.g, m_backColor.b);
    SaveWallpaperXml(&own, m_backImage, "UIWallpaper");
    // InsertEndChild stores a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}
