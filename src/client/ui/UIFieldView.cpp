#include "client/ui/UIFieldView.h"

#include "client/ui/UIFieldLayout.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/UIStaticTextResize.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
constexpr int kFieldViewScrollbarWidth = 14;
constexpr int kFieldViewSeparatorWidth = 3;
constexpr int kFieldViewScrolledMessage = 25;
constexpr int kFieldViewCellPressedMessage = 49;
constexpr int kFieldViewSeparatorDraggedMessage = 52;

// A header button's name as a column number; -1 when it is not one.
int FieldViewColumnOfName(const char* name)
{
    // strtol would skip leading blanks and accept a sign, so the first character has to be a
    // digit; an empty name fails here too.
    if (!name || *name < '0' || *name > '9')
        return -1;
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    // The number must run to the end of the name, and it is bounded before being narrowed to int:
    // "0" gives 0, "2a" gives -1.
    return *end == '\0' && value <= kUILayoutMaxBuiltControls ? static_cast<int>(value) : -1;
}
} // namespace

UIFieldView::UIFieldView()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    // Create builds the children from the templates, so they are kept out of the general child
    // layout.
    m_bLayoutChildren = false;
}

UIFieldView::~UIFieldView()
{
    // The view owns its template elements. One that was never loaded, or was dropped by Create, is
    // null, which delete accepts.
    for (TiXmlElement* element : {m_highlightElem, m_headerElem, m_separatorElem, m_textElem, m_scrollBarElem})
        delete element;
}

UI_DEFINE_LUA_OBJECT(UIFieldView)

int UIFieldView::Create(int x, int y, int width, int height, UIWindow* parent)
{
    // LoadWindowXml has to come before this, since the field count, line height and templates are
    // turned into controls here and nowhere later.
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIFieldView";
    if (m_highlightElem)
        m_highlight = dynamic_cast<UIIcon*>(CreateControlFromXml(this, m_highlightElem));
    // The cast gives null for a template that yields another class as well as for a missing one,
    // and a plain bar is made in both cases.
    if (!m_highlight)
    {
        m_highlight = new UIIcon;
        m_highlight->Create(0, 0, m_width - kFieldViewScrollbarWidth, m_lineHeight, this);
    }
    // The bar as made is what is written: where it stands now follows the selection.
    CloneControlXml(m_highlight, m_highlightElem);
    MakeHeaders();
    // Separators are placed on the header edges, so the headers must already exist.
    MakeSeparators();
    if (m_scrollBarElem)
        m_scrollBar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollBarElem));
    if (!m_scrollBar)
    {
        m_scrollBar = new UIScrollbar;
        m_scrollBar->Create(m_width - kFieldViewScrollbarWidth, m_lineHeight, kFieldViewScrollbarWidth,
                            std::max(0, m_height - m_lineHeight), this);
    }
    // One line is taken by the headers: a height of 200 with lines of 20 gives 200 / 20 - 1 = 9
    // rows.
    m_visibleRows = std::max(0, m_height / m_lineHeight - 1);
    UIWindow* cell = nullptr;
    if (m_textElem)
    {
        // The template is turned into a control and written back from it, so m_textElem describes
        // a cell even when the layout had none. The old element is deleted and the pointer cleared
        // first, which leaves CloneControlXml an empty slot.
        cell = CreateControlFromXml(this, m_textElem);
        delete m_textElem;
        m_textElem = nullptr;
    }
    if (!cell)
    {
        auto* made = new UIStaticTextResize;
        made->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
        cell = made;
    }
    CloneControlXml(cell, m_textElem);
    // This cell was only a model for the template; as a child it would remain on the view without
    // belonging to a row.
    RemoveChild(cell);
    // SaveXml writes the scroll bar from the control, so its template ends here. Clearing the
    // pointer keeps the destructor from deleting it again.
    delete m_scrollBarElem;
    m_scrollBarElem = nullptr;
    return result;
}

