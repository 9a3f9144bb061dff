#pragma once
// The renderer's data of a texture: its Direct3D texture with the top level's size, pixel format
// and level count. Also the mapping between engine pixel formats and Direct3D formats, and the
// rules that choose the Direct3D format of a new texture from its format preferences.
#include "engine/main/NiPixelFormat.h"
#include "engine/main/NiTexture.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiDX9Renderer;

class NiDX9TextureData : public NiTexture::RendererData
{
public:
    // Kind flags.
    enum
    {
        TEXTURETYPE_SOURCE = 1,
        TEXTURETYPE_RENDERED = 2,
        TEXTURETYPE_DYNAMIC = 4
    };
    // The engine texture-format indices of the renderer's format tables (22: none).
    enum
    {
        TEX_NUM = 22
    };

    ~NiDX9TextureData() override;

    // Base form (render-target and dynamic data): level count, size and format from the
    // texture's top level; false for palettised formats.
    virtual bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture);

    NiTexture* GetTexture() const { return m_pkTexture; }
    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DBaseTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    // Takes over the caller's reference.
    void SetD3DTexture(IDirect3DBaseTexture9* pkTexture);
    unsigned int GetLevels() const { return m_usLevels; }
    uint16_t GetTextureType() const { return m_usTextureType; }
    bool IsSourceTexture() const { return (m_usTextureType & TEXTURETYPE_SOURCE) != 0; }
    bool IsRenderedTexture() const { return (m_usTextureType & TEXTURETYPE_RENDERED) != 0; }
    bool IsDynamicTexture() const { return (m_usTextureType & TEXTURETYPE_DYNAMIC) != 0; }

    // The Direct3D format of an engine pixel format: its renderer hint when it has one, else
    // chosen by format code, bits per pixel and channel masks; D3DFMT_UNKNOWN when none fits.
    static D3DFORMAT GetD3DFormat(const NiPixelFormat& kFormat);
    // The engine pixel format describing a Direct3D format, with that format as renderer hint.
    static void InitPixelFormat(D3DFORMAT eFormat, NiPixelFormat& kFormat);
    static NiPixelFormat* CreatePixelFormat(D3DFORMAT eFormat);
    // The Direct3D format of each engine texture-format index (D3DFMT_UNKNOWN for 6 and 7).
    static D3DFORMAT GetD3DFormatOfIndex(unsigned int uiIndex);

    // The first entry of the preference list of (pixel layout, alpha format) that the table has.
    static const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat* const* ppkTable);
    // The first entry, by the source format's kind and the preferences, that the table has and
    // the image converter can convert the source into.
    static const NiPixelFormat* FindFormatForPixelData(const NiPixelFormat& kSrcFmt,
                                                       const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat* const* ppkTable);

protected:
    NiDX9TextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer, uint16_t usType);

    NiDX9Renderer* m_pkRenderer;
    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;
    uint16_t m_usLevels = 0;
    uint16_t m_usTextureType;
};
