#pragma once
// The quest table: every quest the client can show, read from the quest files that
// "xmls\questList.xml" names (below "xmls\quest\"), and the icons of quest groups and quest
// levels from "xmls\QuestInfo.xml".
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SQuestReward
{
    int32_t typeID = 0;
    int32_t count = 0;
};

struct SQuestSubject
{
    std::string typeName;
    std::string draft;
    std::string npc;
    std::string desc;
    // Target name (as the server's process strings name it) -> map-target id.
    std::map<std::string, int32_t> subjectPos;
};

struct SQuestInfo
{
    int32_t typeID = 0;
    std::string typeName;
    uint16_t group = 0;
    std::string NPC;
    std::string reportTo;
    int32_t relativeJob = 0; // 0 none, 1 "LIFE", 2 "COMBAT"
    bool cancelable = false;
    bool repeatable = false;
    uint16_t lv = 0;
    std::string desc;
    int32_t ChoiceRewardLimit = -1;
    int32_t rewardEXP = 0;
    int32_t rewardLifeJobEXP = 0;
    int32_t rewardCombatJobEXP = 0;
    std::vector<SQuestReward> ChoiceReward;
    std::vector<SQuestReward> BasicReward;
    std::deque<SQuestSubject> subject;
};

class CQuestInfo : public CTableRecords<std::vector<std::pair<int32_t, SQuestInfo>>>
{
public:
    void Load();
    // The quest, or null (reported).
    const SQuestInfo* GetQuestInfo(int32_t typeId) const;
    // The quest, or null without a report (ids that come from the server).
    const SQuestInfo* FindQuestInfo(int32_t typeId) const;
    // Writes the group's image when the group is listed; true when the level key's image was
    // found and written.
    bool GetQuestIconImages(int32_t groupId, int32_t levelKey, const char*& groupImage, const char*& levelImage) const;
    // The map-target id of a target name in a subject of a quest, or -1.
    int32_t GetSubjectMapTargetId(int32_t typeId, int32_t subjectId, const char* targetName) const;

private:
    void LoadQuestFile(const char* fileName);
    void LoadIcons();

    std::vector<std::pair<int32_t, std::string>> m_groupIcons;
    std::vector<std::pair<int32_t, std::string>> m_levelIcons;
};