// The template supplies a header's look, but place and size are set here so that the columns start
// out equally wide. m_fieldCount is a divisor and must be at least 1.
void UIFieldView::MakeHeaders()
{
    for (int i = 0; i < m_fieldCount; ++i)
    {
        UITextButton* header =
            m_headerElem ? dynamic_cast<UITextButton*>(CreateControlFromXml(this, m_headerElem)) : nullptr;
        if (!header)
        {
            header = new UITextButton;
            header->Create(0, 0, kFieldViewScrollbarWidth, m_lineHeight, this);
        }
        header->SetRect((m_width - 10) / m_fieldCount * i, 0, (m_width - kFieldViewScrollbarWidth) / m_fieldCount,
                        m_lineHeight);
        const std::string name = std::to_string(i);
        // The name is what SendUIMessage parses into a column on a click, so it must stay the
        // plain number. SetFieldName changes just the caption.
        header->SetName(name.c_str());
        header->SetButtonText(name.c_str());
        m_headers.push_back(header);
    }
}

void UIFieldView::MakeSeparators()
{
    // With no headers this test is false at once, whereas size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < m_headers.size(); ++i)
    {
        UIResizeButton* separator =
            m_separatorElem ? dynamic_cast<UIResizeButton*>(CreateControlFromXml(this, m_separatorElem)) : nullptr;
        if (!separator)
        {
            separator = new UIResizeButton;
            separator->Create(0, 0, kFieldViewSeparatorWidth, m_lineHeight, this);
        }
        const UITextButton* header = m_headers[i];
        // Centres the separator on the boundary: a header at 0 that is 100 wide and a separator 3
        // wide give 0 + 100 - 1 = 99.
        separator->Move(header->GetX() + header->GetWidth() - separator->GetWidth() / 2, header->GetY());
        separator->SetName(std::to_string(i).c_str());
        m_separators.push_back(separator);
    }
    // The first separator's width stands for the gap between cells in every row; a single column
    // has no separator and keeps 0.
    if (!m_separators.empty())
        m_separatorWidth = m_separators.front()->GetWidth();
}

// Shares out what the scroll bar and the gaps leave over. A width of 320, a bar of 14 and three
// columns with gaps of 3 give (320 - 14 - 6) / 3 = 100, so AppendRow puts the cells at 0, 103 and
// 206.
int UIFieldView::CellWidth() const
{
    const int scrollBar = m_scrollBar ? m_scrollBar->GetWidth() : kFieldViewScrollbarWidth;
    return std::max(0, (m_width - scrollBar - (m_fieldCount - 1) * m_separatorWidth) / m_fieldCount);
}

bool UIFieldView::ColumnInRange(int column) const
{
    const bool inside = column >= 0 && column < m_fieldCount;
    if (!inside)
        KASSERT(false);
    return inside;
}

