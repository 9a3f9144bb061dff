/*
 * Runs one subclassed edit window that takes keyboard and IME input, and a mirror of its text that
 * the measuring methods work from. Messages reach the instance through a global; the UI manager
 * sees keys and characters first, then the input attributes and tag rules, and what remains goes
 * to the edit class's own procedure. Tag positions refer to the mirror, so GetText moves the tags
 * by the difference before it replaces the mirror. Code that changes text and tags together reads
 * back through ReadTextUnfollowed, or the tags would move twice.
 */
#include "client/ui/core/UIHiddenEdit.h"

#include "client/ui/core/UIManager.h"
#include "client/util/StringUtil.h"
#include "platform/os/CodePage.h"
#include "platform/os/Edit.h"
#include "platform/os/Imm.h"

#include <algorithm>
#include <cstring>

namespace
{
// The edit class's procedure before the subclass, and the instance whose window exists.
WNDPROC g_hiddenEditPreviousProc = nullptr;
UIHiddenEdit* g_hiddenEditOwner = nullptr;

constexpr DWORD kHiddenEditStyle = 0x500010C4u;

UIManager* HiddenEditManager()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void HiddenEditInputPending()
{
    if (UIManager* ui = HiddenEditManager())
        ui->SetEditInputPending(true);
}

// Backspace (8) has to pass or nothing could be deleted, and codes from 256 up pass so that Hangul
// still enters; blanks, punctuation and Enter do not.
bool HiddenEditAllowedCharacter(WPARAM c)
{
    return c == 8 || c >= 256 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Copies the bytes because a byte buffer promises no alignment for a direct read. The caller makes
// sure that four bytes exist at the position.
uint32_t HiddenEditReadDword(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}
} // namespace

// The window is not destroyed here. With the owner cleared, its later messages go straight to the
// edit class's procedure instead of to a dead object.
UIHiddenEdit::~UIHiddenEdit()
{
    m_tags.clear();
    if (g_hiddenEditOwner == this)
        g_hiddenEditOwner = nullptr;
}

UIHiddenEdit* UIHiddenEdit::Get()
{
    return g_hiddenEditOwner;
}

void UIHiddenEdit::Create(HWND parent, HINSTANCE instance, int)
{
    if (m_hWnd)
        return;
    m_hParent = parent;
    m_hInstance = instance;
    m_hWnd =
        CreateWindowExW(0, u"edit", u"", kHiddenEditStyle, -2000, -1000, 800, 50, parent, nullptr, instance, nullptr);
    if (!m_hWnd)
        return;
    // The owner is set before the subclass, since the window procedure finds its instance only
    // through it.
    g_hiddenEditOwner = this;
    g_hiddenEditPreviousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIHiddenEdit::HiddenEditWindowProc)));
    SetTextLimit(kTextLimit);
    ::SetFocus(m_hWnd);
    m_languageKind = 1;
}

// Giving up the focus hands it to the parent window, so keys still arrive somewhere in the
// program.
void UIHiddenEdit::SetFocus(bool on)
{
    if (!m_hWnd)
        return;
    ::SetFocus(on ? m_hWnd : m_hParent);
}

// ---- Text and selection ----

void UIHiddenEdit::SetText(const std::u16string& text)
{
    if (!m_hWnd)
        return;
    // EM_LIMITTEXT bounds what a user types, not text set by a program, so the cut is made here.
    // The old tags go too, as their positions mean nothing in the new text.
    m_mirror = text.substr(0, static_cast<size_t>(m_textLimit));
    m_tags.clear();
    SetWindowTextW(m_hWnd, m_mirror.c_str());
}

const std::u16string& UIHiddenEdit::GetText()
{
    if (!m_hWnd)
        return m_mirror;
    char16_t buffer[kTextLimit + 1];
    const int n = GetWindowTextW(m_hWnd, buffer, kTextLimit + 1);
    std::u16string text(buffer, static_cast<size_t>(std::max(n, 0)));
    // A tab becomes one blank, so the length and with it the tag positions stay the same.
    std::replace(text.begin(), text.end(), u'\t', u' ');
    // Must run while the mirror still holds the old text, which is what the tags are measured
    // against.
    FollowTextChange(m_mirror, text);
    m_mirror = std::move(text);
    return m_mirror;
}

