// The renderer's surfaces over test Direct3D objects: the default group's back buffer and depth
// buffer, bind caching, additional depth buffers, multisample words, format descriptions, and
// what a device reset and destruction do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"

namespace
{

// The high byte of a word gives the sample type and the low byte the quality. The high byte is not
// the Direct3D number: 1 stands for no multisampling, although D3DMULTISAMPLE_NONE is 0 and
// D3DMULTISAMPLE_NONMASKABLE is 1. A plain cast would therefore turn the word 256 into a
// nonmaskable surface.
TEST(DX9BufferMultisample, WordsDecodeAndEncode)
{
    struct Case
    {
        uint16_t word;
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
    };
    // High bytes 2 to 16 are sample counts, so 0x0402 is four samples at quality 2 and 0x1000 is
    // sixteen. Above that, 0x11 as well as 0xFF decodes to nonmaskable. A high byte of 0 reads as
    // no multisampling, just like 1.
    const Case decode[] = {
        {256, D3DMULTISAMPLE_NONE, 0},
        {0xFF03, D3DMULTISAMPLE_NONMASKABLE, 3},
        {0x0402, D3DMULTISAMPLE_4_SAMPLES, 2},
        {511, D3DMULTISAMPLE_NONE, 255},
        {0x1000, D3DMULTISAMPLE_16_SAMPLES, 0},
        {0x1100, D3DMULTISAMPLE_NONMASKABLE, 0},
        {0, D3DMULTISAMPLE_NONE, 0},
    };
    for (const Case& c : decode)
    {
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
        NiDX92DBufferData::DecodeMultisample(c.word, type, quality);
        EXPECT_EQ(type, c.type) << std::hex << c.word;
        EXPECT_EQ(quality, c.quality) << std::hex << c.word;
    }
    // Several words can decode to one type, but each type has a single encoding: no multisampling
    // gives 256, not 0, and nonmaskable gives a high byte of 0xFF.
    const Case encode[] = {
        {256, D3DMULTISAMPLE_NONE, 0},
        {0xFF03, D3DMULTISAMPLE_NONMASKABLE, 3},
        {0x0402, D3DMULTISAMPLE_4_SAMPLES, 2},
        {0x02FF, D3DMULTISAMPLE_2_SAMPLES, 0x1FF}, // quality masked to its byte
    };
    for (const Case& c : encode)
        EXPECT_EQ(NiDX92DBufferData::EncodeMultisample(c.type, c.quality), c.word) << c.type;
}

TEST(DX9TextureFormats, DescriptionsLeadBackToTheirFormat)
{
    // Without its hint each description is found again from its layout.
    for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                        D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_R8G8B8, D3DFMT_A8,       D3DFMT_L8,
                        D3DFMT_DXT1,     D3DFMT_DXT5,     D3DFMT_D16,    D3DFMT_D15S1,    D3DFMT_D24S8,
                        D3DFMT_D24X8,    D3DFMT_D24X4S4,  D3DFMT_D32,    D3DFMT_R32F,     D3DFMT_A32B32G32R32F})
    {
        NiPixelFormat* format = NiDX9TextureData::CreatePixelFormat(f);
        // The hint carries the Direct3D format number itself, so a lookup could succeed through it
        // alone.
        EXPECT_EQ(format->GetRendererHint(), int32_t(f));
        EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*format), f);
        // With the hint set to -1 the lookup has to compare the layout, which shows that no two
        // formats of the list are confused with each other, such as D3DFMT_X8R8G8B8 with
        // D3DFMT_A8R8G8B8.
        format->SetRendererHint(-1);
        EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*format), f) << f;
        // CreatePixelFormat gives a new object to its caller, unlike InitPixelFormat below, which
        // fills one the caller already has.
        delete format;
    }
    NiPixelFormat unknown;
    NiDX9TextureData::InitPixelFormat(static_cast<D3DFORMAT>(0x31545844 + 1), unknown);
    unknown.SetRendererHint(-1);
    // A layout that matches no format answers D3DFMT_UNKNOWN rather than the nearest one.
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(unknown), D3DFMT_UNKNOWN);
}

