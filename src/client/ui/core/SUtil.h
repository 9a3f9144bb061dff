#pragma once
// The value types every interface window embeds: colour, font description, named image and
// placed wallpaper; the blank test and the command-line tokenizer; and the moves between
// interface text (code page 949) and 16-bit character codes.
#include <cstdint>
#include <string>
#include <vector>

class UIWindow;
struct RECT;

// Four bytes stored alpha, red, green, blue; default opaque white.
struct UIColor
{
    uint8_t a = 255;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    UIColor& Set(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    {
        SetBytes(alpha, red, green, blue);
        return *this;
    }
    void SetBytes(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    {
        a = alpha;
        r = red;
        g = green;
        b = blue;
    }
    // A Direct3D ARGB colour.
    uint32_t ToARGB() const
    {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
               b;
    }
    bool operator==(const UIColor&) const = default;
};

// A text style. The effect type selects the copies drawn in the second colour before the text:
// 0 none, 1 drop shadow, 2 one-pixel outline, 3 thick shadow, 4 two-pixel outline.
struct UIFont
{
    int m_height = 16;                   // "fontheight": GDI cell height in pixels
    std::string m_faceName;              // "fontname": empty = the default face
    uint8_t m_color[3] = {0, 0, 0};      // "fontcolor": red, green, blue
    int m_underline = 0;                 // "underline"
    int m_weight = 400;                  // "fontweight"
    int m_italic = 0;                    // "italic"
    uint8_t m_color2[3] = {255, 80, 80}; // "fontcolor2"
    int m_effectType = 0;                // "effecttype"
    int m_antiAlias = 1;                 // "antiAlias"

    UIFont() = default;
    UIFont(const UIFont&) = default;
    UIFont& operator=(const UIFont&) = default;
    bool operator==(const UIFont& o) const;
    // The text colour as GDI passes it: red + green x 2^8 + blue x 2^16.
    uint32_t GetGdiColor() const { return m_color[0] | (m_color[1] << 8) | (m_color[2] << 16); }
    uint32_t GetGdiColor2() const { return m_color2[0] | (m_color2[1] << 8) | (m_color2[2] << 16); }
};

// The offsets of the decoration copies of an effect type; count 0 for none or an unknown type.
struct UIFontEffectOffset
{
    int dx;
    int dy;
};
const UIFontEffectOffset* GetFontEffectOffsets(int effectType, int& count);

// An interface image named by its file name; the device manager's image resource is loaded on
// first use and held by one count while the handle is set.
class UIImage
{
public:
    typedef void* ImageResId;

    UIImage() = default;
    ~UIImage();
    // The copy takes the name only; it loads on its first use.
    UIImage(const UIImage& other);
    UIImage& operator=(const UIImage& other);

    void Release();
    void Clear();
    void SetImage(const char* name, bool loadNow);
    // Loads on demand; a handle the device manager no longer knows is dropped without release.
    bool IsLoaded();
    const char* GetFileName() const { return m_fileName.c_str(); }
    ImageResId GetImageResId() const { return m_imageResId; }
    // Loads on demand; 0 x 0 without an image.
    void GetSize(int& width, int& height);
    // Copies the image (or its source rectangle; null = whole) to (x, y) of the window, clipped
    // to it; nothing without an image.
    void Draw(UIWindow* window, int x, int y, const RECT* sourceRect, bool useColorKey, uint32_t colorKey);
    // Repeats the image across the destination (window coordinates; null = the window's clip).
    void DrawTiled(UIWindow* window, const RECT* destRect, const RECT* sourceRect, bool useColorKey, uint32_t colorKey);

private:
    bool LoadIfNeeded();

    std::string m_fileName;
    ImageResId m_imageResId = nullptr;
};

// A UIImage placed on a window, tiled or once, with an optional colour key.
class UIWallpaperImage : public UIImage
{
public:
    void Set(const char* name, int x, int y, bool tile, bool useColorKey, uint32_t colorKey);
    // Tiled from (x, y) to the window's size, or the whole image once at (x, y).
    void Draw(UIWindow* window);
    // The same at an explicit point; a tiled draw covers rect, or (x, y) to the window's size.
    void DrawAt(UIWindow* window, int x, int y, bool tiled, const RECT* rect);
    // Draw when the image is loaded; else the whole window filled with argb.
    void DrawOrFill(UIWindow* window, uint32_t argb);

    int m_x = 0;
    int m_y = 0;
    bool m_tile = true;               // "tile"
    bool m_useColorKey = true;        // "usecolorkey"
    uint32_t m_colorKey = 0xFFFF00FF; // "colorkey"
};

bool IsBlankChar(char c);

// The tokens of one line: blanks and tabs separate them, a double quote at a token's start
// runs to the next one; the first token is lower-cased. No empty tokens are made.
class UITokenizer
{
public:
    explicit UITokenizer(const char* text);
    ~UITokenizer() = default;
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    // Asserts and answers "" outside 0 .. count - 1.
    const char* GetToken(int index) const;

    std::vector<std::string> m_tokens;
};

// One 16-bit code per character of a code page 949 text: a byte below 0x80 (or a lead byte
// without a valid trail byte) is its own code, a two-byte character is lead x 256 + trail.
void StringToCharCodes(const char* text, std::vector<uint16_t>& codes);
// Appends a code as one byte (below 256) or as its lead and trail bytes.
void AppendCharCode(uint16_t code, std::string& text);
