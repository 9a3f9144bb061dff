#pragma once
// The one-level outline: groups (an icon, a title and text entries) stacked in a list, each
// opened or closed by its title, one selected entry in the whole view and a scroll bar that
// moves whole lines. Groups are known by the caller's index, entries by their position.
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"

#include <deque>
#include <string>

class TiXmlElement;
class UIIcon;
class UIScrollbar;
class UIStaticToggleText;

constexpr int32_t UIMSG_TREE_VIEW_TITLE = 51;

class UITreeViewItem : public UIControl
{
public:
    UITreeViewItem();
    ~UITreeViewItem() override;

    void CreateLuaObject() override {}
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    void LoadClassXml(TiXmlElement* element) override { LoadClassXmlBase(element); }
    // The group's sizes, copies of its icon and title and the entry layout; never the entries.
    void SaveXml(TiXmlElement* element) override;
    void PreDraw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetTitle(const char* text);
    void AddEntry(const char* text);
    UIStaticToggleText* GetEntry(int i) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    int GetRowCount() const { return m_expanded ? static_cast<int>(m_entries.size()) + 1 : 1; }
    void SetExpanded(bool on);
    bool IsExpanded() const { return m_expanded; }
    UIStaticToggleText* GetTitle() const { return m_title; }
    UIIcon* GetIcon() const { return m_icon; }

private:
    int m_index = 0;
    int m_iconSize = 20;
    int m_lineHeight = 20;
    int m_itemOffset = 10;
    bool m_expanded = false;
    UIIcon* m_icon = nullptr;
    UIStaticToggleText* m_title = nullptr;
    std::deque<UIStaticToggleText*> m_entries;
    TiXmlElement* m_iconTemplate = nullptr;
    TiXmlElement* m_titleTemplate = nullptr;
    TiXmlElement* m_entryTemplate = nullptr;
};

class UITreeView : public UIControl
{
public:
    UITreeView();
    ~UITreeView() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    // Its settings, the group layout and a copy of the scroll bar; the groups are not written.
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override;

    void AddTree(int index, const char* title);
    void AddItem(int index, const char* text);
    void SelectTreeItem(int index, int entry);
    void AddDummyList(int count);

    UITreeViewItem* FindTree(int index) const;
    const std::deque<UITreeViewItem*>& GetTrees() const { return m_trees; }
    UIStaticToggleText* GetSelectedItem() const { return m_selectedItem; }
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }
    int GetScrollPos() const { return m_scrollPos; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetTotalRows() const;
    void UpdateScrollRange();

private:
    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_scrollPos = 0;
    int m_visibleRows = 0;
    UIStaticToggleText* m_selectedItem = nullptr;
    std::deque<UITreeViewItem*> m_trees;
    UIScrollbar* m_scrollbar = nullptr;
    int m_lineHeight = 20;
    int m_itemOffsetX = 0;
    int m_dummyCount = 12;
    // Whether the layout asked for the test groups: only then is "adddummylist" written back.
    bool m_dummyRead = false;
    std::string m_itemClassName;
    TiXmlElement* m_itemTemplate = nullptr;
    TiXmlElement* m_scrollbarTemplate = nullptr;
};
