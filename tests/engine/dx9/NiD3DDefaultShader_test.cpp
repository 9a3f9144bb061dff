// The fixed-function default shader: the passes and stages it builds for combinations of the
// texturing property's maps, the alpha and fog properties and the texture effects, and the
// renderer's use of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTextureTransform.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTransform.h"

namespace
{

// Map bits of a case.
enum : unsigned
{
    // Powers of two, so that a case can join its maps with | and the test can pick them out with
    // &: BASE | DARK | GLOW is 1 + 2 + 8 = 11. Another map needs the next free bit, 32.
    BASE = 1,
    DARK = 2,
    DETAIL = 4,
    GLOW = 8,
    DECAL = 16
};

// One row of the table: the inputs from which the test builds its properties and device limits,
// and the passes it then expects from Describe. Rows are filled by position, so a new field in the
// middle shifts the values in the rows below.
struct DefaultShaderCase
{
    // Becomes the end of the test's name through the generator given to INSTANTIATE_TEST_SUITE_P,
    // so it has to be unique in the table and free of spaces and punctuation.
    const char* name;
    unsigned maps;
    NiTexturingProperty::ApplyMode apply;
    bool srcAlphaBlend; // blending with ALPHA_SRCALPHA / ALPHA_INVSRCALPHA
    bool fog;
    // Count of projected lights with their clipping plane switched on. Two of them over a base map
    // give three passes: one for each light and a last one that multiplies the base map in.
    unsigned clippedLights;
    // Limit on simultaneous textures given to NiD3DPass. Lowering it is what splits a combination:
    // base and glow share a pass at 4 but take two passes at 1. The blend stage limit stays at 8
    // in these cases.
    unsigned maxTextures;
    // Per pass: its stages as "colour op/alpha op", then the frame-buffer blend "src,dest"
    // (empty for the first pass or no blending states).
    std::vector<std::string> expected;
};

// GoogleTest prints a failing parameter with this operator; without it the struct would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const DefaultShaderCase& c)
{
    return os << c.name;
}

// Fixture with a one-stream geometry buffer and an empty property state, enough for the shader to
// build its passes without real geometry. TEST_P runs it once for each table row, while the TEST_F
// tests in this file use the same fixture without a parameter.
class DefaultShader : public DX9TestRenderer, public testing::WithParamInterface<DefaultShaderCase>
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // The member's own address serves as a buffer pointer that is not null, so that the chip
        // and the stream look filled.
        m_kVB = reinterpret_cast<IDirect3DVertexBuffer9*>(&m_kVB); // never dereferenced
        m_kChip.m_pkVB = m_kVB;
        m_kBuffer.SetStreamCount(1);
        m_kBuffer.SetVBChip(0, &m_kChip);
        // Puts the value 2 into the layout's texture set field and leaves the other bits zero.
        m_kBuffer.SetLayout(2u << NiGeometryBufferData::TEXTURE_SET_SHIFT);
    }
    void TearDown() override
    {
        // The chip is a member of the fixture and not a heap object, so the buffer gives up its
        // pointer while both still exist.
        m_kBuffer.ClearChips();
        if (renderer)
        {
            NiD3DPass::SetMaxSimultaneousTextures(m_uiSavedTextures);
            NiD3DPass::SetMaxTextureBlendStages(m_uiSavedStages);
        }
        DX9TestRenderer::TearDown();
    }
    // Makes the renderer first and changes the limits only if that worked; on false the caller's
    // ASSERT_TRUE ends the test before a shader is built.
    bool MakeWithLimits(unsigned uiTextures, unsigned uiStages = 8)
    {
        if (!Make())
            return false;
        // The limits are static in NiD3DPass and so outlast the test and its renderer. They are
        // read before the two setters overwrite them, and TearDown writes the old values back.
        m_uiSavedTextures = NiD3DPass::GetMaxSimultaneousTextures();
        m_uiSavedStages = NiD3DPass::GetMaxTextureBlendStages();
        NiD3DPass::SetMaxSimultaneousTextures(uiTextures);
        NiD3DPass::SetMaxTextureBlendStages(uiStages);
        return true;
    }
    // A new one-texel texture for each call, so two maps of a property do not share one. The texel
    // is left unset, since the tests look at states and not at drawn pixels.
    static NiTexture* Texture() { return NiSourceTexture::Create(new NiPixelData(1, 1, NiPixelFormat::RGBA32)); }
    NiTexturingProperty::Map* NewMap(unsigned uiSet = 0) { return new NiTexturingProperty::Map(Texture(), uiSet); }
    // Runs only the pass-building step, with the fixture's buffer, state, transform and bound. The
    // result is 0 on success and unsigned -1 when the input is refused.
    unsigned Build(NiD3DDefaultShader* pkShader, const NiDynamicEffectState* pkEffects = nullptr)
    {
        return pkShader->UpdatePipeline(nullptr, nullptr, &m_kBuffer, m_spState, pkEffects, m_kWorld, m_kBound);
    }
    // Reads a state from the stage's own group and not from the device. A state that the group
    // lacks gives 0xFFFFFFFF, because 0 is a real value here: D3DTTFF_DISABLE is 0.
    static unsigned StageState(NiD3DTextureStage* pkStage, unsigned uiState)
    {
        unsigned uiValue = 0;
        bool bSave = false;
        return pkStage->GetStageGroup()->GetStageState(uiState, uiValue, bSave) ? uiValue : 0xFFFFFFFF;
    }
    // Turns the passes into one line of text that can be compared in a single check. A pass with
    // one stage of SELECTARG1 and SELECTARG2, blended ONE and ONE, reads "[2/3 2,2]"; a second
    // stage of MODULATE twice would add " 4/4" before the blend.
    static std::string Describe(NiD3DShader* pkShader)
    {
        std::string out;
        for (unsigned p = 0; p < pkShader->GetPassCount(); p++)
        {
            NiD3DPass* pkPass = pkShader->GetPass(p);
            out += "[";
            for (unsigned s = 0; s < pkPass->GetStageCount(); s++)
            {
                NiD3DTextureStage* pkStage = pkPass->GetStage(s);
                out += (s ? " " : "") + std::to_string(StageState(pkStage, D3DTSS_COLOROP)) + "/" +
                       std::to_string(StageState(pkStage, D3DTSS_ALPHAOP));
            }
            unsigned uiSrc = 0, uiDest = 0;
            bool bSave = false;
            // The blend is written only if the pass has a render state group that holds both
            // factors. The && chain stops at the first one missing, so a pass with half a blend
            // reads like one with none.
            if (pkPass->GetRenderStateGroup() &&
                pkPass->GetRenderStateGroup()->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSave) &&
                pkPass->GetRenderStateGroup()->GetRenderState(D3DRS_DESTBLEND, uiDest, bSave))
                out += " " + std::to_string(uiSrc) + "," + std::to_string(uiDest);
            out += "]";
        }
        return out;
    }

    IDirect3DVertexBuffer9* m_kVB = nullptr;
    NiVBChip m_kChip;
    NiGeometryBufferData m_kBuffer;
    NiPropertyStatePtr m_spState = new NiPropertyState;
    NiTransform m_kWorld;
    NiBound m_kBound;
    unsigned m_uiSavedTextures = 0;
    unsigned m_uiSavedStages = 0;
};

