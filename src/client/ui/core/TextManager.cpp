/*
 * Draws interface text by finding each character's cell in a per-style cache and putting it on a
 * Direct3D surface, going through GDI only on a miss. DrawText builds the FontKey, splits the text
 * into character codes, fetches the cells one by one, then stamps the style's last use and trims
 * the cache. On a miss both getters end in RenderGlyph, which measures the glyph, reserves room
 * through PrepareStore, draws it and records the cell. Those two methods share the packing
 * position kept in FontStorage. A device must be set before drawing; the owner is optional and
 * only supplies measurements.
 */
#include "client/ui/core/TextManager.h"

#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/Assert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

// Written as escapes, so the bytes handed to CreateFontA do not depend on the encoding of the
// source file.
const char kDefaultUIFaceName[] = "\xB5\xB8\xBF\xF2\xC3\xBC";

namespace
{
// Null and empty names both give the default, so DrawText can store the result in a std::string
// and both forms share one cache.
const char* TextFaceOrDefault(const char* faceName)
{
    return faceName && *faceName ? faceName : kDefaultUIFaceName;
}

// The caller owns the font and must select it out of its DC before deleting it. CreateFontA takes
// italic before underline, the reverse of the parameters here. Colour-keyed cells need the
// non-antialiased quality: a softened edge pixel would differ from the key and be copied as a
// fringe.
HFONT TextCreateFont(int height, const char* faceName, int underline, int weight, int italic, bool antiAlias)
{
    return CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, underline ? 1 : 0, 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       antiAlias ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       TextFaceOrDefault(faceName));
}

// GDI keeps red in the low byte, Direct3D in bits 16-23, so red and blue change places and alpha
// becomes opaque: 0x00332211 gives 0xFF112233.
uint32_t TextArgbOf(uint32_t gdiColor)
{
    return 0xFF000000u | ((gdiColor & 0xFF) << 16) | (gdiColor & 0xFF00) | ((gdiColor >> 16) & 0xFF);
}

// What a coverage glyph's cell is filled with before the glyph is drawn: opaque black.
constexpr uint32_t kCoverageFill = 0xFF000000u;
} // namespace

// Writes out only when the rectangles overlap, so the result must be tested before out is read.
bool GetRectIntersection(const RECT& a, const RECT& b, RECT& out)
{
    if (b.top >= a.bottom || a.top >= b.bottom || b.left >= a.right || a.left >= b.right)
        return false;
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return true;
}

// Every field of the key takes part, because styles that compare equal share their cells. A field
// added to FontKey belongs in both lists.
bool FontKey::operator<(const FontKey& o) const
{
    return std::tie(height, color, underline, weight, italic, faceName, antiAlias) <
           std::tie(o.height, o.color, o.underline, o.weight, o.italic, o.faceName, o.antiAlias);
}

// The storage holds one reference to each surface and gives it up here, so pointers obtained
// through GetSurface are borrowed and must not outlive it.
FontStorage::~FontStorage()
{
    for (IDirect3DSurface9* surface : m_surfaces)
        if (surface)
            surface->Release();
}

