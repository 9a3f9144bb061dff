/*
 * Runs a scrolled list of like child controls off a single XML template. LoadWindowXml takes the
 * sizes and templates, Create turns them into a scroll bar and one settled item template, and
 * AddItem builds rows from that template, so the order matters. m_items holds the rows in index
 * order and m_firstRow is the topmost visible row. UpdateScroll hands count and position to the
 * bar, a scroll message comes back through SendUIMessage, and PreDraw then places, shows or hides
 * the rows.
 */
#include "client/ui/UIItemListBoxBase.h"

#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
constexpr int kItemListBoxScrollbarWidth = 14;
constexpr int kItemListBoxScrolledMessage = 25;

} // namespace

UIItemListBoxBase::UIItemListBoxBase(const SItemListBoxKind& kind)
    : m_kind(kind),
      m_lineHeight(kind.lineHeight),
      m_itemWidth(kind.itemWidth),
      m_itemOffsetX(kind.itemOffsetX),
      m_dummyCount(kind.dummyCount)
{
    m_bgColor.SetBytes(255, kind.red, kind.green, kind.blue);
    m_bLayoutChildren = false;
}

UIItemListBoxBase::~UIItemListBoxBase()
{
    delete m_itemTemplate;
    delete m_scrollBarTemplate;
}

UI_DEFINE_LUA_OBJECT(UIItemListBoxBase)

int UIItemListBoxBase::VisibleRowsOfHeight() const
{
    // Whole rows only: a height of 150 with lines of 34 gives 4, and the 14 pixels left over count
    // for nothing.
    return m_lineHeight > 0 ? m_height / m_lineHeight : 0;
}

// PreDraw divides by this result, hence the floor of 1 even for an item wider than the box. An
// item box 150 wide with a bar of 14 has 136 left, which holds 4 slots of 34.
int UIItemListBoxBase::ColumnsOfRow(int itemWidth) const
{
    int space = m_width;
    if (m_kind.itemBox && m_scrollBar)
        space -= m_scrollBar->GetWidth();
    return itemWidth > 0 ? std::max(1, space / itemWidth) : 1;
}

int UIItemListBoxBase::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = m_kind.className;
    if (m_scrollBarTemplate)
        m_scrollBar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollBarTemplate));
    if (!m_scrollBar)
    {
        m_scrollBar = new UIScrollbar;
        m_scrollBar->Create(m_width - kItemListBoxScrollbarWidth, 0, kItemListBoxScrollbarWidth, m_height, this);
    }
    m_visibleRows = VisibleRowsOfHeight();
    if (!m_kind.itemBox && m_itemTemplate)
    {
        // The row lists make their template once and keep what the row writes back.
        UIWindow* row = CreateControlFromXml(this, m_itemTemplate);
        // The old template has done its work by now. The pointer must be null before the clone
        // fills it; if no row came out, it stays null and the default item below steps in.
        delete m_itemTemplate;
        m_itemTemplate = nullptr;
        if (row)
        {
            CloneControlXml(row, m_itemTemplate);
            RemoveChild(row);
        }
    }
    // The default item lives just long enough to be written out as XML, so that AddItem has one
    // usual way of building rows. MakeDefaultItem is pure virtual here, which rules out doing this
    // in the constructor.
    if (!m_itemTemplate)
    {
        UIControl* item = MakeDefaultItem();
        item->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
        CloneControlXml(item, m_itemTemplate);
        RemoveChild(item);
    }
    delete m_scrollBarTemplate;
    m_scrollBarTemplate = nullptr;
    return result;
}

UIControl* UIItemListBoxBase::AddItem(const char* prefix)
{
    if (GetItemCount() >= MAX_ITEMS)
    {
        OsLog(OsLogLevel::Warning, "%s %s: more than %d rows refused", m_kind.className, GetName(), MAX_ITEMS);
        return nullptr;
    }
    Invalidate();
    UIControl* item = nullptr;
    if (m_itemTemplate)
        item = dynamic_cast<UIControl*>(CreateControlFromXml(this, m_itemTemplate));
    else
    {
        KASSERT(false);
        item = MakeDefaultItem();
        item->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
    }
    if (!item)
        return nullptr;
    // The number is the count at the time of adding; RemoveItem does not renumber the others, so a
    // name is no substitute for an index.
    item->SetName((std::string(prefix ? prefix : "") + std::to_string(GetItemCount())).c_str());
    item->SetNotSaved(true);
    m_items.push_back(item);
    UpdateScroll();
    return item;
}

