/*
 * Decodes TGA images, plain or run-length coded, into palettized, RGB or RGBA pixel data.
 * ReadHeader fills the member fields that the later steps depend on; ReadFile then reads the
 * colour map, decodes row by row through ReadRow and ConvertRow, and builds the image last. The
 * stream is read strictly forwards, so these steps must keep their order. Header fields, the
 * colour map, the row buffer and the run-length state are shared members, which is why ReadHeader
 * and ReadFile take the lock.
 */
#include "engine/main/NiTGAReader.h"

#include <cstring>
#include <vector>

NiTGAReader::NiTGAReader()
    : m_ucIDLength(0),
      m_ucColorMapType(0),
      m_ucImageType(0),
      m_usColorMapFirst(0),
      m_usColorMapLength(0),
      m_ucColorMapEntryBits(0),
      m_usXOrigin(0),
      m_usYOrigin(0),
      m_usWidth(0),
      m_usHeight(0),
      m_ucPixelDepth(0),
      m_ucDescriptor(0),
      m_uiBytesPerPixel(0),
      m_b32BitColors(false),
      m_bPalettized(false),
      m_bRLE(false),
      m_bBottomUp(false),
      m_pkColorMap(nullptr),
      m_uiColorMapCapacity(0),
      m_pucRow(nullptr),
      m_uiRowCapacity(0),
      m_uiRLECount(0),
      m_bRLERun(false),
      m_aucRLEValue{0, 0, 0, 0}
{}

NiTGAReader::~NiTGAReader()
{
    delete[] m_pkColorMap;
    delete[] m_pucRow;
}

bool NiTGAReader::CanReadFile(const char* pcExtension) const
{
    static const char* const s_apcExt[] = {".tga", ".targa"};
    return MatchExtension(pcExtension, s_apcExt, 2);
}

bool NiTGAReader::ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight,
                             NiPixelFormat& kFormat, bool& bMipmap, unsigned int& uiFaces)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    // TGA stores its 16-bit fields little-endian.
    kIst.SetEndianSwap(false);
    // The && chain reads the fields in file order and stops at the first failure. Skipping the ID
    // text last leaves the stream at the colour map, or at the pixels if there is none.
    bool bOk = ReadU8(kIst, m_ucIDLength) && ReadU8(kIst, m_ucColorMapType) && ReadU8(kIst, m_ucImageType) &&
               ReadU16(kIst, m_usColorMapFirst) && ReadU16(kIst, m_usColorMapLength) &&
               ReadU8(kIst, m_ucColorMapEntryBits) && ReadU16(kIst, m_usXOrigin) && ReadU16(kIst, m_usYOrigin) &&
               ReadU16(kIst, m_usWidth) && ReadU16(kIst, m_usHeight) && ReadU8(kIst, m_ucPixelDepth) &&
               ReadU8(kIst, m_ucDescriptor) && Skip(kIst, m_ucIDLength);
    if (!bOk || m_usWidth == 0 || m_usHeight == 0)
        return false;
    // Bit 5 of the descriptor set means the top row comes first; clear means the bottom row does.
    m_bBottomUp = (m_ucDescriptor & 0x20) == 0;

    // Types 1, 2 and 3 are colour-mapped, true-colour and greyscale; 9, 10 and 11 are the same
    // three with run-length coding.
    switch (m_ucImageType)
    {
    case 1:
        m_bPalettized = true;
        m_bRLE = false;
        break;
    case 2:
    case 3:
        m_bPalettized = false;
        m_bRLE = false;
        break;
    case 9:
        m_bPalettized = true;
        m_bRLE = true;
        break;
    case 10:
    case 11:
        m_bPalettized = false;
        m_bRLE = true;
        break;
    default: return false;
    }
    // For palettized images the alpha channel comes from the colour map entries, so their width
    // decides, not that of the index.
    m_b32BitColors = (m_bPalettized ? m_ucColorMapEntryBits : m_ucPixelDepth) == 32;

    switch (m_ucPixelDepth)
    {
    // Two pixels share a byte, so there is no whole byte count; ReadFile works out the row size
    // for this depth separately.
    case 4: m_uiBytesPerPixel = 0; break;
    case 8: m_uiBytesPerPixel = 1; break;
    case 15:
    case 16: m_uiBytesPerPixel = 2; break;
    case 24: m_uiBytesPerPixel = 3; break;
    case 32: m_uiBytesPerPixel = 4; break;
    default: return false;
    }
    // Colour-mapped images are read with 4- or 8-bit indices only: wider indices and direct
    // colours do not fit a palettized image. Packed 4-bit pixels have no run-length form.
    if (m_bPalettized && m_ucPixelDepth != 4 && m_ucPixelDepth != 8)
        return false;
    if (m_ucPixelDepth == 4 && (!m_bPalettized || m_bRLE))
        return false;

    if (m_bPalettized)
    {
        // An 8-bit image whose map has exactly 16 entries is also stored with 4-bit indices;
        // ConvertRow packs them.
        if (m_usColorMapLength == 16 || m_ucPixelDepth == 4)
            m_kFormat = m_b32BitColors ? NiPixelFormat::PALA4 : NiPixelFormat::PAL4;
        else
            m_kFormat = m_b32BitColors ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8;
    }
    else
    {
        // Greyscale and 15- or 16-bit pixels are widened to three bytes as well.
        m_kFormat = m_b32BitColors ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    }

    // Drops what an earlier image may have left of a packet, which ReadRow would otherwise
    // continue into this one.
    m_uiRLECount = 0;
    m_bRLERun = false;
    return ReportOneFace(m_usWidth, m_usHeight, m_kFormat, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
}

