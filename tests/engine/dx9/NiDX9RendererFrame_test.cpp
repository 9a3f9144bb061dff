// Frames, clears, cameras and render-target groups on the recording null device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/main/NiColor.h"

namespace
{

// Drives the renderer through frames, clears and camera set-up against a recording device, then
// compares the logged calls and the viewport and transforms the device holds with exact
// expectations. A test first makes a renderer of a known size, because the expected pixel
// rectangles are worked out from that size. Camera and clear tests then make a render-target group
// current, and the log is emptied where earlier calls would blur the result. Later tests cover
// device loss, groups that cannot be bound, and the rules for combining colour and depth buffers.
class DX9Frame : public DX9TestRenderer
{
protected:
    // Asks the device rather than the renderer, so the tests see what was really set. The
    // structure starts zeroed, so a device that writes nothing gives a 0 by 0 viewport and the
    // comparison fails.
    D3DVIEWPORT9 Viewport() const
    {
        D3DVIEWPORT9 v{};
        Device()->GetViewport(&v);
        return v;
    }
    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE which) const
    {
        D3DMATRIX m{};
        Device()->GetTransform(which, &m);
        return m;
    }
    // Makes the default group current for camera and clear calls.
    void UseDefault()
    {
        // Mode 0 makes the group current without a clear, so no Clear call enters the log. A
        // failed ASSERT here leaves this helper but not the calling test, which carries on.
        ASSERT_TRUE(renderer->Do_BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(), 0));
    }
};

// Depth must span the full 0 to 1 range in every viewport checked here, whatever its rectangle.
void ExpectViewport(const D3DVIEWPORT9& v, DWORD x, DWORD y, DWORD w, DWORD h)
{
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
    EXPECT_EQ(v.Width, w);
    EXPECT_EQ(v.Height, h);
    EXPECT_EQ(v.MinZ, 0.0f);
    EXPECT_EQ(v.MaxZ, 1.0f);
}

