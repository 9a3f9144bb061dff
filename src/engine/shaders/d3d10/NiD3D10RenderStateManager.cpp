/*
 * Keeps a working copy of the Direct3D 10 blend, depth-stencil, rasterizer and sampler
 * descriptions, together with the blend factor, sample mask and stencil reference, and edits it
 * from two sources. The Apply methods decode packed property flags through the Convert functions,
 * while SetRenderStateGroup merges the fields a group marks as set. Both write the same members,
 * so where they touch the same field the later call wins, and a field neither touches keeps its
 * earlier value. Nothing here resets the state between calls or hands it to the device; the
 * constructor alone establishes the defaults.
 */
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"

#include "engine/shaders/d3d10/NiD3D10RenderStateGroup.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"

namespace
{
// The descriptions the Direct3D 10 runtime starts with.
D3D10_BLEND_DESC RenderStateDefaultBlend()
{
    // Value initialization leaves alpha-to-coverage and all eight BlendEnable entries FALSE. The
    // factors and operations still have to be assigned, because zero is not a valid value of the
    // D3D10_BLEND or D3D10_BLEND_OP enumerations.
    D3D10_BLEND_DESC kDesc{};
    kDesc.SrcBlend = kDesc.SrcBlendAlpha = D3D10_BLEND_ONE;
    kDesc.DestBlend = kDesc.DestBlendAlpha = D3D10_BLEND_ZERO;
    kDesc.BlendOp = kDesc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    // 0x0F sets the red, green, blue and alpha write bits; a mask left at zero would suppress
    // colour output to that target.
    for (UINT8& ucMask : kDesc.RenderTargetWriteMask)
        ucMask = 0x0F;
    return kDesc;
}

D3D10_DEPTH_STENCIL_DESC RenderStateDefaultDepthStencil()
{
    // Both faces share this description: the test passes whatever the buffer holds and each
    // outcome keeps the stored value, so turning on StencilEnable alone neither rejects pixels nor
    // changes the buffer.
    const D3D10_DEPTH_STENCILOP_DESC kFace{D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP,
                                           D3D10_COMPARISON_ALWAYS};
    return {TRUE, D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_LESS, FALSE, 0xFF, 0xFF, kFace, kFace};
}

// The initializer is positional and follows the member order of D3D10_SAMPLER_DESC. The last two
// values are the lowest and highest finite floats, so MinLOD and MaxLOD do not restrict the mip
// range.
D3D10_SAMPLER_DESC RenderStateDefaultSampler()
{
    return {D3D10_FILTER_MIN_MAG_MIP_LINEAR,
            D3D10_TEXTURE_ADDRESS_CLAMP,
            D3D10_TEXTURE_ADDRESS_CLAMP,
            D3D10_TEXTURE_ADDRESS_CLAMP,
            0.0f,
            1,
            D3D10_COMPARISON_NEVER,
            {0.0f, 0.0f, 0.0f, 0.0f},
            -3.402823466e+38f,
            3.402823466e+38f};
}

// Tests one valid bit of a group's mask. uiBit must stay below 32 for the shift to be defined; the
// highest bit used here is 22, the write mask of target 7.
bool RenderStateBit(uint32_t uiMask, unsigned int uiBit)
{
    return (uiMask >> uiBit) & 1u;
}

// Merges one stencil face from four consecutive bits starting at uiFirstBit, in the order fail,
// depth fail, pass, function. With a first bit of 10, for example, bit 12 selects StencilPassOp.
// Operations whose bit is clear keep their value in kTo.
void RenderStateCopyFace(D3D10_DEPTH_STENCILOP_DESC& kTo, const D3D10_DEPTH_STENCILOP_DESC& kFrom, uint32_t uiMask,
                         unsigned int uiFirstBit)
{
    if (RenderStateBit(uiMask, uiFirstBit))
        kTo.StencilFailOp = kFrom.StencilFailOp;
    if (RenderStateBit(uiMask, uiFirstBit + 1))
        kTo.StencilDepthFailOp = kFrom.StencilDepthFailOp;
    if (RenderStateBit(uiMask, uiFirstBit + 2))
        kTo.StencilPassOp = kFrom.StencilPassOp;
    if (RenderStateBit(uiMask, uiFirstBit + 3))
        kTo.StencilFunc = kFrom.StencilFunc;
}
} // namespace

