// Model-instance info files. The file is read whole through the engine's file layer (the
// archives or the disk) and parsed from memory: every count, length and record is checked
// against the bytes left, so a cut or damaged file keeps its whole records and no more. A file
// makes at most one debug-output line, naming the first problem and how many followed.
#include "client/streaming/ModelInstanceInfo.h"

#include "client/streaming/FileReport.h"

#include "client/util/Assert.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>

// The newest version the parser knows. Parse only reports a newer file and still reads it, through
// the fixed-record path, because just 2.0, 1.9 and 1.8 are taken as variable records.
const SVersion CModelInstanceInfos::ms_version = {2, 0};

namespace
{

// Three magic bytes, then major, minor and count as 4-byte integers at offsets 3, 7 and 11: 3 + 12
// = 15.
constexpr uint32_t MDI_HEADER_SIZE = 15;
// Twelve floats (48 bytes), one 4-byte integer and four single bytes: 48 + 4 + 4 = 56.
constexpr uint32_t MDI_FIXED_BLOCK = 56;
constexpr uint32_t MDI_MAX_TEXT = 127;
constexpr uint32_t MDI_OLD_TEXT_FIELD = 128;
// Larger files are not section-map data.
constexpr uint32_t MDI_MAX_FILE_SIZE = 64u << 20;

// Does no bounds check: the caller must have 4 * n readable bytes at p.
void MdiFloats(const uint8_t* p, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = ReadLEF32(p + 4 * i);
}

// A length-prefixed text of 2.0, 1.9 and 1.8: at most 127 bytes are kept, longer ones are
// reported and their rest skipped.
bool MdiReadText(ByteCursor& in, std::string& out, CFileReport& report)
{
    uint8_t length = 0;
    // The text must lie whole in the file before any of it is copied. On false, out is untouched
    // and the caller gives up the record.
    if (!in.Bytes(&length, 1) || in.Left() < length)
        return false;
    if (length > MDI_MAX_TEXT)
        report.Add("nameLen < 128 (length " + std::to_string(length) + ")");
    out.assign(reinterpret_cast<const char*>(in.Here()), std::min<uint32_t>(length, MDI_MAX_TEXT));
    // Skips the stored length, not the kept one. For a length of 200, 127 bytes are kept but 200
    // passed, so the next text starts at its own length byte.
    return in.Skip(length);
}

// A NUL-terminated field of the fixed-size records: up to its NUL, at most 127 bytes.
std::string MdiFixedText(const uint8_t* field)
{
    // The field need not hold a NUL: the limit stops the scan after 127 bytes, inside the 128 the
    // field occupies.
    size_t n = 0;
    while (n < MDI_MAX_TEXT && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

// Only reports. The out-of-range value stays in the record, so users of water must not assume it
// is below BG_MODEL_TYPE_LAST.
void MdiCheckWater(const SModelInstanceInfo& info, const char* expression, CFileReport& report)
{
    if (info.water >= BG_MODEL_TYPE_LAST)
        report.Add(std::string(expression) + " fileName(" + report.FileName() + ") water(" +
                   std::to_string(info.water) + ")");
}

// Records of 2.0, 1.9 and 1.8: four texts and the 56-byte block.
void MdiReadVariable(ByteCursor& in, uint32_t count, const SVersion& version, std::vector<SModelInstanceInfo>& out,
                     CFileReport& report)
{
    // Minor 0 can only mean 2.0 here, since Parse sends no other version with that minor to this
    // function.
    const char* waterCheck = version.minor == 0   ? "m_modelInstanceInfos[m].water < BG_MODEL_TYPE_LAST"
                             : version.minor == 9 ? "modelInstanceInfos_1_9[m].water < BG_MODEL_TYPE_LAST"
                                                  : "modelInstanceInfos_1_8[m].water < BG_MODEL_TYPE_LAST";
    // The count against the least a record takes (four empty texts and the block).
    const size_t most = in.Left() / (4 + MDI_FIXED_BLOCK);
    // Bounds the reserve below by the file's real size: 600 bytes left allow at most 600 / 60 = 10
    // records, whatever the count says. Records with longer texts can still run out earlier, which
    // the loop catches.
    if (count > most)
    {
        report.Add("count " + std::to_string(count) + " is more than the file holds");
        count = static_cast<uint32_t>(most);
    }
    out.reserve(count);
    for (uint32_t m = 0; m < count; ++m)
    {
        SModelInstanceInfo info;
        uint8_t block[MDI_FIXED_BLOCK];
        // The texts are stored in exactly this order, and the first failing read ends the chain. A
        // cut record is never pushed, and reading stops there because the start of a following
        // record depends on this one's lengths.
        if (!MdiReadText(in, info.name, report) || !MdiReadText(in, info.resName, report) ||
            !MdiReadText(in, info.relativeDir, report) || !MdiReadText(in, info.textureChangeInfoFile, report) ||
            !in.Bytes(block, sizeof block))
        {
            report.Add("record " + std::to_string(m) + " is cut");
            return;
        }
        // Offsets in the block: position 0, rotation 12, scale 28, bound offset 32, bound radius
        // 44, shadow value 48, then the four bytes 52 to 55.
        MdiFloats(block, info.pos, 3);
        MdiFloats(block + 12, info.rot, 4);
        info.scale = ReadLEF32(block + 28);
        MdiFloats(block + 32, info.niBoundDeltaPos, 3);
        info.niBoundRadius = ReadLEF32(block + 44);
        info.inTheLightmapShadow = ReadLEI32(block + 48);
        info.cullingType = block[52];
        info.water = block[53];
        info.bft = block[54];
        info.bft2 = block[55];
        MdiCheckWater(info, waterCheck, report);
        if (version.minor != 0)
        {
            // 1.9 and 1.8 always fade at the far plane; 1.8 knows no disableVertexColor.
            info.bft2 = 0;
            // Must follow the clearing of bft2, which would otherwise wipe the bit; bft2 ends as 1
            // for both old versions.
            info.SetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE, true);
            if (version.minor == 8)
                info.SetBit(SModelInstanceInfo::BIT_DISABLE_VERTEX_COLOR, false);
            if (info.water >= BG_MODEL_TYPE_LAST)
                report.Add("water < BG_MODEL_TYPE_LAST");
        }
        out.push_back(std::move(info));
    }
}

// Bytes per record, indexed by the minor version of 1.x. A minor outside 0 to 7 gets the 1.0 size,
// matching the fallback in MdiReadFixed.
uint32_t MdiOldRecordSize(int32_t minor)
{
    static const uint32_t kSizes[] = {572, 576, 580, 588, 580, 580, 580, 584};
    return minor >= 0 && minor <= 7 ? kSizes[minor] : kSizes[0];
}

// One fixed-size record of 1.0 to 1.7 in the 2.0 form.
SModelInstanceInfo MdiConvertOld(const uint8_t* r, int32_t minor, CFileReport& report)
{
    // The caller guarantees that r points at a whole record of MdiOldRecordSize(minor) bytes; no
    // offset below is checked again. Offsets up to 567 are common to all the versions, and the
    // layouts part after that.
    SModelInstanceInfo info;
    info.name = MdiFixedText(r);
    info.resName = MdiFixedText(r + 128);
    info.relativeDir = MdiFixedText(r + 256);
    MdiFloats(r + 384, info.pos, 3);
    MdiFloats(r + 396, info.rot, 4);
    info.scale = ReadLEF32(r + 412);
    MdiFloats(r + 416, info.niBoundDeltaPos, 3);
    info.niBoundRadius = ReadLEF32(r + 428);
    // The flag is a 4-byte integer up to 1.3 and a single byte from 1.4 on. The culling type stays
    // at 436 either way.
    const bool pick = minor <= 3 ? ReadLEI32(r + 432) != 0 : r[432] != 0;
    info.cullingType = r[436];
    info.textureChangeInfoFile = MdiFixedText(r + 440);

    // Values for what a layout does not store. A 1.0 record, for instance, has no fog flag and so
    // gets fog, and its reserved bit follows from culling type 0. Later layouts overwrite these
    // below.
    bool staticLighting = false, applyFog = true, updateController = false, reserved = info.cullingType == 0;
    bool silhouette = true, noPortalCulling = false;
    // Up to 1.5 the model type is derived from the culling type: 6 gives water 1, anything else 0.
    // Versions 1.6 and 1.7 replace it with their own byte.
    info.water = info.cullingType == CULLING_TYPE_WATER ? 1 : 0;
    // Up to 1.3 the flags are 4-byte integers, and each minor version appends to the one before,
    // so a field is read only from the version that added it.
    if (minor <= 3)
    {
        staticLighting = ReadLEI32(r + 568) != 0;
        if (minor >= 1)
            applyFog = ReadLEI32(r + 572) != 0;
        if (minor >= 2)
            updateController = ReadLEI32(r + 576) != 0;
        if (minor == 3)
        {
            reserved = ReadLEI32(r + 580) != 0;
            info.inTheLightmapShadow = ReadLEI32(r + 584);
        }
    }
    else
    {
        // From 1.4 the flags are packed as single bytes, with the shadow value between them at
        // 572.
        staticLighting = r[568] != 0;
        applyFog = r[569] != 0;
        updateController = r[570] != 0;
        reserved = r[571] != 0;
        info.inTheLightmapShadow = ReadLEI32(r + 572);
        silhouette = r[576] != 0;
        if (minor >= 5)
            noPortalCulling = r[577] != 0;
        // 1.6 stores a yes or no, 1.7 at another offset the type number itself, which is kept even
        // when it is out of range.
        if (minor == 6)
            info.water = r[578] != 0 ? 1 : 0;
        if (minor == 7)
        {
            info.water = r[580];
            if (info.water >= BG_MODEL_TYPE_LAST)
                report.Add("water < BG_MODEL_TYPE_LAST");
        }
    }
    // All eight bits of bft are written, so none depends on the record's initial value. A 1.0
    // record with culling type 1 and its stored flags zero gets fog (4) and silhouette (32), so
    // bft is 0x24.
    info.SetBit(SModelInstanceInfo::BIT_POLYGON_PICK, pick);
    info.SetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING, staticLighting);
    info.SetBit(SModelInstanceInfo::BIT_APPLY_FOG, applyFog);
    info.SetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER, updateController);
    info.SetBit(SModelInstanceInfo::BIT_RESERVED, reserved);
    info.SetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE, silhouette);
    info.SetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING, noPortalCulling);
    info.SetBit(SModelInstanceInfo::BIT_DISABLE_VERTEX_COLOR, false);
    info.SetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE, true);
    return info;
}

