/*
 * Holds the parsed header in members between ReadHeader and the pixel decoding in ReadFile, so one
 * reader serves one image at a time, under the read lock.
 */
#pragma once
// Reads uncompressed BMP images of 4, 8, 24 and 32 bits.
#include "engine/main/NiImageReader.h"

class NiBMPReader : public NiImageReader
{
public:
    NiBMPReader();
    bool CanReadFile(const char* pcExtension) const override;
    NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) override;
    bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                    bool& bMipmap, unsigned int& uiFaces) override;

protected:
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiBitCount;
    unsigned int m_uiColorsUsed;
    unsigned int m_uiDataOffset;
    // True when the file's first row is the bottom one.
    bool m_bBottomUp;
    NiPixelFormat m_kFormat;
};
