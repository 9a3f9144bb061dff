#include "client/ui/UIImeCandidateWindow.h"

#include <cstdio>

namespace
{
UIImeCandidateWindow* g_imeCandidateWindow = nullptr;
constexpr int kImeCandidateRowHeight = 16;
} // namespace

UIImeCandidateWindow::~UIImeCandidateWindow()
{
    if (g_imeCandidateWindow == this)
        g_imeCandidateWindow = nullptr;
}

UIImeCandidateWindow* UIImeCandidateWindow::GetInstance()
{
    if (!g_imeCandidateWindow)
        g_imeCandidateWindow = new UIImeCandidateWindow;
    return g_imeCandidateWindow;
}

bool UIImeCandidateWindow::HasInstance()
{
    return g_imeCandidateWindow != nullptr;
}

int UIImeCandidateWindow::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == 47)
    {
        const auto* page = reinterpret_cast<const SImeCandidatePage*>(a);
        m_page = page ? *page : SImeCandidatePage();
        const int rows = static_cast<int>(m_page.texts.size()) + 1;
        SetRect(GetX(), GetY(), GetWidth(), rows * kImeCandidateRowHeight + 4);
        SetShow(true);
        Invalidate();
        return 0;
    }
    if (messageId == 48)
    {
        m_page = SImeCandidatePage();
        SetShow(false);
        return 0;
    }
    return UIFrame::SendUIMessage(sender, messageId, a, b);
}

void UIImeCandidateWindow::Draw()
{
    FillRect(0xE0202020u, nullptr);
    m_font.m_color[0] = m_font.m_color[1] = m_font.m_color[2] = 0xFF;
    int y = 2;
    for (size_t i = 0; i < m_page.texts.size(); ++i, y += kImeCandidateRowHeight)
    {
        char number[8];
        std::snprintf(number, sizeof number, "%d ", static_cast<int>(i + 1) % 10);
        DrawText(4, y, (number + m_page.texts[i]).c_str(), m_font);
    }
    char place[32];
    std::snprintf(place, sizeof place, "%d/%d", m_page.pageStart / 9 + 1, (m_page.total + 8) / 9);
    DrawText(4, y, place, m_font);
}