UIControl* UIItemListBoxBase::GetItemControl(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

const char* UIItemListBoxBase::GetItemName(int index) const
{
    UIControl* item = GetItemControl(index);
    return item ? item->GetName() : "";
}

void UIItemListBoxBase::RemoveItem(int index)
{
    if (UIControl* item = GetItemControl(index))
    {
        // The pointer leaves m_items before the control is removed, so PreDraw and the index
        // lookups cannot meet a removed row.
        m_items.erase(m_items.begin() + index);
        RemoveChild(item);
    }
    UpdateScroll();
    Invalidate();
}

void UIItemListBoxBase::ClearItem()
{
    const std::deque<UIControl*> items = std::move(m_items);
    // A moved-from deque is valid but its content is unspecified; clearing it makes the count 0
    // for UpdateScroll.
    m_items.clear();
    for (UIControl* item : items)
        RemoveChild(item);
    UpdateScroll();
    Invalidate();
}

void UIItemListBoxBase::SetItemCount(int count, const char* prefix)
{
    if (count > MAX_ITEMS)
    {
        OsLog(OsLogLevel::Warning, "%s %s: %d rows held to %d", m_kind.className, GetName(), count, MAX_ITEMS);
        count = MAX_ITEMS;
    }
    count = std::max(count, 0);
    // AddItem can return null without adding anything, and without the break this loop would never
    // end.
    while (GetItemCount() < count)
        if (!AddItem(prefix))
            break;
    for (int i = GetItemCount() - 1; i >= count; --i)
        RemoveItem(i);
    UpdateScroll();
}

void UIItemListBoxBase::AddDummyItems(int count)
{
    m_dummyCount = count;
    for (int i = 0; i < count; ++i)
        if (!AddItem(""))
            break;
}

// Returns the rows really moved, which is 0 when the position cannot change. The sum is taken in
// 64 bits so that a large delta cannot overflow, and the max comes last so that a negative last
// settles at 0.
int UIItemListBoxBase::ScrollBy(int delta)
{
    const int old = m_firstRow;
    const int64_t wanted = static_cast<int64_t>(m_firstRow) + delta;
    const int64_t last = static_cast<int64_t>(GetItemCount()) - m_visibleRows;
    m_firstRow = static_cast<int>(std::max<int64_t>(std::min(wanted, last), 0));
    if (m_firstRow != old)
    {
        Invalidate();
        UpdateScroll();
    }
    return m_firstRow - old;
}

void UIItemListBoxBase::UpdateScroll()
{
    if (!m_scrollBar)
        return;
    // Columns over the whole width; a box without a usable item width counts one column.
    const int64_t w = std::max(m_itemWidth, 1);
    const int64_t columns = std::max<int64_t>(m_width / w, 1);
    // Rounds up to whole rows: 10 slots of 34 in a width of 136 make 4 columns, and 9 * 34 / 136 +
    // 1 is 3 rows.
    const int64_t total = (static_cast<int64_t>(GetItemCount()) - 1) * w / (columns * w) + 1;
    m_scrollBar->SetRange(m_firstRow, m_visibleRows, static_cast<int>(total));
}

void UIItemListBoxBase::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int UIItemListBoxBase::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == kItemListBoxScrolledMessage)
        return TakeScrollPosition(m_firstRow, a, MAX_ITEMS);
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UIItemListBoxBase::OnMouseWheel(int x, int y, int delta)
{
    if (m_scrollBar)
        m_scrollBar->OnMouseWheel(x, y, delta);
}

