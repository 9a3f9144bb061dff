// The world's casting, skill and item-use, looting and weapon-attack services as the packet
// handlers call them: each finds the object by id and skips a missing one, records what it sent
// for the world's observers and delivers the message to the object with the value or record the
// object reads.
#include "client/world/GameWorld.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/ui/core/UIManager.h"
#include "client/util/StringUtil.h"
#include "platform/os/ByteOrder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int32_t WORLD_ACTIONS_FIRST_GATHER_SKILL = 200000;
constexpr int32_t WORLD_ACTIONS_LAST_GATHER_SKILL = 200003;
constexpr int32_t WORLD_ACTIONS_NO_SHOW_SKILL = 10000;
constexpr int32_t WORLD_ACTIONS_CASTING_EFFECT = 8;
constexpr int32_t WORLD_ACTIONS_LOOT_ACTION = 200004;
constexpr int32_t WORLD_ACTIONS_LOOT_ANIMATION = 2190001;
constexpr int32_t WORLD_ACTIONS_FIRST_PROP_ACTION = 200000;
// The attack animation table's entry of two weapons at once.
constexpr int32_t WORLD_ACTIONS_DUAL_WEAPON = 21;
// A hit record's kind byte for a critical hit.
constexpr uint8_t WORLD_ACTIONS_CRITICAL_HIT = 2;

bool WorldActionsIsGatherSkill(int32_t skillId)
{
    return skillId >= WORLD_ACTIONS_FIRST_GATHER_SKILL && skillId <= WORLD_ACTIONS_LAST_GATHER_SKILL;
}

CGameInfo* WorldActionsGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// The local player's cast opens the casting bar; a cast of no time would divide the bar's
// progress by zero, so the server's 0 is reported and no bar is shown.
void WorldActionsStartPlayerCast(int32_t skillId, int32_t castingTime)
{
    CGameInfo* info = WorldActionsGameInfo();
    if (info == nullptr)
        return;
    if (castingTime == 0)
    {
        SERVER_INPUT_REPORT("CGameWorld: a cast of skill %d without a casting time shows no casting bar", skillId);
        return;
    }
    info->SetCastingSkill(skillId, castingTime);
}

// One hand's hit of a weapon attack: the kind byte (2 critical) heads the first word, the
// damage and the extra damage follow the second.
struct SWorldActionsHit
{
    bool critical = false;
    int32_t damage = 0;
    int32_t extra = 0;
};

SWorldActionsHit WorldActionsReadHit(const SWeaponHit& hit)
{
    SWorldActionsHit read;
    read.critical = static_cast<uint8_t>(hit.word0 & 0xFFu) == WORLD_ACTIONS_CRITICAL_HIT;
    read.damage = static_cast<int32_t>(ReadLE32(hit.rest));
    read.extra = static_cast<int32_t>(ReadLE32(hit.rest + 4));
    return read;
}

int32_t WorldActionsClamp(int64_t value)
{
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

// When each hand's hit lands and what the attacker's animation is: the variant, the speed the
// attacker's record carries, the hit times and the offsets of the extra hits.
struct SWorldActionsTiming
{
    int32_t variant = 0;
    int32_t weapon = 0;
    float speed = 0.0f;
    float hitTimes[2] = {0.0f, 0.0f};
    std::vector<float> extraOffsets[2];
};

// A player character's attack: its shape and weapon; the speed factor is the shape table's for
// the local player's shape.
void WorldActionsPcTiming(CPc& pc, const CPc* player, int32_t hands, float speed, SWorldActionsTiming& timing)
{
    const CGameInfo* info = WorldActionsGameInfo();
    timing.variant = std::rand() % 3;
    const int32_t shape = pc.GetTribeGenderType();
    const int32_t right = pc.GetRightWeaponType();
    timing.weapon = hands == 2 ? WORLD_ACTIONS_DUAL_WEAPON : right;
    timing.speed = speed;
    if (!info)
        return;
    // A table without the entry gives no factor: the server's speed stands.
    const float factor = info->GetPcAttackAniRatio(player ? player->GetTribeGenderType() : shape, timing.weapon);
    if (factor > 0.0f)
        timing.speed = speed * factor;
    if (hands == 1)
    {
        timing.hitTimes[0] = GameProxyGetPcAttackAniValue(shape, timing.speed, right, timing.variant);
        timing.extraOffsets[0] = info->GetPcAttackAni(shape, right, timing.variant);
        return;
    }
    const std::vector<float>& both = info->GetPcAttackAni(shape, WORLD_ACTIONS_DUAL_WEAPON, timing.variant);
    if (both.size() == 2)
    {
        timing.hitTimes[0] = both[0] * timing.speed;
        timing.hitTimes[1] = both[1] * timing.speed;
    }
    const int32_t left = static_cast<int32_t>(pc.OnMessage(nullptr, ENTM_GET_LEFT_WEAPON, 0, 0));
    timing.extraOffsets[0] = info->GetPcAttackAni(shape, right, timing.variant);
    timing.extraOffsets[1] = info->GetPcAttackAni(shape, left, timing.variant);
}

// A monster's attack: its model's hit time at the server's speed; a critical hit plays the
// second animation, any other the first or the third.
void WorldActionsNpcTiming(const CNpc& npc, bool critical, float speed, SWorldActionsTiming& timing)
{
    timing.variant = critical ? 1 : (std::rand() % 2 == 0 ? 0 : 2);
    timing.speed = speed;
    if (WorldActionsGameInfo())
        timing.hitTimes[0] = timing.hitTimes[1] = GameProxyGetAttackAniHitTime(speed, npc.GetModelId(), timing.variant);
}

} // namespace

