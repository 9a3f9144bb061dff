#pragma once
// A table of rows and a fixed number of columns: each cell a text or a combo box, separators
// between the columns that resize two neighbours at once when dragged, a bar over the selected
// row and a scroll bar by rows. Pressing a cell selects its row.
#include "client/ui/core/UIControl.h"

#include <deque>
#include <string>
#include <vector>

class UIIcon;
class UIResizeButton;
class UIScrollbar;

class UIGrid : public UIControl
{
public:
    struct SRow
    {
        std::vector<std::string> texts;
        std::vector<UIControl*> cells;
    };

    UIGrid();
    ~UIGrid() override;

    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    // "UIGrid": "lineheight", "itemwidth", "itemoffsetx", "fieldcount" and the five templates
    // before Create; "fieldsize" and the wallpaper after.
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;

    void SetText(int row, int column, const char* text);
    void SetCombo(int row, int column, const char* text);
    void RemoveRow(int row);
    void Clear();
    int ScrollBy(int delta);
    void UpdateScroll();
    void ResizeColumn(int separator, int dx);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const SRow* GetRow(int row) const;
    UIControl* GetCell(int row, int column) const;
    int GetSelectedRow() const { return m_selectedRow; }
    int GetFieldCount() const { return m_fieldCount; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetFirstRow() const { return m_firstRow; }
    UIIcon* GetHighlight() const { return m_highlight; }
    UIScrollbar* GetScrollbar() const { return m_scrollBar; }
    const std::deque<UIResizeButton*>& GetSeparators() const { return m_separators; }
    // The most rows a grid holds; more are refused with a report.
    static constexpr int MAX_ROWS = 4096;

private:
    int CellWidth() const;
    int ColumnX(int column) const;
    // A new row of cells from the template (texts or combo boxes); false without one.
    bool AppendRow(TiXmlElement* cellTemplate);
    UIControl* MakeCell(TiXmlElement* cellTemplate, int column, int y);
    void AfterCellChange(int column);
    bool ColumnInRange(int column) const;
    void DestroyCells(SRow& row);

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_firstRow = 0;
    int m_visibleRows = 0;
    UIIcon* m_highlight = nullptr;
    std::deque<SRow> m_rows;
    std::deque<UIResizeButton*> m_separators;
    UIScrollbar* m_scrollBar = nullptr;
    int m_lineHeight = 20;
    int m_itemWidth = 200;
    int m_itemOffsetX = 0;
    int m_columnGap = 0;
    int m_fieldCount = 3;
    int m_minColumnWidth = 5;
    int m_maxColumnWidth = 0;
    int m_selectedRow = -1;
    TiXmlElement* m_highlightElem = nullptr;
    TiXmlElement* m_separatorElem = nullptr;
    TiXmlElement* m_textElem = nullptr;
    TiXmlElement* m_comboElem = nullptr;
    TiXmlElement* m_scrollBarElem = nullptr;
};
