// The lists of skill and item results the server sends: each record names a target and what
// happened to it (hit points, mana, life points, looting, a buff added or removed, a mount, a
// reaction). The list is server input: every record is read within the bytes given.
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>

namespace
{
// Walks a byte list of skill results and turns its records into entity messages, game info changes
// and window refreshes. Two entry methods note the call and say whether the skill was used on an
// object or at a position; ApplySkillResults then sizes, bounds and reads each record, and
// ApplyResult acts on its kind. Hit-point numbers are played by the caster in the first case and
// shown by the target in the second. A hit index that starts at 0 for each list selects the moment
// in the caster's animation for camera shakes and the target window's number.
enum EApplyResultKind
{
    // The values are compared with the first byte of a received record, so they cannot be
    // renumbered on this side alone. Kinds 8 to 11 have no name but count as reactions.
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
    // A size of 0 ends the whole list in ApplySkillResults, since the start of the next record is
    // then unknown. Kind 9 reaches the default and gives 16; kind 13 gives 0.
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

CGameWorld::SApplyResult ApplyResultRead(const uint8_t* record, uint32_t size)
{
    // Nothing is bounded here: the caller must have checked that size bytes are left. A 16-byte
    // record fills only the kind and the target; the other fields keep what SApplyResult starts
    // with.
    CGameWorld::SApplyResult result;
    result.kind = record[0];
    // The id lies in bytes 8 to 15, low half first. The high half is widened before the shift,
    // because shifting a 32-bit value by 32 is undefined. Halves of 5 and 1 give 4294967301.
    result.targetId = static_cast<uint64_t>(ReadLE32(record + 8)) | static_cast<uint64_t>(ReadLE32(record + 12)) << 32;
    if (size >= 24)
    {
        result.value = static_cast<int32_t>(ReadLE32(record + 16));
        // In a 32-byte record this byte is also the lowest one of the buff type, so critical has
        // no meaning for an added buff.
        result.critical = record[20];
    }
    if (size >= 32)
    {
        result.buffTypeId = static_cast<int32_t>(ReadLE32(record + 20));
        // The cast restores the sign: bytes FF FF join to 65535 and become -1. Bytes 26 and 27 are
        // not read.
        result.buffValue16 = static_cast<int16_t>(record[24] | record[25] << 8);
        result.buffValue2 = static_cast<int32_t>(ReadLE32(record + 28));
    }
    return result;
}

CGameInfo* ApplyResultGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// The amount a damage record shows: the value turned positive, the most negative one included.
int32_t ApplyResultDamage(int32_t value)
{
    // -30 gives 30. The lowest int32_t needs 64 bits once negated, 2147483648, and is held to
    // 2147483647. A positive value comes out negative, so the result is of use only where the
    // value is 0 or less.
    return static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(value), INT32_MAX));
}

// The player's buff and debuff windows draw their icons again.
void ApplyResultInvalidateBuffWindows()
{
    if (!UIManager::IsCreated())
        return;
    UIManager::Get()->SendEvent(UIID_BUFF, EVENT_INVALIDATE);
    UIManager::Get()->SendEvent(UIID_DEBUFF, EVENT_INVALIDATE);
}

// The skill hit the caster plays on the target (messages 92 to 94): the skill, the critical
// byte and the number.
SSkillHitRecord ApplyResultSkillHit(int32_t skillId, uint8_t critical, int32_t value)
{
    SSkillHitRecord hit;
    hit.skillId = skillId;
    hit.critical = critical;
    hit.value = value;
    return hit;
}

