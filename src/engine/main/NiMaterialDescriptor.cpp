#include "engine/main/NiMaterialDescriptor.h"

#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiSpotLight.h"

#include <cstdio>

namespace
{
// Fields in the order of their words and bits; the text forms print them in this order.
const NiDescriptorField g_akMaterialDescFields[] = {
    {"TRANSFORM", 0, 0, 2},
    {"NORMAL", 0, 2, 2},
    {"SPECULAR", 0, 4, 1},
    {"VERTEXCOLORS", 0, 5, 1},
    {"AMBDIFFEMISSIVE", 0, 6, 2},
    {"LIGHTINGMODE", 0, 8, 1},
    {"APPLYMODE", 0, 9, 1},
    {"FOGTYPE", 0, 10, 2},
    {"INPUTUVCOUNT", 0, 12, 3},
    {"PARALLAXMAPCOUNT", 0, 15, 1},
    {"BASEMAPCOUNT", 0, 16, 1},
    {"NORMALMAPCOUNT", 0, 17, 1},
    {"NORMALMAPTYPE", 0, 18, 2},
    {"DARKMAPCOUNT", 0, 20, 1},
    {"DETAILMAPCOUNT", 0, 21, 1},
    {"BUMPMAPCOUNT", 0, 22, 1},
    {"GLOSSMAPCOUNT", 0, 23, 1},
    {"GLOWMAPCOUNT", 0, 24, 1},
    {"ENVMAPTYPE", 0, 25, 3},
    {"CUSTOMMAP00COUNT", 0, 28, 1},
    {"CUSTOMMAP01COUNT", 0, 29, 1},
    {"CUSTOMMAP02COUNT", 0, 30, 1},
    {"CUSTOMMAP03COUNT", 0, 31, 1},
    {"CUSTOMMAP04COUNT", 1, 0, 1},
    {"DECALMAPCOUNT", 1, 1, 2},
    {"PERVERTEXLIGHTING", 1, 3, 1},
    {"POINTLIGHTCOUNT", 1, 4, 4},
    {"SPOTLIGHTCOUNT", 1, 8, 4},
    {"DIRLIGHTCOUNT", 1, 12, 4},
    {"SHADOWMAPFORLIGHT", 1, 16, 8},
    {"PROJLIGHTMAPCOUNT", 1, 24, 2},
    {"PROJLIGHTMAPTYPES", 1, 26, 3},
    {"PROJLIGHTMAPCLIPPED", 1, 29, 3},
    {"PROJSHADOWMAPCOUNT", 2, 0, 2},
    {"PROJSHADOWMAPTYPES", 2, 2, 3},
    {"PROJSHADOWMAPCLIPPED", 2, 5, 3},
    {"SHADOWTECHNIQUE", 3, 28, 2},
    {"ALPHATEST", 3, 30, 1},
};
const NiDescriptorField g_akVertexDescFields[] = {
    {"TRANSFORM", 0, 0, 2},
    {"OUTPUTWORLDPOS", 0, 2, 1},
    {"OUTPUTWORLDNBT", 0, 3, 1},
    {"OUTPUTWORLDVIEW", 0, 4, 1},
    {"OUTPUTTANGENTVIEW", 0, 5, 1},
    {"NORMAL", 0, 6, 2},
    {"SPECULAR", 0, 8, 1},
    {"FOGTYPE", 0, 9, 2},
    {"ENVMAPTYPE", 0, 11, 3},
    {"PROJLIGHTMAPCOUNT", 0, 14, 2},
    {"PROJLIGHTMAPTYPES", 0, 16, 3},
    {"PROJSHADOWMAPCOUNT", 0, 19, 2},
    {"PROJSHADOWMAPTYPES", 0, 21, 3},
    {"OUTPUTUVCOUNT", 0, 24, 4},
    {"UVSET00", 0, 28, 3},
    {"UVSET00TEXOUTPUT", 0, 31, 1},
    {"UVSET01", 1, 0, 3},
    {"UVSET01TEXOUTPUT", 1, 3, 1},
    {"UVSET02", 1, 4, 3},
    {"UVSET02TEXOUTPUT", 1, 7, 1},
    {"UVSET03", 1, 8, 3},
    {"UVSET03TEXOUTPUT", 1, 11, 1},
    {"UVSET04", 1, 12, 3},
    {"UVSET04TEXOUTPUT", 1, 15, 1},
    {"UVSET05", 1, 16, 3},
    {"UVSET05TEXOUTPUT", 1, 19, 1},
    {"UVSET06", 1, 20, 3},
    {"UVSET06TEXOUTPUT", 1, 23, 1},
    {"UVSET07", 1, 24, 3},
    {"UVSET07TEXOUTPUT", 1, 27, 1},
    {"UVSET08", 1, 28, 3},
    {"UVSET08TEXOUTPUT", 1, 31, 1},
    {"UVSET09", 2, 0, 3},
    {"UVSET09TEXOUTPUT", 2, 3, 1},
    {"UVSET10", 2, 4, 3},
    {"UVSET10TEXOUTPUT", 2, 7, 1},
    {"UVSET11", 2, 8, 3},
    {"UVSET11TEXOUTPUT", 2, 11, 1},
    {"POINTLIGHTCOUNT", 2, 12, 4},
    {"SPOTLIGHTCOUNT", 2, 16, 4},
    {"DIRLIGHTCOUNT", 2, 20, 4},
    {"VERTEXCOLORS", 2, 24, 1},
    {"VERTEXLIGHTSONLY", 2, 25, 1},
    {"AMBDIFFEMISSIVE", 2, 26, 2},
    {"LIGHTINGMODE", 2, 28, 2},
    {"APPLYMODE", 2, 30, 1},
};
const NiDescriptorField g_akPixelDescFields[] = {
    {"APPLYMODE", 0, 0, 1},           {"WORLDPOSITION", 0, 1, 1},
    {"WORLDNORMAL", 0, 2, 1},         {"WORLDNBT", 0, 3, 1},
    {"WORLDVIEW", 0, 4, 1},           {"NORMALMAPTYPE", 0, 5, 2},
    {"PARALLAXMAPCOUNT", 0, 7, 1},    {"BASEMAPCOUNT", 0, 8, 1},
    {"NORMALMAPCOUNT", 0, 9, 1},      {"DARKMAPCOUNT", 0, 10, 1},
    {"DETAILMAPCOUNT", 0, 11, 1},     {"BUMPMAPCOUNT", 0, 12, 1},
    {"GLOSSMAPCOUNT", 0, 13, 1},      {"GLOWMAPCOUNT", 0, 14, 1},
    {"CUSTOMMAP00COUNT", 0, 15, 1},   {"CUSTOMMAP01COUNT", 0, 16, 1},
    {"CUSTOMMAP02COUNT", 0, 17, 1},   {"CUSTOMMAP03COUNT", 0, 18, 1},
    {"CUSTOMMAP04COUNT", 0, 19, 1},   {"DECALMAPCOUNT", 0, 20, 3},
    {"FOGENABLED", 0, 23, 1},         {"ENVMAPTYPE", 0, 24, 3},
    {"PROJLIGHTMAPCOUNT", 0, 27, 2},  {"PROJLIGHTMAPTYPES", 0, 29, 3},
    {"PROJLIGHTMAPCLIPPED", 1, 0, 3}, {"PROJSHADOWMAPCOUNT", 1, 3, 2},
    {"PROJSHADOWMAPTYPES", 1, 5, 3},  {"PROJSHADOWMAPCLIPPED", 1, 8, 3},
    {"PERVERTEXLIGHTING", 1, 11, 1},  {"UVSETFORMAP00", 1, 12, 4},
    {"UVSETFORMAP01", 1, 16, 4},      {"UVSETFORMAP02", 1, 20, 4},
    {"UVSETFORMAP03", 1, 24, 4},      {"UVSETFORMAP04", 1, 28, 4},
    {"UVSETFORMAP05", 2, 0, 4},       {"UVSETFORMAP06", 2, 4, 4},
    {"UVSETFORMAP07", 2, 8, 4},       {"UVSETFORMAP08", 2, 12, 4},
    {"UVSETFORMAP09", 2, 16, 4},      {"UVSETFORMAP10", 2, 20, 4},
    {"UVSETFORMAP11", 2, 24, 4},      {"POINTLIGHTCOUNT", 2, 28, 4},
    {"SPOTLIGHTCOUNT", 3, 0, 4},      {"DIRLIGHTCOUNT", 3, 4, 4},
    {"SHADOWMAPFORLIGHT", 3, 8, 8},   {"SPECULAR", 3, 16, 1},
    {"AMBDIFFEMISSIVE", 3, 17, 2},    {"LIGHTINGMODE", 3, 19, 2},
    {"APPLYAMBIENT", 3, 21, 1},       {"BASEMAPALPHAONLY", 3, 22, 1},
    {"APPLYEMISSIVE", 3, 23, 1},      {"SHADOWTECHNIQUE", 3, 24, 4},
    {"ALPHATEST", 3, 28, 1},
};

// Map slots: three bits of set and a transform bit, six slots in word 2 from bit 8 and six in
// word 3 from bit 0.
NiDescriptorField MaterialDescMapSlot(unsigned int uiSlot, bool bTransformBit)
{
    const uint8_t ucWord = uiSlot < 6 ? 2 : 3;
    const uint8_t ucShift = static_cast<uint8_t>(uiSlot < 6 ? 8 + 4 * uiSlot : 4 * (uiSlot - 6));
    return bTransformBit ? NiDescriptorField{"", ucWord, static_cast<uint8_t>(ucShift + 3), 1}
                         : NiDescriptorField{"", ucWord, ucShift, 3};
}

uint32_t DescFieldMask(const NiDescriptorField& kField)
{
    return kField.m_ucWidth >= 32 ? 0xFFFFFFFFu : ((1u << kField.m_ucWidth) - 1u);
}
} // namespace

