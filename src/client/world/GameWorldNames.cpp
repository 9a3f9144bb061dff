// The name plates of the objects in sight: made at enter-sight by the game state's options for
// the object's kind, made again when the options, the relation to the player, the guild or the
// death of a monster change what they show, and taken away on request.
#include "client/world/GameWorld.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
#include "client/scene/Name.h"

namespace
{
CGameInfo* NamesGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

int32_t NamesTribeGender(CCharacter* character)
{
    const auto* pc = dynamic_cast<CPc*>(character);
    return pc ? pc->GetTribeGenderType() : 0;
}
} // namespace

std::string CGameWorld::GetDisplayedName(const std::string& name, int32_t familyNameIndex, int32_t tribeGender)
{
    if (familyNameIndex == 0)
        return name;
    const CGameInfo* info = NamesGameInfo();
    const char* family = info ? info->GetFamilyName(familyNameIndex, tribeGender) : nullptr;
    return name + " " + (family ? family : "");
}

bool CGameWorld::IsNameShownFor(uint64_t objectId) const
{
    const CGameInfo* info = NamesGameInfo();
    if (IsPlayer(objectId))
        return info && info->IsShowPlayerName() != 0;
    switch (GetObjectType(objectId))
    {
    case OBJECT_KIND_PC: return info && info->IsShowPcName() != 0;
    case OBJECT_KIND_MONSTER: return info && info->IsShowMonsterName() != 0;
    case OBJECT_KIND_VILLAGER: return info && info->IsShowVillagerName() != 0;
    case OBJECT_KIND_MERCHANT: return info && info->IsShowMerchantName() != 0;
    case OBJECT_KIND_COLLECT:
    case OBJECT_KIND_UNKNOWN: return false;
    default: return true;
    }
}

CName* CGameWorld::CreateObjectName(uint64_t objectId)
{
    if (IsPlayer(objectId))
        return CreatePlayerFloatingName();
    const SWorldObject* object = FindGameObject(objectId);
    auto* character = dynamic_cast<CCharacter*>(FindGameObjectById(objectId));
    if (!object || !character || object->kind == OBJECT_KIND_COLLECT)
        return nullptr;
    if (object->kind == OBJECT_KIND_PC)
    {
        const int32_t tribeGender = NamesTribeGender(character);
        return CreateFloatingName(character, GetDisplayedName(object->name, object->familyNameIndex, tribeGender),
                                  GetGuildName(objectId), 0, tribeGender, false, GetRelation(objectId), false);
    }
    return CreateFloatingName(character, object->name, "", 1, object->kind, object->dead, GetRelation(objectId),
                              object->byteValue != 0);
}

CName* CGameWorld::CreatePlayerFloatingName()
{
    const CGameInfo* info = NamesGameInfo();
    auto* player = dynamic_cast<CCharacter*>(GetPlayer());
    if (!info || !player)
        return nullptr;
    const std::string& name = info->GetPlayerFullName().empty() ? info->GetPlayerName() : info->GetPlayerFullName();
    return CreateFloatingName(player, name, info->GetGuildName(), 0, NamesTribeGender(player), false, 3, false);
}

void CGameWorld::RemoveObjectName(uint64_t objectId)
{
    if (CGameBaseObject* object = FindServiceTarget(objectId))
        object->OnMessage(nullptr, ENTM_FORCE_EXPIRE_NAMES, 0, 0);
}

void CGameWorld::RefreshObjectName(uint64_t objectId, bool show)
{
    if (!FindGameObject(objectId))
        return;
    // A plate made again replaces the one shown: two would stand one over the other.
    RemoveObjectName(objectId);
    if (show)
        CreateObjectName(objectId);
}

void CGameWorld::RefreshNamesOfKind(int32_t kind, bool show)
{
    if (m_bRecording)
        m_nameRequests.emplace_back(kind, show ? 1 : 0);
    // The ids first: a plate made or ended does not change the id map, but the calls may.
    std::vector<uint64_t> ids;
    for (const auto& entry : m_objects)
        if (entry.second.kind == kind)
            ids.push_back(entry.first);
    for (uint64_t id : ids)
        RefreshObjectName(id, show);
}

void CGameWorld::UpdateRelation(uint64_t objectId, int32_t relation)
{
    const SWorldObject* object = FindGameObject(objectId);
    if (object == nullptr)
        return;
    m_relations[objectId] = relation;
    RecordCall("UpdateRelation", objectId, {relation});
    // The plate's colours follow the relation: monsters, villagers and other players get theirs
    // made again (while their kind's option shows it).
    const int32_t kind = object->kind;
    if (IsPlayer(objectId) || (kind != OBJECT_KIND_MONSTER && kind != OBJECT_KIND_VILLAGER && kind != OBJECT_KIND_PC))
        return;
    RefreshObjectName(objectId, IsNameShownFor(objectId));
}

void CGameWorld::UpdateGuildName(uint64_t objectId, const std::string& guildName)
{
    CGameInfo* info = NamesGameInfo();
    SWorldObject* object = FindObject(objectId);
    if (object == nullptr || object->kind != OBJECT_KIND_PC)
        return;
    // The guild is kept whatever the options say, so that a plate shown later carries it.
    if (IsPlayer(objectId) && info)
        info->SetGuildName(guildName.c_str());
    else
        object->guildName = guildName;
    RecordCall("UpdateGuildName", objectId, {static_cast<int64_t>(guildName.size())});
    if (IsNameShownFor(objectId))
        RefreshObjectName(objectId, true);
}

const char* CGameWorld::GetGuildName(uint64_t objectId) const
{
    if (IsPlayer(objectId))
    {
        const CGameInfo* info = NamesGameInfo();
        return info ? info->GetGuildName() : "";
    }
    const SWorldObject* object = FindGameObject(objectId);
    return object ? object->guildName.c_str() : "";
}

void CGameWorld::RemoveAllNames()
{
    if (m_pPlayer)
        m_pPlayer->OnMessage(nullptr, ENTM_FORCE_EXPIRE_NAMES, 0, 0);
    // A copy: an object may leave the list while it is told.
    std::vector<CGameBaseObject*> objects;
    for (const auto& entry : m_gameObjectList)
        if (entry.first != m_pPlayer)
            objects.push_back(entry.first);
    for (CGameBaseObject* object : objects)
        object->OnMessage(nullptr, ENTM_FORCE_EXPIRE_NAMES, 0, 0);
}
