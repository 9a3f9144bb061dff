// The render-state cache on the recording null device: only changed values reach the device,
// initial states, properties, fog numbers, culling under the left-right swap, normalisation,
// saved states and materials.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiTransform.h"
#include "engine/main/NiZBufferProperty.h"

namespace
{

// Each case drives the render-state cache, directly or through the renderer, then checks the
// device's call log for what was sent or the cache's values for what now holds. The fixture makes
// a renderer and takes its cache, and clearing the log starts the span a case measures. The small
// helpers build, count and convert the log's text and the cached bits. Several tables run on one
// property object and one cache, so what an earlier row left behind is part of what the next row
// has to overcome.
class DX9RenderState : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr);
        state = renderer->GetRenderState();
        ASSERT_NE(state, nullptr);
    }
    // Has to match the recording device's text to the character: state first, then value, both as
    // unsigned decimals.
    std::string RS(unsigned s, unsigned v) const
    {
        char text[64];
        std::snprintf(text, sizeof(text), "SetRenderState(%u, %u)", s, v);
        return text;
    }
    // Counts whole-string matches; the comparison's true adds one.
    size_t Count(const std::string& call) const
    {
        size_t n = 0;
        for (const std::string& c : Log())
            n += c == call;
        return n;
    }
    // Searching with rfind from position 0 can only match at the start of the text. Callers
    // include the opening bracket, so "SetTexture(" does not also count SetTextureStageState
    // calls.
    size_t CountPrefix(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& c : Log())
            n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Direct3D takes float states as the bits of a DWORD, so the cached integer is copied back bit
    // by bit; a numeric cast would turn the bit pattern into a huge number.
    float RSFloat(D3DRENDERSTATETYPE s) const
    {
        unsigned bits = state->GetRenderState(s);
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    NiDX9RenderState* state = nullptr;
};