void MdiReadFixed(ByteCursor& in, uint32_t count, const SVersion& version, std::vector<SModelInstanceInfo>& out,
                  CFileReport& report)
{
    // 1.1 to 1.7 by their own layout; every other version (1.10 included) as 1.0.
    const int32_t minor = version.major == 1 && version.minor >= 1 && version.minor <= 7 ? version.minor : 0;
    const uint32_t size = MdiOldRecordSize(minor);
    // Rounds down, so a partial record at the end is left out: 1200 bytes of 1.0 records give 1200
    // / 572 = 2, and a count of 5 becomes 2.
    const size_t whole = in.Left() / size;
    if (count > whole)
    {
        report.Add("count " + std::to_string(count) + " is more than the " + std::to_string(whole) +
                   " whole records the file holds");
        count = static_cast<uint32_t>(whole);
    }
    out.reserve(count);
    for (uint32_t m = 0; m < count; ++m)
    {
        // The limit on count above guarantees size bytes at the cursor, which is why neither the
        // conversion nor the skip is checked.
        out.push_back(MdiConvertOld(in.Here(), minor, report));
        in.Skip(size);
    }
}

} // namespace

bool SModelInstanceInfo::GetBit(uint32_t bit) const
{
    if (bit > 7)
    {
        DebugTrace("SModelInstanceInfo::GetBit: bft <= 7 (%u)", bit);
        return false;
    }
    return (bft >> bit) & 1u;
}

