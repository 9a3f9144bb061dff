#pragma once
// Interface text drawn into Direct3D surfaces from a glyph cache: every character is rendered
// once through GDI into 256 x 256 system-memory surfaces kept per font (FontStorage), and each
// later use copies its cell into the destination, colour-keyed, or blends the text colour by a
// white-on-black coverage cell for antialiased text.
//
// Glyphs wider or higher than a cache surface get a surface of their own; a glyph whose surface
// or device context failed is not kept (it is tried again at its next use). When the cache
// surfaces of all fonts pass the memory budget, the fonts used least recently are dropped.
#include "client/ui/core/DxUtilForUI.h"
#include "client/ui/core/UIDeviceManager.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Strict intersection: rectangles that only touch do not overlap.
bool GetRectIntersection(const RECT& a, const RECT& b, RECT& out);

// The glyph cache of one text style.
struct FontKey
{
    int height = 0;
    std::string faceName;
    uint32_t color = 0; // GDI order: red in bits 0-7
    int underline = 0;
    int weight = 0;
    int italic = 0;
    // The form of the cached glyphs: coverage cells for antialiased text, colour-keyed cells
    // otherwise. One form cannot stand for the other (a colour-keyed cell used as coverage
    // would blend by the text colour's blue byte), so each has its own cache.
    int antiAlias = 0;
    bool operator<(const FontKey& o) const;
};

struct GlyphInfo
{
    int surfaceIndex;
    RECT rect;
};

class FontStorage
{
public:
    static constexpr int ms_surfaceWidth = 256;
    static constexpr int ms_surfaceHeight = 256;
    static constexpr D3DFORMAT ms_surfaceFormat = D3DFMT_X8R8G8B8;

    FontStorage() = default;
    ~FontStorage();
    FontStorage(const FontStorage&) = delete;
    FontStorage& operator=(const FontStorage&) = delete;

    const GlyphInfo* FindGlyph(uint16_t code) const;
    IDirect3DSurface9* GetSurface(int surfaceIndex) const;
    // Bytes of its glyph surfaces.
    size_t GetSurfaceBytes() const;

    int m_nextStoreSurfaceIndex = 0;
    int m_storeX = 0;
    int m_storeY = 0;
    std::vector<IDirect3DSurface9*> m_surfaces;
    // Surfaces that hold one oversized glyph and are not packed into.
    std::vector<bool> m_singleGlyph;
    std::map<uint16_t, GlyphInfo> m_glyphs;
    uint64_t m_lastUse = 0;
};

class TextManager
{
public:
    TextManager() = default;
    ~TextManager();
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    void Clear();
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = device; }
    void SetOwner(UIDeviceManager* owner) { m_pOwner = owner; }
    // The most bytes of glyph surfaces kept over all fonts (64 MiB unless set).
    void SetMemoryBudget(size_t bytes) { m_memoryBudget = bytes; }

    // Draws 8-bit text at (x, y) of an X8R8G8B8 or A8R8G8B8 surface within the clip rectangle
    // (null: the whole surface); answers the size drawn.
    TextSize DrawText(IDirect3DSurface9* dest, int x, int y, const char* text, const RECT* clipRect, int height,
                      const char* faceName, uint32_t color, int underline, int weight, int italic, int antiAlias);

    // The cached glyph of a character, rendered on first use (colour-keyed or coverage form).
    IDirect3DSurface9* GetGlyph(const FontKey& key, uint16_t code, RECT& rect);
    IDirect3DSurface9* GetGlyphAntialiased(const FontKey& key, uint16_t code, RECT& rect);

    static void DrawGlyphGDI(HDC dc, int x, int y, const char* text, int height, const char* faceName, uint32_t color,
                             int underline, int weight, int italic, uint32_t backColor, bool transparent,
                             bool antiAlias);
    static void DrawGlyphCoverageGDI(HDC dc, int x, int y, const char* text, int height, const char* faceName,
                                     int underline, int weight, int italic);
    // The colour-keyed cell's background and key: opaque black, or 0xFF000001 for black text.
    static uint32_t GetTextKeyColor(uint32_t argb);

    const std::map<FontKey, FontStorage*>& GetStorages() const { return m_storages; }
    size_t GetSurfaceBytes() const;

private:
    // A glyph rendered on its first use: colour-keyed, or as a white-on-black coverage cell.
    IDirect3DSurface9* CreateGlyph(const FontKey& key, uint16_t code, RECT& rect);
    IDirect3DSurface9* CreateGlyphAntialiased(const FontKey& key, uint16_t code, RECT& rect);
    IDirect3DSurface9* RenderGlyph(const FontKey& key, uint16_t code, RECT& rect, bool coverage);
    FontStorage* FindOrAddStorage(const FontKey& key);
    // A new packing surface is filled with the fill (the key colour of colour-keyed cells), or
    // with black for coverage cells.
    bool PrepareStore(FontStorage* storage, int w, int h, uint32_t fill);
    bool PrepareStoreAntialiased(FontStorage* storage, int w, int h);
    void EvictOverBudget(const FontStorage* keep);

    std::map<FontKey, FontStorage*> m_storages;
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    UIDeviceManager* m_pOwner = nullptr;
    size_t m_memoryBudget = 64u << 20;
    uint64_t m_useClock = 0;
};

// The extent of the first numChar bytes of a text in a GDI font made for the request; (0, 0)
// for no text, numChar <= 0, past the text or 8192 and more.
TextSize MeasureTextGDI(const char* text, int numChar, int height, const char* faceName, int underline, int weight,
                        int italic);

// The face used when none is given: "돋움체" (code page 949).
extern const char kDefaultUIFaceName[];