TEST_F(DX9RenderState, RepeatedValuesReachTheDeviceOnce)
{
    state->SetRenderState(D3DRS_AMBIENT, 0x123456);
    state->SetRenderState(D3DRS_AMBIENT, 0x123456);
    state->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    state->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    state->SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    state->SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    state->SetRenderState(D3DRS_FOGSTART, NiDX9RenderState::FloatBits(-0.0f)); // differs from 0.0 by its bits
    // Seven calls leave four records. In the texts D3DTSS_COLOROP is 1 and D3DTOP_ADD is 7,
    // D3DSAMP_MAGFILTER is 5 and D3DTEXF_LINEAR is 2.
    EXPECT_EQ(Log(), (std::vector<std::string>{RS(D3DRS_AMBIENT, 0x123456), "SetTextureStageState(1, 1, 7)",
                                               "SetSamplerState(2, 5, 2)",
                                               RS(D3DRS_FOGSTART, NiDX9RenderState::FloatBits(-0.0f))}));
    // Out-of-range states and units are ignored.
    ClearLog();
    state->SetTextureStageState(16, D3DTSS_COLOROP, 1);
    // Sampler state 14 comes right after D3DSAMP_DMAPOFFSET, number 13, which is the last one
    // Direct3D 9 defines.
    state->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 1);
    state->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DX9RenderState, InitialStatesAreSentAndRestoredAfterAReset)
{
    EXPECT_EQ(NiDX9RenderState::GetInitialRenderStateCount(), 103u);
    // Stages are disturbed, then the device is reset.
    state->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    // Both values differ from what the reset must leave, which is MODULATE on stage 0 and DISABLE
    // on stage 1, so a stage passed over by the reset shows up below.
    state->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ClearLog();
    ASSERT_TRUE(renderer->ResetDevice());
    // The table, then the start-up values that differ from it: cull, source and destination blend,
    // depth function and write, table and vertex fog, normalisation; then the light manager turns
    // lighting and the diffuse material source back off.
    ASSERT_TRUE(state->GetFlags() & NiDX9RenderState::CAPS_TABLE_FOG);
    // 113 calls in all. The eight start-up values include table fog, which is why the capability
    // is asserted first: the sum holds only for a device that has it.
    EXPECT_EQ(CountPrefix("SetRenderState("), 103u + 8u + 2u);
    EXPECT_EQ(state->GetRenderState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(Count(RS(D3DRS_FILLMODE, D3DFILL_SOLID)), 1u);
    // The cull mode goes out twice during one reset: CCW with the table, then CW as the start-up
    // value that differs from it.
    EXPECT_EQ(Count(RS(D3DRS_CULLMODE, D3DCULL_CCW)), 1u);
    EXPECT_EQ(Count(RS(D3DRS_CULLMODE, D3DCULL_CW)), 1u);
    const unsigned stages = renderer->GetMaxTextureBlendStages();
    ASSERT_GE(stages, 2u);
    EXPECT_EQ(state->GetTextureStageState(0, D3DTSS_COLOROP), unsigned(D3DTOP_MODULATE));
    EXPECT_EQ(state->GetTextureStageState(0, D3DTSS_ALPHAOP), unsigned(D3DTOP_SELECTARG1));
    // Only stage 0 stays active. The later stages are disabled and read the texture coordinate set
    // of their own number again.
    for (unsigned s = 1; s < stages; s++)
    {
        EXPECT_EQ(state->GetTextureStageState(s, D3DTSS_COLOROP), unsigned(D3DTOP_DISABLE)) << s;
        EXPECT_EQ(state->GetTextureStageState(s, D3DTSS_ALPHAOP), unsigned(D3DTOP_DISABLE)) << s;
        EXPECT_EQ(state->GetTextureStageState(s, D3DTSS_TEXCOORDINDEX), s) << s;
    }
    // Every stage gets its 17 states and every sampler its 13, including those nobody had touched,
    // because after a reset the cache cannot count on what the device holds.
    EXPECT_EQ(CountPrefix("SetTextureStageState("), stages * 17u);
    EXPECT_EQ(CountPrefix("SetSamplerState("), renderer->GetMaxSamplers() * 13u);
    EXPECT_EQ(state->GetSamplerState(0, D3DSAMP_DMAPOFFSET), 256u);
    EXPECT_EQ(state->GetRenderState(D3DRS_NORMALIZENORMALS), 1u);
    EXPECT_EQ(state->GetRenderState(D3DRS_ZENABLE), 1u);
}

TEST_F(DX9RenderState, MaximumFogValue)
{
    struct Case
    {
        float value, stored, factor;
    };
    // The factor is 1 / value - 1: 0.5 gives 1, 1.0 gives 0, and the floor 0.00001 gives 99999.
    // Zero and negative values are raised to that floor, which keeps the division finite.
    const Case cases[] = {
        {0.0f, 0.00001f, 99999.0f}, {-3.0f, 0.00001f, 99999.0f}, {0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        renderer->SetMaxFogValue(c.value);
        EXPECT_FLOAT_EQ(renderer->GetMaxFogValue(), c.stored) << c.value;
        // The tolerance scales with the factor, about 10 at 99999, and shrinks to nothing for
        // factor 0, which must therefore be exact.
        EXPECT_NEAR(state->GetMaxFogFactor(), c.factor, c.factor * 1e-4f) << c.value;
    }
}

TEST_F(DX9RenderState, CullModeFollowsDrawModeAndSwap)
{
    struct Case
    {
        NiStencilProperty::DrawMode mode;
        bool swap;
        D3DCULL cull;
    };
    // Direct3D names the winding that is thrown away, so drawing counter-clockwise faces means
    // culling CW. The left-right swap mirrors the picture and turns the windings round, which
    // exchanges CW and CCW; culling nothing stays as it is.
    const Case cases[] = {
        {NiStencilProperty::DRAW_CCW_OR_BOTH, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CCW_OR_BOTH, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CCW, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CW, false, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CW, true, D3DCULL_CW},
        {NiStencilProperty::DRAW_BOTH, false, D3DCULL_NONE},
        {NiStencilProperty::DRAW_BOTH, true, D3DCULL_NONE},
    };
    NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
    for (const Case& c : cases)
    {
        // The swap is set before the property is applied, so ApplyStencil picks the mode under the
        // swap already in force.
        renderer->SetLeftRightSwap(c.swap);
        stencil->SetDrawMode(c.mode);
        state->ApplyStencil(stencil);
        EXPECT_EQ(state->GetRenderState(D3DRS_CULLMODE), unsigned(c.cull)) << c.mode << " " << c.swap;
    }
}

TEST_F(DX9RenderState, FogFromTheCameraRange)
{
    const NiFrustum frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1001.0f);
    ASSERT_TRUE(renderer->Do_BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(), 0));
    renderer->Do_SetCameraData(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), frustum,
                               NiRect<float>(0, 1, 1, 0));
    EXPECT_EQ(state->GetCameraRange(), 1000.0f);
    renderer->SetMaxFogValue(1.0f);
    NiPointer<NiFogProperty> fog = new NiFogProperty;
    fog->SetFog(true);
    fog->SetDepth(0.5f);
    // Red 1.0 gives 0xFF, green 0.5 * 255 = 127.5 is cut to 0x7F, and blue 2.0 is held to 0xFF.
    fog->SetFogColor(NiColor(1.0f, 0.5f, 2.0f));
    state->ApplyFog(fog);
    EXPECT_EQ(state->GetRenderState(D3DRS_FOGENABLE), 1u);
    // Depth 0.5 of the camera range 1000 is 500 units: the fog starts at 1001 - 500 = 501 and its
    // density is 1 / 500 = 0.002. The end sits on the far plane because the maximum fog value 1.0
    // gives a factor of 0.
    EXPECT_FLOAT_EQ(RSFloat(D3DRS_FOGSTART), 501.0f);
    EXPECT_FLOAT_EQ(RSFloat(D3DRS_FOGEND), 1001.0f);
    EXPECT_FLOAT_EQ(RSFloat(D3DRS_FOGDENSITY), 0.002f);
    EXPECT_EQ(state->GetRenderState(D3DRS_RANGEFOGENABLE), 0u);
    EXPECT_EQ(state->GetRenderState(D3DRS_FOGCOLOR), 0xFFFF7FFFu); // channels held to 0..255

    // Function 1 switches to range-based fog. Function 2, set further down, leaves fog off
    // although the property still has it turned on.
    fog->SetFogFunction(static_cast<NiFogProperty::FogFunction>(1));
    state->ApplyFog(fog);
    EXPECT_EQ(state->GetRenderState(D3DRS_RANGEFOGENABLE), 1u);
    fog->SetFogFunction(static_cast<NiFogProperty::FogFunction>(2));
    state->ApplyFog(fog);
    EXPECT_EQ(state->GetRenderState(D3DRS_FOGENABLE), 0u);
    fog->SetFog(false);
    state->ApplyFog(fog);
    EXPECT_EQ(state->GetRenderState(D3DRS_FOGENABLE), 0u);
}

