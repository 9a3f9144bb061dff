/*
 * Registers private fonts from memory and from files, looks faces up by family name, weight and
 * spacing, and draws with the faces found. The fixture borrows the system's Korean font as raw
 * material: it reads the bytes once per test and makes a temporary folder for font files, and the
 * tests are skipped where there is no such font. RenameFamily gives a copy of those bytes a family
 * name of its own, so a lookup can be told apart from one that the system's fonts answer.
 * Registrations live outside the fixture, so a test must remove what it added; TearDown compares
 * the face count with the one taken in SetUp.
 */
#include "platform/gdi/Fonts.h"

#include "platform/os/CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Opens the file at its end, so that tellg gives the size. If the file cannot be opened tellg
// gives -1, which is raised to 0, and the result is an empty vector; SetUp catches that with its
// check on the size.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Replaces a file of the same name. The stream closes when the function returns, so the file is
// complete before the caller registers it.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Font files store numbers with the high byte first, so the bytes 04 09 read as 0x0409. Reads go
// through at(), which throws when the offset lies outside the data.
uint16_t Get16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b.at(at) = static_cast<uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<uint8_t>(v);
}

// A copy of a TrueType font whose family is called `name` (ASCII): a new name table
// (family, style, full and PostScript name, Windows English records) at the end of the
// file replaces the old one.
std::vector<uint8_t> RenameFamily(std::vector<uint8_t> font, const std::string& name)
{
    const std::string strings[] = {name, "Regular", name, name};
    // Name ids that go with the strings above, index by index. They ascend because name records
    // are sorted by id within one platform, encoding and language.
    const uint16_t ids[] = {1, 2, 4, 6};
    // A header of 6 bytes and four records of 12, 54 bytes in all. The strings are gathered apart
    // and appended later.
    std::vector<uint8_t> table(6 + 12 * 4);
    Put16(table, 0, 0);
    Put16(table, 2, 4);
    // Where the strings start, counted from the start of the table. It is 54 here, and is right
    // only because the strings have not been appended yet.
    Put16(table, 4, static_cast<uint16_t>(table.size()));
    std::vector<uint8_t> storage;
    for (int i = 0; i < 4; ++i)
    {
        const size_t r = 6 + 12u * i;
        Put16(table, r, 3);         // Windows
        Put16(table, r + 2, 1);     // Unicode BMP
        Put16(table, r + 4, 0x409); // English
        Put16(table, r + 6, ids[i]);
        // Length in bytes, two for each character: "KestravaTestFace" has 16 characters and takes
        // 32.
        Put16(table, r + 8, static_cast<uint16_t>(strings[i].size() * 2));
        // Offset within the string storage, taken before this string is added. With
        // "KestravaTestFace" the four offsets are 0, 32, 46 and 78.
        Put16(table, r + 10, static_cast<uint16_t>(storage.size()));
        for (char c : strings[i])
        {
            // The strings are UTF-16 with the high byte first, and for ASCII that byte is zero.
            storage.push_back(0);
            storage.push_back(static_cast<uint8_t>(c));
        }
    }
    table.insert(table.end(), storage.begin(), storage.end());
    // Tables start at a multiple of four bytes, so the file is padded before the new one goes on
    // its end.
    while (font.size() % 4)
        font.push_back(0);
    // The file starts with a header of 12 bytes that holds the table count at offset 4. Directory
    // records of 16 bytes follow: tag, checksum, offset and length, four bytes each.
    const uint16_t tables = Get16(font, 4);
    for (uint16_t t = 0; t < tables; ++t)
    {
        const size_t record = 12 + 16u * t;
        if (std::memcmp(&font.at(record), "name", 4) != 0)
            continue;
        const uint32_t at = static_cast<uint32_t>(font.size());
        const uint32_t length = static_cast<uint32_t>(table.size());
        // Writes the offset and the length of the new table from the highest byte down, with
        // shifts of 24, 16, 8 and 0. The old table stays in the file, but the directory no longer
        // points to it.
        for (int k = 0; k < 4; ++k)
        {
            font.at(record + 8 + k) = static_cast<uint8_t>(at >> (24 - 8 * k));
            font.at(record + 12 + k) = static_cast<uint8_t>(length >> (24 - 8 * k));
        }
        font.insert(font.end(), table.begin(), table.end());
        return font;
    }
    // Marks the test as failed without stopping it; the caller then gets the font with its old
    // name.
    ADD_FAILURE() << "no name table";
    return font;
}