bool CGameWorld::CanPlayerUseItem(int32_t itemTypeId) const
{
    const CGameInfo* info = WorldActionsGameInfo();
    return info != nullptr && info->FindItemInfo(itemTypeId) != nullptr;
}

void CGameWorld::StartSkillCastOnObject(uint64_t casterId, uint64_t targetId, int32_t skillId, int32_t castingTime)
{
    if (FindGameObject(casterId) == nullptr)
        return;
    if (WorldActionsIsGatherSkill(skillId))
    {
        // Gathering plays the prop's animation for the model of the NPC gathered from.
        const SWorldObject* target = FindGameObject(targetId);
        CGameBaseObject* targetObject = target ? FindServiceTarget(targetId) : nullptr;
        if (target == nullptr || target->kind == OBJECT_KIND_PC || (targetObject && !dynamic_cast<CNpc*>(targetObject)))
        {
            SERVER_INPUT_REPORT("CGameWorld: gathering skill %d cast without an NPC target", skillId);
            return;
        }
        RecordCall("StartGatherMotion", casterId, {skillId, target->kind});
        PlayPropAnimation(casterId, skillId, target->modelId);
    }
    else
    {
        RecordObjectMessage(casterId, ENTM_CAST_SKILL, skillId);
        DeliverToObject(casterId, nullptr, ENTM_CAST_SKILL, skillId, 0);
    }
    if (IsPlayer(casterId))
        WorldActionsStartPlayerCast(skillId, castingTime);
}

void CGameWorld::StartSkillCastAtPosition(uint64_t casterId, int32_t skillId, int32_t castingTime)
{
    if (FindGameObject(casterId) == nullptr)
        return;
    if (WorldActionsIsGatherSkill(skillId))
    {
        RecordCall("StartGatherMotion", casterId, {skillId, -1});
        PlayPropAnimation(casterId, skillId, -1);
    }
    else if (skillId != WORLD_ACTIONS_NO_SHOW_SKILL)
    {
        RecordObjectMessage(casterId, ENTM_CAST_SKILL, skillId);
        DeliverToObject(casterId, nullptr, ENTM_CAST_SKILL, skillId, 0);
    }
    if (IsPlayer(casterId))
        WorldActionsStartPlayerCast(skillId, castingTime);
}

void CGameWorld::FireProjectileAtObject(uint64_t userId, uint64_t targetId, int32_t skillId)
{
    if (FindGameObject(userId) == nullptr || FindGameObject(targetId) == nullptr)
        return;
    RecordObjectMessage(userId, ENTM_SKILL_AT_TARGET, static_cast<int64_t>(targetId), skillId);
    DeliverToObject(userId, FindServiceTarget(targetId), ENTM_SKILL_AT_TARGET, skillId, 0);
    if (IsPlayer(userId))
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
}

void CGameWorld::ShowSkillHit(uint64_t userId, uint64_t targetId, int32_t skillId)
{
    if (FindGameObject(userId) == nullptr || FindGameObject(targetId) == nullptr)
        return;
    RecordObjectMessage(userId, ENTM_LAUNCH_SKILL, static_cast<int64_t>(targetId), skillId);
    // The user plays the skill on the target: {skill, not critical, no number} and 1.
    SSkillHitRecord launch;
    launch.skillId = skillId;
    DeliverToObject(userId, FindServiceTarget(targetId), ENTM_LAUNCH_SKILL, EntityRecordArg(launch), 1);
}

