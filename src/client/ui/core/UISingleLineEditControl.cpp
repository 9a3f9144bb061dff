/*
 * Runs a one-line text field on top of a hidden edit window that receives the typing. SyncText and
 * SyncSelection copy the text and selection from that window into the control, while SetText and
 * the mouse handlers push changes the other way. In masked mode m_realText holds what was typed
 * and m_text only the mask characters, so drawing and measuring work on m_text in both modes.
 * Entered lines go into a history that the up and down messages walk through.
 */
#include "client/ui/core/UISingleLineEditControl.h"

#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/CodePage.h"
#include "platform/os/Time.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
constexpr int kSingleLineHistoryUp = 15;
constexpr int kSingleLineHistoryDown = 17;
constexpr int kSingleLineEnterToParent = 27;
constexpr int kSingleLineMaxHistory = 1000;
} // namespace

UISingleLineEditControl::UISingleLineEditControl()
{
    m_font.m_color[0] = m_font.m_color[1] = m_font.m_color[2] = 255;
    m_backColor.Set(255, 0x33, 0x33, 0x66);
}

int UISingleLineEditControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIEditControl>("UISingleLineEditControl", x, y, width, height, parent);
}

// The two history messages are used up here; the rest go on to the base control.
int UISingleLineEditControl::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == kSingleLineHistoryUp)
    {
        HistoryUp();
        return 0;
    }
    if (messageId == kSingleLineHistoryDown)
    {
        HistoryDown();
        return 0;
    }
    return UIEditControl::SendUIMessage(sender, messageId, a, b);
}

// Gives one mask character per character, not per byte: two double-byte letters and one ASCII
// letter are 5 bytes but give 3 mask characters.
std::string UISingleLineEditControl::MaskOf(const std::string& text) const
{
    return std::string(static_cast<size_t>(CharsOfBytes(text, static_cast<int>(text.size()))), m_maskChar);
}

void UISingleLineEditControl::SyncText()
{
    std::string s;
    // When nothing can be read, the text stays as it was.
    if (!ReadTypedText(s))
        return;
    if (!m_bMasked)
    {
        if (s != m_text)
        {
            Invalidate();
            m_text = s;
        }
        return;
    }
    if (s != m_realText)
        Invalidate();
    m_realText = s;
    m_text = MaskOf(s);
}

// Takes the selection over from the hidden window, restarts the caret blink if it moved, and
// measures the pixel positions used for drawing. SyncText should have run first, since positions
// are limited to the text the control holds now.
void UISingleLineEditControl::SyncSelection()
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    int anchor = 0, end = 0;
    hidden->GetSelection(anchor, end);
    if (m_bMasked)
    {
        // The mask has one byte per character of the real text.
        anchor = CharsOfBytes(m_realText, anchor);
        end = CharsOfBytes(m_realText, end);
    }
    // The hidden window may hold more than the control took over: its positions past the
    // control's text stand at the text's end.
    const int size = static_cast<int>(m_text.size());
    anchor = std::clamp(anchor, 0, size);
    end = std::clamp(end, 0, size);
    const bool composing = hidden->IsComposing();
    // The anchor is the end that stays put while the selection grows. With the anchor at 5 and the
    // window reporting 2 to 5, the swap gives anchor 5 and end 2, so the caret stays at the moving
    // end. During composition the pair is kept as reported.
    if (!composing && anchor != m_anchor)
        std::swap(anchor, end);
    m_bComposing = composing;
    if (anchor != m_anchor || end != m_end)
    {
        // Restarting the blink with the caret shown keeps it visible while it moves.
        m_blinkStart = timeGetTime();
        m_bCaretVisible = true;
        Invalidate();
    }
    m_anchor = anchor;
    m_end = end;
    // These are widths from the start of the text; the text offset and the scroll are added only
    // when drawing.
    m_anchorX = GetTextExtent(m_text.c_str(), m_anchor, m_font).cx;
    m_endX = m_caretX = GetTextExtent(m_text.c_str(), m_end, m_font).cx;
}

