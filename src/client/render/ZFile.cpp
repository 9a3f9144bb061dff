/*
 * Opens a file from the archives or the disk and serves both through one stream interface. The
 * constructor tries the archive for reads and turns to the disk only when no archive reports a
 * size. Stream reads and writes go through function pointers set by SetEndianSwap; these end in
 * MemRead and MemWrite, which branch on the mode, as do the position, size and seek methods.
 */
#include "client/render/ZFile.h"

#include "client/util/Assert.h"
#include "client/zip/ZipManager.h"
#include "platform/os/FileSystem.h"

#include <atomic>
#include <cstring>

namespace
{
// The archive size of a name, 0 when no archive holds it (or the name is too short to be
// asked about: the archive manager asserts on names under two characters).
int32_t ZFileArchiveSize(const char* pcName)
{
    if (!pcName || std::strlen(pcName) < 2 || !CZipManager::Exists())
        return 0;
    return CZipManager::Get()->GetFileSize(pcName);
}
} // namespace

ZFile::ZFile(const char* pcName, int iMode, unsigned int uiBufferSize)
    : m_pcImage(nullptr), m_iPosition(0), m_iSize(0), m_bMemoryMode(false), m_bImageRead(false), m_pcData(nullptr)
{
    // OpenFromArchive also returns true when the entry exists but could not be read, so a damaged
    // archive entry is never replaced by a disk file of the same name.
    if (iMode == READ_ONLY && OpenFromArchive(pcName))
        return;
    OpenOnDisk(pcName, iMode, uiBufferSize);
}

bool ZFile::OpenFromArchive(const char* pcName)
{
    const int32_t iSize = ZFileArchiveSize(pcName);
    if (iSize <= 0)
        return false;
    // Set before the read is tried: after a failure IsGood must still answer from m_bImageRead.
    m_bMemoryMode = true;
    m_iSize = iSize;
    m_pcImage = static_cast<char*>(NiMemAlloc(static_cast<size_t>(iSize)));
    // The archive layer checks each entry's CRC: an image that did not arrive whole is
    // dropped and the file is not good.
    m_bImageRead = m_pcImage && CZipManager::Get()->GetFileImage(pcName, m_pcImage, iSize);
    if (!m_bImageRead)
    {
        DebugTrace("ZFile: \"%s\": the archive entry could not be read", pcName);
        NiMemFree(m_pcImage);
        m_pcImage = nullptr;
        // With size 0 and no image, GetFileSize gives 0 and MemRead returns nothing.
        m_iSize = 0;
    }
    m_pcData = m_pcImage;
    SetEndianSwap(false);
    // The engine file stays closed: mode 0, not good, no handle and no buffer.
    return true;
}

void ZFile::OpenOnDisk(const char* pcName, int iMode, unsigned int uiBufferSize)
{
    SetEndianSwap(false);
    // Any mode other than read or write, not just 2, opens for appending.
    m_eMode = iMode == WRITE_ONLY ? WRITE_ONLY : (iMode == READ_ONLY ? READ_ONLY : APPEND_ONLY);
    const char* pcModeText = m_eMode == READ_ONLY ? "rb" : (m_eMode == WRITE_ONLY ? "wb" : "ab");
    if (pcName && pcName[0])
        m_pFile = OsFopen(pcName, pcModeText);
    m_bGood = m_pFile != nullptr;
    m_uiBufferAllocSize = uiBufferSize;
    m_uiBufferReadSize = 0;
    m_uiPos = 0;
    if (m_bGood && m_uiBufferAllocSize)
    {
        m_pBuffer = static_cast<char*>(NiMemAlloc(m_uiBufferAllocSize));
        // The file stays good without a buffer; the size is cleared so that it never describes
        // memory that was not obtained.
        if (!m_pBuffer)
            m_uiBufferAllocSize = 0;
    }
}

ZFile::~ZFile()
{
    // m_pcData points into the same block, so it is not freed separately. In disk mode the image
    // is null.
    NiMemFree(m_pcImage);
}

bool ZFile::IsArchiveFile(const NiFile* pkFile)
{
    // The cast gives null for a null pointer or another kind of engine file, and the answer is
    // then false.
    const ZFile* pkZFile = dynamic_cast<const ZFile*>(pkFile);
    return pkZFile && pkZFile->m_bMemoryMode;
}

bool ZFile::IsGood() const
{
    return m_bMemoryMode ? m_bImageRead : m_bGood;
}

unsigned int ZFile::GetPosition() const
{
    return m_bMemoryMode ? static_cast<unsigned int>(m_iPosition) : m_uiAbsoluteCurrentPos;
}

unsigned int ZFile::GetFileSize() const
{
    return m_bMemoryMode ? static_cast<unsigned int>(m_iSize) : NiFile::GetFileSize();
}

// Both pointers change together, so reads and writes share one byte order. Every open sets them
// before the first transfer.
void ZFile::SetEndianSwap(bool bDoSwap)
{
    if (bDoSwap)
    {
        m_pfnRead = &ZFile::ZFileReadSwap;
        m_pfnWrite = &ZFile::ZFileWriteSwap;
    }
    else
    {
        m_pfnRead = &ZFile::ZFileRead;
        m_pfnWrite = &ZFile::ZFileWrite;
    }
}