namespace
{
// Moves each 5-bit channel to the top of its byte and drops the top bit of b1. Green straddles
// both bytes: three bits from b0, two from b1. The low three bits stay 0, so 0x7FFF gives 248,
// 248, 248 rather than 255.
void ExpandA1R5G5B5(uint8_t b0, uint8_t b1, uint8_t* puc)
{
    puc[0] = static_cast<uint8_t>((b1 & 0x7C) << 1);
    puc[1] = static_cast<uint8_t>(((b0 >> 2) & 0x38) | (b1 << 6));
    puc[2] = static_cast<uint8_t>(b0 << 3);
}
} // namespace

// Also runs for images that are not palettized: a map they carry must still be read to reach the
// pixels.
bool NiTGAReader::ReadColorMap(NiBinaryStream& kIst)
{
    if (m_ucColorMapType == 0)
        return true;
    // The sum of first index and length must stay below 0x3FFF: 0 + 16382 passes, 0 + 16383 is
    // refused.
    if (unsigned(m_usColorMapFirst) + m_usColorMapLength >= 0x3FFF)
        return false;
    // The buffer grows but does not shrink, and is reused for later images.
    if (m_uiColorMapCapacity < m_usColorMapLength)
    {
        delete[] m_pkColorMap;
        m_pkColorMap = new NiPalette::PaletteEntry[m_usColorMapLength];
        m_uiColorMapCapacity = m_usColorMapLength;
    }
    // Clears entries left from an earlier image, since some entry widths below store nothing.
    if (m_usColorMapLength)
        std::memset(m_pkColorMap, 0, sizeof(NiPalette::PaletteEntry) * m_usColorMapLength);
    // Rounds up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
    const unsigned int uiEntryBytes = (m_ucColorMapEntryBits + 7u) / 8u;
    for (unsigned int i = 0; i < m_usColorMapLength; i++)
    {
        uint8_t auc[4] = {0, 0, 0, 0};
        // Too wide for auc; the bytes are passed over to keep the stream in step and the entry
        // stays zero.
        if (uiEntryBytes > 4)
        {
            if (!Skip(kIst, uiEntryBytes))
                return false;
            continue;
        }
        if (kIst.Read(auc, uiEntryBytes) != uiEntryBytes)
            return false;
        NiPalette::PaletteEntry& e = m_pkColorMap[i];
        uint8_t aucRGB[3];
        switch (m_ucColorMapEntryBits)
        {
        case 8: e = {auc[0], auc[0], auc[0], 255}; break;
        case 15:
        case 16:
            ExpandA1R5G5B5(auc[0], auc[1], aucRGB);
            e = {aucRGB[0], aucRGB[1], aucRGB[2], 255};
            break;
        // The file holds blue, green, red; the palette entry takes red first.
        case 24: e = {auc[2], auc[1], auc[0], 255}; break;
        case 32: e = {auc[2], auc[1], auc[0], auc[3]}; break;
        default: break;
        }
    }
    return true;
}