// Only bit 0 has a meaning. Bits 1 to 7 are reported but still answered with their stored value;
// from 8 up the answer is false.
bool SModelInstanceInfo::GetBit2(uint32_t bit) const
{
    if (bit > 0)
    {
        DebugTrace("SModelInstanceInfo::GetBit2: bft2 <= 0 (%u)", bit);
        return bit <= 7 && ((bft2 >> bit) & 1u);
    }
    return bft2 & 1u;
}

void SModelInstanceInfo::SetBit(uint32_t bit, bool set)
{
    if (bit > 7)
    {
        DebugTrace("SModelInstanceInfo::SetBit: bft <= 7 (%u)", bit);
        return;
    }
    // The arithmetic runs in 32 bits, so the cast brings the result back to the byte. Clearing bit
    // 2 of 0x24 leaves 0x20.
    bft = static_cast<uint8_t>(set ? bft | (1u << bit) : bft & ~(1u << bit));
}

// Accepts bits 1 to 7 without a report, although GetBit2 reports reading them.
void SModelInstanceInfo::SetBit2(uint32_t bit, bool set)
{
    if (bit > 7)
    {
        DebugTrace("SModelInstanceInfo::SetBit2: bft2 <= 7 (%u)", bit);
        return;
    }
    bft2 = static_cast<uint8_t>(set ? bft2 | (1u << bit) : bft2 & ~(1u << bit));
}

