#pragma once
// The game's engine file. A file opened for reading that an archive holds (with a non-zero
// size) is taken out of the archive manager once, whole, and then read from memory (memory
// mode); every other file, and every file opened to write or append, is read from or written
// to the disk exactly as the engine's own file does (disk mode). The mode never changes.
//
// Start-up puts ZFileCreateHook and ZFileAccessHook behind the engine's file hooks
// (InstallZFileHooks) once the archives are registered; the format readers and writers of
// the streaming and terrain code construct ZFile objects directly.
#include "engine/system/NiFile.h"

#include <cstdint>

class ZFile : public NiFile
{
public:
    // Mode 0 reads, 1 writes, 2 appends. In memory mode the buffer size is ignored and no
    // stream buffer is taken.
    ZFile(const char* pcName, int iMode, unsigned int uiBufferSize);
    ~ZFile() override;
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;

    // Memory mode: the image was read (a failed archive read leaves the file not good, so
    // nothing parses bytes that did not arrive). Disk mode: the engine file's good flag.
    bool IsGood() const;
    explicit operator bool() const override { return IsGood(); }
    // The relative skip of the stream. Memory mode: the position moves by the count but not
    // past the end; a skip that would move before the first byte is refused.
    void Seek(int iNumBytes) override { Skip(iNumBytes); }
    void Skip(int iNumBytes);
    unsigned int GetPosition() const override;
    void SetEndianSwap(bool bDoSwap) override;
    // Memory mode: origin 0 places the position anywhere from 0 on (past the end reads
    // nothing), 1 skips, 2 and unknown origins are refused with an assertion. The result is
    // false when the position was kept; callers rely on it in disk mode only.
    bool Seek(int iOffset, int iWhence) override;
    unsigned int GetFileSize() const override;

    unsigned int MemRead(void* pvBuffer, unsigned int uiBytes);
    unsigned int MemWrite(const void* pvBuffer, unsigned int uiBytes);

    bool IsMemoryMode() const { return m_bMemoryMode; }
    // Whether an engine file is a ZFile reading an archive image (tests and diagnostics).
    static bool IsArchiveFile(const NiFile* pkFile);

private:
    bool OpenFromArchive(const char* pcName);
    // False when the skip was refused (it would move before the first byte).
    bool SkipImage(int iNumBytes);
    void OpenOnDisk(const char* pcName, int iMode, unsigned int uiBufferSize);

    static unsigned int ZFileRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                  const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    static unsigned int ZFileWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                   const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    // The same with each component's bytes reversed: after the read, or in a copy written.
    static unsigned int ZFileReadSwap(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                      const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    static unsigned int ZFileWriteSwap(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                       const unsigned int* puiComponentSizes, unsigned int uiNumComponents);

    char* m_pcImage;
    int32_t m_iPosition;
    int32_t m_iSize;
    bool m_bMemoryMode;
    bool m_bImageRead;
    const char* m_pcData;
};

// The engine's file-creation hook: a new ZFile; null only when allocation fails.
NiFile* ZFileCreateHook(const char* pcName, NiFile::OpenMode eMode, unsigned int uiBufferSize);
// The engine's file-access hook: true for a file the archives hold (whatever the mode), else
// whether the disk file opens in that mode. Asking about writing never empties a file.
bool ZFileAccessHook(const char* pcName, NiFile::OpenMode eMode);
