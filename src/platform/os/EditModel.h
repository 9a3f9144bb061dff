#pragma once
// The text buffer of an "edit" window: UTF-16 text, the selection as an anchor and a caret,
// the text limit, the modification flag and an open IME composition that stands in the text
// at the caret. Positions are UTF-16 character positions; every position given from outside
// is clamped into the text.
#include <cstddef>
#include <string>

class OsEditModel
{
public:
    explicit OsEditModel(bool multiLine = false) : m_multiLine(multiLine) {}

    const std::u16string& Text() const { return m_text; }
    // Replaces the whole text (cut to the limit), places the caret at 0, clears the
    // modification flag and drops an open composition.
    void SetText(std::u16string_view text);

    // The selection as (smaller, larger) positions.
    size_t SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    size_t Caret() const { return m_caret; }
    // EM_SETSEL: start -1 removes the selection (the caret stays); end -1 means the end.
    void SetSelection(long start, long end);

    size_t Limit() const { return m_limit; }
    // EM_LIMITTEXT: 0 means the largest limit. A shorter limit keeps the text as it is.
    void SetLimit(size_t limit);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool MultiLine() const { return m_multiLine; }

    // Typing: replaces the selection with text when the result stays within the limit.
    // False when refused.
    bool ReplaceSelection(std::u16string_view text);
    // WM_CHAR of the default procedure (printable characters, Backspace, Enter and Tab in a
    // multi-line edit). Ctrl+A/C/V/X are answered by the caller (clipboard).
    void Char(char16_t c);
    // WM_KEYDOWN of the default procedure: arrows, Home, End, Delete; Shift extends.
    void Key(unsigned virtualKey, bool shift, bool ctrl);
    std::u16string SelectedText() const;

    // The composition: replaces the composition range (or, when none is open, the
    // selection) with text and selects it. An empty text closes the range.
    void SetComposition(std::u16string_view text);
    bool Composing() const { return m_composing; }
    // Removes the composition text and closes it; the caret stands where it began.
    void CancelComposition();

private:
    void DeleteRange(size_t from, size_t to);
    size_t LineStart(size_t pos) const;
    size_t LineEnd(size_t pos) const;
    void MoveCaret(size_t pos, bool extend);

    std::u16string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = 30000;
    bool m_modified = false;
    bool m_multiLine = false;
    bool m_composing = false;
    size_t m_compStart = 0;
    size_t m_compLength = 0;
};
