/*
 * Records a partial set of Direct3D 10 render states: blend, depth-stencil, rasterizer and sampler
 * values, with mask bits that say which were set. A setter writes its descriptor field and raises
 * the field's bit, so a reader can tell a chosen zero or false from a field left alone. Blend
 * factor, sample mask and stencil reference have a flag apiece instead of a bit. Readers copy out
 * a descriptor with its mask, or return false for a single value that was not set. RemoveAllStates
 * returns everything to unset, and nothing here calls the device.
 */
#include "engine/shaders/d3d10/NiD3D10RenderStateGroup.h"

#include <cstring>

namespace
{
constexpr uint32_t RenderGroupBit(unsigned int uiBit)
{
    // uiBit must stay below 32. Bit positions are shared between setters and readers, so moving
    // one in a setter means changing every place that tests it.
    return 1u << uiBit;
}
} // namespace

void NiD3D10RenderStateGroup::RemoveAllStates()
{
    // Zeroed descriptors are not the Direct3D defaults, and zero is not even a valid D3D10_BLEND
    // or D3D10_CULL_MODE. After this call a field has meaning only once its mask bit is raised
    // again.
    std::memset(&m_kBlendDesc, 0, sizeof(m_kBlendDesc));
    std::memset(&m_kDepthStencilDesc, 0, sizeof(m_kDepthStencilDesc));
    std::memset(&m_kRasterizerDesc, 0, sizeof(m_kRasterizerDesc));
    std::memset(m_aakSamplerDescs, 0, sizeof(m_aakSamplerDescs));
    std::memset(m_aauiSamplerMasks, 0, sizeof(m_aauiSamplerMasks));
    m_uiBlendMask = 0;
    m_uiDepthStencilMask = 0;
    m_uiRasterizerMask = 0;
    for (float& f : m_afBlendFactor)
        f = 0.0f;
    m_ucBlendFactorSet = 0;
    m_uiSampleMask = 0;
    m_ucSampleMaskSet = 0;
    m_uiStencilRef = 0;
    m_ucStencilRefSet = 0;
    for (unsigned int uiStage = 0; uiStage < STAGE_COUNT; uiStage++)
        SetSamplerMapping(uiStage, nullptr);
}

// ---- blend ----
void NiD3D10RenderStateGroup::SetBlendAlphaToCoverage(bool bEnable)
{
    m_kBlendDesc.AlphaToCoverageEnable = bEnable;
    // The bit is raised for false as well: turning a state off is a recorded choice, different
    // from never setting it.
    m_uiBlendMask |= RenderGroupBit(0);
}
void NiD3D10RenderStateGroup::SetBlendEnable(unsigned int uiTarget, bool bEnable)
{
    // An out-of-range target is ignored. The test also protects the bit layout: targets 0 to 7 use
    // bits 1 to 8, and a target of 8 would raise bit 9, which belongs to SrcBlend.
    if (uiTarget >= TARGET_COUNT)
        return;
    m_kBlendDesc.BlendEnable[uiTarget] = bEnable;
    m_uiBlendMask |= RenderGroupBit(1 + uiTarget);
}
void NiD3D10RenderStateGroup::SetSrcBlend(D3D10_BLEND eBlend)
{
    m_kBlendDesc.SrcBlend = eBlend;
    m_uiBlendMask |= RenderGroupBit(9);
}
void NiD3D10RenderStateGroup::SetDestBlend(D3D10_BLEND eBlend)
{
    m_kBlendDesc.DestBlend = eBlend;
    m_uiBlendMask |= RenderGroupBit(10);
}
void NiD3D10RenderStateGroup::SetBlendOp(D3D10_BLEND_OP eOp)
{
    m_kBlendDesc.BlendOp = eOp;
    m_uiBlendMask |= RenderGroupBit(11);
}
// Colour and alpha factors are recorded apart. SetSrcBlend leaves bit 12 clear, so a caller who
// wants the same factor for alpha has to set it here too.
void NiD3D10RenderStateGroup::SetSrcBlendAlpha(D3D10_BLEND eBlend)
{
    m_kBlendDesc.SrcBlendAlpha = eBlend;
    m_uiBlendMask |= RenderGroupBit(12);
}
void NiD3D10RenderStateGroup::SetDestBlendAlpha(D3D10_BLEND eBlend)
{
    m_kBlendDesc.DestBlendAlpha = eBlend;
    m_uiBlendMask |= RenderGroupBit(13);
}
void NiD3D10RenderStateGroup::SetBlendOpAlpha(D3D10_BLEND_OP eOp)
{
    m_kBlendDesc.BlendOpAlpha = eOp;
    m_uiBlendMask |= RenderGroupBit(14);
}
void NiD3D10RenderStateGroup::SetRenderTargetWriteMask(unsigned int uiTarget, uint8_t ucMask)
{
    if (uiTarget >= TARGET_COUNT)
        return;
    m_kBlendDesc.RenderTargetWriteMask[uiTarget] = ucMask;
    // Write masks come after the single blend fields: target 0 raises bit 15 and target 3 raises
    // bit 18. A mask of 0, which blocks all colour writes, still counts as set.
    m_uiBlendMask |= RenderGroupBit(15 + uiTarget);
}

