/*
 * Fills a list box with skill rows, leaving the list itself to UIItemListBoxBase and casting its
 * controls back to the row class.
 */
#include "client/ui/UISkillListBox.h"

#include "client/game/ItemData.h"
#include "client/ui/UIListBoxSkillItem.h"
#include "client/ui/core/UIManager.h"

namespace
{
constexpr SItemListBoxKind kSkillListBoxKind = {
    "UISkillListBox", "UIListBoxSkillItem", 217, 217, 217, 20, 20, 0, 6, false};
} // namespace

UISkillListBox::UISkillListBox() : UIItemListBoxBase(kSkillListBoxKind)
{}

UIControl* UISkillListBox::MakeDefaultItem()
{
    return new UIListBoxSkillItem;
}

UIListBoxSkillItem* UISkillListBox::AddItem()
{
    // A row of another class gives null here, so callers must check the result.
    return dynamic_cast<UIListBoxSkillItem*>(UIItemListBoxBase::AddItem(""));
}

UIListBoxSkillItem* UISkillListBox::AddSkill(const SItemData* skill)
{
    // Counted before the row is added, so it is the new last row's index.
    const int index = GetItemCount();
    UIListBoxSkillItem* row = AddItem();
    if (row)
        row->SetSkill(skill, index);
    UpdateScroll();
    return row;
}

void UISkillListBox::SetSkill(int index, const SItemData* skill)
{
    UIListBoxSkillItem* row = GetSkillRow(index);
    // Without a skill row at the index, the skill is added as a new row: index 9 in a list of
    // three gives row 3.
    if (!row)
    {
        AddSkill(skill);
        return;
    }
    row->SetSkill(skill, index);
    if (skill)
        PrintConsole("set skill %s", skill->name.c_str());
}

UIListBoxSkillItem* UISkillListBox::GetSkillRow(int index) const
{
    return dynamic_cast<UIListBoxSkillItem*>(GetItemControl(index));
}

SItemData* UISkillListBox::GetItemData(int index) const
{
    UIListBoxSkillItem* row = GetSkillRow(index);
    return row ? row->GetItemData() : nullptr;
}
