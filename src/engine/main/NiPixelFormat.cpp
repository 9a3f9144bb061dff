/*
 * Defines the predefined pixel formats and implements comparison, bit position queries, streaming
 * and conversion from channel masks. A component does not store its position: GetBitsBefore adds
 * up the widths of the components listed ahead of it, and GetBits, GetShift and GetMask work from
 * that sum, so the order of a component list is the layout. LoadBinary reads the fields one by one
 * or, for old streams, passes a set of masks to ConvertFromOldFormat, which picks one of the
 * constants. The constants must therefore be initialised before an old stream is loaded.
 */
#include "engine/main/NiPixelFormat.h"

#include "engine/main/NiStream.h"

#include <utility>

namespace
{
typedef NiPixelFormat PF;

PF::ComponentDesc C(uint32_t eType, uint32_t eRep, uint8_t ucBits, bool bSigned = false)
{
    return PF::ComponentDesc{eType, eRep, ucBits, bSigned};
}

// Takes the count from the list, so the two cannot disagree. The list's backing array lives only
// until the end of the calling expression, which is enough because the constructor copies the
// entries it keeps.
PF Make(uint8_t ucBPP, PF::Format eFormat, std::initializer_list<PF::ComponentDesc> kComps, uint8_t ucFlags = 1)
{
    return PF(ucFlags, ucBPP, eFormat, static_cast<int>(kComps.size()), kComps.begin());
}

const uint32_t N = PF::REP_NORM_INT;
const uint32_t H = PF::REP_HALF;
const uint32_t F = PF::REP_FLOAT;
const uint32_t X = PF::REP_UNKNOWN;
const uint32_t IX = PF::REP_INDEX;
} // namespace

// These constants are initialised in the order written, so one that copies another (XBGR1555,
// BGRA5551, UVLX32) must come after its source. Static initialisers in other source files cannot
// count on them being ready.
const NiPixelFormat NiPixelFormat::PAL4 = Make(4, FORMAT_PAL, {C(COMP_INDEX, IX, 4)});
const NiPixelFormat NiPixelFormat::PALA4 = Make(4, FORMAT_PALALPHA, {C(COMP_INDEX, IX, 4)});
const NiPixelFormat NiPixelFormat::PAL8 = Make(8, FORMAT_PAL, {C(COMP_INDEX, IX, 8)});
const NiPixelFormat NiPixelFormat::PALA8 = Make(8, FORMAT_PALALPHA, {C(COMP_INDEX, IX, 8)});
const NiPixelFormat NiPixelFormat::RGBA32 =
    Make(32, FORMAT_RGBA, {C(COMP_RED, N, 8), C(COMP_GREEN, N, 8), C(COMP_BLUE, N, 8), C(COMP_ALPHA, N, 8)});
const NiPixelFormat NiPixelFormat::RGB24 =
    Make(24, FORMAT_RGB, {C(COMP_RED, N, 8), C(COMP_GREEN, N, 8), C(COMP_BLUE, N, 8)});
// Widths 5, 5, 5 and 1 put red at bit 0, green at 5, blue at 10 and alpha at 15, which gives the
// masks 0x1F, 0x3E0, 0x7C00 and 0x8000 that ConvertFromOldFormat looks for.
const NiPixelFormat NiPixelFormat::RGBA16 =
    Make(16, FORMAT_RGBA, {C(COMP_RED, N, 5), C(COMP_GREEN, N, 5), C(COMP_BLUE, N, 5), C(COMP_ALPHA, N, 1)});
const NiPixelFormat NiPixelFormat::BGRA16 =
    Make(16, FORMAT_RGBA, {C(COMP_BLUE, N, 5), C(COMP_GREEN, N, 5), C(COMP_RED, N, 5), C(COMP_ALPHA, N, 1)});
const NiPixelFormat NiPixelFormat::BUMP16 =
    Make(16, FORMAT_BUMP, {C(COMP_OFFSET_U, N, 8, true), C(COMP_OFFSET_V, N, 8, true)});
