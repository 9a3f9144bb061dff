// The platform format choosers of the image converter and the conversion into the chosen
// format.
#include "engine/main/NiDevImageConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks how NiDevImageConverter picks a pixel format for a platform kind and converts an image to
// it. The macro C builds a table whose rows pair a kind, two preferences, a source format and a
// suggested format with the expected answer. The first test passes each row to GetPlatformFormat
// and compares addresses, not format contents. The second drives ConvertForPlatform with one small
// image and looks at whether it returns the source itself, null, or a new image with the right
// channel values.
typedef NiPixelFormat PF;
typedef NiTexture::FormatPrefs Prefs;

// Stands for "the suggested format itself" and for "no format" in the tables.
const PF* const SUGGESTED = reinterpret_cast<const PF*>(uintptr_t(1));
// Like SUGGESTED, this is only compared and never dereferenced. A null expectation needs no
// special handling in the test, because the chooser's result is compared with it directly.
const PF* const NONE = nullptr;

// One table row. It is an aggregate filled by position, so the order of the fields must match the
// order in which C writes its values.
struct Case
{
    // Handed to GetPlatformFormat as it is. The rows use 0, 4, 5 and 6, and also 1 and 7, for
    // which no format is expected.
    unsigned int m_uiPlatform;
    uint32_t m_eLayout;
    uint32_t m_eAlpha;
    const PF* m_pkSource;
    const PF* m_pkSuggested;
    // Either one of the two markers or the address of a format constant. A format that is equal
    // but lives at another address would fail the row.
    const PF* m_pkExpected;
    // Filled from __LINE__ where C is used, so a failure message leads to the row and not to the
    // loop that checks it.
    int m_iLine;
};

// Takes bare names for the preferences and the two formats and adds the scope and the address
// operator itself. The expected value is passed whole, since it may be SUGGESTED or NONE, which
// are not members of PF.
#define C(platform, layout, alpha, src, sugg, expected)                                                                \
    {                                                                                                                  \
        platform, Prefs::layout, Prefs::alpha, &PF::src, &PF::sugg, expected, __LINE__                                 \
    }

