#pragma once
// The game's engine file: a read-only file that an archive holds is served from a copy of
// its whole image in memory; every other file (one no archive holds, or one opened to
// write) is the engine's disk file. The engine file layer creates it through ZFile::Create
// once start-up has installed the hooks (InstallZFileHooks).
#include "engine/system/NiFile.h"

class ZFile : public NiFile
{
public:
    // The archive entry of that name when an archive holds it with a non-zero size and its
    // image can be read, else the disk file.
    static NiFile* Create(const char* pcName, OpenMode eMode, unsigned int uiBufferSize);

    ~ZFile() override;
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;

    explicit operator bool() const override { return m_pcImage != nullptr; }
    void Seek(int iNumBytes) override;
    void SetEndianSwap(bool bDoSwap) override;
    bool Seek(int iOffset, int iWhence) override;
    unsigned int GetFileSize() const override { return m_uiSize; }

    bool IsGood() const { return m_pcImage != nullptr; }
    // Whether the bytes come from an archive (tests and diagnostics).
    static bool IsArchiveFile(const NiFile* pkFile);

private:
    ZFile(char* pcImage, unsigned int uiSize);

    static unsigned int ImageRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                  const unsigned int* puiComponentSizes, unsigned int uiNumComponents);

    char* m_pcImage;
    unsigned int m_uiSize;
    unsigned int m_uiImagePos;
};
