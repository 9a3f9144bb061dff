// The one check of a file name from outside: a name stays inside the folder it is looked up in.
#include "platform/os/PathCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace
{
struct NameCase
{
    const char* name;
    bool plain;    // OsNameRule::PlainName
    bool relative; // OsNameRule::RelativePath
};

const NameCase kNameCases[] = {
    {"ItemInfo.xml", true, true},
    {"ITEMINFO.XML", true, true},
    {"iTeM iNfO.xml", true, true},
    {"\xB0\xA1\xB3\xAA.xml", true, true}, // CP949 bytes
    {"a..b", false, true},                // ".." inside one name
    {"..data", false, true},
    {"", false, false},
    // absolute paths
    {"/etc/passwd", false, false},
    {"\\Windows\\win.ini", false, false},
    // ".." as a folder, with either separator, at the start, the middle and the end
    {"..", false, false},
    {"..\\secret.txt", false, false},
    {"../secret.txt", false, false},
    {"ui\\..\\..\\secret.txt", false, false},
    {"ui/../secret.txt", false, false},
    {"ui\\..", false, false},
    // drive letters and other colons, in any case
    {"C:\\boot.ini", false, false},
    {"c:boot.ini", false, false},
    {"ui\\d:file", false, false},
    // folders: backslashes and slashes are both separators
    {"ui\\login\\frame.xml", false, true},
    {"ui/login/frame.xml", false, true},
    {"UI\\Login\\Frame.XML", false, true},
    {"ui\\\\frame.xml", false, true},
    // control characters
    {"frame\n.xml", false, false},
    {"\tframe.xml", false, false},
};

TEST(PathCheckTest, NamesFromOutsideStayInsideTheirFolder)
{
    for (const NameCase& c : kNameCases)
    {
        EXPECT_EQ(OsIsSafeName(c.name, OsNameRule::PlainName), c.plain) << '"' << c.name << '"';
        EXPECT_EQ(OsIsSafeName(c.name, OsNameRule::RelativePath), c.relative) << '"' << c.name << '"';
    }
    EXPECT_FALSE(OsIsSafeName(static_cast<const char*>(nullptr), OsNameRule::PlainName));
    // A string_view with a NUL inside is refused, not cut at it.
    EXPECT_FALSE(OsIsSafeName(std::string_view("a\0/../b", 7), OsNameRule::RelativePath));
}

TEST(PathCheckTest, ResolvedNamesStayInsideThroughCaseAndLinks)
{
    TempDir dir;
    dir.Write("Data/Ui/Frame.xml", "frame");
    dir.Write("Outside/secret.txt", "secret");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(dir.Path() / "Outside", dir.Path() / "Data" / "Ui" / "escape");
    fs::create_symlink(dir.Path() / "Data" / "Ui" / "Frame.xml", dir.Path() / "Data" / "Ui" / "alias.xml");
    const std::string folder = dir.Path().string() + "\\data\\ui";

    EXPECT_TRUE(OsNameResolvesInside(folder, "frame.XML", OsNameRule::PlainName));
    EXPECT_TRUE(OsNameResolvesInside(folder + "\\", "FRAME.xml", OsNameRule::PlainName));
    EXPECT_TRUE(OsNameResolvesInside(folder, "alias.xml", OsNameRule::PlainName));        // a link to a file inside
    EXPECT_TRUE(OsNameResolvesInside(folder, "new\\file.xml", OsNameRule::RelativePath)); // not made yet
    EXPECT_FALSE(OsNameResolvesInside(folder, "escape\\secret.txt", OsNameRule::RelativePath));
    EXPECT_FALSE(OsNameResolvesInside(folder, "ESCAPE\\secret.txt", OsNameRule::RelativePath));
    EXPECT_FALSE(OsNameResolvesInside(folder, "..\\..\\Outside\\secret.txt", OsNameRule::RelativePath));
    EXPECT_FALSE(OsNameResolvesInside(folder, "", OsNameRule::RelativePath));
    EXPECT_FALSE(OsNameResolvesInside(folder, "frame.xml\\..\\..", OsNameRule::RelativePath));
}
} // namespace
