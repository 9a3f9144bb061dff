// NFF bitmap fonts made by the tests: loading of every file version, glyph lookup, texture
// rectangles, text extents, refusal of bad files, and the text form of font strings.
#include "NffTestFont.h"
#include "ScreenTestRenderer.h"

#include "engine/main/NiFontString.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// A font object that the tests can load from any stream and then inspect, failed or not.
class TestFont : public NiFont
{
public:
    // No renderer is given. The tests use this class for loads that must fail: the object outlives
    // the failure, so its error code and message can still be read, which the null result of
    // NiFont::Create does not allow.
    TestFont() : NiFont(nullptr) {}
};

// Loads through NiFont::Create with whichever renderer is current, so the fixture must have made
// its renderer first. A refused file gives a null pointer, so callers assert on the result before
// they use it.
NiFontPtr LoadFont(const std::vector<uint8_t>& kBytes)
{
    NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
    return NiFont::Create(NiRenderer::GetRenderer(), kStream);
}

// Widens by sign, not by value: the byte 0xE9 is -23 as a signed char and becomes the code 0xFFE9.
// Naming signed char keeps the result the same where plain char is unsigned.
std::vector<unsigned short> Wide(const char* pc)
{
    std::vector<unsigned short> k;
    for (; *pc; pc++)
        k.push_back(static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(*pc))));
    // The extent functions get only a pointer, so the zero is what tells them where the text ends.
    k.push_back(0);
    return k;
}

class Font : public testing::Test
{
protected:
    // Each test gets a fresh renderer, and LoadFont finds it through NiRenderer::GetRenderer
    // rather than through this member.
    void SetUp() override { m_spRenderer = new ScreenTestRenderer; }
    void TearDown() override { m_spRenderer = nullptr; }
    NiPointer<ScreenTestRenderer> m_spRenderer;
};

TEST_F(Font, Version3FileLoadsGlyphsAndPages)
{
    NiFontPtr spFont = LoadFont(TestFontBytes());
    ASSERT_TRUE(spFont);
    EXPECT_STREQ(spFont->GetName(), "TestSans");
    EXPECT_EQ(spFont->GetHeight(), 10u);
    EXPECT_EQ(spFont->GetCharHeight(), 12u);
    EXPECT_EQ(spFont->GetMaxGlyphWidth(), 10u);
    EXPECT_EQ(spFont->GetMaxGlyphHeight(), 14u);
    EXPECT_EQ(spFont->GetFlags(), 3u);
    EXPECT_EQ(spFont->GetGlyphCount(), 8u);
    ASSERT_EQ(spFont->GetNumTextures(), 2u);
    EXPECT_EQ(spFont->GetTexture(0)->GetWidth(), 64u);
    EXPECT_EQ(spFont->GetTexture(1)->GetHeight(), 16u);
    // An index equal to the page count answers null instead of reading past the two pages.
    EXPECT_EQ(spFont->GetTexture(2), nullptr);

    EXPECT_EQ(spFont->GetGlyphIndex('a'), 1u);
    EXPECT_EQ(spFont->GetGlyphIndex(0xFFE9), 6u);
    EXPECT_EQ(spFont->GetGlyphIndex('x'), 0u); // missing: glyph 0
    // 'Z' is the glyph on the second page, which the rectangle checks below rely on.
    EXPECT_EQ(spFont->GetTexturePage('Z'), 1u);

    float afUV[4];
    // The four values are left, top, right and bottom as fractions of the page. The texel
    // rectangle 16, 0, 24, 12 on the 64 x 32 page gives 0.25, 0, 0.375, 0.375.
    spFont->GetCharUVs('b', afUV);
    EXPECT_FLOAT_EQ(afUV[0], 16.0f / 64);
    EXPECT_FLOAT_EQ(afUV[1], 0.0f);
    EXPECT_FLOAT_EQ(afUV[2], 24.0f / 64);
    EXPECT_FLOAT_EQ(afUV[3], 12.0f / 32);
    spFont->GetCharUVs('Z', afUV); // on the 16 x 16 page
    // The divisor is the size of the glyph's own page: a right edge of 10 gives 10/16 here, where
    // the first page's width would give 10/64.
    EXPECT_FLOAT_EQ(afUV[2], 10.0f / 16);
    EXPECT_FLOAT_EQ(afUV[3], 14.0f / 16);

    NiViewerStringsArray kStrings;
    spFont->GetViewerStrings(&kStrings);
    ASSERT_EQ(kStrings.GetSize(), 7u);
    EXPECT_STREQ(kStrings.GetAt(0), "--- NiFont ---");
    EXPECT_NE(std::string(kStrings.GetAt(1)).find("TestSans"), std::string::npos);
    EXPECT_NE(std::string(kStrings.GetAt(6)).find("Num Textures"), std::string::npos);
    // The strings are released by this helper after the last check that reads them.
    NiFreeViewerStrings(kStrings);
}

