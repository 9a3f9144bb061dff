/*
 * Tests the path helpers as text operations: NiPath cleans up and joins paths, NiFilename splits
 * and rebuilds them, and NiSearchPath offers the places to look for a file one after another.
 * Tables pair inputs with expected results, and inputs are copied into local arrays where a
 * function edits its argument in place. None of the named files has to exist. Two pieces of
 * outside state matter: the current directory, and the static default search folder, which its
 * test saves first and restores last.
 */
#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSearchPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
// Shared by two tables; bResult is compared only for Standardize, and the RemoveDotDots table just
// fills it with false.
struct TextCase
{
    const char* pcIn;
    const char* pcOut;
    bool bResult;
};
} // namespace

TEST(NiPath, StandardizeTurnsSlashesAndCollapsesRuns)
{
    // The result says whether the text was changed, so "a\b" gives false. Two leading separators
    // survive as the start of a server path, and three shrink to two.
    const TextCase kCases[] = {
        {"a/b//c\\\\d", "a\\b\\c\\d", true},
        {"\\\\server//share", "\\\\server\\share", true},
        {"//server/x", "\\\\server\\x", true},
        {"\\\\\\three", "\\\\three", true},
        {"a\\b", "a\\b", false},
        {"", "", false},
    };
    for (const TextCase& c : kCases)
    {
        char ac[64];
        std::strcpy(ac, c.pcIn);
        EXPECT_EQ(NiPath::Standardize(ac), c.bResult) << c.pcIn;
        EXPECT_STREQ(ac, c.pcOut) << c.pcIn;
    }
}

