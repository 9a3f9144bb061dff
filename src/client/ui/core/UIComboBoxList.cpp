/*
 * Shows a combo box's texts as child rows stamped from a row template, with a scroll bar beside
 * them. Loading the layout first stores copies of the row and scroll bar elements, then turns them
 * into a normalized row template and a live scroll bar; rows are added after that. The first
 * visible index, the row height and the visible row count are shared state: scrolling changes the
 * index, and PreDraw shows and places the rows from all three. A row reports clicks by message,
 * and a final choice goes to the interface manager, which is then told to close the list.
 */
#include "client/ui/core/UIComboBoxList.h"

#include "client/ui/core/UIComboBoxListItem.h"
#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
constexpr int kUIComboBoxListFrameType = 5;
} // namespace

UIComboBoxList::UIComboBoxList()
{
    m_className = "UIComboBoxList";
    m_bLayoutChildren = false;
    // Alpha comes first, so the default fill is partly see-through.
    m_bgColor.SetBytes(170, 170, 119, 34);
}

UIComboBoxList::~UIComboBoxList()
{
    delete m_pComboBoxListItemElem;
    delete m_scrollbarElem;
}

int UIComboBoxList::FrameType() const
{
    return kUIComboBoxListFrameType;
}

UIComboBoxListItem* UIComboBoxList::MakeDefaultRow()
{
    return new UIComboBoxListItem;
}

int UIComboBoxList::Create(int x, int y, int width, int height)
{
    LoadXml(GetFrameXmlFileName(FrameType()));
    // OnXmlLoaded normally makes the scroll bar; this covers a layout load that did not get that
    // far.
    if (!m_scrollbar)
        MakeScrollbar();
    SetRect(x, y, width, height);
    return 1;
}

void UIComboBoxList::MakeScrollbar()
{
    // The stored element is used once and then deleted. If it is absent or yields some other
    // class, a bar 14 wide is made at the right edge: x 136 in a list 150 wide.
    if (m_scrollbarElem)
        m_scrollbar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollbarElem, 1));
    delete m_scrollbarElem;
    m_scrollbarElem = nullptr;
    if (m_scrollbar)
        return;
    m_scrollbar = new UIScrollbar;
    m_scrollbar->SetName("scrollbar");
    m_scrollbar->Create(m_width - 14, 0, 14, m_height, this);
}

void UIComboBoxList::ReadFrameXml(TiXmlElement* root)
{
    UIXmlFrame::ReadFrameXml(root);
    TiXmlElement* own = FindChildElement(root, LayoutElementName());
    if (!own)
        return;
    // The lower bound of 1 matters: OnResized divides by this height.
    if (ReadXmlInt(own, "lineheight", m_lineHeight))
        m_lineHeight = std::clamp(m_lineHeight, 1, kUILayoutMaxSize);
    ReadXmlInt(own, "itemwidth", m_itemWidth);
    ReadXmlInt(own, "itemoffsetx", m_itemOffsetX);
    if (HasRowOffsetY())
        ReadXmlInt(own, "itemoffsety", m_itemOffsetY);
    // The copies stay with the list until OnXmlLoaded uses them up, or the destructor deletes
    // them.
    CloneObjectElementByClass(own, RowClassName(), m_pComboBoxListItemElem);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarElem);
}

void UIComboBoxList::OnXmlLoaded(TiXmlElement* root)
{
    UIXmlFrame::OnXmlLoaded(root);
    // The row template: one row made, written out and destroyed.
    UIWindow* row = m_pComboBoxListItemElem ? CreateControlFromXml(this, m_pComboBoxListItemElem, 1) : nullptr;
    delete m_pComboBoxListItemElem;
    m_pComboBoxListItemElem = nullptr;
    if (!row)
    {
        UIComboBoxListItem* plain = MakeDefaultRow();
        plain->Create(m_itemOffsetX, m_itemOffsetY, m_itemWidth, m_lineHeight, this);
        row = plain;
    }
    // Writing the row out again gives one complete template, whether it came from the layout or
    // from MakeDefaultRow. The old element was deleted and nulled above, since this call fills the
    // same pointer.
    CloneControlXml(row, m_pComboBoxListItemElem);
    RemoveChild(row);
    if (TiXmlElement* own = FindChildElement(root, LayoutElementName()))
        LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
    MakeScrollbar();
}

void UIComboBoxList::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    TiXmlElement own(LayoutElementName());
    WriteXmlInts(&own, {{"lineheight", m_lineHeight}, {"itemwidth", m_itemWidth}, {"itemoffsetx", m_itemOffsetX}});
    if (HasRowOffsetY())
        WriteXmlInt(&own, "itemoffsety", m_itemOffsetY);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    // OnXmlLoaded creates the template, so a frame can be written only after its layout was
    // loaded.
    KASSERT(m_pComboBoxListItemElem);
    AppendXmlChild(&own, m_pComboBoxListItemElem);
    if (m_scrollbar)
    {
        TiXmlElement object("Object");
        m_scrollbar->SaveXml(&object);
        own.InsertEndChild(object);
    }
    root->InsertEndChild(own);
}

int UIComboBoxList::OnResized()
{
    // Counts whole rows only: height 110, offset 5 and row height 20 give 105 / 20 = 5. A list
    // shorter than the offset gives 0.
    m_visibleRows = std::max(0, (m_height - m_itemOffsetY) / m_lineHeight);
    if (m_scrollbar)
        m_scrollbar->SetRect(m_width - m_scrollbar->GetWidth(), 0, m_scrollbar->GetWidth(), m_height);
    return UIXmlFrame::OnResized();
}

