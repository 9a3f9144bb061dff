// Stencil shadow darkening on the drawing device: a white picture with stencil values 0, 1 and 2
// in three bands; the shadow quad dims only the band of value 1, to 0.7 of white, and leaves the
// stencil values as they were, and the device's stencil states as it found them.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/render/StencilShadow.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include "client/render/RenderReference.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class StencilShadowRender : public testing::Test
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
    // A 64 x 64 device and a camera over it; a case without a device is skipped.
    void SetUp() override
    {
        SRendererDesc desc;
        desc.width = 64;
        desc.height = 64;
        if (!renderer.Create(desc))
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        device = renderer.GetEngineRenderer()->GetD3DDevice();
        camera.Init();
        camera.SetScreenSize(64.0f, 64.0f);
        camera.UpdateFrustum();
        camera.UpdateTransform();
    }
    void TearDown() override { renderer.Destroy(); }

    CRenderer renderer;
    CCamera camera;
    IDirect3DDevice9* device = nullptr;
    // The back buffer's pixel as 0xAARRGGBB.
    static uint32_t Pixel(IDirect3DDevice9* device, int x, int y) { return ReadRenderBackBuffer(device).Argb(x, y); }
};
} // namespace

TEST_F(StencilShadowRender, OnlyStencilOneIsDimmed)
{
    {
        CStencilShadowWrapper shadow(&renderer);
        renderer.SetBackgroundColor(1.0f, 1.0f, 1.0f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
        // Columns 0-20 keep stencil 0; 21-41 get 1, 42-63 get 2.
        const D3DRECT one = {21, 0, 42, 64};
        const D3DRECT two = {42, 0, 64, 64};
        device->Clear(1, &one, D3DCLEAR_STENCIL, 0, 1.0f, 1);
        device->Clear(1, &two, D3DCLEAR_STENCIL, 0, 1.0f, 2);
        shadow.Draw();
        // Drawn again: the stencil is unchanged, so the band goes to 0.49 and no further band.
        const uint32_t once[3] = {Pixel(device, 10, 32), Pixel(device, 31, 32), Pixel(device, 52, 32)};
        shadow.Draw();
        const uint32_t twice = Pixel(device, 31, 32);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        auto near = [](uint32_t argb, int value) {
            for (int shift : {0, 8, 16})
            {
                const int channel = static_cast<int>((argb >> shift) & 0xFF);
                if (channel < value - 2 || channel > value + 2)
                    return testing::AssertionFailure() << std::hex << argb << " is not " << std::dec << value;
            }
            return testing::AssertionSuccess();
        };
        EXPECT_TRUE(near(once[0], 255)) << "stencil 0";
        EXPECT_TRUE(near(once[1], 178)) << "stencil 1: white times 0.7";
        EXPECT_TRUE(near(once[2], 255)) << "stencil 2";
        EXPECT_TRUE(near(twice, 125)) << "the stencil still holds 1 where it did";
    }
}

// The quad tests the stencil for "equal 1"; effect passes set only the states they name, so a
// test left on would reach the next frame's first effect draws (the sky dome vanished where no
// shadow fell). After the quad the stencil states are those of before, on the device and in the
// engine's cache, whatever they were.
TEST_F(StencilShadowRender, TheQuadLeavesTheStencilStatesItFound)
{
    NiDX9RenderState* state = renderer.GetEngineRenderer()->GetRenderState();
    const struct
    {
        D3DRENDERSTATETYPE state;
        DWORD values[2]; // two settings the frame may hold before the quad
    } kStates[] = {
        {D3DRS_STENCILENABLE, {FALSE, TRUE}},
        {D3DRS_STENCILFUNC, {D3DCMP_ALWAYS, D3DCMP_GREATER}},
        {D3DRS_STENCILREF, {0, 3}},
        {D3DRS_STENCILMASK, {0xFFFFFFFF, 0x0F}},
        {D3DRS_STENCILFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO}},
        {D3DRS_STENCILZFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_DECR}},
        {D3DRS_STENCILPASS, {D3DSTENCILOP_KEEP, D3DSTENCILOP_INCR}},
    };
    {
        CStencilShadowWrapper shadow(&renderer);
        for (int setting = 0; setting < 2; ++setting)
        {
            SCOPED_TRACE(testing::Message() << "setting " << setting);
            ASSERT_TRUE(renderer.BeginFrame());
            ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
            for (const auto& s : kStates)
                state->SetRenderState(s.state, s.values[setting]);
            shadow.Draw();
            for (const auto& s : kStates)
            {
                DWORD onDevice = 0;
                device->GetRenderState(s.state, &onDevice);
                EXPECT_EQ(onDevice, s.values[setting]) << "device state " << s.state;
                EXPECT_EQ(state->GetRenderState(s.state), s.values[setting]) << "cached state " << s.state;
            }
            renderer.EndCamera();
            renderer.EndFrame();
            renderer.DisplayFrame();
        }
    }
}
