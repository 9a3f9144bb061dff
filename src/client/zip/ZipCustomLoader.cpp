/*
 * Opens ZIP archives, indexes their entries by normalised name and unpacks single entries into a
 * caller's buffer. Open checks the end record and walks the central directory, adding entries to
 * one map shared by all archives; a failure on the way takes the archive's entries out again.
 * Look-ups normalise the name in the same way, and Extract then reads through the entry's raw
 * pointer to its archive, from file or memory alike. Extractions share one read buffer, one
 * inflate stream and the archive's read position, so two of them on one loader must not overlap.
 */
#include "client/zip/ZipCustomLoader.h"
#include "platform/os/ByteOrder.h"

#include "client/util/Assert.h"
#include "platform/os/CodePage.h"
#include "platform/os/File.h"

#include <algorithm>
#include <cstring>

namespace zip
{
namespace
{
// The signatures are kept as bytes in file order and compared with memcmp, so the test does not
// depend on the machine's byte order.
const uint8_t kEndSignature[4] = {0x50, 0x4B, 0x05, 0x06};
const uint8_t kCentralSignature[4] = {0x50, 0x4B, 0x01, 0x02};
const uint8_t kLocalSignature[4] = {0x50, 0x4B, 0x03, 0x04};

// The directory bit within the external attributes of a central header.
constexpr uint32_t ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint16_t METHOD_STORED = 0;
constexpr uint16_t METHOD_DEFLATED = 8;

// "중복된파일 %s", "지원하지 않는 포맷 - 1 !!", "지원하지 않는 포맷 - 2 !!" in code page 949.
const char kDuplicateFile[] = "\xC1\xDF\xBA\xB9\xB5\xC8\xC6\xC4\xC0\xCF %s";
// A macro and not an array, so that the trace formats can join it to the literals beside it.
#define ZIP_UNSUPPORTED_FORMAT "\xC1\xF6\xBF\xF8\xC7\xCF\xC1\xF6 \xBE\xCA\xB4\xC2 \xC6\xF7\xB8\xCB - "

// The bare file name and extension of a stored path.
std::string BareName(const std::string& path)
{
    // Both kinds of slash separate: "ui/icons\a.dds" gives "a.dds", a path without a slash is kept
    // whole, and one that ends in a slash gives an empty name.
    size_t slash = path.find_last_of("/\\");
    std::string bare = slash == std::string::npos ? path : path.substr(slash + 1);
    if (bare.size() > 259)
        bare.resize(259);
    return bare;
}
} // namespace

uint16_t CZipEntry::GetMethod() const
{
    return ReadLE16(m_localHeader + 8);
}
// CRC and sizes are taken from the central header, because the ZIP format lets a local header
// leave them zero when they follow the data instead.
uint32_t CZipEntry::GetCrc32() const
{
    return ReadLE32(m_centralHeader + 16);
}
uint32_t CZipEntry::GetCompressedSize() const
{
    return ReadLE32(m_centralHeader + 20);
}
uint32_t CZipEntry::GetUncompressedSize() const
{
    return ReadLE32(m_centralHeader + 24);
}

CZipArchive::CZipArchive() : m_hFile(nullptr), m_fileSize(0), m_pImage(nullptr), m_imagePos(0), m_endRecord{}
{}

CZipArchive::~CZipArchive()
{
    Close();
}

bool CZipArchive::OpenFile(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS,
                           nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, while this class uses null for "not
    // open"; the handle is stored only after the test so that the two never mix.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_hFile = h;
    DWORD size = ::GetFileSize(h, nullptr);
    // A size that cannot be read is kept as 0, and Open then refuses the archive because it cannot
    // hold an end record.
    m_fileSize = size == INVALID_FILE_SIZE ? 0 : size;
    return true;
}

// Switches the archive from file to memory. The handle is closed only after the whole file has
// been read; on failure it stays open, rewound to the start, so the archive can still be used from
// the file.
bool CZipArchive::LoadIntoMemory()
{
    if (!m_hFile)
        return false;
    m_image.resize(m_fileSize);
    DWORD read = 0;
    if (!SeekFromStart(0) || !ReadFile(m_hFile, m_image.data(), m_fileSize, &read, nullptr) || read != m_fileSize)
    {
        m_image.clear();
        SeekFromStart(0);
        return false;
    }
    // From here on a set m_pImage sends the seeks and reads to the memory copy.
    m_pImage = m_image.data();
    m_imagePos = 0;
    CloseHandle(m_hFile);
    m_hFile = nullptr;
    return true;
}

void CZipArchive::Close()
{
    if (m_hFile)
    {
        CloseHandle(m_hFile);
        m_hFile = nullptr;
    }
    m_pImage = nullptr;
    m_image.clear();
    m_imagePos = 0;
}

bool CZipArchive::SeekFromStart(uint32_t offset)
{
    if (m_pImage)
    {
        // An offset equal to the size is accepted, and a read there returns 0 bytes. One beyond it
        // leaves the position at the end and reports false.
        m_imagePos = static_cast<int32_t>(std::min<uint32_t>(offset, m_fileSize));
        return offset <= m_fileSize;
    }
    KASSERT(m_hFile);
    if (!m_hFile)
        return false;
    // With a high word passed, SetFilePointer takes the low word as unsigned: 0x80000000 means 2
    // GB into the file, not a negative distance.
    LONG high = 0;
    DWORD r = SetFilePointer(m_hFile, static_cast<LONG>(offset), &high, FILE_BEGIN);
    return r != INVALID_SET_FILE_POINTER;
}

bool CZipArchive::SeekFromCurrent(int32_t distance)
{
    if (m_pImage)
    {
        // In memory the position is clamped and the call succeeds: -10 from position 4 ends at 0.
        int64_t pos = static_cast<int64_t>(m_imagePos) + distance;
        m_imagePos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, m_fileSize));
        return true;
    }
    KASSERT(m_hFile);
    if (!m_hFile)
        return false;
    // The high word extends the sign: -5 is 0xFFFFFFFB in the low word, and without -1 above it
    // would count as 4294967291.
    LONG high = distance < 0 ? -1 : 0;
    DWORD r = SetFilePointer(m_hFile, distance, &high, FILE_CURRENT);
    if (high == -1)
    {
        KASSERT(!"=======Distance is out of range===========");
        return false;
    }
    return r != INVALID_SET_FILE_POINTER;
}