// The face draws a Hangul syllable and a Latin letter.
void ExpectRenders(const GdiFontFacePtr& face)
{
    // A failing ASSERT leaves only this helper, and the test that called it goes on.
    ASSERT_NE(face, nullptr);
    FT_Face ft = face->GetFace();
    // A width of 0 means the same as the height, so this is 16 by 16 pixels.
    ASSERT_EQ(FT_Set_Pixel_Sizes(ft, 0, 16), 0);
    for (FT_ULong c : {FT_ULong('A'), FT_ULong(0xAD6D)}) // 'A', '국'
    {
        // Index 0 is the glyph for missing characters. Without this check its box could pass the
        // width test below.
        ASSERT_NE(FT_Get_Char_Index(ft, c), 0u) << c;
        ASSERT_EQ(FT_Load_Char(ft, c, FT_LOAD_RENDER), 0) << c;
        EXPECT_GT(ft->glyph->bitmap.width, 0u) << c;
    }
}

// SetUp can stop early, and TearDown runs even then, so TearDown tests m_dir and m_system before
// it uses them.
class FontsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_system = GdiGetSystemKoreanFace(false);
        // Skipping returns from SetUp here: the test body does not run, and m_dir stays empty.
        if (!m_system || m_system->GetPath().empty())
            GTEST_SKIP() << "no Korean system font (fonts-nanum)";
        m_fontBytes = ReadBytes(m_system->GetPath());
        ASSERT_GT(m_fontBytes.size(), 1000u);
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("kestrava-fonts-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Font");
        // Taken before the test registers anything, as the count TearDown expects to find again.
        m_baseCount = GdiGetPrivateFaceCount();
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
        if (m_system)
        {
            EXPECT_EQ(GdiGetPrivateFaceCount(), m_baseCount) << "a test left a font registered";
        }
    }
    GdiFontFacePtr m_system;
    // The system font's file as read, with its own family names.
    std::vector<uint8_t> m_fontBytes;
    fs::path m_dir;
    size_t m_baseCount = 0;
};
} // namespace

TEST_F(FontsTest, MemoryFontIsFoundByFamilyAndKeepsItsOwnImage)
{
    std::vector<uint8_t> buffer = RenameFamily(m_fontBytes, "KestravaTestFace");
    const std::vector<uint8_t> original = buffer;
    // A value no call should return, so that a count left unwritten is noticed.
    DWORD count = 99;
    HANDLE font = AddFontMemResourceEx(buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &count);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(count, 1u);
    // The caller frees its buffer right away.
    std::fill(buffer.begin(), buffer.end(), 0xCD);
    // The buffer is first overwritten and then freed, so an image that still pointed into it would
    // not compare equal to the copy below.
    buffer.clear();
    buffer.shrink_to_fit();

    GdiFontFacePtr face = GdiFindFontFace("KestravaTestFace");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->IsMemoryFont());
    EXPECT_EQ(*face->GetImage(), original);
    // Family names match without regard to case, but only as a whole: the shorter "KestravaTest"
    // finds nothing.
    EXPECT_EQ(GdiFindFontFace("kestravatestface"), face);
    EXPECT_EQ(GdiFindFontFace("KestravaTest"), nullptr);
    ExpectRenders(face);

    EXPECT_TRUE(RemoveFontMemResourceEx(font));
    EXPECT_EQ(GdiFindFontFace("KestravaTestFace"), nullptr);
    // A face still held keeps its image: it goes on drawing after the removal.
    ExpectRenders(face);
    // The handle is spent after the first removal, and a second one reports failure.
    EXPECT_FALSE(RemoveFontMemResourceEx(font));
}

TEST_F(FontsTest, KoreanAndEnglishFamilyNamesBothFindTheFace)
{
    // Uses the bytes without renaming, because RenameFamily would drop the Korean names this test
    // looks for.
    HANDLE font = AddFontMemResourceEx(m_fontBytes.data(), static_cast<DWORD>(m_fontBytes.size()), nullptr, nullptr);
    ASSERT_NE(font, nullptr);
    const std::string english = m_system->GetFamilyNames().front();
    GdiFontFacePtr byEnglish = GdiFindFontFace(english.c_str());
    ASSERT_NE(byEnglish, nullptr);
    EXPECT_TRUE(byEnglish->IsMemoryFont()); // the private font comes before the system one
    bool triedKorean = false;
    for (const auto& name : byEnglish->GetFamilyNames())
    {
        // Hangul in UTF-8 starts with a byte of 0x80 or more, so a name with an ASCII first byte
        // is passed over.
        if (static_cast<unsigned char>(name[0]) < 0x80)
            continue;
        triedKorean = true;
        const std::string cp949 = OsUtf8ToCp949(name); // the game names faces in CP949
        EXPECT_EQ(GdiFindFontFace(cp949.c_str()), byEnglish) << name;
    }
    EXPECT_TRUE(triedKorean) << "the font has no Korean family name";
    EXPECT_TRUE(RemoveFontMemResourceEx(font));
}

