/*
 * Translates between the names, ids and attribute types of shader constant mappings, using two
 * constant tables. The predefined table is searched row by row and may hold several names for one
 * id, whereas the object table is indexed directly by id. Lookups from name to id ignore case and
 * read the constant tables, so they work without initialisation. GetPredefinedMappingName,
 * LookUpPredefinedMappingName and LookUpObjectMappingName need the fixed-string copies that
 * InitMappingTables builds, and report failure without them. A predefined name may end in a suffix
 * such as _3, a row count that decides the type of many matrix mappings.
 */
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
    // An id, not a row number: synonyms shift the rows, so InvProj sits in row 3 but has id 2.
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
// Counts names, synonyms included, so it is larger than the number of distinct ids.
const unsigned int NUM_NAMES = sizeof(g_akPredefinedNames) / sizeof(g_akPredefinedNames[0]);

// Which object types an object mapping accepts.
enum ShaderObjectKinds : unsigned int
{
    // Has no bit set, so a mapping of this kind fails the test for every object type.
    OBJECTS_NONE = 0,
    OBJECTS_LIGHTS = 1,
    OBJECTS_TEXTURE_EFFECTS = 2,
    // Both bits, 1 | 2 = 3, so the test for either kind succeeds.
    OBJECTS_ALL = 3
};

// The row number in the table is the mapping id, so inserting or reordering rows changes the ids
// of the mappings behind them.
struct ShaderObjectMapping
{
    const char* m_pcName;
    unsigned int m_uiRegisterCount;
    unsigned int m_uiAttributeType;
    // Listed apart from the type because one does not follow from the other: WorldProjectionMatrix
    // has 3 registers and 12 floats, Dimmer 1 and 1, while TexSizeShadow is a point2 with 4
    // floats.
    unsigned int m_uiFloats;
    unsigned int m_uiKinds;
};

