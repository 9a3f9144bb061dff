/*
 * Registers fonts from memory or from files and answers which loaded face best fits a requested
 * name, weight and slant. A request looks first in a table of earlier answers, then among the
 * registered fonts, and for known Korean names falls back to a face that fontconfig picks from the
 * system. Adding or removing a font empties the answer table, because its entries depend on what
 * is registered. Two locks guard the shared state: the registry's is taken first and FreeType's
 * inside it, never the other way round. Faces are shared pointers, so one still in use outlives
 * the removal of its font.
 */
#include "platform/gdi/Fonts.h"

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

// The FreeType library shared by every face; faces are made and dropped under its lock.
struct GdiFontLibrary
{
    FT_Library library = nullptr;
    std::mutex mutex;
    GdiFontLibrary()
    {
        // After a failed start the pointer stays null, which OpenFaces takes as "no faces" and the
        // destructor as nothing to close.
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~GdiFontLibrary()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

// Lends out the lock that ~GdiFontFace also takes. It is not recursive, so a holder must not drop
// the last reference to a face before unlocking.
std::mutex& GdiFontFace::GetLibraryMutex() const
{
    return m_library->mutex;
}

// Finds or creates the scale for a height; made tells the caller that the scale is new and still
// empty. A full table is emptied whole, which destroys the scales in it, so a reference from an
// earlier call must not be kept across a call for another height.
GdiFaceScale& GdiFontFace::GetScale(int height, bool& made) const
{
    auto it = m_scales.find(height);
    made = it == m_scales.end();
    if (!made)
        return *it->second;
    if (m_scales.size() >= MAX_SCALES)
        m_scales.clear();
    return *m_scales.emplace(height, std::make_unique<GdiFaceScale>()).first->second;
}

// Looks up a remembered advance; UNKNOWN means that none was stored. The high byte of the code
// picks the page and the low byte the slot, with a second set of 256 pages for noBitmap. U+AC00 is
// slot 0 of page 172, or of page 428 with noBitmap. Codes above 0xFFFF have no page and stay
// UNKNOWN.
int32_t GdiFaceScale::GetAdvance(char32_t code, bool noBitmap) const
{
    if (code > 0xFFFF)
        return UNKNOWN;
    const std::unique_ptr<Page>& page = m_pages[(noBitmap ? 256 : 0) + (code >> 8)];
    return page ? (*page)[code & 0xFF] : UNKNOWN;
}

// Pages are made on the first store, so only the ranges of characters in use take memory. A code
// above 0xFFFF is dropped silently, and GetAdvance keeps answering UNKNOWN for it.
void GdiFaceScale::SetAdvance(char32_t code, bool noBitmap, int32_t advance)
{
    if (code > 0xFFFF)
        return;
    std::unique_ptr<Page>& page = m_pages[(noBitmap ? 256 : 0) + (code >> 8)];
    if (!page)
    {
        page = std::make_unique<Page>();
        // Without the fill, the other 255 slots would read as measured advances of zero.
        page->fill(UNKNOWN);
    }
    (*page)[code & 0xFF] = advance;
}

namespace
{
// A registered memory font: the value behind its HANDLE.
class MemoryFont final : public OsKernelObject
{
public:
    // A font has no signalled state, so a wait on its handle fails at once.
    DWORD Wait(DWORD) override { return WAIT_FAILED; }
    std::vector<GdiFontFacePtr> faces;
};

struct FileFont
{
    std::string key; // the resolved path, for removal
    std::vector<GdiFontFacePtr> faces;
};

// Weight is reduced to bold or not, so requests for 400 and 500 share one system face.
struct SystemFaceKey
{
    bool monospaced;
    bool bold;
    bool italic;
    bool operator<(const SystemFaceKey& o) const
    {
        return std::tie(monospaced, bold, italic) < std::tie(o.monospaced, o.bold, o.italic);
    }
};

// The mutex covers the font lists and both maps. The library has its own lock, taken after this
// one when faces are opened or freed.
struct FontRegistry
{
    std::mutex mutex;
    // Faces hold a share of this too, so FreeType closes only after the last of them is gone.
    std::shared_ptr<GdiFontLibrary> library = std::make_shared<GdiFontLibrary>();
    // Owned here as raw pointers, since the same pointer is the caller's HANDLE;
    // RemoveFontMemResourceEx deletes them.
    std::vector<MemoryFont*> memoryFonts;
    std::vector<FileFont> fileFonts;
    std::map<SystemFaceKey, GdiFontFacePtr> systemFaces;
    // The answers GdiFindFontFace gave (by face name as given, weight and italic), while the
    // registered fonts stay as they are: the interface asks for its few faces every time it
    // measures a text. At most kMaxFoundFaces; a further name starts the table over.
    std::map<std::tuple<std::string, int, bool>, GdiFontFacePtr> found;
};
constexpr size_t kMaxFoundFaces = 64;

FontRegistry& Registry()
{
    static FontRegistry* registry = new FontRegistry(); // lives to the end of the process
    return *registry;
}

// The interface's default faces and the Korean Windows faces that layouts name, with
// whether they are monospaced. UTF-8 here; requests arrive as CP949.
const struct
{
    const char* name;
    bool monospaced;
} kDefaultFaces[] = {
    {"돋움체", true},   {"돋움", false},    {"굴림체", true},        {"굴림", false},    {"바탕체", true},
    {"바탕", false},    {"궁서체", true},   {"궁서", false},         {"DotumChe", true}, {"Dotum", false},
    {"GulimChe", true}, {"Gulim", false},   {"BatangChe", true},     {"Batang", false},  {"GungsuhChe", true},
    {"Gungsuh", false}, {"Fixedsys", true}, {"Morvath2002L", false},
};

// Folds ASCII letters only. The bytes of a Korean character in UTF-8 are all 0x80 or above, so
// they pass through unchanged.
std::string FoldCase(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Zero or less means "don't care" and gives 400; the rest is held to 100..900, so 50 becomes 100
// and 1000 becomes 900. BestStyle relies on this range.
int NormalWeight(int weight)
{
    return weight <= 0 ? 400 : std::clamp(weight, 100, 900);
}

// Reads the family names of the face's name table: the family (1) and typographic family
// (16) of every language, Windows Unicode records and Macintosh Roman ones.
std::vector<std::string> FamilyNames(FT_Face face)
{
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (name.empty())
            return;
        // The same family often recurs under several languages and platforms, so a name differing
        // only in ASCII case is kept once.
        for (const auto& n : names)
            if (FoldCase(n) == FoldCase(name))
                return;
        names.push_back(name);
    };
    if (face->family_name)
        add(face->family_name);
    // Other formats have no name table to read; FreeType's own family name is all they offer.
    if (!FT_IS_SFNT(face))
        return names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i)
    {
        FT_SfntName entry;
        if (FT_Get_Sfnt_Name(face, i, &entry) != 0)
            continue;
        if (entry.name_id != TT_NAME_ID_FONT_FAMILY && entry.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        if (entry.platform_id == TT_PLATFORM_MICROSOFT &&
            (entry.encoding_id == TT_MS_ID_UNICODE_CS || entry.encoding_id == TT_MS_ID_SYMBOL_CS))
        {
            std::u16string text;
            // The records hold big-endian UTF-16: bytes 0xAC 0x00 make U+AC00. The bound b + 1
            // leaves out an odd last byte instead of reading past the end.
            for (FT_UInt b = 0; b + 1 < entry.string_len; b += 2)
                text.push_back(static_cast<char16_t>((entry.string[b] << 8) | entry.string[b + 1]));
            add(OsUtf16ToUtf8(text));
        }
        else if (entry.platform_id == TT_PLATFORM_MACINTOSH && entry.encoding_id == TT_MAC_ID_ROMAN)
        {
            std::string text;
            // Only the ASCII part is kept, as the upper half of Mac Roman is not UTF-8. A name
            // with nothing left is ignored by add.
            for (FT_UInt b = 0; b < entry.string_len; ++b)
                if (entry.string[b] < 0x80)
                    text.push_back(static_cast<char>(entry.string[b]));
            add(text);
        }
    }
    return names;
}

// Opens every face of a font held in memory or on disk, or only the face of the given
// index. Called with the library locked.
std::vector<GdiFontFacePtr> OpenFaces(const std::shared_ptr<GdiFontLibrary>& library,
                                      const std::shared_ptr<const std::vector<uint8_t>>& image, const std::string& path,
                                      long onlyIndex = -1)
{
    std::vector<GdiFontFacePtr> faces;
    if (!library->library)
        return faces;
    auto open = [&](long index) -> FT_Face {
        FT_Face face = nullptr;
        // FreeType reads from the image for as long as the face is open and makes no copy, which
        // is why the face object keeps a share of the image.
        const FT_Error error = image ? FT_New_Memory_Face(library->library, image->data(),
                                                          static_cast<FT_Long>(image->size()), index, &face)
                                     : FT_New_Face(library->library, path.c_str(), index, &face);
        return error == 0 ? face : nullptr;
    };
    auto keep = [&](FT_Face face) {
        // From here the GdiFontFace owns the FT_Face and closes it in its destructor.
        faces.push_back(std::make_shared<GdiFontFace>(library, image, face, image ? std::string() : path));
    };
    if (onlyIndex >= 0)
    {
        if (FT_Face face = open(onlyIndex))
            keep(face);
        return faces;
    }
    FT_Face first = open(0);
    if (!first)
        return faces;
    // The first face tells how many the file holds: a collection of 4 gives indexes 1 to 3 to open
    // still. One that fails to open is skipped and the others are kept.
    const long count = std::max<long>(1, first->num_faces);
    keep(first);
    for (long index = 1; index < count; ++index)
        if (FT_Face face = open(index))
            keep(face);
    return faces;
}

// The closest style among faces: weight distance, with italic counting most.
GdiFontFacePtr BestStyle(const std::vector<GdiFontFacePtr>& faces, int weight, bool italic)
{
    GdiFontFacePtr best;
    int bestScore = 0;
    for (const auto& f : faces)
    {
        // Weights lie in 100..900, so they differ by 800 at most and a wrong slant at 1000 always
        // loses to a right one. For 700 italic, an italic of 400 scores 300 and an upright of 700
        // scores 1000.
        const int score = std::abs(f->GetWeight() - weight) + (f->IsItalic() != italic ? 1000 : 0);
        // On a tie the earlier face stays, so the order of the list matters.
        if (!best || score < bestScore)
        {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

// The file and face index of the system font fontconfig chooses for Korean text.
bool FindSystemKoreanFile(bool monospaced, bool bold, bool italic, std::string& file, int& index)
{
    // Runs once, and a failure is remembered: later calls return false without trying again.
    static const bool started = [] {
        if (!FcInit())
            return false;
        std::atexit(FcFini); // fontconfig keeps its configuration until then
        return true;
    }();
    if (!started)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    // The pattern took its own copy of the set, so ours is freed here.
    FcLangSetDestroy(langs);
    if (monospaced)
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to come before FcFontMatch, which expects the user's rules and the
    // defaults to be filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    bool found = false;
    FcLangSet* matchLangs = nullptr;
    FcChar8* path = nullptr;
    // FcFontMatch returns the nearest font even when it lacks Korean, so the language is checked
    // on the result. A difference of territory alone is accepted.
    if (FcPatternGetLangSet(match, FC_LANG, 0, &matchLangs) == FcResultMatch &&
        FcLangSetHasLang(matchLangs, reinterpret_cast<const FcChar8*>("ko")) != FcLangDifferentLang &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
    {
        // The string belongs to match, so it is copied before match is destroyed.
        file = reinterpret_cast<const char*>(path);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

// Called with the registry locked, since it reads and fills systemFaces. Weights from 600 up count
// as bold.
GdiFontFacePtr SystemKoreanFace(bool monospaced, int weight, bool italic)
{
    FontRegistry& registry = Registry();
    const SystemFaceKey key{monospaced, NormalWeight(weight) >= 600, italic};
    auto it = registry.systemFaces.find(key);
    if (it != registry.systemFaces.end())
        return it->second;
    std::string file;
    int index = 0;
    bool found = FindSystemKoreanFile(monospaced, key.bold, italic, file, index);
    // With no monospaced Korean font installed, a proportional one is better than none.
    if (!found && monospaced)
        found = FindSystemKoreanFile(false, key.bold, italic, file, index);
    GdiFontFacePtr face;
    if (found)
    {
        std::lock_guard<std::mutex> lock(registry.library->mutex);
        auto faces = OpenFaces(registry.library, nullptr, file, index);
        // This second reference keeps the face alive when the list goes, still under the library
        // lock; otherwise its destructor would wait for that same lock.
        if (!faces.empty())
            face = faces.front();
    }
    registry.systemFaces[key] = face; // remembered also when missing
    return face;
}

// Three answers in one pointer: null for a name not in the table, otherwise the table's own flag,
// which stays valid for the whole run.
const bool* DefaultFaceMonospaced(const std::string& utf8Name)
{
    const std::string folded = FoldCase(utf8Name);
    for (const auto& d : kDefaultFaces)
        if (FoldCase(d.name) == folded)
            return &d.monospaced;
    return nullptr;
}
} // namespace

// Takes over the open face and reads its names and style once, so later matching needs no FreeType
// call. OpenFaces runs this with the library locked.
GdiFontFace::GdiFontFace(std::shared_ptr<GdiFontLibrary> library, std::shared_ptr<const std::vector<uint8_t>> image,
                         FT_Face face, std::string path)
    : m_library(std::move(library)), m_image(std::move(image)), m_face(face), m_path(std::move(path))
{
    m_familyNames = FamilyNames(face);
    m_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    m_weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    // The OS/2 weight is finer than the bold flag and replaces it when usable. Version 0xFFFF
    // marks an absent table, and a weight outside 100..900 would upset the scores in BestStyle, so
    // in both cases the 400 or 700 from the flag stays.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        if (os2->version != 0xFFFF && os2->usWeightClass >= 100 && os2->usWeightClass <= 900)
            m_weight = os2->usWeightClass;
}

// Closing a face changes the shared library, hence the lock. The body runs before the members go,
// so the image and the library still exist here, and the mutex is released before m_library lets
// go of it.
GdiFontFace::~GdiFontFace()
{
    std::lock_guard<std::mutex> lock(m_library->mutex);
    FT_Done_Face(m_face);
}

bool GdiFontFace::HasFamilyName(const std::string& utf8Name) const
{
    const std::string folded = FoldCase(utf8Name);
    for (const auto& n : m_familyNames)
        if (FoldCase(n) == folded)
            return true;
    return false;
}

HANDLE AddFontMemResourceEx(const void* data, DWORD size, void*, DWORD* fontCount)
{
    // Set first, so that every failure below leaves a count of 0.
    if (fontCount)
        *fontCount = 0;
    if (!data || size == 0)
        return nullptr;
    // Our own copy: the caller frees its buffer as soon as this returns.
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto image = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
    FontRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<GdiFontFacePtr> faces;
    {
        std::lock_guard<std::mutex> libraryLock(registry.library->mutex);
        faces = OpenFaces(registry.library, image, std::string());
    }
    if (faces.empty())
        return nullptr;
    auto* font = new MemoryFont();
    font->faces = std::move(faces);
    registry.memoryFonts.push_back(font);
    // Old answers, including "nothing found", may be wrong now that a new font could match.
    registry.found.clear();
    if (fontCount)
        *fontCount = static_cast<DWORD>(font->faces.size());
    return font;
}

BOOL RemoveFontMemResourceEx(HANDLE handle)
{
    FontRegistry& registry = Registry();
    MemoryFont* font = nullptr;
    std::map<std::tuple<std::string, int, bool>, GdiFontFacePtr> forgotten; // let go of outside the lock
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = std::find(registry.memoryFonts.begin(), registry.memoryFonts.end(), handle);
        if (it == registry.memoryFonts.end())
            return FALSE; // not ours: never deleted
        font = *it;
        registry.memoryFonts.erase(it);
        forgotten.swap(registry.found);
    }
    // Drops only the registry's share: a face still held by a caller stays usable, together with
    // its image.
    delete font;
    return TRUE;
}

int AddFontResourceExA(const char* path, DWORD, void*)
{
    if (!path || !*path)
        return 0;
    const std::string diskPath = OsResolvePath(path);
    if (!OsFileExists(path) || OsDirectoryExists(path))
        return 0;
    FontRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<GdiFontFacePtr> faces;
    {
        std::lock_guard<std::mutex> libraryLock(registry.library->mutex);
        faces = OpenFaces(registry.library, nullptr, diskPath);
    }
    if (faces.empty())
        return 0;
    const int count = static_cast<int>(faces.size());
    // Adding a path twice makes two entries, and a removal takes out one, so each successful add
    // needs its own removal.
    registry.fileFonts.push_back({diskPath, std::move(faces)});
    registry.found.clear();
    return count;
}

BOOL RemoveFontResourceExA(const char* path, DWORD, void*)
{
    if (!path || !*path)
        return FALSE;
    const std::string diskPath = OsResolvePath(path);
    FontRegistry& registry = Registry();
    // Declared outside the locked block, so the faces are closed after the registry is unlocked.
    std::vector<GdiFontFacePtr> dropped;
    std::map<std::tuple<std::string, int, bool>, GdiFontFacePtr> forgotten;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = std::find_if(registry.fileFonts.begin(), registry.fileFonts.end(),
                               [&](const FileFont& f) { return f.key == diskPath; });
        if (it == registry.fileFonts.end())
            return FALSE;
        dropped = std::move(it->faces);
        registry.fileFonts.erase(it);
        forgotten.swap(registry.found);
    }
    return TRUE;
}

// Returns null for an empty name or when nothing fits. Registered fonts win over the system's,
// even when their style is further off.
GdiFontFacePtr GdiFindFontFace(const char* faceName, int weight, bool italic)
{
    if (!faceName || !*faceName)
        return nullptr;
    FontRegistry& registry = Registry();
    // Keyed by the CP949 name and the weight as given, so a hit needs no conversion; weights 0 and
    // 400 therefore have separate entries with the same answer.
    std::tuple<std::string, int, bool> key(faceName, weight, italic);
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = registry.found.find(key);
        if (it != registry.found.end())
            return it->second;
    }
    const std::string name = OsCp949ToUtf8(faceName);
    const int wanted = NormalWeight(weight);
    // The lock was free during the conversion, so fonts may have changed since the first look. The
    // search and the store both happen under this one lock, so the stored answer fits the current
    // fonts.
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<GdiFontFacePtr> matches;
    for (const MemoryFont* font : registry.memoryFonts)
        for (const auto& f : font->faces)
            if (f->HasFamilyName(name))
                matches.push_back(f);
    for (const FileFont& font : registry.fileFonts)
        for (const auto& f : font.faces)
            if (f->HasFamilyName(name))
                matches.push_back(f);
    GdiFontFacePtr face;
    if (!matches.empty())
        face = BestStyle(matches, wanted, italic);
    else if (const bool* monospaced = DefaultFaceMonospaced(name))
        face = SystemKoreanFace(*monospaced, wanted, italic);
    if (registry.found.size() >= kMaxFoundFaces)
        registry.found.clear();
    // A null result is stored too, which spares repeated searches for an unknown name. If another
    // thread stored this key meanwhile, emplace leaves that entry in place.
    registry.found.emplace(std::move(key), face);
    return face;
}

// Needs no lock, as it reads only the constant table.
bool GdiIsDefaultFaceName(const char* faceName)
{
    return faceName && DefaultFaceMonospaced(OsCp949ToUtf8(faceName)) != nullptr;
}

GdiFontFacePtr GdiGetSystemKoreanFace(bool monospaced, int weight, bool italic)
{
    FontRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return SystemKoreanFace(monospaced, NormalWeight(weight), italic);
}

// Counts faces, not fonts, so a collection adds several. System faces are left out, and a file
// added twice counts twice.
size_t GdiGetPrivateFaceCount()
{
    FontRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    size_t count = 0;
    for (const MemoryFont* font : registry.memoryFonts)
        count += font->faces.size();
    for (const FileFont& font : registry.fileFonts)
        count += font.faces.size();
    return count;
}
