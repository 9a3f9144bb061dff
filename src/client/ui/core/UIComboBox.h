#pragma once
// A one-line control that shows its current choice; a left press opens the drop-down of its
// texts below (or above) it, and a row clicked there becomes the choice ("OnClick").
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"

#include <deque>
#include <string>

constexpr int32_t UIMSG_COMBO_CHOICE = 29;

class UIComboBox : public UIControl
{
public:
    UIComboBox();

    UI_DECLARE_WINDOW;
    UI_DECLARE_LAYOUT(UIControl);
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void LoadWindowXml(TiXmlElement* element) override;

    void AddItem(const char* text);
    void ClearItems();
    void SetCurSel(int index);
    int GetCurSel() const { return m_curIndex; }
    const char* GetCurSelText() const;
    void SetAddDummyList(int count);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    int GetItemCount() const { return static_cast<int>(m_texts.size()); }
    // 1 ignores the presses (a locked list), 0 takes them.
    void SetDisable(int disable) { m_disable = disable; }
    int GetDisable() const { return m_disable; }

protected:
    // The drop-down request of this box; the extended combo box asks for the rich-text list.
    virtual void OpenList();
    // The list's place (under the box, or above it by the list-show type), size, rows, colours
    // and text offsets.
    UIManager::SComboBoxListRequest MakeListRequest();

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    UIFont m_font;
    int m_listHeight = 20;
    std::deque<std::string> m_texts;
    int m_curIndex = -1;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    // As the layout gave it: 0 until "adddummylist" or SetAddDummyList sets it.
    int m_dummyCount = 0;
    int m_listShowType = 0;
    int m_disable = 0;
    int m_decItemWidth = 0;
    int m_decItemHeight = 0;
    UIColor m_itemSelectColor;
    std::string m_itemSelectImageName;
    int m_listItemTextOffsetX = 2;
    int m_listItemTextOffsetY = 2;
};
