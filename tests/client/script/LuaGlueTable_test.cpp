// The table of script functions and its registration: rows, signatures and window ids as the
// interface's scripts know them, rows not bound yet, the conversions of bound rows, error lines,
// and every row called with wrong arguments without harm.
#include "LuaGlueTestHarness.h"

#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueTable.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/core/UIIDTable.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"

#include <lua.hpp>

#include <map>
#include <set>

namespace
{
using LuaGlueTableTest = LuaGlueTest;

TEST(LuaGlueTable, RowsAndSignaturesAreTheScriptsOwn)
{
    size_t count = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(count);
    ASSERT_EQ(count, 524u);
    std::set<std::string> names;
    std::map<std::string, int> signatures;
    int previousPart = 0;
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name;
        ++signatures[rows[i].signature];
        EXPECT_GE(rows[i].part, previousPart) << rows[i].name << ": families stay in order";
        EXPECT_GE(rows[i].part, 101);
        EXPECT_LE(rows[i].part, 139);
        previousPart = rows[i].part;
        EXPECT_EQ(FindLuaGlueRow(rows[i].name), &rows[i]);
        // Every row the interface's scripts call is bound.
        EXPECT_NE(rows[i].bind, nullptr) << rows[i].name;
    }
    const std::map<std::string, int> expected = {
        {"(o)", 281},       {"()", 78},     {"()->i", 36},    {"(o,i)", 31}, {"(i)", 24},        {"(o,o)", 15},
        {"(o,o,b)->i", 14}, {"()->s", 6},   {"(o,i,b)", 5},   {"(s)", 4},    {"(o,o,i)", 4},     {"(o,s)", 3},
        {"(o,o,o)", 1},     {"(o,s,i)", 1}, {"(o,o,i,i)", 1}, {"(o,b)", 3},  {"(o,i,i)", 3},     {"(s,s)->s", 2},
        {"()->u", 1},       {"()->b", 1},   {"(o,i)->b", 1},  {"(i)->b", 1}, {"(i)->i", 1},      {"(s,i)->b", 1},
        {"(i,b)", 1},       {"(i,i)", 1},   {"(i,b,o)", 1},   {"(b)", 1},    {"(b,b,b,b,b)", 1}, {"(o,i,i)->s", 1},
    };
    EXPECT_EQ(signatures, expected);
    // Misspellings are the scripts' names.
    for (const char* name : {"MakeUIQusetAcceptDialog", "LootingItmeDragStart", "UpdataBuff", "CharacterSelset",
                             "StramOver", "_ALERT", "TimeGetTime"})
        EXPECT_NE(FindLuaGlueRow(name), nullptr) << name;
    EXPECT_EQ(FindLuaGlueRow("NoSuchFunction"), nullptr);
    EXPECT_EQ(FindLuaGlueRow(nullptr), nullptr);
}

TEST(LuaGlueTable, WindowIdsInTheirOrderWithCollectTwice)
{
    size_t count = 0;
    const SUIIDName* ids = GetUIIDTable(count);
    ASSERT_EQ(count, 111u);
    EXPECT_STREQ(ids[0].name, "UIID_CONSOLE");
    EXPECT_STREQ(ids[count - 1].name, "UIID_SUB_MENU");
    EXPECT_EQ(ids[count - 1].id, 104);
    int collect = 0;
    for (size_t i = 0; i < count; ++i)
        if (std::string(ids[i].name) == "UIID_COLLECT")
        {
            EXPECT_EQ(ids[i].id, 66);
            ++collect;
        }
    EXPECT_EQ(collect, 2);
}

TEST_F(LuaGlueTableTest, EveryRowAndWindowIdIsAGlobal)
{
    size_t count = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        lua_getglobal(L, rows[i].name);
        EXPECT_TRUE(lua_iscfunction(L, -1)) << rows[i].name;
        lua_pop(L, 1);
    }
    size_t idCount = 0;
    const SUIIDName* ids = GetUIIDTable(idCount);
    for (size_t i = 0; i < idCount; ++i)
        EXPECT_EQ(Number(ids[i].name), ids[i].id) << ids[i].name;
    EXPECT_EQ(Number("UIID_COLLECT"), 66);
    EXPECT_EQ(Number("UIID_MISSIN_ZONE_TICKETING"), 89);
    EXPECT_EQ(Number("UIID_EMOTICOM_MENU"), 95);
    EXPECT_EQ(String("UIID_MISSION_ZONE_TICKETING"), "<nil>");
}

TEST_F(LuaGlueTableTest, ARowNotBoundYetIsALuaErrorNamingIt)
{
    size_t count = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (rows[i].bind)
            continue;
        LuaGlue::ResetAlertReports();
        const std::vector<std::string> errors = Run(std::string(rows[i].name) + "()");
        ASSERT_FALSE(errors.empty()) << rows[i].name;
        EXPECT_NE(errors[0].find(std::string(rows[i].name) + " is not bound"), std::string::npos) << errors[0];
        // The script goes on with its next handler.
        EXPECT_EQ(Number("1 + 1"), 2);
    }
}

TEST_F(LuaGlueTableTest, BoundRowsConvertTheirArguments)
{
    // The hidden-edit attributes of a bound row: a bool argument of 0 or nil is false, 2 true.
    EXPECT_TRUE(Run("SetEditorAttribute(0, nil, 2, '1', true)").empty());
    // Unsigned results stay positive.
    s_now = 4294967295u;
    EXPECT_EQ(Number("TimeGetTime()"), 4294967295.0);
    s_now = 1000;
    // Console lines are text, never formats.
    Run("LogConsole('100%d %s done')");
    ASSERT_FALSE(GetConsoleHistory().empty());
    EXPECT_EQ(GetConsoleHistory().back(), "100%d %s done");
    // A null text prints nothing and names the argument.
    const size_t lines = GetConsoleHistory().size();
    Run("LogConsole(nil)");
    EXPECT_EQ(GetConsoleHistory().size(), lines);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"log"});
}

