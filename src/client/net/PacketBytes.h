#pragma once
// Little-endian field readers and writers over packet bytes (unaligned).
#include <cstdint>
#include <cstring>
#include <string>

inline uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

// An object id: two u32, low word first.
inline uint64_t ReadId64(const uint8_t* p)
{
    return uint64_t(ReadU32(p)) | (uint64_t(ReadU32(p + 4)) << 32);
}

// A zero-terminated text in a field of fieldSize bytes; a text without its terminator ends at
// the field's end.
inline std::string ReadText(const uint8_t* p, uint32_t fieldSize)
{
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, fieldSize));
}

inline void WriteU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void WriteF32(uint8_t* p, float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    WriteU32(p, bits);
}

inline void WriteId64(uint8_t* p, uint64_t id)
{
    WriteU32(p, static_cast<uint32_t>(id));
    WriteU32(p + 4, static_cast<uint32_t>(id >> 32));
}
