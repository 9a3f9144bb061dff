// The post-effect chain on the drawing device with the test pass shaders: a picture of a white
// 2 x 2 square on grey goes through no pass (the pass-through copy), the two blurs, and the two
// blurs and the second combine, and the frame is read back against values worked out from the
// shaders' formulas.
#include "MrtTestShaders.h"
#include "RenderReference.h"
#include "client/render/DX9Renderer.h"
#include "client/render/PostEffect.h"
#include "client/render/Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kBloomWidth = 64;
constexpr int kBloomHeight = 48;
constexpr float kBloomGrey = 0x40 / 255.0f;

// The picture: grey with a white square whose top-left texel is (32, 24).
float BloomPicture(int x, int y)
{
    if (x < 0 || y < 0 || x >= kBloomWidth || y >= kBloomHeight)
        return BloomPicture(std::clamp(x, 0, kBloomWidth - 1), std::clamp(y, 0, kBloomHeight - 1));
    return (x == 32 || x == 33) && (y == 24 || y == 25) ? 1.0f : kBloomGrey;
}

// The three-tap blur in x, then in y, clamped at the edges as the samplers are.
float BloomBlurred(int x, int y)
{
    const auto blurX = [](int px, int py) {
        return 0.25f * BloomPicture(px - 1, py) + 0.5f * BloomPicture(px, py) + 0.25f * BloomPicture(px + 1, py);
    };
    const auto clampY = [](int py) { return std::clamp(py, 0, kBloomHeight - 1); };
    return 0.25f * blurX(x, clampY(y - 1)) + 0.5f * blurX(x, y) + 0.25f * blurX(x, clampY(y + 1));
}

struct BloomCase
{
    const char* name;
    bool passes[MRTShadersEffect::PASS_COUNT];
    float (*expected)(int x, int y);
};

class PostEffectRender : public testing::TestWithParam<BloomCase>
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
} // namespace

TEST_P(PostEffectRender, PassesReadThePictureAndWriteTheFrame)
{
    const BloomCase& c = GetParam();
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kBloomWidth;
    desc.height = kBloomHeight;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    {
        MrtTestShaderScope shaders(kBloomWidth, kBloomHeight);
        ASSERT_TRUE(shaders.Library().IsComplete());
        CPostEffectManager manager;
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
                const int want = static_cast<int>(std::lround(std::min(1.0f, c.expected(x, y)) * 255.0f));
                const int got = static_cast<int>(frame.Argb(x, y) & 0xFF);
                if (std::abs(got - want) > 3 && wrong++ < 4)
                    ADD_FAILURE() << "(" << x << ", " << y << "): " << got << " against " << want;
            }
        EXPECT_EQ(wrong, 0u);
    }
    renderer.Destroy();
}

const BloomCase kBloomCases[] = {
    {"no_pass", {false, false, false, false}, [](int x, int y) { return BloomPicture(x, y); }},
    {"two_blurs", {true, true, false, false}, &BloomBlurred},
    {"blurs_and_combine",
     {true, true, false, true},
     [](int x, int y) { return BloomPicture(x, y) + 0.5f * BloomBlurred(x, y); }},
};

INSTANTIATE_TEST_SUITE_P(Bloom, PostEffectRender, testing::ValuesIn(kBloomCases),
                         [](const testing::TestParamInfo<BloomCase>& info) { return info.param.name; });