UIComboBoxListItem* UIComboBoxList::MakeRow(int decWidth, int decHeight)
{
    Invalidate();
    auto* row = m_pComboBoxListItemElem
                    ? dynamic_cast<UIComboBoxListItem*>(CreateControlFromXml(this, m_pComboBoxListItemElem, 1))
                    : nullptr;
    if (row)
    {
        // The decrements shrink the template's size but never below 1: a row 150 wide with a
        // decrement of 14 becomes 136.
        row->SetRect(row->GetX(), row->GetY(), std::max(1, row->GetWidth() - decWidth),
                     std::max(1, row->GetHeight() - decHeight));
        return row;
    }
    row = MakeDefaultRow();
    row->Create(m_itemOffsetX, m_itemOffsetY, std::max(1, m_width - decWidth), m_lineHeight, this);
    return row;
}

void UIComboBoxList::AppendRow(UIComboBoxListItem* row, const char* text, int offsetX, int offsetY)
{
    row->SetTextOffset(offsetX, offsetY);
    row->m_owner = this;
    // Taken before push_back, so the index equals the row's place in m_items; SendUIMessage relies
    // on this to recognise its rows.
    row->m_index = GetItemCount();
    row->SetText(text);
    // Stays hidden until PreDraw has given it a position. It is also marked as not saved, since
    // rows are filled in at run time and only the template belongs in the layout.
    row->SetShow(false);
    row->SetNotSaved(true);
    m_items.push_back(row);
    UpdateScrollbar();
}

void UIComboBoxList::AddItem(const char* text, int decWidth, int decHeight, const UIColor& selectColor, int offsetX,
                             int offsetY)
{
    UIComboBoxListItem* row = MakeRow(decWidth, decHeight);
    row->SetSelectColor(selectColor);
    AppendRow(row, text, offsetX, offsetY);
}

void UIComboBoxList::AddImageItem(const char* text, int decWidth, int decHeight, const char* selectImage, int offsetX,
                                  int offsetY)
{
    UIComboBoxListItem* row = MakeRow(decWidth, decHeight);
    row->SetSelectImage(selectImage);
    AppendRow(row, text, offsetX, offsetY);
}

void UIComboBoxList::ClearItems()
{
    for (UIComboBoxListItem* row : m_items)
        RemoveChild(row);
    m_items.clear();
    UpdateScrollbar();
    Invalidate();
}

UIComboBoxListItem* UIComboBoxList::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

void UIComboBoxList::SetCurSel(int index)
{
    // Stored unchecked; an index without a row, such as -1, highlights nothing.
    m_curIndex = index;
    if (UIComboBoxListItem* row = GetItem(index))
        row->SetSelect(true);
}

void UIComboBoxList::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_firstVisible, m_visibleRows, GetItemCount());
}

void UIComboBoxList::MoveFirstVisible(int64_t first)
{
    const int before = m_firstVisible;
    // With 30 rows and 10 visible, the first row stays within 0 to 20. When all rows fit, the
    // upper limit is zero or negative and the outer max gives 0. The 64-bit argument keeps the
    // callers' sums from overflowing.
    m_firstVisible = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(first, GetItemCount() - m_visibleRows)));
    if (m_firstVisible != before)
        UpdateScrollbar();
}

void UIComboBoxList::ScrollToCurrent()
{
    // Brings the current row near the middle: index 15 with 10 visible rows gives 15 - 5 + 1 = 11,
    // so rows 11 to 20 show and the current one is fifth.
    MoveFirstVisible(int64_t{m_curIndex} - m_visibleRows / 2 + 1);
    Invalidate();
}

void UIComboBoxList::OnMouseWheel(int, int, int delta)
{
    const int before = m_firstVisible;
    MoveFirstVisible(int64_t{m_firstVisible} + (delta > 0 ? 3 : -3));
    if (m_firstVisible != before)
        Invalidate();
}

void UIComboBoxList::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int UIComboBoxList::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == UIMSG_SCROLL_POSITION)
        return TakeScrollPosition(m_firstVisible, a, INT32_MAX);
    if (messageId == UIMSG_COMBO_ROW)
    {
        auto* chosen = dynamic_cast<UIComboBoxListItem*>(sender);
        // Accepts only a row that still stands in m_items at its own index; any other sender is
        // ignored.
        if (!chosen || GetItem(chosen->m_index) != chosen)
            return 0;
        for (UIComboBoxListItem* row : m_items)
            if (row != chosen)
                row->SetSelect(false);
        m_curIndex = chosen->m_index;
        // A zero value only moves the highlight. Otherwise the index is passed on before the list
        // is closed, and no member is used after the close.
        if (a != 0 && UIManager::IsCreated())
        {
            UIManager::Get()->HandleCommand(5, nullptr, m_curIndex);
            UIManager::Get()->CloseComboBoxList();
        }
        return 0;
    }
    return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
}

void UIComboBoxList::PreDraw()
{
    int row = 0;
    // Runs through all items without stopping at the last visible one, because rows that were
    // scrolled out must be hidden again.
    for (int i = 0; i < GetItemCount(); ++i)
    {
        UIComboBoxListItem* item = m_items[static_cast<size_t>(i)];
        if (i < m_firstVisible || row >= m_visibleRows)
        {
            item->SetShow(false);
            continue;
        }
        // The position counts from the first visible row: with first visible 3, row height 20 and
        // offset 5, item 4 is row 1 and lands at y 25. The row keeps its own size, so the
        // decrements from MakeRow survive.
        item->SetRect(m_itemOffsetX, row * m_lineHeight + m_itemOffsetY, item->GetWidth(), item->GetHeight());
        item->SetShow(true);
        item->Invalidate();
        ++row;
    }
    if (m_scrollbar)
        m_scrollbar->Invalidate();
}

void UIComboBoxList::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}
