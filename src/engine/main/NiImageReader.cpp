/*
 * Supplies the shared steps of decoding image files: matching an extension, reading integers of
 * either byte order, skipping or collecting bytes, and choosing the destination pixel data. The
 * stream helpers consume bytes in order and return false on a short read, so a caller has to check
 * the result before relying on the value.
 */
#include "engine/main/NiImageReader.h"
#include "platform/os/ByteOrder.h"

#include <strings.h>

bool NiImageReader::MatchExtension(const char* pcExtension, const char* const* ppcList, unsigned int uiCount)
{
    if (!pcExtension)
        return false;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        if (strcasecmp(pcExtension, ppcList[i]) == 0)
            return true;
    }
    return false;
}

NiPixelData* NiImageReader::PrepareDest(NiPixelData* pkOptDest, unsigned int uiWidth, unsigned int uiHeight,
                                        const NiPixelFormat& kFormat, unsigned int uiLevels, unsigned int uiFaces,
                                        bool bCheckLevels)
{
    // With bCheckLevels false, a destination whose level or face count differs is still reused.
    // One that fails the test is left untouched, and the caller gets a different object back.
    if (pkOptDest && pkOptDest->IsValid() && pkOptDest->GetWidth(0) == uiWidth && pkOptDest->GetHeight(0) == uiHeight &&
        pkOptDest->GetPixelFormat() == kFormat &&
        (!bCheckLevels || (pkOptDest->GetNumMipmapLevels() == uiLevels && pkOptDest->GetNumFaces() == uiFaces)))
        return pkOptDest;
    NiPixelData* pkDest = new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    if (!pkDest->IsValid())
    {
        delete pkDest;
        return nullptr;
    }
    return pkDest;
}

bool NiImageReader::ReadU8(NiBinaryStream& kIst, uint8_t& ucValue)
{
    ucValue = 0;
    return kIst.Read(&ucValue, 1) == 1;
}

bool NiImageReader::ReadU16(NiBinaryStream& kIst, uint16_t& usValue, bool bBigEndian)
{
    uint8_t auc[2] = {0, 0};
    bool bOk = kIst.Read(auc, 2) == 2;
    // Bytes 0x12 0x34 give 0x1234 when big-endian and 0x3412 otherwise. The value is assigned even
    // after a short read.
    usValue = bBigEndian ? static_cast<uint16_t>((auc[0] << 8) | auc[1]) : ReadLE16(auc);
    return bOk;
}

bool NiImageReader::ReadU32(NiBinaryStream& kIst, uint32_t& uiValue, bool bBigEndian)
{
    uint8_t auc[4] = {0, 0, 0, 0};
    bool bOk = kIst.Read(auc, 4) == 4;
    if (bBigEndian)
        uiValue = (uint32_t(auc[0]) << 24) | (uint32_t(auc[1]) << 16) | (uint32_t(auc[2]) << 8) | auc[3];
    else
        uiValue = ReadLE32(auc);
    return bOk;
}

bool NiImageReader::Skip(NiBinaryStream& kIst, unsigned int uiBytes)
{
    uint8_t auc[256];
    while (uiBytes)
    {
        unsigned int uiChunk = uiBytes < sizeof(auc) ? uiBytes : static_cast<unsigned int>(sizeof(auc));
        if (kIst.Read(auc, uiChunk) != uiChunk)
            return false;
        uiBytes -= uiChunk;
    }
    return true;
}

bool NiImageReader::ReadPieces(NiBinaryStream& kIst, std::vector<uint8_t>& kData, uint64_t ullBytes)
{
    const unsigned int uiPiece = 1u << 16;
    while (ullBytes)
    {
        const unsigned int uiChunk = ullBytes < uiPiece ? static_cast<unsigned int>(ullBytes) : uiPiece;
        const size_t stOld = kData.size();
        // Grows by at most 65536 bytes per read, so an overstated length fails after one unfilled
        // piece instead of reserving it all up front. A request for 150000 bytes reads 65536,
        // 65536 and 18928, appended after what kData already holds.
        kData.resize(stOld + uiChunk);
        const unsigned int uiRead = kIst.Read(kData.data() + stOld, uiChunk);
        if (uiRead != uiChunk)
        {
            // Trims the unfilled tail, so after a failure kData ends with the last byte really
            // read.
            kData.resize(stOld + uiRead);
            return false;
        }
        ullBytes -= uiChunk;
    }
    return true;
}

bool NiImageReader::FitsOneFace(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight)
{
    // A zero width or height is refused before any size is computed.
    return uiWidth && uiHeight &&
           NiPixelData::ComputeLevelSize(kFormat, uiWidth, uiHeight) <= NiPixelData::MAX_FACE_SIZE;
}

bool NiImageReader::ReportOneFace(unsigned int uiFileWidth, unsigned int uiFileHeight, const NiPixelFormat& kFileFormat,
                                  unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat, bool& bMipmap,
                                  unsigned int& uiFaces)
{
    uiWidth = uiFileWidth;
    uiHeight = uiFileHeight;
    kFormat = kFileFormat;
    bMipmap = false;
    uiFaces = 1;
    return true;
}

bool NiImageReader::ReadHeaderSize(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight)
{
    unsigned int uiFaces = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    // Runs the full header read and drops format, mipmap flag and face count, so the stream
    // advances just as ReadHeader moves it.
    return ReadHeader(kIst, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
}
