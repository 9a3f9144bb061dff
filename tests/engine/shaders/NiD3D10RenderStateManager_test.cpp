// Direct3D 10 render-state conversion: the tables of the engine's functions, the properties
// applied to the descriptions, and the masked field-by-field updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"

namespace
{

// Holds the warnings caught by the hook. The hook gets nothing but the text, so it needs a store
// it can reach without the fixture object; the static is created on first use and outlives the
// tests.
std::vector<std::string>& RenderStateWarnings()
{
    static std::vector<std::string> s_kWarnings;
    return s_kWarnings;
}

// Passed to the renderer as its warning hook. The text is copied into a string, so the caller's
// buffer may be reused right after the call.
void RenderStateRecordWarning(const char* pcText)
{
    RenderStateWarnings().push_back(pcText);
}

class D3D10RenderStateTest : public ::testing::Test
{
protected:
    // The hook belongs to the renderer class and not to an object. The list is emptied first, so
    // warnings of an earlier test can't be taken for those of this one.
    void SetUp() override
    {
        RenderStateWarnings().clear();
        NiD3D10Renderer::SetWarningHook(&RenderStateRecordWarning);
    }
    // Unhooks the recorder again, so that tests outside this fixture don't write into the list.
    void TearDown() override { NiD3D10Renderer::SetWarningHook(nullptr); }
    // The one warning since the last call, or "" when there was none.
    static std::string TakeWarning()
    {
        // Copies the text before the clear destroys it. If several warnings came in, the last one
        // is returned and the others are dropped with it.
        std::string kText = RenderStateWarnings().empty() ? "" : RenderStateWarnings().back();
        RenderStateWarnings().clear();
        return kText;
    }
    // GoogleTest builds a new fixture for each test, so a test starts with the manager's defaults
    // and may rely on them.
    NiD3D10RenderStateManager m_kManager;
};

using Mgr = NiD3D10RenderStateManager;

// Pins the conversion tables from the engine's numbering to D3D10 for valid inputs, none of which
// may cause a warning.
TEST_F(D3D10RenderStateTest, FunctionTables)
{
    // The index is the engine's blend number, the same one that the alpha property stores in its
    // flags: 6 is SRC_ALPHA and 7 is INV_SRC_ALPHA.
    const D3D10_BLEND aeBlend[] = {
        D3D10_BLEND_ONE,        D3D10_BLEND_ZERO,           D3D10_BLEND_SRC_COLOR,    D3D10_BLEND_INV_SRC_COLOR,
        D3D10_BLEND_DEST_COLOR, D3D10_BLEND_INV_DEST_COLOR, D3D10_BLEND_SRC_ALPHA,    D3D10_BLEND_INV_SRC_ALPHA,
        D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_INV_DEST_ALPHA, D3D10_BLEND_SRC_ALPHA_SAT};
    for (unsigned int i = 0; i < 11; ++i)
        EXPECT_EQ(Mgr::ConvertGbBlendToD3D10Blend(i), aeBlend[i]) << i;
    // Depth and stencil functions are numbered differently, so the two converters can't share a
    // table: 0 means ALWAYS for depth but NEVER for stencil.
    const D3D10_COMPARISON_FUNC aeDepth[] = {D3D10_COMPARISON_ALWAYS,        D3D10_COMPARISON_LESS,
                                             D3D10_COMPARISON_EQUAL,         D3D10_COMPARISON_LESS_EQUAL,
                                             D3D10_COMPARISON_GREATER,       D3D10_COMPARISON_NOT_EQUAL,
                                             D3D10_COMPARISON_GREATER_EQUAL, D3D10_COMPARISON_NEVER};
    for (unsigned int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Mgr::ConvertGbDepthFuncToD3D10Comparison(i), aeDepth[i]) << i;
        // D3D10 comparisons start at 1 with NEVER, so stencil function i is simply i + 1; function
        // 4 becomes 5, GREATER.
        EXPECT_EQ(Mgr::ConvertGbStencilFuncToD3D10Comparison(i), static_cast<D3D10_COMPARISON_FUNC>(i + 1)) << i;
    }
    EXPECT_EQ(Mgr::ConvertGbStencilActionToD3D10StencilOp(3), D3D10_STENCIL_OP_INCR_SAT);
    EXPECT_EQ(Mgr::ConvertGbStencilActionToD3D10StencilOp(5), D3D10_STENCIL_OP_INVERT);

