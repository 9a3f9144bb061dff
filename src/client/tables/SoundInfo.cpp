/*
 * Loads the sound script and answers which sound name and playback parameters belong to a game
 * event. Load sends each section of the XML to its own loader, which fills a map keyed by id or a
 * vector whose index is the id. Most entries hold a list of candidate name ids instead of a name.
 * A lookup finds the entry, and Resolve draws one candidate, translates it through the name list
 * and copies out the parameters. Background music is the exception, as it stores its name
 * directly. Lookups need the name section as well as their own section to have been loaded.
 */
#include "client/tables/SoundInfo.h"

#include "client/tables/TableUtil.h"

#include <cstring>

namespace
{

// The upper bound is exclusive, so a size of 0 rejects every value. Negative numbers are rejected
// here, before callers cast the value to size_t, where -1 would turn into a huge index.
bool InRange(int32_t value, int32_t size)
{
    return value >= 0 && value < size;
}

// Leaves out alone when the attribute can't be read, which lets a flag be inherited from whatever
// the parameter block held before. The value is reduced to 0 or 1 because storing it directly in
// eight bits would turn 256 into 0.
void ReadFlag(const TiXmlElement* e, const char* name, uint8_t& out)
{
    int32_t value = 0;
    if (ReadXmlInt(e, name, value))
        out = value != 0 ? 1 : 0;
}

// Compares the characters, with case, so "Move" matches neither "move" nor "MoveTypeSound".
bool IsNamed(const TiXmlElement* e, const char* name)
{
    return std::strcmp(e->Value(), name) == 0;
}
} // namespace

// Lays the element's attributes over the block passed in and doesn't reset it first. The loaders
// rely on this: they pass a block already filled from an outer element, or a fresh one when
// nothing is to be inherited.
void ReadSoundParam(const TiXmlElement* e, SoundParam& param)
{
    ReadFlag(e, "bLoop", param.bLoop);
    ReadFlag(e, "bStream", param.bStream);
    ReadXmlFloat(e, "volume", param.volume);
    ReadXmlFloat(e, "delay", param.delay);
    ReadXmlFloat(e, "fade", param.fade);
    ReadFlag(e, "b3DSound", param.b3DSound);
    ReadXmlFloat(e, "minDist", param.minDist);
    ReadXmlFloat(e, "maxDist", param.maxDist);
    ReadXmlFloat(e, "fIntervalLoop", param.fIntervalLoop);
}

// Splits a comma-separated list into ids: "12,7,30" gives 12, 7 and 30. Null or empty text returns
// before the clear, so the earlier candidates stay; any other text replaces them.
void ParseSoundIdList(const char* text, std::deque<int32_t>& soundIds)
{
    if (!text || !*text)
        return;
    soundIds.clear();
    std::string piece;
    for (const char* p = text; *p; ++p)
    {
        if (*p == ',')
        {
            // A comma always closes a piece, even an empty one, so "5,,8" gives three entries with
            // the middle one converted from empty text.
            soundIds.push_back(TableTextToInt(piece.c_str()));
            piece.clear();
        }
        else
            piece += *p;
    }
    // The last piece has no comma after it and is added here. A trailing comma leaves nothing
    // over, so "5," gives one entry.
    if (!piece.empty())
        soundIds.push_back(TableTextToInt(piece.c_str()));
}

// Draws one position from the list. An id written twice fills two positions, so "4,4,9" has two
// that lead to 4. An empty list is reported and gives 0, which GetSoundName turns into null.
int32_t PickSoundNameId(const std::deque<int32_t>& soundIds)
{
    const int32_t total = static_cast<int32_t>(soundIds.size());
    if (total == 0)
    {
        KASSERT_AS(false, "total");
        return 0;
    }
    return soundIds[size_t(RandomBelow(total))];
}

// Sections may come in any order, because entries store name ids that are translated only at
// lookup. Elements with other names are skipped, and a failed document load leaves the tables as
// they were.
void CSoundInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\SoundInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* section = root->FirstChildElement(); section; section = section->NextSiblingElement())
    {
        if (IsNamed(section, "WeaponRoot"))
            LoadWeaponRoot(section);
        else if (IsNamed(section, "ServerCallRoot"))
            LoadServerCallRoot(section);
        else if (IsNamed(section, "EffectRoot"))
            LoadEffectRoot(section);
        else if (IsNamed(section, "TextKeyRoot"))
            LoadTextKeyRoot(section);
        else if (IsNamed(section, "PcRoot"))
            LoadPcRoot(section);
        else if (IsNamed(section, "MoveTypeRoot"))
            LoadMoveTypeRoot(section);
        else if (IsNamed(section, "SoundNameRoot"))
            LoadSoundNameRoot(section);
        else if (IsNamed(section, "SkillRoot"))
            LoadSkillRoot(section);
        else if (IsNamed(section, "UIRoot"))
            LoadUIRoot(section);
        else if (IsNamed(section, "BGMRoot"))
            LoadBGMRoot(section);
        else if (IsNamed(section, "NpcRoot"))
            LoadNpcRoot(section);
    }
}

