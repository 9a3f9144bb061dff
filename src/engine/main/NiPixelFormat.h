/*
 * A value type that can be taken from the static constants, built from channel masks or filled by
 * LoadBinary. The bit queries derive their answers from the component order on each call, so
 * nothing cached has to be kept in step when a field changes. ChannelMasks is the exception: it is
 * a snapshot of one format and does not follow later changes.
 */
#pragma once
// Description of the layout of one pixel: format kind, bits per pixel and up to four
// components listed from the lowest bits of the pixel unit upwards.
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiStream;

class NiPixelFormat : public NiMemObject
{
public:
    // SaveBinary writes these numbers and ConvertFromOldFormat matches them in old streams, so
    // existing values must not change.
    enum Format
    {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
        FORMAT_PAL = 2,
        FORMAT_PALALPHA = 3,
        FORMAT_DXT1 = 4,
        FORMAT_DXT3 = 5,
        FORMAT_DXT5 = 6,
        FORMAT_BUMP = 8,
        FORMAT_BUMPLUMA = 9,
        FORMAT_RENDERER_SPECIFIC = 10,
        FORMAT_ONE_CHANNEL = 11,
        FORMAT_TWO_CHANNEL = 12,
        FORMAT_DEPTH_STENCIL = 15,
        FORMAT_UNKNOWN = 16
    };

    // Stored in streams as well. LoadBinary tests COMP_OFFSET_U to COMP_OFFSET_Q as one range, so
    // these four must stay consecutive.
    enum Component
    {
        COMP_RED = 0,
        COMP_GREEN = 1,
        COMP_BLUE = 2,
        COMP_ALPHA = 3,
        COMP_COMPRESSED = 4,
        COMP_OFFSET_U = 5,
        COMP_OFFSET_V = 6,
        COMP_OFFSET_W = 7,
        COMP_OFFSET_Q = 8,
        COMP_LUMA = 9,
        COMP_PADDING = 14,
        COMP_INTENSITY = 15,
        COMP_INDEX = 16,
        COMP_DEPTH = 17,
        COMP_STENCIL = 18,
        COMP_EMPTY = 19
    };

    enum Representation
    {
        REP_NORM_INT = 0,
        REP_HALF = 1,
        REP_FLOAT = 2,
        REP_INDEX = 3,
        REP_COMPRESSED = 4,
        REP_UNKNOWN = 5,
        REP_INT = 6
    };

    enum
    {
        // Fixed by the stream layout, which holds this many entries, and by the index mask in
        // GetComponent.
        NUM_COMPS = 4,
        FLAG_LITTLE_ENDIAN = 0x01
    };

    struct ComponentDesc
    {
        uint32_t m_eType;
        uint32_t m_eRep;
        // Width in bits; 0 for empty and compressed entries, which therefore do not move the
        // components after them.
        uint8_t m_ucBPC;
        bool m_bSigned;
    };

    // Masks, bit positions and widening shifts of red, green, blue and alpha.
    struct ChannelMasks
    {
        // Index 0 is red, 1 green, 2 blue and 3 alpha in all three arrays. A mask of 0 marks a
        // channel that is absent or reaches past bit 31.
        uint32_t m_auiMask[4];
        uint32_t m_auiShift[4];
        uint32_t m_auiWiden[4];
        explicit ChannelMasks(const NiPixelFormat& kFormat);
    };

    NiPixelFormat();
    // A format with up to four components (type, representation, bits, signed).
    NiPixelFormat(uint8_t ucFlags, uint8_t ucBPP, Format eFormat, int iNumComps, const ComponentDesc* pkComps);

    bool operator==(const NiPixelFormat& kOther) const;
    bool operator!=(const NiPixelFormat& kOther) const { return !(*this == kOther); }
    bool EqualsIgnoringByteOrder(const NiPixelFormat& kOther) const;

    Format GetFormat() const { return static_cast<Format>(m_eFormat); }
    void SetFormat(Format eFormat) { m_eFormat = eFormat; }
    uint8_t GetBitsPerPixel() const { return m_ucBitsPerPixel; }
    uint8_t GetFlags() const { return m_ucFlags; }
    // Replaces all flag bits at once, so passing 0 also clears FLAG_LITTLE_ENDIAN.
    void SetFlags(uint8_t ucFlags) { m_ucFlags = ucFlags; }
    // Whether any of the flag bits of the mask is set.
    bool GetFlag(uint8_t ucMask) const { return (m_ucFlags & ucMask) != 0; }
    bool GetLittleEndian() const { return GetFlag(FLAG_LITTLE_ENDIAN); }
    bool GetSRGB() const { return m_bSRGB; }
    void SetSRGB(bool bSRGB) { m_bSRGB = bSRGB; }
    int32_t GetRendererHint() const { return m_iRendererHint; }
    void SetRendererHint(int32_t iHint) { m_iRendererHint = iHint; }
    uint32_t GetTiling() const { return m_uiTiling; }
    uint32_t GetExtraData() const { return m_uiExtraData; }
    void SetExtraData(uint32_t uiExtraData) { m_uiExtraData = uiExtraData; }
    // The index wraps: 4 returns component 0 again instead of reading past the array.
    const ComponentDesc& GetComponent(unsigned int uiIndex) const { return m_akComponents[uiIndex & 3]; }

