// Predefined and object mapping names: splitting suffixes, lookups both ways, value layouts.
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderConstantMap.h"

#include <gtest/gtest.h>

#include <string>

using MapAttrib = NiShaderAttributeDesc;

// A name is split only if its first underscore is followed by exactly one digit and then the end.
// Otherwise the whole name is copied and the count stays as the caller set it.
TEST(NiShaderMappingNames, SuffixesAreSplitOnlyAtTheFirstUnderscoreBeforeOneFinalDigit)
{
    struct Case
    {
        const char* pcName;
        const char* pcOut;
        unsigned int uiCount;
    };
    // "sin_time_3" stays whole because its first underscore is followed by "time", and
    // "WorldViewProj_34" because two digits follow. "_3" does split and leaves an empty name. In
    // "BoneMatrix3_4" the digit before the underscore belongs to the name.
    const Case akCases[] = {
        {"WorldViewProj_3", "WorldViewProj", 3},     {"WorldViewProj", "WorldViewProj", 9},
        {"WorldViewProj_34", "WorldViewProj_34", 9}, {"sin_time_3", "sin_time_3", 9},
        {"WorldViewProj_x", "WorldViewProj_x", 9},   {"_3", "", 3},
        {"BoneMatrix3_4", "BoneMatrix3", 4},
    };
    for (const Case& kCase : akCases)
    {
        char acOut[260] = {};
        // No suffix in the table is 9, so a 9 afterwards means that the count was not written.
        unsigned int uiCount = 9;
        ASSERT_TRUE(NiShaderConstantMap::SplitMappingName(kCase.pcName, acOut, sizeof(acOut), uiCount)) << kCase.pcName;
        EXPECT_STREQ(acOut, kCase.pcOut) << kCase.pcName;
        EXPECT_EQ(uiCount, kCase.uiCount) << kCase.pcName;
    }
    // The output buffer must hold 260 characters whatever the name: 259 is refused even for
    // "World", which would fit easily.
    char acSmall[259];
    unsigned int uiCount = 0;
    EXPECT_FALSE(NiShaderConstantMap::SplitMappingName("World", acSmall, sizeof(acSmall), uiCount));
}

TEST(NiShaderMappingNames, NamesOf260CharactersOrMoreAreNotFound)
{
    // 259 characters and the terminator just fill the 260 character buffer, so that length still
    // splits and 260 is the first that fails.
    for (size_t stLength : {259u, 260u, 300u, 5000u})
    {
        std::string kName(stLength, 'W');
        char acOut[260];
        unsigned int uiCount = 4;
        unsigned int uiMapping = 77;
        EXPECT_EQ(NiShaderConstantMap::SplitMappingName(kName.c_str(), acOut, sizeof(acOut), uiCount), stLength < 260)
            << stLength;
        // The lookup fails at every length: the long names cannot be split, and the one of 259
        // splits but is no known mapping. The id must keep its 77.
        EXPECT_FALSE(NiShaderConstantMap::LookUpPredefinedMapping(kName.c_str(), uiMapping, uiCount)) << stLength;
        EXPECT_EQ(uiMapping, 77u);
        EXPECT_EQ(NiShaderConstantMap::GetPredefinedMappingType(kName.c_str()), 0u);
    }
}

