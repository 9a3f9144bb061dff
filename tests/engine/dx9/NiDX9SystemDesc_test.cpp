// The adapter and device description over test Direct3D objects with chosen modes and formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{

// The formats the description is asked to look at. An entry is made only for those the adapter has
// modes for, so the standard adapter ends up with two of the five.
const D3DFORMAT kDisplayFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};

// Owns a test Direct3D object and the description built over it.
struct Described
{
    // The description is built from the Direct3D object, so d3d has to be declared before desc:
    // members are initialised in the order of declaration.
    explicit Described(std::vector<D3D9TestAdapter> adapters)
        : d3d(new D3D9TestDirect3D(std::move(adapters))),
          desc(d3d, kDisplayFormats, sizeof kDisplayFormats / sizeof kDisplayFormats[0])
    {}
    ~Described() { d3d->Release(); }
    const NiDX9DeviceDesc* Hal(unsigned adapter = 0) const
    {
        // The adapter is not checked for null, so the index must be one the description has.
        return desc.GetAdapter(adapter)->GetDevice(D3DDEVTYPE_HAL);
    }

    D3D9TestDirect3D* d3d;
    NiDX9SystemDescription desc;
};

// A standard adapter that offers just the given depth formats; an empty list makes one without
// any.
D3D9TestAdapter WithDepthFormats(std::vector<D3DFORMAT> depth)
{
    D3D9TestAdapter a = D3D9StandardTestAdapter();
    a.depthFormats = std::move(depth);
    return a;
}

// Copies the list into a vector for comparison. GetNext returns the value and moves the position
// on, and a null position ends the walk. The mode must not be null.
std::vector<unsigned> Rates(const NiDX9AdapterDesc::ModeDesc* mode)
{
    std::vector<unsigned> rates;
    NiTListIterator pos = mode->m_kRefreshRates.GetHeadPos();
    while (pos)
        rates.push_back(mode->m_kRefreshRates.GetNext(pos));
    return rates;
}

TEST(NiDX9SystemDesc, TwoAdaptersEachWithHardwareAndReferenceDescriptions)
{
    D3D9TestAdapter second = D3D9StandardTestAdapter();
    second.description = "Second";
    // Only the second machine gets a reference device, so the two adapters must not share their
    // device descriptions.
    second.ref.valid = true;
    Described d({D3D9StandardTestAdapter(), second});
    ASSERT_EQ(d.desc.GetAdapterCount(), 2u);
    // An index past the last adapter gives null, not an error.
    EXPECT_EQ(d.desc.GetAdapter(2), nullptr);
    for (unsigned i = 0; i < 2; ++i)
    {
        const NiDX9AdapterDesc* a = d.desc.GetAdapter(i);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetAdapter(), i);
        ASSERT_NE(a->GetDevice(D3DDEVTYPE_HAL), nullptr);
        // The description exists even where the device does not; IsValid is what tells the two
        // apart.
        ASSERT_NE(a->GetDevice(D3DDEVTYPE_REF), nullptr);
        EXPECT_TRUE(a->GetDevice(D3DDEVTYPE_HAL)->IsValid());
        // Any type other than the hardware one gives the reference description.
        EXPECT_EQ(a->GetDevice(D3DDEVTYPE_SW), a->GetDevice(D3DDEVTYPE_REF));
    }
    EXPECT_STREQ(d.desc.GetAdapter(1)->GetIdentifier().Description, "Second");
    // The first machine has no reference rasteriser: an invalid, empty description.
    const NiDX9DeviceDesc* ref = d.desc.GetAdapter(0)->GetDevice(D3DDEVTYPE_REF);
    EXPECT_FALSE(ref->IsValid());
    EXPECT_TRUE(ref->GetDisplayFormats().IsEmpty());
    EXPECT_FALSE(ref->CanRenderWindowed());
    EXPECT_TRUE(d.desc.GetAdapter(1)->GetDevice(D3DDEVTYPE_REF)->IsValid());
}