const NiPixelFormat NiPixelFormat::BUMPLUMA32 =
    Make(32, FORMAT_BUMPLUMA,
         {C(COMP_OFFSET_U, N, 8, true), C(COMP_OFFSET_V, N, 8, true), C(COMP_LUMA, N, 8), C(COMP_PADDING, X, 8)});
// Pixel size and component width are both 0 for the compressed formats, so GetMask and GetShift
// return 0 for every component.
const NiPixelFormat NiPixelFormat::DXT1 = Make(0, FORMAT_DXT1, {C(COMP_COMPRESSED, REP_COMPRESSED, 0)});
const NiPixelFormat NiPixelFormat::DXT3 = Make(0, FORMAT_DXT3, {C(COMP_COMPRESSED, REP_COMPRESSED, 0)});
const NiPixelFormat NiPixelFormat::DXT5 = Make(0, FORMAT_DXT5, {C(COMP_COMPRESSED, REP_COMPRESSED, 0)});
const NiPixelFormat NiPixelFormat::RGBA128 =
    Make(128, FORMAT_RGBA,
         {C(COMP_RED, F, 32, true), C(COMP_GREEN, F, 32, true), C(COMP_BLUE, F, 32, true), C(COMP_ALPHA, F, 32, true)});
const NiPixelFormat NiPixelFormat::RGBA64 =
    Make(64, FORMAT_RGBA,
         {C(COMP_RED, H, 16, true), C(COMP_GREEN, H, 16, true), C(COMP_BLUE, H, 16, true), C(COMP_ALPHA, H, 16, true)});
const NiPixelFormat NiPixelFormat::RG64 =
    Make(64, FORMAT_TWO_CHANNEL, {C(COMP_RED, F, 32, true), C(COMP_GREEN, F, 32, true)});
const NiPixelFormat NiPixelFormat::RG32 =
    Make(32, FORMAT_TWO_CHANNEL, {C(COMP_RED, H, 16, true), C(COMP_GREEN, H, 16, true)});
const NiPixelFormat NiPixelFormat::R32 = Make(32, FORMAT_ONE_CHANNEL, {C(COMP_RED, F, 32, true)});
const NiPixelFormat NiPixelFormat::R16 = Make(16, FORMAT_ONE_CHANNEL, {C(COMP_RED, H, 16, true)});
// Same components as RGBA128, but the trailing 0 clears FLAG_LITTLE_ENDIAN: operator== tells the
// two apart, EqualsIgnoringByteOrder does not.
const NiPixelFormat NiPixelFormat::RGBA128_BE = Make(
    128, FORMAT_RGBA,
    {C(COMP_RED, F, 32, true), C(COMP_GREEN, F, 32, true), C(COMP_BLUE, F, 32, true), C(COMP_ALPHA, F, 32, true)}, 0);
const NiPixelFormat NiPixelFormat::RGBA64_BE = Make(
    64, FORMAT_RGBA,
    {C(COMP_RED, H, 16, true), C(COMP_GREEN, H, 16, true), C(COMP_BLUE, H, 16, true), C(COMP_ALPHA, H, 16, true)}, 0);
const NiPixelFormat NiPixelFormat::I8 = Make(8, FORMAT_ONE_CHANNEL, {C(COMP_INTENSITY, N, 8)});
const NiPixelFormat NiPixelFormat::A8 = Make(8, FORMAT_ONE_CHANNEL, {C(COMP_ALPHA, N, 8)});
const NiPixelFormat NiPixelFormat::BGR233 =
    Make(10, FORMAT_RGB, {C(COMP_BLUE, N, 2), C(COMP_GREEN, N, 3), C(COMP_RED, N, 3), C(COMP_PADDING, X, 2)});
const NiPixelFormat NiPixelFormat::BGRA2338 =
    Make(16, FORMAT_RGBA, {C(COMP_BLUE, N, 2), C(COMP_GREEN, N, 3), C(COMP_RED, N, 3), C(COMP_ALPHA, N, 8)});
