// The character's motion timers (attack motions, motion ends, mix animations), the switch
// timers of the model, effects and sounds fired at the text keys of an animation, delayed
// effects, and the character's sounds with the keys under which a later sound replaces or keeps
// an earlier one.
#include "client/objects/Character.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/sound/SoundHelperEx.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiTextKeyExtraData.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The longest attack motion and the longest other motion, in seconds.
constexpr float CHARACTER_MAX_ATTACK_MOTION = 12.0f;
// StartMotionTimer and StartMixAnimationTimer share this limit.
constexpr float CHARACTER_MAX_MOTION = 36.0f;
// The blend time over which a stopped mix animation fades out.
constexpr float CHARACTER_MIX_BLEND_OUT = 0.3f;

// Sound keys of the tracked sounds.
constexpr int32_t CHARACTER_SOUND_KEY_SKILL = 0;
// The keys live in one map, m_trackedSounds, together with key 7 of the call sounds and the keys
// that PlayEffectSound takes from its table. Two sounds with the same number replace or block each
// other, so a new key must not collide with one in use.
constexpr int32_t CHARACTER_SOUND_KEY_SKILL_STATE = 1;
constexpr int32_t CHARACTER_SOUND_KEY_DEFENCE = 3;
constexpr int32_t CHARACTER_SOUND_KEY_TEXT_KEY = 9;
constexpr int32_t CHARACTER_SOUND_KEY_HIT_MATERIAL = 13;

// The decimal number at the start of the text; -1 when it has no digit or does not fit.
int32_t CharacterKeyNumber(const char* text)
{
    // The first character must be a digit, which rules out the signs and leading blanks that
    // strtol would accept. Parsing stops at the first other character, so "12ab" gives 12.
    if (!text || *text < '0' || *text > '9')
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (value < 0 || value > 0x7FFFFFFFL)
        return -1;
    return static_cast<int32_t>(value);
}

// Formats the duration report the way the checks print it.
void CharacterReportDuration(const char* expression, float durationSecond, float aniRatio)
{
    char text[96];
    std::snprintf(text, sizeof(text), "durationSecond(%.3f) aniRatio(%.3f)", static_cast<double>(durationSecond),
                  static_cast<double>(aniRatio));
    // One flag serves all callers of this function, attack and other timers alike. Once it is set,
    // no further duration is reported from here.
    static std::atomic<bool> ignoreAlways{false};
    if (!ignoreAlways.load(std::memory_order_relaxed))
        ReportAssertionWithText(expression, text, __LINE__, __FILE__, &ignoreAlways);
}

CGameInfo* CharacterGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// A timer's length: the duration at the ratio, reported when outside [0, limit), held at the limit.
float CharacterTimerDuration(float durationSecond, float aniRatio, float limit, const char* expression)
{
    // With the limit 12, 5 seconds at ratio 2 gives 10 and passes; 8 seconds at ratio 2 gives 16,
    // which is reported and held at 12.
    float d = durationSecond * aniRatio;
    // The condition is written as a negation so that NaN, which fails both comparisons, is
    // reported too. A negative or NaN duration is returned unchanged, and AdvanceTimers ends such
    // a timer on its next pass.
    if (!(d >= 0.0f && d < limit))
        CharacterReportDuration(expression, durationSecond, aniRatio);
    return d > limit ? limit : d;
}
} // namespace

// ---- timers

void CCharacter::StartAttackMotion(float durationSecond, float aniRatio)
{
    const float d = CharacterTimerDuration(durationSecond, aniRatio, CHARACTER_MAX_ATTACK_MOTION,
                                           "durationSecond * aniRatio>=0 && durationSecond * aniRatio<12.0f");
    // The same duration goes into both lists. This one holds the running attack motions; the entry
    // in m_motionEnds carries the notify flag 1, which later selects ENTM_ATTACK_MOTION_END.
    m_attackMotions.push_back({1, d, 0.0f});
    m_motionEnds.push_back({1, d, 0.0f});
}