TEST(NiShaderMappingNames, PredefinedLookupsAndTypes)
{
    struct Case
    {
        const char* pcName;
        bool bFound;
        unsigned int uiMapping;
        unsigned int uiCount;
        unsigned int uiType;
    };
    // Case is ignored, and "WorldViewProj" and "WorldViewProjection" share id 11. A suffix of 3
    // turns that matrix type into MATRIX3, while "BoneMatrix3_4" is MATRIX3 even with a count of
    // 4. "Invalid" is a real entry: it is found, with id 0 and no type.
    const Case akCases[] = {
        {"worldviewproj", true, 11, 4, MapAttrib::ATTRIB_TYPE_MATRIX4},
        {"WorldViewProjection_3", true, 11, 3, MapAttrib::ATTRIB_TYPE_MATRIX3},
        {"WorldViewProjection", true, 11, 4, MapAttrib::ATTRIB_TYPE_MATRIX4},
        {"BoneMatrix3_4", true, 33, 4, MapAttrib::ATTRIB_TYPE_MATRIX3},
        {"TexTransformNormal_3", true, 88, 3, MapAttrib::ATTRIB_TYPE_MATRIX3},
        {"InvTexTransformParallaxTranspose", true, 95, 4, MapAttrib::ATTRIB_TYPE_MATRIX4},
        {"Diffuse", true, 73, 4, MapAttrib::ATTRIB_TYPE_POINT4},
        {"Invalid", true, 0, 4, MapAttrib::ATTRIB_TYPE_UNDEFINED},
        {"WorldViewProj_x", false, 99, 4, MapAttrib::ATTRIB_TYPE_UNDEFINED},
    };
    for (const Case& kCase : akCases)
    {
        // The count of 4 is the caller's default, which a name without a suffix keeps; the id of
        // 99 must survive a failed lookup.
        unsigned int uiMapping = 99, uiCount = 4;
        EXPECT_EQ(NiShaderConstantMap::LookUpPredefinedMapping(kCase.pcName, uiMapping, uiCount), kCase.bFound)
            << kCase.pcName;
        EXPECT_EQ(uiMapping, kCase.uiMapping) << kCase.pcName;
        EXPECT_EQ(uiCount, kCase.uiCount) << kCase.pcName;
        EXPECT_EQ(NiShaderConstantMap::GetPredefinedMappingType(kCase.pcName), kCase.uiType) << kCase.pcName;
    }
    // Ids outside the table have no type (they used to read as matrices).
    EXPECT_EQ(NiShaderConstantMap::GetPredefinedAttributeType(0, 4), 0u);
    EXPECT_EQ(NiShaderConstantMap::GetPredefinedAttributeType(118, 3), 0u);
    EXPECT_EQ(NiShaderConstantMap::GetPredefinedAttributeType(5, 3), unsigned(MapAttrib::ATTRIB_TYPE_MATRIX3));

    NiFixedString kName;
    ASSERT_TRUE(NiShaderConstantMap::LookUpPredefinedMappingName(9, kName));
    EXPECT_STREQ(kName.GetString(), "ViewProj");
    // Several names can lead to one id, but the reverse lookup gives a single one: "Diffuse" finds
    // 73, and 73 gives "MaterialDiffuse".
    ASSERT_TRUE(NiShaderConstantMap::LookUpPredefinedMappingName(73, kName));
    EXPECT_STREQ(kName.GetString(), "MaterialDiffuse");
    // A failed reverse lookup leaves the previous name in the output.
    EXPECT_FALSE(NiShaderConstantMap::LookUpPredefinedMappingName(200, kName));
    EXPECT_STREQ(kName.GetString(), "MaterialDiffuse");
}