namespace
{
// Fills an entry addressed in a list: parameters from the base plus the element's own,
// candidates only when the element carries a list.
void FillEntry(SSoundEntry& entry, const TiXmlElement* e, const SoundParam& base, const char* idList)
{
    // The base has to be copied first; the other way round it would wipe out the element's own
    // attributes. With a base volume of 0.5 and an element that sets only fade, the entry ends up
    // with volume 0.5 and its own fade.
    entry.param = base;
    ReadSoundParam(e, entry.param);
    // A null list keeps the candidates the entry already had, which matters for slots that are
    // filled more than once.
    ParseSoundIdList(idList, entry.soundIds);
}

// Used by the server-call, effect and text-key sections, whose elements have no outer element to
// inherit from: parameters begin at SoundParam's defaults.
void ReadOwnTypeAndParam(const TiXmlElement* e, SSoundEntry& entry)
{
    int32_t ownType = 0;
    if (ReadXmlInt(e, "OwnType", ownType))
    {
        // Only 0, 1 and 2 are accepted. Another value is reported and the entry keeps its default
        // ownType, but the rest of the element is still read.
        if (ownType >= 0 && ownType <= 2)
            entry.ownType = ownType;
        else
            KASSERT_AS_FORMAT(false, "FALSE", KTEXT(" OwnType 설정 오류 : %d 사운드 스크립트를 확인 바람"), ownType);
    }
    entry.param = SoundParam();
    ReadSoundParam(e, entry.param);
}
} // namespace

// Builds a complete record per weapon and stores it under the weapon type. Swing sounds are
// appended, while hit and defense sounds go to the slot named by their TypeID.
void CSoundInfo::LoadWeaponRoot(const TiXmlElement* section)
{
    // Declared outside the loop, so an attribute set on one weapon stays in force for the
    // following weapons until one of them sets it again.
    SoundParam running;
    for (const TiXmlElement* weapon = section->FirstChildElement(); weapon; weapon = weapon->NextSiblingElement())
    {
        int32_t weaponTypeId = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(weapon, "WeaponTypeID", weaponTypeId)))
            continue;
        ReadSoundParam(weapon, running);
        SWeaponSound record;
        record.weaponTypeId = weaponTypeId;
        for (const TiXmlElement* c = weapon->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            if (IsNamed(c, "Swing"))
            {
                const char* ids = TABLE_REQUIRED("pNote", ReadXmlText(c, "SoundID"));
                // Skipped before the append, so swing indexes count only the Swing elements that
                // have a SoundID; a skipped one moves the later ones down by one.
                if (!ids)
                    continue;
                SSoundEntry entry;
                FillEntry(entry, c, running, ids);
                record.swing.push_back(std::move(entry));
            }
            else if (IsNamed(c, "Hit") || IsNamed(c, "Defense"))
            {
                const bool hit = IsNamed(c, "Hit");
                int32_t typeId = 0;
                if (!TABLE_REQUIRED("pNote", ReadXmlInt(c, "TypeID", typeId)))
                    continue;
                std::vector<SSoundEntry>& list = hit ? record.hit : record.defense;
                // The bound is the size the list has in a fresh record, as nothing in this loader
                // resizes it.
                if (!InRange(typeId, int32_t(list.size())))
                {
                    KASSERT_AS(false, "\"Scrip Error. invalid typeID\"");
                    continue;
                }
                const char* ids = TABLE_REQUIRED("pNote", ReadXmlText(c, "SoundID"));
                if (!ids)
                    continue;
                // A second element with the same TypeID overwrites the slot.
                FillEntry(list[size_t(typeId)], c, running, ids);
            }
        }
        // Replaces the whole record, so two elements with the same weapon id are not merged; the
        // later one wins.
        m_weaponSounds[weaponTypeId] = std::move(record);
    }
}

// One map entry per IndexID, each with its own parameters and ownType. A repeated index replaces
// the earlier entry.
void CSoundInfo::LoadServerCallRoot(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        int32_t index = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "IndexID", index)))
            continue;
        SSoundEntry entry;
        entry.id = index;
        ReadOwnTypeAndParam(e, entry);
        // Without a SoundID the entry is still stored, with no candidates. Looking it up then
        // finds the record but gives a null name.
        ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")), entry.soundIds);
        m_serverCallSounds[index] = std::move(entry);
    }
}

// Like the server-call section, with a category added to each entry. An element without an
// EffectID is dropped, while one without a Category is kept.
void CSoundInfo::LoadEffectRoot(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        int32_t effectId = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "EffectID", effectId)))
            continue;
        SEffectSoundEntry entry;
        ReadOwnTypeAndParam(e, entry);
        ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")), entry.soundIds);
        TABLE_REQUIRED("pNote", ReadXmlInt(e, "Category", entry.category));
        m_effectSounds[effectId] = std::move(entry);
    }
}

// The index serves only as the map key here; unlike in the server-call section, it isn't copied
// into the entry's id.
void CSoundInfo::LoadTextKeyRoot(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        int32_t keyIndex = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "KeyIndex", keyIndex)))
            continue;
        SSoundEntry entry;
        ReadOwnTypeAndParam(e, entry);
        ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")), entry.soundIds);
        m_textKeySounds[keyIndex] = std::move(entry);
    }
}

