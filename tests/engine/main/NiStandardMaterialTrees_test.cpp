// The standard material's generated programs: descriptors of a material go through its passes
// into vertex and pixel shade trees, whose text our HLSL compiler must accept for the shader
// models the renderer uses; the fragments each feature brings are read from the text.
#include "engine/main/NiStandardMaterial.h"
#include "platform/d3dx9/D3DX9.h"

#include "engine/main/NiShadowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using TMat = NiStandardMaterialDescriptor;
using TPass = NiFragmentMaterial::RenderPassDescriptor;

// The object CompileProgram hands out when a text compiled. It adds nothing to its base class; the
// tests use it as a non-null sign of success.
class TreesProgram : public NiGPUProgram
{
public:
    explicit TreesProgram(ProgramType eType) : NiGPUProgram(eType) {}
};

// A cache that compiles each program text with our compiler for its profile and keeps the
// text and the compiler's messages by program name.
class TreesCache : public NiGPUProgramCache
{
public:
    // The profile given is the target of the compile calls. The valid profiles are that one and
    // the lower ones in its row of the table, so a fragment written for a lower model can still be
    // used.
    TreesCache(NiGPUProgram::ProgramType eType, const char* pcProfile)
        : NiGPUProgramCache(1, false, false), m_eType(eType)
    {
        SetShaderProfile(NiFixedString(pcProfile));
        // The profile and those below it that fragments name.
        static const char* const s_apcLadders[][5] = {{"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1", nullptr},
                                                      {"ps_3_0", "ps_2_b", "ps_2_a", "ps_2_0", nullptr}};
        // A profile is looked up in both rows, and the inner loop adds the rest of the row from
        // the match on. "ps_2_a" gives ps_2_a and ps_2_0; "ps_3_0" gives the whole pixel row;
        // "vs_2_0" gives vs_2_0 and vs_1_1. The nullptr at the end of a row stops both inner
        // loops, so it has to stay when a row is changed. A profile in neither row adds no valid
        // profile.
        for (const auto& apcLadder : s_apcLadders)
            for (unsigned int i = 0; apcLadder[i]; i++)
                if (std::strcmp(apcLadder[i], pcProfile) == 0)
                    for (unsigned int j = i; apcLadder[j]; j++)
                        AddValidProfile(NiFixedString(apcLadder[j]));
    }
    const char* GetLanguage() const override { return "hlsl"; }
    const char* GetPlatform() const override { return "DX9"; }
    // Writing and reading report success without touching the file or the program pointer, so no
    // program text is carried from one run to another through this cache.
    bool WriteProgram(FileWriter&, NiGPUProgram*) override { return true; }
    bool ReadProgram(FileReader&, const NiFixedString&, NiGPUProgramPtr&, bool) override { return true; }

    // Records the text, compiles it with entry point Main and returns a program, or null when the
    // compiler refuses the text. Build turns that null into the bVertex and bPixel flags that the
    // tests check.
    NiGPUProgram* CompileProgram(const NiFixedString& kName, const char* pcText, ResourceList& kUniforms) override
    {
        // Stored before the compile, so the text of a refused program can still be searched and
        // printed in a failure message. A second text under the same name replaces the first.
        m_kTexts[kName.GetString()] = pcText;
        ID3DXBuffer* pkCode = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        const HRESULT hr = D3DXCompileShader(pcText, static_cast<UINT>(std::strlen(pcText)), nullptr, nullptr, "Main",
                                             GetShaderProfile().GetString(), 0, &pkCode, &pkErrors, nullptr);
        if (pkErrors)
        {
            // The compiler also puts warnings in this buffer, so an entry here doesn't mean that
            // the program failed; the result code decides that. The text is copied because the
            // buffer is released on the next line.
            m_kErrors[kName.GetString()] = static_cast<const char*>(pkErrors->GetBufferPointer());
            pkErrors->Release();
        }
        // The byte code itself is not needed, as the tests look at the text and at whether it
        // compiled. Both buffers are released before the failure return below.
        if (pkCode)
            pkCode->Release();
        m_uiCompiles++;
        if (FAILED(hr))
            return nullptr;
        NiGPUProgramDesc* pkDesc = new NiGPUProgramDesc;
        pkDesc->m_spProgram = new TreesProgram(m_eType);
        // The uniforms collected for this program are copied into its descriptor, next to the
        // program they belong to.
        for (const NiMaterialResourcePtr& spUniform : kUniforms.Filled())
            pkDesc->m_kUniforms.Add(spUniform);
        // The descriptor goes to the cache before its program is returned as a plain pointer. The
        // reference that keeps the program alive is m_spProgram in the descriptor, so the returned
        // pointer is good for as long as the descriptor is.
        AddProgramDesc(kName, pkDesc);
        return pkDesc->m_spProgram;
    }