// The answer points into the map. It stays valid while other glyphs are added, as std::map does
// not move its nodes.
const GlyphInfo* FontStorage::FindGlyph(uint16_t code) const
{
    auto found = m_glyphs.find(code);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

IDirect3DSurface9* FontStorage::GetSurface(int surfaceIndex) const
{
    // clang-format off
    KASSERT(surfaceIndex>=0 && surfaceIndex<int(m_surfaces.size()));
    // clang-format on
    if (surfaceIndex < 0 || surfaceIndex >= static_cast<int>(m_surfaces.size()))
        return nullptr;
    return m_surfaces[static_cast<size_t>(surfaceIndex)];
}

// Sizes are read from the surfaces because an oversized glyph's surface has its own dimensions. An
// ordinary one counts 256 * 256 * 4 = 262144 bytes, so the default budget of 64 MiB equals 256 of
// them.
size_t FontStorage::GetSurfaceBytes() const
{
    size_t bytes = 0;
    for (IDirect3DSurface9* surface : m_surfaces)
    {
        D3DSURFACE_DESC desc{};
        if (surface && SUCCEEDED(surface->GetDesc(&desc)))
            bytes += static_cast<size_t>(desc.Width) * desc.Height * 4;
    }
    return bytes;
}

TextManager::~TextManager()
{
    Clear();
}

void TextManager::Clear()
{
    for (auto& entry : m_storages)
        delete entry.second;
    m_storages.clear();
}

size_t TextManager::GetSurfaceBytes() const
{
    size_t bytes = 0;
    for (const auto& entry : m_storages)
        bytes += entry.second->GetSurfaceBytes();
    return bytes;
}

// The key has to differ from the text colour, or the keyed copy would skip the strokes along with
// the background.
uint32_t TextManager::GetTextKeyColor(uint32_t argb)
{
    return argb == 0xFF000000u ? 0xFF000001u : 0xFF000000u;
}

void TextManager::DrawGlyphGDI(HDC dc, int x, int y, const char* text, int height, const char* faceName, uint32_t color,
                               int underline, int weight, int italic, uint32_t backColor, bool transparent,
                               bool antiAlias)
{
    HFONT font = TextCreateFont(height, faceName, underline, weight, italic, antiAlias);
    HGDIOBJ old = SelectObject(dc, font);
    // In transparent mode GDI leaves the pixels around the strokes alone, which keeps the key fill
    // of a cached cell intact.
    if (transparent)
        SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    SetBkColor(dc, backColor);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(font);
}

// The background mode is left at a new DC's default, opaque, so the text box is painted black
// under white strokes. Smoothed edges come out as greys whose brightness is the coverage.
void TextManager::DrawGlyphCoverageGDI(HDC dc, int x, int y, const char* text, int height, const char* faceName,
                                       int underline, int weight, int italic)
{
    HFONT font = TextCreateFont(height, faceName, underline, weight, italic, true);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, 0xFFFFFF);
    SetBkColor(dc, 0);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(font);
}

FontStorage* TextManager::FindOrAddStorage(const FontKey& key)
{
    auto found = m_storages.find(key);
    if (found != m_storages.end())
        return found->second;
    auto* storage = new FontStorage();
    m_storages[key] = storage;
    return storage;
}

// Moves the store position past a row that does not fit and makes the packing surface when
// there is none; false when it cannot be made.
bool TextManager::PrepareStore(FontStorage* s, int w, int h, uint32_t fill)
{
    KASSERT(m_pd3dDevice);
    if (!m_pd3dDevice)
        return false;
    // A row ends when the glyph would cross the right edge: at x = 252 a glyph 12 wide would reach
    // 264, so it starts the next row. If that row would pass the bottom, packing goes on to the
    // next surface index.
    if (s->m_storeX + w > FontStorage::ms_surfaceWidth)
    {
        s->m_storeX = 0;
        s->m_storeY += h;
        if (s->m_storeY + h > FontStorage::ms_surfaceHeight)
        {
            s->m_storeY = 0;
            s->m_nextStoreSurfaceIndex += 1;
        }
    }
    // The index may lie one past the last surface, or name a surface taken by an oversized glyph.
    // If surface 0 is full and an oversized glyph took index 1, the next ordinary glyph gets a new
    // surface at index 2.
    const bool needSurface = s->m_nextStoreSurfaceIndex >= static_cast<int>(s->m_surfaces.size()) ||
                             s->m_singleGlyph[static_cast<size_t>(s->m_nextStoreSurfaceIndex)];
    if (needSurface)
    {
        IDirect3DSurface9* surface = nullptr;
        if (!CreateSystemSurface(m_pd3dDevice, FontStorage::ms_surfaceWidth, FontStorage::ms_surfaceHeight, &surface,
                                 FontStorage::ms_surfaceFormat))
            return false;
        FillSurface(surface, fill);
        // m_surfaces and m_singleGlyph are parallel lists and must grow together.
        s->m_surfaces.push_back(surface);
        s->m_singleGlyph.push_back(false);
        s->m_nextStoreSurfaceIndex = static_cast<int>(s->m_surfaces.size()) - 1;
        s->m_storeX = 0;
        s->m_storeY = 0;
    }
    return true;
}

