/*
 * Keeps a fixed number of page slots and shows the page whose slot equals the current index.
 * Loading a layout sizes the slots, fills them from the child windows and then selects slot 0. A
 * press is tested against click areas copied from the pages, and a hit changes the index, the
 * pages' visibility and the drawn picture together. The slot count must be set before pages are
 * stored, because setting it empties the slots.
 */
#include "client/ui/core/UITab.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UITabpage.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

int UITab::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UITab";
    SetNumTab(1);
    return result;
}

void UITab::SetNumTab(int count)
{
    // Being static, the flag is shared by all tabs.
    static bool reported = false;
    m_numTab = BoundLayoutCount(count, "numtab", reported);
    // Both lists get the same length, so an index below m_numTab is valid in either.
    m_pages.assign(static_cast<size_t>(m_numTab), nullptr);
    m_tabInfos.assign(static_cast<size_t>(m_numTab), RECT{0, 0, 0, 0});
}

UITabpage* UITab::GetPage(int index) const
{
    return index >= 0 && index < m_numTab ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void UITab::SetPage(UITabpage* page, int index)
{
    if (index < 0 || index >= m_numTab || !page)
        return;
    m_pages[static_cast<size_t>(index)] = page;
    // The area is copied, so a page whose click area changes later must be set again.
    m_tabInfos[static_cast<size_t>(index)] = page->GetClickArea();
}

void UITab::CollectPages()
{
    int number = 0;
    // Makes m_numTab + 1 lookups and packs the pages found from slot 0 without gaps. A page found
    // once the slots are full is counted, so the mismatch is reported, but not stored.
    for (int i = 0; i <= m_numTab; ++i)
    {
        auto* page = dynamic_cast<UITabpage*>(FindChildByClass("UITabpage", i));
        if (!page)
            continue;
        if (number < m_numTab)
            SetPage(page, number);
        ++number;
    }
    // A layout is data: a page count that does not match is shown on the console, no box.
    if (number != m_numTab)
        PrintConsole("unexpected Tabpage number (%d) !!", number);
}

void UITab::ShowCurrentOnly()
{
    for (int i = 0; i < m_numTab; ++i)
        if (UITabpage* page = m_pages[static_cast<size_t>(i)])
            page->SetShow(i == m_curTab);
}

void UITab::SetCurTab(int index)
{
    if (index == m_curTab)
        return;
    m_curTab = index;
    ShowCurrentOnly();
    Invalidate();
}

void UITab::BringToTop()
{
    ShowCurrentOnly();
    Invalidate();
}

void UITab::OnLButtonDown(int x, int y)
{
    // Edges are half-open: an area from 0 to 200 takes x = 199 but not 200, and an empty slot's
    // zero area takes nothing. Where areas overlap, the highest index wins.
    int found = -1;
    for (int i = 0; i < m_numTab; ++i)
    {
        const RECT& r = m_tabInfos[static_cast<size_t>(i)];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            found = i;
    }
    if (found >= 0)
        SetCurTab(found);
}

int UITab::OnResized()
{
    for (UITabpage* page : m_pages)
        if (page)
            page->SetRect(0, 0, m_width, m_height);
    return UIControl::OnResized();
}

void UITab::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UITab::Draw()
{
    if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
}

void UITab::LoadClassXml(TiXmlElement* element)
{
    UIControl::LoadClassXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UITab"))
    {
        int32_t count = 0;
        ReadXmlInt(own, "numtab", count);
        // A count left at 0 still gives one slot.
        SetNumTab(count == 0 ? 1 : count);
        LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
    }
    CollectPages();
    SetCurTab(0);
}

void UITab::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UITab");
    WriteXmlInt(&own, "numtab", m_numTab);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    element->InsertEndChild(own);
}