void CCharacter::StartMotionTimer(float durationSecond, float aniRatio)
{
    const float d = CharacterTimerDuration(durationSecond, aniRatio, CHARACTER_MAX_MOTION,
                                           "durationSecond * aniRatio>=0 && durationSecond * aniRatio<36.0f");
    // The flag 0 makes the end of this motion arrive as ENTM_MOTION_END, provided it is the last
    // entry to leave the list.
    m_motionEnds.push_back({0, d, 0.0f});
}

void CCharacter::StartMixAnimationTimer(float durationSecond, float aniRatio)
{
    const float d = CharacterTimerDuration(durationSecond, aniRatio, CHARACTER_MAX_MOTION,
                                           "durationSecond * aniRatio>=0 && durationSecond * aniRatio<36.0f");
    m_mixAnimations.push_back({0, d, 0.0f});
}

// Removes the timers that have run out and returns true only when this pass removed the last one.
// An empty list gives false, so the end is signalled once and not again on later updates.
bool CCharacter::AdvanceTimers(MotionTimerList& timers, float dt, uint8_t* flag)
{
    bool lastLeft = false;
    for (auto it = timers.begin(); it != timers.end();)
    {
        it->elapsed += dt;
        if (it->duration > it->elapsed)
        {
            ++it;
            continue;
        }
        // The size is tested before the erase, so 1 means this timer is the last. If timers of 0.5
        // and 0.8 both run out in one pass, the first is erased at size 2 and the second at size
        // 1, and the flag comes from the second.
        if (timers.size() == 1)
        {
            lastLeft = true;
            if (flag)
                *flag = it->endNotify;
        }
        it = timers.erase(it);
    }
    return lastLeft;
}

// The order matters: attack motions advance before motion ends, so an attack motion and its twin
// in m_motionEnds, having equal durations, run out in the same update and the check below holds.
// Pending hits come first, so a hit due in the same update lands before the end of the motion is
// announced.
void CCharacter::UpdateTimers(float dt)
{
    UpdatePendingHits(dt);
    AdvanceTimers(m_attackMotions, dt, nullptr);
    if (AdvanceTimers(m_mixAnimations, dt, nullptr))
        StopMixAnimation();
    if (!m_motionEnds.empty())
    {
        uint8_t flag = 0;
        if (AdvanceTimers(m_motionEnds, dt, &flag))
        {
            KASSERT(!IsOnAttackMotion());
            OnMessage(nullptr, flag ? ENTM_ATTACK_MOTION_END : ENTM_MOTION_END, 0, 0);
        }
    }
    if (m_delayedEffects.empty())
        return;
    // Due effects are moved out of the list before any is created, so the list is not being walked
    // while the world attaches effects to this character.
    std::vector<SDelayedEffect> due;
    for (auto it = m_delayedEffects.begin(); it != m_delayedEffects.end();)
    {
        it->elapsed += dt;
        if (it->delay > it->elapsed)
        {
            ++it;
            continue;
        }
        due.push_back(*it);
        it = m_delayedEffects.erase(it);
    }
    // Effects already taken off the list are dropped when no world exists; they are not tried
    // again.
    if (!CGameWorld::Exists())
        return;
    for (const SDelayedEffect& effect : due)
        CGameWorld::Get()->CreateAttachedEffect(this, effect.effectId, effect.value, effect.ratio);
}

// The value -1 means no current mix animation. Other ids are also remembered in m_mixAniSet, which
// StopAllMixAnimations falls back on.
void CCharacter::SetMixAnimation(int32_t aniId)
{
    m_mixAniIndex = aniId;
    if (aniId != -1)
        m_mixAniSet.insert(aniId);
}

void CCharacter::StopMixAnimation()
{
    if (m_mixAniIndex == -1)
        return;
    float blend = CHARACTER_MIX_BLEND_OUT;
    // The message takes the address of the blend time, which is why it sits in a local variable
    // and is not passed as the constant. Going to CGameObject directly skips the character's own
    // switch.
    CGameObject::OnMessage(this, ENTM_DEACTIVATE_MIX_ANIMATION, m_mixAniIndex, reinterpret_cast<intptr_t>(&blend));
    m_mixAniIndex = -1;
}

