/*
 * Holds the text of an edit field and changes it by characters, keys and input method
 * compositions. The selection lies between an anchor and a caret, both offsets in UTF-16 units;
 * edits collapse it to a caret, while an open composition is kept selected. Typed and pasted text
 * goes through ReplaceSelection, which enforces the limit, and plain deletions through
 * DeleteRange. A composition is ordinary text in the buffer, tracked by its start and length until
 * it is emptied or SetText drops it.
 */
#include "platform/os/EditModel.h"

#include "platform/os/Window.h"

#include <algorithm>

namespace
{
constexpr size_t kEditModelLargestLimit = 0x7FFFFFFE;

bool EditModelIsWordChar(char16_t c)
{
    return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n';
}
} // namespace

// Text over the limit is cut here, not refused. An open composition is forgotten, so the next
// SetComposition starts afresh at the caret.
void OsEditModel::SetText(std::u16string_view text)
{
    m_text.assign(text.substr(0, std::min(text.size(), m_limit)));
    m_anchor = m_caret = 0;
    m_modified = false;
    m_composing = false;
    m_compStart = m_compLength = 0;
}

void OsEditModel::SetSelection(long start, long end)
{
    const size_t size = m_text.size();
    // A start of -1 drops the selection and leaves the caret in place.
    if (start == -1)
    {
        m_anchor = m_caret;
        return;
    }
    // A negative end means the end of the text: (0, -1) on "abc" puts the anchor at 0 and the
    // caret at 3.
    auto clamp = [size](long v) { return v < 0 ? size : std::min<size_t>(static_cast<size_t>(v), size); };
    m_anchor = clamp(start);
    m_caret = clamp(end);
}

// 0 asks for the largest limit. Text already longer than a new limit stays as it is.
void OsEditModel::SetLimit(size_t limit)
{
    m_limit = limit == 0 ? kEditModelLargestLimit : std::min(limit, kEditModelLargestLimit);
}

// All or nothing: with limit 10, 8 units of text and 3 selected, 6 new units would make 11, so
// nothing changes and false is returned.
bool OsEditModel::ReplaceSelection(std::u16string_view text)
{
    const size_t from = SelStart(), to = SelEnd();
    if (m_text.size() - (to - from) + text.size() > m_limit)
        return false;
    // The new text is built aside, so the argument may even be a view into m_text.
    std::u16string next;
    next.reserve(m_text.size() - (to - from) + text.size());
    next.append(m_text, 0, from).append(text).append(m_text, to);
    m_text.swap(next);
    m_anchor = m_caret = from + text.size();
    m_modified = true;
    return true;
}

void OsEditModel::DeleteRange(size_t from, size_t to)
{
    if (from >= to)
        return;
    m_text.erase(from, to - from);
    m_anchor = m_caret = from;
    m_modified = true;
}

// Backspace, Enter and Tab are handled by their codes, and other control characters are dropped. A
// single-line edit ignores Enter and Tab.
void OsEditModel::Char(char16_t c)
{
    if (c == 8)
    {
        if (SelStart() != SelEnd())
            DeleteRange(SelStart(), SelEnd());
        else if (m_caret > 0)
        {
            // A line break of a multi-line edit goes as one.
            size_t from = m_caret - 1;
            if (from > 0 && m_text[from] == u'\n' && m_text[from - 1] == u'\r')
                --from;
            DeleteRange(from, m_caret);
        }
        return;
    }
    if (c == 13)
    {
        if (m_multiLine)
            ReplaceSelection(u"\r\n");
        return;
    }
    if (c == 9)
    {
        if (m_multiLine)
            ReplaceSelection(u"\t");
        return;
    }
    if (c < 32 || c == 127)
        return;
    const char16_t one[1] = {c};
    ReplaceSelection(std::u16string_view(one, 1));
}

size_t OsEditModel::LineStart(size_t pos) const
{
    while (pos > 0 && m_text[pos - 1] != u'\n')
        --pos;
    return pos;
}

// Stops before the '\r', so the caret never lands inside a "\r\n" pair when it goes to a line's
// end.
size_t OsEditModel::LineEnd(size_t pos) const
{
    while (pos < m_text.size() && m_text[pos] != u'\r' && m_text[pos] != u'\n')
        ++pos;
    return pos;
}