const char* const NiStandardMaterialDescriptor::IDENTIFIER = "NiStandardMaterialDescriptor";
const char* const NiStandardVertexProgramDescriptor::IDENTIFIER = "NiStandardVertexProgramDescriptor";
const char* const NiStandardPixelProgramDescriptor::IDENTIFIER = "NiStandardPixelProgramDescriptor";

bool NiMaterialDescriptor::operator==(const NiMaterialDescriptor& kOther) const
{
    return m_kIdentifier == kOther.m_kIdentifier && m_auiBits[0] == kOther.m_auiBits[0] &&
           m_auiBits[1] == kOther.m_auiBits[1] && m_auiBits[2] == kOther.m_auiBits[2] &&
           m_auiBits[3] == kOther.m_auiBits[3];
}

bool NiMaterialDescriptor::IsIdentifier(const char* pcIdentifier) const
{
    return m_kIdentifier.Equals(pcIdentifier);
}

bool NiMaterialDescriptor::GetKeyString(char* pcBuffer, unsigned int uiSize) const
{
    if (!pcBuffer || uiSize < 36)
        return false;
    snprintf(pcBuffer, uiSize, "%.8X-%.8X-%.8X-%.8X", m_auiBits[0], m_auiBits[1], m_auiBits[2], m_auiBits[3]);
    return true;
}

