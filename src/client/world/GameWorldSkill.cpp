// The lists of skill and item results the server sends: each record names a target and what
// happened to it (hit points, mana, life points, looting, a buff added or removed, a mount, a
// reaction). The list is server input: every record is read within the bytes given.
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

namespace
{
enum EApplyResultKind
{
    APPLY_RESULT_UPDATE_HP = 0,
    APPLY_RESULT_UPDATE_MP = 1,
    APPLY_RESULT_UPDATE_LP = 2,
    APPLY_RESULT_START_LOOTING = 3,
    APPLY_RESULT_INSERT_DEF = 4,
    APPLY_RESULT_SET_VEHICLE = 5,
    APPLY_RESULT_REMOVE_DEF = 6,
    APPLY_RESULT_FIRST_REACTION = 7,
    APPLY_RESULT_LAST_REACTION = 12,
};
// A list holds less than this many bytes.
constexpr uint32_t APPLY_RESULT_LIST_LIMIT = 10240;
// The reaction each of the kinds 7 to 12 plays on the target.
constexpr int32_t APPLY_RESULT_REACTIONS[] = {3, 4, 3, 3, 6, 5};
constexpr int32_t APPLY_RESULT_CASTING_EFFECT = 8;
constexpr int PACKET_SELECT_AND_LOOT = 701;

// The record's size by its kind; 0 for a kind that has none.
uint32_t ApplyResultRecordSize(uint8_t kind)
{
    switch (kind)
    {
    case APPLY_RESULT_UPDATE_HP:
    case APPLY_RESULT_UPDATE_MP:
    case APPLY_RESULT_UPDATE_LP:
    case APPLY_RESULT_SET_VEHICLE:
    case APPLY_RESULT_REMOVE_DEF: return 24;
    case APPLY_RESULT_INSERT_DEF: return 32;
    default:
        return kind == APPLY_RESULT_START_LOOTING ||
                       (kind >= APPLY_RESULT_FIRST_REACTION && kind <= APPLY_RESULT_LAST_REACTION)
                   ? 16
                   : 0;
    }
}

uint32_t ApplyResultRead32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

CGameWorld::SApplyResult ApplyResultRead(const uint8_t* record, uint32_t size)
{
    CGameWorld::SApplyResult result;
    result.kind = record[0];
    result.targetId = static_cast<uint64_t>(ApplyResultRead32(record + 8)) |
                      static_cast<uint64_t>(ApplyResultRead32(record + 12)) << 32;
    if (size >= 24)
    {
        result.value = static_cast<int32_t>(ApplyResultRead32(record + 16));
        result.critical = record[20];
    }
    if (size >= 32)
    {
        result.buffTypeId = static_cast<int32_t>(ApplyResultRead32(record + 20));
        result.buffValue16 = static_cast<int16_t>(record[24] | record[25] << 8);
        result.buffValue2 = static_cast<int32_t>(ApplyResultRead32(record + 28));
    }
    return result;
}

CGameInfo* ApplyResultGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}
} // namespace

void CGameWorld::ApplySkillResultsOnObject(uint64_t userId, int32_t skillId, uint32_t varSize, const uint8_t* records)
{
    RecordCall("ApplySkillResultsOnObject", userId, {skillId, varSize});
    ApplySkillResults(userId, skillId, varSize, records, false);
}

void CGameWorld::ApplySkillResultsAtPosition(uint64_t userId, int32_t skillId, uint32_t varSize, const uint8_t* records)
{
    RecordCall("ApplySkillResultsAtPosition", userId, {skillId, varSize});
    ApplySkillResults(userId, skillId, varSize, records, true);
}

void CGameWorld::ApplySkillResults(uint64_t casterId, int32_t skillId, uint32_t varSize, const uint8_t* records,
                                   bool atPosition)
{
    if (FindGameObject(casterId) == nullptr || records == nullptr)
        return;
    if (varSize >= APPLY_RESULT_LIST_LIMIT)
        DebugTrace("APPLY_RESULT: a list of %u bytes (less than %u expected)", varSize, APPLY_RESULT_LIST_LIMIT);
    int32_t hitIndex = 0;
    uint32_t offset = 0;
    while (offset < varSize)
    {
        const uint8_t kind = records[offset];
        const uint32_t size = ApplyResultRecordSize(kind);
        if (size == 0)
        {
            DebugTrace("여기에 걸릴경우 type별 추가코드를 작성해야함 (APPLY_RESULT kind %d)", kind);
            return;
        }
        if (size > varSize - offset)
        {
            DebugTrace("APPLY_RESULT: record of kind %d cut (%u of %u bytes)", kind, varSize - offset, size);
            return;
        }
        const SApplyResult result = ApplyResultRead(records + offset, size);
        offset += size;
        // A target out of sight: this record has nothing to show; the rest of the list still may.
        if (FindGameObject(result.targetId) == nullptr)
            continue;
        ApplyResult(casterId, skillId, result, atPosition, hitIndex);
    }
}