    NiGPUProgram::ProgramType m_eType;
    // Ordered by program name. Build joins the values into one string, so a search there tells
    // that some compiled text holds a fragment, not which one.
    std::map<std::string, std::string> m_kTexts;
    std::map<std::string, std::string> m_kErrors;
    unsigned int m_uiCompiles = 0;
};

// One row of the compile test: m_kSetup changes a default descriptor, and the lists name pieces of
// text that the generated vertex and pixel programs must or must not contain. They are plain
// substrings, so a longer name that contains the piece matches too.
struct TreesCase
{
    const char* m_pcName;
    std::function<void(TMat&)> m_kSetup;
    std::vector<const char*> m_kVertexHas;
    std::vector<const char*> m_kPixelHas;
    std::vector<const char*> m_kPixelLacks;
    // Whether one shader model 2.0 pass holds it (else only the fallbacks' splits do).
    bool m_bFitsModel2 = true;
};

// A descriptor with the given light counts and no maps. It starts from a default descriptor, so a
// caller that assigns the result loses whatever was set before; the cases below therefore call it
// first and add their fields afterwards.
TMat TreesLit(unsigned int uiPoints, unsigned int uiDirs, unsigned int uiSpots, bool bPerVertex)
{
    TMat kM;
    kM.Set(TMat::APPLYMODE, 1);
    kM.Set(TMat::NORMAL, 1);
    kM.Set(TMat::LIGHTINGMODE, 1);
    kM.Set(TMat::POINTLIGHTCOUNT, uiPoints);
    kM.Set(TMat::DIRLIGHTCOUNT, uiDirs);
    kM.Set(TMat::SPOTLIGHTCOUNT, uiSpots);
    kM.Set(TMat::PERVERTEXLIGHTING, bPerVertex ? 1 : 0);
    return kM;
}

// Map kinds in their slot order, each on texture set 0 unless given.
void TreesMaps(TMat& kM, std::initializer_list<TMat::Field> kMaps, unsigned int uiSets = 1)
{
    // Slots are counted from the order of the list and not derived from the map kind, so the
    // caller must list the maps in the order in which the material numbers them. Three maps take
    // slots 0, 1 and 2.
    unsigned int uiSlot = 0;
    for (TMat::Field eField : kMaps)
    {
        kM.Set(eField, 1);
        // The sets are dealt out in turn: with uiSets 2, slots 0, 1 and 2 read sets 0, 1 and 0.
        // uiSets must not be 0, since it is the divisor. The false leaves the coordinates
        // untransformed.
        kM.SetTextureUsage(uiSlot, uiSlot % uiSets, false);
        uiSlot++;
    }
    kM.Set(TMat::INPUTUVCOUNT, uiSets);
}