// Rows for different kinds show who decides. For LAYOUT_COLOR_16, kind 6 follows the alpha
// preference: an RGBA32 source with ALPHAFMT_DEFAULT gives BGR565. Kind 4 follows the source:
// PALA8 gives BGRA4444 even with ALPHAFMT_NONE, and PAL8 gives BGR565 even with ALPHAFMT_SMOOTH.
const Case g_akCases[] = {
    // Kind 0: the suggested format, except palettes and 16-bit formats for bump maps.
    C(0, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BGR565, SUGGESTED),
    C(0, LAYOUT_BUMPMAP, ALPHAFMT_DEFAULT, RGB24, BGR565, &PF::RGBA32),
    C(0, LAYOUT_BUMPMAP, ALPHAFMT_DEFAULT, PAL8, PAL8, &PF::RGBA32),
    C(0, LAYOUT_BUMPMAP, ALPHAFMT_DEFAULT, RGB24, BGRA32, SUGGESTED),
    // Unknown kinds.
    C(1, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGB24, NONE),
    C(7, LAYOUT_COLOR_32, ALPHAFMT_DEFAULT, RGB24, RGB24, NONE),

    // Kind 6.
    C(6, LAYOUT_COLOR_16, ALPHAFMT_BINARY, RGB24, RGB24, &PF::BGRA5551),
    C(6, LAYOUT_COLOR_16, ALPHAFMT_SMOOTH, RGB24, RGB24, &PF::BGRA4444),
    C(6, LAYOUT_COLOR_16, ALPHAFMT_DEFAULT, RGBA32, RGB24, &PF::BGR565),
    C(6, LAYOUT_COLOR_32, ALPHAFMT_NONE, RGBA32, RGB24, &PF::BGRX32),
    C(6, LAYOUT_COLOR_32, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::BGRA32),
    C(6, LAYOUT_COMPRESSED, ALPHAFMT_NONE, DXT3, DXT3, &PF::DXT3),
    C(6, LAYOUT_COMPRESSED, ALPHAFMT_SMOOTH, RGB24, RGB24, &PF::DXT5),
    C(6, LAYOUT_COMPRESSED, ALPHAFMT_BINARY, RGB24, RGB24, &PF::DXT1),
    C(6, LAYOUT_PALETTE_8, ALPHAFMT_SMOOTH, PAL8, PAL8, &PF::DXT5),
    C(6, LAYOUT_PALETTE_4, ALPHAFMT_DEFAULT, PAL4, PAL4, &PF::DXT1),
    C(6, LAYOUT_BUMPMAP, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::BUMPLUMA32),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, DXT5, DXT5, &PF::DXT5),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_SMOOTH, PAL8, PAL8, &PF::DXT5),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, PAL8, PALA8, &PF::DXT1),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_BINARY, RGB24, BGR565, &PF::BGRA5551),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_SMOOTH, RGB24, BGR565, &PF::BGRA4444),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BGRA4444, &PF::BGRA4444),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BGR565, &PF::BGR565),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, BGR565, &PF::BGR565),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGBA32, RGBA32, &PF::BGRX32),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_BINARY, RGB24, RGBX32, &PF::BGRA32),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGBX32, &PF::BGRX32),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGBA32, &PF::BGRA32),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BUMPLUMA32, SUGGESTED),
    C(6, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGB24, SUGGESTED),
    C(6, LAYOUT_SINGLE_8, ALPHAFMT_BINARY, RGB24, RGB24, &PF::A8),
    C(6, LAYOUT_SINGLE_8, ALPHAFMT_NONE, RGB24, RGB24, &PF::L8),
    C(6, LAYOUT_SINGLE_16, ALPHAFMT_NONE, RGB24, RGB24, &PF::R16),
    C(6, LAYOUT_SINGLE_32, ALPHAFMT_NONE, RGB24, RGB24, &PF::R32),
    C(6, LAYOUT_DOUBLE_32, ALPHAFMT_NONE, RGB24, RGB24, &PF::RG32),
    C(6, LAYOUT_DOUBLE_64, ALPHAFMT_NONE, RGB24, RGB24, &PF::RG64),
    C(6, LAYOUT_FLOAT_32, ALPHAFMT_NONE, RGB24, RGB24, &PF::RGBA64),
    C(6, LAYOUT_FLOAT_64, ALPHAFMT_NONE, RGB24, RGB24, &PF::RGBA64),
    C(6, LAYOUT_FLOAT_128, ALPHAFMT_NONE, RGB24, RGB24, &PF::RGBA128),

    // Kind 4: the source's alpha (or compression) decides.
    C(4, LAYOUT_PALETTE_8, ALPHAFMT_NONE, RGBA32, RGBA32, &PF::DXT5),
    C(4, LAYOUT_PALETTE_8, ALPHAFMT_SMOOTH, RGB24, RGB24, &PF::DXT1),
    C(4, LAYOUT_PALETTE_4, ALPHAFMT_NONE, DXT1, DXT1, &PF::DXT5),
    C(4, LAYOUT_COLOR_16, ALPHAFMT_NONE, PALA8, RGB24, &PF::BGRA4444),
    C(4, LAYOUT_COLOR_16, ALPHAFMT_SMOOTH, PAL8, RGB24, &PF::BGR565),
    C(4, LAYOUT_COMPRESSED, ALPHAFMT_NONE, RGBA32, DXT1, &PF::DXT1),
    C(4, LAYOUT_COMPRESSED, ALPHAFMT_NONE, RGBA32, DXT3, &PF::DXT3),
    C(4, LAYOUT_COMPRESSED, ALPHAFMT_NONE, RGBA32, RGB24, &PF::DXT5),
    C(4, LAYOUT_COMPRESSED, ALPHAFMT_NONE, RGB24, RGB24, &PF::DXT1),
    C(4, LAYOUT_BUMPMAP, ALPHAFMT_NONE, RGB24, RGB24, &PF::BUMPLUMA32),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, PAL8, &PF::DXT1),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, DXT5, &PF::DXT5),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGBA16, BGRA16, &PF::BGRA4444),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, RGBA64, &PF::RGBA64),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, RGBA128, &PF::RGBA128),
    C(4, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, RGB24, &PF::BGRA32),
    C(4, LAYOUT_FLOAT_64, ALPHAFMT_NONE, RGB24, RGB24, &PF::RGBA64),
    C(4, LAYOUT_FLOAT_128, ALPHAFMT_NONE, RGB24, RGB24, &PF::RGBA128),
    C(4, LAYOUT_FLOAT_32, ALPHAFMT_NONE, RGB24, RGB24, &PF::BGRA32),
    C(4, LAYOUT_SINGLE_8, ALPHAFMT_NONE, RGB24, RGB24, &PF::BGRA32),

    // Kind 5: big-endian wide formats and ARGB.
    C(5, LAYOUT_PALETTE_8, ALPHAFMT_SMOOTH, RGB24, RGB24, &PF::DXT5),
    C(5, LAYOUT_PALETTE_4, ALPHAFMT_BINARY, RGBA32, RGBA32, &PF::DXT1),
    C(5, LAYOUT_COLOR_16, ALPHAFMT_NONE, DXT1, RGB24, &PF::BGRA4444),
    C(5, LAYOUT_COLOR_16, ALPHAFMT_NONE, RGBA32, RGB24, &PF::BGRA4444),
    C(5, LAYOUT_COLOR_16, ALPHAFMT_SMOOTH, RGB24, RGB24, &PF::BGR565),
    C(5, LAYOUT_COMPRESSED, ALPHAFMT_NONE, RGB24, DXT3, &PF::DXT3),
    C(5, LAYOUT_COMPRESSED, ALPHAFMT_SMOOTH, RGBA32, RGB24, &PF::DXT5),
    C(5, LAYOUT_COMPRESSED, ALPHAFMT_DEFAULT, RGBA32, RGB24, &PF::DXT1),
    C(5, LAYOUT_BUMPMAP, ALPHAFMT_NONE, RGB24, RGB24, &PF::BUMPLUMA32),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_SMOOTH, RGB24, PAL4, &PF::DXT5),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_NONE, RGB24, BGRA4444, &PF::BGR565),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_BINARY, RGB24, BGR565, &PF::BGRA4444),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BGRA4444, &PF::BGRA4444),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, BGR565, &PF::BGR565),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGBA64, &PF::RGBA64_BE),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGBA128_BE, &PF::RGBA128_BE),
    C(5, LAYOUT_DEFAULT, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::ARGB32),
    C(5, LAYOUT_FLOAT_32, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::RGBA64_BE),
    C(5, LAYOUT_FLOAT_128, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::RGBA128_BE),
    C(5, LAYOUT_DOUBLE_32, ALPHAFMT_DEFAULT, RGB24, RGB24, &PF::ARGB32),
};
#undef C
} // namespace

