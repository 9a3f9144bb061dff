#pragma once
// A combo box drawn by two children from its layout: an image button that opens the list and a
// static text that shows the choice. It keeps its own texts, list placement and list size.
#include "client/ui/core/UIComboBox.h"

#include <deque>
#include <string>

class UIImageButton;
class UIStaticText;

class UIComboBoxButton : public UIComboBox
{
public:
    UIComboBoxButton();

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void OnLButtonDown(int, int) override {}
    // "UIComboBoxButton": the text rectangle, "arrangeType", "maxHeight", "lineHeight",
    // "itemSelectColor", "adjustWidth", "adjustHeight" and the two children's parts.
    // The combo box's element and "UIComboBoxButton" with what its reading takes.
    UI_DECLARE_LAYOUT(UIComboBox);

    void AddItem(const char* text);
    // An index past the end (or negative, as an unsigned number) selects the last item.
    void SetCurSel(int index);
    int GetCurSel() const { return m_curSel; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    UIImageButton* GetImageButton() const { return m_imageButton; }
    UIStaticText* GetStaticText() const { return m_staticText; }

private:
    void ToggleList();

    UIStaticText* m_staticText = nullptr;
    UIImageButton* m_imageButton = nullptr;
    std::deque<std::string> m_items;
    int m_textX = 0;
    int m_textY = 0;
    int m_textWidth = 0;
    int m_textHeight = 0;
    int m_arrangeType = 0;
    int m_curSel = -1;
    int m_adjustWidth = 0;
    int m_adjustHeight = 0;
    int m_maxHeight = 0;
    UIColor m_selectColor;
};