// What a target hit by a skill used at a position shows itself (messages 96 and 125).
SPcHitRecord ApplyResultTargetHit(int32_t skillId, int32_t value, int32_t hitKind)
{
    SPcHitRecord hit;
    hit.value = value;
    hit.hitKind = hitKind;
    hit.detailId = skillId;
    return hit;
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
    // With the caster out of sight the whole list is dropped, even if its targets are in sight.
    if (FindGameObject(casterId) == nullptr || records == nullptr)
        return;
    // Reaching the limit is only traced; what bounds the loop is varSize.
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
        // offset is below varSize here, so the subtraction cannot wrap. With 40 bytes and offset
        // 24, 16 are left and a 24-byte record is refused. The records before it have already
        // taken effect.
        if (size > varSize - offset)
        {
            DebugTrace("APPLY_RESULT: record of kind %d cut (%u of %u bytes)", kind, varSize - offset, size);
            return;
        }
        const SApplyResult result = ApplyResultRead(records + offset, size);
        // The step must come before the sight test: its continue would otherwise read the same
        // record forever.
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
    CEntity* casterObject = FindServiceTarget(casterId);
    CEntity* targetObject = FindServiceTarget(target);
    if (!atPosition)
    {
        // On an object, each record sends a launch before its own effect, whatever its kind, with
        // no number and not critical. Three records with targets in sight send three launches.
        RecordObjectMessage(casterId, ENTM_LAUNCH_SKILL, static_cast<int64_t>(target), skillId);
        const SSkillHitRecord launch = ApplyResultSkillHit(skillId, 0, 0);
        DeliverToObject(casterId, targetObject, ENTM_LAUNCH_SKILL, EntityRecordArg(launch), 1);
    }
    switch (result.kind)
    {
    case APPLY_RESULT_UPDATE_HP:
        PrintConsole("%s", atPosition ? "skill APPLY_RESULT::UPDATE_HP1" : "skill APPLY_RESULT::UPDATE_HP");
        ApplyResultHp(casterId, skillId, result, atPosition, hitIndex);
        // Counted after the call, so the first hit-point record works with index 0. Other kinds
        // use the index without moving it: hit points, mana, hit points get 0, 1 and 1.
        if (!atPosition)
            ++hitIndex;
        break;
    case APPLY_RESULT_UPDATE_MP:
    case APPLY_RESULT_UPDATE_LP:
        if (atPosition)
            break;
        // Mana and life points share the display of hit points, so a mana loss of 10 is also
        // played by the caster as a hit of 10.
        ApplyResultHp(casterId, skillId, result, atPosition, hitIndex);
        break;
    case APPLY_RESULT_START_LOOTING:
        if (atPosition)
        {
            RecordObjectMessage(target, ENTM_FALL_OR_STAND);
            DeliverToObject(target, this, ENTM_FALL_OR_STAND, 0, 0);
        }
        else
        {
            RecordObjectMessage(casterId, ENTM_STOP_EFFECTS, APPLY_RESULT_CASTING_EFFECT, 1);
            DeliverToObject(casterId, nullptr, ENTM_STOP_EFFECTS, APPLY_RESULT_CASTING_EFFECT, 1);
        }
        // The one who loots is the target at a position and the caster otherwise; the packet goes
        // out only if that is the player.
        if (IsPlayer(atPosition ? target : casterId) && CNetworkMgr::Exists())
        {
            // SendPacket is given the address of this local, which ends with the block, so the id
            // has to be read during the call.
            uint64_t id = target;
            CNetworkMgr::Get()->SendPacket(PACKET_SELECT_AND_LOOT, reinterpret_cast<intptr_t>(&id));
        }
        break;
    case APPLY_RESULT_INSERT_DEF:
        if (!atPosition)
            QueuePlayerSkillShake(casterId, skillId, hitIndex);
        ApplyResultInsertBuff(result);
        break;
    case APPLY_RESULT_SET_VEHICLE: {
        const uint64_t rider = atPosition ? target : casterId;
        RecordObjectMessage(rider, ENTM_MOUNT, result.value);
        DeliverToObject(rider, nullptr, ENTM_MOUNT, result.value, 0);
        break;
    }
    case APPLY_RESULT_REMOVE_DEF:
        QueuePlayerSkillShake(casterId, skillId, hitIndex);
        ApplyResultRemoveBuff(result);
        break;
    default: {
        // Only kinds 7 to 12 get here, because other kinds without a case have size 0 and ended
        // the list. Kind 11 takes entry 4, reaction 6. A new kind given a size but no case would
        // index past the table.
        const int32_t reaction = APPLY_RESULT_REACTIONS[result.kind - APPLY_RESULT_FIRST_REACTION];
        RecordObjectMessage(target, ENTM_HIT_NUMBER_ONLY, reaction);
        DeliverToObject(target, casterObject, ENTM_HIT_NUMBER_ONLY, reaction, 0);
        break;
    }
    }
}

