#pragma once
// Packet fields beyond the plain little-endian ones: object ids and fixed-size texts.
#include "platform/os/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <string>

// An object id: two u32, low word first.
inline uint64_t ReadId64(const uint8_t* p)
{
    return uint64_t(ReadLE32(p)) | (uint64_t(ReadLE32(p + 4)) << 32);
}

// A zero-terminated text in a field of fieldSize bytes; a text without its terminator ends at
// the field's end.
inline std::string ReadText(const uint8_t* p, uint32_t fieldSize)
{
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, fieldSize));
}

inline void WriteId64(uint8_t* p, uint64_t id)
{
    WriteLE32(p, static_cast<uint32_t>(id));
    WriteLE32(p + 4, static_cast<uint32_t>(id >> 32));
}
