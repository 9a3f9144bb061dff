/*
 * Turns code page 949 strings into measured widths and drawn pixels through FreeType. Creating a
 * font settles its shared face, the styles to synthesise and the metrics, which are copied from
 * the scale the face keeps for that height. Measuring and drawing first decode the bytes to
 * characters; measuring then reads the scale's advance table and loads a glyph where the advance
 * is unknown, while drawing loads and renders glyph by glyph. FreeType calls run under the face's
 * library lock, a plain mutex, so a helper that takes it must not be called with it held. Contexts
 * count the selection of their font, and a deleted font is freed when the last of them lets it go.
 */
#include "platform/gdi/Gdi.h"

#include "platform/gdi/Fonts.h"
#include "platform/os/CodePage.h"
#include "platform/os/Window.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The virtual destructor makes the type polymorphic, which the dynamic_cast in DeleteObject and
// SelectObject needs.
struct GdiObject
{
    virtual ~GdiObject() = default;
};

// The handle's owner frees it through DeleteObject, unless contexts still have it selected: then
// the last of those does.
struct GdiFontObject final : GdiObject
{
    LOGFONTA lf{};
    GdiFontFacePtr face;
    // The requested height (the LOGFONT height, 0 taken as 16) and whether the face took it; the
    // font's own size is made when it first loads a glyph (most fonts only measure, from the
    // face's scale).
    int requestedHeight = 16;
    // Copied from the face's scale; while false, text measures 0 wide and no glyph is drawn.
    bool sized = false;
    // Null until GdiMakeSize runs for this font. It belongs to the face, so it has to go before
    // the face does.
    FT_Size size = nullptr;
    // The size object exists but FreeType refused the height; GdiFillScale then keeps its
    // estimated metrics for a scalable face.
    bool sizeRequestFailed = false;
    int cellHeight = 0;
    int ascent = 0;
    bool mono = true;
    bool synthBold = false;
    bool synthItalic = false;
    FT_Pos boldStrength = 0; // 26.6
    int underlineOffset = 0; // pixels below the baseline
    int underlineThickness = 1;
    // The number of contexts holding this font; the default font is never counted.
    int selectedCount = 0;
    bool deleted = false;
    ~GdiFontObject() override
    {
        // The members are destroyed after this body, so the face is still alive while its size is
        // freed. The lock is taken here, so a font must not be deleted by a thread that holds it.
        if (size && face)
        {
            std::lock_guard<std::mutex> lock(face->GetLibraryMutex());
            FT_Done_Size(size);
        }
    }
};

// A memory context keeps bits null and a width and height of 0. The pixels belong to whoever made
// the context and are not freed with it.
struct GdiDeviceContext
{
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    // Null stands for the default font.
    GdiFontObject* font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    bool clipped = false;
    // Looked at while clipped is true; right and bottom lie just outside the rectangle.
    RECT clip{0, 0, 0, 0};
};