TEST(NiDX9SystemDesc, ModesCollectRefreshRatesAndPickTheClosest)
{
    D3D9TestAdapter a = D3D9StandardTestAdapter();
    // Five modes fold into three entries: the X8R8G8B8 sizes gather two refresh rates each, and
    // R5G6B5 at 800 x 600 stays separate because its format differs.
    a.modes = {{800, 600, 60, D3DFMT_X8R8G8B8},
               {800, 600, 75, D3DFMT_X8R8G8B8},
               {640, 480, 60, D3DFMT_X8R8G8B8},
               {640, 480, 70, D3DFMT_X8R8G8B8},
               {800, 600, 60, D3DFMT_R5G6B5}};
    Described d({a});
    const NiDX9AdapterDesc* adapter = d.desc.GetAdapter(0);
    ASSERT_EQ(adapter->GetModeCount(), 3u); // one per format and size
    // The rate goes in as a wish and comes back as the closest one listed: 72 is 3 away from 75
    // and 12 away from 60.
    unsigned rate = 72;
    const NiDX9AdapterDesc::ModeDesc* mode = adapter->FindDisplayMode(D3DFMT_X8R8G8B8, 800, 600, rate);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Rates(mode), (std::vector<unsigned>{60, 75}));
    EXPECT_EQ(mode->m_uiBPP, 32u);
    EXPECT_EQ(rate, 75u);
    struct Case
    {
        unsigned request, answer;
    };
    // A request of 0 stays 0 instead of moving to the nearest rate, and one above the list ends on
    // its highest.
    for (Case c : {Case{60, 60}, Case{72, 75}, Case{0, 0}, Case{200, 75}})
        EXPECT_EQ(mode->FindClosestRefreshRate(c.request), c.answer) << c.request;
    rate = 65;
    mode = adapter->FindDisplayMode(D3DFMT_X8R8G8B8, 640, 480, rate);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(rate, 60u); // 60 and 70 are equally near: the first listed wins
    EXPECT_EQ(adapter->FindDisplayMode(D3DFMT_R5G6B5, 800, 600, rate)->m_uiBPP, 16u);
    rate = 60;
    // The size exists, but only in the other format. A failed lookup gives null and leaves the
    // rate as it was.
    EXPECT_EQ(adapter->FindDisplayMode(D3DFMT_R5G6B5, 640, 480, rate), nullptr);
    EXPECT_EQ(rate, 60u);
}

TEST(NiDX9SystemDesc, DisplayFormatsFollowTheModesAndTheDesktop)
{
    Described d({D3D9StandardTestAdapter()});
    const NiDX9DeviceDesc* hal = d.Hal();
    // Modes exist for X8R8G8B8 and R5G6B5 only; only the desktop format may be windowed.
    const auto* x8 = hal->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    const auto* r5 = hal->GetDisplayFormatInfo(D3DFMT_R5G6B5);
    ASSERT_NE(x8, nullptr);
    ASSERT_NE(r5, nullptr);
    EXPECT_EQ(hal->GetDisplayFormatInfo(D3DFMT_A8R8G8B8), nullptr);
    // Five formats were asked about and two have modes; the others get no entry at all.
    EXPECT_EQ(hal->GetDisplayFormats().GetSize(), 2u);
    EXPECT_TRUE(x8->IsWindowed() && x8->IsFullscreen());
    EXPECT_TRUE(!r5->IsWindowed() && r5->IsFullscreen());
    EXPECT_TRUE(hal->CanRenderWindowed());
    EXPECT_EQ(hal->FindFrameBufferFormat(true, 32), unsigned(NiDX9Renderer::FBFMT_X8R8G8B8));
    // 0 means that no frame buffer format fits: the only 16-bit entry, R5G6B5, cannot be windowed.
    EXPECT_EQ(hal->FindFrameBufferFormat(true, 16), 0u);
    EXPECT_EQ(hal->FindFrameBufferFormat(false, 16), unsigned(NiDX9Renderer::FBFMT_R5G6B5));
    EXPECT_EQ(hal->FindFrameBufferFormat(false, 24), 0u);
    // Render targets of the X8R8G8B8 entry: those the adapter accepts, with a depth format.
    EXPECT_NE(x8->GetRenderTargetInfo(D3DFMT_A8R8G8B8), nullptr);
    EXPECT_NE(x8->GetRenderTargetInfo(D3DFMT_R32F), nullptr);
    EXPECT_EQ(x8->GetRenderTargetInfo(D3DFMT_R8G8B8), nullptr);

    D3D9TestAdapter noWindow = D3D9StandardTestAdapter();
    // This desktop format has no modes and so no entry, which leaves nothing that could be
    // windowed.
    noWindow.desktopFormat = D3DFMT_X1R5G5B5;
    Described d2({noWindow});
    EXPECT_FALSE(d2.Hal()->CanRenderWindowed());
    EXPECT_EQ(d2.Hal()->FindFrameBufferFormat(true, 32), 0u);
}