TEST_F(Font, RepeatedCodeKeepsTheLastGlyph)
{
    std::vector<NffGlyph> kGlyphs = TestGlyphs();
    // The test glyphs hold indices 0 to 7 with 'a' at 1, so this second 'a' gets index 8 and has
    // to win the lookup.
    kGlyphs.push_back({'a', 0, {0, 12, 8, 24}});
    NiFontPtr spFont = LoadFont(NffWriter::Version3("x", 10, 12, 8, 12, 0, kGlyphs, {{64, 32}, {16, 16}}));
    ASSERT_TRUE(spFont);
    EXPECT_EQ(spFont->GetGlyphIndex('a'), 8u);
}

TEST_F(Font, OldVersionsTurnFractionsIntoTexels)
{
    // The three old versions share one set of expectations: no name, a single page, and glyph
    // rectangles stored as fractions that the loader scales to texels.
    for (uint32_t uiVersion : {0u, 1u, 2u})
    {
        SCOPED_TRACE(uiVersion);
        NiFontPtr spFont = LoadFont(NffWriter::OldVersion(
            uiVersion, 9, 11, {'?', 0xE9}, {{0.0f, 0.0f, 0.25f, 0.125f}, {0.5f, 0.25f, 0.75f, 0.5f}}, {256, 128}));
        ASSERT_TRUE(spFont);
        EXPECT_STREQ(spFont->GetName(), "");
        EXPECT_EQ(spFont->GetHeight(), 9u);
        EXPECT_EQ(spFont->GetCharHeight(), 11u);
        // The old files are given no separate glyph maximum here; both maxima come out as the
        // character height, 11.
        EXPECT_EQ(spFont->GetMaxGlyphWidth(), 11u);
        EXPECT_EQ(spFont->GetMaxGlyphHeight(), 11u);
        EXPECT_EQ(spFont->GetNumTextures(), 1u);
        // The byte 0xE9 is the code 0xFFE9.
        ASSERT_EQ(spFont->GetGlyphIndex(0xFFE9), 1u);
        // Each glyph has four coordinates, so glyph 1 starts at 4. Its fractions scale by the 256
        // x 128 page: 0.5 * 256 = 128, 0.25 * 128 = 32, 0.75 * 256 = 192 and 0.5 * 128 = 64.
        const unsigned short* pus = spFont->GetTextureCoordinates() + 4;
        EXPECT_EQ(pus[0], 128u);
        EXPECT_EQ(pus[1], 32u);
        EXPECT_EQ(pus[2], 192u);
        EXPECT_EQ(pus[3], 64u);
        EXPECT_EQ(spFont->GetTexturePage(0xFFE9), 0u);
    }
}