// Measures the mirror, so typing since the last GetText is not counted yet.
int UIHiddenEdit::GetTextBytes() const
{
    return static_cast<int>(OsUtf16ToCp949(m_mirror).size());
}

// A Hangul syllable is one UTF-16 character but two bytes here: for an "a" followed by one
// syllable, count 2 gives 3 bytes.
int UIHiddenEdit::PrefixBytes(const std::u16string& text, size_t count)
{
    return static_cast<int>(OsUtf16ToCp949(std::u16string_view(text).substr(0, std::min(count, text.size()))).size());
}

// Gives 0-based caret positions in characters, the lower one first; both are 0 without a window.
void UIHiddenEdit::RawSelection(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    if (m_hWnd)
        SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

// Converts through the mirror, so GetText should have run since the last change for the bytes to
// match the window.
void UIHiddenEdit::GetSelection(int& start, int& end)
{
    int s = 0, e = 0;
    RawSelection(s, e);
    start = PrefixBytes(m_mirror, static_cast<size_t>(s));
    end = PrefixBytes(m_mirror, static_cast<size_t>(e));
}

// Positions are characters and go to the window unconverted, unlike the bytes GetSelection
// returns. The second is the end that moves, so a start greater than the end makes a selection
// that grows to the left.
void UIHiddenEdit::SetSelection(int start, int end)
{
    if (m_hWnd)
        SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Reports no change while a committed IME string is still on its way in; the next key or character
// lifts that hold.
bool UIHiddenEdit::IsModified()
{
    return !m_resultPending && m_hWnd && SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0) != 0;
}

void UIHiddenEdit::SetModified(bool modified)
{
    if (m_hWnd)
        SendMessageW(m_hWnd, EM_SETMODIFY, modified ? 1 : 0, 0);
}

// The read buffer holds 1024 characters: no limit goes past it.
void UIHiddenEdit::SetTextLimit(int limit)
{
    m_textLimit = limit <= 0 ? kTextLimit : std::min(limit, kTextLimit);
    if (m_hWnd)
        SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(m_textLimit), 0);
}

// ---- Input attributes ----

void UIHiddenEdit::SetInputAttributes(int noBlank, int korean, int numbersOnly, int lettersDigitsOnly, int english)
{
    m_noBlank = noBlank ? 1 : 0;
    m_korean = korean ? 1 : 0;
    m_numbersOnly = numbersOnly ? 1 : 0;
    m_lettersDigitsOnly = lettersDigitsOnly ? 1 : 0;
    m_english = english ? 1 : 0;
    // Comes after the flags because SetInputLimit reads m_numbersOnly: for numbers, 1024 becomes
    // the largest value and four digits the text limit. Another maximum has to be set after this
    // call.
    SetInputLimit(kTextLimit);
    if (m_korean)
        SetConversionMode(false);
    if (m_english)
        SetConversionMode(true);
}

// The limit is a largest value for numbers and a character count otherwise. With numbers only, 500
// allows three characters; 0 gives the full text length, though NumericRule then takes no digit.
void UIHiddenEdit::SetInputLimit(int limit)
{
    m_inputLimit = std::max(limit, 0);
    if (m_inputLimit == 0)
        SetTextLimit(kTextLimit);
    else if (m_numbersOnly)
        SetTextLimit(static_cast<int>(std::to_string(m_inputLimit).size()));
    else
        SetTextLimit(m_inputLimit);
}

void UIHiddenEdit::SetConversionMode(bool english)
{
    if (!m_hWnd)
        return;
    HIMC ime = ImmGetContext(m_hWnd);
    ImmSetConversionStatus(ime, english ? IME_CMODE_ROMAN : IME_CMODE_NATIVE, IME_SMODE_AUTOMATIC);
    ImmReleaseContext(m_hWnd, ime);
}

// Without a window, or when the status can't be read and stays 0, the answer is English.
bool UIHiddenEdit::IsEnglishMode()
{
    if (!m_hWnd)
        return true;
    HIMC ime = ImmGetContext(m_hWnd);
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(ime, &conversion, &sentence);
    ImmReleaseContext(m_hWnd, ime);
    return (conversion & IME_CMODE_NATIVE) == 0;
}

