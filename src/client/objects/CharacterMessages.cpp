// The character's message handler: relations to attackers, targets, selections, links, attached
// objects, numbers, names and effects kept two-sided; pending hits landed when their delay has
// run; a few queries and values. What it does not consume goes on to the game object.
#include "client/objects/Character.h"
#include "client/objects/PcState.h"
#include "client/game/GameInfo.h"
#include "client/scene/MeshEffect.h"
#include "client/scene/Name.h"

#include "client/scene/Decal.h"
#include "client/tables/ModelsInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/net/ServerInputReport.h"
#include "client/tables/EventEffectInfo.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace
{
template <class T>
T* CharacterCastSender(CEntity* sender)
{
    // The cast goes through the engine's runtime type information, so a sender that is not a T
    // comes back as null; handlers test the result before they store it or call through it.
    return static_cast<T*>(DynamicCast(&T::ms_RTTI, sender));
}

// The messages a landed hit sends, by hit kind: to the attacker itself (when it asked) and to
// the target; 0 for kinds outside the table.
struct SCharacterHitMessages
{
    int32_t self;
    int32_t target;
};

// Kinds 0, 1 and 4 count as normal damage, 2 and 3 as skill damage, 5 and 6 as healing. Kind 3,
// for example, gives ENTM_HIT_LANDED for the attacker and ENTM_DAMAGED_BY_SKILL for the target.
// UpdatePendingHits takes a target value of 0 as "send neither message".
SCharacterHitMessages CharacterHitMessages(int32_t hitKind)
{
    switch (hitKind)
    {
    case 0:
    case 1:
    case 4: return {ENTM_HIT_LANDED, ENTM_DAMAGED_BY_NORMAL};
    case 2:
    case 3: return {ENTM_HIT_LANDED, ENTM_DAMAGED_BY_SKILL};
    case 5:
    case 6: return {ENTM_SKILL_HIT_LANDED, ENTM_HEALED_BY_SKILL};
    default: return {0, 0};
    }
}

// Every object of the set gets the message from the character; the set is emptied first, so a
// handler that answers with a detach message finds nothing to remove.
template <class Set>
void CharacterNotifyAll(Set& objects, CCharacter* self, int32_t id)
{
    // The swap also keeps the loop valid: a handler may insert into or erase from the member set
    // while the local copy is being walked. An object added during the walk stays in the member
    // set and is not told.
    Set taken;
    taken.swap(objects);
    for (auto* object : taken)
        if (object)
            object->OnMessage(self, id, 0, 0);
}
} // namespace

