/*
 * Declares the in-memory sound table and the lookups that tell which sound a weapon, a move, a
 * skill, a voice or a piece of music plays. Load has to run first, with private loaders for the
 * sections of the XML; until then the containers are empty. After that the lookups are const: a
 * key such as a weapon type selects a record, an index selects an entry in it, and the caller gets
 * a name back while a SoundParam reference carries the play settings. SSoundEntry is the common
 * shape that lets one private step, Resolve, serve many kinds of lookup.
 */
#pragma once
// The sound table "xmls\SoundInfo.xml": which file every situation of the game plays, and
// with which play parameters. Entries name their sound through candidate sound-name ids,
// of which a lookup picks one at random; "SoundNameRoot" turns the id into the file name.
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Only pointers to the element appear in this header, so a forward declaration is enough and
// includers need not pull in tinyxml.
class TiXmlElement;

// The defaults give a sound that neither loops nor streams, at volume 1 with no delay or fade. An
// attribute the XML leaves out keeps its value from here, so changing a default changes such
// entries.
struct SoundParam
{
    uint8_t bLoop = 0;
    uint8_t bStream = 0;
    uint8_t b3DSound = 0;
    float fReserved = 0.0f;
    float volume = 1.0f;
    float delay = 0.0f;
    float fade = 0.0f;
    float minDist = 1.0f;
    float maxDist = 100.0f;
    float fIntervalLoop = 0.0f;
    NiPoint3 position;
};

struct SSoundEntry
{
    int32_t id = 0;
    // A deque keeps repeated ids, so an even pick over {5, 5, 9} gives 5 about two times in three.
    std::deque<int32_t> soundIds;
    SoundParam param;
    int32_t ownType = 0;
};

// Deriving from SSoundEntry lets an effect bind to the const reference Resolve takes. That step
// cannot see category, which is why GetEffectSound has a separate reference for it.
struct SEffectSoundEntry : SSoundEntry
{
    int32_t category = 0;
};

namespace soundinfo
{
// List lengths: a valid index runs from 0 to the size minus one, so 0 to 9 for a hit and 0 or 1
// for a defense.
constexpr int32_t HIT_SIZE = 10;
constexpr int32_t DEFENSE_SIZE = 2;
constexpr int32_t MOVE_SIZE = 30;
constexpr int32_t SKILL_STATE_SIZE = 5;
constexpr int32_t PC_COMBAT_SIZE = 4;
constexpr int32_t PC_ACTION_SIZE = 10;
constexpr int32_t UI_SIZE = 59;
constexpr int32_t NPC_GREETING_SIZE = 1;
constexpr int32_t NPC_ACTION_SIZE = 8;
} // namespace soundinfo

struct SWeaponSound
{
    int32_t weaponTypeId = 0;
    // Starts without entries, unlike the two lists below, so an index has to be checked against
    // size().
    std::vector<SSoundEntry> swing;
    // Slots 0 to 9 exist from construction, even if no sound is read for them. An unfilled slot
    // has an empty soundIds list, so a slot being there does not prove that there is a sound.
    std::vector<SSoundEntry> hit = std::vector<SSoundEntry>(soundinfo::HIT_SIZE);
    std::vector<SSoundEntry> defense = std::vector<SSoundEntry>(soundinfo::DEFENSE_SIZE);
};

struct SMoveTypeSound
{
    int32_t typeId = 0;
    SSoundEntry jumpWater;
    SSoundEntry jumpGround;
    std::vector<SSoundEntry> moves;
};

struct SSkillSound
{
    int32_t skillTypeId = 0;
    std::vector<SSoundEntry> sounds;
};