TEST_F(DX9Frame, ClearRectanglesFlagsAndViewport)
{
    // Stencil is requested so that mode 7 can keep all three clear bits; without a stencil plane
    // the stencil bit would be dropped.
    ASSERT_NE(Make(NiDX9Renderer::USE_STENCIL, 800, 600), nullptr);
    UseDefault();
    renderer->SetBackgroundColor(NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    struct Case
    {
        bool rect;
        NiRect<float> r;
        unsigned mode;
        const char* call;
    };
    // Rectangles are left, right, top, bottom as fractions, with y growing upwards, while the
    // device counts pixels downwards. On 800 by 600 the first case gives x 0.25 * 800 = 200 to 600
    // and y (1 - 0.75) * 600 = 150 to (1 - 0.25) * 600 = 450. Modes 2 and 4 change places on the
    // way to Direct3D: mode 4 becomes 0x2 (depth) and mode 2 becomes 0x4 (stencil).
    const Case cases[] = {
        {true, {0.25f, 0.75f, 0.75f, 0.25f}, 1, "Clear(1, 0x1, 0xffff0000, 1, 0, [200 150 600 450])"},
        {false, {}, 7, "Clear(1, 0x7, 0xffff0000, 1, 0, [0 0 800 600])"},
        {false, {}, 4, "Clear(1, 0x2, 0xffff0000, 1, 0, [0 0 800 600])"},
        {false, {}, 2, "Clear(1, 0x4, 0xffff0000, 1, 0, [0 0 800 600])"},
        {false, {}, 0, nullptr}, // nothing to clear: no call
    };
    for (const Case& c : cases)
    {
        ClearLog();
        // Direct3D clips a clear to the current viewport. Starting from a 20 by 20 one shows that
        // the renderer widens it first; otherwise most of the target would stay uncleared.
        D3DVIEWPORT9 narrow = {10, 10, 20, 20, 0.0f, 1.0f};
        Device()->SetViewport(&narrow);
        renderer->Do_ClearBuffer(c.rect ? &c.r : nullptr, c.mode);
        std::vector<std::string> clears = Calls({"Clear"});
        if (!c.call)
        {
            // The viewport is not checked in this case, since nothing is claimed about it when no
            // clear is made.
            EXPECT_TRUE(clears.empty());
            continue;
        }
        EXPECT_EQ(clears, std::vector<std::string>{c.call});
        // The device keeps a viewport over the whole target after a clear.
        ExpectViewport(Viewport(), 0, 0, 800, 600);
    }
}

TEST_F(DX9Frame, ClearSkipsWhatTheDepthBufferDoesNotHave)
{
    ASSERT_NE(Make(), nullptr);
    // D16 has depth but no stencil bits, so the stencil part of a full clear has nothing to act
    // on.
    NiDepthStencilBufferPtr depth = MakeDepth(D3DFMT_D16, 640, 480);
    ASSERT_NE(depth, nullptr);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(renderer->GetDefaultBackBuffer(), renderer, depth);
    ClearLog();
    // Mode 7 asks for colour, depth and stencil; the expected flags are 0x3, colour and depth.
    // Direct3D fails a clear that names a stencil buffer which is absent, so the bit has to be
    // removed beforehand.
    ASSERT_TRUE(renderer->Do_BeginUsingRenderTargetGroup(group, 7));
    EXPECT_EQ(Calls({"Clear"}), std::vector<std::string>{"Clear(1, 0x3, 0xff808080, 1, 0, [0 0 640 480])"});
}

TEST_F(DX9Frame, CameraViewportsAndMatrices)
{
    ASSERT_NE(Make(0, 1024, 768), nullptr);
    UseDefault();
    struct Port
    {
        NiRect<float> port;
        DWORD x, y, w, h;
    };
    // The top edge fixes y: a port with top 0.5 starts at (1 - 0.5) * 768 = 384, and one with top
    // 1 starts at 0. Width and height are the differences of the edges, so 0.5 to 1 across 1024
    // gives 512.
    const Port ports[] = {
        {{0.0f, 1.0f, 1.0f, 0.0f}, 0, 0, 1024, 768},
        {{0.5f, 1.0f, 1.0f, 0.5f}, 512, 0, 512, 384},
        {{0.0f, 0.5f, 0.5f, 0.0f}, 0, 384, 512, 384},
    };
    // Arguments run left, right, top, bottom, near, far. The expected matrix follows: 2 / (0.5 +
    // 0.5) = 2, 2 / 0.75 = 2.6666667, 1001 / 1000 = 1.001 for depth scale, and -1 * 1.001 for
    // depth offset.
    const NiFrustum frustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 1001.0f);
    const NiPoint3 loc(10.0f, 20.0f, 30.0f), dir(1.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 1.0f), right(0.0f, -1.0f, 0.0f);
    for (const Port& p : ports)
    {
        renderer->Do_SetCameraData(loc, dir, up, right, frustum, p.port);
        ExpectViewport(Viewport(), p.x, p.y, p.w, p.h);
    }
    D3DMATRIX proj = Transform(D3DTS_PROJECTION);
    EXPECT_FLOAT_EQ(proj._11, 2.0f);
    EXPECT_FLOAT_EQ(proj._22, 2.6666667f);
    EXPECT_FLOAT_EQ(proj._33, 1.001f);
    EXPECT_FLOAT_EQ(proj._43, -1.001f);
    // A 1 here with a 0 in _44 copies view depth into w, which makes the projection a perspective
    // one.
    EXPECT_EQ(proj._34, 1.0f);
    EXPECT_EQ(proj._31, 0.0f);
    EXPECT_EQ(proj._44, 0.0f);

    // The view matrix takes the camera's location to the origin and its axes to x, y, z.
    D3DMATRIX view = Transform(D3DTS_VIEW);
    // The point is (15, 20, 30). It is multiplied as a row vector, so the translation sits in the
    // fourth row of the view matrix.
    const float px = loc.x + dir.x * 5, py = loc.y + dir.y * 5, pz = loc.z + dir.z * 5; // 5 ahead
    EXPECT_FLOAT_EQ(px * view._11 + py * view._21 + pz * view._31 + view._41, 0.0f);
    EXPECT_FLOAT_EQ(px * view._13 + py * view._23 + pz * view._33 + view._43, 5.0f);

    NiPoint3 l, d, u, r;
    NiFrustum f;
    NiRect<float> port;
    // The renderer hands back the values of the latest call, hence the third port. Depth range is
    // far minus near: 1001 - 1 = 1000.
    renderer->Do_GetCameraData(l, d, u, r, f, port);
    EXPECT_EQ(l, loc);
    EXPECT_EQ(d, dir);
    EXPECT_EQ(u, up);
    EXPECT_EQ(r, right);
    EXPECT_EQ(f, frustum);
    EXPECT_EQ(port, ports[2].port);
    EXPECT_EQ(renderer->GetNearDepth(), 1.0f);
    EXPECT_EQ(renderer->GetDepthRange(), 1000.0f);
    EXPECT_EQ(renderer->GetModelCameraUp(), up);

    renderer->SetLeftRightSwap(true);
    // The window is off centre so that the swap shows in the offset as well as in the scale. At
    // depth 1 the right edge 0.75 now lands on 0.75 * -2 + 0.5 = -1 and the left edge -0.25 on 1,
    // a mirrored picture.
    const NiFrustum offCentre(-0.25f, 0.75f, 0.5f, -0.5f, 1.0f, 101.0f);
    renderer->Do_SetCameraData(loc, dir, up, right, offCentre, ports[0].port);
    proj = Transform(D3DTS_PROJECTION);
    EXPECT_FLOAT_EQ(proj._11, -2.0f);
    EXPECT_FLOAT_EQ(proj._31, 0.5f); // (r + l) / (r - l) with the swap

    renderer->SetLeftRightSwap(false);
    // The last argument selects a parallel projection. Sizes give 2 / 4 = 0.5 and 2 / 2 = 1, depth
    // gives 1 / (11 - 1) = 0.1 with offset -0.1, and w stays 1 whatever the depth.
    const NiFrustum ortho(-2.0f, 2.0f, 1.0f, -1.0f, 1.0f, 11.0f, true);
    renderer->Do_SetCameraData(loc, dir, up, right, ortho, ports[0].port);
    proj = Transform(D3DTS_PROJECTION);
    EXPECT_FLOAT_EQ(proj._11, 0.5f);
    EXPECT_FLOAT_EQ(proj._22, 1.0f);
    EXPECT_FLOAT_EQ(proj._33, 0.1f);
    EXPECT_FLOAT_EQ(proj._43, -0.1f);
    EXPECT_EQ(proj._44, 1.0f);
    EXPECT_EQ(proj._34, 0.0f);
}

