// Direct3D 10 render-state groups: valid bits per field, index limits, sampler maps, how the
// render-state manager merges a group, and the NSB state translation into groups.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "engine/shaders/d3d10/NSBD3D10StateGroup.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"

namespace
{
using Group = NiD3D10RenderStateGroup;
// Stage whose samplers the tests below set and read back. The NSB sampler translation is expected
// to fill this stage alone, which is why the last test also looks at stage 0.
constexpr unsigned int kPixel = Group::PIXEL_STAGE;

// Valid bits of the blend, depth-stencil and rasterizer descriptions of one group; a set bit means
// that the field was set on the group. Sampler masks are kept out because they exist per stage and
// sampler. The zero defaults let a row written as {0, 0, 0} stand for "nothing set".
struct GroupMasks
{
    uint32_t uiBlend = 0, uiDepth = 0, uiRaster = 0;
};

// Asks the group for its three descriptions but keeps just the masks, so a caller compares which
// fields were set and not their values. Tests that need a value call the description getter
// themselves.
GroupMasks GroupMasksOf(const Group& kGroup)
{
    GroupMasks k;
    D3D10_BLEND_DESC kBlend;
    D3D10_DEPTH_STENCIL_DESC kDepth;
    D3D10_RASTERIZER_DESC kRaster;
    kGroup.GetBlendStateDesc(kBlend, k.uiBlend);
    kGroup.GetDepthStencilStateDesc(kDepth, k.uiDepth);
    kGroup.GetRasterizerStateDesc(kRaster, k.uiRaster);
    return k;
}

// Returns the valid bits of one sampler description. The mask starts at 0xDEAD so that a getter
// which fails to write it can't be mistaken for one that reports 0, the value most checks expect.
uint32_t SamplerMaskOf(const Group& kGroup, unsigned int uiStage, unsigned int uiSampler)
{
    D3D10_SAMPLER_DESC kDesc;
    uint32_t uiMask = 0xDEAD;
    kGroup.GetSamplerDesc(uiStage, uiSampler, kDesc, uiMask);
    return uiMask;
}

// Runs one setter per row on a new group and then compares all masks, not just the one concerned.
// A setter that marks a neighbouring field, another description or another sampler therefore fails
// its row.
TEST(D3D10RenderStateGroup, SettersMarkOnlyTheirOwnField)
{
    struct Case
    {
        const char* pcName;
        // The lambdas of the table capture nothing, so they convert to this plain function
        // pointer.
        void (*pfnSet)(Group&);
        GroupMasks kMasks;
        // Bits expected for sampler 3 of the pixel stage; the other samplers of that stage have to
        // stay at 0 in all rows.
        uint32_t uiSampler3Mask;
    };
    // In the blend mask, bit 0 is alpha to coverage, the enable of target n is bit 1 + n and the
    // write mask of target n is bit 15 + n. Target 7 thus gives 1 + 7 = bit 8, and the write mask
    // of target 0 gives bit 15. An enable for target 8 would land on bit 9, which belongs to
    // another field, so it has to be rejected.
    const Case akCases[] = {
        {"alpha to coverage", [](Group& g) { g.SetBlendAlphaToCoverage(true); }, {1u << 0, 0, 0}, 0},
        {"blend enable of target 7", [](Group& g) { g.SetBlendEnable(7, true); }, {1u << 8, 0, 0}, 0},
        {"blend enable of target 8 is out of range", [](Group& g) { g.SetBlendEnable(8, true); }, {0, 0, 0}, 0},
        {"alpha blend operation", [](Group& g) { g.SetBlendOpAlpha(D3D10_BLEND_OP_MAX); }, {1u << 14, 0, 0}, 0},
        {"write mask of target 0", [](Group& g) { g.SetRenderTargetWriteMask(0, 0xF); }, {1u << 15, 0, 0}, 0},
        {"stencil write mask", [](Group& g) { g.SetStencilWriteMask(0xF0); }, {0, 1u << 5, 0}, 0},
        {"back-face stencil function",
         [](Group& g) { g.SetBackFaceStencilFunc(D3D10_COMPARISON_LESS); },
         {0, 1u << 13, 0},
         0},
        {"antialiased lines", [](Group& g) { g.SetAntialiasedLineEnable(true); }, {0, 0, 1u << 9}, 0},
        {"border colour alone sets bit 7",
         [](Group& g) { g.SetSamplerBorderColor(kPixel, 3, 1, 0, 0, 1); },
         {0, 0, 0},
         1u << 7},
        {"filter of sampler 16 is out of range",
         [](Group& g) { g.SetSamplerFilter(kPixel, 16, D3D10_FILTER_ANISOTROPIC); },
         {0, 0, 0},
         0},
        {"maximum LOD", [](Group& g) { g.SetSamplerMaxLOD(kPixel, 3, 2.0f); }, {0, 0, 0}, 1u << 9},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        Group kGroup;
        k.pfnSet(kGroup);
        const GroupMasks kMasks = GroupMasksOf(kGroup);
        EXPECT_EQ(kMasks.uiBlend, k.kMasks.uiBlend);
        EXPECT_EQ(kMasks.uiDepth, k.kMasks.uiDepth);
        EXPECT_EQ(kMasks.uiRaster, k.kMasks.uiRaster);
        EXPECT_EQ(SamplerMaskOf(kGroup, kPixel, 3), k.uiSampler3Mask);
        // Covers the whole stage so that the row with sampler 16 also proves that an index past
        // the end isn't redirected to some valid sampler.
        for (unsigned int s = 0; s < Group::SAMPLER_COUNT; s++)
        {
            if (s != 3)
            {
                EXPECT_EQ(SamplerMaskOf(kGroup, kPixel, s), 0u) << s;
            }
        }
    }
}

// Covers the values that have no bit in a description mask, the getters for single fields, and the
// sampler map with its reset.
TEST(D3D10RenderStateGroup, SingleValuesAndSamplerMaps)
{
    Group kGroup;
    // The 9s and the 77 are markers: a getter that returns false has to leave them as they are.
    float afFactor[4] = {9, 9, 9, 9};
    uint32_t uiValue = 77;
    EXPECT_FALSE(kGroup.GetBlendFactor(afFactor));
    EXPECT_FALSE(kGroup.GetSampleMask(uiValue));
    EXPECT_FALSE(kGroup.GetStencilRef(uiValue));
    EXPECT_EQ(uiValue, 77u) << "an unset value leaves the output alone";
    EXPECT_EQ(afFactor[0], 9.0f);
    // Zero is a legal reference, so the group has to record "set" apart from the value. The getter
    // must now return true and overwrite the 77 with 0.
    kGroup.SetStencilRef(0);
    EXPECT_TRUE(kGroup.GetStencilRef(uiValue));
    EXPECT_EQ(uiValue, 0u);

    bool bEnable = false;
    EXPECT_FALSE(kGroup.GetBlendEnable(0, bEnable));
    kGroup.SetBlendEnable(0, true);
    EXPECT_TRUE(kGroup.GetBlendEnable(0, bEnable));
    EXPECT_TRUE(bEnable);
    D3D10_FILTER eFilter;
    // The filter variable has no initial value, so nothing but the return value may be looked at
    // here.
    EXPECT_FALSE(kGroup.GetSamplerFilter(kPixel, 0, eFilter));
    D3D10_SAMPLER_DESC kDesc;
    uint32_t uiMask = 0;
    // Samplers run from 0 to 15, so 16 is the first index to be refused.
    EXPECT_FALSE(kGroup.GetSamplerDesc(kPixel, 16, kDesc, uiMask));

    // A reversed map, entry i holding 15 - i, differs from the identity in all sixteen entries.
    // Any entry that the reset below misses therefore shows up.
    uint8_t aucMap[16];
    for (unsigned int i = 0; i < 16; i++)
        aucMap[i] = static_cast<uint8_t>(15 - i);
    kGroup.SetSamplerMapping(kPixel, aucMap);
    EXPECT_EQ(kGroup.GetSamplerMapping(kPixel)[0], 15);
    kGroup.SetSamplerMapping(kPixel, nullptr);
    for (unsigned int i = 0; i < 16; i++)
        EXPECT_EQ(kGroup.GetSamplerMapping(kPixel)[i], i) << "identity restored";
}

// Merges first an empty group and then a sparse one into a manager. What the group didn't set must
// keep the manager's earlier value, including the fields that share a description with a set one.
TEST(D3D10RenderStateGroup, ManagerMergesOnlyTheSetFields)
{
    NiD3D10RenderStateManager kManager;
    // These are copies because the getters return references into the manager, which would show
    // the merged values later and make the comparisons pass for nothing.
    const D3D10_BLEND_DESC kBlendBefore = kManager.GetBlendDesc();
    const D3D10_RASTERIZER_DESC kRasterBefore = kManager.GetRasterizerDesc();
    const uint32_t uiRefBefore = kManager.GetStencilRef();
    Group kEmpty;
    EXPECT_TRUE(kManager.SetRenderStateGroup(&kEmpty));
    // A bytewise comparison works for these descriptions since their members leave no padding
    // between them.
    EXPECT_EQ(std::memcmp(&kManager.GetBlendDesc(), &kBlendBefore, sizeof(kBlendBefore)), 0);
    EXPECT_EQ(std::memcmp(&kManager.GetRasterizerDesc(), &kRasterBefore, sizeof(kRasterBefore)), 0);
    EXPECT_EQ(kManager.GetStencilRef(), uiRefBefore);

    // Sets one field each in the blend and rasterizer descriptions, two in sampler description 3
    // and one in sampler description 0, so that each merge has unset neighbours to preserve.
    Group kGroup;
    kGroup.SetSrcBlend(D3D10_BLEND_SRC_ALPHA);
    kGroup.SetFillMode(D3D10_FILL_WIREFRAME);
    kGroup.SetStencilRef(5);
    kGroup.SetSampleMask(0x0F);
    kGroup.SetSamplerFilter(kPixel, 3, D3D10_FILTER_ANISOTROPIC);
    kGroup.SetSamplerMaxAnisotropy(kPixel, 3, 8);
    kGroup.SetSamplerAddressU(kPixel, 0, D3D10_TEXTURE_ADDRESS_MIRROR);
    uint8_t aucMap[16];
    // Starts from the identity map; the two entries changed next are the ones under test.
    for (unsigned int i = 0; i < 16; i++)
        aucMap[i] = static_cast<uint8_t>(i);
    aucMap[0] = 3;   // slot 0 uses description 3
    aucMap[1] = 255; // slot 1 has no sampler
    kGroup.SetSamplerMapping(kPixel, aucMap);
    // Copied before the merge, to prove afterwards that map value 255 left slot 1 alone.
    const D3D10_SAMPLER_DESC kSlot1Before = kManager.GetSamplerDesc(kPixel, 1);
    EXPECT_TRUE(kManager.SetRenderStateGroup(&kGroup));

    EXPECT_EQ(kManager.GetBlendDesc().SrcBlend, D3D10_BLEND_SRC_ALPHA);
    // DestBlend shares its description with the changed SrcBlend, so it would differ here if the
    // whole description were copied. CullMode plays the same part beside FillMode.
    EXPECT_EQ(kManager.GetBlendDesc().DestBlend, kBlendBefore.DestBlend);
    EXPECT_EQ(kManager.GetRasterizerDesc().FillMode, D3D10_FILL_WIREFRAME);
    EXPECT_EQ(kManager.GetRasterizerDesc().CullMode, kRasterBefore.CullMode);
    EXPECT_EQ(kManager.GetStencilRef(), 5u);
    EXPECT_EQ(kManager.GetSampleMask(), 0x0Fu);
    // The map is indexed by slot and yields the description to use. Slot 0 holds 3 and so receives
    // the filter and the anisotropy of 8 set on description 3. The mirror address set on
    // description 0 reaches no slot, because no map entry names 0 any more.
    const D3D10_SAMPLER_DESC& kSlot0 = kManager.GetSamplerDesc(kPixel, 0);
    EXPECT_EQ(kSlot0.Filter, D3D10_FILTER_ANISOTROPIC) << "description 3 under its own mask";
    EXPECT_EQ(kSlot0.MaxAnisotropy, 8u);
    EXPECT_NE(kSlot0.AddressU, D3D10_TEXTURE_ADDRESS_MIRROR) << "description 0 is not slot 0's any more";
    EXPECT_EQ(std::memcmp(&kManager.GetSamplerDesc(kPixel, 1), &kSlot1Before, sizeof(kSlot1Before)), 0);
    // Slot 3 still maps to itself, so description 3 feeds slots 0 and 3 alike.
    EXPECT_EQ(kManager.GetSamplerDesc(kPixel, 3).Filter, D3D10_FILTER_ANISOTROPIC);
}

// Builds an NSB group from pairs of state id and value, added in the order given. All entries get
// the same flags: 0 for a plain value, 0x2 for an attribute entry, which the translation skips.
std::unique_ptr<NSBD3D10StateGroup> NSB10Group(std::initializer_list<std::pair<uint32_t, uint32_t>> kStates,
                                               uint32_t uiFlags = 0)
{
    auto pkGroup = std::make_unique<NSBD3D10StateGroup>();
    for (const auto& [uiState, uiValue] : kStates)
    {
        auto pkEntry = std::make_unique<NSBStateGroup::NSBSGEntry>();
        pkEntry->m_uiFlags = uiFlags;
        pkEntry->m_uiState = uiState;
        pkEntry->m_uiValue = uiValue;
        // Ownership of the entry moves into the group, so pkEntry is empty from here on.
        pkGroup->AddEntry(std::move(pkEntry));
    }
    return pkGroup;
}

// Translates one NSB entry per row into a new group and checks the masks, plus the value where a
// conversion takes place. Dropped and unknown states still count as success; a group without
// entries is what makes the call return false.
TEST(NSBD3D10StateTranslation, RenderStatesBecomeGroupFields)
{
    struct Case
    {
        const char* pcName;
        uint32_t uiState, uiValue;
        GroupMasks kMasks;
        // Looks at the translated value, which a mask can't show; nullptr where the mask is the
        // whole check.
        bool (*pfnCheck)(const Group&);
    };
    // NSB values aren't D3D10 values: cull mode 2 has to become D3D10_CULL_BACK, which is 3, while
    // a plain cast would cull front faces. State ids don't run on by target either: the write mask
    // of target 3 is id 87 and that of target 4 is id 149, yet they set the adjacent bits 15 + 3 =
    // 18 and 15 + 4 = 19.
    const Case akCases[] = {
        {"ZENABLE", 0, 1, {0, 1u << 0, 0}, nullptr},
        {"FILLMODE wireframe",
         1,
         1,
         {0, 0, 1u << 0},
         [](const Group& g) {
             D3D10_RASTERIZER_DESC k;
             uint32_t m;
             g.GetRasterizerStateDesc(k, m);
             return k.FillMode == D3D10_FILL_WIREFRAME;
         }},
        {"FILLMODE point is dropped", 1, 0, {0, 0, 0}, nullptr},
        {"SRCBLEND 11 is dropped", 6, 11, {0, 0, 0}, nullptr},
        {"DESTBLEND 17 becomes 16",
         7,
         17,
         {1u << 10, 0, 0},
         [](const Group& g) {
             D3D10_BLEND_DESC k;
             uint32_t m;
             g.GetBlendStateDesc(k, m);
             return k.DestBlend == 16;
         }},
        {"CULLMODE counter-clockwise culls back faces",
         8,
         2,
         {0, 0, 1u << 1},
         [](const Group& g) {
             D3D10_RASTERIZER_DESC k;
             uint32_t m;
             g.GetRasterizerStateDesc(k, m);
             return k.CullMode == D3D10_CULL_BACK;
         }},
        {"ALPHABLENDENABLE is target 0", 13, 1, {1u << 1, 0, 0}, nullptr},
        {"CCW_STENCILFUNC is the back face", 84, 3, {0, 1u << 13, 0}, nullptr},
        {"STENCILMASK keeps the low byte",
         28,
         0x1FF,
         {0, 1u << 4, 0},
         [](const Group& g) {
             D3D10_DEPTH_STENCIL_DESC k;
             uint32_t m;
             g.GetDepthStencilStateDesc(k, m);
             return k.StencilReadMask == 0xFF;
         }},
        {"COLORWRITEENABLE3 is target 3", 87, 7, {1u << 18, 0, 0}, nullptr},
        {"ALPHABLENDENABLE7 is target 7", 148, 1, {1u << 8, 0, 0}, nullptr},
        {"COLORWRITEENABLE4 is target 4", 149, 1, {1u << 19, 0, 0}, nullptr},
        {"SLOPESCALEDEPTHBIAS takes the bits as a float",
         71,
         0x3F800000,
         {0, 0, 1u << 5},
         [](const Group& g) {
             // 0x3F800000 is the bit pattern of 1.0f. Converting the integer by value instead
             // would give a bias of more than a billion.
             D3D10_RASTERIZER_DESC k;
             uint32_t m;
             g.GetRasterizerStateDesc(k, m);
             return k.SlopeScaledDepthBias == 1.0f;
         }},
        {"STENCILREF",
         27,
         9,
         {0, 0, 0},
         [](const Group& g) {
             // The stencil reference has no bit in the three masks, so its own getter has to tell
             // that it was set.
             uint32_t v = 0;
             return g.GetStencilRef(v) && v == 9;
         }},
        {"BLENDFACTOR unpacks the colour",
         88,
         0xFF00FF00,
         {0, 0, 0},
         [](const Group& g) {
             // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF00FF00
             // splits into FF, 00, FF, 00 and comes out as red 0, green 1, blue 0, alpha 1.
             float af[4];
             return g.GetBlendFactor(af) && af[0] == 0.0f && af[1] == 1.0f && af[2] == 0.0f && af[3] == 1.0f;
         }},
        {"an unknown id is ignored", 2, 1, {0, 0, 0}, nullptr},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        auto pkNSB = NSB10Group({{k.uiState, k.uiValue}});
        Group kGroup;
        EXPECT_TRUE(pkNSB->SetupRenderStateGroup(kGroup));
        const GroupMasks kMasks = GroupMasksOf(kGroup);
        EXPECT_EQ(kMasks.uiBlend, k.kMasks.uiBlend);
        EXPECT_EQ(kMasks.uiDepth, k.kMasks.uiDepth);
        EXPECT_EQ(kMasks.uiRaster, k.kMasks.uiRaster);
        if (k.pfnCheck)
        {
            EXPECT_TRUE(k.pfnCheck(kGroup));
        }
    }

    // One group serves the calls below, so bits would pile up. The mask of 0 after the attribute
    // entry holds because neither of the first two calls may set anything.
    Group kGroup;
    EXPECT_FALSE(NSB10Group({})->SetupRenderStateGroup(kGroup)) << "a group without entries";
    // The same id and value set depth bit 0 in the first row of the table; with flag 0x2 the call
    // still succeeds but sets nothing.
    EXPECT_TRUE(NSB10Group({{0, 1}}, 0x2)->SetupRenderStateGroup(kGroup));
    EXPECT_EQ(GroupMasksOf(kGroup).uiDepth, 0u) << "an attribute entry is skipped";
    EXPECT_TRUE(NSB10Group({{0x7FFFFFFF, 1}, {22, 1}})->SetupRenderStateGroup(kGroup));
    EXPECT_EQ(GroupMasksOf(kGroup).uiDepth, 1u << 3) << "the entry after an unknown id is still translated";
}

// Checks how the separate min, mag and mip states collapse into one D3D10 filter and a maximum
// LOD. Both fields must be marked even if the entries name neither.
TEST(NSBD3D10StateTranslation, SamplerStatesAlwaysSetTheFilter)
{
    struct Case
    {
        const char* pcName;
        std::initializer_list<std::pair<uint32_t, uint32_t>> kStates;
        D3D10_FILTER eFilter;
        float fMaxLOD;
    };
    // Ids 4, 5 and 6 are the mag, min and mip filters, and one that is absent counts as point: {4,
    // 2}, {6, 2} gives point min with linear mag and mip. D3D10 filters can't switch mipmaps off,
    // so a mip filter of 0 or none shows as a maximum LOD of 0. The anisotropic row keeps FLT_MAX
    // although its mip value is 0.
    const Case akCases[] = {
        {"address only", {{0, 2}}, D3D10_FILTER_MIN_MAG_MIP_POINT, 0.0f},
        {"linear min and mag, point mip", {{5, 2}, {4, 2}, {6, 1}}, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, FLT_MAX},
        {"linear min and mag, no mip", {{5, 2}, {4, 2}, {6, 0}}, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, 0.0f},
        {"anisotropic magnification wins", {{4, 3}, {5, 1}, {6, 0}}, D3D10_FILTER_ANISOTROPIC, FLT_MAX},
        {"linear mip only", {{6, 2}}, D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR, FLT_MAX},
        {"linear magnification and mip", {{4, 2}, {6, 2}}, D3D10_FILTER_MIN_POINT_MAG_MIP_LINEAR, FLT_MAX},
        {"MAXMIPLEVEL has no effect", {{8, 3}}, D3D10_FILTER_MIN_MAG_MIP_POINT, 0.0f},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        auto pkNSB = NSB10Group(k.kStates);
        Group kGroup;
        EXPECT_TRUE(pkNSB->SetupSamplerStates(kGroup, 2));
        D3D10_SAMPLER_DESC kDesc;
        uint32_t uiMask = 0;
        ASSERT_TRUE(kGroup.GetSamplerDesc(kPixel, 2, kDesc, uiMask));
        EXPECT_EQ(kDesc.Filter, k.eFilter);
        EXPECT_EQ(kDesc.MaxLOD, k.fMaxLOD);
        // Bit 0 is the filter and bit 9 the maximum LOD.
        EXPECT_TRUE(uiMask & (1u << 0));
        EXPECT_TRUE(uiMask & (1u << 9));
    }

    // Four unrelated states in one group: U address, V address with an unmapped value, border
    // colour and comparison function. The bad V address must not stop the entries after it.
    auto pkNSB = NSB10Group({{0, 2}, {1, 7}, {3, 0x80FF0000}, {14, 4}});
    Group kGroup;
    EXPECT_TRUE(pkNSB->SetupSamplerStates(kGroup, 0));
    D3D10_SAMPLER_DESC kDesc;
    uint32_t uiMask = 0;
    kGroup.GetSamplerDesc(kPixel, 0, kDesc, uiMask);
    EXPECT_EQ(kDesc.AddressU, D3D10_TEXTURE_ADDRESS_CLAMP);
    EXPECT_FALSE(uiMask & (1u << 2)) << "address value 7 is not in the table";
    EXPECT_EQ(kDesc.BorderColor[0], 1.0f);
    // The top byte of 0x80FF0000 is alpha, 0x80 = 128, so the fourth component is 128 / 255, about
    // 0.502; the red byte FF gives the 1.0 checked before.
    EXPECT_NEAR(kDesc.BorderColor[3], 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(kDesc.ComparisonFunc, D3D10_COMPARISON_GREATER);
    EXPECT_EQ(SamplerMaskOf(kGroup, 0, 0), 0u) << "only the pixel stage is filled";
    EXPECT_FALSE(NSB10Group({})->SetupSamplerStates(kGroup, 0));
}
} // namespace
