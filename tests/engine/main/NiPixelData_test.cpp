// Pixel formats, pixel data level rules, palettes, block decoding and the image converter's
// conversions and mipmaps.
#include "engine/main/NiDXTDecoder.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
typedef NiPixelFormat PF;

// One image size and format with the layout expected for it. A level count of 0 asks for the full
// chain, and any other count is taken as given.
struct LevelCase
{
    const char* m_pcName;
    unsigned int w, h;
    // Points at the library's format object instead of copying it, so filling the table does not
    // read the format during static initialisation.
    const PF* m_pkFormat;
    unsigned int m_uiLevels;
    unsigned int m_uiExpectedLevels;
    unsigned int m_uiFaceSize;
    unsigned int m_uiStride;
};

// The 256 x 64 chain halves each side with a floor of 1: 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 +
// 2 + 1 = 21847 pixels, times 4 bytes is 87388. A 5 x 3 image needs two blocks, so 16 bytes in
// DXT1 and 32 in DXT5. Nine 4-bit pixels are 36 bits, counted as 4 whole bytes. The block formats
// and PAL4 report a stride of 0, having no whole number of bytes per pixel.
const LevelCase g_akLevelCases[] = {
    {"FullChainRGBA32", 256, 64, &PF::RGBA32, 0, 9, 87388, 4}, {"Dxt1FiveByThree", 5, 3, &PF::DXT1, 1, 1, 16, 0},
    {"Dxt5FiveByThree", 5, 3, &PF::DXT5, 1, 1, 32, 0},         {"Pal4ThreeByThree", 3, 3, &PF::PAL4, 1, 1, 4, 0},
    {"RGB24Single", 7, 5, &PF::RGB24, 1, 1, 105, 3},
};

class PixelDataLevels : public testing::TestWithParam<LevelCase>
{};

