#pragma once
// The engine's buffered disk file. Engine code never constructs one itself: NiFile::GetFile
// and NiFile::Access go through replaceable process-wide functions, so that the game can serve
// files from its archives.
#include "engine/system/NiBinaryStream.h"

#include <cstdio>

class NiFile : public NiBinaryStream
{
public:
    enum OpenMode
    {
        READ_ONLY = 0,
        WRITE_ONLY = 1,
        APPEND_ONLY = 2
    };

    // Origins of NiFile::Seek.
    enum
    {
        ms_iSeekSet = 0,
        ms_iSeekCur = 1,
        ms_iSeekEnd = 2
    };

    static constexpr unsigned int DEFAULT_BUFFER_SIZE = 32768;

    NiFile(const char* pcName, OpenMode eMode, unsigned int uiBufferSize = DEFAULT_BUFFER_SIZE);
    ~NiFile() override;

    explicit operator bool() const override { return m_bGood; }
    void Seek(int iNumBytes) override;
    void SetEndianSwap(bool bDoSwap) override;
    // Moves the file; false when the file is not good or the move fails.
    virtual bool Seek(int iOffset, int iWhence);
    // The file's size in bytes; 0 when it cannot be told.
    virtual unsigned int GetFileSize() const;

    // Writes the buffered bytes (write and append modes) or forgets them (read mode).
    bool Flush();

    typedef NiFile* (*FILECREATEFUNC)(const char* pcName, OpenMode eMode, unsigned int uiBufferSize);
    typedef bool (*FILEACCESSFUNC)(const char* pcName, OpenMode eMode);
    typedef bool (*DIRECTORYEXISTSFUNC)(const char* pcPath);
    typedef bool (*CREATEDIRECTORYFUNC)(const char* pcPath);

    // A file from the creation function; the caller tests it and deletes it.
    static NiFile* GetFile(const char* pcName, OpenMode eMode, unsigned int uiBufferSize = DEFAULT_BUFFER_SIZE);
    static bool Access(const char* pcName, OpenMode eMode);
    static bool DirectoryExists(const char* pcPath);
    // Creates every missing folder of the path, outermost first.
    static bool CreateDirectoryRecursive(const char* pcPath);

    // Each null restores the default.
    static void SetFileCreateFunc(FILECREATEFUNC pfnFunc);
    static void SetAccessFunc(FILEACCESSFUNC pfnFunc);
    static void SetDirectoryExistsFunc(DIRECTORYEXISTSFUNC pfnFunc);
    static void SetCreateDirectoryFunc(CREATEDIRECTORYFUNC pfnFunc);

protected:
    // For derived files that serve their bytes some other way: not good, no file, no buffer.
    NiFile();

    static unsigned int FileRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                 const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    static unsigned int FileWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                  const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    unsigned int DiskRead(void* pvBuffer, unsigned int uiBytes);
    unsigned int DiskWrite(const void* pvBuffer, unsigned int uiBytes);

    unsigned int m_uiBufferAllocSize;
    unsigned int m_uiBufferReadSize;
    unsigned int m_uiPos;
    char* m_pBuffer;
    FILE* m_pFile;
    OpenMode m_eMode;
    bool m_bGood;
};