const NiPixelFormat NiPixelFormat::BGRX5551 =
    Make(16, FORMAT_RGB, {C(COMP_BLUE, N, 5), C(COMP_GREEN, N, 5), C(COMP_RED, N, 5), C(COMP_PADDING, X, 1)});
const NiPixelFormat NiPixelFormat::XBGR1555 = NiPixelFormat::BGRX5551;
const NiPixelFormat NiPixelFormat::BGR565 =
    Make(16, FORMAT_RGB, {C(COMP_BLUE, N, 5), C(COMP_GREEN, N, 6), C(COMP_RED, N, 5)});
const NiPixelFormat NiPixelFormat::BGRA5551 = NiPixelFormat::BGRA16;
const NiPixelFormat NiPixelFormat::BGRA4444 =
    Make(16, FORMAT_RGBA, {C(COMP_BLUE, N, 4), C(COMP_GREEN, N, 4), C(COMP_RED, N, 4), C(COMP_ALPHA, N, 4)});
const NiPixelFormat NiPixelFormat::BGRX4444 =
    Make(16, FORMAT_RGB, {C(COMP_BLUE, N, 4), C(COMP_GREEN, N, 4), C(COMP_RED, N, 4), C(COMP_PADDING, N, 4)});
const NiPixelFormat NiPixelFormat::BGR24 =
    Make(24, FORMAT_RGB, {C(COMP_BLUE, N, 8), C(COMP_GREEN, N, 8), C(COMP_RED, N, 8)});
const NiPixelFormat NiPixelFormat::BGRA32 =
    Make(32, FORMAT_RGBA, {C(COMP_BLUE, N, 8), C(COMP_GREEN, N, 8), C(COMP_RED, N, 8), C(COMP_ALPHA, N, 8)});
// Alpha is listed first and so takes the lowest byte: its mask is 0x000000FF and that of blue is
// 0xFF000000.
const NiPixelFormat NiPixelFormat::ARGB32 =
    Make(32, FORMAT_RGBA, {C(COMP_ALPHA, N, 8), C(COMP_RED, N, 8), C(COMP_GREEN, N, 8), C(COMP_BLUE, N, 8)});
const NiPixelFormat NiPixelFormat::BGRX32 =
    Make(32, FORMAT_RGB, {C(COMP_BLUE, N, 8), C(COMP_GREEN, N, 8), C(COMP_RED, N, 8), C(COMP_PADDING, X, 8)});
const NiPixelFormat NiPixelFormat::RGBX32 =
    Make(32, FORMAT_RGB, {C(COMP_RED, N, 8), C(COMP_GREEN, N, 8), C(COMP_BLUE, N, 8), C(COMP_PADDING, X, 8)});
const NiPixelFormat NiPixelFormat::RGBA1010102 =
    Make(32, FORMAT_RGBA, {C(COMP_RED, N, 10), C(COMP_GREEN, N, 10), C(COMP_BLUE, N, 10), C(COMP_ALPHA, N, 2)});
const NiPixelFormat NiPixelFormat::BGRA1010102 =
    Make(32, FORMAT_RGBA, {C(COMP_BLUE, N, 10), C(COMP_GREEN, N, 10), C(COMP_RED, N, 10), C(COMP_ALPHA, N, 2)});
const NiPixelFormat NiPixelFormat::GR32 = Make(32, FORMAT_TWO_CHANNEL, {C(COMP_GREEN, N, 16), C(COMP_RED, N, 16)});
const NiPixelFormat NiPixelFormat::BUMPLUMA16 =
    Make(16, FORMAT_BUMPLUMA, {C(COMP_OFFSET_U, N, 5, true), C(COMP_OFFSET_V, N, 5, true), C(COMP_LUMA, N, 6)});
