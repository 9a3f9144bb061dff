#pragma once
// A list of input-method candidates for layouts of input-method windows: the list box's rows
// laid side by side on one line (or one below the other in vertical form), which the wheel
// does not scroll; its rows take no mouse input.
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIListBoxItem.h"

class UIImeCandidateListBox : public UIListBox
{
public:
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void PreDraw() override;
    void OnMouseWheel(int, int, int) override {}
    // The list box's layout; the rows start empty and the list hidden.
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;

    // Every row's text emptied and unselected.
    void ClearTexts();
    // ClearTexts, then hidden.
    void Hide();
    // The candidates into the rows from the first, as many as there are rows; the rest emptied.
    void SetTexts(const std::vector<std::string>& texts);
    void SetVerticalForm(int vertical) { m_verticalForm = vertical; }
    int GetVerticalForm() const { return m_verticalForm; }

private:
    int m_verticalForm = 0;
};

class UIImeCandidateListBoxItem : public UIListBoxItem
{
public:
    UI_DECLARE_LAYOUT(UIControl);
    // Selected, hovered or plain; "bgcolor" is kept but never filled.
    void Draw() override;
    void OnLButtonDown(int, int) override {}
    void OnLButtonDblClk(int, int) override {}
    void OnLButtonUp(int, int) override {}
    void OnRButtonDown(int, int) override {}
    void OnRButtonUp(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnMouseLeave() override {}
    void OnMouseWheel(int, int, int) override {}
    // The "UIImeCandidateListBoxItem" element, with the list item's attributes.
    void LoadWindowXml(TiXmlElement* element) override;

    const UIColor& GetBackgroundColor() const { return m_bgColor; }
};
