/*
 * Builds a table of text or combo box cells without a header line, so rows and the selection both
 * count from 0. LoadWindowXml stores sizes and templates, Create builds the fixed parts and
 * completes the two cell templates, and SetText or SetCombo then append rows or change cells.
 * m_firstRow and m_selectedRow are the shared scroll state: messages and ScrollBy change them, and
 * UpdateScroll carries them to the highlight and the scroll bar. PreDraw places the visible rows
 * and hides the rest.
 */
#include "client/ui/UIGrid.h"

#include "client/ui/UIFieldLayout.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticText.h"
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
constexpr int kGridScrollbarWidth = 14;
constexpr int kGridSeparatorWidth = 3;
constexpr int kGridResizeTextType = 61;
constexpr int kGridScrolledMessage = 25;
constexpr int kGridCellPressedMessage = 49;
constexpr int kGridSeparatorDraggedMessage = 52;

// The resizing text when the factory has it, else the plain text it derives from.
UIStaticText* GridMakeTextCell()
{
    UIControl* made = CreateControlByTypeId(kGridResizeTextType);
    auto* text = dynamic_cast<UIStaticText*>(made);
    // The cast fails for a null result and for a control of another class; deleting null does
    // nothing, so one branch handles both.
    if (!text)
    {
        delete made;
        text = new UIStaticText;
    }
    return text;
}
} // namespace

UIGrid::UIGrid()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    // The children are made by Create and the cell setters, so the general child layout leaves
    // them out.
    m_bLayoutChildren = false;
}

UIGrid::~UIGrid()
{
    // Templates belong to the grid. The text and combo ones are replaced in Create, and the
    // pointers here are the current ones.
    for (TiXmlElement* element : {m_highlightElem, m_separatorElem, m_textElem, m_comboElem, m_scrollBarElem})
        delete element;
}

UI_DEFINE_LUA_OBJECT(UIGrid)

int UIGrid::Create(int x, int y, int width, int height, UIWindow* parent)
{
    // Reads the sizes and templates once, so LoadWindowXml has to come before it.
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIGrid";
    if (m_highlightElem)
        m_highlight = dynamic_cast<UIIcon*>(CreateControlFromXml(this, m_highlightElem));
    if (!m_highlight)
    {
        m_highlight = new UIIcon;
        m_highlight->Create(0, 0, m_width - kGridScrollbarWidth, m_lineHeight, this);
    }
    // The scroll bar is made before the separators because its width decides how much room the
    // columns share.
    if (m_scrollBarElem)
        m_scrollBar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollBarElem));
    if (!m_scrollBar)
    {
        m_scrollBar = new UIScrollbar;
        m_scrollBar->Create(m_width - kGridScrollbarWidth, 0, kGridScrollbarWidth, m_height, this);
    }
    // A width of 320 with a bar of 14 and three columns gives a span of 102, so separators 3 wide
    // stand at 102 - 1 = 101 and 204 - 1 = 203.
    const int span = (m_width - m_scrollBar->GetWidth()) / std::max(m_fieldCount, 1);
    for (int k = 0; k + 1 < m_fieldCount; ++k)
    {
        UIResizeButton* separator =
            m_separatorElem ? dynamic_cast<UIResizeButton*>(CreateControlFromXml(this, m_separatorElem)) : nullptr;
        if (!separator)
        {
            separator = new UIResizeButton;
            separator->Create(0, 0, kGridSeparatorWidth, m_height, this);
        }
        separator->Move((k + 1) * span - separator->GetWidth() / 2, 0);
        // The name is the separator's index, counted like the one ResizeColumn takes: separator k
        // lies between columns k and k + 1.
        separator->SetName(std::to_string(k).c_str());
        m_separators.push_back(separator);
    }
    // The first separator's width is used as the gap between all columns; with one column the gap
    // keeps its initial value.
    if (!m_separators.empty())
        m_columnGap = m_separators.front()->GetWidth();
    // No line is set aside for headers: a height of 200 with lines of 20 shows 10 rows.
    m_visibleRows = m_lineHeight > 0 ? m_height / m_lineHeight : 0;
    // Each pass makes one model cell, from the layout or by default, and writes it back as the
    // template. AppendRow and SetCombo can then build cells even if the layout had no template for
    // them. The loop works on the addresses of the members, so the new element lands in the member
    // itself.
    for (TiXmlElement** cellTemplate : {&m_textElem, &m_comboElem})
    {
        UIWindow* cell = nullptr;
        if (*cellTemplate)
        {
            cell = CreateControlFromXml(this, *cellTemplate);
            delete *cellTemplate;
            *cellTemplate = nullptr;
        }
        if (!cell)
        {
            // Comparing addresses tells the passes apart, since both templates may be null at this
            // point.
            UIControl* made = cellTemplate == &m_textElem ? static_cast<UIControl*>(GridMakeTextCell())
                                                          : static_cast<UIControl*>(new UIComboBox);
            made->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
            cell = made;
        }
        CloneControlXml(cell, *cellTemplate);
        // The model has done its work once it is written out, and it must not stay on the grid as
        // a stray cell.
        RemoveChild(cell);
    }
    // SaveXml writes the scroll bar from the control, so the loaded template is dropped; null
    // keeps the destructor from deleting it twice.
    delete m_scrollBarElem;
    m_scrollBarElem = nullptr;
    return result;
}

