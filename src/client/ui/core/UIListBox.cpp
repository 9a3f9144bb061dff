/*
 * Builds rows from one item template and shows a window of m_visibleRows of them, starting at
 * m_firstVisible. LoadWindowXml reads the sizes and clones the template and scroll bar elements;
 * Create uses them up, so it has to come after, and AddItem relies on the template that Create
 * leaves behind. A row's position in m_items equals its m_itemIndex, which is how a click message
 * from a row is matched to its entry. Scrolling and selecting only change numbers and flags;
 * PreDraw then places, shows or hides the row controls.
 */
#include "client/ui/core/UIListBox.h"

#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIListBoxItem.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace
{
// Line heights below 1 would divide by zero; layouts are data.
int UIListBoxLineHeight(int value)
{
    // Create divides the list height by this value, so a layout's 0 or -5 becomes 1; the upper
    // bound is the general layout limit.
    return std::clamp(value, 1, kUILayoutMaxSize);
}

// Only a list item class can be a row: a layout naming another class (a list, say, which would
// build its own rows inside every row) keeps the plain item.
bool UIListBoxIsItemClass(const std::string& name)
{
    // The class can only be tested on an object, so a throwaway one is made without calling Create
    // on it. An unknown name that yields null fails the cast and gives false, and deleting null
    // does nothing.
    UIControl* control = CreateControlByTypeId(GetControlTypeId(name.c_str()));
    const bool item = dynamic_cast<UIListBoxItem*>(control) != nullptr;
    delete control;
    return item;
}
} // namespace

UIListBox::UIListBox()
{
    // Its scroll bar goes inside its own element; its items are never written.
    m_bLayoutChildren = false;
    m_bgColor.SetBytes(255, 136, 136, 136);
}

UIListBox::~UIListBox()
{
    // The two XML clones belong to the list alone, so they are deleted here; rows and scroll bar
    // are child controls and are left to the base class.
    delete m_pListBoxItemElem;
    delete m_scrollbarElem;
}

UI_DEFINE_LUA_OBJECT(UIListBox)

int UIListBox::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIListBox";
    // A layout element that is absent, or that builds something other than a scroll bar, leaves
    // m_scrollbar null and leads to the default below: a strip 14 wide at the right edge, at x 186
    // in a list 200 wide.
    if (m_scrollbarElem)
        m_scrollbar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollbarElem, 1));
    if (!m_scrollbar)
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->SetName("scrollbar");
        m_scrollbar->Create(width - 14, 0, 14, height, this);
    }
    // Whole rows only: height 110 with line height 20 gives 5, and the last 10 pixels hold no row.
    m_visibleRows = height / m_lineHeight;

    // The template: one item made, written out and destroyed.
    UIWindow* item = nullptr;
    // Three sources are tried in turn: the layout's item element, the class name from the layout,
    // and the plain item. The element is deleted and nulled once used, because CloneControlXml
    // below fills the same pointer with the finished item's XML.
    if (m_pListBoxItemElem)
    {
        item = CreateControlFromXml(this, m_pListBoxItemElem, 1);
        delete m_pListBoxItemElem;
        m_pListBoxItemElem = nullptr;
    }
    if (!item && !m_itemClassName.empty())
        if (UIControl* control = CreateControlByTypeId(GetControlTypeId(m_itemClassName.c_str())))
        {
            control->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
            item = control;
        }
    // The class name is set along with the plain item so that SaveXml writes a name that matches
    // the template.
    if (!item)
    {
        auto* plain = new UIListBoxItem;
        plain->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
        item = plain;
        m_itemClassName = "UIListBoxItem";
    }
    // The template is taken from a live item, so it also carries the defaults the layout left out.
    // MakeItem builds the rows from it.
    CloneControlXml(item, m_pListBoxItemElem);
    // The sample was created as a child of the list but is not in m_items; left in place, it would
    // stay as a child that PreDraw does not manage.
    RemoveChild(item);
    delete m_scrollbarElem;
    m_scrollbarElem = nullptr;
    return result;
}

// Returns a usable row in every case, since AddItem uses the result without a null check. If the
// template is absent or builds another class, a plain item of the list's row size takes its place.
UIListBoxItem* UIListBox::MakeItem()
{
    UIWindow* made = m_pListBoxItemElem ? CreateControlFromXml(this, m_pListBoxItemElem, 1) : nullptr;
    auto* item = dynamic_cast<UIListBoxItem*>(made);
    if (made && !item)
    {
        // An item class that is no list item cannot be a row here.
        PrintConsole("list item class %s is no list item", made->GetClassName());
        RemoveChild(made);
    }
    if (!item)
    {
        // A template that built the wrong class passes this check; a call made before Create has
        // no template and trips it.
        KASSERT(m_pListBoxItemElem);
        item = new UIListBoxItem;
        item->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
    }
    return item;
}

