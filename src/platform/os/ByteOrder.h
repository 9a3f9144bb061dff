#pragma once
// Little-endian field readers and writers over unaligned bytes. Every file and packet parser
// reads and writes its fields through these, one field at a time, whatever the host's order;
// ByteCursor reads a run of them within the bytes there are.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline uint16_t ReadLE16(const void* pv)
{
    const uint8_t* p = static_cast<const uint8_t*>(pv);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadLE32(const void* pv)
{
    const uint8_t* p = static_cast<const uint8_t*>(pv);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline int16_t ReadLEI16(const void* pv)
{
    return static_cast<int16_t>(ReadLE16(pv));
}

inline int32_t ReadLEI32(const void* pv)
{
    return static_cast<int32_t>(ReadLE32(pv));
}

inline float ReadLEF32(const void* pv)
{
    return std::bit_cast<float>(ReadLE32(pv));
}

inline void WriteLE16(void* pv, uint32_t v)
{
    uint8_t* p = static_cast<uint8_t*>(pv);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteLE32(void* pv, uint32_t v)
{
    uint8_t* p = static_cast<uint8_t*>(pv);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void WriteLEF32(void* pv, float f)
{
    WriteLE32(pv, std::bit_cast<uint32_t>(f));
}

// Little-endian reads over a run of bytes, each checked against the bytes left: a read past the
// end fails, reads nothing and leaves the cursor where it was.
class ByteCursor
{
public:
    ByteCursor(const uint8_t* data, size_t size, size_t at = 0)
        : m_data(data), m_size(size), m_at(at <= size ? at : size)
    {}
    explicit ByteCursor(const std::vector<uint8_t>& bytes, size_t at = 0) : ByteCursor(bytes.data(), bytes.size(), at)
    {}

    size_t Left() const { return m_size - m_at; }
    size_t At() const { return m_at; }
    bool AtEnd() const { return m_at >= m_size; }
    const uint8_t* Here() const { return m_data + m_at; }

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
        if (n)
            std::memcpy(out, Here(), n);
        m_at += n;
        return true;
    }
    bool U8(uint8_t& v)
    {
        if (Left() < 1)
            return false;
        v = m_data[m_at++];
        return true;
    }
    bool U16(uint16_t& v) { return Field(v, ReadLE16); }
    bool I16(int16_t& v) { return Field(v, ReadLEI16); }
    bool U32(uint32_t& v) { return Field(v, ReadLE32); }
    bool I32(int32_t& v) { return Field(v, ReadLEI32); }
    bool F32(float& v) { return Field(v, ReadLEF32); }
    // A count of records of recordBytes each, taken only when the bytes left hold that many.
    bool Count(uint32_t& count, size_t recordBytes)
    {
        if (Left() < 4)
            return false;
        const uint32_t n = ReadLE32(Here());
        if (recordBytes && (Left() - 4) / recordBytes < n)
            return false;
        m_at += 4;
        count = n;
        return true;
    }

private:
    template <class T, class R>
    bool Field(T& v, R read)
    {
        if (Left() < sizeof(T))
            return false;
        v = read(Here());
        m_at += sizeof(T);
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};
