// The target window's, the item-count and deletion windows' and the status buttons' script
// functions.
#include "client/script/LuaGlueTarget.h"

#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/script/LuaGlueBuff.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/BuffInfo.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <string>

namespace
{
constexpr int32_t kTargetEventUpdateTab = 19;
constexpr int32_t kTargetDeleteWindow = UIID_ITEM_DEL_SELECT;

CGameInfo* TargetInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

UIManager* TargetUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void TargetSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

uint64_t TargetSelected(CGameInfo* info)
{
    return static_cast<uint64_t>(*info->GetSelectedObjectId());
}

// A player character in sight that the game state holds a record of.
bool TargetIsKnownPc(CGameInfo* info)
{
    const uint64_t target = TargetSelected(info);
    CGameWorld* world = CGameWorld::Get();
    return world && world->GetObjectType(target) == OBJECT_KIND_PC &&
           info->FindSightCharacter(static_cast<int64_t>(target));
}

void TargetOpenAtMouse(UIManager* ui, int32_t uiid)
{
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenWindow(uiid, x, y);
}
} // namespace

namespace LuaGlue
{
void UpdateTarget(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* pBufSet = LuaGlueFindControl<UIBufIconSet>(window, "UIBufIconSet", "buff");
    KASSERT(pBufSet);
    auto* pDeBufSet = LuaGlueFindControl<UIBufIconSet>(window, "UIBufIconSet", "debuff");
    KASSERT(pDeBufSet);
    CGameInfo* info = TargetInfo();
    if (!pBufSet || !pDeBufSet || !info)
        return;
    std::deque<SBuffState> buffs;
    const auto& all = info->GetObjectBuffs();
    if (auto it = all.find(static_cast<int64_t>(TargetSelected(info))); it != all.end())
        buffs = it->second;
    const uint32_t now = static_cast<uint32_t>(timeGetTime());
    pBufSet->ClearSeen();
    pDeBufSet->ClearSeen();
    for (const SBuffState& buff : buffs)
    {
        const SBuffInfo* record = info->GetBuff(buff.buffTypeId);
        const double left = LuaGlueBuffSecondsLeft(buff, now);
        // A buff that has ended is left unseen, so its icon goes.
        if (!record || left <= 0.0)
            continue;
        const int32_t level = buff.extraValue;
        const bool listed = level >= 0 && level < static_cast<int32_t>(record->detailList.size());
        if (!listed)
            LuaGlueReportOnce("UpdateTarget level " + std::to_string(buff.buffTypeId) + " " + std::to_string(level),
                              "UpdateTarget: a buff level without a detail text");
        const char* detail = listed ? info->GetBuffDetail(buff.buffTypeId, level) : "";
        UIBufIconSet* set = record->buffType == 1 ? pDeBufSet : pBufSet;
        set->SetBuff(record->smallImageName.c_str(), detail, buff.instanceId, left, 1);
    }
    pBufSet->RemoveUnseen();
    pDeBufSet->RemoveUnseen();
}

void TargetUISubMenu(UILuaObject*)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    CGameWorld* world = CGameWorld::Get();
    if (!info || !ui || !world || world->GetObjectType(TargetSelected(info)) != OBJECT_KIND_PC)
        return;
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenSubmenu(x, y, 2);
}

int32_t uiTarget_GetGage()
{
    CGameInfo* info = TargetInfo();
    return info && TargetIsKnownPc(info) ? GetTargetMp() : 0;
}

int32_t uiTarget_GetMaxGage()
{
    CGameInfo* info = TargetInfo();
    return info && TargetIsKnownPc(info) ? GetTargetMaxMp() : 0;
}

int32_t GetDragItemMaxCount()
{
    UIManager* ui = TargetUi();
    return ui ? ui->GetDragInfo()->count : 0;
}