// Gives these tests a suite name of their own; the renderer, its call log and the helpers such as
// Make and MakeDepth come from the base.
class DX9Buffers : public DX9TestRenderer
{};

TEST_F(DX9Buffers, CreationMakesTheDefaultGroup)
{
    ASSERT_NE(Make(), nullptr) << NiDX9Renderer::GetLastErrorString();
    NiRenderTargetGroup* group = renderer->GetDefaultRenderTargetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetBufferCount(), 1u);
    Ni2DBuffer* back = renderer->GetDefaultBackBuffer();
    ASSERT_EQ(back, group->GetBuffer(0));
    EXPECT_EQ(back->GetWidth(), 640u);
    EXPECT_EQ(back->GetHeight(), 480u);
    // An exact match is asked for, since a cast would also accept a class derived from the
    // implicit one.
    EXPECT_TRUE(NiIsExactKindOf(NiDX9ImplicitBufferData, Data(back)));
    EXPECT_TRUE(Data(back)->CanDisplayFrame());
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*back->GetPixelFormat()), renderer->GetPresentParams().BackBufferFormat);
    EXPECT_EQ(back->GetMSAAPref(), Ni2DBuffer::MULTISAMPLE_NONE);

    NiDepthStencilBuffer* depth = renderer->GetDefaultDepthStencilBuffer();
    ASSERT_NE(depth, nullptr);
    auto* depthData = NiDynamicCast(NiDX9ImplicitDepthStencilBufferData, Data(depth));
    ASSERT_NE(depthData, nullptr);
    EXPECT_EQ(depth->GetWidth(), 640u);
    EXPECT_TRUE(depthData->HasDepthComponent());
    EXPECT_TRUE(depthData->HasStencilComponent()); // 24 depth and 8 stencil bits were asked for
    // Creation has already bound the depth surface and entered it in the cache of bound surfaces.
    // The binding test below relies on this when its first SetDepthTarget makes no device call.
    EXPECT_EQ(NiDX92DBufferData::GetBoundSurface(NiDX92DBufferData::DEPTH_STENCIL_ENTRY), depthData->GetSurface());
    EXPECT_EQ(NiDX92DBufferData::GetMaxBuffersPerGroup(), renderer->GetMaxBuffersPerRenderTargetGroup());
}

// With manual depth the group still has its back buffer, but its depth buffer is null, so code
// that uses the default depth buffer has to allow for that.
TEST_F(DX9Buffers, WithoutAutomaticDepthTheGroupHasNone)
{
    ASSERT_NE(Make(NiDX9Renderer::USE_MANUALDEPTHSTENCIL), nullptr) << NiDX9Renderer::GetLastErrorString();
    EXPECT_NE(renderer->GetDefaultBackBuffer(), nullptr);
    EXPECT_EQ(renderer->GetDefaultDepthStencilBuffer(), nullptr);
}