// Starts from a complete set of valid descriptions, which matters because the setters overwrite
// only selected fields and would otherwise leave the rest indeterminate.
NiD3D10RenderStateManager::NiD3D10RenderStateManager()
    : m_kBlendDesc(RenderStateDefaultBlend()),
      m_afBlendFactor{1.0f, 1.0f, 1.0f, 1.0f},
      m_uiSampleMask(0xFFFFFFFFu),
      m_kDepthStencilDesc(RenderStateDefaultDepthStencil()),
      m_uiStencilRef(0),
      m_kRasterizerDesc{D3D10_FILL_SOLID, D3D10_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE}
{
    for (auto& akStage : m_aakSamplerDescs)
        for (D3D10_SAMPLER_DESC& kSampler : akStage)
            kSampler = RenderStateDefaultSampler();
}

// Maps a property's blend code to a D3D10 factor by table index, so the order of entries is part
// of the flag format. The callers extract four bits, so codes 11 to 15 can arrive; they report a
// warning and yield ZERO.
D3D10_BLEND NiD3D10RenderStateManager::ConvertGbBlendToD3D10Blend(unsigned int uiFunction)
{
    static const D3D10_BLEND s_aeBlends[] = {
        D3D10_BLEND_ONE,        D3D10_BLEND_ZERO,           D3D10_BLEND_SRC_COLOR,     D3D10_BLEND_INV_SRC_COLOR,
        D3D10_BLEND_DEST_COLOR, D3D10_BLEND_INV_DEST_COLOR, D3D10_BLEND_SRC_ALPHA,     D3D10_BLEND_INV_SRC_ALPHA,
        D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_INV_DEST_ALPHA, D3D10_BLEND_SRC_ALPHA_SAT,
    };
    if (uiFunction < sizeof(s_aeBlends) / sizeof(s_aeBlends[0]))
        return s_aeBlends[uiFunction];
    NiD3D10Renderer::ReportWarning(
        "Invalid alpha function passed into NiD3D10RenderStateManager::ConvertGbBlendToD3D10Blend");
    return D3D10_BLEND_ZERO;
}

D3D10_COMPARISON_FUNC NiD3D10RenderStateManager::ConvertGbStencilFuncToD3D10Comparison(unsigned int uiFunction)
{
    // The codes follow the order of the D3D10 enumeration, which starts at 1, hence the offset: 0
    // becomes NEVER and 7 becomes ALWAYS. Depth functions use a different order and need their own
    // table.
    if (uiFunction <= 7)
        return static_cast<D3D10_COMPARISON_FUNC>(uiFunction + 1);
    NiD3D10Renderer::ReportWarning("Invalid stencil function passed into "
                                   "NiD3D10RenderStateManager::ConvertGbStencilFuncToD3D10Comparison");
    return D3D10_COMPARISON_NEVER;
}

D3D10_STENCIL_OP NiD3D10RenderStateManager::ConvertGbStencilActionToD3D10StencilOp(unsigned int uiAction)
{
    // The same offset by one applies here: 0 becomes KEEP and 5 becomes INVERT. A three-bit flag
    // field can also hold 6 or 7, which warn and fall back to KEEP.
    if (uiAction <= 5)
        return static_cast<D3D10_STENCIL_OP>(uiAction + 1);
    NiD3D10Renderer::ReportWarning("Invalid stencil action passed into "
                                   "NiD3D10RenderStateManager::ConvertGbStencilActionToD3D10StencilOp");
    return D3D10_STENCIL_OP_KEEP;
}

