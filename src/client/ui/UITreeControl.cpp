/*
 * Shows a tree of rows that open, close, get selected and scroll. All rows are direct child
 * windows of the tree control; the hierarchy lives in each item's parent pointer and child list,
 * and indentation is made inside the row. An item shows or hides its children by messages, then
 * reports the height gained or lost upwards; each level moves the rows below, and the tree does so
 * for its roots and updates the scrollbar. Items are built from copies of a layout element and
 * recorded in the tree's item map, for lookup and removal.
 */
#include "client/ui/UITreeControl.h"

#include "client/ui/UIImageToggleButton.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tinyxml.h>

namespace
{
// The controls of the item layout, each reported under the name of the pointer that holds it.
enum ETreePart
{
    kTreeMarkerParent,
    kTreeBoardParent,
    kTreeMarkerChild,
    kTreeBoardChild,
    kTreeMarkerLine,
    kTreeBoardParentText,
    kTreeBoardChildText,
    kTreePartCount
};

struct STreePartName
{
    const char* className;
    const char* name;
    const char* pointerName;
};

// Indexed by ETreePart, so a row's position has to match its enumerator.
constexpr STreePartName kTreeParts[kTreePartCount] = {
    {"UIImageToggleButton", "markerParent", "pParentMarker"},
    {"UIImageToggleButton", "boardParent", "pParentBoard"},
    {"UIImageToggleButton", "markerChild", "pChildMarker"},
    {"UIImageToggleButton", "boardChild", "pChildBoard"},
    {"UIWallpaper", "markerLine", "pLine"},
    {"UIStaticTextOptional", "boardParentText", "pStatic"},
    {"UIStaticTextOptional", "boardChildText", "pStatic"},
};

// One ignore-always switch per reported pointer name.
void TreeReportMissing(ETreePart part)
{
    static std::atomic<bool> ignoreAlways[kTreePartCount];
    if (!ignoreAlways[part].load(std::memory_order_relaxed) &&
        ReportAssertion(kTreeParts[part].pointerName, __LINE__, __FILE__, &ignoreAlways[part]))
        AssertionBreak();
}

UIWindow* TreeFindPart(UIWindow* item, ETreePart part)
{
    UIWindow* found = item->FindControl(kTreeParts[part].className, kTreeParts[part].name);
    if (!found)
        TreeReportMissing(part);
    return found;
}

UIImageToggleButton* TreeToggle(UIWindow* item, ETreePart part)
{
    // Null covers both a missing part and one of another class; only the missing one is reported.
    return dynamic_cast<UIImageToggleButton*>(TreeFindPart(item, part));
}

void TreeFlipToggle(UIImageToggleButton* button)
{
    if (button)
        button->SetToggle(!button->IsToggled());
}

// Forgets, in the UI manager, every control below the window (captures, hover, updaters).
void TreeForgetDescendants(UIManager* manager, UIWindow* window)
{
    for (UIWindow* child : window->GetChildren())
    {
        TreeForgetDescendants(manager, child);
        manager->OnWindowDeleted(child);
    }
}

// Builds an item from a template copy; anything else the element made is removed again.
UITreeControlItem* TreeCreateItem(UIWindow* tree, TiXmlElement* element)
{
    UIWindow* made = CreateControlFromXml(tree, element);
    auto* item = dynamic_cast<UITreeControlItem*>(made);
    if (!item)
    {
        if (made)
            tree->RemoveChild(made);
        PrintConsole("tree item template is not a UITreeControlItem");
        return nullptr;
    }
    // Items are made by the program, never written with the layout.
    item->SetNotSaved(true);
    return item;
}
} // namespace

// ---- UITreeControlItem ----

UITreeControlItem::~UITreeControlItem()
{
    delete m_childTemplate;
}

void UITreeControlItem::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UITreeControlItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UITreeControlItem");
    return result;
}

void UITreeControlItem::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    // The item keeps a copy of the element it was built from, and AddChild builds its children
    // from that copy, so one template serves any depth. The first copy stays, so a second load
    // neither leaks nor replaces it.
    if (element && !m_childTemplate)
        m_childTemplate = static_cast<TiXmlElement*>(element->Clone());
}

