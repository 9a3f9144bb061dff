#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/util/Assert.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string>& LuaBinderAlerts()
{
    static std::vector<std::string> alerts;
    return alerts;
}

int LuaBinderCollectAlert(lua_State* state)
{
    const char* text = lua_tostring(state, 1);
    LuaBinderAlerts().push_back(text ? text : "(null)");
    return 0;
}

class LuaBinderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        LuaBinderAlerts().clear();
        lua_register(L, "_ALERT", &LuaBinderCollectAlert);
    }
    void TearDown() override
    {
        lua_close(L);
        LuaBinderAlerts().clear();
    }
    // A class table "Thing" registered as a box metatable, with the shared metamethods.
    void MakeClass(const char* name)
    {
        lua_newtable(L);
        lua_pushstring(L, "__index");
        lua_pushcfunction(L, LuaBinder::ClassIndex);
        lua_rawset(L, -3);
        lua_pushstring(L, "__newindex");
        lua_pushcfunction(L, LuaBinder::ClassNewIndex);
        lua_rawset(L, -3);
        LuaBinder::RegisterClassTable(L, -1);
        lua_setglobal(L, name);
    }
    // A box of the class holding the pointer, as global `global`.
    void MakeObject(const char* className, const char* global, void* object)
    {
        void* block = lua_newuserdata(L, sizeof(LuaObjectBox));
        auto* box = new (block) LuaObjectBox;
        box->m_pObject = object;
        lua_getglobal(L, className);
        lua_setmetatable(L, -2);
        lua_setglobal(L, global);
    }
    double Number(const char* expression)
    {
        std::string chunk = std::string("return ") + expression;
        luaL_loadstring(L, chunk.c_str());
        lua_call(L, 0, 1);
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    lua_State* L = nullptr;
};

// Both ways of running a text report alike, the kept one on its first run and on a run of the
// chunk it kept.
TEST_F(LuaBinderTest, ChunksReportLoadAndRunErrorsWithTheirCallStack)
{
    using Runner = void (*)(lua_State*, const char*);
    const std::pair<const char*, Runner> runners[] = {{"plain", &LuaBinder::RunString},
                                                      {"kept", &LuaBinder::RunStringKept}};
    for (const auto& [label, run] : runners)
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(std::string(label) + " run " + std::to_string(round));
            LuaBinderAlerts().clear();
            const int top = lua_gettop(L);
            run(L, "");
            EXPECT_TRUE(LuaBinderAlerts().empty());

            run(L, "x = = 1");
            ASSERT_EQ(LuaBinderAlerts().size(), 1u);
            EXPECT_NE(LuaBinderAlerts()[0].find("dobuffer()"), std::string::npos) << LuaBinderAlerts()[0];
            EXPECT_EQ(lua_gettop(L), top);

            LuaBinderAlerts().clear();
            run(L, "function inner() error('boom') end\nfunction outer() inner() end\nouter()");
            const auto& a = LuaBinderAlerts();
            ASSERT_GE(a.size(), 5u);
            EXPECT_NE(a[0].find("boom"), std::string::npos);
            EXPECT_EQ(a[1], "\t<call stack>");
            EXPECT_EQ(a[2].rfind("->\t", 0), 0u) << a[2];
            for (size_t i = 3; i < a.size(); ++i)
                EXPECT_EQ(a[i].rfind("\t", 0), 0u) << a[i];
            bool sawInner = false;
            for (const std::string& line : a)
                sawInner = sawInner || line.find("inner() : line 1 [dobuffer() : line 1]") != std::string::npos;
            EXPECT_TRUE(sawInner);
            EXPECT_EQ(lua_gettop(L), top);
        }
}

