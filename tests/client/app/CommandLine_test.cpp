// The command-line grammar of the client.
#include "client/app/GameApp.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Pairs one command line with the state the parser must leave behind. The test turns each row into
// a fresh application, parses the line and compares the getters. For a rejected line just the
// result and perfHud are compared, so the remaining fields count for accepted rows alone.
struct CommandLineCase
{
    // UTF-8 here; the test converts it to UTF-16 before parsing.
    const char* line;
    bool accepted;
    bool perfHud;
    int32_t modeType;
    const char* mapName;
    float pos[3];
    bool seamless;
    const char* worldInfoName;
    int32_t areaIndex;
};

// Not given: the login mode, no start map, the default position, seamless.
#define LOGIN(line, accepted, perfHud)                                                                                 \
    {                                                                                                                  \
        line, accepted, perfHud, 0, "", {0, 0, 120}, true, "", 0                                                       \
    }

// The rows pin token counts as well as options: "-m" with five or six tokens is accepted, with
// seven it is rejected, while "-s" takes seven or more. Coordinates take the leading number of a
// token, so "1.5e1" gives 15, "3x" gives 3 and "a" gives 0. Map and world names are expected in
// lower case.
const CommandLineCase kCases[] = {
    LOGIN("", false, false),
    LOGIN("   ", false, false), // one empty token: does not begin with "-"
    LOGIN("-x", true, false),
    LOGIN("-X", true, false),
    LOGIN("-h", true, true),
    LOGIN("-H", true, true),
    LOGIN("h", false, false),
    LOGIN("map01", false, false),
    LOGIN("-x a b c", true, false),
    LOGIN("\"-x y\"", true, false),
    {"-m map01 10 20 30 h", true, true, 1, "map01", {10, 20, 30}, false, "", 0},
    {"-M MAP01 1 2 3", true, false, 1, "map01", {1, 2, 3}, false, "", 0},
    {"-m map01 a b c", true, false, 1, "map01", {0, 0, 0}, false, "", 0},
    {"-m map01 1.5e1 -2 3x", true, false, 1, "map01", {15, -2, 3}, false, "", 0},
    {"-m map01 1 2 3 x", true, false, 1, "map01", {1, 2, 3}, false, "", 0},
    {"-m\tmap01  1 2\t3", true, false, 1, "map01", {1, 2, 3}, false, "", 0},
    {"-m \"my map\" 1 2 3", true, false, 1, "my map", {1, 2, 3}, false, "", 0},
    LOGIN("-q 1 2 3 4 h", false, true), // rejected, the option is noted anyway
    LOGIN("-x map01 1 2 3", false, false),
    {"-s map01 0 0 0 world01 3", true, false, 1, "map01", {0, 0, 0}, true, "world01", 3},
    {"-S Map01 4 5 6 World01 2 H", true, true, 1, "map01", {4, 5, 6}, true, "world01", 2},
    {"-s map01 0 0 0 world01 7 h extra more", true, true, 1, "map01", {0, 0, 0}, true, "world01", 7},
    {"-s map01 0 0 0 world01 x9", true, false, 1, "map01", {0, 0, 0}, true, "world01", 0},
    LOGIN("-m map01 1 2 3 world01 3", false, false), // seven tokens need "-s"
    LOGIN("-m map01 1 2 3 world01 3 h", false, true),
};

TEST(CommandLine, GrammarOfTheStartArguments)
{
    for (const CommandLineCase& c : kCases)
    {
        SCOPED_TRACE(std::string("command line: [") + c.line + "]");
        // A new application for each row, so that no mode, map or flag set by one line carries
        // over to the next.
        CGameApp app;
        std::u16string line = OsUtf8ToUtf16(c.line);
        EXPECT_EQ(app.ParseCommandLine(line.c_str()), c.accepted);
        // Compared before the rejected rows are skipped, because "-q 1 2 3 4 h" must fail and
        // still switch the flag on.
        EXPECT_EQ(app.IsUsePerfHUD(), c.perfHud);
        if (!c.accepted)
            continue;
        EXPECT_EQ(app.GetModeType(), c.modeType);
        EXPECT_EQ(app.IsStartMapGiven(), c.modeType == CGameApp::MODE_TYPE_GAME);
        EXPECT_EQ(app.GetStartMapName(), c.mapName);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(app.GetStartPosition()[i], c.pos[i]) << "coordinate " << i;
        EXPECT_EQ(app.IsStartSeamless(), c.seamless);
        EXPECT_EQ(app.GetWorldInfoName(), c.worldInfoName);
        EXPECT_EQ(app.GetAreaIndex(), c.areaIndex);
    }
}

TEST(CommandLine, KoreanMapNameKeepsItsTrailBytes)
{
    // "갂" is CP949 81 41: its trail byte is an "A" that lower-casing must leave alone.
    CGameApp app;
    // The parser gets UTF-16, but the start map name is read back as CP949 bytes. "MAP" becomes
    // "map", while the 0x41 after 0x81 must not become 0x61.
    std::u16string line = OsUtf8ToUtf16("-m MAP갂 1 2 3");
    ASSERT_TRUE(app.ParseCommandLine(line.c_str()));
    EXPECT_EQ(app.GetStartMapName(), std::string("map\x81\x41"));
}
} // namespace
