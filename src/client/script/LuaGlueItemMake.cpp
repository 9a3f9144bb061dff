// The item-making window's script functions.
#include "client/script/LuaGlueItemMake.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueStuffMake.h"
#include "client/script/LuaGlueMissing.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
constexpr int32_t kItemMakeSlots = 5;
constexpr int32_t kItemMakeStatusType = 5;
constexpr int32_t kItemMakeNoRecordBox = 24;

// The number of items to make, never below 1.
int32_t itemMakeCount = 1;
// Closing cancels the prepared recipe only after the window has shown it.
bool itemMakeRefreshed = false;

void ItemMakeSend(int type, intptr_t data = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data);
}

UIManager* ItemMakeUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

std::string ItemMakeNumbered(const char* name, int32_t n)
{
    return name + std::to_string(n);
}

template <typename T>
T* ItemMakeFind(UIWindow* window, const char* className, const std::string& name)
{
    return LuaGlueFindControl<T>(window, className, name.c_str());
}

void ItemMakeShow(UIWindow* window, const char* name, bool shown, const char* what)
{
    UIWallpaper* pWallpaper = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", name);
    LUAGLUE_FOUND(pWallpaper, what);
    if (pWallpaper)
        pWallpaper->SetShow(shown);
}

UIImageButton* ItemMakeButton(UIWindow* window, const char* name, const char* what)
{
    UIImageButton* pButton = LuaGlueFindControl<UIImageButton>(window, "UIImageButton", name);
    LUAGLUE_FOUND(pButton, what);
    return pButton;
}

void ItemMakeEnableButtons(UIWindow* window, bool enable)
{
    if (UIImageButton* pMakeBtn = ItemMakeButton(window, "Make_Btn", "pMakeBtn"))
        pMakeBtn->Enable(enable);
    if (UIImageButton* pAllStartButton = ItemMakeButton(window, "AllMake_Btn", "pAllStartButton"))
        pAllStartButton->Enable(enable);
}

void ItemMakeShowButton(UIWindow* window, const char* name, const char* what, bool shown)
{
    if (UIImageButton* pButton = ItemMakeButton(window, name, what))
        pButton->SetShow(shown);
}

void ItemMakeSetText(UIWindow* window, const char* className, const std::string& name, const std::string& text,
                     const char* what)
{
    UIStaticText* pText = ItemMakeFind<UIStaticText>(window, className, name);
    LUAGLUE_FOUND(pText, what);
    if (pText)
        pText->SetText(text.c_str());
}

int64_t ItemMakeLpCost(CGameInfo* info, int32_t count)
{
    return int64_t(info->GetItemMakeState()->neededLp) * count;
}

// "Count" and "LPPoint" for the number of items to make.
void ItemMakeShowCount(UIWindow* window, CGameInfo* info)
{
    const int32_t count = itemMakeCount;
    ItemMakeSetText(window, "UIStaticText", "Count", std::to_string(count), "pCountText");
    ItemMakeSetText(window, "UIStaticText", "LPPoint", std::to_string(ItemMakeLpCost(info, count)), "pLPPointText");
}

void ItemMakeing_HideProcess(UIWindow* window)
{
    ItemMakeShow(window, "Production_content", false, "pContent");
    ItemMakeShowButton(window, "Make_Btn", "pMakeBtn", true);
    ItemMakeShowButton(window, "Stop_Btn", "pStopBtn", false);
    for (int32_t i = 0; i < kItemMakeSlots; ++i)
        ItemMakeShow(window, ItemMakeNumbered("Process_Box_", i).c_str(), false, "pWallpaper");
}

// The icon record of a material: the item table's texts and item type, one unit, its
// durability and its base options.
SItemData ItemMakeMaterialRecord(const CGameInfo* info, int32_t typeId)
{
    SItemData item;
    item.typeId = typeId;
    if (const SItemInfo* table = info->FindItemInfo(typeId))
    {
        item.itemType = table->type;
        item.name = table->name;
        item.imageName = table->imageName;
        item.durability = table->durable;
        item.maxDurability = table->durable;
    }
    else
    {
        const std::string text = "ItemMake: material " + std::to_string(typeId) + " is not in the item table";
        LuaGlueReportOnce(text, text.c_str());
    }
    item.count = 1;
    item.serial = 0;
    info->FillDefaultItemOptions(typeId, item.optionBlock);
    return item;
}

