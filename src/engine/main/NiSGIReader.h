/*
 * Declares a reader whose header pass leaves size, channel count, value width, storage kind and
 * pixel format in members for the pixel pass, so an instance holds one image's layout at a time.
 */
#pragma once
// Reads SGI images (verbatim or run-length, 1 to 4 channels of 1 or 2 bytes).
#include "engine/main/NiImageReader.h"

class NiSGIReader : public NiImageReader
{
public:
    NiSGIReader();
    bool CanReadFile(const char* pcExtension) const override;
    NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) override;
    bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                    bool& bMipmap, unsigned int& uiFaces) override;

protected:
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiChannels;
    unsigned int m_uiBytesPerChannel;
    bool m_bRLE;
    NiPixelFormat m_kFormat;
};
