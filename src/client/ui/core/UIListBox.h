#pragma once
// The single-column list: item controls made from one item template, shown as many as fit
// one below the other, scrolled by its scroll bar and the wheel, with one current item. A click
// on an item makes it current and runs the list's "OnItemSelected".
#include "client/ui/core/UIControl.h"

#include <deque>
#include <string>

class UIListBoxItem;
class UIScrollbar;

class UIListBox : public UIControl
{
public:
    UIListBox();
    ~UIListBox() override;

    UI_DECLARE_WINDOW;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;

    void AddItem(const char* text);
    void ClearItem();
    void RemoveItem(int index);
    void SetCurSel(int index);
    void Deselect();
    void SelectPrev();
    void SelectNext();
    void SetItemText(int index, const char* text);
    const char* GetItemText(int index) const;
    void SetItemFont(int index, const UIFont& font);
    const UIFont& GetItemFont(int index) const;
    UIListBoxItem* GetItem(int index) const;
    void SetNumDummy(int count);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    int GetCurItem() const { return m_curItem; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }
    // Rows scrolled by the wheel: the first visible moved and clamped.
    void ScrollRows(int amount);

protected:
    bool IsValidIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    void SelectOnly(int index);
    // Selects the other entry alone and scrolls it into view (nothing when it is the selected one).
    void SelectInView(int target);
    void UpdateScrollbar();
    UIListBoxItem* MakeItem();

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_firstVisible = 0;
    int m_visibleRows = 0;
    std::deque<UIListBoxItem*> m_items;
    UIScrollbar* m_scrollbar = nullptr;
    int m_lineHeight = 20;
    int m_itemWidth = 200;
    int m_itemOffsetX = 0;
    // As the layout gave it: 0 until "numDummy" or SetNumDummy sets it.
    int m_numDummy = 0;
    int m_curItem = -1;
    std::string m_itemClassName;
    TiXmlElement* m_pListBoxItemElem = nullptr;
    TiXmlElement* m_scrollbarElem = nullptr;
};
