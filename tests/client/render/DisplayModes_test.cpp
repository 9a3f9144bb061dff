// The adapters and display modes the renderer is made from, on test Direct3D objects: the
// usable adapters of a windowed start, the modes and the 640 x 480 choice, the fit of a
// full-screen size to the smallest mode at least as wide, and the multisample types listed.
#include "client/render/DX9Renderer.h"
#include "client/render/DisplayModes.h"
#include "client/render/Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "support/TestDirect3DHook.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Describes a machine's graphics adapters in a plain vector, installs it behind Direct3D and
// checks what the renderer picks from it. A test edits adapters first, directly or through Modes,
// and then calls Make, which creates a CRenderer against that description; the results are read
// from the renderer, its mode enumerator or ChooseDisplayMode. SetUp begins again from one
// standard adapter, so no edit carries over between tests. TearDown releases in reverse order:
// renderer, test Direct3D, then the engine if this fixture started it.
class DisplayModesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        adapters = {D3D9StandardTestAdapter()};
        // Tests change adapters after this call and expect Make to see the changes, so the hook
        // has to work from this vector and not from a copy taken here.
        CTestDirect3DHook::Install(adapters, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
    }
    void TearDown() override
    {
        // The renderer goes first, while the Direct3D objects and the engine it was built on are
        // still in place.
        renderer.reset();
        CTestDirect3DHook::Uninstall();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // The modes of adapter 0: (width, height, format) at 60 Hz.
    void Modes(std::initializer_list<std::tuple<UINT, UINT, D3DFORMAT>> modes)
    {
        adapters[0].modes.clear();
        for (const auto& [w, h, f] : modes)
            adapters[0].modes.push_back({w, h, 60, f});
    }
    // The defaults ask for a 640 x 480 window. The result is that of Create, so a test can assert
    // on it before it uses the renderer.
    bool Make(bool fullScreen = false, int32_t width = 640, int32_t height = 480)
    {
        renderer = std::make_unique<CRenderer>();
        SRendererDesc desc;
        desc.width = width;
        desc.height = height;
        desc.fullScreen = fullScreen;
        return renderer->Create(desc);
    }

    bool m_engineStarted = false;
    std::vector<D3D9TestAdapter> adapters;
    std::unique_ptr<CRenderer> renderer;
};
} // namespace

TEST_F(DisplayModesTest, AFullScreenSizeTakesTheSmallestModeAtLeastAsWide)
{
    Modes({{640, 480, D3DFMT_X8R8G8B8},
           {1024, 768, D3DFMT_X8R8G8B8},
           {1920, 1200, D3DFMT_X8R8G8B8},
           {1600, 1200, D3DFMT_X8R8G8B8},
           {1280, 1024, D3DFMT_R5G6B5},
           {2560, 1600, D3DFMT_R5G6B5}});
    ASSERT_TRUE(Make());
    struct
    {
        int32_t width, height, depth;
        int32_t gotWidth, gotHeight, gotDepth;
    } const cases[] = {
        {1280, 1024, 32, 1600, 1200, 32}, // not the last wide enough (1920)
        {1280, 1024, 16, 1280, 1024, 16}, // an exact mode: unchanged
        {1000, 700, 32, 1024, 768, 32},   {1024, 768, 32, 1024, 768, 32},
        {2000, 1500, 32, 640, 480, 32}, // none of 32 bits that wide: 640 x 480 of 32 bits
        {3000, 2000, 32, 640, 480, 32},
    };
    for (const auto& c : cases)
    {
        // ChooseDisplayMode overwrites its arguments, so it works on copies and the case stays
        // intact for the messages.
        int32_t width = c.width, height = c.height, depth = c.depth;
        ChooseDisplayMode(0, width, height, depth);
        EXPECT_EQ(width, c.gotWidth) << c.width << " x " << c.height << " x " << c.depth;
        EXPECT_EQ(height, c.gotHeight) << c.width << " x " << c.height << " x " << c.depth;
        EXPECT_EQ(depth, c.gotDepth) << c.width << " x " << c.height << " x " << c.depth;
    }
    int32_t width = 800, height = 600, depth = 32;
    ChooseDisplayMode(7, width, height, depth); // no such adapter
    // No listed mode is 800 wide, and on adapter 0 this request would have become 1024 x 768, so
    // an unchanged 800 shows that nothing was chosen.
    EXPECT_EQ(width, 800);
}

TEST_F(DisplayModesTest, AFullScreenStartWhoseOnlyFittingModeIsSixteenBitGetsSixteenBitBuffers)
{
    Modes({{800, 600, D3DFMT_X8R8G8B8}, {1600, 1200, D3DFMT_R5G6B5}});
    ASSERT_TRUE(Make(true, 1280, 1024)) << NiDX9Renderer::GetLastErrorString();
    EXPECT_EQ(renderer->GetWidth(), 1600);
    EXPECT_EQ(renderer->GetHeight(), 1200);
    // A full-screen back buffer has to match the display mode's colour format, so a 32-bit buffer
    // would not do for this 16-bit mode.
    EXPECT_EQ(renderer->GetEngineRenderer()->GetPresentParams().BackBufferFormat, D3DFMT_R5G6B5);
}

