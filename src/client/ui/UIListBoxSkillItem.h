#pragma once
// A row of the skill list: the skill's slot, an image button that keeps the row's index, and the
// skill's name as wrapped tagged text.
#include "client/ui/UIItemListRow.h"

struct SItemData;
class UIIndexImageButton;
class UIItem;
class UIStaticTextMultilineNoScroll;

class UIListBoxSkillItem : public UIItemListRow
{
public:
    UIListBoxSkillItem();

    void CreateLuaObject() override {}
    void OnMouseWheel(int x, int y, int delta) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    // The record into the slot, its name into the text, the index into the image button (and
    // its name).
    void SetSkill(const SItemData* skill, int index);
    SItemData* GetItemData() const;
    UIIndexImageButton* GetImageButton() const { return m_imageButton; }
    UIItem* GetItem() const { return m_item; }
    UIStaticTextMultilineNoScroll* GetTextControl() const { return m_text; }

protected:
    UIWindow* GetChildControl(int i) const override;

private:
    UIIndexImageButton* m_imageButton = nullptr;
    UIItem* m_item = nullptr;
    // The tagged multi-line text of the layout, or the plain one its class derives from.
    UIStaticTextMultilineNoScroll* m_text = nullptr;
};