TEST_F(DX9Buffers, BindingSkipsWhatIsAlreadyBound)
{
    ASSERT_NE(Make(), nullptr);
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    NiDX92DBufferData* back = Data(renderer->GetDefaultBackBuffer());
    EXPECT_TRUE(back->SetRenderTarget(device, 0));
    // The cache remembers the surface bound to each target. A repeated bind finds the same surface
    // there and answers true without reaching the device, so the log holds one call for the two.
    EXPECT_TRUE(back->SetRenderTarget(device, 0));
    EXPECT_EQ(Calls({"SetRenderTarget"}).size(), 1u);
    // Above the group limit, or beyond the four cached targets: refused without a call.
    EXPECT_FALSE(back->SetRenderTarget(device, NiDX92DBufferData::GetMaxBuffersPerGroup() + 1));
    // DEPTH_STENCIL_ENTRY is the depth surface's place in the cache, not a target number, so it is
    // refused even though the cache has such an entry.
    EXPECT_FALSE(back->SetRenderTarget(device, NiDX92DBufferData::DEPTH_STENCIL_ENTRY));
    EXPECT_EQ(Calls({"SetRenderTarget"}).size(), 1u);
    // A colour surface is no depth target.
    EXPECT_FALSE(back->SetDepthTarget(device));

    D3D9ClearCallLog(device);
    // Direct3D 9 does not accept a null render target 0, so clearing that target is passed over
    // instead of being sent to the device.
    NiDX92DBufferData::ClearRenderTarget(device, 0); // never cleared
    NiDX92DBufferData::ClearRenderTarget(device, 2); // nothing bound there
    EXPECT_TRUE(Calls({"SetRenderTarget"}).empty());

    NiDX9DepthStencilBufferData* depth =
        NiDynamicCast(NiDX9DepthStencilBufferData, Data(renderer->GetDefaultDepthStencilBuffer()));
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->SetDepthTarget(device)); // already bound at creation
    EXPECT_TRUE(Calls({"SetDepthStencilSurface"}).empty());
    // Clearing must empty the cache entry as well as unbind on the device. If the entry kept the
    // old surface, the next SetDepthTarget would take it for bound and skip the call; here it
    // makes the second one.
    EXPECT_TRUE(NiDX92DBufferData::ClearDepthStencil(device));
    EXPECT_EQ(Calls({"SetDepthStencilSurface"}), (std::vector<std::string>{"SetDepthStencilSurface(null)"}));
    EXPECT_EQ(NiDX92DBufferData::GetBoundSurface(NiDX92DBufferData::DEPTH_STENCIL_ENTRY), nullptr);
    EXPECT_TRUE(depth->SetDepthTarget(device));
    EXPECT_EQ(Calls({"SetDepthStencilSurface"}).size(), 2u);
}

TEST_F(DX9Buffers, AdditionalDepthBuffers)
{
    ASSERT_NE(Make(), nullptr);
    // The live count covers the whole class, so the test compares against the count at its start.
    const unsigned before = NiDX9AdditionalDepthStencilBufferData::GetLiveCount();
    struct Case
    {
        D3DFORMAT format;
        bool made, depth, stencil;
    };
    const Case cases[] = {
        {D3DFMT_D16, true, true, false},
        {D3DFMT_D24S8, true, true, true},
        {D3DFMT_D15S1, false, false, false},    // the adapter has no such depth format
        {D3DFMT_A8R8G8B8, false, false, false}, // no depth format at all
    };
    for (const Case& c : cases)
    {
        // The pointer lives for one pass of the loop, so each buffer is gone before the next is
        // made and the count stays at one above the start.
        NiDepthStencilBufferPtr buffer = MakeDepth(c.format);
        ASSERT_EQ(buffer != nullptr, c.made) << c.format;
        if (!buffer)
            continue;
        auto* data = NiDynamicCast(NiDX9AdditionalDepthStencilBufferData, Data(buffer));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->HasDepthComponent(), c.depth);
        EXPECT_EQ(data->HasStencilComponent(), c.stencil);
        EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*buffer->GetPixelFormat()), c.format);
        EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetLiveCount(), before + 1);
    }
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetLiveCount(), before);
    // Without a buffer to attach the data to, the call answers false.
    EXPECT_FALSE(renderer->CreateDepthStencilRendererData(nullptr, nullptr, 256));
}

// A surface destroyed while bound has to leave both the device and the cache. A stale cache entry
// would point at a freed surface, and a later surface at the same address would pass for already
// bound.
TEST_F(DX9Buffers, DestroyingTheBoundDepthBufferUnbindsIt)
{
    ASSERT_NE(Make(), nullptr);
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    NiDepthStencilBufferPtr buffer = MakeDepth(D3DFMT_D24S8, 640, 480);
    ASSERT_NE(buffer, nullptr);
    auto* data = NiDynamicCast(NiDX9DepthStencilBufferData, Data(buffer));
    ASSERT_TRUE(data->SetDepthTarget(device));
    // Cleared after the bind, the log holds just what the destruction below causes.
    D3D9ClearCallLog(device);
    buffer = nullptr;
    EXPECT_EQ(Calls({"SetDepthStencilSurface"}), (std::vector<std::string>{"SetDepthStencilSurface(null)"}));
    EXPECT_EQ(NiDX92DBufferData::GetBoundSurface(NiDX92DBufferData::DEPTH_STENCIL_ENTRY), nullptr);
}