const SModelInstanceInfo& CModelInstanceInfos::GetModelInstanceInfo(uint32_t index) const
{
    // Static, so the reference handed out for a bad index stays valid. A reference into the list
    // lasts only until the list is next changed, as by Parse.
    static const SModelInstanceInfo kNone;
    if (index >= m_modelInstanceInfos.size())
    {
        DebugTrace("CModelInstanceInfos::GetModelInstanceInfo: index %u of %zu", index, m_modelInstanceInfos.size());
        return kNone;
    }
    return m_modelInstanceInfos[index];
}

void CModelInstanceInfos::Load(const char* fileName)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be read leaves the present list as it was.
    if (!fileName || !ReadWorldFile(fileName, MDI_MAX_FILE_SIZE, bytes))
    {
        CFileReport report("Mdi", fileName);
        report.Add("the file cannot be opened");
        return;
    }
    Parse(bytes, fileName);
}

void CModelInstanceInfos::Parse(const std::vector<uint8_t>& bytes, const char* fileName)
{
    CFileReport report("Mdi", fileName);
    if (bytes.size() < MDI_HEADER_SIZE || std::memcmp(bytes.data(), "Mdi", 3) != 0)
    {
        // The size is tested before the compare, so fewer than 3 bytes count as a wrong magic. A
        // 10-byte file starting with "Mdi" is a cut header.
        report.Add(bytes.size() < 3 || std::memcmp(bytes.data(), "Mdi", 3) != 0 ? "the magic is not \"Mdi\""
                                                                                : "the header is cut");
        return;
    }
    SVersion version{ReadLEI32(&bytes[3]), ReadLEI32(&bytes[7])};
    if (version > ms_version)
        report.Add("version <= CModelInstanceInfos::ms_version (" + std::to_string(version.major) + "." +
                   std::to_string(version.minor) + ")");
    // A negative count becomes a huge unsigned one (-1 gives 4294967295), which the readers then
    // cut down to what the file holds.
    const uint32_t count = static_cast<uint32_t>(ReadLEI32(&bytes[11]));
    // Cleared only once the header is accepted, and before the test for 0, so a valid file without
    // records empties the list.
    m_modelInstanceInfos.clear();
    if (count == 0)
        return;
    ByteCursor in(bytes, MDI_HEADER_SIZE);
    const bool variable = version.major == 2 && version.minor == 0
                              ? true
                              : version.major == 1 && (version.minor == 9 || version.minor == 8);
    if (variable)
    {
        MdiReadVariable(in, count, version, m_modelInstanceInfos, report);
        // Bytes left over after the records are a problem to report, but the records stay. Nothing
        // is said when no record was read.
        if (in.At() != bytes.size() && !m_modelInstanceInfos.empty())
            report.Add("file.GetFileSize() == readSize fileName(" + report.FileName() + ") fileSize(" +
                       std::to_string(bytes.size()) + "), readSize(" + std::to_string(in.At()) + ")");
        return;
    }
    MdiReadFixed(in, count, version, m_modelInstanceInfos, report);
}
