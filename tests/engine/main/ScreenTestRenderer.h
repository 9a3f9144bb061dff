#pragma once
// A renderer for the screen-space tests: dynamic textures get memory texels that the tests
// can read, shapes drawn immediately are recorded, and the default render target group is
// whatever the test sets.
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSourceTexture.h"

#include <cstdint>
#include <deque>
#include <vector>

class ScreenTestRenderer : public NiRenderer
{
public:
    // Device data of a dynamic texture: its texels, row after row.
    class TexelData : public NiTexture::RendererData
    {
    public:
        TexelData(NiTexture* pkTexture, std::vector<uint8_t>& kTexels)
            : NiTexture::RendererData(pkTexture), m_kTexels(kTexels)
        {
        }
        // Kept by the renderer, so that it lives as long as the test's renderer does.
        std::vector<uint8_t>& m_kTexels;
        int m_iPitch = 0;
        int m_iLocks = 0;
        int m_iUnlocks = 0;
    };

    const char* GetDriverInfo() const override { return "test"; }
    unsigned int GetFlags() const override { return m_uiFlags; }
    void SetDepthClear(float) override {}
    float GetDepthClear() const override { return 1.0f; }
    void SetBackgroundColor(const NiColorA&) override {}
    void SetBackgroundColor(const NiColor&) override {}
    void GetBackgroundColor(NiColorA&) const override {}
    void SetStencilClear(unsigned int) override {}
    unsigned int GetStencilClear() const override { return 0; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup*) override { return true; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return true; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_pkDefaultTarget; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return nullptr; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() const override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(NiTexture::FormatPrefs&) const override { return nullptr; }
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, unsigned int, unsigned int) const override
    {
        return nullptr;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    unsigned int GetMaxBuffersPerRenderTargetGroup() const override { return 1; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    void ResetDefaultMaterial() override { m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial; }
    bool PrecacheTexture(NiTexture*, bool, bool) override { return false; }
    bool SetMipmapSkipLevel(unsigned int) override { return true; }
    unsigned int GetMipmapSkipLevel() const override { return 0; }
    void PurgeGeometryData(NiGeometryData*) override {}
    void PurgeMaterial(NiMaterialProperty*) override {}
    void PurgeEffect(NiDynamicEffect*) override {}
    void PurgeScreenTextureRendererData(NiScreenTexture*) override {}
    void PurgeSkinPartitionRendererData(NiSkinPartition*) override {}
    void PurgeSkinInstance(NiSkinInstance*) override {}
    bool PurgeTexture(NiTexture*) override { return true; }
    bool PurgeAllTextures(bool) override { return true; }
    NiPixelData* TakeScreenShot(const NiRect<unsigned int>*, const NiRenderTargetGroup*) override
    {
        return nullptr;
    }
    bool FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, unsigned int, unsigned int) override
    {
        return false;
    }
    bool Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, const NiRect<unsigned int>*,
        unsigned int) override
    {
        return false;
    }
    bool GetLeftRightSwap() const override { return false; }
    bool SetLeftRightSwap(bool) override { return true; }
    float GetMaxFogValue() const override { return 1.0f; }
    void SetMaxFogValue(float) override {}
    bool Do_BeginFrame() override { return true; }
    bool Do_EndFrame() override { return true; }
    bool Do_DisplayFrame() override { return true; }
    void Do_ClearBuffer(const NiRect<float>*, unsigned int) override {}
    void Do_SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
        const NiRect<float>&) override
    {
    }
    void Do_SetScreenSpaceCameraData(const NiRect<float>*) override {}
    void Do_GetCameraData(NiPoint3&, NiPoint3&, NiPoint3&, NiPoint3&, NiFrustum&, NiRect<float>&) override {}
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup*, unsigned int) override { return true; }
    bool Do_EndUsingRenderTargetGroup() override { return true; }

    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override
    {
        if (!m_bSourceTextures)
            return false;
        NiTexture::RendererData* pkData = new NiTexture::RendererData(pkTexture);
        pkData->m_uiWidth = pkTexture->GetWidth();
        pkData->m_uiHeight = pkTexture->GetHeight();
        pkTexture->SetRendererData(pkData);
        return true;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*, unsigned int) override { return false; }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override { return false; }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) override { return false; }
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void* LockDynamicTexture(NiTexture::RendererData* pkRData, int& iPitch) override;
    bool UnLockDynamicTexture(NiTexture::RendererData* pkRData) override;
    void CreatePaletteRendererData(NiPalette*) override {}
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer*, const NiPixelFormat*, unsigned int) override
    {
        return false;
    }
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int, unsigned int) override { return nullptr; }
    NiShader* CreateFragmentShader(NiMaterialDescriptor*) override { return nullptr; }
    void SetDefaultProgramCache(NiFragmentMaterial*, bool, bool, bool, bool, const char*) override {}
    using NiRenderer::SetDefaultProgramCache;
    NiShader* CreateShadowWriteShader(NiMaterialDescriptor*) override { return nullptr; }
    void Do_RenderShape(NiTriShape* pkShape) override { m_kDrawnShapes.push_back(pkShape); }
    void Do_RenderTristrips(NiTriStrips*) override {}
    void Do_RenderPoints(NiParticles*) override {}
    void Do_RenderLines(NiLines*) override {}
    void Do_RenderScreenTexture(NiScreenTexture*) override {}


    unsigned int m_uiFlags = 0;
    bool m_bSourceTextures = true;
    bool m_bLockable = true;
    NiRenderTargetGroup* m_pkDefaultTarget = nullptr;
    std::vector<NiTriShape*> m_kDrawnShapes;
    std::deque<std::vector<uint8_t>> m_kTexelStore;
};

inline bool ScreenTestRenderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture)
{
    m_kTexelStore.emplace_back();
    TexelData* pkData = new TexelData(pkTexture, m_kTexelStore.back());
    pkData->m_uiWidth = pkTexture->GetWidth();
    pkData->m_uiHeight = pkTexture->GetHeight();
    pkData->m_iPitch = static_cast<int>(pkData->m_uiWidth * 4);
    pkData->m_kTexels.assign(static_cast<size_t>(pkData->m_iPitch) * pkData->m_uiHeight, 0);
    pkTexture->SetRendererData(pkData);
    return true;
}

inline void* ScreenTestRenderer::LockDynamicTexture(NiTexture::RendererData* pkRData, int& iPitch)
{
    TexelData* pkData = static_cast<TexelData*>(pkRData);
    iPitch = 0;
    if (!pkData || !m_bLockable)
        return nullptr;
    pkData->m_iLocks++;
    iPitch = pkData->m_iPitch;
    return pkData->m_kTexels.data();
}

inline bool ScreenTestRenderer::UnLockDynamicTexture(NiTexture::RendererData* pkRData)
{
    TexelData* pkData = static_cast<TexelData*>(pkRData);
    if (!pkData)
        return false;
    pkData->m_iUnlocks++;
    return true;
}
