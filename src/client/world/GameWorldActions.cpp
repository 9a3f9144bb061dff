// The world's casting, skill and item-use, and looting services as the packet handlers call
// them: each finds the object by id and skips a missing one; until the objects are built the
// services are entity messages and recorded calls.
#include "client/world/GameWorld.h"

#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"

namespace
{

constexpr int32_t WORLD_ACTIONS_FIRST_GATHER_SKILL = 200000;
constexpr int32_t WORLD_ACTIONS_LAST_GATHER_SKILL = 200003;
constexpr int32_t WORLD_ACTIONS_NO_SHOW_SKILL = 10000;
constexpr int32_t WORLD_ACTIONS_CASTING_EFFECT = 8;
constexpr int32_t WORLD_ACTIONS_OWN_LOOT_HANDLE = 10;
constexpr int32_t WORLD_ACTIONS_OWN_LOOT_EFFECT = 2002;
constexpr int32_t WORLD_ACTIONS_LOOT_ACTION = 200004;
constexpr int32_t WORLD_ACTIONS_LOOT_ANIMATION = 2190001;
constexpr int32_t WORLD_ACTIONS_FIRST_PROP_ACTION = 200000;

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

} // namespace

bool CGameWorld::CanPlayerUseItem(int32_t itemTypeId) const
{
    const CGameInfo* info = WorldActionsGameInfo();
    return info != nullptr && info->FindItemInfo(itemTypeId) != nullptr;
}

void CGameWorld::StartObjectCasting(uint64_t casterId, uint64_t targetId, int32_t skillId, int32_t castingTime)
{
    if (FindGameObject(casterId) == nullptr)
        return;
    if (WorldActionsIsGatherSkill(skillId))
    {
        const SWorldObject* target = FindGameObject(targetId);
        if (target == nullptr || target->kind == OBJECT_KIND_PC)
        {
            SERVER_INPUT_REPORT("CGameWorld: gathering skill %d cast without an NPC target", skillId);
            return;
        }
        RecordCall("StartGatherMotion", casterId, {skillId, target->kind});
    }
    else
        SendMessageToObject(casterId, ENTM_CAST_SKILL, skillId);
    if (IsPlayer(casterId))
        WorldActionsStartPlayerCast(skillId, castingTime);
}

void CGameWorld::StartCastingAtPosition(uint64_t casterId, int32_t skillId, int32_t castingTime)
{
    if (FindGameObject(casterId) == nullptr)
        return;
    if (WorldActionsIsGatherSkill(skillId))
        RecordCall("StartGatherMotion", casterId, {skillId, -1});
    else if (skillId != WORLD_ACTIONS_NO_SHOW_SKILL)
        SendMessageToObject(casterId, ENTM_CAST_SKILL, skillId);
    if (IsPlayer(casterId))
        WorldActionsStartPlayerCast(skillId, castingTime);
}

void CGameWorld::PlaySkillOnObject(uint64_t userId, uint64_t targetId, int32_t skillId)
{
    if (FindGameObject(userId) == nullptr || FindGameObject(targetId) == nullptr)
        return;
    SendMessageToObject(userId, ENTM_SKILL_AT_TARGET, static_cast<int64_t>(targetId), skillId);
    if (IsPlayer(userId))
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
}

void CGameWorld::PlaySkillHit(uint64_t userId, uint64_t targetId, int32_t skillId)
{
    if (FindGameObject(userId) == nullptr || FindGameObject(targetId) == nullptr)
        return;
    SendMessageToObject(userId, ENTM_LAUNCH_SKILL, static_cast<int64_t>(targetId), skillId);
}

void CGameWorld::CancelCasting(uint64_t objectId)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    SendMessageToObject(objectId, ENTM_ACTION_END);
    SendMessageToObject(objectId, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT);
    if (IsPlayer(objectId))
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
}

