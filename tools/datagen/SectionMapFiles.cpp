// Writers of "Mdi" and "Mvc" files, little-endian field by field.
#include "datagen/SectionMapFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace datagen
{

namespace
{

// Shifting the value instead of copying its memory keeps the lowest byte first on a host of either
// byte order: 0x00000102 goes out as 02 01 00 00.
void SmfPut32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SmfPutFloat(std::vector<uint8_t>& out, float f)
{
    // The bit pattern is copied unchanged, so 1.0f becomes 0x3F800000 and is stored as 00 00 80
    // 3F.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    SmfPut32(out, u);
}

void SmfPutFloats(std::vector<uint8_t>& out, const float* f, int n)
{
    for (int i = 0; i < n; ++i)
        SmfPutFloat(out, f[i]);
}

// A length byte and then the characters, with no terminator. A text of 200 bytes is cut to its
// first 127, and the length byte says 127 to match.
void SmfPutText(std::vector<uint8_t>& out, const std::string& text)
{
    const size_t n = std::min<size_t>(text.size(), 127);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(n));
}

// A NUL-terminated text in a 128-byte field.
void SmfPutField(std::vector<uint8_t>& out, const std::string& text)
{
    // The 128 zeros are added before the copy, and at most 127 bytes are copied over them, so the
    // last byte stays zero even for a text that is cut.
    const size_t at = out.size();
    out.resize(at + 128, 0);
    std::memcpy(&out[at], text.data(), std::min<size_t>(text.size(), 127));
}

bool SmfBit(const SModelInstanceInfo& r, int bit)
{
    return (r.bft >> bit) & 1u;
}

// The size depends on the four texts: 60 bytes when they are empty, plus their characters. Both
// flag bytes are stored whole here, while the fixed record spreads the bits of bft over separate
// fields.
void SmfVariableRecord(std::vector<uint8_t>& out, const SModelInstanceInfo& r)
{
    SmfPutText(out, r.name);
    SmfPutText(out, r.resName);
    SmfPutText(out, r.relativeDir);
    SmfPutText(out, r.textureChangeInfoFile);
    SmfPutFloats(out, r.pos, 3);
    SmfPutFloats(out, r.rot, 4);
    SmfPutFloat(out, r.scale);
    SmfPutFloats(out, r.niBoundDeltaPos, 3);
    SmfPutFloat(out, r.niBoundRadius);
    SmfPut32(out, static_cast<uint32_t>(r.inTheLightmapShadow));
    out.push_back(r.cullingType);
    out.push_back(r.water);
    out.push_back(r.bft);
    out.push_back(r.bft2);
}

void SmfFixedRecord(std::vector<uint8_t>& out, const SModelInstanceInfo& r, int32_t minor)
{
    // Bytes per record, indexed by minor version 0 to 7. The part common to them takes 568, so
    // these leave tails of 4 to 20 bytes.
    static const uint32_t kSizes[] = {572, 576, 580, 588, 580, 580, 580, 584};
    const size_t at = out.size();
    SmfPutField(out, r.name);
    SmfPutField(out, r.resName);
    SmfPutField(out, r.relativeDir);
    SmfPutFloats(out, r.pos, 3);
    SmfPutFloats(out, r.rot, 4);
    SmfPutFloat(out, r.scale);
    SmfPutFloats(out, r.niBoundDeltaPos, 3);
    SmfPutFloat(out, r.niBoundRadius);
    SmfPut32(out, SmfBit(r, 0) ? 1u : 0u); // a uint8 flag and padding from 1.4 on: the same bytes
    out.push_back(r.cullingType);
    out.insert(out.end(), 3, 0);
    SmfPutField(out, r.textureChangeInfoFile);
    // Zero-fills the tail, so bytes that a version does not set below stay 0. The pointer is taken
    // only after this resize, which may move the buffer, and nothing is appended while it is in
    // use.
    out.resize(at + kSizes[minor], 0);
    uint8_t* tail = &out[at + 568];
    auto put32 = [](uint8_t* p, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Up to minor 3 each flag takes a full 32-bit word. Minor 3 fills five of them, 568 + 20 =
    // 588.
    if (minor <= 3)
    {
        put32(tail, SmfBit(r, 1));
        if (minor >= 1)
            put32(tail + 4, SmfBit(r, 2));
        if (minor >= 2)
            put32(tail + 8, SmfBit(r, 3));
        if (minor == 3)
        {
            put32(tail + 12, SmfBit(r, 4));
            put32(tail + 16, static_cast<uint32_t>(r.inTheLightmapShadow));
        }
        return;
    }
    // From minor 4 on the flags are single bytes, with the shadow value as a 32-bit word between
    // them at offset 4.
    tail[0] = SmfBit(r, 1);
    tail[1] = SmfBit(r, 2);
    tail[2] = SmfBit(r, 3);
    tail[3] = SmfBit(r, 4);
    put32(tail + 4, static_cast<uint32_t>(r.inTheLightmapShadow));
    tail[8] = SmfBit(r, 5);
    if (minor >= 5)
        tail[9] = SmfBit(r, 6);
    // Minor 6 keeps only whether water is non-zero; minor 7 stores the byte itself, at offset 12.
    if (minor == 6)
        tail[10] = r.water != 0;
    if (minor == 7)
        tail[12] = r.water;
}

} // namespace

std::vector<uint8_t> MdiBytes(const SVersion& version, const std::vector<SModelInstanceInfo>& records)
{
    std::vector<uint8_t> out = {'M', 'd', 'i'};
    SmfPut32(out, static_cast<uint32_t>(version.major));
    SmfPut32(out, static_cast<uint32_t>(version.minor));
    SmfPut32(out, static_cast<uint32_t>(records.size()));
    const bool variable = version.major == 2 || (version.major == 1 && version.minor >= 8);
    // Becomes the index into the size table, so it is held to 0 to 7; the variable layout ignores
    // it.
    const int32_t minor = version.major == 1 && version.minor >= 1 && version.minor <= 7 ? version.minor : 0;
    for (const SModelInstanceInfo& r : records)
        variable ? SmfVariableRecord(out, r) : SmfFixedRecord(out, r, minor);
    return out;
}

std::vector<uint8_t> MvcBytes(const std::vector<SMvcModel>& models)
{
    std::vector<uint8_t> out = {'M', 'v', 'c'};
    SmfPut32(out, 1);
    SmfPut32(out, 0);
    SmfPut32(out, static_cast<uint32_t>(models.size()));
    for (const SMvcModel& m : models)
    {
        SmfPut32(out, static_cast<uint32_t>(m.key));
        SmfPut32(out, static_cast<uint32_t>(m.meshes.size()));
        for (const std::vector<float>& colors : m.meshes)
        {
            // Four floats make one colour. Leftover floats are dropped from count and data alike:
            // 10 floats give a count of 2 and 8 floats written.
            SmfPut32(out, static_cast<uint32_t>(colors.size() / 4));
            SmfPutFloats(out, colors.data(), static_cast<int>(colors.size() / 4 * 4));
        }
    }
    return out;
}

bool WriteSectionMapFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A failure to create the folders is not reported by itself; the file then cannot be opened,
    // the write does nothing and the result is false.
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace datagen
