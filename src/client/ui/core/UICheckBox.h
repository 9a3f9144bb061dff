#pragma once
// A two-state box that flips on each left press, drawn as its checked or unchecked image (or a
// coloured square with a star) with an optional label.
#include "client/ui/core/UIControl.h"

#include <string>

// The layout's image pair and label of a check box or radio button (each pair only when both
// halves are given), and their writing.
void LoadCheckPairXml(TiXmlElement* own, UIImage& checked, UIImage& unchecked, std::string& text, int& x, int& y);
void SaveCheckPairXml(TiXmlElement* own, const UIImage& checked, const UIImage& unchecked, const std::string& text,
                      int x, int y);

class UICheckBox : public UIControl
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    UI_DECLARE_LAYOUT(UIControl);

    void SetCheck(bool check);
    bool GetCheck() const { return m_bChecked; }
    void SetImages(const char* checked, const char* unchecked);
    void SetDescText(const char* text, int x, int y);
    void SetDesc(const char* text) { m_desc = text ? text : ""; }

private:
    bool m_bChecked = false;
    UIImage m_checkImage;
    UIImage m_uncheckImage;
    std::string m_descText;
    int m_descX = 0;
    int m_descY = 0;
    UIFont m_font;
    std::string m_desc;
};
