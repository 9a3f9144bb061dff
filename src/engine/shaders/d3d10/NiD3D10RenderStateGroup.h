#pragma once
// The fixed-function state a Direct3D 10 shader or pass wants on the device: partial blend,
// depth-stencil, rasterizer and sampler descriptions whose every field carries a valid bit, the
// blend factor, the sample mask and the stencil reference. The render-state manager merges
// the fields that are set into its current state.
#include <cstdint>

#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d10/D3D10.h"

NiSmartPointer(NiD3D10RenderStateGroup);

class NiD3D10RenderStateGroup : public NiRefObject
{
public:
    static constexpr unsigned int STAGE_COUNT = 3;
    static constexpr unsigned int SAMPLER_COUNT = 16;
    static constexpr unsigned int TARGET_COUNT = 8;
    // Stage 1 is the pixel stage, the only one passes and shaders fill.
    static constexpr unsigned int PIXEL_STAGE = 1;

    NiD3D10RenderStateGroup() { RemoveAllStates(); }
    ~NiD3D10RenderStateGroup() override = default;

    // Clears every mask and set flag; the sampler maps become the identity.
    void RemoveAllStates();

    // Blend description (bits 0, 1-8, 9-14, 15-22 of the blend mask).
    void SetBlendAlphaToCoverage(bool bEnable);
    void SetBlendEnable(unsigned int uiTarget, bool bEnable);
    void SetSrcBlend(D3D10_BLEND eBlend);
    void SetDestBlend(D3D10_BLEND eBlend);
    void SetBlendOp(D3D10_BLEND_OP eOp);
    void SetSrcBlendAlpha(D3D10_BLEND eBlend);
    void SetDestBlendAlpha(D3D10_BLEND eBlend);
    void SetBlendOpAlpha(D3D10_BLEND_OP eOp);
    void SetRenderTargetWriteMask(unsigned int uiTarget, uint8_t ucMask);

    // Depth-stencil description (bits 0-13).
    void SetDepthEnable(bool bEnable);
    void SetDepthWriteMask(D3D10_DEPTH_WRITE_MASK eMask);
    void SetDepthFunc(D3D10_COMPARISON_FUNC eFunc);
    void SetStencilEnable(bool bEnable);
    void SetStencilReadMask(uint8_t ucMask);
    void SetStencilWriteMask(uint8_t ucMask);
    void SetFrontFaceStencilFailOp(D3D10_STENCIL_OP eOp);
    void SetFrontFaceStencilDepthFailOp(D3D10_STENCIL_OP eOp);
    void SetFrontFaceStencilPassOp(D3D10_STENCIL_OP eOp);
    void SetFrontFaceStencilFunc(D3D10_COMPARISON_FUNC eFunc);
    void SetBackFaceStencilFailOp(D3D10_STENCIL_OP eOp);
    void SetBackFaceStencilDepthFailOp(D3D10_STENCIL_OP eOp);
    void SetBackFaceStencilPassOp(D3D10_STENCIL_OP eOp);
    void SetBackFaceStencilFunc(D3D10_COMPARISON_FUNC eFunc);

    // Rasterizer description (bits 0-9).
    void SetFillMode(D3D10_FILL_MODE eMode);
    void SetCullMode(D3D10_CULL_MODE eMode);
    void SetFrontCounterClockwise(bool bCCW);
    void SetDepthBias(int32_t iBias);
    void SetDepthBiasClamp(float fClamp);
    void SetSlopeScaledDepthBias(float fBias);
    void SetDepthClipEnable(bool bEnable);
    void SetScissorEnable(bool bEnable);
    void SetMultisampleEnable(bool bEnable);
    void SetAntialiasedLineEnable(bool bEnable);