TEST_F(DX9Frame, ScreenSpaceCamera)
{
    ASSERT_NE(Make(0, 640, 480), nullptr);
    UseDefault();
    // Null stands for the whole target; the port read back below is 0, 1, 1, 0.
    renderer->Do_SetScreenSpaceCameraData(nullptr);
    ExpectViewport(Viewport(), 0, 0, 640, 480);
    D3DMATRIX proj = Transform(D3DTS_PROJECTION);
    EXPECT_EQ(proj._11, 2.0f);
    EXPECT_FLOAT_EQ(proj._33, 0.00010001f);
    // Direct3D 9 puts pixel centres on whole coordinates, so the picture is moved by half a pixel.
    // Clip space is 2 wide, so one pixel is 2 / 640 and half of one is 1 / 640; y moves by 1 / 480
    // with the opposite sign.
    EXPECT_FLOAT_EQ(proj._41, -1.0f / 640);
    EXPECT_FLOAT_EQ(proj._42, 1.0f / 480);
    NiPoint3 l, d, u, r;
    NiFrustum f;
    NiRect<float> port;
    renderer->Do_GetCameraData(l, d, u, r, f, port);
    // The camera sits over the middle of a unit square and its up is negative y, so screen y grows
    // downwards from 0 to 1.
    EXPECT_EQ(l, NiPoint3(0.5f, 0.5f, -1.0f));
    EXPECT_EQ(u, NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(port, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(f.m_bOrtho);
    // The same half pixel in frustum units, where the screen is 1 wide: 0.5 / 640 = 1 / 1280
    // across and 0.5 / 480 = 1 / 960 down.
    EXPECT_FLOAT_EQ(f.m_fLeft, 1.0f / 1280 - 0.5f);
    EXPECT_FLOAT_EQ(f.m_fBottom, -0.5f - 1.0f / 960);
    EXPECT_EQ(f.m_fFar, 10000.0f);
    EXPECT_EQ(renderer->GetDepthRange(), 9999.0f);

    const NiRect<float> half(0.0f, 0.5f, 1.0f, 0.5f);
    renderer->Do_SetScreenSpaceCameraData(&half);
    ExpectViewport(Viewport(), 0, 0, 320, 240);
    renderer->Do_GetCameraData(l, d, u, r, f, port);
    EXPECT_EQ(port, half);
}

TEST_F(DX9Frame, FramePresentsEachOnscreenGroupOnce)
{
    ASSERT_NE(Make(), nullptr);
    ASSERT_TRUE(renderer->BeginFrame());
    // Using one group twice in a frame must clear it twice but list it once for presentation.
    for (int i = 0; i < 2; i++)
    {
        ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(7));
        EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
        EXPECT_EQ(renderer->GetCurrentOnscreenRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
        ASSERT_TRUE(renderer->EndUsingRenderTargetGroup());
        EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), nullptr);
    }
    // The list outlives the end of the group's use, as the present happens later, and it is
    // emptied by DisplayFrame.
    EXPECT_EQ(renderer->GetPresentListLength(), 1u);
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());
    EXPECT_EQ(renderer->GetPresentListLength(), 0u);
    EXPECT_EQ(Calls({"BeginScene", "EndScene", "Present", "Clear"}),
              (std::vector<std::string>{"BeginScene()", "Clear(1, 0x7, 0xff808080, 1, 0, [0 0 640 480])",
                                        "Clear(1, 0x7, 0xff808080, 1, 0, [0 0 640 480])", "EndScene()", "Present()"}));
}

