#pragma once
// The application-side image: one or more faces, each a chain of mipmap levels in one pixel
// format, with an optional palette. All faces, levels and the level tables live in one block.
#include "engine/main/NiObject.h"
#include "engine/main/NiPalette.h"
#include "engine/main/NiPixelFormat.h"

#include <cstdint>

NiSmartPointer(NiPixelData);

class NiPixelData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    // The level tables hold at most this many levels (the full chain of any image under
    // 32768 pixels on a side).
    enum
    {
        MAX_MIPMAP_LEVELS = 15
    };

    NiPixelData();
    // A level count of 0 asks for the full chain. An image whose chain or size does not fit
    // (see IsValid) is left empty.
    NiPixelData(unsigned int uiWidth, unsigned int uiHeight, const NiPixelFormat& kFormat,
                unsigned int uiMipmapLevels = 1, unsigned int uiFaces = 1);
    NiPixelData(const NiPixelData& kOther);
    ~NiPixelData() override;
    NiPixelData& operator=(const NiPixelData&) = delete;

    NiObject* CreateClone(NiCloningProcess& kCloning) override;

    // False when the requested image could not be made (too many levels, too large).
    bool IsValid() const { return m_pucPixels != nullptr; }

    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* pkPalette) { m_spPalette = pkPalette; }

    unsigned int GetWidth(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiMipmapLevels ? m_puiWidth[uiLevel] : 0;
    }
    unsigned int GetHeight(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiMipmapLevels ? m_puiHeight[uiLevel] : 0;
    }
    unsigned int GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    unsigned int GetNumFaces() const { return m_uiFaces; }
    unsigned int GetPixelStride() const { return m_uiPixelStride; }
    size_t GetSizeInBytes(unsigned int uiLevel = 0, unsigned int uiFace = 0) const;
    size_t GetFaceSizeInBytes() const { return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0; }
    size_t GetTotalSizeInBytes() const { return GetFaceSizeInBytes() * m_uiFaces; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { m_uiRevID++; }

    uint8_t* GetPixels(unsigned int uiLevel = 0, unsigned int uiFace = 0);
    const uint8_t* GetPixels(unsigned int uiLevel = 0, unsigned int uiFace = 0) const;
    uint8_t* GetPixelAddress(unsigned int uiX, unsigned int uiY, unsigned int uiLevel = 0, unsigned int uiFace = 0);

    bool SwapEndianness();

    // The full chain of a w x h image: max(floor(log2 w), floor(log2 h)) + 1, 0 for an empty one.
    static unsigned int ComputeMipmapLevels(unsigned int uiWidth, unsigned int uiHeight);
    // Bytes of one level of the given format (computed in 64 bits).
    static uint64_t ComputeLevelSize(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight);
    // Largest face the engine accepts (bounds the memory an image file can ask for).
    static const uint64_t MAX_FACE_SIZE;

protected:
    bool AllocateData(unsigned int uiLevels, unsigned int uiFaces, uint64_t ullFaceSize);
    void FreeData();
    bool SetLevels(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels, unsigned int uiFaces);

    NiPixelFormat m_kPixelFormat;
    NiPalettePtr m_spPalette;
    uint8_t* m_pucPixels;
    unsigned int* m_puiWidth;
    unsigned int* m_puiHeight;
    unsigned int* m_puiOffsetInBytes;
    unsigned int m_uiMipmapLevels;
    unsigned int m_uiPixelStride;
    unsigned int m_uiRevID;
    unsigned int m_uiFaces;
};
