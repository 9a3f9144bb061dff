/*
 * Puts item records into slots that the base class builds, names and lays out, reaching each one
 * through a cast to UIItem that may come back null.
 */
#include "client/ui/UIItemListBox.h"

#include "client/game/ItemData.h"
#include "client/ui/UIItem.h"

namespace
{
// The base keeps a reference to this record, so it needs static storage; the zero line height and
// item width leave the sizes to the layout.
constexpr SItemListBoxKind kItemListBoxKind = {"UIItemListBox", "UIItem", 136, 136, 136, 0, 0, 0, 0, true};
} // namespace

UIItemListBox::UIItemListBox() : UIItemListBoxBase(kItemListBoxKind)
{}

UIControl* UIItemListBox::MakeDefaultItem()
{
    return new UIItem;
}

UIControl* UIItemListBox::AddItem(const SItemData* item, const char* prefix)
{
    UIControl* control = AddItem(prefix);
    if (auto* slot = dynamic_cast<UIItem*>(control); slot && item)
    {
        slot->SetItem(item);
        slot->SetEnable(item->usable != 0);
    }
    return control;
}

void UIItemListBox::SetItem(int index, const SItemData* item)
{
    if (auto* slot = dynamic_cast<UIItem*>(GetItemControl(index)); slot && item)
        slot->SetItem(item);
}

SItemData* UIItemListBox::GetItem(int index)
{
    auto* slot = dynamic_cast<UIItem*>(GetItemControl(index));
    return slot ? slot->GetItemData() : nullptr;
}
