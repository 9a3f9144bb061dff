/*
 * Loads precompiled shader code, from a file or from memory, into an engine allocation for the
 * inherited create methods. Both loaders clear their outputs first and set them only once
 * everything has succeeded, so a false result leaves nothing to free.
 */
#include "engine/dx9/NiD3DShaderProgramCreatorObj.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/NiShaderFactory.h"
#include "platform/os/File.h"

#include <cstring>

bool NiD3DShaderProgramCreatorObj::LoadCodeFromFile(const char* pcFileName, void*& pvCode, unsigned int& uiCodeSize,
                                                    bool bRecoverable)
{
    pvCode = nullptr;
    uiCodeSize = 0;
    char acPath[NiD3DShaderProgramFactory::DIRECTORY_LENGTH];
    if (!FindProgramFile(pcFileName, acPath, sizeof(acPath), bRecoverable, bRecoverable))
        return false;
    HANDLE hFile =
        CreateFileA(acPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        NiShaderFactory::ReportError(1, bRecoverable, "Invalid shader file %s\n", acPath);
        return false;
    }
    // A size the file layer cannot tell, or one no program has, is not read.
    DWORD uiSizeHigh = 0;
    // The size comes in two halves. A file of 4 GiB plus 100 bytes has a low half of 100, so only
    // the high half shows that it is too large.
    DWORD uiSize = GetFileSize(hFile, &uiSizeHigh);
    if (uiSize == INVALID_FILE_SIZE || uiSizeHigh != 0 || uiSize > MAX_OBJECT_FILE_SIZE)
    {
        CloseHandle(hFile);
        NiShaderFactory::ReportError(1, bRecoverable, "Invalid shader file %s\n", acPath);
        return false;
    }
    // Four zero bytes follow the code in memory. The size reported below leaves them out.
    void* pvBuffer = NiMemAlloc(uiSize + 4);
    std::memset(pvBuffer, 0, uiSize + 4);
    DWORD uiRead = 0;
    BOOL bRead = ReadFile(hFile, pvBuffer, uiSize, &uiRead, nullptr);
    CloseHandle(hFile);
    // A read that succeeds but returns fewer bytes than the file's size also counts as failure, so
    // partial code is not handed on.
    if (!bRead || uiRead < uiSize)
    {
        NiMemFree(pvBuffer);
        return false;
    }
    pvCode = pvBuffer;
    uiCodeSize = uiSize;
    return true;
}

// Copies the bytes, so the caller's buffer can go away while the program keeps its code.
bool NiD3DShaderProgramCreatorObj::LoadCodeFromBuffer(const void* pvBuffer, unsigned int uiBufferSize, void*& pvCode,
                                                      unsigned int& uiCodeSize, bool bRecoverable)
{
    pvCode = nullptr;
    uiCodeSize = 0;
    if (!CheckCodeBuffer(pvBuffer, uiBufferSize, bRecoverable))
        return false;
    pvCode = CopyCode(pvBuffer, uiBufferSize);
    uiCodeSize = uiBufferSize;
    return true;
}
