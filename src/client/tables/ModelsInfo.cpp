/*
 * Loads the values of each model id, the names of model categories and the effects of NPC models,
 * and answers lookups on them. CModelsInfo::Load first reads the shadow defaults from the root,
 * then passes each child element to ReadModel, which starts from those defaults and appends to six
 * vectors that are sorted by id at the end. The getters each search one vector and differ in what
 * a miss gives: null, false, a neutral value or the shadow default, with or without a report. The
 * two smaller tables each fill and sort one vector.
 */
#include "client/tables/ModelsInfo.h"

#include "client/tables/TableUtil.h"

// Shared by all CModelsInfo objects. ReadModel only raises it and Load doesn't reset it, so after
// a reload it can exceed the highest id held.
int32_t CModelsInfo::ms_maxModelId = 0;

void CModelsInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ModelsInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Used only to reserve space; the loop below decides what is stored.
    size_t count = size_t(CountChildren(root));

    // Zeroed first so that the assertion judges this document and not a value left by an earlier
    // Load.
    m_realShadowWeight = 0;
    TABLE_REQUIRED("szrealShadow", ReadXmlInt(root, "realShadowWeight", m_realShadowWeight));
    KASSERT(m_realShadowWeight);
    m_sphereShadowWeight = 0;
    TABLE_REQUIRED("szsphereShadow", ReadXmlInt(root, "sphereShadowWeight", m_sphereShadowWeight));
    KASSERT(m_sphereShadowWeight);
    // This and the other shadow defaults have to be in place before the loop, because ReadModel
    // copies them into each record.
    TABLE_REQUIRED("szShadowBlock", ReadXmlInt(root, "shadowBlock", m_defaultShadowBlock));
    KASSERT_AS(m_defaultShadowBlock >= 0, "m_defaultShadowBlock>=0");
    TABLE_REQUIRED("szmodelShadowVertexCount",
                   ReadXmlInt(root, "modelShadowVertexCount", m_defaultShadowModelVertexCount));
    // Zero trips both checks, 3 only the second and 4 neither. No substitute is put in for a value
    // that fails.
    KASSERT(m_defaultShadowModelVertexCount);
    KASSERT(m_defaultShadowModelVertexCount > 3);
    TABLE_REQUIRED("szModelShadowDepth", ReadXmlFloat(root, "modelShadowDepth", m_defaultShadowModelDepth));
    KASSERT(m_defaultShadowModelDepth);
    TABLE_REQUIRED("szmodelShadowTextureSize",
                   ReadXmlInt(root, "modelShadowTextureSize", m_defaultModelShadowTextureSize));
    KASSERT(m_defaultModelShadowTextureSize);

    // All six are cleared together because ReadModel adds to all of them and the getters expect
    // the same ids in each. A document that failed to open has returned already, so the old table
    // survives that.
    m_records.clear();
    m_heights.clear();
    m_attackDurations.clear();
    m_attackHitTimes.clear();
    m_attackAniIds.clear();
    m_attackEffectIds.clear();
    m_records.reserve(count);
    m_heights.reserve(count);
    m_attackDurations.reserve(count);
    m_attackHitTimes.reserve(count);
    m_attackAniIds.reserve(count);
    m_attackEffectIds.reserve(count);

    // Walks nodes and not just elements, so an XML comment arrives here too; ToElement gives null
    // for it and it is skipped after the assertions.
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        KASSERT(pNode->Value() == std::string("Model"));
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (pElem)
            ReadModel(pElem);
    }
    // Each vector is sorted on its own. Entries of one model are tied by id and not by position,
    // so a position found in one vector must not be used in another.
    SortByKey(m_records);
    SortByKey(m_heights);
    SortByKey(m_attackDurations);
    SortByKey(m_attackHitTimes);
    SortByKey(m_attackAniIds);
    SortByKey(m_attackEffectIds);
}

