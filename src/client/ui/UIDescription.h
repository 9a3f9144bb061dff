#pragma once
// The scrolling description panel: two titled blocks of text (title, description and an
// optional extra text each) above a grid of item slots with a text beside each, all child
// controls placed one under the other and shifted by the scroll position.
#include "client/game/ItemData.h"
#include "client/ui/core/UIControl.h"

#include <list>
#include <string>
#include <vector>

class TiXmlElement;
class UIItem;
class UIScrollbar;
class UIStaticText;
class UIStaticTextMultilineNoScroll;
class UIStaticTextMultilineNoScrollOptional;

// Title 1, description 1, extra 1, title 2, description 2, extra 2, and the items.
struct SDescription
{
    std::string texts[6];
    std::vector<SItemData> items;
};

class UIDescription : public UIControl
{
public:
    struct SEntry
    {
        int index = 0;
        UIItem* item = nullptr;
        UIStaticTextMultilineNoScroll* text = nullptr;
    };

    UIDescription();
    ~UIDescription() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override { Relayout(); }

    void SetDescription(const SDescription& description);
    void AddItem(const SItemData& item);
    void RemoveItem(int index);
    void ClearItems();
    int ScrollBy(int pixels);
    void Relayout();
    void UpdateScrollbar();
    // The laid-out content: the margins, each text with the gap after it, and the grid rows.
    int ContentHeight() const;

    int GetScrollPos() const { return m_scrollPos; }
    int GetItemsPerRow() const { return m_itemsPerRow; }
    const std::list<SEntry>& GetEntries() const { return m_items; }
    UIStaticTextMultilineNoScrollOptional* GetExtra(int n) const { return n == 0 ? m_extra1 : m_extra2; }
    UIStaticText* GetTitle(int n) const { return n == 0 ? m_title1 : m_title2; }
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }

private:
    SEntry MakeEntry(const SItemData& item, bool reportMissing);
    UIStaticTextMultilineNoScrollOptional* MakeExtra(int row, const std::string& text);
    void DetachEntry(SEntry& entry);
    int Rows() const;

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    UIFont m_titleFont;
    UIFont m_textFont;
    UIFont m_extraFont;
    int m_scrollPos = 0;
    int m_visibleHeight = 0;
    UIStaticText* m_title1 = nullptr;
    UIStaticText* m_title2 = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_text1 = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_text2 = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_extra1 = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_extra2 = nullptr;
    std::list<SEntry> m_items;
    SDescription m_description;
    UIScrollbar* m_scrollbar = nullptr;
    int m_lineHeight = 20;
    int m_itemSize = 32;
    int m_itemOffsetX = 0;
    int m_titleOffset = 0;
    int m_descOffset = 0;
    int m_extraOffset = 5;
    int m_offsetX = 10;
    int m_offsetY = 10;
    int m_gap = 5;
    int m_itemsPerRow = 1;
    TiXmlElement* m_itemTemplate = nullptr;
    TiXmlElement* m_textTemplate = nullptr;
    TiXmlElement* m_scrollbarTemplate = nullptr;
};