struct SPcSound
{
    int32_t tribeGenderId = 0;
    int32_t runType = 0;
    int32_t walkType = 0;
    std::vector<SSoundEntry> combatVoices;
    std::vector<SSoundEntry> actions;
    std::map<int32_t, SSoundEntry> emoticons;
    std::map<int32_t, SSoundEntry> messages;
    // Nested one level deeper than the other members: the skill type finds an SSkillSound, whose
    // own list then holds the single sounds.
    std::map<int32_t, SSkillSound> saySkills;
};

// Holds its sound as a name instead of candidate ids, so a track needs no random pick and does not
// go through Resolve.
struct SBgmSound
{
    int32_t index = 0;
    std::string soundName;
    SoundParam param;
};

struct SMonsterSound
{
    int32_t monsterTypeId = 0;
    int32_t runType = 0;
    int32_t walkType = 0;
    int32_t weaponType = 0;
    int32_t armorMaterialType = 0;
    // Keyed by id where SPcSound uses a vector, so ids may have gaps and a missing one shows as a
    // failed find, not as an index out of range.
    std::map<int32_t, SSoundEntry> combat;
    std::map<int32_t, SSoundEntry> actions;
    std::map<int32_t, SSkillSound> saySkills;
};

struct SNpcSound
{
    int32_t typeId = 0;
    std::vector<SSoundEntry> greetings;
    std::vector<SSoundEntry> actions;
};

// One candidate sound-name id of the list, chosen with RandomBelow; 0 for an empty list
// (after its report).
int32_t PickSoundNameId(const std::deque<int32_t>& soundIds);

class CSoundInfo
{
public:
    // Gives the caller no result; a GetSoundNameCount of 0 afterwards shows that no names were
    // stored.
    void Load();

    const char* GetSoundName(int32_t nameId) const;

    const char* GetWeaponSwingSound(int32_t weaponType, int32_t index, SoundParam& param) const;
    const char* GetWeaponHitSound(int32_t weaponType, int32_t material, SoundParam& param) const;
    const char* GetWeaponDefenseSound(int32_t weaponType, int32_t action, SoundParam& param) const;
    // ownType is optional and null by default, so it must be tested before it is written through;
    // GetEffectSound takes references and needs both of its extra outputs.
    const char* GetServerCallSound(int32_t index, SoundParam& param, int32_t* ownType = nullptr) const;
    const char* GetTextKeySound(int32_t index, SoundParam& param, int32_t* ownType = nullptr) const;
    const char* GetEffectSound(int32_t effectId, SoundParam& param, int32_t& category, int32_t& ownType) const;
    const char* GetSkillSound(int32_t skillType, int32_t state, SoundParam& param) const;
    const char* GetMoveSound(int32_t moveType, int32_t situation, SoundParam& param) const;
    // Whether the lookups above have a sound to give (no report either way): what is read ahead,
    // before anything plays, asks first.
    bool HasMoveSound(int32_t moveType, int32_t situation) const;
    bool HasJumpSound(int32_t moveType, bool inWater) const;
    const char* GetVehicleMoveSound(int32_t moveType, int32_t situation, SoundParam& param) const;
    const char* GetJumpGroundSound(int32_t moveType, SoundParam& param) const;
    const char* GetJumpWaterSound(int32_t moveType, SoundParam& param) const;
    const char* GetVehicleJumpGroundSound(int32_t moveType, SoundParam& param) const;
    const char* GetVehicleJumpWaterSound(int32_t moveType, SoundParam& param) const;
    const char* GetPcCombatVoice(int32_t tribeGender, int32_t voiceType, SoundParam& param) const;
    const char* GetPcActionSound(int32_t tribeGender, int32_t actionType, SoundParam& param) const;
    const char* GetPcMessageSound(int32_t tribeGender, int32_t messageType, SoundParam& param) const;
    const char* GetPcSaySkillSound(int32_t tribeGender, int32_t skillType, int32_t voiceType, SoundParam& param) const;
    const char* GetPcEmoticonSound(int32_t tribeGender, int32_t emoticonType, SoundParam& param) const;
    const char* GetMonsterCombatSound(int32_t monsterType, int32_t combatType, SoundParam& param) const;
    const char* GetMonsterActionSound(int32_t monsterType, int32_t actionType, SoundParam& param) const;
    const char* GetMonsterSaySkillSound(int32_t monsterType, int32_t skillType, int32_t index, SoundParam& param) const;
    const char* GetNpcGreetingSound(int32_t npcKind, int32_t typeId, int32_t index, SoundParam& param) const;
    const char* GetVillagerActionSound(int32_t typeId, int32_t actionType, SoundParam& param) const;
    const char* GetMerchantActionSound(int32_t typeId, int32_t actionType, SoundParam& param) const;
    const char* GetUISoundName(int32_t uiSoundId, SoundParam& param) const;
    const char* GetBgmName(int32_t index, SoundParam& param) const;

