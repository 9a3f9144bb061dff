/*
 * Both read methods load through the one member stream, which is emptied at the start of the next
 * read, so reads on one reader take turns under a lock.
 */
#pragma once
// Reads NIF files that hold a single pixel-data object.
#include "engine/main/NiImageReader.h"
#include "engine/main/NiStream.h"

class NiNIFImageReader : public NiImageReader
{
public:
    bool CanReadFile(const char* pcExtension) const override;
    NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) override;
    bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                    bool& bMipmap, unsigned int& uiFaces) override;

protected:
    NiStream m_kStream;
};