uint32_t NiMaterialDescriptor::GetField(const NiDescriptorField& kField) const
{
    return (m_auiBits[kField.m_ucWord & 3] >> kField.m_ucShift) & DescFieldMask(kField);
}

void NiMaterialDescriptor::SetField(const NiDescriptorField& kField, uint32_t uiValue)
{
    const uint32_t uiMask = DescFieldMask(kField) << kField.m_ucShift;
    uint32_t& uiWord = m_auiBits[kField.m_ucWord & 3];
    uiWord = (uiWord & ~uiMask) | ((uiValue << kField.m_ucShift) & uiMask);
}

NiTextBuffer NiMaterialDescriptor::FieldsToString(const NiMaterialDescriptor& kDesc, const NiDescriptorField* akFields,
                                                  unsigned int uiCount)
{
    NiTextBuffer kText;
    kText.Reserve(256);
    char acLine[256];
    for (unsigned int i = 0; i < uiCount; i++)
    {
        snprintf(acLine, sizeof(acLine), "%s%s = %d", i ? "\n" : "", akFields[i].m_pcName,
                 static_cast<int>(kDesc.GetField(akFields[i])));
        kText.Append(acLine);
    }
    return kText;
}

// ---------------------------------------------------------------------------

const NiDescriptorField& NiStandardMaterialDescriptor::GetFieldInfo(Field eField)
{
    return g_akMaterialDescFields[eField < FIELD_COUNT ? eField : 0];
}

