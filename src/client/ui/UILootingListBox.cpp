/*
 * Builds looting rows and fills them with an item record and a name. Adding goes through the base
 * list, which is given the row type through MakeDefaultItem; the typed accessors then cast the
 * base's controls back to looting rows and give null when the cast fails.
 */
#include "client/ui/UILootingListBox.h"

#include "client/ui/UILootingListBoxItem.h"

namespace
{
constexpr SItemListBoxKind kLootingListBoxKind = {
    "UILootingListBox", "UILootingListBoxItem", 217, 217, 217, 20, 20, 0, 6, false};
} // namespace

UILootingListBox::UILootingListBox() : UIItemListBoxBase(kLootingListBoxKind)
{}

UIControl* UILootingListBox::MakeDefaultItem()
{
    return new UILootingListBoxItem;
}

UILootingListBoxItem* UILootingListBox::AddItem()
{
    return dynamic_cast<UILootingListBoxItem*>(UIItemListBoxBase::AddItem(""));
}

UILootingListBoxItem* UILootingListBox::AddLootingItem(const SItemData* item, const char* name)
{
    UILootingListBoxItem* row = AddItem();
    if (row)
        row->SetLootingItem(item, name);
    // Runs even when no row was made, so the scroll state is refreshed on both paths.
    UpdateScroll();
    return row;
}

void UILootingListBox::SetLootingItem(int index, const SItemData* item, const char* name)
{
    if (UILootingListBoxItem* row = GetLootingRow(index))
        row->SetLootingItem(item, name);
    else
        AddLootingItem(item, name);
}

UILootingListBoxItem* UILootingListBox::GetLootingRow(int index) const
{
    return dynamic_cast<UILootingListBoxItem*>(GetItemControl(index));
}

SItemData* UILootingListBox::GetItemData(int index) const
{
    UILootingListBoxItem* row = GetLootingRow(index);
    return row ? row->GetItemData() : nullptr;
}

void UILootingListBox::ClearItem()
{
    // The rows must still be in m_items here, since the base call that follows clears the list.
    for (UIControl* control : m_items)
        if (auto* row = dynamic_cast<UILootingListBoxItem*>(control))
            row->RemoveParts();
    UIItemListBoxBase::ClearItem();
}