bool TextManager::PrepareStoreAntialiased(FontStorage* s, int w, int h)
{
    return PrepareStore(s, w, h, kCoverageFill);
}

IDirect3DSurface9* TextManager::CreateGlyph(const FontKey& key, uint16_t code, RECT& rect)
{
    return RenderGlyph(key, code, rect, false);
}

IDirect3DSurface9* TextManager::CreateGlyphAntialiased(const FontKey& key, uint16_t code, RECT& rect)
{
    return RenderGlyph(key, code, rect, true);
}

// Renders one character into the style's cache and answers its surface and cell, or null when it
// has no extent or a surface or DC cannot be had. The packing position moves past the cell only
// after drawing, so a failed DC leaves the place free for the next attempt.
IDirect3DSurface9* TextManager::RenderGlyph(const FontKey& key, uint16_t code, RECT& rect, bool coverage)
{
    FontStorage* s = FindOrAddStorage(key);
    KASSERT(s);
    std::string text;
    AppendCharCode(code, text);
    TextSize size = m_pOwner ? m_pOwner->MeasureText(text.c_str(), static_cast<int>(text.size()), key.height,
                                                     key.faceName.c_str(), key.underline, key.weight, key.italic)
                             : MeasureTextGDI(text.c_str(), static_cast<int>(text.size()), key.height,
                                              key.faceName.c_str(), key.underline, key.weight, key.italic);
    int w = size.cx;
    const int h = size.cy;
    if (w <= 0 || h <= 0)
        return nullptr;
    // Italic strokes lean beyond the measured width, so the cell is three times as wide. DrawText
    // divides by three again to get the advance.
    if (key.italic)
        w *= 3;
    // The fill has to be the very key that DrawText later passes to the keyed copy; both derive it
    // from the same colour.
    const uint32_t fill = coverage ? kCoverageFill : GetTextKeyColor(TextArgbOf(key.color));
    const bool oversized = w > FontStorage::ms_surfaceWidth || h > FontStorage::ms_surfaceHeight;
    int surfaceIndex = 0;
    RECT cell{};
    if (oversized)
    {
        // A glyph larger than a cache surface is kept alone in a surface of its own size.
        IDirect3DSurface9* own = nullptr;
        if (!m_pd3dDevice || !CreateSystemSurface(m_pd3dDevice, w, h, &own, FontStorage::ms_surfaceFormat))
            return nullptr;
        FillSurface(own, fill);
        s->m_surfaces.push_back(own);
        s->m_singleGlyph.push_back(true);
        surfaceIndex = static_cast<int>(s->m_surfaces.size()) - 1;
        cell = {0, 0, w, h};
    }
    else
    {
        if (!(coverage ? PrepareStoreAntialiased(s, w, h) : PrepareStore(s, w, h, fill)))
            return nullptr;
        surfaceIndex = s->m_nextStoreSurfaceIndex;
        cell = {s->m_storeX, s->m_storeY, s->m_storeX + w, s->m_storeY + h};
    }
    IDirect3DSurface9* surface = s->m_surfaces[static_cast<size_t>(surfaceIndex)];
    {
        // The block ends the SurfaceDC's life before the alpha is set, since Direct3D 9 does not
        // let a surface be locked while its DC is out.
        SurfaceDC dc(surface);
        if (!dc.GetDC())
            return nullptr; // nothing drawn: the glyph is not kept and is tried again later
        // Ink past the cell (a bold or wide glyph's overhang) would land in the next glyph's cell.
        IntersectClipRect(dc.GetDC(), cell.left, cell.top, cell.right, cell.bottom);
        if (coverage)
            DrawGlyphCoverageGDI(dc.GetDC(), cell.left, cell.top, text.c_str(), key.height, key.faceName.c_str(),
                                 key.underline, key.weight, key.italic);
        else
            DrawGlyphGDI(dc.GetDC(), cell.left, cell.top, text.c_str(), key.height, key.faceName.c_str(), key.color,
                         key.underline, key.weight, key.italic, 0, true, false);
    }
    // GDI does not maintain the alpha byte, so it is made opaque over the cell afterwards,
    // matching the 0xFF alpha of the fill.
    SetSurfaceAlpha(surface, &cell, 255);
    s->m_glyphs[code] = GlyphInfo{surfaceIndex, cell};
    rect = cell;
    if (!oversized)
    {
        // Steps past the cell. With cells 8 x 16, the 32nd glyph brings x to 256 and starts a new
        // row; after 16 rows y is 256, above 256 - 16 = 240, so the index moves on. PrepareStore
        // makes that surface only when another glyph needs it.
        s->m_storeX += w;
        if (s->m_storeX >= FontStorage::ms_surfaceWidth)
        {
            s->m_storeX = 0;
            s->m_storeY += h;
            if (s->m_storeY > FontStorage::ms_surfaceHeight - h)
            {
                s->m_storeY = 0;
                s->m_nextStoreSurfaceIndex += 1;
            }
        }
    }
    return surface;
}

