// One frame of the map windows' symbols from the scripts: the skill slot bar's mini-map places
// the icons and rim arrows of 40 quest NPCs and 7 party members (8 with the player), and the
// open world map places the same NPCs' and members' icons on its area picture, and the guild
// window lists its 200 members afresh and sorts them by name (turning the order each frame),
// each through its script function called from Lua. Timed against as many calls of an empty bound function
// (ShowMiniMap) in the same run, so the ratio is the functions' own cost over the call
// through the binding. The player walks a little every frame, so icons move and arrows turn,
// come and go. The counter gives the milliseconds of one frame ("ms/frame=0.12s" reads
// 0.12 ms: google-benchmark prints the inverted rate with an "s").
#include "client/game/GameInfo.h"
#include "client/objects/Player.h"
#include "client/script/ScriptFunctions.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/ui/UIGuildListBox.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/Log.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int kMapBenchNpcs = 40;
constexpr int kMapBenchMembers = 8;
constexpr int kMapBenchGuildMembers = 200;

std::filesystem::path MapBenchSampleData()
{
    return (std::filesystem::path(KESTRAVA_BENCH_SOURCE_DIR) / "data").lexically_normal();
}

// The sample data's tables with 40 map targets of map 0 in world area 1, 300 to 9000 units
// around the origin, and a village area of 4 x 4 blocks.
std::string MapBenchDataFolder()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrava_bench_mapicons";
    std::filesystem::create_directories(dir / "xmls");
    for (const auto& entry : std::filesystem::directory_iterator(MapBenchSampleData() / "xmls"))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir / "xmls" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    std::ofstream targets(dir / "xmls" / "MapTargetInfo.xml", std::ios::binary | std::ios::trunc);
    targets << "<MapTargetInfo>";
    for (int i = 0; i < kMapBenchNpcs; ++i)
    {
        const double radius = 300.0 + 220.0 * i;
        const double angle = 0.7 * i;
        targets << "<MapTarget typeId='" << 100 + i << "' exp='Npc " << i
                << "' worldIndex='0' worldMapTypeId='1' posX='" << radius * std::cos(angle) << "' posY='"
                << radius * std::sin(angle) << "' posZ='0' imageName='mini.dds' worldImageName='world.dds' "
                << "worldImageX='16' worldImageY='16'/>";
    }
    targets << "</MapTargetInfo>";
    std::ofstream minimap(dir / "xmls" / "MinimapInfo.xml", std::ios::binary | std::ios::trunc);
    minimap << "<MinimapInfo><Area name='a' width='2' height='2'><Map name='m' imageName='mini_village_0.dds' "
               "worldMapTypeId='1'/></Area><WorldAreaMap>"
               "<Map typeId='0' name='Field' imageName='f.dds' frameimageName='ff.dds' width='2' height='2' "
               "offSetX='0' offSetY='0'/>"
               "<Map typeId='1' name='Village' imageName='v.dds' frameimageName='vf.dds' width='4' height='4' "
               "offSetX='0' offSetY='0'/></WorldAreaMap></MinimapInfo>";
    return dir.string() + "/";
}

const char* const kMapBenchSlotLayout =
    "<UIXmlFrame name='slots' x='0' y='0' width='640' height='200'>"
    "<Object class='UIMiniMapView' name='miniMap' x='480' y='0' width='140' height='140'/>"
    "<Object class='UIMiniMapArrow' name='miniArrow' x='544' y='64' width='12' height='12'/>"
    "</UIXmlFrame>";
const char* const kMapBenchWorldLayout = "<UIXmlFrame name='world' x='0' y='0' width='650' height='424'>"
                                         "<Object class='UIWallpaper' name='worldView' x='0' y='20' width='512' "
                                         "height='384'/></UIXmlFrame>";