// When a mix animation is current, that one alone is stopped. Otherwise each id remembered in
// m_mixAniSet is deactivated with the same fade; the set itself is left as it is.
void CCharacter::StopAllMixAnimations()
{
    if (m_mixAniIndex != -1)
    {
        StopMixAnimation();
        return;
    }
    for (int32_t aniId : m_mixAniSet)
    {
        float blend = CHARACTER_MIX_BLEND_OUT;
        CGameObject::OnMessage(this, ENTM_DEACTIVATE_MIX_ANIMATION, aniId, reinterpret_cast<intptr_t>(&blend));
    }
}

// With both set, switches A and B start with their own times, and B gets 1 as its second argument.
// Otherwise only B starts, with secondAlone as its time and 0 as the second argument, and timer A
// is not touched.
void CCharacter::StartSwitchTimers(bool both, float first, float, float second, float secondAlone)
{
    if (m_bNoSwitchTimers || !m_pSceneObject)
        return;
    if (both)
    {
        m_pSceneObject->OnMessage(this, ENTM_SWITCH_A, 1, 0);
        m_switchTimerA = first;
        m_pSceneObject->OnMessage(this, ENTM_SWITCH_B, 1, 1);
        m_switchTimerB = second;
    }
    else
    {
        m_pSceneObject->OnMessage(this, ENTM_SWITCH_B, 1, 0);
        m_switchTimerB = secondAlone;
    }
}

// ---- text keys

NiTextKeyExtraData* CCharacter::GetTextKeys(int32_t aniId)
{
    if (!m_pSceneObject)
        return nullptr;
    // The scene object answers with the pointer itself in the integer result; callers test it for
    // null.
    return reinterpret_cast<NiTextKeyExtraData*>(m_pSceneObject->OnMessage(this, ENTM_GET_TEXT_KEYS, aniId, 0));
}

// The form is 'e', two characters that are not checked, '_' and a number: "e01_123" gives 123. At
// least one character must follow the underscore. The result -1 means the key is not an effect
// key.
int32_t CCharacter::ParseEffectKey(const char* key)
{
    if (!key || std::strlen(key) <= 4 || key[0] != 'e' || key[3] != '_')
        return -1;
    return CharacterKeyNumber(key + 4);
}

// The form is one character shorter than for effects: "h1_25" gives 25.
int32_t CCharacter::ParseHitSoundKey(const char* key)
{
    if (!key || std::strlen(key) <= 3 || key[0] != 'h' || key[2] != '_')
        return -1;
    return CharacterKeyNumber(key + 3);
}

void CCharacter::PlayAnimationEffectKeys(int32_t aniId, float ratio, int32_t value)
{
    NiTextKeyExtraData* keys = GetTextKeys(aniId);
    // A ratio of 0 or less is refused because the key times are divided by it below.
    if (!keys || ratio <= 0.0f)
        return;
    unsigned int count = 0;
    const NiTextKey* key = keys->GetKeys(count);
    for (unsigned int i = 0; key && i < count; ++i)
    {
        const int32_t effectId = ParseEffectKey(key[i].GetText());
        if (effectId < 0)
            continue;
        // The key time is scaled to the playing speed: a key at 0.6 seconds with ratio 2 fires
        // after 0.3 seconds. The second field is the elapsed time, which starts at 0 and which
        // UpdateTimers advances.
        SDelayedEffect effect{key[i].GetTime() / ratio, 0.0f, effectId, value, ratio};
        OnMessage(this, ENTM_ADD_DELAYED_EFFECT, reinterpret_cast<intptr_t>(&effect), 0);
    }
}