struct TreesFixture : ::testing::Test
{
    // The programs of the descriptor's first pass for one shader model.
    void Build(const TMat& kM, const char* pcVertexProfile, const char* pcPixelProfile, std::string& kVertex,
               std::string& kPixel, std::string& kErrors, bool& bVertex, bool& bPixel,
               NiStandardMaterial* pkMaterial = nullptr)
    {
        // The caller's material when one is given, else a fresh standard material. The smart
        // pointer takes its own reference, so a material made here goes away with Build, while a
        // passed one survives if the caller holds it in a smart pointer too.
        NiPointer<NiStandardMaterial> spMaterial =
            pkMaterial ? pkMaterial
                       : new NiStandardMaterial(NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary(), false);
        // Held here as well as handed to the material, because the texts and messages are read
        // from the caches after the programs were asked for. New caches for each call keep the
        // texts of two descriptors apart.
        NiPointer<TreesCache> spVertexCache = new TreesCache(NiGPUProgram::PROGRAM_VERTEX, pcVertexProfile);
        NiPointer<TreesCache> spPixelCache = new TreesCache(NiGPUProgram::PROGRAM_PIXEL, pcPixelProfile);
        spMaterial->SetProgramCache(spVertexCache, NiGPUProgram::PROGRAM_VERTEX);
        spMaterial->SetProgramCache(spPixelCache, NiGPUProgram::PROGRAM_PIXEL);
        // As large as the limit passed to GenerateShaderDescArray, so the array has room for the
        // most passes that call may write.
        std::vector<TPass> kPasses(NiFragmentMaterial::MAX_PASSES);
        unsigned int uiCount = 0;
        // A failed ASSERT returns from Build alone, not from the test that called it. The caller's
        // flags and strings then keep their starting values, which is why the tests start the
        // flags at the opposite of what they expect.
        ASSERT_EQ(spMaterial->GenerateShaderDescArray(kM, kPasses.data(), NiFragmentMaterial::MAX_PASSES, uiCount),
                  NiFragmentMaterial::RC_SUCCESS);
        NiGPUProgramCache::ResourceList kUniforms;
        // Just the first pass is turned into programs. A null result covers both a tree that could
        // not be built and a text that the compiler refused; kErrors and the texts tell them
        // apart.
        bVertex = spMaterial->GetVertexProgram(kPasses[0].m_kVertexDesc, kUniforms) != nullptr;
        NiGPUProgramCache::ResourceList kPixelUniforms;
        bPixel = spMaterial->GetPixelProgram(kPasses[0].m_kPixelDesc, kPixelUniforms) != nullptr;
        // The strings are filled from what the caches recorded. If the material gave up before
        // CompileProgram was called, there are no texts and the strings stay empty; the coordinate
        // limit test relies on this.
        kVertex = kPixel = kErrors = "";
        for (const auto& kText : spVertexCache->m_kTexts)
            kVertex += kText.second;
        for (const auto& kText : spPixelCache->m_kTexts)
            kPixel += kText.second;
        // operator-> gives the plain pointers, vertex cache first. The messages of both programs
        // end up in one string for the failure output.
        for (TreesCache* pkCache : {spVertexCache.operator->(), spPixelCache.operator->()})
            for (const auto& kError : pkCache->m_kErrors)
                kErrors += kError.second + "\n";
    }
};
} // namespace