// The guild window's member list, pages, buttons and texts that the view fills.
std::string MapBenchGuildLayout()
{
    std::string xml = "<UIXmlFrame name='guild' x='0' y='0' width='400' height='400'>"
                      "<Object class='UIGuildListBox' name='GuildList' x='0' y='100' width='300' height='200'/>";
    const auto object = [&xml](const char* cls, const char* name, const char* body) {
        xml += std::string("<Object class='") + cls + "' name='" + name + "' x='0' y='0' width='60' height='16'>" +
               body + "</Object>";
    };
    for (const char* page : {"Basic_lnformation", "Team_lnformation", "Establish_Show"})
        object("UIWallpaper", page, "");
    for (const char* button : {"GuildSecession_Btn", "GuildMessage_Btn"})
        object("UIImageButton", button, "");
    for (const char* tab : {"Tap_Basic_Btn", "Tap_Team_Btn"})
        object("UIRadioButton", tab, "<UIRadioButton groupid='1'/>");
    for (const char* text :
         {"Guild_Name", "Guild_Renown", "Guild_Point", "Login_Member", "Guild_Entry", "GuildCreation", "Chief_Name"})
        object("UIStaticText", text, "<UIStaticText/>");
    object("UIMultiLineEditControl", "Guild_Inform_Text", "");
    return xml + "</UIXmlFrame>";
}

// The walking player: it stands where the frame puts it, without a model.
class CMapBenchPlayer : public CPlayer
{
public:
    const NiPoint3& GetPosition() override { return m_at; }
    void SetPosition(const NiPoint3& position) override { m_at = position; }
    bool Update(float, float) override { return false; }

private:
    NiPoint3 m_at{0.0f, 0.0f, 0.0f};
};

struct SMapBench
{
    lua_State* L = nullptr;
    UIXmlFrame* slots = nullptr;
    UIXmlFrame* world = nullptr;
    UIXmlFrame* guild = nullptr;
    float step = 0.0f;