TEST_F(DX9Frame, LostDeviceTurnsTheFrameIntoNoOps)
{
    ASSERT_NE(Make(), nullptr);
    // The renderer is not told of the loss; each call below has to find out for itself. They still
    // answer true, so a frame loop can run on while the device is away.
    D3D9MarkDeviceLost(Device(), false);
    ClearLog();
    EXPECT_TRUE(renderer->Do_BeginFrame());
    EXPECT_TRUE(renderer->Do_BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(), 7));
    renderer->Do_ClearBuffer(nullptr, 7);
    renderer->Do_SetScreenSpaceCameraData(nullptr);
    EXPECT_TRUE(renderer->Do_EndUsingRenderTargetGroup());
    EXPECT_TRUE(renderer->Do_EndFrame());
    EXPECT_TRUE(renderer->Do_DisplayFrame());
    EXPECT_EQ(Calls({"BeginScene", "EndScene", "Present", "Clear", "SetTransform", "SetViewport", "SetRenderTarget"}),
              std::vector<std::string>{});
}

TEST_F(DX9Frame, UnbindableGroupFallsBackToTheDefault)
{
    ASSERT_NE(Make(), nullptr);
    NiDepthStencilBufferPtr depth = MakeDepth(D3DFMT_D24S8, 640, 480);
    ASSERT_NE(depth, nullptr);
    // The colour buffer is the default one, which leaves the depth buffer as the part that can
    // make this group invalid.
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(renderer->GetDefaultBackBuffer(), renderer, depth);
    EXPECT_TRUE(renderer->ValidateRenderTargetGroup(group));
    NiDX9AdditionalDepthStencilBufferData::ReleaseAll(); // its surface is gone
    EXPECT_FALSE(renderer->ValidateRenderTargetGroup(group));
    // The call reports failure yet leaves the default group current, with its depth surface bound,
    // so later drawing still has a target.
    EXPECT_FALSE(renderer->Do_BeginUsingRenderTargetGroup(group, 0));
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(NiDX92DBufferData::GetBoundSurface(NiDX92DBufferData::DEPTH_STENCIL_ENTRY),
              Data(renderer->GetDefaultDepthStencilBuffer())->GetSurface());
}