void CCharacter::PlayEffectKeysFromMap(int32_t aniId, const SEffectKeys& effectKeys, float ratio, int32_t value)
{
    // Without an animation there are no key times, so each mapped effect is queued with delay 0
    // and appears on the next update. These entries use value 0 and ratio 1.0, not the arguments.
    if (aniId == 0)
    {
        for (const auto& entry : effectKeys.keys)
        {
            SDelayedEffect effect{0.0f, 0.0f, entry.second, 0, 1.0f};
            OnMessage(this, ENTM_ADD_DELAYED_EFFECT, reinterpret_cast<intptr_t>(&effect), 0);
        }
        return;
    }
    NiTextKeyExtraData* keys = GetTextKeys(aniId);
    if (!keys)
        return;
    unsigned int count = 0;
    const NiTextKey* key = keys->GetKeys(count);
    for (unsigned int i = 0; key && i < count; ++i)
    {
        const char* text = key[i].GetText();
        if (!text)
            continue;
        // The whole key text must match an entry. A text that occurs twice in the animation queues
        // its effect twice, once for each time.
        auto found = effectKeys.keys.find(text);
        if (found == effectKeys.keys.end())
            continue;
        // Here the key time is used as it stands; the ratio is only handed on to the effect.
        SDelayedEffect effect{key[i].GetTime(), 0.0f, found->second, value, ratio};
        OnMessage(this, ENTM_ADD_DELAYED_EFFECT, reinterpret_cast<intptr_t>(&effect), 0);
    }
}

// The key times serve as sound delays without any scaling, and the second parameter is not used. A
// key that does not parse is passed over.
void CCharacter::PlayHitSoundKeys(int32_t aniId, float)
{
    NiTextKeyExtraData* keys = GetTextKeys(aniId);
    if (!keys)
        return;
    unsigned int count = 0;
    const NiTextKey* key = keys->GetKeys(count);
    for (unsigned int i = 0; key && i < count; ++i)
    {
        const int32_t soundId = ParseHitSoundKey(key[i].GetText());
        if (soundId >= 0)
            PlayTextKeySound(soundId, key[i].GetTime());
    }
}

// ---- sounds

void CCharacter::OnSoundMessage(ISoundOBject* sound, int32_t message)
{
    if (message != ISoundManaged::MESSAGE_DESTROYED)
        return;
    // Several keys may hold the same sound, so the loop goes through the whole map instead of
    // stopping at the first match.
    for (auto it = m_trackedSounds.begin(); it != m_trackedSounds.end();)
    {
        if (it->second.object == sound)
            it = m_trackedSounds.erase(it);
        else
            ++it;
    }
}

// A null or empty name gives an empty handle, so callers may pass a failed lookup straight in. A
// 3D sound takes the character's position and follows the model's root node; without that node it
// is not played at all. A sound that is not 3D needs no model.
SoundHandle CCharacter::PlaySound(const char* name, SoundParam param, ISoundManaged* owner)
{
    if (!name || !name[0])
        return SoundHandle();
    if (!param.b3DSound)
        return PlayEffect(owner, name, param);
    param.position = GetPosition();
    KASSERT(GetSceneObject());
    CDynamicModelRootNode* root = GetDynamicModelRootNode();
    if (!root)
        return SoundHandle();
    return PlayEffectNeedUpdatePosition(root, name, param, owner);
}

// Mode 0 plays without tracking, mode 1 keeps a sound still playing under the key, and mode 2
// stops it first; other modes play nothing. In mode 2 the old sound stops even when the new name
// turns out empty. Tracked sounds get this character as owner, so that OnSoundMessage can drop
// their entries.
SoundHandle CCharacter::PlayManagedSound(const char* name, const SoundParam& param, int32_t key, int32_t mode)
{
    switch (mode)
    {
    case 0: return PlaySound(name, param, nullptr);
    case 1: {
        SoundHandle tracked = FindTrackedSound(key);
        if (tracked)
            return tracked;
        break;
    }
    case 2: StopTrackedSound(key); break;
    default: return SoundHandle();
    }
    SoundHandle handle = PlaySound(name, param, this);
    if (handle)
        m_trackedSounds[key] = handle;
    return handle;
}