TEST_F(LuaGlueTableTest, EachDistinctErrorLineRaisesOneReport)
{
    // A handler that fails every frame: every line reaches the debug output, the box once.
    for (int frameNumber = 0; frameNumber < 5; ++frameNumber)
        Run("error('broken handler')");
    std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("broken handler") != std::string::npos; }),
              1);
    ClearReports();
    EXPECT_EQ(Run("error('another one')").size(), 1u);
    // _ALERT called by a script is the same report.
    Run("_ALERT('from a script'); _ALERT('from a script'); _ALERT(nil)");
    texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "from a script"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ""), 1);
}

int g_luaGlueProbeCalls = 0;
void LuaGlueTableProbe(UILuaObject* object, int32_t)
{
    if (object)
        ++g_luaGlueProbeCalls;
}

TEST_F(LuaGlueTableTest, ObjectArgumentsMustBeLiveWindows)
{
    LuaGlueBind<&LuaGlueTableProbe>(L, "GlueProbe");
    auto* label = new UIStaticText;
    label->Create(0, 0, 10, 10, frame);
    label->SetName("label");
    BindObject("Label", label);
    // A number, a string, a file handle, nil, the manager's object and an object made from a
    // class table never reach the function.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "no class at first argument. (forgot ':' expression ?)"},
        {"'Frame'", "no class at first argument. (forgot ':' expression ?)"},
        {"io.stdout", "no class at first argument. (forgot ':' expression ?)"},
        {"nil", "no class at first argument. (forgot ':' expression ?)"},
        {"", "no class at first argument. (forgot ':' expression ?)"},
        {"Manager", "no window at argument 1"},
        {"UIXmlFrame()", "no window at argument 1"},
    };
    g_luaGlueProbeCalls = 0;
    for (const auto& [argument, error] : cases)
    {
        const std::vector<std::string> errors = Run("GlueProbe(" + argument + (argument.empty() ? ")" : ", 1)"));
        ASSERT_FALSE(errors.empty()) << argument;
        EXPECT_NE(errors[0].find(error), std::string::npos) << argument << ": " << errors[0];
        LuaGlue::ResetAlertReports();
    }
    EXPECT_EQ(g_luaGlueProbeCalls, 0);
    // A live window passes; once it is deleted its object no longer does.
    EXPECT_TRUE(Run("GlueProbe(Label, 1); GlueProbe(Frame, 1)").empty());
    EXPECT_EQ(g_luaGlueProbeCalls, 2);
    frame->RemoveChild(label); // deletes it
    const std::vector<std::string> errors = Run("GlueProbe(Label, 1)");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no window at argument 1"), std::string::npos) << errors[0];
    EXPECT_EQ(g_luaGlueProbeCalls, 2);
}

TEST_F(LuaGlueTableTest, EveryRowTakesWrongArgumentsWithoutHarm)
{
    auto* wrong = new UIStaticText;
    wrong->Create(0, 0, 10, 10, frame);
    wrong->SetName("wrongClass");
    BindObject("WrongClass", wrong);
    size_t count = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (std::string(rows[i].name) == "QuitApp")
            continue;
        for (const std::string& arguments : LuaGlueOddArguments(rows[i].signature))
        {
            Run(std::string("glue_result = ") + rows[i].name + "(" + arguments + ")");
            // The state goes on: the next chunk runs.
            ASSERT_EQ(Number("2"), 2) << rows[i].name << "(" << arguments << ")";
        }
    }
}

TEST(LuaGlueUtil, DataTextsFillByPosition)
{
    struct Case
    {
        const char* format;
        std::string expected;
    };
    const Case cases[] = {
        {"%s joined", "Hero joined"},
        {"%s gives %d gold", "Hero gives 12 gold"},
        {"%d gold from %s", "%d gold from %s"}, // each mark takes the value of its place only
        {"%s %s %s", "Hero %s %s"},
        {"100%% sure %s", "100% sure Hero"},
        {"%x %n %p %s", "%x %n %p %d"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        if (std::string(c.format) == "%x %n %p %s")
            EXPECT_EQ(LuaGlueFillText(c.format, {"%d"}), c.expected);
        else
            EXPECT_EQ(LuaGlueFillText(c.format, {"Hero", 12}), c.expected) << c.format;
    }
    EXPECT_EQ(LuaGlueFillText(nullptr, {"x"}), "");
    // Long names stop at the limit on a character boundary.
    const std::string korean(4000, '\xB0');
    const std::string filled = LuaGlueFillText("a%s", {korean});
    EXPECT_LE(filled.size(), 1023u);
    EXPECT_EQ(filled.size() % 2, 1u);
}

TEST(LuaGlueUtil, TextsAreCutOnCharacterBoundaries)
{
    struct Case
    {
        std::string text;
        size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 4, "abcd"},
        {"ab\xC7\xD1", 3, "ab"},
        {"ab\xC7\xD1", 4, "ab\xC7\xD1"},
        {"\xC7\xD1\xB1\xDB", 3, "\xC7\xD1"},
        {"abc", 0, ""},
        {"", 5, ""},
        {"a\xC7", 5, "a\xC7"}, // a lead byte at the end is one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaGlueCutText(c.text.c_str(), c.max), c.expected) << c.text << " " << c.max;
    EXPECT_EQ(LuaGlueCutText(nullptr, 3), "");
}
} // namespace
