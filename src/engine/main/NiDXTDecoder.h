#pragma once
// Integer decoder of DXT1, DXT3 and DXT5 blocks into red, green, blue, alpha texels.
#include "engine/main/NiPixelData.h"

#include <cstdint>

class NiDXTDecoder
{
public:
    NiDXTDecoder();

    // A new RGBA32 image of the same size, levels and faces; null for other source formats.
    NiPixelData* Decompress(const NiPixelData* pkSrc);

    // Decodes the block at the cursor and writes its first uiTexels texels of its first
    // uiRows rows, one destination row per pitch; the cursor moves past the whole block.
    void DecodeBlock(uint8_t* pucDest, unsigned int uiTexels, unsigned int uiRows);

    void SetCursor(const uint8_t* pucCursor) { m_pucCursor = pucCursor; }
    void SetPitch(unsigned int uiPitch) { m_uiPitch = uiPitch; }
    // Chooses the routines of a format; false for a format that is not block-compressed.
    bool SetFormat(NiPixelFormat::Format eFormat);
    const uint8_t* GetNibbleTable() const { return &m_aaucNibbles[0][0]; }

protected:
    enum AlphaRoutine
    {
        ALPHA_NONE,
        ALPHA_EXPLICIT,
        ALPHA_INTERPOLATED
    };
    enum ColorRoutine
    {
        COLOR_FOUR,
        COLOR_DXT1
    };

    void DecodeExplicitAlpha(uint8_t* pucBlock);
    void DecodeInterpolatedAlpha(uint8_t* pucBlock);
    void DecodeColor(uint8_t* pucBlock, bool bDXT1);

    AlphaRoutine m_eAlpha;
    ColorRoutine m_eColor;
    const uint8_t* m_pucCursor;
    unsigned int m_uiPitch;
    uint8_t m_aaucNibbles[256][2];
};