const UIFieldView::SRow* UIFieldView::GetRow(int row) const
{
    return row >= 0 && row < GetRowCount() ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

// Null can mean a bad row, a bad column or a cell that could not be made, so callers have to test
// the result.
UIStaticText* UIFieldView::GetCell(int row, int column) const
{
    const SRow* record = GetRow(row);
    return record && column >= 0 && column < static_cast<int>(record->cells.size())
               ? record->cells[static_cast<size_t>(column)]
               : nullptr;
}

void UIFieldView::SetFieldName(int column, const char* text)
{
    if (column < 0 || column >= static_cast<int>(m_headers.size()))
    {
        KASSERT(false);
        return;
    }
    m_headers[static_cast<size_t>(column)]->SetButtonText(text);
    Invalidate();
}

// Adds one empty row at the end, or changes nothing and returns false. Create completes the text
// template this depends on, so it has to run first.
bool UIFieldView::AppendRow()
{
    if (!m_textElem)
    {
        KASSERT(false);
        return false;
    }
    if (GetRowCount() >= MAX_ROWS)
    {
        OsLog(OsLogLevel::Warning, "UIFieldView %s: more than %d rows refused", GetName(), MAX_ROWS);
        return false;
    }
    SRow row;
    const int width = CellWidth();
    // The new row's place; the layout before each draw moves it to its shown line.
    const int y = GetRowCount() * m_lineHeight;
    for (int column = 0; column < m_fieldCount; ++column)
    {
        auto* cell = dynamic_cast<UIStaticText*>(CreateControlFromXml(this, m_textElem));
        if (cell)
        {
            // Cells are contents filled in at run time and are marked to stay out of a saved
            // layout.
            cell->SetNotSaved(true);
            cell->SetRect((width + m_separatorWidth) * column, y, width, m_lineHeight);
        }
        row.texts.emplace_back();
        // A failed cell is stored as null, which keeps texts and cells both m_fieldCount long and
        // lets one column index serve for the two.
        row.cells.push_back(cell);
    }
    m_rows.push_back(std::move(row));
    return true;
}

// A row outside the table, negative ones included, means "append": row 100 in a table of 3 rows
// becomes row 3. The column is checked first, so a bad one adds no row.
void UIFieldView::SetText(int row, int column, const char* text)
{
    Invalidate();
    if (!ColumnInRange(column))
        return;
    if (row < 0 || row >= GetRowCount())
    {
        if (!AppendRow())
            return;
        row = GetRowCount() - 1;
    }
    SRow& record = m_rows[static_cast<size_t>(row)];
    if (UIStaticText* cell = record.cells[static_cast<size_t>(column)])
        cell->SetText(text);
    // Sorting and GetText read this copy and never the cell, so it is set even where the cell is
    // null. A null text is stored as "".
    record.texts[static_cast<size_t>(column)] = text ? text : "";
    UpdateScroll();
}

std::string UIFieldView::GetText(int column) const
{
    // The selection counts from 1, hence the step back; with no selection, -1 becomes -2 and
    // GetRow returns null.
    const SRow* row = GetRow(m_selectedRow - 1);
    if (column < 0 || column >= m_fieldCount || !row)
    {
        KASSERT(false);
        return std::string();
    }
    return row->texts[static_cast<size_t>(column)];
}

// Takes the cells out of the view but leaves the record, which the callers then erase.
void UIFieldView::DestroyCells(SRow& row)
{
    for (UIStaticText* cell : row.cells)
        if (cell)
            RemoveChild(cell);
    row.cells.clear();
}

void UIFieldView::RemoveRow(int row)
{
    if (row >= 0 && row < GetRowCount())
    {
        DestroyCells(m_rows[static_cast<size_t>(row)]);
        m_rows.erase(m_rows.begin() + row);
    }
    // The selection is dropped even when the row was out of range, since row numbers may have
    // shifted under it.
    m_selectedRow = -1;
    UpdateScroll();
    Invalidate();
}

void UIFieldView::ClearRows()
{
    for (SRow& row : m_rows)
        DestroyCells(row);
    m_rows.clear();
    m_selectedRow = -1;
    UpdateScroll();
    Invalidate();
}

// An index outside the table leaves the old selection standing; use RemoveRow or ClearRows to drop
// it.
void UIFieldView::SelectRow(int row)
{
    if (row >= 0 && row < GetRowCount())
        m_selectedRow = row + 1;
    Invalidate();
}

// The rows' contents change places; their cells stay where the rows were on the screen.
void UIFieldView::ExchangeRows(size_t i, size_t j)
{
    SRow& a = m_rows[i];
    SRow& b = m_rows[j];
    // The swap carries each record's cell pointers along with its texts, so without the moves
    // below the two rows would still show at their old places.
    std::swap(a, b);
    for (size_t c = 0; c < a.cells.size() && c < b.cells.size(); ++c)
    {
        UIStaticText* first = a.cells[c];
        UIStaticText* second = b.cells[c];
        if (!first || !second)
            continue;
        const int x = first->GetX();
        const int y = first->GetY();
        first->Move(second->GetX(), second->GetY());
        second->Move(x, y);
    }
    // The selection follows the contents: with row 0 selected (stored as 1), an exchange with row
    // 3 stores 4.
    const int selected = m_selectedRow - 1;
    if (selected == static_cast<int>(i))
        m_selectedRow = static_cast<int>(j) + 1;
    else if (selected == static_cast<int>(j))
        m_selectedRow = static_cast<int>(i) + 1;
}

// An exchange sort over the stored texts, compared as strings, so "10" comes before "9". A blank
// text is never exchanged in either direction: ascending, "b", "", "a" becomes "a", "", "b". A
// column of -1, which a click from a control without a numeric name produces, is ignored.
void UIFieldView::SortByColumn(int column)
{
    if (column < 0 || column >= m_fieldCount)
        return;
    const size_t c = static_cast<size_t>(column);
    for (size_t i = 0; i + 1 < m_rows.size(); ++i)
        for (size_t j = i + 1; j < m_rows.size(); ++j)
        {
            const std::string& ti = m_rows[i].texts[c];
            const std::string& tj = m_rows[j].texts[c];
            const bool exchange = m_sortAscending ? (tj < ti && !tj.empty()) : (ti < tj && !ti.empty());
            if (exchange)
                ExchangeRows(i, j);
        }
    // The direction belongs to the view and not to a column: after an ascending sort by column 0,
    // a sort by column 2 is descending.
    m_sortAscending = !m_sortAscending;
    UpdateScroll();
    Invalidate();
}

// Moves the boundary between columns k and k + 1 without changing their total: widths 60 and 60
// with dx 10 become 70 and 50. The limits are checked before anything is touched, so a refused
// drag leaves headers, cells and separator aligned.
void UIFieldView::ResizeColumn(int separator, int dx)
{
    if (separator < 0 || separator >= static_cast<int>(m_separators.size()))
        return;
    const size_t k = static_cast<size_t>(separator);
    UITextButton* left = m_headers[k];
    UITextButton* right = m_headers[k + 1];
    const int64_t a = static_cast<int64_t>(left->GetWidth()) + dx;
    const int64_t b = static_cast<int64_t>(right->GetWidth()) - dx;
    // Both columns must stay wider than the minimum: with 5, a width of 6 passes and 5 is refused.
    if (a - m_minFieldWidth < 1 || b - m_minFieldWidth < 1)
        return;
    // A maximum of 0 means no upper limit.
    if (m_maxFieldWidth != 0 && (a > m_maxFieldWidth || b > m_maxFieldWidth))
        return;
    left->SetRect(left->GetX(), left->GetY(), static_cast<int>(a), left->GetHeight());
    right->SetRect(right->GetX() + dx, right->GetY(), static_cast<int>(b), right->GetHeight());
    // Hidden rows are resized too, or they would scroll into view with the old widths. Indexing k
    // + 1 relies on rows having m_fieldCount cells, one more than there are separators.
    for (SRow& row : m_rows)
    {
        if (UIStaticText* cell = row.cells[k])
        {
            cell->SetRect(cell->GetX(), cell->GetY(), cell->GetWidth() + dx, cell->GetHeight());
            cell->Invalidate();
        }
        if (UIStaticText* cell = row.cells[k + 1])
        {
            cell->SetRect(cell->GetX() + dx, cell->GetY(), cell->GetWidth() - dx, cell->GetHeight());
            cell->Invalidate();
        }
    }
    UIResizeButton* moved = m_separators[k];
    moved->Move(moved->GetX() + dx, moved->GetY());
    Invalidate();
}

void UIFieldView::UpdateScroll()
{
    if (m_scrollBar)
        m_scrollBar->SetRange(m_topRow, m_visibleRows, GetRowCount());
}

int UIFieldView::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED:
        if (sender)
            SortByColumn(FieldViewColumnOfName(sender->GetName()));
        return 0;
    case kFieldViewScrolledMessage: return TakeScrollPosition(m_topRow, a, MAX_ROWS);
    case kFieldViewCellPressedMessage:
        if (sender)
        {
            m_selectedRow = sender->GetY() / m_lineHeight + m_topRow;
            Invalidate();
        }
        return 0;
    case kFieldViewSeparatorDraggedMessage:
        // Clamping happens before the cast, so a large value cannot be cut down to a valid index;
        // ResizeColumn ignores -1.
        ResizeColumn(static_cast<int>(std::clamp<intptr_t>(a, -1, MAX_ROWS)),
                     static_cast<int>(std::clamp<intptr_t>(b, -kUILayoutMaxSize, kUILayoutMaxSize)));
        return 0;
    default: return UIWindow::SendUIMessage(sender, messageId, a, b);
    }
}