void UITreeControlItem::Init(UITreeControlItem* parent, const char* text, int level, int index, int topLimit,
                             int bottomLimit, void* data, int value)
{
    m_parentItem = parent;
    m_level = level;
    m_index = index;
    m_topLimit = topLimit;
    m_bottomLimit = bottomLimit;
    SetText(text, data, value);
    if (parent)
    {
        // AddChild has already put this item in the parent's list, so the y returned is this
        // item's own row. The x is dropped: rows share the parent's x, and Layout indents the
        // parts inside.
        int x = 0, y = 0;
        parent->ChildOrigin(x, y);
        Move(parent->GetX(), y);
    }
    Layout();
}

void UITreeControlItem::SetText(const char* text, void* data, int value)
{
    // Both labels get the text, because Layout switches the row from the child board to the parent
    // board once it gains children.
    for (ETreePart part : {kTreeBoardParentText, kTreeBoardChildText})
        if (auto* label = dynamic_cast<UIStaticTextOptional*>(TreeFindPart(this, part)))
            label->SetText(text ? text : "");
    m_userData = data;
    m_userValue = value;
}

void UITreeControlItem::ChildOrigin(int& x, int& y)
{
    UIWindow* markerChild = TreeFindPart(this, kTreeMarkerChild);
    x = markerChild ? markerChild->GetX() : 0;
    // A root's child marker is hidden and takes no room, so its children start at the same x. With
    // x 10 and markers 16 wide, level 1 starts at 10 and level 2 at 26.
    if (markerChild && m_parentItem && !m_children.empty())
        x += markerChild->GetWidth();
    // The newest child is counted too, which gives its row: a parent at y 40 with rows of 20 puts
    // its third child at 40 + 3 * 20 = 100.
    y = m_y + m_rowHeight * static_cast<int>(m_children.size());
}

// Places the parts from left to right and picks the board by whether the item has children; a root
// counts as a parent even when empty. The parent item has to be laid out first, as ChildOrigin
// reads the place of its marker.
void UITreeControlItem::Layout()
{
    // The line stays hidden because Draw uses it as a stamp, moving and drawing it once per level.
    if (UIWindow* line = TreeFindPart(this, kTreeMarkerLine))
        line->SetShow(false);
    UIWindow* markerChild = TreeFindPart(this, kTreeMarkerChild);
    UIWindow* markerParent = TreeFindPart(this, kTreeMarkerParent);
    UIWindow* boardParent = TreeFindPart(this, kTreeBoardParent);
    UIWindow* boardChild = TreeFindPart(this, kTreeBoardChild);
    if (!markerChild || !markerParent || !boardParent || !boardChild)
        return;
    m_markerWidth = markerChild->GetWidth();
    m_rowHeight = markerChild->GetHeight();

    int x = m_x;
    if (m_parentItem)
    {
        int y = 0;
        m_parentItem->ChildOrigin(x, y);
        markerChild->Move(x, 0);
        markerChild->SetShow(true);
        x += markerChild->GetWidth();
    }
    else
    {
        markerChild->Move(x, 0);
        markerChild->SetShow(false);
    }
    if (!m_children.empty() || !m_parentItem)
    {
        markerParent->Move(x, 0);
        markerParent->SetShow(true);
        x += markerParent->GetWidth();
        boardParent->Move(x, 0);
        boardParent->SetShow(true);
        boardChild->SetShow(false);
    }
    else
    {
        markerParent->Move(x, 0);
        markerParent->SetShow(false);
        boardChild->Move(x, 0);
        boardChild->SetShow(true);
        boardParent->SetShow(false);
    }
}