// Looks the code up in a table because depth codes begin with ALWAYS and end with NEVER, unlike
// the D3D10 order. Code 3, for instance, gives LESS_EQUAL. Codes above 7 warn and give NEVER,
// which makes every depth comparison fail.
D3D10_COMPARISON_FUNC NiD3D10RenderStateManager::ConvertGbDepthFuncToD3D10Comparison(unsigned int uiFunction)
{
    static const D3D10_COMPARISON_FUNC s_aeFunctions[] = {
        D3D10_COMPARISON_ALWAYS,        D3D10_COMPARISON_LESS,    D3D10_COMPARISON_EQUAL,
        D3D10_COMPARISON_LESS_EQUAL,    D3D10_COMPARISON_GREATER, D3D10_COMPARISON_NOT_EQUAL,
        D3D10_COMPARISON_GREATER_EQUAL, D3D10_COMPARISON_NEVER,
    };
    if (uiFunction < sizeof(s_aeFunctions) / sizeof(s_aeFunctions[0]))
        return s_aeFunctions[uiFunction];
    NiD3D10Renderer::ReportWarning("Invalid Z buffer test function passed into "
                                   "NiD3D10RenderStateManager::ConvertGbDepthFuncToD3D10Comparison");
    return D3D10_COMPARISON_NEVER;
}

// Modes 0 and 3 share one filter, as do 1 and 5, because a D3D10 filter has no setting for
// ignoring mipmaps. ConvertGbFilterModeToMipmapEnable supplies the missing distinction, so the two
// results need to be used together.
D3D10_FILTER NiD3D10RenderStateManager::ConvertGbFilterModeToD3D10Filter(unsigned int uiFilterMode)
{
    static const D3D10_FILTER s_aeFilters[] = {
        D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D10_FILTER_MIN_MAG_MIP_LINEAR,
        D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT,
    };
    if (uiFilterMode < sizeof(s_aeFilters) / sizeof(s_aeFilters[0]))
        return s_aeFilters[uiFilterMode];
    NiD3D10Renderer::ReportWarning("Invalid filter mode passed into "
                                   "NiD3D10RenderStateManager::ConvertGbFilterModeToD3D10Filter");
    return D3D10_FILTER_MIN_MAG_MIP_POINT;
}

// Modes 0 and 1 sample without mipmaps and modes 2 to 5 with them. An invalid mode warns and
// reports true, while the filter conversion falls back to point sampling for the same input.
bool NiD3D10RenderStateManager::ConvertGbFilterModeToMipmapEnable(unsigned int uiFilterMode)
{
    if (uiFilterMode <= 5)
        return uiFilterMode >= 2;
    NiD3D10Renderer::ReportWarning("Invalid filter mode passed into "
                                   "NiD3D10RenderStateManager::ConvertGbFilterModeToMipmapEnable");
    return true;
}

// In modes 0 to 3 the higher bit selects wrapping along U and the lower bit along V. Mode 2
// therefore wraps U and clamps V; mode 1 does the reverse. This function and
// ConvertGbClampModeToD3D10AddressV must agree on that layout.
D3D10_TEXTURE_ADDRESS_MODE NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressU(unsigned int uiClampMode)
{
    if (uiClampMode <= 3)
        return uiClampMode <= 1 ? D3D10_TEXTURE_ADDRESS_CLAMP : D3D10_TEXTURE_ADDRESS_WRAP;
    NiD3D10Renderer::ReportWarning("Invalid address mode passed into "
                                   "NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressU");
    return D3D10_TEXTURE_ADDRESS_CLAMP;
}

D3D10_TEXTURE_ADDRESS_MODE NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressV(unsigned int uiClampMode)
{
    if (uiClampMode <= 3)
        return (uiClampMode == 0 || uiClampMode == 2) ? D3D10_TEXTURE_ADDRESS_CLAMP : D3D10_TEXTURE_ADDRESS_WRAP;
    NiD3D10Renderer::ReportWarning("Invalid address mode passed into "
                                   "NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressV");
    return D3D10_TEXTURE_ADDRESS_CLAMP;
}

