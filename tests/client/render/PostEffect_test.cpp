// The post-effect chain on the recording null device: which passes the switches and the developer
// keys turn on, the ping-pong of inputs and outputs for each set of passes (with and without a
// source texture), the blur constants for the back-buffer size, and an adapter without an
// X8R8G8B8 render target leaving the chain off.
#include "MrtTestShaders.h"
#include "client/render/DX9Renderer.h"
#include "client/render/PostEffect.h"
#include "client/render/Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Records every pass the chain draws and hands it on to the drawing.
class RecordingMrtEffect : public MRTShadersEffect
{
public:
    RecordingMrtEffect() : MRTShadersEffect(true) {}
    // One DrawPass call as its arguments. The pointers are not owned and serve only to be compared
    // with the effect's textures, groups and materials, so they are read before CleanupEffect.
    struct Draw
    {
        NiRenderedTexture* input;
        NiMaterial* material;
        NiRenderTargetGroup* output;
        bool end;
    };
    std::vector<Draw> draws;

protected:
    void DrawPass(NiRenderedTexture* pkInput, NiMaterial* pkMaterial, NiRenderTargetGroup* pkOutput, bool bEnd) override
    {
        // Recorded before the base class draws, so the list keeps the order of the calls; the base
        // still draws, which leaves the device's call log as it would be without the recording.
        draws.push_back({pkInput, pkMaterial, pkOutput, bEnd});
        MRTShadersEffect::DrawPass(pkInput, pkMaterial, pkOutput, bEnd);
    }
};

// The keys that count as held; a test fills it in place of a keyboard.
std::set<int> g_postEffectTestKeys;
// Answers as the Windows key-state calls do: the high bit set means held, so a held key gives
// -32768 and any other key 0.
int16_t PostEffectTestKeys(int key)
{
    return g_postEffectTestKeys.count(key) ? static_cast<int16_t>(0x8000) : 0;
}