void CGameWorld::ApplyResult(uint64_t casterId, int32_t skillId, const SApplyResult& result, bool atPosition,
                             int32_t& hitIndex)
{
    const uint64_t target = result.targetId;
    if (!atPosition)
        SendMessageToObject(casterId, ENTM_LAUNCH_SKILL, static_cast<int64_t>(target), skillId);
    switch (result.kind)
    {
    case APPLY_RESULT_UPDATE_HP:
        PrintConsole("%s", atPosition ? "skill APPLY_RESULT::UPDATE_HP1" : "skill APPLY_RESULT::UPDATE_HP");
        ApplyResultHp(casterId, skillId, result, atPosition, hitIndex);
        if (!atPosition)
            ++hitIndex;
        break;
    case APPLY_RESULT_UPDATE_MP:
    case APPLY_RESULT_UPDATE_LP:
        if (atPosition)
            break;
        if (result.value > 0)
            SendMessageToObject(casterId, ENTM_SKILL_EFFECT, skillId, result.value);
        else
            SendMessageToObject(casterId, ENTM_SKILL_HIT, -static_cast<int64_t>(result.value), hitIndex);
        if (IsPlayer(target))
            if (CGameInfo* info = ApplyResultGameInfo())
            {
                if (result.kind == APPLY_RESULT_UPDATE_MP)
                    info->ChangePlayerMp(result.value, false);
                else
                    info->ChangePlayerLp(result.value, false);
            }
        break;
    case APPLY_RESULT_START_LOOTING:
        if (atPosition)
            SendMessageToObject(target, ENTM_FALL_OR_STAND);
        else
            SendMessageToObject(casterId, ENTM_STOP_EFFECTS, APPLY_RESULT_CASTING_EFFECT, 1);
        if (IsPlayer(atPosition ? target : casterId) && CNetworkMgr::Exists())
        {
            uint64_t id = target;
            CNetworkMgr::Get()->SendPacket(PACKET_SELECT_AND_LOOT, reinterpret_cast<intptr_t>(&id));
        }
        break;
    case APPLY_RESULT_INSERT_DEF: ApplyResultInsertBuff(result); break;
    case APPLY_RESULT_SET_VEHICLE: SendMessageToObject(atPosition ? target : casterId, ENTM_MOUNT, result.value); break;
    case APPLY_RESULT_REMOVE_DEF: ApplyResultRemoveBuff(result); break;
    default:
        SendMessageToObject(target, ENTM_HIT_NUMBER_ONLY,
                            APPLY_RESULT_REACTIONS[result.kind - APPLY_RESULT_FIRST_REACTION]);
        break;
    }
}

void CGameWorld::ApplyResultHp(uint64_t casterId, int32_t skillId, const SApplyResult& result, bool atPosition,
                               int32_t hitIndex)
{
    const uint64_t target = result.targetId;
    if (atPosition)
    {
        if (result.value > 0)
            SendMessageToObject(target, ENTM_HEALED_BY_SKILL, result.value, skillId);
        else
            SendMessageToObject(target, ENTM_DAMAGED_BY_SKILL, -static_cast<int64_t>(result.value), skillId);
    }
    else if (result.value > 0)
    {
        SendMessageToObject(casterId, ENTM_SKILL_EFFECT, skillId, result.value);
    }
    else
    {
        // A heal of 0 is damage 0; the hit index counts the hit-point records before this one.
        SendMessageToObject(casterId, ENTM_SKILL_HIT, -static_cast<int64_t>(result.value), hitIndex);
    }
    CGameInfo* info = ApplyResultGameInfo();
    if (!info)
        return;
    if (IsPlayer(target))
        info->ChangePlayerHp(result.value, false);
    else
        info->ChangeObjectHp(static_cast<int64_t>(target), result.value, false);
}

void CGameWorld::ApplyResultInsertBuff(const SApplyResult& result)
{
    CGameInfo* info = ApplyResultGameInfo();
    if (!info)
        return;
    const int64_t target = static_cast<int64_t>(result.targetId);
    // A buff of the type the target has is replaced, its effect with it.
    if (IsPlayer(result.targetId))
    {
        RemoveObjectEffect(target, info->RemoveBuff(result.buffTypeId));
        const int32_t slot = AttachBuffEffect(target, result.buffTypeId, info->GetNextBuffSlot());
        info->AddBuff(result.buffTypeId, result.value, result.buffValue2, slot, result.buffValue16);
        return;
    }
    RemoveObjectEffect(target, info->RemoveObjectBuffByType(target, result.buffTypeId));
    PrintConsole("APPLY_RESULT::INSERT_DEF %d", result.buffTypeId);
    const int32_t slot = AttachBuffEffect(target, result.buffTypeId, info->GetNextObjectBuffSlot(target));
    info->AddObjectBuff(target, result.buffTypeId, result.value, result.buffValue2, slot, result.buffValue16);
}

void CGameWorld::ApplyResultRemoveBuff(const SApplyResult& result)
{
    CGameInfo* info = ApplyResultGameInfo();
    if (!info)
        return;
    const int64_t target = static_cast<int64_t>(result.targetId);
    const int32_t instanceId = result.value;
    // The state goes off by the buff's own type, looked up on the target that has it.
    if (IsPlayer(result.targetId))
    {
        const int32_t buffTypeId = info->GetBuffSlot(instanceId);
        if (buffTypeId < 0)
            return;
        NotifyBuffRemoved(result.targetId, buffTypeId);
        RemoveObjectEffect(target, info->RemoveBuff(buffTypeId));
        return;
    }
    const int32_t buffTypeId = info->GetObjectBuffType(target, instanceId);
    if (buffTypeId != 0)
        NotifyBuffRemoved(result.targetId, buffTypeId);
    RemoveObjectEffect(target, info->RemoveObjectBuff(target, instanceId));
}