// Decodes bit 0 as the blend switch, bits 1-4 as the source factor and bits 5-8 as the destination
// factor. Flags of 0x00ED give source code 6 and destination code 7, that is SRC_ALPHA and
// INV_SRC_ALPHA. A null property warns, returns false and leaves the state unchanged.
bool NiD3D10RenderStateManager::ApplyAlphaState(const NiAlphaProperty* pkProperty)
{
    if (!pkProperty)
    {
        NiD3D10Renderer::ReportWarning("Cannot apply alpha state with NULL alpha property.");
        return false;
    }
    const uint16_t usFlags = pkProperty->GetFlags();
    const bool bBlend = (usFlags & 0x0001) != 0;
    // One property drives all eight render targets, so per-target enables merged earlier from a
    // group are overwritten here.
    for (BOOL& bEnable : m_kBlendDesc.BlendEnable)
        bEnable = bBlend ? TRUE : FALSE;
    // With blending off, the previous factors stay in the description, where they have no effect
    // on the output. The separate alpha factors and alpha operation are not touched in either
    // case.
    if (bBlend)
    {
        m_kBlendDesc.SrcBlend = ConvertGbBlendToD3D10Blend((usFlags >> 1) & 0x0F);
        m_kBlendDesc.DestBlend = ConvertGbBlendToD3D10Blend((usFlags >> 5) & 0x0F);
        m_kBlendDesc.BlendOp = D3D10_BLEND_OP_ADD;
    }
    return true;
}

// Decodes both stencil and culling settings from the one property. Besides the enable in bit 0,
// the flags hold the fail, depth-fail and pass actions from bits 1, 4 and 7, the draw mode in bits
// 10-11 and the function in bits 12-15.
bool NiD3D10RenderStateManager::ApplyStencilState(const NiStencilProperty* pkProperty)
{
    if (!pkProperty)
    {
        NiD3D10Renderer::ReportWarning("Cannot apply stencil state with NULL stencil property.");
        return false;
    }
    const uint16_t usFlags = pkProperty->GetFlags();
    if (usFlags & 0x0001)
    {
        m_kDepthStencilDesc.StencilEnable = TRUE;
        // D3D10 stencil masks are eight bits wide, so only the low byte of the property's mask
        // survives, and the same byte serves for reading and writing.
        m_kDepthStencilDesc.StencilReadMask = static_cast<UINT8>(pkProperty->GetStencilMask() & 0xFF);
        m_kDepthStencilDesc.StencilWriteMask = m_kDepthStencilDesc.StencilReadMask;
        m_uiStencilRef = pkProperty->GetStencilReference();
        D3D10_DEPTH_STENCILOP_DESC& kFront = m_kDepthStencilDesc.FrontFace;
        kFront.StencilFunc = ConvertGbStencilFuncToD3D10Comparison((usFlags >> 12) & 0x0F);
        kFront.StencilFailOp = ConvertGbStencilActionToD3D10StencilOp((usFlags >> 1) & 0x07);
        kFront.StencilDepthFailOp = ConvertGbStencilActionToD3D10StencilOp((usFlags >> 4) & 0x07);
        kFront.StencilPassOp = ConvertGbStencilActionToD3D10StencilOp((usFlags >> 7) & 0x07);
        // The property describes a single set of operations, so the back face copies the front
        // one. The copy has to follow the four assignments above, or it would pick up stale
        // values.
        m_kDepthStencilDesc.BackFace = kFront;
    }
    else
    {
        m_kDepthStencilDesc.StencilEnable = FALSE;
    }
    // Winding and culling are set even when the stencil test is disabled, since the draw mode
    // lives in this property. Counter-clockwise triangles count as front faces, replacing the
    // constructor's clockwise default; draw mode 2 culls them, and 3 draws both sides.
    m_kRasterizerDesc.FrontCounterClockwise = TRUE;
    static const D3D10_CULL_MODE s_aeCull[] = {D3D10_CULL_BACK, D3D10_CULL_BACK, D3D10_CULL_FRONT, D3D10_CULL_NONE};
    m_kRasterizerDesc.CullMode = s_aeCull[(usFlags >> 10) & 0x03];
    return true;
}

