#pragma once
// A box of item slots laid out in rows beside a vertical scroll bar, several slots to a row when
// they are narrower than the box, scrolled by whole rows (the inventory, the bank, crafting).
#include "client/ui/UIItemListBoxBase.h"

struct SItemData;

class UIItemListBox : public UIItemListBoxBase
{
public:
    UIItemListBox();

    using UIItemListBoxBase::AddItem;
    // A slot with the record, enabled by its usable flag.
    UIControl* AddItem(const SItemData* item, const char* prefix);
    void SetItem(int index, const SItemData* item);
    SItemData* GetItem(int index);

protected:
    UIControl* MakeDefaultItem() override;
};