TEST(NiPath, RemoveDotDotsFoldsParentReferences)
{
    // A ".." removes the folder before it, but leading ones have nothing to remove and stay. Only
    // a component that is exactly ".." counts, so "..b" is an ordinary name.
    const TextCase kCases[] = {
        {"a\\b\\..\\c", "a\\c", false},
        {"b\\..\\c", "c", false},
        {"..\\..\\a\\b\\..\\c", "..\\..\\a\\c", false},
        {"C:\\game\\data\\models\\..\\tex\\a.dds", "C:\\game\\data\\tex\\a.dds", false},
        {"a/./b/../c", "a\\c", false},
        {"a\\b\\..", "a", false},
        {"a\\..b\\c", "a\\..b\\c", false},
        {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y", false},
    };
    for (const TextCase& c : kCases)
    {
        char ac[64];
        std::strcpy(ac, c.pcIn);
        NiPath::RemoveDotDots(ac);
        EXPECT_STREQ(ac, c.pcOut) << c.pcIn;
    }
}

TEST(NiPath, RelativeAndRoot)
{
    struct Case
    {
        const char* pcPath;
        bool bRelative;
        const char* pcAfterRoot;
    };
    // "C:a" counts as not relative even without a separator after the colon. For a server path the
    // root includes the server name, which leaves "share".
    const Case kCases[] = {
        {"a.dds", true, "a.dds"},
        {"a", true, "a"},
        {"\\a", false, "a"},
        {"/a", false, "/a"},
        {"c:\\a", false, "a"},
        {"C:a", false, "a"},
        {"\\\\srv\\share", false, "share"},
        {"", true, ""},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(NiPath::IsRelative(c.pcPath), c.bRelative) << c.pcPath;
        EXPECT_STREQ(NiPath::SkipRoot(c.pcPath), c.pcAfterRoot) << c.pcPath;
    }
}

TEST(NiPath, ConvertToAbsoluteJoinsAndFolds)
{
    char ac[64];
    // The ".." cancels "models". The result is the length without the terminator: 3 + 5 + 5 + 4 +
    // 5 = 22.
    EXPECT_EQ(NiPath::ConvertToAbsolute(ac, sizeof(ac), "..\\tex\\a.dds", "C:\\game\\data\\models\\"), 22u);
    EXPECT_STREQ(ac, "C:\\game\\data\\tex\\a.dds");
    // A base without a final separator gets one: 7 + 1 + 5 = 13.
    EXPECT_EQ(NiPath::ConvertToAbsolute(ac, sizeof(ac), "a.dds", "C:\\game"), 13u);
    EXPECT_STREQ(ac, "C:\\game\\a.dds");

    // Exactly the room needed, then one less.
    char acTight[14];
    EXPECT_EQ(NiPath::ConvertToAbsolute(acTight, 14, "a.dds", "C:\\game"), 13u);
    // The 13 characters need a 14th byte for the terminator. On failure the buffer is emptied, so
    // no partial path is left behind.
    EXPECT_EQ(NiPath::ConvertToAbsolute(acTight, 13, "a.dds", "C:\\game"), 0u);
    EXPECT_STREQ(acTight, "");

    // In place.
    std::strcpy(ac, "..\\b.nif");
    // This form takes the relative path from the buffer and writes the result over it.
    EXPECT_EQ(NiPath::ConvertToAbsolute(ac, sizeof(ac), "D:\\x\\y"), 10u);
    EXPECT_STREQ(ac, "D:\\x\\b.nif");
    std::strcpy(ac, "a\\b.nif");
    // The limit passed is 8, though the array is larger; "D:\x\a\b.nif" has 12 characters and must
    // be refused.
    EXPECT_EQ(NiPath::ConvertToAbsolute(ac, 8, "D:\\x"), 0u);
    EXPECT_STREQ(ac, "");

    // Against the current directory.
    char acCwd[512];
    ASSERT_NE(getcwd(acCwd, sizeof(acCwd)), nullptr);
    std::string kExpected = std::string(acCwd) + "\\f.txt";
    char acWant[600];
    std::strcpy(acWant, kExpected.c_str());
    // getcwd may return forward slashes, while the converted path uses backslashes throughout.
    NiPath::Standardize(acWant);
    char acOut[600];
    std::strcpy(acOut, "f.txt");
    EXPECT_EQ(NiPath::ConvertToAbsolute(acOut, sizeof(acOut)), std::strlen(acWant));
    EXPECT_STREQ(acOut, acWant);
    EXPECT_GT(NiPath::ConvertToAbsolute(acOut, sizeof(acOut), "g.txt", nullptr), 0u);
}

TEST(NiFilename, SplitsAndRebuilds)
{
    struct Case
    {
        const char* pcPath;
        const char* pcDrive;
        const char* pcDir;
        const char* pcName;
        const char* pcExt;
        const char* pcRebuilt;
    };
    // The directory keeps its final separator and its slash style, and the extension keeps its
    // dot. Only the last dot splits, so "a.b.c" becomes "a.b" and ".c".
    const Case kCases[] = {
        {"C:\\game\\data\\a.nif", "C:", "\\game\\data\\", "a", ".nif", "C:\\game\\data\\a.nif"},
        {"textures/stone.dds", "", "textures/", "stone", ".dds", "textures/stone.dds"},
        {"noext", "", "", "noext", "", "noext"},
        {"a.b.c", "", "", "a.b", ".c", "a.b.c"},
        {"dir\\", "", "dir\\", "", "", "dir\\"},
    };
    for (const Case& c : kCases)
    {
        NiFilename kName(c.pcPath);
        EXPECT_STREQ(kName.GetDrive(), c.pcDrive) << c.pcPath;
        EXPECT_STREQ(kName.GetDir(), c.pcDir) << c.pcPath;
        EXPECT_STREQ(kName.GetFilename(), c.pcName) << c.pcPath;
        EXPECT_STREQ(kName.GetExt(), c.pcExt) << c.pcPath;
        char ac[64];
        EXPECT_TRUE(kName.GetFullPath(ac, sizeof(ac)));
        EXPECT_STREQ(ac, c.pcRebuilt);
    }

    NiFilename kName("C:\\game\\a.nif");
    kName.SetPlatformSubDir("DX9");
    // The dot is missing here on purpose: the rebuilt path must contain it all the same.
    kName.SetExt("dds");
    char ac[32];
    EXPECT_TRUE(kName.GetFullPath(ac, sizeof(ac)));
    EXPECT_STREQ(ac, "C:\\game\\DX9\\a.dds");
    // One character too small: false and the buffer untouched.
    char acSmall[17] = "untouched";
    // The path has 3 + 5 + 4 + 5 = 17 characters, so it needs 18 bytes.
    EXPECT_FALSE(kName.GetFullPath(acSmall, 17));
    EXPECT_STREQ(acSmall, "untouched");
}

TEST(NiSearchPath, YieldsTheCandidatesInTheirFixedOrder)
{
    // Held as a std::string, a copy that stays unchanged when the default is replaced on the next
    // line.
    const std::string kOldDefault = NiSearchPath::GetDefaultPath();
    NiSearchPath::SetDefaultPath("C:\\game\\data\\textures\\");

    NiSearchPath kPath;
    kPath.SetFilePath("textures/stone.dds");
    kPath.SetReferencePath("C:/game/data/maps/town.nif");
    EXPECT_STREQ(kPath.GetReferencePath(), "C:\\game\\data\\maps\\");

    // The order is the path as given, its bare name, both again under the reference folder, and
    // last the bare name under the default folder.
    const char* const kExpected[] = {
        "textures\\stone.dds",
        "stone.dds",
        "C:\\game\\data\\maps\\textures\\stone.dds",
        "C:\\game\\data\\maps\\stone.dds",
        "C:\\game\\data\\textures\\stone.dds",
    };
    char ac[260];
    for (const char* pcExpected : kExpected)
    {
        ASSERT_TRUE(kPath.GetNextSearchPath(ac, sizeof(ac)));
        EXPECT_STREQ(ac, pcExpected);
    }
    EXPECT_FALSE(kPath.GetNextSearchPath(ac, sizeof(ac)));

    // Without a default folder the search ends one earlier; Reset starts it again.
    NiSearchPath::SetDefaultPath("");
    kPath.Reset();
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(kPath.GetNextSearchPath(ac, sizeof(ac)));
    EXPECT_FALSE(kPath.GetNextSearchPath(ac, sizeof(ac)));

    // A candidate that does not fit ends the search.
    kPath.Reset();
    char acSmall[8];
    // The first candidate, "textures\stone.dds", has 18 characters, too many for 8 bytes.
    EXPECT_FALSE(kPath.GetNextSearchPath(acSmall, sizeof(acSmall)));

    kPath.SetFilePath(nullptr);
    kPath.SetReferencePath("");
    EXPECT_STREQ(kPath.GetFilePath(), "");
    EXPECT_STREQ(kPath.GetReferencePath(), "");
    NiSearchPath::SetDefaultPath(kOldDefault.c_str());
}