// Returns the number of bytes delivered, which may be less than asked for; callers compare it with
// their request to notice a short read.
uint32_t CZipArchive::Read(void* buffer, uint32_t size)
{
    if (m_pImage)
    {
        // Both seeks clamp the position to the file size, so this cannot go below zero. At
        // position 90 of 100, a request for 20 copies 10.
        uint32_t left = m_fileSize - static_cast<uint32_t>(m_imagePos);
        uint32_t n = std::min(size, left);
        std::memcpy(buffer, m_pImage + m_imagePos, n);
        m_imagePos += static_cast<int32_t>(n);
        return n;
    }
    KASSERT(m_hFile);
    DWORD read = 0;
    if (!m_hFile || !ReadFile(m_hFile, buffer, size, &read, nullptr))
        return 0;
    return read;
}

CZipCustomLoader::CZipCustomLoader() : m_stream{}, m_readBuffer(new uint8_t[READ_BUFFER_SIZE])
{}

CZipCustomLoader::~CZipCustomLoader()
{
    if (m_bStreamReady)
        inflateEnd(&m_stream);
    // The entries point at their archives without owning them, so they go first.
    m_entries.clear();
    m_archives.clear();
}

std::string CZipCustomLoader::NormaliseName(const char* name)
{
    std::string key;
    NormaliseName(name, key);
    return key;
}