// Fills one row of source pixels. A packet may run past the end of a row, so its remaining count
// and value live in members: with width 4, a run of 6 fills this row and leaves 2 pixels for the
// next call.
bool NiTGAReader::ReadRow(NiBinaryStream& kIst, uint8_t* pucRow, unsigned int uiRowBytes)
{
    if (!m_bRLE)
        return kIst.Read(pucRow, uiRowBytes) == uiRowBytes;
    const unsigned int uiBPP = m_uiBytesPerPixel;
    unsigned int uiPixels = m_usWidth;
    while (uiPixels)
    {
        if (m_uiRLECount == 0)
        {
            uint8_t ucHeader = 0;
            if (!ReadU8(kIst, ucHeader))
                return false;
            // The top bit marks a run. 0x83 is a run of 131 - 127 = 4 pixels, 0x03 is 4 literal
            // pixels, so a packet has 1 to 128 pixels. A run's value is read once, here.
            m_bRLERun = ucHeader >= 0x80;
            m_uiRLECount = m_bRLERun ? ucHeader - 127u : ucHeader + 1u;
            if (m_bRLERun && kIst.Read(m_aucRLEValue, uiBPP) != uiBPP)
                return false;
        }
        // Limited to what the row still needs, so that the packet does not write past its end.
        unsigned int n = m_uiRLECount < uiPixels ? m_uiRLECount : uiPixels;
        if (m_bRLERun)
        {
            for (unsigned int i = 0; i < n; i++, pucRow += uiBPP)
                std::memcpy(pucRow, m_aucRLEValue, uiBPP);
        }
        else
        {
            if (kIst.Read(pucRow, n * uiBPP) != n * uiBPP)
                return false;
            pucRow += n * uiBPP;
        }
        m_uiRLECount -= n;
        uiPixels -= n;
    }
    return true;
}

void NiTGAReader::ConvertRow(const uint8_t* pucSrc, uint8_t* pucDest) const
{
    const unsigned int w = m_usWidth;
    // File indices count from the first map entry while the palette starts at 0, so the offset is
    // subtracted: with first 16 and 16 entries, 20 becomes 4.
    const unsigned int uiFirst = m_usColorMapFirst;
    const unsigned int uiEntries = m_usColorMapLength;
    if (m_bPalettized)
    {
        // Indices outside the colour map become index 0.
        auto Index = [&](unsigned int v) { return (v >= uiFirst && v - uiFirst < uiEntries) ? v - uiFirst : 0u; };
        if (m_ucPixelDepth == 4)
        {
            for (unsigned int i = 0; i < w / 2; i++)
            {
                // The high nibble is the left pixel, in the source and the result alike.
                unsigned int hi = Index(pucSrc[i] >> 4), lo = Index(pucSrc[i] & 0xF);
                pucDest[i] = static_cast<uint8_t>((hi << 4) | (lo & 0xF));
            }
        }
        else if (m_kFormat.GetBitsPerPixel() == 4)
        {
            for (unsigned int i = 0; i < w / 2; i++)
                pucDest[i] = static_cast<uint8_t>((Index(pucSrc[2 * i]) << 4) | (Index(pucSrc[2 * i + 1]) & 0xF));
        }
        else
        {
            for (unsigned int i = 0; i < w; i++)
                pucDest[i] = static_cast<uint8_t>(Index(pucSrc[i]));
        }
        return;
    }
    switch (m_ucPixelDepth)
    {
    case 8:
        for (unsigned int i = 0; i < w; i++, pucDest += 3)
            pucDest[0] = pucDest[1] = pucDest[2] = pucSrc[i];
        break;
    case 15:
    case 16:
        for (unsigned int i = 0; i < w; i++, pucDest += 3, pucSrc += 2)
            ExpandA1R5G5B5(pucSrc[0], pucSrc[1], pucDest);
        break;
    case 24:
        for (unsigned int i = 0; i < w; i++, pucDest += 3, pucSrc += 3)
        {
            pucDest[0] = pucSrc[2];
            pucDest[1] = pucSrc[1];
            pucDest[2] = pucSrc[0];
        }
        break;
    case 32:
        for (unsigned int i = 0; i < w; i++, pucDest += 4, pucSrc += 4)
        {
            pucDest[0] = pucSrc[2];
            pucDest[1] = pucSrc[1];
            pucDest[2] = pucSrc[0];
            pucDest[3] = pucSrc[3];
        }
        break;
    default: break;
    }
}

