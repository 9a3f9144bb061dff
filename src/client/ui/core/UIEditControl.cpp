/*
 * Links an on-screen text field to the hidden edit window that receives the typing. Taking the
 * focus pushes the field's text and selection into that window; while input is pending, Process
 * brings them back in the order text, selection, scroll. Subclasses do the copying in SyncText and
 * SyncSelection, and this base keeps the offsets, blink clock and scroll they share. Offsets are
 * bytes here and characters there, hence the conversions between the two. Without a manager or a
 * hidden window, Process only blinks the caret.
 */
#include "client/ui/core/UIEditControl.h"

#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "platform/os/CodePage.h"
#include "platform/os/Time.h"

#include <tinyxml.h>

#include <algorithm>
#include <list>

namespace
{
constexpr int kEditMessageFocus = 1;
constexpr int kEditMessagePrevious = 4;
constexpr int kEditMessageNext = 5;
constexpr int kEditMessageSelectAll = 24;

UIManager* EditControlManager()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}
} // namespace

UIEditControl::UIEditControl()
{
    m_cursorColor.Set(255, 255, 0, 0);
    m_selectionColor.Set(255, 0x33, 0x33, 0xFF);
    m_blinkStart = timeGetTime();
}

UIEditControl::~UIEditControl()
{
    // The keyboard focus goes back to the main window; the manager forgets the control.
    if (HoldsFocus())
        if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
            hidden->SetFocus(false);
}

UI_DEFINE_LUA_OBJECT(UIEditControl)

bool UIEditControl::HoldsFocus() const
{
    UIManager* ui = EditControlManager();
    return ui && ui->GetFocusEdit() == this;
}

// A lead byte whose partner lies beyond the limit counts as a character of its own. For a one-byte
// letter, a two-byte character and another letter, 4 bytes give 3 characters, and 2 bytes, which
// cut the pair, give 2.
int UIEditControl::CharsOfBytes(const std::string& text, int bytes)
{
    const int n = std::clamp(bytes, 0, static_cast<int>(text.size()));
    int chars = 0;
    for (int i = 0; i < n; ++chars)
        i += OsIsCp949LeadByte(static_cast<unsigned char>(text[static_cast<size_t>(i)])) && i + 1 < n ? 2 : 1;
    return chars;
}

// In the same four-byte text, 2 characters give 3 bytes. A count past the end gives the text's
// size, and a negative one gives 0.
int UIEditControl::BytesOfChars(const std::string& text, int chars)
{
    int i = 0;
    const int size = static_cast<int>(text.size());
    for (int c = 0; c < chars && i < size; ++c)
        i += OsIsCp949LeadByte(static_cast<unsigned char>(text[static_cast<size_t>(i)])) && i + 1 < size ? 2 : 1;
    return i;
}

int UIEditControl::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case kEditMessageFocus:
        if (a)
            OnFocus();
        else if (UIHiddenEdit* hidden = UIHiddenEdit::Get(); hidden && m_bFocus && hidden->IsModified())
        {
            // Typing of this frame that the control has not taken yet (the hidden window still
            // holds this control's text when the focus moves on).
            hidden->SetModified(false);
            SyncText();
        }
        // Stored last because the branch for losing the focus needs the old value, which tells
        // whether the pending typing belongs to this control.
        m_bFocus = a != 0;
        Invalidate();
        return 0;
    case kEditMessagePrevious: StepFocus(false); return 0;
    case kEditMessageNext: StepFocus(true); return 0;
    case kEditMessageSelectAll: SelectAll(); return 0;
    default: return UIWindow::SendUIMessage(sender, messageId, a, b);
    }
}

bool UIEditControl::ReadTypedText(std::string& text) const
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return false;
    const std::u16string& typed = hidden->GetText();
    // The limit counts UTF-16 units, not bytes: 120 Hangul syllables pass a limit of 120 and
    // become 240 bytes in text. A negative limit acts as 0, so only empty text passes.
    if (typed.size() > static_cast<size_t>(std::max(m_maxText, 0)))
        return false;
    text = OsUtf16ToCp949(typed);
    return true;
}

UIEditControl* UIEditControl::StepEdit(bool forward)
{
    std::list<UIWindow*> editControlList;
    GetRootWindow()->CollectEditControls(editControlList);
    if (editControlList.empty())
    {
        KASSERT(!editControlList.empty());
        return this;
    }
    auto it = std::find(editControlList.begin(), editControlList.end(), static_cast<UIWindow*>(this));
    if (it == editControlList.end())
    {
        KASSERT(false);
        return this;
    }
    if (forward)
    {
        ++it;
        // The cast relies on the list holding nothing but edit controls. With A, B and C in it,
        // forward from C gives A and backward from A gives C.
        return static_cast<UIEditControl*>(it == editControlList.end() ? editControlList.front() : *it);
    }
    return static_cast<UIEditControl*>(it == editControlList.begin() ? editControlList.back() : *std::prev(it));
}