// Operation numbers: 2 SELECTARG1, 3 SELECTARG2, 4 MODULATE, 5 MODULATE2X, 7 ADD,
// 13 BLENDTEXTUREALPHA. Blends: 1 ZERO, 2 ONE, 3 SRCCOLOR, 5 SRCALPHA, 6 INVSRCALPHA.
const DefaultShaderCase kDefaultShaderCases[] = {
    {"BaseModulate", BASE, NiTexturingProperty::APPLY_MODULATE, false, false, 0, 4, {"[4/4]"}},
    {"BaseReplace", BASE, NiTexturingProperty::APPLY_REPLACE, false, false, 0, 4, {"[2/2]"}},
    {"NoMapsModulate", 0, NiTexturingProperty::APPLY_MODULATE, false, false, 0, 4, {"[2/2]"}},
    {"BaseAndDarkOnTwoTextures", BASE | DARK, NiTexturingProperty::APPLY_MODULATE, false, false, 0, 2, {"[4/3 4/2]"}},
    {"BaseAndDetail", BASE | DETAIL, NiTexturingProperty::APPLY_MODULATE, false, false, 0, 4, {"[4/4 5/3]"}},
    {"BaseAndGlowAddInOnePass", BASE | GLOW, NiTexturingProperty::APPLY_MODULATE, false, false, 0, 4, {"[4/4 7/3]"}},
    {"GlowOnOneTextureTakesAnAddingPass",
     BASE | GLOW,
     NiTexturingProperty::APPLY_MODULATE,
     false,
     false,
     0,
     1,
     {"[4/4][2/3 2,2]"}},
    {"DecalModulateBlendsByAlpha",
     BASE | DECAL,
     NiTexturingProperty::APPLY_MODULATE,
     false,
     false,
     0,
     4,
     {"[4/4][4/4 5,6]"}},
    {"DecalReplaceJoinsTheFirstPass",
     BASE | DECAL,
     NiTexturingProperty::APPLY_REPLACE,
     false,
     false,
     0,
     4,
     {"[2/2 13/3]"}},
    {"TwoPassesWithFogAddAFogPass",
     BASE | GLOW,
     NiTexturingProperty::APPLY_MODULATE,
     false,
     true,
     0,
     1,
     {"[4/4][2/3 2,2][2/2 5,2]"}},
    {"OnePassWithFogAddsNone", BASE, NiTexturingProperty::APPLY_MODULATE, false, true, 0, 4, {"[4/4]"}},
    {"TwoClippedLightsTakeAPassEach",
     BASE,
     NiTexturingProperty::APPLY_MODULATE,
     false,
     false,
     2,
     4,
     {"[2/3 4/3]", "[2/3 4/3 2,2]", "[4/4 1,3]"}},
    // Holding a unit back for the base map's alpha would leave a one-unit device none: every
    // pass would place nothing (the light map and the base colour were lost). It draws the
    // light map times the vertex colour, then multiplies by the base map.
    {"AlphaBlendedLightMapOnOneTexture",
     BASE | DARK,
     NiTexturingProperty::APPLY_MODULATE,
     true,
     false,
     0,
     1,
     {"[4/3]", "[2/2 1,3]"}},
    // With two units the additive glow pass takes the alpha property's source factor and ends
    // with the base map's alpha, so transparent parts stay unlit.
    {"AlphaBlendedGlowPassEndsWithTheBaseAlpha",
     BASE | DARK | GLOW,
     NiTexturingProperty::APPLY_MODULATE,
     true,
     false,
     0,
     2,
     {"[4/3 4/4]", "[2/3 3/4 5,2]"}},
};