UITreeControlItem* UITreeControlItem::AddChild(const char* text, void* data, int value)
{
    if (!m_childTemplate || !m_parent)
        return nullptr;
    UITreeControlItem* item = TreeCreateItem(m_parent, m_childTemplate);
    if (!item)
        return nullptr;
    // A toggled child marker means that another sibling follows. The old last child is toggled
    // before the new one is added, while back() still finds it.
    if (!m_children.empty())
        if (UIImageToggleButton* marker = TreeToggle(m_children.back(), kTreeMarkerChild))
            marker->SetToggle(true);
    const int index = static_cast<int>(m_children.size());
    m_children.push_back(item);
    item->Init(this, text, m_level + 1, index, m_topLimit, m_bottomLimit, data, value);
    // The parent is laid out again because its first child turns a leaf into a parent row. The new
    // child then stays hidden until Expand shows it.
    Layout();
    item->SetShow(false);
    // Climbs to the tree, which then accepts the item as a parent in AddItem and removes it in
    // Clear.
    SendUIMessage(this, UIMSG_TREE_REGISTER, reinterpret_cast<intptr_t>(item), 0);
    return item;
}

// Children are shown first, and those that open in turn report their own heights, so this item
// adds just its direct children. With rows of 20 and three children, one of which opens two more,
// 40 is reported and then 60, moving the rows below by 100.
void UITreeControlItem::Expand(int all)
{
    for (UITreeControlItem* child : m_children)
        child->SendUIMessage(this, UIMSG_TREE_SHOW, all, 0);
    const int height = static_cast<int>(m_children.size()) * m_rowHeight;
    m_expanded = 1;
    if (!m_children.empty())
    {
        if (m_parentItem)
        {
            // The answer says whether a sibling follows this item. If so, the children draw a line
            // in this item's column, leading down to that sibling, besides the lines the item has
            // itself.
            const bool siblingBelow = m_parentItem->SendUIMessage(this, UIMSG_TREE_OPENED, m_index, height) != 0;
            for (UITreeControlItem* child : m_children)
            {
                for (int level : m_lineLevels)
                    child->AddLineLevel(level);
                if (siblingBelow)
                    child->AddLineLevel(m_level);
            }
        }
        else if (m_parent)
            m_parent->SendUIMessage(this, UIMSG_TREE_OPENED, m_index, height);
    }
    // Counted after the rows have moved and the tree has updated its total, which the scrolling
    // relies on.
    int below = 0;
    for (UITreeControlItem* child : m_children)
        below += child->SendUIMessage(this, UIMSG_TREE_COUNT_BELOW, 0, 0);
    if (below != 0 && m_parent)
        m_parent->SendUIMessage(this, UIMSG_TREE_SCROLL_DOWN, below, 0);
}

// keepSelf is set for a clicked item, which stays visible. Items hidden along with their parent
// keep m_expanded, so showing them again reopens what was open.
void UITreeControlItem::Collapse(int keepSelf)
{
    if (m_expanded)
    {
        for (UITreeControlItem* child : m_children)
            child->SendUIMessage(this, UIMSG_TREE_HIDE, 0, 0);
        if (UIWindow* up = Upward())
            up->SendUIMessage(this, UIMSG_TREE_CLOSED, m_index, static_cast<int>(m_children.size()) * m_rowHeight);
    }
    if (keepSelf)
        m_expanded = 0;
    else
    {
        SetShow(false);
        // Cleared so that MoveBy does not bring back a row that a closed parent hides.
        m_hiddenByScroll = false;
    }
}

// Climbs to the root with the selected item as sender. The root remembers one selected item for
// its whole subtree, and choosing the same one again does not deselect it.
void UITreeControlItem::Select(UITreeControlItem* item)
{
    if (m_parentItem)
    {
        m_parentItem->SendUIMessage(item, UIMSG_TREE_SELECT, 0, 0);
        return;
    }
    if (m_selectedInSubtree && m_selectedInSubtree != item)
        m_selectedInSubtree->Deselect();
    m_selectedInSubtree = item;
    // Clearing a root's selection (the tree asks for it) is not itself a selection.
    if (item && m_parent)
        m_parent->SendUIMessage(item, UIMSG_TREE_SELECT, m_index, 0);
}

void UITreeControlItem::Deselect()
{
    UIImageToggleButton* boardParent = TreeToggle(this, kTreeBoardParent);
    UIImageToggleButton* boardChild = TreeToggle(this, kTreeBoardChild);
    if (!boardParent || !boardChild)
        return;
    if (boardParent->IsShowed())
    {
        boardParent->SetToggle(false);
        boardChild->SetShow(false);
    }
    else
    {
        boardChild->SetShow(true);
        boardChild->SetToggle(false);
    }
}

