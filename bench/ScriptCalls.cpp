// One frame's per-frame script calls of the interface — the inventory's cool times over 40
// items, the quick slots' cool times over 72 slots (six bars of twelve), the slots' usability
// check and a tooltip laid out for an item — against as many calls of an empty bound function
// with the same arguments, in the same run, each frame one precompiled chunk. The game state
// reads the sample tables; the frames are the sample layouts. The counters give the
// microseconds of one frame ("us/frame"), the ratio to the empty calls and the share of a
// 16.7 ms frame.
#include "client/game/GameInfo.h"
#include "client/script/LuaGlueTable.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Log.h"

#include <lua.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr int kScriptCallsInventoryItems = 40;
constexpr int kScriptCallsBars = 6;
constexpr int kScriptCallsBarSlots = 12;
constexpr int kScriptCallsFrames = 200;

void ScriptCallsEmpty(UILuaObject*)
{}

std::string ScriptCallsDataFolder()
{
    return (std::filesystem::path(KESTRAVA_BENCH_SOURCE_DIR) / "data").lexically_normal().string() + "/";
}

UIXmlFrame* ScriptCallsFrame(lua_State* state, const char* global, const char* layout)
{
    std::ifstream in(ScriptCallsDataFolder() + "ui/uixml/" + layout, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* frame = new UIXmlFrame;
    frame->LoadXmlFromMemory(text.data(), text.size(), layout);
    UIManager::Get()->AddWindow(frame);
    BindWindowObject(state, global, "UIXmlFrame", frame);
    return frame;
}

// The game state of a player in the world: a full inventory with three running cool times
// (one of them shared by every item of the sample table), six full quick-slot bars cooling
// down, and a tooltip asked for an item.
void ScriptCallsFill(CGameInfo& info)
{
    for (int i = 0; i < kScriptCallsInventoryItems; ++i)
        info.AddInventoryItem(111, 1, 100, 100, 1000 + i, 0, 1, SItemOptionBlock());
    for (int key = 0; key < 3; ++key)
        info.SetCoolTime(key, 60000, 0, false, 1);
    for (int bar = 0; bar < kScriptCallsBars; ++bar)
        for (int slot = 0; slot < kScriptCallsBarSlots; ++slot)
        {
            SItemData record;
            record.typeId = 111;
            record.quickSlotIndex = slot;
            info.SetQuickSlotItem(record, bar);
        }
    // The frame's cool-time step gives the slots their percentages.
    info.UpdateCoolTimes();
    CGameInfo::STooltipRequest& request = info.GetTooltipRequest();
    request.kind = 1;
    request.item.typeId = 111;
}

// Microseconds of one frame of the chunk; negative when a call raised an error.
double ScriptCallsTime(lua_State* state, int chunk)
{
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kScriptCallsFrames; ++f)
    {
        lua_rawgeti(state, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(state, 0, 0, 0) != 0)
        {
            lua_pop(state, 1);
            return -1.0;
        }
        UIManager::Get()->FlushDeletedWindows();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kScriptCallsFrames;
}

int ScriptCallsChunk(lua_State* state, const char* text)
{
    luaL_loadstring(state, text);
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

void BM_ScriptCallsFrame(benchmark::State& state)
{
    CZipManager::Create();
    CDataPath::SetDataPath(ScriptCallsDataFolder().c_str());
    CDataPath::SetUIXmlPath((ScriptCallsDataFolder() + "ui/uixml/").c_str());
    CDataPath::SetUIScriptPath((ScriptCallsDataFolder() + "uiscript/").c_str());
    // The functions' debug lines are the debug output's cost, not the calls'.
    OsSetLogLevel(OsLogLevel::Warning);
    CGameInfo::Create();
    UIManager::Create();
    LuaScriptHost::Create();
    lua_State* L = LuaScriptHost::Get()->GetState();
    RegisterScriptFunctions(L);
    LuaGlueBind<&ScriptCallsEmpty>(L, "BenchEmpty");
    ScriptCallsFill(*CGameInfo::Get());
    ScriptCallsFrame(L, "Inventory", "UIInventory.xml");
    ScriptCallsFrame(L, "Slots", "UISkillSlot.xml");
    ScriptCallsFrame(L, "Tip", "UIToolTip.xml");
    const int calls = ScriptCallsChunk(L, "uiInventory_UpdateCoolTime(Inventory) UpdateCoolTime(Slots) "
                                          "uiSkillSlot_UpdateSkillSlotCheck(Slots) InitToolTip(Tip)");
    const int empty = ScriptCallsChunk(L, "BenchEmpty(Inventory) BenchEmpty(Slots) BenchEmpty(Slots) BenchEmpty(Tip)");
    double real = 0;
    double bare = 0;
    int rounds = 0;
    for (auto _ : state)
    {
        const double one = ScriptCallsTime(L, calls);
        const double none = ScriptCallsTime(L, empty);
        if (one < 0 || none < 0)
        {
            state.SkipWithError("a script call raised an error");
            break;
        }
        real += one;
        bare += none;
        ++rounds;
    }
    rounds = rounds > 0 ? rounds : 1;
    state.counters["us/frame"] = real / rounds;
    state.counters["empty_us/frame"] = bare / rounds;
    state.counters["ratio"] = bare > 0 ? real / bare : 0;
    state.counters["share_of_16.7ms"] = real / rounds / 16700.0;

    luaL_unref(L, LUA_REGISTRYINDEX, calls);
    luaL_unref(L, LUA_REGISTRYINDEX, empty);
    UIManager::Get()->Clear();
    LuaScriptHost::Destroy();
    UIManager::Destroy();
    CGameInfo::Destroy();
    CZipManager::Destroy();
    OsSetLogLevel(OsLogLevel::Debug);
}
} // namespace

BENCHMARK(BM_ScriptCallsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