    struct FilterCase
    {
        unsigned int uiMode;
        D3D10_FILTER eFilter;
        bool bMipmaps;
    };
    // Modes 0 and 3 yield the same D3D10 filter, as do 1 and 5. They differ in the mipmap flag
    // alone, so a caller needs both converters to carry a mode over in full.
    const FilterCase kFilters[] = {
        {0, D3D10_FILTER_MIN_MAG_MIP_POINT, false},       {1, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, false},
        {2, D3D10_FILTER_MIN_MAG_MIP_LINEAR, true},       {3, D3D10_FILTER_MIN_MAG_MIP_POINT, true},
        {4, D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR, true}, {5, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, true},
    };
    for (const FilterCase& kCase : kFilters)
    {
        EXPECT_EQ(Mgr::ConvertGbFilterModeToD3D10Filter(kCase.uiMode), kCase.eFilter) << kCase.uiMode;
        EXPECT_EQ(Mgr::ConvertGbFilterModeToMipmapEnable(kCase.uiMode), kCase.bMipmaps) << kCase.uiMode;
    }
    const D3D10_TEXTURE_ADDRESS_MODE C = D3D10_TEXTURE_ADDRESS_CLAMP, W = D3D10_TEXTURE_ADDRESS_WRAP;
    // Bit 1 of the clamp mode selects wrapping in U and bit 0 wrapping in V. Mode 2, binary 10,
    // therefore wraps U and clamps V.
    const D3D10_TEXTURE_ADDRESS_MODE aeU[] = {C, C, W, W}, aeV[] = {C, W, C, W};
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Mgr::ConvertGbClampModeToD3D10AddressU(i), aeU[i]) << i;
        EXPECT_EQ(Mgr::ConvertGbClampModeToD3D10AddressV(i), aeV[i]) << i;
    }
    // Nothing has emptied the list since SetUp, so this covers all conversions above.
    EXPECT_TRUE(RenderStateWarnings().empty());
}

