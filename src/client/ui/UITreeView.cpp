/*
 * Shows groups of text entries stacked in whole lines and scrolled by a row position. Create turns
 * whatever layout it was given into one XML template for groups, and AddTree and AddItem then
 * build the rows from templates. A click travels from a text to its group and on to the view,
 * which finds the group again by the number in its name and changes the selection or the open
 * state. Row counts drive everything else: UpdateScrollRange bounds the scroll position with them,
 * and PreDraw turns them into pixel positions. Templates must be loaded before Create, which
 * consumes them.
 */
#include "client/ui/UITreeView.h"

#include "client/tables/TableUtil.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace
{
constexpr int kTreeViewScrollbarWidth = 14;

// The view's reports carry their message as the expression, each with its own switch.
void TreeViewReport(const char* message, std::atomic<bool>& ignoreAlways)
{
    // The line number reported is the one in this helper, the same for all callers, so each caller
    // passes its own flag and silencing one message leaves the others alive.
    if (!ignoreAlways.load(std::memory_order_relaxed) && ReportAssertion(message, __LINE__, __FILE__, &ignoreAlways))
        AssertionBreak();
}

// Builds a control from a template and returns it only if it has the wanted class. A control of
// another class is taken out of the parent again, so it doesn't stay behind as a stray child;
// callers answer null by making a default control.
template <typename T>
T* TreeViewBuild(UIWindow* parent, TiXmlElement* element)
{
    UIWindow* made = CreateControlFromXml(parent, element);
    T* control = dynamic_cast<T*>(made);
    if (made && !control)
        parent->RemoveChild(made);
    return control;
}

void TreeViewAppendCopy(TiXmlElement* element, UIWindow* control)
{
    TiXmlElement* copy = nullptr;
    CloneControlXml(control, copy);
    if (copy)
        element->InsertEndChild(*copy);
    // InsertEndChild stores its own clone of the element, so this copy still has to be deleted
    // here.
    delete copy;
}
} // namespace

// ---- UITreeViewItem ----

UITreeViewItem::UITreeViewItem()
{
    // The item writes its icon, title and entry layout itself.
    SetLayoutChildren(false);
}

UITreeViewItem::~UITreeViewItem()
{
    // The icon and title templates are normally gone by now, as Create deletes them and clears the
    // pointers; they are left only if Create never ran. The entry template lives as long as the
    // group.
    delete m_iconTemplate;
    delete m_titleTemplate;
    delete m_entryTemplate;
}

void UITreeViewItem::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, "UITreeViewItem");
    if (!own)
        return;
    ReadXmlInts(own, {{"iconsize", &m_iconSize}, {"lineheight", &m_lineHeight}, {"itemoffset", &m_itemOffset}});
    m_iconSize = std::clamp(m_iconSize, 0, kUILayoutMaxSize);
    // A line divides the view's height: at least one pixel.
    UIClampLayoutValue(m_lineHeight, 1, kUILayoutMaxSize, "lineheight");
    // The templates are clones, so they don't depend on the loaded document. Title and entry
    // layouts share one class and are told apart by the names "main" and "sub".
    CloneObjectElementByClass(own, "UIIcon", m_iconTemplate);
    CloneObjectElement(own, "UIStaticToggleText", "main", m_titleTemplate);
    CloneObjectElement(own, "UIStaticToggleText", "sub", m_entryTemplate);
}

void UITreeViewItem::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UITreeViewItem");
    WriteXmlInts(&own, {{"iconsize", m_iconSize}, {"lineheight", m_lineHeight}, {"itemoffset", m_itemOffset}});
    // Icon and title are written from the live controls, because their templates no longer exist
    // after Create. Entries have no single live control to copy, so their template is written
    // instead.
    TreeViewAppendCopy(&own, m_icon);
    TreeViewAppendCopy(&own, m_title);
    const TiXmlElement* m_subTextElem = m_entryTemplate;
    KASSERT(m_subTextElem);
    if (m_entryTemplate)
        own.InsertEndChild(*m_entryTemplate);
    element->InsertEndChild(own);
}

int UITreeViewItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UITreeViewItem");
    // Each part comes from its template, or from a default when that gives nothing. With a width
    // of 200 and an icon size of 20, the default title starts at x 20 and is 180 wide.
    m_icon = TreeViewBuild<UIIcon>(this, m_iconTemplate);
    if (!m_icon)
    {
        m_icon = new UIIcon;
        m_icon->Create(0, 0, m_iconSize, m_iconSize, this);
    }
    m_icon->SetToggle(m_expanded);
    m_title = TreeViewBuild<UIStaticToggleText>(this, m_titleTemplate);
    if (!m_title)
    {
        m_title = new UIStaticToggleText;
        m_title->Create(m_iconSize, 0, width - m_iconSize, m_lineHeight, this);
    }
    // Whatever the title's layout calls it, the item knows its title by this name.
    m_title->SetName("main");
    // Without an entry layout, a temporary text is created just to have its XML cloned as the
    // template, then removed so that it never shows as a row.
    if (!m_entryTemplate)
    {
        auto* sub = new UIStaticToggleText;
        sub->Create(0, 0, width, m_lineHeight, this);
        sub->SetName("sub");
        CloneControlXml(sub, m_entryTemplate);
        RemoveChild(sub);
    }
    delete m_iconTemplate;
    m_iconTemplate = nullptr;
    delete m_titleTemplate;
    m_titleTemplate = nullptr;
    return result;
}

void UITreeViewItem::SetTitle(const char* text)
{
    if (m_title)
        m_title->SetText(text ? text : "");
}

// Adds an entry below the existing ones and opens the group, even if the user had closed it.
void UITreeViewItem::AddEntry(const char* text)
{
    auto* entry = TreeViewBuild<UIStaticToggleText>(this, m_entryTemplate);
    if (!entry)
    {
        entry = new UIStaticToggleText;
        entry->Create(m_iconSize, 0, m_width - m_iconSize, m_lineHeight, this);
        static std::atomic<bool> ignoreAlways{false};
        TreeViewReport("false", ignoreAlways);
    }
    const int count = static_cast<int>(m_entries.size());
    entry->SetName(std::to_string(count).c_str());
    entry->Move(entry->GetX(), (count + 1) * m_lineHeight);
    entry->SetText(text ? text : "");
    m_entries.push_back(entry);
    SetRect(m_x, m_y, m_width, (count + 2) * m_lineHeight);
    SetExpanded(true);
}

UIStaticToggleText* UITreeViewItem::GetEntry(int i) const
{
    return i >= 0 && i < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(i)] : nullptr;
}

// Sets the open state and carries it to the icon, the title and the entries. Icon and title may
// still be null before Create. The parent is redrawn because the groups below move when the row
// count changes.
void UITreeViewItem::SetExpanded(bool on)
{
    m_expanded = on;
    if (m_icon)
        m_icon->SetToggle(on);
    if (m_title)
        m_title->SetSelect(on);
    for (UIStaticToggleText* entry : m_entries)
        entry->SetShow(on);
    if (m_parent)
        m_parent->Invalidate();
}

void UITreeViewItem::PreDraw()
{
    // Sets visibility again from m_expanded before drawing, so the flag decides even if an entry
    // was shown or hidden elsewhere in the meantime.
    for (UIStaticToggleText* entry : m_entries)
        entry->SetShow(m_expanded);
}

// Translates presses for the view. A title press is sent with the state before the click and
// changes nothing here; the view does the toggling. A press from another sender counts as an entry
// and keeps its a, which the view reads as the entry position.
int UITreeViewItem::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_STATIC_TEXT_PRESSED && sender)
    {
        if (m_parent)
        {
            if (sender == m_title)
                m_parent->SendUIMessage(this, UIMSG_TREE_VIEW_TITLE, m_expanded ? 1 : 0, 0);
            else
                m_parent->SendUIMessage(this, UIMSG_STATIC_TEXT_PRESSED, a, 0);
        }
        return 0;
    }
    if (messageId == UIMSG_CLICKED)
        return 0;
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UITreeViewItem::OnMouseWheel(int x, int y, int delta)
{
    // Converts to the parent's coordinates: (5, 10) in a group at (0, 40) becomes (5, 50). The
    // view then subtracts the scroll bar's position in the same way.
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

// ---- UITreeView ----

UITreeView::UITreeView()
{
    m_bgColor.Set(255, 136, 136, 136);
    // The groups are the program's; the view writes its templates itself.
    SetLayoutChildren(false);
}

UITreeView::~UITreeView()
{
    delete m_itemTemplate;
    delete m_scrollbarTemplate;
}

void UITreeView::CreateLuaObject()
{
    // The Lua object may be created only once per view.
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

void UITreeView::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, "UITreeView");
    if (!own)
        return;
    ReadXmlInt(own, "lineheight", m_lineHeight);
    ReadXmlInt(own, "itemoffsetx", m_itemOffsetX);
    // A line divides the view's height: at least one pixel.
    UIClampLayoutValue(m_lineHeight, 1, kUILayoutMaxSize, "lineheight");
    m_itemOffsetX = std::clamp(m_itemOffsetX, -kUILayoutMaxSize, kUILayoutMaxSize);
    if (const char* name = ReadXmlText(own, "itemclassname"))
        m_itemClassName = name;
    CloneObjectElementByClass(own, "UITreeViewItem", m_itemTemplate);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarTemplate);
}

