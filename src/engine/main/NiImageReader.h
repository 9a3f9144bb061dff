#pragma once
// Readers that turn one open image file into pixel data. Image files are untrusted: every
// size, count and offset they hold is checked, and a bad file gives false or null.
#include "engine/main/NiPixelData.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <vector>

class NiImageReader : public NiMemObject
{
public:
    NiImageReader() {}
    virtual ~NiImageReader() {}
    NiImageReader(const NiImageReader&) = delete;
    NiImageReader& operator=(const NiImageReader&) = delete;

    // The extension with its dot, compared without regard to case.
    virtual bool CanReadFile(const char* pcExtension) const = 0;
    virtual NiPixelData* ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest) = 0;
    virtual bool ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat,
                            bool& bMipmap, unsigned int& uiFaces) = 0;

protected:
    static bool MatchExtension(const char* pcExtension, const char* const* ppcList, unsigned int uiCount);
    // The pixel data to fill: the one passed in when its top level and format match, else a new
    // one. Null when the image cannot be made.
    static NiPixelData* PrepareDest(NiPixelData* pkOptDest, unsigned int uiWidth, unsigned int uiHeight,
                                    const NiPixelFormat& kFormat, unsigned int uiLevels = 1, unsigned int uiFaces = 1,
                                    bool bCheckLevels = false);

    // Whole reads of little- and big-endian numbers; false on a short read.
    static bool ReadU8(NiBinaryStream& kIst, uint8_t& ucValue);
    static bool ReadU16(NiBinaryStream& kIst, uint16_t& usValue, bool bBigEndian = false);
    static bool ReadU32(NiBinaryStream& kIst, uint32_t& uiValue, bool bBigEndian = false);
    static bool Skip(NiBinaryStream& kIst, unsigned int uiBytes);
    // Appends up to ullBytes of the stream to kData, growing it a piece at a time, so that a size
    // a file declares but does not hold costs no more memory than the bytes that are there. True
    // when all of them were read.
    static bool ReadPieces(NiBinaryStream& kIst, std::vector<uint8_t>& kData, uint64_t ullBytes);
    // Whether an image of this size and format can be made at all (checked before its pixels
    // are decoded).
    static bool FitsOneFace(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight);
    // ReadHeader's answer for a file of one face without mipmaps; true.
    static bool ReportOneFace(unsigned int uiFileWidth, unsigned int uiFileHeight, const NiPixelFormat& kFileFormat,
                              unsigned int& uiWidth, unsigned int& uiHeight, NiPixelFormat& kFormat, bool& bMipmap,
                              unsigned int& uiFaces);
    // ReadHeader for ReadFile, which takes the rest from the reader's members.
    bool ReadHeaderSize(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight);

    NiCriticalSection m_kReadCritSect;
};

// Holds a reader's lock for a scope.
class NiImageReaderLock
{
public:
    explicit NiImageReaderLock(NiCriticalSection& kLock) : m_kLock(kLock) { m_kLock.Lock(); }
    ~NiImageReaderLock() { m_kLock.Unlock(); }
    NiImageReaderLock(const NiImageReaderLock&) = delete;
    NiImageReaderLock& operator=(const NiImageReaderLock&) = delete;

private:
    NiCriticalSection& m_kLock;
};