bool NiD3D10RenderStateManager::ApplyWireframeState(const NiWireframeProperty* pkProperty)
{
    if (!pkProperty)
    {
        NiD3D10Renderer::ReportWarning("Cannot apply wireframe state with NULL wireframe property.");
        return false;
    }
    m_kRasterizerDesc.FillMode = (pkProperty->GetFlags() & 0x0001) ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    return true;
}

// Bit 0 enables testing, bit 1 writing, and bits 2-5 hold the function. Flags of 0x000F test and
// write with code 3, LESS_EQUAL.
bool NiD3D10RenderStateManager::ApplyZBufferState(const NiZBufferProperty* pkProperty)
{
    if (!pkProperty)
    {
        NiD3D10Renderer::ReportWarning("Cannot apply Z buffer state with NULL Z buffer property.");
        return false;
    }
    const uint16_t usFlags = pkProperty->GetFlags();
    const bool bTest = (usFlags & 0x0001) != 0;
    const bool bWrite = (usFlags & 0x0002) != 0;
    // D3D10 writes no depth while DepthEnable is FALSE, so write-only use must keep it on. The
    // ALWAYS function chosen below then lets every pixel through, which gives writing without
    // testing.
    m_kDepthStencilDesc.DepthEnable = (bTest || bWrite) ? TRUE : FALSE;
    m_kDepthStencilDesc.DepthWriteMask = bWrite ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    m_kDepthStencilDesc.DepthFunc =
        bTest ? ConvertGbDepthFuncToD3D10Comparison((usFlags >> 2) & 0x0F) : D3D10_COMPARISON_ALWAYS;
    return true;
}

bool NiD3D10RenderStateManager::ApplyProperties(const NiPropertyState* pkState)
{
    if (!pkState)
        return false;
    // The chain stops at the first property that is missing, and the later ones are not applied.
    // Changes made before that point remain, so a false result can leave the state partly updated.
    // The casts rely on each slot holding the property class that matches its index.
    return ApplyAlphaState(static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA))) &&
           ApplyStencilState(static_cast<const NiStencilProperty*>(pkState->GetProperty(NiProperty::STENCIL))) &&
           ApplyWireframeState(static_cast<const NiWireframeProperty*>(pkState->GetProperty(NiProperty::WIREFRAME))) &&
           ApplyZBufferState(static_cast<const NiZBufferProperty*>(pkState->GetProperty(NiProperty::ZBUFFER)));
}

// Copies only the fields whose bit is set; the layout must match the one the group uses to build
// its mask. A mask of 0x0202 has bits 1 and 9 set, so it changes BlendEnable[0] and SrcBlend and
// nothing else.
void NiD3D10RenderStateManager::SetBlendDesc(const D3D10_BLEND_DESC& kSource, uint32_t uiMask)
{
    if (RenderStateBit(uiMask, 0))
        m_kBlendDesc.AlphaToCoverageEnable = kSource.AlphaToCoverageEnable;
    for (unsigned int i = 0; i < 8; ++i)
        if (RenderStateBit(uiMask, 1 + i))
            m_kBlendDesc.BlendEnable[i] = kSource.BlendEnable[i];
    if (RenderStateBit(uiMask, 9))
        m_kBlendDesc.SrcBlend = kSource.SrcBlend;
    if (RenderStateBit(uiMask, 10))
        m_kBlendDesc.DestBlend = kSource.DestBlend;
    if (RenderStateBit(uiMask, 11))
        m_kBlendDesc.BlendOp = kSource.BlendOp;
    if (RenderStateBit(uiMask, 12))
        m_kBlendDesc.SrcBlendAlpha = kSource.SrcBlendAlpha;
    if (RenderStateBit(uiMask, 13))
        m_kBlendDesc.DestBlendAlpha = kSource.DestBlendAlpha;
    if (RenderStateBit(uiMask, 14))
        m_kBlendDesc.BlendOpAlpha = kSource.BlendOpAlpha;
    for (unsigned int i = 0; i < 8; ++i)
        if (RenderStateBit(uiMask, 15 + i))
            m_kBlendDesc.RenderTargetWriteMask[i] = kSource.RenderTargetWriteMask[i];
}

