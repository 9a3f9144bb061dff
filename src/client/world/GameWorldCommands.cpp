// The world's services for the server's commands on objects and their state changes: each
// finds the object by id and skips a missing one, records what it sent and delivers it to the
// object.
#include "client/world/GameWorld.h"

#include "client/scene/MeshEffect.h"
#include "engine/system/NiStaticDataManager.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"

int32_t CGameWorld::GetRelation(uint64_t objectId) const
{
    // The player stands to itself in relation 2; an id the world was never told of answers 3.
    if (IsPlayer(objectId))
        return 2;
    const auto it = m_relations.find(objectId);
    return it == m_relations.end() ? 3 : it->second;
}

uint64_t CGameWorld::CreateObjectAtPosition(int32_t typeId, int32_t kind, const float position[3],
                                            const float facing[3], int32_t flag)
{
    const uint64_t id = m_nextPlacedObjectId++;
    RecordCall("CreateObjectAtPosition", id,
               {typeId, kind, EntityFloatArg(position[0]), EntityFloatArg(position[1]), EntityFloatArg(position[2]),
                EntityFloatArg(facing[0]), EntityFloatArg(facing[1]), EntityFloatArg(facing[2]), flag});
    // The effect itself, placed at the position (its models need the engine: tools that only
    // follow the protocol record the call).
    if (NiStaticDataManager::IsStarted())
    {
        CMeshEffect* effect = new CMeshEffect;
        effect->InitAtPosition(NiPoint3(position[0], position[1], position[2]),
                               NiPoint3(facing[0], facing[1], facing[2]), typeId, kind, 1.0f);
        AddGameObject(effect);
    }
    return id;
}

const SServerKnockRecord* CGameWorld::GetLastKnock(uint64_t objectId) const
{
    const auto it = m_lastKnocks.find(objectId);
    return it == m_lastKnocks.end() ? nullptr : &it->second;
}

void CGameWorld::PlayObjectEffect(uint64_t objectId, int32_t effectId, int32_t kind)
{
    RecordObjectMessage(objectId, ENTM_PLAY_EFFECT, effectId, kind);
    DeliverToObject(objectId, nullptr, ENTM_PLAY_EFFECT, effectId, kind);
}

namespace
{
// The slot of a villager's or merchant's quest mark and that of the server's effects.
constexpr int32_t OBJECT_SLOT_QUEST_MARK = 12;
constexpr int32_t OBJECT_SLOT_SERVER_EFFECT = 3;
} // namespace

void CGameWorld::AddQuestMarkEffect(uint64_t objectId, int32_t effectId)
{
    if (effectId == 0)
        return;
    PlayObjectEffect(objectId, effectId, OBJECT_SLOT_QUEST_MARK);
}

void CGameWorld::PlayEffectById(uint64_t objectId, int32_t effectId, bool flag)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    // The effect the server played before in the slot goes first, removed by the object itself.
    RecordObjectMessage(objectId, ENTM_STOP_EFFECTS, OBJECT_SLOT_SERVER_EFFECT, 1);
    if (CGameBaseObject* object = FindServiceTarget(objectId))
        object->OnMessage(object, ENTM_STOP_EFFECTS, OBJECT_SLOT_SERVER_EFFECT, 1);
    if (effectId == 0)
        return;
    if (!flag)
    {
        PlayObjectEffect(objectId, effectId, OBJECT_SLOT_SERVER_EFFECT);
        return;
    }
    RecordObjectMessage(objectId, ENTM_PLAY_EVENT_EFFECT_KEY, effectId, OBJECT_SLOT_SERVER_EFFECT);
    DeliverToObject(objectId, nullptr, ENTM_PLAY_EVENT_EFFECT_KEY, effectId, OBJECT_SLOT_SERVER_EFFECT);
}

void CGameWorld::SendMessage117(uint64_t objectId)
{
    SendMessageToObject(objectId, ENTM_CLEAR_CHAT_BALLOON);
}

void CGameWorld::SendMessage120(uint64_t objectId)
{
    SendMessageToObject(objectId, ENTM_DELETE_TALK_BALLOON);
}

void CGameWorld::ShowMakingCast(uint64_t objectId, int32_t flag, int32_t skillId)
{
    RecordObjectMessage(objectId, ENTM_CRAFT, skillId, flag);
    if (FindGameObject(objectId) == nullptr)
        return;
    // The maker plays the making skill's motion and sounds the skill; a skill the making tables
    // lack (the server's id) leaves the maker as it is.
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const bool known = info && (flag != 0 ? info->GetMaterialList(skillId) != nullptr : info->HasStuffSkill(skillId));
    const int32_t motion =
        !known ? 0 : (flag != 0 ? info->GetItemSkillMotionId(skillId) : info->GetStuffSkillMotionId(skillId));
    if (motion == 0)
    {
        DebugTrace("CGameWorld: making skill %d has no motion", skillId);
        return;
    }
    DeliverToObject(objectId, nullptr, ENTM_CRAFT, motion, skillId);
}

void CGameWorld::NotifyBuffRemoved(uint64_t objectId, int32_t buffTypeId)
{
    if (!FindGameObject(objectId))
        return;
    RecordCall("NotifyBuffRemoved", objectId, {buffTypeId});
    // The state goes off by the type of the buff that ended.
    ApplyBuffStateById(objectId, false, buffTypeId);
}

bool CGameWorld::HasLootFlag(uint64_t objectId) const
{
    const SWorldObject* object = FindGameObject(objectId);
    return object != nullptr && object->lootable;
}

bool CGameWorld::IsInCollectSet(uint64_t objectId) const
{
    return HasLootFlag(objectId);
}

std::pair<bool, uint8_t> CGameWorld::GetFlagByte(uint64_t objectId) const
{
    const auto it = m_objects.find(objectId);
    return it == m_objects.end() ? std::make_pair(false, uint8_t(0)) : std::make_pair(true, it->second.byteValue);
}

std::pair<bool, bool> CGameWorld::IsLootable(uint64_t objectId) const
{
    const auto it = m_objects.find(objectId);
    return it == m_objects.end() ? std::make_pair(false, false) : std::make_pair(true, it->second.lootable);
}

int32_t CGameWorld::GetNpcExtraValue(uint64_t objectId) const
{
    const auto it = m_objects.find(objectId);
    return it == m_objects.end() ? -1 : static_cast<int32_t>(it->second.setupValue);
}

const NiPoint3* CGameWorld::GetCharacterPosition(uint64_t objectId) const
{
    static const NiPoint3 nowhere(0.0f, 0.0f, 0.0f);
    CCharacter* character = FindCharacter(objectId);
    return character ? &character->GetPosition() : &nowhere;
}

bool CGameWorld::OnPlayerQuery(int32_t query) const
{
    // The player answers itself once it exists.
    if (m_pPlayer)
        return m_pPlayer->OnMessage(nullptr, query, 0, 0) != 0;
    const auto it = m_playerQueryAnswers.find(query);
    return it != m_playerQueryAnswers.end() && it->second;
}

void CGameWorld::SetPlayerQueryAnswer(int32_t query, bool answer)
{
    m_playerQueryAnswers[query] = answer;
}