NiPixelData* NiTGAReader::ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    unsigned int uiWidth = 0, uiHeight = 0;
    if (!ReadHeaderSize(kIst, uiWidth, uiHeight))
        return nullptr;
    const unsigned int uiSrcRowBytes = m_ucPixelDepth == 4 ? uiWidth / 2 : uiWidth * m_uiBytesPerPixel;

    if (!ReadColorMap(kIst))
        return nullptr;
    // Indices without a colour map have nothing to refer to.
    if (m_bPalettized && (m_ucColorMapType == 0 || m_usColorMapLength == 0))
        return nullptr;

    if (!FitsOneFace(m_kFormat, uiWidth, uiHeight))
        return nullptr;

    if (m_uiRowCapacity < uiSrcRowBytes)
    {
        delete[] m_pucRow;
        m_pucRow = new uint8_t[uiSrcRowBytes];
        m_uiRowCapacity = uiSrcRowBytes;
    }
    const unsigned int uiDestRowBytes =
        m_kFormat.GetBitsPerPixel() == 4 ? uiWidth / 2 : uiWidth * (m_kFormat.GetBitsPerPixel() / 8);
    // The rows are decoded before the image is made, each once the file has held the one before:
    // a size the header declares but the file does not hold is refused without making it.
    std::vector<uint8_t> kRows;
    for (unsigned int y = 0; y < uiHeight; y++)
    {
        if (uiSrcRowBytes)
            std::memset(m_pucRow, 0, uiSrcRowBytes);
        // A short file ends here with pkOptDest not yet touched and no image to release.
        if (!ReadRow(kIst, m_pucRow, uiSrcRowBytes))
            return nullptr;
        // An offset is kept rather than a pointer, because resize may move the block.
        const size_t stAt = kRows.size();
        kRows.resize(stAt + uiDestRowBytes);
        ConvertRow(m_pucRow, kRows.data() + stAt);
    }

    NiPixelData* pkDest = PrepareDest(pkOptDest, uiWidth, uiHeight, m_kFormat);
    if (!pkDest)
        return nullptr;
    if (m_bPalettized)
        pkDest->SetPalette(new NiPalette(m_b32BitColors, m_usColorMapLength, m_pkColorMap));
    // Bottom-up files fill the image from its last row upwards.
    uint8_t* pucPixels = pkDest->GetPixels(0, 0);
    for (unsigned int y = 0; y < uiHeight && uiDestRowBytes; y++)
    {
        // kRows is in file order; with height 4 in a bottom-up file, row 0 goes to image row 3.
        const unsigned int uiRow = m_bBottomUp ? uiHeight - 1 - y : y;
        std::memcpy(pucPixels + size_t(uiRow) * uiDestRowBytes, kRows.data() + size_t(y) * uiDestRowBytes,
                    uiDestRowBytes);
    }
    // The pixels were written straight through the pointer, so the change is reported explicitly.
    pkDest->MarkAsChanged();
    return pkDest;
}