// Sets up the engine, a Direct3D made from a list of test adapters, and a key reader fed from
// g_postEffectTestKeys. SetUp makes no device: each test calls Make() first, then builds its
// manager or effect, since these need the renderer. The switches, the key reader and the Direct3D
// function are global, so TearDown puts them back for the next test.
class PostEffectChain : public testing::Test
{
protected:
    // Static because it is handed over as a plain function pointer; it reaches the fixture's
    // adapters through s_adapters and gives no Direct3D while that is null.
    static IDirect3D9* Create(UINT) { return s_adapters ? new D3D9TestDirect3D(*s_adapters) : nullptr; }
    void SetUp() override
    {
        // Another test may have left the engine started; only a fixture that started it shuts it
        // down again.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        // A Direct3D left from an earlier test goes before the function is replaced, so that this
        // test's renderer gets one made by Create.
        NiDX9Renderer::ReleaseDirect3D9();
        adapters = {D3D9StandardTestAdapter()};
        s_adapters = &adapters;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
        g_postEffectTestKeys.clear();
        CPostEffectManager::SetKeyStateReader(&PostEffectTestKeys);
    }
    void TearDown() override
    {
        // The reader and the switches are shared by the whole program; a switch left at 0 would
        // change which passes the next test's manager turns on.
        CPostEffectManager::SetKeyStateReader(nullptr);
        g_postEffectBloom = g_postEffectCombine0 = g_postEffectCombine1 = 1;
        g_bDeveloperKeys = 0;
        // The pass shaders leave while the renderer still exists, and the renderer goes before the
        // Direct3D it was made from.
        shaders.reset();
        renderer.Destroy();
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        // Cleared last, after Direct3D is released and Create is no longer installed, because it
        // points at a member of this fixture.
        s_adapters = nullptr;
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    // The device and, unless told otherwise, the five pass shaders.
    bool Make(bool withShaders = true)
    {
        // The size is fixed at 64 x 48 because the tests' expected texture sizes and blur offsets
        // are worked out from it.
        SRendererDesc desc;
        desc.width = 64;
        desc.height = 48;
        if (!renderer.Create(desc))
            return false;
        if (withShaders)
            shaders = std::make_unique<MrtTestShaderScope>(64, 48);
        // Without shaders the device alone decides; with them an incomplete library fails the test
        // here rather than as a chain that is off.
        return !shaders || shaders->Library().IsComplete();
    }
    IDirect3DDevice9* Device() const { return renderer.GetEngineRenderer()->GetD3DDevice(); }
    unsigned int Count(const char* prefix) const
    {
        // Counts the logged calls that begin with the prefix: "StretchRect(" matches that one
        // call, while "Draw" takes in every call whose name starts so.
        const auto& log = D3D9GetCallLog(Device());
        return static_cast<unsigned int>(std::count_if(
            log.begin(), log.end(), [prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
    static std::vector<bool> Passes(const MRTShadersEffect& effect)
    {
        // A pass that is not there reads as off, so the result has one entry for each key whether
        // or not the effect was created.
        std::vector<bool> on;
        for (int key = 0; key < MRTShadersEffect::PASS_COUNT; ++key)
            on.push_back(effect.FindPass(key) && effect.FindPass(key)->enabled);
        return on;
    }

    static std::vector<D3D9TestAdapter>* s_adapters;
    bool m_bEngineStarted = false;
    std::vector<D3D9TestAdapter> adapters;
    CRenderer renderer;
    std::unique_ptr<MrtTestShaderScope> shaders;
};
std::vector<D3D9TestAdapter>* PostEffectChain::s_adapters = nullptr;

TEST_F(PostEffectChain, TheSwitchesChooseThePassesAndCombineZeroStartsOff)
{
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    struct Case
    {
        uint32_t bloom, combine0, combine1;
        std::vector<bool> passes;
    };
    // The first two rows have combine0 at 1 and still expect the third pass off: the switch alone
    // does not start it. The bloom switch governs both blurs, so {1, 0, 0} gives {true, true,
    // false, false}.
    const Case cases[] = {
        {1, 1, 1, {true, true, false, true}},
        {0, 1, 0, {false, false, false, false}},
        {1, 0, 0, {true, true, false, false}},
        {0, 0, 1, {false, false, false, true}},
    };
    for (const Case& c : cases)
    {
        g_postEffectBloom = c.bloom;
        g_postEffectCombine0 = c.combine0;
        g_postEffectCombine1 = c.combine1;
        // The switches are set before this line because the constructor reads them; a new manager
        // for each row also shows that Get() follows the living one.
        CPostEffectManager manager;
        EXPECT_EQ(CPostEffectManager::Get(), &manager);
        ASSERT_TRUE(manager.IsCreated());
        const MRTShadersEffect& effect = *manager.GetEffect();
        EXPECT_EQ(Passes(effect), c.passes) << c.bloom << c.combine0 << c.combine1;
        const char* names[] = {"MRT_BloomX", "MRT_BloomY", "MRT_Combine0", "MRT_Combine1"};
        for (int key = 0; key < MRTShadersEffect::PASS_COUNT; ++key)
        {
            // The passes stand in key order, so a key is also the index into GetPasses().
            EXPECT_EQ(effect.GetPasses()[key]->key, key);
            EXPECT_EQ(effect.GetPasses()[key]->shaderName, names[key]);
            EXPECT_NE(effect.GetPasses()[key]->spMaterial, nullptr);
        }
        EXPECT_NE(effect.GetPassThrough(), nullptr);
        EXPECT_EQ(effect.GetEffectType(), 1);
        EXPECT_EQ(effect.GetSourceTexture()->GetWidth(), 64u);
        EXPECT_EQ(effect.GetSceneTexture()->GetHeight(), 48u);
    }
    // The last manager went with its loop round, and its destructor has to clear the pointer Get()
    // gives.
    EXPECT_EQ(CPostEffectManager::Get(), nullptr);
}

TEST_F(PostEffectChain, DeveloperKeysSwitchPassesWhileHeld)
{
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    // Windows virtual-key codes.
    const int ctrl = 0x11, f3 = 0x72, f4 = 0x73, f5 = 0x74;
    struct Case
    {
        const char* name;
        uint32_t developerKeys;
        std::set<int> held;
        std::vector<bool> passes;
        uint32_t bloom, combine0, combine1;
    };
    // A key alone switches off, with Ctrl it switches on, and both the pass and its switch follow.
    // Combine 0 starts with its switch at 1 and its pass off, so Ctrl+F4 changes only the pass,
    // from {true, true, false, true} to all four on, and F4 alone changes only the switch, from 1
    // to 0.
    const Case cases[] = {
        {"locked keys do nothing", 0, {f3}, {true, true, false, true}, 1, 1, 1},
        {"nothing held", 1, {}, {true, true, false, true}, 1, 1, 1},
        {"F3 alone switches the bloom off", 1, {f3}, {false, false, false, true}, 0, 1, 1},
        {"F3 and F4 act on F3 only", 1, {f3, f4}, {false, false, false, true}, 0, 1, 1},
        {"Ctrl+F3 switches the bloom on", 1, {ctrl, f3}, {true, true, false, true}, 1, 1, 1},
        {"Ctrl+F4 switches combine 0 on", 1, {ctrl, f4}, {true, true, true, true}, 1, 1, 1},
        {"F4 alone switches combine 0 off", 1, {f4}, {true, true, false, true}, 1, 0, 1},
        {"F5 alone switches combine 1 off", 1, {f5}, {true, true, false, false}, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        // Update writes the switches, so they are reset for each row; otherwise the bloom switched
        // off by the F3 row would still be off in the next one.
        g_postEffectBloom = g_postEffectCombine0 = g_postEffectCombine1 = 1;
        CPostEffectManager manager;
        g_bDeveloperKeys = c.developerKeys;
        // The keys are held only after the manager is made, so that a change can come from Update
        // alone.
        g_postEffectTestKeys = c.held;
        manager.Update();
        EXPECT_EQ(Passes(*manager.GetEffect()), c.passes) << c.name;
        EXPECT_EQ(g_postEffectBloom, c.bloom) << c.name;
        EXPECT_EQ(g_postEffectCombine0, c.combine0) << c.name;
        EXPECT_EQ(g_postEffectCombine1, c.combine1) << c.name;
        // Let go before the next round constructs its manager.
        g_postEffectTestKeys.clear();
    }
}

TEST_F(PostEffectChain, PassesPingPongAndTheLastOneWritesTheTarget)
{
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    NiRenderer* engine = NiRenderer::GetRenderer();
    NiRenderTargetGroup* target = engine->GetDefaultRenderTargetGroup();
    // Stands for a picture handed in by the caller; the same size as the back buffer.
    NiRenderedTexturePtr source = NiRenderedTexture::Create(64, 48, engine);
    ASSERT_NE(source, nullptr);
    struct Case
    {
        std::vector<int> on;
        bool withSource;
        const char* draws;
    };
    // Each draw is "input>output material", with "+" when the output group is ended after it.
    const Case cases[] = {
        {{}, false, "work>target through"},
        {{2}, false, "work>target Combine0"},
        {{0, 1}, false, "work>ping BloomX+ ping>target BloomY"},
        {{0, 1, 3}, false, "work>ping BloomX+ ping>work BloomY+ work>target Combine1"},
        {{0, 1, 2, 3}, false, "work>ping BloomX+ ping>work BloomY+ work>ping Combine0+ ping>target Combine1"},
        {{}, true, "work>target through"},
        {{0}, true, "work>target BloomX"},
        {{0, 1}, true, "work>target BloomX+ source>work BloomY+ work>target through"},
        {{0, 1, 3}, true, "work>target BloomX+ source>work BloomY+ work>target Combine1"},
    };
    // Without a source the outputs alternate between ping and work, so no pass reads the texture
    // it writes, and the last pass writes the target: {0, 1, 3} goes work to ping, ping to work,
    // work to target. With a source the first pass writes the target and the second starts again
    // from the source into work; when no combine follows, as in {0, 1}, the pass-through copy
    // brings work to the target.
    for (const Case& c : cases)
    {
        // A new effect for each row starts with an empty record and every pass off, so only the
        // keys in the row are on.
        NiPointer<RecordingMrtEffect> effect = new RecordingMrtEffect;
        ASSERT_TRUE(effect->CreateEffect());
        for (int key : c.on)
            effect->SetPassEnabled(key, true);
        // The names are found by comparing pointers; a texture, group or material the test does
        // not know becomes "?" and shows up in the failed comparison.
        auto textureName = [&](NiRenderedTexture* t) -> std::string {
            return t == effect->GetSourceTexture() ? "work"
                   : t == effect->GetPingTexture() ? "ping"
                   : t == source                   ? "source"
                                                   : "?";
        };
        auto groupName = [&](NiRenderTargetGroup* g) -> std::string {
            return g == target                           ? "target"
                   : g == effect->GetRenderTargetGroup() ? "work"
                   : g == effect->GetPingGroup()         ? "ping"
                                                         : "?";
        };
        auto materialName = [&](NiMaterial* m) -> std::string {
            // Asked for separately, as the pass-through material is not looked up among the
            // passes.
            if (m == effect->GetPassThrough())
                return "through";
            for (const auto& pass : effect->GetPasses())
                if (pass->spMaterial == m)
                    return pass->shaderName.substr(4);
            return "?";
        };
        ASSERT_TRUE(renderer.BeginFrame()) << c.draws;
        // Cleared after BeginFrame, so the copies counted below are those of RenderFrame alone.
        D3D9ClearCallLog(Device());
        effect->RenderFrame(0.5f, target, c.withSource ? static_cast<NiRenderedTexture*>(source) : nullptr);
        std::string drawn;
        for (const auto& d : effect->draws)
            drawn += std::string(drawn.empty() ? "" : " ") + textureName(d.input) + ">" + groupName(d.output) + " " +
                     materialName(d.material) + (d.end ? "+" : "");
        EXPECT_EQ(drawn, c.draws) << c.on.size() << " passes, source " << c.withSource;
        EXPECT_EQ(Count("StretchRect("), 2u) << "the target copied into the work and scene textures";
        EXPECT_EQ(effect->GetQuad()->GetActiveMaterial(), nullptr) << "the quad's own material active again";
        EXPECT_EQ(engine->GetCurrentRenderTargetGroup(), target) << "the target stays in use for the interface";
        // RenderFrame leaves the target in use, so the test has to end it before the frame ends.
        if (engine->IsRenderTargetGroupActive())
            engine->EndUsingRenderTargetGroup();
        renderer.EndFrame();
        renderer.DisplayFrame();
        // Comes after the comparisons, which need the effect's textures and groups; the effect
        // object itself lives on in the pointer, so its getters can show that everything was let
        // go.
        effect->CleanupEffect();
        EXPECT_TRUE(effect->GetPasses().empty());
        EXPECT_EQ(effect->GetSourceTexture(), nullptr);
        EXPECT_EQ(effect->GetRenderTargetGroup(), nullptr);
    }
}

TEST_F(PostEffectChain, BlurConstantsFollowTheBackBufferSize)
{
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    ASSERT_NE(NiShaderFactory::GetInstance(), nullptr);
    const char* keys[] = {"g_vKernelOffsetX", "g_vKernelOffsetY", "g_vBlurDiagonalOffsets", "g_vBlurDiagonalWeights"};
    // Registered with no size and no data before the effect is created, so the values read back
    // below can only have been written by CreateEffect.
    for (const char* key : keys)
        ASSERT_TRUE(
            NiShaderFactory::RegisterGlobalShaderConstant(key, NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, 0, nullptr));
    NiPointer<MRTShadersEffect> effect = new MRTShadersEffect(true);
    ASSERT_TRUE(effect->CreateEffect());
    struct Expected
    {
        const char* key;
        std::vector<float> values;
    };
    // The offsets are in texture coordinates, one texel being 1/64 across and 1/48 down, so the
    // first x offset is -3/64 = -0.046875. They are x, y pairs: seven taps along an axis, five for
    // the diagonal blur. Each diagonal weight is repeated for four channels, and the five add up
    // to 4 * 0.148848 + 0.404610, which is 1 but for rounding.
    const float w = 64.0f, h = 48.0f, d = 0.148848f, m = 0.404610f;
    const Expected expected[] = {
        {"g_vKernelOffsetX", {-3 / w, 0, -2 / w, 0, -1 / w, 0, 0, 0, 1 / w, 0, 2 / w, 0, 3 / w, 0}},
        {"g_vKernelOffsetY", {0, -3 / h, 0, -2 / h, 0, -1 / h, 0, 0, 0, 1 / h, 0, 2 / h, 0, 3 / h}},
        {"g_vBlurDiagonalOffsets", {-1 / w, -1 / h, -1 / w, 1 / h, 0, 0, 1 / w, -1 / h, 1 / w, 1 / h}},
        {"g_vBlurDiagonalWeights", {d, d, d, d, d, d, d, d, m, m, m, m, d, d, d, d, d, d, d, d}},
    };
    for (const Expected& e : expected)
    {
        unsigned int size = 0;
        const void* data = nullptr;
        ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant(e.key, size, data)) << e.key;
        // The size is in bytes: 14 floats make 56, the 10 diagonal offsets 40 and the 20 weights
        // 80.
        ASSERT_EQ(size, e.values.size() * sizeof(float)) << e.key;
        const auto* values = static_cast<const float*>(data);
        for (size_t i = 0; i < e.values.size(); ++i)
            EXPECT_NEAR(values[i], e.values[i], 1e-6f) << e.key << " [" << i << "]";
    }
    // The constants belong to the factory rather than to the effect, so the test that registered
    // them releases them.
    for (const char* key : keys)
        NiShaderFactory::ReleaseGlobalShaderConstant(key);
}

TEST_F(PostEffectChain, WithoutAnX8R8G8B8RenderTargetTheChainStaysOff)
{
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    auto* direct3D = dynamic_cast<D3D9TestDirect3D*>(NiDX9Renderer::GetDirect3D());
    ASSERT_NE(direct3D, nullptr);
    // The format is taken from the adapter of the Direct3D in use once the renderer exists, so
    // that only the creation of the chain meets its absence.
    auto& formats = direct3D->Adapters()[0].renderTargetFormats;
    formats.erase(std::remove(formats.begin(), formats.end(), D3DFMT_X8R8G8B8), formats.end());
    CPostEffectManager manager;
    EXPECT_FALSE(manager.IsCreated());
    EXPECT_TRUE(manager.GetEffect()->GetPasses().empty());
    EXPECT_EQ(manager.GetEffect()->GetSourceTexture(), nullptr);
    g_bDeveloperKeys = 1;
    // Ctrl+F3 is held, which would turn the bloom on; Update has to cope with an effect that has
    // no passes at all.
    g_postEffectTestKeys = {0x11, 0x72};
    manager.Update();
    ASSERT_TRUE(renderer.BeginFrame());
    D3D9ClearCallLog(Device());
    manager.Render(0.25f);
    // A chain that runs copies the target twice a frame, so no copy and no draw means Render
    // returned without touching the picture.
    EXPECT_EQ(Count("StretchRect("), 0u);
    EXPECT_EQ(Count("Draw"), 0u);
    renderer.EndFrame();
}

TEST_F(PostEffectChain, WithoutItsPassShadersTheChainStaysOffWithOneLogLine)
{
    ASSERT_TRUE(Make(false)) << NiDX9Renderer::GetLastErrorString();
    // Static because the capture is a plain function pointer and its lambda can capture nothing;
    // cleared since the list outlives one run of the test.
    static std::vector<std::string> lines;
    lines.clear();
    OsSetLogCapture([](OsLogLevel, const char* text) { lines.push_back(text); });
    {
        CPostEffectManager manager;
        // The capture covers the manager's construction only, so lines logged by the update or the
        // frame are not collected.
        OsSetLogCapture(nullptr);
        EXPECT_FALSE(manager.IsCreated());
        // The passes are there: the switches and the developer keys still find them.
        EXPECT_EQ(Passes(*manager.GetEffect()), (std::vector<bool>{true, true, false, true}));
        ASSERT_TRUE(renderer.BeginFrame());
        D3D9ClearCallLog(Device());
        manager.Render(0.25f);
        EXPECT_EQ(Count("StretchRect("), 0u);
        EXPECT_EQ(Count("Draw"), 0u) << "no error-shader quad over the picture";
        renderer.EndFrame();
    }
    // Searches within each line, so text the log puts around the message does no harm. Only lines
    // naming the first pass's shader count; other captured lines are passed over.
    const auto named = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Post effects: the shader libraries have no \"MRT_BloomX\"; they are off.") !=
               std::string::npos;
    });
    EXPECT_EQ(named, 1) << "one line naming the first missing shader";
}
} // namespace
