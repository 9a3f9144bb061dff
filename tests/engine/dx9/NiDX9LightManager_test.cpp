// The light manager over the renderer's recording null device: lights set per object from its
// effect state, their Direct3D records, the ambient sum, the lighting and material-source states
// and the light indices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiVertexColorProperty.h"

namespace
{

// Each case fills a dynamic effect state with lights, hands it to the light manager through
// SetLightingState or SetLights, and reads the result from the recorded device calls, the cached
// render states or the manager's own entries. The fixture supplies a renderer, its light manager
// and a vertex colour property whose flags ask for full lighting. The owned list holds a reference
// to the lights the cases make, so a light outlives an effect state that a case replaces midway.
// Clearing the log marks the point from which calls are counted.
class DX9Lights : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr);
        lights = renderer->GetLightManager();
        ASSERT_NE(lights, nullptr);
        // Full lighting, no vertex colours.
        vertexColor = new NiVertexColorProperty;
        vertexColor->SetFlags(0x0008);
    }
    void TearDown() override
    {
        // Dropped before the base class tears down. The lights in owned stay referenced until the
        // fixture object itself is destroyed.
        state = nullptr;
        vertexColor = nullptr;
        DX9TestRenderer::TearDown();
    }
    // The light goes into whichever effect state is current at the call, so a case that replaces
    // the state first gets a light that only the new state knows.
    NiPointLight* Point(float dimmer = 1.0f)
    {
        NiPointLight* light = new NiPointLight;
        light->SetDimmer(dimmer);
        light->SetDiffuseColor(NiColor(1, 1, 1));
        owned.push_back(light);
        state->AddEffect(light);
        return light;
    }
    unsigned State(D3DRENDERSTATETYPE s) const { return renderer->GetRenderState()->GetRenderState(s); }
    size_t Count(const char* prefix) const { return Calls({prefix}).size(); }

    NiDX9LightManager* lights = nullptr;
    NiDynamicEffectStatePtr state = new NiDynamicEffectState;
    NiPointer<NiVertexColorProperty> vertexColor;
    std::vector<NiPointer<NiLight>> owned;
};

TEST_F(DX9Lights, EightLightsAnObjectAmbientLightsAside)
{
    NiAmbientLight* ambient = new NiAmbientLight;
    ambient->SetAmbientColor(NiColor(0.25f, 0.5f, 0.0f));
    owned.push_back(ambient);
    state->AddEffect(ambient);
    // Ten point lights compete for eight places, so two are left out. The ambient light uses none
    // of the eight and goes into D3DRS_AMBIENT instead.
    for (int i = 0; i < 10; i++)
        Point();
    lights->SetLightingState(state, nullptr, vertexColor);
    EXPECT_EQ(Count("SetLight("), 8u);
    EXPECT_EQ(Count("LightEnable("), 8u);
    EXPECT_EQ(lights->GetActiveLightCount(), 8u);
    // Channels are cut, not rounded: 0.25 * 255 = 63.75 gives 0x3F and 0.5 * 255 = 127.5 gives
    // 0x7F, under an alpha of 0xFF.
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF3F7F00u);
    EXPECT_EQ(State(D3DRS_LIGHTING), 1u);

    // The same state again costs nothing.
    ClearLog();
    lights->SetLightingState(state, nullptr, vertexColor);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DX9Lights, DimLightsAreSkippedAndAmbientSumsSaturate)
{
    struct Case
    {
        float dimmer;
        bool used;
    };
    // 0.01 is still used and 0.005 is not, so the limit lies above 0.005 and no higher than 0.01.
    for (const Case& c : {Case{0.005f, false}, Case{0.01f, true}, Case{0.5f, true}})
    {
        // A fresh state per round leaves this round's light as the only one that can cause a
        // SetLight call.
        state = new NiDynamicEffectState;
        Point(c.dimmer);
        ClearLog();
        lights->SetLightingState(state, nullptr, vertexColor);
        EXPECT_EQ(Count("SetLight("), c.used ? 1u : 0u) << c.dimmer;
    }
    state = new NiDynamicEffectState;
    for (int i = 0; i < 2; i++)
    {
        NiAmbientLight* ambient = new NiAmbientLight;
        ambient->SetAmbientColor(NiColor(0.6f, 0.6f, 0.6f));
        owned.push_back(ambient);
        state->AddEffect(ambient);
    }
    lights->SetLightingState(state, nullptr, vertexColor);
    // 0.6 + 0.6 = 1.2 in each channel, which is held to 1.0 and so to 0xFF rather than wrapping.
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFFFFFFFFu);
}