// Needs the root's shadow defaults loaded and leaves the vectors unsorted, so it is only of use
// inside Load. One element adds one entry to each of the six vectors, even when attributes are
// missing.
void CModelsInfo::ReadModel(const TiXmlElement* pElem)
{
    int32_t typeId = 0;
    float height = 0.0f;
    SModelInfo info;
    info.autoEffectScale = 0.0f;
    info.soundId = 0;
    info.walkFreq = 1.0f;
    info.runFreq = 1.0f;
    info.selectDecalZoom = 1.0f;
    info.actorRadius = 0.0f;
    // SModelInfo itself starts this at 0; records read from the file start at 3.
    info.weaponType = 3;
    // Starts from the document's defaults, which the optional attributes further down can replace
    // for this model.
    info.shadowBlock = m_defaultShadowBlock;
    info.modelShadowVertexCount = m_defaultShadowModelVertexCount;
    info.modelShadowDepth = m_defaultShadowModelDepth;
    info.modelShadowTextureSize = m_defaultModelShadowTextureSize;
    int32_t noAni = 0, noShadow = 0, useNif = 0, grass = 0;

    TABLE_REQUIRED("szId", ReadXmlInt(pElem, "typeId", typeId));
    const char* szfileName = TABLE_REQUIRED("szfileName", ReadXmlText(pElem, "fileName"));
    const char* sznifName = TABLE_REQUIRED("sznifName", ReadXmlText(pElem, "nifName"));
    const char* szTciName = TABLE_REQUIRED("szTciName", ReadXmlText(pElem, "tciName"));
    TABLE_REQUIRED("szHeight", ReadXmlFloat(pElem, "height", height));
    TABLE_REQUIRED("szScale", ReadXmlFloat(pElem, "scale", info.scale));
    TABLE_REQUIRED("szactorRadius", ReadXmlFloat(pElem, "actorRadius", info.actorRadius));
    TABLE_REQUIRED("szautoEffectScale", ReadXmlFloat(pElem, "autoEffectScale", info.autoEffectScale));
    TABLE_REQUIRED("szautoEffectPos", ReadXmlFloat3(pElem, "autoEffectPos", info.autoEffectPos[0],
                                                    info.autoEffectPos[1], info.autoEffectPos[2]));
    TABLE_REQUIRED("szRunFreq", ReadXmlFloat(pElem, "runFreq", info.runFreq));
    TABLE_REQUIRED("szWalkFreq", ReadXmlFloat(pElem, "walkFreq", info.walkFreq));
    TABLE_REQUIRED("szselectDecalZoom", ReadXmlFloat(pElem, "selectDecalZoom", info.selectDecalZoom));

    // Only a value given by this element is raised: 0 or -2 becomes 1, while a default taken from
    // the root stays as it is.
    if (ReadXmlInt(pElem, "shadowBlock", info.shadowBlock) && info.shadowBlock <= 0)
        info.shadowBlock = 1;
    // The attribute is optional, hence no TABLE_REQUIRED. The local starts at the default, and it
    // is the final value that gets checked and stored, wherever it came from. Depth and texture
    // size below work the same way.
    int32_t modelShadowVertexCount = info.modelShadowVertexCount;
    ReadXmlInt(pElem, "modelShadowVertexCount", modelShadowVertexCount);
    KASSERT(modelShadowVertexCount);
    KASSERT(modelShadowVertexCount > 3);
    info.modelShadowVertexCount = modelShadowVertexCount;
    float modelShadowDepth = info.modelShadowDepth;
    ReadXmlFloat(pElem, "modelShadowDepth", modelShadowDepth);
    KASSERT(modelShadowDepth);
    info.modelShadowDepth = modelShadowDepth;
    int32_t modelShadowTextureSize = info.modelShadowTextureSize;
    ReadXmlInt(pElem, "modelShadowTextureSize", modelShadowTextureSize);
    KASSERT(modelShadowTextureSize);
    info.modelShadowTextureSize = modelShadowTextureSize;

    TABLE_REQUIRED("szSoundId", ReadXmlInt(pElem, "soundId", info.soundId));
    TABLE_REQUIRED("szNoAni", ReadXmlInt(pElem, "noAni", noAni));
    TABLE_REQUIRED("szNoShadow", ReadXmlInt(pElem, "noShadow", noShadow));
    TABLE_REQUIRED("szType", ReadXmlInt(pElem, "type", info.type));
    TABLE_REQUIRED("szweaponType", ReadXmlInt(pElem, "weaponType", info.weaponType));
    TABLE_REQUIRED("szuseNif", ReadXmlInt(pElem, "useNif", useNif));
    TABLE_REQUIRED("szGrass", ReadXmlInt(pElem, "grass", grass));

    // Null text is kept away from std::string; the name then stays empty.
    if (szfileName)
        info.fileName = szfileName;
    if (sznifName)
        info.nifName = sznifName;
    if (szTciName)
        info.tciName = szTciName;
    // noAni packs two flags: 1 sets noAni0, 2 sets noAni1, 3 sets both and 4 sets neither.
    info.noAni0 = (noAni & 1) != 0;
    info.noAni1 = (noAni & 2) != 0;
    info.noShadow = noShadow != 0;
    info.useNif = useNif != 0;
    info.grass = grass != 0;
    // info is moved from here and must not be read afterwards. The height goes to a vector of its
    // own, which is where GetModelHeight looks.
    m_records.emplace_back(typeId, std::move(info));
    m_heights.emplace_back(typeId, height);

    SFloat3 durations, hitTimes;
    SAniIds3 aniIds;
    SInt3 effectIds;
    int32_t n = 0;
    // The slot is the node's position among the children. A node that isn't an element is skipped
    // but still takes its slot: for an element, a comment and an element, slots 0 and 2 are filled
    // and slot 1 stays zero. The test on n keeps the writes inside the arrays, so a fourth node is
    // ignored.
    for (const TiXmlNode* child = pElem->FirstChild(); child && n < ATTACK_ANI_SIZE; child = child->NextSibling(), ++n)
    {
        const TiXmlElement* ani = child->ToElement();
        KASSERT_AS(ani && ani->Value() == std::string("Ani"), "pElem->Value() == std::string(\"Ani\")");
        if (!ani)
            continue;
        int32_t id = 0, mixId = 0, effectId = 0;
        float duration = 0.0f, hitTime = 0.0f;
        TABLE_REQUIRED("szId", ReadXmlInt(ani, "id", id));
        TABLE_REQUIRED("szMixId", ReadXmlInt(ani, "mixId", mixId));
        TABLE_REQUIRED("szEffectId", ReadXmlInt(ani, "effectId", effectId));
        TABLE_REQUIRED("szDuration", ReadXmlFloat(ani, "duration", duration));
        TABLE_REQUIRED("szHitTime", ReadXmlFloat(ani, "hitTime", hitTime));
        aniIds.v[n].aniId = id;
        aniIds.v[n].mixAniId = mixId;
        effectIds.v[n] = effectId;
        durations.v[n] = duration;
        hitTimes.v[n] = hitTime;
    }
    // Stored even when the model has no children, so GetAttackAniDuration then answers 0 for it
    // and not the 0.5 of an absent model.
    m_attackDurations.emplace_back(typeId, durations);
    m_attackHitTimes.emplace_back(typeId, hitTimes);
    m_attackAniIds.emplace_back(typeId, aniIds);
    m_attackEffectIds.emplace_back(typeId, effectIds);
    if (typeId > ms_maxModelId)
        ms_maxModelId = typeId;
}