// Equal share of the width after the scroll bar and the gaps: (320 - 14 - 2 * 3) / 3 = 100.
// ColumnX adds the gap back, which puts the columns at 0, 103 and 206.
int UIGrid::CellWidth() const
{
    const int n = std::max(m_fieldCount, 1);
    const int scrollBar = m_scrollBar ? m_scrollBar->GetWidth() : kGridScrollbarWidth;
    return std::max(0, (m_width - scrollBar - (n - 1) * m_columnGap) / n);
}

int UIGrid::ColumnX(int column) const
{
    return (CellWidth() + m_columnGap) * column;
}

bool UIGrid::ColumnInRange(int column) const
{
    const bool inside = column >= 0 && column < m_fieldCount;
    KASSERT(inside);
    return inside;
}

const UIGrid::SRow* UIGrid::GetRow(int row) const
{
    return row >= 0 && row < GetRowCount() ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

// Callers must expect null, for a place outside the table and also for a cell that could not be
// made.
UIControl* UIGrid::GetCell(int row, int column) const
{
    const SRow* record = GetRow(row);
    return record && column >= 0 && column < static_cast<int>(record->cells.size())
               ? record->cells[static_cast<size_t>(column)]
               : nullptr;
}

// Builds a cell as a child of the grid at the column's initial place and width. The caller stores
// the result, null included, in the row record.
UIControl* UIGrid::MakeCell(TiXmlElement* cellTemplate, int column, int y)
{
    auto* cell = dynamic_cast<UIControl*>(CreateControlFromXml(this, cellTemplate));
    if (cell)
    {
        // Cells are run-time contents and are marked to stay out of a saved layout.
        cell->SetNotSaved(true);
        cell->SetRect(ColumnX(column), y, CellWidth(), m_lineHeight);
    }
    return cell;
}

// The one template decides the class of all cells in the new row, so a row begun by SetCombo has
// combo boxes in its other columns too. On false nothing was added.
bool UIGrid::AppendRow(TiXmlElement* cellTemplate)
{
    KASSERT(cellTemplate);
    if (!cellTemplate)
        return false;
    if (GetRowCount() >= MAX_ROWS)
    {
        OsLog(OsLogLevel::Warning, "UIGrid %s: more than %d rows refused", GetName(), MAX_ROWS);
        return false;
    }
    SRow row;
    const int y = GetRowCount() * m_lineHeight;
    for (int column = 0; column < m_fieldCount; ++column)
    {
        row.texts.emplace_back();
        // Null cells are stored as well, so texts and cells keep the same length and share the
        // column index.
        row.cells.push_back(MakeCell(cellTemplate, column, y));
    }
    m_rows.push_back(std::move(row));
    return true;
}

// A new cell is a later child than the separators and could cover the one at its right edge, so
// that one is brought back to the top. The last column has no separator, which the range test
// covers.
void UIGrid::AfterCellChange(int column)
{
    if (column >= 0 && column < static_cast<int>(m_separators.size()))
        m_separators[static_cast<size_t>(column)]->BringToTopInParent();
    UpdateScroll();
}

void UIGrid::SetText(int row, int column, const char* text)
{
    Invalidate();
    if (!ColumnInRange(column))
        return;
    // A row outside the table appends one, and the text goes into that: row 50 in a table of 2
    // rows becomes row 2. Since the column was checked before, a bad one adds nothing.
    if (row < 0 || row >= GetRowCount())
    {
        if (!AppendRow(m_textElem))
            return;
        row = GetRowCount() - 1;
    }
    SRow& record = m_rows[static_cast<size_t>(row)];
    // In a combo box cell the cast gives null, so only the stored text changes.
    if (auto* cell = dynamic_cast<UIStaticText*>(record.cells[static_cast<size_t>(column)]))
        cell->SetText(text);
    record.texts[static_cast<size_t>(column)] = text ? text : "";
    AfterCellChange(column);
}

void UIGrid::SetCombo(int row, int column, const char* text)
{
    Invalidate();
    if (!ColumnInRange(column))
        return;
    // Column 0 never takes a new combo box from this call: it is passed on to SetText with a fixed
    // text, and the caller's text is not used.
    if (column == 0)
    {
        SetText(row, 0, "tempText");
        return;
    }
    if (row < 0 || row >= GetRowCount())
    {
        if (!AppendRow(m_comboElem))
            return;
        row = GetRowCount() - 1;
    }
    else
    {
        KASSERT(m_comboElem);
        if (!m_comboElem)
            return;
        SRow& record = m_rows[static_cast<size_t>(row)];
        // A reference to the slot in the record, so the assignment at the end of the branch
        // replaces the stored pointer.
        UIControl*& cell = record.cells[static_cast<size_t>(column)];
        UIControl* combo = MakeCell(m_comboElem, column, cell ? cell->GetY() : row * m_lineHeight);
        // The old cell is still in place here, so a failure leaves the row as it was.
        if (!combo)
            return;
        if (cell)
        {
            // The new cell takes over the old rectangle, which keeps a width the user has dragged;
            // MakeCell alone would give the initial one.
            combo->SetRect(cell->GetX(), cell->GetY(), cell->GetWidth(), cell->GetHeight());
            // The replaced cell goes: nothing lays it out or draws it any more.
            RemoveChild(cell);
        }
        cell = combo;
    }
    SRow& record = m_rows[static_cast<size_t>(row)];
    if (auto* combo = dynamic_cast<UIComboBox*>(record.cells[static_cast<size_t>(column)]))
        combo->AddItem(text);
    record.texts[static_cast<size_t>(column)] = text ? text : "";
    AfterCellChange(column);
}

void UIGrid::DestroyCells(SRow& row)
{
    for (UIControl* cell : row.cells)
        if (cell)
            RemoveChild(cell);
    row.cells.clear();
}

void UIGrid::RemoveRow(int row)
{
    if (row >= 0 && row < GetRowCount())
    {
        DestroyCells(m_rows[static_cast<size_t>(row)]);
        m_rows.erase(m_rows.begin() + row);
    }
    // Row numbers may have shifted, so the selection is dropped, even for an index outside the
    // table.
    m_selectedRow = -1;
    UpdateScroll();
    Invalidate();
}

void UIGrid::Clear()
{
    for (SRow& row : m_rows)
        DestroyCells(row);
    m_rows.clear();
    m_selectedRow = -1;
    UpdateScroll();
    Invalidate();
}

// Returns the distance really moved, which can be shorter than asked: from row 2, a delta of -5
// stops at 0 and returns -2. The sum is formed in 64 bits, so a huge delta cannot overflow before
// the clamp.
int UIGrid::ScrollBy(int delta)
{
    const int old = m_firstRow;
    const int64_t wanted = static_cast<int64_t>(m_firstRow) + delta;
    m_firstRow = static_cast<int>(std::clamp<int64_t>(wanted, 0, GetRowCount()));
    if (m_firstRow != old)
    {
        Invalidate();
        UpdateScroll();
    }
    return m_firstRow - old;
}

// Passes m_firstRow and m_selectedRow on to the controls that show them, so it has to follow a
// change of either one. PreDraw calls it too, which covers the changes made in SendUIMessage.
void UIGrid::UpdateScroll()
{
    if (m_highlight)
    {
        // Selection 5 with first row 2 and lines of 20 gives y 60. No selection is -1, which lies
        // above the grid.
        const int64_t y = (static_cast<int64_t>(m_selectedRow) - m_firstRow) * m_lineHeight;
        m_highlight->Move(m_highlight->GetX(), static_cast<int>(std::clamp<int64_t>(y, INT32_MIN / 2, INT32_MAX / 2)));
    }
    if (m_scrollBar)
        m_scrollBar->SetRange(m_firstRow, m_visibleRows, GetRowCount());
}

// Shifts width from one neighbour to the other, so their total stays the same: 100 and 100 with dx
// -20 become 80 and 120. With no headers to measure, the first row's cells give the current
// widths, and an empty grid ignores the drag.
void UIGrid::ResizeColumn(int separator, int dx)
{
    if (separator < 0 || separator >= static_cast<int>(m_separators.size()) || m_rows.empty())
        return;
    const size_t k = static_cast<size_t>(separator);
    const SRow& first = m_rows.front();
    if (k + 1 >= first.cells.size() || !first.cells[k] || !first.cells[k + 1])
        return;
    const int64_t a = static_cast<int64_t>(first.cells[k]->GetWidth()) + dx;
    const int64_t b = static_cast<int64_t>(first.cells[k + 1]->GetWidth()) - dx;
    // A column has to stay wider than the minimum; equal to it is refused. The test stands before
    // the loop, so rows are never left half resized.
    if (a - m_minColumnWidth <= 0 || b - m_minColumnWidth <= 0)
        return;
    // A maximum of 0 switches the upper limit off.
    if (m_maxColumnWidth != 0 && (a > m_maxColumnWidth || b > m_maxColumnWidth))
        return;
    // Rows outside the window are changed as well, so that they line up when scrolled into view.
    for (SRow& row : m_rows)
    {
        UIControl* left = row.cells[k];
        UIControl* right = row.cells[k + 1];
        if (left)
        {
            left->SetRect(left->GetX(), left->GetY(), left->GetWidth() + dx, left->GetHeight());
            left->Invalidate();
        }
        if (right)
        {
            right->SetRect(right->GetX() + dx, right->GetY(), right->GetWidth() - dx, right->GetHeight());
            right->Invalidate();
        }
    }
    UIResizeButton* moved = m_separators[k];
    moved->Move(moved->GetX() + dx, moved->GetY());
    Invalidate();
}

void UIGrid::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int UIGrid::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED: return 0;
    case kGridScrolledMessage: return TakeScrollPosition(m_firstRow, a, MAX_ROWS);
    case kGridCellPressedMessage:
        if (sender && m_lineHeight > 0)
        {
            // Turns the cell's line on the screen into a row number: y 60 with lines of 20 and
            // first row 2 gives 3 + 2 = 5. This relies on the y that PreDraw gave the cell.
            m_selectedRow = sender->GetY() / m_lineHeight + m_firstRow;
            Invalidate();
        }
        return 0;
    case kGridSeparatorDraggedMessage:
        // Both values are clamped while still intptr_t, so the casts cannot turn a large one into
        // a valid index; ResizeColumn refuses -1.
        ResizeColumn(static_cast<int>(std::clamp<intptr_t>(a, -1, MAX_ROWS)),
                     static_cast<int>(std::clamp<intptr_t>(b, -kUILayoutMaxSize, kUILayoutMaxSize)));
        return 0;
    default: return UIWindow::SendUIMessage(sender, messageId, a, b);
    }
}

