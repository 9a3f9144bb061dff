/*
 * Declares a NiImageReader for TGA files that keeps the header fields, the colour map, a row
 * buffer and the run-length state as members shared by its reading steps.
 */
#pragma once
// Reads TGA images: colour-mapped, true colour and grey, raw or run-length.
#include "engine/main/NiImageReader.h"

class NiTGAReader : public NiImageReader
{
public:
    NiTGAReader();
    ~NiTGAReader() override;

    bool CanReadFile(const char* pcExtension) const override;
    NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) override;
    bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                    bool& bMipmap, unsigned int& uiFaces) override;

protected:
    bool ReadColorMap(NiBinaryStream& kIst);
    bool ReadRow(NiBinaryStream& kIst, uint8_t* pucRow, unsigned int uiRowBytes);
    void ConvertRow(const uint8_t* pucSrc, uint8_t* pucDest) const;

    // These twelve fields follow the order of the 18-byte TGA header, but the compiler aligns the
    // 16-bit ones, so the header cannot be read over them as one block.
    uint8_t m_ucIDLength;
    uint8_t m_ucColorMapType;
    uint8_t m_ucImageType;
    uint16_t m_usColorMapFirst;
    uint16_t m_usColorMapLength;
    uint8_t m_ucColorMapEntryBits;
    uint16_t m_usXOrigin;
    uint16_t m_usYOrigin;
    uint16_t m_usWidth;
    uint16_t m_usHeight;
    uint8_t m_ucPixelDepth;
    uint8_t m_ucDescriptor;

    unsigned int m_uiBytesPerPixel;
    bool m_b32BitColors;
    bool m_bPalettized;
    bool m_bRLE;
    bool m_bBottomUp;
    NiPixelFormat m_kFormat;
    NiPalette::PaletteEntry* m_pkColorMap;
    unsigned int m_uiColorMapCapacity;
    uint8_t* m_pucRow;
    unsigned int m_uiRowCapacity;
    // Run-length state sits in members, so it outlasts a single ReadRow call.
    unsigned int m_uiRLECount;
    bool m_bRLERun;
    // Four bytes hold one pixel of at most 32 bits.
    uint8_t m_aucRLEValue[4];
};
