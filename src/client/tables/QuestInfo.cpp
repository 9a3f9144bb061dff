/*
 * Builds the quest table in two levels: Load walks the list file, and LoadQuestFile appends the
 * quests of each accepted file to one shared record list. LoadIcons then fills two separate icon
 * lists. Sorting comes last, since entries arrive in file order and the getters search by key with
 * FindSorted. The getters hand out pointers to content the table owns, so these are valid only
 * while the table stays unchanged.
 */
#include "client/tables/QuestInfo.h"

#include "client/tables/TableUtil.h"

#include <cstring>

namespace
{
// A quest file name stays below "xmls\quest\": no parent folder, no root and no drive.
bool IsQuestFileName(const char* name)
{
    // A null or empty name, a leading separator or a colon anywhere is refused before the single
    // parts are looked at.
    if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':'))
        return false;
    const char* part = name;
    while (true)
    {
        const char* end = part;
        while (*end && *end != '\\' && *end != '/')
            ++end;
        // Only a part that is exactly two dots is refused: "a\..\b.xml" splits into "a", ".." and
        // "b.xml" and fails at the second, while "..b.xml" is one part of seven characters and
        // passes.
        if (end - part == 2 && part[0] == '.' && part[1] == '.')
            return false;
        if (!*end)
            return true;
        part = end + 1;
    }
}

void ReadRewards(const TiXmlElement* pElem, std::vector<SQuestReward>& list)
{
    SQuestReward reward;
    ReadXmlInt(pElem, "typeID", reward.typeID);
    ReadXmlInt(pElem, "count", reward.count);
    list.push_back(reward);
}

// Appends one subject even when its attributes are absent, because its position in the deque is
// the subjectId that GetSubjectMapTargetId takes.
void ReadSubject(const TiXmlElement* subjectElem, std::deque<SQuestSubject>& list)
{
    SQuestSubject subject;
    const char* typeName = ReadXmlText(subjectElem, "typeName");
    ReadXmlText(subjectElem, "func");
    const char* desc = ReadXmlText(subjectElem, "desc");
    const char* draft = ReadXmlText(subjectElem, "draft");
    const char* npc = ReadXmlText(subjectElem, "npc");
    for (const TiXmlElement* posElem = subjectElem->FirstChildElement("subjectPos"); posElem;
         posElem = posElem->NextSiblingElement("subjectPos"))
    {
        int32_t mapTargetId = 0;
        const char* subjectStr = ReadXmlText(posElem, "subjectStr");
        ReadXmlInt(posElem, "mapTargetId", mapTargetId);
        // emplace keeps the first entry, so when a target name occurs twice in a subject the later
        // id is dropped. An entry without a name is skipped, as it could not be looked up.
        if (subjectStr)
            subject.subjectPos.emplace(subjectStr, mapTargetId);
    }
    if (draft)
        subject.draft = draft;
    if (npc)
        subject.npc = npc;
    if (desc)
        subject.desc = desc;
    if (typeName)
        subject.typeName = typeName;
    list.push_back(std::move(subject));
}

// Serves both the group and the level icons; only the child name and the target list differ. An
// entry without an image name is kept with an empty string, so a lookup still finds its id.
void ReadIconList(const TiXmlElement* listElem, const char* childName,
                  std::vector<std::pair<int32_t, std::string>>& icons)
{
    for (const TiXmlElement* pElem = listElem->FirstChildElement(childName); pElem;
         pElem = pElem->NextSiblingElement(childName))
    {
        int32_t typeId = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "typeId", typeId));
        const char* szfileName = TABLE_REQUIRED("szfileName", ReadXmlText(pElem, "imageName"));
        icons.emplace_back(typeId, szfileName ? szfileName : "");
    }
}
} // namespace

void CQuestInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\questList.xml"))
    {
        // A list that does not load is asserted, yet the icons are still read and the three lists
        // still sorted below.
        KASSERT_AS(false, "false");
    }
    else
    {
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* pElem : TABLE_RECORDS(root, "quest", false))
        {
            const char* szfileName = TABLE_REQUIRED("szfileName", ReadXmlText(pElem, "fileName"));
            if (!szfileName)
                continue;
            // The list names files below the quest folder; a name that would leave it is refused.
            KASSERT_TEXT(IsQuestFileName(szfileName), szfileName);
            // This test, not the assertion above it, is what skips the entry.
            if (!IsQuestFileName(szfileName))
                continue;
            LoadQuestFile(szfileName);
        }
    }
    LoadIcons();
    SortByKey(m_records);
    SortByKey(m_groupIcons);
    SortByKey(m_levelIcons);
}

