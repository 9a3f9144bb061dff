/*
 * Helpers for shader code: they cut paths into pieces, replace heap strings, move blocks with a
 * 4-byte count in front through a binary stream, measure Direct3D token streams and swap device
 * references. WriteData writes the layout that ReadData and ReadString read back, and both readers
 * collect their bytes through ReadCounted before they allocate what they hand out.
 * GetShaderCodeSize walks a program one instruction at a time, with InstructionTokens giving the
 * length of each step. Nothing is remembered between calls.
 */
#include "engine/dx9/NiD3DUtility.h"

#include "engine/system/NiBinaryStream.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Copies at most uiSize - 1 characters and a terminator.
void CopyPiece(char* pcOut, unsigned int uiSize, const char* pcStart, size_t uiLength)
{
    // A null buffer is skipped, which lets callers of SplitPath leave out pieces. A size of 0 has
    // to stop here too, since uiSize - 1 below would wrap round to a huge limit.
    if (!pcOut || uiSize == 0)
        return;
    if (uiLength > uiSize - 1)
        uiLength = uiSize - 1;
    std::memcpy(pcOut, pcStart, uiLength);
    pcOut[uiLength] = '\0';
}

// Bytes read per step: a declared size never makes an allocation the stream cannot fill.
const unsigned int kReadChunk = 64 * 1024;

// uiComponentSize is a divisor here and must not be 0: ReadString passes 1 and ReadData turns 0
// away beforehand.
bool ReadCounted(NiBinaryStream& kStream, unsigned int uiSize, unsigned int uiComponentSize,
                 std::vector<unsigned char>& kBytes)
{
    kBytes.clear();
    // Steps of whole components.
    const unsigned int uiChunk = kReadChunk - kReadChunk % uiComponentSize;
    while (kBytes.size() < uiSize)
    {
        // With 12-byte components the chunk is 65532 bytes (65536 less a remainder of 4), so a
        // block of 120000 bytes is read as 65532 and then 54468, and no component is split between
        // two reads.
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

// "C:\fx\water.tar.fx" gives the drive "C:", the directory "\fx\", the name "water.tar" and the
// extension ".fx". A null path is treated as an empty one, and a missing piece comes out as an
// empty string.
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
    // The dot is looked for after the last separator, so "a.b/c" has no extension. The last dot
    // counts, and a name such as ".fx" is all extension with an empty file name.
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
    // The name goes out without its extension: "fx/water.fx" gives "water".
    SplitPath(pcPath, acDrive, acDir, acFile, acExt);
    CopyPiece(acName, sizeof(acName), acFile, std::strlen(acFile));
    if (!pcName || uiNameSize < std::strlen(acName) + 1)
        return false;
    std::snprintf(pcName, uiNameSize, "%s", acName);
    return true;
}

// pcNewString must not point into pcString, whose buffer may be freed before the copy.
// uiBufferSize has to be the size returned by the call before, as it decides whether the buffer is
// reused.
unsigned int NiD3DUtility::SetString(char*& pcString, unsigned int uiBufferSize, const char* pcNewString)
{
    if (!pcNewString || !pcNewString[0])
    {
        delete[] pcString;
        pcString = nullptr;
        return 0;
    }
    const unsigned int uiLength = static_cast<unsigned int>(std::strlen(pcNewString));
    // A five-letter text takes 6 bytes: a buffer of 7 is reused, one of 6 is replaced.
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
    // The count is in bytes, not components. An empty block is the count alone, which the readers
    // accept as a success.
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
    // The old string is freed once the length has been read: if that read fails it stays as it
    // was, while a later failure leaves null and size 0.
    delete[] pcString;
    pcString = nullptr;
    uiBufferSize = 0;
    if (uiLength == 0)
        return true;
    std::vector<unsigned char> kBytes;
    // 0xFFFFFFFF is refused because adding the terminator would wrap the buffer size to 0.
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
    // Unlike ReadString, this overwrites the caller's pointer without freeing what it held, so the
    // caller must have released an earlier block.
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

namespace
{

uint32_t CodeToken(const unsigned char* pucCode, unsigned int uiIndex)
{
    uint32_t uiToken = 0;
    // Copied rather than read through a cast pointer, so the code bytes need no 4-byte alignment.
    std::memcpy(&uiToken, pucCode + uiIndex * 4u, 4);
    return uiToken;
}

// Tokens taken by the instruction at uiIndex (its own token included).
unsigned int InstructionTokens(const unsigned char* pucCode, unsigned int uiIndex, unsigned int uiCount,
                               unsigned int uiMajor)
{
    const uint32_t uiToken = CodeToken(pucCode, uiIndex);
    const uint32_t uiOpcode = uiToken & 0xFFFFu;
    // The token 0x0003FFFE announces 3 DWORDs of comment, so 4 tokens are skipped.
    if (uiOpcode == 0xFFFEu) // comment: its length in DWORDs in bits 16-30
        return 1u + ((uiToken >> 16) & 0x7FFFu);
    if (uiMajor >= 2) // instruction length in bits 24-27
        return 1u + ((uiToken >> 24) & 0xFu);
    // Literals are raw floats and may have bit 31 clear (1.0 is 0x3F800000), so the scan below
    // would stop inside them.
    if (uiOpcode == 0x51u) // def: destination and four literal values
        return 6u;
    // Shader model 1: parameter tokens have bit 31 set.
    unsigned int uiEnd = uiIndex + 1;
    while (uiEnd < uiCount && (CodeToken(pucCode, uiEnd) & 0x80000000u))
        uiEnd++;
    return uiEnd - uiIndex;
}

} // namespace

unsigned int NiD3DUtility::GetShaderCodeSize(const void* pvCode, unsigned int uiSize, bool bPixel)
{
    if (!pvCode)
        return 0;
    const unsigned char* pucCode = static_cast<const unsigned char*>(pvCode);
    const unsigned int uiCount = uiSize / 4;
    if (uiCount < 2)
        return 0;
    const uint32_t uiVersion = CodeToken(pucCode, 0);
    const uint32_t uiMajor = (uiVersion >> 8) & 0xFFu;
    // The high word tells vertex from pixel code and bits 8-15 hold the major version: 0xFFFE0300
    // is a vertex program of model 3.
    if ((uiVersion >> 16) != (bPixel ? 0xFFFFu : 0xFFFEu) || uiMajor < 1 || uiMajor > 3)
        return 0;
    unsigned int uiIndex = 1;
    while (uiIndex < uiCount)
    {
        // Tested at instruction starts only, so the same value inside a comment or a literal does
        // not end the program. An end token at index 10 gives 44 bytes.
        if (CodeToken(pucCode, uiIndex) == 0x0000FFFFu)
            return (uiIndex + 1) * 4;
        const unsigned int uiTokens = InstructionTokens(pucCode, uiIndex, uiCount, uiMajor);
        // Compared with what is left instead of added to the index, so a length that runs past the
        // buffer is caught before anything there is read.
        if (uiTokens > uiCount - uiIndex)
            return 0;
        uiIndex += uiTokens;
    }
    return 0;
}

void NiD3DUtility::HoldDevice(IDirect3DDevice9*& pkHeld, IDirect3DDevice9* pkDevice)
{
    // The new reference is taken before the old one is dropped: if both are the same device,
    // releasing first could destroy it.
    if (pkDevice)
        pkDevice->AddRef();
    if (pkHeld)
        pkHeld->Release();
    pkHeld = pkDevice;
}
