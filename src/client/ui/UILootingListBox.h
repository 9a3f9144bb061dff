#pragma once
// The looting list: one row per entry of the game state's looting list.
#include "client/ui/UIItemListBoxBase.h"

struct SItemData;
class UILootingListBoxItem;

class UILootingListBox : public UIItemListBoxBase
{
public:
    UILootingListBox();

    // An empty row named by its index.
    UILootingListBoxItem* AddItem();
    UILootingListBoxItem* AddLootingItem(const SItemData* item, const char* name);
    // The row at the index, or a new row when the index is outside the list.
    void SetLootingItem(int index, const SItemData* item, const char* name);
    SItemData* GetItemData(int index) const;
    UILootingListBoxItem* GetLootingRow(int index) const;
    // Every row's parts first, then the rows.
    void ClearItem();

protected:
    UIControl* MakeDefaultItem() override;
};