// Fills one record per TribeGenderID, from 0 to 5. Combat and Action sounds sit in vectors indexed
// by type, while messages, emoticons and skill voices sit in maps, so their ids need no upper
// limit.
void CSoundInfo::LoadPcRoot(const TiXmlElement* section)
{
    // All six slots are made before the loop. The vector isn't resized after that, so the record
    // reference taken below stays valid while the element is read.
    if (m_pcSounds.size() < size_t(6))
        m_pcSounds.resize(6);
    // Shared by all groups of all records: what one group sets is the starting point of the next,
    // even across a change of TribeGenderID.
    SoundParam running;
    for (const TiXmlElement* tg = section->FirstChildElement(); tg; tg = tg->NextSiblingElement())
    {
        int32_t tribeGenderId = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(tg, "TribeGenderID", tribeGenderId)))
            continue;
        if (!InRange(tribeGenderId, 6))
        {
            KASSERT_AS_FORMAT(false, "FALSE", KTEXT("없는 종족 ID : %d 사운드 스크립트를 확인 바람"), tribeGenderId);
            continue;
        }
        // Filled in place, so a repeated TribeGenderID adds to the earlier record instead of
        // replacing it as the weapon section does.
        SPcSound& record = m_pcSounds[size_t(tribeGenderId)];
        record.tribeGenderId = tribeGenderId;
        if (record.combatVoices.size() < size_t(soundinfo::PC_COMBAT_SIZE))
            record.combatVoices.resize(soundinfo::PC_COMBAT_SIZE);
        if (record.actions.size() < size_t(soundinfo::PC_ACTION_SIZE))
            record.actions.resize(soundinfo::PC_ACTION_SIZE);
        TABLE_REQUIRED("pNote", ReadXmlInt(tg, "RunType", record.runType));
        TABLE_REQUIRED("pNote", ReadXmlInt(tg, "WalkType", record.walkType));

        for (const TiXmlElement* group = tg->FirstChildElement(); group; group = group->NextSiblingElement())
        {
            // Read before the group's name is tested, so a group of an unknown kind also changes
            // the parameters that later groups start from.
            ReadSoundParam(group, running);
            if (IsNamed(group, "Combat") || IsNamed(group, "Action"))
            {
                const bool combat = IsNamed(group, "Combat");
                std::vector<SSoundEntry>& list = combat ? record.combatVoices : record.actions;
                for (const TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
                {
                    int32_t typeId = 0;
                    if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, combat ? "VoiceTypeID" : "ActionTypeID", typeId)))
                        continue;
                    if (!InRange(typeId, int32_t(list.size())))
                    {
                        KASSERT_AS(false, "0");
                        continue;
                    }
                    SSoundEntry& entry = list[size_t(typeId)];
                    entry.id = typeId;
                    // On a missing SoundID the slot takes the new parameters but keeps the
                    // candidates it had.
                    FillEntry(entry, e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                }
            }
            else if (IsNamed(group, "Message") || IsNamed(group, "Emoticon"))
            {
                const bool message = IsNamed(group, "Message");
                for (const TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
                {
                    int32_t typeId = 0;
                    if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, message ? "MessageTypeID" : "EmoticonTypeID", typeId)))
                        continue;
                    // A fresh entry each time, so a repeated id replaces both parameters and
                    // candidates.
                    SSoundEntry entry;
                    entry.id = typeId;
                    FillEntry(entry, e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                    (message ? record.messages : record.emoticons)[typeId] = std::move(entry);
                }
            }
            else if (IsNamed(group, "SaySkill"))
            {
                // Here the group element itself stands for one skill and its children are the
                // voices. In the Monster section a SaySkill element holds several skills.
                int32_t skillTypeId = 0;
                if (!TABLE_REQUIRED("pNote", ReadXmlInt(group, "SkillTypeID", skillTypeId)))
                    continue;
                SSkillSound skill;
                skill.skillTypeId = skillTypeId;
                // All slots exist from the start, so a state without an element is an empty entry
                // and not an index past the end.
                skill.sounds.resize(soundinfo::SKILL_STATE_SIZE);
                for (const TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
                {
                    int32_t voice = 0;
                    if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "VoiceTypeID", voice)))
                        continue;
                    if (!InRange(voice, soundinfo::SKILL_STATE_SIZE))
                    {
                        KASSERT_AS(false, "0");
                        continue;
                    }
                    FillEntry(skill.sounds[size_t(voice)], e, running,
                              TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                }
                record.saySkills[skillTypeId] = std::move(skill);
            }
        }
    }
}