// Appends the quests of one file without sorting them; Load sorts after the last file. A file that
// does not load adds nothing, and the remaining list entries are still read.
void CQuestInfo::LoadQuestFile(const char* fileName)
{
    TiXmlDocument document;
    const std::string path = std::string("xmls\\quest\\") + fileName;
    if (!LoadTableDocument(document, path.c_str()))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Quest", false))
    {
        SQuestInfo quest;
        int32_t group = 0, cancelable = 0, repeatable = 0, lv = 0;
        TABLE_REQUIRED("szTypeId", ReadXmlInt(pElem, "typeID", quest.typeID));
        const char* szTypeName = TABLE_REQUIRED("szTypeName", ReadXmlText(pElem, "typeName"));
        TABLE_REQUIRED("szGroup", ReadXmlInt(pElem, "group", group));
        const char* szNpc = TABLE_REQUIRED("szNpc", ReadXmlText(pElem, "NPC"));
        const char* szRepotrTo = TABLE_REQUIRED("szRepotrTo", ReadXmlText(pElem, "reportTo"));
        TABLE_REQUIRED("szCancelable", ReadXmlInt(pElem, "cancelable", cancelable));
        TABLE_REQUIRED("szRepeatable", ReadXmlInt(pElem, "repeatable", repeatable));
        TABLE_REQUIRED("szLv", ReadXmlInt(pElem, "lv", lv));
        const char* szDesc = TABLE_REQUIRED("szDesc", ReadXmlText(pElem, "desc"));
        TABLE_REQUIRED("szDifficulty", ReadXmlText(pElem, "difficulty"));
        ReadXmlText(pElem, "onMessage");
        TABLE_REQUIRED("szChoiceRewardLimit", ReadXmlInt(pElem, "ChoiceRewardLimit", quest.ChoiceRewardLimit));
        TABLE_REQUIRED("szrewardEXP", ReadXmlInt(pElem, "rewardEXP", quest.rewardEXP));
        TABLE_REQUIRED("szrewardLifeJobEXP", ReadXmlInt(pElem, "rewardLifeJobEXP", quest.rewardLifeJobEXP));
        TABLE_REQUIRED("szrewardCombatJobEXP", ReadXmlInt(pElem, "rewardCombatJobEXP", quest.rewardCombatJobEXP));
        ReadXmlText(pElem, "Storage");
        const char* relativeJob = ReadXmlText(pElem, "relativeJob");

        // Rewards and subjects are gathered in one pass, so they may be interleaved in the file.
        // The order of the Subject elements decides their subjectId.
        for (const TiXmlElement* child = pElem->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            if (child->Value() == std::string("ChoiceReward"))
                ReadRewards(child, quest.ChoiceReward);
            else if (child->Value() == std::string("BasicReward"))
                ReadRewards(child, quest.BasicReward);
            else if (child->Value() == std::string("Subject"))
                ReadSubject(child, quest.subject);
        }

        if (szTypeName)
            quest.typeName = szTypeName;
        if (szNpc)
            quest.NPC = szNpc;
        if (szRepotrTo)
            quest.reportTo = szRepotrTo;
        if (szDesc)
            quest.desc = szDesc;
        // Only the low 16 bits are kept: 65537 is stored as 1, and -1 as 65535.
        quest.group = uint16_t(uint32_t(group) & 0xffffu);
        quest.lv = uint16_t(uint32_t(lv) & 0xffffu);
        quest.cancelable = cancelable != 0;
        quest.repeatable = repeatable != 0;
        // The comparison is exact, so "life", any other text or an absent attribute gives 0.
        if (relativeJob && std::strcmp(relativeJob, "LIFE") == 0)
            quest.relativeJob = 1;
        else if (relativeJob && std::strcmp(relativeJob, "COMBAT") == 0)
            quest.relativeJob = 2;
        else
            quest.relativeJob = 0;
        const int32_t typeID = quest.typeID;
        m_records.emplace_back(typeID, std::move(quest));
    }
}

void CQuestInfo::LoadIcons()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\QuestInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->Value() == std::string("QuestIcon"))
            ReadIconList(child, "Group", m_groupIcons);
        else if (child->Value() == std::string("LevelList"))
            ReadIconList(child, "Level", m_levelIcons);
    }
}

const SQuestInfo* CQuestInfo::GetQuestInfo(int32_t typeId) const
{
    const SQuestInfo* quest = FindSorted(m_records, typeId);
    if (!quest)
        KASSERT_AS_FORMAT(false, "false", "No Have Quest List (client xml) typeID %d", typeId);
    return quest;
}

const SQuestInfo* CQuestInfo::FindQuestInfo(int32_t typeId) const
{
    return FindSorted(m_records, typeId);
}

// The two lookups are independent, and the result speaks only for the level. An unlisted group
// leaves groupImage untouched even when true is returned, and a written groupImage can come with
// false, so the caller must preset both pointers.
bool CQuestInfo::GetQuestIconImages(int32_t groupId, int32_t levelKey, const char*& groupImage,
                                    const char*& levelImage) const
{
    if (const std::string* image = FindSorted(m_groupIcons, groupId))
        groupImage = image->c_str();
    const std::string* image = FindSorted(m_levelIcons, levelKey);
    if (!image)
        return false;
    levelImage = image->c_str();
    return true;
}

// An unknown quest is reported inside GetQuestInfo and a bad subject by the assertion below, but
// an unlisted target name gives -1 silently.
int32_t CQuestInfo::GetSubjectMapTargetId(int32_t typeId, int32_t subjectId, const char* targetName) const
{
    const SQuestInfo* quest = GetQuestInfo(typeId);
    if (!quest)
        return -1;
    KASSERT_AS(subjectId >= 0 && subjectId < int(quest->subject.size()),
               "subjectId>=0 && subjectId<int(quest->subject.size())");
    // A null targetName ends here without an assertion of its own; passing it on to find would
    // build a std::string from null, which is undefined.
    if (subjectId < 0 || size_t(subjectId) >= quest->subject.size() || !targetName)
        return -1;
    const std::map<std::string, int32_t>& positions = quest->subject[size_t(subjectId)].subjectPos;
    auto it = positions.find(targetName);
    return it == positions.end() ? -1 : it->second;
}