// ---- depth-stencil ----
void NiD3D10RenderStateGroup::SetDepthEnable(bool bEnable)
{
    m_kDepthStencilDesc.DepthEnable = bEnable;
    m_uiDepthStencilMask |= RenderGroupBit(0);
}
void NiD3D10RenderStateGroup::SetDepthWriteMask(D3D10_DEPTH_WRITE_MASK eMask)
{
    m_kDepthStencilDesc.DepthWriteMask = eMask;
    m_uiDepthStencilMask |= RenderGroupBit(1);
}
void NiD3D10RenderStateGroup::SetDepthFunc(D3D10_COMPARISON_FUNC eFunc)
{
    m_kDepthStencilDesc.DepthFunc = eFunc;
    m_uiDepthStencilMask |= RenderGroupBit(2);
}
void NiD3D10RenderStateGroup::SetStencilEnable(bool bEnable)
{
    m_kDepthStencilDesc.StencilEnable = bEnable;
    m_uiDepthStencilMask |= RenderGroupBit(3);
}
void NiD3D10RenderStateGroup::SetStencilReadMask(uint8_t ucMask)
{
    m_kDepthStencilDesc.StencilReadMask = ucMask;
    // A read mask of 0 is a real setting, and this bit is what separates it from a field that was
    // never set.
    m_uiDepthStencilMask |= RenderGroupBit(4);
}
void NiD3D10RenderStateGroup::SetStencilWriteMask(uint8_t ucMask)
{
    m_kDepthStencilDesc.StencilWriteMask = ucMask;
    m_uiDepthStencilMask |= RenderGroupBit(5);
}
// Front-face fields use bits 6 to 9 and back-face fields bits 10 to 13 in the same order, so a
// back-face bit is the front-face bit plus 4: the fail operation has 6 and 10, the pass operation
// 8 and 12.
void NiD3D10RenderStateGroup::SetFrontFaceStencilFailOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.FrontFace.StencilFailOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(6);
}
void NiD3D10RenderStateGroup::SetFrontFaceStencilDepthFailOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.FrontFace.StencilDepthFailOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(7);
}
void NiD3D10RenderStateGroup::SetFrontFaceStencilPassOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.FrontFace.StencilPassOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(8);
}
void NiD3D10RenderStateGroup::SetFrontFaceStencilFunc(D3D10_COMPARISON_FUNC eFunc)
{
    m_kDepthStencilDesc.FrontFace.StencilFunc = eFunc;
    m_uiDepthStencilMask |= RenderGroupBit(9);
}
// Setting a front-face operation does not copy it to the back face, so stencilling both sides
// alike takes both sets of calls.
void NiD3D10RenderStateGroup::SetBackFaceStencilFailOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.BackFace.StencilFailOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(10);
}
void NiD3D10RenderStateGroup::SetBackFaceStencilDepthFailOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.BackFace.StencilDepthFailOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(11);
}
void NiD3D10RenderStateGroup::SetBackFaceStencilPassOp(D3D10_STENCIL_OP eOp)
{
    m_kDepthStencilDesc.BackFace.StencilPassOp = eOp;
    m_uiDepthStencilMask |= RenderGroupBit(12);
}
void NiD3D10RenderStateGroup::SetBackFaceStencilFunc(D3D10_COMPARISON_FUNC eFunc)
{
    m_kDepthStencilDesc.BackFace.StencilFunc = eFunc;
    m_uiDepthStencilMask |= RenderGroupBit(13);
}