// The pointer leads into m_records and ends with the next successful Load.
const SModelInfo* CModelsInfo::GetModelInfo(int32_t modelId) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    if (!info)
        KASSERT_AS_FORMAT(false, "false", "CModelsInfo::GetModelInfo() modelId(%d)", modelId);
    return info;
}

const SModelInfo* CModelsInfo::FindModelInfo(int32_t modelId) const
{
    return FindSorted(m_records, modelId);
}

// On false no output is written. Both names point into the record's own strings, so the caller
// must not free them or keep them across a Load.
bool CModelsInfo::GetModelFiles(int32_t modelId, const char*& fileName, const char*& tciName, float& scale,
                                int32_t& soundId, bool& useNif) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    if (!info)
        return false;
    useNif = info->useNif;
    // One output serves both kinds of file, so the caller needs useNif to know which name it
    // received.
    fileName = info->useNif ? info->nifName.c_str() : info->fileName.c_str();
    tciName = info->tciName.c_str();
    scale = info->scale;
    soundId = info->soundId;
    return true;
}

// An unknown model gives 0 without a report.
float CModelsInfo::GetModelHeight(int32_t modelId) const
{
    const float* height = FindSorted(m_heights, modelId);
    return height ? *height : 0.0f;
}

float CModelsInfo::GetWalkFreq(int32_t modelId) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    // An unknown id gives 1, the value that ReadModel also starts from; run frequency and decal
    // zoom do the same.
    return info ? info->walkFreq : 1.0f;
}

