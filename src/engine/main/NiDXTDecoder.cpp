/*
 * Expands block-compressed images into RGBA32, one 4x4 block at a time. Decompress picks the alpha
 * and colour routines from the source format, then walks the faces and levels and calls
 * DecodeBlock with a destination, while a shared cursor steps through the source bytes. In the
 * formats with alpha, 8 alpha bytes precede the 8 colour bytes, so the alpha routine has to run
 * first; each routine moves the cursor past what it read. A caller that drives DecodeBlock itself
 * must set format, cursor and pitch beforehand.
 */
#include "engine/main/NiDXTDecoder.h"
#include "platform/os/ByteOrder.h"

#include <cstring>

NiDXTDecoder::NiDXTDecoder() : m_eAlpha(ALPHA_NONE), m_eColor(COLOR_FOUR), m_pucCursor(nullptr), m_uiPitch(0)
{
    // Spreads each nibble over 0 to 255, low nibble first because it holds the earlier texel: byte
    // 0xF0 gives 0, then 255.
    for (unsigned int b = 0; b < 256; b++)
    {
        m_aaucNibbles[b][0] = static_cast<uint8_t>(static_cast<int>((b & 0xF) / 15.0 * 255.0));
        m_aaucNibbles[b][1] = static_cast<uint8_t>(static_cast<int>((b >> 4) / 15.0 * 255.0));
    }
}

bool NiDXTDecoder::SetFormat(NiPixelFormat::Format eFormat)
{
    switch (eFormat)
    {
    case NiPixelFormat::FORMAT_DXT1:
        m_eAlpha = ALPHA_NONE;
        m_eColor = COLOR_DXT1;
        return true;
    case NiPixelFormat::FORMAT_DXT3:
        m_eAlpha = ALPHA_EXPLICIT;
        m_eColor = COLOR_FOUR;
        return true;
    case NiPixelFormat::FORMAT_DXT5:
        m_eAlpha = ALPHA_INTERPOLATED;
        m_eColor = COLOR_FOUR;
        return true;
    default: return false;
    }
}

NiPixelData* NiDXTDecoder::Decompress(const NiPixelData* pkSrc)
{
    // SetFormat also leaves the routines chosen for the loops below, so it is more than a test
    // here.
    if (!pkSrc || !SetFormat(pkSrc->GetPixelFormat().GetFormat()) || !pkSrc->IsValid())
        return nullptr;
    NiPixelData* pkDest = new NiPixelData(pkSrc->GetWidth(0), pkSrc->GetHeight(0), NiPixelFormat::RGBA32,
                                          pkSrc->GetNumMipmapLevels(), pkSrc->GetNumFaces());
    if (!pkDest->IsValid() || pkDest->GetNumMipmapLevels() != pkSrc->GetNumMipmapLevels())
    {
        delete pkDest;
        return nullptr;
    }
    for (unsigned int f = 0; f < pkSrc->GetNumFaces(); f++)
    {
        for (unsigned int j = 0; j < pkSrc->GetNumMipmapLevels(); j++)
        {
            const unsigned int w = pkSrc->GetWidth(j), h = pkSrc->GetHeight(j);
            m_pucCursor = pkSrc->GetPixels(j, f);
            m_uiPitch = 4 * w;
            // A level 10 texels wide has n = 2 whole blocks and an edge block of which e = 2
            // columns are kept.
            const unsigned int n = w / 4, e = w % 4;
            uint8_t* puc = pkDest->GetPixels(j, f);
            for (unsigned int r = 0; r < h / 4; r++)
            {
                for (unsigned int i = 0; i < n; i++, puc += 16)
                    DecodeBlock(puc, 4, 4);
                if (e)
                {
                    DecodeBlock(puc, e, 4);
                    puc += 4 * e;
                }
                // puc has crossed one texel row while four were written, so three more pitches
                // reach the next row of blocks.
                puc += 3 * m_uiPitch;
            }
            if (const unsigned int k = h % 4)
            {
                for (unsigned int i = 0; i < n; i++, puc += 16)
                    DecodeBlock(puc, 4, k);
                if (e)
                    DecodeBlock(puc, e, k);
            }
        }
    }
    return pkDest;
}

