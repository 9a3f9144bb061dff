#pragma once
// A texture image kept in a NIF file in its final, platform-ready form: the pixel format, the
// mipmap levels and faces, and the raw bytes, handed to the renderer without conversion.
#include "engine/main/NiPalette.h"
#include "engine/main/NiPixelFormat.h"
#include "engine/main/NiTexture.h"

#include <cstdint>

NiSmartPointer(NiPersistentSrcTextureRendererData);

class NiPersistentSrcTextureRendererData : public NiTexture::RendererData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    enum PlatformID
    {
        NI_ANY = 0,
        NI_XENON = 1,
        NI_PS3 = 2,
        NI_DX9 = 3,
        NI_NUM_PLATFORM_IDS = 4
    };

    // The level table holds at most this many levels and the final offset.
    enum
    {
        MAX_MIPMAP_LEVELS = 15
    };

    NiPersistentSrcTextureRendererData();
    ~NiPersistentSrcTextureRendererData() override;

    // One block for the pixels of every face (each rounded up to 4 bytes) and the level
    // tables; false (and nothing held) when the request does not fit.
    virtual bool AllocateData(unsigned int uiLevels, unsigned int uiFaces, uint64_t ullFaceSize);
    virtual void FreeData();

    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    void SetPixelFormat(const NiPixelFormat& k) { m_kPixelFormat = k; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* pk) { m_spPalette = pk; }
    unsigned int GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    unsigned int GetNumFaces() const { return m_uiFaces; }
    unsigned int GetPixelStride() const { return m_uiPixelStride; }
    void SetPixelStride(unsigned int ui) { m_uiPixelStride = ui; }
    uint32_t GetTargetPlatform() const { return m_eTargetPlatform; }
    void SetTargetPlatform(uint32_t e) { m_eTargetPlatform = e; }
    unsigned int GetWidth(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiMipmapLevels ? m_puiWidth[uiLevel] : 0;
    }
    unsigned int GetHeight(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiMipmapLevels ? m_puiHeight[uiLevel] : 0;
    }
    unsigned int GetOffset(unsigned int uiLevel) const
    {
        return uiLevel <= m_uiMipmapLevels && m_puiOffsetInBytes ? m_puiOffsetInBytes[uiLevel] : 0;
    }
    // Sets one level's size and offset (after AllocateData).
    void SetLevel(unsigned int uiLevel, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiOffset);
    unsigned int GetFaceSizeInBytes() const { return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0; }
    unsigned int GetPadOffsetInBytes() const { return m_uiPadOffsetInBytes; }
    void SetPadOffsetInBytes(unsigned int ui) { m_uiPadOffsetInBytes = ui; }
    uint64_t GetTotalSizeInBytes() const { return uint64_t(GetFaceSizeInBytes()) * m_uiFaces; }
    // Bytes of the one allocation (pixels and level tables).
    uint64_t GetBlockSizeInBytes() const { return m_ullBlockSize; }
    uint8_t* GetPixels(unsigned int uiLevel = 0, unsigned int uiFace = 0);
    const uint8_t* GetPixels(unsigned int uiLevel = 0, unsigned int uiFace = 0) const;

    static const char* GetPlatformName(uint32_t eTarget);

protected:
    NiPixelFormat m_kPixelFormat;
    uint8_t* m_pucPixels;
    unsigned int* m_puiWidth;
    unsigned int* m_puiHeight;
    unsigned int* m_puiOffsetInBytes;
    unsigned int m_uiPadOffsetInBytes;
    unsigned int m_uiMipmapLevels;
    unsigned int m_uiPixelStride;
    unsigned int m_uiFaces;
    uint32_t m_eTargetPlatform;
    NiPalettePtr m_spPalette;
    uint64_t m_ullBlockSize;
};
