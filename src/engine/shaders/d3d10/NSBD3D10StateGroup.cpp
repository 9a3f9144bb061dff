/*
 * Translates the state entries of an NSB group into Direct3D 10 render-state and sampler fields.
 * Both translators walk the entries, pass over flagged and unknown ones, convert the value and
 * call the matching setter. The converters return false for a value they cannot map, and the field
 * then keeps what it held. Sampler filters work differently: they are gathered during the walk and
 * written once at the end, together with the maximum LOD.
 */
#include "engine/shaders/d3d10/NSBD3D10StateGroup.h"

#include <bit>
#include <cstring>

#include "engine/shaders/d3d10/NiD3D10RenderStateGroup.h"

namespace
{
constexpr uint32_t NSB10_ATTRIBUTE_FLAG = 0x2;
constexpr uint32_t NSB10_UNKNOWN_STATE = 0x7FFFFFFF;
constexpr float NSB10_FLOAT32_MAX = 3.402823466e+38f;

float NSB10Float(uint32_t uiBits)
{
    // The entry stores the float's bit pattern in an integer, so it is reinterpreted, not
    // converted: 0x3F800000 gives 1.0.
    return std::bit_cast<float>(uiBits);
}

bool NSB10Skipped(const NSBStateGroup::NSBSGEntry& kEntry)
{
    return (kEntry.m_uiFlags & NSB10_ATTRIBUTE_FLAG) != 0 || kEntry.m_uiState == NSB10_UNKNOWN_STATE;
}

// One render state into the group; unknown ids and unconvertible values are dropped.
void NSB10ApplyRenderState(NiD3D10RenderStateGroup& g, uint32_t uiState, uint32_t v)
{
    using S = NSBD3D10StateGroup;
    const bool b = v != 0;
    const auto ucLow = static_cast<uint8_t>(v & 0xFF);
    uint32_t c = 0;
    switch (uiState)
    {
    case 0: g.SetDepthEnable(b); break;
    case 1:
        if (S::ConvertFillMode(v, c))
            g.SetFillMode(static_cast<D3D10_FILL_MODE>(c));
        break;
    case 3: g.SetDepthWriteMask(static_cast<D3D10_DEPTH_WRITE_MASK>(v)); break;
    case 6:
        if (S::ConvertBlend(v, c))
            g.SetSrcBlend(static_cast<D3D10_BLEND>(c));
        break;
    case 7:
        if (S::ConvertBlend(v, c))
            g.SetDestBlend(static_cast<D3D10_BLEND>(c));
        break;
    case 8:
        if (S::ConvertCullMode(v, c))
            g.SetCullMode(static_cast<D3D10_CULL_MODE>(c));
        break;
    case 9:
        if (S::ConvertComparisonOrStencilOp(v, c))
            g.SetDepthFunc(static_cast<D3D10_COMPARISON_FUNC>(c));
        break;
    case 13: g.SetBlendEnable(0, b); break;
    case 22: g.SetStencilEnable(b); break;
    case 23:
    case 24:
    case 25:
    case 26:
    case 81:
    case 82:
    case 83:
    case 84: {
        // Stencil operations and comparison functions can share one converter because both
        // Direct3D 10 enumerations run from 1 to 8.
        if (!S::ConvertComparisonOrStencilOp(v, c))
            break;
        // The ids form two parallel runs of four, 23 to 26 for front faces and 81 to 84 for back
        // faces. State 83 sets bBack and gives 83 - 81 = 2, the back-face pass operation.
        const bool bBack = uiState >= 81;
        const uint32_t uiWhich = uiState - (bBack ? 81 : 23);
        const auto eOp = static_cast<D3D10_STENCIL_OP>(c);
        if (uiWhich == 0)
            bBack ? g.SetBackFaceStencilFailOp(eOp) : g.SetFrontFaceStencilFailOp(eOp);
        else if (uiWhich == 1)
            bBack ? g.SetBackFaceStencilDepthFailOp(eOp) : g.SetFrontFaceStencilDepthFailOp(eOp);
        else if (uiWhich == 2)
            bBack ? g.SetBackFaceStencilPassOp(eOp) : g.SetFrontFaceStencilPassOp(eOp);
        else
            bBack ? g.SetBackFaceStencilFunc(static_cast<D3D10_COMPARISON_FUNC>(c))
                  : g.SetFrontFaceStencilFunc(static_cast<D3D10_COMPARISON_FUNC>(c));
        break;
    }
    case 27: g.SetStencilRef(v); break;
    case 28: g.SetStencilReadMask(ucLow); break;
    case 29: g.SetStencilWriteMask(ucLow); break;
    case 51: g.SetDepthClipEnable(b); break;
    case 59: g.SetMultisampleEnable(b); break;
    case 60: g.SetSampleMask(v); break;
    case 65: g.SetRenderTargetWriteMask(0, ucLow); break;
    case 67:
        if (S::ConvertBlendOp(v, c))
            g.SetBlendOp(static_cast<D3D10_BLEND_OP>(c));
        break;
    case 70: g.SetScissorEnable(b); break;
    case 71: g.SetSlopeScaledDepthBias(NSB10Float(v)); break;
    case 72: g.SetAntialiasedLineEnable(b); break;
    // Write masks of targets 1 to 3 (85 - 84 = 1). Target 0 has its own id, 65, and targets 4 to 7
    // are handled in the default branch.
    case 85:
    case 86:
    case 87: g.SetRenderTargetWriteMask(uiState - 84, ucLow); break;
    case 88: {
        float afColor[4];
        S::UnpackColor(v, afColor);
        g.SetBlendFactor(afColor[0], afColor[1], afColor[2], afColor[3]);
        break;
    }
    // The bits are taken as a signed integer, so 0xFFFFFFFF is a bias of -1; the slope-scaled bias
    // and the clamp are floats instead.
    case 90: g.SetDepthBias(static_cast<int32_t>(v)); break;
    case 100:
        if (S::ConvertBlend(v, c))
            g.SetSrcBlendAlpha(static_cast<D3D10_BLEND>(c));
        break;
    case 101:
        if (S::ConvertBlend(v, c))
            g.SetDestBlendAlpha(static_cast<D3D10_BLEND>(c));
        break;
    case 102:
        if (S::ConvertBlendOp(v, c))
            g.SetBlendOpAlpha(static_cast<D3D10_BLEND_OP>(c));
        break;
    case 114: g.SetBlendAlphaToCoverage(b); break;
    case 153: g.SetFrontCounterClockwise(b); break;
    case 154: g.SetDepthBiasClamp(NSB10Float(v)); break;
    default:
        // Ids 142 to 148 switch blending on targets 1 to 7 (142 - 141 = 1), and ids 149 to 152
        // give the write masks of targets 4 to 7 (149 - 145 = 4). Any other id has no effect.
        if (uiState >= 142 && uiState <= 148)
            g.SetBlendEnable(uiState - 141, b);
        else if (uiState >= 149 && uiState <= 152)
            g.SetRenderTargetWriteMask(uiState - 145, ucLow);
        break;
    }
}
} // namespace