void CZipCustomLoader::NormaliseName(const char* name, std::string& key)
{
    key.assign(name ? name : "");
    for (size_t i = 0; i < key.size(); ++i)
    {
        char& c = key[i];
        // A trail byte can have the value of a capital letter: in 0x81 0x41 the second byte must
        // stay 0x41, since lowering it would name another character. A lead byte at the very end
        // has no partner to skip.
        if (OsIsCp949LeadByte(static_cast<unsigned char>(c)) && i + 1 < key.size())
            ++i; // the trail byte of a two-byte character is kept as it is
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
    }
}

void CZipCustomLoader::Notify(int result)
{
    switch (result)
    {
    case RESULT_OPEN_FAILED: OnOpenFailed(); break;
    case RESULT_NO_END_RECORD: OnNoEndRecord(); break;
    case RESULT_END_RECORD_FOUND: OnEndRecordFound(); break;
    case RESULT_BAD_CENTRAL_HEADER: OnBadCentralHeader(); break;
    case RESULT_BAD_LOCAL_HEADER: OnBadLocalHeader(); break;
    case RESULT_INFLATE_FAILED: OnInflateFailed(); break;
    case RESULT_EXTRA_FIELD_FOUND: OnExtraFieldFound(); break;
    case RESULT_ENTRY_NOT_FOUND: OnEntryNotFound(); break;
    default: break;
    }
}

// Open calls this for a refused archive, whose first entries may already be in the map when a
// later one proves bad; left there, they would point at a freed archive.
void CZipCustomLoader::DiscardEntriesOf(const CZipArchive* archive)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (it->second->m_pArchive == archive)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

bool CZipCustomLoader::Open(const char* path, bool loadIntoMemory)
{
    std::string archivePath = path ? path : "";
    auto archive = std::make_unique<CZipArchive>();
    int result;
    if (!archive->OpenFile(archivePath))
        result = RESULT_OPEN_FAILED;
    else
    {
        // A failed load into memory is reported, but the archive is then read from its file.
        if (loadIntoMemory && !archive->LoadIntoMemory())
            KASSERT_TEXT(false, archivePath.c_str());
        // The end record is expected in the very last bytes and is not searched for, so an archive
        // with a trailing comment after it is refused here.
        if (archive->GetSize() < static_cast<uint32_t>(CZipArchive::END_RECORD_SIZE) ||
            !archive->SeekFromStart(archive->GetSize() - CZipArchive::END_RECORD_SIZE) ||
            archive->Read(archive->GetEndRecordBuffer(), CZipArchive::END_RECORD_SIZE) !=
                static_cast<uint32_t>(CZipArchive::END_RECORD_SIZE) ||
            std::memcmp(archive->GetEndRecord(), kEndSignature, 4) != 0)
            result = RESULT_NO_END_RECORD;
        else
            result = ReadCentralDirectory(archive.get(), archivePath);
    }

    if (result == RESULT_OK)
    {
        m_archives[archivePath] = std::move(archive);
        return true;
    }
    // The entries go before the archive they point at, and the hook is called only once both are
    // gone.
    DiscardEntriesOf(archive.get());
    archive.reset();
    DebugTrace("zip: archive \"%s\" refused (result %d)", archivePath.c_str(), result);
    Notify(result);
    return false;
}

