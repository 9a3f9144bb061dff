#include "engine/dx9/NiD3DUtility.h"

#include "engine/system/NiBinaryStream.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Copies at most uiSize - 1 characters and a terminator.
void CopyPiece(char* pcOut, unsigned int uiSize, const char* pcStart, size_t uiLength)
{
    if (!pcOut || uiSize == 0)
        return;
    if (uiLength > uiSize - 1)
        uiLength = uiSize - 1;
    std::memcpy(pcOut, pcStart, uiLength);
    pcOut[uiLength] = '\0';
}

// Bytes read per step: a declared size never makes an allocation the stream cannot fill.
const unsigned int kReadChunk = 64 * 1024;

bool ReadCounted(NiBinaryStream& kStream, unsigned int uiSize, unsigned int uiComponentSize,
                 std::vector<unsigned char>& kBytes)
{
    kBytes.clear();
    // Steps of whole components.
    const unsigned int uiChunk = kReadChunk - kReadChunk % uiComponentSize;
    while (kBytes.size() < uiSize)
    {
        const unsigned int uiStep =
            static_cast<unsigned int>(uiSize - kBytes.size() < uiChunk ? uiSize - kBytes.size() : uiChunk);
        const size_t uiOld = kBytes.size();
        kBytes.resize(uiOld + uiStep);
        if (kStream.BinaryRead(kBytes.data() + uiOld, uiStep, &uiComponentSize, 1) != uiStep)
            return false;
    }
    return true;
}
} // namespace

bool NiD3DUtility::SplitPath(const char* pcPath, char* pcDrive, char* pcDir, char* pcFileName, char* pcExt)
{
    if (!pcPath)
        pcPath = "";
    const char* pcRest = pcPath;
    if (pcPath[0] && pcPath[1] == ':')
    {
        CopyPiece(pcDrive, 3, pcPath, 2);
        pcRest = pcPath + 2;
    }
    else
    {
        CopyPiece(pcDrive, 3, pcPath, 0);
    }
    const char* pcLastSlash = nullptr;
    for (const char* pc = pcRest; *pc; pc++)
    {
        if (*pc == '/' || *pc == '\\')
            pcLastSlash = pc;
    }
    const char* pcName = pcLastSlash ? pcLastSlash + 1 : pcRest;
    CopyPiece(pcDir, 260, pcRest, static_cast<size_t>(pcName - pcRest));
    const char* pcDot = std::strrchr(pcName, '.');
    const size_t uiNameLength = pcDot ? static_cast<size_t>(pcDot - pcName) : std::strlen(pcName);
    CopyPiece(pcFileName, 260, pcName, uiNameLength);
    CopyPiece(pcExt, 256, pcDot ? pcDot : "", pcDot ? std::strlen(pcDot) : 0);
    return true;
}

bool NiD3DUtility::GetFileExtension(const char* pcPath, char* pcExt, unsigned int uiExtSize)
{
    char acExt[256];
    SplitPath(pcPath, nullptr, nullptr, nullptr, acExt);
    CopyPiece(pcExt, uiExtSize, acExt, std::strlen(acExt));
    return true;
}

bool NiD3DUtility::GetFileName(const char* pcPath, char* pcName, unsigned int uiNameSize)
{
    char acName[256];
    char acDrive[3], acDir[260], acFile[260], acExt[256];
    SplitPath(pcPath, acDrive, acDir, acFile, acExt);
    CopyPiece(acName, sizeof(acName), acFile, std::strlen(acFile));
    if (!pcName || uiNameSize < std::strlen(acName) + 1)
        return false;
    std::snprintf(pcName, uiNameSize, "%s", acName);
    return true;
}

unsigned int NiD3DUtility::SetString(char*& pcString, unsigned int uiBufferSize, const char* pcNewString)
{
    if (!pcNewString || !pcNewString[0])
    {
        delete[] pcString;
        pcString = nullptr;
        return 0;
    }
    const unsigned int uiLength = static_cast<unsigned int>(std::strlen(pcNewString));
    if (!pcString || uiBufferSize <= uiLength + 1)
    {
        delete[] pcString;
        uiBufferSize = uiLength + 1;
        pcString = new char[uiBufferSize];
    }
    std::memcpy(pcString, pcNewString, uiLength + 1);
    return uiBufferSize;
}

bool NiD3DUtility::WriteData(NiBinaryStream& kStream, const void* pvData, unsigned int uiSize,
                             unsigned int uiComponentSize)
{
    uint32_t uiCount = uiSize;
    const unsigned int uiFour = 4;
    if (kStream.BinaryWrite(&uiCount, 4, &uiFour, 1) != 4)
        return false;
    if (uiSize == 0)
        return true;
    if (!pvData || uiComponentSize == 0)
        return false;
    return kStream.BinaryWrite(pvData, uiSize, &uiComponentSize, 1) == uiSize;
}

bool NiD3DUtility::ReadString(NiBinaryStream& kStream, char*& pcString, unsigned int& uiBufferSize)
{
    uint32_t uiLength = 0;
    const unsigned int uiFour = 4;
    if (kStream.BinaryRead(&uiLength, 4, &uiFour, 1) != 4)
        return false;
    delete[] pcString;
    pcString = nullptr;
    uiBufferSize = 0;
    if (uiLength == 0)
        return true;
    std::vector<unsigned char> kBytes;
    if (uiLength == 0xFFFFFFFF || !ReadCounted(kStream, uiLength, 1, kBytes))
        return false;
    uiBufferSize = uiLength + 1;
    pcString = new char[uiBufferSize];
    std::memcpy(pcString, kBytes.data(), uiLength);
    pcString[uiLength] = '\0';
    return true;
}

bool NiD3DUtility::ReadData(NiBinaryStream& kStream, void*& pvData, unsigned int& uiSize, unsigned int uiComponentSize)
{
    pvData = nullptr;
    uiSize = 0;
    uint32_t uiCount = 0;
    const unsigned int uiFour = 4;
    if (kStream.BinaryRead(&uiCount, 4, &uiFour, 1) != 4)
        return false;
    if (uiCount == 0)
        return true;
    // Whole components only.
    if (uiComponentSize == 0 || uiCount % uiComponentSize != 0)
        return false;
    std::vector<unsigned char> kBytes;
    if (!ReadCounted(kStream, uiCount, uiComponentSize, kBytes))
        return false;
    unsigned char* pucData = new unsigned char[uiCount];
    std::memcpy(pucData, kBytes.data(), uiCount);
    pvData = pucData;
    uiSize = uiCount;
    return true;
}

void NiD3DUtility::Log(const char*, ...)
{}

void NiD3DUtility::CopyMatrix(const D3DMATRIX& kSource, D3DMATRIX& kDest)
{
    std::memcpy(kDest.m, kSource.m, sizeof(kDest.m));
}
