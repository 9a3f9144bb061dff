#pragma once
// A button of a group: checking one unchecks the visible ones of the same group id in the same
// top-level window. Each change is reported to the parent (message 28).
#include "client/ui/core/UIControl.h"

#include <string>

constexpr int32_t UIMSG_RADIO_STATE = 28;

class UIRadioButton : public UIControl
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    bool IsRadioButton() override { return true; }
    UI_DECLARE_LAYOUT(UIControl);

    void SetCheck(bool check);
    bool GetCheck() const { return m_bChecked; }
    int GetGroupId() const { return m_groupId; }
    void SetGroupId(int id) { m_groupId = id; }
    void SetImages(const char* checked, const char* unchecked);
    void SetDescText(const char* text, int x, int y);

private:
    void UncheckGroup();

    bool m_bChecked = false;
    int m_groupId = 0;
    UIImage m_checkImage;
    UIImage m_uncheckImage;
    std::string m_descText;
    int m_descX = 0;
    int m_descY = 0;
    UIFont m_font;
};