void UIFieldView::OnLButtonDown(int, int)
{
    OnClick();
}

void UIFieldView::OnMouseWheel(int x, int y, int delta)
{
    if (m_scrollBar)
        m_scrollBar->OnMouseWheel(x, y, delta);
}

void UIFieldView::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UIFieldView::PreDraw()
{
    for (UITextButton* header : m_headers)
        header->Invalidate();
    for (UIResizeButton* separator : m_separators)
        separator->Invalidate();
    if (m_highlight)
    {
        // Selection 4 with top row 2 and lines of 20 gives y 40, the line of row 3. Without a
        // selection, -1 lands above the view. The product is taken in 64 bits and clamped before
        // the cast.
        const int64_t y = (static_cast<int64_t>(m_selectedRow) - m_topRow) * m_lineHeight;
        m_highlight->Move(m_highlight->GetX(), static_cast<int>(std::clamp<int64_t>(y, INT32_MIN / 2, INT32_MAX / 2)));
    }
    int placed = 0;
    for (int r = 0; r < GetRowCount(); ++r)
    {
        // The loop visits rows outside the window as well, because their cells have to be hidden.
        const bool shown = r >= m_topRow && placed < m_visibleRows;
        for (UIStaticText* cell : m_rows[static_cast<size_t>(r)].cells)
        {
            if (!cell)
                continue;
            if (shown)
            {
                // The added 1 skips the header line. Only y changes, so column positions set by
                // ResizeColumn survive.
                cell->Move(cell->GetX(), (placed + 1) * m_lineHeight);
                cell->SetShow(true);
                cell->Invalidate();
            }
            else
                cell->SetShow(false);
        }
        placed += shown ? 1 : 0;
    }
    if (m_scrollBar)
        m_scrollBar->Invalidate();
}