// Returns true when an attribute forces a mode, even if it was already right; ImeNotify uses this
// to consume the message. The mode is written only when it differs, because a write raises a
// conversion notification that leads back here.
bool UIHiddenEdit::EnforceConversionMode()
{
    HIMC ime = ImmGetContext(m_hWnd);
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(ime, &conversion, &sentence);
    bool applied = false;
    if (m_korean)
    {
        if (!(conversion & IME_CMODE_NATIVE))
            ImmSetConversionStatus(ime, IME_CMODE_NATIVE, IME_SMODE_AUTOMATIC);
        applied = true;
    }
    else if (m_english || m_numbersOnly)
    {
        if (conversion & IME_CMODE_NATIVE)
            ImmSetConversionStatus(ime, IME_CMODE_ROMAN, IME_SMODE_AUTOMATIC);
        applied = true;
    }
    ImmReleaseContext(m_hWnd, ime);
    return applied;
}

// ---- Tags ----

void UIHiddenEdit::TypeText(const std::u16string& text)
{
    m_sending = true;
    for (char16_t c : text)
        if (m_hWnd)
            SendMessageW(m_hWnd, WM_CHAR, c, 1);
    m_sending = false;
}

// A negative position means the current caret. A selection is collapsed to its end first, so the
// typed text replaces nothing.
void UIHiddenEdit::InsertTag(const std::u16string& text, int value, int position)
{
    if (!m_hWnd || text.empty())
        return;
    if (position >= 0)
        SetSelection(position, position);
    int s = 0, e = 0;
    RawSelection(s, e);
    if (s != e)
        SetSelection(e, e);
    // The tags after the caret move by the text put in before them.
    const int length = static_cast<int>(text.size());
    for (STag& t : m_tags)
        if (t.start - 1 >= e)
        {
            t.start += length;
            t.end += length;
        }
    // Caret positions count from 0 and tags from 1: with the caret at 3, a text of four characters
    // becomes the tag 4 to 7, and a tag that began at 4 has already moved to 8.
    m_tags.push_back({e + 1, e + length, value, false});
    TypeText(text);
    // The tag was placed for the text it makes: the next read has nothing to follow.
    ReadTextUnfollowed();
}

// With the list swapped out, GetText finds no tags to move and only refreshes the mirror.
void UIHiddenEdit::ReadTextUnfollowed()
{
    std::vector<STag> tags;
    tags.swap(m_tags);
    GetText();
    m_tags.swap(tags);
}

// Only records the tag; the text must already hold it. SetText clears the list, so tags are added
// after it.
void UIHiddenEdit::AddTag(int start, int end, int value)
{
    m_tags.push_back({start, end, value, false});
}

// Selects the tag beside the caret as if Shift were held. With a tag 4 to 7 and the caret at 7,
// moving left wants 6, which lies inside, so the selection runs from 7 to 3.
void UIHiddenEdit::MoveOverTag(bool left)
{
    m_lastDirection = 0;
    ArrowRule(left ? kLeft : kRight, true, true);
}