float CModelsInfo::GetRunFreq(int32_t modelId) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    return info ? info->runFreq : 1.0f;
}

float CModelsInfo::GetSelectDecalZoom(int32_t modelId) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    return info ? info->selectDecalZoom : 1.0f;
}

// A stored type may be 0 as well, so this can't tell whether the model exists; FindModelInfo can.
int32_t CModelsInfo::GetModelType(int32_t modelId) const
{
    const SModelInfo* info = FindSorted(m_records, modelId);
    return info ? info->type : 0;
}

// An unknown model is reported and then answered with the document's default, as if it were a
// model without a value of its own. The other three shadow getters follow the same pattern.
int32_t CModelsInfo::GetSelectshadowBlock(int32_t modelId) const
{
    if (const SModelInfo* info = FindSorted(m_records, modelId))
        return info->shadowBlock;
    KASSERT_AS_FORMAT(
        false, "0", KTEXT("GetSelectshadowBlock에서 해당 모델을 찾지 못했습니다. 모델 아이디는 : %d 입니다."), modelId);
    return m_defaultShadowBlock;
}

float CModelsInfo::GetSelectshadowDepth(int32_t modelId) const
{
    if (const SModelInfo* info = FindSorted(m_records, modelId))
        return info->modelShadowDepth;
    KASSERT_AS_FORMAT(
        false, "0", KTEXT("GetSelectshadowDepth에서 해당 모델을 찾지 못했습니다. 모델 아이디는 : %d 입니다."), modelId);
    return m_defaultShadowModelDepth;
}

int32_t CModelsInfo::GetSelectshadowModelVertexCount(int32_t modelId) const
{
    if (const SModelInfo* info = FindSorted(m_records, modelId))
        return info->modelShadowVertexCount;
    KASSERT_AS_FORMAT(
        false, "0",
        KTEXT("GetSelectshadowModelVertexCount에서 해당 모델을 찾지 못했습니다. 모델 아이디는 : %d 입니다."), modelId);
    return m_defaultShadowModelVertexCount;
}

int32_t CModelsInfo::GetSelectshadowModelTextureSize(int32_t modelId) const
{
    if (const SModelInfo* info = FindSorted(m_records, modelId))
        return info->modelShadowTextureSize;
    KASSERT_AS_FORMAT(
        false, "0",
        KTEXT("GetSelectshadowModelTextureSize에서 해당 모델을 찾지 못했습니다. 모델 아이디는 : %d 입니다."), modelId);
    return m_defaultModelShadowTextureSize;
}

// An index outside 0..2 reads no slot: the attack lookups answer as for an absent model.
float CModelsInfo::GetAttackAniDuration(int32_t modelId, int32_t index) const
{
    KASSERT_AS(index >= 0 && index < ATTACK_ANI_SIZE, "index>=0 && index<ATTACK_ANI_SIZE");
    const SFloat3* slots = FindSorted(m_attackDurations, modelId);
    if (slots && index >= 0 && index < ATTACK_ANI_SIZE)
        return slots->v[index];
    // Names the model only when the model is absent; a bad index was already caught by the
    // assertion at the top.
    if (!slots)
        KASSERT_AS_FORMAT(false, "false", "CModelsInfo::GetAttackAniDuration() modelId(%d) index(%d)", modelId, index);
    return 0.5f;
}

float CModelsInfo::GetAttackAniHitTime(int32_t modelId, int32_t index) const
{
    KASSERT_AS(index >= 0 && index < ATTACK_ANI_SIZE, "index>=0 && index<ATTACK_ANI_SIZE");
    const SFloat3* slots = FindSorted(m_attackHitTimes, modelId);
    if (slots && index >= 0 && index < ATTACK_ANI_SIZE)
        return slots->v[index];
    if (!slots)
        KASSERT_AS_FORMAT(false, "false", "CModelsInfo::GetAttackAniHitTime() modelId(%d) index(%d)", modelId, index);
    // Half of the 0.5 that GetAttackAniDuration falls back to, so for an absent model the hit lies
    // midway through the duration.
    return 0.25f;
}

