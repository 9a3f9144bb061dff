#pragma once
// The renderer's data of a source texture: a managed Direct3D texture made from an image file,
// from pixel data in memory or from persistent texture data of a scene file. Formats, sizes and
// files the device cannot use give the engine's error image instead; creation never fails.
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiPalette.h"

class NiPersistentSrcTextureRendererData;
class NiPixelData;
class NiSourceTexture;

class NiDX9SourceTextureData : public NiDX9TextureData
{
public:
    // Cube maps are handed to NiDX9SourceCubeMapData::Create, which may answer null.
    static NiDX9SourceTextureData* Create(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer);
    ~NiDX9SourceTextureData() override;

    // Re-uploads the application's pixel data when its revision or its palette changed.
    virtual void Update();
    virtual NiPalette* GetPalette() const { return m_spPalette; }

    bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture) override;

    bool IsReplacement() const { return m_bReplacementData; }
    bool IsMipmapped() const { return m_bMipmap; }
    unsigned int GetTextureMemorySize() const { return m_uiTextureMemorySize; }
    unsigned int GetSkippedLevels() const { return m_uiSkippedLevels; }
    unsigned int GetSourceRevision() const { return m_uiSourceRevID; }

    // A ".bmp", ".tga" or ".dds" file loaded by Direct3D itself (its own size, format and
    // mipmaps); false for other names, files that cannot be read and images D3DX refuses.
    static bool LoadTextureFile(NiDX9SourceTextureData* pkData, const char* pcFilename, NiDX9Renderer* pkRenderer,
                                const NiTexture::FormatPrefs& kPrefs);
    // The same from the file's bytes (a bump-map request takes only bump formats).
    static bool LoadTextureFromMemory(NiDX9SourceTextureData* pkData, const void* pvData, unsigned int uiSize,
                                      NiDX9Renderer* pkRenderer, const NiTexture::FormatPrefs& kPrefs);

    // Copies one level of an image into a locked surface, rows bounded by the level's bytes:
    // false (nothing copied) when the level holds fewer bytes than its rows need.
    static bool CopyLevelToSurface(const uint8_t* pucLevel, size_t stLevelBytes, unsigned int uiWidth,
                                   unsigned int uiHeight, unsigned int uiStride, const NiPixelFormat& kFormat,
                                   IDirect3DSurface9* pkSurface, const char* pcWho);

protected:
    NiDX9SourceTextureData(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // Direct3D texture for pixel data (skip levels applied when the sizes allow mipmaps).
    bool CreateSurf(const NiPixelData& kPixels);
    bool CreateSurfFromRendererData(const NiPersistentSrcTextureRendererData& kData, D3DFORMAT eFormat);
    void CopyDataToSurface(const NiPixelData& kPixels);
    void CopyRendererDataToSurface(const NiPersistentSrcTextureRendererData& kData);
    // An error image in place of the texture's own; the default format of the table.
    NiPixelData* Replace(int32_t iCode, unsigned int uiTable);

    bool m_bReplacementData = false;
    bool m_bMipmap = false;
    unsigned int m_uiTextureMemorySize = 0;
    NiPalettePtr m_spPalette;
    unsigned int m_uiSkippedLevels = 0;
    unsigned int m_uiSourceRevID = 0;
    unsigned int m_uiPalRevID = 0;
};