void UITreeControlItem::MoveBy(int dy)
{
    Move(m_x, m_y + dy);
    // The row's top edge decides: with limits 5 and 195, y 194 is visible and 195 is not. The flag
    // is set only for rows that were showing, so rows hidden by a closed parent stay hidden.
    if (m_y < m_topLimit || m_y >= m_bottomLimit)
    {
        if (IsShowed())
        {
            SetShow(false);
            m_hiddenByScroll = true;
        }
    }
    else if (m_hiddenByScroll)
    {
        SetShow(true);
        Layout();
        m_hiddenByScroll = false;
    }
    // Hidden descendants move as well, keeping their places right for the next opening.
    for (UITreeControlItem* child : m_children)
        child->MoveBy(dy);
}

void UITreeControlItem::AddLineLevel(int level)
{
    // Opening the same item again passes the same levels again.
    if (std::find(m_lineLevels.begin(), m_lineLevels.end(), level) == m_lineLevels.end())
        m_lineLevels.push_back(level);
}

void UITreeControlItem::ShiftChildrenAfter(int index, int dy)
{
    int i = 0;
    for (UITreeControlItem* child : m_children)
        if (i++ > index)
            child->MoveBy(dy);
}

int UITreeControlItem::CountBelow()
{
    // Rows inside a closed item are skipped. With a bottom limit of 200, open rows at 180, 200 and
    // 220 count as two.
    int count = m_y >= m_bottomLimit ? 1 : 0;
    if (m_expanded)
        for (UITreeControlItem* child : m_children)
            count += child->CountBelow();
    return count;
}

void UITreeControlItem::OnClicked(UIWindow* sender)
{
    // Marker and board form a pair: a click on one flips the other, and the clicked control itself
    // is not changed here.
    const char* name = sender ? sender->GetName() : "";
    if (std::strcmp(name, "markerParent") == 0)
        TreeFlipToggle(TreeToggle(this, kTreeBoardParent));
    else if (std::strcmp(name, "boardParent") == 0 || std::strcmp(name, "boardChild") == 0)
        TreeFlipToggle(TreeToggle(this, kTreeMarkerParent));
    Select(this);
    if (m_expanded)
        Collapse(1);
    else
        Expand(0);
}

int UITreeControlItem::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    // Leaves the switch with break, so the base class gets the click too.
    case UIMSG_CLICKED: OnClicked(sender); break;
    case UIMSG_TREE_SHOW:
        SetShow(true);
        Layout();
        // A non-zero a opens the whole subtree; zero reopens the items that were open before.
        if (a)
            Expand(1);
        else if (m_expanded)
            Expand(0);
        return 0;
    case UIMSG_TREE_HIDE: Collapse(0); return 0;
    case UIMSG_TREE_SELECT: Select(dynamic_cast<UITreeControlItem*>(sender)); return 0;
    case UIMSG_TREE_COUNT_BELOW: return CountBelow();
    case UIMSG_TREE_OPENED:
    case UIMSG_TREE_CLOSED: {
        const int dy = messageId == UIMSG_TREE_OPENED ? static_cast<int>(b) : -static_cast<int>(b);
        ShiftChildrenAfter(static_cast<int>(a), dy);
        if (UIWindow* up = Upward())
            up->SendUIMessage(this, messageId, m_index, b);
        // Non-zero when the reporting child has a sibling after it: index 0 of 2 gives 1, index 1
        // of 2 gives 0. Expand reads this to decide on lines.
        return a + 1 != static_cast<intptr_t>(m_children.size()) ? 1 : 0;
    }
    case UIMSG_TREE_REGISTER:
        if (UIWindow* up = Upward())
            up->SendUIMessage(this, messageId, a, b);
        return 0;
    default: break;
    }
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UITreeControlItem::Draw()
{
    UIWindow* line = TreeFindPart(this, kTreeMarkerLine);
    if (!line)
        return;
    for (int level : m_lineLevels)
    {
        // Matches the columns of Layout: level 1 lies at m_x, and with markers 16 wide level 3
        // lies at m_x + 32.
        line->Move(m_x + (level - 1) * m_markerWidth, 0);
        line->Draw();
    }
}

