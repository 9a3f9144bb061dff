/*
 * Builds foot marks, name plates, numbers and mesh effects and puts them into the world's object
 * list. Makers that need a master, a target or a text test it before allocating and return null
 * without it. The new object is initialised, then added by AddGameObject, and last announced to
 * the character or object it hangs on through OnMessage. That order means the receiver gets a
 * finished object which the world already lists.
 */
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/game/GameInfo.h"
#include "client/scene/FootMark.h"
#include "client/scene/MeshEffect.h"
#include "client/scene/Name.h"
#include "client/scene/Number.h"
#include "client/world/GameWorld.h"

// Returns nothing, so the caller has no pointer to the mark once the list has it.
void CGameWorld::CreateFootMark(const NiPoint3& position, const NiPoint3& direction, int32_t leftFoot)
{
    CFootMark* mark = new CFootMark;
    mark->Init(position, direction, CFootMark::MARK_SIZE, leftFoot);
    AddGameObject(mark);
}

CName* CGameWorld::CreateFloatingName(CCharacter* master, const std::string& name, const std::string& subName,
                                      int32_t nameKind, int32_t nameType, bool gray, int32_t raceRelationState,
                                      bool typeFlag)
{
    if (name.empty() || !master)
        return nullptr;
    CName* plate = new CName;
    plate->Init(master, name, subName, nameKind, nameType, gray, true, raceRelationState, typeFlag);
    AddGameObject(plate);
    master->OnMessage(plate, ENTM_NAME_ATTACHED, 0, 0);
    return plate;
}

// The notice is a CName on the player, announced with the same message as a name plate. A missing
// player, or one that is not a CCharacter, gives null.
CName* CGameWorld::CreateLevelUpNotice(const std::string& text)
{
    CCharacter* player = static_cast<CCharacter*>(::DynamicCast(&CCharacter::ms_RTTI, GetPlayer()));
    if (text.empty() || !player)
        return nullptr;
    CName* notice = new CName;
    notice->Init(player, text, "", 1, 3, false, false, 3, false);
    AddGameObject(notice);
    player->OnMessage(notice, ENTM_NAME_ATTACHED, 0, 0);
    return notice;
}

// Only a missing master is refused; a value of 0 still makes a number.
CNumber* CGameWorld::CreateFloatingNumber(CCharacter* master, int32_t value, const NiColor& color, bool critical,
                                          float scale, int32_t kind, bool positive, bool withSign, bool sinking)
{
    if (!master)
        return nullptr;
    CNumber* number = new CNumber;
    number->Init(value, master, color.r, color.g, color.b, critical, scale, kind, positive, withSign, sinking);
    AddGameObject(number);
    master->OnMessage(number, ENTM_NUMBER_ATTACHED, 0, 0);
    return number;
}

CMeshEffect* CGameWorld::CreateAttachedEffect(CGameObject* master, int32_t effectId, int32_t key, float frequency)
{
    // Recorded before the master is checked, so a call that creates nothing is in the record too.
    RecordCall("CreateAttachedEffect", 0, {effectId, key, EntityFloatArg(frequency)});
    if (!master)
        return nullptr;
    // Stays -1 when there is no game info. Of the lookup's results only the sound id is used;
    // param and ownType are dropped.
    int32_t soundId = -1;
    if (CGameInfo::Exists())
    {
        SoundParam param;
        int32_t ownType = 0;
        CGameInfo::Get()->GetSoundForObject(effectId, param, soundId, ownType);
    }
    CMeshEffect* effect = new CMeshEffect;
    effect->InitOnMaster(master, effectId, key, soundId, frequency);
    AddGameObject(effect);
    master->OnMessage(effect, ENTM_EFFECT_ATTACHED, 0, 0);
    return effect;
}

// Both ends are fixed points, so there is no object to notify.
CMeshEffect* CGameWorld::CreateEffectToPosition(int32_t effectId, int32_t key, const NiPoint3& position,
                                                const NiPoint3& targetPosition, float frequency)
{
    CMeshEffect* effect = new CMeshEffect;
    effect->InitAtPositionToTarget(position, targetPosition, effectId, key, frequency);
    AddGameObject(effect);
    return effect;
}

CMeshEffect* CGameWorld::CreateEffectWithTarget(int32_t effectId, int32_t key, const NiPoint3& position,
                                                CGameObject* target, float frequency)
{
    if (!target)
        return nullptr;
    CMeshEffect* effect = new CMeshEffect;
    effect->InitWithTarget(position, target, effectId, key, frequency);
    AddGameObject(effect);
    // The target is told of the effect, though the effect starts at a separate position.
    target->OnMessage(effect, ENTM_EFFECT_ATTACHED, 0, 0);
    return effect;
}
