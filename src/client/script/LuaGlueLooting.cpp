// The looting window's and the collect choice's script functions.
#include "client/script/LuaGlueLooting.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/input/InputDevice.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueDrag.h"
#include "client/tables/ActivePropInfo.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIItem.h"
#include "client/ui/UILootingListBox.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "platform/input/DIKeys.h"

#include <iterator>

namespace
{
constexpr int32_t kLootingSound = 34;
// The object type LootingSelect requires of the selected object before it uses a skill or closes a
// window.
constexpr int32_t kLootingPropType = 3;

CGameInfo* LootingInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Asks for the whole stack, identified by its serial. The request is a local whose address is
// passed on, so it is valid only during the SendPacket call.
void LootingTake(const SItemData& item)
{
    SLootRequest loot;
    loot.serial = static_cast<uint32_t>(item.serial);
    loot.count = item.count;
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(HEADER_CS_LOOT_ITEM, reinterpret_cast<intptr_t>(&loot), -1);
}

// The gathering buttons of the collect window, the skill that shows each and the prop's action
// that enables it.
constexpr int32_t kLootingGatherSkills[] = {200003, 200000, 200002, 200001};
// Runs parallel to the skill table and to the button array in LottingInit; one index ties the
// three together. Index 1, for example, is the "grub" button, skill 200000 and the prop's dig
// value, so reordering one list means reordering all three.
constexpr int32_t SActivePropInfo::*kLootingGatherActions[] = {&SActivePropInfo::search, &SActivePropInfo::dig,
                                                               &SActivePropInfo::cut, &SActivePropInfo::gather};

void LootingPlaySound()
{
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(kLootingSound);
}

// Either mark is enough: an empty item type, or a type id of 0.
bool LootingIsEmpty(const SItemData& item)
{
    return item.itemType == gameInfo::ITEM_TYPE_EMPTY || item.typeId == 0;
}
} // namespace

namespace LuaGlue
{
void SetLootingItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* pLootingList = LuaGlueFindControl<UILootingListBox>(window, "UILootingListBox", "lootingList");
    KASSERT(pLootingList);
    CGameInfo* info = LootingInfo();
    if (!pLootingList || !info)
        return;
    // Cleared first, so a repeated call shows the current loot once instead of adding it to the
    // old rows.
    pLootingList->ClearItem();
    for (const auto& entry : info->GetLootItems())
        pLootingList->AddLootingItem(&entry.second, entry.second.name.c_str());
    window->DoRefresh();
    // The take-all flag of a Shift-held (kind 2) auto-loot is used once, whatever the option's mode.
    if (info->IsLootAll())
    {
        // Reset before taking everything, so the flag cannot trigger a second time. Without the
        // flag, auto-loot takes everything only if it is on and not limited to Shift; on with
        // Shift-only set just leaves the window showing its list.
        info->SetLootAll(false);
        uiLooting_ClickedLootingAll();
    }
    else if (info->IsAutoLootOn() && !info->IsAutoLootShiftOnly())
        uiLooting_ClickedLootingAll();
}

// Tells the server that looting is over; it closes no window itself.
void ExitLooting()
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_END_LOOTING);
}

// Takes one item and leaves looting open, unlike the left-Shift path, which takes everything and
// also ends the looting.
void LootingItemDoubleClick(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "LootingItemDoubleClick", "UIItem");
    if (!control || LootingIsEmpty(*control->GetItemData()))
        return;
    if (CInputDevice::Get().IsPressed(DIK_LSHIFT))
    {
        uiLooting_ClickedLootingAll();
        return;
    }
    LootingPlaySound();
    LootingTake(*control->GetItemData());
}

void ClickLootingUpButton()
{
    if (CGameInfo* info = LootingInfo())
        info->ScrollLoot(-1);
}

void ClickLootingDownButton()
{
    if (CGameInfo* info = LootingInfo())
        info->ScrollLoot(1);
}

// Only starts the drag; no loot request is sent from here.
void LootingItmeDragStart(UILuaObject* item, UILuaObject*)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "LootingItmeDragStart", "UIItem");
    if (!control || !UIManager::IsCreated() || LootingIsEmpty(*control->GetItemData()))
        return;
    const SItemData& record = *control->GetItemData();
    SDragInfo drag = LuaGlueItemDrag(record, 6);
    UIManager::Get()->StartDrag(&drag);
}

// Every item goes out at once: the requests are queued, nothing waits between them.
void uiLooting_ClickedLootingAll()
{
    CGameInfo* info = LootingInfo();
    if (!info)
        return;
    LootingPlaySound();
    // Iterates over a copy, so a change to the stored loot list while requests go out cannot
    // invalidate the loop.
    const std::map<int32_t, SItemData> items = info->GetLootItems();
    for (const auto& entry : items)
        LootingTake(entry.second);
    // Has to follow the loop, so that the end of looting is sent after the last item request. An
    // empty list still sends it.
    ExitLooting();
}

// Uses the gathering skill chosen by the script on the selected prop. If the selected object is
// not such a prop, nothing happens and the windows stay open.
void LootingSelect(int32_t action, int32_t skillId)
{
    CGameInfo* info = LootingInfo();
    CGameWorld* world = CGameWorld::Get();
    if (!info || !world ||
        world->GetObjectType(static_cast<uint64_t>(*info->GetSelectedObjectId())) != kLootingPropType)
        return;
    // Actions 0 to 3 use the skill; another value, such as 4 or -1, only closes the windows below.
    if (action >= 0 && action <= 3)
        world->RequestPlayerUseSkill(skillId);
    if (UIManager::IsCreated())
    {
        UIManager::Get()->CloseWindow(UIID_COLLECT);
        UIManager::Get()->CloseWindow(UIID_MONSTER_COLLECT);
    }
}

// Sets up the gathering buttons in two steps: a learned skill decides whether a button is shown,
// then the selected prop decides whether it is enabled. With skill 200000 learned and a prop whose
// dig is 0, "grub" is visible but disabled.
void LottingInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (auto* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    CGameInfo* info = LootingInfo();
    if (!info)
        return;
    LUAGLUE_FIND(UIImageButton, pFindButton, window, "UIImageButton", "find");
    LUAGLUE_FIND(UIImageButton, pGrubButton, window, "UIImageButton", "grub");
    LUAGLUE_FIND(UIImageButton, pCutButton, window, "UIImageButton", "cut");
    LUAGLUE_FIND(UIImageButton, pCollectButton, window, "UIImageButton", "collect");
    UIImageButton* const buttons[] = {pFindButton, pGrubButton, pCutButton, pCollectButton};
    // All four buttons are required, which lets the loops below use them without further null
    // tests.
    for (UIImageButton* button : buttons)
        if (!button)
            return;
    for (size_t i = 0; i < std::size(buttons); ++i)
        buttons[i]->SetShow(info->GetLearnedSkill(kLootingGatherSkills[i]) != nullptr);
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    if (!world)
        return;
    const int32_t typeId = world->GetObjectTypeId(static_cast<uint64_t>(*info->GetSelectedObjectId()));
    const SActivePropInfo* prop = info->GetActivePropTable().Find(typeId);
    if (!prop)
        return;
    // Only disables. A button whose action is not 0 keeps the state it had on entry.
    for (size_t i = 0; i < std::size(buttons); ++i)
        if (prop->*kLootingGatherActions[i] == 0)
            buttons[i]->Enable(false);
}
} // namespace LuaGlue