    // Sampler descriptions (bits 0-9, bit 7 the whole border colour); a sampler of 16 or more
    // changes nothing. Callers pass stages 0-2.
    void SetSamplerFilter(unsigned int uiStage, unsigned int uiSampler, D3D10_FILTER eFilter);
    void SetSamplerAddressU(unsigned int uiStage, unsigned int uiSampler, D3D10_TEXTURE_ADDRESS_MODE eMode);
    void SetSamplerAddressV(unsigned int uiStage, unsigned int uiSampler, D3D10_TEXTURE_ADDRESS_MODE eMode);
    void SetSamplerAddressW(unsigned int uiStage, unsigned int uiSampler, D3D10_TEXTURE_ADDRESS_MODE eMode);
    void SetSamplerMipLODBias(unsigned int uiStage, unsigned int uiSampler, float fBias);
    void SetSamplerMaxAnisotropy(unsigned int uiStage, unsigned int uiSampler, uint32_t uiMax);
    void SetSamplerComparisonFunc(unsigned int uiStage, unsigned int uiSampler, D3D10_COMPARISON_FUNC eFunc);
    void SetSamplerBorderColor(unsigned int uiStage, unsigned int uiSampler, float fR, float fG, float fB, float fA);
    void SetSamplerMinLOD(unsigned int uiStage, unsigned int uiSampler, float fLOD);
    void SetSamplerMaxLOD(unsigned int uiStage, unsigned int uiSampler, float fLOD);

    void SetBlendFactor(float fR, float fG, float fB, float fA);
    void SetSampleMask(uint32_t uiMask);
    void SetStencilRef(uint32_t uiRef);

    // Readers of the render-state manager: the whole description and its mask.
    void GetBlendStateDesc(D3D10_BLEND_DESC& kDesc, uint32_t& uiMask) const;
    void GetDepthStencilStateDesc(D3D10_DEPTH_STENCIL_DESC& kDesc, uint32_t& uiMask) const;
    void GetRasterizerStateDesc(D3D10_RASTERIZER_DESC& kDesc, uint32_t& uiMask) const;
    // False, the outputs untouched, for a sampler of 16 or more.
    bool GetSamplerDesc(unsigned int uiStage, unsigned int uiSampler, D3D10_SAMPLER_DESC& kDesc,
                        uint32_t& uiMask) const;
    // False, the output untouched, unless set.
    bool GetBlendFactor(float afFactor[4]) const;
    bool GetSampleMask(uint32_t& uiMask) const;
    bool GetStencilRef(uint32_t& uiRef) const;
    const uint8_t* GetSamplerMapping(unsigned int uiStage) const { return m_aaucSamplerMaps[uiStage]; }
    // Copies 16 bytes into the stage's map; none resets it to the identity.
    void SetSamplerMapping(unsigned int uiStage, const uint8_t* pucMap);

    // Readers of the binary shader: false for an index out of range or a field not set.
    bool GetBlendEnable(unsigned int uiTarget, bool& bEnable) const;
    bool GetSamplerFilter(unsigned int uiStage, unsigned int uiSampler, D3D10_FILTER& eFilter) const;
    bool GetSamplerAddressU(unsigned int uiStage, unsigned int uiSampler, D3D10_TEXTURE_ADDRESS_MODE& eMode) const;
    bool GetSamplerAddressV(unsigned int uiStage, unsigned int uiSampler, D3D10_TEXTURE_ADDRESS_MODE& eMode) const;

private:
    D3D10_SAMPLER_DESC* Sampler(unsigned int uiStage, unsigned int uiSampler, unsigned int uiBit);

    D3D10_BLEND_DESC m_kBlendDesc;
    uint32_t m_uiBlendMask;
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencilDesc;
    uint32_t m_uiDepthStencilMask;
    D3D10_RASTERIZER_DESC m_kRasterizerDesc;
    uint32_t m_uiRasterizerMask;
    D3D10_SAMPLER_DESC m_aakSamplerDescs[STAGE_COUNT][SAMPLER_COUNT];
    uint32_t m_aauiSamplerMasks[STAGE_COUNT][SAMPLER_COUNT];
    float m_afBlendFactor[4];
    uint8_t m_ucBlendFactorSet;
    uint32_t m_uiSampleMask;
    uint8_t m_ucSampleMaskSet;
    uint32_t m_uiStencilRef;
    uint8_t m_ucStencilRefSet;
    uint8_t m_aaucSamplerMaps[STAGE_COUNT][SAMPLER_COUNT];
};