// Material slot i: its icon enabled when the inventory holds enough for one item.
bool ItemMakeShowMaterial(UIWindow* window, const CGameInfo* info, int32_t i, const SMakeMaterial& material)
{
    const SItemData record = ItemMakeMaterialRecord(info, material.itemID);
    const int32_t have = LuaGlue::ItemMakeHave(material.itemID);
    const bool enough = have >= material.count;
    UIItem* pSlotItem = ItemMakeFind<UIItem>(window, "UIItem", ItemMakeNumbered("Icon_", i));
    KASSERT(pSlotItem);
    if (pSlotItem)
    {
        pSlotItem->SetItem(&record);
        pSlotItem->SetEnable(enough);
    }
    UIStaticTextOptional* pItemText =
        ItemMakeFind<UIStaticTextOptional>(window, "UIStaticTextOptional", ItemMakeNumbered("Name_", i));
    KASSERT(pItemText);
    if (pItemText)
        pItemText->SetText(record.name.c_str());
    ItemMakeSetText(window, "UIStaticText", ItemMakeNumbered("Amount_", i),
                    std::to_string(have) + "/" + std::to_string(material.count), "pNumeralText");
    ItemMakeShow(window, ItemMakeNumbered("Process_Box_", i).c_str(), true, "pWallpaper");
    return enough;
}

void ItemMakeEmptySlot(UIWindow* window, int32_t i)
{
    if (UIItem* icon = ItemMakeFind<UIItem>(window, "UIItem", ItemMakeNumbered("Icon_", i)))
    {
        const SItemData empty = SItemData::MakeEmpty(0);
        icon->SetItem(&empty);
        icon->SetEnable(true);
    }
    UIStaticTextOptional* pItemText =
        ItemMakeFind<UIStaticTextOptional>(window, "UIStaticTextOptional", ItemMakeNumbered("Name_", i));
    KASSERT(pItemText);
    if (pItemText)
        pItemText->SetText("");
    ItemMakeSetText(window, "UIStaticText", ItemMakeNumbered("Amount_", i), "", "pNumeralText");
    ItemMakeShow(window, ItemMakeNumbered("Process_Box_", i).c_str(), false, "pWallpaper");
}

void ItemMakeShowProduct(UIWindow* window, CGameInfo* info)
{
    const SItemData& product = info->GetItemMakeState()->resultItem;
    UIStaticTextOptional* pItemText = LuaGlueFindControl<UIStaticTextOptional>(window, "UIStaticTextOptional", "Name");
    KASSERT(pItemText);
    if (pItemText)
        pItemText->SetText(product.name.c_str());
    UIItem* pMakeItem = LuaGlueFindControl<UIItem>(window, "UIItem", "Icon");
    KASSERT(pMakeItem);
    if (pMakeItem)
        pMakeItem->SetItem(&product);
    ItemMakeSetText(window, "UIStaticText", "Amount", std::to_string(product.count), "pNumeralText");
}
} // namespace

namespace LuaGlue
{
int32_t ItemMakeCount()
{
    return itemMakeCount;
}

int32_t ItemMakeHave(int32_t itemTypeId)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return 0;
    int64_t have = 0;
    for (const auto& entry : info->GetInventory())
        if (entry.second.typeId == itemTypeId && entry.second.count > 0)
            have += entry.second.count;
    return static_cast<int32_t>(std::min<int64_t>(have, INT32_MAX));
}

int32_t ItemMakeAffordableCount()
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return 0;
    const SItemMakeState& state = *info->GetItemMakeState();
    const SMaterialList* materials = info->GetMaterialList(state.skillId);
    // Without a recipe nothing limits the count: the server judges the request.
    int64_t count = kItemMakeMaxCount;
    if (!materials)
        return static_cast<int32_t>(count);
    if (state.neededLp > 0)
        count = std::min<int64_t>(count, std::max<int64_t>(0, GetPlayerLp()) / state.neededLp);
    for (const SMakeMaterial& material : materials->materials)
        if (material.count > 0)
            count = std::min<int64_t>(count, ItemMakeHave(material.itemID) / material.count);
    return static_cast<int32_t>(std::max<int64_t>(count, 0));
}

bool ItemMakeing_CanMake(UILuaObject*)
{
    return itemMakeCount <= ItemMakeAffordableCount();
}

void ItemMakeing_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    ItemMakeShow(window, "Content_Alpha_Box", false, "pSelectWallpaper");
    ItemMakeEnableButtons(window, false);
    UITreeControl* pContentTree = LuaGlueFindControl<UITreeControl>(window, "UITreeControl", "ContentTree");
    KASSERT(pContentTree);
    if (pContentTree)
    {
        pContentTree->Clear();
        MakingFillRecipeTree(pContentTree, kItemMakeStatusType);
    }
    itemMakeCount = 1;
    itemMakeRefreshed = false;
    ItemMakeing_HideProcess(window);
}

