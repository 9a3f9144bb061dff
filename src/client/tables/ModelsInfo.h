/*
 * Declares three id-keyed tables that are filled by Load and then only read. CModelsInfo spreads a
 * model over several vectors with the same id as key: the main record, the height and the attack
 * values in three slots. Load has to run before the lookups are of use, since on empty vectors
 * they give the same answers as for an unknown id. Returned pointers lead into the tables and
 * don't outlast a reload.
 */
#pragma once
// The model tables: "xmls\ModelsInfo.xml" (files, size, animation and shadow values of every
// model type id), "xmls\ModelsTypeInfo.xml" (display names of model categories) and
// "xmls\NpcModelEffectInfo.xml" (effects on named slots of NPC models).
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <tinyxml.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A motion and the effects it plays, by effect order (compared byte by byte).
struct SEffectKeys
{
    int32_t motionId = 0;
    // Orders are text, so "10" comes before "2" when the map is walked.
    std::map<std::string, int32_t> keys;
};

struct SModelInfo
{
    int32_t soundId = 0;
    float scale = 0.0f;
    float actorRadius = 0.0f;
    float autoEffectScale = 0.0f;
    float autoEffectPos[3] = {0.0f, 0.0f, 0.0f};
    float walkFreq = 1.0f;
    float runFreq = 1.0f;
    float selectDecalZoom = 1.0f;
    // ReadModel replaces this and the three shadow values below with the document's defaults
    // before it reads a model's own.
    int32_t shadowBlock = 1;
    int32_t modelShadowVertexCount = 0;
    float modelShadowDepth = 0.0f;
    int32_t modelShadowTextureSize = 0;
    std::string fileName;
    std::string nifName;
    std::string tciName;
    int32_t type = 0;
    int32_t weaponType = 0;
    bool noAni0 = false;
    bool noAni1 = false;
    bool noShadow = false;
    // Chooses between nifName and fileName in GetModelFiles.
    bool useNif = false;
    bool grass = false;
};

class CModelsInfo : public CTableRecords<std::vector<std::pair<int32_t, SModelInfo>>>
{
public:
    // Sizes the slot arrays and bounds each index check. A smaller value would not compile with
    // the three-value initialisers below; a larger one would start the extra slots at zero.
    static constexpr int32_t ATTACK_ANI_SIZE = 3;

    struct SAniIds
    {
        int32_t aniId = 0;
        int32_t mixAniId = 0;
    };

    void Load();

    // Null for an unknown id, with a report.
    const SModelInfo* GetModelInfo(int32_t modelId) const;
    // The same without a report, for ids from outside (the server's model ids).
    const SModelInfo* FindModelInfo(int32_t modelId) const;
    bool GetModelFiles(int32_t modelId, const char*& fileName, const char*& tciName, float& scale, int32_t& soundId,
                       bool& useNif) const;
    float GetModelHeight(int32_t modelId) const;
    float GetWalkFreq(int32_t modelId) const;
    float GetRunFreq(int32_t modelId) const;
    float GetSelectDecalZoom(int32_t modelId) const;
    int32_t GetModelType(int32_t modelId) const;
    int32_t GetSelectshadowBlock(int32_t modelId) const;
    float GetSelectshadowDepth(int32_t modelId) const;
    int32_t GetSelectshadowModelVertexCount(int32_t modelId) const;
    int32_t GetSelectshadowModelTextureSize(int32_t modelId) const;
    float GetAttackAniDuration(int32_t modelId, int32_t index) const;
    float GetAttackAniHitTime(int32_t modelId, int32_t index) const;
    void GetAttackAniIds(int32_t modelId, int32_t index, int32_t& aniId, int32_t& mixAniId) const;
    int32_t GetAttackEffectId(int32_t modelId, int32_t index) const;

    // These six come from the root element and hold for the whole document. The last four also
    // seed each model's record and are the answers of the shadow getters for an unknown model.
    int32_t m_realShadowWeight = 0;
    int32_t m_sphereShadowWeight = 0;
    int32_t m_defaultShadowBlock = 0;
    int32_t m_defaultShadowModelVertexCount = 0;
    float m_defaultShadowModelDepth = 0.0f;
    int32_t m_defaultModelShadowTextureSize = 0;

    // The highest id read by any Load so far, never below 0.
    static int32_t ms_maxModelId;

private:
    // A bare array can't be copied or assigned as a pair's value; wrapping it in a struct makes
    // that possible.
    struct SFloat3
    {
        float v[ATTACK_ANI_SIZE] = {0.0f, 0.0f, 0.0f};
    };
    struct SAniIds3
    {
        SAniIds v[ATTACK_ANI_SIZE];
    };
    struct SInt3
    {
        int32_t v[ATTACK_ANI_SIZE] = {0, 0, 0};
    };

    void ReadModel(const TiXmlElement* pElem);

    // This and the four vectors below grow in step with the records, one entry per model.
    std::vector<std::pair<int32_t, float>> m_heights;
    std::vector<std::pair<int32_t, SFloat3>> m_attackDurations;
    std::vector<std::pair<int32_t, SFloat3>> m_attackHitTimes;
    std::vector<std::pair<int32_t, SAniIds3>> m_attackAniIds;
    std::vector<std::pair<int32_t, SInt3>> m_attackEffectIds;
};

class CModelsTypeInfo
{
public:
    void Load();
    // The type's display name, "" when absent.
    const char* GetTypeName(int32_t typeId) const;

private:
    std::vector<std::pair<int32_t, std::string>> m_types;
};

class CNpcModelEffectInfo
{
public:
    void Load();
    const SEffectKeys* GetEffectKeys(int32_t typeId) const;

private:
    // One id can occur several times, once for each "effect" element of the model.
    std::vector<std::pair<int32_t, SEffectKeys>> m_effects;
};