TEST_F(DX9RenderState, NormalisationFollowsTheModelScale)
{
    struct Case
    {
        float scale;
        bool boneScale;
        unsigned normalize;
    };
    // Scales close to one are let through: 1.005 and 0.99 need no normalisation, 1.02 and 0.98 do.
    // A bone scale asks for it even when the model's own scale is exactly 1.
    const Case cases[] = {{1.005f, false, 0}, {1.02f, false, 1}, {0.98f, false, 1}, {1.0f, true, 1}, {0.99f, false, 0}};
    for (const Case& c : cases)
    {
        NiTransform t;
        t.m_fScale = c.scale;
        state->SetBoneScale(c.boneScale);
        state->SetModelScaleState(t);
        EXPECT_EQ(state->GetRenderState(D3DRS_NORMALIZENORMALS), c.normalize) << c.scale;
    }
    state->SetBoneScale(false);
    // A blend of n matrices needs n - 1 weights, since the last is what remains to 1; two bones
    // use 1WEIGHTS and four use 3WEIGHTS. One bone shares 1WEIGHTS with two. The count also
    // indexes the table of expected values, so the list must stay within 0 to 4.
    for (unsigned short bones : {0, 1, 2, 3, 4})
    {
        state->SetBoneCount(bones);
        const unsigned expected[] = {D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                                     D3DVBF_3WEIGHTS};
        EXPECT_EQ(state->GetRenderState(D3DRS_VERTEXBLEND), expected[bones]);
    }
}