// On-foot and vehicle types have the same layout and are read by the same code; the element's name
// decides which of the two maps receives the record.
void CSoundInfo::LoadMoveTypeRoot(const TiXmlElement* section)
{
    // Carries over from group to group and from type to type, including from an on-foot type to a
    // vehicle type.
    SoundParam running;
    for (const TiXmlElement* type = section->FirstChildElement(); type; type = type->NextSiblingElement())
    {
        const bool foot = IsNamed(type, "MoveTypeSound");
        if (!foot && !IsNamed(type, "MoveTypeVehicleSound"))
            continue;
        int32_t typeId = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(type, "TypeID", typeId)))
            continue;
        SMoveTypeSound record;
        record.typeId = typeId;
        record.moves.resize(soundinfo::MOVE_SIZE);
        for (const TiXmlElement* group = type->FirstChildElement(); group; group = group->NextSiblingElement())
        {
            // Must come before the jump entries are filled, because they copy the parameters as
            // they stand after this group.
            ReadSoundParam(group, running);
            ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(group, "JumpWaterSoundID")),
                             record.jumpWater.soundIds);
            // Jump sounds are attributes of the group, so they take the group's parameters with
            // nothing of their own on top. With several groups the last one decides.
            record.jumpWater.param = running;
            ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(group, "JumpGroundSoundID")),
                             record.jumpGround.soundIds);
            record.jumpGround.param = running;
            for (const TiXmlElement* move = group->FirstChildElement(); move; move = move->NextSiblingElement())
            {
                if (!IsNamed(move, "Move"))
                    continue;
                int32_t situation = 0;
                if (!TABLE_REQUIRED("pNote", ReadXmlInt(move, "TypeID", situation)))
                    continue;
                // MOVE_SIZE is the size given to moves above, so an accepted situation always has
                // a slot.
                if (!InRange(situation, soundinfo::MOVE_SIZE))
                {
                    KASSERT_AS(false, "0");
                    continue;
                }
                SSoundEntry& entry = record.moves[size_t(situation)];
                entry.id = situation;
                FillEntry(entry, move, running, TABLE_REQUIRED("pNote", ReadXmlText(move, "SoundID")));
            }
        }
        (foot ? m_moveTypeSounds : m_vehicleMoveTypeSounds)[typeId] = std::move(record);
    }
}

// Builds the list that turns name ids into sound names, with the id as index. The first pass finds
// the largest id to size the list, and the second fills in the names.
void CSoundInfo::LoadSoundNameRoot(const TiXmlElement* section)
{
    // Starting at -1 makes an empty section give a list of size 0 through the "largest + 1" below.
    int32_t largest = -1;
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        int32_t id = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(e, "id", id));
        if (id > largest)
            largest = id;
    }
    // An id so large that its list could not be held is dropped with the elements naming it.
    constexpr int32_t kMaxNameId = 1 << 20;
    // The limit is 1048576. When an id reaches it, the section is scanned again for the largest id
    // below it: with 3, 9 and 2000000 the result is 9, the list gets ten slots and the last
    // element is dropped.
    if (largest >= kMaxNameId)
    {
        DebugTrace("SoundNameRoot: sound-name id %d is out of range", largest);
        largest = -1;
        for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            int32_t id = 0;
            ReadXmlInt(e, "id", id);
            if (id < kMaxNameId && id > largest)
                largest = id;
        }
    }
    // Ids without an element keep an empty slot: ids 1 and 4 give five slots, of which 0, 2 and 3
    // have no name. Looking up 2 yields an empty string, not null.
    m_soundNameList.resize(size_t(largest + 1));
    for (const TiXmlElement* pNode = section->FirstChildElement(); pNode; pNode = pNode->NextSiblingElement())
    {
        KASSERT(pNode->Value() == std::string("SoundName"));
        int32_t id = 0;
        TABLE_REQUIRED("sznameId", ReadXmlInt(pNode, "id", id));
        const char* szFileName = TABLE_REQUIRED("szFileName", ReadXmlText(pNode, "name"));
        // Drops negative ids and those above the limit, as well as elements without a name.
        if (!szFileName || id < 0 || id >= int32_t(m_soundNameList.size()))
            continue;
        m_soundNameList[size_t(id)] = szFileName;
    }
}

// One record per SkillTypeID with a slot for each skill state. An element that has no SkillTypeID
// is passed over without a message.
void CSoundInfo::LoadSkillRoot(const TiXmlElement* section)
{
    for (const TiXmlElement* skillElem = section->FirstChildElement(); skillElem;
         skillElem = skillElem->NextSiblingElement())
    {
        int32_t skillTypeId = 0;
        if (!ReadXmlInt(skillElem, "SkillTypeID", skillTypeId))
            continue;
        SSkillSound skill;
        skill.skillTypeId = skillTypeId;
        skill.sounds.resize(soundinfo::SKILL_STATE_SIZE);
        for (const TiXmlElement* e = skillElem->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            if (!IsNamed(e, "SkillSound"))
                continue;
            int32_t typeId = 0;
            if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "typeID", typeId)))
                continue;
            if (!InRange(typeId, soundinfo::SKILL_STATE_SIZE))
            {
                KASSERT_AS(false, "0");
                continue;
            }
            SSoundEntry& entry = skill.sounds[size_t(typeId)];
            entry.id = typeId;
            // No outer parameters apply in this section: the slot is new, so its attributes are
            // laid over the defaults.
            ReadSoundParam(e, entry.param);
            ParseSoundIdList(TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")), entry.soundIds);
        }
        m_skillSounds[skillTypeId] = std::move(skill);
    }
}

// UI sounds live in a fixed vector indexed by UITypeID, which is sized before the loop.
void CSoundInfo::LoadUIRoot(const TiXmlElement* section)
{
    if (m_uiSounds.size() < size_t(soundinfo::UI_SIZE))
        m_uiSounds.resize(soundinfo::UI_SIZE);
    SoundParam running;
    // The section's own attributes are the base for all its elements. The loop only reads the
    // block, so one element's settings don't reach the next.
    ReadSoundParam(section, running);
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        int32_t uiType = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "UITypeID", uiType)))
            continue;
        if (!InRange(uiType, soundinfo::UI_SIZE))
        {
            KASSERT_AS(false, "0");
            continue;
        }
        FillEntry(m_uiSounds[size_t(uiType)], e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
    }
}

