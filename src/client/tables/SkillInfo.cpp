/*
 * Reads the skill table into records keyed by skill id and serves whole records or single fields
 * from them. Load fills one record per Skill element, uses ReadLevel for the nested level entries,
 * and sorts the records by key at the end. The lookups go through FindSorted and so depend on that
 * sort. Text is handed out as pointers into the stored records, which hold only while the records
 * are neither changed nor moved.
 */
#include "client/tables/SkillInfo.h"

#include "client/tables/TableUtil.h"

#include <cstring>

namespace
{
// Writes out only when the attribute was read, so a missing one leaves the field's default. A
// nonzero number such as 2 becomes true.
bool ReadFlagInt(const TiXmlElement* e, const char* name, bool& out)
{
    int32_t value = 0;
    if (!ReadXmlInt(e, name, value))
        return false;
    out = value != 0;
    return true;
}

// Builds one level record from a SubjectList element; Load appends it to the skill's levelSubject.
// Fields start at the struct's defaults.
SSkillLevelInfo ReadLevel(const TiXmlElement* e)
{
    SSkillLevelInfo level;
    TABLE_REQUIRED("szsubjectLevel", ReadXmlInt(e, "subjectLevel", level.subjectLevel));
    if (const char* text = ReadXmlText(e, "detail"))
        level.detail = text;
    ReadXmlInts(e, {{"range", &level.range},
                    {"castingTime", &level.castingTime},
                    {"coolTime", &level.coolTime},
                    {"useHP", &level.useHP}});
    ReadFlagInt(e, "useHPStyle", level.useHPStyle);
    ReadXmlInt(e, "useSP", level.useSP);
    ReadFlagInt(e, "useSPStyle", level.useSPStyle);
    ReadXmlInt(e, "useLP", level.useLP);
    ReadFlagInt(e, "useLPStyle", level.useLPStyle);
    ReadXmlInt(e, "useMP", level.useMP);
    ReadFlagInt(e, "useMPStyle", level.useMPStyle);
    for (const TiXmlElement* s = e->FirstChildElement(); s; s = s->NextSiblingElement())
    {
        // Names are case-sensitive: lower-case "subject" here is a different element from the
        // "Subject" that Load looks for one level further up.
        if (s->Value() != std::string("subject"))
            continue;
        SSkillSubject subject;
        ReadXmlInt(s, "skillId", subject.skillId);
        ReadXmlInt(s, "level", subject.level);
        level.subjects.push_back(subject);
    }
    return level;
}
} // namespace

void CSkillInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\skillInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Load appends to what is already held, so the reservation adds the existing count to the
    // number of children.
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));

    for (const TiXmlElement* e : TABLE_RECORDS(root, "Skill", false))
    {
        SSkillInfo info;
        const char* text = nullptr;
        // Each text is tested before use, because a missing attribute yields null and neither a
        // std::string nor the number conversion should be given that.
        if ((text = ReadXmlText(e, "id")))
            info.id = TableTextToInt(text);
        if ((text = ReadXmlText(e, "name")))
            info.name = text;
        if ((text = ReadXmlText(e, "nameEng")))
            info.nameEng = text;
        if ((text = ReadXmlText(e, "detail")))
            info.detail = text;
        if ((text = ReadXmlText(e, "imageName")))
            info.imageName = text;
        if ((text = ReadXmlText(e, "type")))
            info.type = TableTextToInt(text);
        if ((text = ReadXmlText(e, "castingTime")))
            info.castingTime = TableTextToInt(text);
        if ((text = ReadXmlText(e, "coolTime")))
            info.coolTime = TableTextToInt(text);
        if ((text = ReadXmlText(e, "target")))
            info.target = TableTextToInt(text);
        ReadFlagInt(e, "targetAttribute", info.targetAttribute);
        if ((text = ReadXmlText(e, "class")))
            info.className = text;
        if ((text = ReadXmlText(e, "slot")))
            info.slot = TableTextToInt(text);
        if ((text = ReadXmlText(e, "comBoGauge")))
            info.comBoGauge = TableTextToInt(text);
        if ((text = ReadXmlText(e, "weaponOnBody")))
            info.weaponOnBody = TableTextToInt(text) != 0;
        if ((text = ReadXmlText(e, "skillStatusType")))
            info.skillStatusType = TableTextToInt(text);
        int32_t castingAttr = 0;
        // Keeps the low 16 bits and reads them as a signed number: 65535 becomes -1, 40000 becomes
        // -25536 and 70000 becomes 4464.
        if (ReadXmlInt(e, "castingAttr", castingAttr))
            info.castingAttr =
                static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(castingAttr) & 0xFFFFu));
        ReadXmlInt(e, "soundid", info.soundid);
        ReadXmlFloat(e, "range", info.range);
        ReadXmlInt(e, "chainSkill", info.chainSkill);
        ReadXmlInt(e, "series", info.series);
        ReadFlagInt(e, "isCombo", info.isCombo);
        ReadXmlFloat(e, "motionDelay", info.motionDelay);

        for (const TiXmlElement* subject = e->FirstChildElement(); subject; subject = subject->NextSiblingElement())
        {
            if (subject->Value() != std::string("Subject"))
                continue;
            // The SubjectList entries of all Subject elements land in one vector in document
            // order. Their position there, not their subjectLevel, is what the level getters index
            // by.
            for (const TiXmlElement* list = subject->FirstChildElement(); list; list = list->NextSiblingElement())
            {
                if (list->Value() != std::string("SubjectList"))
                    continue;
                info.levelSubject.push_back(ReadLevel(list));
            }
        }
        // The key is copied out before the record is moved into the vector. A skill without an id
        // keeps the default and is stored under 0.
        int32_t key = info.id;
        m_records.emplace_back(key, std::move(info));
    }
    // Sorting moves records about, so pointers to them may be taken only after this.
    SortByKey(m_records);
}