// A kept text runs whole each time (its top level makes its functions anew) from the one chunk
// compiled for it; past the limit of kept texts, every text still runs as written.
TEST_F(LuaBinderTest, AKeptTextRunsAgainFromTheChunkCompiledForIt)
{
    const char* text = "n = (n or 0) + 1\n"
                       "function f() return n end\n"
                       "local me = debug.getinfo(1, 'f').func\n"
                       "if not seen[me] then seen[me] = true; chunks = chunks + 1 end";
    struct Case
    {
        const char* label;
        void (*run)(lua_State*, const char*);
        double chunks;
    };
    const Case cases[] = {{"plain", &LuaBinder::RunString, 3}, {"kept", &LuaBinder::RunStringKept, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const int top = lua_gettop(L);
        LuaBinder::RunString(L, "n = nil; seen = {}; chunks = 0");
        for (int i = 0; i < 3; ++i)
            c.run(L, text);
        EXPECT_EQ(Number("n"), 3.0);
        EXPECT_EQ(Number("f()"), 3.0);
        EXPECT_EQ(Number("chunks"), c.chunks);
        EXPECT_EQ(lua_gettop(L), top);
    }

    LuaBinder::RunString(L, "sum = 0");
    for (int i = 1; i <= LuaBinder::kKeptChunkLimit + 8; ++i)
        LuaBinder::RunStringKept(L, ("sum = sum + " + std::to_string(i)).c_str());
    LuaBinder::RunStringKept(L, "sum = sum + 1");
    const double n = LuaBinder::kKeptChunkLimit + 8;
    EXPECT_EQ(Number("sum"), n * (n + 1) / 2 + 1);
    EXPECT_TRUE(LuaBinderAlerts().empty());
}

TEST_F(LuaBinderTest, ReportsWithoutAWorkingAlertNeitherExitNorUnbalance)
{
    const int top = lua_gettop(L);
    // "_ALERT" no function: the log.
    LuaBinder::RunString(L, "_ALERT = 5");
    static std::string out;
    out.clear();
    OsSetLogCapture([](OsLogLevel, const char* text) { out += std::string(text) + "\n"; });
    LuaBinder::RunString(L, "error('plain')");
    OsSetLogCapture(nullptr);
    EXPECT_NE(out.find("plain\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\t<call stack>\n"), std::string::npos);
    // An "_ALERT" that fails itself, outside and inside a protected run: the run goes on.
    LuaBinder::RunString(L, "_ALERT = function(t) error('alert broke') end");
    LuaBinder::RunString(L, "x = = 1");
    LuaBinder::RunString(L, "error('again')");
    LuaBinder::RunString(L, "ok = 1");
    EXPECT_EQ(Number("ok"), 1.0);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaBinderTest, ClassTablesShareAssignmentsAndSearchTheirParents)
{
    MakeClass("Base");
    MakeClass("Thing");
    int a = 1;
    int b = 2;
    MakeObject("Thing", "a", &a);
    MakeObject("Thing", "b", &b);
    LuaBinder::RunString(L, "a.k = 5; b.k = 6; Base.fromBase = 7; Thing.__parent = Base");
    EXPECT_TRUE(LuaBinderAlerts().empty());
    EXPECT_EQ(Number("b.k"), 5.0);
    EXPECT_EQ(Number("Thing.k"), 5.0);
    EXPECT_EQ(Number("a.fromBase"), 7.0);

    LuaBinder::RunString(L, "local v = a.missing");
    ASSERT_FALSE(LuaBinderAlerts().empty());
    EXPECT_NE(LuaBinderAlerts()[0].find("can't find 'missing' class variable. (forgot registering class variable ?)"),
              std::string::npos)
        << LuaBinderAlerts()[0];

    // A chain that comes back to itself stops with the same error.
    LuaBinderAlerts().clear();
    LuaBinder::RunString(L, "Base.__parent = Thing; local v = a.nowhere");
    ASSERT_FALSE(LuaBinderAlerts().empty());
    EXPECT_NE(LuaBinderAlerts()[0].find("'nowhere'"), std::string::npos);
    // A userdata stored in a class table is an ordinary value, not an accessor.
    LuaBinderAlerts().clear();
    LuaBinder::RunString(L, "Thing.file = io.stdout; assert(a.file == io.stdout); a.file = 1");
    EXPECT_TRUE(LuaBinderAlerts().empty()) << LuaBinderAlerts()[0];
}

TEST_F(LuaBinderTest, ValuesConvertAsTheBindingsRead)
{
    struct Case
    {
        const char* value;
        int32_t asInt;
        uint32_t asUnsigned;
        bool asBool;
        bool hasText;
    };
    const Case cases[] = {
        {"2.9", 2, 2u, true, true},          {"-2.9", -2, 4294967294u, true, true},
        {"-1", -1, 4294967295u, true, true}, {"nil", 0, 0u, false, false},
        {"0", 0, 0u, false, true},           {"'0'", 0, 0u, false, true},
        {"'2'", 2, 2u, true, true},          {"'abc'", 0, 0u, false, true},
        {"true", 0, 0u, true, false},        {"false", 0, 0u, false, false},
        {"1e300", 0, 0u, true, true},        {"0/0", 0, 0u, true, true},
        {"{}", 0, 0u, false, false},
    };
    for (const Case& c : cases)
    {
        std::string chunk = std::string("return ") + c.value;
        luaL_loadstring(L, chunk.c_str());
        lua_call(L, 0, 1);
        EXPECT_EQ(LuaBinder::ReadInt(L, -1), c.asInt) << c.value;
        EXPECT_EQ(LuaBinder::ReadUnsigned(L, -1), c.asUnsigned) << c.value;
        EXPECT_EQ(LuaBinder::ReadBool(L, -1), c.asBool) << c.value;
        EXPECT_EQ(LuaBinder::ReadString(L, -1) != nullptr, c.hasText) << c.value;
        lua_pop(L, 1);
    }
    LuaBinder::PushUnsigned(L, 4294967295u);
    EXPECT_EQ(lua_tonumber(L, -1), 4294967295.0);
    LuaBinder::PushString(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    LuaBinder::PushBool(L, 0x100);
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 3);
}

// Native functions of several signatures, recording what they received.
struct SLuaBinderCall
{
    void* object = nullptr;
    int32_t number = 0;
    bool flags[5] = {};
    int calls = 0;
};
SLuaBinderCall g_luaBinderCall;
void LuaBinderObjectInt(int* object, int32_t n)
{
    g_luaBinderCall.object = object;
    g_luaBinderCall.number = n;
    ++g_luaBinderCall.calls;
}
void LuaBinderFlags(bool a, bool b, bool c, bool d, bool e)
{
    const bool f[5] = {a, b, c, d, e};
    for (int i = 0; i < 5; ++i)
        g_luaBinderCall.flags[i] = f[i];
}
uint32_t LuaBinderBig()
{
    return 4294967295u;
}
void LuaBinderObject(int*)
{
    ++g_luaBinderCall.calls;
}
const char* LuaBinderNoText()
{
    return nullptr;
}
int32_t LuaBinderSeven()
{
    return 7;
}

TEST_F(LuaBinderTest, BoundFunctionsConvertTheirArgumentsFirst)
{
    g_luaBinderCall = SLuaBinderCall{};
    MakeClass("Thing");
    int thing = 0;
    MakeObject("Thing", "thing", &thing);
    LuaBinder::RegisterFunction(L, "ObjInt", &LuaBinderObjectInt);
    LuaBinder::RegisterFunction(L, "Flags", &LuaBinderFlags);
    LuaBinder::RegisterFunction(L, "Big", &LuaBinderBig);
    LuaBinder::RegisterFunction(L, "Obj", &LuaBinderObject);
    LuaBinder::RegisterFunction(L, "NoText", &LuaBinderNoText);

    LuaBinder::RunString(L, "ObjInt(thing, 2.7); Flags(true, 0, '1', nil, false); big = Big(); t = NoText()");
    EXPECT_TRUE(LuaBinderAlerts().empty());
    EXPECT_EQ(g_luaBinderCall.object, &thing);
    EXPECT_EQ(g_luaBinderCall.number, 2);
    const bool expected[5] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_luaBinderCall.flags[i], expected[i]) << i;
    EXPECT_EQ(Number("big"), 4294967295.0);
    EXPECT_EQ(Number("t == nil and 1 or 0"), 1.0);

    // Not a bound object: an error, and the function is not called. A file handle is a
    // userdata too, and is refused the same way.
    for (const char* call : {"Obj(3)", "Obj(io.stdout)", "Obj()", "ObjInt(nil, 1)"})
    {
        g_luaBinderCall.calls = 0;
        LuaBinderAlerts().clear();
        LuaBinder::RunString(L, call);
        EXPECT_EQ(g_luaBinderCall.calls, 0) << call;
        ASSERT_FALSE(LuaBinderAlerts().empty()) << call;
        EXPECT_NE(LuaBinderAlerts()[0].find("no class at first argument. (forgot ':' expression ?)"), std::string::npos)
            << call;
    }

    // A second registration replaces the first; a number replaces a function.
    LuaBinder::RegisterFunction(L, "Big", &LuaBinderSeven);
    EXPECT_EQ(Number("Big()"), 7.0);
    LuaBinder::SetGlobalInt(L, "Big", 0);
    EXPECT_EQ(Number("Big"), 0.0);
}