TEST_F(DX9Buffers, ResetReleasesAndRemakesTheSurfaces)
{
    ASSERT_NE(Make(), nullptr);
    NiDepthStencilBufferPtr extra = MakeDepth(D3DFMT_D16);
    ASSERT_NE(extra, nullptr);
    // Drops the calls made during creation, so that the list below starts with the reset.
    ClearLog();

    ASSERT_EQ(renderer->Recreate(800, 600, NiDX9Renderer::USE_STENCIL, nullptr, 0, 0, 0, 0, 0, 1, 0), 2u);
    // The device surfaces are let go before Reset (a device refuses a reset while default-pool
    // objects live) and picked up after it.
    std::vector<std::string> calls =
        Calls({"Reset", "GetRenderTarget", "GetDepthStencilSurface", "CreateDepthStencilSurface"});
    // The two ways back show in the calls: the implicit surfaces are fetched from the device
    // again, while the additional depth buffer is created anew with its old size of 256 by 128 and
    // its old format, 80 being D3DFMT_D16.
    EXPECT_EQ(calls, (std::vector<std::string>{"Reset(800x600, windowed 1)", "GetRenderTarget(0)",
                                               "GetDepthStencilSurface()", "CreateDepthStencilSurface(256, 128, 80)"}));
    Ni2DBuffer* back = renderer->GetDefaultBackBuffer();
    EXPECT_EQ(back->GetWidth(), 800u);
    EXPECT_EQ(back->GetHeight(), 600u);
    EXPECT_EQ(renderer->GetDefaultDepthStencilBuffer()->GetWidth(), 800u);
    EXPECT_NE(Data(back)->GetSurface(), nullptr);
    // The program's buffer object outlives the reset and gets a new surface, so a surface pointer
    // taken before a reset must not be used after it.
    EXPECT_NE(Data(extra)->GetSurface(), nullptr);
    EXPECT_EQ(renderer->GetPresentParams().BackBufferWidth, 800u);

    // A refused reset leaves the surfaces released; binding then answers false.
    Made()->resetResult = [](const D3DPRESENT_PARAMETERS&) { return D3DERR_INVALIDCALL; };
    EXPECT_FALSE(renderer->ResetDevice());
    EXPECT_EQ(Data(back)->GetSurface(), nullptr);
    // The buffer and its renderer data still exist without a surface, so a bind can be tried and
    // has to fail cleanly, with no null surface sent for target 0.
    EXPECT_FALSE(Data(back)->SetRenderTarget(renderer->GetD3DDevice(), 0));
    EXPECT_EQ(Data(extra)->GetSurface(), nullptr);
}

TEST_F(DX9Buffers, DestructionLeavesNothingOnTheDevice)
{
    ASSERT_NE(Make(), nullptr);
    // These three pointers keep their objects alive past the renderer, so that its destruction
    // meets buffers still in use.
    NiDepthStencilBufferPtr extra = MakeDepth(D3DFMT_D16);
    NiRenderTargetGroupPtr group = renderer->GetDefaultRenderTargetGroup();
    Ni2DBufferPtr back = renderer->GetDefaultBackBuffer();
    // Fetched while the renderer still exists, because the count of references is read after it is
    // gone.
    D3D9TestDirect3D* d3d = Made();
    renderer = nullptr;
    // Buffers kept by the program lose their device objects with the renderer.
    EXPECT_EQ(back->GetRendererData(), nullptr);
    // The two kinds of buffer end differently: the back buffer loses its renderer data altogether,
    // while the additional depth buffer keeps its data, now without a surface.
    EXPECT_EQ(Data(extra)->GetSurface(), nullptr);
    EXPECT_EQ(d3d->References(), 1u);
}

} // namespace