void CGameWorld::CancelSkill(uint64_t objectId)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    RecordObjectMessage(objectId, ENTM_ACTION_END);
    DeliverToObject(objectId, nullptr, ENTM_ACTION_END, 0, 0);
    RecordObjectMessage(objectId, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT, 1);
    DeliverToObject(objectId, nullptr, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT, 1);
    if (IsPlayer(objectId))
    {
        PrintConsole("%s", "PACKET_SC_CANCELED_USING_SKILL");
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
    }
}

// The status window shows hit, mana and stream points, the equipment window hit and life points.
void CGameWorld::RefreshPlayerPointWindows()
{
    UIManager* ui = UIManager::Get();
    if (!ui)
        return;
    ui->SendEvent(UIID_STATE, EVENT_REFRESH_HP);
    ui->SendEvent(UIID_STATE, EVENT_REFRESH_MP);
    ui->SendEvent(UIID_STATE, EVENT_REFRESH_SP);
    ui->SendEvent(UIID_EQUIP, EVENT_REFRESH_HP);
    ui->SendEvent(UIID_EQUIP, EVENT_REFRESH_LP);
}

void CGameWorld::PlayerItemFinish(uint64_t userId, int32_t itemTypeId, int32_t hpCost, int32_t loggedValue,
                                  int32_t mpCost, int32_t lpCost, int32_t coolTime)
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("PlayerItemFinish", userId, {itemTypeId, hpCost, loggedValue, mpCost, lpCost, coolTime});
    if (!IsPlayer(userId))
        return;
    if (CGameInfo* info = WorldActionsGameInfo())
    {
        DebugTrace("PlayerSkillFinish %d %d %d %d %d", hpCost, mpCost, loggedValue, lpCost, coolTime);
        // An item's cool time holds only its own group: no global cool time.
        info->SetCoolTime(itemTypeId, coolTime, 0, false, 0);
        info->ChangePlayerHp(-hpCost, false);
        info->ChangePlayerMp(-mpCost, false);
        info->ChangePlayerLp(-lpCost, false);
        info->CloseCastingBar();
        RefreshPlayerPointWindows();
    }
}

void CGameWorld::PlayPropAnimation(uint64_t objectId, int32_t actionKind, int32_t propKind)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    int32_t animation = 0;
    if (actionKind == WORLD_ACTIONS_LOOT_ACTION && propKind == -1)
        animation = WORLD_ACTIONS_LOOT_ANIMATION;
    else if (const CGameInfo* info = WorldActionsGameInfo())
    {
        int32_t effect = 0;
        info->GetPropAni(actionKind - WORLD_ACTIONS_FIRST_PROP_ACTION, propKind, animation, effect);
    }
    if (animation == 0)
        SERVER_INPUT_REPORT("CGameWorld: PropAniInfo.xml has no animation for action %d", actionKind);
    // The casting effect goes, the walk and the motion stop, then the gathering animation.
    RecordObjectMessage(objectId, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT, 1);
    DeliverToObject(objectId, nullptr, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT, 1);
    RecordObjectMessage(objectId, ENTM_STOP_MOVE_TO);
    DeliverToObject(objectId, nullptr, ENTM_STOP_MOVE_TO, 0, 0);
    RecordObjectMessage(objectId, ENTM_HALT);
    DeliverToObject(objectId, nullptr, ENTM_HALT, 0, 0);
    RecordObjectMessage(objectId, ENTM_GATHER, animation, actionKind);
    DeliverToObject(objectId, nullptr, ENTM_GATHER, animation, actionKind);
}

void CGameWorld::FaceTowards(uint64_t objectId, uint64_t otherId)
{
    CGameBaseObject* a = FindGameObject(objectId) ? FindServiceTarget(objectId) : nullptr;
    CGameBaseObject* b = FindGameObject(otherId) ? FindServiceTarget(otherId) : nullptr;
    if (!a || !b)
        return;
    // The second object turns to look at the first.
    NiPoint3 toFirst = a->GetPosition() - b->GetPosition();
    toFirst.z = 0.0f;
    const float length = toFirst.Length();
    if (length > 0.0f)
        toFirst = toFirst * (1.0f / length);
    const float heading = -DirectionToAngle(toFirst.x, toFirst.y);
    RecordCall("FaceTowards", objectId, {static_cast<int64_t>(otherId)});
    RecordObjectMessage(otherId, ENTM_SET_NPC_HEADING, EntityFloatArg(heading), 1);
    b->OnMessage(this, ENTM_SET_NPC_HEADING, EntityRecordArg(heading), 1);
}