// Feeds each converter a number past its range and expects a usable fallback along with a warning.
// The warning is taken after each call, so a text can't be credited to the wrong converter.
TEST_F(D3D10RenderStateTest, OutOfRangeInputsWarnAndFallBack)
{
    const std::string kPrefix = "NiD3D10Renderer WARNING: ";
    // The table has eleven entries, 0 to 10, which makes 11 the first invalid number.
    EXPECT_EQ(Mgr::ConvertGbBlendToD3D10Blend(11), D3D10_BLEND_ZERO);
    EXPECT_EQ(TakeWarning(),
              kPrefix + "Invalid alpha function passed into NiD3D10RenderStateManager::ConvertGbBlendToD3D10Blend\n");
    EXPECT_EQ(Mgr::ConvertGbStencilFuncToD3D10Comparison(9), D3D10_COMPARISON_NEVER);
    EXPECT_EQ(TakeWarning(), kPrefix + "Invalid stencil function passed into "
                                       "NiD3D10RenderStateManager::ConvertGbStencilFuncToD3D10Comparison\n");
    EXPECT_EQ(Mgr::ConvertGbStencilActionToD3D10StencilOp(6), D3D10_STENCIL_OP_KEEP);
    // Here the test asks only that some warning came, not for its wording.
    EXPECT_NE(TakeWarning(), "");
    EXPECT_EQ(Mgr::ConvertGbDepthFuncToD3D10Comparison(8), D3D10_COMPARISON_NEVER);
    EXPECT_NE(TakeWarning(), "");
    EXPECT_EQ(Mgr::ConvertGbFilterModeToD3D10Filter(6), D3D10_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_EQ(TakeWarning(), kPrefix + "Invalid filter mode passed into "
                                       "NiD3D10RenderStateManager::ConvertGbFilterModeToD3D10Filter\n");
    // An unknown mode falls back to point filtering but leaves mipmaps on, which is the pair that
    // mode 3 gives.
    EXPECT_TRUE(Mgr::ConvertGbFilterModeToMipmapEnable(6));
    EXPECT_EQ(TakeWarning(), kPrefix + "Invalid filter mode passed into "
                                       "NiD3D10RenderStateManager::ConvertGbFilterModeToMipmapEnable\n");
    EXPECT_EQ(Mgr::ConvertGbClampModeToD3D10AddressU(4), D3D10_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(TakeWarning(), kPrefix + "Invalid address mode passed into "
                                       "NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressU\n");
    EXPECT_EQ(Mgr::ConvertGbClampModeToD3D10AddressV(4), D3D10_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(TakeWarning(), kPrefix + "Invalid address mode passed into "
                                       "NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressV\n");
}

// One alpha property has to set the blend enable of all eight targets. Switching blending off must
// clear those enables and leave the factors alone.
TEST_F(D3D10RenderStateTest, AlphaPropertySetsBlendingOfAllTargets)
{
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    // Blending on, source SRCALPHA (6) in bits 1-4, destination INVSRCALPHA (7) in bits 5-8.
    spAlpha->SetFlags(static_cast<uint16_t>(1 | (6 << 1) | (7 << 5)));
    ASSERT_TRUE(m_kManager.ApplyAlphaState(spAlpha));
    // A reference into the manager, so the checks after the second ApplyAlphaState see the new
    // state without fetching it again.
    const D3D10_BLEND_DESC& kBlend = m_kManager.GetBlendDesc();
    for (BOOL bEnable : kBlend.BlendEnable)
        EXPECT_TRUE(bEnable);
    EXPECT_EQ(kBlend.SrcBlend, D3D10_BLEND_SRC_ALPHA);
    EXPECT_EQ(kBlend.DestBlend, D3D10_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(kBlend.BlendOp, D3D10_BLEND_OP_ADD);

    // Bit 0 is clear, so blending is off. The flags still carry factors 2 and 3, the colour
    // factors, to prove that they aren't copied: the description has to keep 6 and 7 from before.
    spAlpha->SetFlags(static_cast<uint16_t>((2 << 1) | (3 << 5)));
    ASSERT_TRUE(m_kManager.ApplyAlphaState(spAlpha));
    for (BOOL bEnable : kBlend.BlendEnable)
        EXPECT_FALSE(bEnable);
    EXPECT_EQ(kBlend.SrcBlend, D3D10_BLEND_SRC_ALPHA) << "factors are left as they were";
    EXPECT_EQ(kBlend.DestBlend, D3D10_BLEND_INV_SRC_ALPHA);

    // A null property is refused with false and a warning.
    EXPECT_FALSE(m_kManager.ApplyAlphaState(nullptr));
    EXPECT_EQ(TakeWarning(), "NiD3D10Renderer WARNING: Cannot apply alpha state with NULL alpha property.\n");
}

// The property has one set of stencil operations, whereas D3D10 has one per face, and its draw
// mode ends up in the rasterizer description. One call therefore changes two descriptions and the
// stencil reference.
TEST_F(D3D10RenderStateTest, StencilPropertySetsBothFacesAndTheCullMode)
{
    NiPointer<NiStencilProperty> spStencil = new NiStencilProperty;
    // Wider than the 8-bit masks of D3D10, so the low byte 0x34 is what must arrive in both the
    // read and the write mask.
    spStencil->SetStencilMask(0x1234);
    spStencil->SetStencilReference(7);
    // On; fail ZERO (1), depth fail REPLACE (2), pass INCREMENT (3); draw CW (2); function GREATER (4).
    spStencil->SetFlags(static_cast<uint16_t>(1 | (1 << 1) | (2 << 4) | (3 << 7) | (2 << 10) | (4 << 12)));
    ASSERT_TRUE(m_kManager.ApplyStencilState(spStencil));
    const D3D10_DEPTH_STENCIL_DESC& kDesc = m_kManager.GetDepthStencilDesc();
    EXPECT_TRUE(kDesc.StencilEnable);
    EXPECT_EQ(kDesc.StencilReadMask, 0x34);
    EXPECT_EQ(kDesc.StencilWriteMask, 0x34);
    EXPECT_EQ(m_kManager.GetStencilRef(), 7u);
    // Both faces must match, or back-facing triangles would be tested by other rules than
    // front-facing ones.
    for (const D3D10_DEPTH_STENCILOP_DESC* pkFace : {&kDesc.FrontFace, &kDesc.BackFace})
    {
        EXPECT_EQ(pkFace->StencilFunc, D3D10_COMPARISON_GREATER);
        EXPECT_EQ(pkFace->StencilFailOp, D3D10_STENCIL_OP_ZERO);
        EXPECT_EQ(pkFace->StencilDepthFailOp, D3D10_STENCIL_OP_REPLACE);
        EXPECT_EQ(pkFace->StencilPassOp, D3D10_STENCIL_OP_INCR_SAT);
    }
    // Front faces are the counter-clockwise ones here, so drawing clockwise triangles means
    // culling the front. Reading the cull mode without FrontCounterClockwise would give the
    // opposite meaning.
    EXPECT_EQ(m_kManager.GetRasterizerDesc().CullMode, D3D10_CULL_FRONT);
    EXPECT_TRUE(m_kManager.GetRasterizerDesc().FrontCounterClockwise);

    // Draw modes 0 and 1 both cull back faces, 2 culls front faces and 3 culls none.
    const std::pair<unsigned int, D3D10_CULL_MODE> kDrawModes[] = {
        {0, D3D10_CULL_BACK}, {1, D3D10_CULL_BACK}, {2, D3D10_CULL_FRONT}, {3, D3D10_CULL_NONE}};
    for (const auto& kCase : kDrawModes)
    {
        // The shift leaves bit 0 clear. The cull mode must follow the draw mode all the same, for
        // instance 2 << 10 = 0x800 turns the stencil off and still culls the front.
        spStencil->SetFlags(static_cast<uint16_t>(kCase.first << 10)); // stencil off
        ASSERT_TRUE(m_kManager.ApplyStencilState(spStencil));
        EXPECT_FALSE(kDesc.StencilEnable);
        EXPECT_EQ(m_kManager.GetRasterizerDesc().CullMode, kCase.second) << kCase.first;
    }
}

// Checks how the separate test and write flags of the depth property map to D3D10, where a single
// enable governs both, and that wireframe switches on and off.
TEST_F(D3D10RenderStateTest, DepthAndWireframeProperties)
{
    struct Case
    {
        // Bit 0 is the depth test, bit 1 the depth write, and the function number starts at bit 2.
        uint16_t usFlags;
        BOOL bEnable;
        D3D10_DEPTH_WRITE_MASK eWrite;
        D3D10_COMPARISON_FUNC eFunc;
    };
    // D3D10 writes no depth while DepthEnable is off. Writing without testing thus needs the
    // enable on with a function of ALWAYS, as in the first row. With both flags off, as in the
    // last row, the function becomes ALWAYS although the flags hold function 3.
    const Case kCases[] = {
        {0x0002, TRUE, D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_ALWAYS},                 // write, no test
        {0x0001 | (3 << 2), TRUE, D3D10_DEPTH_WRITE_MASK_ZERO, D3D10_COMPARISON_LESS_EQUAL}, // test only
        {0x0003 | (0 << 2), TRUE, D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_ALWAYS},      // test function 0
        {0x0000 | (3 << 2), FALSE, D3D10_DEPTH_WRITE_MASK_ZERO, D3D10_COMPARISON_ALWAYS},
    };
    NiPointer<NiZBufferProperty> spDepth = new NiZBufferProperty;
    for (const Case& kCase : kCases)
    {
        // The rows share one property and one manager. All three fields are compared each time, so
        // a value left from the row before would show.
        spDepth->SetFlags(kCase.usFlags);
        ASSERT_TRUE(m_kManager.ApplyZBufferState(spDepth));
        const D3D10_DEPTH_STENCIL_DESC& kDesc = m_kManager.GetDepthStencilDesc();
        EXPECT_EQ(kDesc.DepthEnable, kCase.bEnable) << kCase.usFlags;
        EXPECT_EQ(kDesc.DepthWriteMask, kCase.eWrite) << kCase.usFlags;
        EXPECT_EQ(kDesc.DepthFunc, kCase.eFunc) << kCase.usFlags;
    }
    NiPointer<NiWireframeProperty> spWire = new NiWireframeProperty;
    spWire->SetFlags(1);
    ASSERT_TRUE(m_kManager.ApplyWireframeState(spWire));
    EXPECT_EQ(m_kManager.GetRasterizerDesc().FillMode, D3D10_FILL_WIREFRAME);
    // Going back to 0 shows that the solid mode is written and not just left from the defaults.
    spWire->SetFlags(0);
    ASSERT_TRUE(m_kManager.ApplyWireframeState(spWire));
    EXPECT_EQ(m_kManager.GetRasterizerDesc().FillMode, D3D10_FILL_SOLID);
    EXPECT_FALSE(m_kManager.ApplyZBufferState(nullptr));
    EXPECT_FALSE(m_kManager.ApplyWireframeState(nullptr));
    EXPECT_FALSE(m_kManager.ApplyProperties(nullptr));
}

// Writes descriptions with chosen mask bits and looks at the fields next to them. The masks use
// the same bit numbers as those of the render-state groups.
TEST_F(D3D10RenderStateTest, MaskedUpdatesCopyOnlyTheirFields)
{
    D3D10_SAMPLER_DESC kSampler{D3D10_FILTER_ANISOTROPIC,
                                D3D10_TEXTURE_ADDRESS_MIRROR,
                                D3D10_TEXTURE_ADDRESS_MIRROR,
                                D3D10_TEXTURE_ADDRESS_MIRROR,
                                2.0f,
                                8,
                                D3D10_COMPARISON_LESS,
                                {0.1f, 0.2f, 0.3f, 0.4f},
                                1.0f,
                                5.0f};
    // A copy, taken before the update; kAfter below is a reference and shows the state after it.
    const D3D10_SAMPLER_DESC kBefore = m_kManager.GetSamplerDesc(1, 4);
    // Bit 7 stands for the border colour as a whole, so one bit moves all four floats and no other
    // field.
    m_kManager.SetSamplerDesc(1, 4, kSampler, 1u << 7);
    const D3D10_SAMPLER_DESC& kAfter = m_kManager.GetSamplerDesc(1, 4);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(kAfter.BorderColor[i], kSampler.BorderColor[i]);
    EXPECT_EQ(kAfter.Filter, kBefore.Filter);
    EXPECT_EQ(kAfter.MaxAnisotropy, kBefore.MaxAnisotropy);
    EXPECT_FLOAT_EQ(kAfter.MaxLOD, kBefore.MaxLOD);
    // Sampler 16 and stage 3 are each one past the end. All mask bits are on, so a write that
    // slipped through would change the filter.
    m_kManager.SetSamplerDesc(1, 16, kSampler, 0xFFFFFFFFu);
    m_kManager.SetSamplerDesc(3, 0, kSampler, 0xFFFFFFFFu);
    EXPECT_EQ(m_kManager.GetSamplerDesc(1, 0).Filter, kBefore.Filter) << "out of range changes nothing";
    // The last valid sampler of the last valid stage; 0x3FF covers bits 0 to 9, from the filter to
    // the maximum LOD.
    m_kManager.SetSamplerDesc(2, 15, kSampler, 0x3FF);
    EXPECT_EQ(m_kManager.GetSamplerDesc(2, 15).Filter, D3D10_FILTER_ANISOTROPIC);
    EXPECT_FLOAT_EQ(m_kManager.GetSamplerDesc(2, 15).MaxLOD, 5.0f);

    // The zeroed fields are bait: with the mask ignored, SrcBlend would become 0 instead of ONE,
    // and the write mask of target 6 would become 0 instead of 0xF.
    D3D10_BLEND_DESC kBlend{};
    kBlend.BlendEnable[7] = TRUE;
    kBlend.DestBlendAlpha = D3D10_BLEND_INV_DEST_ALPHA;
    kBlend.RenderTargetWriteMask[7] = 0x3;
    // Bit 8 is the enable of target 7 (1 + 7), bit 13 the destination alpha factor, and bit 22 the
    // write mask of target 7 (15 + 7).
    m_kManager.SetBlendDesc(kBlend, (1u << 8) | (1u << 13) | (1u << 22));
    EXPECT_TRUE(m_kManager.GetBlendDesc().BlendEnable[7]);
    EXPECT_FALSE(m_kManager.GetBlendDesc().BlendEnable[0]);
    EXPECT_EQ(m_kManager.GetBlendDesc().DestBlendAlpha, D3D10_BLEND_INV_DEST_ALPHA);
    EXPECT_EQ(m_kManager.GetBlendDesc().SrcBlend, D3D10_BLEND_ONE);
    EXPECT_EQ(m_kManager.GetBlendDesc().RenderTargetWriteMask[7], 0x3);
    EXPECT_EQ(m_kManager.GetBlendDesc().RenderTargetWriteMask[6], 0xF);

    D3D10_DEPTH_STENCIL_DESC kDepth{};
    kDepth.BackFace.StencilFunc = D3D10_COMPARISON_EQUAL;
    kDepth.FrontFace.StencilFunc = D3D10_COMPARISON_GREATER;
    // Bit 13 is the function of the back face alone. The front face is filled in with GREATER to
    // show that it stays at ALWAYS, and the zeroed DepthEnable must not switch depth off.
    m_kManager.SetDepthStencilDesc(kDepth, 1u << 13);
    EXPECT_EQ(m_kManager.GetDepthStencilDesc().BackFace.StencilFunc, D3D10_COMPARISON_EQUAL);
    EXPECT_EQ(m_kManager.GetDepthStencilDesc().FrontFace.StencilFunc, D3D10_COMPARISON_ALWAYS);
    EXPECT_TRUE(m_kManager.GetDepthStencilDesc().DepthEnable);

    D3D10_RASTERIZER_DESC kRaster{};
    kRaster.DepthBias = 4;
    kRaster.AntialiasedLineEnable = TRUE;
    // Bit 3 is the depth bias and bit 9 the antialiased lines; the zeroed FillMode must not
    // replace SOLID.
    m_kManager.SetRasterizerDesc(kRaster, (1u << 3) | (1u << 9));
    EXPECT_EQ(m_kManager.GetRasterizerDesc().DepthBias, 4);
    EXPECT_TRUE(m_kManager.GetRasterizerDesc().AntialiasedLineEnable);
    EXPECT_EQ(m_kManager.GetRasterizerDesc().FillMode, D3D10_FILL_SOLID);
}

} // namespace