// ---- rasterizer ----
void NiD3D10RenderStateGroup::SetFillMode(D3D10_FILL_MODE eMode)
{
    m_kRasterizerDesc.FillMode = eMode;
    m_uiRasterizerMask |= RenderGroupBit(0);
}
void NiD3D10RenderStateGroup::SetCullMode(D3D10_CULL_MODE eMode)
{
    m_kRasterizerDesc.CullMode = eMode;
    m_uiRasterizerMask |= RenderGroupBit(1);
}
// This decides which triangles count as front faces, so it affects both what the cull mode removes
// and which of the two stencil face settings applies.
void NiD3D10RenderStateGroup::SetFrontCounterClockwise(bool bCCW)
{
    m_kRasterizerDesc.FrontCounterClockwise = bCCW;
    m_uiRasterizerMask |= RenderGroupBit(2);
}
void NiD3D10RenderStateGroup::SetDepthBias(int32_t iBias)
{
    m_kRasterizerDesc.DepthBias = iBias;
    m_uiRasterizerMask |= RenderGroupBit(3);
}
void NiD3D10RenderStateGroup::SetDepthBiasClamp(float fClamp)
{
    m_kRasterizerDesc.DepthBiasClamp = fClamp;
    m_uiRasterizerMask |= RenderGroupBit(4);
}
void NiD3D10RenderStateGroup::SetSlopeScaledDepthBias(float fBias)
{
    m_kRasterizerDesc.SlopeScaledDepthBias = fBias;
    m_uiRasterizerMask |= RenderGroupBit(5);
}
void NiD3D10RenderStateGroup::SetDepthClipEnable(bool bEnable)
{
    m_kRasterizerDesc.DepthClipEnable = bEnable;
    m_uiRasterizerMask |= RenderGroupBit(6);
}
void NiD3D10RenderStateGroup::SetScissorEnable(bool bEnable)
{
    m_kRasterizerDesc.ScissorEnable = bEnable;
    m_uiRasterizerMask |= RenderGroupBit(7);
}
void NiD3D10RenderStateGroup::SetMultisampleEnable(bool bEnable)
{
    m_kRasterizerDesc.MultisampleEnable = bEnable;
    m_uiRasterizerMask |= RenderGroupBit(8);
}
void NiD3D10RenderStateGroup::SetAntialiasedLineEnable(bool bEnable)
{
    m_kRasterizerDesc.AntialiasedLineEnable = bEnable;
    m_uiRasterizerMask |= RenderGroupBit(9);
}

