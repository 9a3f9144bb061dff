#pragma once
// The effect catalogue "xmls\effectInfo.xml", the buffs "xmls\BuffInfo.xml" and the effects
// of result attributes "xmls\ResultStateEffect.xml".
#include "client/tables/ModelsInfo.h"
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One effect model: its file, the node it attaches to, its placement, colours and playback.
struct SEffectInfo
{
    std::string fileName;
    std::string sourcNode;
    bool loop = false;
    float scale = 1.0f;
    float offsetPos[3] = {0.0f, 0.0f, 0.0f};
    float rot[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colorE[3] = {0.0f, 0.0f, 0.0f};
    float colorD[3] = {0.0f, 0.0f, 0.0f};
    bool rotLink = false;
    bool scaleAuto = false;
    int32_t motion = 0;
    float speed = 0.0f;
    float arg1 = 0.0f;
    int32_t arg2 = 0;
    bool freeRender = false;
};

class CEffectInfo : public CTableRecords<std::vector<std::pair<int32_t, SEffectInfo>>>
{
public:
    void Load();
    // Null when absent; no report (the mesh effects report it themselves).
    const SEffectInfo* GetEffectInfo(int32_t effectTypeId) const;
};

// One buff: its kind (0 and 1 are shown), texts and icons, the motion and effects it plays
// while it lasts, whether it stuns, and a description per buff level.
struct SBuffInfo
{
    int32_t id = 0;
    int32_t buffType = 0;
    std::string buffExp;
    std::string imageName;
    std::string smallImageName;
    SEffectKeys effectKeys;
    bool stun = false;
    std::vector<std::string> detailList;
};

class CBuffInfo : public CTableRecords<std::vector<std::pair<int32_t, SBuffInfo>>>
{
public:
    void Load();
    // Null with the report "unknown buff id==%d" when absent.
    const SBuffInfo* GetBuff(int32_t buffId) const;
    // The buff, or null without a report (buff ids that come from the server).
    const SBuffInfo* FindBuff(int32_t buffId) const;
    // The description of a buff level (index into the level texts); "" when the buff is
    // absent (reported) or the level is outside its texts (asserted).
    const char* GetBuffDetail(int32_t buffId, int32_t buffLv) const;
};

class CResultStateEffectInfo
{
public:
    enum
    {
        HIT_EFFECT,
        BUFF_EFFECT,
        STATE_EFFECT,
        RESULT_KIND_SIZE
    };

    void Load();
    // The effect ids of a result kind (0 hit, 1 buff, 2 state) and attribute; an empty list
    // when absent or when the kind is outside 0..2. No report.
    const std::vector<int32_t>* GetEffectList(int32_t resultKind, int32_t attribute) const;

private:
    std::vector<std::pair<int32_t, std::vector<int32_t>>> m_effectLists[RESULT_KIND_SIZE];
    std::vector<int32_t> m_scratch; // empty outside Load: the answer for an absent key
};