void UITreeView::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UITreeView");
    if (!own)
        return;
    int32_t dummy = 0;
    if (ReadXmlInt(own, "adddummylist", dummy))
    {
        static bool reported = false;
        m_dummyRead = true;
        m_dummyCount = BoundLayoutCount(dummy, "adddummylist", reported);
        // AddDummyList fills the view at once, so the groups exist as soon as the class settings
        // are read. A count of 0 adds no groups but is still remembered for saving.
        if (m_dummyCount != 0)
            AddDummyList(m_dummyCount);
    }
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UITreeView::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UITreeView");
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt(&own, "itemoffsetx", m_itemOffsetX);
    WriteXmlText(&own, "itemclassname", m_itemClassName.c_str());
    if (m_dummyRead)
        WriteXmlInt(&own, "adddummylist", m_dummyCount);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    if (m_itemTemplate)
        own.InsertEndChild(*m_itemTemplate);
    TreeViewAppendCopy(&own, m_scrollbar);
    element->InsertEndChild(own);
}

int UITreeView::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UITreeView");
    m_scrollbar = TreeViewBuild<UIScrollbar>(this, m_scrollbarTemplate);
    if (m_scrollbar)
        PrintConsole("CreateControl scroll");
    else
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->Create(width - kTreeViewScrollbarWidth, 0, kTreeViewScrollbarWidth, height, this);
        PrintConsole("init scroll");
    }
    // Only whole lines count: a height of 250 with 20-pixel lines gives 12 rows. The division
    // relies on the line height being at least 1.
    m_visibleRows = height / m_lineHeight;

    // The prototype comes from the loaded template, else from the named class, else from a plain
    // group. With an offset of 10 and a width of 200, the last two are 176 wide, leaving room for
    // the scroll bar.
    UIWindow* prototype = nullptr;
    if (m_itemTemplate)
    {
        prototype = CreateControlFromXml(this, m_itemTemplate);
        delete m_itemTemplate;
        m_itemTemplate = nullptr;
    }
    else if (!m_itemClassName.empty())
    {
        if (UIControl* control = CreateControlByTypeId(GetControlTypeId(m_itemClassName.c_str())))
        {
            control->Create(m_itemOffsetX, 0, width - m_itemOffsetX - kTreeViewScrollbarWidth, m_lineHeight, this);
            prototype = control;
        }
    }
    else
    {
        auto* item = new UITreeViewItem;
        item->Create(m_itemOffsetX, 0, width - m_itemOffsetX - kTreeViewScrollbarWidth, m_lineHeight, this);
        m_itemClassName = "UITreeViewItem";
        prototype = item;
    }
    // The prototype's own XML becomes the template for later groups, so all three sources end in
    // the same form. If no prototype could be made, the template stays null and AddTree builds
    // plain groups.
    if (prototype)
    {
        CloneControlXml(prototype, m_itemTemplate);
        RemoveChild(prototype);
    }
    delete m_scrollbarTemplate;
    m_scrollbarTemplate = nullptr;
    return result;
}

void UITreeView::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UITreeView::OnMouseWheel(int x, int y, int delta)
{
    if (m_scrollbar)
        m_scrollbar->OnMouseWheel(x - m_scrollbar->GetX(), y - m_scrollbar->GetY(), delta);
}

UITreeViewItem* UITreeView::FindTree(int index) const
{
    for (UITreeViewItem* tree : m_trees)
        if (tree->GetIndex() == index)
            return tree;
    return nullptr;
}

// Appends a closed group. Groups stack in the order they were added, whatever their index, and a
// duplicate index is reported and ignored.
void UITreeView::AddTree(int index, const char* title)
{
    if (FindTree(index))
    {
        static std::atomic<bool> ignoreAlways{false};
        TreeViewReport("have same index item", ignoreAlways);
        return;
    }
    UITreeViewItem* tree = TreeViewBuild<UITreeViewItem>(this, m_itemTemplate);
    if (!tree)
    {
        tree = new UITreeViewItem;
        tree->Create(m_itemOffsetX, 0, m_width, m_lineHeight, this);
    }
    // The name must stay the index in decimal, since SendUIMessage reads it back with atoi to find
    // the group.
    tree->SetName(std::to_string(index).c_str());
    tree->SetIndex(index);
    tree->SetTitle(title);
    m_trees.push_back(tree);
    UpdateScrollRange();
}

