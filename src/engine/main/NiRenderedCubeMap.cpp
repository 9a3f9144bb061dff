/*
 * Makes six square buffers of equal size and has the renderer create its data for the whole cube,
 * giving back null if that fails.
 */
#include "engine/main/NiRenderedCubeMap.h"

#include "engine/main/NiRenderer.h"

NiImplementRTTI(NiRenderedCubeMap, NiRenderedTexture);

NiRenderedCubeMap* NiRenderedCubeMap::Create(unsigned int uiSize, NiRenderer* pkRenderer, const FormatPrefs& kPrefs)
{
    if (!pkRenderer || uiSize == 0)
        return nullptr;
    NiRenderedCubeMap* pkCube = new NiRenderedCubeMap;
    pkCube->m_kFormatPrefs = kPrefs;
    for (Ni2DBufferPtr& spBuffer : pkCube->m_aspFaceBuffers)
        spBuffer = Ni2DBuffer::Create(uiSize, uiSize);
    // Face 0 also serves as the base class's buffer, so the inherited width and height report the
    // face size.
    pkCube->m_spBuffer = pkCube->m_aspFaceBuffers[0];
    // The face buffers must be in place first, as the renderer is handed only the cube itself.
    if (!pkRenderer->CreateRenderedCubeMapRendererData(pkCube))
    {
        delete pkCube;
        return nullptr;
    }
    return pkCube;
}

NiRenderedCubeMap::~NiRenderedCubeMap() = default;

Ni2DBuffer* NiRenderedCubeMap::GetBuffer() const
{
    return m_aspFaceBuffers[0];
}

Ni2DBuffer* NiRenderedCubeMap::GetFaceBuffer(unsigned int uiFace) const
{
    return uiFace < FACE_NUM ? static_cast<Ni2DBuffer*>(m_aspFaceBuffers[uiFace]) : nullptr;
}