// Works out where the key would put both ends of the selection, then pushes an end that lands
// inside a tag to the tag's edge. Returns true when it set the selection itself; false leaves the
// key to the edit window.
bool UIHiddenEdit::ArrowRule(WPARAM key, bool shift, bool force)
{
    if ((key != kLeft && key != kRight) || m_sending || m_tags.empty() || !m_hWnd)
        return false;
    int a = 0, b = 0;
    RawSelection(a, b);
    const int step = key == kLeft ? -1 : 1;
    int wa = a, wb = b;
    if (a != b || force)
    {
        if (!shift)
            return false;
        // The first direction decides which end moves from then on, so the opposite arrow shrinks
        // the selection instead of growing its other side.
        if (m_lastDirection == 0)
            m_lastDirection = key;
        if (m_lastDirection == kLeft)
            wa += step;
        else
            wb += step;
    }
    else if (key == kLeft)
    {
        --wa;
        if (shift)
            m_lastDirection = kLeft;
        else
            --wb;
    }
    else
    {
        ++wb;
        if (shift)
            m_lastDirection = kRight;
        else
            ++wa;
    }
    const int length = static_cast<int>(GetMirror().size());
    wa = std::clamp(wa, 0, length);
    wb = std::clamp(wb, 0, length);
    // The edges don't count as inside: for a tag 4 to 7, carets 3 and 7 are free and 4, 5 and 6
    // are not.
    auto inside = [](const STag& t, int p) { return t.start - 1 < p && p < t.end; };
    const bool wantSelection = wa != wb || shift;
    for (const STag& tag : m_tags)
    {
        if (wantSelection)
        {
            bool moved = false;
            if (m_lastDirection == kLeft && inside(tag, wa))
                wa = key == kLeft ? tag.start - 1 : tag.end, moved = true;
            else if (m_lastDirection == kRight && inside(tag, wb))
                wb = key == kLeft ? tag.start - 1 : tag.end, moved = true;
            else if (m_lastDirection == 0)
            {
                if (inside(tag, wa))
                    wa = tag.start - 1, moved = true;
                if (inside(tag, wb))
                    wb = tag.end, moved = true;
            }
            if (moved)
            {
                // The moving end is passed last, so a selection begun to the left keeps its anchor
                // on the right.
                if (m_lastDirection == kLeft)
                    SetSelection(wb, wa);
                else
                    SetSelection(wa, wb);
                return true;
            }
        }
        else if (inside(tag, wa) || inside(tag, wb))
        {
            // With a tag 4 to 7, Right from 3 wants 4 and lands on 7; Left from 7 wants 6 and
            // lands on 3.
            const int caret = key == kLeft ? tag.start - 1 : tag.end;
            SetSelection(caret, caret);
            return true;
        }
    }
    if (wa == wb)
        return false;
    if (m_lastDirection == kLeft)
        SetSelection(wb, wa);
    else
        SetSelection(wa, wb);
    return true;
}

// True when either end of the selection falls between a tag's characters. A selection that covers
// a tag from edge to edge is not inside it.
bool UIHiddenEdit::SelectionInsideTag() const
{
    int s = 0, e = 0;
    RawSelection(s, e);
    for (const STag& t : m_tags)
        if ((t.start <= s && s < t.end) || (t.start < e && e < t.end))
            return true;
    return false;
}

// Returns true when the character is used up. Backspace removes a tag whole; the last line also
// refuses other characters whose place is inside a tag, as they would split it.
bool UIHiddenEdit::BackspaceRule(WPARAM c)
{
    if (m_sending || m_tags.empty() || !m_hWnd)
        return false;
    int s = 0, e = 0;
    RawSelection(s, e);
    if (c == 8 && s != e)
    {
        bool any = false;
        for (STag& t : m_tags)
        {
            // Marks the tags the selection covers completely: 3 to 7 covers a tag 4 to 7.
            t.marked = s < t.start && t.end <= e;
            any = any || t.marked;
        }
        if (any)
        {
            // The tags after the selection move back by what it held, whatever their order
            // in the list.
            std::vector<STag> kept;
            for (const STag& t : m_tags)
            {
                if (t.marked)
                    continue;
                // With 3 to 7 selected, a tag 9 to 10 moves back by four to 5 to 6.
                const int shift = t.start - 1 >= e ? e - s : 0;
                kept.push_back({t.start - shift, t.end - shift, t.value, false});
            }
            m_tags = std::move(kept);
            TypeText(u"\b");
            ReadTextUnfollowed();
            return true;
        }
    }
    else if (c == 8)
    {
        for (size_t i = 0; i < m_tags.size(); ++i)
        {
            // A caret right behind a tag's last character deletes the tag: for 4 to 7 with the
            // caret at 7, four backspaces are typed.
            if (m_tags[i].end != s)
                continue;
            const int length = m_tags[i].end - m_tags[i].start + 1;
            for (size_t j = 0; j < m_tags.size(); ++j)
                if (j != i && m_tags[j].start - 1 >= m_tags[i].end)
                {
                    m_tags[j].start -= length;
                    m_tags[j].end -= length;
                }
            // Erased only after the loop above, which still compares with this tag's end.
            m_tags.erase(m_tags.begin() + static_cast<ptrdiff_t>(i));
            TypeText(std::u16string(static_cast<size_t>(std::max(length, 0)), u'\b'));
            // The tags were moved for the shorter text already.
            ReadTextUnfollowed();
            return true;
        }
    }
    return SelectionInsideTag();
}