void DropSelectItemCount(int32_t count)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (count < 1 || !info || !ui)
        return;
    const SDragInfo drag = *ui->GetDragInfo();
    switch (drag.kind)
    {
    case 0:
        if (drag.pendingKind == 0)
        {
            info->SetDropItemCount(count);
            TargetOpenAtMouse(ui, kTargetDeleteWindow);
        }
        else if (drag.pendingKind == 4)
            TargetSend(861, drag.extra[2], count);
        break;
    case 4:
        if (drag.pendingKind == 0)
            TargetSend(856, drag.typeId, count);
        break;
    case 5: TargetSend(808, drag.extra[2], count); break;
    case 6: {
        SLootRequest loot;
        loot.serial = static_cast<uint32_t>(drag.extra[2]);
        loot.count = count;
        TargetSend(704, reinterpret_cast<intptr_t>(&loot), info->GetPendingLootSlot());
        break;
    }
    case 7: {
        // Into the processing list: never more than the inventory stack holds.
        const SItemData* inventory = info->GetInventoryItem(drag.extra[2]);
        const SItemData* entry = info->FindStuffItem(drag.extra[2]);
        if (!inventory || !entry || int64_t(inventory->count) >= int64_t(entry->count) + count)
            TargetSend(562, drag.extra[2], count);
        break;
    }
    case 8:
        // The attachment waiting in the send window takes the count chosen.
        if (SItemData* pending = info->GetSendPostItem(); pending->typeId != 0)
        {
            pending->count = count;
            pending->stackFlag = count > 1 ? 1 : 0;
            ui->SendEvent(UIID_SEND_POST, 57);
        }
        break;
    case 13:
        info->SetDropItemCount(count);
        TargetOpenAtMouse(ui, kTargetDeleteWindow);
        break;
    default: break;
    }
}

void ItemCountCheck(UILuaObject* frame)
{
    UIManager* ui = TargetUi();
    if (!ui)
        return;
    const int32_t count = ui->GetDragInfo()->count;
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetInputLimit(count);
    auto* pEditCount =
        LuaGlueFindControl<UISingleLineEditControl>(LuaGlueWindowOf(frame), "UISingleLineEditControl", "line");
    KASSERT(pEditCount);
    if (pEditCount)
        pEditCount->SetText(std::to_string(count).c_str());
}

void uiItemDelSelect_Init(UILuaObject* frame)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (!info || !ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    const SItemData* item = nullptr;
    if (drag.kind == 0)
        item = info->GetInventoryItem(drag.extra[2]);
    else if (drag.kind == 13)
        item = info->GetBankItem(drag.extra[2]);
    auto* pText = LuaGlueFindControl<UIStaticTextMultilineNoScroll>(LuaGlueWindowOf(frame),
                                                                    "UIStaticTextMultilineNoScroll", "diallog_texts");
    KASSERT(pText);
    if (!item || !pText)
        return;
    std::string storage;
    const char* format = GetStringText(GetSystemTextStringId(136), storage);
    // The text of the data is never a format: its mark takes the item's name by position.
    pText->SetText(LuaGlueFillText(format, {item->name}).c_str());
}

void ItemDel()
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (!info || !ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    if (drag.kind != 0 && drag.kind != 13)
        return;
    SSlotRef slot;
    slot.kind = drag.kind == 0 ? 0 : 1;
    slot.slot = static_cast<uint32_t>(drag.extra[2]);
    TargetSend(609, reinterpret_cast<intptr_t>(&slot), info->GetDropItemCount());
}

void StatusButtonClick()
{
    if (UIManager* ui = TargetUi())
    {
        ui->ShowWindow(UIID_CHAR, true);
        ui->SendEvent(UIID_CHAR, kTargetEventUpdateTab);
    }
}

void uiCombatButton_ButtonClick()
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (info && ui && info->GetCombatJob() != 0)
        ui->ShowWindow(UIID_SKILL, true);
}

void uiLifeButton_ButtonClick()
{
    if (UIManager* ui = TargetUi())
        ui->ShowWindow(UIID_SKILL, true);
}
} // namespace LuaGlue