// The anchor stays behind when extending, which is what makes or stretches a selection.
void OsEditModel::MoveCaret(size_t pos, bool extend)
{
    m_caret = std::min(pos, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

void OsEditModel::Key(unsigned vk, bool shift, bool ctrl)
{
    const bool hasSelection = SelStart() != SelEnd();
    switch (vk)
    {
    case VK_LEFT:
        if (hasSelection && !shift)
            MoveCaret(SelStart(), false);
        else if (ctrl)
        {
            // Ctrl+Left skips blanks and then the word, ending at a word's start. Ctrl+Right skips
            // in the opposite order and also ends at the start of a word, or at the end of the
            // text.
            size_t p = m_caret;
            while (p > 0 && !EditModelIsWordChar(m_text[p - 1]))
                --p;
            while (p > 0 && EditModelIsWordChar(m_text[p - 1]))
                --p;
            MoveCaret(p, shift);
        }
        else if (m_caret > 0)
            MoveCaret(m_caret -
                          ((m_caret >= 2 && m_text[m_caret - 1] == u'\n' && m_text[m_caret - 2] == u'\r') ? 2 : 1),
                      shift);
        break;
    case VK_RIGHT:
        if (hasSelection && !shift)
            MoveCaret(SelEnd(), false);
        else if (ctrl)
        {
            size_t p = m_caret;
            while (p < m_text.size() && EditModelIsWordChar(m_text[p]))
                ++p;
            while (p < m_text.size() && !EditModelIsWordChar(m_text[p]))
                ++p;
            MoveCaret(p, shift);
        }
        else if (m_caret < m_text.size())
            MoveCaret(
                m_caret +
                    ((m_text[m_caret] == u'\r' && m_caret + 1 < m_text.size() && m_text[m_caret + 1] == u'\n') ? 2 : 1),
                shift);
        break;
    case VK_HOME: MoveCaret(ctrl || !m_multiLine ? 0 : LineStart(m_caret), shift); break;
    case VK_END: MoveCaret(ctrl || !m_multiLine ? m_text.size() : LineEnd(m_caret), shift); break;
    case VK_UP:
    case VK_DOWN: {
        if (!m_multiLine)
            break;
        const size_t start = LineStart(m_caret);
        // The column is taken from the caret at each press, so passing through a short line loses
        // the wider column.
        const size_t column = m_caret - start;
        size_t target = m_caret;
        if (vk == VK_UP && start > 0)
        {
            // start - 1 is the line feed that ends the previous line; searching from start itself
            // would find the same line again. In "ab\r\ncdef" with the caret at 8, the column is
            // 4, the previous line is 0 to 2, and the caret goes to 2.
            const size_t previous = LineStart(start - 1);
            target = std::min(previous + column, LineEnd(previous));
        }
        else if (vk == VK_DOWN)
        {
            const size_t end = LineEnd(m_caret);
            if (end < m_text.size())
            {
                // Steps over the line break: in "ab\r\ncdef" the first line ends at 2 and the next
                // begins at 4.
                const size_t next = end + (m_text[end] == u'\r' && end + 1 < m_text.size() ? 2 : 1);
                target = std::min(next + column, LineEnd(next));
            }
        }
        MoveCaret(target, shift);
        break;
    }
    case VK_DELETE:
        if (hasSelection)
            DeleteRange(SelStart(), SelEnd());
        else if (m_caret < m_text.size())
            DeleteRange(m_caret, m_caret + ((m_text[m_caret] == u'\r' && m_caret + 1 < m_text.size() &&
                                             m_text[m_caret + 1] == u'\n')
                                                ? 2
                                                : 1));
        break;
    default: break;
    }
}

std::u16string OsEditModel::SelectedText() const
{
    return m_text.substr(SelStart(), SelEnd() - SelStart());
}

// The first call deletes the selection and opens the composition at the caret; later calls replace
// what the previous one put there. An empty text removes it and closes the composition.
void OsEditModel::SetComposition(std::u16string_view text)
{
    if (!m_composing)
    {
        DeleteRange(SelStart(), SelEnd());
        m_compStart = m_caret;
        m_compLength = 0;
        m_composing = true;
    }
    // Other edits do not adjust the composition's range, so it is clamped to the text; replace
    // would throw on a start past the end.
    m_compStart = std::min(m_compStart, m_text.size());
    m_compLength = std::min(m_compLength, m_text.size() - m_compStart);
    std::u16string_view shown = text;
    // The old composition's units count as free: limit 10 with 9 units, 2 of them composing,
    // leaves room for 3. Longer text is cut.
    const size_t room = m_limit - std::min(m_limit, m_text.size() - m_compLength);
    if (shown.size() > room)
        shown = shown.substr(0, room);
    m_text.replace(m_compStart, m_compLength, shown);
    m_compLength = shown.size();
    m_anchor = m_compStart;
    m_caret = m_compStart + m_compLength;
    m_modified = true;
    if (text.empty())
        m_composing = false;
}

// Does nothing when no composition is open, so a second cancel is harmless. Text that was selected
// when the composition opened is not brought back.
void OsEditModel::CancelComposition()
{
    if (!m_composing)
        return;
    SetComposition(std::u16string_view());
}
