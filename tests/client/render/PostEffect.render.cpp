// The post-effect chain on the drawing device, with the test's pass shaders and with the data
// folder's effect file: a picture of a white 2 x 2 square and a light 8 x 8 square on grey goes
// through no pass (the pass-through copy), the two blurs, and the two blurs and the second
// combine, and the frame is read back against values worked out from the shaders' formulas. The
// effect file's combine adds only what the blur holds above its threshold: the light square
// brightens, the small white one (whose blur stays under it) and the grey stay as they were.
// The effect file's chain gives the same frame whatever state the draws before it left on the
// device (the stencil-shadow quad's stencil test among them).
#include "MrtTestShaders.h"
#include "PostEffectFileScope.h"
#include "RenderReference.h"
#include "client/render/DX9Renderer.h"
#include "client/render/PostEffect.h"
#include "client/render/Renderer.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBloomWidth = 64;
constexpr int kBloomHeight = 48;
constexpr float kBloomGrey = 0x40 / 255.0f;
constexpr float kBloomLight = 0xCC / 255.0f;
// The effect file's combine adds half of what the blurred input holds above this.
constexpr float kBloomThreshold = 0.6f;

// The picture: grey with a white 2 x 2 square whose top-left texel is (32, 24) and a light
// 8 x 8 square whose top-left texel is (8, 8).
float BloomPicture(int x, int y)
{
    if (x < 0 || y < 0 || x >= kBloomWidth || y >= kBloomHeight)
        return BloomPicture(std::clamp(x, 0, kBloomWidth - 1), std::clamp(y, 0, kBloomHeight - 1));
    if ((x == 32 || x == 33) && (y == 24 || y == 25))
        return 1.0f;
    return x >= 8 && x < 16 && y >= 8 && y < 16 ? kBloomLight : kBloomGrey;
}

// The blur along x, then along y, with the taps' weights centred on the texel, clamped at the
// edges as the samplers are.
float BloomBlurred(const std::vector<float>& taps, int x, int y)
{
    const int half = static_cast<int>(taps.size() / 2);
    const auto blurX = [&](int py) {
        float sum = 0.0f;
        for (int i = 0; i < static_cast<int>(taps.size()); ++i)
            sum += taps[i] * BloomPicture(x + i - half, py);
        return sum;
    };
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(taps.size()); ++i)
        sum += taps[i] * blurX(std::clamp(y + i - half, 0, kBloomHeight - 1));
    return sum;
}

enum class BloomShaders
{
    TestLibrary, // the test's pass shaders: three taps 1/4, 1/2, 1/4
    EffectFile,  // "PostEffect.fx" of the data folder: seven taps 1 6 15 20 15 6 1 over 64
};

struct BloomCase
{
    const char* name;
    BloomShaders shaders;
    bool passes[MRTShadersEffect::PASS_COUNT];
    int blurred; // 0 the picture, 1 blurred, 2 the picture with the glow of the blurred one added
};

float BloomExpected(const BloomCase& c, int x, int y)
{
    const std::vector<float> taps =
        c.shaders == BloomShaders::TestLibrary
            ? std::vector<float>{0.25f, 0.5f, 0.25f}
            : std::vector<float>{1 / 64.0f, 6 / 64.0f, 15 / 64.0f, 20 / 64.0f, 15 / 64.0f, 6 / 64.0f, 1 / 64.0f};
    if (c.blurred == 0)
        return BloomPicture(x, y);
    if (c.blurred == 1)
        return BloomBlurred(taps, x, y);
    const float blurred = BloomBlurred(taps, x, y);
    const float glow = c.shaders == BloomShaders::TestLibrary ? blurred : std::max(blurred - kBloomThreshold, 0.0f);
    return std::min(1.0f, BloomPicture(x, y) + 0.5f * glow);
}

// The engine for the device cases.
class PostEffectDevice : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
};

// What a draw before the chain may leave on the device: a stencil test "equal 1" as the
// stencil-shadow quad sets it (over a stencil of 0 where no shadow fell), an alpha test, a face culling, a wireframe
// fill or colour writes off (a depth-only pass); each is set as the engine's render state sets it.
enum class LeftState
{
    None,
    StencilShadow,
    AlphaTest,
    CullClockwise,
    CullCounterClockwise,
    Wireframe,
    NoColourWrites,
};

void LeaveState(LeftState left, CRenderer& renderer)
{
    NiDX9RenderState* state = renderer.GetEngineRenderer()->GetRenderState();
    switch (left)
    {
    case LeftState::None: return;
    case LeftState::StencilShadow:
        // The shadow quad's stencil test (the quad itself gives its states back).
        state->SetRenderState(D3DRS_STENCILENABLE, 1);
        state->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        state->SetRenderState(D3DRS_STENCILREF, 1);
        return;
    case LeftState::AlphaTest:
        state->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        state->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
        state->SetRenderState(D3DRS_ALPHAREF, 0x80);
        return;
    case LeftState::CullClockwise: state->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); return;
    case LeftState::CullCounterClockwise: state->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW); return;
    case LeftState::Wireframe: state->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME); return;
    case LeftState::NoColourWrites: state->SetRenderState(D3DRS_COLORWRITEENABLE, 0); return;
    }
}

