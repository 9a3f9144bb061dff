/*
 * Decodes SGI images into 8-bit RGB or RGBA pixels. ReadHeader checks the fixed header and stores
 * the layout in members; ReadFile works from those members, loads the rest of the data, and only
 * then prepares the destination. The file holds one plane per channel with the bottom row first,
 * so decoding interleaves the planes and flips the rows. A last pass spreads grey images over the
 * colour channels. Both entry points hold the reader's lock, because the layout members are shared
 * state.
 */
#include "engine/main/NiSGIReader.h"

#include <cstring>
#include <vector>

NiSGIReader::NiSGIReader() : m_uiWidth(0), m_uiHeight(0), m_uiChannels(0), m_uiBytesPerChannel(0), m_bRLE(false)
{}

bool NiSGIReader::CanReadFile(const char* pcExtension) const
{
    static const char* const s_apcExt[] = {".sgi", ".rgb", ".rgba", ".int", ".inta"};
    return MatchExtension(pcExtension, s_apcExt, 5);
}

bool NiSGIReader::ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight,
                             NiPixelFormat& kFormat, bool& bMipmap, unsigned int& uiFaces)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    kIst.SetEndianSwap(true);
    uint16_t usMagic = 0;
    if (!ReadU16(kIst, usMagic, true) || usMagic != 474)
        return false;
    uint8_t ucStorage = 0, ucBPC = 0;
    uint16_t usDim = 0, usW = 0, usH = 0, usC = 0;
    uint32_t uiMin = 0, uiMax = 0, uiColorMap = 0;
    // Together with the magic these fields and skips take 2 + 2 + 8 + 8 + 84 + 4 + 404 = 512
    // bytes, which leaves the stream at the scanline tables or the verbatim pixels. The 512 in
    // ReadFile's base offset depends on this.
    if (!ReadU8(kIst, ucStorage) || !ReadU8(kIst, ucBPC) || !ReadU16(kIst, usDim, true) || !ReadU16(kIst, usW, true) ||
        !ReadU16(kIst, usH, true) || !ReadU16(kIst, usC, true) || !ReadU32(kIst, uiMin, true) ||
        !ReadU32(kIst, uiMax, true) || !Skip(kIst, 84) || !ReadU32(kIst, uiColorMap, true) || !Skip(kIst, 404))
        return false;
    // The limit of four channels also keeps the per-channel writes of ReadFile inside one pixel. A
    // refused header leaves the members as they were.
    if (ucStorage > 1 || usC == 0 || usC > 4 || (ucBPC != 1 && ucBPC != 2) || usW == 0 || usH == 0)
        return false;
    m_bRLE = ucStorage == 1;
    m_uiBytesPerChannel = ucBPC;
    m_uiWidth = usW;
    m_uiHeight = usH;
    m_uiChannels = usC;
    // Two channels are grey with alpha, so they need the four-channel format just as RGBA does;
    // one and three channels have no alpha.
    m_kFormat = (usC == 2 || usC == 4) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    return ReportOneFace(usW, usH, m_kFormat, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
}

