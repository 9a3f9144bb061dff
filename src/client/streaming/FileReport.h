#pragma once
// Problems of one world data file, written as one debug-output line when the file is done:
// "<kind> "<file>": <first problem> (and N more)". World data comes from outside: it is
// reported and the reader goes on with what is sound, never with a box.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CFileReport
{
public:
    CFileReport(const char* kind, const char* fileName);
    ~CFileReport();
    CFileReport(const CFileReport&) = delete;
    CFileReport& operator=(const CFileReport&) = delete;

    void Add(const std::string& text);
    const std::string& FileName() const { return m_fileName; }
    uint32_t Count() const { return m_count; }

private:
    const char* m_kind;
    std::string m_fileName;
    std::string m_first;
    uint32_t m_count = 0;
};

// A file name from world data that stays below its data folder: not empty, no drive, no
// leading separator and no ".." part.
bool IsDataRelativeName(const std::string& name);

// The whole file through the engine's file layer (the archives, else the disk); false when it
// cannot be opened or is larger than maxBytes.
bool ReadWorldFile(const char* fileName, uint32_t maxBytes, std::vector<uint8_t>& bytes);

// Little-endian reads over a file image; a read past the end fails and reads nothing.
class CWorldFileCursor
{
public:
    CWorldFileCursor(const std::vector<uint8_t>& bytes, size_t at) : m_bytes(bytes), m_at(at) {}
    size_t Left() const { return m_bytes.size() - m_at; }
    size_t At() const { return m_at; }
    const uint8_t* Here() const { return m_bytes.data() + m_at; }
    bool Skip(size_t n)
    {
        if (Left() < n)
            return false;
        m_at += n;
        return true;
    }
    bool Bytes(void* out, size_t n)
    {
        if (Left() < n)
            return false;
        std::memcpy(out, Here(), n);
        m_at += n;
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint8_t p[4];
        if (!Bytes(p, 4))
            return false;
        v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
            static_cast<uint32_t>(p[3]) << 24;
        return true;
    }
    bool Float(float& f)
    {
        uint32_t u = 0;
        if (!U32(u))
            return false;
        std::memcpy(&f, &u, 4);
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at;
};
