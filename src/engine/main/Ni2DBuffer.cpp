/*
 * Holds the size of a surface and a reference to the renderer's data for it, and passes copy
 * requests on to the current renderer. A buffer from Create has no renderer data yet;
 * CreateFromRendererData attaches it at once. Copying needs a renderer and data on both buffers,
 * so it fails until both have theirs.
 */
#include "engine/main/Ni2DBuffer.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(Ni2DBuffer, NiObject);

Ni2DBuffer::Ni2DBuffer() : m_uiWidth(0), m_uiHeight(0)
{}

Ni2DBuffer::~Ni2DBuffer()
{}

Ni2DBuffer* Ni2DBuffer::Create(unsigned int uiWidth, unsigned int uiHeight)
{
    Ni2DBuffer* pkBuffer = new Ni2DBuffer;
    pkBuffer->SetDimensions(uiWidth, uiHeight);
    return pkBuffer;
}

Ni2DBuffer* Ni2DBuffer::CreateFromRendererData(unsigned int uiWidth, unsigned int uiHeight, RendererData* pkData)
{
    // Data without a pixel format is refused before anything is allocated, so a null result leaves
    // nothing to release.
    if (!pkData || !pkData->GetPixelFormat())
        return nullptr;
    Ni2DBuffer* pkBuffer = Create(uiWidth, uiHeight);
    pkBuffer->m_spRendererData = pkData;
    return pkBuffer;
}

bool Ni2DBuffer::FastCopy(Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect, unsigned int uiDestX,
                          unsigned int uiDestY) const
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // The destination is tested before the renderer is called; a null pkSrcRect is passed through
    // unchecked.
    if (!m_spRendererData || !pkRenderer || !pkDest || !pkDest->GetRendererData())
        return false;
    return pkRenderer->FastCopy(this, pkDest, pkSrcRect, uiDestX, uiDestY);
}

bool Ni2DBuffer::Copy(Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect, const NiRect<unsigned int>* pkDestRect,
                      unsigned int uiFilterMode) const
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!m_spRendererData || !pkRenderer || !pkDest || !pkDest->GetRendererData())
        return false;
    return pkRenderer->Copy(this, pkDest, pkSrcRect, pkDestRect, uiFilterMode);
}

bool Ni2DBuffer::CreateRendererData(const NiPixelFormat&, uint16_t)
{
    // The base class has no way to make a surface, so it reports failure and leaves
    // m_spRendererData as it was.
    return false;
}

void Ni2DBuffer::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(Ni2DBuffer::ms_RTTI.GetName()));
}