// Replaces the text and puts the caret at its end with nothing selected; null counts as empty
// text.
void UISingleLineEditControl::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (m_bMasked)
    {
        if (value.size() != m_realText.size())
            Invalidate();
        m_realText = value;
        m_text = MaskOf(value);
    }
    else
    {
        if (value != m_text)
            Invalidate();
        m_text = value;
    }
    m_anchor = m_end = static_cast<int>(m_text.size());
    m_anchorX = m_endX = m_caretX = GetTextExtent(m_text.c_str(), m_end, m_font).cx;
    // Only the control that holds the focus owns the hidden window's text: writing it for
    // another would hand that control's typing this text.
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (hidden && HoldsFocus())
    {
        // The hidden window gets the real text even in masked mode, because SyncText reads it back
        // as what was typed. Its length is counted in UTF-16 units: two Korean letters are 4 bytes
        // in code page 949 but 2 units here.
        const std::u16string wide = OsCp949ToUtf16(HiddenText());
        hidden->SetText(wide);
        hidden->SetSelection(static_cast<int>(wide.size()), static_cast<int>(wide.size()));
    }
}

void UISingleLineEditControl::Draw()
{
    DrawField(m_backImage, m_backColor,
              [this] { DrawText(m_textOffsetX + m_scroll, m_textOffsetY, m_text.c_str(), m_font); });
}

void UISingleLineEditControl::DrawCaret()
{
    if (!m_bFocus || !m_bCaretVisible)
        return;
    const int cx = m_caretX + m_textOffsetX + m_scroll;
    // While composing, the caret is a block as wide as the font is high, lying over the character
    // before it; otherwise it is a bar 2 pixels wide. At cx 50 with font height 12 that is 38 to
    // 50, or 50 to 52.
    RECT r{m_bComposing ? cx - m_font.m_height : cx, m_textOffsetY, m_bComposing ? cx : cx + 2,
           m_textOffsetY + m_font.m_height};
    FillRect(m_cursorColor.ToARGB(), &r);
}

void UISingleLineEditControl::DrawSelection()
{
    if (!m_bFocus || m_anchorX == m_endX)
        return;
    // The anchor can lie to the right of the end after selecting backwards, so the edges are
    // sorted first.
    const int left = std::min(m_anchorX, m_endX) + m_textOffsetX + m_scroll;
    const int right = std::max(m_anchorX, m_endX) + m_textOffsetX + m_scroll;
    RECT r{left, m_textOffsetY, right, m_textOffsetY + m_font.m_height};
    FillRect(m_selectionColor.ToARGB(), &r);
}

// Counts the whole characters that end at or before x, which is measured from the start of the
// text. With characters 8 wide, x = 20 passes the edges at 8 and 16 but not 24, so the result is
// 2. The result is in characters, not bytes.
int UISingleLineEditControl::CharIndexAtX(int x)
{
    int chars = 0;
    const int size = static_cast<int>(m_text.size());
    for (int i = 0; i < size;)
    {
        // A lead byte takes its second byte along, so a double-byte character is never split; a
        // lead byte at the very end counts as one.
        const int next =
            i + (OsIsCp949LeadByte(static_cast<unsigned char>(m_text[static_cast<size_t>(i)])) && i + 1 < size ? 2 : 1);
        if (GetTextExtent(m_text.c_str(), next, m_font).cx > x)
            break;
        i = next;
        ++chars;
    }
    return chars;
}

bool UISingleLineEditControl::AcquireFocus()
{
    // Must be read before the base call, which takes the focus and would hide whether it was new.
    const bool had = HoldsFocus();
    UIEditControl::AcquireFocus();
    return !had;
}

void UISingleLineEditControl::OnTextMouseDown(int x, int)
{
    // The click that brings the focus selects everything and takes no capture, so moving the mouse
    // afterwards does not shrink that selection.
    if (AcquireFocus())
    {
        SelectAll();
        return;
    }
    const int p = CharIndexAtX(x);
    m_mouseAnchor = p;
    // The hidden window owns the selection: it is set first, and SyncSelection then reads it back
    // into the control.
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetSelection(p, p);
    SyncSelection();
    SetCapture();
}

void UISingleLineEditControl::OnTextMouseMove(int x, int)
{
    // Without the capture there is no drag under way, and plain mouse movement must leave the
    // selection alone.
    if (!HasCapture())
        return;
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetSelection(m_mouseAnchor, CharIndexAtX(x));
    SyncSelection();
}

void UISingleLineEditControl::OnTextMouseUp(int, int)
{
    if (HasCapture())
        ReleaseCapture();
}

void UISingleLineEditControl::OnLButtonDblClk(int x, int y)
{
    OnTextMouseDown(x, y);
    SelectAll();
}

