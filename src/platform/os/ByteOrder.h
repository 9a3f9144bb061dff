#pragma once
// Little-endian field readers and writers over unaligned bytes. Every file and packet parser
// reads and writes its fields through these, one field at a time, whatever the host's order.
#include <cstdint>
#include <cstring>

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
    const uint32_t bits = ReadLE32(pv);
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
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
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    WriteLE32(pv, bits);
}
