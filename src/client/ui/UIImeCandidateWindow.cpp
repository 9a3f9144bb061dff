/*
 * Shows the input method's current page of candidates and hides again when told to, driven by two
 * messages. A show message copies the page, picks the background, builds the numbered line and
 * fills the candidate list if the layout has one; a hide message clears all but the pictures and
 * the text control. CreateDefault and a layout are two ways to build the window, so the code tests
 * the background, the text control and the list for null before use.
 */
#include "client/ui/UIImeCandidateWindow.h"

#include "client/ui/UIImeCandidateListBox.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/tables/TableUtil.h"

#include <tinyxml.h>

#include <string>

namespace
{
UIImeCandidateWindow* g_imeCandidateWindow = nullptr;
} // namespace

UIImeCandidateWindow::~UIImeCandidateWindow()
{
    // Clearing the pointer lets the next GetInstance make a new window instead of returning a
    // deleted one.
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

void UIImeCandidateWindow::CreateDefault(int x, int y, int width, int height)
{
    UIFrame::Create(x, y, width, height);
    m_background = new UIWallpaper;
    m_background->Create(0, 0, width, height, this);
    m_background->SetWallpaper("imeback_n.bmp", 0, 0, false);
    m_textControl = new UIStaticText;
    // Leaves 15 pixels on both sides: a window 300 wide gets a text control 270 wide.
    m_textControl->Create(15, 8, width - 30, 20, this);
    UIFont font;
    font.m_height = 13;
    font.m_faceName = KTEXT("돋움체");
    font.m_weight = 400;
    font.m_color[0] = font.m_color[1] = font.m_color[2] = 0;
    font.m_color2[0] = font.m_color2[1] = font.m_color2[2] = 0;
    m_textControl->SetFont(font);
    m_textControl->SetText("");
}

const char* UIImeCandidateWindow::BackgroundFor(const SImeCandidatePage& page)
{
    const int count = static_cast<int>(page.texts.size());
    // The tests depend on their order: the first page is ruled out before the last is looked for.
    // With 20 candidates, start 0 gives "_l", start 9 with 9 texts gives the plain picture as 9 is
    // not 11, and start 18 with 2 texts gives "_r".
    if (page.total <= 9)
        return "UIHanja_IME/imeback_n.bmp";
    if (page.pageStart == 0)
        return "UIHanja_IME/imeback_l.bmp";
    if (count == page.total - page.pageStart)
        return "UIHanja_IME/imeback_r.bmp";
    return "UIHanja_IME/imeback.bmp";
}

int UIImeCandidateWindow::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_IME_CANDIDATES_SHOW)
    {
        const auto* page = reinterpret_cast<const SImeCandidatePage*>(a);
        if (!page)
            return 0;
        // Copied first, because the background and the line below are made from m_page, and so the
        // sender's page need not outlive the call.
        m_page = *page;
        SetShow(true);
        if (m_background)
            m_background->SetWallpaper(BackgroundFor(m_page), 0, 0, false);
        // Texts "A" and "B" give " 1A 2B": numbers count from 1 within the page, not from the
        // page's start.
        m_candidateLine.clear();
        for (size_t i = 0; i < m_page.texts.size(); ++i)
            m_candidateLine.append(" ").append(std::to_string(i + 1)).append(m_page.texts[i]);
        if (m_textControl)
            m_textControl->SetText(m_candidateLine.c_str());
        // A layout's candidate list shows the page one candidate a row.
        if (UIImeCandidateListBox* list = CandidateList())
        {
            list->SetTexts(m_page.texts);
            list->SetShow(true);
        }
        Invalidate();
        return 0;
    }
    if (messageId == UIMSG_IME_CANDIDATES_HIDE)
    {
        m_candidateLine.clear();
        m_page = SImeCandidatePage();
        if (UIImeCandidateListBox* list = CandidateList())
            list->Hide();
        SetShow(false);
        return 0;
    }
    return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
}

UIImeCandidateListBox* UIImeCandidateWindow::CandidateList()
{
    return dynamic_cast<UIImeCandidateListBox*>(FindControl("UIImeCandidateListBox", "candidate"));
}

void UIImeCandidateWindow::Draw()
{
    m_wallpaper.DrawOrFill(this, 0x00888888u);
}

void UIImeCandidateWindow::OnXmlLoaded(TiXmlElement* root)
{
    UIXmlFrame::OnXmlLoaded(root);
    LoadWallpaperXml(root, m_wallpaper, "UIXmlFrame", 0);
}

void UIImeCandidateWindow::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    SaveWallpaperXml(root, m_wallpaper, "UIXmlFrame");
}