void UITreeControlItem::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

// ---- UITreeControl ----

UITreeControl::~UITreeControl()
{
    delete m_itemTemplate;
}

void UITreeControl::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UITreeControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIWallpaper::Create(x, y, width, height, parent);
    SetClassName("UITreeControl");
    return result;
}

void UITreeControl::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIWallpaper>(element, "UITreeControl");
    if (!own)
        return;
    ReadXmlInts(own, {{"OnlySelectedItem", &m_onlySelectedItem}, {"OffsetX", &m_offsetX}, {"OffsetY", &m_offsetY}});
    m_offsetX = std::clamp(m_offsetX, -kUILayoutMaxSize, kUILayoutMaxSize);
    m_offsetY = std::clamp(m_offsetY, -kUILayoutMaxSize, kUILayoutMaxSize);
    for (TiXmlElement* e = own->FirstChildElement("UITreeControlItem"); e;
         e = e->NextSiblingElement("UITreeControlItem"))
    {
        // Of several templates the last one stays; the earlier copy is freed.
        delete m_itemTemplate;
        m_itemTemplate = static_cast<TiXmlElement*>(e->Clone());
    }
}

void UITreeControl::SaveXml(TiXmlElement* element)
{
    UIWallpaper::SaveXml(element);
    TiXmlElement own("UITreeControl");
    WriteXmlInts(&own, {{"OnlySelectedItem", m_onlySelectedItem}, {"OffsetX", m_offsetX}, {"OffsetY", m_offsetY}});
    // InsertEndChild stores a copy, so the template remains owned here.
    if (m_itemTemplate)
        own.InsertEndChild(*m_itemTemplate);
    element->InsertEndChild(own);
}

UIScrollbar* UITreeControl::Scrollbar()
{
    auto* pScrollBar = dynamic_cast<UIScrollbar*>(FindControl("UIScrollbar", "treeScrollbar"));
    KASSERT(pScrollBar);
    return pScrollBar;
}

void UITreeControl::OnMouseWheel(int x, int y, int delta)
{
    UIScrollbar* bar = Scrollbar();
    if (bar && bar->IsShowed())
        bar->OnMouseWheel(x - bar->GetX(), y - bar->GetY(), delta);
}

UITreeControlItem* UITreeControl::AddRootItem(const char* text, void* data, int value)
{
    if (!m_itemTemplate)
        return nullptr;
    int y = 0;
    for (UITreeControlItem* root : m_rootItems)
        y += root->GetHeight();
    UITreeControlItem* item = TreeCreateItem(this, m_itemTemplate);
    if (!item)
        return nullptr;
    item->Init(nullptr, text, 0, static_cast<int>(m_rootItems.size()), m_offsetY, m_height - m_offsetY, data, value);
    item->Move(m_offsetX, y + m_offsetY);
    // The markers of a root start at its own x, known only now.
    item->Layout();
    if (m_rootItems.empty())
    {
        // A layout may give the item no height: then no row fits and nothing scrolls.
        m_rowHeight = item->GetHeight();
        m_visibleRows = m_rowHeight > 0 ? m_height / m_rowHeight : 0;
    }
    m_rootItems.push_back(item);
    UpdateRows(1);
    m_itemMap[item] = item;
    return item;
}

UITreeControlItem* UITreeControl::AddItem(UITreeControlItem* parent, const char* text, void* data, int value)
{
    if (!parent)
        return AddRootItem(text, data, value);
    // The pointer is just compared as a key until it is found, so an unknown parent is refused
    // without being read.
    auto found = m_itemMap.find(parent);
    if (found == m_itemMap.end())
        return nullptr;
    return found->second->AddChild(text, data, value);
}

void UITreeControl::ExpandAll()
{
    for (UITreeControlItem* root : m_rootItems)
        root->Expand(1);
}

