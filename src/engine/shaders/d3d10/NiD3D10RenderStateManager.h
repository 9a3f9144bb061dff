#pragma once
// Turns the engine's render properties and texture filter and clamp modes into Direct3D 10
// state descriptions, and collects the state a shader pass asks for, field by field. The
// renderer owns the one instance and makes device state objects from the descriptions.
#include "engine/main/NiTexturingProperty.h"
#include "platform/d3d10/D3D10.h"

class NiAlphaProperty;
class NiD3D10RenderStateGroup;
class NiPropertyState;
class NiStencilProperty;
class NiWireframeProperty;
class NiZBufferProperty;

class NiD3D10RenderStateManager
{
public:
    static constexpr unsigned int STAGE_COUNT = 3; // vertex, pixel, geometry
    static constexpr unsigned int SAMPLER_COUNT = 16;

    NiD3D10RenderStateManager();

    // Conversions; an input out of range warns and gives the fallback.
    static D3D10_BLEND ConvertGbBlendToD3D10Blend(unsigned int uiFunction);
    static D3D10_COMPARISON_FUNC ConvertGbStencilFuncToD3D10Comparison(unsigned int uiFunction);
    static D3D10_STENCIL_OP ConvertGbStencilActionToD3D10StencilOp(unsigned int uiAction);
    static D3D10_COMPARISON_FUNC ConvertGbDepthFuncToD3D10Comparison(unsigned int uiFunction);
    static D3D10_FILTER ConvertGbFilterModeToD3D10Filter(unsigned int uiFilterMode);
    static bool ConvertGbFilterModeToMipmapEnable(unsigned int uiFilterMode);
    static D3D10_TEXTURE_ADDRESS_MODE ConvertGbClampModeToD3D10AddressU(unsigned int uiClampMode);
    static D3D10_TEXTURE_ADDRESS_MODE ConvertGbClampModeToD3D10AddressV(unsigned int uiClampMode);

    // Each gives false after a warning for a null property.
    bool ApplyAlphaState(const NiAlphaProperty* pkProperty);
    bool ApplyStencilState(const NiStencilProperty* pkProperty);
    bool ApplyWireframeState(const NiWireframeProperty* pkProperty);
    bool ApplyZBufferState(const NiZBufferProperty* pkProperty);
    // Alpha, stencil, wireframe and depth buffer in this order, stopping at the first failure.
    bool ApplyProperties(const NiPropertyState* pkState);

    // Masked updates: bit i copies the i-th field of the description (blend 0-22, depth-stencil
    // 0-13, rasterizer 0-9, sampler 0-9 with bit 7 the whole border colour).
    void SetBlendDesc(const D3D10_BLEND_DESC& kSource, uint32_t uiMask);
    void SetDepthStencilDesc(const D3D10_DEPTH_STENCIL_DESC& kSource, uint32_t uiMask);
    void SetRasterizerDesc(const D3D10_RASTERIZER_DESC& kSource, uint32_t uiMask);
    // A stage of 3 or more, or a sampler of 16 or more, changes nothing.
    void SetSamplerDesc(unsigned int uiStage, unsigned int uiSampler, const D3D10_SAMPLER_DESC& kSource,
                        uint32_t uiMask);

    // Merges the fields the group sets; each stage's sampler slot j takes the description the
    // group's sampler map names for j (none for a number of 16 or more). True.
    bool SetRenderStateGroup(const NiD3D10RenderStateGroup* pkGroup);

    const D3D10_BLEND_DESC& GetBlendDesc() const { return m_kBlendDesc; }
    const D3D10_DEPTH_STENCIL_DESC& GetDepthStencilDesc() const { return m_kDepthStencilDesc; }
    const D3D10_RASTERIZER_DESC& GetRasterizerDesc() const { return m_kRasterizerDesc; }
    const D3D10_SAMPLER_DESC& GetSamplerDesc(unsigned int uiStage, unsigned int uiSampler) const
    {
        return m_aakSamplerDescs[uiStage % STAGE_COUNT][uiSampler % SAMPLER_COUNT];
    }
    uint32_t GetStencilRef() const { return m_uiStencilRef; }
    void SetStencilRef(uint32_t uiRef) { m_uiStencilRef = uiRef; }
    const float* GetBlendFactor() const { return m_afBlendFactor; }
    void SetBlendFactor(const float afFactor[4]);
    uint32_t GetSampleMask() const { return m_uiSampleMask; }
    void SetSampleMask(uint32_t uiMask) { m_uiSampleMask = uiMask; }

private:
    D3D10_BLEND_DESC m_kBlendDesc;
    float m_afBlendFactor[4];
    uint32_t m_uiSampleMask;
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencilDesc;
    uint32_t m_uiStencilRef;
    D3D10_RASTERIZER_DESC m_kRasterizerDesc;
    D3D10_SAMPLER_DESC m_aakSamplerDescs[STAGE_COUNT][SAMPLER_COUNT];
};