TEST(LuaScriptFunctions, AlertReportsAndWindowIdsAreGlobals)
{
    const bool existed = LuaScriptHost::Exists();
    if (!existed)
        LuaScriptHost::Create();
    lua_State* L = LuaScriptHost::Get()->GetState();
    ASSERT_NE(L, nullptr);
    RegisterScriptFunctions(L);
    std::vector<std::string> texts;
    SetAssertionRecorder([&](const char*, const char* text, const char*, int32_t) { texts.push_back(text); });
    LuaBinder::RunString(L, "assert(UIID_LOGIN == 5 and UIID_CONSOLE == 0 and UIID_SUB_MENU == 104); error('bad')");
    SetAssertionRecorder(nullptr);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("bad"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "\t<call stack>");
    // The history takes a console line; its text is not a format.
    LuaBinder::RunString(L, "LogConsole('100%s done')");
    LuaScriptHost::CollectGarbage();
    if (!existed)
        LuaScriptHost::Destroy();
    EXPECT_EQ(LuaScriptHost::Exists(), existed);
    LuaScriptHost::Destroy();
    LuaScriptHost::Destroy(); // without a holder: only the pointer
    EXPECT_FALSE(LuaScriptHost::Exists());
    if (existed)
        LuaScriptHost::Create();
}
TEST(LuaScriptHostMemory, BlocksGivenBackAreTakenAgainAndKeepTheirContentAcrossSizes)
{
    const bool existed = LuaScriptHost::Exists();
    LuaScriptHost::Destroy();
    LuaScriptHost::Create();
    ASSERT_TRUE(LuaScriptHost::Exists());
    lua_State* L = LuaScriptHost::Get()->GetState();
    ASSERT_NE(L, nullptr);
    // Strings and tables grown step by step move from class to class and past the pooled sizes
    // (to 3,000 bytes and 600 entries), then shrink as the collector frees them.
    const char* script = "local s = '' "
                         "for i = 1, 3000 do s = s .. string.char(65 + i % 26) end "
                         "local t = {} "
                         "for i = 1, 600 do t[i] = s:sub(i, i + i % 40) end "
                         "local sum = 0 "
                         "for i = 1, 600 do sum = sum + #t[i] end "
                         "result = #s .. ':' .. sum .. ':' .. s:sub(1000, 1005) .. ':' .. t[599]";
    const char* expected = "3000:12300:MNOPQR:BCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNO";
    auto run = [&]() {
        ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
        lua_getglobal(L, "result");
        const char* text = lua_tostring(L, -1);
        EXPECT_STREQ(text ? text : "(null)", expected);
        lua_pop(L, 1);
    };
    run();
    LuaScriptHost::CollectGarbage();
    const size_t kept = LuaScriptHost::Get()->GetKeptBlockCount();
    EXPECT_GT(kept, 100u) << "the freed blocks wait to be taken again";
    run();
    EXPECT_LT(LuaScriptHost::Get()->GetKeptBlockCount(), kept) << "the second run took kept blocks";
    LuaScriptHost::CollectGarbage();
    EXPECT_GE(LuaScriptHost::Get()->GetKeptBlockCount() + 50, kept) << "and gave them back";
    LuaScriptHost::Destroy();
    if (existed)
        LuaScriptHost::Create();
}