// Equal lengths or an empty old text move nothing.
void UIHiddenEdit::FollowTextChange(const std::u16string& before, const std::u16string& after)
{
    const int a = static_cast<int>(before.size());
    const int n = static_cast<int>(after.size());
    if (a == 0 || a == n || m_tags.empty())
        return;
    // After typing, pasting or deleting, the text from the caret on is the end of the old
    // text: the tags at or after that end moved by the change, however many characters it
    // held.
    int s = 0, caret = 0;
    RawSelection(s, caret);
    const int unchanged = n - caret;
    // The bounds come before the comparison because substr throws past the end. Example: "abXY"
    // becomes "abcXY" with the caret at 3; the last two characters match, so a tag 3 to 4 moves to
    // 4 to 5.
    if (s == caret && caret >= 0 && unchanged >= 0 && unchanged <= a &&
        std::u16string_view(after).substr(static_cast<size_t>(caret)) ==
            std::u16string_view(before).substr(static_cast<size_t>(a - unchanged)))
    {
        for (STag& t : m_tags)
            if (t.start - 1 >= a - unchanged)
            {
                t.start += n - a;
                t.end += n - a;
            }
        return;
    }
    // When the caret doesn't explain the change, the texts are compared from the front. The first
    // difference is taken as one extra character in the longer text, and the tags from the place
    // where both agree again are moved. If the shorter text is just the beginning of the longer,
    // that place is the end of the new text.
    const std::u16string& shorter = a < n ? before : after;
    const std::u16string& longer = a < n ? after : before;
    const size_t ss = shorter.size(), ls = longer.size();
    int resume = n;
    size_t k = 0;
    while (k < ss && k < ls && shorter[k] == longer[k])
        ++k;
    if (k < ss && k < ls)
    {
        resume = n;
        for (size_t j = 0; k + j < ss && k + 1 + j < ls; ++j)
            if (shorter[k + j] == longer[k + 1 + j])
            {
                resume = static_cast<int>(k + 1 + j);
                break;
            }
    }
    for (STag& t : m_tags)
        if (t.start >= resume)
        {
            t.start += n - a;
            t.end += n - a;
        }
}

// ---- The window procedure ----

LRESULT UIHiddenEdit::HiddenEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    UIHiddenEdit* self = g_hiddenEditOwner;
    if (!self || self->m_hWnd != window)
        return CallWindowProcW(g_hiddenEditPreviousProc, window, message, wParam, lParam);
    return self->WindowProc(message, wParam, lParam);
}

// Calls the earlier procedure directly; sending the message to the window would come back to
// WindowProc.
LRESULT UIHiddenEdit::PassOn(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_hiddenEditPreviousProc, m_hWnd, message, wParam, lParam);
}