// Only switches the mode; the next SetText or SyncText fills m_realText and m_text to match it.
void UISingleLineEditControl::SetMaskChar(char c)
{
    m_bMasked = true;
    m_maskChar = c;
}

void UISingleLineEditControl::SetBgColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    m_backColor.Set(alpha, red, green, blue);
    Invalidate();
}

// Files the shown text, so a masked field stores its mask characters here and not the real text.
void UISingleLineEditControl::AddHistory()
{
    AddHistoryLine(m_text);
}

void UISingleLineEditControl::AddHistoryLine(const std::string& line)
{
    if (!m_bHistory)
        return;
    // Makes room before adding, so the size does not pass the capacity; a capacity below 1 counts
    // as 1.
    while (!m_history.empty() && static_cast<int>(m_history.size()) >= std::max(m_historyCapacity, 1))
        m_history.pop_back();
    m_history.push_front(line);
    // -1 stands for the fresh line below the history, so the next HistoryUp shows the line just
    // added.
    m_historyIndex = -1;
}

// Steps towards older lines. With three lines the index runs 0, 1, 2, then back to -1 with an
// empty field.
void UISingleLineEditControl::HistoryUp()
{
    if (!m_bHistory || m_history.empty())
        return;
    ++m_historyIndex;
    if (m_historyIndex < static_cast<int>(m_history.size()))
        SetText(m_history[static_cast<size_t>(m_historyIndex)].c_str());
    else
    {
        m_historyIndex = -1;
        SetText("");
    }
}

// Steps towards newer lines. From -1 it wraps round to the oldest: with three lines the index runs
// 2, 1, 0, then -1 with an empty field.
void UISingleLineEditControl::HistoryDown()
{
    if (!m_bHistory || m_history.empty())
        return;
    --m_historyIndex;
    if (m_historyIndex == -1)
        SetText("");
    else if (m_historyIndex < -1)
    {
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
        SetText(m_history.back().c_str());
    }
    else
        SetText(m_history[static_cast<size_t>(m_historyIndex)].c_str());
}

void UISingleLineEditControl::OnEnter()
{
    // The line is filed before the parent and the script are told, since either may change or
    // clear the text.
    AddHistory();
    if (UIWindow* parent = GetParent())
        parent->SendUIMessage(this, kSingleLineEnterToParent, 0, 0);
    RunHandler("OnEvent");
}

void UISingleLineEditControl::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIEditControl>(element, "UISingleLineEditControl");
    if (!own)
        return;
    int value = 0;
    if (ReadXmlInt(own, "havehistory", value))
        m_bHistory = value != 0;
    // The capacity is held between 1 and 1000, whatever the layout asks for.
    if (ReadXmlInt(own, "maxhistory", value))
        m_historyCapacity = std::clamp(value, 1, kSingleLineMaxHistory);
    int a = 0, r = 0, g = 0, b = 0;
    if (ReadXmlInt4(own, "bgcolor", a, r, g, b))
        m_backColor.Set(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                        static_cast<uint8_t>(b));
    if (ReadXmlInt(own, "usemaskchar", value))
        m_bMasked = value != 0;
    // Only the first byte is used; a missing or empty value leaves the mask character as it was.
    if (const char* mask = ReadXmlText(own, "maskchar"); mask && *mask)
        m_maskChar = mask[0];
    LoadWallpaperXml(own, m_backImage, "UIWallpaper", 0);
}

void UISingleLineEditControl::SaveXml(TiXmlElement* element)
{
    UIEditControl::SaveXml(element);
    TiXmlElement own("UISingleLineEditControl");
    WriteXmlInt(&own, "havehistory", m_bHistory ? 1 : 0);
    WriteXmlInt(&own, "maxhistory", m_historyCapacity);
    WriteXmlInt4(&own, "bgcolor", m_backColor.a, m_backColor.r, m_backColor.g, m_backColor.b);
    WriteXmlInt(&own, "usemaskchar", m_bMasked ? 1 : 0);
    const char mask[2] = {m_maskChar, 0};
    WriteXmlText(&own, "maskchar", mask);
    SaveWallpaperXml(&own, m_backImage, "UIWallpaper");
    // TinyXML inserts a copy of the element, so the local one may go out of scope.
    element->InsertEndChild(own);
}