// ---- samplers ----
D3D10_SAMPLER_DESC* NiD3D10RenderStateGroup::Sampler(unsigned int uiStage, unsigned int uiSampler, unsigned int uiBit)
{
    // Range check for all the sampler setters. Null tells them to do nothing, and no bit has been
    // raised at that point.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT)
        return nullptr;
    // The bit goes up before the field has its value, so the caller must then write exactly the
    // field that uiBit stands for.
    m_aauiSamplerMasks[uiStage][uiSampler] |= RenderGroupBit(uiBit);
    return &m_aakSamplerDescs[uiStage][uiSampler];
}
void NiD3D10RenderStateGroup::SetSamplerFilter(unsigned int uiStage, unsigned int uiSampler, D3D10_FILTER eFilter)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 0))
        pkDesc->Filter = eFilter;
}
void NiD3D10RenderStateGroup::SetSamplerAddressU(unsigned int uiStage, unsigned int uiSampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE eMode)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 1))
        pkDesc->AddressU = eMode;
}
void NiD3D10RenderStateGroup::SetSamplerAddressV(unsigned int uiStage, unsigned int uiSampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE eMode)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 2))
        pkDesc->AddressV = eMode;
}
void NiD3D10RenderStateGroup::SetSamplerAddressW(unsigned int uiStage, unsigned int uiSampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE eMode)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 3))
        pkDesc->AddressW = eMode;
}
void NiD3D10RenderStateGroup::SetSamplerMipLODBias(unsigned int uiStage, unsigned int uiSampler, float fBias)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 4))
        pkDesc->MipLODBias = fBias;
}
// The limit matters only to an anisotropic filter, and this call does not select one;
// SetSamplerFilter does. The comparison function below depends on a comparison filter in the same
// way.
void NiD3D10RenderStateGroup::SetSamplerMaxAnisotropy(unsigned int uiStage, unsigned int uiSampler, uint32_t uiMax)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 5))
        pkDesc->MaxAnisotropy = uiMax;
}
void NiD3D10RenderStateGroup::SetSamplerComparisonFunc(unsigned int uiStage, unsigned int uiSampler,
                                                       D3D10_COMPARISON_FUNC eFunc)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 6))
        pkDesc->ComparisonFunc = eFunc;
}
void NiD3D10RenderStateGroup::SetSamplerBorderColor(unsigned int uiStage, unsigned int uiSampler, float fR, float fG,
                                                    float fB, float fA)
{
    // The four components share bit 7, so a border colour is set as a whole. It shows only where
    // an address mode is set to border.
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 7))
    {
        pkDesc->BorderColor[0] = fR;
        pkDesc->BorderColor[1] = fG;
        pkDesc->BorderColor[2] = fB;
        pkDesc->BorderColor[3] = fA;
    }
}
void NiD3D10RenderStateGroup::SetSamplerMinLOD(unsigned int uiStage, unsigned int uiSampler, float fLOD)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 8))
        pkDesc->MinLOD = fLOD;
}
// A cleared descriptor holds a MaxLOD of 0, which would confine sampling to the most detailed mip
// level if it were used without checking bit 9.
void NiD3D10RenderStateGroup::SetSamplerMaxLOD(unsigned int uiStage, unsigned int uiSampler, float fLOD)
{
    if (D3D10_SAMPLER_DESC* pkDesc = Sampler(uiStage, uiSampler, 9))
        pkDesc->MaxLOD = fLOD;
}

// ---- single values ----
void NiD3D10RenderStateGroup::SetBlendFactor(float fR, float fG, float fB, float fA)
{
    m_afBlendFactor[0] = fR;
    m_afBlendFactor[1] = fG;
    m_afBlendFactor[2] = fB;
    m_afBlendFactor[3] = fA;
    // Direct3D 10 takes the blend factor and the sample mask as arguments of OMSetBlendState, not
    // as descriptor fields, so each has its own flag. The stencil reference is likewise passed to
    // OMSetDepthStencilState.
    m_ucBlendFactorSet = 1;
}
void NiD3D10RenderStateGroup::SetSampleMask(uint32_t uiMask)
{
    m_uiSampleMask = uiMask;
    // The flag is needed because 0 is a usable mask, one that turns off every sample.
    m_ucSampleMaskSet = 1;
}
void NiD3D10RenderStateGroup::SetStencilRef(uint32_t uiRef)
{
    m_uiStencilRef = uiRef;
    m_ucStencilRefSet = 1;
}

