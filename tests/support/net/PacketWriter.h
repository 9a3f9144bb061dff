#pragma once
// Writes server packets by hand, field by field from their layouts, for handler tests: a
// packet id, then little-endian fields; Finish puts the whole length at offset 2 for the
// variable packets.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class PacketWriter
{
public:
    explicit PacketWriter(uint16_t id, bool variable = false) : m_variable(variable)
    {
        U16(id);
        if (variable)
            U16(0);
    }
    PacketWriter& U8(uint32_t v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    PacketWriter& U16(uint32_t v)
    {
        U8(v);
        return U8(v >> 8);
    }
    PacketWriter& U32(uint32_t v)
    {
        U16(v);
        return U16(v >> 16);
    }
    PacketWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    PacketWriter& F32(float f)
    {
        uint32_t bits;
        memcpy(&bits, &f, sizeof(bits));
        return U32(bits);
    }
    PacketWriter& Id64(uint64_t id)
    {
        U32(static_cast<uint32_t>(id));
        return U32(static_cast<uint32_t>(id >> 32));
    }
    PacketWriter& Vec3(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    // A text in a field of n bytes: cut to the field, zero-filled, no terminator when it fills
    // the field (the unterminated case the client must bound).
    PacketWriter& Text(const std::string& text, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    // A zero-terminated text of its own length (a variable tail).
    PacketWriter& CString(const std::string& text)
    {
        for (char c : text)
            U8(static_cast<uint8_t>(c));
        return U8(0);
    }
    PacketWriter& Zeros(uint32_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    PacketWriter& Bytes(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t> Finish() const
    {
        std::vector<uint8_t> p = m_bytes;
        if (m_variable && p.size() >= 4)
        {
            p[2] = static_cast<uint8_t>(p.size());
            p[3] = static_cast<uint8_t>(p.size() >> 8);
        }
        return p;
    }

private:
    bool m_variable;
    std::vector<uint8_t> m_bytes;
};