void CGameWorld::FinishItemUse(uint64_t userId, int32_t itemTypeId, int32_t hpCost, int32_t loggedValue, int32_t mpCost,
                               int32_t lpCost, int32_t coolTime)
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("FinishItemUse", userId, {itemTypeId, hpCost, loggedValue, mpCost, lpCost, coolTime});
    if (!IsPlayer(userId))
        return;
    if (CGameInfo* info = WorldActionsGameInfo())
    {
        info->ChangePlayerHp(-hpCost, false);
        info->ChangePlayerMp(-mpCost, false);
        info->ChangePlayerLp(-lpCost, false);
        info->CloseCastingBar();
    }
}

void CGameWorld::StartPropAction(uint64_t objectId, int32_t actionKind, int32_t propKind)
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
    SendMessageToObject(objectId, ENTM_STOP_EFFECTS, WORLD_ACTIONS_CASTING_EFFECT);
    SendMessageToObject(objectId, ENTM_STOP_MOVE_TO);
    SendMessageToObject(objectId, ENTM_HALT);
    SendMessageToObject(objectId, ENTM_GATHER, animation, actionKind);
}

void CGameWorld::SetOwnLootSign(uint64_t objectId, bool on)
{
    const SWorldObject* object = FindGameObject(objectId);
    if (object == nullptr || object->kind == OBJECT_KIND_PC)
        return;
    if (on)
        SendMessageToObject(objectId, ENTM_PLAY_EFFECT, WORLD_ACTIONS_OWN_LOOT_EFFECT, WORLD_ACTIONS_OWN_LOOT_HANDLE);
    else
        SendMessageToObject(objectId, ENTM_STOP_EFFECTS, WORLD_ACTIONS_OWN_LOOT_HANDLE);
}

void CGameWorld::FaceObject(uint64_t objectId, uint64_t otherId)
{
    if (FindGameObject(objectId) && FindGameObject(otherId))
        RecordCall("FaceObject", objectId, {static_cast<int64_t>(otherId)});
}

void CGameWorld::StartTalkCamera()
{
    RecordCall("StartTalkCamera", 0, {});
}

void CGameWorld::SetObjectHeading(uint64_t objectId, float heading)
{
    if (SWorldObject* object = FindObject(objectId))
        object->heading = heading;
    SendMessageToObject(objectId, ENTM_SET_NPC_HEADING, EntityFloatArg(heading));
}

void CGameWorld::PlaySkillAtPosition(uint64_t userId, int32_t skillId, const float position[3])
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("PlaySkillAtPosition", userId,
               {skillId, EntityFloatArg(position[0]), EntityFloatArg(position[1]), EntityFloatArg(position[2])});
    SendMessageToObject(userId, ENTM_LAUNCH_SKILL_TO_POS, skillId);
    if (IsPlayer(userId))
        if (CGameInfo* info = WorldActionsGameInfo())
            info->CloseCastingBar();
}

void CGameWorld::FinishSkillUse(uint64_t userId, int32_t skillId, int32_t hpCost, int32_t mpCost, int32_t loggedValue,
                                int32_t lpCost, int32_t coolTime)
{
    if (FindGameObject(userId) == nullptr)
        return;
    RecordCall("FinishSkillUse", userId, {skillId, hpCost, mpCost, loggedValue, lpCost, coolTime});
    CGameInfo* info = WorldActionsGameInfo();
    if (info == nullptr)
        return;
    if (IsPlayer(userId))
    {
        DebugTrace("PlayerSkillFinish %d %d %d %d", skillId, hpCost, mpCost, coolTime);
        info->ChangePlayerHp(-hpCost, false);
        info->ChangePlayerMp(-mpCost, false);
        info->ChangePlayerLp(-lpCost, false);
        info->CloseCastingBar();
        return;
    }
    info->ChangeObjectHp(static_cast<int64_t>(userId), -hpCost, false);
    info->ChangeObjectMp(static_cast<int64_t>(userId), -mpCost, false);
}

uint64_t CGameWorld::FindObjectIdByName(const std::string& name) const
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

void CGameWorld::SetObjectGuildName(uint64_t objectId, const std::string& guildName)
{
    SWorldObject* object = FindObject(objectId);
    if (object == nullptr || object->kind != OBJECT_KIND_PC)
        return;
    object->guildName = guildName;
    RecordCall("SetObjectGuildName", objectId, {static_cast<int64_t>(guildName.size())});
}
