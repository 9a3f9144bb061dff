/*
 * Reads DDS images, flat or cube maps, into pixel data. ReadHeader checks the header and leaves
 * the size, level count, face count, file format and reported format in members; ReadFile starts
 * from those, reads all the pixels and then copies or converts them level by level. Formats picked
 * by code stay as they are, while masked RGB pixels come out as 24-bit or 32-bit. Both methods
 * hold the same lock, because the members are shared between calls.
 */
#include "engine/main/NiDDSReader.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The first character lands in the lowest byte, as it does in a little-endian read: DXT1 gives
// 0x31545844.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// Widens an n-bit value to 8 bits by repeating its bits.
uint8_t Replicate(uint32_t v, unsigned int n)
{
    if (n == 0)
        return 0;
    // A wider channel keeps its top 8 bits: a 10-bit 1023 becomes 255.
    if (n >= 8)
        return static_cast<uint8_t>(v >> (n - 8));
    const unsigned int w = 8 - n;
    uint32_t d = 0;
    unsigned int r = w;
    while (r >= n)
    {
        r -= n;
        d = (d | v) << n;
    }
    // A 5-bit value skips the loop: 16 gives 16 << 3 = 128 plus 16 >> 2 = 4, so 132, and 31 gives
    // 248 + 7 = 255.
    return static_cast<uint8_t>((v << w) | (d >> n) | (v >> (n - r)));
}

// Writes uiChannels bytes for the pixel p, in the order red, green, blue, alpha, whatever order
// the masks have.
void MaskToBytes(uint32_t p, const NiPixelFormat& kFormat, const NiPixelFormat::ChannelMasks& kMasks, uint8_t* puc,
                 unsigned int uiChannels)
{
    static const NiPixelFormat::Component s_aeComp[4] = {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                                         NiPixelFormat::COMP_BLUE, NiPixelFormat::COMP_ALPHA};
    for (unsigned int c = 0; c < uiChannels; c++)
    {
        const unsigned int uiBits = kFormat.GetBits(s_aeComp[c]);
        // A missing alpha becomes opaque, while a missing colour channel becomes 0 through
        // Replicate.
        if (c == 3 && uiBits == 0)
            puc[c] = 255;
        else
            puc[c] = Replicate((p & kMasks.m_auiMask[c]) >> kMasks.m_auiShift[c], uiBits);
    }
}
} // namespace

NiDDSReader::NiDDSReader() : m_uiHeight(0), m_uiWidth(0), m_uiMipmapLevels(0), m_uiFaces(0), m_uiBitCount(0)
{}

bool NiDDSReader::CanReadFile(const char* pcExtension) const
{
    // The last argument is the number of entries, so it has to grow with the list.
    static const char* const s_apcExt[] = {".dds"};
    return MatchExtension(pcExtension, s_apcExt, 1);
}