void NiDXTDecoder::DecodeBlock(uint8_t* pucDest, unsigned int uiTexels, unsigned int uiRows)
{
    // The block is decoded whole and then clipped, so edge blocks never write outside the
    // destination level.
    uint8_t aucBlock[64];
    std::memset(aucBlock, 0, sizeof(aucBlock));
    if (m_eAlpha == ALPHA_EXPLICIT)
        DecodeExplicitAlpha(aucBlock);
    else if (m_eAlpha == ALPHA_INTERPOLATED)
        DecodeInterpolatedAlpha(aucBlock);
    DecodeColor(aucBlock, m_eColor == COLOR_DXT1);
    for (unsigned int y = 0; y < uiRows && y < 4; y++)
        std::memcpy(pucDest + size_t(y) * m_uiPitch, aucBlock + y * 16, 4 * (uiTexels < 4 ? uiTexels : 4));
}

void NiDXTDecoder::DecodeExplicitAlpha(uint8_t* pucBlock)
{
    for (unsigned int k = 0; k < 8; k++)
    {
        const uint8_t* puc = m_aaucNibbles[m_pucCursor[k]];
        pucBlock[(2 * k) * 4 + 3] = puc[0];
        pucBlock[(2 * k + 1) * 4 + 3] = puc[1];
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeInterpolatedAlpha(uint8_t* pucBlock)
{
    unsigned int a[8];
    a[0] = m_pucCursor[0];
    a[1] = m_pucCursor[1];
    // The order of the two end values selects the table. 200 and 60 give six steps between them,
    // the first (6 * 200 + 60) / 7 = 180; 50 and 100 give four steps, the first 60, plus fixed 0
    // and 255.
    if (a[0] > a[1])
    {
        for (unsigned int i = 2; i < 8; i++)
            a[i] = ((8 - i) * a[0] + (i - 1) * a[1]) / 7;
    }
    else
    {
        for (unsigned int i = 2; i < 6; i++)
            a[i] = ((6 - i) * a[0] + (i - 1) * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    for (unsigned int g = 0; g < 2; g++)
    {
        // Each group of 3 bytes holds eight 3-bit indices, which is two rows of texels.
        const uint8_t* puc = m_pucCursor + 2 + 3 * g;
        uint32_t uiBits = puc[0] | (uint32_t(puc[1]) << 8) | (uint32_t(puc[2]) << 16);
        for (unsigned int k = 0; k < 8; k++)
            pucBlock[(g * 8 + k) * 4 + 3] = static_cast<uint8_t>(a[(uiBits >> (3 * k)) & 7]);
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeColor(uint8_t* pucBlock, bool bDXT1)
{
    const unsigned int c0 = ReadLE16(m_pucCursor);
    const unsigned int c1 = ReadLE16(m_pucCursor + 2);
    unsigned int aauiColor[4][4];
    const unsigned int auiC[2] = {c0, c1};
    for (int i = 0; i < 2; i++)
    {
        aauiColor[i][0] = (auiC[i] >> 8) & 0xF8;
        aauiColor[i][1] = ((auiC[i] >> 5) & 0x3F) << 2;
        aauiColor[i][2] = (auiC[i] & 0x1F) << 3;
        aauiColor[i][3] = 255;
    }
    // DXT1 with c0 <= c1 has one middle colour and a transparent black-or-blended fourth entry;
    // otherwise two colours lie between the ends. Red 248 and 0 give 165 and 82.
    if (!bDXT1 || c0 > c1)
    {
        for (int ch = 0; ch < 3; ch++)
        {
            aauiColor[2][ch] = (2 * aauiColor[0][ch] + aauiColor[1][ch]) / 3;
            aauiColor[3][ch] = (aauiColor[0][ch] + 2 * aauiColor[1][ch]) / 3;
        }
        aauiColor[2][3] = aauiColor[3][3] = 255;
    }
    else
    {
        for (int ch = 0; ch < 3; ch++)
            aauiColor[2][ch] = aauiColor[3][ch] = (aauiColor[0][ch] + aauiColor[1][ch]) / 2;
        aauiColor[2][3] = 255;
        aauiColor[3][3] = 0;
    }
    // With three channels the alpha already written by the alpha routine survives.
    const unsigned int uiChannels = bDXT1 ? 4 : 3;
    for (unsigned int y = 0; y < 4; y++)
    {
        const uint8_t ucRow = m_pucCursor[4 + y];
        for (unsigned int x = 0; x < 4; x++)
        {
            const unsigned int uiIndex = (ucRow >> (2 * x)) & 3;
            for (unsigned int ch = 0; ch < uiChannels; ch++)
                pucBlock[(y * 4 + x) * 4 + ch] = static_cast<uint8_t>(aauiColor[uiIndex][ch]);
        }
    }
    m_pucCursor += 8;
}