TEST_F(Font, TextExtentByDirection)
{
    NiFontPtr spFont = LoadFont(TestFontBytes());
    ASSERT_TRUE(spFont);
    std::vector<unsigned short> kText = Wide("ab\ncd");
    struct Case
    {
        unsigned char m_ucDirection;
        bool m_bLine;
        float m_fWidth, m_fHeight;
    };
    // The letters are 8 texels wide and a line is 12 high. Directions 0 and 1 run across: two
    // letters give 16, two lines give 24. Directions 2 and 3 run down: two lines side by side give
    // 24, two letters at 12 each give 24. Direction 4 is unknown and measures nothing. The line
    // form stops at the newline, so one of the two measures halves.
    const Case akCases[] = {
        {0, false, 16, 24}, {1, false, 16, 24}, {2, false, 24, 24}, {3, false, 24, 24},
        {4, false, 0, 0},   {0, true, 16, 12},  {2, true, 12, 24},
    };
    for (const Case& k : akCases)
    {
        // Starting at -1 proves that both results are written, even for the unknown direction,
        // which must give 0.
        float fWidth = -1, fHeight = -1;
        if (k.m_bLine)
            spFont->GetTextLineExtent(kText.data(), fWidth, fHeight, k.m_ucDirection);
        else
            spFont->GetTextExtent(kText.data(), fWidth, fHeight, k.m_ucDirection);
        // The direction is cast to int because an unsigned char would be printed as a character.
        EXPECT_EQ(fWidth, k.m_fWidth) << int(k.m_ucDirection) << (k.m_bLine ? " line" : "");
        EXPECT_EQ(fHeight, k.m_fHeight) << int(k.m_ucDirection) << (k.m_bLine ? " line" : "");
    }
    // Missing characters measure as glyph 0; the longest line gives the width.
    std::vector<unsigned short> kOther = Wide("a\nxx d");
    float fWidth = 0, fHeight = 0;
    spFont->GetTextExtent(kOther.data(), fWidth, fHeight, 0);
    // The second line is 8 + 8 for the two missing characters, 4 for the space and 8 for 'd', so
    // 28; the first line is only 8.
    EXPECT_EQ(fWidth, 28.0f);
    EXPECT_EQ(fHeight, 24.0f);
}

TEST_F(Font, FileOnDiskLoadsThroughTheFileLayer)
{
    const std::string kPath = testing::TempDir() + "TestSans10.NFF";
    std::vector<uint8_t> kBytes = TestFontBytes();
    // Binary mode matters: text mode on Windows would turn each byte 10 into two and shift
    // everything after it.
    FILE* pkFile = fopen(kPath.c_str(), "wb");
    ASSERT_NE(pkFile, nullptr);
    fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
    // Closing flushes the buffered bytes, so the loader finds the whole file.
    fclose(pkFile);
    NiFontPtr spFont = NiFont::Create(m_spRenderer, kPath.c_str());
    ASSERT_TRUE(spFont);
    EXPECT_EQ(spFont->GetGlyphCount(), 8u);

    // Create can only answer null for a missing file, so a font object is loaded directly to see
    // the error code as well.
    TestFont kMissing;
    EXPECT_FALSE(kMissing.Load((testing::TempDir() + "no_such_font.NFF").c_str()));
    EXPECT_EQ(kMissing.GetLastError(), static_cast<unsigned int>(NiFont::ERROR_BADFILE));
    EXPECT_EQ(NiFont::Create(m_spRenderer, (testing::TempDir() + "no_such_font.NFF").c_str()), nullptr);
}