int CZipCustomLoader::ReadCentralDirectory(CZipArchive* archive, const std::string& path)
{
    const uint32_t fileSize = archive->GetSize();
    if (fileSize == 0)
        return RESULT_NO_END_RECORD;
    const uint8_t* end = archive->GetEndRecord();
    const uint32_t count = ReadLE16(end + 10);
    // Kept in 64 bits so the range checks cannot wrap: 0xFFFFFFF0 plus a 46-byte header would be
    // 30 in 32 bits and pass, but here it exceeds the limit.
    uint64_t pos = ReadLE32(end + 16);
    // Everything the directory points at must lie before the end record.
    const uint64_t limit = fileSize - CZipArchive::END_RECORD_SIZE;

    for (uint32_t i = 0; i < count; ++i)
    {
        auto entry = std::make_unique<CZipEntry>();
        entry->m_pArchive = archive;
        // Each round seeks by absolute offset, because reading the local header of the previous
        // entry has moved the archive's position.
        if (pos + CZipEntry::CENTRAL_HEADER_SIZE > limit || !archive->SeekFromStart(static_cast<uint32_t>(pos)) ||
            archive->Read(entry->m_centralHeader, CZipEntry::CENTRAL_HEADER_SIZE) != CZipEntry::CENTRAL_HEADER_SIZE)
        {
            DebugTrace("zip: \"%s\": central header %u lies outside the file", path.c_str(), i);
            return RESULT_BAD_CENTRAL_HEADER;
        }
        pos += CZipEntry::CENTRAL_HEADER_SIZE;
        const uint8_t* ch = entry->m_centralHeader;
        if (std::memcmp(ch, kCentralSignature, 4) != 0)
            return RESULT_BAD_CENTRAL_HEADER;
        // One entry with an extra field in its central header refuses the whole archive. The step
        // to the next header relies on this, as it adds only the name and comment lengths.
        if (ReadLE16(ch + 30) != 0)
            return RESULT_EXTRA_FIELD_FOUND;

        const uint16_t nameLength = ReadLE16(ch + 28);
        const uint16_t commentLength = ReadLE16(ch + 32);
        if (pos + nameLength + commentLength > limit)
        {
            DebugTrace("zip: \"%s\": name of entry %u runs past the directory", path.c_str(), i);
            return RESULT_BAD_CENTRAL_HEADER;
        }
        std::string name(nameLength, '\0');
        if (archive->Read(name.data(), nameLength) != nameLength)
            return RESULT_BAD_CENTRAL_HEADER;
        // Cut at the first zero byte, since look-ups come as C strings and could not match
        // anything after it. The directory position still advances by the full stored length.
        name.resize(std::strlen(name.c_str()));
        pos += nameLength + commentLength;

        const uint32_t localOffset = ReadLE32(ch + 42);
        // The local header is checked for directories and for entries skipped further down too, so
        // a bad one refuses the archive in those cases as well.
        if (static_cast<uint64_t>(localOffset) + CZipEntry::LOCAL_HEADER_SIZE > limit ||
            !archive->SeekFromStart(localOffset) ||
            archive->Read(entry->m_localHeader, CZipEntry::LOCAL_HEADER_SIZE) != CZipEntry::LOCAL_HEADER_SIZE ||
            std::memcmp(entry->m_localHeader, kLocalSignature, 4) != 0)
            return RESULT_BAD_LOCAL_HEADER;
        const uint16_t localNameLength = ReadLE16(entry->m_localHeader + 26);
        if (static_cast<uint64_t>(localOffset) + CZipEntry::LOCAL_HEADER_SIZE + localNameLength > limit)
            return RESULT_BAD_LOCAL_HEADER;
        std::string localName(localNameLength, '\0');
        if (archive->Read(localName.data(), localNameLength) != localNameLength)
            return RESULT_BAD_LOCAL_HEADER;
        localName.resize(std::strlen(localName.c_str()));
        entry->m_bareName = BareName(localName);
        entry->m_dataOffset = localOffset + CZipEntry::LOCAL_HEADER_SIZE + localNameLength;

        if (ReadLE32(ch + 38) & ATTRIBUTE_DIRECTORY)
            continue;
        // Checked at opening, so Extract can rely on the compressed data lying wholly before the
        // end record.
        if (static_cast<uint64_t>(entry->m_dataOffset) + entry->GetCompressedSize() > limit)
        {
            DebugTrace("zip: \"%s\": data of \"%s\" runs past the file", path.c_str(), name.c_str());
            return RESULT_BAD_LOCAL_HEADER;
        }
        // Too long a name costs only this entry; the rest of the directory is still read.
        if (name.size() > CZipEntry::MAX_NAME_SIZE)
        {
            DebugTrace("zip: \"%s\": entry name longer than %u bytes skipped", path.c_str(),
                       static_cast<unsigned>(CZipEntry::MAX_NAME_SIZE));
            continue;
        }
        entry->m_key = NormaliseName(name.c_str());
        // The entry already in the map stays, whether it came from this archive or from one opened
        // earlier, and the new one is dropped.
        if (m_entries.count(entry->m_key))
        {
            // Bad data, not a programming error: report it without a dialog.
            char text[512];
            std::snprintf(text, sizeof(text), kDuplicateFile, entry->m_key.c_str());
            DebugTrace("zip: \"%s\": %s", path.c_str(), text);
            continue;
        }
        // Copied out first, so the map's key does not depend on the entry that is moved in the
        // same call.
        std::string key = entry->m_key;
        m_entries.emplace(std::move(key), std::move(entry));
    }
    return RESULT_OK;
}