TEST_F(TreesFixture, GeneratedProgramsCompileForBothShaderModels)
{
    const TreesCase akCases[] = {
        {"rigid, unlit, untextured", [](TMat&) {}, {"TransformPosition", "ProjectPositionWorldToProj"}, {}, {"Light("}},
        {"fog routes the position through view space",
         [](TMat& kM) { kM.Set(TMat::FOGTYPE, 1); },
         {"ProjectPositionWorldToViewToProj", "CalculateFog", "FOG"},
         {},
         {}},
        {"vertex-lit, base map, vertex colours, specular",
         [](TMat& kM) {
             // The assignment replaces the whole descriptor, so it has to come before the other
             // settings. The lights are per vertex here: their uniforms must show up in the vertex
             // text, and the pixel text must hold no "Light(" call.
             kM = TreesLit(2, 1, 0, true);
             kM.Set(TMat::SPECULAR, 1);
             kM.Set(TMat::VERTEXCOLORS, 1);
             kM.Set(TMat::AMBDIFFEMISSIVE, 2);
             TreesMaps(kM, {TMat::BASEMAPCOUNT});
         },
         {"g_PointDiffuse0", "g_PointDiffuse", "g_DirDiffuse0", "CompositeFinalRGBAColor", "g_AmbientLight"},
         {"Base", "DiffuseAccum", "SpecularAccum"},
         {"Light("}},
        {"pixel-lit normal map with a directional and a spot light",
         [](TMat& kM) {
             // Lit per pixel with a normal map and specular, which is too much for the first pass
             // in ps_2_0. The false at the end of this row lets that compile fail, though the text
             // must still hold the listed pieces.
             kM = TreesLit(0, 1, 1, false);
             kM.Set(TMat::NORMAL, 2);
             kM.Set(TMat::SPECULAR, 1);
             TreesMaps(kM, {TMat::BASEMAPCOUNT, TMat::NORMALMAPCOUNT});
         },
         {"TransformNBT", "WorldBinormal", "CalculateViewVector"},
         {"CalculateNormalFromColor", "g_DirDiffuse0", "g_SpotSpotAttenuation0", "ComputeShadingCoefficients"},
         {},
         false},
        {"transformed base map and two texture sets",
         [](TMat& kM) {
             TreesMaps(kM, {TMat::BASEMAPCOUNT, TMat::DARKMAPCOUNT}, 2);
             // Overrides what TreesMaps chose for slot 0. Base and dark map now both read set 1,
             // the base map through a transform and the dark map as it is. The expected copy of
             // In.UVSet1 to Out.UVSet0 shows that output sets are numbered apart from input sets.
             kM.SetTextureUsage(0, 1, true);
         },
         {"TexTransformApply", "UVSet1_TexTransform", "Out.UVSet0 = In.UVSet1"},
         {"Dark"},
         {}},
        {"skinned with indices",
         [](TMat& kM) { kM.Set(TMat::TRANSFORM, 1); },
         {"TransformSkinnedPosition", "g_BoneMatrix3[30]", "BLENDINDICES"},
         {},
         {}},
        {"skinned without indices",
         [](TMat& kM) { kM.Set(TMat::TRANSFORM, 2); },
         {"TransformSkinnedPositionNoIndices", "g_BoneMatrix3[4]"},
         {},
         {}},
        {"sphere-map environment with a gloss map",
         [](TMat& kM) {
             kM = TreesLit(1, 0, 0, true);
             kM.Set(TMat::SPECULAR, 1);
             kM.Set(TMat::ENVMAPTYPE, 3);
             TreesMaps(kM, {TMat::BASEMAPCOUNT, TMat::GLOSSMAPCOUNT});
         },
         {"WorldReflect", "g_EnvironmentMapWorldProjectionTransform0"},
         {"EnvironmentMap", "Gloss"},
         {}},
        {"dark, detail, decal and glow maps",
         [](TMat& kM) {
             TreesMaps(kM, {TMat::BASEMAPCOUNT, TMat::DARKMAPCOUNT, TMat::DETAILMAPCOUNT, TMat::GLOWMAPCOUNT});
             kM.Set(TMat::DECALMAPCOUNT, 1);
             // The four listed maps took slots 0 to 3, so the decal comes next in slot 4. It is
             // set by hand because its count is a field of its own.
             kM.SetTextureUsage(4, 0, false);
         },
         {},
         {"Dark", "Detail", "Decal", "Glow", "LerpFloat3", "(2.0)"},
         {}},
        {"parallax map under a pixel light",
         [](TMat& kM) {
             kM = TreesLit(1, 0, 0, false);
             kM.Set(TMat::NORMAL, 2);
             TreesMaps(kM, {TMat::PARALLAXMAPCOUNT, TMat::BASEMAPCOUNT});
         },
         {"WorldToTangent", "TangentSpaceView"},
         {"CalculateParallaxOffset", "g_ParallaxOffset"},
         {}},
        {"clipped projected light and a projected shadow",
         [](TMat& kM) {
             TreesMaps(kM, {TMat::BASEMAPCOUNT});
             // The projected maps get no SetTextureUsage call: their coordinates come from the
             // world position through a projection matrix, which the vertex text must name.
             kM.Set(TMat::PROJLIGHTMAPCOUNT, 1);
             kM.Set(TMat::PROJLIGHTMAPCLIPPED, 1);
             kM.Set(TMat::PROJSHADOWMAPCOUNT, 1);
         },
         {"g_ProjectedLightMapWorldProjectionTransform0", "g_ProjectedShadowMapWorldProjectionTransform0"},
         {"ClippingPlaneTest", "ProjectedLight", "ProjectedShadow", "MultiplyScalarSatAddFloat3"},
         {}},
        {"replace mode without maps",
         [](TMat& kM) { kM.Set(TMat::APPLYMODE, 0); },
         {},
         {"(1.0f, 1.0f, 1.0f)"},
         {"ComputeShadingCoefficients"}},
    };
    // Vertex and pixel profiles are paired by shader model, and each case is built once for either
    // pair.
    const struct
    {
        const char* pcVertex;
        const char* pcPixel;
    } akModels[] = {{"vs_2_0", "ps_2_0"}, {"vs_3_0", "ps_3_0"}};
    for (const TreesCase& c : akCases)
    {
        for (const auto& kModel : akModels)
        {
            // A new descriptor for each build, so nothing set by one case or model reaches the
            // next.
            TMat kM;
            c.m_kSetup(kM);
            std::string kVertex, kPixel, kErrors;
            bool bVertex = false, bPixel = false;
            Build(kM, kModel.pcVertex, kModel.pcPixel, kVertex, kPixel, kErrors, bVertex, bPixel);
            const std::string kWhere = std::string(c.m_pcName) + " " + kModel.pcPixel;
            EXPECT_TRUE(bVertex) << kWhere << "\n" << kErrors << kVertex;
            // Character 3 of "ps_2_0" is the '2', the major number of the profile.
            const bool bModel2 = kModel.pcPixel[3] == '2';
            // Under model 3.0 the pixel program must compile. Under 2.0 a failure is let through
            // for a case with m_bFitsModel2 false, and a success is accepted there as well. The
            // text checks below run either way, as the cache keeps refused texts.
            EXPECT_TRUE(bPixel || (bModel2 && !c.m_bFitsModel2)) << kWhere << "\n" << kErrors << kPixel;
            for (const char* pcText : c.m_kVertexHas)
                EXPECT_NE(kVertex.find(pcText), std::string::npos) << kWhere << ": " << pcText << "\n" << kVertex;
            for (const char* pcText : c.m_kPixelHas)
                EXPECT_NE(kPixel.find(pcText), std::string::npos) << kWhere << ": " << pcText << "\n" << kPixel;
            for (const char* pcText : c.m_kPixelLacks)
                EXPECT_EQ(kPixel.find(pcText), std::string::npos) << kWhere << ": " << pcText;
        }
    }
}

