/*
 * Stands in for a graphics device so that texture and buffer code can be tested without one. A
 * test sets the public fields first, then runs the engine code, then looks at the call log or at
 * the objects that code returned. Creation calls are logged before their result is decided, so a
 * refused creation still leaves an entry. On success some of them also attach renderer data,
 * because the engine code reads sizes and formats back from it.
 */
#pragma once
// A renderer whose device operations only record their calls and answer as the test sets
// them: capability flags, buffers per group, depth formats and the results of the texture
// and buffer creations.
#include "engine/main/Ni2DBuffer.h"
#include "engine/main/NiDepthStencilBuffer.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderedTexture.h"
#include "NullRendererBase.h"
#include "engine/main/NiSourceCubeMap.h"

#include <string>
#include <vector>

class NiRecordingRenderer : public NullRendererBase
{
public:
    unsigned int m_uiFlags = 0;
    unsigned int m_uiMaxBuffers = 4;
    bool m_bCreateResult = true;
    bool m_bDepthCompatible = true;
    const NiPixelFormat* m_pkDepthFormat = nullptr;
    NiDepthStencilBuffer* m_pkDefaultDepth = nullptr;
    // Entries are the call's name, followed for some calls by numbers separated with spaces.
    // Nothing here clears the log, so it covers the renderer's whole life.
    std::vector<std::string> m_kCalls;
    unsigned int m_uiLastMSAA = 0;
    uint8_t m_aucTexels[64] = {};

    // Renderer data with a size and a pixel format, as a device would make.
    class Data2D : public Ni2DBuffer::RendererData
    {
    public:
        // Keeps the pointer without copying the format, so the format must outlive this data. Null
        // is allowed and stands for data without a format.
        explicit Data2D(const NiPixelFormat* pkFormat) { m_pkPixelFormat = pkFormat; }
    };

    const char* GetDriverInfo() const override { return "recording"; }
    unsigned int GetFlags() const override { return m_uiFlags; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return m_bDepthCompatible; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return m_pkDefaultDepth; }
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, unsigned int uiDepth,
                                                       unsigned int uiStencil) const override
    {
        // The lookup is const but still has to be logged. Casting the const away is valid as long
        // as the renderer object itself was not created const.
        const_cast<NiRecordingRenderer*>(this)->m_kCalls.push_back("FindDepth " + std::to_string(uiDepth) + " " +
                                                                   std::to_string(uiStencil));
        // Null, the initial value, tells the caller that no format was found.
        return m_pkDepthFormat;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    unsigned int GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxBuffers; }
    void PurgeScreenTextureRendererData(NiScreenTexture*) override { m_kCalls.push_back("PurgeScreenTexture"); }
    bool FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, unsigned int uiX,
                  unsigned int uiY) override
    {
        m_kCalls.push_back("FastCopy " + std::to_string(uiX) + " " + std::to_string(uiY));
        return true;
    }
    bool Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, const NiRect<unsigned int>*,
              unsigned int uiFilter) override
    {
        m_kCalls.push_back("Copy " + std::to_string(uiFilter));
        return true;
    }

    bool CreateSourceTextureRendererData(NiSourceTexture*) override
    {
        m_kCalls.push_back("CreateSourceTexture");
        return m_bCreateResult;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture, unsigned int uiMSAA) override
    {
        m_kCalls.push_back("CreateRenderedTexture");
        m_uiLastMSAA = uiMSAA;
        // Data is attached only on success and only if the texture has a buffer. The format is
        // fixed as BGRA32, whatever the caller asked for.
        if (m_bCreateResult && pkTexture->GetBuffer())
            pkTexture->GetBuffer()->SetRendererData(new Data2D(&NiPixelFormat::BGRA32));
        return m_bCreateResult;
    }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override
    {
        // Only logs and answers. No data is attached to the cube map, even on success.
        m_kCalls.push_back("CreateSourceCubeMap");
        return m_bCreateResult;
    }
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override
    {
        m_kCalls.push_back("CreateDynamicTexture");
        if (m_bCreateResult)
        {
            // Takes the size from the texture, which makes the data agree with what was requested.
            NiTexture::RendererData* pkData = new NiTexture::RendererData(pkTexture);
            pkData->m_uiWidth = pkTexture->GetWidth();
            pkData->m_uiHeight = pkTexture->GetHeight();
            pkTexture->SetRendererData(pkData);
        }
        return m_bCreateResult;
    }
    void* LockDynamicTexture(NiTexture::RendererData* pkData, int& iPitch) override
    {
        // Without renderer data there is nothing to lock, and the pitch is left untouched.
        if (!pkData)
            return nullptr;
        // The same for every texture: four rows of 16 bytes fill the 64-byte array, whatever size
        // the texture claims.
        iPitch = 16;
        return m_aucTexels;
    }
    bool UnLockDynamicTexture(NiTexture::RendererData* pkData) override { return pkData != nullptr; }
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer, const NiPixelFormat* pkFormat,
                                        unsigned int uiMSAA) override
    {
        m_kCalls.push_back("CreateDepthStencil " + std::to_string(uiMSAA));
        // Passes on the caller's format pointer, which has to stay valid for as long as the buffer
        // uses this data.
        if (m_bCreateResult)
            pkBuffer->SetRendererData(new Data2D(pkFormat));
        return m_bCreateResult;
    }
};