// Runs the whole table through one converter. The checks are EXPECT, not ASSERT, so one wrong row
// does not hide those after it.
TEST(ImageConverterPlatform, FormatChoosers)
{
    NiDevImageConverter kConverter;
    for (const Case& c : g_akCases)
    {
        // Made anew for each row, so that nothing but the two values set below differs from the
        // default preferences.
        Prefs kPrefs;
        kPrefs.m_ePixelLayout = c.m_eLayout;
        kPrefs.m_eAlphaFmt = c.m_eAlpha;
        // The suggested format has to reach the chooser by reference: a SUGGESTED row expects the
        // address of that very object back, which a copy could not give.
        const PF* pkResult = kConverter.GetPlatformFormat(c.m_uiPlatform, kPrefs, *c.m_pkSource, *c.m_pkSuggested);
        // The marker is replaced by the row's own suggested format before comparing. The first
        // row, for example, suggests BGR565 and so expects the address of PF::BGR565.
        if (c.m_pkExpected == SUGGESTED)
            EXPECT_EQ(pkResult, c.m_pkSuggested) << "case at line " << c.m_iLine;
        else
            EXPECT_EQ(pkResult, c.m_pkExpected) << "case at line " << c.m_iLine;
    }
}

// The preferences are changed step by step, so each check depends on the values left by the lines
// above it.
TEST(ImageConverterPlatform, ConvertForPlatform)
{
    NiDevImageConverter kConverter;
    // Held by a smart pointer for the whole test, because results are compared with it by address,
    // both for equality and for difference.
    NiPixelDataPtr spSource = new NiPixelData(2, 2, PF::RGB24);
    // Two by two pixels of three bytes make 12 bytes, set to 10, 20 and so on up to 120. All
    // differ, so swapped channels show up; the first pixel is 10, 20, 30.
    uint8_t* puc = spSource->GetPixels();
    for (unsigned int i = 0; i < 12; i++)
        puc[i] = static_cast<uint8_t>(10 * (i + 1));

    Prefs kPrefs;
    // Already in the chosen format: the source itself.
    EXPECT_EQ(kConverter.ConvertForPlatform(0, kPrefs, *spSource, PF::RGB24), spSource);
    // No format for the kind, and no block compression: null.
    EXPECT_EQ(kConverter.ConvertForPlatform(3, kPrefs, *spSource, PF::RGB24), nullptr);
    // The table shows kind 6 answering this layout with DXT formats, so a format is chosen here
    // and the null comes from the conversion step.
    kPrefs.m_ePixelLayout = Prefs::LAYOUT_COMPRESSED;
    EXPECT_EQ(kConverter.ConvertForPlatform(6, kPrefs, *spSource, PF::RGB24), nullptr);

    // RGB24 to the 32-bit layout of kind 6 without alpha.
    kPrefs.m_ePixelLayout = Prefs::LAYOUT_COLOR_32;
    // With LAYOUT_COLOR_32 this selects BGRX32; the default alpha preference would select BGRA32,
    // as the table shows for kind 6.
    kPrefs.m_eAlphaFmt = Prefs::ALPHAFMT_NONE;
    NiPixelDataPtr spResult = kConverter.ConvertForPlatform(6, kPrefs, *spSource, PF::RGB24);
    ASSERT_TRUE(spResult);
    // The source is RGB24, so the result must be another image and not the source handed back.
    ASSERT_NE(spResult, spSource);
    EXPECT_EQ(spResult->GetPixelFormat(), PF::BGRX32);
    EXPECT_EQ(spResult->GetWidth(0), 2u);
    // Masks and shifts come from the format itself, so the checks below need not know in which
    // byte each channel lies.
    const PF::ChannelMasks kMasks(PF::BGRX32);
    const uint8_t* pucOut = spResult->GetPixels();
    // The bytes are joined lowest first by hand, so the value is the same on a host of either byte
    // order. Bytes 30, 20, 10, 255 would give 0xFF0A141E.
    const uint32_t p =
        uint32_t(pucOut[0]) | uint32_t(pucOut[1]) << 8 | uint32_t(pucOut[2]) << 16 | uint32_t(pucOut[3]) << 24;
    // Channels 0, 1 and 2 are red, green and blue and must hold the first source pixel, 10, 20,
    // 30. The fourth byte carries no alpha in this format and is not checked.
    EXPECT_EQ((p & kMasks.m_auiMask[0]) >> kMasks.m_auiShift[0], 10u);
    EXPECT_EQ((p & kMasks.m_auiMask[1]) >> kMasks.m_auiShift[1], 20u);
    EXPECT_EQ((p & kMasks.m_auiMask[2]) >> kMasks.m_auiShift[2], 30u);
}
