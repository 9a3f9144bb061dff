#pragma once
// Writes ".ref" archives the way the game's packer does: ZIP with one disk, no archive
// comment, no extra fields, entries stored or deflated, names kept byte for byte.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{

class RefWriter
{
public:
    enum class Method
    {
        Stored,
        Deflated,
    };

    // Adds a file entry. The name is written exactly as given (backslashes included).
    void AddFile(const std::string& name, const std::string& contents, Method method = Method::Deflated);
    // Adds a directory record (external attribute 0x10, no data).
    void AddDirectory(const std::string& name);

    // The whole archive as bytes.
    std::string Build() const;
    // Writes the archive; false when the file cannot be written completely.
    bool Write(const std::string& path) const;

    size_t GetEntryCount() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::string name;
        std::string data; // as stored in the archive
        uint32_t crc = 0;
        uint32_t size = 0;
        uint16_t method = 0;
        uint32_t attributes = 0;
    };
    std::vector<Entry> m_entries;
};

// Packs every file below `folder` (recursively) into an archive; entry names are `prefix`
// followed by the paths relative to `folder`, with backslashes. Returns the number of files,
// or -1 on failure.
int PackFolder(const std::string& folder, const std::string& archivePath, RefWriter::Method method,
               const std::string& prefix = std::string());

} // namespace datagen