void CGameWorld::NotifyPlayerTalk()
{
    RecordObjectMessage(CGameInfo::Exists() ? CGameInfo::Get()->GetPlayerId() : 0, ENTM_TALK_MOTION);
    if (m_pPlayer)
        m_pPlayer->OnMessage(nullptr, ENTM_TALK_MOTION, 0, 0);
}

uint64_t CGameWorld::ms_nextDeveloperMonsterId = CGameWorld::DEVELOPER_MONSTER_ID + 1;

void CGameWorld::MakeDeveloperMonster(int32_t modelId)
{
    if (!m_pPlayer)
        return;
    const uint64_t id = ms_nextDeveloperMonsterId++;
    SMakeObjectInfo info;
    const NiPoint3 at = m_pPlayer->GetPosition();
    const NiPoint3 facing = m_pPlayer->GetDirection();
    for (int i = 0; i < 3; ++i)
    {
        info.position[i] = at[i];
        info.direction[i] = facing[i];
    }
    info.id = id;
    info.modelId = modelId;
    info.kind = 0;
    info.name = "몬스터";
    info.scale = 1.0f;
    info.transparency = 1.0f;
    info.actionValue = -1;
    MakeNpc(info);
    UpdateRelation(id, -2);
}

void CGameWorld::SetObjectHeading(uint64_t objectId, float heading)
{
    RecordObjectMessage(objectId, ENTM_SET_NPC_HEADING, EntityFloatArg(heading), 1);
    DeliverToObject(objectId, this, ENTM_SET_NPC_HEADING, EntityRecordArg(heading), 1);
}

void CGameWorld::FireProjectileAtPosition(uint64_t userId, int32_t skillId, const float position[3])
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("FireProjectileAtPosition", userId,
               {skillId, EntityFloatArg(position[0]), EntityFloatArg(position[1]), EntityFloatArg(position[2])});
    RecordObjectMessage(userId, ENTM_LAUNCH_SKILL_TO_POS, skillId);
    // The object copies the three floats at once.
    float target[3] = {position[0], position[1], position[2]};
    DeliverToObject(userId, nullptr, ENTM_LAUNCH_SKILL_TO_POS, skillId, reinterpret_cast<intptr_t>(target));
    if (IsPlayer(userId))
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
}

void CGameWorld::PlayerSkillFinish(uint64_t userId, int32_t skillId, int32_t hpCost, int32_t mpCost,
                                   int32_t loggedValue, int32_t lpCost, int32_t coolTime)
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("PlayerSkillFinish", userId, {skillId, hpCost, mpCost, loggedValue, lpCost, coolTime});
    CGameInfo* info = WorldActionsGameInfo();
    if (info == nullptr)
        return;
    if (IsPlayer(userId))
    {
        DebugTrace("PlayerSkillFinish %d %d %d %d", hpCost, mpCost, loggedValue, lpCost);
        info->SetCoolTime(skillId, coolTime, 0, true, 1);
        info->ChangePlayerHp(-hpCost, false);
        info->ChangePlayerMp(-mpCost, false);
        info->ChangePlayerLp(-lpCost, false);
        info->CloseCastingBar();
        RefreshPlayerPointWindows();
        return;
    }
    info->ChangeObjectHp(static_cast<int64_t>(userId), -hpCost, false);
    info->ChangeObjectMp(static_cast<int64_t>(userId), -mpCost, false);
}

uint64_t CGameWorld::FindIdByName(const std::string& name) const
{
    if (name.empty())
        return 0;
    const CGameInfo* info = WorldActionsGameInfo();
    if (info != nullptr && info->GetPlayerName() == name)
        return info->GetPlayerId();
    const auto it = m_idsByName.find(name);
    if (it == m_idsByName.end())
        return 0;
    const SWorldObject* object = FindGameObject(it->second);
    return object && object->kind == OBJECT_KIND_PC ? it->second : 0;
}