    // Test this before computing sizes from GetBitsPerPixel, which is 0 for the DXT constants.
    bool IsCompressed() const
    {
        return m_eFormat == FORMAT_DXT1 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
    }
    bool IsPalettized() const { return m_eFormat == FORMAT_PAL || m_eFormat == FORMAT_PALALPHA; }

    unsigned int GetBits(Component eComp) const;
    unsigned int GetShift(Component eComp) const;
    uint32_t GetMask(Component eComp) const;

    void LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream) const;

    static NiPixelFormat ConvertFromOldFormat(uint32_t uiFormat, uint8_t ucBPP, uint32_t uiRed, uint32_t uiGreen,
                                              uint32_t uiBlue, uint32_t uiAlpha);
    static NiPixelFormat CreateFromRGBAMasks(uint8_t ucBPP, uint32_t uiRed, uint32_t uiGreen, uint32_t uiBlue,
                                             uint32_t uiAlpha);

    static const NiPixelFormat PAL4;
    static const NiPixelFormat PALA4;
    static const NiPixelFormat PAL8;
    static const NiPixelFormat PALA8;
    static const NiPixelFormat RGBA32;
    static const NiPixelFormat RGB24;
    static const NiPixelFormat RGBA16;
    static const NiPixelFormat BGRA16;
    static const NiPixelFormat BUMP16;
    static const NiPixelFormat BUMPLUMA32;
    static const NiPixelFormat DXT1;
    static const NiPixelFormat DXT3;
    static const NiPixelFormat DXT5;
    static const NiPixelFormat RGBA128;
    static const NiPixelFormat RGBA64;
    static const NiPixelFormat RG64;
    static const NiPixelFormat RG32;
    static const NiPixelFormat R32;
    static const NiPixelFormat R16;
    static const NiPixelFormat RGBA128_BE;
    static const NiPixelFormat RGBA64_BE;
    static const NiPixelFormat I8;
    static const NiPixelFormat A8;
    static const NiPixelFormat BGR233;
    static const NiPixelFormat BGRA2338;
    static const NiPixelFormat BGRX5551;
    // A copy of BGRX5551, as BGRA5551 is of BGRA16 and UVLX32 of BUMPLUMA32; a comparison cannot
    // tell which name was used.
    static const NiPixelFormat XBGR1555;
    static const NiPixelFormat BGR565;
    static const NiPixelFormat BGRA5551;
    static const NiPixelFormat BGRA4444;
    static const NiPixelFormat BGRX4444;
    static const NiPixelFormat BGR24;
    static const NiPixelFormat BGRA32;
    static const NiPixelFormat ARGB32;
    static const NiPixelFormat BGRX32;
    static const NiPixelFormat RGBX32;
    static const NiPixelFormat RGBA1010102;
    static const NiPixelFormat BGRA1010102;
    static const NiPixelFormat GR32;
    static const NiPixelFormat BUMPLUMA16;
    static const NiPixelFormat PA16;
    static const NiPixelFormat L8;
    static const NiPixelFormat L16;
    static const NiPixelFormat LA16;
    static const NiPixelFormat LA8;
    static const NiPixelFormat UVWQ32;
    static const NiPixelFormat UV32;
    static const NiPixelFormat UVW32;
    static const NiPixelFormat UVLX32;
    static const NiPixelFormat NONE;

protected:
    // Writes uiBits on every path, so callers need not rely on its initial value.
    unsigned int GetBitsBefore(Component eComp, unsigned int& uiBits) const;

    uint8_t m_ucFlags;
    uint8_t m_ucBitsPerPixel;
    // Not compared by operator==; code that depends on it must check it separately.
    bool m_bSRGB;
    uint32_t m_eFormat;
    // Has no setter here: it stays 0 unless LoadBinary reads another value.
    uint32_t m_uiTiling;
    // -1 stands for no hint and matches any value in operator==.
    int32_t m_iRendererHint;
    // Saved and loaded, but ignored by both comparisons.
    uint32_t m_uiExtraData;
    // The order carries the layout, since each position is the sum of the widths before it.
    // Swapping two entries moves their bits and makes the format unequal to the old one.
    ComponentDesc m_akComponents[NUM_COMPS];
};