SoundHandle CCharacter::FindTrackedSound(int32_t key) const
{
    auto it = m_trackedSounds.find(key);
    if (it == m_trackedSounds.end())
        return SoundHandle();
    // A handle whose sound the library no longer knows finds nothing.
    return soundhelper::FindObject(it->second) ? it->second : SoundHandle();
}

void CCharacter::StopTrackedSound(int32_t key)
{
    auto it = m_trackedSounds.find(key);
    if (it == m_trackedSounds.end())
        return;
    // The handle is copied because stopping can call back into OnSoundMessage, which erases the
    // entry. For the same reason the final erase goes by key and not by the iterator, which may no
    // longer be valid.
    const SoundHandle handle = it->second;
    // The library tells the owner when it destroys the sound; the entry goes in any case.
    if (soundhelper::FindObject(handle))
        soundhelper::Stop(handle);
    m_trackedSounds.erase(key);
}

void CCharacter::StopAllSounds()
{
    std::map<int32_t, SoundHandle> tracked;
    // Emptying the member first means that no callback during the loop can change the map being
    // walked.
    tracked.swap(m_trackedSounds);
    for (const auto& entry : tracked)
    {
        if (!soundhelper::FindObject(entry.second))
            continue;
        // Released without telling this owner, which is going.
        soundhelper::DetachOwner(entry.second);
        soundhelper::Stop(entry.second);
    }
}

// The first sound is not tracked and may overlap others. The second takes key 0 in mode 2, so a
// new skill cuts off the second sound of the previous one.
void CCharacter::PlaySkillSound(int32_t skillId)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam first;
    PlaySound(info->GetSkillSound(skillId, 1, first), first, nullptr);
    SoundParam second;
    PlayManagedSound(info->GetSkillSound(skillId, 2, second), second, CHARACTER_SOUND_KEY_SKILL, 2);
}

// State 1 plays the pair from PlaySkillSound. State 4 is tracked under its own key and replaces
// its predecessor without touching the sound under key 0; other states play untracked.
void CCharacter::PlaySkillStateSound(int32_t skillId, int32_t state)
{
    if (state == 1)
    {
        PlaySkillSound(skillId);
        return;
    }
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam param;
    const char* name = info->GetSkillSound(skillId, state, param);
    if (state == 4)
        PlayManagedSound(name, param, CHARACTER_SOUND_KEY_SKILL_STATE, 2);
    else
        PlaySound(name, param, nullptr);
}

SoundHandle CCharacter::PlayMoveSound(int32_t moveType, bool first)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return SoundHandle();
    SoundParam param;
    const int32_t modelType = GetModelType();
    const uint8_t flag = first ? 1 : 0;
    const char* name = HasVehicle() ? info->GetVehicleMoveSound(m_vehicleId, modelType, flag, param)
                                    : info->GetMoveSound(moveType, modelType, flag, param);
    return PlaySound(name, param, nullptr);
}

SoundHandle CCharacter::PlayJumpSound(int32_t moveType)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return SoundHandle();
    SoundParam param;
    const int32_t modelType = GetModelType();
    const char* name = HasVehicle() ? info->GetVehicleMoveSoundThird(m_vehicleId, modelType, param)
                                    : info->GetMoveSoundThird(moveType, modelType, param);
    return PlaySound(name, param, nullptr);
}

// The table supplies both key and mode. The return value is the mode, so 0 stands for an untracked
// sound as well as for no sound found.
int32_t CCharacter::PlayEffectSound(int32_t effectId)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return 0;
    SoundParam param;
    int32_t key = 0;
    int32_t mode = 0;
    const char* name = info->GetSoundForObject(effectId, param, key, mode);
    if (!name)
        return 0;
    PlayManagedSound(name, param, key, mode);
    return mode;
}

void CCharacter::PlayDefenceSound(int32_t weaponId, int32_t action)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam param;
    const char* name = info->GetWeaponDefenseSound(weaponId, action, param);
    // Action 1 uses mode 1: while the earlier defence sound is still playing, a repeated call
    // leaves it running and does not start another.
    if (action == 1)
        PlayManagedSound(name, param, CHARACTER_SOUND_KEY_DEFENCE, 1);
    else
        PlaySound(name, param, nullptr);
}