NiPixelData* NiSGIReader::ReadFile(NiBinaryStream& kIst, NiPixelData* pkOptDest)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    unsigned int uiWidth = 0, uiHeight = 0;
    if (!ReadHeaderSize(kIst, uiWidth, uiHeight))
        return nullptr;

    const unsigned int w = m_uiWidth, h = m_uiHeight, c = m_uiChannels, bpc = m_uiBytesPerChannel;
    // One table entry exists per scanline and channel, so 3 channels of 100 rows give 300 entries.
    const uint64_t ullTable = uint64_t(c) * h;
    if (!FitsOneFace(m_kFormat, w, h))
        return nullptr;
    // The file's data is read before the image is made: a size the header declares but the file
    // does not hold is refused without making it.
    std::vector<uint8_t> kData;
    std::vector<uint32_t> kStart, kLength;
    if (m_bRLE)
    {
        // All start offsets come first, then all lengths. The lengths serve only the size check;
        // decoding ends a scanline by row width, a zero count or the end of the data.
        kStart.resize(ullTable);
        kLength.resize(ullTable);
        for (uint32_t& ui : kStart)
            if (!ReadU32(kIst, ui, true))
                return nullptr;
        uint64_t ullSum = 0;
        for (uint32_t& ui : kLength)
        {
            if (!ReadU32(kIst, ui, true))
                return nullptr;
            ullSum += ui;
        }
        // Packed data of a scanline is at most two bytes per value plus its counts, and at least
        // a count and a value for every 127 values: lengths outside that, or fewer packed bytes
        // than the lengths give, are a size the file does not hold.
        const uint64_t ullLeast = ullTable * ((uint64_t(w) + 126) / 127) * 2 * bpc;
        // For one scanline of 200 one-byte values the accepted total runs from 4 bytes (two runs)
        // to 402. ReadPieces stands last so that nothing is loaded for a total outside the range.
        if (ullSum > ullTable * (uint64_t(w) * bpc * 2 + 2) || ullSum < ullLeast || !ReadPieces(kIst, kData, ullSum))
            return nullptr;
    }
    else if (!ReadPieces(kIst, kData, uint64_t(bpc) * w * h * c))
    {
        return nullptr;
    }
    NiPixelData* pkDest = PrepareDest(pkOptDest, uiWidth, uiHeight, m_kFormat);
    if (!pkDest)
        return nullptr;

    const unsigned int uiStride = pkDest->GetPixelStride();
    uint8_t* pucPixels = pkDest->GetPixels(0, 0);
    // Scanlines that are skipped or cut short below keep these zeros instead of stale memory.
    std::memset(pucPixels, 0, pkDest->GetSizeInBytes(0));
    // Start offsets count from the beginning of the file, while kData begins after the header and
    // two tables of 4-byte entries. With 300 entries the base is 2912, so a start of 3000 is index
    // 88 in kData.
    const uint64_t ullBase = 512 + 8 * ullTable;
    for (unsigned int ch = 0; ch < c; ch++)
    {
        for (unsigned int y = 0; y < h; y++)
        {
            // File row 0 is the bottom one: with 100 rows it lands in destination row 99. Adding
            // ch picks the channel's byte within the pixel.
            uint8_t* pucDest = pucPixels + (size_t(h - 1 - y) * w) * uiStride + ch;
            if (!m_bRLE)
            {
                // Planes follow each other, each h rows long. Of a two-byte value only the first,
                // high byte is kept, so 0x12 0x34 becomes 0x12.
                const uint8_t* puc = kData.data() + ((uint64_t(ch) * h + y) * w) * bpc;
                for (unsigned int x = 0; x < w; x++, puc += bpc, pucDest += uiStride)
                    *pucDest = puc[0];
                continue;
            }
            const uint64_t ullStart = kStart[y + uint64_t(ch) * h];
            if (ullStart < ullBase || ullStart - ullBase >= kData.size())
                continue; // a run offset outside the packed data: the scanline stays empty
            const uint8_t* puc = kData.data() + (ullStart - ullBase);
            const uint8_t* pucEnd = kData.data() + kData.size();
            unsigned int x = 0;
            while (x < w && puc + bpc <= pucEnd)
            {
                // A count is as wide as a value, with its meaning in the low byte, which comes
                // last. Bit 7 marks literal values and the low seven bits give the number: 0x83
                // copies three values, 0x05 repeats the next value five times, and zero ends the
                // scanline.
                const unsigned int n = puc[bpc - 1] & 0xFFu;
                puc += bpc;
                const unsigned int uiCount = n & 0x7F;
                if (uiCount == 0)
                    break;
                if (n & 0x80)
                {
                    // A count may promise more than the row or the data holds, so both limits are
                    // tested for each value.
                    for (unsigned int i = 0; i < uiCount && x < w && puc + bpc <= pucEnd; i++, x++, puc += bpc)
                    {
                        *pucDest = puc[0];
                        pucDest += uiStride;
                    }
                }
                else
                {
                    if (puc + bpc > pucEnd)
                        break;
                    const uint8_t ucValue = puc[0];
                    puc += bpc;
                    for (unsigned int i = 0; i < uiCount && x < w; i++, x++)
                    {
                        *pucDest = ucValue;
                        pucDest += uiStride;
                    }
                }
            }
        }
    }

    const size_t uiPixels = size_t(w) * h;
    for (size_t i = 0; i < uiPixels; i++)
    {
        // With two channels the alpha sits in byte 1 and must move to byte 3 before grey
        // overwrites it: 10, 200, 0, 0 becomes 10, 10, 10, 200.
        uint8_t* puc = pucPixels + i * uiStride;
        if (c == 2)
            puc[3] = puc[1];
        if (c <= 2)
            puc[1] = puc[2] = puc[0];
    }
    pkDest->MarkAsChanged();
    return pkDest;
}