TEST_P(PixelDataLevels, FollowTheLevelRules)
{
    const LevelCase& c = GetParam();
    NiPixelData k(c.w, c.h, *c.m_pkFormat, c.m_uiLevels);
    // Stops here on an invalid image, because the level arithmetic below needs at least one level:
    // 0 - 1 would wrap around as an unsigned number.
    ASSERT_TRUE(k.IsValid());
    EXPECT_EQ(k.GetNumMipmapLevels(), c.m_uiExpectedLevels);
    EXPECT_EQ(k.GetFaceSizeInBytes(), c.m_uiFaceSize);
    EXPECT_EQ(k.GetPixelStride(), c.m_uiStride);
    // Index of the smallest level. For 256 x 64 it is 8, where 256 >> 8 is 1 and 64 >> 8 is 0,
    // which the floor raises to 1.
    const unsigned int n = k.GetNumMipmapLevels() - 1;
    EXPECT_EQ(k.GetWidth(n), std::max(c.w >> n, 1u));
    EXPECT_EQ(k.GetHeight(n), std::max(c.h >> n, 1u));
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const LevelCase& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

// The row's name becomes part of the test's name, so names must be unique and use only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Table, PixelDataLevels, testing::ValuesIn(g_akLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& k) { return std::string(k.param.m_pcName); });

TEST(PixelData, ImagesThatDoNotFitAreLeftEmpty)
{
    // 16 levels (a side of 32768) and a face over the size limit.
    NiPixelData kChain(32768, 1, PF::RGBA32, 0);
    EXPECT_FALSE(kChain.IsValid());
    // An explicit request for too many levels is refused as well, not cut down to the three that a
    // 4 x 4 image can have.
    NiPixelData kTooMany(4, 4, PF::RGBA32, 16);
    EXPECT_FALSE(kTooMany.IsValid());
    // About 4.29 billion pixels of 16 bytes each, far more than a 32-bit byte count can hold.
    NiPixelData kHuge(65535, 65535, PF::RGBA128, 1);
    EXPECT_FALSE(kHuge.IsValid());
    EXPECT_EQ(kHuge.GetPixels(), nullptr);
    // The longest chain accepted: 16384 is 2 to the power 14, which gives 15 levels.
    NiPixelData kLast(16384, 1, PF::PAL8, 0);
    EXPECT_TRUE(kLast.IsValid());
    EXPECT_EQ(kLast.GetNumMipmapLevels(), 15u);
}

TEST(PixelData, CopyKeepsAllFacesAndDuplicatesThePalette)
{
    // Each face holds 4 x 2 bytes for level 0 and 2 x 1 for level 1, so 10 bytes, and the six
    // faces hold 60.
    NiPixelData k(4, 2, PF::PAL8, 2, 6);
    ASSERT_TRUE(k.IsValid());
    // Multiplying by 7 gives 60 different byte values, so a face or level copied to the wrong
    // place shows up in the comparison.
    for (size_t i = 0; i < k.GetTotalSizeInBytes(); i++)
        k.GetPixels()[i] = static_cast<uint8_t>(i * 7);
    NiPalette::PaletteEntry aEntries[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    k.SetPalette(new NiPalette(true, 2, aEntries));
    NiPixelData kCopy(k);
    EXPECT_EQ(kCopy.GetNumFaces(), 6u);
    EXPECT_EQ(0, memcmp(kCopy.GetPixels(), k.GetPixels(), k.GetTotalSizeInBytes()));
    ASSERT_TRUE(kCopy.GetPalette());
    // The copy has a palette object of its own, yet IsEqual still holds, so palettes are compared
    // by content and not by address.
    EXPECT_NE(kCopy.GetPalette(), k.GetPalette());
    EXPECT_TRUE(kCopy.IsEqual(&k));
    // Faces lie one after another, each with its whole chain. Level 1 of face 5 therefore starts
    // at 5 * 10 + 8 = 58.
    EXPECT_EQ(kCopy.GetPixels(1, 5) - kCopy.GetPixels(0, 0), ptrdiff_t(5 * k.GetFaceSizeInBytes() + 8));
}

// Swapping works on each 16-bit component and also flips the byte order recorded in the format, so
// data and description stay in step.
TEST(PixelData, SwapEndianness)
{
    NiPixelData k(1, 1, PF::RGBA64);
    const uint8_t auc[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    memcpy(k.GetPixels(), auc, 8);
    ASSERT_TRUE(k.SwapEndianness());
    const uint8_t aucSwapped[8] = {2, 1, 4, 3, 6, 5, 8, 7};
    EXPECT_EQ(0, memcmp(k.GetPixels(), aucSwapped, 8));
    EXPECT_FALSE(k.GetPixelFormat().GetLittleEndian());
    EXPECT_TRUE(k.GetPixelFormat().EqualsIgnoringByteOrder(PF::RGBA64));

    // With one byte per component there is nothing to swap. The call reports false and leaves the
    // format as it was.
    NiPixelData k32(1, 1, PF::RGBA32);
    EXPECT_FALSE(k32.SwapEndianness());
    EXPECT_EQ(k32.GetPixelFormat(), PF::RGBA32);
}

TEST(PixelFormat, OldFormsMasksAndEquality)
{
    // Masks count from the lowest bit, which is the first byte in memory. Red in 0xFF comes first
    // and gives RGBA32; red in 0xFF0000 comes third and gives BGRA32.
    EXPECT_EQ(PF::ConvertFromOldFormat(PF::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), PF::RGBA32);
    EXPECT_EQ(PF::ConvertFromOldFormat(PF::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), PF::BGRA32);
    EXPECT_EQ(PF::ConvertFromOldFormat(PF::FORMAT_RGBA, 24, 0xFF, 0xFF00, 0xFF0000, 0xFF000000).GetFormat(),
              PF::FORMAT_UNKNOWN);
    EXPECT_EQ(PF::ConvertFromOldFormat(PF::FORMAT_RGB, 16, 0xF800, 0x7E0, 0x1F, 0), PF::BGR565);
    // For a compressed format the kind alone decides, and the bit depth and masks passed along are
    // ignored.
    EXPECT_EQ(PF::ConvertFromOldFormat(PF::FORMAT_DXT3, 0, 1, 2, 3, 4), PF::DXT3);

    PF kBGR = PF::CreateFromRGBAMasks(24, 0xFF0000, 0xFF00, 0xFF, 0);
    EXPECT_EQ(kBGR, PF::BGR24);
    EXPECT_EQ(kBGR.GetComponent(0).m_eType, uint32_t(PF::COMP_BLUE));

    // Blue takes the low 5 bits and green the next 6, so red starts at bit 11: 0x1F << 11 is
    // 0xF800. A component that the format lacks has mask 0.
    EXPECT_EQ(PF::BGR565.GetMask(PF::COMP_RED), 0xF800u);
    EXPECT_EQ(PF::BGR565.GetShift(PF::COMP_GREEN), 5u);
    EXPECT_EQ(PF::RGBA32.GetMask(PF::COMP_ALPHA), 0xFF000000u);
    EXPECT_EQ(PF::RGB24.GetMask(PF::COMP_ALPHA), 0u);

    // The two comparisons differ in strictness. Plain equality ignores the sRGB flag and the
    // renderer hint, while EqualsIgnoringByteOrder does take the sRGB flag into account.
    PF kSRGB = PF::RGBA32;
    kSRGB.SetSRGB(true);
    EXPECT_TRUE(kSRGB == PF::RGBA32);
    EXPECT_FALSE(kSRGB.EqualsIgnoringByteOrder(PF::RGBA32));
    PF kHint = PF::RGBA32;
    kHint.SetRendererHint(21);
    EXPECT_TRUE(kHint == PF::RGBA32);
}

TEST(Palette, EqualityAndList)
{
    NiPalette::PaletteEntry a[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Differs from the first palette in the last alpha alone, so equality has to look at every
    // entry and at alpha too.
    NiPalette::PaletteEntry b[2] = {{1, 2, 3, 4}, {5, 6, 7, 9}};
    NiPalettePtr spA = new NiPalette(true, 2, a);
    NiPalettePtr spB = new NiPalette(true, 2, b);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->Assign(*spA);
    EXPECT_TRUE(spA->IsEqual(spB));
    bool bFound = false;
    // Walks the global palette list, where a new palette must appear without the test registering
    // it.
    for (NiPalette* pk = NiPalette::GetListHead(); pk; pk = pk->GetListNext())
        bFound = bFound || pk == spB;
    EXPECT_TRUE(bFound);
}

// One DXT block: two 5:6:5 colours and four rows of 2-bit indices.
void Block(uint8_t* puc, uint16_t c0, uint16_t c1, uint8_t ucIndices)
{
    // Both colours are stored low byte first. Their order matters in DXT1, where c0 > c1 selects
    // four opaque colours and any other order selects three colours plus a transparent one.
    puc[0] = c0 & 0xFF;
    puc[1] = c0 >> 8;
    puc[2] = c1 & 0xFF;
    puc[3] = c1 >> 8;
    // One byte holds a row of four indices. 0x00, 0xAA and 0xFF repeat index 0, 2 or 3, so that
    // all 16 texels decode alike.
    memset(puc + 4, ucIndices, 4);
}

struct DXT1Case
{
    uint16_t c0, c1;
    uint8_t ucIndices;
    uint8_t aucExpected[4];
};

TEST(DXTDecoder, ColorBlocks)
{
    // 5-bit channels widen by a shift, so 31 becomes 248, and 6-bit 63 becomes 252. Row one has c0
    // > c1, and index 2 is (2 * c0 + c1) / 3: red 496 / 3 = 165, blue 248 / 3 = 82. Row two has c0
    // < c1, and its index 3 is transparent but keeps the halfway colour, 124 in red and blue.
    const DXT1Case akCases[] = {
        {0xF800, 0x001F, 0xAA, {165, 0, 82, 255}},
        {0x001F, 0xF800, 0xFF, {124, 0, 124, 0}},
        {0x07E0, 0x0000, 0x00, {0, 252, 0, 255}},
        {0x001F, 0x0000, 0x00, {0, 0, 248, 255}},
    };
    for (const DXT1Case& c : akCases)
    {
        NiPixelData kSrc(4, 4, PF::DXT1);
        Block(kSrc.GetPixels(), c.c0, c.c1, c.ucIndices);
        NiDXTDecoder kDecoder;
        NiPixelDataPtr sp = kDecoder.Decompress(&kSrc);
        ASSERT_TRUE(sp);
        EXPECT_EQ(sp->GetPixelFormat(), PF::RGBA32);
        for (int t = 0; t < 16; t++)
            EXPECT_EQ(0, memcmp(sp->GetPixels() + 4 * t, c.aucExpected, 4)) << std::hex << c.c0 << " texel " << t;
    }
}

TEST(DXTDecoder, AlphaBlocksAndTable)
{
    NiDXTDecoder kDecoder;
    // The table has two bytes per nibble, hence the step of 2. Multiplying by 17 repeats the
    // nibble in both halves of the byte, so 3 becomes 51 and 15 becomes 255.
    for (int n = 0; n < 16; n++)
        EXPECT_EQ(kDecoder.GetNibbleTable()[2 * n], 17 * n);

    // DXT5: a0 = 255, a1 = 0; texel 0 index 2, texel 1 index 7.
    NiPixelData kSrc(4, 4, PF::DXT5);
    uint8_t* puc = kSrc.GetPixels();
    puc[0] = 255;
    puc[1] = 0;
    // Alpha indices take 3 bits each from the lowest bit up: 2 | 56 = 58. Texel 2 uses bits 6 to
    // 8, which are zero in the two bytes written here.
    const uint32_t uiBits = 2 | (7 << 3);
    puc[2] = uiBits & 0xFF;
    puc[3] = (uiBits >> 8) & 0xFF;
    Block(puc + 8, 0xFFFF, 0xFFFF, 0);
    NiPixelDataPtr sp = kDecoder.Decompress(&kSrc);
    ASSERT_TRUE(sp);
    // With a0 > a1 there are six steps between the two: index 2 is 6 * 255 / 7 = 218, and index 7
    // is 255 / 7 = 36.
    EXPECT_EQ(sp->GetPixels()[3], 218);
    EXPECT_EQ(sp->GetPixels()[7], 36);
    EXPECT_EQ(sp->GetPixels()[11], 255); // index 0

    // With a0 <= a1 indices 6 and 7 stop being blends and mean exactly 0 and 255.
    puc[0] = 0;
    puc[1] = 255;
    const uint32_t uiBits2 = 6 | (7 << 3);
    puc[2] = uiBits2 & 0xFF;
    puc[3] = (uiBits2 >> 8) & 0xFF;
    sp = kDecoder.Decompress(&kSrc);
    EXPECT_EQ(sp->GetPixels()[3], 0);
    EXPECT_EQ(sp->GetPixels()[7], 255);

    // DXT3 of 2 x 2: one block, 2 x 2 texels, nibble alpha.
    NiPixelData kSmall(2, 2, PF::DXT3);
    // An image smaller than a block still occupies a whole one.
    ASSERT_EQ(kSmall.GetFaceSizeInBytes(), 16u);
    uint8_t* pucSmall = kSmall.GetPixels();
    pucSmall[0] = 0xF3; // texel 0: 3 -> 51, texel 1: 15 -> 255
    // A row of alpha is four nibbles, or two bytes, even when the image uses only two of them, so
    // the second row starts at byte 2.
    pucSmall[2] = 0x01; // texel 4 (second row): 1 -> 17
    Block(pucSmall + 8, 0, 0, 0);
    sp = kDecoder.Decompress(&kSmall);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixels()[3], 51);
    EXPECT_EQ(sp->GetPixels()[7], 255);
    EXPECT_EQ(sp->GetPixels()[8 + 3], 17);

    // An image that is not compressed yields null, not a copy.
    NiPixelData kPlain(4, 4, PF::RGBA32);
    EXPECT_EQ(kDecoder.Decompress(&kPlain), nullptr);
}

TEST(DXTDecoder, PartialBlocksOfASixByFiveLevel)
{
    NiPixelData kSrc(6, 5, PF::DXT1);
    ASSERT_EQ(kSrc.GetFaceSizeInBytes(), 32u); // four blocks
    const uint16_t ac[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // Blocks run left to right, then down. Index 0 everywhere paints each block in its own first
    // colour, so a texel shows which block it came from.
    for (int i = 0; i < 4; i++)
        Block(kSrc.GetPixels() + 8 * i, ac[i], 0, 0);
    NiDXTDecoder kDecoder;
    NiPixelDataPtr sp = kDecoder.Decompress(&kSrc);
    ASSERT_TRUE(sp);
    // Decoded rows are 6 pixels long. Blocks that overhang the right or lower edge must be
    // clipped, or their texels would spill into the next row.
    auto At = [&](int x, int y) { return sp->GetPixels() + (y * 6 + x) * 4; };
    EXPECT_EQ(At(3, 3)[0], 248); // block 0: red
    EXPECT_EQ(At(5, 0)[1], 252); // block 1: green, texels 4 and 5
    EXPECT_EQ(At(0, 4)[2], 248); // block 2: blue, the one row of the second block row
    EXPECT_EQ(At(5, 4)[0], 248); // block 3: white
    EXPECT_EQ(At(5, 4)[1], 252);
}

// Conversions of the image converter, source pixel to destination bytes.
struct ConvertCase
{
    const char* m_pcName;
    const PF* m_pkSrc;
    // Copied whole into a 1 x 1 image, so it must not be longer than one pixel of the source
    // format.
    std::vector<uint8_t> m_kSrcPixel;
    const PF* m_pkDest;
    // What CanConvertPixelData should answer. It is kept apart from the expected bytes because
    // some rows answer false and still convert.
    bool m_bCan;
    std::vector<uint8_t> m_kExpected; // empty: the conversion fails
};

std::vector<ConvertCase> ConvertCases()
{
    // 16-bit results are stored low byte first. Magenta in BGR565 is 31 << 11 | 31 = 0xF81F, hence
    // 1F F8. In BGRA4444 the top nibbles 1, 8, F, F pack from blue upwards to 0xFF81. The RGBA16
    // pixel 0x801F has red in its low 5 bits and the alpha bit set; moving red to bit 10 gives
    // 0xFC00. Sources without alpha come out with 255.
    return {
        {"RGB24ToRGBA32", &PF::RGB24, {10, 20, 30}, &PF::RGBA32, true, {10, 20, 30, 255}},
        {"RGB24ToBGRA32", &PF::RGB24, {10, 20, 30}, &PF::BGRA32, true, {30, 20, 10, 255}},
        {"RGB24ToBGR565", &PF::RGB24, {255, 0, 255}, &PF::BGR565, true, {0x1F, 0xF8}},
        {"RGBA32ToARGB32", &PF::RGBA32, {1, 2, 3, 4}, &PF::ARGB32, true, {4, 1, 2, 3}},
        {"RGBA32ToRGB24", &PF::RGBA32, {1, 2, 3, 4}, &PF::RGB24, true, {1, 2, 3}},
        {"RGBA32ToBGRA4444", &PF::RGBA32, {0xF0, 0x80, 0x10, 0xFF}, &PF::BGRA4444, true, {0x81, 0xFF}},
        {"BGRA32ToRGBA32", &PF::BGRA32, {1, 2, 3, 4}, &PF::RGBA32, true, {3, 2, 1, 4}},
        {"BGR565ToRGBA32Unlisted", &PF::BGR565, {0x00, 0xF8}, &PF::RGBA32, false, {248, 0, 0, 255}},
        {"BGR24ToRGB24", &PF::BGR24, {1, 2, 3}, &PF::RGB24, false, {3, 2, 1}},
        {"RGBA16ToBGRA16", &PF::RGBA16, {0x1F, 0x80}, &PF::BGRA16, true, {0x00, 0xFC}},
        {"BUMP16ToBUMPLUMA32", &PF::BUMP16, {0xFE, 0x02}, &PF::BUMPLUMA32, true, {0xFE, 0x02, 0xFF, 0xFF}},
        {"RGBA32ToDXT1", &PF::RGBA32, {1, 2, 3, 4}, &PF::DXT1, false, {}},
        {"RGBA32ToBGRA32BigEndian", &PF::RGBA32, {1, 2, 3, 4}, &PF::RGBA64_BE, false, {}},
    };
}

class ImageConversion : public testing::TestWithParam<ConvertCase>
{};

TEST_P(ImageConversion, ConvertsOnePixel)
{
    const ConvertCase& c = GetParam();
    NiDevImageConverter kConverter;
    EXPECT_EQ(kConverter.CanConvertPixelData(*c.m_pkSrc, *c.m_pkDest), c.m_bCan);
    NiPixelData kSrc(1, 1, *c.m_pkSrc);
    memcpy(kSrc.GetPixels(), c.m_kSrcPixel.data(), c.m_kSrcPixel.size());
    NiPixelDataPtr sp = kConverter.ConvertPixelData(kSrc, *c.m_pkDest, nullptr, false);
    // A refused conversion must return null, and there is then nothing left to inspect.
    if (c.m_kExpected.empty())
    {
        EXPECT_FALSE(sp);
        return;
    }
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixelFormat(), *c.m_pkDest);
    // Checked before the comparison so that memcmp cannot run past the end of the image.
    ASSERT_EQ(sp->GetSizeInBytes(0), c.m_kExpected.size());
    EXPECT_EQ(0, memcmp(sp->GetPixels(), c.m_kExpected.data(), c.m_kExpected.size()));
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const ConvertCase& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

INSTANTIATE_TEST_SUITE_P(Table, ImageConversion, testing::ValuesIn(ConvertCases()),
                         [](const testing::TestParamInfo<ConvertCase>& k) { return std::string(k.param.m_pcName); });

TEST(ImageConverter, PaletteRules)
{
    NiDevImageConverter kConverter;
    EXPECT_FALSE(kConverter.CanConvertPixelData(PF::PAL4, PF::BGR565));
    EXPECT_TRUE(kConverter.CanConvertPixelData(PF::PAL8, PF::BGR565));

    NiPixelData kSrc(2, 1, PF::PAL8);
    // The indices are crossed, so a conversion that skipped the lookup or kept palette order would
    // produce the two colours the wrong way round.
    kSrc.GetPixels()[0] = 1;
    kSrc.GetPixels()[1] = 0;
    // The alphas 0 and 80 must not survive: the palette is created with false as its first
    // argument, and both conversions below give 255.
    NiPalette::PaletteEntry a[2] = {{9, 9, 9, 0}, {50, 60, 70, 80}};
    kSrc.SetPalette(new NiPalette(false, 2, a));
    NiPixelDataPtr sp = kConverter.ConvertPixelData(kSrc, PF::PALA8, nullptr, false);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixels()[0], 1);
    ASSERT_TRUE(sp->GetPalette());
    EXPECT_EQ(sp->GetPalette()->GetEntries()[0].m_ucAlpha, 255);

    sp = kConverter.ConvertPixelData(kSrc, PF::RGBA32, nullptr, false);
    ASSERT_TRUE(sp);
    const uint8_t auc[8] = {50, 60, 70, 255, 9, 9, 9, 255};
    EXPECT_EQ(0, memcmp(sp->GetPixels(), auc, 8));

    NiPixelData kNoPalette(2, 1, PF::PAL8);
    EXPECT_FALSE(kConverter.ConvertPixelData(kNoPalette, PF::RGBA32, nullptr, false));
}

TEST(ImageConverter, MipmapsAverageTheLevelAbove)
{
    NiDevImageConverter kConverter;
    NiPixelData kSrc(64, 32, PF::RGB24);
    for (unsigned int y = 0; y < 32; y++)
        for (unsigned int x = 0; x < 64; x++)
        {
            uint8_t* p = kSrc.GetPixelAddress(x, y);
            // With x up to 63 and y up to 31 the products end at 252 and 248, so neither wraps in
            // a byte. The third channel is a checkerboard.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = static_cast<uint8_t>((x + y) & 1 ? 255 : 0);
        }
    NiPixelDataPtr sp = kConverter.ConvertPixelData(kSrc, PF::RGBA32, nullptr, true);
    ASSERT_TRUE(sp);
    ASSERT_EQ(sp->GetNumMipmapLevels(), 7u);
    EXPECT_EQ(sp->GetWidth(6), 1u);
    EXPECT_EQ(sp->GetHeight(6), 1u);
    // Level 1 pixel (0, 0) averages the 2 x 2 block, truncating.
    const uint8_t* p1 = sp->GetPixels(1);
    EXPECT_EQ(p1[0], (0 + 4 + 0 + 4) >> 2);
    EXPECT_EQ(p1[2], (0 + 255 + 255 + 0) >> 2);
    EXPECT_EQ(p1[3], 255);
    // Level 5 is 2 x 1, so level 6 has only two pixels to average and divides by 2, not 4.
    const uint8_t* p5 = sp->GetPixels(5);
    const uint8_t* p6 = sp->GetPixels(6);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(p6[c], (p5[c] + p5[4 + c]) >> 1);

    // Sides that are not powers of two get no chain, even when mipmaps are requested; the
    // conversion itself still succeeds.
    NiPixelData kOdd(100, 100, PF::RGB24);
    sp = kConverter.ConvertPixelData(kOdd, PF::RGBA32, nullptr, true);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetNumMipmapLevels(), 1u);
}

TEST(ImageConverter, CompressedSourcesAndBumpMaps)
{
    NiDevImageConverter kConverter;
    NiPixelData kDXT(4, 4, PF::DXT5);
    Block(kDXT.GetPixels() + 8, 0xF800, 0xF800, 0);
    kDXT.GetPixels()[0] = 255;
    NiPixelDataPtr sp = kConverter.ConvertPixelData(kDXT, PF::RGBA32, nullptr, false);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixels()[0], 248);
    EXPECT_EQ(sp->GetPixels()[3], 255);
    // A compressed source can be unpacked but not turned into another compressed format.
    EXPECT_FALSE(kConverter.ConvertPixelData(kDXT, PF::DXT1, nullptr, false));

    // A single column with heights 0, 10, 20 and 30 in the first channel. Each row must give a
    // slope of 10, including the last, so the edge does not wrap around to row 0, which would give
    // -30.
    NiPixelData kHeight(1, 4, PF::RGBA32);
    for (int y = 0; y < 4; y++)
        kHeight.GetPixels()[4 * y] = static_cast<uint8_t>(y * 10);
    NiPixelDataPtr spBump = kConverter.ConvertHeightToBump(kHeight, PF::BUMPLUMA32);
    ASSERT_TRUE(spBump);
    for (int y = 0; y < 4; y++)
    {
        EXPECT_EQ(spBump->GetPixels()[4 * y], 0); // U: one pixel wide
        EXPECT_EQ(spBump->GetPixels()[4 * y + 1], 10);
    }
}

TEST(ImageConverter, FilesByExtension)
{
    NiImageConverter kPlain;
    EXPECT_FALSE(kPlain.ReadImageFile("/tmp/none.tga", nullptr));
    NiDevImageConverter kConverter;
    // A known kind of file that does not exist and an extension without a reader both get the same
    // answer, false.
    EXPECT_FALSE(kConverter.CanReadImageFile("/tmp/kestrava_no_such_file.TGA"));
    EXPECT_FALSE(kConverter.CanReadImageFile("/tmp/a.xyz"));
    NiPixelFormat kFmt;
    bool bMip;
    unsigned int w, h, f;
    EXPECT_FALSE(kConverter.ReadImageFileInfo("/tmp/a.xyz", kFmt, bMip, w, h, f));
}

TEST(PixelData, StreamsWithItsPalette)
{
    NiPixelDataPtr sp = new NiPixelData(3, 2, PF::PAL8, 0);
    for (size_t i = 0; i < sp->GetTotalSizeInBytes(); i++)
        sp->GetPixels()[i] = static_cast<uint8_t>(i);
    NiPalette::PaletteEntry a[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    sp->SetPalette(new NiPalette(false, 3, a));
    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {sp})) << kLoad.GetLastErrorMessage();
    // The stream reports one object although the image carries a palette, and the comparison after
    // it covers both.
    ASSERT_EQ(kLoad.GetObjectCount(), 1u);
    EXPECT_TRUE(sp->IsEqual(kLoad.GetObjectAt(0)));
}
} // namespace