// Builds the property state that a row describes, lets the shader make its passes and compares
// their text. In the row with two clipped lights, the last pass blends "1,3", ZERO and SRCCOLOR:
// the light gathered in the frame buffer is multiplied by the base map's colour.
TEST_P(DefaultShader, PropertyCombinationsGiveTheirPassesAndStages)
{
    const DefaultShaderCase& c = GetParam();
    ASSERT_TRUE(MakeWithLimits(c.maxTextures));
    NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
    ASSERT_TRUE(spShader->Initialize());

    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetApplyMode(c.apply);
    // The base map has a setter of its own, the others go in by index. With no bit set the
    // property stays without maps, and the row NoMapsModulate expects one stage that just selects
    // its first argument, "[2/2]".
    if (c.maps & BASE)
        spTexturing->SetBaseMap(NewMap());
    if (c.maps & DARK)
        spTexturing->SetMap(NiTexturingProperty::DARK_INDEX, NewMap());
    if (c.maps & DETAIL)
        spTexturing->SetMap(NiTexturingProperty::DETAIL_INDEX, NewMap());
    if (c.maps & GLOW)
        spTexturing->SetMap(NiTexturingProperty::GLOW_INDEX, NewMap());
    if (c.maps & DECAL)
        spTexturing->SetMap(NiTexturingProperty::DECAL_BASE, NewMap());
    m_spState->SetProperty(spTexturing);
    // These are the factors 5 and 6 of the table. The source factor can return in a later pass:
    // the glow pass of the last row blends "5,2", SRCALPHA from this property with ONE to add.
    if (c.srcAlphaBlend)
    {
        NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(true);
        spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        m_spState->SetProperty(spAlpha);
    }
    // Fog costs a pass only when there is more than one already: base and glow on one texture get
    // a third pass "[2/2 5,2]", while a base map alone stays at "[4/4]".
    if (c.fog)
    {
        NiFogPropertyPtr spFog = new NiFogProperty;
        spFog->SetFog(true);
        m_spState->SetProperty(spFog);
    }
    // On the heap: the shader holds the state it sorted.
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
    NiDynamicEffectState& kEffects = *spEffects;
    // Holds a reference to each light to the end of the test, so that their lifetime does not hang
    // on what the effect state keeps.
    std::vector<NiTextureEffectPtr> kLights;
    for (unsigned i = 0; i < c.clippedLights; i++)
    {
        NiTextureEffectPtr spLight = new NiTextureEffect;
        spLight->SetEffectTexture(Texture());
        spLight->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
        // Puts the light among those counted as CLIPPED_PROJ_LIGHTS, which the check after the
        // build compares with the row's number.
        spLight->SetClippingPlaneEnable(true);
        kEffects.AddEffect(spLight);
        kLights.push_back(spLight);
    }

    EXPECT_EQ(Build(spShader, &kEffects), 0u);
    std::string expected;
    // Describe puts nothing between passes, so the strings are joined the same way. Whether a row
    // writes its passes as one string or several makes no difference.
    for (const std::string& pass : c.expected)
        expected += pass;
    EXPECT_EQ(Describe(spShader), expected);
    EXPECT_EQ(spShader->GetEffectCount(NiD3DDefaultShader::CLIPPED_PROJ_LIGHTS), c.clippedLights);

    // Building again for the same inputs gives the same passes, not more.
    EXPECT_EQ(Build(spShader, &kEffects), 0u);
    EXPECT_EQ(Describe(spShader), expected);
    // Locals are destroyed in reverse order, so the shader, declared first, would outlive the
    // properties, effects and lights. Clearing the pointer gives up the test's reference while
    // they still exist.
    spShader = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Combinations, DefaultShader, testing::ValuesIn(kDefaultShaderCases),
                         [](const testing::TestParamInfo<DefaultShaderCase>& i) { return std::string(i.param.name); });

