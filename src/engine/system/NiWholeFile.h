#pragma once
// The one read of a whole file through the engine's file layer (the archives, else the disk).
#include "engine/system/NiFile.h"

#include <memory>

// The file's bytes into kBytes (a vector of bytes or of chars): false when it cannot be opened,
// is larger than uiMaxBytes, or a read comes short.
template <class Bytes>
bool NiReadWholeFile(const char* pcName, unsigned int uiMaxBytes, Bytes& kBytes,
                     unsigned int uiBufferSize = NiFile::DEFAULT_BUFFER_SIZE)
{
    std::unique_ptr<NiFile> spFile(pcName ? NiFile::GetFile(pcName, NiFile::READ_ONLY, uiBufferSize) : nullptr);
    if (!spFile || !*spFile)
        return false;
    const unsigned int uiSize = spFile->GetFileSize();
    if (uiSize > uiMaxBytes)
        return false;
    kBytes.resize(uiSize);
    return uiSize == 0 || spFile->Read(kBytes.data(), uiSize) == uiSize;
}