// Has an index component but is a two-channel format, so IsPalettized is false for it.
const NiPixelFormat NiPixelFormat::PA16 = Make(16, FORMAT_TWO_CHANNEL, {C(COMP_INDEX, IX, 8), C(COMP_ALPHA, N, 8)});
const NiPixelFormat NiPixelFormat::L8 = Make(8, FORMAT_ONE_CHANNEL, {C(COMP_LUMA, N, 8)});
const NiPixelFormat NiPixelFormat::L16 = Make(16, FORMAT_ONE_CHANNEL, {C(COMP_LUMA, N, 16)});
const NiPixelFormat NiPixelFormat::LA16 = Make(16, FORMAT_TWO_CHANNEL, {C(COMP_LUMA, N, 8), C(COMP_ALPHA, N, 8)});
const NiPixelFormat NiPixelFormat::LA8 = Make(8, FORMAT_TWO_CHANNEL, {C(COMP_LUMA, N, 4), C(COMP_ALPHA, N, 4)});
const NiPixelFormat NiPixelFormat::UVWQ32 = Make(32, FORMAT_BUMP,
                                                 {C(COMP_OFFSET_U, N, 8, true), C(COMP_OFFSET_V, N, 8, true),
                                                  C(COMP_OFFSET_W, N, 8, true), C(COMP_OFFSET_Q, N, 8, true)});
const NiPixelFormat NiPixelFormat::UV32 =
    Make(32, FORMAT_BUMP, {C(COMP_OFFSET_U, N, 16, true), C(COMP_OFFSET_V, N, 16, true)});
const NiPixelFormat NiPixelFormat::UVW32 = Make(
    32, FORMAT_BUMP, {C(COMP_OFFSET_U, N, 10, true), C(COMP_OFFSET_V, N, 11, true), C(COMP_OFFSET_W, N, 11, true)});
const NiPixelFormat NiPixelFormat::UVLX32 = NiPixelFormat::BUMPLUMA32;
const NiPixelFormat NiPixelFormat::NONE = Make(0, FORMAT_ONE_CHANNEL, {C(COMP_PADDING, X, 0)});

// A default format compares equal to PAL8.
NiPixelFormat::NiPixelFormat()
    : m_ucFlags(1),
      m_ucBitsPerPixel(8),
      m_bSRGB(false),
      m_eFormat(FORMAT_PAL),
      m_uiTiling(0),
      m_iRendererHint(-1),
      m_uiExtraData(0)
{
    m_akComponents[0] = C(COMP_INDEX, REP_INDEX, 8);
    for (int i = 1; i < NUM_COMPS; i++)
        m_akComponents[i] = C(COMP_EMPTY, REP_UNKNOWN, 0);
}

NiPixelFormat::NiPixelFormat(uint8_t ucFlags, uint8_t ucBPP, Format eFormat, int iNumComps,
                             const ComponentDesc* pkComps)
    : m_ucFlags(ucFlags),
      m_ucBitsPerPixel(ucBPP),
      m_bSRGB(false),
      m_eFormat(eFormat),
      m_uiTiling(0),
      m_iRendererHint(-1),
      m_uiExtraData(0)
{
    // Fills all four slots whatever the count. Entries past the fourth are ignored, and with a
    // count of 0 pkComps is not read and may be null, which ConvertFromOldFormat relies on.
    for (int i = 0; i < NUM_COMPS; i++)
        m_akComponents[i] = (i < iNumComps) ? pkComps[i] : C(COMP_EMPTY, REP_UNKNOWN, 0);
}

// The sRGB flag and the extra data take no part, so formats that differ only in those are equal.
bool NiPixelFormat::operator==(const NiPixelFormat& kOther) const
{
    if (m_eFormat != kOther.m_eFormat || m_ucFlags != kOther.m_ucFlags || m_uiTiling != kOther.m_uiTiling ||
        m_ucBitsPerPixel != kOther.m_ucBitsPerPixel)
        return false;
    // A hint of -1 matches any other. Hint 3 equals -1 and -1 equals 5, yet 3 and 5 differ, so
    // equality does not carry over from pair to pair.
    if (m_iRendererHint != kOther.m_iRendererHint && m_iRendererHint != -1 && kOther.m_iRendererHint != -1)
        return false;
    for (int i = 0; i < NUM_COMPS; i++)
    {
        const ComponentDesc& a = m_akComponents[i];
        const ComponentDesc& b = kOther.m_akComponents[i];
        if (a.m_eType != b.m_eType || a.m_eRep != b.m_eRep || a.m_ucBPC != b.m_ucBPC || a.m_bSigned != b.m_bSigned)
            return false;
    }
    return true;
}

