// The terrain's effects on the recording null device: what a sector of two layers binds and sets
// when it draws with "trn_sil_01" (its lightmap, mix and layer textures on their stages, the
// effect's programs, alpha testing for the holes, its triangle list), what the wire switch
// changes, and the far terrain's strip drawn with "trn_far".
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/render/TextureUtil.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "client/util/DataPath.h"
#include "datagen/TerrainFiles.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "support/TerrainEffectScope.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Level ground at zero for TrnDeriveFromHeights; the context is not used, so callers pass null.
float TerrainCallsFlatHeight(int, int, void*)
{
    return 0.0f;
}

// Runs the real renderer on a test Direct3D whose device logs its calls as text. A test calls
// MakeRenderer first, loads its effects and terrain, and then compares the strings DrawCalls
// returns.
class TerrainShaderCalls : public TerrainTest
{
protected:
    // The renderer takes a plain function with no context argument, so the adapter list reaches it
    // through the static pointer. Without a list it returns null and no Direct3D object is made.
    static IDirect3D9* Create(UINT) { return s_adapters ? new D3D9TestDirect3D(*s_adapters) : nullptr; }
    void SetUp() override
    {
        // The engine libraries are process-wide. They are started only when nothing else has done
        // so, and the flag makes TearDown shut down only what was started here.
        m_bStartedHere = !NiStaticDataManager::IsStarted();
        if (m_bStartedHere)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            StartUpEngine();
        }
        TerrainTest::SetUp();
        // Drops a Direct3D object left from earlier, so that the next one is created through the
        // test's function set below.
        NiDX9Renderer::ReleaseDirect3D9();
        m_adapters = {D3D9StandardTestAdapter()};
        s_adapters = &m_adapters;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
        CTexturePalette::Create();
    }
    void TearDown() override
    {
        // The palette and the renderer go first, while Direct3D still exists. The creation
        // function is unset before the adapter pointer is cleared, so nothing can call it with a
        // list that is about to be destroyed.
        CTexturePalette::Destroy();
        m_renderer.Destroy();
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        s_adapters = nullptr;
        TerrainTest::TearDown();
        if (m_bStartedHere)
            ShutDownEngine();
    }
    bool MakeRenderer()
    {
        SRendererDesc desc;
        desc.width = 64;
        desc.height = 64;
        return m_renderer.Create(desc);
    }
    // Valid only after MakeRenderer has succeeded, since it reads through the engine renderer.
    IDirect3DDevice9* Device() const { return m_renderer.GetEngineRenderer()->GetD3DDevice(); }
    // The calls recorded while the object draws.
    std::vector<std::string> DrawCalls(NiAVObject* object)
    {
        // World bounds and inherited properties must be current first: the camera below is placed
        // from the bound, and the draw uses the properties.
        object->Update(0.0f, true);
        object->UpdateProperties();
        CCamera camera;
        camera.Init();
        camera.SetScreenSize(64.0f, 64.0f);
        camera.SetNearFar(3.0f, 5000.0f);
        // Aims at the centre of the bound from twice its radius, with a pitch just under a quarter
        // turn. The object is then seen almost vertically and fits in the view, so culling does
        // not remove it.
        camera.SetTarget(object->GetWorldBound().GetCenter());
        camera.SetPitch(1.55f);
        camera.SetDistance(object->GetWorldBound().GetRadius() * 2.0f);
        camera.UpdateFrustum();
        camera.UpdateTransform();
        EXPECT_TRUE(m_renderer.BeginFrame());
        EXPECT_TRUE(m_renderer.BeginCamera(&camera, 7));
        // Cleared after the frame and camera are set up, and read before they are closed, so the
        // log holds just what RenderScene issued.
        D3D9ClearCallLog(Device());
        m_renderer.RenderScene(object, nullptr);
        const std::vector<std::string> calls = D3D9GetCallLog(Device());
        m_renderer.EndCamera();
        m_renderer.EndFrame();
        m_renderer.DisplayFrame();
        return calls;
    }
    // Keeps the matching calls in their recorded order. Prefixes include the opening bracket, so
    // "SetTexture(" does not also match "SetTextureStageState(".
    static std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }

    static std::vector<D3D9TestAdapter>* s_adapters;
    std::vector<D3D9TestAdapter> m_adapters;
    bool m_bStartedHere = false;
    CRenderer m_renderer;
};
std::vector<D3D9TestAdapter>* TerrainShaderCalls::s_adapters = nullptr;
} // namespace

