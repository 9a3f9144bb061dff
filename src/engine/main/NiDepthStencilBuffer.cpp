/*
 * Makes depth and stencil buffers whose surface comes from the renderer. CreateCompatible finds a
 * format to suit a colour buffer and passes it to Create, which sizes the buffer and then has
 * CreateRendererData ask the global renderer for the surface. CreateFromRendererData skips those
 * steps and attaches data that already exists.
 */
#include "engine/main/NiDepthStencilBuffer.h"

#include "engine/main/NiRenderer.h"

NiImplementRTTI(NiDepthStencilBuffer, Ni2DBuffer);

NiDepthStencilBuffer::NiDepthStencilBuffer()
{}

NiDepthStencilBuffer::~NiDepthStencilBuffer()
{}

NiDepthStencilBuffer* NiDepthStencilBuffer::Create(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
                                                   const NiPixelFormat& kFormat, uint16_t usMSAAPref)
{
    (void)pkRenderer;
    if (kFormat.GetFormat() != NiPixelFormat::FORMAT_DEPTH_STENCIL)
        return nullptr;
    NiDepthStencilBuffer* pkBuffer = new NiDepthStencilBuffer;
    // The size is set first because the renderer is handed this buffer when it makes the surface.
    pkBuffer->SetDimensions(uiWidth, uiHeight);
    if (!pkBuffer->CreateRendererData(kFormat, usMSAAPref))
    {
        delete pkBuffer;
        return nullptr;
    }
    return pkBuffer;
}

NiDepthStencilBuffer* NiDepthStencilBuffer::CreateCompatible(Ni2DBuffer* pkColorBuffer, NiRenderer* pkRenderer)
{
    if (!pkColorBuffer || !pkRenderer)
        return nullptr;
    const NiPixelFormat* pkFormat = pkRenderer->FindClosestDepthStencilFormat(pkColorBuffer->GetPixelFormat(), 32, 8);
    if (!pkFormat)
        return nullptr;
    // The multisample preference is read only if the colour buffer has renderer data; otherwise
    // MULTISAMPLE_NONE is used.
    const uint16_t usMSAA =
        pkColorBuffer->GetRendererData() ? pkColorBuffer->GetMSAAPref() : static_cast<uint16_t>(MULTISAMPLE_NONE);
    return Create(pkColorBuffer->GetWidth(), pkColorBuffer->GetHeight(), pkRenderer, *pkFormat, usMSAA);
}

NiDepthStencilBuffer* NiDepthStencilBuffer::CreateFromRendererData(unsigned int uiWidth, unsigned int uiHeight,
                                                                   RendererData* pkData)
{
    NiDepthStencilBuffer* pkBuffer = new NiDepthStencilBuffer;
    pkBuffer->SetDimensions(uiWidth, uiHeight);
    pkBuffer->m_spRendererData = pkData;
    return pkBuffer;
}

bool NiDepthStencilBuffer::CreateRendererData(const NiPixelFormat& kFormat, uint16_t usMSAAPref)
{
    // Renderer data already attached is kept, so a second call does not apply a new format.
    if (m_spRendererData)
        return true;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return true;
    return pkRenderer->CreateDepthStencilRendererData(this, &kFormat, usMSAAPref);
}