// A case that returns has consumed the message; a case that breaks has done the character's share
// and the game object then sees the same message with the same arguments. Adding or removing a
// break therefore changes what the base class receives. Arguments that carry addresses are read or
// copied during the call, except the balloon pointers, which are stored as they are.
intptr_t CCharacter::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    switch (id)
    {
    case ENTM_REMOVE_ATTACKER: OnRemoveAttacker(sender); return 0;
    case ENTM_REMOVE_TARGET: OnRemoveTarget(sender); return 0;
    case ENTM_ADD_ATTACKER: OnAddAttacker(sender); return 0;
    case ENTM_ADD_TARGET: OnAddTarget(sender, a1); break;
    case ENTM_SELECTED: OnSelected(sender, a1 != 0); break;
    case ENTM_SELECTION_RELEASED: OnSelectionReleased(); break;
    // The detach messages end here, while the matching attach messages go on to the game object as
    // well.
    case ENTM_NUMBER_DETACHED: ForgetRelated(m_numberMap, sender); return 0;
    case ENTM_NUMBER_ATTACHED: RememberRelated(m_numberMap, sender); break;
    case ENTM_EFFECT_DETACHED: ForgetRelated(m_effectMap, sender); return 0;
    case ENTM_EFFECT_ATTACHED: OnEffectAttached(sender); break;
    case ENTM_NAME_DETACHED: ForgetRelated(m_nameMap, sender); return 0;
    case ENTM_NAME_ATTACHED: RememberRelated(m_nameMap, sender); break;
    case ENTM_STOP_EFFECTS: StopEffectLoops(static_cast<int32_t>(a1), a2 != 0); break;
    case ENTM_EXPIRE_NAMES:
    case ENTM_FORCE_EXPIRE_NAMES: ExpireNames(id == ENTM_FORCE_EXPIRE_NAMES); break;
    case ENTM_PLAY_EFFECT: OnPlayEffect(static_cast<int32_t>(a1), static_cast<int32_t>(a2)); break;
    case ENTM_PLAY_EFFECT_AT_POS: OnPlayEffectAtPosition(a1); break;
    case ENTM_PLAY_EVENT_EFFECT: return OnPlayEventEffect(sender, a1, a2);
    case ENTM_CHASER_DETACHED: m_effectChaserMap.erase(CharacterCastSender<CGameBaseObject>(sender)); return 0;
    case ENTM_CHASER_ATTACHED: RememberRelated(m_effectChaserMap, sender); break;
    case ENTM_DETACH_OBJECT: m_attachedObjects.erase(CharacterCastSender<CGameBaseObject>(sender)); return 0;
    case ENTM_ATTACHED_TO_GONE: m_pAttachedTo = nullptr; break;
    case ENTM_ATTACH_OBJECT: OnAttachObject(sender); break;
    case ENTM_UNLINK: OnUnlink(sender); break;
    case ENTM_LINK_TARGET_GONE: m_pLinkTarget = nullptr; break;
    case ENTM_LINK_TO: LinkTo(reinterpret_cast<CEntity*>(a1)); break;
    case ENTM_LINK: OnLink(sender); break;
    case ENTM_ADD_DELAYED_EFFECT: AddDelayedEffect(a1); break;
    case ENTM_SET_ANI_RATIO: OnSetAniRatio(a1); break;
    case ENTM_IGNORED: return 0;
    case ENTM_SET_ALPHA: OnSetAlpha(a1); break;
    case ENTM_CLEAR_CHAT_BALLOON: m_pChatBalloon = nullptr; break;
    case ENTM_SET_CHAT_BALLOON: m_pChatBalloon = reinterpret_cast<void*>(a1); break;
    case ENTM_GET_CHAT_BALLOON: return reinterpret_cast<intptr_t>(m_pChatBalloon);
    case ENTM_DELETE_TALK_BALLOON: DeleteTalkBalloon(); break;
    case ENTM_SET_TALK_BALLOON: m_pTalkBalloon = reinterpret_cast<void*>(a1); break;
    case ENTM_GET_TALK_BALLOON: return reinterpret_cast<intptr_t>(m_pTalkBalloon);
    // The cast to int32_t drops any fraction, so a height of 1.9 is answered as 1.
    case ENTM_GET_HEIGHT: return static_cast<intptr_t>(static_cast<int32_t>(m_height));
    case ENTM_COMBAT_MODE: m_bCombatFlag = a1 != 0 ? 1 : 0; return 0;
    case ENTM_PLAY_CALL_SOUND: PlayCallSound(static_cast<int32_t>(a1)); break;
    case ENTM_PLAY_UI_SOUND: PlayUISound(static_cast<int32_t>(a1)); break;
    case ENTM_STOP_SOUND: StopTrackedSound(static_cast<int32_t>(a1)); break;
    case ENTM_PLAY_ANIMATION_EFFECTS: OnPlayAnimationEffects(static_cast<int32_t>(a1)); break;
    case ENTM_FALL_OR_STAND_2: return OnFallOrStand2(sender, a1, a2);
    case ENTM_SHADOW_ALPHA: OnShadowAlpha(a1); break;
    case ENTM_PLAY_MODEL_EFFECT: return PlayModelEffect();
    // The stored flag is the reverse of the argument: a1 of 0 sets m_bNoSwitchTimers, and
    // StartSwitchTimers then returns at once.
    case ENTM_SWITCH_ENABLE: m_bNoSwitchTimers = a1 == 0 ? 1 : 0; break;
    case ENTM_SHOW_HIT_NUMBER: OnShowHitNumber(reinterpret_cast<CEntity*>(a1), a2); break;
    default: break;
    }
    return CGameObject::OnMessage(sender, id, a1, a2);
}