void CGameWorld::ApplyAttackHits(uint64_t attackerId, uint64_t targetId, const SWeaponHit* hits, int32_t hands,
                                 float speed, int32_t playMotion, uint8_t detailKind, uint8_t hasDelay, uint32_t delay)
{
    // The speed scales every hit time: one that is no number would leave the refreshes waiting
    // for ever.
    if (!std::isfinite(speed) || speed < 0.0f)
    {
        SERVER_INPUT_REPORT("CGameWorld: a weapon hit at attack speed %f is dropped", static_cast<double>(speed));
        return;
    }
    SWorldActionsHit read[2];
    for (int32_t hand = 0; hand < hands; ++hand)
        read[hand] = WorldActionsReadHit(hits[hand]);
    CGameBaseObject* attacker = FindServiceTarget(attackerId);
    CGameBaseObject* target = FindServiceTarget(targetId);
    auto* pc = dynamic_cast<CPc*>(attacker);
    SWorldActionsTiming timing;
    timing.speed = speed;
    timing.variant = std::rand() % 3;
    if (pc)
        WorldActionsPcTiming(*pc, dynamic_cast<const CPc*>(m_pPlayer), hands, speed, timing);
    else if (const auto* npc = dynamic_cast<const CNpc*>(attacker);
             npc && GetObjectType(attackerId) == OBJECT_KIND_MONSTER)
        WorldActionsNpcTiming(*npc, read[0].critical, speed, timing);
    const float delaySeconds = hasDelay ? static_cast<float>(delay) / 1000.0f : 0.0f;

    // The damage of every hand at once; the windows follow when the animation's hits land.
    int64_t total = 0;
    for (int32_t hand = 0; hand < hands; ++hand)
        total += static_cast<int64_t>(read[hand].damage) + read[hand].extra;
    GameProxyAddHp(targetId, WorldActionsClamp(-total));
    const CGameInfo* info = WorldActionsGameInfo();
    const bool targetIsPlayer = IsPlayer(targetId);
    const bool targetIsSelected =
        !targetIsPlayer && info != nullptr && info->GetTargetId() == static_cast<int64_t>(targetId);
    for (int32_t hand = 0; hand < hands; ++hand)
    {
        const float hitTime = timing.hitTimes[hand] + delaySeconds;
        if (IsPlayer(attackerId))
            QueueDelayedEvent(hitTime, DELAYED_CAMERA_WAVE, read[hand].critical ? 1 : 0);
        if (!targetIsPlayer && !targetIsSelected)
            continue;
        const int32_t refresh = targetIsPlayer ? DELAYED_PLAYER_HP_WINDOWS : DELAYED_TARGET_WINDOW;
        QueueDelayedEvent(hitTime, refresh);
        if (read[hand].extra > 0 && pc)
            for (float offset : timing.extraOffsets[hand])
                QueueDelayedEvent(hitTime + offset, refresh);
    }

    SAttackRecord records[2];
    for (int32_t hand = 0; hand < hands; ++hand)
    {
        SAttackRecord& record = records[hand];
        record.value = read[hand].damage;
        record.extraValue = read[hand].extra;
        record.critical = read[hand].critical ? 1 : 0;
        record.unused0 = timing.weapon;
        record.attackIndex = timing.variant;
        record.aniRatio = timing.speed;
        record.detailId = detailKind;
        record.playMotion = playMotion != 0 ? 1 : 0;
        record.hasDelay = hasDelay != 0 ? 1 : 0;
        record.delay = delay;
    }
    if (hands == 1)
    {
        RecordObjectMessage(attackerId, ENTM_ATTACK_NORMAL, records[0].value, records[0].attackIndex);
        DeliverToObject(attackerId, target, ENTM_ATTACK_NORMAL, EntityRecordArg(records[0]), 0);
        return;
    }
    // Only a player character strikes with two hands; another attacker's second hit is counted
    // above and shown by nobody.
    if (attacker && !pc)
    {
        SERVER_INPUT_REPORT("CGameWorld: a two-handed weapon hit from object %llu that is no player character",
                            static_cast<unsigned long long>(attackerId));
        return;
    }
    RecordObjectMessage(attackerId, ENTM_DOUBLE_ATTACK_NORMAL, records[0].value, records[1].value);
    DeliverToObject(attackerId, target, ENTM_DOUBLE_ATTACK_NORMAL, EntityRecordArg(records[0]),
                    EntityRecordArg(records[1]));
}
