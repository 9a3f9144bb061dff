/*
 * Builds a ZIP archive in memory and saves it in one go. Entries are collected first, with
 * checksum, size and stored bytes fixed when they are added; the layout is produced from that list
 * later, as local records, then the central directory, then the end record. PackFolder drives this
 * for a folder tree: it lists the files, sorts them, adds them in turn and writes the result.
 */
#include "datagen/RefWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <zlib.h>

namespace datagen
{
namespace
{
void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v)
{
    // The low half goes first, which keeps the value little-endian: 0x04034B50 is written as 50 4B
    // 03 04.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string RawDeflate(const std::string& in)
{
    z_stream s{};
    // Negative window bits make zlib emit a raw deflate stream without its own header and
    // checksum, the form a ZIP entry holds.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With room for deflateBound bytes a single deflate call with Z_FINISH can take the whole
    // input; total_out then cuts off the unused tail.
    std::string out(deflateBound(&s, static_cast<uLong>(in.size())) + 16, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// DOS time and date of 2026-01-01 00:00.
constexpr uint16_t kDosTime = 0;
// Years since 1980 start at bit 9, the month at bit 5, the day at bit 0: 46 << 9 | 1 << 5 | 1
// gives 0x5C21.
constexpr uint16_t kDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;
} // namespace

void RefWriter::AddFile(const std::string& name, const std::string& contents, Method method)
{
    Entry e;
    e.name = name;
    e.size = static_cast<uint32_t>(contents.size());
    // Checksum and size describe the contents before compression; Build takes the stored size from
    // data instead.
    e.crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size())));
    e.method = method == Method::Deflated ? 8 : 0;
    e.data = method == Method::Deflated ? RawDeflate(contents) : contents;
    e.attributes = 0x20; // archive
    m_entries.push_back(std::move(e));
}

void RefWriter::AddDirectory(const std::string& name)
{
    Entry e;
    e.name = name;
    e.attributes = 0x10;
    m_entries.push_back(std::move(e));
}

std::string RefWriter::Build() const
{
    std::string out;
    std::vector<uint32_t> offsets;
    for (const Entry& e : m_entries)
    {
        // The central directory must point at this local record, so its position is noted before
        // the first byte is appended.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, e.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put32(out, e.size);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, 0);
        out += e.name;
        out += e.data;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& e = m_entries[i];
        Put32(out, 0x02014B50);
        Put16(out, 20);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, e.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put32(out, e.size);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, e.attributes);
        Put32(out, offsets[i]);
        out += e.name;
    }
    // Measured before the end record is appended, so it covers the directory records alone.
    const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(m_entries.size()));
    Put16(out, static_cast<uint32_t>(m_entries.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

bool RefWriter::Write(const std::string& path) const
{
    std::string bytes = Build();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test lets a failed final flush show up in the stream state.
    f.close();
    return static_cast<bool>(f);
}

int PackFolder(const std::string& folder, const std::string& archivePath, RefWriter::Method method,
               const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return -1;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (ec)
        return -1;
    // Directory iteration order is unspecified; sorting fixes the order of the entries.
    std::sort(files.begin(), files.end());
    RefWriter writer;
    for (const fs::path& p : files)
    {
        std::ifstream in(p, std::ios::binary);
        if (!in)
            return -1;
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With the prefix "data/", the file a/b.nif below the folder becomes data\a\b.nif; slashes
        // in the prefix are turned as well.
        std::string name = prefix + fs::relative(p, folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        writer.AddFile(name, contents, method);
    }
    return writer.Write(archivePath) ? static_cast<int>(files.size()) : -1;
}

} // namespace datagen