TEST_F(DX9Lights, PropertiesChooseLightingAndMaterialSources)
{
    Point();
    struct Case
    {
        uint16_t flags;
        unsigned lighting;
        unsigned emissive, diffuse;
        bool lightsSet;
    };
    // Bit 0x0008 is set in the two rows that expect lights. Beside it, 0x0010 moves the emissive
    // source to the vertex colour and 0x0020 moves the diffuse source.
    const Case cases[] = {
        // Emissive only from vertex colours: no lighting at all.
        {0x0010, 0, D3DMCS_MATERIAL, D3DMCS_MATERIAL, false},
        // Emissive only, colours ignored: lighting on, only emissive light, no lights.
        {0x0000, 1, D3DMCS_MATERIAL, D3DMCS_MATERIAL, false},
        {0x0018, 1, D3DMCS_COLOR1, D3DMCS_MATERIAL, true},
        {0x0028, 1, D3DMCS_MATERIAL, D3DMCS_COLOR1, true},
    };
    for (const Case& c : cases)
    {
        vertexColor->SetFlags(c.flags);
        // No light is active when a row starts, so the count checked below comes from this row's
        // flags and not from the row before.
        lights->DisableActiveLights();
        lights->SetLightingState(state, nullptr, vertexColor);
        EXPECT_EQ(State(D3DRS_LIGHTING), c.lighting) << std::hex << c.flags;
        EXPECT_EQ(State(D3DRS_EMISSIVEMATERIALSOURCE), c.emissive) << std::hex << c.flags;
        EXPECT_EQ(State(D3DRS_DIFFUSEMATERIALSOURCE), c.diffuse) << std::hex << c.flags;
        EXPECT_EQ(lights->GetActiveLightCount(), c.lightsSet ? 1u : 0u) << std::hex << c.flags;
        if (c.flags == 0x0000)
        {
            EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF000000u);
        }
    }
}

TEST_F(DX9Lights, RecordsFollowTheLightsAndTheirChanges)
{
    NiSpotLight* spot = new NiSpotLight;
    spot->SetSpotAngle(30.0f);
    spot->SetSpotExponent(2.0f);
    spot->SetDimmer(0.5f);
    spot->SetDiffuseColor(NiColor(1, 0.5f, 0));
    owned.push_back(spot);
    state->AddEffect(spot);
    lights->SetLightingState(state, nullptr, vertexColor);
    const NiDX9LightManager::LightEntry* entry = lights->GetEntry(spot);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_kD3DLight.Type, D3DLIGHT_SPOT);
    // The spot angle is half the cone and Phi is the whole of it, in radians: 2 * 30 degrees = 60
    // degrees = 1.0472.
    EXPECT_NEAR(entry->m_kD3DLight.Phi, 1.0472f, 1e-4f);
    EXPECT_EQ(entry->m_kD3DLight.Theta, 0.0f);
    EXPECT_EQ(entry->m_kD3DLight.Falloff, 2.0f);
    // The dimmer is multiplied into the colour: green 0.5 * dimmer 0.5 = 0.25. With the dimmer at
    // 1.0 further down it becomes 0.5.
    EXPECT_FLOAT_EQ(entry->m_kD3DLight.Diffuse.g, 0.25f);
    EXPECT_GT(entry->m_kD3DLight.Range, 1e19f);
    EXPECT_EQ(spot->GetRendererData(), entry);

    // Unchanged: not set again; changed: rebuilt at the next object.
    ClearLog();
    lights->SetLights(state);
    EXPECT_EQ(Count("SetLight("), 0u);
    spot->SetDimmer(1.0f);
    lights->SetLights(state);
    EXPECT_EQ(Count("SetLight("), 1u);
    EXPECT_FLOAT_EQ(lights->GetEntry(spot)->m_kD3DLight.Diffuse.g, 0.5f);

    // Lights of the previous object that this one lacks are switched off.
    NiDynamicEffectStatePtr other = new NiDynamicEffectState;
    ClearLog();
    lights->SetLightingState(other, nullptr, vertexColor);
    // The entry pointer was fetched before the dimmer changed and is read again here, so
    // rebuilding a record has to leave it at the same address.
    EXPECT_EQ(Calls({"LightEnable("}),
              (std::vector<std::string>{"LightEnable(" + std::to_string(entry->m_uiIndex) + ", 0)"}));
}

TEST_F(DX9Lights, IndicesAreFreedByRemovalAndReset)
{
    NiPointLight* first = Point();
    NiPointLight* second = Point();
    lights->SetLightingState(state, nullptr, vertexColor);
    const unsigned firstIndex = lights->GetEntry(first)->m_uiIndex;
    EXPECT_EQ(firstIndex, 0u);
    EXPECT_EQ(lights->GetEntry(second)->m_uiIndex, 1u);
    // Purging removes the entry and clears the light's pointer to it, while the light itself lives
    // on through owned.
    renderer->PurgeEffect(first);
    EXPECT_EQ(lights->GetEntry(first), nullptr);
    EXPECT_EQ(first->GetRendererData(), nullptr);
    EXPECT_EQ(lights->GetEntryCount(), 1u);

    // The cursor moves on: a new light takes index 2, not the freed 0.
    state = new NiDynamicEffectState;
    NiPointLight* third = Point();
    lights->SetLightingState(state, nullptr, vertexColor);
    EXPECT_EQ(lights->GetEntry(third)->m_uiIndex, 2u);

    // A reset lets every entry go; lights get new entries afterwards.
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(lights->GetEntryCount(), 0u);
    EXPECT_EQ(third->GetRendererData(), nullptr);
    EXPECT_EQ(State(D3DRS_LIGHTING), 0u);
    // The reset left lighting off and the entries gone, so the effect state used before it has to
    // be set up in full again.
    lights->SetLightingState(state, nullptr, vertexColor);
    EXPECT_NE(lights->GetEntry(third), nullptr);

    // A light destroyed leaves the manager.
    owned.clear();
    state = nullptr;
    EXPECT_EQ(lights->GetEntryCount(), 0u);
}

} // namespace
