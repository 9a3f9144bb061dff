/*
 * Draws the printable ASCII characters with a GDI font into one 256 by 128 pixel page and encodes
 * page and glyph table as the bytes of a font file. EncodeSampleDebugFont lays out and draws the
 * glyphs, releases the GDI objects, and only then serialises the result through SampleFontBytes.
 * An empty vector means failure: the device context or font could not be made, or the glyphs did
 * not fit the page.
 */
#include "datagen/SampleFont.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <string>

namespace datagen
{
namespace
{
constexpr int kSampleFontPixels = 13;     // 10 points at 96 dots per inch
constexpr unsigned kSampleFontPage = 256; // page width
constexpr unsigned kSampleFontPageHeight = 128;

struct SampleFontGlyph
{
    uint16_t code;
    // Right and bottom are exclusive: a glyph at x = 10 that is 8 wide stores 10 and 18.
    uint16_t rect[4]; // left, top, right, bottom in texels
};

// Collects bytes with the low byte first, whatever the host's own order: U32 of 0x0046464E appends
// 4E 46 46 00.
class SampleFontBytes
{
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    std::vector<uint8_t> bytes;
};

// '?' first, then space to '~'.
std::string SampleFontCharacters()
{
    std::string characters = "?";
    // '?' is skipped here because it already stands first, so each of the 95 characters appears
    // once.
    for (char c = ' '; c <= '~'; ++c)
        if (c != '?')
            characters += c;
    return characters;
}
} // namespace

std::vector<uint8_t> EncodeSampleDebugFont()
{
    std::vector<uint32_t> pixels(kSampleFontPage * kSampleFontPageHeight, 0);
    // The context draws directly into the vector at 4 bytes a pixel, so the vector must not be
    // resized while the context lives.
    HDC dc = GdiCreatePixelDC(pixels.data(), static_cast<int>(kSampleFontPage * 4), static_cast<int>(kSampleFontPage),
                              static_cast<int>(kSampleFontPageHeight));
    // The system's fixed-pitch face, which the text layer gives for "Fixedsys".
    HFONT font =
        CreateFontA(-kSampleFontPixels, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, FIXED_PITCH, "Fixedsys");
    if (!dc || !font)
    {
        // Either object may exist without the other, so each is released on its own.
        if (font)
            DeleteObject(font);
        if (dc)
            DeleteDC(dc);
        return {};
    }
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    // Glyphs side by side in rows as tall as the face's line, one texel apart.
    const std::string characters = SampleFontCharacters();
    std::vector<SampleFontGlyph> glyphs;
    unsigned x = 0, y = 0, lineHeight = 0, widest = 0;
    bool fits = true;
    for (char c : characters)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, &c, 1, &size);
        // At least one texel, so that a zero extent still gives a rectangle with an area.
        const unsigned w = static_cast<unsigned>(std::max<LONG>(size.cx, 1));
        const unsigned h = static_cast<unsigned>(std::max<LONG>(size.cy, 1));
        lineHeight = std::max(lineHeight, h);
        widest = std::max(widest, w);
        // A glyph that would cross the right edge starts a new row: at x = 250 a width of 8
        // reaches 258, so x returns to 0 and y moves down by the line height plus 1.
        if (x + w > kSampleFontPage)
        {
            x = 0;
            y += lineHeight + 1;
        }
        if (y + h > kSampleFontPageHeight)
        {
            // Leaves the loop instead of returning, so that the font and context are still
            // released below.
            fits = false;
            break;
        }
        TextOutA(dc, static_cast<int>(x), static_cast<int>(y), &c, 1);
        glyphs.push_back({static_cast<uint16_t>(static_cast<unsigned char>(c)),
                          {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
                           static_cast<uint16_t>(y + h)}});
        x += w + 1;
    }
    // The old font goes back in first, because GDI objects must not be deleted while selected into
    // a context.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    if (!fits)
        return {};

    SampleFontBytes out;
    const std::string name = "CourierNew10";
    out.U32(0x0046464E); // "NFF" and a zero byte
    out.U32(3);
    out.U32(static_cast<uint32_t>(name.size()));
    for (char c : name)
        out.U8(static_cast<uint8_t>(c));
    out.U8(0);
    out.U32(kSampleFontPixels);
    out.U32(lineHeight);
    out.U16(static_cast<uint16_t>(widest));
    out.U16(static_cast<uint16_t>(lineHeight));
    out.U32(0);
    out.U32(static_cast<uint32_t>(glyphs.size()));
    // The codes, the zero bytes and the rectangles are three runs in the same glyph order, so one
    // index refers to the same glyph in each.
    for (const SampleFontGlyph& g : glyphs)
        out.U16(g.code);
    for (size_t i = 0; i < glyphs.size(); ++i)
        out.U8(0);
    for (const SampleFontGlyph& g : glyphs)
        for (uint16_t v : g.rect)
            out.U16(v);
    out.U32(1);
    out.U32(kSampleFontPage);
    out.U32(kSampleFontPageHeight);
    out.U32(32);
    // White texels whose alpha is the drawn coverage (the context drew white on black).
    for (uint32_t texel : pixels)
    {
        // Takes the strongest of the three colour channels and ignores the top byte: a texel of
        // 0x00808080 is written as FF FF FF 80.
        const uint8_t coverage =
            static_cast<uint8_t>(std::max({texel & 0xFF, (texel >> 8) & 0xFF, (texel >> 16) & 0xFF}));
        out.U8(255);
        out.U8(255);
        out.U8(255);
        out.U8(coverage);
    }
    return out.bytes;
}
} // namespace datagen