TEST_F(DX9Frame, GroupValidation)
{
    struct Case
    {
        const char* what;
        bool independentDepths;
        D3DFORMAT second;
        unsigned secondWidth;
        bool valid;
    };
    const Case cases[] = {
        {"equal", true, D3DFMT_A8R8G8B8, 256, true},
        {"other size", true, D3DFMT_A8R8G8B8, 128, false},
        {"16 and 32 bits, independent depths", true, D3DFMT_R5G6B5, 256, true},
        {"16 and 32 bits", false, D3DFMT_R5G6B5, 256, false},
    };
    for (const Case& c : cases)
    {
        // The framework has already run SetUp once and will run TearDown once more after the loop,
        // so both have to bear being repeated. A fresh device per case is needed because the
        // capabilities differ.
        SetUp();
        // Capabilities are changed before Make, which builds the device from them.
        if (!c.independentDepths)
            adapters[0].hal.caps.PrimitiveMiscCaps &= ~DWORD(D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS);
        ASSERT_NE(Make(), nullptr) << c.what;
        {
            // The textures go before the device.
            NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(2, renderer);
            Ni2DBufferPtr first = MakeTarget(256, 256, D3DFMT_A8R8G8B8);
            Ni2DBufferPtr second = MakeTarget(c.secondWidth, 256, c.second);
            ASSERT_TRUE(first && second) << c.what;
            group->AttachBuffer(first, 0);
            group->AttachBuffer(second, 1);
            EXPECT_EQ(renderer->ValidateRenderTargetGroup(group), c.valid) << c.what;
        }
        TearDown();
    }
}

TEST_F(DX9Frame, DepthCompatibility)
{
    ASSERT_NE(Make(), nullptr);
    Ni2DBufferPtr target = MakeTarget(256, 128, D3DFMT_A8R8G8B8);
    NiDepthStencilBufferPtr fits = MakeDepth(D3DFMT_D24S8, 256, 128);
    NiDepthStencilBufferPtr small = MakeDepth(D3DFMT_D24S8, 128, 128);
    ASSERT_TRUE(target && fits && small);
    EXPECT_TRUE(renderer->IsDepthBufferCompatible(target, fits));
    EXPECT_TRUE(renderer->IsDepthBufferCompatible(target, nullptr));
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(nullptr, fits));
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(target, small));
    // This marks the pair of formats as refused by the adapter. The test Direct3D object keeps its
    // own adapter list, so the changed one is assigned to it. The same buffers passed a moment
    // ago, so the answer must be asked for again and not remembered.
    adapters[0].depthMismatches.push_back({D3DFMT_A8R8G8B8, D3DFMT_D24S8});
    Made()->Adapters() = adapters;
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(target, fits));
}

TEST_F(DX9Frame, ClosestDepthFormatIsKeptOncePerFormat)
{
    ASSERT_NE(Make(), nullptr);
    const NiPixelFormat* format =
        renderer->FindClosestDepthStencilFormat(renderer->GetDefaultBackBuffer()->GetPixelFormat(), 24, 8);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*format), D3DFMT_D24S8);
    // The pointers are compared, not the contents: equal results must share one stored format
    // object. A null colour format is accepted too.
    EXPECT_EQ(renderer->FindClosestDepthStencilFormat(nullptr, 24, 8), format);
    const NiPixelFormat* shallow = renderer->FindClosestDepthStencilFormat(nullptr, 16, 0);
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*shallow), D3DFMT_D16);
}

} // namespace