void UITreeControl::Refresh()
{
    for (UITreeControlItem* root : m_rootItems)
        root->Layout();
}

void UITreeControl::Clear()
{
    UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    for (auto& entry : m_itemMap)
    {
        // Must come before RemoveChild, while the controls below the item can still be walked.
        if (manager)
            TreeForgetDescendants(manager, entry.first);
        RemoveChild(entry.first);
    }
    m_selectedItem = nullptr;
    m_selectedData = nullptr;
    m_selectedValue = 0;
    m_rootItems.clear();
    m_itemMap.clear();
    ResetScroll();
}

void UITreeControl::ResetScroll()
{
    m_scrollPos = 0;
    m_totalRows = 0;
    if (UIScrollbar* bar = Scrollbar())
        bar->SetRange(0, 0, 0);
}

void UITreeControl::UpdateRows(int delta)
{
    const int old = m_totalRows;
    m_totalRows += delta;
    if (m_totalRows < 0)
    {
        m_totalRows = 0;
        return;
    }
    UIScrollbar* bar = Scrollbar();
    if (m_totalRows > m_visibleRows && bar)
        bar->SetRange(m_scrollPos, m_visibleRows, m_totalRows);
    // The rows have just come to fit, so the view returns to the top. With 10 visible, a total
    // going from 12 to 9 at position 2 moves the roots down by two rows.
    if (old > m_visibleRows && m_totalRows <= m_visibleRows)
    {
        if (bar)
            bar->SetRange(0, m_visibleRows, m_totalRows);
        SendUIMessage(this, UIMSG_TREE_SCROLLED, 0, 0);
    }
}

void UITreeControl::ShiftRootsAfter(int index, int dy)
{
    int i = 0;
    for (UITreeControlItem* root : m_rootItems)
        if (i++ > index)
            root->MoveBy(dy);
}

int UITreeControl::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_TREE_SCROLLED:
        // m_scrollPos still holds the old position here: going from 2 to 5 with rows of 20 moves
        // the roots by -60.
        for (UITreeControlItem* root : m_rootItems)
            root->MoveBy((m_scrollPos - static_cast<int>(a)) * m_rowHeight);
        m_scrollPos = static_cast<int>(a);
        return 0;
    case UIMSG_TREE_SELECT: {
        auto* item = dynamic_cast<UITreeControlItem*>(sender);
        if (!item)
            return 0;
        // The other roots drop their selections, leaving one in the whole tree; without this
        // setting each root keeps its own.
        if (m_onlySelectedItem)
        {
            int i = 0;
            for (UITreeControlItem* root : m_rootItems)
                if (i++ != a)
                    root->Select(nullptr);
        }
        m_selectedData = item->GetUserData();
        m_selectedValue = item->GetUserValue();
        m_selectedItem = item;
        return 0;
    }
    case UIMSG_TREE_OPENED:
    case UIMSG_TREE_CLOSED: {
        const int dy = messageId == UIMSG_TREE_OPENED ? static_cast<int>(b) : -static_cast<int>(b);
        ShiftRootsAfter(static_cast<int>(a), dy);
        // The height in b is counted in child marker heights and m_rowHeight is the item's height,
        // so the layout has to make them equal for the count to be right: 60 / 20 adds three rows.
        UpdateRows(m_rowHeight > 0 ? dy / m_rowHeight : 0);
        return 0;
    }
    case UIMSG_TREE_SCROLL_DOWN: {
        UIScrollbar* bar = Scrollbar();
        if (!bar || !bar->IsShowed())
            return 0;
        // Limited to one page: 14 rows below the edge with 10 visible scroll by 10.
        const int rows = std::min(static_cast<int>(a), m_visibleRows);
        bar->SetRange(m_scrollPos + rows, m_visibleRows, m_totalRows);
        SendUIMessage(this, UIMSG_TREE_SCROLLED, m_scrollPos + rows, 0);
        return 0;
    }
    case UIMSG_TREE_REGISTER:
        if (auto* item = reinterpret_cast<UITreeControlItem*>(a))
            m_itemMap[item] = item;
        return 0;
    default: break;
    }
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}