// Stores each LocalBGM under its BGMIndex. The sound is given by name and not by a list of ids, so
// GetBgmName needs neither the name list nor a random draw.
void CSoundInfo::LoadBGMRoot(const TiXmlElement* section)
{
    SoundParam running;
    ReadSoundParam(section, running);
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (!IsNamed(e, "LocalBGM"))
            continue;
        int32_t index = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "BGMIndex", index)))
            continue;
        SBgmSound bgm;
        bgm.index = index;
        // Same order as in FillEntry: the section's parameters first, then the element's own on
        // top.
        bgm.param = running;
        ReadSoundParam(e, bgm.param);
        if (const char* name = TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundName")))
            bgm.soundName = name;
        m_bgmSounds[index] = std::move(bgm);
    }
}

// Monsters are read here into one record each; Villager and Merchant groups go to LoadNpcTypes,
// which differs for the two only in attribute names and in the target map.
void CSoundInfo::LoadNpcRoot(const TiXmlElement* section)
{
    for (const TiXmlElement* group = section->FirstChildElement(); group; group = group->NextSiblingElement())
    {
        if (IsNamed(group, "Monster"))
        {
            int32_t monsterTypeId = 0;
            if (!TABLE_REQUIRED("pNote", ReadXmlInt(group, "MonsterTypeID", monsterTypeId)))
                continue;
            SMonsterSound monster;
            monster.monsterTypeId = monsterTypeId;
            TABLE_REQUIRED("pNote", ReadXmlInt(group, "RunType", monster.runType));
            TABLE_REQUIRED("pNote", ReadXmlInt(group, "WalkType", monster.walkType));
            TABLE_REQUIRED("pNote", ReadXmlInt(group, "WeaponType", monster.weaponType));
            TABLE_REQUIRED("pNote", ReadXmlInt(group, "ArmorMaterialType", monster.armorMaterialType));
            for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement())
            {
                // Declared inside the loop, so each child of a monster starts from the defaults
                // and nothing carries over from the one before, unlike in the player section.
                SoundParam running;
                ReadSoundParam(child, running);
                if (IsNamed(child, "Combat") || IsNamed(child, "Action"))
                {
                    const bool combat = IsNamed(child, "Combat");
                    for (const TiXmlElement* e = child->FirstChildElement(); e; e = e->NextSiblingElement())
                    {
                        int32_t typeId = 0;
                        if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, combat ? "CombatTypeID" : "ActionTypeID", typeId)))
                            continue;
                        // Monster combat and action sounds are kept in maps, so type ids are not
                        // checked against a range, and a repeated id replaces the entry.
                        SSoundEntry entry;
                        entry.id = typeId;
                        FillEntry(entry, e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                        (combat ? monster.combat : monster.actions)[typeId] = std::move(entry);
                    }
                }
                else if (IsNamed(child, "SaySkill"))
                {
                    // One more level than in the player section: SaySkill holds the skills, and
                    // each skill holds the sounds for its states, numbered by TypeID instead of
                    // VoiceTypeID.
                    for (const TiXmlElement* skillElem = child->FirstChildElement(); skillElem;
                         skillElem = skillElem->NextSiblingElement())
                    {
                        int32_t skillTypeId = 0;
                        if (!TABLE_REQUIRED("pNote", ReadXmlInt(skillElem, "SkillTypeID", skillTypeId)))
                            continue;
                        SSkillSound skill;
                        skill.skillTypeId = skillTypeId;
                        skill.sounds.resize(soundinfo::SKILL_STATE_SIZE);
                        for (const TiXmlElement* e = skillElem->FirstChildElement(); e; e = e->NextSiblingElement())
                        {
                            int32_t typeId = 0;
                            if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "TypeID", typeId)))
                                continue;
                            if (!InRange(typeId, soundinfo::SKILL_STATE_SIZE))
                            {
                                KASSERT_AS(false, "0");
                                continue;
                            }
                            SSoundEntry& entry = skill.sounds[size_t(typeId)];
                            entry.id = typeId;
                            FillEntry(entry, e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                        }
                        monster.saySkills[skillTypeId] = std::move(skill);
                    }
                }
            }
            // Stored only after all children are read; a later Monster element with the same id
            // replaces the whole record.
            m_monsterSounds[monsterTypeId] = std::move(monster);
        }
        else if (IsNamed(group, "Villager"))
            LoadNpcTypes(group, false);
        else if (IsNamed(group, "Merchant"))
            LoadNpcTypes(group, true);
    }
}

