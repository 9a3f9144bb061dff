#pragma once
// The renderer's data of a source cube map: a managed cube texture of six square faces.
#include "engine/dx9/NiDX9SourceTextureData.h"

class NiSourceCubeMap;

class NiDX9SourceCubeMapData : public NiDX9SourceTextureData
{
public:
    // Null when the device has no cube-map format or the cube texture cannot be made.
    static NiDX9SourceCubeMapData* Create(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

    void Update() override;

protected:
    NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);
    bool CreateCubeMap();
    // Each level of one face (no skip levels for cube maps).
    void CopyFace(unsigned int uiFace, const uint8_t* const* ppucLevels, const size_t* pstLevelBytes,
                  const unsigned int* puiWidths, const unsigned int* puiHeights, unsigned int uiLevels,
                  unsigned int uiStride, const NiPixelFormat& kFormat);
    void CopyPixelData(const NiPixelData& kPixels);

    unsigned int m_uiCubeRevID = 0;
};