// The number of a hit-point, mana or life-point record; only hit points change here, the other
// two at the caller.
void CGameWorld::ApplyResultHp(uint64_t casterId, int32_t skillId, const SApplyResult& result, bool atPosition,
                               int32_t hitIndex)
{
    const uint64_t target = result.targetId;
    const int32_t damage = ApplyResultDamage(result.value);
    if (atPosition)
    {
        // The target shows the number itself, from the caster.
        CEntity* casterObject = FindServiceTarget(casterId);
        if (result.value > 0)
        {
            RecordObjectMessage(target, ENTM_HEALED_BY_SKILL, result.value, skillId);
            // The record's heal kinds: 5 a heal, 6 a critical one (as the caster's own heals).
            const SPcHitRecord heal = ApplyResultTargetHit(skillId, result.value, result.critical ? 6 : 5);
            DeliverToObject(target, casterObject, ENTM_HEALED_BY_SKILL, EntityRecordArg(heal), 0);
        }
        else
        {
            RecordObjectMessage(target, ENTM_DAMAGED_BY_SKILL, damage, skillId);
            // A value of 0 or less lands here, so a 0 shows as damage 0. Hit kind 3 is a critical
            // hit, 2 an ordinary one.
            const SPcHitRecord hit = ApplyResultTargetHit(skillId, damage, result.critical ? 3 : 2);
            DeliverToObject(target, casterObject, ENTM_DAMAGED_BY_SKILL, EntityRecordArg(hit), 0);
        }
    }
    else
    {
        // The caster plays the hit on the target. A heal of 0 is damage 0; the hit index counts
        // the hit-point records before this one.
        CEntity* targetObject = FindServiceTarget(target);
        if (result.value > 0)
        {
            RecordObjectMessage(casterId, ENTM_SKILL_EFFECT, skillId, result.value);
            // The critical byte is passed as 0, so a critical heal played by the caster looks like
            // an ordinary one.
            const SSkillHitRecord heal = ApplyResultSkillHit(skillId, 0, result.value);
            DeliverToObject(casterId, targetObject, ENTM_SKILL_EFFECT, EntityRecordArg(heal), 0);
        }
        else
        {
            RecordObjectMessage(casterId, ENTM_SKILL_HIT, damage, hitIndex);
            const SSkillHitRecord hit = ApplyResultSkillHit(skillId, result.critical, damage);
            DeliverToObject(casterId, targetObject, ENTM_SKILL_HIT, EntityRecordArg(hit), hitIndex);
            QueuePlayerSkillShake(casterId, skillId, hitIndex);
        }
    }
    // The messages above are already sent. Without game info the result is still shown, but no
    // stored value changes.
    CGameInfo* info = ApplyResultGameInfo();
    if (!info)
        return;
    UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    // The player never counts as the selected target, even with its own id selected; its changes
    // go to its own windows instead.
    const bool selected = !IsPlayer(target) && info->GetTargetId() == static_cast<int64_t>(target);
    if (result.kind == APPLY_RESULT_UPDATE_MP)
    {
        if (IsPlayer(target))
        {
            info->ChangePlayerMp(result.value, false);
            return;
        }
        info->ChangeObjectMp(static_cast<int64_t>(target), result.value, false);
        GameProxyOnMpChanged(target, result.value, 0);
        if (selected && ui)
            ui->SendEvent(UIID_TARGET, EVENT_REFRESH_MP);
    }
    else if (result.kind == APPLY_RESULT_UPDATE_LP)
    {
        // Life points change only for the player; for another target the record ends with the
        // display above.
        if (IsPlayer(target))
            info->ChangePlayerLp(result.value, false);
    }
    else if (IsPlayer(target))
    {
        // The change is the signed value from the record, not the positive damage that was shown.
        info->ChangePlayerHp(result.value, false);
        if (ui)
        {
            ui->SendEvent(UIID_STATE, EVENT_REFRESH_HP);
            ui->SendEvent(UIID_EQUIP, EVENT_REFRESH_HP);
        }
    }
    else if (selected && !atPosition)
        // The target window's number changes when the caster's animation hits.
        QueueTargetHpDisplay(casterId, skillId, result.value, hitIndex);
    else
    {
        // The stored value changes before the proxy and the target window are told, so both find
        // the new hit points when they read them.
        info->ChangeObjectHp(static_cast<int64_t>(target), result.value, false);
        GameProxyOnHpChanged(target, result.value, 0);
        if (selected && ui)
            ui->SendEvent(UIID_TARGET, EVENT_REFRESH_HP);
    }
}

