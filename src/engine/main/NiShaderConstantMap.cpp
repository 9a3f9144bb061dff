#include "engine/main/NiShaderConstantMap.h"

#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/system/NiSystem.h"

#include <cctype>
#include <cstring>

namespace
{

struct ShaderMapName
{
    const char* m_pcName;
    unsigned int m_uiMapping;
};

// Every name of every predefined mapping; two names on one id are synonyms.
const ShaderMapName g_akPredefinedNames[] = {
    {"Invalid", 0},
    {"Proj", 1},
    {"Projection", 1},
    {"InvProj", 2},
    {"InvProjection", 2},
    {"View", 3},
    {"InvView", 4},
    {"World", 5},
    {"InvWorld", 6},
    {"WorldView", 7},
    {"InvWorldView", 8},
    {"ViewProj", 9},
    {"ViewProjection", 9},
    {"InvViewProj", 10},
    {"InvViewProjection", 10},
    {"WorldViewProj", 11},
    {"WorldViewProjection", 11},
    {"InvWorldViewProj", 12},
    {"InvWorldViewProjection", 12},
    {"ProjTranspose", 13},
    {"ProjectionTranspose", 13},
    {"InvProjTranspose", 14},
    {"InvProjectionTranspose", 14},
    {"ViewTranspose", 15},
    {"InvViewTranspose", 16},
    {"WorldTranspose", 17},
    {"InvWorldTranspose", 18},
    {"WorldViewTranspose", 19},
    {"InvWorldViewTranspose", 20},
    {"ViewProjTranspose", 21},
    {"ViewProjectionTranspose", 21},
    {"InvViewProjTranspose", 22},
    {"InvViewProjectionTranspose", 22},
    {"WorldViewProjTranspose", 23},
    {"WorldViewProjectionTranspose", 23},
    {"InvWorldViewProjTranspose", 24},
    {"InvWorldViewProjectionTranspose", 24},
    {"SkinWorldView", 25},
    {"InvSkinWorldView", 26},
    {"SkinWorldViewTranspose", 27},
    {"InvSkinWorldViewTranspose", 28},
    {"SkinWorldViewProj", 29},
    {"SkinWorldViewProjection", 29},
    {"InvSkinWorldViewProj", 30},
    {"InvSkinWorldViewProjection", 30},
    {"SkinWorldViewProjTranspose", 31},
    {"SkinWorldViewProjectionTranspose", 31},
    {"InvSkinWorldViewProjTranspose", 32},
    {"InvSkinWorldViewProjectionTranspose", 32},
    {"BoneMatrix3", 33},
    {"BoneMatrix4", 34},
    {"SkinBoneMatrix3", 35},
    {"SkinBoneMatrix4", 36},
    {"TexTransformBase", 37},
    {"InvTexTransformBase", 38},
    {"TexTransformBaseTranspose", 39},
    {"InvTexTransformBaseTranspose", 40},
    {"TexTransformDark", 41},
    {"InvTexTransformDark", 42},
    {"TexTransformDarkTranspose", 43},
    {"InvTexTransformDarkTranspose", 44},
    {"TexTransformDetail", 45},
    {"InvTexTransformDetail", 46},
    {"TexTransformDetailTranspose", 47},
    {"InvTexTransformDetailTranspose", 48},
    {"TexTransformGloss", 49},
    {"InvTexTransformGloss", 50},
    {"TexTransformGlossTranspose", 51},
    {"InvTexTransformGlossTranspose", 52},
    {"TexTransformGlow", 53},
    {"InvTexTransformGlow", 54},
    {"TexTransformGlowTranspose", 55},
    {"InvTexTransformGlowTranspose", 56},
    {"TexTransformBump", 57},
    {"InvTexTransformBump", 58},
    {"TexTransformBumpTranspose", 59},
    {"InvTexTransformBumpTranspose", 60},
    {"TexTransformDecal", 61},
    {"InvTexTransformDecal", 62},
    {"TexTransformDecalTranspose", 63},
    {"InvTexTransformDecalTranspose", 64},
    {"TexTransformShader", 65},
    {"InvTexTransformShader", 66},
    {"TexTransformShaderTranspose", 67},
    {"InvTexTransformShaderTranspose", 68},
    {"LightPosWS", 69},
    {"LightDirWS", 70},
    {"LightPosOS", 71},
    {"LightDirOS", 72},
    {"MaterialDiffuse", 73},
    {"Diffuse", 73},
    {"MaterialAmbient", 74},
    {"Ambient", 74},
    {"MaterialSpecular", 75},
    {"Specular", 75},
    {"MaterialEmissive", 76},
    {"MaterialPower", 77},
    {"SpecularPower", 77},
    {"EyePos", 78},
    {"EyeDir", 79},
    {"TaylorSin", 80},
    {"TaylorCos", 81},
    {"time", 82},
    {"sin_time", 83},
    {"cos_time", 84},
    {"tan_time", 85},
    {"time_sin_cos_tan", 86},
    {"AmbientLight", 87},
    {"TexTransformNormal", 88},
    {"InvTexTransformNormal", 89},
    {"TexTransformNormalTranspose", 90},
    {"InvTexTransformNormalTranspose", 91},
    {"TexTransformParallax", 92},
    {"InvTexTransformParallax", 93},
    {"TexTransformParallaxTranspose", 94},
    {"InvTexTransformParallaxTranspose", 95},
    {"SkinWorld", 96},
    {"InvSkinWorld", 97},
    {"SkinWorldTranspose", 98},
    {"InvSkinWorldTranspose", 99},
    {"FogDensity", 100},
    {"FogNearFar", 101},
    {"FogColor", 102},
    {"BumpMatrix", 103},
    {"BumpLumaAndScale", 104},
    {"ParallaxOffset", 105},
    {"TexSizeBase", 106},
    {"TexSizeDark", 107},
    {"TexSizeDetail", 108},
    {"TexSizeGloss", 109},
    {"TexSizeGlow", 110},
    {"TexSizeBump", 111},
    {"TexSizeNormal", 112},
    {"TexSizeParallax", 113},
    {"TexSizeDecal", 114},
    {"TexSizeShader", 115},
    {"AlphaTestFunction", 116},
    {"AlphaTestRef", 117},
};
const unsigned int NUM_NAMES = sizeof(g_akPredefinedNames) / sizeof(g_akPredefinedNames[0]);

struct ShaderObjectMapping
{
    const char* m_pcName;
    unsigned int m_uiRegisterCount;
    unsigned int m_uiAttributeType;
};

// Properties of lights and texture effects, by object mapping id; the last row stands for any
// id beyond the table.
const ShaderObjectMapping g_akObjectMappings[] = {
    {"Invalid", 0, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED},
    {"Dimmer", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT},
    {"UndimmedAmbient", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"UndimmedDiffuse", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"UndimmedSpecular", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"Ambient", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"Diffuse", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"Specular", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"WorldPosition", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"ModelPosition", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"WorldDirection", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"ModelDirection", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"WorldTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
    {"ModelTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
    {"SpotAttenuation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"Attenuation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"WorldProjectionMatrix", 3, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3X4},
    {"ModelProjectionMatrix", 3, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3X4},
    {"WorldProjectionTranslation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"ModelProjectionTranslation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"WorldClippingPlane", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"ModelClippingPlane", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
    {"TexCoordGen", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT},
    {"WorldProjectionTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
    {"ModelProjectionTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
    {"WorldToShadowMapMatrix", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
    {"ShadowMap", 1, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED},
    {"TexSizeShadow", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT2},
    {"ShadowBias", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT},
    {"ShadowVSMPowerEpsilon", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT2},
    {nullptr, 0, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED},
};
const unsigned int LAST_OBJECT_ROW = sizeof(g_akObjectMappings) / sizeof(g_akObjectMappings[0]) - 1;

NiFixedString* g_pkNames = nullptr;
NiFixedString* g_pkObjectNames = nullptr;

} // namespace

void NiShaderConstantMap::_SDMInit()
{
    if (g_pkNames)
        return;
    g_pkNames = new NiFixedString[NUM_NAMES];
    for (unsigned int i = 0; i < NUM_NAMES; i++)
        g_pkNames[i] = g_akPredefinedNames[i].m_pcName;
    g_pkObjectNames = new NiFixedString[LAST_OBJECT_ROW];
    for (unsigned int i = 0; i < LAST_OBJECT_ROW; i++)
        g_pkObjectNames[i] = g_akObjectMappings[i].m_pcName;
}

void NiShaderConstantMap::_SDMShutdown()
{
    delete[] g_pkNames;
    g_pkNames = nullptr;
    delete[] g_pkObjectNames;
    g_pkObjectNames = nullptr;
}

unsigned int NiShaderConstantMap::GetNumPredefinedMappings()
{
    return NUM_NAMES;
}

const char* NiShaderConstantMap::GetPredefinedMappingName(unsigned int uiIndex)
{
    return (g_pkNames && uiIndex < NUM_NAMES) ? g_pkNames[uiIndex].GetString() : nullptr;
}

bool NiShaderConstantMap::LookUpPredefinedMapping(const char* pcName, unsigned int& uiMapping, unsigned int& uiRowCount)
{
    uiMapping = 0;
    uiRowCount = 4;
    if (!pcName || !*pcName)
        return false;
    size_t stLength = std::strlen(pcName);
    if (stLength > 2 && pcName[stLength - 2] == '_' && std::isdigit(static_cast<unsigned char>(pcName[stLength - 1])))
    {
        uiRowCount = static_cast<unsigned int>(pcName[stLength - 1] - '0');
        stLength -= 2;
    }
    for (unsigned int i = 1; i < NUM_NAMES; i++)
    {
        const char* pcEntry = g_akPredefinedNames[i].m_pcName;
        if (std::strlen(pcEntry) == stLength && NiStrnicmp(pcEntry, pcName, stLength) == 0)
        {
            uiMapping = g_akPredefinedNames[i].m_uiMapping;
            return true;
        }
    }
    uiRowCount = 4;
    return false;
}

unsigned int NiShaderConstantMap::GetPredefinedAttributeType(unsigned int uiMapping, unsigned int uiRowCount)
{
    if ((uiMapping >= 25 && uiMapping <= 32) || uiMapping == 34 || uiMapping == 36 ||
        (uiMapping >= 96 && uiMapping <= 99))
        return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
    if (uiMapping == 33 || uiMapping == 35)
        return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3;
    if ((uiMapping >= 69 && uiMapping <= 87) || (uiMapping >= 100 && uiMapping <= 103))
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
    if (uiMapping == 104 || (uiMapping >= 106 && uiMapping <= 115))
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT2;
    if (uiMapping == 105 || uiMapping == 117)
        return NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT;
    if (uiMapping == 116)
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT3;
    return uiRowCount == 3 ? NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3 : NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
}

unsigned int NiShaderConstantMap::GetPredefinedMappingType(const char* pcName)
{
    unsigned int uiMapping = 0;
    unsigned int uiRowCount = 4;
    if (!LookUpPredefinedMapping(pcName, uiMapping, uiRowCount))
        return NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
    return GetPredefinedAttributeType(uiMapping, uiRowCount);
}

unsigned int NiShaderConstantMap::LookUpObjectMapping(const char* pcName)
{
    if (!pcName)
        return 0;
    for (unsigned int i = 1; i < LAST_OBJECT_ROW; i++)
        if (NiStricmp(g_akObjectMappings[i].m_pcName, pcName) == 0)
            return i;
    return 0;
}

unsigned int NiShaderConstantMap::GetObjectMappingRegisterCount(unsigned int uiMapping)
{
    return g_akObjectMappings[uiMapping < LAST_OBJECT_ROW ? uiMapping : LAST_OBJECT_ROW].m_uiRegisterCount;
}

unsigned int NiShaderConstantMap::GetObjectMappingAttributeType(unsigned int uiMapping)
{
    return g_akObjectMappings[uiMapping < LAST_OBJECT_ROW ? uiMapping : LAST_OBJECT_ROW].m_uiAttributeType;
}

const char* NiShaderConstantMap::GetObjectMappingName(unsigned int uiMapping)
{
    return uiMapping < LAST_OBJECT_ROW ? g_akObjectMappings[uiMapping].m_pcName : nullptr;
}