int32_t CZipCustomLoader::GetFileSize(const char* name)
{
    // Kept per thread: a look-up allocates nothing once a name this long has been asked for.
    static thread_local std::string key;
    NormaliseName(name, key);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
    {
        OnEntryNotFound();
        return 0;
    }
    // The caller gets 0 for a missing, an empty and an oversized entry alike; only the missing one
    // calls the hook.
    uint32_t size = it->second->GetUncompressedSize();
    // Sizes are reported as 32-bit signed counts; a larger entry cannot be served.
    return size > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(size);
}

bool CZipCustomLoader::GetFileImage(const char* name, void* buffer, int32_t bufferSize)
{
    static thread_local std::string key;
    NormaliseName(name, key);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
    {
        OnEntryNotFound();
        return false;
    }
    const CZipEntry& entry = *it->second;
    // The sign is tested before the cast, because -1 would turn into 4294967295 and pass as a huge
    // buffer. A buffer larger than the entry is fine, and the bytes beyond the entry stay
    // untouched.
    if (!buffer || bufferSize <= 0 || entry.GetUncompressedSize() > static_cast<uint32_t>(bufferSize))
        return false;
    // An empty entry counts as absent (its size reads as 0), so an older archive's copy is
    // served instead of an untouched buffer.
    if (entry.GetUncompressedSize() == 0)
        return false;
    return Extract(entry, static_cast<uint8_t*>(buffer), entry.GetUncompressedSize(), name);
}

