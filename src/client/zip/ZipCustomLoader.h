#pragma once
// Reader of the game's ".ref" archives: ZIP files with one disk, no archive comment, no
// extra fields in the central directory, and entries that are stored or deflated.
// Not safe for concurrent use; CZipManager serialises every call.
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace zip
{

// One open archive file, read either through its file handle or from a memory image.
class CZipArchive
{
public:
    static constexpr int END_RECORD_SIZE = 22;

    CZipArchive();
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    bool OpenFile(const std::string& path);
    bool LoadIntoMemory();
    void Close();

    // Positioning and reading; a failed or short read yields fewer bytes.
    bool SeekFromStart(uint32_t offset);
    bool SeekFromCurrent(int32_t distance);
    uint32_t Read(void* buffer, uint32_t size);

    uint32_t GetSize() const { return m_fileSize; }
    const uint8_t* GetEndRecord() const { return m_endRecord; }
    uint8_t* GetEndRecordBuffer() { return m_endRecord; }

private:
    HANDLE m_hFile;
    uint32_t m_fileSize;
    const uint8_t* m_pImage;
    std::vector<uint8_t> m_image;
    int32_t m_imagePos;
    uint8_t m_endRecord[END_RECORD_SIZE];
};

// One file of an archive.
struct CZipEntry
{
    static constexpr int LOCAL_HEADER_SIZE = 30;
    static constexpr int CENTRAL_HEADER_SIZE = 46;
    static constexpr size_t MAX_NAME_SIZE = 255;

    CZipArchive* m_pArchive = nullptr;
    uint8_t m_localHeader[LOCAL_HEADER_SIZE] = {};
    uint8_t m_centralHeader[CENTRAL_HEADER_SIZE] = {};
    std::string m_bareName;
    std::string m_key;
    uint32_t m_dataOffset = 0;

    uint16_t GetMethod() const;
    uint32_t GetCrc32() const;
    uint32_t GetCompressedSize() const;
    uint32_t GetUncompressedSize() const;
};

class CZipCustomLoader
{
public:
    // Results of opening and reading.
    enum
    {
        RESULT_OK = 1,
        RESULT_OPEN_FAILED = 2,
        RESULT_NO_END_RECORD = 3,
        RESULT_END_RECORD_FOUND = 4,
        RESULT_BAD_CENTRAL_HEADER = 5,
        RESULT_BAD_LOCAL_HEADER = 6,
        RESULT_INFLATE_FAILED = 7,
        RESULT_EXTRA_FIELD_FOUND = 8,
        RESULT_ENTRY_NOT_FOUND = 9,
    };

    static constexpr uint32_t READ_BUFFER_SIZE = 0x400000;

    CZipCustomLoader();
    virtual ~CZipCustomLoader();
    CZipCustomLoader(const CZipCustomLoader&) = delete;
    CZipCustomLoader& operator=(const CZipCustomLoader&) = delete;

    bool Open(const char* path, bool loadIntoMemory);
    int32_t GetFileSize(const char* name);
    bool GetFileImage(const char* name, void* buffer, int32_t bufferSize);

    // The normalised form of an entry name: ASCII capitals lowered, '/' turned into '\'.
    static std::string NormaliseName(const char* name);
    // The same, written into key (its room kept).
    static void NormaliseName(const char* name, std::string& key);

    size_t GetEntryCount() const { return m_entries.size(); }

protected:
    // Notification hooks, one for each failure result.
    virtual void OnOpenFailed() {}
    virtual void OnNoEndRecord() {}
    virtual void OnEndRecordFound() {}
    virtual void OnBadCentralHeader() {}
    virtual void OnBadLocalHeader() {}
    virtual void OnInflateFailed() {}
    virtual void OnExtraFieldFound() {}
    virtual void OnEntryNotFound() {}

private:
    int ReadCentralDirectory(CZipArchive* archive, const std::string& path);
    void Notify(int result);
    void DiscardEntriesOf(const CZipArchive* archive);
    bool Extract(const CZipEntry& entry, uint8_t* out, uint32_t size, const char* name);

    std::map<std::string, std::unique_ptr<CZipArchive>> m_archives;
    std::map<std::string, std::unique_ptr<CZipEntry>> m_entries;
    // Initialised once for raw inflation and reset for each entry (its state and window kept).
    z_stream m_stream;
    bool m_bStreamReady = false;
    std::unique_ptr<uint8_t[]> m_readBuffer;
};

} // namespace zip