TEST_F(TreesFixture, FogInThePixelProgramOnlyFromShaderModelThree)
{
    TMat kM;
    kM.Set(TMat::FOGTYPE, 2);
    // The second value tells whether ApplyFog must be in the pixel text for that profile.
    for (const auto& kModel : {std::make_pair("ps_2_0", false), std::make_pair("ps_3_0", true)})
    {
        std::string kVertex, kPixel, kErrors;
        bool bVertex = false, bPixel = false;
        // The vertex profile follows the major number of the pixel profile, so the two programs
        // are built for the same shader model.
        Build(kM, kModel.first[3] == '3' ? "vs_3_0" : "vs_2_0", kModel.first, kVertex, kPixel, kErrors, bVertex,
              bPixel);
        EXPECT_TRUE(bPixel) << kErrors << kPixel;
        EXPECT_EQ(kPixel.find("ApplyFog") != std::string::npos, kModel.second) << kModel.first;
        // The descriptor sets nothing but the fog, so no alpha test may slip into the pixel
        // program.
        EXPECT_EQ(kPixel.find("ApplyAlphaTest"), std::string::npos);
    }
}

// Counts the map handlers it passes on, and leaves the detail map out.
class HandlerCountingMaterial : public NiStandardMaterial
{
public:
    HandlerCountingMaterial() : NiStandardMaterial(NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary(), false) {}
    // Like the other overrides except the detail one, it counts the call and hands its arguments
    // on unchanged, so the generated program stays that of the standard material.
    bool HandleParallaxMap(ShadeTreeContext& c, Res p, Res v, Res& o) override
    {
        m_kCalls["parallax"]++;
        return NiStandardMaterial::HandleParallaxMap(c, p, v, o);
    }
    bool HandleBaseMap(ShadeTreeContext& c, Res p, bool a, Res& t, Res& o) override
    {
        m_kCalls["base"]++;
        return NiStandardMaterial::HandleBaseMap(c, p, a, t, o);
    }
    bool HandleNormalMap(ShadeTreeContext& c, Res p, unsigned int k, Res& n, Res b, Res t) override
    {
        m_kCalls["normal"]++;
        return NiStandardMaterial::HandleNormalMap(c, p, k, n, b, t);
    }
    bool HandleDarkMap(ShadeTreeContext& c, Res p, Res& t) override
    {
        m_kCalls["dark"]++;
        return NiStandardMaterial::HandleDarkMap(c, p, t);
    }
    // Doesn't call the base class and leaves its output resource as it came in, so the colour goes
    // on to the next map without the detail texture. Returning true reports success; the test
    // expects the rest of the program to be built around the gap.
    bool HandleDetailMap(ShadeTreeContext&, Res, Res&) override
    {
        m_kCalls["detail"]++;
        return true;
    }
    bool HandleBumpMap(ShadeTreeContext& c, Res p, Res& o) override
    {
        m_kCalls["bump"]++;
        return NiStandardMaterial::HandleBumpMap(c, p, o);
    }
    bool HandleGlossMap(ShadeTreeContext& c, Res p, Res& g) override
    {
        m_kCalls["gloss"]++;
        return NiStandardMaterial::HandleGlossMap(c, p, g);
    }
    bool HandleGlowMap(ShadeTreeContext& c, Res p, Res& d) override
    {
        m_kCalls["glow"]++;
        return NiStandardMaterial::HandleGlowMap(c, p, d);
    }
    bool HandleDecalMap(ShadeTreeContext& c, Res p, unsigned int i, Res& t) override
    {
        m_kCalls["decal"]++;
        return NiStandardMaterial::HandleDecalMap(c, p, i, t);
    }
    // Counts by map name. Reading a name that was never counted gives 0, so a handler that was not
    // called fails the test's check for 1.
    std::map<std::string, int> m_kCalls;
};

