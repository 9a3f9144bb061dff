/*
 * Shows a column of entries picked from a menu set. AddEntry builds entries from the copied
 * layout, which must be loaded first, and keeps them in m_entries for the menu's life. Open puts
 * those named by the set into m_shown and the child list, and ClearColumn takes them out again
 * without deleting them. Messages open the column, close it, or run an entry's command and then
 * close it.
 */
#include "client/ui/UISubmenu.h"

#include "client/game/GameInfo.h"
#include "client/ui/UISubmenuItemButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int kSubmenuReleasedMessage = 58;
constexpr int kSubmenuCloseMessage = 59;
constexpr int kSubmenuOpenMessage = 60;
constexpr int kSubmenuPartyEntry = 2;

int SubmenuTruncate(float value)
{
    // Converting a float that is not finite or does not fit an int is undefined, so both cases are
    // dealt with first: infinity gives 0 and 2.0e9 gives 1000000.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f));
}
} // namespace

UISubmenu::UISubmenu()
{
    m_className = "UISubmenu";
    // The entries and the background are made by the menu: its layout holds none of them.
    m_bLayoutChildren = false;
}

UISubmenu::~UISubmenu()
{
    // Entries out of the column are not children: the menu deletes them itself.
    for (UISubmenuItemButton* entry : m_entries)
        if (std::find(m_children.begin(), m_children.end(), entry) == m_children.end())
            delete entry;
    // Until it is created as a child the background has no parent to own it, so it is deleted
    // here.
    if (m_background && !m_background->GetParent())
        delete m_background;
    delete m_layout;
}

UI_DEFINE_LUA_OBJECT(UISubmenu)

TiXmlElement* UISubmenu::EntryElement() const
{
    return m_layout ? FindChildElement(m_layout, "UISubmenu") : nullptr;
}

void UISubmenu::ReadFrameXml(TiXmlElement* root)
{
    UIXmlFrame::ReadFrameXml(root);
    if (!m_background)
        m_background = new UIWallpaperTiled;
    m_background->LoadWindowXml(root);
}

void UISubmenu::OnXmlLoaded(TiXmlElement* root)
{
    // The menu owns a clone because AddEntry reads the element after loading, when the caller's
    // document may be gone. Deleting the previous clone keeps a second load from leaking it.
    delete m_layout;
    m_layout = root ? static_cast<TiXmlElement*>(root->Clone()) : nullptr;
    UIXmlFrame::OnXmlLoaded(root);
    TiXmlElement* own = EntryElement();
    if (!own)
    {
        OsLog(OsLogLevel::Debug, "UISubmenu: the layout has no \"UISubmenu\" element");
        return;
    }
    // Having a parent means an earlier load created it, which must not be repeated.
    if (m_background && !m_background->GetParent())
    {
        m_background->LoadWindowXml(own);
        m_background->Create(0, 0, m_width, m_height, this);
        m_background->LoadClassXml(own);
    }
    ReadXmlInt(own, "drawoffsetx", m_drawOffsetX);
    ReadXmlInt(own, "drawoffsety", m_drawOffsetY);
}

UISubmenuItemButton* UISubmenu::AddEntry(int menuId, const char* caption, const char* image1, const char* image2,
                                         const char* image3, const char* image4, const char* image5)
{
    TiXmlElement* own = EntryElement();
    if (!own)
        return nullptr;
    if (m_entries.size() >= MAX_ENTRIES)
    {
        OsLog(OsLogLevel::Warning, "UISubmenu: more than %zu entries refused", MAX_ENTRIES);
        return nullptr;
    }
    auto* entry = new UISubmenuItemButton;
    // A negative id marks a row with an icon and no caption, which the pointer passes through.
    if (menuId < 0)
    {
        entry->Create(0, 0, 0, 0, this);
        entry->CreateIcon(own);
        entry->SetIgnoreHitTest(true);
    }
    else
    {
        entry->LoadWindowXml(own);
        entry->Create(0, 0, 0, 0, this);
        entry->LoadClassXml(own);
        entry->SetImages(image1, image2, image3, image4, image5);
        entry->CreateCaption(own);
        entry->SetCaptionText(caption);
    }
    entry->m_menuId = menuId;
    m_entries.push_back(entry);
    // A new entry starts as a child and in the column; the first Open or Close takes it out.
    m_shown.push_back(entry);
    return entry;
}