// The messages go straight to the CGameObject handler, past the character's own switch. Both carry
// 1 when the combat flag is off and 0 when it is on; the two skill states use
// ENTM_SET_WEAPON_PLACEMENT and the others ENTM_WEAPON_PLACEMENT. Nothing is sent while the
// character has a vehicle.
void CCharacter::PlaceWeaponsForCombatMode(int32_t stateId)
{
    if (HasVehicle())
        return;
    const intptr_t notCombat = GetCombatFlag() ? 0 : 1;
    if (stateId == CST_SKILL_CAST || stateId == CST_SKILL_LAUNCH)
        CGameObject::OnMessage(this, ENTM_SET_WEAPON_PLACEMENT, notCombat, 0);
    else
        CGameObject::OnMessage(this, ENTM_WEAPON_PLACEMENT, notCombat, 1);
}

// Erasing by value needs no earlier entry, so a repeated ENTM_REMOVE_ATTACKER, or one from an
// object that was never added, changes nothing.
void CCharacter::OnRemoveAttacker(CEntity* sender)
{
    CGameObject* pAttacker = CharacterCastSender<CGameObject>(sender);
    KASSERT(pAttacker);
    m_attackers.erase(pAttacker);
}

void CCharacter::OnRemoveTarget(CEntity* sender)
{
    // Every pending hit on the target is dropped.
    m_targetMap.erase(CharacterCastSender<CCharacter>(sender));
}

void CCharacter::OnAddAttacker(CEntity* sender)
{
    CGameObject* pAttacker = CharacterCastSender<CGameObject>(sender);
    KASSERT(pAttacker);
    if (pAttacker)
        m_attackers.insert(pAttacker);
}

void CCharacter::OnAddTarget(CEntity* sender, intptr_t hitRecord)
{
    CGameObject* pTarget = CharacterCastSender<CGameObject>(sender);
    KASSERT(pTarget);
    // Both sides are recorded or neither: without a target or a hit record no entry is made, and
    // the sender is not told that it has an attacker.
    if (pTarget && hitRecord != 0)
    {
        // Every hit is kept (extra and left-hand hits land besides the first).
        SPcHitRecord record;
        // The record is copied because it waits in m_targetMap until its hit time, long after the
        // sender's own storage may be gone.
        std::memcpy(&record, reinterpret_cast<const void*>(hitRecord), sizeof(record));
        m_targetMap.emplace(pTarget, record);
        pTarget->OnMessage(this, ENTM_ADD_ATTACKER, 0, 0);
    }
}

void CCharacter::OnSelected(CEntity* sender, bool selected)
{
    CGameObject* pSelectionMaster = CharacterCastSender<CGameObject>(sender);
    KASSERT(pSelectionMaster);
    if (selected)
    {
        KASSERT(0 == m_pSelectionMaster);
        // The previous master hears of the loss before it is replaced, so two masters do not both
        // believe they hold this character.
        if (m_pSelectionMaster)
            m_pSelectionMaster->OnMessage(this, ENTM_SELECTION_LOST, 0, 0);
        m_pSelectionMaster = pSelectionMaster;
    }
    else
    {
        KASSERT(m_pSelectionMaster);
        // The message goes to the stored master, which need not be the object that sent the
        // deselection.
        if (m_pSelectionMaster)
            m_pSelectionMaster->OnMessage(this, ENTM_SELECTION_LOST, 0, 0);
        m_pSelectionMaster = nullptr;
    }
    SetSelected(selected);
}

// Unlike a deselection through OnSelected, this sends nothing back to the master; the pointer is
// simply dropped and the selected state cleared.
void CCharacter::OnSelectionReleased()
{
    m_pSelectionMaster = nullptr;
    SetSelected(false);
}

void CCharacter::ForgetRelated(RelatedObjectSet& related, CEntity* sender)
{
    CGameBaseObject* object = CharacterCastSender<CGameBaseObject>(sender);
    KASSERT(object);
    related.erase(object);
}

// The result is the sender as a game base object, or null when the cast failed; OnEffectAttached
// uses it to decide whether to look for a sound. A sender that is already in the set trips the
// check.
CGameBaseObject* CCharacter::RememberRelated(RelatedObjectSet& related, CEntity* sender)
{
    CGameBaseObject* object = CharacterCastSender<CGameBaseObject>(sender);
    KASSERT(object);
    KASSERT(related.find(object) == related.end());
    if (object)
        related.insert(object);
    return object;
}