void NiD3D10RenderStateManager::SetDepthStencilDesc(const D3D10_DEPTH_STENCIL_DESC& kSource, uint32_t uiMask)
{
    D3D10_DEPTH_STENCIL_DESC& kTo = m_kDepthStencilDesc;
    if (RenderStateBit(uiMask, 0))
        kTo.DepthEnable = kSource.DepthEnable;
    if (RenderStateBit(uiMask, 1))
        kTo.DepthWriteMask = kSource.DepthWriteMask;
    if (RenderStateBit(uiMask, 2))
        kTo.DepthFunc = kSource.DepthFunc;
    if (RenderStateBit(uiMask, 3))
        kTo.StencilEnable = kSource.StencilEnable;
    if (RenderStateBit(uiMask, 4))
        kTo.StencilReadMask = kSource.StencilReadMask;
    if (RenderStateBit(uiMask, 5))
        kTo.StencilWriteMask = kSource.StencilWriteMask;
    // The front face occupies bits 6-9 and the back face bits 10-13, so a group can change one
    // face without disturbing the other.
    RenderStateCopyFace(kTo.FrontFace, kSource.FrontFace, uiMask, 6);
    RenderStateCopyFace(kTo.BackFace, kSource.BackFace, uiMask, 10);
}

// Merges bits 0-9 in the member order of D3D10_RASTERIZER_DESC. A group that sets only the depth
// bias, for example, keeps the culling and winding chosen by ApplyStencilState.
void NiD3D10RenderStateManager::SetRasterizerDesc(const D3D10_RASTERIZER_DESC& kSource, uint32_t uiMask)
{
    D3D10_RASTERIZER_DESC& kTo = m_kRasterizerDesc;
    if (RenderStateBit(uiMask, 0))
        kTo.FillMode = kSource.FillMode;
    if (RenderStateBit(uiMask, 1))
        kTo.CullMode = kSource.CullMode;
    if (RenderStateBit(uiMask, 2))
        kTo.FrontCounterClockwise = kSource.FrontCounterClockwise;
    if (RenderStateBit(uiMask, 3))
        kTo.DepthBias = kSource.DepthBias;
    if (RenderStateBit(uiMask, 4))
        kTo.DepthBiasClamp = kSource.DepthBiasClamp;
    if (RenderStateBit(uiMask, 5))
        kTo.SlopeScaledDepthBias = kSource.SlopeScaledDepthBias;
    if (RenderStateBit(uiMask, 6))
        kTo.DepthClipEnable = kSource.DepthClipEnable;
    if (RenderStateBit(uiMask, 7))
        kTo.ScissorEnable = kSource.ScissorEnable;
    if (RenderStateBit(uiMask, 8))
        kTo.MultisampleEnable = kSource.MultisampleEnable;
    if (RenderStateBit(uiMask, 9))
        kTo.AntialiasedLineEnable = kSource.AntialiasedLineEnable;
}