// A map's texture transform becomes its stage's own matrix for two coordinates: the texture
// matrix's rows in the first two columns, its translation in the third row; a map without one
// leaves the transform off.
TEST_F(DefaultShader, MapTextureTransformsBecomeStageMatrices)
{
    // Four textures leave room for both maps in one pass, so the base map is stage 0 and the
    // detail map stage 1.
    ASSERT_TRUE(MakeWithLimits(4));
    NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
    ASSERT_TRUE(spShader->Initialize());
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    // Default values: (u, v) to (u, 1 - v).
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(Texture(), 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_BILERP, new NiTextureTransform));
    spTexturing->SetMap(NiTexturingProperty::DETAIL_INDEX, NewMap());
    m_spState->SetProperty(spTexturing);
    EXPECT_EQ(Build(spShader), 0u);
    // An ASSERT, because the stages are fetched by index and used right after; with fewer of them
    // the test must stop here.
    ASSERT_EQ(Describe(spShader), "[4/4 5/3]");
    NiD3DTextureStage* pkBase = spShader->GetPass(0)->GetStage(0);
    EXPECT_TRUE(pkBase->IsTextureTransformEnabled());
    EXPECT_EQ(StageState(pkBase, D3DTSS_TEXTURETRANSFORMFLAGS), unsigned(D3DTTFF_COUNT2));
    const D3DMATRIX& m = pkBase->GetTextureTransformation();
    // Direct3D multiplies a row vector and extends two coordinates to (u, v, 1, 0), which is why
    // the translation sits in the third row. From this matrix u' = u and v' = -v + 1, so (0.25,
    // 0.25) goes to (0.25, 0.75).
    const float expected[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
    NiD3DTextureStage* pkDetail = spShader->GetPass(0)->GetStage(1);
    EXPECT_FALSE(pkDetail->IsTextureTransformEnabled());
    // The flag has to be stored as disabled and not merely be absent, since StageState would
    // return 0xFFFFFFFF for a missing one.
    EXPECT_EQ(StageState(pkDetail, D3DTSS_TEXTURETRANSFORMFLAGS), unsigned(D3DTTFF_DISABLE));
}