void UISubmenu::ClearColumn()
{
    for (UISubmenuItemButton* entry : m_shown)
    {
        entry->SetShow(false);
        // The entry leaves the window tree though the object lives on, so the manager is told as
        // for a deleted window.
        if (UIManager::IsCreated())
            UIManager::Get()->OnWindowDeleted(entry);
        m_children.remove(entry);
        NoteTreeChange();
    }
    m_shown.clear();
    SetShow(false);
}

void UISubmenu::Close()
{
    ClearColumn();
}

void UISubmenu::Open(int x, int y, int setIndex)
{
    ClearColumn();
    SetShow(true);
    // A negative index or no game info leaves no set, and the column opens empty.
    const SMenuSetInfo* set = setIndex >= 0 && CGameInfo::Exists()
                                  ? CGameInfo::Get()->GetMenuTable().GetMenuSet(static_cast<uint32_t>(setIndex))
                                  : nullptr;
    int64_t total = 0;
    if (set)
        for (int32_t id : set->items)
        {
            if (id == kSubmenuPartyEntry && !(CGameInfo::Exists() && CGameInfo::Get()->IsInParty()))
                continue;
            const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                            [id](const UISubmenuItemButton* e) { return e->m_menuId == id; });
            // An id without an entry is skipped, and one listed twice appears once; otherwise the
            // same child would enter the tree two times.
            if (found == m_entries.end() || std::find(m_shown.begin(), m_shown.end(), *found) != m_shown.end())
                continue;
            UISubmenuItemButton* entry = *found;
            AddChild(entry);
            entry->SetShow(true);
            m_shown.push_back(entry);
            total += entry->GetHeight();
        }
    Move(x, y);
    // Three entries of 20 with an offset of 5 give 60 + 10 = 70.
    total += 2 * static_cast<int64_t>(m_drawOffsetY);
    // An empty column keeps one pixel: a surface of no height cannot be made.
    const int height = static_cast<int>(std::clamp<int64_t>(total, 1, kUILayoutMaxSize));
    if (m_background)
        m_background->SetRect(0, 0, m_width, height);
    SetRect(m_x, m_y, m_width, height);
}

int UISubmenu::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case kSubmenuReleasedMessage:
        if (UIManager::IsCreated())
            UIManager::Get()->ExecuteMenuCommand(static_cast<int32_t>(std::clamp<intptr_t>(a, INT32_MIN, INT32_MAX)));
        Close();
        return 0;
    case kSubmenuCloseMessage: Close(); return 0;
    case kSubmenuOpenMessage: {
        // The first argument is the address of two floats, x and y, and the second is the set
        // index; a null address opens nothing.
        const auto* point = reinterpret_cast<const float*>(a);
        if (point)
            Open(SubmenuTruncate(point[0]), SubmenuTruncate(point[1]),
                 static_cast<int>(std::clamp<intptr_t>(b, -1, INT32_MAX)));
        return 0;
    }
    default: UIXmlFrame::SendUIMessage(sender, messageId, a, b); return 0;
    }
}

void UISubmenu::Draw()
{
    // Painting nothing itself, this centres the entries across the width and stacks them by
    // height: width 100, offset 4 and entry width 60 give x = 50 + 4 - 30 = 24.
    int y = m_drawOffsetY;
    for (UISubmenuItemButton* entry : m_shown)
    {
        entry->Move(m_width / 2 + m_drawOffsetX - entry->GetWidth() / 2, y);
        y += entry->GetHeight();
    }
}