// ---- readers ----
void NiD3D10RenderStateGroup::GetBlendStateDesc(D3D10_BLEND_DESC& kDesc, uint32_t& uiMask) const
{
    // The descriptor is copied whole, unset fields included, so the caller must use uiMask to pick
    // those that count. A mask of 0x600, bits 9 and 10, means only SrcBlend and DestBlend were
    // set.
    kDesc = m_kBlendDesc;
    uiMask = m_uiBlendMask;
}
void NiD3D10RenderStateGroup::GetDepthStencilStateDesc(D3D10_DEPTH_STENCIL_DESC& kDesc, uint32_t& uiMask) const
{
    kDesc = m_kDepthStencilDesc;
    uiMask = m_uiDepthStencilMask;
}
void NiD3D10RenderStateGroup::GetRasterizerStateDesc(D3D10_RASTERIZER_DESC& kDesc, uint32_t& uiMask) const
{
    kDesc = m_kRasterizerDesc;
    uiMask = m_uiRasterizerMask;
}
bool NiD3D10RenderStateGroup::GetSamplerDesc(unsigned int uiStage, unsigned int uiSampler, D3D10_SAMPLER_DESC& kDesc,
                                             uint32_t& uiMask) const
{
    // False means only that an index is out of range. A sampler with nothing set still returns
    // true, with a mask of 0.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT)
        return false;
    kDesc = m_aakSamplerDescs[uiStage][uiSampler];
    uiMask = m_aauiSamplerMasks[uiStage][uiSampler];
    return true;
}
bool NiD3D10RenderStateGroup::GetBlendFactor(float afFactor[4]) const
{
    // On false the caller's array is left untouched, so a fallback placed there beforehand
    // survives. The next two readers treat their output the same way.
    if (!m_ucBlendFactorSet)
        return false;
    for (unsigned int i = 0; i < 4; i++)
        afFactor[i] = m_afBlendFactor[i];
    return true;
}
bool NiD3D10RenderStateGroup::GetSampleMask(uint32_t& uiMask) const
{
    if (!m_ucSampleMaskSet)
        return false;
    uiMask = m_uiSampleMask;
    return true;
}
bool NiD3D10RenderStateGroup::GetStencilRef(uint32_t& uiRef) const
{
    if (!m_ucStencilRefSet)
        return false;
    uiRef = m_uiStencilRef;
    return true;
}
void NiD3D10RenderStateGroup::SetSamplerMapping(unsigned int uiStage, const uint8_t* pucMap)
{
    if (uiStage >= STAGE_COUNT)
        return;
    // Entries are copied, so later changes to the caller's array have no effect here. A non-null
    // pucMap must hold at least SAMPLER_COUNT bytes. Values are not checked: the 255 that
    // NiD3D10Pass uses for no binding is stored as it is. Null gives the one-to-one mapping.
    for (unsigned int i = 0; i < SAMPLER_COUNT; i++)
        m_aaucSamplerMaps[uiStage][i] = pucMap ? pucMap[i] : static_cast<uint8_t>(i);
}
bool NiD3D10RenderStateGroup::GetBlendEnable(unsigned int uiTarget, bool& bEnable) const
{
    // The range test comes first so that the shift and the array index stay in bounds. Target 2 is
    // checked against bit 3, value 0x8, the one SetBlendEnable raises for it.
    if (uiTarget >= TARGET_COUNT || !(m_uiBlendMask & RenderGroupBit(1 + uiTarget)))
        return false;
    bEnable = m_kBlendDesc.BlendEnable[uiTarget] != 0;
    return true;
}
bool NiD3D10RenderStateGroup::GetSamplerFilter(unsigned int uiStage, unsigned int uiSampler,
                                               D3D10_FILTER& eFilter) const
{
    // The value 1u is bit 0, which SetSamplerFilter passes to Sampler. The indexes must be tested
    // before the mask is looked up, since they select the mask.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT || !(m_aauiSamplerMasks[uiStage][uiSampler] & 1u))
        return false;
    eFilter = m_aakSamplerDescs[uiStage][uiSampler].Filter;
    return true;
}
bool NiD3D10RenderStateGroup::GetSamplerAddressU(unsigned int uiStage, unsigned int uiSampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE& eMode) const
{
    // The value 2u is bit 1, raised by SetSamplerAddressU; an address mode set only for V or W
    // does not count here.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT || !(m_aauiSamplerMasks[uiStage][uiSampler] & 2u))
        return false;
    eMode = m_aakSamplerDescs[uiStage][uiSampler].AddressU;
    return true;
}
bool NiD3D10RenderStateGroup::GetSamplerAddressV(unsigned int uiStage, unsigned int uiSampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE& eMode) const
{
    // The value 4u is bit 2, raised by SetSamplerAddressV. When it is clear, eMode keeps the value
    // the caller gave it.
    if (uiStage >= STAGE_COUNT || uiSampler >= SAMPLER_COUNT || !(m_aauiSamplerMasks[uiStage][uiSampler] & 4u))
        return false;
    eMode = m_aakSamplerDescs[uiStage][uiSampler].AddressV;
    return true;
}