// Bad files are refused with the error that tells why, and nothing is read or written
// outside what the file holds.
TEST_F(Font, BadFilesAreRefused)
{
    const std::vector<uint8_t> kGood = TestFontBytes();
    // Overwrites bytes in a copy of the good file and keeps its length, so every other offset
    // stays valid. The patch has to fit inside the file, as std::copy does not grow the vector.
    auto Patch = [&](size_t stOffset, std::vector<uint8_t> kPatch) {
        std::vector<uint8_t> k = kGood;
        std::copy(kPatch.begin(), kPatch.end(), k.begin() + static_cast<long>(stOffset));
        return k;
    };
    // Offsets in the test font: name length at 8, name at 12 (9 bytes), metrics at 21,
    // glyph count at 37, codes at 41, pages at 57, rectangles at 65, page count at 129,
    // page 0 at 133.
    auto WithGlyph = [](NffGlyph kGlyph, std::vector<NffPage> kPages = {{64, 32}, {16, 16}}) {
        // The bad glyph follows eight good ones, so a refusal can only come from that last entry,
        // and the check has to reach the end of the table.
        std::vector<NffGlyph> kGlyphs = TestGlyphs();
        kGlyphs.push_back(kGlyph);
        return NffWriter::Version3("x", 10, 12, 8, 12, 0, kGlyphs, kPages);
    };
    struct Case
    {
        const char* m_pcName;
        std::vector<uint8_t> m_kBytes;
        unsigned int m_uiError;
    };
    // Numbers are little-endian. The glyph count 01 00 01 00 is 65537, whose low 16 bits are 1,
    // and the page count 01 01 is 257, whose low byte is 1; a check made after narrowing would
    // accept both. Bytes 30 and 100 cut the file inside the metrics and the rectangles. Page 2 is
    // one past the two pages, and a right edge of 17 is one past a width of 16. NaN makes every
    // ordered comparison false, so a test for "greater than 1" alone would let it through.
    const Case akCases[] = {
        {"wrong magic", Patch(0, {'N', 'F', 'G', 0}), NiFont::ERROR_BADFILE},
        {"magic without its zero byte", Patch(3, {' '}), NiFont::ERROR_BADFILE},
        {"version 4", Patch(4, {4, 0, 0, 0}), NiFont::ERROR_BADVERSION},
        {"empty file", {}, NiFont::ERROR_BADFILE},
        {"cut in the header", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 30), NiFont::ERROR_BADFILE},
        {"cut in the rectangles", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 100), NiFont::ERROR_BADFILE},
        {"cut in a page", std::vector<uint8_t>(kGood.begin(), kGood.end() - 1), NiFont::ERROR_BADFILE},
        {"huge name length", Patch(8, {0xFF, 0xFF, 0xFF, 0xFF}), NiFont::ERROR_BADFILE},
        {"no glyphs", NffWriter::Version3("x", 10, 12, 8, 12, 0, {}, {{8, 8}}), NiFont::ERROR_BADFILE},
        {"glyph count past the data", Patch(37, {0x00, 0x00, 0x01, 0x00}), NiFont::ERROR_BADFILE},
        {"glyph count beyond 16 bits", Patch(37, {0x01, 0x00, 0x01, 0x00}), NiFont::ERROR_BADFILE},
        {"no pages", Patch(129, {0, 0, 0, 0}), NiFont::ERROR_BADFILE},
        {"too many pages", Patch(129, {0x01, 0x01, 0, 0}), NiFont::ERROR_BADFILE},
        {"page of zero width", Patch(133, {0, 0, 0, 0}), NiFont::ERROR_BADFILE},
        {"page wider than the engine takes", Patch(133, {0x00, 0x00, 0x01, 0x00}), NiFont::ERROR_BADFILE},
        {"page of 64 bits per pixel", Patch(141, {64, 0, 0, 0}), NiFont::ERROR_BADFILE},
        {"glyph on a missing page", WithGlyph({'q', 2, {0, 0, 4, 4}}), NiFont::ERROR_BADFILE},
        {"glyph outside its page", WithGlyph({'q', 1, {8, 8, 17, 12}}), NiFont::ERROR_BADFILE},
        {"glyph turned inside out", WithGlyph({'q', 0, {8, 8, 4, 12}}), NiFont::ERROR_BADFILE},
        {"old glyph fraction not a number", NffWriter::OldVersion(2, 9, 11, {'?'}, {{0.0f, 0.0f, NAN, 0.5f}}, {16, 16}),
         NiFont::ERROR_BADFILE},
        {"old glyph fraction past the page",
         NffWriter::OldVersion(2, 9, 11, {'?'}, {{0.0f, 0.0f, 1.5f, 0.5f}}, {16, 16}), NiFont::ERROR_BADFILE},
        {"old glyph fraction below zero", NffWriter::OldVersion(1, 9, 11, {'?'}, {{-0.5f, 0.0f, 0.5f, 0.5f}}, {16, 16}),
         NiFont::ERROR_BADFILE},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        TestFont kFont;
        NiMemStream kStream(k.m_kBytes.data(), static_cast<unsigned int>(k.m_kBytes.size()));
        EXPECT_FALSE(kFont.Load(kStream));
        EXPECT_EQ(kFont.GetLastError(), k.m_uiError);
        EXPECT_NE(kFont.GetLastErrorMessage()[0], '\0');
        // The first load has moved its stream along, so Create gets a new one over the same bytes.
        NiMemStream kAgain(k.m_kBytes.data(), static_cast<unsigned int>(k.m_kBytes.size()));
        EXPECT_EQ(NiFont::Create(m_spRenderer, kAgain), nullptr);
    }
}

