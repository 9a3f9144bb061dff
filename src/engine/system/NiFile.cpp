/*
 * Serves a disk file through one buffer, which holds unread input in read mode and unwritten
 * output in the other modes. Transfers arrive from the base class by way of FileRead or FileWrite,
 * or their swapping wrappers, and end in DiskRead and DiskWrite, which share m_uiPos as the cursor
 * in the buffer. The buffer keeps bytes in file order, since swapping is done outside it. A failed
 * write or seek clears m_bGood, and reads, writes and seeks are refused from then on. Opening,
 * access tests and folder work pass through replaceable function pointers.
 */
#include "engine/system/NiFile.h"

#include "engine/system/NiPath.h"
#include "engine/system/NiSystem.h"
#include "platform/os/FileSystem.h"

#include <cstring>

namespace
{
NiFile* DefaultCreateFile(const char* pcName, NiFile::OpenMode eMode, unsigned int uiBufferSize)
{
    // A file that fails to open is still returned, as an object that tests false.
    return new NiFile(pcName, eMode, uiBufferSize);
}

bool DefaultAccessFile(const char* pcName, NiFile::OpenMode eMode)
{
    // The test is a real open in the given mode, unbuffered as no data is moved; the destructor
    // closes the file again.
    NiFile kFile(pcName, eMode, 0);
    return static_cast<bool>(kFile);
}

bool DefaultDirectoryExists(const char* pcPath)
{
    return pcPath && pcPath[0] && OsDirectoryExists(pcPath);
}

bool DefaultCreateDirectory(const char* pcPath)
{
    return pcPath && pcPath[0] && CreateDirectoryA(pcPath, nullptr) != 0;
}

// These are called without a null test, which holds because the setters turn null into the
// default.
NiFile::FILECREATEFUNC g_pfnCreate = DefaultCreateFile;
NiFile::FILEACCESSFUNC g_pfnAccess = DefaultAccessFile;
NiFile::DIRECTORYEXISTSFUNC g_pfnDirectoryExists = DefaultDirectoryExists;
NiFile::CREATEDIRECTORYFUNC g_pfnCreateDirectory = DefaultCreateDirectory;
} // namespace

NiFile::NiFile()
    : m_uiBufferAllocSize(0),
      m_uiBufferReadSize(0),
      m_uiPos(0),
      m_pBuffer(nullptr),
      m_pFile(nullptr),
      m_eMode(READ_ONLY),
      m_bGood(false)
{
    SetEndianSwap(false);
}

NiFile::NiFile(const char* pcName, OpenMode eMode, unsigned int uiBufferSize)
    : m_uiBufferAllocSize(uiBufferSize),
      m_uiBufferReadSize(0),
      m_uiPos(0),
      m_pBuffer(nullptr),
      m_pFile(nullptr),
      m_eMode(eMode),
      m_bGood(false)
{
    // In a constructor this virtual call reaches NiFile's own version, so a derived class has to
    // install other transfer functions from its own constructor.
    SetEndianSwap(false);
    const char* pcMode = eMode == READ_ONLY ? "rb" : (eMode == WRITE_ONLY ? "wb" : "ab");
    if (eMode != READ_ONLY && eMode != WRITE_ONLY)
        m_eMode = APPEND_ONLY;
    if (pcName && pcName[0])
        m_pFile = OsFopen(pcName, pcMode);
    m_bGood = m_pFile != nullptr;
    if (m_bGood && m_uiBufferAllocSize)
    {
        m_pBuffer = static_cast<char*>(NiMemAlloc(m_uiBufferAllocSize));
        // The file still works without a buffer: a size of 0 sends each transfer straight to the
        // runtime.
        if (!m_pBuffer)
            m_uiBufferAllocSize = 0;
    }
}

NiFile::~NiFile()
{
    if (m_bGood)
        Flush();
    if (m_pFile)
        std::fclose(m_pFile);
    NiMemFree(m_pBuffer);
}

void NiFile::SetEndianSwap(bool bDoSwap)
{
    if (bDoSwap)
    {
        m_pfnRead = &ReadAndSwap<&NiFile::FileRead>;
        m_pfnWrite = &WriteAndSwap<&NiFile::FileWrite>;
    }
    else
    {
        m_pfnRead = &NiFile::FileRead;
        m_pfnWrite = &NiFile::FileWrite;
    }
}

unsigned int NiFile::FileRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                              unsigned int)
{
    return static_cast<NiFile*>(pkThis)->DiskRead(pvBuffer, uiBytes);
}