// The search walks the rows in the fixed order of GetDepthStencilFormatRow, not in the order
// offered. A row replaces the best so far only if it is at least as near in both depth and
// stencil, so on a tie the later one stays.
TEST(NiDX9SystemDesc, DepthStencilChoiceTakesTheNearestLaterRow)
{
    struct Case
    {
        std::vector<D3DFORMAT> offered;
        unsigned depth, stencil;
        D3DFORMAT answer;
    };
    // For 24/0, D32 in row 1 and D16 in row 8 are both 8 bits off, so D16 replaces D32. For 24/1,
    // D15S1 comes first, 9 bits off in depth and exact in stencil; D24X8 matches the depth but
    // misses the stencil by 1, so D15S1 stays.
    const Case cases[] = {
        {{D3DFMT_D24S8, D3DFMT_D24X8}, 24, 8, D3DFMT_D24S8},
        {{D3DFMT_D24S8, D3DFMT_D24X8}, 24, 0, D3DFMT_D24X8},
        {{D3DFMT_D16_LOCKABLE, D3DFMT_D16}, 16, 0, D3DFMT_D16}, // later row wins a tie
        {{D3DFMT_D16, D3DFMT_D32}, 24, 0, D3DFMT_D16},          // D16 (row 8) is as near as D32 (row 1)
        {{D3DFMT_D16, D3DFMT_D24S8}, 16, 0, D3DFMT_D16},
        // Closer in depth but farther in stencil than the best so far is not taken.
        {{D3DFMT_D15S1, D3DFMT_D24X8}, 24, 1, D3DFMT_D15S1},
        {{D3DFMT_D24X4S4, D3DFMT_D24S8}, 24, 4, D3DFMT_D24X4S4},
        {{}, 16, 0, D3DFMT_UNKNOWN},
    };
    for (const Case& c : cases)
    {
        Described d({WithDepthFormats(c.offered)});
        const auto* x8 = d.Hal()->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
        // The display entry exists even if the adapter offers no depth format at all.
        ASSERT_NE(x8, nullptr);
        EXPECT_EQ(x8->FindDepthStencilFormat(D3DFMT_X8R8G8B8, c.depth, c.stencil), c.answer)
            << c.depth << "/" << c.stencil << " of " << c.offered.size();
        // The short form takes the display format itself as the render target, hence the same
        // answer.
        EXPECT_EQ(x8->FindDepthStencilFormatForDisplay(c.depth, c.stencil), c.answer);
    }
}

TEST(NiDX9SystemDesc, DeviceLookupAdjustsTheStencilRequest)
{
    // All stencil sizes in use are offered, so a changed request shows up as a different format.
    Described d({WithDepthFormats({D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D16})});
    const NiDX9DeviceDesc* hal = d.Hal();
    // Stencil 4 asks for 24/8, not for the exact D24X4S4.
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 4), D3DFMT_D24S8);
    // The same stencil wish on the display entry is taken literally and finds the exact match.
    EXPECT_EQ(hal->GetDisplayFormatInfo(D3DFMT_X8R8G8B8)->FindDepthStencilFormat(D3DFMT_X8R8G8B8, 24, 4),
              D3DFMT_D24X4S4);
    // Stencil 1: depth 15 up to 16 bits asked, else 24.
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 1), D3DFMT_D15S1);
    // D15S1 is the nearest row to 0/0 that comes early: D16 has no stencil but is 16 bits away
    // instead of 15, so it does not replace it.
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0, 0), D3DFMT_D15S1);
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 0), D3DFMT_D16);
    // There is no display entry for A8R8G8B8, so the lookup ends before any depth format is
    // compared.
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, 16, 0), D3DFMT_UNKNOWN);
}