bool NiDDSReader::ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight,
                             NiPixelFormat& kFormat, bool& bMipmap, unsigned int& uiFaces)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    uint32_t uiMagic = 0;
    if (!ReadU32(kIst, uiMagic))
        return false;
    bool bBE = false;
    // The magic in reversed byte order marks a byte-swapped header, and bBE then goes with each
    // later header read.
    if (uiMagic == 0x44445320)
    {
        bBE = true;
        kIst.SetEndianSwap(true);
    }
    else if (uiMagic != 0x20534444)
        return false;
    else
        kIst.SetEndianSwap(false);

    uint32_t uiSize = 0, uiFlags = 0, uiHeight0 = 0, uiWidth0 = 0, uiPitch = 0, uiDepth = 0, uiMipCount = 0;
    // The size field has to be 124, and the flags must declare caps, height, width and pixel
    // format together: 1 + 2 + 4 + 0x1000.
    if (!ReadU32(kIst, uiSize, bBE) || uiSize != 124 || !ReadU32(kIst, uiFlags, bBE) || (uiFlags & 0x1007) != 0x1007)
        return false;
    if (!ReadU32(kIst, uiHeight0, bBE) || !ReadU32(kIst, uiWidth0, bBE) || !ReadU32(kIst, uiPitch, bBE) ||
        !ReadU32(kIst, uiDepth, bBE))
        return false;
    // Volume images are refused; a depth flag with a depth of 0 is let through.
    if ((uiFlags & 0x800000) && uiDepth != 0)
        return false;
    uint32_t uiPFSize = 0, uiPFFlags = 0, uiFourCC = 0;
    if (!ReadU32(kIst, uiMipCount, bBE) || !Skip(kIst, 44) || !ReadU32(kIst, uiPFSize, bBE) ||
        !ReadU32(kIst, uiPFFlags, bBE) || !ReadU32(kIst, uiFourCC, bBE))
        return false;
    // Zero would leave no pixels, and the upper limit keeps the size sums in ReadFile small enough
    // for 64 bits.
    if (uiWidth0 == 0 || uiHeight0 == 0 || uiWidth0 > 0xFFFF || uiHeight0 > 0xFFFF)
        return false;

    m_uiBitCount = 0;
    if (uiPFFlags & 4)
    {
        switch (uiFourCC)
        {
        case 111: m_kFileFormat = NiPixelFormat::R16; break;
        case 112: m_kFileFormat = NiPixelFormat::RG32; break;
        case 113: m_kFileFormat = NiPixelFormat::RGBA64; break;
        case 114: m_kFileFormat = NiPixelFormat::R32; break;
        case 115: m_kFileFormat = NiPixelFormat::RG64; break;
        case 116: m_kFileFormat = NiPixelFormat::RGBA128; break;
        case FourCC('D', 'X', 'T', '1'): m_kFileFormat = NiPixelFormat::DXT1; break;
        case FourCC('D', 'X', 'T', '3'): m_kFileFormat = NiPixelFormat::DXT3; break;
        case FourCC('D', 'X', 'T', '5'): m_kFileFormat = NiPixelFormat::DXT5; break;
        default: return false;
        }
        // Passes over the bit count and four masks, 5 * 4 bytes, so both branches leave the stream
        // at the caps field.
        if (!Skip(kIst, 20))
            return false;
        m_kReportedFormat = m_kFileFormat;
    }
    else
    {
        if (!(uiPFFlags & 0x40))
            return false;
        uint32_t uiBits = 0, r = 0, g = 0, b = 0, a = 0;
        if (!ReadU32(kIst, uiBits, bBE) || !ReadU32(kIst, r, bBE) || !ReadU32(kIst, g, bBE) || !ReadU32(kIst, b, bBE) ||
            !ReadU32(kIst, a, bBE))
            return false;
        // Without the alpha flag the mask field carries no meaning, so it must not count as a
        // channel or as an overlap.
        if (!(uiPFFlags & 1))
            a = 0;
        if (uiBits != 16 && uiBits != 24 && uiBits != 32)
            return false;
        // Each mask must be one run of bits inside the pixel, and no two may overlap.
        const uint64_t ullLimit = (uint64_t(1) << uiBits) - 1;
        uint32_t uiSeen = 0;
        for (uint32_t uiMask : {r, g, b, a})
        {
            // An absent channel is allowed, and __builtin_ctz is undefined for 0.
            if (uiMask == 0)
                continue;
            // Shifted down, a single run is one less than a power of two: 0xF800 becomes 0x1F, and
            // 0x1F & 0x20 is 0. 0x0A00 becomes 5, and 5 & 6 is 4, so it is refused.
            const uint32_t uiLow = uiMask >> __builtin_ctz(uiMask);
            if (uiMask > ullLimit || (uiLow & (uiLow + 1)) != 0 || (uiSeen & uiMask) != 0)
                return false;
            uiSeen |= uiMask;
        }
        m_uiBitCount = uiBits;
        m_kFileFormat = NiPixelFormat::CreateFromRGBAMasks(static_cast<uint8_t>(uiBits), r, g, b, a);
        // 16-bit pixels widen to 3 or 4 bytes depending on alpha; 32-bit ones are reported as
        // RGBA32 even when the file has no alpha mask.
        if (uiBits == 16)
            m_kReportedFormat =
                m_kFileFormat.GetMask(NiPixelFormat::COMP_ALPHA) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
        else
            m_kReportedFormat = uiBits == 24 ? NiPixelFormat::RGB24 : NiPixelFormat::RGBA32;
    }

    uint32_t uiCaps = 0, uiCaps2 = 0;
    // The skip completes the 124 bytes (28 + 44 + 32 + 20), so the stream then stands at the first
    // pixel.
    if (!ReadU32(kIst, uiCaps, bBE) || !ReadU32(kIst, uiCaps2, bBE) || !Skip(kIst, 12))
        return false;
    if (!(uiCaps & (0x8 | 0x1000 | 0x400000)))
        return false;
    if (uiCaps2 & 0x200000)
        return false;
    m_uiFaces = 1;
    if (uiCaps2 & 0x200)
    {
        // A cube map must have all six faces.
        if ((uiCaps2 & 0xFC00) != 0xFC00)
            return false;
        m_uiFaces = 6;
    }
    // Both caps bits are needed. A count of 0 still passes and is stored as 0, which ReadFile
    // turns into the full chain.
    bMipmap = (uiCaps & 0x8) && (uiCaps & 0x400000) && uiMipCount != 1;
    m_uiMipmapLevels = bMipmap ? uiMipCount : 1;
    // A chain holds at most 15 levels; a count of 0 asks for the full chain.
    if (m_uiMipmapLevels > NiPixelData::MAX_MIPMAP_LEVELS ||
        (m_uiMipmapLevels == 0 &&
         NiPixelData::ComputeMipmapLevels(uiWidth0, uiHeight0) > NiPixelData::MAX_MIPMAP_LEVELS))
        return false;

    m_uiWidth = uiWidth0;
    m_uiHeight = uiHeight0;
    uiWidth = uiWidth0;
    uiHeight = uiHeight0;
    kFormat = m_kReportedFormat;
    uiFaces = m_uiFaces;
    return true;
}