// Both outputs are written on every path. -1 stands for an absent model or a bad index, while a
// slot that the file didn't fill holds 0.
void CModelsInfo::GetAttackAniIds(int32_t modelId, int32_t index, int32_t& aniId, int32_t& mixAniId) const
{
    const SAniIds3* slots = FindSorted(m_attackAniIds, modelId);
    if (slots && index >= 0 && index < ATTACK_ANI_SIZE)
    {
        aniId = slots->v[index].aniId;
        mixAniId = slots->v[index].mixAniId;
        return;
    }
    aniId = -1;
    mixAniId = -1;
    KASSERT_AS_FORMAT(false, "false", "CModelsInfo::GetAttackAniIds() modelId(%d) index(%d)", modelId, index);
}

int32_t CModelsInfo::GetAttackEffectId(int32_t modelId, int32_t index) const
{
    const SInt3* slots = FindSorted(m_attackEffectIds, modelId);
    if (slots && index >= 0 && index < ATTACK_ANI_SIZE)
        return slots->v[index];
    KASSERT_AS_FORMAT(false, "false", "CModelsInfo::GetAttackEffectId() modelId(%d) index(%d)", modelId, index);
    // -1 keeps a miss apart from the 0 of an unfilled slot.
    return -1;
}

void CModelsTypeInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ModelsTypeInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Adds to the present size because this Load appends to what is held.
    m_types.reserve(m_types.size() + size_t(CountChildren(root)));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "ModelsType", true))
    {
        int32_t typeId = 0;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeId", typeId));
        const char* sztypeName = TABLE_REQUIRED("sztypeName", ReadXmlText(pElem, "typeName"));
        // A std::string can't be built from null, so a missing name is stored as an empty one.
        m_types.emplace_back(typeId, sztypeName ? sztypeName : "");
    }
    SortByKey(m_types);
}

// The text belongs to the table, or is a literal on a miss: the caller must not free it or hold it
// across a Load.
const char* CModelsTypeInfo::GetTypeName(int32_t typeId) const
{
    const std::string* name = FindSorted(m_types, typeId);
    return name ? name->c_str() : "";
}

void CNpcModelEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\NpcModelEffectInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_effects.reserve(m_effects.size() + size_t(CountChildren(root)));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "modelEffect", false))
    {
        int32_t typeId = 0;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeId", typeId));
        // Each "effect" child becomes an entry of its own under the model's id, so a model with
        // two of them is stored twice.
        for (const TiXmlElement* effect = pElem->FirstChildElement(); effect; effect = effect->NextSiblingElement())
        {
            if (effect->Value() != std::string("effect"))
                continue;
            SEffectKeys keys;
            for (const TiXmlNode* kind = effect->FirstChild(); kind; kind = kind->NextSibling())
            {
                const TiXmlElement* kindElem = kind->ToElement();
                // Comments and stray text between the elements are dropped here, before the tag is
                // asserted.
                if (!kindElem)
                    continue;
                KASSERT_AS(kind->Value() == std::string("effectKind"), "pNode->Value() == std::string(\"effectKind\")");
                int32_t effectID = 0;
                TABLE_REQUIRED("szeffectID", ReadXmlInt(kindElem, "effectID", effectID));
                const char* szeffectOrder = TABLE_REQUIRED("szeffectOrder", ReadXmlText(kindElem, "effectOrder"));
                // emplace doesn't overwrite: if the same effectOrder comes first with effect 5 and
                // then with 9, the map keeps 5.
                keys.keys.emplace(szeffectOrder ? szeffectOrder : "", effectID);
            }
            m_effects.emplace_back(typeId, std::move(keys));
        }
    }
    SortByKey(m_effects);
}

// Null when the model has no effects, without a report. The pointer leads into m_effects and may
// not outlive another Load.
const SEffectKeys* CNpcModelEffectInfo::GetEffectKeys(int32_t typeId) const
{
    return FindSorted(m_effects, typeId);
}