TEST(NiDX9SystemDesc, DepthLookupReadsTheTableOfTheModeBeingMade)
{
    // The R5G6B5 entry allows full screen only: its windowed rows are empty.
    Described d({D3D9StandardTestAdapter()});
    const NiDX9DeviceDesc* hal = d.Hal();
    // The last argument picks the windowed or the full-screen table.
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 16, 0, false), D3DFMT_D16);
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 16, 0, true), D3DFMT_UNKNOWN);
    EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 24, 8, true), D3DFMT_D24S8);
}

TEST(NiDX9SystemDesc, MultisampleTablesPerRenderTargetAndDepthFormat)
{
    D3D9TestAdapter a = D3D9StandardTestAdapter();
    a.multisampleQuality[2] = 3;
    // 300 does not fit a byte: 300 - 256 = 44 is what the case for type 4 expects.
    a.multisampleQuality[4] = 300; // kept as a byte
    // Rules out each depth format this adapter offers for R32F, which then loses its render target
    // entry, although the format itself is still accepted.
    a.depthMismatches = {
        {D3DFMT_R32F, D3DFMT_D16}, {D3DFMT_R32F, D3DFMT_D24S8}, {D3DFMT_R32F, D3DFMT_D24X8}, {D3DFMT_R32F, D3DFMT_D32}};
    Described d({a});
    const auto* x8 = d.Hal()->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(x8, nullptr);
    struct Case
    {
        unsigned type;
        bool windowed;
        D3DFORMAT rt, ds;
        unsigned levels;
        bool supported;
    };
    // Type 0 is supported with 0 quality levels, so the level count alone does not tell whether a
    // type can be used. That holds even for a format that is no depth format, as long as the
    // render target has a table.
    const Case cases[] = {
        {0, true, D3DFMT_X8R8G8B8, D3DFMT_D24S8, 0, true},
        {2, true, D3DFMT_X8R8G8B8, D3DFMT_D24S8, 3, true},
        {2, false, D3DFMT_A8R8G8B8, D3DFMT_D16, 3, true},
        {3, false, D3DFMT_X8R8G8B8, D3DFMT_D24S8, 0, false},
        {4, true, D3DFMT_X8R8G8B8, D3DFMT_D32, 44, true},
        {2, true, D3DFMT_X8R8G8B8, D3DFMT_D15S1, 0, false},    // not offered: empty row
        {2, true, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 0, false}, // outside the row order
        {0, true, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 0, true},
        {17, true, D3DFMT_X8R8G8B8, D3DFMT_D24S8, 0, false},
        // A render target without any matching depth format has no table, not even for type 0.
        {0, true, D3DFMT_R32F, D3DFMT_D24S8, 0, false},
        {2, true, D3DFMT_R32F, D3DFMT_D24S8, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(x8->GetMultisampleQualityLevels(c.type, c.windowed, c.rt, c.ds), c.levels) << c.type << " " << c.rt;
        // The two calls take type and windowed in opposite order, and since both convert to each
        // other silently, a swap would still compile.
        EXPECT_EQ(x8->IsMultisampleSupported(c.windowed, c.type, c.rt, c.ds), c.supported) << c.type << " " << c.rt;
    }
    EXPECT_EQ(x8->GetRenderTargetInfo(D3DFMT_R32F), nullptr);
    EXPECT_EQ(x8->FindDepthStencilFormat(D3DFMT_R32F, 24, 8), D3DFMT_UNKNOWN);
}

TEST(NiDX9SystemDesc, FailedCapsLeaveAnInvalidDescription)
{
    D3D9TestAdapter a = D3D9StandardTestAdapter();
    a.hal.valid = false;
    Described d({a});
    EXPECT_FALSE(d.Hal()->IsValid());
    EXPECT_TRUE(d.Hal()->GetDisplayFormats().IsEmpty());
    EXPECT_EQ(d.Hal()->FindFrameBufferFormat(true, 32), 0u);
    // The adapter's modes are still known.
    EXPECT_EQ(d.desc.GetAdapter(0)->GetModeCount(), 6u);
}

TEST(NiDX9SystemDesc, FormatNamesBitDepthsAndDepthBits)
{
    EXPECT_STREQ(NiDX9SystemDescription::GetD3DFormatName(D3DFMT_UNKNOWN), "UNKNOWN");
    EXPECT_STREQ(NiDX9SystemDescription::GetD3DFormatName(D3DFMT_DXT5), "D3DFMT_DXT5");
    EXPECT_STREQ(NiDX9SystemDescription::GetD3DFormatName(D3DFMT_A8R8G8B8), "D3DFMT_A8R8G8B8");
    EXPECT_STREQ(NiDX9SystemDescription::GetD3DFormatName(D3DFMT_CxV8U8), "D3DFMT_CxV8U8");
    EXPECT_STREQ(NiDX9SystemDescription::GetD3DFormatName(static_cast<D3DFORMAT>(5)), "UNKNOWN");
    struct Bits
    {
        D3DFORMAT format;
        // Signed because -1 marks a value that is no known format, while 0 is the answer for
        // D3DFMT_UNKNOWN and the block-compressed DXT1.
        int bits;
    };
    for (Bits b : {Bits{D3DFMT_DXT1, 0}, Bits{static_cast<D3DFORMAT>(5), -1}, Bits{D3DFMT_P8, 8},
                   Bits{D3DFMT_D15S1, 16}, Bits{D3DFMT_R8G8B8, 24}, Bits{D3DFMT_D24FS8, 32}, Bits{D3DFMT_G32R32F, 64},
                   Bits{D3DFMT_A32B32G32R32F, 128}, Bits{D3DFMT_UNKNOWN, 0}})
        EXPECT_EQ(NiDX9SystemDescription::GetD3DFormatBitDepth(b.format), b.bits) << b.format;
    struct DepthBits
    {
        D3DFORMAT format;
        // Formats outside the row order get 9, one past the last row. D32F_LOCKABLE and D24FS8
        // have rows but report 0 bits.
        unsigned depth, stencil, row;
    };
    for (DepthBits b :
         {DepthBits{D3DFMT_D16_LOCKABLE, 16, 0, 0}, DepthBits{D3DFMT_D32, 32, 0, 1}, DepthBits{D3DFMT_D15S1, 15, 1, 2},
          DepthBits{D3DFMT_D24S8, 24, 8, 3}, DepthBits{D3DFMT_D24X8, 24, 0, 4}, DepthBits{D3DFMT_D24X4S4, 24, 4, 5},
          DepthBits{D3DFMT_D32F_LOCKABLE, 0, 0, 6}, DepthBits{D3DFMT_D24FS8, 0, 0, 7}, DepthBits{D3DFMT_D16, 16, 0, 8},
          DepthBits{D3DFMT_A8R8G8B8, 0, 0, 9}})
    {
        // Starting from 99 shows that both outputs are written even where the answer is 0.
        unsigned depth = 99, stencil = 99;
        NiDX9SystemDescription::GetDepthStencilBits(b.format, depth, stencil);
        EXPECT_EQ(depth, b.depth) << b.format;
        EXPECT_EQ(stencil, b.stencil) << b.format;
        EXPECT_EQ(NiDX9SystemDescription::GetDepthStencilFormatRow(b.format), b.row) << b.format;
    }
}

TEST(NiDX9SystemDesc, SharedDisplayFormatListKeepsEachFormatOnce)
{
    // The list is shared by the whole process, so it is emptied first to count only what this test
    // adds.
    NiDX9SystemDescription::ClearDisplayFormats();
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
        NiDX9SystemDescription::AddDisplayFormat(f);
    ASSERT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), 2u);
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormats()[1], D3DFMT_R5G6B5);
    auto* d3d = new D3D9TestDirect3D({D3D9StandardTestAdapter()});
    {
        // Built without a format list of its own, the description uses the shared one. The inner
        // scope ends it before the Direct3D object is released.
        NiDX9SystemDescription desc(d3d);
        EXPECT_EQ(desc.GetAdapter(0)->GetDevice(D3DDEVTYPE_HAL)->GetDisplayFormats().GetSize(), 2u);
    }
    d3d->Release();
    NiDX9SystemDescription::ClearDisplayFormats();
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), 0u);
    // The library's formats come back for the tests after this one.
    for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        NiDX9SystemDescription::AddDisplayFormat(f);
}

} // namespace
