// The game proxy of continuous effects (buffs) and of the results of item making and material
// processing.
#include "client/net/GameProxy.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/net/PacketBytes.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIManager.h"
#include "common/PacketIds.h"

namespace
{

// Effects from the buff list ask for slots counted up from here: record 0 asks for 100, record 3
// for 103.
constexpr int32_t EFFECTS_LIST_FIRST_SLOT = 100;
constexpr int32_t EFFECTS_MAKING_CAST_SLOT = 11;
// Two sets of ids for one outcome: the status ids go to ShowLevelUpEffect and only for the player,
// the event ids to PlayEventEffect for any maker.
constexpr int32_t EFFECTS_STATUS_SUCCESS = 31;
constexpr int32_t EFFECTS_STATUS_FAILURE = 30;
constexpr int32_t EFFECTS_EVENT_SUCCESS = 9;
constexpr int32_t EFFECTS_EVENT_FAILURE = 8;

UIManager* EffectsUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void EffectsBuffWindows()
{
    UIManager::SendEventIfCreated(UIID_BUFF, EVENT_INVALIDATE);
    UIManager::SendEventIfCreated(UIID_DEBUFF, EVENT_INVALIDATE);
}

// Without game info the answer is false, so nobody is taken for the player.
bool EffectsIsPlayer(uint64_t objectId)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr && info->GetPlayerId() == objectId;
}

void EffectsSendPacket(int type, uint32_t value)
{
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(type, static_cast<intptr_t>(value));
}

} // namespace

void GameProxyInsertBuff(uint64_t objectId, int32_t buffValue, int32_t buffTypeId, int32_t duration, uint16_t value)
{
    CGameInfo* info = ProxyGameInfo();
    CGameWorld* world = ProxyGameWorld();
    if (info == nullptr || world == nullptr)
        return;
    // A type the buff table lacks is reported once by the game state and not kept.
    const int64_t id = static_cast<int64_t>(objectId);
    if (EffectsIsPlayer(objectId))
    {
        // RemoveBuff gives back the effect slot of the old buff of this type, and that effect is
        // taken off first. A renewed buff so replaces its predecessor instead of showing twice.
        world->RemoveObjectEffect(id, info->RemoveBuff(buffTypeId));
        const int32_t slot = world->ShowBuffEffect(objectId, buffTypeId, info->GetNextBuffSlot());
        // The slot kept is the one ShowBuffEffect returned, not the one asked for, because a later
        // removal uses it to find the effect.
        info->AddBuff(buffTypeId, buffValue, duration, slot, value);
        EffectsBuffWindows();
        return;
    }
    // The same steps for another object, with its buffs kept under its id. The buff windows are
    // not told, as they are refreshed only for changes to the player's own buffs.
    world->RemoveObjectEffect(id, info->RemoveObjectBuffByType(id, buffTypeId));
    const int32_t slot = world->ShowBuffEffect(objectId, buffTypeId, info->GetNextObjectBuffSlot(id));
    info->AddObjectBuff(id, buffTypeId, buffValue, duration, slot, value);
}

void GameProxyRemoveBuff(uint64_t objectId, int32_t buffValue)
{
    CGameInfo* info = ProxyGameInfo();
    CGameWorld* world = ProxyGameWorld();
    if (info == nullptr || world == nullptr)
        return;
    const int64_t id = static_cast<int64_t>(objectId);
    if (!EffectsIsPlayer(objectId))
    {
        world->RemoveObjectEffect(id, info->RemoveObjectBuff(id, buffValue));
        return;
    }
    // The player's buffs are kept by type; the server names the buff by its value.
    const int32_t buffTypeId = info->GetBuffSlot(buffValue);
    if (buffTypeId == -1)
        return;
    world->NotifyBuffRemoved(objectId, buffTypeId);
    // The effect slot is known only from the buff entry, so the entry is removed first and the
    // effect after it.
    const int32_t slot = info->RemoveBuff(buffTypeId);
    PrintConsole("sc_remove_def %d", slot);
    world->RemoveObjectEffect(id, slot);
    EffectsBuffWindows();
}

