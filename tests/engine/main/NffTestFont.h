#pragma once
// Writes small NFF bitmap fonts for the font and screen-text tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct NffGlyph
{
    uint16_t m_usCode;
    uint8_t m_ucPage;
    uint16_t m_ausRect[4]; // left, top, right, bottom in texels
};

struct NffPage
{
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiBitsPerPixel = 32;
};

class NffWriter
{
public:
    NffWriter& U8(uint8_t uc)
    {
        m_kBytes.push_back(uc);
        return *this;
    }
    NffWriter& U16(uint16_t us) { return U8(static_cast<uint8_t>(us)).U8(static_cast<uint8_t>(us >> 8)); }
    NffWriter& U32(uint32_t ui) { return U16(static_cast<uint16_t>(ui)).U16(static_cast<uint16_t>(ui >> 16)); }
    NffWriter& F32(float f)
    {
        uint32_t ui;
        memcpy(&ui, &f, 4);
        return U32(ui);
    }
    NffWriter& Raw(const std::string& k)
    {
        m_kBytes.insert(m_kBytes.end(), k.begin(), k.end());
        return *this;
    }
    // Pixels of a page, every texel (x, y, page, 255).
    NffWriter& Page(const NffPage& kPage, uint8_t ucTag)
    {
        U32(kPage.m_uiWidth).U32(kPage.m_uiHeight).U32(kPage.m_uiBitsPerPixel);
        uint64_t ulBytes = uint64_t(kPage.m_uiWidth) * kPage.m_uiHeight * kPage.m_uiBitsPerPixel / 8;
        for (uint64_t i = 0; i < ulBytes; i++)
            U8(static_cast<uint8_t>((i % 4) == 3 ? 255 : (i % 4) == 2 ? ucTag : i / 4));
        return *this;
    }

    // A whole version 3 file.
    static std::vector<uint8_t> Version3(const std::string& kName, uint32_t uiHeight, uint32_t uiCharHeight,
                                         uint16_t usMaxWidth, uint16_t usMaxHeight, uint32_t uiFlags,
                                         const std::vector<NffGlyph>& kGlyphs, const std::vector<NffPage>& kPages)
    {
        NffWriter k;
        k.Raw(std::string("NFF\0", 4)).U32(3);
        k.U32(static_cast<uint32_t>(kName.size())).Raw(kName).U8(0);
        k.U32(uiHeight).U32(uiCharHeight).U16(usMaxWidth).U16(usMaxHeight).U32(uiFlags);
        k.U32(static_cast<uint32_t>(kGlyphs.size()));
        for (const NffGlyph& g : kGlyphs)
            k.U16(g.m_usCode);
        for (const NffGlyph& g : kGlyphs)
            k.U8(g.m_ucPage);
        for (const NffGlyph& g : kGlyphs)
            k.U16(g.m_ausRect[0]).U16(g.m_ausRect[1]).U16(g.m_ausRect[2]).U16(g.m_ausRect[3]);
        k.U32(static_cast<uint32_t>(kPages.size()));
        for (size_t i = 0; i < kPages.size(); i++)
            k.Page(kPages[i], static_cast<uint8_t>(i));
        return k.m_kBytes;
    }

    // A whole file of version 0, 1 or 2: one-byte codes, fractions of the page, one page.
    static std::vector<uint8_t> OldVersion(uint32_t uiVersion, uint32_t uiHeight, uint32_t uiCharHeight,
                                           const std::vector<uint8_t>& kCodes,
                                           const std::vector<std::vector<float>>& kRects, const NffPage& kPage)
    {
        NffWriter k;
        k.Raw(std::string("NFF\0", 4)).U32(uiVersion);
        if (uiVersion == 0)
            k.Raw(std::string(128, 'x'));
        k.U32(uiHeight).U32(uiCharHeight).U32(0x5).U32(static_cast<uint32_t>(kCodes.size()));
        for (uint8_t uc : kCodes)
            k.U8(uc);
        k.U32(kPage.m_uiWidth).U32(kPage.m_uiHeight).U32(0);
        for (const std::vector<float>& kRect : kRects)
            for (float f : kRect)
                k.F32(f);
        if (uiVersion < 2)
            k.U32(1).U32(2).U32(3).U32(4);
        k.Page(kPage, 0);
        return k.m_kBytes;
    }

    std::vector<uint8_t> m_kBytes;
};

// A font of 8 x 12 glyphs for a, b, c, d, space, the glyph 0 fallback '?' and 0xE9 (é in
// one-byte text), on one 64 x 32 page, with a second page for 'Z'.
inline std::vector<NffGlyph> TestGlyphs()
{
    return {
        {'?', 0, {0, 0, 8, 12}},   {'a', 0, {8, 0, 16, 12}},  {'b', 0, {16, 0, 24, 12}},    {'c', 0, {24, 0, 32, 12}},
        {'d', 0, {32, 0, 40, 12}}, {' ', 0, {40, 0, 44, 12}}, {0xFFE9, 0, {44, 0, 50, 12}}, {'Z', 1, {0, 0, 10, 14}},
    };
}

inline std::vector<uint8_t> TestFontBytes()
{
    return NffWriter::Version3("TestSans", 10, 12, 10, 14, 0x3, TestGlyphs(), {{64, 32}, {16, 16}});
}