void CCharacter::PlayHitMaterialSound(int32_t material, int32_t weaponForm)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam param;
    // Mode 2 under one key lets a new material hit cut off the previous one, so quick hits do not
    // pile up.
    PlayManagedSound(info->GetWeaponHitSound(weaponForm, material, param), param, CHARACTER_SOUND_KEY_HIT_MATERIAL, 2);
}

void CCharacter::PlaySwingSound(int32_t weaponType, int32_t attackIndex)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam param;
    PlaySound(info->GetWeaponSwingSound(weaponType, attackIndex, param), param, nullptr);
}

void CCharacter::PlayTextKeySound(int32_t soundId, float delay)
{
    CGameInfo* info = CharacterGameInfo();
    if (!info)
        return;
    SoundParam param;
    int32_t mode = 0;
    const char* name = info->GetTextKeySound(soundId, param, &mode);
    // The delay is set after the lookup, which also receives param, so that the key's time is what
    // counts.
    param.delay = delay;
    PlayManagedSound(name, param, CHARACTER_SOUND_KEY_TEXT_KEY, mode);
}

// The 0 for other vehicle ids means no sound, and PlayVehicleSound tests for it. Vehicle 3, for
// example, uses 55 for mounting and 56 for leaving.
int32_t CCharacter::GetVehicleSoundId(int32_t vehicleId, bool mounting)
{
    switch (vehicleId)
    {
    case 0: return mounting ? 41 : 42;
    case 1: return mounting ? 43 : 44;
    case 2: return mounting ? 45 : 46;
    case 3: return mounting ? 55 : 56;
    default: return 0;
    }
}

void CCharacter::PlayVehicleSound(int32_t vehicleId, bool mounting)
{
    const int32_t soundId = GetVehicleSoundId(vehicleId, mounting);
    CGameInfo* info = CharacterGameInfo();
    if (soundId == 0 || !info)
        return;
    SoundParam param;
    PlaySound(info->GetUISoundName(soundId, param), param, nullptr);
}

const SEffectKeys* CCharacter::GetSkillKeys(const char* site)
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SEffectKeys* keys = info ? info->GetSkillStateEffect(m_curSkillId, m_skillstate) : nullptr;
    if (!keys)
    {
        // The skill comes from the server: one debug line per site.
        static std::atomic<int32_t> reportedSites{0};
        // Each site owns one bit, chosen by the first character of its text: '1' gives 1, '2'
        // gives 2 and anything else 4. The static is shared by all characters, and fetch_or
        // returns the old bits, so even with several threads only one caller per bit sees it unset
        // and prints.
        const int32_t bit = site[0] == '1' ? 1 : (site[0] == '2' ? 2 : 4);
        if (!(reportedSites.fetch_or(bit) & bit))
            DebugTrace("%s no effectKeys !! m_curSkillId(%d) m_skillstate(%d)", site, m_curSkillId, m_skillstate);
    }
    return keys;
}

// The query goes by address and its time is filled in by the handler. A result of 0 from the
// message means no such key, and the function then returns 0.0, the same as for an end key at time
// 0.
float CCharacter::GetTextKeyEndTime(int32_t aniId)
{
    STextKeyTimeQuery query{aniId, "end", 0.0f};
    return CGameObject::OnMessage(this, ENTM_GET_TEXT_KEY_TIME, reinterpret_cast<intptr_t>(&query), 0) ? query.time
                                                                                                       : 0.0f;
}

float CCharacter::GetAnimationDuration(int32_t aniId)
{
    float duration = 0.0f;
    // The handler writes into the local through its address; that value is trusted only when the
    // message returns nonzero.
    if (!CGameObject::OnMessage(this, ENTM_GET_ANIMATION_DURATION, aniId, reinterpret_cast<intptr_t>(&duration)))
        return 0.0f;
    return duration;
}