    UIXmlFrame* MakeFrame(const char* layout, const char* global)
    {
        auto* frame = new UIXmlFrame;
        frame->LoadXmlFromMemory(layout, std::strlen(layout), "bench.xml");
        UIManager::Get()->AddWindow(frame);
        BindWindowObject(L, global, "UIXmlFrame", frame);
        return frame;
    }
    void AddMember(int32_t index, uint64_t objectId, int32_t x, int32_t y)
    {
        uint8_t e[SPartyMemberInfo::ELEMENT_SIZE] = {};
        WriteLE32(e, static_cast<uint32_t>(index));
        const std::string name = "Member" + std::to_string(index);
        std::memcpy(e + 4, name.data(), name.size());
        e[30] = 1;
        WriteLE32(e + 32, static_cast<uint32_t>(objectId));
        WriteLE32(e + 76, static_cast<uint32_t>(x));
        WriteLE32(e + 80, static_cast<uint32_t>(y));
        CGameInfo::Get()->AddPartyMember(e, sizeof(e));
    }
    // A guild of 200 members, every third one offline, with names, life and combat levels
    // scattered so the sorts move rows.
    void MakeGuild()
    {
        CGameInfo* info = CGameInfo::Get();
        const uint8_t founded[16] = {0xEA, 0x07, 12, 0, 16, 0};
        info->SetGuildInfo(1, 1, "Ironhold", "meet at dawn", 40, 7, 1, 1, founded);
        for (int i = 1; i <= kMapBenchGuildMembers; ++i)
        {
            const std::string name = "Member" + std::to_string((i * 37) % 211);
            info->AddGuildMember(0, i, i % 3 != 0 ? 1 : 0, name.c_str(), 0, 0, (i * 13) % 50, (i * 29) % 60);
        }
    }
    void Make()
    {
        OsSetLogLevel(OsLogLevel::Warning);
        CZipManager::Create();
        CDataPath::SetDataPath(MapBenchDataFolder().c_str());
        CGameInfo::Create();
        UIManager::Create();
        CGameWorld::Create();
        LuaScriptHost::Create();
        L = LuaScriptHost::Get()->GetState();
        RegisterScriptFunctions(L);
        slots = MakeFrame(kMapBenchSlotLayout, "Slots");
        world = MakeFrame(kMapBenchWorldLayout, "World");
        guild = MakeFrame(MapBenchGuildLayout().c_str(), "Guild");
        CGameInfo* info = CGameInfo::Get();
        for (int i = 0; i < kMapBenchNpcs; ++i)
            info->AddQuestIconNpc(100 + i);
        info->SetMyPartyIndex(0);
        for (int i = 0; i < kMapBenchMembers; ++i)
            AddMember(i, 0x1000 + i, -3000 + 800 * i, 400 * (i % 3));
        MakeGuild();
        CGameWorld::Get()->SetPlayer(new CMapBenchPlayer, info->GetPlayerId() != 0 ? info->GetPlayerId() : 1);
        CGameWorld::Get()->SetSeamlessWorld(true);
        CGameWorld::Get()->GetSeamlessWorld()->SetAreaInfo(4, 0.0f, 0.0f);
        CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(0);
        info->SetWorldMapSelectedArea(1);
        LuaBinder::RunString(L, "function MapFrame()\n"
                                "  uiSkillSlot_UpdateMapQuestIcon(Slots)\n"
                                "  uiSkillSlot_UpdateMapPartyIcon(Slots)\n"
                                "  uiWorldMap_UpdateNpcIcon(World)\n"
                                "  uiWorldMap_UpdateMapPartyIcon(World)\n"
                                "  uiGuild_View(Guild)\n"
                                "  uiGuild_ClickedMemberNameSort(Guild)\n"
                                "end\n"
                                "function EmptyFrame()\n"
                                "  ShowMiniMap(true) ShowMiniMap(true) ShowMiniMap(true) ShowMiniMap(true)\n"
                                "  ShowMiniMap(true) ShowMiniMap(true)\n"
                                "end\n");
    }
    void Walk()
    {
        step += 1.0f;
        const float x = 400.0f * std::sin(step * 0.01f);
        if (CGameObject* player = CGameWorld::Get()->GetPlayer())
            player->SetPosition(NiPoint3(x, 0.5f * x, 0.0f));
    }
    void Call(const char* function)
    {
        lua_getglobal(L, function);
        if (lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);
    }
};

SMapBench& MapBench()
{
    static SMapBench bench;
    static const bool made = (bench.Make(), true);
    (void)made;
    return bench;
}

void MapBenchCounters(benchmark::State& state)
{
    state.counters["ms/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SMapBench& bench = MapBench();
    // The symbols below the mini-map and the icons on the world map after the last frame.
    state.counters["mini"] =
        static_cast<double>(bench.slots->FindControl("UIMiniMapView", "miniMap")->GetChildren().size());
    state.counters["world"] =
        static_cast<double>(bench.world->FindControl("UIWallpaper", "worldView")->GetChildren().size());
    // The guild list's rows after the last view.
    state.counters["guild"] = static_cast<double>(
        dynamic_cast<UIGuildListBox*>(bench.guild->FindControl("UIGuildListBox", "GuildList"))->GetItemCount());
}

void BM_MapIconsFrame(benchmark::State& state)
{
    SMapBench& bench = MapBench();
    for (auto _ : state)
    {
        bench.Walk();
        bench.Call("MapFrame");
    }
    MapBenchCounters(state);
}

// As many calls of a bound function that does nothing, with the same walk.
void BM_EmptyBoundCalls(benchmark::State& state)
{
    SMapBench& bench = MapBench();
    for (auto _ : state)
    {
        bench.Walk();
        bench.Call("EmptyFrame");
    }
    MapBenchCounters(state);
}
} // namespace

BENCHMARK(BM_MapIconsFrame);
BENCHMARK(BM_EmptyBoundCalls);
BENCHMARK_MAIN();
