// The renderer's creation parameters: value mapping, presentation parameters, the Direct3D object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/dx9/NiDX9Renderer.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{

// Checks how creation arguments become Direct3D 9 values, first through the renderer's static
// mapping functions and then through BuildPresentParams on a simulated adapter. The PresentParams
// fixture installs its own Direct3D creation function, so the device description comes from its
// adapter member. Tests change that member before Make, because the description is built on first
// use and kept until ReleaseDirect3D9. The Direct3D object, the display formats and the error text
// are static and outlive a test, so the fixture resets them around each one.
TEST(NiDX9RendererSetup, DeviceTypesSelectTypeAndVertexProcessing)
{
    struct Case
    {
        unsigned type;
        D3DDEVTYPE d3dType;
        unsigned vertexBits;
    };
    const Case cases[] = {
        {0, D3DDEVTYPE_HAL, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {1, D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {2, D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
        {3, D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {4, D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {5, D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {6, D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING},
    };
    for (const Case& c : cases)
    {
        // No row expects D3DDEVTYPE_SW, so a call that leaves the type unwritten is noticed.
        D3DDEVTYPE type = D3DDEVTYPE_SW;
        // Earlier vertex-processing bits are cleared; other flags stay.
        unsigned flags = 0xF0 | D3DCREATE_MULTITHREADED;
        ASSERT_TRUE(NiDX9Renderer::GetD3DDevTypeAndFlags(c.type, type, flags)) << c.type;
        EXPECT_EQ(type, c.d3dType) << c.type;
        EXPECT_EQ(flags, c.vertexBits | D3DCREATE_MULTITHREADED) << c.type;
    }
    D3DDEVTYPE type = D3DDEVTYPE_SW;
    unsigned flags = 0;
    // 7 is the first number past the table. The refusal leaves the caller's type as it was.
    EXPECT_FALSE(NiDX9Renderer::GetD3DDevTypeAndFlags(7, type, flags));
    EXPECT_EQ(type, D3DDEVTYPE_SW);
}

TEST(NiDX9RendererSetup, FormatAndParameterMapping)
{
    // The round trip fails if two frame buffer formats share one Direct3D format or if one has no
    // way back. Counting starts at 1 because 0 stands for no format.
    for (unsigned f = 1; f <= NiDX9Renderer::FBFMT_NUM; ++f)
        EXPECT_EQ(NiDX9Renderer::GetFormatFromD3DFormat(NiDX9Renderer::GetD3DFormatFromFormat(f)), f);
    EXPECT_EQ(NiDX9Renderer::GetD3DFormatFromFormat(18), D3DFMT_UNKNOWN);
    EXPECT_EQ(NiDX9Renderer::GetFormatFromD3DFormat(D3DFMT_DXT1), 0u);
    // The adapter format has the same colour bits with the alpha bits unused; a format without
    // such a display counterpart, like R16F, gives D3DFMT_UNKNOWN.
    EXPECT_EQ(NiDX9Renderer::GetCompatibleAdapterFormat(NiDX9Renderer::FBFMT_A8R8G8B8), D3DFMT_X8R8G8B8);
    EXPECT_EQ(NiDX9Renderer::GetCompatibleAdapterFormat(NiDX9Renderer::FBFMT_A1R5G5B5), D3DFMT_X1R5G5B5);
    EXPECT_EQ(NiDX9Renderer::GetCompatibleAdapterFormat(NiDX9Renderer::FBFMT_X4R4G4B4), D3DFMT_X4R4G4B4);
    EXPECT_EQ(NiDX9Renderer::GetCompatibleAdapterFormat(NiDX9Renderer::FBFMT_R16F), D3DFMT_UNKNOWN);

    struct Ms
    {
        unsigned value;
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
    };
    // The high word plus one is the sample count and the low word the quality: 0x00040003 gives 5
    // samples at quality 3. A high word of 16 would mean 17 samples, past Direct3D's 16, and gives
    // none. The top bit selects the nonmaskable type. The plain value 1 is the request for a
    // lockable buffer, so its quality is 0.
    for (Ms m : {Ms{0, D3DMULTISAMPLE_NONE, 0}, Ms{1, D3DMULTISAMPLE_NONE, 0},
                 Ms{0x00040003, static_cast<D3DMULTISAMPLE_TYPE>(5), 3},
                 Ms{0x000F0000, static_cast<D3DMULTISAMPLE_TYPE>(16), 0}, Ms{0x80000002, D3DMULTISAMPLE_NONMASKABLE, 2},
                 Ms{0x00100001, D3DMULTISAMPLE_NONE, 1}})
    {
        // Both start unset, so the mapping has to write them for each value, also when there is no
        // multisampling.
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
        NiDX9Renderer::MapMultisample(m.value, type, quality);
        EXPECT_EQ(type, m.type) << std::hex << m.value;
        EXPECT_EQ(quality, m.quality) << std::hex << m.value;
    }
    EXPECT_EQ(NiDX9Renderer::MapSwapEffect(2, false), D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(NiDX9Renderer::MapSwapEffect(3, false), D3DSWAPEFFECT_COPY);
    EXPECT_EQ(NiDX9Renderer::MapSwapEffect(0, false), D3DSWAPEFFECT_DISCARD);
    // With the second argument true the requested flip gives way to discard.
    EXPECT_EQ(NiDX9Renderer::MapSwapEffect(2, true), D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(NiDX9Renderer::MapPresentationInterval(0), D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(NiDX9Renderer::MapPresentationInterval(3), D3DPRESENT_INTERVAL_THREE);
    EXPECT_EQ(NiDX9Renderer::MapPresentationInterval(9), D3DPRESENT_INTERVAL_DEFAULT);
    // Four channels of 32 bits. For D24S8 the stencil bits count too, 24 + 8 = 32, while
    // block-compressed and unknown formats have no depth per pixel and give 0.
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_A32B32G32R32F), 128);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_D24S8), 32);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_DXT1), 0);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(static_cast<D3DFORMAT>(90)), 0);
}

// The Direct3D object and system description of the renderer over a test Direct3D object.
class PresentParams : public testing::Test
{
protected:
    // The renderer takes a plain function, so this one is static and finds the fixture's adapter
    // through s_adapter. A null s_adapter plays a failed creation.
    static IDirect3D9* Create(UINT)
    {
        if (!s_adapter)
            return nullptr;
        return new D3D9TestDirect3D({*s_adapter});
    }
    void SetUp() override
    {
        // An object left from an earlier test would be kept in use, and Create would never be
        // called.
        NiDX9Renderer::ReleaseDirect3D9();
        s_adapter = &adapter;
        adapter = D3D9StandardTestAdapter();
        // Two quality levels for 4 samples, which the multisample test relies on.
        adapter.multisampleQuality[4] = 2;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        // Adding a format that is already listed must not lengthen the list: TearDown leaves the
        // same five there, and a later test still counts 5.
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
        NiDX9Renderer::SetLastErrorString(nullptr);
    }
    void TearDown() override
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        // The adapter dies with the fixture, so the static pointer must not outlive it.
        s_adapter = nullptr;
        // The library's display formats, in its order.
        NiDX9SystemDescription::ClearDisplayFormats();
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
    }
    bool Make(unsigned width, unsigned height, unsigned flags, unsigned multisample, unsigned fb, unsigned count,
              unsigned rate, unsigned interval)
    {
        // The first call after a release also creates the Direct3D object, so changes to the
        // adapter have to be made before it.
        const NiDX9SystemDescription* system = NiDX9Renderer::GetSystemDesc();
        if (!system)
            return false;
        const NiDX9AdapterDesc* a = system->GetAdapter(0);
        return NiDX9Renderer::BuildPresentParams(a, a->GetDevice(D3DDEVTYPE_HAL), 0, D3DDEVTYPE_HAL, nullptr, width,
                                                 height, flags, multisample, fb, 0, count, 0, rate, interval, params);
    }
    std::string Error() const { return NiDX9Renderer::GetLastErrorString(); }

    static D3D9TestAdapter* s_adapter;
    D3D9TestAdapter adapter;
    D3DPRESENT_PARAMETERS params{};
};
D3D9TestAdapter* PresentParams::s_adapter = nullptr;

TEST_F(PresentParams, WindowedParametersFromTheDeviceDescription)
{
    // Asks for 5 back buffers, 75 Hz and interval 2. The count is capped at 3, the refresh rate is
    // 0 as Direct3D demands for a window, and the interval falls back to immediate.
    ASSERT_TRUE(Make(800, 600, 0, 0, 0, 5, 75, 2)) << Error();
    EXPECT_EQ(params.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D32); // depth follows the colour depth
    EXPECT_TRUE(params.Windowed);
    EXPECT_TRUE(params.EnableAutoDepthStencil);
    EXPECT_EQ(params.BackBufferCount, 3u);
    EXPECT_EQ(params.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(params.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(params.SwapEffect, D3DSWAPEFFECT_DISCARD);
    // The stencil flag turns D32 into D24S8. Manual depth turns off the automatic surface, yet its
    // format is still filled in. Multisample value 1 sets the lockable flag, and a count of 0
    // becomes 1.
    ASSERT_TRUE(Make(800, 600, NiDX9Renderer::USE_STENCIL | NiDX9Renderer::USE_MANUALDEPTHSTENCIL, 1, 0, 0, 0, 1));
    EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_FALSE(params.EnableAutoDepthStencil);
    EXPECT_EQ(params.BackBufferCount, 1u);
    EXPECT_EQ(params.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    EXPECT_EQ(params.PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    EXPECT_EQ(Error(), "");
}

TEST_F(PresentParams, MultisampleTypeAndQualityFollowTheDevice)
{
    // 4 samples: the device reports 2 levels, so quality 3 becomes 1.
    ASSERT_TRUE(Make(800, 600, 0, 0x00030003, 0, 1, 0, 0));
    EXPECT_EQ(params.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    EXPECT_EQ(params.MultiSampleQuality, 1u);
    EXPECT_EQ(params.SwapEffect, D3DSWAPEFFECT_DISCARD);
    // 5 samples are refused: no multisampling.
    ASSERT_TRUE(Make(800, 600, 0, 0x00040003, 0, 1, 0, 0));
    EXPECT_EQ(params.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(params.MultiSampleQuality, 0u);
}

TEST_F(PresentParams, FullScreenModesRatesAndIntervals)
{
    ASSERT_TRUE(Make(1024, 768, NiDX9Renderer::USE_FULLSCREEN | NiDX9Renderer::USE_16BITBUFFERS, 0, 0, 1, 72, 3));
    EXPECT_EQ(params.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_FALSE(params.Windowed);
    // The rate need not match exactly: 72 was asked for and 75 is taken.
    EXPECT_EQ(params.FullScreen_RefreshRateInHz, 75u);
    // The standard caps offer immediate and one only.
    EXPECT_EQ(params.PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    // A frame buffer format given by the caller is used as it is, in place of one derived from the
    // flags.
    ASSERT_TRUE(Make(640, 480, NiDX9Renderer::USE_FULLSCREEN, 0, NiDX9Renderer::FBFMT_A8R8G8B8, 1, 60, 0));
    EXPECT_EQ(params.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(params.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);

    // Unlike the rate, the size must match a mode of the adapter; no nearby size is substituted.
    EXPECT_FALSE(Make(1600, 1200, NiDX9Renderer::USE_FULLSCREEN, 0, 0, 1, 60, 0));
    EXPECT_EQ(Error(), "Creation failed: Could not match desired fullscreen mode");
}

TEST_F(PresentParams, MissingFormatsSetTheirTexts)
{
    // Set before the first Make, so the description is built without windowed support and no frame
    // buffer format is found.
    adapter.windowed = false;
    EXPECT_FALSE(Make(800, 600, 0, 0, 0, 1, 0, 0));
    EXPECT_EQ(Error(), "Creation failed: Could not find desired framebuffer format");
    // Without this release the next Make would still use the description built from the old
    // adapter.
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9SystemDescription::ClearDisplayFormats();
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        NiDX9SystemDescription::AddDisplayFormat(f);
    // The fresh adapter supports windows again, so the search passes the frame buffer format and
    // fails at the depth format.
    adapter = D3D9StandardTestAdapter();
    adapter.depthFormats.clear();
    EXPECT_FALSE(Make(800, 600, 0, 0, 0, 1, 0, 0));
    EXPECT_EQ(Error(), "Creation failed: Could not find desired depth/stencil format");
}

TEST_F(PresentParams, DirectObjectIsMadeOnceAndRetriedAfterAFailure)
{
    D3D9TestAdapter* kept = s_adapter;
    // From here Create returns null, as if Direct3D were not available.
    s_adapter = nullptr;
    EXPECT_EQ(NiDX9Renderer::CreateDirect3D9(), -1);
    EXPECT_EQ(NiDX9Renderer::GetDirect3D(), nullptr);
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    s_adapter = kept;
    // The earlier failure is not remembered: the same call succeeds once an object can be made.
    EXPECT_EQ(NiDX9Renderer::CreateDirect3D9(), 0);
    IDirect3D9* d3d = NiDX9Renderer::GetDirect3D();
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(NiDX9Renderer::CreateDirect3D9(), 0);
    // The second call reports success but keeps the existing object, so pointers handed out
    // earlier stay valid until the release.
    EXPECT_EQ(NiDX9Renderer::GetDirect3D(), d3d);
    const NiDX9SystemDescription* system = NiDX9Renderer::GetSystemDesc();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), system);
    EXPECT_EQ(system->GetAdapterCount(), 1u);
    NiDX9Renderer::ReleaseDirect3D9();
    EXPECT_EQ(NiDX9Renderer::GetDirect3D(), nullptr);
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), 5u); // the library keeps its formats
}

TEST(NiDX9RendererSetup, LastErrorTextKeepsAtMost255Characters)
{
    // Longer than the limit, so the text must be cut to 255 characters rather than refused.
    std::string longText(400, 'x');
    NiDX9Renderer::SetLastErrorString(longText.c_str());
    EXPECT_EQ(std::strlen(NiDX9Renderer::GetLastErrorString()), 255u);
    // Null empties the text, and nothing of the long one is left for the tests that follow.
    NiDX9Renderer::SetLastErrorString(nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");
}

} // namespace