unsigned int NiStandardMaterialDescriptor::GetStandardTextureCount() const
{
    unsigned int uiCount = 0;
    for (Field eField : {PARALLAXMAPCOUNT, BASEMAPCOUNT, NORMALMAPCOUNT, DARKMAPCOUNT, DETAILMAPCOUNT, BUMPMAPCOUNT,
                         GLOSSMAPCOUNT, GLOWMAPCOUNT, CUSTOMMAP00COUNT, CUSTOMMAP01COUNT, CUSTOMMAP02COUNT,
                         CUSTOMMAP03COUNT, CUSTOMMAP04COUNT, DECALMAPCOUNT})
        uiCount += Get(eField);
    return uiCount;
}

void NiStandardMaterialDescriptor::SetTextureUsage(unsigned int uiSlot, unsigned int uiUVSet, bool bTextureTransform)
{
    if (uiSlot >= MAP_SLOT_COUNT)
        return;
    SetField(MaterialDescMapSlot(uiSlot, false), uiUVSet);
    SetField(MaterialDescMapSlot(uiSlot, true), bTextureTransform ? 1 : 0);
}

void NiStandardMaterialDescriptor::GetTextureUsage(unsigned int uiSlot, unsigned int& uiUVSet,
                                                   bool& bTextureTransform) const
{
    if (uiSlot >= MAP_SLOT_COUNT)
        return;
    uiUVSet = GetField(MaterialDescMapSlot(uiSlot, false));
    bTextureTransform = GetField(MaterialDescMapSlot(uiSlot, true)) != 0;
}

void NiStandardMaterialDescriptor::SetShadowMapForLight(unsigned int uiLight, bool bOn)
{
    if (uiLight >= MAX_LIGHTS)
        return;
    const uint32_t uiBit = 1u << uiLight;
    const uint32_t uiBits = Get(SHADOWMAPFORLIGHT);
    Set(SHADOWMAPFORLIGHT, bOn ? (uiBits | uiBit) : (uiBits & ~uiBit));
}

namespace
{
void MaterialDescSetProjection(NiStandardMaterialDescriptor& kDesc, NiStandardMaterialDescriptor::Field eClipped,
                               NiStandardMaterialDescriptor::Field eTypes, unsigned int uiIndex, bool bClipped,
                               unsigned int uiType)
{
    if (uiIndex >= 3)
        return;
    const uint32_t uiBit = 1u << uiIndex;
    const uint32_t uiClipped = kDesc.Get(eClipped);
    kDesc.Set(eClipped, bClipped ? (uiClipped | uiBit) : (uiClipped & ~uiBit));
    const uint32_t uiTypes = kDesc.Get(eTypes);
    kDesc.Set(eTypes, uiType != 1 ? (uiTypes | uiBit) : (uiTypes & ~uiBit));
}
} // namespace

void NiStandardMaterialDescriptor::SetProjectedLight(unsigned int uiIndex, bool bClipped, unsigned int uiType)
{
    MaterialDescSetProjection(*this, PROJLIGHTMAPCLIPPED, PROJLIGHTMAPTYPES, uiIndex, bClipped, uiType);
}

void NiStandardMaterialDescriptor::SetProjectedShadow(unsigned int uiIndex, bool bClipped, unsigned int uiType)
{
    MaterialDescSetProjection(*this, PROJSHADOWMAPCLIPPED, PROJSHADOWMAPTYPES, uiIndex, bClipped, uiType);
}

