#pragma once
// The skill list: one row per skill, each row keeping its index in its image button.
#include "client/ui/UIItemListBoxBase.h"

struct SItemData;
class UIListBoxSkillItem;

class UISkillListBox : public UIItemListBoxBase
{
public:
    UISkillListBox();

    // An empty row named by its index.
    UIListBoxSkillItem* AddItem();
    // A row given the record and its index (the row count before it).
    UIListBoxSkillItem* AddSkill(const SItemData* skill);
    // The row at the index, or a new row when the index is outside the list.
    void SetSkill(int index, const SItemData* skill);
    SItemData* GetItemData(int index) const;
    UIListBoxSkillItem* GetSkillRow(int index) const;

protected:
    UIControl* MakeDefaultItem() override;
};