void UIFieldView::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIFieldView"))
    {
        ReadFieldLayout(own, m_lineHeight, m_itemWidth, m_itemOffsetX, m_fieldCount);
        CloneObjectElementByClass(own, "UIIcon", m_highlightElem);
        CloneObjectElementByClass(own, "UITextButton", m_headerElem);
        CloneObjectElementByClass(own, "UIResizeButton", m_separatorElem);
        CloneObjectElementByClass(own, "UIStaticTextResize", m_textElem);
        CloneObjectElementByClass(own, "UIScrollbar", m_scrollBarElem);
    }
    // Runs even without an own element, because m_lineHeight and m_fieldCount are divisors in
    // Create and CellWidth.
    BoundFieldLayout("UIFieldView", m_lineHeight, m_fieldCount);
}

void UIFieldView::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIFieldView");
    if (!own)
        return;
    ReadXmlInt2(own, "fieldsize", m_minFieldWidth, m_maxFieldWidth);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIFieldView::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIFieldView");
    WriteFieldLayout(&own, m_lineHeight, m_itemWidth, m_itemOffsetX, m_fieldCount, m_minFieldWidth, m_maxFieldWidth);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    // The text template is filled by Create, so a view has to be created before it is saved.
    KASSERT(m_textElem);
    // The scroll bar is written from the live control.
    TiXmlElement* scrollBar = nullptr;
    CloneControlXml(m_scrollBar, scrollBar);
    for (TiXmlElement* written : {m_highlightElem, m_headerElem, m_separatorElem, m_textElem, scrollBar})
        AppendXmlChild(&own, written);
    delete scrollBar;
    // InsertEndChild stores a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}
