#include "client/render/ZFile.h"

#include "client/zip/ZipManager.h"

#include <cstring>

NiFile* ZFile::Create(const char* pcName, OpenMode eMode, unsigned int uiBufferSize)
{
    if (eMode == READ_ONLY && pcName && std::strlen(pcName) >= 2 && CZipManager::Exists())
    {
        const int32_t iSize = CZipManager::Get()->GetFileSize(pcName);
        if (iSize > 0)
        {
            char* pcImage = static_cast<char*>(NiMemAlloc(static_cast<size_t>(iSize)));
            if (pcImage && CZipManager::Get()->GetFileImage(pcName, pcImage, iSize))
                return new ZFile(pcImage, static_cast<unsigned int>(iSize));
            // An entry that cannot be read is tried on the disk, like a missing one.
            NiMemFree(pcImage);
        }
    }
    return new NiFile(pcName, eMode, uiBufferSize);
}

ZFile::ZFile(char* pcImage, unsigned int uiSize) : m_pcImage(pcImage), m_uiSize(uiSize), m_uiImagePos(0)
{
    SetEndianSwap(false);
}

ZFile::~ZFile()
{
    NiMemFree(m_pcImage);
}

bool ZFile::IsArchiveFile(const NiFile* pkFile)
{
    return dynamic_cast<const ZFile*>(pkFile) != nullptr;
}

void ZFile::SetEndianSwap(bool bDoSwap)
{
    m_pfnRead = bDoSwap ? &ReadAndSwap<&ZFile::ImageRead> : &ZFile::ImageRead;
    // Archive entries are read-only.
    m_pfnWrite = nullptr;
}

unsigned int ZFile::ImageRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                              unsigned int)
{
    ZFile* pkFile = static_cast<ZFile*>(pkThis);
    if (!pkFile->m_pcImage)
        return 0;
    const unsigned int uiLeft = pkFile->m_uiSize - pkFile->m_uiImagePos;
    if (uiBytes > uiLeft)
        uiBytes = uiLeft;
    if (uiBytes)
        std::memcpy(pvBuffer, pkFile->m_pcImage + pkFile->m_uiImagePos, uiBytes);
    pkFile->m_uiImagePos += uiBytes;
    return uiBytes;
}

void ZFile::Seek(int iNumBytes)
{
    Seek(iNumBytes, ms_iSeekCur);
}

bool ZFile::Seek(int iOffset, int iWhence)
{
    if (!m_pcImage)
        return false;
    long long llBase = 0;
    if (iWhence == ms_iSeekCur)
        llBase = m_uiImagePos;
    else if (iWhence == ms_iSeekEnd)
        llBase = m_uiSize;
    const long long llTarget = llBase + iOffset;
    // A move outside the image is refused and leaves the position where it was.
    if (llTarget < 0 || llTarget > static_cast<long long>(m_uiSize))
        return false;
    m_uiImagePos = static_cast<unsigned int>(llTarget);
    m_uiAbsoluteCurrentPos = m_uiImagePos;
    return true;
}