NiPixelData* NiDDSReader::ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    unsigned int uiWidth = 0, uiHeight = 0;
    if (!ReadHeaderSize(kIst, uiWidth, uiHeight))
        return nullptr;
    unsigned int uiLevels = m_uiMipmapLevels ? m_uiMipmapLevels : NiPixelData::ComputeMipmapLevels(uiWidth, uiHeight);

    // The pixels are read before the image is made: a file shorter than its header declares is
    // refused without making an image of the declared size, and a reused image keeps its pixels.
    uint64_t ullFace = 0, ullFileFace = 0;
    for (unsigned int j = 0; j < uiLevels; j++)
    {
        // Each side halves but stops at 1: 8 x 2 goes to 4 x 1, then 2 x 1, then 1 x 1.
        const unsigned int w = std::max(uiWidth >> j, 1u), h = std::max(uiHeight >> j, 1u);
        // Two sums are needed because a 16-bit pixel takes 2 bytes in the file but 3 or 4 in the
        // image.
        ullFace += NiPixelData::ComputeLevelSize(m_kReportedFormat, w, h);
        ullFileFace += NiPixelData::ComputeLevelSize(m_kFileFormat, w, h);
    }
    // Checked before the read, so an oversized image is refused without loading its pixels.
    if (ullFace > NiPixelData::MAX_FACE_SIZE)
        return nullptr;
    std::vector<uint8_t> kFile;
    if (!ReadPieces(kIst, kFile, ullFileFace * m_uiFaces))
    {
        OsLog(OsLogLevel::Warning,
              "DDS file of %u x %u pixels, %u levels and %u faces is short: its header declares %llu bytes of "
              "pixels, the file holds %zu; not read",
              uiWidth, uiHeight, uiLevels, m_uiFaces, static_cast<unsigned long long>(ullFileFace * m_uiFaces),
              kFile.size());
        return nullptr;
    }

    // Takes the reported format, not the file's, since the pixels are stored converted.
    NiPixelData* pkDest = PrepareDest(pkOptDest, uiWidth, uiHeight, m_kReportedFormat, uiLevels, m_uiFaces, true);
    if (!pkDest)
        return nullptr;

    const bool bStraight = m_kReportedFormat == m_kFileFormat;
    const NiPixelFormat::ChannelMasks kMasks(m_kFileFormat);
    const bool bAlphaOut = m_kReportedFormat == NiPixelFormat::RGBA32;
    const uint8_t* pucFile = kFile.data();
    // The file holds a face with its whole mipmap chain before the next face, so faces form the
    // outer loop. pucFile moves on by file bytes, which can differ from the size of the level
    // being written.
    for (unsigned int f = 0; f < pkDest->GetNumFaces(); f++)
    {
        for (unsigned int j = 0; j < pkDest->GetNumMipmapLevels(); j++)
        {
            uint8_t* pucLevel = pkDest->GetPixels(j, f);
            const size_t uiSize = pkDest->GetSizeInBytes(j);
            const size_t uiPixels = size_t(pkDest->GetWidth(j)) * pkDest->GetHeight(j);
            if (bStraight)
            {
                std::memcpy(pucLevel, pucFile, uiSize);
                pucFile += uiSize;
            }
            else if (m_uiBitCount == 16)
            {
                const unsigned int uiOut = bAlphaOut ? 4 : 3;
                for (size_t i = 0; i < uiPixels; i++)
                    MaskToBytes(ReadLE16(pucFile + 2 * i), m_kFileFormat, kMasks, pucLevel + i * uiOut, uiOut);
                pucFile += uiPixels * 2;
            }
            else if (m_uiBitCount == 24)
            {
                std::memcpy(pucLevel, pucFile, uiSize);
                pucFile += uiSize;
                // A red mask of 0xFF0000 puts blue in the first byte of a little-endian pixel, so
                // the outer bytes swap to give red, green, blue.
                if (m_kFileFormat != NiPixelFormat::RGB24 && kMasks.m_auiMask[0] == 0xFF0000)
                {
                    for (size_t i = 0; i < uiPixels; i++)
                        std::swap(pucLevel[3 * i], pucLevel[3 * i + 2]);
                }
            }
            else
            {
                // Going through the masks puts any channel order into RGBA and fills in 255 where
                // there is no alpha.
                for (size_t i = 0; i < uiPixels; i++)
                    MaskToBytes(ReadLE32(pucFile + 4 * i), m_kFileFormat, kMasks, pucLevel + 4 * i, 4);
                pucFile += uiPixels * 4;
            }
        }
    }
    // Marked only after all faces and levels are written.
    pkDest->MarkAsChanged();
    return pkDest;
}