// Every block given back waits for its class, however many there are (a class's list grows past
// the room it had), so that garbage rising and falling again as it did takes no new arena; blocks
// larger than the pooled sizes come from the heap and go back to it, outside the arenas.
TEST(LuaScriptHostMemory, GarbageRisingAgainAsBeforeTakesNoNewArenaAndHugeBlocksStayOutside)
{
    const bool existed = LuaScriptHost::Exists();
    LuaScriptHost::Destroy();
    LuaScriptHost::Create();
    ASSERT_TRUE(LuaScriptHost::Exists());
    lua_State* L = LuaScriptHost::Get()->GetState();
    ASSERT_NE(L, nullptr);
    // 20,000 tables of one size, more than a class's list has room for at first, dropped at once.
    const char* many = "local t = {} for i = 1, 20000 do t[i] = {i} end t = nil";
    // A string of 300,000 bytes, past the pooled sizes, made and dropped.
    const char* huge = "local s = string.rep('x', 300000) s = nil";
    auto run = [&](const char* script) {
        ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
        LuaScriptHost::CollectGarbage();
    };
    run(many);
    const size_t arenas = LuaScriptHost::Get()->GetArenaCount();
    const size_t kept = LuaScriptHost::Get()->GetKeptBlockCount();
    EXPECT_GT(kept, 20000u) << "every table given back is kept";
    for (int i = 0; i < 5; ++i)
        run(many);
    EXPECT_EQ(LuaScriptHost::Get()->GetArenaCount(), arenas) << "the same garbage again: no new arena";
    // (A run leaves a few strings of its own interned.)
    EXPECT_NEAR(static_cast<double>(LuaScriptHost::Get()->GetKeptBlockCount()), static_cast<double>(kept), 16.0);
    for (int i = 0; i < 5; ++i)
        run(huge);
    EXPECT_EQ(LuaScriptHost::Get()->GetArenaCount(), arenas) << "a huge block is the heap's";
    EXPECT_NEAR(static_cast<double>(LuaScriptHost::Get()->GetKeptBlockCount()), static_cast<double>(kept), 16.0);
    LuaScriptHost::Destroy();
    if (existed)
        LuaScriptHost::Create();
}
} // namespace