LRESULT UIHiddenEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    UIManager* ui = HiddenEditManager();
    switch (message)
    {
    case WM_DESTROY: {
        // The handle is cleared before the message goes on, so nothing uses the dying window.
        // PassOn reads m_hWnd, hence the local copy.
        HWND window = m_hWnd;
        m_hWnd = nullptr;
        if (g_hiddenEditOwner == this)
            g_hiddenEditOwner = nullptr;
        return CallWindowProcW(g_hiddenEditPreviousProc, window, message, wParam, lParam);
    }
    case WM_SETFOCUS:
        if (ui)
            ui->ShowCursor(true);
        return PassOn(message, wParam, lParam);
    case WM_KILLFOCUS: {
        HIMC ime = ImmGetContext(m_hWnd);
        // Drops an unfinished composition, so that it isn't committed after the focus has left.
        ImmNotifyIME(ime, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
        ImmReleaseContext(m_hWnd, ime);
        return m_hWnd ? PassOn(message, wParam, lParam) : 0;
    }
    case WM_IME_KEYDOWN: return PassOn(message, wParam, lParam);
    case WM_KEYDOWN:
        HiddenEditInputPending();
        if (ui && ui->OnKeyDown(wParam, lParam))
            return 0;
        m_resultPending = false;
        if (ArrowRule(wParam, (GetKeyState(VK_LSHIFT) & 0x8000) != 0, false))
            return 0;
        // The handle is tested again because the calls above may have ended the window.
        return m_hWnd ? PassOn(message, wParam, lParam) : 0;
    case WM_KEYUP:
        if (ui)
            ui->OnKeyUp(wParam, lParam);
        return PassOn(message, wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_SYSKEYDOWN:
        if (ui && ui->OnSysKeyDown(wParam, lParam))
            return 0;
        return PassOn(message, wParam, lParam);
    // With blanks forbidden a paste is refused whole, not filtered.
    case WM_PASTE: return m_noBlank ? 0 : PassOn(message, wParam, lParam);
    default: {
        LRESULT result = 0;
        if (ImeRule(message, wParam, lParam, result))
            return result;
        return PassOn(message, wParam, lParam);
    }
    }
}

// The order matters: Tab is dropped before anyone sees it, the manager may take the character
// next, and only then do the attributes and tag rules judge it.
LRESULT UIHiddenEdit::OnChar(WPARAM c, LPARAM lParam)
{
    if (c == 9)
        return 0;
    UIManager* ui = HiddenEditManager();
    HiddenEditInputPending();
    m_resultPending = false;
    if (ui)
        ui->RestartCursorRefresh();
    if (ui && ui->OnChar(c, lParam))
        return 0;
    if (m_lettersDigitsOnly && !HiddenEditAllowedCharacter(c))
        return 0;
    // Backspace and Enter skip the number rule and take the normal path below.
    if (m_numbersOnly && c != 8 && c != 13)
    {
        NumericRule(c, lParam);
        return 0;
    }
    // 22 is the character Ctrl+V sends, refused like WM_PASTE.
    if (m_noBlank && (c == 32 || c == 22))
        return 0;
    // Several characters may come before the next read (a pasted or committed string): the
    // tags follow each one, or the next would land inside a tag that did not move.
    if (!m_sending && !m_tags.empty())
        GetText();
    if (BackspaceRule(c))
        return 0;
    return PassOn(WM_CHAR, c, lParam);
}

// A digit is typed here and the number kept at most the input limit; nothing else enters.
bool UIHiddenEdit::NumericRule(WPARAM c, LPARAM lParam)
{
    if (c < '0' || c > '9' || m_inputLimit == 0)
        return false;
    PassOn(WM_CHAR, c, lParam);
    // The whole text is read back because the digit may have gone in anywhere, not just at the
    // end.
    const std::u16string& text = GetText();
    long long value = 0;
    // The bound stops the sum far below overflow, yet above any int limit.
    for (char16_t d : text)
        if (d >= u'0' && d <= u'9' && value < 100000000000LL)
            value = value * 10 + (d - u'0');
    // With a limit of 500, "499" stays and "501" becomes "500".
    if (value >= m_inputLimit)
    {
        std::string digits;
        IntToString(m_inputLimit, digits);
        SetText(OsCp949ToUtf16(digits));
    }
    // Set by hand so that a number replaced through SetText still reports as modified.
    SetModified(true);
    return true;
}

// Returns true when the message is used up. The start of a composition is, which keeps the
// system's own composition window away; its end still reaches the edit window unless only numbers
// are allowed.
bool UIHiddenEdit::ImeRule(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message)
    {
    case WM_IME_STARTCOMPOSITION: m_composing = true; return true;
    case WM_IME_ENDCOMPOSITION: m_composing = false; return m_numbersOnly != 0;
    case WM_IME_COMPOSITION: {
        if (m_numbersOnly)
            return true;
        if (SelectionInsideTag())
        {
            m_composing = false;
            return true;
        }
        HiddenEditInputPending();
        HIMC ime = ImmGetContext(m_hWnd);
        if (ImmGetCompositionStringW(ime, static_cast<DWORD>(GCS_RESULTSTR), nullptr, 0) <= 0)
            m_resultPending = false;
        ImmReleaseContext(m_hWnd, ime);
        // Comes after the reset above so that a result in this very message wins; it holds
        // IsModified back until the characters arrive.
        if ((lParam & GCS_RESULTSTR) && !m_candidatesOpen)
            m_resultPending = true;
        return false;
    }
    case WM_IME_NOTIFY: return ImeNotify(wParam, lParam, result);
    default: return false;
    }
}