// Reads the types of one Villager or Merchant group. The merchant flag selects the attribute names
// and, at the end, the map, so the same typeId may exist in both without a clash.
void CSoundInfo::LoadNpcTypes(const TiXmlElement* group, bool merchant)
{
    // Starts from the group's attributes and is shared by all its types.
    SoundParam running;
    ReadSoundParam(group, running);
    for (const TiXmlElement* type = group->FirstChildElement(); type; type = type->NextSiblingElement())
    {
        int32_t typeId = 0;
        if (!TABLE_REQUIRED("pNote", ReadXmlInt(type, merchant ? "MerchantTypeID" : "VillagerTypeID", typeId)))
            continue;
        SNpcSound npc;
        npc.typeId = typeId;
        npc.greetings.resize(soundinfo::NPC_GREETING_SIZE);
        npc.actions.resize(soundinfo::NPC_ACTION_SIZE);
        for (const TiXmlElement* child = type->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            if (IsNamed(child, "GreetingVoice"))
            {
                int32_t index = 0;
                if (!TABLE_REQUIRED("pNote", ReadXmlInt(child, merchant ? "GreetingTypeID" : "categoryIndex", index)))
                    continue;
                // Slot 0 is the only greeting accepted; another index is reported and skipped,
                // whatever the size of the greeting list.
                if (index != 0)
                {
                    KASSERT_AS(false, "0");
                    continue;
                }
                // Attribute names are case-sensitive: merchants use "SoundID", villagers
                // "soundID".
                FillEntry(npc.greetings[0], child, running,
                          TABLE_REQUIRED("pNote", ReadXmlText(child, merchant ? "SoundID" : "soundID")));
            }
            else if (IsNamed(child, "Action"))
            {
                // Changes the shared block, so an Action element's attributes also reach the
                // greetings and types that follow it in the group.
                ReadSoundParam(child, running);
                for (const TiXmlElement* e = child->FirstChildElement(); e; e = e->NextSiblingElement())
                {
                    int32_t action = 0;
                    if (!TABLE_REQUIRED("pNote", ReadXmlInt(e, "ActionTypeID", action)))
                        continue;
                    if (!InRange(action, soundinfo::NPC_ACTION_SIZE))
                    {
                        KASSERT_AS(false, "0");
                        continue;
                    }
                    SSoundEntry& entry = npc.actions[size_t(action)];
                    entry.id = action;
                    FillEntry(entry, e, running, TABLE_REQUIRED("pNote", ReadXmlText(e, "SoundID")));
                }
            }
        }
        (merchant ? m_merchantSounds : m_villagerSounds)[typeId] = std::move(npc);
    }
}

// ---- lookups

const char* CSoundInfo::GetSoundName(int32_t nameId) const
{
    // An id of 0 stands for no sound and gives null without a report. It has to be caught before
    // the range check, which would accept it.
    if (nameId == 0)
        return nullptr;
    if (!InRange(nameId, int32_t(m_soundNameList.size())))
    {
        KASSERT_AS_FORMAT(false, "nameId>=0 && nameId<int(m_soundNameList.size())", "soundId %d", nameId);
        return nullptr;
    }
    // The pointer belongs to the list and holds only as long as the list isn't reloaded or
    // changed.
    return m_soundNameList[size_t(nameId)].c_str();
}

// Shared last step of the lookups that go through a candidate list. The draw is made on each call,
// so asking twice for the same entry can give different names.
const char* CSoundInfo::Resolve(const SSoundEntry& entry, SoundParam& param) const
{
    int32_t nameId = PickSoundNameId(entry.soundIds);
    const char* name = GetSoundName(nameId);
    // Written even when the name is null, so a filled param is no sign that a sound was found;
    // callers must test the returned name.
    param = entry.param;
    return name;
}

// An unknown weapon type produces a message, but an index past the last Swing just gives null.
// Weapons may have different numbers of swings, and the index follows document order.
const char* CSoundInfo::GetWeaponSwingSound(int32_t weaponType, int32_t index, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_weaponSounds, weaponType, " 없는 무기타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    if (!InRange(index, int32_t(record.swing.size())))
        return nullptr;
    return Resolve(record.swing[size_t(index)], param);
}