    // The result is a move type, the kind of key GetMoveSound takes, so a footstep needs two
    // lookups: character to move type, then move type to sound.
    int32_t GetPcMoveType(int32_t tribeGender, bool run) const;
    int32_t GetMonsterMoveType(int32_t monsterType, bool run) const;
    int32_t GetMonsterWeaponType(int32_t monsterType) const;
    int32_t GetMonsterArmorMaterialType(int32_t monsterType) const;

    size_t GetSoundNameCount() const { return m_soundNameList.size(); }

private:
    // Const does not mean repeatable: the pick among several candidates draws on rand(), so two
    // equal calls can give different names.
    const char* Resolve(const SSoundEntry& entry, SoundParam& param) const;

    void LoadWeaponRoot(const TiXmlElement* section);
    void LoadServerCallRoot(const TiXmlElement* section);
    void LoadEffectRoot(const TiXmlElement* section);
    void LoadTextKeyRoot(const TiXmlElement* section);
    void LoadPcRoot(const TiXmlElement* section);
    void LoadMoveTypeRoot(const TiXmlElement* section);
    void LoadSoundNameRoot(const TiXmlElement* section);
    void LoadSkillRoot(const TiXmlElement* section);
    void LoadUIRoot(const TiXmlElement* section);
    void LoadBGMRoot(const TiXmlElement* section);
    void LoadNpcRoot(const TiXmlElement* section);
    void LoadNpcTypes(const TiXmlElement* group, bool merchant);

    // Growing this vector may move its strings and invalidate a c_str() taken earlier, so it
    // should be complete before names are handed out.
    std::vector<std::string> m_soundNameList;
    std::map<int32_t, SMoveTypeSound> m_moveTypeSounds;
    // Separate from the map above, so one move type number can stand for different sounds on foot
    // and on a vehicle.
    std::map<int32_t, SMoveTypeSound> m_vehicleMoveTypeSounds;
    std::map<int32_t, SWeaponSound> m_weaponSounds;
    std::map<int32_t, SEffectSoundEntry> m_effectSounds;
    std::map<int32_t, SSoundEntry> m_textKeySounds;
    std::map<int32_t, SSoundEntry> m_serverCallSounds;
    std::map<int32_t, SSkillSound> m_skillSounds;
    std::vector<SPcSound> m_pcSounds;
    std::vector<SSoundEntry> m_uiSounds;
    std::map<int32_t, SBgmSound> m_bgmSounds;
    std::map<int32_t, SMonsterSound> m_monsterSounds;
    // Villagers and merchants share a record type but not a map, so type 3 can exist in both
    // without a clash.
    std::map<int32_t, SNpcSound> m_villagerSounds;
    std::map<int32_t, SNpcSound> m_merchantSounds;
};

// Applies the sound attributes the element carries onto the parameters.
void ReadSoundParam(const TiXmlElement* element, SoundParam& param);
// Fills the candidate list from a comma-separated attribute text; an absent or empty text
// leaves the list as it was.
void ParseSoundIdList(const char* text, std::deque<int32_t>& soundIds);