// The index is taken before the push, so with three rows the new one gets 3, its place in the
// deque. The push has to come before SelectOnly, which walks m_items to set the flags.
void UIListBox::AddItem(const char* text)
{
    Invalidate();
    UIListBoxItem* item = MakeItem();
    item->m_owner = this;
    item->m_itemIndex = GetItemCount();
    item->SetNotSaved(true);
    item->SetText(text);
    m_items.push_back(item);
    // Also after Deselect: the new item is the one drawn selected, so it is the current one.
    if (m_curItem == -1)
        SelectOnly(item->m_itemIndex);
    UpdateScrollbar();
}

void UIListBox::ClearItem()
{
    for (UIListBoxItem* item : m_items)
        RemoveChild(item);
    m_items.clear();
    m_curItem = -1;
    UpdateScrollbar();
    Invalidate();
}

// Rows behind the removed one are renumbered, otherwise SendUIMessage would no longer match them
// to their entries. The current index follows its row: with 3 current, removing 1 makes it 2,
// while removing 3 itself leaves no current row.
void UIListBox::RemoveItem(int index)
{
    if (!IsValidIndex(index))
        return;
    RemoveChild(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    for (int i = index; i < GetItemCount(); ++i)
        m_items[static_cast<size_t>(i)]->m_itemIndex = i;
    if (m_curItem == index)
        m_curItem = -1;
    else if (m_curItem > index)
        --m_curItem;
    UpdateScrollbar();
    Invalidate();
}

// Visits all rows, because a clicked row has already marked itself selected and the earlier one
// must be cleared. The index is not checked here, so callers pass a valid one. OnItemSelected is
// not run; that is left to SendUIMessage.
void UIListBox::SelectOnly(int index)
{
    for (UIListBoxItem* item : m_items)
        item->SetSelect(item->m_itemIndex == index);
    m_curItem = index;
}

// An invalid index or the current one changes nothing. The view is not scrolled to the row, unlike
// in SelectPrev and SelectNext.
void UIListBox::SetCurSel(int index)
{
    if (!IsValidIndex(index) || index == m_curItem)
        return;
    SelectOnly(index);
}

void UIListBox::Deselect()
{
    if (!IsValidIndex(m_curItem))
        return;
    m_items[static_cast<size_t>(m_curItem)]->SetSelect(false);
    m_curItem = -1;
}

// With nothing selected m_curItem is -1, and the clamp turns -2 into 0, so the first row is
// chosen. On the first row the target equals the current one and SelectInView returns at once.
void UIListBox::SelectPrev()
{
    if (!m_items.empty())
        SelectInView(std::max(m_curItem - 1, 0));
}

void UIListBox::SelectNext()
{
    if (!m_items.empty())
        SelectInView(std::min(m_curItem + 1, GetItemCount() - 1));
}

void UIListBox::SelectInView(int target)
{
    if (target == m_curItem)
        return;
    SelectOnly(target);
    if (target >= m_firstVisible && target <= m_firstVisible + m_visibleRows - 1)
        return;
    // A row above the view becomes the top one, a row below it the bottom one: with 5 visible rows
    // from 2 on, target 9 gives 9 + 1 - 5 = 5, so rows 5 to 9 show.
    m_firstVisible = target < m_firstVisible ? target : std::max(0, target + 1 - m_visibleRows);
    UpdateScrollbar();
    Invalidate();
}

void UIListBox::SetItemText(int index, const char* text)
{
    if (IsValidIndex(index))
        m_items[static_cast<size_t>(index)]->SetText(text);
}

// The pointer refers to the row's own string, so it holds only until that text changes or the row
// goes. An invalid index gives an empty string, which looks the same as a row without text.
const char* UIListBox::GetItemText(int index) const
{
    return IsValidIndex(index) ? m_items[static_cast<size_t>(index)]->GetText().c_str() : "";
}

void UIListBox::SetItemFont(int index, const UIFont& font)
{
    if (IsValidIndex(index))
        m_items[static_cast<size_t>(index)]->SetFont(font);
}

const UIFont& UIListBox::GetItemFont(int index) const
{
    // Static because the function returns a reference, which must outlive the call for an invalid
    // index too.
    static const UIFont none;
    return IsValidIndex(index) ? m_items[static_cast<size_t>(index)]->GetFont() : none;
}

// Unlike the text and font accessors, this one treats an invalid index as a caller's mistake and
// asserts before returning null.
UIListBoxItem* UIListBox::GetItem(int index) const
{
    if (!IsValidIndex(index))
    {
        KASSERT(false);
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)];
}

// Rows are appended to those already there, named from "listbox item 0" upwards. The reported flag
// is static and so shared by all lists.
void UIListBox::SetNumDummy(int count)
{
    static bool reported = false;
    m_numDummy = BoundLayoutCount(count, "numDummy", reported);
    for (int i = 0; i < m_numDummy; ++i)
        AddItem(("listbox item " + std::to_string(i)).c_str());
}

void UIListBox::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UIListBox::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_firstVisible, m_visibleRows, GetItemCount());
}