// Two steps: the weapon type selects the record, then the material selects the slot that the Hit
// element's TypeID filled. A slot no element filled has no candidates and ends in null.
const char* CSoundInfo::GetWeaponHitSound(int32_t weaponType, int32_t material, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_weaponSounds, weaponType, "없는 무기형태 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    TABLE_RECORD_OR_RETURN(entry, record.hit, material, "없는 재질 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

const char* CSoundInfo::GetWeaponDefenseSound(int32_t weaponType, int32_t action, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_weaponSounds, weaponType, "없는 무기 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_RECORD_OR_RETURN(entry, record.defense, action, "없는 방어행동 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

// The ownType pointer is optional. For an unknown index the function returns early, and both param
// and ownType stay as the caller left them.
const char* CSoundInfo::GetServerCallSound(int32_t index, SoundParam& param, int32_t* ownType) const
{
    TABLE_FIND_OR_RETURN(record, m_serverCallSounds, index, "없는 콜사운드 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    const char* name = Resolve(record, param);
    if (ownType)
        *ownType = record.ownType;
    return name;
}

// Works as GetServerCallSound does, on the text-key map.
const char* CSoundInfo::GetTextKeySound(int32_t index, SoundParam& param, int32_t* ownType) const
{
    TABLE_FIND_OR_RETURN(record, m_textKeySounds, index, "없는 텍스트키 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    const char* name = Resolve(record, param);
    if (ownType)
        *ownType = record.ownType;
    return name;
}

// An effect without a sound is an ordinary case here: it gives null with no message and leaves
// param, category and ownType untouched, so the caller should set them beforehand or test the
// result.
const char* CSoundInfo::GetEffectSound(int32_t effectId, SoundParam& param, int32_t& category, int32_t& ownType) const
{
    auto it = m_effectSounds.find(effectId);
    if (it == m_effectSounds.end())
        return nullptr;
    const char* name = Resolve(it->second, param);
    category = it->second.category;
    ownType = it->second.ownType;
    return name;
}

// The state is an index from 0 to SKILL_STATE_SIZE - 1. A valid state that had no SkillSound
// element is found but has no candidates, so the name is null.
const char* CSoundInfo::GetSkillSound(int32_t skillType, int32_t state, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_skillSounds, skillType, "없는 스킬 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_RECORD_OR_RETURN(entry, record.sounds, state, "없는 스킬상태 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

const char* CSoundInfo::GetMoveSound(int32_t moveType, int32_t situation, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_moveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    TABLE_RECORD_OR_RETURN(move, record.moves, situation, "없는 이동상황 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(move, param);
}

// Lets a caller ask first without causing the messages that GetMoveSound gives on a miss. It tests
// only that candidates exist, not that their ids lead to a name.
bool CSoundInfo::HasMoveSound(int32_t moveType, int32_t situation) const
{
    const auto found = m_moveTypeSounds.find(moveType);
    // The order matters: the iterator may be used only after the end test, and the element only
    // after the range test.
    return found != m_moveTypeSounds.end() && InRange(situation, int32_t(found->second.moves.size())) &&
           !found->second.moves[size_t(situation)].soundIds.empty();
}

// Same kind of quiet test for the jump entries, which every record has, so only the type and the
// candidate list need checking.
bool CSoundInfo::HasJumpSound(int32_t moveType, bool inWater) const
{
    const auto found = m_moveTypeSounds.find(moveType);
    return found != m_moveTypeSounds.end() &&
           !(inWater ? found->second.jumpWater : found->second.jumpGround).soundIds.empty();
}

// Counterpart of GetMoveSound on the vehicle map; a type id from one map says nothing about the
// other.
const char* CSoundInfo::GetVehicleMoveSound(int32_t moveType, int32_t situation, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_vehicleMoveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    TABLE_RECORD_OR_RETURN(move, record.moves, situation, "없는 이동상황 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(move, param);
}

// The jump entry is part of the record, so only the type can be missing. If the groups gave no
// jump ids, the empty list is reported during the draw and the result is null.
const char* CSoundInfo::GetJumpGroundSound(int32_t moveType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_moveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record.jumpGround, param);
}

const char* CSoundInfo::GetJumpWaterSound(int32_t moveType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_moveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record.jumpWater, param);
}

const char* CSoundInfo::GetVehicleJumpGroundSound(int32_t moveType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_vehicleMoveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record.jumpGround, param);
}

const char* CSoundInfo::GetVehicleJumpWaterSound(int32_t moveType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(record, m_vehicleMoveTypeSounds, moveType, "없는 이동타입 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record.jumpWater, param);
}

// After loading, all six records exist, but one whose id never appeared in the script has empty
// lists. Such a case fails at the second lookup, not at the first.
const char* CSoundInfo::GetPcCombatVoice(int32_t tribeGender, int32_t voiceType, SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_RECORD_OR_RETURN(entry, pc.combatVoices, voiceType, "없는 행동 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

const char* CSoundInfo::GetPcActionSound(int32_t tribeGender, int32_t actionType, SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_RECORD_OR_RETURN(entry, pc.actions, actionType, "없는 행동 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

// Messages are looked up by key and not by index, so gaps between ids are no problem and a missing
// id is caught by the map search.
const char* CSoundInfo::GetPcMessageSound(int32_t tribeGender, int32_t messageType, SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_FIND_OR_RETURN(record, pc.messages, messageType, "없는 서버 메시지 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record, param);
}

// A skill that has no voice for this record gives null without a message, since not every skill
// needs one. A voice index outside the slots does produce a message.
const char* CSoundInfo::GetPcSaySkillSound(int32_t tribeGender, int32_t skillType, int32_t voiceType,
                                           SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    auto it = pc.saySkills.find(skillType);
    if (it == pc.saySkills.end())
        return nullptr;
    if (!InRange(voiceType, int32_t(it->second.sounds.size())))
    {
        TABLE_MISSING("없는 스킬분류ID : %d 사운드 스크립트를 확인 바람", voiceType);
        return nullptr;
    }
    return Resolve(it->second.sounds[size_t(voiceType)], param);
}

const char* CSoundInfo::GetPcEmoticonSound(int32_t tribeGender, int32_t emoticonType, SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    TABLE_FIND_OR_RETURN(record, pc.emoticons, emoticonType, "없는 이모티콘 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(record, param);
}

// Returns the RunType or WalkType number from the script, not a sound. The fallback of 0 for an
// unknown id can't be told apart from a stored 0.
int32_t CSoundInfo::GetPcMoveType(int32_t tribeGender, bool run) const
{
    TABLE_RECORD_OR_RETURN(pc, m_pcSounds, tribeGender, "없는 종족 ID : %d 사운드 스크립트를 확인 바람", 0);
    return run ? pc.runType : pc.walkType;
}

// As GetPcMoveType, but monsters are in a map, so any id that was loaded is valid whatever its
// size.
int32_t CSoundInfo::GetMonsterMoveType(int32_t monsterType, bool run) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 몬스터 ID : %d 사운드 스크립트를 확인 바람", 0);
    return run ? monster.runType : monster.walkType;
}

int32_t CSoundInfo::GetMonsterWeaponType(int32_t monsterType) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 몬스터 ID : %d 사운드 스크립트를 확인 바람", 0);
    return monster.weaponType;
}

int32_t CSoundInfo::GetMonsterArmorMaterialType(int32_t monsterType) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 몬스터 ID : %d 사운드 스크립트를 확인 바람", 0);
    return monster.armorMaterialType;
}

// Both steps are map searches, so an unknown monster and an unknown combat type each give null
// with their own message.
const char* CSoundInfo::GetMonsterCombatSound(int32_t monsterType, int32_t combatType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 몬스터 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    TABLE_FIND_OR_RETURN(combat, monster.combat, combatType, "없는 전투분류 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    return Resolve(combat, param);
}

const char* CSoundInfo::GetMonsterActionSound(int32_t monsterType, int32_t actionType, SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 분류 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    TABLE_FIND_OR_RETURN(action, monster.actions, actionType, "없는 분류 ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(action, param);
}

// A monster without a voice for the skill is passed over quietly; an unknown monster or a state
// index outside the slots is not.
const char* CSoundInfo::GetMonsterSaySkillSound(int32_t monsterType, int32_t skillType, int32_t index,
                                                SoundParam& param) const
{
    TABLE_FIND_OR_RETURN(monster, m_monsterSounds, monsterType, "없는 몬스터 ID : %d 사운드 스크립트를 확인 바람",
                         nullptr);
    const auto skill = monster.saySkills.find(skillType);
    if (skill == monster.saySkills.end())
        return nullptr;
    TABLE_RECORD_OR_RETURN(sound, skill->second.sounds, index, "없는 스킬상태 ID : %d 사운드 스크립트를 확인 바람",
                           nullptr);
    return Resolve(sound, param);
}

// The npcKind picks the map: 0 for villagers, 1 for merchants, anything else gives a message and
// null. A typeId without a record gives null quietly. Of the greeting slots the loader fills only
// index 0.
const char* CSoundInfo::GetNpcGreetingSound(int32_t npcKind, int32_t typeId, int32_t index, SoundParam& param) const
{
    if (npcKind != 0 && npcKind != 1)
    {
        TABLE_MISSING("없는 NPC TYPE : %d 사운드 스크립트를 확인 바람", npcKind);
        return nullptr;
    }
    // Bound by reference, so choosing the table doesn't copy the map.
    const std::map<int32_t, SNpcSound>& table = npcKind == 0 ? m_villagerSounds : m_merchantSounds;
    auto it = table.find(typeId);
    if (it == table.end())
        return nullptr;
    if (!InRange(index, int32_t(it->second.greetings.size())))
    {
        if (npcKind == 0)
            TABLE_MISSING("없는 NPC TYPE : %d 사운드 스크립트를 확인 바람", index);
        else
            TABLE_MISSING("없는 NPC TYPE : %d 사운드 스크립트를 확인 바람", index);
        return nullptr;
    }
    return Resolve(it->second.greetings[size_t(index)], param);
}

// A villager type with no record is silent, while an action number outside NPC_ACTION_SIZE gives a
// message. An action in range that was never filled ends in null by way of the empty list.
const char* CSoundInfo::GetVillagerActionSound(int32_t typeId, int32_t actionType, SoundParam& param) const
{
    auto it = m_villagerSounds.find(typeId);
    if (it == m_villagerSounds.end())
        return nullptr;
    if (!InRange(actionType, int32_t(it->second.actions.size())))
    {
        TABLE_MISSING("없는 머천트 액션 %d 사운드 스크립트를 확인 바람", actionType);
        return nullptr;
    }
    return Resolve(it->second.actions[size_t(actionType)], param);
}

// Same rules as for villagers, applied to the merchant map.
const char* CSoundInfo::GetMerchantActionSound(int32_t typeId, int32_t actionType, SoundParam& param) const
{
    auto it = m_merchantSounds.find(typeId);
    if (it == m_merchantSounds.end())
        return nullptr;
    if (!InRange(actionType, int32_t(it->second.actions.size())))
    {
        TABLE_MISSING("없는 머천트 액션 %d 사운드 스크립트를 확인 바람", actionType);
        return nullptr;
    }
    return Resolve(it->second.actions[size_t(actionType)], param);
}

// The id indexes the fixed UI vector directly. Before the UI section has been loaded the vector
// has no slots, so the lookup fails.
const char* CSoundInfo::GetUISoundName(int32_t uiSoundId, SoundParam& param) const
{
    TABLE_RECORD_OR_RETURN(entry, m_uiSounds, uiSoundId, "없는 UISound ID : %d 사운드 스크립트를 확인 바람", nullptr);
    return Resolve(entry, param);
}

const char* CSoundInfo::GetBgmName(int32_t index, SoundParam& param) const
{
    // An index of -1 means no music and returns null quietly, with param untouched; it's caught
    // before the map search, which would give a message for it.
    if (index == -1)
        return nullptr;
    TABLE_FIND_OR_RETURN(record, m_bgmSounds, index, "없는 BGM ID : %d 사운드 스크립트를 확인 바람", nullptr);
    param = record.param;
    // The pointer leads into the stored record. If the element had no SoundName, the result is an
    // empty string and not null.
    return record.soundName.c_str();
}