void CCharacter::OnEffectAttached(CEntity* sender)
{
    // The sound bound to the effect's own id (the message carries none).
    if (RememberRelated(m_effectMap, sender))
        if (const CMeshEffect* mesh = CharacterCastSender<CMeshEffect>(sender))
            PlayEffectSound(mesh->GetEffectId());
}

void CCharacter::StopEffectLoops(int32_t loop, bool stop)
{
    // A copy: a stopped effect may detach itself at once.
    const RelatedObjectSet effects = m_effectMap;
    for (CGameBaseObject* pObject : effects)
        if (CMeshEffect* pEffect = CharacterCastSender<CMeshEffect>(pObject))
            pEffect->StopLoop(loop, stop);
}

// The walk uses a copy, since an expiring name can answer with ENTM_NAME_DETACHED, and
// ForgetRelated then erases it from m_nameMap in the middle of the loop.
void CCharacter::ExpireNames(bool force)
{
    const RelatedObjectSet names = m_nameMap;
    for (CGameBaseObject* pObject : names)
        if (CName* pName = CharacterCastSender<CName>(pObject))
            force ? pName->ForceExpire() : pName->Expire();
}

// The sound does not depend on the world: without one no effect is created, but PlayEffectSound
// still runs.
void CCharacter::OnPlayEffect(int32_t effectId, int32_t attachment)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->CreateAttachedEffect(this, effectId, attachment, 1.0f);
    PlayEffectSound(effectId);
}

void CCharacter::OnPlayEffectAtPosition(intptr_t placement)
{
    if (placement == 0)
        return;
    // Effect id, a second integer, the direction at word 2, the position at word 5.
    int32_t words[8] = {};
    // The caller must supply at least 32 readable bytes, eight words of four. Words 2 to 4 and 5
    // to 7 hold floats, so they are copied out bytewise below instead of being converted from
    // integers.
    std::memcpy(words, reinterpret_cast<const void*>(placement), sizeof(words));
    float direction[3];
    float position[3];
    std::memcpy(direction, &words[2], sizeof(direction));
    std::memcpy(position, &words[5], sizeof(position));
    if (CGameWorld::Exists())
        CGameWorld::Get()->CreateObjectAtPosition(words[0], words[1], position, direction, 1);
    PlayEffectSound(words[0]);
}

// A missing key set is printed and consumed with 0. Otherwise the character plays the keys first,
// and the game object then handles the same message and supplies the result. a2 may be 0;
// PlayEventEffect takes that as no play record.
intptr_t CCharacter::OnPlayEventEffect(CEntity* sender, intptr_t a1, intptr_t a2)
{
    if (a1 == 0)
    {
        PrintConsole("no Event effectKeys !! EventId(%d)", 0);
        return 0;
    }
    PlayEventEffect(*reinterpret_cast<const SEffectKeys*>(a1), reinterpret_cast<const SEventEffectPlay*>(a2));
    return CGameObject::OnMessage(sender, ENTM_PLAY_EVENT_EFFECT, a1, a2);
}

void CCharacter::OnAttachObject(CEntity* sender)
{
    if (CGameBaseObject* object = CharacterCastSender<CGameBaseObject>(sender))
        m_attachedObjects.insert(object);
}

void CCharacter::OnUnlink(CEntity* sender)
{
    CGameObject* gameObj = CharacterCastSender<CGameObject>(sender);
    KASSERT(gameObj);
    m_linkedObjects.erase(gameObj);
}

// The old target is told to unlink before the pointer changes, and the new one is told to link
// after it. Linking again to the same target therefore removes and re-adds this character there,
// which leaves it linked. When the cast yields null the character ends up without a link target.
void CCharacter::LinkTo(CEntity* target)
{
    if (m_pLinkTarget)
        m_pLinkTarget->OnMessage(this, ENTM_UNLINK, 0, 0);
    m_pLinkTarget = static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, target));
    if (m_pLinkTarget)
        m_pLinkTarget->OnMessage(this, ENTM_LINK, 0, 0);
}

void CCharacter::OnLink(CEntity* sender)
{
    CGameObject* gameObj = CharacterCastSender<CGameObject>(sender);
    KASSERT(gameObj);
    if (gameObj)
        m_linkedObjects.insert(gameObj);
}