// Clears the byte order bit in two copies and lets operator== compare the rest, other flag bits
// included. sRGB needs its own test because operator== leaves it out.
bool NiPixelFormat::EqualsIgnoringByteOrder(const NiPixelFormat& kOther) const
{
    NiPixelFormat kA = *this;
    NiPixelFormat kB = kOther;
    kA.m_ucFlags &= ~FLAG_LITTLE_ENDIAN;
    kB.m_ucFlags &= ~FLAG_LITTLE_ENDIAN;
    return kA == kB && m_bSRGB == kOther.m_bSRGB;
}

// Returns the bit offset of the first component of the given type and puts its width in uiBits;
// padding counts towards the offset. For red in BGR565 that is 5 + 6 = 11, with a width of 5. An
// absent component gives 0 for both, and as 0 is also a valid offset, callers must check uiBits.
unsigned int NiPixelFormat::GetBitsBefore(Component eComp, unsigned int& uiBits) const
{
    unsigned int uiSum = 0;
    for (int i = 0; i < NUM_COMPS; i++)
    {
        if (m_akComponents[i].m_eType == static_cast<uint32_t>(eComp))
        {
            uiBits = m_akComponents[i].m_ucBPC;
            return uiSum;
        }
        uiSum += m_akComponents[i].m_ucBPC;
    }
    uiBits = 0;
    return 0;
}

unsigned int NiPixelFormat::GetBits(Component eComp) const
{
    unsigned int uiBits = 0;
    GetBitsBefore(eComp, uiBits);
    return uiBits;
}

// For little endian formats the shift is the bit offset itself; otherwise it is counted from the
// top of the pixel. Red in RGBA32 has shift 0, and with the endian flag cleared 32 - 8 - 0 = 24.
unsigned int NiPixelFormat::GetShift(Component eComp) const
{
    unsigned int uiBits = 0;
    unsigned int uiSum = GetBitsBefore(eComp, uiBits);
    if (uiBits == 0 || uiSum + uiBits > 32)
        return 0; // absent, or not inside a 32-bit unit
    if (!GetLittleEndian())
    {
        // Signed arithmetic lets a negative result be caught. Wide pixels can also exceed the
        // range: red in RGBA64_BE gives 64 - 16 - 0 = 48, which becomes 0.
        const int iShift = int(m_ucBitsPerPixel) - int(uiBits) - int(uiSum);
        return (iShift >= 0 && iShift < 32) ? unsigned(iShift) : 0u;
    }
    return uiSum;
}

uint32_t NiPixelFormat::GetMask(Component eComp) const
{
    unsigned int uiBits = 0;
    unsigned int uiSum = GetBitsBefore(eComp, uiBits);
    if (uiBits == 0 || uiSum + uiBits > 32)
        return 0;
    // Computed in 64 bits because a 32-bit component, such as red in R32, would otherwise shift a
    // 32-bit value by its full width, which is undefined. Green in BGR565 gives ((1 << 6) - 1) <<
    // 5 = 0x7E0.
    uint64_t ullMask = ((uint64_t(1) << uiBits) - 1) << uiSum;
    uint32_t uiMask = static_cast<uint32_t>(ullMask);
    if (!GetLittleEndian())
    {
        // The swap works on 32 bits, so the mask of a 16-bit pixel lands in the upper half and has
        // to be moved down: 0xF800 becomes 0x00F80000, then 0x00F8. For 32-bit pixels the shift is
        // 0.
        uiMask = __builtin_bswap32(uiMask);
        uiMask >>= (32 - m_ucBitsPerPixel) % 32;
    }
    return uiMask;
}