TEST_F(Font, LongNameIsCutToItsField)
{
    const std::string kName(300, 'n');
    NiFontPtr spFont = LoadFont(NffWriter::Version3(kName, 10, 12, 8, 12, 0, TestGlyphs(), {{64, 32}, {16, 16}}));
    ASSERT_TRUE(spFont);
    // Of 300 characters 127 are kept.
    EXPECT_EQ(std::string(spFont->GetName()), kName.substr(0, 127));
    // The full glyph count shows that the loader skipped the whole stored name; stopping after the
    // kept part would read the rest of the name as metrics and counts.
    EXPECT_EQ(spFont->GetGlyphCount(), 8u);
}

TEST_F(Font, PageNarrowerThan32BitsFillsTheStartOfItsImage)
{
    // The third page value is the bits per pixel. At 8 bits the 8 x 8 page has 64 bytes in the
    // file, against 256 at 32 bits.
    NiFontPtr spFont = LoadFont(NffWriter::Version3("x", 10, 12, 8, 12, 0, {{'?', 0, {0, 0, 4, 4}}}, {{8, 8, 8}}));
    ASSERT_TRUE(spFont);
    EXPECT_EQ(spFont->GetTexture(0)->GetWidth(), 8u);
}

class FontString : public Font
{
protected:
    void SetUp() override
    {
        // The base has to run first, because LoadFont asks for the current renderer.
        Font::SetUp();
        m_spFont = LoadFont(TestFontBytes());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the font
        // without checking it again.
        ASSERT_TRUE(m_spFont);
    }
    NiFontPtr m_spFont;
};

TEST_F(FontString, LinesAreMeasured)
{
    NiFontStringPtr sp = new NiFontString(m_spFont, NiFontString::COLORED, 8, "ab\ncd", NiColorA(1, 0, 0, 1));
    EXPECT_EQ(sp->GetNumLines(), 2u);
    EXPECT_EQ(sp->GetLineWidth(0), 16.0f);
    EXPECT_EQ(sp->GetLineWidth(1), 16.0f);
    EXPECT_EQ(sp->GetMaxWidth(), 16.0f);
    EXPECT_EQ(sp->GetTotalHeight(), 24.0f);
    // The length counts the closing zero: five characters give 6.
    EXPECT_EQ(sp->GetStringLength(), 6u);
    EXPECT_EQ(sp->GetMaxLength(), 8u);

    // A carriage return is measured as a space (4 texels); one line is measured whole.
    sp->SetText("a\r\nabcd\nc");
    // The nine characters do not fit the capacity of 8, so this text also goes through new
    // buffers. The widths are 8 + 4, 4 * 8 and 8, and three lines of 12 make 36.
    EXPECT_EQ(sp->GetNumLines(), 3u);
    EXPECT_EQ(sp->GetLineWidth(0), 12.0f);
    EXPECT_EQ(sp->GetLineWidth(1), 32.0f);
    EXPECT_EQ(sp->GetLineWidth(2), 8.0f);
    EXPECT_EQ(sp->GetMaxWidth(), 32.0f);
    EXPECT_EQ(sp->GetTotalHeight(), 36.0f);
    sp->SetText("abc");
    EXPECT_EQ(sp->GetNumLines(), 1u);
    // The maximum falls from 32 to 24, so it is worked out anew for each text and not only raised.
    EXPECT_EQ(sp->GetMaxWidth(), 24.0f);
    EXPECT_EQ(sp->GetTotalHeight(), 12.0f);

    // A line far longer than any scratch buffer is measured to its end.
    std::string kLong(600, 'a');
    kLong += "\nb";
    sp->SetText(kLong.c_str());
    // 600 letters of 8 texels.
    EXPECT_EQ(sp->GetLineWidth(0), 4800.0f);
    EXPECT_EQ(sp->GetLineWidth(1), 8.0f);
}

// A font string whose changed flag the test can clear, as a layout pass does.
class TestFontString : public NiFontString
{
public:
    using NiFontString::NiFontString;
    // Tests call this before a change, so the flag then tells about that change alone.
    void ClearModified() { m_bModified = false; }
};