void CCharacter::AddDelayedEffect(intptr_t delayedEffect)
{
    if (delayedEffect == 0)
        return;
    SDelayedEffect effect;
    // The copy lets callers pass the address of a local variable, as PlayAnimationEffectKeys and
    // PlayEffectKeysFromMap do.
    std::memcpy(&effect, reinterpret_cast<const void*>(delayedEffect), sizeof(effect));
    m_delayedEffects.push_back(effect);
}

// The argument is the address of a float, not the ratio itself; 0 leaves the current ratio as it
// is.
void CCharacter::OnSetAniRatio(intptr_t ratio)
{
    if (ratio != 0)
        m_aniRatio = *reinterpret_cast<const float*>(ratio);
}

void CCharacter::OnSetAlpha(intptr_t alphaValue)
{
    if (alphaValue != 0 && m_pSceneObject)
    {
        const float alpha = *reinterpret_cast<const float*>(alphaValue);
        // The first argument is false only for an alpha of exactly 1.0: 0.5 gives (true, 0.5) and
        // 1.0 gives (false, 1.0).
        m_pSceneObject->SetAlpha(alpha != 1.0f, alpha);
    }
}

void CCharacter::DeleteTalkBalloon()
{
    // The interface deletes only a balloon it still holds.
    if (m_pTalkBalloon && UIManager::IsCreated())
        UIManager::Get()->DeleteTalkBalloon(static_cast<UIWindow*>(m_pTalkBalloon));
    // The pointer is cleared even when the interface does not exist, so ENTM_GET_TALK_BALLOON
    // answers 0 afterwards.
    m_pTalkBalloon = nullptr;
}

// Call sounds are tracked under key 7, with the mode taken from the lookup. Without game info the
// name stays null and the mode 0, and PlaySound then returns an empty handle.
void CCharacter::PlayCallSound(int32_t callId)
{
    SoundParam param;
    int32_t mode = 0;
    const char* name = CGameInfo::Exists() ? CGameInfo::Get()->GetServerCallSound(callId, &mode, param) : nullptr;
    PlayManagedSound(name, param, 7, mode);
}

void CCharacter::PlayUISound(int32_t soundId)
{
    SoundParam param;
    const char* name = CGameInfo::Exists() ? CGameInfo::Get()->GetUISoundName(soundId, param) : nullptr;
    PlaySound(name, param, nullptr);
}

// The running mix animation is faded out first; the effect keys of the new animation are then
// queued at ratio 1.0 with the value 1.
void CCharacter::OnPlayAnimationEffects(int32_t aniId)
{
    StopMixAnimation();
    PlayAnimationEffectKeys(aniId, 1.0f, 1);
}

// The game object handles the message first and its result is kept; only then are the effect loops
// told to stop, with loop 1 and the stop flag false.
intptr_t CCharacter::OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2)
{
    const intptr_t result = CGameObject::OnMessage(sender, ENTM_FALL_OR_STAND_2, a1, a2);
    OnMessage(this, ENTM_STOP_EFFECTS, 1, 0);
    return result;
}

void CCharacter::OnShadowAlpha(intptr_t alpha)
{
    if (m_pShadow && alpha != 0)
        m_pShadow->SetAlpha(*reinterpret_cast<const float*>(alpha));
}

// Model types 0 and 8 use effect 30 and type 2 uses effect 3. The -1 for other types means no
// effect, which PlayModelEffect turns into a result of 0.
int32_t CCharacter::GetStepEffectId()
{
    const int32_t type = GetModelType();
    if (type == 0 || type == 8)
        return 30;
    return type == 2 ? 3 : -1;
}

intptr_t CCharacter::PlayModelEffect()
{
    const int32_t type = GetModelType();
    if (type < 0 || type > 9)
        KASSERT(false);
    const int32_t effect = GetStepEffectId();
    return effect < 0 ? 0 : OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
}

// ShowNumber may change the style in the record it is given, so it works on a local copy and the
// sender's record stays as it was.
void CCharacter::OnShowHitNumber(CEntity* target, intptr_t hitNumber)
{
    if (hitNumber == 0)
        return;
    SHitNumberRecord record;
    std::memcpy(&record, reinterpret_cast<const void*>(hitNumber), sizeof(record));
    ShowNumber(target, record);
}