bool NSBD3D10StateGroup::ConvertFillMode(uint32_t uiValue, uint32_t& uiOut)
{
    // 1 becomes D3D10_FILL_WIREFRAME (2) and 2 becomes D3D10_FILL_SOLID (3). On failure uiOut is
    // left untouched.
    if (uiValue != 1 && uiValue != 2)
        return false;
    uiOut = uiValue + 1;
    return true;
}

bool NSBD3D10StateGroup::ConvertCullMode(uint32_t uiValue, uint32_t& uiOut)
{
    if (uiValue > 2)
        return false;
    uiOut = uiValue + 1;
    return true;
}

bool NSBD3D10StateGroup::ConvertComparisonOrStencilOp(uint32_t uiValue, uint32_t& uiOut)
{
    if (uiValue > 7)
        return false;
    uiOut = uiValue + 1;
    return true;
}

bool NSBD3D10StateGroup::ConvertBlend(uint32_t uiValue, uint32_t& uiOut)
{
    // The ranges shift differently because D3D10_BLEND has no 12 or 13: 0 to 10 become 1 to 11, 13
    // and 14 become 14 and 15 (the blend factor pair), and 17 to 20 become 16 to 19 (the second
    // source). The values 11, 12, 15, 16 and those above 20 are refused.
    if (uiValue <= 10 || uiValue == 13 || uiValue == 14)
        uiOut = uiValue + 1;
    else if (uiValue >= 17 && uiValue <= 20)
        uiOut = uiValue - 1;
    else
        return false;
    return true;
}

bool NSBD3D10StateGroup::ConvertBlendOp(uint32_t uiValue, uint32_t& uiOut)
{
    if (uiValue > 4)
        return false;
    uiOut = uiValue + 1;
    return true;
}

bool NSBD3D10StateGroup::ConvertTextureAddress(uint32_t uiValue, uint32_t& uiOut)
{
    if (uiValue > 4)
        return false;
    uiOut = uiValue + 1;
    return true;
}

void NSBD3D10StateGroup::UnpackColor(uint32_t uiValue, float afColor[4])
{
    // Red comes first in the output although alpha is the top byte of the word: 0xFF800000 gives
    // about 0.502, 0, 0, 1.
    afColor[0] = ((uiValue >> 16) & 0xFF) / 255.0f;
    afColor[1] = ((uiValue >> 8) & 0xFF) / 255.0f;
    afColor[2] = (uiValue & 0xFF) / 255.0f;
    afColor[3] = ((uiValue >> 24) & 0xFF) / 255.0f;
}

bool NSBD3D10StateGroup::SetupRenderStateGroup(NiD3D10RenderStateGroup& kGroup)
{
    return TranslateRenderStates(*this, kGroup);
}