bool NiStandardMaterialDescriptor::AddLight(NiDynamicEffect* pkLight, unsigned int uiLightIndex, NiGeometry* pkGeometry)
{
    if (uiLightIndex >= MAX_LIGHTS || !pkLight)
        return false;
    // Spot lights are point lights too: they are tested first.
    Field eCount;
    if (NiIsKindOf(NiSpotLight, pkLight))
        eCount = SPOTLIGHTCOUNT;
    else if (NiIsKindOf(NiPointLight, pkLight))
        eCount = POINTLIGHTCOUNT;
    else if (NiIsKindOf(NiDirectionalLight, pkLight))
        eCount = DIRLIGHTCOUNT;
    else
        return false;
    Set(eCount, Get(eCount) + 1);
    // A light casts its shadow map on the geometry through an active generator of an active
    // shadow manager, unless the geometry is one of the generator's unaffected receivers.
    NiShadowGenerator* pkGenerator = pkLight->GetShadowGenerator();
    const NiShadowManager* pkShadows = NiShadowManager::GetShadowManager();
    if (!pkGenerator || !pkShadows || !pkShadows->GetActive() || !pkGenerator->GetActive() ||
        pkGenerator->IsUnaffectedReceiver(pkGeometry))
        return true;
    for (unsigned int i = 0; i < pkGenerator->GetShadowMapCount(); i++)
    {
        if (!pkGenerator->GetOwnedShadowMap(i))
            continue;
        if (const NiShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique())
        {
            SetShadowMapForLight(uiLightIndex, true);
            if (pkTechnique->GetActiveTechniqueSlot() > Get(SHADOWTECHNIQUE))
                Set(SHADOWTECHNIQUE, pkTechnique->GetActiveTechniqueSlot());
        }
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------

const NiDescriptorField& NiStandardVertexProgramDescriptor::GetFieldInfo(Field eField)
{
    return g_akVertexDescFields[eField < FIELD_COUNT ? eField : 0];
}

void NiStandardVertexProgramDescriptor::SetOutputUV(unsigned int uiOutput, unsigned int uiUVSet, bool bTextureTransform)
{
    if (uiOutput >= 12)
        return;
    Set(static_cast<Field>(UVSET00 + 2 * uiOutput), uiUVSet);
    Set(static_cast<Field>(UVSET00TEXOUTPUT + 2 * uiOutput), bTextureTransform ? 1 : 0);
}

void NiStandardVertexProgramDescriptor::GetOutputUV(unsigned int uiOutput, unsigned int& uiUVSet,
                                                    bool& bTextureTransform) const
{
    if (uiOutput >= 12)
        return;
    uiUVSet = Get(static_cast<Field>(UVSET00 + 2 * uiOutput));
    bTextureTransform = Get(static_cast<Field>(UVSET00TEXOUTPUT + 2 * uiOutput)) != 0;
}

NiTextBuffer NiStandardVertexProgramDescriptor::ToString() const
{
    return FieldsToString(*this, g_akVertexDescFields, FIELD_COUNT);
}

// ---------------------------------------------------------------------------

const NiDescriptorField& NiStandardPixelProgramDescriptor::GetFieldInfo(Field eField)
{
    return g_akPixelDescFields[eField < FIELD_COUNT ? eField : 0];
}

int NiStandardPixelProgramDescriptor::GetUVSetForMap(unsigned int uiSlot) const
{
    return uiSlot < 12 ? static_cast<int>(Get(static_cast<Field>(UVSETFORMAP00 + uiSlot))) : -1;
}

void NiStandardPixelProgramDescriptor::SetUVSetForMap(unsigned int uiSlot, unsigned int uiOutput)
{
    if (uiSlot < 12)
        Set(static_cast<Field>(UVSETFORMAP00 + uiSlot), uiOutput);
}

unsigned int NiStandardPixelProgramDescriptor::GetStandardTextureCount() const
{
    unsigned int uiCount = 0;
    for (Field eField : {PARALLAXMAPCOUNT, BASEMAPCOUNT, NORMALMAPCOUNT, DARKMAPCOUNT, DETAILMAPCOUNT, BUMPMAPCOUNT,
                         GLOSSMAPCOUNT, GLOWMAPCOUNT, CUSTOMMAP00COUNT, CUSTOMMAP01COUNT, CUSTOMMAP02COUNT,
                         CUSTOMMAP03COUNT, CUSTOMMAP04COUNT, DECALMAPCOUNT})
        uiCount += Get(eField);
    return uiCount;
}

unsigned int NiStandardPixelProgramDescriptor::GetInputUVCount() const
{
    const unsigned int uiMaps = GetStandardTextureCount();
    unsigned int uiCount = 0;
    for (unsigned int uiSlot = 0; uiSlot < uiMaps && uiSlot < 12; uiSlot++)
    {
        const unsigned int uiNeeded = static_cast<unsigned int>(GetUVSetForMap(uiSlot)) + 1;
        if (uiNeeded > uiCount)
            uiCount = uiNeeded;
    }
    return uiCount;
}

NiTextBuffer NiStandardPixelProgramDescriptor::ToString() const
{
    return FieldsToString(*this, g_akPixelDescFields, FIELD_COUNT);
}