TEST_F(DX9RenderState, AlphaAndDepthProperties)
{
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    alpha->SetAlphaTesting(true);
    alpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    alpha->SetTestRef(128);
    state->ApplyAlpha(alpha);
    EXPECT_EQ(state->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(state->GetRenderState(D3DRS_SRCBLEND), unsigned(D3DBLEND_SRCALPHA));
    EXPECT_EQ(state->GetRenderState(D3DRS_DESTBLEND), unsigned(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(state->GetRenderState(D3DRS_ALPHAFUNC), unsigned(D3DCMP_GREATER));
    EXPECT_EQ(state->GetRenderState(D3DRS_ALPHAREF), 128u);
    // Blending and testing were both on from the property above, so a null property has to switch
    // them off actively and not merely leave the states alone.
    state->ApplyAlpha(nullptr); // the disabled default
    EXPECT_EQ(state->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(state->GetRenderState(D3DRS_ALPHATESTENABLE), 0u);

    struct Case
    {
        bool test, write;
        NiZBufferProperty::TestFunction func;
        unsigned enable, zfunc, zwrite;
    };
    // Direct3D writes depth only while D3DRS_ZENABLE is on. Writing without testing therefore
    // keeps it on and uses ALWAYS as the comparison, which lets each pixel pass.
    const Case cases[] = {
        {true, true, NiZBufferProperty::TestFunction(3), 1, D3DCMP_LESSEQUAL, 1},
        {false, true, NiZBufferProperty::TestFunction(3), 1, D3DCMP_ALWAYS, 1},
        {true, false, NiZBufferProperty::TestFunction(4), 1, D3DCMP_GREATER, 0},
    };
    NiPointer<NiZBufferProperty> z = new NiZBufferProperty;
    for (const Case& c : cases)
    {
        z->SetZBufferTest(c.test);
        z->SetZBufferWrite(c.write);
        z->SetTestFunction(c.func);
        state->ApplyZBuffer(z);
        EXPECT_EQ(state->GetRenderState(D3DRS_ZENABLE), c.enable);
        EXPECT_EQ(state->GetRenderState(D3DRS_ZFUNC), c.zfunc);
        EXPECT_EQ(state->GetRenderState(D3DRS_ZWRITEENABLE), c.zwrite);
    }
    // With neither a test nor a write wanted, the depth buffer is turned off altogether.
    z->SetZBufferTest(false);
    z->SetZBufferWrite(false);
    state->ApplyZBuffer(z);
    EXPECT_EQ(state->GetRenderState(D3DRS_ZENABLE), 0u);
}

TEST_F(DX9RenderState, SavedStatesComeBack)
{
    state->SetRenderState(D3DRS_LIGHTING, 1); // the light manager leaves it off
    state->SetRenderState(D3DRS_AMBIENT, 5);
    state->SaveRenderStates();
    state->SetRenderState(D3DRS_AMBIENT, 6);
    state->SetRenderState(D3DRS_LIGHTING, 0);
    ClearLog();
    state->RestoreRenderStates();
    // Only the two states that changed since the save are sent. Lighting comes back before
    // ambient, although ambient was the first to be changed.
    EXPECT_EQ(Log(), (std::vector<std::string>{RS(D3DRS_LIGHTING, 1), RS(D3DRS_AMBIENT, 5)}));
    ClearLog();
    state->RestoreRenderStates();
    EXPECT_TRUE(Log().empty());
}

TEST_F(DX9RenderState, MaterialsAreSentWhenTheyChange)
{
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
    material->SetAlpha(0.5f);
    NiPropertyStatePtr props = new NiPropertyState;
    props->SetProperty(material);
    state->ApplyProperties(props);
    state->ApplyProperties(props);
    EXPECT_EQ(CountPrefix("SetMaterial("), 1u);
    // The material's alpha travels as the fourth component of the diffuse colour.
    EXPECT_EQ(Count("SetMaterial(diffuse 0.5 0.25 1 0.5, power 4)"), 1u) << ::testing::PrintToString(Log());
    // The same property object with a new value must be noticed, so remembering the pointer of the
    // last material would not be enough.
    material->SetShineness(10.0f);
    state->ApplyProperties(props);
    EXPECT_EQ(CountPrefix("SetMaterial("), 2u);
    // Another property state with the default material switches back to it.
    NiPropertyStatePtr plain = new NiPropertyState;
    state->ApplyProperties(plain);
    EXPECT_EQ(CountPrefix("SetMaterial("), 3u);
}

TEST_F(DX9RenderState, TexturesAndShadersAreCleared)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    state->SetTexture(0, texture);
    state->SetTexture(3, texture);
    state->SetTexture(3, texture);
    // Three calls, two records: setting unit 3 to the texture it already has is dropped.
    EXPECT_EQ(CountPrefix("SetTexture("), 2u);
    ClearLog();
    // Clearing goes through the units in ascending order and empties each one that holds the
    // texture. It comes before Release, so no unit still names the texture when the test gives up
    // its own reference.
    state->ClearTexture(texture);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetTexture(0, null)", "SetTexture(3, null)"}));
    EXPECT_EQ(state->GetTexture(3), nullptr);
    texture->Release();
    ClearLog();
    state->ClearVertexShader(nullptr);
    EXPECT_TRUE(Log().empty());
}

} // namespace
