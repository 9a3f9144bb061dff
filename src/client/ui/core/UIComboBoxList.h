#pragma once
// The drop-down of a combo box: a frame of its own above the other windows, read from
// "comboboxlist.xml", listing the combo box's texts as rows with a scroll bar. The interface
// manager keeps at most one open.
#include "client/ui/core/UIXmlFrame.h"

#include <deque>

class UIComboBoxListItem;
class UIScrollbar;

class UIComboBoxList : public UIXmlFrame
{
public:
    UIComboBoxList();
    ~UIComboBoxList() override;

    // Loads the layout, then takes the rectangle (screen coordinates).
    int Create(int x, int y, int width, int height) override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    void PreDraw() override;
    void OnMouseWheel(int x, int y, int delta) override;
    int OnResized() override;
    void ReadFrameXml(TiXmlElement* root) override;
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;

    virtual void AddImageItem(const char* text, int decWidth, int decHeight, const char* selectImage, int offsetX,
                              int offsetY);
    virtual void AddItem(const char* text, int decWidth, int decHeight, const UIColor& selectColor, int offsetX,
                         int offsetY);
    void ClearItems();
    void SetCurSel(int index);
    void ScrollToCurrent();
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    int GetCurSel() const { return m_curIndex; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    UIComboBoxListItem* GetItem(int index) const;
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }

protected:
    // The layout element, the class of the row template and a row made in code; the extended
    // list has its own.
    virtual const char* LayoutElementName() const { return "UIComboBoxList"; }
    virtual const char* RowClassName() const { return "UIComboBoxListItem"; }
    virtual UIComboBoxListItem* MakeDefaultRow();
    // The extended list has no row y offset in its layout.
    virtual bool HasRowOffsetY() const { return true; }
    virtual int FrameType() const;

    UIComboBoxListItem* MakeRow(int decWidth, int decHeight);
    void AppendRow(UIComboBoxListItem* row, const char* text, int offsetX, int offsetY);
    void MakeScrollbar();
    void UpdateScrollbar();
    void MoveFirstVisible(int64_t first);

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    std::deque<UIComboBoxListItem*> m_items;
    int m_firstVisible = 0;
    int m_lineHeight = 20;
    int m_visibleRows = 0;
    UIScrollbar* m_scrollbar = nullptr;
    int m_curIndex = -1;
    int m_itemOffsetX = 0;
    int m_itemOffsetY = 0;
    int m_itemWidth = 150;
    TiXmlElement* m_pComboBoxListItemElem = nullptr;
    TiXmlElement* m_scrollbarElem = nullptr;
};
