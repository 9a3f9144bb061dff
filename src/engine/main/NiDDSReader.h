#pragma once
// Reads DDS textures: DXT1/3/5, the float formats and 16, 24 and 32-bit RGB(A), with mipmap
// chains and cube maps.
#include "engine/main/NiImageReader.h"

class NiDDSReader : public NiImageReader
{
public:
    NiDDSReader();
    bool CanReadFile(const char* pcExtension) const override;
    NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) override;
    bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                    bool& bMipmap, unsigned int& uiFaces) override;

protected:
    unsigned int m_uiHeight;
    unsigned int m_uiWidth;
    unsigned int m_uiMipmapLevels;
    unsigned int m_uiFaces;
    unsigned int m_uiBitCount;
    NiPixelFormat m_kFileFormat;
    NiPixelFormat m_kReportedFormat;
};