unsigned int NiFile::FileWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                               unsigned int)
{
    return static_cast<NiFile*>(pkThis)->DiskWrite(pvBuffer, uiBytes);
}

unsigned int NiFile::DiskRead(void* pvBuffer, unsigned int uiBytes)
{
    // The buffer holds either read-ahead or pending output, never both.
    if (!m_bGood || !m_pFile || m_eMode != READ_ONLY)
        return 0;
    char* pcOut = static_cast<char*>(pvBuffer);
    unsigned int uiAvailable = m_uiBufferReadSize - m_uiPos;
    unsigned int uiTaken = 0;
    // With an 8-byte buffer and 3 bytes unread, a request for 5 takes the 3, refills and takes 2
    // more, leaving m_uiPos at 2. A request for 20 takes the 3 and reads the other 17 directly
    // into the caller's memory.
    if (uiAvailable < uiBytes)
    {
        if (uiAvailable)
            std::memcpy(pcOut, m_pBuffer + m_uiPos, uiAvailable);
        uiTaken = uiAvailable;
        pcOut += uiAvailable;
        uiBytes -= uiAvailable;
        Flush();
        if (uiBytes > m_uiBufferAllocSize)
            return uiTaken + static_cast<unsigned int>(std::fread(pcOut, 1, uiBytes, m_pFile));
        m_uiBufferReadSize = static_cast<unsigned int>(std::fread(m_pBuffer, 1, m_uiBufferAllocSize, m_pFile));
        // Near the end of the file the refill can bring less than was asked, and the caller then
        // gets a short count.
        if (uiBytes > m_uiBufferReadSize)
            uiBytes = m_uiBufferReadSize;
    }
    if (uiBytes)
        std::memcpy(pcOut, m_pBuffer + m_uiPos, uiBytes);
    m_uiPos += uiBytes;
    return uiTaken + uiBytes;
}

unsigned int NiFile::DiskWrite(const void* pvBuffer, unsigned int uiBytes)
{
    if (!m_bGood || !m_pFile || m_eMode == READ_ONLY)
        return 0;
    const char* pcIn = static_cast<const char*>(pvBuffer);
    unsigned int uiRoom = m_uiBufferAllocSize - m_uiPos;
    // With an 8-byte buffer holding 6, a write of 5 fills it with 2, flushes all 8 and keeps 3 for
    // later. A rest at least as large as the buffer bypasses it.
    if (uiRoom < uiBytes)
    {
        if (uiRoom)
            std::memcpy(m_pBuffer + m_uiPos, pcIn, uiRoom);
        m_uiPos += uiRoom;
        if (!Flush())
            return 0;
        pcIn += uiRoom;
        unsigned int uiRest = uiBytes - uiRoom;
        if (uiRest >= m_uiBufferAllocSize)
        {
            unsigned int uiWritten = static_cast<unsigned int>(std::fwrite(pcIn, 1, uiRest, m_pFile));
            if (uiWritten < uiRest)
                m_bGood = false; // a short write is a failed write
            return uiRoom + uiWritten;
        }
        std::memcpy(m_pBuffer, pcIn, uiRest);
        m_uiPos = uiRest;
        return uiBytes;
    }
    if (uiBytes)
        std::memcpy(m_pBuffer + m_uiPos, pcIn, uiBytes);
    m_uiPos += uiBytes;
    return uiBytes;
}

bool NiFile::Flush()
{
    if (!m_bGood || !m_pFile)
        return false;
    bool bResult = true;
    if (m_eMode == READ_ONLY)
    {
        // Read-ahead is dropped without moving the file back, so the disk position stays past the
        // bytes not yet taken; Seek has to allow for that.
        m_uiBufferReadSize = 0;
    }
    else if (m_uiPos > 0)
    {
        // The runtime's own buffer is flushed too, so that a full disk shows here and not
        // only when the file is closed.
        size_t stWritten = std::fwrite(m_pBuffer, 1, m_uiPos, m_pFile);
        if (stWritten < m_uiPos || std::fflush(m_pFile) != 0)
        {
            m_bGood = false;
            bResult = false;
        }
    }
    m_uiPos = 0;
    return bResult;
}

void NiFile::Seek(int iNumBytes)
{
    Seek(iNumBytes, ms_iSeekCur);
}

