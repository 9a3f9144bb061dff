// The window-location file: positions clamped to the screen, the file read and written in
// ascending window order, names that would leave the character folder refused, and a failed
// write that leaves the file on the disk as it was.
#include "client/tables/CharacterFile.h"
#include "client/tables/UiLocationInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "platform/os/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The store lives for the whole run, so each test uses window ids of its own.
class UiLocationTest : public testing::Test
{
protected:
    TempDir m_dir;

    // The character folder is made by hand because saving does not create it, as the last test of
    // the file relies on. The user path ends with a slash.
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.Path() / "user" / "character");
        CDataPath::SetUserPath((m_dir.Path().string() + "/user/").c_str());
    }
    void TearDown() override { CDataPath::SetUserPath(""); }

    std::string FilePath(const std::string& name = "UiLocationInfo.xml") const
    {
        return (m_dir.Path() / "user" / "character" / name).string();
    }
    // An empty history is handled first, since back() on an empty container is undefined.
    std::string LastConsoleLine() const { return GetConsoleHistory().empty() ? "" : GetConsoleHistory().back(); }
};
} // namespace

TEST_F(UiLocationTest, FindClampsToTheScreen)
{
    // The first two values are stored with Set, the next four passed to Find, and the last two are
    // the expected position.
    struct Case
    {
        int32_t storedX, storedY, width, height, screenW, screenH, x, y;
    };
    // The left and top edges are applied first, then the right and bottom ones. At x -300 and
    // width 1000 the window first moves to 0; 0 + 1000 passes 800, so it ends at 800 - 1000 =
    // -200. The other order would end at 0. The last row needs the sum of position and width not
    // to wrap in 32 bits.
    const Case cases[] = {
        {100, 50, 200, 100, 800, 600, 100, 50},       {-50, 10, 200, 100, 800, 600, 0, 10}, // off the left edge
        {900, 10, 200, 100, 800, 600, 600, 10},                                             // past the right edge
        {600, 500, 200, 100, 800, 600, 600, 500}, // touching the corner counts as past
        {300, -20, 1000, 100, 800, 600, -200, 0}, // wider than the screen
        {-300, 900, 1000, 700, 800, 600, -200, -100}, {INT32_MAX, INT32_MIN, 200, 100, 800, 600, 600, 0},
    };
    int32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(id);
        // Set knows no sizes, so the raw position goes into the store and the clamping is left to
        // Find, which can be given another screen each time.
        CUiLocationInfo::Set(id, c.storedX, c.storedY);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(CUiLocationInfo::Find(id, x, y, c.width, c.height, c.screenW, c.screenH));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        ++id;
    }
    int32_t x = 7, y = 8;
    // An unknown id returns false and leaves the outputs, so callers can preload them with a
    // default position.
    EXPECT_FALSE(CUiLocationInfo::Find(999, x, y, 10, 10, 800, 600));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(UiLocationTest, LoadKeepsTheLastOfAnIdAndSaveWritesTheUnionInOrder)
{
    CUiLocationInfo::Load();
    EXPECT_EQ(LastConsoleLine(), "LoadUILocationINfo character/UiLocationInfo.xml");
    int32_t x = 0, y = 0;
    EXPECT_FALSE(CUiLocationInfo::Find(2011, x, y, 1, 1, 800, 600)) << "no file, nothing stored";

    // The entries are out of order and cover the odd cases: an id given twice, no id, the id -1, a
    // missing x and a foreign element name. The root is called Loc here, while Save writes
    // LocationInfo, so loading does not depend on the root's name.
    m_dir.Write("user/character/UiLocationInfo.xml",
                "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<Loc>"
                "<UILocationState UIID=\"2012\" x=\"10\" y=\"20\"/><UILocationState UIID=\"2011\" x=\"1\" y=\"2\"/>"
                "<UILocationState UIID=\"2012\" x=\"30\" y=\"40\"/><UILocationState x=\"5\" y=\"5\"/>"
                "<UILocationState UIID=\"-1\" x=\"5\" y=\"5\"/><UILocationState UIID=\"2013\" y=\"9\"/>"
                "<Other UIID=\"2014\" x=\"1\" y=\"1\"/></Loc>");
    CUiLocationInfo::Load();
    ASSERT_TRUE(CUiLocationInfo::Find(2012, x, y, 1, 1, 800, 600));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    ASSERT_TRUE(CUiLocationInfo::Find(2013, x, y, 1, 1, 800, 600));
    // A missing x counts as 0 and the entry is still stored.
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(CUiLocationInfo::Find(2014, x, y, 1, 1, 800, 600));
    EXPECT_EQ(CUiLocationInfo::GetStore().count(-1), 0u);

    // Added after the load with the lowest id, so it has to be sorted in front of the loaded ones.
    // The negative x must reach the file unclamped.
    CUiLocationInfo::Set(2010, -5, 6);
    ASSERT_TRUE(CUiLocationInfo::Save());
    const std::string text = ReadWholeFile(FilePath());
    // rfind with start position 0 can match at the beginning alone, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>", 0), 0u) << text;
    const size_t a = text.find("<UILocationState UIID=\"2010\" x=\"-5\" y=\"6\" />");
    const size_t b = text.find("<UILocationState UIID=\"2011\" x=\"1\" y=\"2\" />");
    const size_t c = text.find("<UILocationState UIID=\"2012\" x=\"30\" y=\"40\" />");
    const size_t d = text.find("<UILocationState UIID=\"2013\" x=\"0\" y=\"9\" />");
    ASSERT_NE(a, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_NE(text.find("<LocationInfo>"), std::string::npos);
    // Contents go to a ".tmp" file beside the target first; after a successful save it must be
    // gone.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(UiLocationTest, NamesThatLeaveTheCharacterFolderAreRefused)
{
    // The file name is needed as CP949 bytes, not as the UTF-8 of this source. The string must
    // outlive the table below, which keeps a pointer into it.
    const std::string korean = OsUtf8ToCp949("용사.xml");
    struct Case
    {
        const char* name;
        bool accepted;
    };
    // Two dots are refused anywhere in the name, even in the harmless 'a..b.xml', as are both
    // slashes, a colon, a line break, an empty name and null.
    const Case cases[] = {
        {"Hero.xml", true},    {korean.c_str(), true}, {"..\\system.xml", false},        {"../system.xml", false},
        {"..", false},         {"a..b.xml", false},    {"sub\\Hero.xml", false},         {"sub/Hero.xml", false},
        {"\\Hero.xml", false}, {"C:Hero.xml", false},  {"C:\\Windows\\Hero.xml", false}, {"Hero\n.xml", false},
        {"", false},           {nullptr, false},
    };
    CUiLocationInfo::Set(3001, 1, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(IsCharacterFileName(c.name), c.accepted);
        // The old contents show that a refused call empties the path, so a caller ignoring the
        // result does not go on with a leftover one.
        std::string path = "stale";
        EXPECT_EQ(MakeCharacterFilePath(c.name, path), c.accepted);
        EXPECT_EQ(CUiLocationInfo::SaveFile(c.name), c.accepted);
        if (!c.accepted)
        {
            EXPECT_TRUE(path.empty());
            EXPECT_EQ(LastConsoleLine(), "SaveUILocationInfo: refused file name");
        }
    }
    // Nothing was written anywhere but the two accepted files of the character folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
        if (entry.is_regular_file())
        {
            ++files;
            EXPECT_EQ(entry.path().parent_path(), m_dir.Path() / "user" / "character") << entry.path();
        }
    // Two accepted names make two files; a leftover temporary file would also raise the count.
    EXPECT_EQ(files, 2u);

    // A refused name reads nothing either.
    m_dir.Write("user/system.xml", "<L><UILocationState UIID=\"3002\" x=\"1\" y=\"1\"/></L>");
    // The file was placed exactly where this name would lead from the character folder, so an
    // entry 3002 in the store would mean the name had been followed.
    CUiLocationInfo::LoadFile("..\\system.xml");
    int32_t x = 0, y = 0;
    EXPECT_FALSE(CUiLocationInfo::Find(3002, x, y, 1, 1, 800, 600));
}

TEST_F(UiLocationTest, AFailedWriteKeepsTheFileAndIsReported)
{
    const std::string old = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<LocationInfo>"
                            "<UILocationState UIID=\"4001\" x=\"1\" y=\"2\" /></LocationInfo>\n";
    m_dir.Write("user/character/UiLocationInfo.xml", old);
    // The new contents cannot be written beside the file: the place is taken by a folder.
    std::filesystem::create_directories(FilePath() + ".tmp");
    // A new entry makes the contents to be written differ from the old file, so a partial or
    // direct overwrite would show in the comparison below.
    CUiLocationInfo::Set(4002, 3, 4);
    EXPECT_FALSE(CUiLocationInfo::Save());
    EXPECT_EQ(ReadWholeFile(FilePath()), old);
    EXPECT_EQ(LastConsoleLine(), "SaveUILocationInfo: character/UiLocationInfo.xml could not be written");

    // Without the character folder nothing is written and the failure is reported too.
    std::filesystem::remove_all(m_dir.Path() / "user" / "character");
    EXPECT_FALSE(CUiLocationInfo::Save());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));

    std::filesystem::create_directories(m_dir.Path() / "user" / "character");
    // Removing the character folder also removed the folder blocking the ".tmp" name. The store
    // kept entry 4002 through both failed saves, so this one writes it without another Set.
    EXPECT_TRUE(CUiLocationInfo::Save());
    EXPECT_NE(ReadWholeFile(FilePath()).find("UIID=\"4002\""), std::string::npos);
}
