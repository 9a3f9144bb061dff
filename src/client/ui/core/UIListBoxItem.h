/*
 * Declares the row control and the message ids it shares with its list. The row reports to its
 * parent window, while the list numbers the rows and decides which one is current.
 */
#pragma once
// One row of a list box: a coloured or wallpapered strip with one line of text, drawn as
// normal, hovered or selected. A click on it tells the list (message 32, right button 46).
#include "client/ui/core/UIControl.h"

#include <string>

class UIListBox;

// The row sends the clicked and right-clicked ids from Release. On the selected id the list runs
// OnItemSelected without changing its current row.
constexpr int32_t UIMSG_LIST_ITEM_CLICKED = 32;
constexpr int32_t UIMSG_LIST_ITEM_SELECTED = 38;
constexpr int32_t UIMSG_LIST_ITEM_RCLICKED = 46;

class UIListBoxItem : public UIControl
{
public:
    UIListBoxItem();

    // Left empty so that this call makes no script object for a row.
    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnLButtonDown(int x, int y) override;
    // The second press of a double click has to take the capture too, or Release would ignore the
    // button-up that follows.
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override { OnLButtonDown(x, y); }
    void OnRButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;

    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void SetFont(const UIFont& font);
    const UIFont& GetFont() const { return m_font; }
    void SetSelect(bool select);
    bool IsSelected() const { return m_bSelected; }
    bool IsHover() const { return m_bHover; }

    // Set by the list's AddItem; clicks go through m_parent, not through this pointer.
    UIListBox* m_owner = nullptr;
    // The row's position in the list's m_items, renumbered when an earlier row is removed.
    int m_itemIndex = 0;

protected:
    void Release(int x, int y, int messageId);

    UIWallpaperImage m_wallpaper;
    UIWallpaperImage m_selectWallpaper;
    UIWallpaperImage m_hoverWallpaper;
    UIColor m_bgColor;
    UIColor m_selectColor;
    UIColor m_hoverColor;
    std::string m_text;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    bool m_bHover = false;
    bool m_bSelected = false;
    UIFont m_font;
};
