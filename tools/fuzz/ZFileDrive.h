#pragma once
// Shared by the ZFile fuzzer and its corpus replay: one input is an image and a sequence of
// reads, skips and seeks. The memory-mode file (the image served from an archive) must follow
// the position rules exactly (never before the first byte, skips clamped at the end,
// absolute seeks past the end reading nothing) and read what the disk-mode file reads at
// the same position.
//
// Input: byte 0 = image length L (the image is the next L bytes, cut to what is there); the
// rest are operations of 3 bytes: kind, then a little-endian 16-bit signed value.
#include "client/render/ZFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace zfilefuzz
{
struct Input
{
    std::string image;
    const uint8_t* ops = nullptr;
    size_t opBytes = 0;
};

inline Input Split(const uint8_t* data, size_t size)
{
    Input in;
    if (size == 0)
        return in;
    size_t length = data[0];
    if (length > size - 1)
        length = size - 1;
    in.image.assign(reinterpret_cast<const char*>(data + 1), length);
    in.ops = data + 1 + length;
    in.opBytes = size - 1 - length;
    return in;
}

// Null when the two files behaved as they must, else what went wrong.
inline const char* Drive(ZFile& memory, ZFile& disk, const Input& in)
{
    if (!memory.IsMemoryMode() || disk.IsMemoryMode() || !memory.IsGood() || !disk.IsGood())
        return "files not opened in their modes";
    const int64_t size = static_cast<int64_t>(in.image.size());
    if (memory.GetFileSize() != in.image.size() || disk.GetFileSize() != in.image.size())
        return "size differs";
    int64_t model = 0;
    for (size_t at = 0; at + 3 <= in.opBytes; at += 3)
    {
        const uint8_t kind = in.ops[at] % 4;
        const int value = static_cast<int16_t>(in.ops[at + 1] | (in.ops[at + 2] << 8));
        if (kind == 0)
        {
            const unsigned int want = static_cast<unsigned int>(value) & 0x1FF;
            char a[512];
            char b[512];
            const unsigned int got = memory.Read(a, want);
            const int64_t left = model < size ? size - model : 0;
            if (got != static_cast<unsigned int>(want < left ? want : left))
                return "memory read count";
            if (got && std::memcmp(a, in.image.data() + model, got) != 0)
                return "memory read bytes";
            if (model <= size && disk.GetPosition() == static_cast<unsigned int>(model))
            {
                if (disk.Read(b, want) != got || std::memcmp(a, b, got) != 0)
                    return "disk read differs";
            }
            model += got;
        }
        else if (kind == 1 || kind == 3)
        {
            // A skip, or a seek from the current position (the same rule).
            if (kind == 1)
                memory.Skip(value);
            else
                memory.Seek(value, NiFile::ms_iSeekCur);
            if (model + value >= 0)
                model = size - model >= value ? model + value : size;
        }
        else
        {
            memory.Seek(value, NiFile::ms_iSeekSet);
            if (value >= 0)
                model = value;
        }
        if (memory.GetPosition() != static_cast<unsigned int>(model))
            return "memory position";
        if (disk.GetPosition() != static_cast<unsigned int>(model))
            disk.Seek(static_cast<int>(model), NiFile::ms_iSeekSet);
    }
    return nullptr;
}
} // namespace zfilefuzz