TEST_F(TerrainShaderCalls, ASectorOfTwoLayersBindsItsMapsAndCutsHoles)
{
    ASSERT_TRUE(MakeRenderer()) << NiDX9Renderer::GetLastErrorString();
    TerrainEffectScope effects;
    ASSERT_TRUE(effects.IsComplete());
    datagen::STrnContent c = TerrainSampleContent(4, 1);
    datagen::TrnDeriveFromHeights(c, TerrainCallsFlatHeight, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // The left half of the map uses layer 0 (lowest byte) and the right half layer 1 (next
            // byte), so sector (1, 0) would have layer 1 alone.
            c.mix1[static_cast<size_t>(64 * y + x)] = x < 32 ? 0xFFu : 0xFF00u;
            c.mix2[static_cast<size_t>(64 * y + x)] = 0;
        }
    // Texel (40, 0) lies in the right half. One texel with weight 1 in both bytes is enough to
    // make the sector use two layers.
    c.mix1[40] = 0x0101u; // sector (1, 0) uses layers 0 and 1
    // Has to follow the last change to the mix texels, because the layer use is worked out from
    // them.
    datagen::TrnDeriveLayerUse(c);
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    terrain.ProcessApplyShaders();
    CClientTerrainSectionDivision2& section = *terrain.GetSection(1, 0);
    ASSERT_EQ("trn_sil_01", section.GetShaderName());

    const std::vector<std::string> calls = DrawCalls(section.GetGrid());
    // The effect's programs, the sampled maps on stages 0-3 (the lightmap, the first mix
    // texture, layers 0 and 1; the second mix texture is not sampled), alpha testing above 128.
    const std::vector<std::string> programs = {"SetVertexShader(", "SetPixelShader("};
    for (const std::string& program : programs)
    {
        const std::vector<std::string> set = Starting(calls, program);
        // One call for each program means the sector draws in a single pass.
        ASSERT_EQ(1u, set.size()) << program;
        EXPECT_EQ(std::string::npos, set[0].find("null")) << set[0];
    }
    std::set<std::string> textures;
    for (const std::string& call : Starting(calls, "SetTexture("))
    {
        EXPECT_EQ(std::string::npos, call.find("null")) << call;
        // Keeps the text from the comma on, which leaves out the stage number. Four distinct
        // entries then prove that no texture is bound to two stages.
        textures.insert(call.substr(call.find(", ")));
    }
    EXPECT_EQ((std::vector<std::string>{"SetTexture(0", "SetTexture(1", "SetTexture(2", "SetTexture(3"}), [&] {
        std::vector<std::string> stages;
        for (const std::string& call : Starting(calls, "SetTexture("))
            stages.push_back(call.substr(0, call.find(',')));
        return stages;
    }());
    EXPECT_EQ(4u, textures.size());
    // In Direct3D 9 these switch alpha testing on, set the reference to 128 and choose "greater".
    // The corners of a cut cell have alpha 0, so pixels there fail the test and are not drawn.
    for (const char* state : {"SetRenderState(15, 1)", "SetRenderState(24, 128)", "SetRenderState(25, 5)"})
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), state)) << state;
    // 9 x 9 vertices, 8 x 8 cells of two triangles.
    EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 81, 0, 128)"}),
              Starting(calls, "DrawIndexedPrimitive("));

    // The wire switch draws the same grid and maps in wireframe.
    terrain.SetWire(true);
    // The same grid is drawn again, so a change in the log comes from the switch. State 8 is the
    // fill mode and 2 is wireframe.
    const std::vector<std::string> wire = DrawCalls(section.GetGrid());
    const auto fill = std::find(wire.begin(), wire.end(), "SetRenderState(8, 2)");
    const auto draw = std::find(wire.begin(), wire.end(), "DrawIndexedPrimitive(4, 0, 0, 81, 0, 128)");
    EXPECT_NE(wire.end(), fill);
    EXPECT_NE(wire.end(), draw);
    // The fill mode has to be set before the draw call to affect it, so the order counts as well
    // as the presence.
    EXPECT_LT(fill, draw);
}

TEST_F(TerrainShaderCalls, TheFarStripDrawsWithItsEffect)
{
    ASSERT_TRUE(MakeRenderer()) << NiDX9Renderer::GetLastErrorString();
    TerrainEffectScope effects;
    ASSERT_TRUE(effects.IsComplete());
    datagen::SFtrnContent content;
    content.shift = 6; // 8 x 8 sectors
    const std::vector<uint8_t> bytes = datagen::FtrnBytes(content);
    m_dir.Write("far.ftrn", std::string(bytes.begin(), bytes.end()));
    CFarTerrain far;
    ASSERT_TRUE(far.Load("far.ftrn", NiPoint3(0.0f, 0.0f, 0.0f)));
    far.ApplyShaderOnce(nullptr);
    ASSERT_NE(nullptr, far.GetGrid());
    // The strip's primitive count follows from its rows: 8 rows of 18 indices are 144, and 7 joins
    // of two extra indices bring them to 158, which makes 156 triangles including the empty ones
    // at the joins.
    const std::vector<std::string> calls = DrawCalls(far.GetGrid());
    // The "#" limits the count to calls that name a shader object; a call that sets null is not
    // counted.
    EXPECT_EQ(1u, Starting(calls, "SetVertexShader(#").size());
    EXPECT_EQ(1u, Starting(calls, "SetPixelShader(#").size());
    EXPECT_TRUE(Starting(calls, "SetTexture(").empty());
    // One strip over 9 x 9 corners: 2 * 81 - 4 indices, two fewer triangles.
    EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitive(5, 0, 0, 81, 0, 156)"}),
              Starting(calls, "DrawIndexedPrimitive("));
}