void NiD3D10RenderStateManager::SetSamplerDesc(unsigned int uiStage, unsigned int uiSampler,
                                               const D3D10_SAMPLER_DESC& kSource, uint32_t uiMask)
{
    // An index out of range is ignored silently, unlike the conversions, which warn. The check
    // must precede the reference below, which would otherwise refer outside the array.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT)
        return;
    D3D10_SAMPLER_DESC& kTo = m_aakSamplerDescs[uiStage][uiSampler];
    if (RenderStateBit(uiMask, 0))
        kTo.Filter = kSource.Filter;
    if (RenderStateBit(uiMask, 1))
        kTo.AddressU = kSource.AddressU;
    if (RenderStateBit(uiMask, 2))
        kTo.AddressV = kSource.AddressV;
    if (RenderStateBit(uiMask, 3))
        kTo.AddressW = kSource.AddressW;
    if (RenderStateBit(uiMask, 4))
        kTo.MipLODBias = kSource.MipLODBias;
    if (RenderStateBit(uiMask, 5))
        kTo.MaxAnisotropy = kSource.MaxAnisotropy;
    if (RenderStateBit(uiMask, 6))
        kTo.ComparisonFunc = kSource.ComparisonFunc;
    // One bit covers all four border components, so they are replaced together or not at all.
    if (RenderStateBit(uiMask, 7))
        for (unsigned int i = 0; i < 4; ++i)
            kTo.BorderColor[i] = kSource.BorderColor[i];
    if (RenderStateBit(uiMask, 8))
        kTo.MinLOD = kSource.MinLOD;
    if (RenderStateBit(uiMask, 9))
        kTo.MaxLOD = kSource.MaxLOD;
}

void NiD3D10RenderStateManager::SetBlendFactor(const float afFactor[4])
{
    for (unsigned int i = 0; i < 4; ++i)
        m_afBlendFactor[i] = afFactor[i];
}

// Overlays a group on the current state, with its set fields taking precedence over earlier
// values. A null group counts as having nothing to change and still returns true.
bool NiD3D10RenderStateManager::SetRenderStateGroup(const NiD3D10RenderStateGroup* pkGroup)
{
    if (!pkGroup)
        return true;
    // The same mask variable serves every description in turn, so each getter must run directly
    // before the setter that consumes its mask.
    uint32_t uiMask = 0;
    D3D10_BLEND_DESC kBlend;
    pkGroup->GetBlendStateDesc(kBlend, uiMask);
    SetBlendDesc(kBlend, uiMask);
    float afFactor[4];
    // The blend factor, sample mask and stencil reference have no mask bits; the getter's return
    // value says whether the group set them, and an unset one leaves the current value alone.
    if (pkGroup->GetBlendFactor(afFactor))
        SetBlendFactor(afFactor);
    uint32_t uiValue = 0;
    if (pkGroup->GetSampleMask(uiValue))
        m_uiSampleMask = uiValue;
    D3D10_DEPTH_STENCIL_DESC kDepthStencil;
    pkGroup->GetDepthStencilStateDesc(kDepthStencil, uiMask);
    SetDepthStencilDesc(kDepthStencil, uiMask);
    if (pkGroup->GetStencilRef(uiValue))
        m_uiStencilRef = uiValue;
    D3D10_RASTERIZER_DESC kRasterizer;
    pkGroup->GetRasterizerStateDesc(kRasterizer, uiMask);
    SetRasterizerDesc(kRasterizer, uiMask);
    for (unsigned int uiStage = 0; uiStage < STAGE_COUNT; ++uiStage)
    {
        const uint8_t* pucMap = pkGroup->GetSamplerMapping(uiStage);
        for (unsigned int j = 0; j < SAMPLER_COUNT; ++j)
        {
            D3D10_SAMPLER_DESC kSampler;
            // The map is indexed by destination slot and holds the group's sampler number: if
            // entry 0 is 3, the group's sampler 3 is merged into slot 0. Two slots may name the
            // same sampler. An entry of 16 or more leaves its slot unchanged, as does a sampler
            // with an empty mask.
            if (pucMap[j] < SAMPLER_COUNT && pkGroup->GetSamplerDesc(uiStage, pucMap[j], kSampler, uiMask))
                SetSamplerDesc(uiStage, j, kSampler, uiMask);
        }
    }
    return true;
}