TEST_F(TreesFixture, EachMapGoesThroughItsOwnHandler)
{
    TMat kM = TreesLit(1, 0, 0, false);
    kM.Set(TMat::NORMAL, 2);
    kM.Set(TMat::SPECULAR, 1);
    // The eight maps take slots 0 to 7 in this order, which leaves slot 8 for the decal below.
    TreesMaps(kM, {TMat::PARALLAXMAPCOUNT, TMat::BASEMAPCOUNT, TMat::NORMALMAPCOUNT, TMat::DARKMAPCOUNT,
                   TMat::DETAILMAPCOUNT, TMat::GLOSSMAPCOUNT, TMat::GLOWMAPCOUNT, TMat::BUMPMAPCOUNT});
    kM.Set(TMat::DECALMAPCOUNT, 1);
    kM.SetTextureUsage(8, 0, false);
    // This reference keeps the material alive after Build has dropped its own, so the counters can
    // still be read.
    NiPointer<HandlerCountingMaterial> spMaterial = new HandlerCountingMaterial;
    std::string kVertex, kPixel, kErrors;
    bool bVertex = false, bPixel = false;
    Build(kM, "vs_3_0", "ps_3_0", kVertex, kPixel, kErrors, bVertex, bPixel, spMaterial);
    EXPECT_TRUE(bPixel) << kErrors;
    for (const char* pcMap : {"parallax", "base", "normal", "dark", "detail", "gloss", "glow", "bump", "decal"})
    {
        // Exactly one call: 0 would mean that a map bypasses its handler, and 2 that it is sampled
        // twice for a single map of its kind.
        EXPECT_EQ(spMaterial->m_kCalls[pcMap], 1) << pcMap;
    }
    // The override left the detail map out of the program.
    EXPECT_NE(kPixel.find("Dark"), std::string::npos);
    // The descriptor asks for a detail map, so its absence is the work of the override. The check
    // for "Dark" before it proves that a text was written; an empty string would pass this line by
    // itself.
    EXPECT_EQ(kPixel.find("Detail"), std::string::npos);
}