void GameProxySetBuffList(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    CGameWorld* world = ProxyGameWorld();
    if (info == nullptr || world == nullptr)
        return;
    const uint64_t player = info->GetPlayerId();
    for (uint32_t i = 0; i < count; ++i)
    {
        // records must hold count records of BUFF_RECORD_SIZE bytes. The buff value is at offset
        // 0, the type at 4, a 16-bit value at 8 and the duration at 12; bytes 10 and 11 are not
        // read.
        const uint8_t* r = records + size_t(i) * BUFF_RECORD_SIZE;
        const int32_t buffValue = static_cast<int32_t>(ReadLE32(r));
        const int32_t buffTypeId = static_cast<int32_t>(ReadLE32(r + 4));
        const uint16_t value = ReadLE16(r + 8);
        const int32_t duration = static_cast<int32_t>(ReadLE32(r + 12));
        const int32_t slot =
            world->ShowBuffEffect(player, buffTypeId, EFFECTS_LIST_FIRST_SLOT + static_cast<int32_t>(i));
        PrintConsole("sc_def_list %d", slot);
        info->AddBuff(buffTypeId, buffValue, duration, slot, value);
    }
    // One refresh after the loop covers the whole list; with a count of 0 the windows are still
    // told.
    EffectsBuffWindows();
}

namespace
{

// The server's result codes reduced to what the client does about them, shared by item making and
// material processing.
enum EMakeOutcome
{
    MAKE_OUTCOME_SUCCESS,
    MAKE_OUTCOME_FAILURE,
    MAKE_OUTCOME_STOPPED,
    MAKE_OUTCOME_KEEP_POSE,
    MAKE_OUTCOME_NONE,
};

// An unknown code becomes MAKE_OUTCOME_NONE. The callers have then already removed the casting
// effect and do nothing more.
EMakeOutcome MakeOutcomeOf(uint8_t result)
{
    switch (result)
    {
    case 0: return MAKE_OUTCOME_SUCCESS;
    case 1:
    case 5:
    case 6: return MAKE_OUTCOME_FAILURE;
    case 2:
    case 3: return MAKE_OUTCOME_STOPPED;
    case 4: return MAKE_OUTCOME_KEEP_POSE;
    default: return MAKE_OUTCOME_NONE;
    }
}

// The end of a made or failed item: the status message on the player, the event effect and
// the end of the making pose on the maker.
void MakeFinishMaker(CGameWorld* world, uint64_t makerId, bool success)
{
    world->PlayEventEffect(makerId, success ? EFFECTS_EVENT_SUCCESS : EFFECTS_EVENT_FAILURE, 3, 1);
    world->ShowMakingResult(makerId, false);
}

// With 4 items left the repeat count becomes 4 and no packet is sent. At 0 the count goes back to
// 1 and the server is asked to prepare the current making again. In both cases the window is told
// that selecting is possible.
void MakeRemainingCount(CGameInfo* info, int32_t remaining)
{
    if (remaining != 0)
    {
        info->SetItemMakeRepeatCount(remaining);
        UIManager::SendEventIfCreated(UIID_ITEM_MAKE, EVENT_SELECT_REFRESH);
    }
    else
    {
        info->SetItemMakeRepeatCount(1);
        EffectsSendPacket(PACKET_CS_PREPARE_MAKING, info->GetCurrentMakingId());
    }
    UIManager::SendEventIfCreated(UIID_ITEM_MAKE, EVENT_MAKE_SELECT_ABLE);
}

// A stopped making or processing: the player's cast bar and window close and a job change is
// allowed again.
void MakeStopped(CGameInfo* info, int32_t window)
{
    info->CloseCastingBar();
    // Item making and material processing each have their own refresh state, and window decides
    // which one is reset. Only these two windows are passed in.
    if (window == UIID_ITEM_MAKE)
        info->SetItemMakeRefresh(0);
    else
        info->SetStuffMakeRefresh(false);
    if (UIManager* ui = EffectsUi())
        ui->CloseWindow(window);
    // Only material processing gives the inventory its items back, so stopped item making skips
    // this event.
    if (window == UIID_STUFF_MAKE)
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_RESET_ITEM_ENABLE);
    // Set before the event, so that the state window finds the job change already allowed when it
    // updates.
    info->SetCanChangeJob(1);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_JOB_CHANGE_STATE);
}

} // namespace