// Unpacks one entry into exactly size bytes and accepts it only if the CRC matches. On failure the
// buffer may already hold part of the data, so its contents must not be used.
bool CZipCustomLoader::Extract(const CZipEntry& entry, uint8_t* out, uint32_t size, const char* name)
{
    const uint16_t method = entry.GetMethod();
    if (method != METHOD_STORED && method != METHOD_DEFLATED)
    {
        OnInflateFailed();
        DebugTrace("zip: \"%s\": " ZIP_UNSUPPORTED_FORMAT "2 !! (method %u)", name, method);
        return false;
    }
    // The inflate stream is kept between entries and only reset. Negative window bits select raw
    // deflate, since ZIP entries carry no zlib header. If the reset fails, the stream is given up
    // and set up anew below.
    if (method == METHOD_DEFLATED && m_bStreamReady && inflateReset2(&m_stream, -MAX_WBITS) != Z_OK)
    {
        inflateEnd(&m_stream);
        m_bStreamReady = false;
    }
    if (method == METHOD_DEFLATED)
    {
        if (!m_bStreamReady)
        {
            // The cleared allocator fields make zlib use its own default allocation.
            m_stream = z_stream{};
            m_stream.opaque = Z_NULL;
            m_bStreamReady = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
        }
        if (!m_bStreamReady)
        {
            inflateEnd(&m_stream);
            OnInflateFailed();
            DebugTrace("zip: \"%s\": " ZIP_UNSUPPORTED_FORMAT "1 !!", name);
            return false;
        }
    }
    else if (entry.GetCompressedSize() != size)
    {
        // Stored data is copied unchanged, so its compressed and uncompressed sizes must be equal.
        DebugTrace("zip: \"%s\": stored entry with mismatching sizes", name);
        OnInflateFailed();
        return false;
    }

    CZipArchive* archive = entry.m_pArchive;
    bool ok = archive->SeekFromStart(entry.m_dataOffset);
    uint32_t remaining = entry.GetCompressedSize();
    uint8_t* outPos = out;
    uint32_t room = size;
    const uint8_t* in = nullptr;
    uint32_t buffered = 0;
    bool paddingGiven = false;
    bool finished = false;

    // A full output buffer ends the loop even if inflate has not yet reported the end of the
    // stream; the CRC then decides whether the data is right.
    while (ok && !finished && (room > 0 || (size == 0 && remaining > 0)))
    {
        // New input is read only when the last is used up. If the buffer held 64 bytes, 150
        // compressed bytes would arrive as 64, 64 and 22.
        if (buffered == 0)
        {
            if (remaining > 0)
            {
                uint32_t chunk = std::min(remaining, READ_BUFFER_SIZE);
                if (archive->Read(m_readBuffer.get(), chunk) != chunk)
                {
                    ok = false;
                    break;
                }
                remaining -= chunk;
                in = m_readBuffer.get();
                buffered = chunk;
            }
            else if (method == METHOD_DEFLATED && !paddingGiven)
            {
                // Raw inflate may ask for one byte beyond the data to finish.
                m_readBuffer[0] = 0;
                in = m_readBuffer.get();
                buffered = 1;
                // Given once only: a deflated stream that wants still more fails at the next
                // refill instead of being fed for ever.
                paddingGiven = true;
            }
            else
            {
                ok = false;
                break;
            }
        }
        if (method == METHOD_STORED)
        {
            uint32_t n = std::min(room, buffered);
            std::memcpy(outPos, in, n);
            outPos += n;
            room -= n;
            in += n;
            buffered -= n;
            continue;
        }
        // Pointers and counts are handed over afresh each round. With 64 bytes buffered and 10
        // left in avail_in afterwards, 54 were consumed and the next round starts at the remaining
        // 10.
        m_stream.next_in = const_cast<Bytef*>(in);
        m_stream.avail_in = buffered;
        m_stream.next_out = outPos;
        m_stream.avail_out = room;
        int r = inflate(&m_stream, Z_SYNC_FLUSH);
        uint32_t consumed = buffered - m_stream.avail_in;
        in += consumed;
        buffered = m_stream.avail_in;
        outPos = m_stream.next_out;
        room = m_stream.avail_out;
        // Other results, including Z_BUF_ERROR when no progress is possible, end the loop as a
        // failure.
        if (r == Z_STREAM_END)
            finished = true;
        else if (r != Z_OK && r != Z_NEED_DICT)
            ok = false;
    }
    if (!ok)
    {
        OnInflateFailed();
        DebugTrace("zip: \"%s\": " ZIP_UNSUPPORTED_FORMAT "2 !!", name);
        return false;
    }
    // The stream ended early: an entry listed with 1000 bytes that yields 900 leaves a room of
    // 100.
    if (room != 0)
    {
        DebugTrace("zip: \"%s\": entry ended %u bytes short", name, room);
        OnInflateFailed();
        return false;
    }
    // Computed over the unpacked bytes, so it covers stored and deflated entries alike. A mismatch
    // is traced and returns false without calling a hook.
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, out, size));
    if (crc != entry.GetCrc32())
    {
        DebugTrace("zip: \"%s\": CRC-32 mismatch (stored %08x, read %08x)", name, entry.GetCrc32(), crc);
        return false;
    }
    return true;
}

} // namespace zip