bool CGameWorld::GetSkillHitTime(uint64_t casterId, int32_t skillId, int32_t hitIndex, float& seconds) const
{
    seconds = 0.0f;
    // -1 covers both the player and an id whose type is unknown; the next line takes m_pPlayer as
    // the caster for either.
    const int32_t kind = IsPlayer(casterId) ? -1 : GetObjectType(casterId);
    CGameBaseObject* caster = IsPlayer(casterId) || kind == -1 ? m_pPlayer : FindGameObjectById(casterId);
    if (kind == -1 || kind == OBJECT_KIND_PC)
    {
        const auto* pc = dynamic_cast<const CPc*>(caster);
        if (!pc)
            return false;
        // For a PC the hit time depends on the right-hand weapon and on tribe and gender, so the
        // same skill and index can give different times for two casters. A null caster fails the
        // cast above and gives false.
        seconds = GameProxyGetPcSkillAttackAni(skillId, hitIndex, pc->GetRightWeaponType(), pc->GetTribeGenderType());
        return true;
    }
    if (kind == OBJECT_KIND_MONSTER)
    {
        const auto* npc = dynamic_cast<const CNpc*>(caster);
        if (!npc)
            return false;
        // A monster has no weapon to go by; its model id selects the hit time.
        seconds = GameProxyGetNpcSkillAttackAni(skillId, hitIndex, npc->GetModelId());
        return true;
    }
    return false;
}

void CGameWorld::QueuePlayerSkillShake(uint64_t casterId, int32_t skillId, int32_t hitIndex)
{
    float seconds = 0.0f;
    // The player test comes first, so other casters cost no lookup. Without a known hit time there
    // is no shake.
    if (IsPlayer(casterId) && GetSkillHitTime(casterId, skillId, hitIndex, seconds))
        QueueDelayedEvent(seconds, DELAYED_CAMERA_WAVE_LIGHT);
}

void CGameWorld::QueueTargetHpDisplay(uint64_t casterId, int32_t skillId, int32_t value, int32_t hitIndex)
{
    float seconds = 0.0f;
    // ApplyResultHp leaves out its immediate change for the selected target, so the event has to
    // carry the value along with the hit time.
    if (GetSkillHitTime(casterId, skillId, hitIndex, seconds))
        QueueDelayedEvent(seconds, DELAYED_TARGET_HP, value);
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
        // The order matters: the old buff goes first and its effect handle is passed straight on,
        // then the next slot is asked for, so the answer already reflects the removal. AddBuff
        // comes last because it needs what AttachBuffEffect returned.
        RemoveObjectEffect(target, info->RemoveBuff(result.buffTypeId));
        const int32_t slot = AttachBuffEffect(target, result.buffTypeId, info->GetNextBuffSlot());
        info->AddBuff(result.buffTypeId, result.value, result.buffValue2, slot, result.buffValue16);
        ApplyResultInvalidateBuffWindows();
        return;
    }
    RemoveObjectEffect(target, info->RemoveObjectBuffByType(target, result.buffTypeId));
    PrintConsole("APPLY_RESULT::INSERT_DEF %d", result.buffTypeId);
    // Same order as for the player, but the slot is asked for on the target's own list.
    const int32_t slot = AttachBuffEffect(target, result.buffTypeId, info->GetNextObjectBuffSlot(target));
    info->AddObjectBuff(target, result.buffTypeId, result.value, result.buffValue2, slot, result.buffValue16);
}

void CGameWorld::ApplyResultRemoveBuff(const SApplyResult& result)
{
    CGameInfo* info = ApplyResultGameInfo();
    if (!info)
        return;
    const int64_t target = static_cast<int64_t>(result.targetId);
    // In a removal the value names one buff instance, not an amount or a type.
    const int32_t instanceId = result.value;
    // The state goes off by the buff's own type, looked up on the target that has it.
    if (IsPlayer(result.targetId))
    {
        // The answer is used as the buff type, and a negative one means the player has no such
        // instance, so nothing is removed or redrawn.
        const int32_t buffTypeId = info->GetBuffSlot(instanceId);
        if (buffTypeId < 0)
            return;
        // Told before the removal, while the buff is still in the player's list.
        NotifyBuffRemoved(result.targetId, buffTypeId);
        RemoveObjectEffect(target, info->RemoveBuff(buffTypeId));
        ApplyResultInvalidateBuffWindows();
        return;
    }
    // Type 0 means none was found. Only the notice is skipped then; the removal below still runs,
    // by instance id where the player's goes by type.
    const int32_t buffTypeId = info->GetObjectBuffType(target, instanceId);
    if (buffTypeId != 0)
        NotifyBuffRemoved(result.targetId, buffTypeId);
    RemoveObjectEffect(target, info->RemoveObjectBuff(target, instanceId));
}