// The surface is borrowed from the cache: Clear, or an eviction by a later DrawText, can release
// it. A lookup here does not count as a use for eviction.
IDirect3DSurface9* TextManager::GetGlyph(const FontKey& key, uint16_t code, RECT& rect)
{
    auto found = m_storages.find(key);
    if (found != m_storages.end())
        if (const GlyphInfo* glyph = found->second->FindGlyph(code))
        {
            rect = glyph->rect;
            return found->second->GetSurface(glyph->surfaceIndex);
        }
    return CreateGlyph(key, code, rect);
}

IDirect3DSurface9* TextManager::GetGlyphAntialiased(const FontKey& key, uint16_t code, RECT& rect)
{
    auto found = m_storages.find(key);
    if (found != m_storages.end())
        if (const GlyphInfo* glyph = found->second->FindGlyph(code))
        {
            rect = glyph->rect;
            return found->second->GetSurface(glyph->surfaceIndex);
        }
    return CreateGlyphAntialiased(key, code, rect);
}

// Drops whole styles, lowest m_lastUse first, until the total fits or one style is left. The style
// in keep survives even if it alone exceeds the budget. A style filled only through the getters
// still has stamp 0 and goes before those DrawText has used.
void TextManager::EvictOverBudget(const FontStorage* keep)
{
    size_t bytes = GetSurfaceBytes();
    while (bytes > m_memoryBudget && m_storages.size() > 1)
    {
        auto oldest = m_storages.end();
        for (auto it = m_storages.begin(); it != m_storages.end(); ++it)
            if (it->second != keep && (oldest == m_storages.end() || it->second->m_lastUse < oldest->second->m_lastUse))
                oldest = it;
        if (oldest == m_storages.end())
            return;
        bytes -= oldest->second->GetSurfaceBytes();
        delete oldest->second;
        m_storages.erase(oldest);
    }
}

