// The standard material's passes: one pass from a material descriptor, texture coordinates
// shared and transformed, and the fallbacks that split lights or move maps into an added,
// additively blended pass.
#include "engine/main/NiStandardMaterial.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SM = NiStandardMaterial;
using SMat = NiStandardMaterialDescriptor;
using SVtx = NiStandardVertexProgramDescriptor;
using SPix = NiStandardPixelProgramDescriptor;
using SPass = NiFragmentMaterial::RenderPassDescriptor;

// Reads a field through the descriptor held in the pass, using the static field info of the pixel
// program's descriptor type. The enum passed in must therefore be an SPix one; the vertex fields
// have their own reader below, even where both types use the same field name, such as
// POINTLIGHTCOUNT.
uint32_t PassPix(const SPass& kPass, SPix::Field eField)
{
    return kPass.m_kPixelDesc.GetField(SPix::GetFieldInfo(eField));
}
uint32_t PassVtx(const SPass& kPass, SVtx::Field eField)
{
    return kPass.m_kVertexDesc.GetField(SVtx::GetFieldInfo(eField));
}

// Shared state for the pass tests. The array always holds MAX_PASSES elements, while the number in
// use travels separately as a count, because the generator and the fallbacks take a raw pointer
// and write added passes into it. Elements at or beyond the count may be left over from an earlier
// call.
struct PassesFixture : ::testing::Test
{
    PassesFixture() : m_spMaterial(new NiStandardMaterial(nullptr, false)), m_kPasses(SM::MAX_PASSES) {}

    unsigned int Generate(const SMat& kM)
    {
        // Starts at a value no test expects, so a generator that succeeded without writing the
        // count would still be noticed.
        unsigned int uiCount = 99;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function returning unsigned int. A failure here is recorded and the caller goes on
        // with whatever count it gets.
        EXPECT_EQ(m_spMaterial->GenerateShaderDescArray(kM, m_kPasses.data(), SM::MAX_PASSES, uiCount), SM::RC_SUCCESS);
        return uiCount;
    }

    NiPointer<NiStandardMaterial> m_spMaterial;
    std::vector<SPass> m_kPasses;
};

// Builds a descriptor that is lit and has a normal, but no maps. APPLYMODE must not be 0 here,
// since 0 is replace mode, which discards the lights. The last argument decides whether the counts
// end up in the vertex or the pixel program.
SMat PassesLit(unsigned int uiPoints, unsigned int uiSpots, unsigned int uiDirs, bool bPerVertex)
{
    SMat kM;
    kM.Set(SMat::APPLYMODE, 1);
    kM.Set(SMat::NORMAL, 1);
    kM.Set(SMat::POINTLIGHTCOUNT, uiPoints);
    kM.Set(SMat::SPOTLIGHTCOUNT, uiSpots);
    kM.Set(SMat::DIRLIGHTCOUNT, uiDirs);
    kM.Set(SMat::PERVERTEXLIGHTING, bPerVertex ? 1 : 0);
    return kM;
}
} // namespace

TEST_F(PassesFixture, OnePassFromTheMaterialAndNoneForAnotherKind)
{
    ASSERT_EQ(Generate(SMat()), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTUVCOUNT), 0u);
    // The flag is set even with no lights at all, so it means that the pixel program has no lights
    // to do, not that the vertex program has some.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::VERTEXLIGHTSONLY), 1u);
    EXPECT_TRUE(m_kPasses[0].m_kVertexDesc.IsIdentifier(SVtx::IDENTIFIER));
    EXPECT_TRUE(m_kPasses[0].m_kPixelDesc.IsIdentifier(SPix::IDENTIFIER));
    EXPECT_TRUE(m_kPasses[0].m_bUsesRenderState);
    EXPECT_TRUE(m_kPasses[0].m_bResetObjectOffsets);

    NiMaterialDescriptor kOther;
    kOther.SetIdentifier(NiFixedString("SomethingElse"));
    // Starts non-zero so that the check below proves a rejected descriptor resets the count to 0
    // instead of leaving the caller's old value.
    unsigned int uiCount = 5;
    EXPECT_EQ(m_spMaterial->GenerateShaderDescArray(kOther, m_kPasses.data(), SM::MAX_PASSES, uiCount),
              SM::RC_INVALID_DESCRIPTOR);
    EXPECT_EQ(uiCount, 0u);
}