// Three inputs are refused in turn: no buffer, a buffer without streams and no property state.
// None leaves a pass behind, and the same shader then builds normally, so a refusal does not spoil
// it.
TEST_F(DefaultShader, BadInputBuildsNothing)
{
    ASSERT_TRUE(MakeWithLimits(4));
    NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
    ASSERT_TRUE(spShader->Initialize());
    NiGeometryBufferData kNoStreams;
    const unsigned kBad = static_cast<unsigned>(-1);
    EXPECT_EQ(spShader->UpdatePipeline(nullptr, nullptr, nullptr, m_spState, nullptr, m_kWorld, m_kBound), kBad);
    EXPECT_EQ(spShader->UpdatePipeline(nullptr, nullptr, &kNoStreams, m_spState, nullptr, m_kWorld, m_kBound), kBad);
    EXPECT_EQ(spShader->UpdatePipeline(nullptr, nullptr, &m_kBuffer, nullptr, nullptr, m_kWorld, m_kBound), kBad);
    EXPECT_EQ(spShader->GetPassCount(), 0u);
    EXPECT_EQ(Build(spShader), 0u);
    EXPECT_EQ(spShader->GetPassCount(), 1u);
}

TEST_F(DefaultShader, TheRendererDrawsTheDefaultMaterialWithIt)
{
    ASSERT_TRUE(Make());
    // The cast gives null for a shader of another class, which the next check turns into a failure
    // before the pointer is used.
    NiD3DDefaultShader* pkShader = dynamic_cast<NiD3DDefaultShader*>(renderer->GetDefaultShader());
    ASSERT_NE(pkShader, nullptr);
    EXPECT_TRUE(pkShader->IsInitialized());
    EXPECT_TRUE(pkShader->IsDefaultImplementation());
    EXPECT_STREQ(static_cast<const char*>(pkShader->GetName()), "Default Shader From Duvividi 2.1");
}

// Draws the same thing twice and looks at the device calls of the second draw alone. The first
// draw has already put the values in place, so repeating them must reach the device with no state
// call.
TEST_F(DefaultShader, ARepeatedDrawSetsNoState)
{
    ASSERT_TRUE(MakeWithLimits(4));
    NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
    ASSERT_TRUE(spShader->Initialize());
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(NewMap());
    m_spState->SetProperty(spTexturing);
    // The order of one draw: prepare, build the passes, set up the passes in turn, clean up.
    // Leaving out a step would make the two draws differ from what the shader expects around its
    // passes.
    auto Draw = [&] {
        spShader->PreProcessPipeline(nullptr, nullptr, &m_kBuffer, m_spState, nullptr, m_kWorld, m_kBound);
        spShader->UpdatePipeline(nullptr, nullptr, &m_kBuffer, m_spState, nullptr, m_kWorld, m_kBound);
        // FirstPass and NextPass both return a number that ends the loop at zero, so a shader
        // without passes sets up nothing.
        for (unsigned uiLeft = spShader->FirstPass(); uiLeft; uiLeft = spShader->NextPass())
            spShader->SetupRenderingPass(nullptr, nullptr, &m_kBuffer, m_spState, nullptr, m_kWorld, m_kBound);
        spShader->PostProcessPipeline(nullptr, nullptr, &m_kBuffer, m_spState, nullptr, m_kWorld, m_kBound);
    };
    Draw();
    // Drops the calls of the first draw, which has to set states; without this the comparison with
    // an empty list would count them.
    ClearLog();
    Draw();
    EXPECT_EQ(Calls({"SetRenderState", "SetTextureStageState", "SetSamplerState"}), std::vector<std::string>{});
    // Released before the texturing property, which was declared later and would otherwise be
    // destroyed first.
    spShader = nullptr;
}

} // namespace