TEST_F(FontString, SetTextKeepsOrGrowsItsBuffers)
{
    NiPointer<TestFontString> sp = new TestFontString(m_spFont, 0, 4, "ab", NiColorA(1, 1, 1, 1));
    EXPECT_TRUE(sp->GetModified());
    EXPECT_EQ(sp->GetMaxLength(), 4u);
    EXPECT_EQ(sp->GetStringLength(), 3u);

    struct Step
    {
        const char* m_pcText;
        bool m_bModified;
        unsigned int m_uiMaxLength;
        unsigned int m_uiLength;
    };
    // The steps build on each other, since each starts with the text and capacity the last one
    // left. A text fits while its length with the zero is below the capacity: "abc" needs 4 of 4
    // and moves to 5, "abcdefgh" needs 9 of 5 and moves to 10. Capacity never shrinks here.
    const Step akSteps[] = {
        {"ab", false, 4, 3},   // the same text changes nothing
        {"abc", true, 5, 4},   // as long as the capacity: new buffers one longer
        {"a", true, 5, 2},     // shorter: copied in place
        {nullptr, true, 5, 1}, // no text is the empty text
        {"abcdefgh", true, 10, 9}, {"abcdefgh", false, 10, 9},
    };
    for (const Step& k : akSteps)
    {
        SCOPED_TRACE(k.m_pcText ? k.m_pcText : "(null)");
        sp->ClearModified();
        sp->SetText(k.m_pcText);
        EXPECT_EQ(sp->GetModified(), k.m_bModified);
        EXPECT_EQ(sp->GetMaxLength(), k.m_uiMaxLength);
        EXPECT_EQ(sp->GetStringLength(), k.m_uiLength);
        EXPECT_STREQ(sp->GetText(), k.m_pcText ? k.m_pcText : "");
        // The length includes the zero, so the last counted element is the terminator of the wide
        // copy.
        EXPECT_EQ(sp->GetUnicodeText()[k.m_uiLength - 1], 0u);
    }
    EXPECT_EQ(sp->GetFlags(), 0u);
    sp->SetText("x", NiFontString::CENTERED);
    EXPECT_EQ(sp->GetFlags(), static_cast<unsigned int>(NiFontString::CENTERED));
    // Without a flags argument the flags set by the earlier call stay.
    sp->SetText("y");
    EXPECT_EQ(sp->GetFlags(), static_cast<unsigned int>(NiFontString::CENTERED));
}

TEST_F(FontString, BytesWidenAsSignedCharacters)
{
    // The capacity of 0 asked for is too small for the text, yet all three characters and the zero
    // are held.
    NiFontStringPtr sp = new NiFontString(m_spFont, 0, 0, "a\xE9\x7F", NiColorA(1, 1, 1, 1));
    const unsigned short* pus = sp->GetUnicodeText();
    EXPECT_EQ(pus[0], 'a');
    EXPECT_EQ(pus[1], 0xFFE9u);
    EXPECT_EQ(pus[2], 0x7Fu);
    EXPECT_EQ(pus[3], 0u);
    // 0xE9 has a glyph of 6 texels, 0x7F none (glyph 0, 8 texels).
    EXPECT_EQ(sp->GetMaxWidth(), 22.0f);
}

TEST_F(FontString, ColourAndFormattedText)
{
    NiPointer<TestFontString> sp = new TestFontString(m_spFont, NiFontString::COLORED, 0, "", NiColorA(1, 0, 0, 1));
    sp->ClearModified();
    // An equal colour leaves the flag clear; only a real change sets it.
    sp->SetColor(NiColorA(1, 0, 0, 1));
    EXPECT_FALSE(sp->GetModified());
    sp->SetColor(NiColorA(0, 1, 0, 1));
    EXPECT_TRUE(sp->GetModified());
    EXPECT_EQ(sp->GetColor(), NiColorA(0, 1, 0, 1));

    sp->SetTextFormatted("%d-%s", 42, "ab");
    EXPECT_STREQ(sp->GetText(), "42-ab");
    EXPECT_EQ(sp->GetFlags(), static_cast<unsigned int>(NiFontString::COLORED));
    // Formatted text is cut at 2047 bytes.
    std::string kLong(3000, 'c');
    // The long text goes in as an argument, so the cut applies to the formatted result and not to
    // the format.
    sp->SetTextFormatted("%s", kLong.c_str());
    EXPECT_EQ(std::string(sp->GetText()).size(), 2047u);
    // The 2047 kept bytes and the closing zero.
    EXPECT_EQ(sp->GetStringLength(), 2048u);
}
} // namespace
