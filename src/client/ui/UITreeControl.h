#pragma once
// The outline control: root items with children to any depth, all built from one item layout,
// opened and closed row by row, one selection (or one per root) and a scroll bar that moves
// whole rows. Every item is a direct child of the tree; the outline lives in the items' links.
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIWallpaper.h"

#include <list>
#include <map>
#include <vector>

class TiXmlElement;
class UIScrollbar;

// The item protocol between the items and the tree.
constexpr int32_t UIMSG_TREE_SHOW = 62;
constexpr int32_t UIMSG_TREE_HIDE = 63;
constexpr int32_t UIMSG_TREE_SELECT = 64;
constexpr int32_t UIMSG_TREE_COUNT_BELOW = 65;
constexpr int32_t UIMSG_TREE_OPENED = 66;
constexpr int32_t UIMSG_TREE_CLOSED = 67;
constexpr int32_t UIMSG_TREE_SCROLL_DOWN = 68;
constexpr int32_t UIMSG_TREE_REGISTER = 69;
constexpr int32_t UIMSG_TREE_SCROLLED = 25;

class UITreeControlItem : public UIControl
{
public:
    ~UITreeControlItem() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    // Keeps a copy of its own element: the children are built from it.
    void LoadWindowXml(TiXmlElement* element) override;
    void LoadClassXml(TiXmlElement* element) override { LoadClassXmlBase(element); }
    void SaveXml(TiXmlElement* element) override { SaveControlXml(element); }
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void Init(UITreeControlItem* parent, const char* text, int level, int index, int topLimit, int bottomLimit,
              void* data, int value);
    void SetText(const char* text, void* data, int value);
    void Layout();
    void ChildOrigin(int& x, int& y);
    UITreeControlItem* AddChild(const char* text, void* data, int value);
    void Expand(int all);
    void Collapse(int keepSelf);
    void Select(UITreeControlItem* item);
    void Deselect();
    void MoveBy(int dy);
    void AddLineLevel(int level);

    UITreeControlItem* GetParentItem() const { return m_parentItem; }
    UITreeControlItem* GetSelectedInSubtree() const { return m_selectedInSubtree; }
    const std::list<UITreeControlItem*>& GetChildItems() const { return m_children; }
    const std::vector<int>& GetLineLevels() const { return m_lineLevels; }
    bool IsExpanded() const { return m_expanded != 0; }
    int GetLevel() const { return m_level; }
    int GetIndex() const { return m_index; }
    void* GetUserData() const { return m_userData; }
    int GetUserValue() const { return m_userValue; }
    bool IsHiddenByScroll() const { return m_hiddenByScroll; }
    int GetRowHeight() const { return m_rowHeight; }

private:
    // The named controls of the item layout; a missing one is reported with its own name.
    UIWindow* Part(const char* className, const char* name);
    void OnClicked(UIWindow* sender);
    // The parent item, or the tree for a root.
    UIWindow* Upward() const { return m_parentItem ? static_cast<UIWindow*>(m_parentItem) : m_parent; }
    void ShiftChildrenAfter(int index, int dy);
    int CountBelow();

    UITreeControlItem* m_parentItem = nullptr;
    UITreeControlItem* m_selectedInSubtree = nullptr;
    TiXmlElement* m_childTemplate = nullptr;
    std::list<UITreeControlItem*> m_children;
    std::vector<int> m_lineLevels;
    int m_markerWidth = 0;
    int m_rowHeight = 0;
    int m_expanded = 0;
    int m_level = 0;
    int m_index = 0;
    void* m_userData = nullptr;
    int m_userValue = 0;
    int m_topLimit = 0;
    int m_bottomLimit = 0;
    bool m_hiddenByScroll = false;
};

class UITreeControl : public UIWallpaper
{
public:
    ~UITreeControl() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnMouseWheel(int x, int y, int delta) override;
    // The wallpaper, the three settings and the item template: the items themselves are made
    // by the program and never written.
    UI_DECLARE_LAYOUT(UIControl);

    UITreeControlItem* AddRootItem(const char* text, void* data, int value);
    UITreeControlItem* AddItem(UITreeControlItem* parent, const char* text, void* data, int value);
    void ExpandAll();
    // Lays out every root item again; the rows counted so far stay.
    void Refresh();
    void GetSelectedData(void*& data, int& value) const
    {
        data = m_selectedData;
        value = m_selectedValue;
    }
    void Clear();
    void ResetScroll();
    void UpdateRows(int delta);

    const std::list<UITreeControlItem*>& GetRootItems() const { return m_rootItems; }
    UITreeControlItem* GetSelectedItem() const { return m_selectedItem; }
    int GetTotalRows() const { return m_totalRows; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetScrollPos() const { return m_scrollPos; }
    size_t GetItemCount() const { return m_itemMap.size(); }

private:
    UIScrollbar* Scrollbar();
    void ShiftRootsAfter(int index, int dy);

    std::list<UITreeControlItem*> m_rootItems;
    std::map<UITreeControlItem*, UITreeControlItem*> m_itemMap;
    TiXmlElement* m_itemTemplate = nullptr;
    UITreeControlItem* m_selectedItem = nullptr;
    int m_totalRows = 0;
    int m_rowHeight = 0;
    int m_onlySelectedItem = 1;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_visibleRows = 0;
    int m_scrollPos = 0;
    void* m_selectedData = nullptr;
    int m_selectedValue = 0;
};
