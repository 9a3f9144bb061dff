#pragma once
// The process-wide owner of the ".ref" archives. The archive registered last is searched
// first, so patch archives override the base archives.
#include "client/zip/ZipCustomLoader.h"
#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

class TiXmlDocument;

class CZipManager
{
public:
    static void Create();
    static CZipManager* Get();
    static void Destroy();
    static bool Exists() { return ms_zipManager != nullptr; }

    void SetDataPath(const char* dataPath);
    void RegisterZip(const char* archivePath, bool loadIntoMemory);
    int32_t GetFileSize(const char* fileName);
    bool GetFileImage(const char* fileName, void* buffer, int32_t bufferSize);

    size_t GetArchiveCount();
    // Moves whenever an answer of the archives may change: a manager made or destroyed, an
    // archive registered, the data path set. Equal revisions give the same sizes and images.
    static uint32_t GetRevision() { return ms_revision.load(std::memory_order_acquire); }

private:
    CZipManager();
    ~CZipManager();
    const char* PrepareName(const char* fileName) const;

    CRITICAL_SECTION m_lock;
    std::list<zip::CZipCustomLoader*> m_loaders;
    std::string m_dataPath;
    int32_t m_dataPathLength;

    static CZipManager* ms_zipManager;
    static std::atomic<uint32_t> ms_revision;
};

// Fills the document from the archives, else from the disk.
bool LoadFromZip(TiXmlDocument& document, const char* fileName);
// Fills the document from the file on the disk alone; without the file, false and the document
// cleared with an opening error.
bool LoadXmlFromDisk(TiXmlDocument& document, const char* fileName);

// Parses a memory image into the document as the TinyXML file loader would (CR LF and lone
// CR become LF); true when the document carries no error afterwards.
bool ParseXmlFromMemory(TiXmlDocument& document, const char* data, int32_t length);
