#pragma once
// The mechanism the item, guild, skill and looting lists share: a run of identical child
// controls made from the layout's item template, laid out in rows beside a vertical scroll bar
// (several to a row when they are narrower than the box) and scrolled by whole rows. The rows
// are never saved: the layout keeps only the templates. Each list gives its kind: class names,
// defaults and the few places where the lists differ.
#include "client/ui/core/UIControl.h"

#include <cstdint>
#include <deque>
#include <string>

class UIScrollbar;

struct SItemListBoxKind
{
    const char* className;     // the window class name and layout element
    const char* itemClassName; // the class of the item template
    uint8_t red, green, blue;  // the background colour
    int lineHeight, itemWidth, itemOffsetX, dummyCount;
    // The item box counts the row span beside the scroll bar, keeps the layout's template as it
    // is, reads "adddummylist" (without effect) and its wallpaper before Create and lays out again
    // when resized; the row lists count the whole width, make their template once and write it
    // back from the row, add "adddummylist" rows and read the wallpaper after Create, and fill
    // with the background colour when they have no wallpaper.
    bool itemBox;
};

class UIItemListBoxBase : public UIControl
{
public:
    explicit UIItemListBoxBase(const SItemListBoxKind& kind);
    ~UIItemListBoxBase() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;
    int OnResized() override;

    // A row named prefix + the count before it; null when the template builds nothing or the
    // box is full.
    UIControl* AddItem(const char* prefix);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    UIControl* GetItemControl(int index) const;
    const char* GetItemName(int index) const;
    void RemoveItem(int index);
    void ClearItem();
    void SetItemCount(int count, const char* prefix);
    void AddDummyItems(int count);
    int ScrollBy(int delta);
    void UpdateScroll();
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    UIScrollbar* GetScrollbar() const { return m_scrollBar; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetItemWidth() const { return m_itemWidth; }
    int GetDummyCount() const { return m_dummyCount; }
    // The most rows a box holds; more are refused with a report.
    static constexpr int MAX_ITEMS = 1024;

protected:
    // A row of the list's own class in code, for a box without a template.
    virtual UIControl* MakeDefaultItem() = 0;
    // Rows in one row span (at least 1).
    int ColumnsOfRow(int itemWidth) const;
    int VisibleRowsOfHeight() const;

    const SItemListBoxKind& m_kind;
    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_firstRow = 0;
    int m_visibleRows = 0;
    std::deque<UIControl*> m_items;
    UIScrollbar* m_scrollBar = nullptr;
    int m_lineHeight = 0;
    int m_itemWidth = 0;
    int m_itemOffsetX = 0;
    int m_dummyCount = 0;
    TiXmlElement* m_itemTemplate = nullptr;
    TiXmlElement* m_scrollBarTemplate = nullptr;
};