void GameProxyApplyItemMakeResult(uint64_t makerId, int32_t lp, uint8_t result, int32_t remaining)
{
    CGameInfo* info = ProxyGameInfo();
    CGameWorld* world = ProxyGameWorld();
    if (info == nullptr || world == nullptr)
        return;
    // The casting effect goes for any maker and any result code, before the outcome is looked at.
    world->RemoveObjectEffect(static_cast<int64_t>(makerId), EFFECTS_MAKING_CAST_SLOT);
    const bool player = EffectsIsPlayer(makerId);
    const EMakeOutcome outcome = MakeOutcomeOf(result);
    switch (outcome)
    {
    case MAKE_OUTCOME_SUCCESS:
    case MAKE_OUTCOME_FAILURE:
        if (player)
        {
            // A failed attempt also sets LP, since the server sends the value with both outcomes.
            // LP, status message and repeat count concern only the player; other makers get just
            // the effect and the end of their pose.
            info->ChangePlayerLp(lp, true);
            world->ShowLevelUpEffect(makerId,
                                     outcome == MAKE_OUTCOME_SUCCESS ? EFFECTS_STATUS_SUCCESS : EFFECTS_STATUS_FAILURE);
            MakeRemainingCount(info, remaining);
        }
        MakeFinishMaker(world, makerId, outcome == MAKE_OUTCOME_SUCCESS);
        break;
    case MAKE_OUTCOME_STOPPED:
        if (player)
            MakeStopped(info, UIID_ITEM_MAKE);
        // True here and for MAKE_OUTCOME_KEEP_POSE, while MakeFinishMaker passes false after a
        // success or a failure.
        world->ShowMakingResult(makerId, true);
        break;
    case MAKE_OUTCOME_KEEP_POSE: world->ShowMakingResult(makerId, true); break;
    case MAKE_OUTCOME_NONE: break;
    }
}

void GameProxyApplyStuffMakeResult(uint64_t makerId, int32_t lp, uint8_t result)
{
    CGameInfo* info = ProxyGameInfo();
    CGameWorld* world = ProxyGameWorld();
    if (info == nullptr || world == nullptr)
        return;
    world->RemoveObjectEffect(static_cast<int64_t>(makerId), EFFECTS_MAKING_CAST_SLOT);
    PrintConsole("OnPacketStuffMakingFinish %d ", result);
    const bool player = EffectsIsPlayer(makerId);
    const EMakeOutcome outcome = MakeOutcomeOf(result);
    switch (outcome)
    {
    case MAKE_OUTCOME_SUCCESS:
    case MAKE_OUTCOME_FAILURE:
        if (player)
        {
            world->ShowLevelUpEffect(makerId,
                                     outcome == MAKE_OUTCOME_SUCCESS ? EFFECTS_STATUS_SUCCESS : EFFECTS_STATUS_FAILURE);
            info->ChangePlayerLp(lp, true);
            // Processing has no repeat count: after each success or failure the client at once
            // asks to prepare the current processing again, where item making does so only when
            // nothing remains.
            EffectsSendPacket(PACKET_CS_PREPARE_PROCESSING, info->GetCurrentProcessingId());
            UIManager::SendEventIfCreated(UIID_STUFF_MAKE, EVENT_MAKE_SELECT_ABLE);
        }
        MakeFinishMaker(world, makerId, outcome == MAKE_OUTCOME_SUCCESS);
        break;
    case MAKE_OUTCOME_STOPPED:
        if (player)
        {
            MakeStopped(info, UIID_STUFF_MAKE);
            world->ShowMakingResult(makerId, true);
        }
        break;
    case MAKE_OUTCOME_KEEP_POSE: world->ShowMakingResult(makerId, true); break;
    case MAKE_OUTCOME_NONE: break;
    }
}