TextSize TextManager::DrawText(IDirect3DSurface9* dest, int x, int y, const char* text, const RECT* clipRect,
                               int height, const char* faceName, uint32_t color, int underline, int weight, int italic,
                               int antiAlias)
{
    TextSize size{0, 0};
    if (!m_pd3dDevice || !dest || !text)
        return size;
    FontKey key;
    key.height = height;
    key.faceName = TextFaceOrDefault(faceName);
    key.color = color;
    key.underline = underline;
    key.weight = weight;
    key.italic = italic;
    key.antiAlias = antiAlias ? 1 : 0;
    const uint32_t argb = TextArgbOf(color);
    const uint32_t keyColor = GetTextKeyColor(argb);

    // The clip never reaches outside the destination.
    D3DSURFACE_DESC destDesc{};
    if (FAILED(dest->GetDesc(&destDesc)))
        return size;
    const RECT whole{0, 0, static_cast<LONG>(destDesc.Width), static_cast<LONG>(destDesc.Height)};
    RECT clip{};
    // With an empty clip the loop still runs, so the text is measured and its glyphs are cached.
    if (!GetRectIntersection(whole, clipRect ? *clipRect : whole, clip))
        clip = RECT{0, 0, 0, 0};

    std::vector<uint16_t> codes;
    StringToCharCodes(text, codes);
    int pen = x;
    int previousPen = 0;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        RECT g{};
        IDirect3DSurface9* glyph = antiAlias ? GetGlyphAntialiased(key, codes[i], g) : GetGlyph(key, codes[i], g);
        // A character that gave no glyph is retried joined with a lone lead byte before it.
        if (!glyph && i > 0 && codes[i - 1] >= 0x81 && codes[i - 1] <= 0xFE)
        {
            // Lead byte 0xB0 followed by 0xA1 becomes the double-byte code 0xB0A1. The pen goes
            // back to where the lead byte was placed, so the joined character takes its position.
            const auto joined = static_cast<uint16_t>(codes[i - 1] * 256 + codes[i]);
            glyph = antiAlias ? GetGlyphAntialiased(key, joined, g) : GetGlyph(key, joined, g);
            pen = previousPen;
        }
        // Text after a character that cannot be rendered is not drawn, and the size covers only
        // what came before.
        if (!glyph)
            break;
        const int gw = g.right - g.left;
        const int gh = g.bottom - g.top;
        // The clip carried over into the glyph surface's coordinates. With the pen at 10, the cell
        // at 40 and the clip starting at 14, it starts at 44, so four columns are cut from the
        // cell.
        const RECT moved{clip.left + (g.left - pen), clip.top + (g.top - y), clip.right + (g.left - pen),
                         clip.bottom + (g.top - y)};
        RECT srcPart{};
        if (GetRectIntersection(g, moved, srcPart))
        {
            const RECT d{pen, y, pen + gw, y + gh};
            RECT destPart{};
            // Cell and clip are shifted by the same offset in both tests, so this overlap has the
            // same size as srcPart and the copy needs no scaling.
            const bool intersectResult2 = GetRectIntersection(d, clip, destPart);
            // clang-format off
            KASSERT(intersectResult2);
            KASSERT(D3DFMT_X8R8G8B8==FontStorage::ms_surfaceFormat);
            // clang-format on
            if (intersectResult2)
            {
                if (antiAlias)
                    BlendSurfaceCoverage(glyph, &srcPart, dest, &destPart, argb);
                else
                    CopySurfaceColorKey(glyph, &srcPart, dest, &destPart, keyColor);
            }
        }
        const int advance = italic ? gw / 3 : gw;
        previousPen = pen;
        pen += advance;
        size.cx += advance;
        size.cy = gh;
    }
    // An italic run reports one line height more than its advances: three glyphs advancing 8 at
    // height 16 give 24 + 16 = 40.
    if (italic)
        size.cx += size.cy;
    // The style has no storage if the text held no characters and was not used before; count keeps
    // operator[] from inserting a null entry. Trimming waits until here because the loop uses
    // surfaces owned by the cache.
    if (FontStorage* used = m_storages.count(key) ? m_storages[key] : nullptr)
    {
        used->m_lastUse = ++m_useClock;
        EvictOverBudget(used);
    }
    return size;
}

// The count is in bytes, so a double-byte character takes two; 8191 is the largest accepted. If
// GDI fails to measure, the extent stays (0, 0).
TextSize MeasureTextGDI(const char* text, int numChar, int height, const char* faceName, int underline, int weight,
                        int italic)
{
    TextSize size{0, 0};
    // A zero byte among the bytes measured ends the text there: nothing to measure. Only the
    // bytes measured are looked at (the text may run on far beyond them).
    if (!text || !*text || numChar <= 0 || numChar >= 8192 || std::memchr(text, 0, static_cast<size_t>(numChar)))
        return size;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = TextCreateFont(height, faceName, underline, weight, italic, false);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, text, numChar, &extent);
    // The font is deselected first, because GDI does not delete a font that is still selected into
    // a DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    size.cx = extent.cx;
    size.cy = extent.cy;
    return size;
}
