// The item-making and material-processing packets: the making information, the cast and the
// result of a make; the processing list with its expected results, its cast and its result.
#include "client/net/SeparateHandler.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"
#include "client/ui/core/UIManager.h"

namespace
{

constexpr int32_t MAKING_STATUS_CASTING = 29;
constexpr int32_t MAKING_REPEAT_MOTION = 10;
constexpr int32_t MAKING_FLAG_ITEM = 1;
constexpr int32_t MAKING_FLAG_STUFF = 0;
constexpr uint32_t MAKING_RESULT_RECORDS = 16;
constexpr uint32_t MAKING_RESULT_RECORD_SIZE = 16;
constexpr uint32_t MAKING_RESULT_COUNT = 5;

void MakingSend(int32_t uiid, int32_t eventId)
{
    if (UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        ui->SendEvent(uiid, eventId);
}

// While a making window is open the job cannot change.
void MakingLockJob(CGameInfo* info)
{
    info->SetCanChangeJob(0);
    MakingSend(UIID_STATE, EVENT_JOB_CHANGE_STATE);
}

// The cast bar of the player's own making; a cast of no time would divide the bar's progress by
// zero, so the server's 0 is reported and shows no bar.
bool MakingCastTimeUsable(int32_t castingTime)
{
    if (castingTime > 0)
        return true;
    SERVER_INPUT_REPORT("making cast of %d ms shows no casting bar", castingTime);
    return false;
}

// 563 and 565: the processing values, the item put in or taken out, the five expected results.
void MakingApplyList(const uint8_t* packet, bool add)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->SetStuffMakeInfo(ReadLEI32(packet + 2), ReadLE16(packet + 14), ReadLEI32(packet + 6), ReadLEI32(packet + 10));
    const int32_t serial = ReadLEI32(packet + 96);
    const int32_t count = ReadLEI32(packet + 104);
    if (add)
        info->AddStuffItem(serial, count);
    else
        info->RemoveStuffItem(serial, count);
    info->ClearStuffResults();
    for (uint32_t i = 0; i < MAKING_RESULT_COUNT; ++i)
    {
        const uint8_t* r = packet + MAKING_RESULT_RECORDS + i * MAKING_RESULT_RECORD_SIZE;
        const int32_t typeId = ReadLEI32(r);
        const int32_t resultCount = ReadLEI32(r + 8);
        if (add)
            DebugTrace("sc_stuff_make_add_list_success %d %d", typeId, resultCount);
        else
            DebugTrace("sc_stuff_make_delete_list_success %d %d", typeId, resultCount);
        info->AddStuffResult(typeId, resultCount);
    }
    MakingSend(UIID_STUFF_MAKE, EVENT_SELECT_REFRESH);
}

bool MakingIsPlayer(uint64_t objectId)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr && info->GetPlayerId() == objectId;
}

// The cast of a making: maker id at 2, skill at 10, cast time at 14. The player's own cast
// starts the cast bar and closes the window's choices; every maker shows the cast. An item
// making's byte 18 tells the next make of a repeated making, which restarts the bar with the
// making motion.
void MakingCast(const uint8_t* packet, int32_t uiid, int32_t flag, bool repeats)
{
    const uint64_t makerId = ReadId64(packet + 2);
    const int32_t skillId = ReadLEI32(packet + 10);
    const int32_t castingTime = ReadLEI32(packet + 14);
    CGameWorld* world = ProxyGameWorld();
    CGameInfo* info = ProxyGameInfo();
    if (world == nullptr || info == nullptr)
        return;
    if (MakingIsPlayer(makerId))
    {
        world->ShowLevelUpEffect(makerId, MAKING_STATUS_CASTING);
        if (MakingCastTimeUsable(castingTime))
        {
            if (repeats && packet[18] != 0)
            {
                info->SetCastingAttr(MAKING_REPEAT_MOTION);
                info->SetCastingTime(castingTime);
            }
            else
                info->SetCastingSkill(skillId, castingTime);
        }
        MakingSend(uiid, EVENT_MAKE_SELECT_UNABLE);
    }
    world->ShowMakingCast(makerId, flag, skillId);
}

} // namespace

// ---- item making

void CSeparateHandler::sc_item_make_update_report(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t skillId = ReadLEI32(packet + 2);
    info->SetItemMakeRepeatCount(1);
    info->SetItemMakeInfo(skillId, ReadLE16(packet + 18), ReadLEI32(packet + 6), ReadLEI32(packet + 14),
                          ReadLEI32(packet + 20), ReadLEI32(packet + 24), ReadLEI32(packet + 28),
                          ReadLEI32(packet + 32));
    DebugTrace("sc_item_make_update_report %d", skillId);
    MakingSend(UIID_ITEM_MAKE, EVENT_SELECT_REFRESH);
    MakingLockJob(info);
}

void CSeparateHandler::sc_item_make_casting(const uint8_t* packet, uint32_t)
{
    MakingCast(packet, UIID_ITEM_MAKE, MAKING_FLAG_ITEM, true);
}

void CSeparateHandler::sc_item_make_finish(const uint8_t* packet, uint32_t)
{
    DebugTrace("PACKET_SC_ITEM_MAKE_FINISH");
    GameProxyApplyItemMakeResult(ReadId64(packet + 3), ReadLE16(packet + 13), packet[2], ReadLEI32(packet + 15));
}

// ---- material processing

void CSeparateHandler::sc_stuff_make_ready_success(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ClearStuffItems();
    info->ClearStuffResults();
    info->SetStuffMakeInfo(ReadLEI32(packet + 2), 0, 0, 0);
    MakingSend(UIID_STUFF_MAKE, EVENT_SELECT_REFRESH);
    MakingSend(UIID_INVENTORY, EVENT_CHECK_STUFF);
    MakingLockJob(info);
}

void CSeparateHandler::sc_stuff_make_add_list_success(const uint8_t* packet, uint32_t)
{
    MakingApplyList(packet, true);
}

void CSeparateHandler::sc_stuff_make_delete_list_success(const uint8_t* packet, uint32_t)
{
    MakingApplyList(packet, false);
}

void CSeparateHandler::sc_stuff_make_casting(const uint8_t* packet, uint32_t)
{
    MakingCast(packet, UIID_STUFF_MAKE, MAKING_FLAG_STUFF, false);
}

void CSeparateHandler::sc_stuff_make_finish(const uint8_t* packet, uint32_t)
{
    DebugTrace("PACKET_SC_STUFF_MAKE_FINISH");
    GameProxyApplyStuffMakeResult(ReadId64(packet + 3), ReadLE16(packet + 13), packet[2]);
}
