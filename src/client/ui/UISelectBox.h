#pragma once
// A vertical list of selectable entries of different heights beside a scroll bar, scrolled by
// text lines. A left click on an entry makes it current and runs "OnItemSelected"; a right
// press makes it current and tells the parent (46).
#include "client/ui/core/UIControl.h"

#include <deque>
#include <string>

class UIScrollbar;
class UISelectBoxItem;

class UISelectBox : public UIControl
{
public:
    UISelectBox();
    ~UISelectBox() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    // "UISelectBox": "lineheight", "itemwidth", "itemoffsetx", "itemclassname" and the entry and
    // scroll-bar templates before Create; "numDummy" and the wallpaper after.
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;

    UIControl* AddItem(const char* text);
    void RemoveItem(int index);
    void ClearItem();
    void AddDummyItems(int count);
    void SetCurItem(int index);
    void ClearCurItem();
    int GetCurItem() const { return m_curItem; }
    void SetItemText(int index, const char* text);
    const char* GetItemText(int index) const;
    void SetItemFont(int index, const UIFont& font);
    const UIFont& GetItemFont(int index) const;
    int ScrollBy(int delta);
    void UpdateScroll();
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    UIControl* GetItemControl(int index) const;
    UIScrollbar* GetScrollbar() const { return m_scrollBar; }
    int GetFirstLine() const { return m_firstLine; }
    int GetVisibleLines() const { return m_visibleLines; }
    int GetLineHeight() const { return m_lineHeight; }
    static constexpr int MAX_ITEMS = 1024;

private:
    // The entry's own class when it is one, else null.
    UISelectBoxItem* EntryAt(int index) const;
    // Lines an entry takes (1 for an entry of another class).
    static int LinesOf(UIControl* item);
    int TotalLines() const;
    int IndexOf(UIWindow* sender) const;
    UIControl* MakeDefaultEntry();

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_firstLine = 0;
    int m_visibleLines = 0;
    std::deque<UIControl*> m_items;
    UIScrollbar* m_scrollBar = nullptr;
    int m_lineHeight = 20;
    int m_itemWidth = 200;
    int m_itemOffsetX = 0;
    int m_dummyCount = 12;
    int m_curItem = -1;
    std::string m_itemClassName;
    TiXmlElement* m_pSelectBoxItemElem = nullptr;
    TiXmlElement* m_scrollBarTemplate = nullptr;
};