TEST_F(PassesFixture, LightingModesChooseWhereTheLightsGo)
{
    // Per pixel: lights, world position and normal in the pixel program.
    ASSERT_EQ(Generate(PassesLit(2, 1, 1, false)), 1u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::WORLDPOSITION), 1u);
    // The pixel program can only light with a position and normal that the vertex program hands
    // over, so this output has to be on whenever the lights sit on the pixel side.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTWORLDNBT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::VERTEXLIGHTSONLY), 0u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::APPLYAMBIENT), 1u);
    // Per vertex: lights in the vertex program.
    ASSERT_EQ(Generate(PassesLit(2, 1, 1, true)), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::VERTEXLIGHTSONLY), 1u);
    // Ambient follows the lights: with per-vertex lighting the pixel program must not apply it as
    // well.
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::APPLYAMBIENT), 0u);
    // Replace mode: no lights anywhere.
    SMat kReplace = PassesLit(2, 0, 0, true);
    kReplace.Set(SMat::APPLYMODE, 0);
    ASSERT_EQ(Generate(kReplace), 1u);
    // The counts are unsigned, so their sum is 0 only when both programs have no point lights.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::POINTLIGHTCOUNT) + PassPix(m_kPasses[0], SPix::POINTLIGHTCOUNT), 0u);
}

TEST_F(PassesFixture, SharedAndTransformedCoordinates)
{
    // Base on set 1, dark on set 0 transformed, detail on set 1.
    SMat kM;
    kM.Set(SMat::BASEMAPCOUNT, 1);
    kM.Set(SMat::DARKMAPCOUNT, 1);
    kM.Set(SMat::DETAILMAPCOUNT, 1);
    // The arguments are the map's slot, its UV set and whether the set is transformed. Slots
    // number the maps that are present, here base 0, dark 1 and detail 2.
    kM.SetTextureUsage(0, 1, false);
    kM.SetTextureUsage(1, 0, true);
    kM.SetTextureUsage(2, 1, false);
    ASSERT_EQ(Generate(kM), 1u);
    // Three maps need only two outputs, because an output is shared by maps with the same set and
    // the same transform choice. Output 0 carries set 1 as it is, for base and detail; output 1
    // carries set 0 transformed, for dark. The maps in slots 0, 1 and 2 therefore read outputs 0,
    // 1 and 0.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::UVSET00), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::UVSET00TEXOUTPUT), 0u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::UVSET01), 0u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::UVSET01TEXOUTPUT), 1u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::UVSETFORMAP00), 0u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::UVSETFORMAP01), 1u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::UVSETFORMAP02), 0u);
}