// A hit lands on the first update where its elapsed time reaches its hit time. With a hit time of
// 0.5 and steps of 0.2, elapsed runs 0.2, 0.4, 0.6, and the hit lands on the third update. A hit
// time of 0 lands on the next update.
void CCharacter::UpdatePendingHits(float dt)
{
    // Due hits are taken off the map before any message goes out: a handler may add or drop
    // entries.
    std::vector<std::pair<CGameObject*, SPcHitRecord>> due;
    for (auto it = m_targetMap.begin(); it != m_targetMap.end();)
    {
        it->second.elapsed += dt;
        if (it->second.hitTime > it->second.elapsed)
        {
            ++it;
            continue;
        }
        due.emplace_back(it->first, it->second);
        it = m_targetMap.erase(it);
    }
    for (auto& [target, record] : due)
    {
        const SCharacterHitMessages messages = CharacterHitMessages(record.hitKind);
        if (messages.target != 0)
        {
            // The attacker's own message carries no arguments and is skipped when the hit's value
            // is 0. It goes out before the target's message.
            if (record.value != 0)
                OnMessage(this, messages.self, 0, 0);
            // The address points into the local list, so the receiver has to read or copy the
            // record before it returns.
            target->OnMessage(this, messages.target, reinterpret_cast<intptr_t>(&record), 0);
        }
        // The attacker is forgotten once its last hit on the target has landed.
        if (m_targetMap.find(target) == m_targetMap.end())
            target->OnMessage(this, ENTM_REMOVE_ATTACKER, 0, 0);
    }
}

// The result -1 is a valid kind and still shows a number; only NO_NUMBER makes ShowNumber give up.
// Display kinds 5 and 6 share kind 2.
int32_t CCharacter::GetNumberKind(int32_t displayKind)
{
    switch (displayKind)
    {
    case -1:
    case 1:
    case 2: return -1;
    case 3: return 0;
    case 4: return 1;
    case 5:
    case 6: return 2;
    default: return NO_NUMBER;
    }
}

// The style is settled first, because the size flag and the table lookup both depend on it.
// Without a target, display kind 4 with style 0 becomes style 7, while style 2 is kept whatever
// the display kind.
CNumber* CCharacter::ShowNumber(CEntity* target, SHitNumberRecord& record)
{
    // Without a target the word kinds take their own styles.
    if (!target && record.style != 2)
    {
        if (record.displayKind == 3)
            record.style = 6;
        else if (record.displayKind == 4)
            record.style = 7;
        else if (record.displayKind == 5 || record.displayKind == 6)
            record.style = 8;
    }
    // This is computed after the style change above: a record with style 3 and display kind 3 but
    // no target has become style 6 and is no longer big.
    const bool big = record.style == 2 || record.style == 3;
    const int32_t kind = GetNumberKind(record.displayKind);
    if (kind == NO_NUMBER || !CGameWorld::Exists())
        return nullptr;
    // The type and the sign of the style are checked before the table is asked. A record that
    // fails here takes the same path as one without an entry: it is reported and no number is
    // made.
    const bool known = record.numberType >= 0 && record.numberType < CHitNumberInfo::HIT_TRIBE_TYPE_SIZE &&
                       record.style >= 0 && CGameInfo::Exists();
    const SHitNumber* info = known ? CGameInfo::Get()->GetHitNumber(record.numberType, record.style) : nullptr;
    if (!info)
    {
        SERVER_INPUT_REPORT("CCharacter: no hit number for type %d, style %d", record.numberType, record.style);
        return nullptr;
    }
    // The entry's colour and size; the first byte is the critical look, big numbers (heals)
    // carry their sign, and the second byte makes the number sink from the master's feet.
    return CGameWorld::Get()->CreateFloatingNumber(this, record.value, NiColor(info->red, info->green, info->blue),
                                                   record.flag != 0, info->size, kind, big, big, record.show != 0);
}