TEST(NiShaderMappingNames, ObjectMappingsAndTheTypesTheyAccept)
{
    unsigned int uiMapping = 0;
    // Object mappings have their own numbering: this name is 6 here and 73 among the predefined
    // ones.
    ASSERT_TRUE(NiShaderConstantMap::LookUpObjectMapping("diffuse", uiMapping));
    EXPECT_EQ(uiMapping, 6u);
    // Object names are not split at a suffix, so this one is unknown and the id stays 6.
    EXPECT_FALSE(NiShaderConstantMap::LookUpObjectMapping("Diffuse_1", uiMapping));
    EXPECT_EQ(uiMapping, 6u);
    NiFixedString kName;
    ASSERT_TRUE(NiShaderConstantMap::LookUpObjectMappingName(29, kName));
    EXPECT_STREQ(kName.GetString(), "ShadowVSMPowerEpsilon");
    EXPECT_FALSE(NiShaderConstantMap::LookUpObjectMappingName(30, kName));

    struct Layout
    {
        unsigned int uiMapping, uiFloats, uiRegisters, uiType;
    };
    // A register holds four floats, rounded up: 16 floats take 4 registers, 12 take 3, and a
    // single float still takes 1. The unknown id 40 gives zeros throughout.
    const Layout akLayouts[] = {{1, 1, 1, 4},  {12, 16, 4, 9}, {16, 12, 3, 13},
                                {22, 1, 1, 4}, {27, 4, 1, 5},  {40, 0, 0, 0}};
    for (const Layout& k : akLayouts)
    {
        EXPECT_EQ(NiShaderConstantMap::GetObjectMappingFloatCount(k.uiMapping), k.uiFloats) << k.uiMapping;
        EXPECT_EQ(NiShaderConstantMap::GetObjectMappingRegisterCount(k.uiMapping), k.uiRegisters) << k.uiMapping;
        EXPECT_EQ(NiShaderConstantMap::GetObjectMappingAttributeType(k.uiMapping), k.uiType) << k.uiMapping;
    }

    struct Valid
    {
        unsigned int uiMapping, uiType;
        bool bValid;
    };
    // Whether a pair is valid depends on both numbers: mapping 1 accepts type 7 but not 8, and
    // mapping 8 accepts 11 but neither 0 nor 12. Ids 0 and 30 are refused with type 1.
    const Valid akValid[] = {{26, 1, false}, {26, 9, false}, {12, 9, true}, {16, 2, false},
                             {25, 5, true},  {8, 11, true},  {1, 8, false}, {1, 7, true},
                             {0, 1, false},  {30, 1, false}, {8, 0, false}, {8, 12, false}};
    for (const Valid& k : akValid)
        EXPECT_EQ(NiShaderConstantMap::IsObjectMappingValidForType(k.uiMapping, k.uiType), k.bValid)
            << k.uiMapping << " " << k.uiType;
}

TEST(NiShaderMappingNames, ObjectTypeNames)
{
    const struct
    {
        // The numbering has a gap: 5 to 7 have no name and give null, as do 0 and 12 at the ends.
        unsigned int uiType;
        const char* pcName;
    } akCases[] = {{0, nullptr},
                   {1, "GeneralLight"},
                   {2, "PointLight"},
                   {3, "DirectionalLight"},
                   {4, "SpotLight"},
                   {5, nullptr},
                   {6, nullptr},
                   {7, nullptr},
                   {8, "EnvironmentMap"},
                   {9, "ProjectedShadowMap"},
                   {10, "ProjectedLightMap"},
                   {11, "FogMap"},
                   {12, nullptr}};
    for (const auto& k : akCases)
    {
        const char* pcName = NiShaderConstantMap::GetObjectTypeName(k.uiType);
        if (k.pcName)
            EXPECT_STREQ(pcName, k.pcName) << k.uiType;
        else
            EXPECT_EQ(pcName, nullptr) << k.uiType;
    }
}

// Every add function of the plain map returns the same code, 48, whatever it is given. The
// arguments are filled in as for a real entry, with 16 bytes of data, so the result does not come
// from missing input.
TEST(NiShaderMappingNames, ThePlainMapOffersNoAddOperation)
{
    NiShaderConstantMapPtr spMap = new NiShaderConstantMap(NiGPUProgram::PROGRAM_PIXEL);
    const float afData[4] = {};
    EXPECT_EQ(spMap->AddEntry("a", 0x10000000, 0, 0, 1, nullptr, 16, 16, afData, true), 48u);
    EXPECT_EQ(spMap->AddPredefinedEntry("World", 0, 0, nullptr), 48u);
    EXPECT_EQ(spMap->AddConstantEntry("a", 0x10000000, 0, 0, 1, nullptr, 16, 16, afData, true), 48u);
    EXPECT_EQ(spMap->AddGlobalEntry("a", 0x40000000, 0, 0, 1, nullptr, 16, 16, afData, true), 48u);
    EXPECT_EQ(spMap->AddObjectEntry("Diffuse", 0, nullptr, 0, 2), 48u);
    EXPECT_EQ(spMap->GetProgramType(), NiGPUProgram::PROGRAM_PIXEL);
}