NiPixelFormat::ChannelMasks::ChannelMasks(const NiPixelFormat& kFormat)
{
    const Component aeComps[4] = {COMP_RED, COMP_GREEN, COMP_BLUE, COMP_ALPHA};
    for (int i = 0; i < 4; i++)
    {
        m_auiMask[i] = kFormat.GetMask(aeComps[i]);
        m_auiShift[i] = kFormat.GetShift(aeComps[i]);
        unsigned int uiBits = kFormat.GetBits(aeComps[i]);
        // The number of bits a channel lacks to reach 8: 5 bits give 3, 8 or more give 0. An
        // absent channel gives 8, together with a mask of 0.
        m_auiWiden[i] = uiBits < 8 ? 8 - uiBits : 0;
    }
}

void NiPixelFormat::LoadBinary(NiStream& kStream)
{
    const uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion <= NI_STREAM_VERSION(10, 3, 0, 2))
    {
        uint32_t uiFormat = 0, auiMask[4] = {0, 0, 0, 0}, uiBPP = 0, uiIgnored = 0;
        NiStreamLoadBinary(kStream, uiFormat);
        for (uint32_t& uiMask : auiMask)
            NiStreamLoadBinary(kStream, uiMask);
        NiStreamLoadBinary(kStream, uiBPP);
        // These three values are read only to move the stream on; without that, whatever follows
        // would be read from the wrong position.
        for (int i = 0; i < 3; i++)
            NiStreamLoadBinary(kStream, uiIgnored);
        *this =
            ConvertFromOldFormat(uiFormat, static_cast<uint8_t>(uiBPP), auiMask[0], auiMask[1], auiMask[2], auiMask[3]);
        return;
    }

    NiStreamLoadFields(kStream, m_eFormat, m_ucBitsPerPixel, m_iRendererHint, m_uiExtraData, m_ucFlags, m_uiTiling);
    // Reset first, so that a stream without the sRGB byte does not leave the previous value in a
    // reused object.
    m_bSRGB = false;
    if (uiVersion >= NI_STREAM_VERSION(20, 3, 0, 4))
    {
        uint8_t ucSRGB = 0;
        NiStreamLoadBinary(kStream, ucSRGB);
        m_bSRGB = ucSRGB != 0;
    }
    for (ComponentDesc& kComp : m_akComponents)
    {
        uint8_t ucSigned = 0;
        NiStreamLoadFields(kStream, kComp.m_eType, kComp.m_eRep, kComp.m_ucBPC, ucSigned);
        if (uiVersion >= NI_STREAM_VERSION(20, 3, 0, 4))
            kComp.m_bSigned = ucSigned != 0;
        else
            kComp.m_bSigned = (kComp.m_eType >= COMP_OFFSET_U && kComp.m_eType <= COMP_OFFSET_Q) ||
                              kComp.m_eRep == REP_HALF || kComp.m_eRep == REP_FLOAT;
    }
}

void NiPixelFormat::SaveBinary(NiStream& kStream) const
{
    NiStreamSaveFields(kStream, m_eFormat, m_ucBitsPerPixel, m_iRendererHint, m_uiExtraData, m_ucFlags, m_uiTiling,
                       static_cast<uint8_t>(m_bSRGB ? 1 : 0));
    for (const ComponentDesc& kComp : m_akComponents)
    {
        NiStreamSaveFields(kStream, kComp.m_eType, kComp.m_eRep, kComp.m_ucBPC,
                           static_cast<uint8_t>(kComp.m_bSigned ? 1 : 0));
    }
}