TEST(StandardMaterialMapSlots, KindsCountThePresentMapsBeforeThem)
{
    SPix kX;
    kX.Set(SPix::BASEMAPCOUNT, 1);
    kX.Set(SPix::GLOWMAPCOUNT, 1);
    kX.Set(SPix::DECALMAPCOUNT, 2);
    const struct
    {
        unsigned int uiKind;
        int iSlot;
    } akCases[] = {{0, -1}, {1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {14, 3}, {15, 3}, {16, -1}};
    for (const auto& c : akCases)
        EXPECT_EQ(SM::GetMapSlotForKind(kX, c.uiKind), c.iSlot) << c.uiKind;
}

TEST_F(PassesFixture, SplitPerPixelLightsHalvesByKindWithOffsets)
{
    unsigned int uiCount = Generate(PassesLit(3, 2, 1, false));
    unsigned int uiData = 0;
    // The material descriptor passed in is a default one without lights, yet the split works, so
    // the lights to divide are read from the pass in the array and not from the material.
    ASSERT_TRUE(
        SM::SplitPerPixelLights(SMat(), SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    ASSERT_EQ(uiCount, 2u);
    const SPass& kFirst = m_kPasses[0];
    const SPass& kAdded = m_kPasses[1];
    // Six lights become three and three. Of the 3 points the odd one stays, 2 against 1; the 2
    // spots divide evenly; the single directional moves. Rounding every kind the same way would
    // give 4 against 2.
    EXPECT_EQ(PassPix(kFirst, SPix::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(PassPix(kFirst, SPix::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassPix(kFirst, SPix::DIRLIGHTCOUNT), 0u);
    EXPECT_EQ(PassPix(kAdded, SPix::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassPix(kAdded, SPix::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassPix(kAdded, SPix::DIRLIGHTCOUNT), 1u);
    // Ambient and emissive stay with the first pass alone. The added pass is summed onto it, so
    // applying them again would count them twice.
    EXPECT_EQ(PassPix(kAdded, SPix::APPLYAMBIENT), 0u);
    EXPECT_EQ(PassPix(kAdded, SPix::APPLYEMISSIVE), 0u);
    EXPECT_EQ(PassPix(kFirst, SPix::APPLYAMBIENT), 1u);
    ASSERT_EQ(kAdded.m_kObjectOffsets.size(), 3u);
    // The last column, 0, 1 and 2, equals the numbers of directional, spot and point lights the
    // first pass keeps. The added pass thus starts at the first light of each kind that the first
    // pass does not draw.
    const uint32_t auiExpected[3][3] = {{1, 3, 0}, {1, 4, 1}, {1, 2, 2}};
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(kAdded.m_kObjectOffsets[i].m_uiProgramType, auiExpected[i][0]) << i;
        EXPECT_EQ(kAdded.m_kObjectOffsets[i].m_uiObjectType, auiExpected[i][1]) << i;
        EXPECT_EQ(kAdded.m_kObjectOffsets[i].m_uiOffset, auiExpected[i][2]) << i;
    }
    // A reset would send the added pass back to light 0 and cancel the offsets just checked.
    EXPECT_FALSE(kAdded.m_bResetObjectOffsets);
    // The source blend factor is taken over from the pass before, while the destination factor is
    // the added pass's own, which is what lets it add to the colour already drawn.
    EXPECT_TRUE(kAdded.m_bAlphaOverride && kAdded.m_bAlphaBlend && kAdded.m_bUsePreviousSrcBlendMode);
    EXPECT_FALSE(kAdded.m_bUsePreviousDestBlendMode);
    EXPECT_EQ(kAdded.m_uiSrcBlendMode, 0u);
    EXPECT_EQ(kAdded.m_uiDestBlendMode, 0u);
}

TEST_F(PassesFixture, RepeatedSplitsAddressEveryLightOnce)
{
    // Eight point lights, split as the fallbacks split them on a device whose programs fit one
    // light beside the first pass's ambient, emissive and maps and two in an added pass: the
    // first failing pass each time, so the first pass is split again while added passes follow
    // it. Each light belongs to exactly one pass.
    const struct
    {
        const char* pcName;
        bool bPerVertex;
        decltype(&SM::SplitPerPixelLights) pfnSplit;
        SM::ReturnCode eCode;
    } akCases[] = {
        {"per pixel", false, &SM::SplitPerPixelLights, SM::RC_NO_PIXEL_PROGRAM},
        {"per vertex", true, &SM::SplitPerVertexLights, SM::RC_NO_VERTEX_PROGRAM},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        unsigned int uiCount = Generate(PassesLit(8, 0, 0, c.bPerVertex));
        const auto kLights = [&](const SPass& kPass) {
            return c.bPerVertex ? PassVtx(kPass, SVtx::POINTLIGHTCOUNT) : PassPix(kPass, SPix::POINTLIGHTCOUNT);
        };
        unsigned int uiData = 0;
        // Each round splits the first pass over its limit and then scans again from pass 0. By
        // halving, the first pass goes 8 to 4, 2 and 1, shedding passes of 4, 2 and 1; the 4 then
        // becomes 2 and 2. That makes 1+1+2+2+2 = 8 lights in five passes.
        for (bool bSplit = true; bSplit;)
        {
            bSplit = false;
            for (unsigned int i = 0; i < uiCount && !bSplit; i++)
                if (kLights(m_kPasses[i]) > (i == 0 ? 1u : 2u))
                {
                    // This has to be a fatal assertion. If a refused split were only recorded, the
                    // same pass would stay over its limit and the outer loop would never end.
                    ASSERT_TRUE(c.pfnSplit(SMat(), c.eCode, i, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
                    bSplit = true;
                }
        }
        ASSERT_EQ(uiCount, 5u);
        // Counts how often each light is drawn. A gap between passes leaves a 0 and an overlap
        // gives a 2, so only a vector of ones passes.
        std::vector<unsigned int> kDrawn(8, 0);
        // Lives outside the loop because a pass with neither offsets nor a reset goes on from the
        // offset of the pass before it.
        unsigned int uiFirst = 0;
        for (unsigned int i = 0; i < uiCount; i++)
        {
            // A pass addresses the lights from its offset on, or from the offset it carries over.
            for (const auto& kOffset : m_kPasses[i].m_kObjectOffsets)
                uiFirst = kOffset.m_uiOffset;
            // Checked after the offsets, so a reset wins over them.
            if (m_kPasses[i].m_bResetObjectOffsets)
                uiFirst = 0;
            for (unsigned int j = 0; j < kLights(m_kPasses[i]); j++)
                if (uiFirst + j < 8)
                    kDrawn[uiFirst + j]++;
        }
        EXPECT_EQ(kDrawn, std::vector<unsigned int>(8, 1));
    }
}

TEST_F(PassesFixture, SplitsGiveUpWhereNothingCanMove)
{
    // The cases separate the conditions for a split: something to move, a pixel program failure,
    // lights on the pixel side and room for another pass. Only the first case meets them all: its
    // light leaves and the first pass keeps the ambient.
    const struct
    {
        const char* pcName;
        SMat kM;
        SM::ReturnCode eCode;
        unsigned int uiPassesBefore;
        bool bExpected;
    } akCases[] = {
        {"one light with ambient moves whole", PassesLit(1, 0, 0, false), SM::RC_NO_PIXEL_PROGRAM, 1, true},
        {"no lights", PassesLit(0, 0, 0, false), SM::RC_NO_PIXEL_PROGRAM, 1, false},
        {"vertex failure", PassesLit(2, 0, 0, false), SM::RC_NO_VERTEX_PROGRAM, 1, false},
        {"per-vertex lighting", PassesLit(2, 0, 0, true), SM::RC_NO_PIXEL_PROGRAM, 1, false},
        {"nine passes made", PassesLit(2, 0, 0, false), SM::RC_NO_PIXEL_PROGRAM, 9, false},
    };
    for (const auto& c : akCases)
    {
        unsigned int uiCount = Generate(c.kM);
        // Fills the array with copies of the generated pass to imitate earlier splits. Nine passes
        // use index 8, so MAX_PASSES must be at least 9.
        for (unsigned int i = 1; i < c.uiPassesBefore; i++)
            m_kPasses[i] = m_kPasses[0];
        uiCount = c.uiPassesBefore;
        unsigned int uiData = 0;
        EXPECT_EQ(SM::SplitPerPixelLights(c.kM, c.eCode, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData),
                  c.bExpected)
            << c.pcName;
        // A refused split must also leave the count as it was.
        EXPECT_EQ(uiCount, c.uiPassesBefore + (c.bExpected ? 1 : 0)) << c.pcName;
    }
    // A single light without ambient has nothing to gain from a split.
    unsigned int uiCount = Generate(PassesLit(1, 0, 0, false));
    SPix kX;
    // Copies the descriptor's first four words into the typed one so that a single field can be
    // changed by name, then stores it back. Everything else in those words stays as generated.
    for (unsigned int w = 0; w < 4; w++)
        kX.SetWord(w, m_kPasses[0].m_kPixelDesc.GetWord(w));
    kX.Set(SPix::APPLYAMBIENT, 0);
    m_kPasses[0].m_kPixelDesc = kX;
    unsigned int uiData = 0;
    EXPECT_FALSE(
        SM::SplitPerPixelLights(SMat(), SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
}

TEST_F(PassesFixture, SplitPerVertexLightsTakesSpotsThenPointsThenDirectionals)
{
    unsigned int uiCount = Generate(PassesLit(2, 1, 2, true));
    unsigned int uiData = 0;
    ASSERT_TRUE(SM::SplitPerVertexLights(SMat(), SM::RC_NO_VERTEX_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount,
                                         uiData));
    // Five lights: three move, one spot, one point, one directional.
    EXPECT_EQ(PassVtx(m_kPasses[1], SVtx::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[1], SVtx::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[1], SVtx::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::DIRLIGHTCOUNT), 1u);
    ASSERT_EQ(m_kPasses[1].m_kObjectOffsets.size(), 3u);
    // Program type 0 here, where the per-pixel split records 1: the offsets apply to the program
    // that does the lighting.
    EXPECT_EQ(m_kPasses[1].m_kObjectOffsets[0].m_uiProgramType, 0u);
    EXPECT_EQ(m_kPasses[1].m_kObjectOffsets[0].m_uiObjectType, 3u);
    EXPECT_EQ(m_kPasses[1].m_kObjectOffsets[0].m_uiOffset, 1u);
    // A pixel failure is not this fallback's.
    uiCount = Generate(PassesLit(2, 1, 2, true));
    EXPECT_FALSE(SM::SplitPerVertexLights(SMat(), SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount,
                                          uiData));
}

TEST_F(PassesFixture, ShadowAndParallaxDrops)
{
    SMat kM = PassesLit(2, 0, 0, false);
    kM.Set(SMat::SHADOWMAPFORLIGHT, 2);
    unsigned int uiCount = Generate(kM);
    unsigned int uiData = 0;
    EXPECT_FALSE(
        SM::DropShadowMaps(kM, SM::RC_NO_VERTEX_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_TRUE(SM::DropShadowMaps(kM, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::SHADOWMAPFORLIGHT), 0u);
    // With the shadow maps gone the fallback reports that it changed nothing, so retrying it
    // cannot go on forever.
    EXPECT_FALSE(SM::DropShadowMaps(kM, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));

    // Parallax and base on sets 0 and 1 of a per-vertex-lit pass without a normal map.
    SMat kP = PassesLit(1, 0, 0, true);
    kP.Set(SMat::PARALLAXMAPCOUNT, 1);
    kP.Set(SMat::BASEMAPCOUNT, 1);
    kP.SetTextureUsage(0, 0, false);
    kP.SetTextureUsage(1, 1, false);
    uiCount = Generate(kP);
    // Lighting is per vertex and there is no normal map, so the parallax map is the only reason
    // for this output. That is why dropping the map must also clear it, along with the tangent
    // view and the pixel program's matching input.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTWORLDNBT), 1u);
    ASSERT_TRUE(SM::DropParallaxMap(kP, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::PARALLAXMAPCOUNT), 0u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTTANGENTVIEW), 0u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTWORLDNBT), 0u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::WORLDNBT), 0u);
    // The base map is now slot 0, reading set 1 through output 0.
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::OUTPUTUVCOUNT), 1u);
    EXPECT_EQ(PassVtx(m_kPasses[0], SVtx::UVSET00), 1u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::UVSETFORMAP00), 0u);

    // The combined fallback drops shadows first, then the parallax map, then splits.
    SMat kC = kP;
    kC.Set(SMat::PERVERTEXLIGHTING, 0);
    kC.Set(SMat::SHADOWMAPFORLIGHT, 1);
    uiCount = Generate(kC);
    // The combined fallback keeps its progress in this value between calls: 0 at the start, 1 once
    // the shadows are dropped, 2 once the parallax map is. It must start at 0 for a new run and be
    // passed back unchanged, or steps would be skipped or repeated.
    uiData = 0;
    ASSERT_TRUE(SM::DropShadowMapsAndParallaxMapThenSplitPerPixelLights(
        kC, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_EQ(uiData, 1u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::PARALLAXMAPCOUNT), 1u);
    ASSERT_TRUE(SM::DropShadowMapsAndParallaxMapThenSplitPerPixelLights(
        kC, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_EQ(uiData, 2u);
    EXPECT_EQ(PassPix(m_kPasses[0], SPix::PARALLAXMAPCOUNT), 0u);
    // The two drops simplify the pass in place; only a split adds one.
    EXPECT_EQ(uiCount, 1u);
    // One light with ambient moves whole into the added pass.
    EXPECT_TRUE(SM::DropShadowMapsAndParallaxMapThenSplitPerPixelLights(
        kC, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES, uiCount, uiData));
    EXPECT_EQ(uiCount, 2u);
}

TEST_F(PassesFixture, EnvironmentAndGlowMoveToAnAddedPass)
{
    // Base, dark, detail and glow maps on set 0 with a world-parallel environment map.
    for (bool bPerVertex : {false, true})
    {
        // No texture usage is set, so the maps keep the default of set 0, untransformed.
        SMat kM = PassesLit(1, 0, 0, bPerVertex);
        for (SMat::Field eField : {SMat::BASEMAPCOUNT, SMat::DARKMAPCOUNT, SMat::DETAILMAPCOUNT, SMat::GLOWMAPCOUNT})
            kM.Set(eField, 1);
        kM.Set(SMat::ENVMAPTYPE, 1);
        kM.Set(SMat::PROJLIGHTMAPCOUNT, 1);
        unsigned int uiCount = Generate(kM);
        unsigned int uiData = 0;
        ASSERT_TRUE(SM::MoveEnvironmentAndGlowToPass(kM, SM::RC_NO_PIXEL_PROGRAM, 0, m_kPasses.data(), SM::MAX_PASSES,
                                                     uiCount, uiData));
        ASSERT_EQ(uiCount, 2u);
        const SPass& kFirst = m_kPasses[0];
        const SPass& kAdded = m_kPasses[1];
        EXPECT_EQ(PassPix(kFirst, SPix::BASEMAPCOUNT) + PassPix(kFirst, SPix::DARKMAPCOUNT) +
                      PassPix(kFirst, SPix::DETAILMAPCOUNT),
                  3u);
        EXPECT_EQ(PassPix(kFirst, SPix::GLOWMAPCOUNT), 0u);
        EXPECT_EQ(PassPix(kFirst, SPix::ENVMAPTYPE), 0u);
        EXPECT_EQ(PassVtx(kFirst, SVtx::ENVMAPTYPE), 0u);
        // The added pass still samples the base map, but for its alpha only; its colour, like the
        // dark and detail maps, stays in the first pass and must not be added twice.
        EXPECT_EQ(PassPix(kAdded, SPix::BASEMAPALPHAONLY), 1u);
        EXPECT_EQ(PassPix(kAdded, SPix::GLOWMAPCOUNT), 1u);
        EXPECT_EQ(PassPix(kAdded, SPix::ENVMAPTYPE), 1u);
        EXPECT_EQ(PassPix(kAdded, SPix::DARKMAPCOUNT) + PassPix(kAdded, SPix::DETAILMAPCOUNT), 0u);
        EXPECT_EQ(PassPix(kAdded, SPix::PROJLIGHTMAPCOUNT) + PassVtx(kAdded, SVtx::PROJLIGHTMAPCOUNT), 0u);
        EXPECT_EQ(PassPix(kAdded, SPix::APPLYAMBIENT) + PassPix(kAdded, SPix::APPLYEMISSIVE), 0u);
        EXPECT_EQ(PassPix(kAdded, SPix::POINTLIGHTCOUNT), 0u);
        // Per vertex or per pixel, the added pass lights nothing again.
        EXPECT_EQ(PassVtx(kAdded, SVtx::POINTLIGHTCOUNT), 0u) << bPerVertex;
        // With both flags set the added pass would count as lit per vertex, so the two must not be
        // on together.
        EXPECT_EQ(PassVtx(kAdded, SVtx::VERTEXLIGHTSONLY) && PassPix(kAdded, SPix::PERVERTEXLIGHTING), false)
            << bPerVertex;
        EXPECT_TRUE(kAdded.m_bAlphaBlend);
        // Base and glow of the added pass share set 0's one output.
        EXPECT_EQ(PassVtx(kAdded, SVtx::OUTPUTUVCOUNT), 1u);
        // Glow is the added pass's second map, slot 1, and reads output 0 just as the base map in
        // slot 0 does.
        EXPECT_EQ(PassPix(kAdded, SPix::UVSETFORMAP01), 0u);
    }
}

TEST(StandardMaterialFallbacks, AddDefaultFallbacksInstallsTheNineInOrder)
{
    NiPointer<NiStandardMaterial> spMaterial = new NiStandardMaterial(nullptr, false);
    spMaterial->AddDefaultFallbacks();
    // The order is part of what is checked, as entries are compared by index. Each combined
    // fallback stands after the single steps it is made of, so the simpler changes come earlier in
    // the list.
    const NiFragmentMaterial::SHADERFALLBACKFUNC apfnExpected[] = {
        &SM::SplitPerPixelLights,
        &SM::DropShadowMaps,
        &SM::DropShadowMapsThenSplitPerPixelLights,
        &SM::SplitPerVertexLights,
        &SM::MoveEnvironmentAndGlowToPass,
        &SM::DropShadowMapsThenMoveEnvironmentAndGlowToPass,
        &SM::DropParallaxMap,
        &SM::DropParallaxMapThenSplitPerPixelLights,
        &SM::DropShadowMapsAndParallaxMapThenSplitPerPixelLights};
    // Fatal, because the loop below reads nine entries by index.
    ASSERT_EQ(spMaterial->GetFallbackFuncCount(), 9u);
    for (unsigned int i = 0; i < 9; i++)
        EXPECT_EQ(spMaterial->GetFallbackFunc(i), apfnExpected[i]) << i;
}
