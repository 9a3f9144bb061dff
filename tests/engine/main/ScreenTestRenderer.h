/*
 * Extends the null renderer with just enough state to check screen-space drawing. Creating a
 * dynamic texture adds a zeroed texel buffer to the renderer's store and attaches a TexelData that
 * refers to it; locking then hands out that buffer and unlocking only counts. Tests steer the
 * outcome through the public flags and read the results from the public lists.
 */
#pragma once
// A renderer for the screen-space tests: dynamic textures get memory texels that the tests
// can read, shapes drawn immediately are recorded, and the default render target group is
// whatever the test sets.
#include "engine/main/NiDynamicTexture.h"
#include "NullRendererBase.h"
#include "engine/main/NiSourceTexture.h"

#include <cstdint>
#include <deque>
#include <vector>

class ScreenTestRenderer : public NullRendererBase
{
public:
    // Device data of a dynamic texture: its texels, row after row.
    class TexelData : public NiTexture::RendererData
    {
    public:
        TexelData(NiTexture* pkTexture, std::vector<uint8_t>& kTexels)
            : NiTexture::RendererData(pkTexture), m_kTexels(kTexels)
        {}
        // Kept by the renderer, so that it lives as long as the test's renderer does.
        std::vector<uint8_t>& m_kTexels;
        // Bytes from the start of one row to the start of the next.
        int m_iPitch = 0;
        int m_iLocks = 0;
        int m_iUnlocks = 0;
    };

    const char* GetDriverInfo() const override { return "test"; }
    unsigned int GetFlags() const override { return m_uiFlags; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_pkDefaultTarget; }
    void ResetDefaultMaterial() override { m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial; }

    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override
    {
        // Clearing m_bSourceTextures lets a test see how its code copes when a source texture gets
        // no device data.
        if (!m_bSourceTextures)
            return false;
        NiTexture::RendererData* pkData = new NiTexture::RendererData(pkTexture);
        pkData->m_uiWidth = pkTexture->GetWidth();
        pkData->m_uiHeight = pkTexture->GetHeight();
        pkTexture->SetRendererData(pkData);
        return true;
    }
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void* LockDynamicTexture(NiTexture::RendererData* pkRData, int& iPitch) override;
    bool UnLockDynamicTexture(NiTexture::RendererData* pkRData) override;
    void Do_RenderShape(NiTriShape* pkShape) override { m_kDrawnShapes.push_back(pkShape); }

    unsigned int m_uiFlags = 0;
    bool m_bSourceTextures = true;
    bool m_bLockable = true;
    NiRenderTargetGroup* m_pkDefaultTarget = nullptr;
    // Plain pointers in drawing order, which keep no shape alive.
    std::vector<NiTriShape*> m_kDrawnShapes;
    // A deque, because adding at its end leaves references to earlier elements valid; in a vector,
    // a second texture could leave the first one's m_kTexels dangling.
    std::deque<std::vector<uint8_t>> m_kTexelStore;
};

inline bool ScreenTestRenderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture)
{
    m_kTexelStore.emplace_back();
    TexelData* pkData = new TexelData(pkTexture, m_kTexelStore.back());
    pkData->m_uiWidth = pkTexture->GetWidth();
    pkData->m_uiHeight = pkTexture->GetHeight();
    // Four bytes a texel with no padding: 8 by 4 texels give a pitch of 32 and 128 zero bytes.
    pkData->m_iPitch = static_cast<int>(pkData->m_uiWidth * 4);
    pkData->m_kTexels.assign(static_cast<size_t>(pkData->m_iPitch) * pkData->m_uiHeight, 0);
    pkTexture->SetRendererData(pkData);
    return true;
}

inline void* ScreenTestRenderer::LockDynamicTexture(NiTexture::RendererData* pkRData, int& iPitch)
{
    TexelData* pkData = static_cast<TexelData*>(pkRData);
    // Set before the checks, so a failed lock reports a pitch of 0 along with its null pointer and
    // counts no lock.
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