// Attachment is two-sided: the old holder drops this character before the new one adds it. The
// early return spares a detach and attach for an unchanged holder. m_pAttachedTo is cleared before
// the old holder is told, so its handler does not find the character still attached. Passing null
// only detaches.
void CCharacter::SetAttachedTo(CGameBaseObject* object)
{
    if (object == m_pAttachedTo)
        return;
    if (CGameBaseObject* old = m_pAttachedTo)
    {
        m_pAttachedTo = nullptr;
        old->OnMessage(this, ENTM_DETACH_OBJECT, 0, 0);
    }
    m_pAttachedTo = object;
    if (object)
        object->OnMessage(this, ENTM_ATTACH_OBJECT, 0, 0);
}

// Cuts the relations in both directions, so that the objects named here do not keep a pointer to
// this character. Single pointers are cleared, and sets emptied, before the other side hears of
// it; a handler that answers at once then meets a character that has already let go.
void CCharacter::ReleaseLinks()
{
    CharacterNotifyAll(m_attackers, this, ENTM_REMOVE_TARGET);
    {
        // m_targetMap has one entry per pending hit, so a target with three hits appears three
        // times. Collecting the keys in a set tells it once, and clearing the map first drops the
        // hits before any handler runs.
        std::set<CGameObject*> targets;
        for (const auto& entry : m_targetMap)
            targets.insert(entry.first);
        m_targetMap.clear();
        CharacterNotifyAll(targets, this, ENTM_REMOVE_ATTACKER);
    }
    CharacterNotifyAll(m_numberMap, this, ENTM_NUMBER_MASTER_GONE);
    CharacterNotifyAll(m_effectMap, this, ENTM_EFFECT_MASTER_GONE);
    CharacterNotifyAll(m_nameMap, this, ENTM_NAME_MASTER_GONE);
    CharacterNotifyAll(m_effectChaserMap, this, ENTM_CHASE_TARGET_GONE);
    if (CGameObject* master = m_pSelectionMaster)
    {
        m_pSelectionMaster = nullptr;
        master->OnMessage(this, ENTM_SELECTION_LOST, 0, 0);
    }
    if (CGameObject* target = m_pLinkTarget)
    {
        m_pLinkTarget = nullptr;
        target->OnMessage(this, ENTM_UNLINK, 0, 0);
    }
    CharacterNotifyAll(m_linkedObjects, this, ENTM_LINK_TARGET_GONE);
    if (UIManager::IsCreated())
    {
        UIManager::Get()->DeleteTalkBalloon(static_cast<UIWindow*>(m_pChatBalloon));
        UIManager::Get()->DeleteTalkBalloon(static_cast<UIWindow*>(m_pTalkBalloon));
    }
    m_pChatBalloon = nullptr;
    m_pTalkBalloon = nullptr;
    CharacterNotifyAll(m_attachedObjects, this, ENTM_ATTACHED_TO_GONE);
    if (CGameBaseObject* attachedTo = m_pAttachedTo)
    {
        m_pAttachedTo = nullptr;
        attachedTo->OnMessage(this, ENTM_DETACH_OBJECT, 0, 0);
    }
    if (m_pShadow)
        m_pShadow->OnRemove();
    if (m_pSelectionMark)
        m_pSelectionMark->OnRemove();
    if (m_pVehicle)
        m_pVehicle->CancelPendingLoadsAndWait();
}

// With a motion, effects and sounds follow the text keys of that animation, and the animation
// itself starts only when the play record asks for it. Without a motion there is no timeline, so
// each entry of the key map is sent at once as its own message. A null play record counts as value
// 0 and no animation.
void CCharacter::PlayEventEffect(const SEffectKeys& keys, const SEventEffectPlay* play)
{
    const int32_t value = play ? play->value : 0;
    if (keys.motionId != 0)
    {
        if (play && play->playAnimation)
        {
            OnMessage(this, ENTM_SET_ANIMATION, keys.motionId, 0);
            OnMessage(this, ENTM_ACTION_ANIMATION, 0, 0);
        }
        PlayAnimationEffectKeys(keys.motionId, 1.0f, value);
        PlayEffectKeysFromMap(keys.motionId, keys, 1.0f, value);
        PlayHitSoundKeys(keys.motionId, 1.0f);
        return;
    }
    for (const auto& entry : keys.keys)
        OnMessage(this, ENTM_PLAY_EVENT_EFFECT_KEY, entry.second, value);
}