// Draws the picture, leaves the state, runs the chain of the case and counts the pixels (every
// channel) that differ from the shaders' formulas by more than 3.
void RunChain(const BloomCase& c, LeftState left)
{
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kBloomWidth;
    desc.height = kBloomHeight;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    {
        std::unique_ptr<MrtTestShaderScope> testShaders;
        std::unique_ptr<PostEffectFileScope> effectFile;
        if (c.shaders == BloomShaders::TestLibrary)
        {
            testShaders = std::make_unique<MrtTestShaderScope>(kBloomWidth, kBloomHeight);
            ASSERT_TRUE(testShaders->Library().IsComplete());
        }
        else
        {
            effectFile = std::make_unique<PostEffectFileScope>(renderer.GetEngineRenderer());
            ASSERT_TRUE(effectFile->Loaded());
        }
        CPostEffectManager manager;
        ASSERT_TRUE(manager.IsCreated()) << "a pass shader is missing";
        MRTShadersEffect* effect = manager.GetEffect();
        ASSERT_NE(effect, nullptr);
        for (int key = 0; key < MRTShadersEffect::PASS_COUNT; ++key)
            effect->SetPassEnabled(key, c.passes[key]);

        NiDX9Renderer* engine = renderer.GetEngineRenderer();
        IDirect3DDevice9* device = engine->GetD3DDevice();
        engine->SetBackgroundColor(NiColorA(kBloomGrey, kBloomGrey, kBloomGrey, 1.0f));
        ASSERT_TRUE(engine->BeginFrame());
        ASSERT_TRUE(engine->BeginUsingDefaultRenderTargetGroup(7));
        const D3DRECT square = {32, 24, 34, 26};
        ASSERT_EQ(device->Clear(1, &square, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
        const D3DRECT lightSquare = {8, 8, 16, 16};
        ASSERT_EQ(device->Clear(1, &lightSquare, D3DCLEAR_TARGET, 0xFFCCCCCC, 1.0f, 0), D3D_OK);
        LeaveState(left, renderer);
        manager.Render(0.0f);
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        if (engine->IsRenderTargetGroupActive())
            engine->EndUsingRenderTargetGroup();
        engine->EndFrame();
        engine->DisplayFrame();
        ASSERT_EQ(frame.width, kBloomWidth);
        ASSERT_EQ(frame.height, kBloomHeight);
        unsigned int wrong = 0;
        for (int y = 0; y < kBloomHeight; ++y)
            for (int x = 0; x < kBloomWidth; ++x)
            {
                const int want = static_cast<int>(std::lround(BloomExpected(c, x, y) * 255.0f));
                for (int shift = 0; shift < 24; shift += 8)
                {
                    const int got = static_cast<int>((frame.Argb(x, y) >> shift) & 0xFF);
                    if (std::abs(got - want) > 3)
                    {
                        if (wrong++ < 4)
                            ADD_FAILURE() << "(" << x << ", " << y << ") channel " << shift / 8 << ": " << got
                                          << " against " << want;
                        break;
                    }
                }
            }
        EXPECT_EQ(wrong, 0u);
    }
    renderer.Destroy();
}
class PostEffectRender : public PostEffectDevice, public testing::WithParamInterface<BloomCase>
{};
} // namespace

TEST_P(PostEffectRender, PassesReadThePictureAndWriteTheFrame)
{
    RunChain(GetParam(), LeftState::None);
}

const BloomCase kBloomCases[] = {
    {"no_pass", BloomShaders::TestLibrary, {false, false, false, false}, 0},
    {"two_blurs", BloomShaders::TestLibrary, {true, true, false, false}, 1},
    {"blurs_and_combine", BloomShaders::TestLibrary, {true, true, false, true}, 2},
    {"effect_file_no_pass", BloomShaders::EffectFile, {false, false, false, false}, 0},
    {"effect_file_two_blurs", BloomShaders::EffectFile, {true, true, false, false}, 1},
    {"effect_file_blurs_and_combine", BloomShaders::EffectFile, {true, true, false, true}, 2},
};

INSTANTIATE_TEST_SUITE_P(Bloom, PostEffectRender, testing::ValuesIn(kBloomCases),
                         [](const testing::TestParamInfo<BloomCase>& k) { return k.param.name; });

// The chain's result depends on the picture alone: whatever state the draws before it left, the
// game's passes (the two blurs and the second combine, from the effect file) give the same frame.
struct LeftStateCase
{
    const char* name;
    LeftState left;
};

class PostEffectLeftStates : public PostEffectDevice, public testing::WithParamInterface<LeftStateCase>
{};

TEST_P(PostEffectLeftStates, TheFrameDependsOnThePictureAlone)
{
    const BloomCase game = {"game", BloomShaders::EffectFile, {true, true, false, true}, 2};
    RunChain(game, GetParam().left);
}

const LeftStateCase kLeftStateCases[] = {
    {"stencil_shadow", LeftState::StencilShadow}, {"alpha_test", LeftState::AlphaTest},
    {"cull_clockwise", LeftState::CullClockwise}, {"cull_counter_clockwise", LeftState::CullCounterClockwise},
    {"wireframe", LeftState::Wireframe},          {"no_colour_writes", LeftState::NoColourWrites},
};

INSTANTIATE_TEST_SUITE_P(Bloom, PostEffectLeftStates, testing::ValuesIn(kLeftStateCases),
                         [](const testing::TestParamInfo<LeftStateCase>& k) { return k.param.name; });