int UIItemListBoxBase::OnResized()
{
    if (!m_kind.itemBox)
        return UIControl::OnResized();
    // A new width can change the columns, so the old first row could begin with other items; the
    // view goes back to the top. UpdateScroll comes last because it sends both values on.
    m_firstRow = 0;
    m_visibleRows = VisibleRowsOfHeight();
    if (m_scrollBar)
        m_scrollBar->SetRect(m_width - m_scrollBar->GetWidth(), m_scrollBar->GetY(), m_scrollBar->GetWidth(), m_height);
    UpdateScroll();
    return 1;
}

void UIItemListBoxBase::Draw()
{
    if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
    else if (!m_kind.itemBox)
        FillRect(m_bgColor.ToARGB(), nullptr);
}

void UIItemListBoxBase::PreDraw()
{
    size_t i = 0;
    const size_t count = m_items.size();
    // Row of item i: i / columns, which is (w * i) / S with S the row span, without overflow.
    auto rowOf = [this](size_t index, int w) { return static_cast<int>(index) / ColumnsOfRow(w); };
    // Rows follow from index and width alone. With 4 columns of 34 and m_firstRow 1, item 9 is in
    // row 2, so it lands in column 1 at x 34, one item height down.
    for (; i < count && rowOf(i, m_items[i]->GetWidth()) < m_firstRow; ++i)
        m_items[i]->SetShow(false);
    for (; i < count; ++i)
    {
        UIControl* item = m_items[i];
        const int w = item->GetWidth();
        const int row = rowOf(i, w) - m_firstRow;
        if (row >= m_visibleRows)
            break;
        const int column = static_cast<int>(i) % ColumnsOfRow(w);
        item->SetRect(column * w, row * item->GetHeight(), w, item->GetHeight());
        item->SetShow(true);
        item->Invalidate();
    }
    // These may still be shown from an earlier scroll position.
    for (; i < count; ++i)
        m_items[i]->SetShow(false);
    if (m_scrollBar)
        m_scrollBar->Invalidate();
}

void UIItemListBoxBase::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    if (TiXmlElement* own = FindChildElement(element, m_kind.className))
    {
        ReadXmlInts(own, {{"lineheight", &m_lineHeight}, {"itemwidth", &m_itemWidth}, {"itemoffsetx", &m_itemOffsetX}});
        if (m_kind.itemBox)
        {
            ReadXmlText(own, "itemclassname");
            // Kept only to be written back as read: the item box adds no dummy slots.
            ReadXmlInt(own, "adddummylist", m_dummyCount);
            LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
        }
        CloneObjectElementByClass(own, m_kind.itemClassName, m_itemTemplate);
        CloneObjectElementByClass(own, "UIScrollbar", m_scrollBarTemplate);
    }
    // Both values serve as divisors; the calls stand outside the block so that the kind's defaults
    // pass through them too.
    RaiseLayoutDivisor(m_kind.className, m_lineHeight, "lineheight");
    RaiseLayoutDivisor(m_kind.className, m_itemWidth, "itemwidth");
}

void UIItemListBoxBase::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    if (m_kind.itemBox)
        return;
    TiXmlElement* own = FindChildElement(element, m_kind.className);
    if (!own)
        return;
    int dummies = 0;
    if (ReadXmlInt(own, "adddummylist", dummies) && dummies != 0)
    {
        bool reported = false;
        AddDummyItems(BoundLayoutCount(dummies, "adddummylist", reported));
    }
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIItemListBoxBase::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own(m_kind.className);
    WriteXmlInts(&own, {{"lineheight", m_lineHeight},
                        {"itemwidth", m_itemWidth},
                        {"itemoffsetx", m_itemOffsetX},
                        {"adddummylist", m_dummyCount}});
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    AppendXmlChild(&own, m_itemTemplate);
    // The clone is deleted here once it is appended; InsertEndChild copies its argument, so own
    // can live on the stack.
    TiXmlElement* scrollBar = nullptr;
    CloneControlXml(m_scrollBar, scrollBar);
    AppendXmlChild(&own, scrollBar);
    delete scrollBar;
    element->InsertEndChild(own);
}
