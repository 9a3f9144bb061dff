#pragma once
// A selectable one-line label: a click toggles it; it has a font and a background for each
// state, and a number for its scripts. Its click reports the number in its window name.
#include "client/ui/core/UIStaticText.h"

class UIStaticToggleText : public UIStaticText
{
public:
    UIStaticToggleText();

    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    // After the "UIStaticText" element, "UIStaticToggleText": "bgcolor", "bgcolorselect"
    // (alpha, red, green, blue) and the selected font.
    UI_DECLARE_LAYOUT(UIControl);

    void SetSelect(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    void SetDataIndex(int index) { m_dataIndex = index; }
    int GetDataIndex() const { return m_dataIndex; }
    void SetSelectFont(const UIFont& font) { m_selectFont = font; }
    const UIFont& GetSelectFont() const { return m_selectFont; }
    void SetBgColors(int alpha, int red, int green, int blue);
    const UIColor& GetBgColor() const { return m_bgColor; }
    const UIColor& GetBgColorSelect() const { return m_bgColorSelect; }

private:
    int m_dataIndex = -1;
    UIFont m_selectFont;
    UIColor m_bgColor;
    UIColor m_bgColorSelect;
    bool m_hovered = false;
    bool m_selected = false;
};
