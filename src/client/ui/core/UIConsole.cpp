/*
 * Shows a slice of the shared console history, which is read afresh at each paint and not copied.
 * m_firstVisibleLine and m_visibleLines define the slice; resizing, scrolling and new lines move
 * it, and UpdateScrollbar passes the result to the scroll bar. Enter arrives from the input line
 * as a message and runs its text.
 */
#include "client/ui/core/UIConsole.h"

#include "client/ui/core/ConsoleCommand.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UISingleLineEditControl.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int kUIConsoleMessageIgnored = 0;
constexpr int kUIConsoleMessageEnter = 27;

UIFont UIConsoleFixedFont(uint8_t red, uint8_t green, uint8_t blue)
{
    UIFont font;
    font.m_faceName = "Fixedsys";
    font.m_height = 32;
    font.m_color[0] = red;
    font.m_color[1] = green;
    font.m_color[2] = blue;
    return font;
}

int UIConsoleLineCount()
{
    return static_cast<int>(GetConsoleHistory().size());
}
} // namespace

UIConsole::UIConsole()
{
    m_backColor.Set(102, 34, 102, 255);
    m_font = UIConsoleFixedFont(255, 255, 255);
    m_name = "console";
}

int UIConsole::Create(int x, int y, int width, int height)
{
    // The frame comes first, because both children take it as their parent and ComputeVisibleLines
    // reads its height.
    UIFrame::Create(x, y, width, height);
    m_pInput = new UISingleLineEditControl;
    m_pInput->Create(0, height - INPUT_HEIGHT, width, INPUT_HEIGHT, this);
    m_pInput->SetBgColor(102, 51, 255, 51);
    m_pInput->SetFont(UIConsoleFixedFont(50, 50, 50));
    m_pScrollbar = new UIScrollbar;
    m_pScrollbar->Create(width - SCROLLBAR_WIDTH, 0, SCROLLBAR_WIDTH, height - INPUT_HEIGHT, this);
    ComputeVisibleLines();
    return 1;
}

int UIConsole::OnResized()
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_pInput)
        m_pInput->SetRect(0, height - INPUT_HEIGHT, width, INPUT_HEIGHT);
    if (m_pScrollbar)
        m_pScrollbar->SetRect(width - SCROLLBAR_WIDTH, 0, SCROLLBAR_WIDTH, height - INPUT_HEIGHT);
    ComputeVisibleLines();
    ScrollLines(0);
    Invalidate();
    return 0;
}

void UIConsole::ComputeVisibleLines()
{
    // Only whole rows count: a height of 370 gives (370 - 32) / 32 = 10. A window shorter than its
    // input line gets 0.
    m_visibleLines = std::max(0, (GetHeight() - INPUT_HEIGHT) / m_lineHeight);
    const int count = UIConsoleLineCount();
    // Jumps to the newest lines: 100 lines in 10 rows start at 90.
    if (count > m_visibleLines)
        m_firstVisibleLine = count - m_visibleLines;
    UpdateScrollbar();
}

void UIConsole::UpdateScrollbar()
{
    if (m_pScrollbar)
        m_pScrollbar->SetRange(m_firstVisibleLine, m_visibleLines, UIConsoleLineCount());
}

void UIConsole::ScrollLines(int lines)
{
    const int before = m_firstVisibleLine;
    const int last = std::max(0, UIConsoleLineCount() - m_visibleLines);
    m_firstVisibleLine = std::clamp(m_firstVisibleLine + lines, 0, last);
    if (m_firstVisibleLine != before)
    {
        Invalidate();
        UpdateScrollbar();
    }
}

void UIConsole::Draw()
{
    FillRect(m_backColor.ToARGB(), nullptr);
    const auto& history = GetConsoleHistory();
    for (int i = 0; i < m_visibleLines; ++i)
    {
        const size_t line = static_cast<size_t>(m_firstVisibleLine) + static_cast<size_t>(i);
        if (m_firstVisibleLine < 0 || line >= history.size())
            break;
        DrawText(2, i * m_lineHeight, history[line].c_str(), m_font);
    }
}

int UIConsole::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case kUIConsoleMessageIgnored: return 0;
    case UIMSG_SCROLL_POSITION:
        // Stored without the clamp of ScrollLines; Draw stops at either end of the history
        // instead.
        m_firstVisibleLine = static_cast<int>(a);
        Invalidate();
        return 0;
    case kUIConsoleMessageEnter: RunInputLine(); return 0;
    default: return UIFrame::SendUIMessage(sender, messageId, a, b);
    }
}

void UIConsole::OnMouseWheel(int, int, int delta)
{
    ScrollLines(delta > 0 ? WHEEL_LINES : -WHEEL_LINES);
}

void UIConsole::Refresh()
{
    Invalidate();
    if (UIConsoleLineCount() == m_firstVisibleLine + m_visibleLines + 1)
        ++m_firstVisibleLine;
    UpdateScrollbar();
}

void UIConsole::SetBackgroundColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    m_backColor.Set(alpha, red, green, blue);
    Invalidate();
}

void UIConsole::RunInputLine()
{
    if (!m_pInput)
        return;
    // A copy: the command may print, and printing repaints this window.
    const std::string text = m_pInput->GetText() ? m_pInput->GetText() : "";
    if (!text.empty())
    {
        // Echoed before it runs, so the command's output follows it. Passing the text as an
        // argument keeps its percent signs from being read as formats.
        PrintConsole("%s", text.c_str());
        ConsoleCommand(text.c_str());
    }
    m_pInput->SetText("");
}