const SSkillInfo* CSkillInfo::FindSkillInfo(int32_t skillId) const
{
    return FindSorted(m_records, skillId);
}

// Same search as FindSkillInfo, but a miss is reported, which suits ids that are expected to
// exist.
const SSkillInfo* CSkillInfo::GetSkillInfo(int32_t skillId) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
    return info;
}

// The two pointers lead into the stored record; the caller doesn't own them and must copy the text
// to keep it beyond the table.
bool CSkillInfo::GetSkillText(int32_t skillId, const char*& imageName, const char*& name) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
        return false;
    }
    imageName = info->imageName.c_str();
    name = info->name.c_str();
    return true;
}

// On a miss detail is left as the caller set it, so the return value has to be checked first.
bool CSkillInfo::GetSkillDetail(int32_t skillId, const char*& detail) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
        return false;
    }
    detail = info->detail.c_str();
    return true;
}

// Takes the skill's own casting time, not the one in its level records. A 0 can be a stored value
// or a reported miss.
int32_t CSkillInfo::GetCastingTime(int32_t skillId) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
        return 0;
    }
    return info->castingTime;
}

// Widening from 16 bits keeps the sign, so the result can be negative.
int32_t CSkillInfo::GetCastingAttr(int32_t skillId) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
        return 0;
    }
    return info->castingAttr;
}

// The level is a zero-based position in levelSubject: with three records 0 to 2 are valid, and 3
// is reported and gives 0.
int32_t CSkillInfo::GetLevelCoolTime(int32_t skillId, int32_t level) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
        return 0;
    }
    KASSERT_AS(level >= 0 && level < int32_t(info->levelSubject.size()),
               "level>=0 && level<int(it->second.levelSubject.size())");
    // The check above only reports, so the range is tested again to keep the index inside the
    // vector.
    if (level < 0 || level >= int32_t(info->levelSubject.size()))
        return 0;
    return info->levelSubject[size_t(level)].coolTime;
}

int32_t CSkillInfo::GetLevelRange(int32_t skillId, int32_t level) const
{
    const SSkillInfo* info = FindSorted(m_records, skillId);
    // The null test must come first, since the later conditions read through info.
    if (!info || level < 0 || level >= int32_t(info->levelSubject.size()))
    {
        KASSERT_AS_FORMAT(false, "false", "skillId(%d) level(%d)", skillId, level);
        return 0;
    }
    // The table's value is scaled by ten, so a stored 15 is returned as 150.
    return info->levelSubject[size_t(level)].range * 10;
}

// Gives the one-based position of the name in the list below, so the second name yields 2. Null or
// an unlisted name yields 0. The match is byte for byte, so className must be in the encoding that
// KTEXT produces.
int32_t CSkillInfo::GetClassIndex(const char* className)
{
    if (!className)
        return 0;
    static const char* const names[] = {KTEXT("전사"),   KTEXT("도적"),     KTEXT("마술사"), KTEXT("치유사"),
                                        KTEXT("조련사"), KTEXT("인형술사"), KTEXT("악사")};
    // The bound must equal the number of names above, and their order fixes the returned numbers.
    for (int32_t i = 0; i < 7; ++i)
        if (std::strcmp(className, names[i]) == 0)
            return i + 1;
    return 0;
}