void ItemMakeing_View(UILuaObject*)
{}

void ItemMakeing_SelectMaking(UILuaObject* frame)
{
    const int value = LuaGlueSelectedContentValue(frame);
    if (value == 0)
        return;
    PrintConsole("SelectMaking %d", value);
    // Asked again by the game when a run of makings has ended.
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SetCurrentMakingId(static_cast<uint32_t>(value));
    ItemMakeSend(PACKET_CS_PREPARE_MAKING, value);
}

void ItemMaking_RefreshItemMake(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    if (UIManager* ui = ItemMakeUi())
        ui->SendEvent(UIID_INVENTORY, EVENT_RESET_ITEM_ENABLE);
    info->SetItemMakeRefresh(1);
    itemMakeRefreshed = true;
    itemMakeCount = std::clamp(info->GetItemMakeRepeatCount(), 1, kItemMakeMaxCount);
    ItemMakeShow(window, "Production_content", true, "pContent");
    ItemMakeShowButton(window, "Stop_Btn", "pStopBtn", false);
    info->SetItemMakeBusy(1);
    ItemMakeShowButton(window, "Make_Btn", "pMakeBtn", true);
    ItemMakeEnableButtons(window, true);
    const SMaterialList* materials = info->GetMaterialList(info->GetItemMakeState()->skillId);
    int32_t slot = 0;
    if (materials)
    {
        ItemMakeShowCount(window, info);
        ItemMakeShowProduct(window, info);
        for (const SMakeMaterial& material : materials->materials)
        {
            if (slot >= kItemMakeSlots)
                break;
            if (!ItemMakeShowMaterial(window, info, slot++, material))
            {
                info->SetItemMakeRefresh(0);
                ItemMakeEnableButtons(window, false);
            }
        }
    }
    for (; slot < kItemMakeSlots; ++slot)
        ItemMakeEmptySlot(window, slot);
    window->DoRefresh();
}

void ItemMakeing_PlusMakingClicked(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    ++itemMakeCount;
    if (!ItemMakeing_CanMake(frame))
        itemMakeCount = std::max(1, itemMakeCount - 1);
    ItemMakeShowCount(LuaGlueWindowOf(frame), info);
}

void ItemMakeing_MinusMakingClicked(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    itemMakeCount = std::max(1, itemMakeCount - 1);
    ItemMakeShowCount(LuaGlueWindowOf(frame), info);
}

void ItemMakeing_MakingStart(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    const int32_t count = itemMakeCount;
    if (!info->IsItemMakeRefresh())
    {
        if (UIManager* ui = ItemMakeUi())
            ui->ShowMessageBoxById(-1, -1, kItemMakeNoRecordBox, 0);
    }
    else if (count == 1)
        ItemMakeSend(PACKET_CS_START_MAKING);
    else
        ItemMakeSend(PACKET_CS_CONTINUOUS_MAKING, count);
}

void ItemMakeing_AllMakingStart(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    itemMakeCount = std::max(1, ItemMakeAffordableCount());
    ItemMakeSetText(LuaGlueWindowOf(frame), "UIStaticText", "Count", std::to_string(itemMakeCount), "pCountText");
    if (info->IsItemMakeRefresh())
        ItemMakeSend(PACKET_CS_CONTINUOUS_MAKING, itemMakeCount);
    else if (UIManager* ui = ItemMakeUi())
        ui->ShowMessageBoxById(-1, -1, kItemMakeNoRecordBox, 0);
}

void ItemMakeing_MakingStop()
{
    ItemMakeSend(PACKET_CS_CANCEL_MAKING);
}

void ItemMakeing_MakeingClose()
{
    if (UIManager* ui = ItemMakeUi())
        ui->CloseWindow(UIID_ITEM_MAKE);
    if (itemMakeRefreshed)
        ItemMakeSend(PACKET_CS_CANCEL_MAKING);
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SetItemMakeBusy(0);
    DeleteTooltip();
}

void ItemMaking_SelectAble(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    ItemMakeShow(window, "Content_Alpha_Box", false, "pSelectWallpaper");
    ItemMakeEnableButtons(window, true);
}

void ItemMaking_SelectUnable(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    ItemMakeShow(window, "Content_Alpha_Box", true, "pSelectWallpaper");
    ItemMakeEnableButtons(window, false);
}
} // namespace LuaGlue