// Picks a constant by exact match on pixel size and masks. Anything unmatched becomes
// FORMAT_UNKNOWN with the given size and four empty components; FORMAT_PAL with 4 bits, for
// example, does not become PAL4.
NiPixelFormat NiPixelFormat::ConvertFromOldFormat(uint32_t uiFormat, uint8_t ucBPP, uint32_t r, uint32_t g, uint32_t b,
                                                  uint32_t a)
{
    switch (uiFormat)
    {
    case FORMAT_RGB:
        if (ucBPP == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F && a == 0)
            return BGR565;
        if (ucBPP == 24 && r == 0xFF && g == 0xFF00 && b == 0xFF0000 && a == 0)
            return RGB24;
        if (ucBPP == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0)
            return BGR24;
        break;
    case FORMAT_RGBA:
        if (ucBPP == 16 && r == 0x1F && g == 0x3E0 && b == 0x7C00 && a == 0x8000)
            return RGBA16;
        if (ucBPP == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F && a == 0x8000)
            return BGRA16;
        if (ucBPP == 16 && r == 0xF00 && g == 0xF0 && b == 0xF && a == 0xF000)
            return BGRA4444;
        // Any 32-bit RGBA masks other than those of BGRA32 are taken as RGBA32, so this case does
        // not end in FORMAT_UNKNOWN.
        if (ucBPP == 32)
            return (r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0xFF000000) ? BGRA32 : RGBA32;
        break;
    case FORMAT_PAL:
        if (ucBPP == 8)
            return PAL8;
        break;
    case FORMAT_PALALPHA:
        if (ucBPP == 8)
            return PALA8;
        break;
    // For the compressed and bump formats the format number alone decides; size and masks are not
    // looked at.
    case FORMAT_DXT1: return DXT1;
    case FORMAT_DXT3: return DXT3;
    case FORMAT_DXT5: return DXT5;
    case FORMAT_BUMP: return BUMP16;
    case FORMAT_BUMPLUMA: return BUMPLUMA32;
    default: break;
    }
    NiPixelFormat kResult(1, ucBPP, FORMAT_UNKNOWN, 0, nullptr);
    return kResult;
}

NiPixelFormat NiPixelFormat::CreateFromRGBAMasks(uint8_t ucBPP, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    NiPixelFormat kFormat;
    kFormat.m_ucFlags |= FLAG_LITTLE_ENDIAN;
    kFormat.m_ucBitsPerPixel = ucBPP;
    kFormat.m_iRendererHint = -1;
    kFormat.m_uiTiling = 0;
    kFormat.m_eFormat = a ? FORMAT_RGBA : FORMAT_RGB;

    struct Entry
    {
        uint32_t m_uiMask;
        uint32_t m_eType;
    };
    Entry akEntries[4] = {{r, COMP_RED}, {g, COMP_GREEN}, {b, COMP_BLUE}, {a, COMP_ALPHA}};
    // Sorts the three colour masks in ascending order, because components are listed from the
    // lowest bits up; empty masks are passed over. Red 0xF800, green 0x7E0 and blue 0x1F come out
    // as blue, green, red.
    for (int i = 0; i < 2; i++)
    {
        if (akEntries[i].m_uiMask == 0)
            continue;
        for (int j = i + 1; j < 3; j++)
        {
            if (akEntries[j].m_uiMask != 0 && akEntries[j].m_uiMask < akEntries[i].m_uiMask)
                std::swap(akEntries[i], akEntries[j]);
        }
    }
    int iComp = 0;
    for (const Entry& kEntry : akEntries)
    {
        if (kEntry.m_uiMask == 0)
            continue;
        // The width is the number of set bits, so the masks above give 5, 6 and 5, and with 16
        // bits per pixel and no alpha the result equals BGR565.
        kFormat.m_akComponents[iComp++] =
            C(kEntry.m_eType, REP_NORM_INT, static_cast<uint8_t>(__builtin_popcount(kEntry.m_uiMask)));
    }
    // Also clears slot 0 when all masks are 0; the default constructor left an 8-bit index there.
    for (; iComp < NUM_COMPS; iComp++)
        kFormat.m_akComponents[iComp] = C(COMP_EMPTY, REP_UNKNOWN, 0);
    return kFormat;
}