void UIGrid::OnLButtonDown(int, int)
{
    OnClick();
}

void UIGrid::OnMouseWheel(int x, int y, int delta)
{
    if (m_scrollBar)
        m_scrollBar->OnMouseWheel(x, y, delta);
}

void UIGrid::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UIGrid::PreDraw()
{
    for (UIResizeButton* separator : m_separators)
        separator->Invalidate();
    if (m_highlight)
        m_highlight->Invalidate();
    int placed = 0;
    for (int r = 0; r < GetRowCount(); ++r)
    {
        // placed counts the lines already filled, so the window closes after m_visibleRows rows;
        // cells of the other rows are hidden.
        const bool shown = r >= m_firstRow && placed < m_visibleRows;
        for (UIControl* cell : m_rows[static_cast<size_t>(r)].cells)
        {
            if (!cell)
                continue;
            if (shown)
            {
                // Only y is new. x and width are kept because they carry the dragged column sizes.
                cell->SetRect(cell->GetX(), placed * m_lineHeight, cell->GetWidth(), cell->GetHeight());
                cell->SetShow(true);
                cell->Invalidate();
            }
            else
                cell->SetShow(false);
        }
        placed += shown ? 1 : 0;
    }
    UpdateScroll();
    if (m_scrollBar)
        m_scrollBar->Invalidate();
}

