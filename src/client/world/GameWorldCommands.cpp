// The world's services for the server's commands on objects and their state changes: each
// finds the object by id and skips a missing one; until the objects are built they are entity
// messages and recorded calls.
#include "client/world/GameWorld.h"

#include "client/scene/MeshEffect.h"
#include "engine/system/NiStaticDataManager.h"

#include "client/objects/EntityMessages.h"

void CGameWorld::SetRelation(uint64_t objectId, int32_t relation)
{
    const SWorldObject* object = FindGameObject(objectId);
    if (object == nullptr)
        return;
    m_relations[objectId] = relation;
    RecordCall("SetRelation", objectId, {relation});
}

int32_t CGameWorld::GetRelation(uint64_t objectId) const
{
    const auto it = m_relations.find(objectId);
    return it == m_relations.end() ? 0 : it->second;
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

void CGameWorld::StartContinuousAction(uint64_t objectId, int32_t value)
{
    SendMessageToObject(objectId, ENTM_PLAY_ANIMATION_EFFECTS, value);
}

void CGameWorld::StopContinuousAction(uint64_t objectId)
{
    SendMessageToObject(objectId, ENTM_FALL_OR_STAND_2);
}

void CGameWorld::SetObjectDirection(uint64_t objectId, const SDirectionRecord& direction)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    RecordCall("SetObjectDirection", objectId,
               {direction.value, EntityFloatArg(direction.direction[0]), EntityFloatArg(direction.direction[1]),
                EntityFloatArg(direction.direction[2])});
    SendMessageToObject(objectId, ENTM_DELAY_NPC_MOVE, direction.value);
}

void CGameWorld::SitObject(uint64_t objectId, int32_t value)
{
    SendMessageToObject(objectId, ENTM_DELAY_SIT_DOWN, value);
}

void CGameWorld::StandObject(uint64_t objectId, int32_t value)
{
    SendMessageToObject(objectId, ENTM_DELAY_STAND_UP, value);
}

void CGameWorld::ReleaseObjectKnock(uint64_t objectId, const SKnockReleaseRecord& release)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    RecordCall("ReleaseObjectKnock", objectId,
               {release.value, EntityFloatArg(release.position[0]), EntityFloatArg(release.position[1]),
                EntityFloatArg(release.position[2])});
    SendMessageToObject(objectId, ENTM_DELAY_FORCE_STAND, release.value);
}

void CGameWorld::KnockObject(uint64_t objectId, const SServerKnockRecord& knock)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    m_lastKnocks[objectId] = knock;
    SendMessageToObject(objectId, ENTM_DELAY_KNOCK_BACK, knock.value);
}

const SServerKnockRecord* CGameWorld::GetLastKnock(uint64_t objectId) const
{
    const auto it = m_lastKnocks.find(objectId);
    return it == m_lastKnocks.end() ? nullptr : &it->second;
}

void CGameWorld::SetObjectHelmetMode(uint64_t objectId, uint8_t mode)
{
    SendMessageToObject(objectId, ENTM_SET_HELMET_SWITCH, mode);
}

void CGameWorld::PlayObjectEffect(uint64_t objectId, int32_t effectId, int32_t kind)
{
    SendMessageToObject(objectId, ENTM_PLAY_EFFECT, effectId, kind);
}

void CGameWorld::PlayObjectSound(uint64_t objectId, int32_t soundId)
{
    SendMessageToObject(objectId, ENTM_PLAY_CALL_SOUND, soundId);
}

void CGameWorld::ChangeModelToPc(uint64_t objectId, const SPcShape& look)
{
    if (SWorldObject* object = FindObject(objectId))
    {
        if (!IsPlayer(objectId))
            object->kind = OBJECT_KIND_PC;
        RecordCall("ChangeModelToPc", objectId, {look.tribe, look.gender});
        SendMessageToObject(objectId, ENTM_MODEL_BY_APPEARANCE, reinterpret_cast<intptr_t>(&look));
    }
}

void CGameWorld::PlayMakingMotion(uint64_t objectId, int32_t flag, int32_t skillId)
{
    SendMessageToObject(objectId, ENTM_CRAFT, skillId, flag);
}

void CGameWorld::SetMakingPose(uint64_t objectId, bool keep)
{
    SendMessageToObject(objectId, ENTM_CRAFT_END, keep ? 1 : 0);
}

void CGameWorld::NotifyBuffRemoved(uint64_t objectId, int32_t buffTypeId)
{
    if (FindGameObject(objectId))
        RecordCall("NotifyBuffRemoved", objectId, {buffTypeId});
}

bool CGameWorld::HasLootFlag(uint64_t objectId) const
{
    const SWorldObject* object = FindGameObject(objectId);
    return object != nullptr && object->lootable;
}

const NiPoint3* CGameWorld::GetCharacterPosition(uint64_t objectId) const
{
    if (IsPlayer(objectId))
        return GetPlayerPosition();
    const auto it = m_characterPositions.find(objectId);
    return it == m_characterPositions.end() ? nullptr : &it->second;
}

void CGameWorld::SetCharacterPosition(uint64_t objectId, const NiPoint3& position)
{
    if (FindGameObject(objectId) != nullptr && !IsPlayer(objectId))
        m_characterPositions[objectId] = position;
}

bool CGameWorld::OnPlayerQuery(int32_t query) const
{
    const auto it = m_playerQueryAnswers.find(query);
    return it != m_playerQueryAnswers.end() && it->second;
}

void CGameWorld::SetPlayerQueryAnswer(int32_t query, bool answer)
{
    m_playerQueryAnswers[query] = answer;
}