TEST_F(FontsTest, FileFontByGamePathNeedsOneRemovalPerRegistration)
{
    WriteBytes(m_dir / "Font" / "TestFace.TTF", RenameFamily(m_fontBytes, "KestravaFileFace"));
    // A backslash game path, in another case than on disk.
    std::string gamePath = m_dir.string() + "\\font\\TESTFACE.ttf";
    EXPECT_EQ(AddFontResourceExA(gamePath.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(AddFontResourceExA(gamePath.c_str(), FR_PRIVATE, nullptr), 1);
    GdiFontFacePtr face = GdiFindFontFace("KestravaFileFace");
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->IsMemoryFont());
    ExpectRenders(face);

    EXPECT_TRUE(RemoveFontResourceExA(gamePath.c_str(), FR_PRIVATE, nullptr));
    // Two registrations and one removal leave one, so the face is still found. The second removal
    // takes it away, and a third has nothing left to remove.
    EXPECT_NE(GdiFindFontFace("KestravaFileFace"), nullptr);
    EXPECT_TRUE(RemoveFontResourceExA(gamePath.c_str(), FR_PRIVATE, nullptr));
    EXPECT_EQ(GdiFindFontFace("KestravaFileFace"), nullptr);
    EXPECT_FALSE(RemoveFontResourceExA(gamePath.c_str(), FR_PRIVATE, nullptr));
}

TEST_F(FontsTest, BrokenFontDataIsRefused)
{
    std::vector<uint8_t> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 7919u >> 3);
    // 64 bytes hold the header, three whole directory records and four bytes of the next, but no
    // table data.
    std::vector<uint8_t> truncated(m_fontBytes.begin(), m_fontBytes.begin() + 64);
    std::vector<uint8_t> badDirectory = m_fontBytes;
    Put16(badDirectory, 4, 0xFFFF); // table count far beyond the file
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>* bytes;
    } kCases[] = {{"garbage", &garbage}, {"truncated", &truncated}, {"bad table directory", &badDirectory}};
    // A case may be accepted or refused. Refused, it must report a count of 0; accepted, it must
    // be removable again, or the face count in TearDown would not match.
    for (const auto& c : kCases)
    {
        DWORD count = 99;
        HANDLE font = AddFontMemResourceEx(c.bytes->data(), static_cast<DWORD>(c.bytes->size()), nullptr, &count);
        if (font) // FreeType may still open what it can; it must then be a usable face
        {
            EXPECT_GE(count, 1u) << c.name;
            EXPECT_TRUE(RemoveFontMemResourceEx(font));
        }
        else
            EXPECT_EQ(count, 0u) << c.name;
        // Each case writes the same file anew, after the removal of the round before.
        WriteBytes(m_dir / "Font" / "broken.ttf", *c.bytes);
        const int added = AddFontResourceExA((m_dir / "Font" / "broken.ttf").string().c_str(), FR_PRIVATE, nullptr);
        if (added)
        {
            EXPECT_TRUE(RemoveFontResourceExA((m_dir / "Font" / "broken.ttf").string().c_str(), FR_PRIVATE, nullptr));
        }
    }
    DWORD count = 99;
    // The two halves of an empty input are tried apart: a good pointer with size 0, then a null
    // pointer with a size.
    EXPECT_EQ(AddFontMemResourceEx(m_fontBytes.data(), 0, nullptr, &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(AddFontMemResourceEx(nullptr, 100, nullptr, nullptr), nullptr);
    EXPECT_EQ(AddFontResourceExA((m_dir / "Font" / "missing.ttf").string().c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(AddFontResourceExA(m_dir.string().c_str(), FR_PRIVATE, nullptr), 0); // a folder
    EXPECT_EQ(AddFontResourceExA(nullptr, FR_PRIVATE, nullptr), 0);
    // A handle that is not a font is not touched.
    int notAFont = 0;
    // The address of a local variable is a valid pointer that no registration returned.
    EXPECT_FALSE(RemoveFontMemResourceEx(reinterpret_cast<HANDLE>(&notAFont)));
}

TEST_F(FontsTest, DefaultFacesMapToTheSystemKoreanFont)
{
    struct Case
    {
        std::string name; // CP949, as the game asks
        bool mapped;
        bool monospaced;
    };
    const Case kCases[] = {
        {OsUtf8ToCp949("돋움체"), true, true}, // the interface's measuring face
        {OsUtf8ToCp949("굴림"), true, false},
        {"Fixedsys", true, true}, // the console's face
        {"FIXEDSYS", true, true},
        {"Morvath2002L", true, false}, // the font table's fallback
        {"Arial", false, false},
        {"NoSuchFace", false, false},
        {"", false, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(OsCp949ToUtf8(c.name));
        EXPECT_EQ(GdiIsDefaultFaceName(c.name.c_str()), c.mapped);
        GdiFontFacePtr face = GdiFindFontFace(c.name.c_str());
        // A name that is neither registered nor a default gives null, not a substitute face.
        if (!c.mapped)
        {
            EXPECT_EQ(face, nullptr);
            continue;
        }
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->IsMemoryFont());
        // Compares the pointers: the lookup must return the very face the system call gives for
        // that spacing, not a second one loaded from the same file.
        EXPECT_EQ(face, GdiGetSystemKoreanFace(c.monospaced));
        ExpectRenders(face);
    }
    // Bold asks for the bold face of the same family where the system has one.
    GdiFontFacePtr bold = GdiFindFontFace("Morvath2002L", 700);
    ASSERT_NE(bold, nullptr);
    EXPECT_GE(bold->GetWeight(), 600);
}

TEST_F(FontsTest, AFontOfTheDataWithADefaultNameComesFirst)
{
    // Held through the test, so that the last check can tell that the same face answers again once
    // the private one is removed.
    GdiFontFacePtr before = GdiFindFontFace("Morvath2002L");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->IsMemoryFont());

    std::vector<uint8_t> data = RenameFamily(m_fontBytes, "Morvath2002L");
    HANDLE font = AddFontMemResourceEx(data.data(), static_cast<DWORD>(data.size()), nullptr, nullptr);
    ASSERT_NE(font, nullptr);
    GdiFontFacePtr ours = GdiFindFontFace("Morvath2002L");
    ASSERT_NE(ours, nullptr);
    EXPECT_TRUE(ours->IsMemoryFont());
    EXPECT_TRUE(RemoveFontMemResourceEx(font));
    EXPECT_EQ(GdiFindFontFace("Morvath2002L"), before);
}

TEST_F(FontsTest, WeightAndSlantChooseAmongTheFacesOfAFamily)
{
    GdiFontFacePtr systemBold = GdiGetSystemKoreanFace(false, 700);
    // Three ways for the system to lack a bold face: none is returned, the regular face is
    // returned in its place, or the one returned is lighter than 600.
    if (!systemBold || systemBold == m_system || systemBold->GetWeight() < 600)
        GTEST_SKIP() << "no bold Korean system face";
    const std::string family = m_system->GetFamilyNames().front();
    // Both faces must answer to one family name, or the lookups below would have no choice to
    // make.
    ASSERT_TRUE(systemBold->HasFamilyName(family));
    ASSERT_EQ(AddFontResourceExA(m_system->GetPath().c_str(), FR_PRIVATE, nullptr), 1);
    ASSERT_EQ(AddFontResourceExA(systemBold->GetPath().c_str(), FR_PRIVATE, nullptr), 1);
    const struct
    {
        int weight;
        // Whether a face of weight 600 or more is expected. Weight 0 states no preference and gets
        // the regular face, as 300 and 400 do; 700 and 900 get the bold one.
        bool bold;
    } kCases[] = {{0, false}, {400, false}, {300, false}, {700, true}, {900, true}};
    for (const auto& c : kCases)
    {
        GdiFontFacePtr face = GdiFindFontFace(family.c_str(), c.weight);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetWeight() >= 600, c.bold) << c.weight;
        EXPECT_FALSE(face->IsMemoryFont());
    }
    EXPECT_TRUE(RemoveFontResourceExA(m_system->GetPath().c_str(), FR_PRIVATE, nullptr));
    EXPECT_TRUE(RemoveFontResourceExA(systemBold->GetPath().c_str(), FR_PRIVATE, nullptr));
}