bool UIHiddenEdit::ImeNotify(WPARAM command, LPARAM, LRESULT&)
{
    UIManager* ui = HiddenEditManager();
    HIMC ime = ImmGetContext(m_hWnd);
    bool consumed = false;
    switch (command)
    {
    case IMN_OPENCANDIDATE:
        // Letters and digits need no candidates, so the list is closed again and nothing is shown.
        if (m_lettersDigitsOnly)
        {
            ImmNotifyIME(ime, NI_CLOSECANDIDATE, 0, 0);
            consumed = true;
            break;
        }
        ImmNotifyIME(ime, NI_OPENCANDIDATE, 0, 0);
        [[fallthrough]];
    case IMN_CHANGECANDIDATE:
        HiddenEditInputPending();
        m_candidatesOpen = true;
        m_composing = true;
        ShowCandidateList();
        consumed = true;
        break;
    case IMN_CLOSECANDIDATE:
        m_candidateBuffer.clear();
        m_candidatesOpen = false;
        m_composing = false;
        if (ui)
            ui->HandleCommand(21);
        break;
    case IMN_SETCONVERSIONMODE:
        if (ui)
            ui->NotifyImeModeChanged();
        // Runs after the manager heard of the change, and its answer is ignored, so the edit
        // window gets this message too.
        EnforceConversionMode();
        break;
    case IMN_SETOPENSTATUS: consumed = EnforceConversionMode(); break;
    case IMN_SETCOMPOSITIONFONT:
    case IMN_SETCOMPOSITIONWINDOW:
    case IMN_SETSTATUSWINDOWPOS: consumed = true; break;
    default: break;
    }
    ImmReleaseContext(m_hWnd, ime);
    return consumed;
}

void UIHiddenEdit::ShowCandidateList()
{
    if (m_lettersDigitsOnly || !m_hWnd)
        return;
    HIMC ime = ImmGetContext(m_hWnd);
    // The first call only asks for the size. No list gives 0, which the header check below turns
    // away along with sizes over 1 MiB.
    const DWORD size = ImmGetCandidateListA(ime, 0, nullptr, 0);
    constexpr size_t kHeader = offsetof(CANDIDATELIST, dwOffset);
    if (size < kHeader || size > (1u << 20))
    {
        ImmReleaseContext(m_hWnd, ime);
        return;
    }
    m_candidateBuffer.assign(size, 0);
    const DWORD read = ImmGetCandidateListA(ime, 0, reinterpret_cast<CANDIDATELIST*>(m_candidateBuffer.data()), size);
    // The list can change between the two calls, so the second size is checked as well.
    if (read == 0 || read > size)
    {
        ImmReleaseContext(m_hWnd, ime);
        return;
    }
    const uint32_t count = HiddenEditReadDword(m_candidateBuffer, offsetof(CANDIDATELIST, dwCount));
    const uint32_t selection = HiddenEditReadDword(m_candidateBuffer, offsetof(CANDIDATELIST, dwSelection));
    const uint32_t pageStart = HiddenEditReadDword(m_candidateBuffer, offsetof(CANDIDATELIST, dwPageStart));
    const uint32_t pageSize = HiddenEditReadDword(m_candidateBuffer, offsetof(CANDIDATELIST, dwPageSize));
    SImeCandidatePage page;
    // Makes sure that the offset table fits before it is read: with a 24-byte header, 64 bytes
    // have room for at most ten offsets.
    if (count <= (size - kHeader) / sizeof(DWORD))
    {
        for (uint32_t i = 0; i < pageSize && pageStart + i < count; ++i)
        {
            const uint32_t offset =
                HiddenEditReadDword(m_candidateBuffer, kHeader + static_cast<size_t>(pageStart + i) * sizeof(DWORD));
            if (offset >= size)
                break;
            const auto* begin = reinterpret_cast<const char*>(m_candidateBuffer.data()) + offset;
            // The search for the terminator stays within the buffer; a text without one ends the
            // page, and those already read are kept.
            const void* nul = std::memchr(begin, 0, size - offset);
            if (!nul)
                break;
            page.texts.emplace_back(begin, static_cast<const char*>(nul));
        }
    }
    page.shown = static_cast<int>(page.texts.size());
    page.pageStart = static_cast<int>(pageStart);
    page.total = static_cast<int>(count);
    if (UIManager* ui = HiddenEditManager())
        ui->HandleCommand(20, page, page.shown);
    if (pageSize > 0)
    {
        // Rounds down to the page that holds the selection: selection 12 with five a page gives
        // 10. The IME is asked to move only if its page starts elsewhere.
        const uint32_t start = selection / pageSize * pageSize;
        if (start != pageStart)
            ImmNotifyIME(ime, NI_SETCANDIDATE_PAGESTART, 0, start);
    }
    ImmReleaseContext(m_hWnd, ime);
}