TEST_F(TreesFixture, LightsOfTheShadowMaskSampleTheirShadowMapsWhenAManagerHoldsTheTechnique)
{
    // Two point lights and a spot; the second point light and the spot cast shadows.
    TMat kM = TreesLit(2, 0, 1, false);
    TreesMaps(kM, {TMat::BASEMAPCOUNT});
    // Lights are numbered through the kinds: 0 and 1 are the point lights and 2 is the spot. Light
    // 0 stays unshadowed, so the plain and the shadowed form of a point light meet in one program.
    kM.SetShadowMapForLight(1, true);
    kM.SetShadowMapForLight(2, true);
    struct Case
    {
        const char* m_pcName;
        bool m_bManager;
        bool m_bTechnique;
        bool m_bPixel;
        // Shadowed lights are numbered apart from plain ones. With the technique, light 0 is
        // g_PointWorldPosition0, light 1 is g_ShadowPointWorldPosition0 and light 2 is
        // g_ShadowSpotWorldPosition0. The names for shadowed lights don't contain the plain ones,
        // as "g_" is followed by "Shadow", so the searches can't confuse them.
        std::vector<const char*> m_kHas;
        std::vector<const char*> m_kLacks;
    } akCases[] = {
        {"without a shadow manager every light is plain",
         false,
         false,
         true,
         {"g_PointWorldPosition0", "g_SpotWorldPosition0"},
         {"g_ShadowPoint", "g_ShadowSpot", "PointShadow"}},
        // The point light samples a cube map, which needs no projection.
        {"with the technique the shadowed lights take the shadow objects",
         true,
         true,
         true,
         {"g_PointWorldPosition0", "g_ShadowPointWorldPosition0", "g_ShadowSpotWorldPosition0",
          "g_ShadowSpotWorldToShadowMapMatrix0", "PointShadow", "SpotShadow", "ShadowCubeMap"},
         {"g_SpotWorldPosition0", "g_ShadowPointWorldToShadowMapMatrix"}},
        {"a manager without the technique fails the program", true, false, false, {}, {}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiShadowManager kManager;
        NiShadowTechnique kTechnique("Default", "ShadowMap", "ShadowCubeMap", "SpotShadowMap", true);
        kManager.SetActive(true);
        // Without this call the manager is active but has no technique to offer, and the pixel
        // program must then be refused.
        if (k.m_bTechnique)
            kManager.SetActiveShadowTechnique(0, &kTechnique);
        NiShadowManager::SetShadowManager(k.m_bManager ? &kManager : nullptr);
        std::string kVertex, kPixel, kErrors;
        bool bVertex = false, bPixel = false;
        Build(kM, "vs_3_0", "ps_3_0", kVertex, kPixel, kErrors, bVertex, bPixel);
        // The manager is a local of this loop pass while the pointer to it is global, so the
        // pointer is cleared before the object goes away. The line is reached even when an ASSERT
        // inside Build fails, since that leaves Build alone.
        NiShadowManager::SetShadowManager(nullptr);
        EXPECT_EQ(bPixel, k.m_bPixel) << kErrors;
        for (const char* pcText : k.m_kHas)
        {
            EXPECT_NE(kPixel.find(pcText), std::string::npos) << pcText;
        }
        for (const char* pcText : k.m_kLacks)
        {
            EXPECT_EQ(kPixel.find(pcText), std::string::npos) << pcText;
        }
    }
}

TEST_F(TreesFixture, MoreThanTwelveCoordinatesFailTheProgram)
{
    // Twelve maps on twelve transformed outputs, and an environment coordinate on top.
    TMat kM;
    // Nine maps in slots 0 to 8; the three decals set below fill slots 9 to 11.
    TreesMaps(kM,
              {TMat::BASEMAPCOUNT, TMat::DARKMAPCOUNT, TMat::DETAILMAPCOUNT, TMat::GLOWMAPCOUNT, TMat::CUSTOMMAP00COUNT,
               TMat::CUSTOMMAP01COUNT, TMat::CUSTOMMAP02COUNT, TMat::CUSTOMMAP03COUNT, TMat::CUSTOMMAP04COUNT});
    kM.Set(TMat::DECALMAPCOUNT, 3);
    // All twelve read input set 0, but a transformed coordinate needs an output of its own, so
    // they can't share one. The environment map then asks for a thirteenth.
    for (unsigned int i = 0; i < 12; i++)
        kM.SetTextureUsage(i, 0, true);
    kM.Set(TMat::ENVMAPTYPE, 1);
    std::string kVertex, kPixel, kErrors;
    // Start as true, so that an early return from Build can't be taken for the refusal this test
    // expects.
    bool bVertex = true, bPixel = true;
    Build(kM, "vs_3_0", "ps_3_0", kVertex, kPixel, kErrors, bVertex, bPixel);
    EXPECT_FALSE(bVertex);
    EXPECT_FALSE(bPixel);
    // Refused before any text was written.
    EXPECT_TRUE(kVertex.empty());
    EXPECT_TRUE(kPixel.empty());
}
