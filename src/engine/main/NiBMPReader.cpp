/*
 * Decodes a BMP in two stages: ReadHeader checks the header and stores size, bit depth, colour
 * count and data offset in members, and ReadFile uses them to read the colour table and the rows.
 * Four-bit images are widened to one byte per pixel, and 24 and 32 bit pixels are changed from
 * blue-first to red-first order. The stream is read strictly forward, so the header, table, gap
 * and rows must be consumed in that order.
 */
#include "engine/main/NiBMPReader.h"

#include <cstring>
#include <vector>

NiBMPReader::NiBMPReader()
    : m_uiWidth(0), m_uiHeight(0), m_uiBitCount(0), m_uiColorsUsed(0), m_uiDataOffset(0), m_bBottomUp(true)
{}

bool NiBMPReader::CanReadFile(const char* pcExtension) const
{
    static const char* const s_apcExt[] = {".bmp"};
    return MatchExtension(pcExtension, s_apcExt, 1);
}

bool NiBMPReader::ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight,
                             NiPixelFormat& kFormat, bool& bMipmap, unsigned int& uiFaces)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    kIst.SetEndianSwap(false);
    uint16_t usMagic = 0, usReserved = 0, usPlanes = 0, usBits = 0;
    uint32_t uiFileSize = 0, uiOffset = 0, uiInfoSize = 0, uiWidth0 = 0, uiHeight0 = 0, uiCompression = 0;
    uint32_t uiImageSize = 0, uiXRes = 0, uiYRes = 0, uiUsed = 0, uiImportant = 0;
    // The file begins with the letters BM, which read as a little-endian number give 0x4D42.
    if (!ReadU16(kIst, usMagic) || usMagic != 0x4D42)
        return false;
    if (!ReadU32(kIst, uiFileSize) || !ReadU16(kIst, usReserved) || !ReadU16(kIst, usReserved) ||
        !ReadU32(kIst, uiOffset) || !ReadU32(kIst, uiInfoSize) || uiInfoSize == 4 || !ReadU32(kIst, uiWidth0) ||
        !ReadU32(kIst, uiHeight0) || !ReadU16(kIst, usPlanes) || !ReadU16(kIst, usBits) ||
        !ReadU32(kIst, uiCompression) || !ReadU32(kIst, uiImageSize) || !ReadU32(kIst, uiXRes) ||
        !ReadU32(kIst, uiYRes) || !ReadU32(kIst, uiUsed) || !ReadU32(kIst, uiImportant))
        return false;
    switch (usBits)
    {
    // Both depths end up as one palette index per byte; m_uiBitCount still tells ReadFile how the
    // rows are packed.
    case 4:
    case 8: m_kFormat = NiPixelFormat::PAL8; break;
    case 24: m_kFormat = NiPixelFormat::RGB24; break;
    case 32: m_kFormat = NiPixelFormat::RGBA32; break;
    default: return false;
    }
    // Values 1 and 2 are the run-length encoded forms, which the row code cannot unpack.
    if (uiCompression == 1 || uiCompression == 2)
        return false;
    const int32_t iHeight = static_cast<int32_t>(uiHeight0);
    // A negative height marks an image stored top row first.
    m_bBottomUp = iHeight >= 0;
    // Widening to 64 bits before negating keeps the lowest 32-bit value from overflowing.
    const int64_t llHeight = iHeight < 0 ? -int64_t(iHeight) : int64_t(iHeight);
    if (uiWidth0 == 0 || uiWidth0 > 0xFFFF || llHeight == 0 || llHeight > 0xFFFF)
        return false;
    // Zero stands for a full table: 16 colours at 4 bits, 256 at 8 bits.
    if (uiUsed == 0 && usBits != 24 && usBits != 32)
        uiUsed = 1u << usBits;
    // A colour table holds at most the colours an index can name (4 bytes each).
    if (usBits <= 8 && uiUsed > 256)
        return false;
    // Only 24 and 32 bit images can still exceed this; it bounds the table skip to 262144 bytes.
    if (uiUsed > 0x10000)
        return false;
    m_uiWidth = uiWidth0;
    m_uiHeight = static_cast<unsigned int>(llHeight);
    m_uiBitCount = usBits;
    m_uiColorsUsed = uiUsed;
    m_uiDataOffset = uiOffset;
    return ReportOneFace(m_uiWidth, m_uiHeight, m_kFormat, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
}