void UIListBox::ScrollRows(int amount)
{
    const int before = m_firstVisible;
    // The sum is made in 64 bits so that a large amount cannot overflow. With 10 rows, 3 of them
    // visible, and 6 on top, moving by 3 gives 9, cut to 7; with fewer rows than fit, the limit is
    // negative and the outer max gives 0.
    const int64_t moved = int64_t{m_firstVisible} + amount;
    m_firstVisible = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(moved, GetItemCount() - m_visibleRows)));
    if (m_firstVisible == before)
        return;
    Invalidate();
    UpdateScrollbar();
}

void UIListBox::OnMouseWheel(int, int, int delta)
{
    ScrollRows(delta > 0 ? 3 : -3);
    // When all rows fit there is nothing to scroll, so the wheel moves the selection by one row
    // instead.
    if (m_visibleRows >= GetItemCount())
    {
        if (delta > 0)
            SelectNext();
        else
            SelectPrev();
    }
}

int UIListBox::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED: return 0;
    case 15: SelectPrev(); return 0;
    case 17: SelectNext(); return 0;
    case 25:
        // The value is held to 0..INT32_MAX before the cast, so narrowing from intptr_t cannot
        // change it.
        m_firstVisible = static_cast<int>(std::max<intptr_t>(0, std::min<intptr_t>(a, INT32_MAX)));
        Invalidate();
        return 0;
    case UIMSG_LIST_ITEM_CLICKED:
    case UIMSG_LIST_ITEM_RCLICKED:
        // The index alone is not enough: an item that is no row of this list still has m_itemIndex
        // 0 by default. The entry at that index must be the sender itself.
        if (auto* item = dynamic_cast<UIListBoxItem*>(sender);
            item && IsValidIndex(item->m_itemIndex) && m_items[static_cast<size_t>(item->m_itemIndex)] == item)
        {
            SelectOnly(item->m_itemIndex);
            OnItemSelected();
        }
        return 0;
    case UIMSG_LIST_ITEM_SELECTED: OnItemSelected(); return 0;
    default: return UIControl::SendUIMessage(sender, messageId, a, b);
    }
}

// Rows are placed only here, so code that changes m_firstVisible also calls Invalidate. With line
// height 20, first row 4 and 3 visible rows, items 4, 5 and 6 go to y 0, 20 and 40 and the others
// are hidden. Items keep their own height; only the spacing comes from m_lineHeight.
void UIListBox::PreDraw()
{
    int row = 0;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        UIListBoxItem* item = m_items[static_cast<size_t>(i)];
        if (i < m_firstVisible || row >= m_visibleRows)
        {
            item->SetShow(false);
            continue;
        }
        item->SetRect(m_itemOffsetX, row * m_lineHeight, item->GetWidth(), item->GetHeight());
        item->SetShow(true);
        item->Invalidate();
        ++row;
    }
    if (m_scrollbar)
        m_scrollbar->Invalidate();
}

void UIListBox::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UIListBox::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIListBox");
    if (!own)
        return;
    if (ReadXmlInt(own, "lineheight", m_lineHeight))
        m_lineHeight = UIListBoxLineHeight(m_lineHeight);
    ReadXmlInt(own, "itemwidth", m_itemWidth);
    ReadXmlInt(own, "itemoffsetx", m_itemOffsetX);
    // The name is settled before the item element is looked up, because it decides which class's
    // element is cloned. A refused name is cleared, so the lookup falls back to "UIListBoxItem".
    if (const char* name = ReadXmlText(own, "itemclassname"))
    {
        m_itemClassName = name;
        if (!m_itemClassName.empty() && !UIListBoxIsItemClass(m_itemClassName))
        {
            PrintConsole("list item class %s is no list item", m_itemClassName.c_str());
            m_itemClassName.clear();
        }
    }
    CloneObjectElementByClass(own, m_itemClassName.empty() ? "UIListBoxItem" : m_itemClassName.c_str(),
                              m_pListBoxItemElem);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarElem);
}

void UIListBox::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIListBox");
    if (!own)
        return;
    int32_t count = 0;
    // Dummy rows go through AddItem and so need the template, which means Create has to run before
    // this step.
    if (ReadXmlInt(own, "numDummy", count) && count != 0)
        SetNumDummy(count);
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

// The rows themselves are not written, only the template and the dummy count. The scroll bar is
// saved from the live control, since Create has dropped its XML. InsertEndChild stores a copy, so
// each local element must be complete before it is inserted.
void UIListBox::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIListBox");
    WriteXmlInts(&own, {{"lineheight", m_lineHeight}, {"itemwidth", m_itemWidth}, {"itemoffsetx", m_itemOffsetX}});
    WriteXmlText(&own, "itemclassname", m_itemClassName.c_str());
    WriteXmlInt(&own, "numDummy", m_numDummy);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    KASSERT(m_pListBoxItemElem);
    AppendXmlChild(&own, m_pListBoxItemElem);
    if (m_scrollbar)
    {
        TiXmlElement object("Object");
        m_scrollbar->SaveXml(&object);
        own.InsertEndChild(object);
    }
    element->InsertEndChild(own);
}