TEST_F(DisplayModesTest, AWindowedStartSkipsAdaptersThatCannotDrawIntoAWindow)
{
    D3D9TestAdapter second = D3D9StandardTestAdapter();
    second.description = "Second adapter";
    adapters[0].windowed = false;
    adapters.push_back(second);
    ASSERT_TRUE(Make()) << NiDX9Renderer::GetLastErrorString();
    const CDisplayModeEnumerator& modes = renderer->GetDisplayModes();
    EXPECT_EQ(modes.GetAdapterCount(), 1);
    ASSERT_NE(modes.GetChosenAdapter(), nullptr);
    // The usable list has one entry, yet the entry keeps its Direct3D number 1. Using its position
    // in the list, 0, would make the device on the adapter that was skipped.
    EXPECT_EQ(modes.GetChosenAdapter()->GetAdapter(), 1u);
    EXPECT_EQ(renderer->GetEngineRenderer()->GetAdapter(), 1u) << "the device is made on the chosen adapter";

    // The chosen mode is the 640 x 480 mode of 32 bits; an index past the end writes nothing.
    const NiDX9AdapterDesc::ModeDesc* chosen = modes.GetChosenMode();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_uiWidth, 640u);
    EXPECT_EQ(chosen->m_uiBPP, 32u);
    ASSERT_GT(renderer->GetDisplayModeCount(), 0);
    // No real size is -1, so the value reveals any write by the two calls with an index out of
    // range: the count itself, one past the last mode, and -1.
    int32_t width = -1, height = -1;
    renderer->GetDisplayMode(renderer->GetDisplayModeCount(), width, height);
    renderer->GetDisplayMode(-1, width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    renderer->GetDisplayMode(0, width, height);
    EXPECT_GT(width, 0);
}

TEST_F(DisplayModesTest, MultisampleTypesAreThoseTheAdapterSupportsInOrder)
{
    struct
    {
        std::vector<int> supported; // types with quality levels
        std::vector<int32_t> listed;
    } const cases[] = {
        {{0}, {0}},
        {{0, 2, 4, 16}, {0, 2, 4, 16}},
    };
    for (const auto& c : cases)
    {
        // Each case needs a renderer built from fresh adapters. SetUp replaces the vector, so the
        // quality levels must be edited after it and before Make; the framework's own TearDown
        // matches the last SetUp.
        TearDown();
        SetUp();
        for (DWORD& quality : adapters[0].multisampleQuality)
            quality = 0;
        for (int type : c.supported)
            adapters[0].multisampleQuality[type] = 1;
        // The array is indexed by multisample type, and zero levels means unsupported: the second
        // case leaves 1 at types 0, 2, 4 and 16, and just those are listed.
        ASSERT_TRUE(Make());
        std::vector<int32_t> types;
        renderer->GetMultiSampleTypes(types, true);
        EXPECT_EQ(types, c.listed);
    }
    // A renderer on which Create was never called has no device to ask and must return an empty
    // list.
    CRenderer none;
    std::vector<int32_t> types;
    none.GetMultiSampleTypes(types, true);
    EXPECT_TRUE(types.empty());
}

TEST_F(DisplayModesTest, TheListHoldsEachSizeOncePerDepthThirtyTwoBitsFirst)
{
    // The extra 16-bit format has to be registered before Make creates the renderer and its mode
    // list.
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X1R5G5B5);
    // One size set under the 32-bit format and under both 16-bit formats: the options menus
    // offer the first half of the list, which is then the 32-bit sizes.
    Modes({{800, 600, D3DFMT_X8R8G8B8},
           {1024, 768, D3DFMT_X8R8G8B8},
           {1280, 1024, D3DFMT_X8R8G8B8},
           {800, 600, D3DFMT_X1R5G5B5},
           {1024, 768, D3DFMT_X1R5G5B5},
           {1280, 1024, D3DFMT_X1R5G5B5},
           {800, 600, D3DFMT_R5G6B5},
           {1024, 768, D3DFMT_R5G6B5},
           {1280, 1024, D3DFMT_R5G6B5}});
    ASSERT_TRUE(Make());
    const CDisplayModeEnumerator& modes = renderer->GetDisplayModes();
    // Nine modes go in and six come out: three sizes at 32 bits, and three at 16 bits, where the
    // two formats of each size count once. Entry 3 is therefore 800 wide again, now at 16 bits.
    ASSERT_EQ(renderer->GetDisplayModeCount(), 6);
    const unsigned int widths[] = {800, 1024, 1280, 800, 1024, 1280};
    for (int32_t i = 0; i < 6; ++i)
    {
        ASSERT_NE(modes.GetMode(i), nullptr);
        EXPECT_EQ(modes.GetMode(i)->m_uiWidth, widths[i]) << i;
        EXPECT_EQ(modes.GetMode(i)->m_uiBPP, i < 3 ? 32u : 16u) << i;
    }
}