// Properties of lights and texture effects, by object mapping id; the last row stands for any
// id beyond the table.
const ShaderObjectMapping g_akObjectMappings[] = {
    {"Invalid", 1, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED, 4, OBJECTS_NONE},
    {"Dimmer", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, 1, OBJECTS_LIGHTS},
    {"UndimmedAmbient", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"UndimmedDiffuse", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"UndimmedSpecular", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"Ambient", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"Diffuse", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"Specular", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"WorldPosition", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_ALL},
    {"ModelPosition", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_ALL},
    {"WorldDirection", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"ModelDirection", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"WorldTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 16, OBJECTS_ALL},
    {"ModelTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 16, OBJECTS_ALL},
    {"SpotAttenuation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"Attenuation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_LIGHTS},
    {"WorldProjectionMatrix", 3, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3X4, 12, OBJECTS_TEXTURE_EFFECTS},
    {"ModelProjectionMatrix", 3, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3X4, 12, OBJECTS_TEXTURE_EFFECTS},
    {"WorldProjectionTranslation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_TEXTURE_EFFECTS},
    {"ModelProjectionTranslation", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_TEXTURE_EFFECTS},
    {"WorldClippingPlane", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_TEXTURE_EFFECTS},
    {"ModelClippingPlane", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 4, OBJECTS_TEXTURE_EFFECTS},
    {"TexCoordGen", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, 1, OBJECTS_TEXTURE_EFFECTS},
    {"WorldProjectionTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 16, OBJECTS_TEXTURE_EFFECTS},
    {"ModelProjectionTransform", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 16, OBJECTS_TEXTURE_EFFECTS},
    {"WorldToShadowMapMatrix", 4, NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 16, OBJECTS_LIGHTS},
    {"ShadowMap", 1, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED, 4, OBJECTS_NONE},
    {"TexSizeShadow", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT2, 4, OBJECTS_LIGHTS},
    {"ShadowBias", 1, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, 4, OBJECTS_LIGHTS},
    {"ShadowVSMPowerEpsilon", 1, NiShaderAttributeDesc::ATTRIB_TYPE_POINT2, 4, OBJECTS_LIGHTS},
    {nullptr, 0, NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED, 0, OBJECTS_NONE},
};
// Index of the closing row and also the number of real mappings: 31 rows give 30, so valid ids run
// from 0 to 29. Name searches stop below it because the closing row's name is null.
const unsigned int LAST_OBJECT_ROW = sizeof(g_akObjectMappings) / sizeof(g_akObjectMappings[0]) - 1;

// Fixed-string copies of the names, row for row with the constant tables; null before
// InitMappingTables and again after ReleaseMappingTables.
NiFixedString* g_pkNames = nullptr;
NiFixedString* g_pkObjectNames = nullptr;

} // namespace

void NiShaderConstantMap::_SDMInit()
{
    InitMappingTables();
}

void NiShaderConstantMap::_SDMShutdown()
{
    ReleaseMappingTables();
}

void NiShaderConstantMap::InitMappingTables()
{
    // g_pkNames stands for both arrays, since they are built and released together. A second call
    // returns here instead of leaking the first arrays.
    if (g_pkNames)
        return;
    g_pkNames = new NiFixedString[NUM_NAMES];
    for (unsigned int i = 0; i < NUM_NAMES; i++)
        g_pkNames[i] = g_akPredefinedNames[i].m_pcName;
    // One entry fewer than the table has rows, leaving out the closing row with its null name.
    g_pkObjectNames = new NiFixedString[LAST_OBJECT_ROW];
    for (unsigned int i = 0; i < LAST_OBJECT_ROW; i++)
        g_pkObjectNames[i] = g_akObjectMappings[i].m_pcName;
}

// Nulling the pointers makes the getters that need these arrays report failure afterwards and lets
// InitMappingTables build them again. A repeated call does nothing, as delete[] accepts null.
void NiShaderConstantMap::ReleaseMappingTables()
{
    delete[] g_pkObjectNames;
    g_pkObjectNames = nullptr;
    delete[] g_pkNames;
    g_pkNames = nullptr;
}

unsigned int NiShaderConstantMap::GetNumPredefinedMappings()
{
    return NUM_NAMES;
}

// uiIndex is a table row for listing the names, not a mapping id: index 2 gives Projection, whose
// id is 1. The result is null past the end or while the tables are not built.
const char* NiShaderConstantMap::GetPredefinedMappingName(unsigned int uiIndex)
{
    return (g_pkNames && uiIndex < NUM_NAMES) ? g_pkNames[uiIndex].GetString() : nullptr;
}

// Copies the name and cuts off a suffix made of an underscore and exactly one digit: World_3
// becomes World with uiCount 3. Without such a suffix uiCount keeps the caller's value, so it must
// hold the default on entry. World_12 and sin_time are copied whole.
bool NiShaderConstantMap::SplitMappingName(const char* pcName, char* pcOutput, unsigned int uiOutputSize,
                                           unsigned int& uiCount)
{
    constexpr size_t stMaxName = 260;
    // The output must hold a whole mapping name; a longer name is none.
    if (!pcName || !pcOutput || uiOutputSize < stMaxName)
        return false;
    const size_t stLength = std::strlen(pcName);
    // At most 259 characters fit beside the terminator.
    if (stLength >= stMaxName)
        return false;
    std::memcpy(pcOutput, pcName, stLength + 1);
    const char* pcUnderscore = std::strchr(pcName, '_');
    // Only the first underscore is examined, so a digit after a later one is not split off. The
    // order of the tests matters: isdigit fails on a terminator, so the character after it is read
    // only when a digit stands before it. The cast keeps negative char values away from isdigit,
    // for which they are undefined.
    if (pcUnderscore && std::isdigit(static_cast<unsigned char>(pcUnderscore[1])) && pcUnderscore[2] == '\0')
    {
        pcOutput[pcUnderscore - pcName] = '\0';
        uiCount = static_cast<unsigned int>(pcUnderscore[1] - '0');
    }
    return true;
}

// uiRowCount is both input and output: the caller passes the default, and a suffix in the name
// replaces it.
bool NiShaderConstantMap::LookUpPredefinedMapping(const char* pcName, unsigned int& uiMapping, unsigned int& uiRowCount)
{
    // Must be no smaller than the limit in SplitMappingName, which otherwise refuses every name.
    char acName[260];
    // Worked on as a local copy, so that the caller's row count changes only when the name is
    // found.
    unsigned int uiCount = uiRowCount;
    if (!SplitMappingName(pcName, acName, sizeof(acName), uiCount))
        return false;
    for (unsigned int i = 0; i < NUM_NAMES; i++)
    {
        if (NiStricmp(g_akPredefinedNames[i].m_pcName, acName) == 0)
        {
            uiMapping = g_akPredefinedNames[i].m_uiMapping;
            uiRowCount = uiCount;
            return true;
        }
    }
    return false;
}

unsigned int NiShaderConstantMap::GetPredefinedAttributeType(unsigned int uiMapping, unsigned int uiRowCount)
{
    // Here the row count picks the size: World_3 gives matrix3, while World with the default of 4
    // gives matrix4. Any count other than 3 also gives matrix4.
    if ((uiMapping >= 1 && uiMapping <= 24) || (uiMapping >= 37 && uiMapping <= 68) ||
        (uiMapping >= 88 && uiMapping <= 95))
        return uiRowCount == 3 ? NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3
                               : NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
    // The skin transforms, BoneMatrix4 and SkinBoneMatrix4 stay matrix4 whatever suffix the name
    // carries.
    if ((uiMapping >= 25 && uiMapping <= 32) || uiMapping == 34 || uiMapping == 36 ||
        (uiMapping >= 96 && uiMapping <= 99))
        return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
    // The digit in BoneMatrix3 belongs to the name, with no underscore before it, so the id and
    // not the row count fixes this type.
    if (uiMapping == 33 || uiMapping == 35)
        return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3;
    // Ids such as MaterialPower (77) and time (82) are typed as point4 too.
    if ((uiMapping >= 69 && uiMapping <= 87) || (uiMapping >= 100 && uiMapping <= 103))
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
    if (uiMapping == 104 || (uiMapping >= 106 && uiMapping <= 115))
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT2;
    if (uiMapping == 105 || uiMapping == 117)
        return NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT;
    if (uiMapping == 116)
        return NiShaderAttributeDesc::ATTRIB_TYPE_POINT3;
    // The ranges above cover 1 to 117, so this is reached by id 0 and by ids from 118 up.
    return NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
}

unsigned int NiShaderConstantMap::GetPredefinedMappingType(const char* pcName)
{
    unsigned int uiMapping = 0;
    unsigned int uiRowCount = 4;
    // Invalid is a real table entry with id 0, so a successful lookup still has to be tested for
    // 0.
    if (!LookUpPredefinedMapping(pcName, uiMapping, uiRowCount) || uiMapping == 0)
        return NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
    return GetPredefinedAttributeType(uiMapping, uiRowCount);
}

// For an id with synonyms the first row wins: id 1 gives Proj, not Projection.
bool NiShaderConstantMap::LookUpPredefinedMappingName(unsigned int uiMapping, NiFixedString& kName)
{
    if (!g_pkNames)
        return false;
    for (unsigned int i = 0; i < NUM_NAMES; i++)
    {
        if (g_akPredefinedNames[i].m_uiMapping == uiMapping)
        {
            kName = g_pkNames[i];
            return true;
        }
    }
    return false;
}

// Object names are compared whole, with no row-count suffix. On failure uiMapping keeps its value.
bool NiShaderConstantMap::LookUpObjectMapping(const char* pcName, unsigned int& uiMapping)
{
    if (!pcName)
        return false;
    for (unsigned int i = 0; i < LAST_OBJECT_ROW; i++)
    {
        if (NiStricmp(g_akObjectMappings[i].m_pcName, pcName) == 0)
        {
            uiMapping = i;
            return true;
        }
    }
    return false;
}

// Folds failure into 0, the id of Invalid, so an unknown name and Invalid look the same here; the
// overload with an output parameter tells them apart.
unsigned int NiShaderConstantMap::LookUpObjectMapping(const char* pcName)
{
    unsigned int uiMapping = 0;
    return LookUpObjectMapping(pcName, uiMapping) ? uiMapping : 0;
}

bool NiShaderConstantMap::LookUpObjectMappingName(unsigned int uiMapping, NiFixedString& kName)
{
    if (!g_pkObjectNames || uiMapping >= LAST_OBJECT_ROW)
        return false;
    kName = g_pkObjectNames[uiMapping];
    return true;
}

unsigned int NiShaderConstantMap::GetObjectMappingFloatCount(unsigned int uiMapping)
{
    // Ids past the table are redirected to the closing row and give 0 floats, while id 0 is a real
    // row and gives 4.
    return g_akObjectMappings[uiMapping < LAST_OBJECT_ROW ? uiMapping : LAST_OBJECT_ROW].m_uiFloats;
}

bool NiShaderConstantMap::IsObjectMappingValidForType(unsigned int uiMapping, unsigned int uiObjectType)
{
    if (uiMapping == 0 || uiMapping >= LAST_OBJECT_ROW)
        return false;
    const unsigned int uiKinds = g_akObjectMappings[uiMapping].m_uiKinds;
    // Types 1 to 7 are tested as lights and 8 to 11 as texture effects. WorldPosition, with both
    // bits, passes for either group, Dimmer only for lights, and ShadowMap for neither.
    if (uiObjectType >= 1 && uiObjectType <= 7)
        return (uiKinds & OBJECTS_LIGHTS) != 0;
    if (uiObjectType >= 8 && uiObjectType <= 11)
        return (uiKinds & OBJECTS_TEXTURE_EFFECTS) != 0;
    return false;
}

// An id past the table takes 0 registers, while Invalid itself reports 1.
unsigned int NiShaderConstantMap::GetObjectMappingRegisterCount(unsigned int uiMapping)
{
    return g_akObjectMappings[uiMapping < LAST_OBJECT_ROW ? uiMapping : LAST_OBJECT_ROW].m_uiRegisterCount;
}

// Undefined does not by itself mean an unknown id: Invalid and ShadowMap give it as well as ids
// past the table.
unsigned int NiShaderConstantMap::GetObjectMappingAttributeType(unsigned int uiMapping)
{
    return g_akObjectMappings[uiMapping < LAST_OBJECT_ROW ? uiMapping : LAST_OBJECT_ROW].m_uiAttributeType;
}

// Reads the constant table directly, so unlike LookUpObjectMappingName it works before
// InitMappingTables.
const char* NiShaderConstantMap::GetObjectMappingName(unsigned int uiMapping)
{
    return uiMapping < LAST_OBJECT_ROW ? g_akObjectMappings[uiMapping].m_pcName : nullptr;
}

const char* NiShaderConstantMap::GetObjectTypeName(unsigned int uiObjectType)
{
    // The object type is the index: 1 is GeneralLight and 8 is EnvironmentMap. Slots 0, 5, 6 and 7
    // hold null, the same result as for a type of 12 or more, so callers must expect null.
    static const char* const s_apcNames[12] = {
        nullptr, "GeneralLight", "PointLight",     "DirectionalLight",   "SpotLight",         nullptr,
        nullptr, nullptr,        "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap", "FogMap"};
    return uiObjectType < 12 ? s_apcNames[uiObjectType] : nullptr;
}
