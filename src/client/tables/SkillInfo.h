#pragma once
// The skill table "xmls\skillInfo.xml": every skill by its id, with its per-level records.
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SSkillSubject
{
    int32_t skillId = 0;
    int32_t level = 0;
};

struct SSkillLevelInfo
{
    int32_t subjectLevel = 0;
    std::string detail;
    int32_t range = 0;
    int32_t castingTime = 0;
    int32_t coolTime = 0;
    int32_t useHP = 0;
    bool useHPStyle = false;
    int32_t useSP = 0;
    bool useSPStyle = false;
    int32_t useLP = 0;
    bool useLPStyle = false;
    int32_t useMP = 0;
    bool useMPStyle = false;
    std::vector<SSkillSubject> subjects;
};

struct SSkillInfo
{
    int32_t id = 0;
    int32_t type = 0; // "type": the skill's kind (1: placed in the quick slots at the first combat job)
    std::string name;
    std::string nameEng;
    std::string detail;
    std::string imageName;
    int32_t castingTime = 0;
    int32_t coolTime = 0;
    int32_t target = 0;
    bool targetAttribute = false;
    std::string className; // "class"
    int32_t slot = 0;
    int32_t comBoGauge = 0;
    bool weaponOnBody = false;
    int32_t skillStatusType = 0;
    int16_t castingAttr = 0;
    int32_t soundid = 0;
    float range = 0.0f;
    int32_t chainSkill = 0;
    int32_t series = 0;
    bool isCombo = false;
    float motionDelay = 0.0f;
    std::vector<SSkillLevelInfo> levelSubject;
};

class CSkillInfo : public CTableRecords<std::vector<std::pair<int32_t, SSkillInfo>>>
{
public:
    void Load();

    const SSkillInfo* GetSkillInfo(int32_t skillId) const;
    // imageName and name; false with the outputs untouched when the skill is absent.
    bool GetSkillText(int32_t skillId, const char*& imageName, const char*& name) const;
    bool GetSkillDetail(int32_t skillId, const char*& detail) const;
    int32_t GetCastingTime(int32_t skillId) const;
    int32_t GetCastingAttr(int32_t skillId) const;
    int32_t GetLevelCoolTime(int32_t skillId, int32_t level) const;
    int32_t GetLevelRange(int32_t skillId, int32_t level) const;
    static int32_t GetClassIndex(const char* className);

    // The record without any report; for checking ids that come from the server.
    const SSkillInfo* FindSkillInfo(int32_t skillId) const;
};