void UIEditControl::StepFocus(bool forward)
{
    UIEditControl* other = forward ? GetNextEdit() : GetPrevEdit();
    if (other == this)
        return;
    // The focus has to come first: it loads the other control's text and selection into the hidden
    // window, which would overwrite a selection made earlier.
    other->AcquireFocus();
    other->SelectAll();
}

bool UIEditControl::AcquireFocus()
{
    // The focus moves before the hidden text is replaced, because a control losing it may still
    // read its last typing from that window in SendUIMessage.
    if (UIManager* ui = EditControlManager())
        ui->SetFocusEdit(this);
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
    {
        hidden->SetText(OsCp949ToUtf16(HiddenText()));
        // The shown text has one character per character of the hidden one.
        hidden->SetSelection(CharsOfBytes(m_text, m_anchor), CharsOfBytes(m_text, m_end));
        hidden->SetMultiLine(m_bMultiLine ? 1 : 0);
    }
    SyncSelection();
    m_blinkStart = timeGetTime();
    m_bCaretVisible = true;
    Invalidate();
    return true;
}

void UIEditControl::DrawField(UIWallpaperImage& backImage, const UIColor& backColor,
                              const std::function<void()>& drawText)
{
    if (backImage.IsLoaded())
        backImage.Draw(this);
    else
        FillRect(backColor.ToARGB(), nullptr);
    if (m_bComposing)
        DrawCaret();
    DrawSelection();
    drawText();
    if (!m_bComposing)
        DrawCaret();
}

void UIEditControl::SelectAll()
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    hidden->SetSelection(0, CharsOfBytes(m_text, static_cast<int>(m_text.size())));
    SyncSelection();
}

void UIEditControl::SetTextColor(uint8_t red, uint8_t green, uint8_t blue)
{
    m_font.m_color[0] = red;
    m_font.m_color[1] = green;
    m_font.m_color[2] = blue;
}

void UIEditControl::UpdateCaretBlink()
{
    const uint32_t t = timeGetTime() - m_blinkStart; // unsigned: the clock may wrap
    // 1300 ms after the start the remainder is 300 and the caret shows; at 1700 ms it is 700 and
    // the caret is hidden.
    const bool visible = t % kBlinkPeriod < kBlinkShown;
    if (visible != m_bCaretVisible)
    {
        m_bCaretVisible = visible;
        Invalidate();
    }
}

int UIEditControl::Process(float)
{
    UpdateCaretBlink();
    UIManager* ui = EditControlManager();
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!ui || !hidden || !ui->IsEditInputPending())
        return 1;
    if (hidden->IsModified())
    {
        hidden->SetModified(false);
        SyncText();
    }
    SyncSelection();
    ScrollToCaret();
    return 1;
}

void UIEditControl::ScrollToCaret()
{
    const int w = m_bComposing ? m_font.m_height : 2;
    const int p = m_caretX + m_textOffsetX + m_scroll;
    if (p >= 0 && p + w <= m_width)
        return;
    // A caret past the right edge is brought near the middle, and one past the left edge resets
    // the scroll to 0. With width 100, offset 2, scroll 0 and m_caretX 120, p is 122, so the
    // scroll becomes 50 - 120 = -70 and the caret lands at 52.
    const int scroll = p + w > m_width ? m_width / 2 - m_caretX : 0;
    if (scroll != m_scroll)
    {
        m_scroll = scroll;
        Invalidate();
    }
}

void UIEditControl::OnHided()
{
    RunHandler("OnHided");
    if (HoldsFocus())
        EditControlManager()->SetFocusEdit(nullptr);
}

void UIEditControl::LoadWindowXml(TiXmlElement* element)
{
    if (TiXmlElement* own = FindChildElement(element, "UIEditControl"))
    {
        int maxText = 0;
        if (ReadXmlInt(own, "maxtext", maxText))
            m_maxText = std::clamp(maxText, 0, UIHiddenEdit::kTextLimit);
    }
    UIControl::LoadWindowXml(element);
}

void UIEditControl::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIEditControl");
    if (!own)
        return;
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
    int r = 0, g = 0, b = 0;
    if (ReadXmlInt3(own, "cursorcolor", r, g, b))
        m_cursorColor.Set(255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    if (ReadXmlInt3(own, "selectioncolor", r, g, b))
        m_selectionColor.Set(255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    LoadFontXml(own, m_font, 0);
}

// The keys must match those of two loaders: LoadWindowXml reads maxtext back, LoadClassXml the
// rest. Colour alpha is not written, since loading sets it to 255.
void UIEditControl::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIEditControl");
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    WriteXmlInt3(&own, "cursorcolor", m_cursorColor.r, m_cursorColor.g, m_cursorColor.b);
    WriteXmlInt3(&own, "selectioncolor", m_selectionColor.r, m_selectionColor.g, m_selectionColor.b);
    WriteXmlInt(&own, "maxtext", m_maxText);
    SaveFontXml(&own, m_font);
    element->InsertEndChild(own);
}
