#pragma once
// A table with a fixed number of columns: a row of header buttons (a click sorts by that
// column, ascending and descending in turn), separators between the headers that move the
// boundary between two columns when dragged, rows of one-line text cells, a bar over the
// selected row and a scroll bar by rows. Scripts fill and read it.
#include "client/ui/core/UIControl.h"

#include <deque>
#include <string>
#include <vector>

class UIIcon;
class UIResizeButton;
class UIScrollbar;
class UIStaticText;
class UITextButton;

class UIFieldView : public UIControl
{
public:
    struct SRow
    {
        int id = 0;
        std::vector<std::string> texts;
        std::vector<UIStaticText*> cells;
    };

    UIFieldView();
    ~UIFieldView() override;

    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    // "UIFieldView": "lineheight", "itemwidth", "itemoffsetx", "fieldcount" and the five
    // templates before Create; "fieldsize" and the wallpaper after.
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;

    void SetFieldName(int column, const char* text);
    void SetText(int row, int column, const char* text);
    // The text of a column in the selected row; "" without a selection or past the columns.
    std::string GetText(int column) const;
    void RemoveRow(int row);
    void ClearRows();
    void SelectRow(int row);
    void SortByColumn(int column);
    void ResizeColumn(int separator, int dx);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const SRow* GetRow(int row) const;
    UIStaticText* GetCell(int row, int column) const;
    int GetSelectedRow() const { return m_selectedRow; }
    int GetTopRow() const { return m_topRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetFieldCount() const { return m_fieldCount; }
    int GetLineHeight() const { return m_lineHeight; }
    bool IsSortAscending() const { return m_sortAscending; }
    UIIcon* GetHighlight() const { return m_highlight; }
    UIScrollbar* GetScrollbar() const { return m_scrollBar; }
    const std::deque<UITextButton*>& GetHeaders() const { return m_headers; }
    const std::deque<UIResizeButton*>& GetSeparators() const { return m_separators; }
    // The most rows a view holds; more are refused with a report.
    static constexpr int MAX_ROWS = 4096;

private:
    void MakeHeaders();
    void MakeSeparators();
    int CellWidth() const;
    bool AppendRow();
    bool ColumnInRange(int column) const;
    void DestroyCells(SRow& row);
    void ExchangeRows(size_t i, size_t j);
    void UpdateScroll();

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_topRow = 0;
    int m_visibleRows = 0;
    UIIcon* m_highlight = nullptr;
    std::deque<UITextButton*> m_headers;
    std::deque<SRow> m_rows;
    std::deque<UIResizeButton*> m_separators;
    UIScrollbar* m_scrollBar = nullptr;
    int m_lineHeight = 20;
    int m_itemWidth = 200;
    int m_itemOffsetX = 0;
    int m_separatorWidth = 0;
    int m_fieldCount = 3;
    int m_minFieldWidth = 5;
    int m_maxFieldWidth = 0;
    int m_selectedRow = -1;
    bool m_sortAscending = true;
    TiXmlElement* m_highlightElem = nullptr;
    TiXmlElement* m_headerElem = nullptr;
    TiXmlElement* m_separatorElem = nullptr;
    TiXmlElement* m_textElem = nullptr;
    TiXmlElement* m_scrollBarElem = nullptr;
};
