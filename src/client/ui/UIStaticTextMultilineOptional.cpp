/*
 * Lays a text out as rich lines and shows a window of them that starts at m_firstVisible. SetText
 * rebuilds the lines and returns to the top, OnResized works out how many lines fit, and Scroll
 * moves the window within the range GetContentLines gives. The scrollbar is told after a new text
 * or a move.
 */
#include "client/ui/UIStaticTextMultilineOptional.h"

#include "client/ui/core/UIScrollbar.h"

#include <algorithm>
#include <cmath>

void SplitRichTextParagraphs(const std::string& text, std::vector<std::string>& pieces)
{
    // The text "a/nb" gives "a" and "b"; a mark at the very end gives an empty last piece, and
    // empty text gives one empty piece.
    size_t start = 0;
    size_t i = 0;
    while (i < text.size())
    {
        const bool slashN = text.compare(i, 2, "/n") == 0;
        const bool crlf = text.compare(i, 2, "\r\n") == 0;
        if (slashN || crlf)
        {
            pieces.push_back(text.substr(start, i - start));
            i += 2;
            start = i;
        }
        else
            ++i;
    }
    pieces.push_back(text.substr(start));
}

void UIStaticTextMultilineOptional::Draw()
{
    m_background.DrawOrFill(this, m_bgColor.ToARGB());
    m_richText.DrawLines(this, m_textOffsetX, m_textOffsetY, m_firstVisible, m_visibleLines);
}

int UIStaticTextMultilineOptional::OnResized()
{
    // A line height of zero counts as 1, which avoids a division by zero.
    m_visibleLines = m_height / std::max(1, m_lineHeight);
    return 0;
}

int UIStaticTextMultilineOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticTextMultiline>("UIStaticTextMultilineOptional", x, y, width, height, parent);
}

int UIStaticTextMultilineOptional::GetContentLines() const
{
    // A total height of 50 with line height 20 gives 2.5, rounded up to 3, so 4 lines.
    const double lines = static_cast<double>(m_richText.GetTotalHeight()) / std::max(1, m_lineHeight);
    return static_cast<int>(std::ceil(lines)) + 1;
}

void UIStaticTextMultilineOptional::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_firstVisible, m_visibleLines, GetContentLines());
}

void UIStaticTextMultilineOptional::SetText(const char* text)
{
    if (!ReplaceMultilineText(this, m_text, m_lines, text))
        return;
    m_richText.Clear();
    if (m_text.empty())
    {
        UpdateScrollbar();
        return;
    }
    const UIFont font = m_font;
    std::vector<std::string> pieces;
    SplitRichTextParagraphs(m_text, pieces);
    for (const std::string& piece : pieces)
        m_richText.AddText(this, piece.c_str(), font, TextWidth(), m_lineHeight, true);
    m_firstVisible = 0;
    UpdateScrollbar();
    Invalidate();
}

int UIStaticTextMultilineOptional::Scroll(int n)
{
    const int before = m_firstVisible;
    // Added in 64 bits so that a large step cannot overflow. With 10 content lines and 4 visible
    // the last start is 6: from 5, a step of 3 stops at 6 and returns 1.
    const int64_t moved = int64_t{m_firstVisible} + n;
    const int64_t last = std::max<int64_t>(0, int64_t{GetContentLines()} - m_visibleLines);
    m_firstVisible = static_cast<int>(std::clamp<int64_t>(moved, 0, last));
    if (m_firstVisible != before)
    {
        Invalidate();
        UpdateScrollbar();
    }
    return m_firstVisible - before;
}