namespace
{
// Fonts and contexts together; the default font is made without being counted.
std::atomic<int> gdiLiveObjects{0};

// One character of the text: its Unicode value (0 for a byte that makes no character).
struct GdiChar
{
    char32_t code;
};

// Code page 949 trail bytes are the Latin letters and 0x81 to 0xFE. A '[' (0x5B) is none, so after
// a lone lead byte it is still read as a character of its own.
bool GdiIsTrail(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// The count alone ends the text; a zero byte becomes code 0 like a broken one. The bytes B0 A1 41
// give U+AC00 and U+0041, but with a count of 1 they give a single 0.
std::vector<GdiChar> GdiDecode(const char* text, int count)
{
    std::vector<GdiChar> out;
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < count;)
    {
        if (p[i] < 0x80)
        {
            out.push_back({p[i]});
            ++i;
            continue;
        }
        // The test of i + 1 against the count keeps a lead byte at the end from reading past the
        // text.
        if (p[i] >= 0x81 && p[i] <= 0xFE && i + 1 < count && GdiIsTrail(p[i + 1]))
        {
            // The converter kept for the thread: opening one for every character would make
            // measuring a long text take seconds.
            char16_t wide[2] = {0, 0};
            const int units = MultiByteToWideChar(CP_CP949, 0, text + i, 2, wide, 2);
            char32_t code = units == 1 && wide[0] != 0xFFFD ? wide[0] : 0;
            out.push_back({code});
            i += 2;
            continue;
        }
        out.push_back({0}); // a lone lead byte, or a byte that is no character alone
        // One byte is skipped, not two, so that the byte after it gets its own chance.
        ++i;
    }
    return out;
}

// Used for the request and for the face alike: a request of 700 on a face of weight 600 needs no
// synthesis.
bool GdiIsBold(int weight)
{
    return weight >= 600;
}

// Makes the font's own size of its requested height unless it has one; false when the face takes
// none. The library lock is held by the caller.
bool GdiMakeSize(GdiFontObject* font)
{
    if (font->size)
        return true;
    if (!font->face)
        return false;
    FT_Face face = font->face->GetFace();
    if (FT_New_Size(face, &font->size) != 0)
    {
        // Null again, so that a later call tries anew and the destructor has nothing to free.
        font->size = nullptr;
        return false;
    }
    // FT_Request_Size works on the face's active size, so the new one has to be active first.
    FT_Activate_Size(font->size);
    FT_Size_RequestRec request{};
    const int requested = font->requestedHeight;
    // A positive height asks for ascender to descender, a negative one for the em square.
    request.type = requested > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    // FreeType wants 26.6 fixed point: a height of -12 becomes 12 * 64 = 768.
    request.height = static_cast<FT_Long>(std::abs(requested)) << 6;
    font->sizeRequestFailed = FT_Request_Size(face, &request) != 0;
    return true;
}

// The metrics of the face at the font's height, from the font's own size (the first font of a
// height makes it). The library lock is held by the caller.
void GdiFillScale(GdiFontObject* font, GdiFaceScale& scale)
{
    const int requested = font->requestedHeight;
    // Estimates that stand if the face gives no size: a height of 16 has its ascent at 16 * 4 / 5
    // = 12.
    scale.cellHeight = std::abs(requested);
    scale.ascent = scale.cellHeight * 4 / 5;
    scale.sized = GdiMakeSize(font);
    if (!scale.sized)
        return;
    FT_Face face = font->face->GetFace();
    if (font->sizeRequestFailed && FT_IS_SCALABLE(face))
        return;
    const FT_Size_Metrics& m = font->size->metrics;
    // An em request learns its cell from the face, rounded to the nearest pixel; a positive
    // request already is the cell height.
    if (requested < 0)
        scale.cellHeight = static_cast<int>((m.ascender - m.descender + 32) >> 6);
    // The cell is split in the proportion of the face's design units, so ascent and descent add up
    // to the cell height. With ascender 880, descender -120 and a cell of 16 this is (14080 + 500)
    // / 1000 = 14. The test above zero also guards the division.
    if (FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
        scale.ascent = static_cast<int>(
            (static_cast<long>(scale.cellHeight) * face->ascender + (face->ascender - face->descender) / 2) /
            (face->ascender - face->descender));
    else
        scale.ascent = static_cast<int>((m.ascender + 32) >> 6);
    if (FT_IS_SCALABLE(face))
    {
        // FreeType counts the underline position upwards from the baseline, hence the minus sign;
        // y_scale takes font units to 26.6 pixels.
        scale.underlineOffset = static_cast<int>((-FT_MulFix(face->underline_position, m.y_scale) + 32) >> 6);
        scale.underlineThickness =
            std::max(1, static_cast<int>((FT_MulFix(face->underline_thickness, m.y_scale) + 32) >> 6));
    }
    else
        scale.underlineOffset = 1;
    // Keeps the line inside the cell: with cell 16, ascent 13 and thickness 1 the offset is at
    // most 2, which is the last row. The inner max keeps the upper bound from falling below 0, as
    // std::clamp requires.
    scale.underlineOffset =
        std::clamp(scale.underlineOffset, 0, std::max(0, scale.cellHeight - scale.ascent - scale.underlineThickness));
}

// The face's scale at the font's height, its metrics found if the face had none for it. The
// library lock is held by the caller; the scale is not kept past it.
GdiFaceScale& GdiScaleOf(GdiFontObject* font)
{
    bool made = false;
    GdiFaceScale& scale = font->face->GetScale(font->requestedHeight, made);
    if (made)
        GdiFillScale(font, scale);
    return scale;
}

// Needs the face and lfHeight set beforehand, and takes the library lock itself. Without a face
// the estimated cell height stays, so text then has a height but no width.
void GdiSetUpMetrics(GdiFontObject* font)
{
    font->requestedHeight = font->lf.lfHeight == 0 ? 16 : font->lf.lfHeight;
    font->cellHeight = std::abs(font->requestedHeight);
    font->ascent = font->cellHeight * 4 / 5;
    if (!font->face)
        return;
    std::lock_guard<std::mutex> lock(font->face->GetLibraryMutex());
    const GdiFaceScale& scale = GdiScaleOf(font);
    font->sized = scale.sized;
    font->cellHeight = scale.cellHeight;
    font->ascent = scale.ascent;
    font->underlineOffset = scale.underlineOffset;
    font->underlineThickness = scale.underlineThickness;
}

// Made on first use. Its face is null when the system has no Korean font, so users of the font
// still have to test the face.
GdiFontObject* GdiDefaultFont()
{
    static GdiFontObject* font = [] {
        auto* f = new GdiFontObject(); // the stock font lives to the end of the process
        f->lf.lfHeight = 16;
        f->lf.lfWeight = FW_NORMAL;
        f->face = GdiGetSystemKoreanFace(false);
        GdiSetUpMetrics(f);
        return f;
    }();
    return font;
}

GdiFontObject* GdiFontOf(HDC dc)
{
    return dc->font ? dc->font : GdiDefaultFont();
}

// Loads a character's glyph into the face's slot with the font's size and synthesis; false
// when the face has nothing to show for it. The library lock is held by the caller.
bool GdiLoadGlyph(GdiFontObject* font, char32_t code, bool render)
{
    // Code 0 stops here, so undecodable bytes do not show up as a missing-character glyph.
    if (!font->face || !font->sized || code == 0 || !GdiMakeSize(font))
        return false;
    FT_Face face = font->face->GetFace();
    // Fonts of other sizes share this face and may have left their own size active.
    FT_Activate_Size(font->size);
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Stems snap to whole pixels in both qualities (antialiased text is rendered from the same
    // strongly hinted outline, in grey levels), as the system's text does.
    FT_Int32 flags = FT_LOAD_TARGET_MONO;
    // Embedded bitmaps have no outline to embolden or shear. The condition must match noBitmap in
    // GdiMeasure, or advances would be stored under the wrong kind.
    if (font->synthBold || font->synthItalic)
        flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        // Widens in x alone, so the glyph keeps its height within the cell.
        if (font->synthBold)
            FT_Outline_EmboldenXY(&slot->outline, font->boldStrength, 0);
        if (font->synthItalic)
        {
            // In 16.16 fixed point 0x366A is about 0.21: a point 10 pixels above the baseline
            // moves some 2 pixels to the right, one on the baseline stays.
            FT_Matrix shear{0x10000, 0x366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (render && slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, font->mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;
    return true;
}

// The advance of a glyph as drawn: the face's, and the synthesised bold's extra width.
int GdiAdvance(GdiFontObject* font, int32_t faceAdvance)
{
    // The extra is added here and not stored, because the face's table also serves fonts of this
    // height that are not bold. A strength of 96 adds (96 + 32) >> 6 = 2 pixels.
    return font->synthBold ? faceAdvance + static_cast<int>((font->boldStrength + 32) >> 6) : faceAdvance;
}

int GdiMeasure(GdiFontObject* font, const std::vector<GdiChar>& chars)
{
    if (!font->face || !font->sized)
        return 0;
    std::lock_guard<std::mutex> lock(font->face->GetLibraryMutex());
    // Fetched anew for each text, since the face may have started its table of scales over in the
    // meantime.
    GdiFaceScale& scale = GdiScaleOf(font);
    const bool noBitmap = font->synthBold || font->synthItalic;
    int width = 0;
    for (const GdiChar& c : chars)
    {
        if (c.code == 0)
            continue;
        int32_t advance = scale.GetAdvance(c.code, noBitmap);
        if (advance == GdiFaceScale::UNKNOWN)
        {
            // The advance is read at once, as the next load overwrites the face's glyph slot.
            advance = GdiLoadGlyph(font, c.code, false)
                          ? static_cast<int32_t>((font->face->GetFace()->glyph->advance.x + 32) >> 6)
                          : GdiFaceScale::NO_GLYPH;
            // A failed load is stored too, so it is not tried again for every text.
            scale.SetAdvance(c.code, noBitmap, advance);
        }
        if (advance != GdiFaceScale::NO_GLYPH)
            width += GdiAdvance(font, advance);
    }
    return width;
}

// COLORREF has red in its low byte, the pixel has blue there: RGB(255, 0, 0) is 0x0000FF and
// becomes 0xFF0000.
uint32_t GdiPixelOf(COLORREF color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Writes the colour's red, green and blue over the pixel by coverage 0..255; the fourth byte
// stays.
void GdiPut(HDC dc, int x, int y, uint32_t rgb, int coverage)
{
    // Also turns away everything for a memory context, whose width and height are 0.
    if (x < 0 || y < 0 || x >= dc->width || y >= dc->height || coverage <= 0)
        return;
    if (dc->clipped && (x < dc->clip.left || x >= dc->clip.right || y < dc->clip.top || y >= dc->clip.bottom))
        return;
    uint8_t* p = dc->bits + static_cast<ptrdiff_t>(dc->pitch) * y + 4 * static_cast<ptrdiff_t>(x);
    for (int channel = 0; channel < 3; ++channel)
    {
        const int src = static_cast<int>((rgb >> (8 * channel)) & 0xFF);
        // Adding 127 rounds the division: colour 255 at coverage 128 over 0 gives (32640 + 127) /
        // 255 = 128.
        p[channel] = coverage >= 255
                         ? static_cast<uint8_t>(src)
                         : static_cast<uint8_t>((src * coverage + p[channel] * (255 - coverage) + 127) / 255);
    }
}

void GdiBlitGlyph(HDC dc, const FT_Bitmap& bitmap, int left, int top, uint32_t rgb)
{
    for (unsigned row = 0; row < bitmap.rows; ++row)
    {
        const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch) * row;
        for (unsigned col = 0; col < bitmap.width; ++col)
        {
            // Stays 0, so nothing is drawn, for pixel modes other than the two below. In a mono
            // bitmap the leftmost pixel is the highest bit: column 10 is mask 0x20 of byte 1.
            int coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = bitmap.num_grays > 1 ? line[col] * 255 / (bitmap.num_grays - 1) : 0;
            GdiPut(dc, left + static_cast<int>(col), top + static_cast<int>(row), rgb, coverage);
        }
    }
}
} // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* faceName)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
    {
        // Longer names are cut to 31 bytes; a null name leaves the field empty from the
        // initialisation above.
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    return CreateFontIndirectA(&lf);
}

HFONT CreateFontIndirectA(const LOGFONTA* lf)
{
    if (!lf)
        return nullptr;
    auto* font = new GdiFontObject();
    HFONT handle = font;
    ++gdiLiveObjects;
    font->lf = *lf;
    // The caller's array may fill all 32 bytes without a terminator.
    font->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    const int weight = font->lf.lfWeight <= 0 ? FW_NORMAL : static_cast<int>(font->lf.lfWeight);
    const bool italic = font->lf.lfItalic != 0;
    font->face = GdiFindFontFace(font->lf.lfFaceName, weight, italic);
    // Applies to any name not found, so the face stays null only when the system has no Korean
    // font either.
    if (!font->face)
        font->face = GdiGetSystemKoreanFace(false, weight, italic);
    font->mono = font->lf.lfQuality != ANTIALIASED_QUALITY && font->lf.lfQuality != CLEARTYPE_QUALITY;
    if (font->face)
    {
        // Synthesis makes up just what the chosen face lacks, so a real bold or italic face is not
        // thickened or slanted twice.
        font->synthBold = GdiIsBold(weight) && !GdiIsBold(font->face->GetWeight());
        font->synthItalic = italic && !font->face->IsItalic();
    }
    GdiSetUpMetrics(font);
    // Has to follow GdiSetUpMetrics, which sets cellHeight. A cell of 16 gives 42 and is raised to
    // 64, one pixel; a cell of 48 gives 128, two pixels.
    font->boldStrength = std::max<FT_Pos>(64, static_cast<FT_Pos>(font->cellHeight) * 64 / 24);
    return handle;
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto* font = dynamic_cast<GdiFontObject*>(object);
    // A second delete is refused while a context still keeps the font alive.
    if (!font || font == GdiDefaultFont() || font->deleted)
        return FALSE;
    font->deleted = true;
    if (font->selectedCount == 0)
    {
        delete font;
        --gdiLiveObjects;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto* font = dynamic_cast<GdiFontObject*>(object);
    if (!dc || !font || font->deleted)
        return nullptr;
    GdiFontObject* previous = GdiFontOf(dc);
    if (dc->font)
    {
        // Selecting the same font again brings its count down and up again; it is not freed
        // between, since a deleted font was refused above.
        --dc->font->selectedCount;
        if (dc->font->deleted && dc->font->selectedCount == 0)
        {
            delete dc->font;
            --gdiLiveObjects;
            // The old handle has just been freed, so null is returned although the selection
            // succeeds.
            previous = nullptr;
        }
    }
    dc->font = font == GdiDefaultFont() ? nullptr : font;
    if (dc->font)
        ++dc->font->selectedCount;
    return previous;
}

// Nothing is taken over from the context passed in; the new one starts with black text, an opaque
// white background and the default font.
HDC CreateCompatibleDC(HDC)
{
    ++gdiLiveObjects;
    return new GdiDeviceContext();
}

HDC GdiCreatePixelDC(void* bits, int pitch, int width, int height)
{
    // A row must hold at least width pixels of 4 bytes, which keeps GdiPut inside its row.
    if (!bits || width <= 0 || height <= 0 || pitch < width * 4)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    dc->bits = static_cast<uint8_t*>(bits);
    dc->pitch = pitch;
    dc->width = width;
    dc->height = height;
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    // The same letting go as in SelectObject: a font deleted while selected here is freed now.
    if (dc->font)
    {
        --dc->font->selectedCount;
        if (dc->font->deleted && dc->font->selectedCount == 0)
        {
            delete dc->font;
            --gdiLiveObjects;
        }
    }
    delete dc;
    --gdiLiveObjects;
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->textColor;
    // With the top byte cleared, a stored colour can never equal CLR_INVALID, the failure result.
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return previous;
}

int SetBkMode(HDC dc, int mode)
{
    // 0 can mean failure because the two modes are 1 and 2.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size)
{
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    GdiFontObject* font = GdiFontOf(dc);
    size->cx = GdiMeasure(font, GdiDecode(text, count));
    size->cy = font->cellHeight;
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count)
{
    if (!dc || count < 0 || (!text && count > 0))
        return FALSE;
    GdiFontObject* font = GdiFontOf(dc);
    const std::vector<GdiChar> chars = GdiDecode(text, count);
    // Measured before the lock below is taken, because GdiMeasure locks the same mutex.
    const int extent = GdiMeasure(font, chars);
    if (!dc->bits)
        return TRUE;
    if (dc->bkMode == OPAQUE)
        for (int row = y; row < y + font->cellHeight; ++row)
            for (int col = x; col < x + extent; ++col)
                GdiPut(dc, col, row, GdiPixelOf(dc->bkColor), 255);
    const uint32_t rgb = GdiPixelOf(dc->textColor);
    const int baseline = y + font->ascent;
    if (font->face && font->sized)
    {
        std::lock_guard<std::mutex> lock(font->face->GetLibraryMutex());
        int pen = x;
        for (const GdiChar& c : chars)
        {
            // A character without a glyph leaves the pen where it is, just as GdiMeasure adds
            // nothing for it.
            if (!GdiLoadGlyph(font, c.code, true))
                continue;
            FT_GlyphSlot slot = font->face->GetFace()->glyph;
            // bitmap_top counts upwards from the baseline: with the baseline at row 13 and a top
            // of 11, the glyph starts at row 2.
            GdiBlitGlyph(dc, slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top, rgb);
            // Rounded as in GdiMeasure, so the pen keeps step with the background and underline,
            // which use the extent.
            pen += GdiAdvance(font, static_cast<int32_t>((slot->advance.x + 32) >> 6));
        }
    }
    if (font->lf.lfUnderline)
        for (int t = 0; t < font->underlineThickness; ++t)
            for (int col = x; col < x + extent; ++col)
                GdiPut(dc, col, baseline + font->underlineOffset + t, rgb, 255);
    return TRUE;
}

int GdiGetLiveObjectCount()
{
    return gdiLiveObjects.load();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return 0;
    RECT r{left, top, right, bottom};
    if (dc->clipped)
    {
        r.left = std::max(r.left, dc->clip.left);
        r.top = std::max(r.top, dc->clip.top);
        r.right = std::min(r.right, dc->clip.right);
        r.bottom = std::min(r.bottom, dc->clip.bottom);
    }
    // An empty intersection is stored as well and answers 1; drawing is then shut out until
    // SelectClipRgn lifts it.
    dc->clip = r;
    dc->clipped = true;
    return r.right > r.left && r.bottom > r.top ? 2 : 1;
}

int SelectClipRgn(HDC dc, void* region)
{
    // Real regions are not supported; anything but null changes nothing and answers 0.
    if (!dc || region)
        return 0;
    dc->clipped = false;
    return 1;
}