void UIGrid::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIGrid"))
    {
        ReadFieldLayout(own, m_lineHeight, m_itemWidth, m_itemOffsetX, m_fieldCount);
        CloneObjectElementByClass(own, "UIIcon", m_highlightElem);
        CloneObjectElementByClass(own, "UIResizeButton", m_separatorElem);
        CloneObjectElementByClass(own, "UIStaticTextResize", m_textElem);
        CloneObjectElementByClass(own, "UIComboBox", m_comboElem);
        CloneObjectElementByClass(own, "UIScrollbar", m_scrollBarElem);
    }
    // Stands outside the test above, so the values are bounded even when the layout has no
    // "UIGrid" element.
    BoundFieldLayout("UIGrid", m_lineHeight, m_fieldCount);
}

void UIGrid::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIGrid");
    if (!own)
        return;
    ReadXmlInt2(own, "fieldsize", m_minColumnWidth, m_maxColumnWidth);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIGrid::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIGrid");
    WriteFieldLayout(&own, m_lineHeight, m_itemWidth, m_itemOffsetX, m_fieldCount, m_minColumnWidth, m_maxColumnWidth);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    // Create fills the text template, so saving needs a grid that was created.
    KASSERT(m_textElem);
    // A template that is not kept is written from the live control and then dropped.
    TiXmlElement* highlight = m_highlightElem;
    // The locals start as the kept templates. If one differs from its member after the clone
    // calls, the element was made just for this save and has to be deleted below.
    TiXmlElement* separator = m_separatorElem;
    TiXmlElement* scrollBar = m_scrollBarElem;
    CloneControlXml(m_highlight, highlight);
    // One separator stands for all of them, and a grid with a single column has none to write.
    CloneControlXml(m_separators.empty() ? nullptr : m_separators.front(), separator);
    CloneControlXml(m_scrollBar, scrollBar);
    for (TiXmlElement* written : {highlight, separator, m_textElem, m_comboElem, scrollBar})
        AppendXmlChild(&own, written);
    if (highlight != m_highlightElem)
        delete highlight;
    if (separator != m_separatorElem)
        delete separator;
    if (scrollBar != m_scrollBarElem)
        delete scrollBar;
    // TinyXML inserts a copy, so the local element can be destroyed on return.
    element->InsertEndChild(own);
}