NiPixelData* NiBMPReader::ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    unsigned int uiWidth = 0, uiHeight = 0;
    if (!ReadHeaderSize(kIst, uiWidth, uiHeight))
        return nullptr;
    if (!FitsOneFace(m_kFormat, uiWidth, uiHeight))
        return nullptr;

    // Entries past the stored colours are opaque black.
    NiPalette::PaletteEntry akEntries[256];
    if (m_kFormat.IsPalettized())
    {
        for (NiPalette::PaletteEntry& e : akEntries)
            e = {0, 0, 0, 255};
        for (unsigned int i = 0; i < m_uiColorsUsed; i++)
        {
            uint8_t auc[4] = {0, 0, 0, 0};
            kIst.Read(auc, 4);
            // The file stores blue, green, red and an unused byte. The header check limits the
            // count to 256, so the index stays inside akEntries.
            akEntries[i] = {auc[2], auc[1], auc[0], 255};
        }
    }
    else
    {
        Skip(kIst, m_uiColorsUsed * 4);
    }
    // The headers read so far take 54 bytes. With 256 colours and an offset of 1100, the gap is
    // 1100 - 1024 - 54 = 22. Signed arithmetic makes a smaller offset negative, so nothing is
    // skipped.
    const int64_t llGap = int64_t(m_uiDataOffset) - int64_t(m_uiColorsUsed) * 4 - 54;
    if (llGap > 0)
        Skip(kIst, static_cast<unsigned int>(llGap));

    // The rows are read before the image is made: a size the header declares but the file does
    // not hold is refused without making it.
    const unsigned int w = m_uiWidth, h = m_uiHeight, uiStride = m_kFormat.GetBitsPerPixel() / 8;
    const size_t uiDestRow = size_t(w) * uiStride;
    // File rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes padded to 16
    // at 24 bits, and 3 padded to 4 at 4 bits.
    const size_t uiFileRow = m_uiBitCount == 4 ? ((w + 1) / 2 + 3) & ~size_t(3) : (uiDestRow + 3) & ~size_t(3);
    std::vector<uint8_t> kFile;
    if (!ReadPieces(kIst, kFile, uint64_t(uiFileRow) * h))
        return nullptr;

    NiPixelData* pkDest = PrepareDest(pkOptDest, uiWidth, uiHeight, m_kFormat);
    if (!pkDest)
        return nullptr;
    if (m_kFormat.IsPalettized())
        pkDest->SetPalette(new NiPalette(false, 256, akEntries));
    uint8_t* pucPixels = pkDest->GetPixels(0, 0);
    for (unsigned int y = 0; y < h; y++)
    {
        // The destination has its top row first, so with h = 4 the first row of a bottom-up file
        // goes to row 3.
        uint8_t* pucDest = pucPixels + size_t(m_bBottomUp ? h - 1 - y : y) * uiDestRow;
        const uint8_t* pucRow = kFile.data() + size_t(y) * uiFileRow;
        if (m_uiBitCount == 4)
        {
            // The high half of each byte is the left pixel.
            for (unsigned int x = 0; x < w; x++)
                pucDest[x] = (x & 1) ? (pucRow[x / 2] & 0xF) : (pucRow[x / 2] >> 4);
        }
        else
        {
            std::memcpy(pucDest, pucRow, uiDestRow);
        }
    }
    // Swapping the first and third bytes leaves green, and the fourth byte at 32 bits, as stored.
    if (m_uiBitCount == 24 || m_uiBitCount == 32)
    {
        const size_t uiPixels = size_t(w) * h;
        for (size_t i = 0; i < uiPixels; i++)
            std::swap(pucPixels[i * uiStride], pucPixels[i * uiStride + 2]);
    }
    pkDest->MarkAsChanged();
    return pkDest;
}