unsigned int ZFile::ZFileRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                              unsigned int)
{
    // The downcast is unchecked: it relies on these functions being installed only by a ZFile on
    // itself. The component sizes matter only to the swapping variants.
    return static_cast<ZFile*>(pkThis)->MemRead(pvBuffer, uiBytes);
}

unsigned int ZFile::ZFileWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                               unsigned int)
{
    return static_cast<ZFile*>(pkThis)->MemWrite(pvBuffer, uiBytes);
}

unsigned int ZFile::ZFileReadSwap(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                  const unsigned int* puiComponentSizes, unsigned int uiNumComponents)
{
    // The plain read does the transfer and the component sizes guide the swap: for a component of
    // 4 bytes, 01 02 03 04 becomes 04 03 02 01.
    return ReadAndSwap<&ZFile::ZFileRead>(pkThis, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
}

unsigned int ZFile::ZFileWriteSwap(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                   const unsigned int* puiComponentSizes, unsigned int uiNumComponents)
{
    return WriteAndSwap<&ZFile::ZFileWrite>(pkThis, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
}

unsigned int ZFile::MemRead(void* pvBuffer, unsigned int uiBytes)
{
    if (!m_bMemoryMode)
        return DiskRead(pvBuffer, uiBytes);
    // Seek may have left the position past the end; without this test the subtraction below would
    // go negative and turn into a huge unsigned count.
    if (!m_pcData || m_iPosition >= m_iSize || uiBytes == 0)
        return 0;
    const unsigned int uiLeft = static_cast<unsigned int>(m_iSize - m_iPosition);
    // A short read is no error: with size 100 and position 90, a request for 20 bytes copies 10
    // and leaves the position at 100, and the next read returns 0.
    const unsigned int uiCount = uiBytes < uiLeft ? uiBytes : uiLeft;
    std::memcpy(pvBuffer, m_pcData + m_iPosition, uiCount);
    m_iPosition += static_cast<int32_t>(uiCount);
    return uiCount;
}

unsigned int ZFile::MemWrite(const void* pvBuffer, unsigned int uiBytes)
{
    if (!m_bMemoryMode)
        return DiskWrite(pvBuffer, uiBytes);
    // An archive image is read-only, so the bytes are dropped and 0 is returned. The flag is
    // shared by all files: once it is set, later writes are ignored without a report.
    static std::atomic<bool> s_memWriteIgnored{false};
    if (!s_memWriteIgnored.load(std::memory_order_relaxed) &&
        ReportAssertion("ZFile::MemWrite()", __LINE__, __FILE__, &s_memWriteIgnored))
        AssertionBreak();
    return 0;
}

void ZFile::Skip(int iNumBytes)
{
    // A refused skip is not reported to the caller here; only an unchanged position shows it.
    if (m_bMemoryMode)
        SkipImage(iNumBytes);
    else
        NiFile::Seek(iNumBytes, ms_iSeekCur);
}

bool ZFile::SkipImage(int iNumBytes)
{
    // The position is never negative, so negating it cannot overflow. From position 10 a skip of
    // -10 reaches 0, while -11 is refused.
    if (iNumBytes < 0 && iNumBytes < -m_iPosition)
    {
        // A skip back past the first byte would read before the image.
        DebugTrace("ZFile: skip of %d bytes from %d refused", iNumBytes, m_iPosition);
        return false;
    }
    // Comparing with the bytes left, instead of adding first, keeps a huge count from overflowing.
    // With size 100 and position 90, a skip of 5 gives 95 and a skip of 20 stops at 100.
    if (m_iSize - m_iPosition >= iNumBytes)
        m_iPosition += iNumBytes;
    else
        m_iPosition = m_iSize;
    return true;
}

bool ZFile::Seek(int iOffset, int iWhence)
{
    if (!m_bMemoryMode)
        return NiFile::Seek(iOffset, iWhence);
    switch (iWhence)
    {
    case ms_iSeekSet:
        if (iOffset < 0)
        {
            DebugTrace("ZFile: seek to %d refused", iOffset);
            return false;
        }
        // Past the end is allowed: reads there return nothing.
        m_iPosition = iOffset;
        return true;
    case ms_iSeekCur: return SkipImage(iOffset);
    default: KASSERT(false); return false;
    }
}

NiFile* ZFileCreateHook(const char* pcName, NiFile::OpenMode eMode, unsigned int uiBufferSize)
{
    return new ZFile(pcName, eMode, uiBufferSize);
}

bool ZFileAccessHook(const char* pcName, NiFile::OpenMode eMode)
{
    if (ZFileArchiveSize(pcName) != 0)
        return true;
    if (eMode == NiFile::READ_ONLY)
    {
        // The archives are ruled out by now, so a plain engine file without a buffer is enough to
        // probe the disk; it is destroyed on return.
        NiFile kFile(pcName, NiFile::READ_ONLY, 0);
        return static_cast<bool>(kFile);
    }
    // Write access is answered without opening: an open for writing would make (or empty) the
    // file only to answer the question.
    return OsCanWriteFile(pcName ? pcName : "");
}