void UITreeView::AddItem(int index, const char* text)
{
    UITreeViewItem* tree = FindTree(index);
    if (!tree)
    {
        static std::atomic<bool> ignoreAlways{false};
        TreeViewReport("no have tree", ignoreAlways);
        // An entry for an unknown index isn't lost: a group titled with the index is created first
        // and then looked up again.
        AddTree(index, std::to_string(index).c_str());
        tree = FindTree(index);
    }
    if (!tree)
        return;
    tree->AddEntry(text);
    UpdateScrollRange();
}

void UITreeView::SelectTreeItem(int index, int entry)
{
    UITreeViewItem* tree = FindTree(index);
    if (!tree)
    {
        static std::atomic<bool> ignoreAlways{false};
        TreeViewReport("SelectTreeItem index error", ignoreAlways);
        return;
    }
    UIStaticToggleText* previous = m_selectedItem;
    // A position out of range gives null, which clears the selection. The previous entry is
    // deselected only if it differs, otherwise choosing the same entry twice would switch it off.
    m_selectedItem = tree->GetEntry(entry);
    if (m_selectedItem)
        m_selectedItem->SetSelect(true);
    if (previous && previous != m_selectedItem)
        previous->SetSelect(false);
    PrintConsole("%d%s%d%s", index, KTEXT(" 번(index) 트리의 "), entry, KTEXT(" 번째 아이템 선택"));
    Invalidate();
}

// Makes three test groups with count entries each. Adding entries opens the groups, so on an empty
// view a count of 12 gives 3 titles and 36 entries, 39 rows in all.
void UITreeView::AddDummyList(int count)
{
    m_dummyCount = count;
    const int indices[] = {0, 1, 23};
    for (int index : indices)
        AddTree(index, ("tree " + std::to_string(index)).c_str());
    for (int i = 0; i < count; ++i)
        for (int index : indices)
            AddItem(index, std::to_string(i).c_str());
}

int UITreeView::GetTotalRows() const
{
    int total = 0;
    for (UITreeViewItem* tree : m_trees)
        total += tree->GetRowCount();
    return total;
}

void UITreeView::UpdateScrollRange()
{
    const int total = GetTotalRows();
    // The order of the two checks matters. With 30 rows and 12 visible, position 25 becomes 18;
    // with 5 rows the first check gives -7 and the second brings it back to 0.
    if (m_scrollPos > total - m_visibleRows)
        m_scrollPos = total - m_visibleRows;
    if (m_scrollPos < 0)
        m_scrollPos = 0;
    if (m_scrollbar)
        m_scrollbar->SetRange(m_scrollPos, m_visibleRows, total);
}

void UITreeView::PreDraw()
{
    // The first group starts above the view by the scrolled rows: position 3 with 20-pixel lines
    // starts at -60. A closed group takes one line, so the groups below it move up.
    int y = -m_lineHeight * m_scrollPos;
    for (UITreeViewItem* tree : m_trees)
    {
        tree->Move(tree->GetX(), y);
        tree->Invalidate();
        y += tree->GetRowCount() * m_lineHeight;
    }
    UpdateScrollRange();
    if (m_scrollbar)
        m_scrollbar->Invalidate();
}

int UITreeView::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case 25:
        // The position is stored as it comes; UpdateScrollRange brings it into range later.
        m_scrollPos = static_cast<int>(a);
        Invalidate();
        return 0;
    case UIMSG_CLICKED: return 0;
    case UIMSG_STATIC_TEXT_PRESSED:
        if (sender)
            SelectTreeItem(std::atoi(sender->GetName()), static_cast<int>(a));
        return 0;
    case UIMSG_TREE_VIEW_TITLE: {
        if (m_selectedItem)
            m_selectedItem->SetSelect(false);
        m_selectedItem = nullptr;
        // Here a is the state before the click, so 0 opens the group and 1 closes it. Any title
        // click also drops the selection, even one in another group.
        if (UITreeViewItem* tree = sender ? FindTree(std::atoi(sender->GetName())) : nullptr)
            tree->SetExpanded(a == 0);
        UpdateScrollRange();
        return 0;
    }
    default: break;
    }
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}