bool NSBD3D10StateGroup::SetupSamplerStates(NiD3D10RenderStateGroup& kGroup, unsigned int uiSampler)
{
    return TranslateSamplerStates(*this, kGroup, uiSampler);
}

bool NSBD3D10StateGroup::TranslateRenderStates(NSBStateGroup& kStates, NiD3D10RenderStateGroup& kGroup)
{
    if (kStates.GetStateCount() == 0)
        return false;
    for (NSBSGEntry* pkEntry = kStates.GetFirstState(); pkEntry; pkEntry = kStates.GetNextState())
    {
        if (!NSB10Skipped(*pkEntry))
            NSB10ApplyRenderState(kGroup, pkEntry->m_uiState, pkEntry->m_uiValue);
    }
    return true;
}

bool NSBD3D10StateGroup::TranslateSamplerStates(NSBStateGroup& kStates, NiD3D10RenderStateGroup& kGroup,
                                                unsigned int uiSampler)
{
    // Returns before the filter and LOD writes at the end, so an empty group changes nothing.
    if (kStates.GetStateCount() == 0)
        return false;
    const unsigned int uiStage = NiD3D10RenderStateGroup::PIXEL_STAGE;
    // A filter the group does not mention stays 0, which later counts as point sampling and, for
    // mip, as no mipmapping.
    uint32_t auiFilters[3] = {0, 0, 0}; // magnification, minification, mip
    for (NSBSGEntry* pkEntry = kStates.GetFirstState(); pkEntry; pkEntry = kStates.GetNextState())
    {
        if (NSB10Skipped(*pkEntry))
            continue;
        const uint32_t v = pkEntry->m_uiValue;
        uint32_t c = 0;
        switch (pkEntry->m_uiState)
        {
        case 0:
            if (ConvertTextureAddress(v, c))
                kGroup.SetSamplerAddressU(uiStage, uiSampler, static_cast<D3D10_TEXTURE_ADDRESS_MODE>(c));
            break;
        case 1:
            if (ConvertTextureAddress(v, c))
                kGroup.SetSamplerAddressV(uiStage, uiSampler, static_cast<D3D10_TEXTURE_ADDRESS_MODE>(c));
            break;
        case 2:
            if (ConvertTextureAddress(v, c))
                kGroup.SetSamplerAddressW(uiStage, uiSampler, static_cast<D3D10_TEXTURE_ADDRESS_MODE>(c));
            break;
        case 3: {
            float afColor[4];
            UnpackColor(v, afColor);
            kGroup.SetSamplerBorderColor(uiStage, uiSampler, afColor[0], afColor[1], afColor[2], afColor[3]);
            break;
        }
        case 4:
        case 5:
        // Only remembered here, since the three filters share one D3D10_FILTER value; state 5 goes
        // to index 1, minification.
        case 6: auiFilters[pkEntry->m_uiState - 4] = v; break;
        case 7: kGroup.SetSamplerMipLODBias(uiStage, uiSampler, NSB10Float(v)); break;
        case 9: kGroup.SetSamplerMaxAnisotropy(uiStage, uiSampler, v); break;
        case 13: kGroup.SetSamplerMinLOD(uiStage, uiSampler, NSB10Float(v)); break;
        case 14:
            if (ConvertComparisonOrStencilOp(v, c))
                kGroup.SetSamplerComparisonFunc(uiStage, uiSampler, static_cast<D3D10_COMPARISON_FUNC>(c));
            break;
        default: break; // MAXMIPLEVEL and the rest: the maximum LOD is set below
        }
    }
    const uint32_t uiMag = auiFilters[0], uiMin = auiFilters[1], uiMip = auiFilters[2];
    uint32_t uiFilter = 0;
    bool bMipmaps = true;
    // One anisotropic request among the three selects the anisotropic filter for the whole sampler
    // and keeps mipmaps on, even when the mip filter is 0.
    if (uiMag == 3 || uiMin == 3 || uiMip == 3)
        uiFilter = D3D10_FILTER_ANISOTROPIC;
    else
    {
        bMipmaps = uiMip != 0;
        // Each linear filter (2) sets its own bit: linear minification and mip with point
        // magnification give 0x10 | 0x01 = 0x11. Other values leave the bit clear, which means
        // point.
        uiFilter = (uiMin == 2 ? 0x10u : 0u) | (uiMag == 2 ? 0x04u : 0u) | (uiMip == 2 ? 0x01u : 0u);
    }
    kGroup.SetSamplerFilter(uiStage, uiSampler, static_cast<D3D10_FILTER>(uiFilter));
    // D3D10_FILTER has no setting without mipmaps, so a maximum LOD of 0 confines sampling to the
    // most detailed level instead.
    kGroup.SetSamplerMaxLOD(uiStage, uiSampler, bMipmaps ? NSB10_FLOAT32_MAX : 0.0f);
    return true;
}