bool NiFile::Seek(int iOffset, int iWhence)
{
    if (!m_bGood || !m_pFile)
        return false;
    if (iWhence == ms_iSeekCur && m_eMode == READ_ONLY)
    {
        long long llTarget = static_cast<long long>(m_uiPos) + iOffset;
        // A target inside the read-ahead needs no disk access. Its very end is accepted too, as
        // the next read finds nothing left and refills.
        if (llTarget >= 0 && llTarget <= static_cast<long long>(m_uiBufferReadSize))
        {
            m_uiPos = static_cast<unsigned int>(llTarget);
            // A negative offset works through unsigned wraparound: position 50 with offset -20
            // gives 30.
            m_uiAbsoluteCurrentPos += static_cast<unsigned int>(iOffset);
            return true;
        }
    }
    long lOffset = iOffset;
    // The disk stands at the end of the read-ahead, not at the caller's place. With 100 bytes
    // buffered, 30 of them taken and an offset of 200, the disk must move 200 + 30 - 100 = 130.
    // This has to be worked out before Flush zeroes both counts.
    if (iWhence == ms_iSeekCur && m_eMode == READ_ONLY)
        lOffset += static_cast<long>(m_uiPos) - static_cast<long>(m_uiBufferReadSize);
    Flush();
    int iOrigin = iWhence == ms_iSeekSet ? SEEK_SET : (iWhence == ms_iSeekEnd ? SEEK_END : SEEK_CUR);
    m_bGood = m_bGood && std::fseek(m_pFile, lOffset, iOrigin) == 0;
    if (!m_bGood)
        return false;
    long lNow = std::ftell(m_pFile);
    m_uiAbsoluteCurrentPos = lNow >= 0 ? static_cast<unsigned int>(lNow) : 0;
    return true;
}

unsigned int NiFile::GetFileSize() const
{
    if (!m_pFile)
        return 0;
    long lHere = std::ftell(m_pFile);
    if (lHere < 0)
        return 0;
    std::fseek(m_pFile, 0, SEEK_END);
    long lEnd = std::ftell(m_pFile);
    // The disk position is put back because the read-ahead and the arithmetic in Seek rely on it.
    std::fseek(m_pFile, lHere, SEEK_SET);
    return lEnd < 0 ? 0 : static_cast<unsigned int>(lEnd);
}

NiFile* NiFile::GetFile(const char* pcName, OpenMode eMode, unsigned int uiBufferSize)
{
    return g_pfnCreate(pcName, eMode, uiBufferSize);
}

bool NiFile::Access(const char* pcName, OpenMode eMode)
{
    return g_pfnAccess(pcName, eMode);
}

bool NiFile::DirectoryExists(const char* pcPath)
{
    return g_pfnDirectoryExists(pcPath);
}

bool NiFile::CreateDirectoryRecursive(const char* pcPath)
{
    if (!pcPath)
        return false;
    if (DirectoryExists(pcPath))
        return true;
    size_t stLength = std::strlen(pcPath);
    // 260 characters and the terminator fill acPath exactly.
    if (stLength >= 261)
        return false;

    char acPath[261];
    std::memcpy(acPath, pcPath, stLength + 1);
    NiPath::Standardize(acPath);

    char* pc = acPath;
    if (((pc[0] >= 'A' && pc[0] <= 'Z') || (pc[0] >= 'a' && pc[0] <= 'z')) && pc[1] == ':')
        pc += 2;
    // Separators after the drive, and the root of an absolute path, are no folders to make.
    while (*pc == '\\')
        pc++;

    // Each separator becomes a terminator for a moment, so that the path up to it can be made:
    // C:\a\b makes C:\a here and C:\a\b after the loop. Folders that exist are passed over; the
    // first failure ends the walk and leaves those already made.
    for (; *pc; pc++)
    {
        if (*pc != '\\')
            continue;
        *pc = '\0';
        bool bMade = DirectoryExists(acPath) || g_pfnCreateDirectory(acPath);
        *pc = '\\';
        if (!bMade)
            return false;
    }
    return DirectoryExists(acPath) || g_pfnCreateDirectory(acPath);
}

void NiFile::SetFileCreateFunc(FILECREATEFUNC pfnFunc)
{
    g_pfnCreate = pfnFunc ? pfnFunc : DefaultCreateFile;
}

void NiFile::SetAccessFunc(FILEACCESSFUNC pfnFunc)
{
    g_pfnAccess = pfnFunc ? pfnFunc : DefaultAccessFile;
}

void NiFile::SetDirectoryExistsFunc(DIRECTORYEXISTSFUNC pfnFunc)
{
    g_pfnDirectoryExists = pfnFunc ? pfnFunc : DefaultDirectoryExists;
}

void NiFile::SetCreateDirectoryFunc(CREATEDIRECTORYFUNC pfnFunc)
{
    g_pfnCreateDirectory = pfnFunc ? pfnFunc : DefaultCreateDirectory;
}
