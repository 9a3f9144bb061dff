#pragma once
// Private fonts, as GDI keeps them for the process: registered from a memory image or from
// a file, and found again by family name when text is drawn or measured. FreeType opens
// the faces; a memory image is copied, and the copy lives as long as any face made from it.
//
// Face names are code page 949, as the game gives them, and are compared with every
// family name a font holds (its English and its Korean ones), ignoring the case of Latin
// letters. The interface's default faces ("돋움체", "Fixedsys", "Morvath2002L" and the
// other Korean Windows faces) fall back to the system's Korean font (found with
// fontconfig; fonts-nanum provides it) when no private font has that name.
#include "platform/os/Sync.h"
#include "platform/os/WinTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;

// Registers every face of a font image (TrueType, OpenType or a collection). Returns a
// handle for RemoveFontMemResourceEx, or null when the image holds no face; *fontCount
// receives the number of faces.
HANDLE AddFontMemResourceEx(const void* data, DWORD size, void* designVector, DWORD* fontCount);
BOOL RemoveFontMemResourceEx(HANDLE font);
// Registers the faces of a font file (a game path); returns the number of faces, 0 when
// the file cannot be read as a font. Each call needs its own removal.
int AddFontResourceExA(const char* path, DWORD flags, void* reserved);
BOOL RemoveFontResourceExA(const char* path, DWORD flags, void* reserved);

struct GdiFontLibrary;

// What a face measures at one requested height (a LOGFONT height): its cell's metrics and the
// advance of each character measured so far. Making a size of a face runs the face's hinting
// set-up, and loading a glyph its hinting program: kept here, a text measured again and again
// (a layout tries many prefixes of each line) costs a table look-up a letter, not a glyph load.
struct GdiFaceScale
{
    static constexpr int32_t UNKNOWN = -1;
    static constexpr int32_t NO_GLYPH = -2;
    bool sized = false; // the face took a size of this height (else nothing is measured or drawn)
    int cellHeight = 0;
    int ascent = 0;
    int underlineOffset = 0;
    int underlineThickness = 1;
    // The advance in pixels of a character of the Basic Multilingual Plane, its glyph loaded with
    // the face's own bitmaps or without them (as the synthesised styles load it); UNKNOWN until
    // set, NO_GLYPH when the face has none. Other characters are always UNKNOWN.
    int32_t GetAdvance(char32_t code, bool noBitmap) const;
    void SetAdvance(char32_t code, bool noBitmap, int32_t advance);

private:
    typedef std::array<int32_t, 256> Page;
    // Pages of 256 characters by high byte, those without bitmaps after those with them.
    std::array<std::unique_ptr<Page>, 512> m_pages;
};

// One face of a font, ready to render with FreeType. Faces are shared: a removed font's
// faces stay valid for whoever still holds them.
class GdiFontFace
{
public:
    GdiFontFace(std::shared_ptr<GdiFontLibrary> library, std::shared_ptr<const std::vector<uint8_t>> image,
                FT_Face face, std::string path);
    ~GdiFontFace();
    GdiFontFace(const GdiFontFace&) = delete;
    GdiFontFace& operator=(const GdiFontFace&) = delete;

    FT_Face GetFace() const { return m_face; }
    // The family names, UTF-8; the first is FreeType's own.
    const std::vector<std::string>& GetFamilyNames() const { return m_familyNames; }
    bool HasFamilyName(const std::string& utf8Name) const;
    // 100..900; 400 regular, 700 bold.
    int GetWeight() const { return m_weight; }
    bool IsItalic() const { return m_italic; }
    bool IsMemoryFont() const { return m_image != nullptr; }
    // The disk path of a file font; empty for a memory font.
    const std::string& GetPath() const { return m_path; }
    // The image a memory font was made from (tests check that it stays alive).
    const std::vector<uint8_t>* GetImage() const { return m_image.get(); }
    // The lock of the FreeType library the face belongs to: sizes are made, activated and
    // glyphs loaded under it.
    std::mutex& GetLibraryMutex() const;
    // The face's scale at a requested height; `made` tells that it is new, its metrics not yet
    // set. Kept while the face lives, for MAX_SCALES heights at most: a height past them starts
    // the table over. Taken and used under the library lock, and not kept past it.
    static constexpr size_t MAX_SCALES = 32;
    GdiFaceScale& GetScale(int height, bool& made) const;

private:
    std::shared_ptr<GdiFontLibrary> m_library;
    std::shared_ptr<const std::vector<uint8_t>> m_image;
    FT_Face m_face;
    std::string m_path;
    std::vector<std::string> m_familyNames;
    int m_weight;
    bool m_italic;
    mutable std::map<int, std::unique_ptr<GdiFaceScale>> m_scales;
};
typedef std::shared_ptr<const GdiFontFace> GdiFontFacePtr;

// The face for a font request: weight as in LOGFONT (0 = regular). Private fonts first,
// then, for a default face name, the system's Korean font; null when neither has it.
GdiFontFacePtr GdiFindFontFace(const char* faceName, int weight = 0, bool italic = false);
// True for the face names that fall back to the system's Korean font.
bool GdiIsDefaultFaceName(const char* faceName);
// The system's Korean font (monospaced or not), or null when the system has none.
GdiFontFacePtr GdiGetSystemKoreanFace(bool monospaced, int weight = 0, bool italic = false);
// Number of faces currently registered as private fonts.
size_t GdiGetPrivateFaceCount();
