// The developer console: the command table and its lookup, the interpreter's answers to typed
// lines (effects and refusals), and the console window's key, history view and input line.
#include "UiWindowTestSupport.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/tables/TableUtil.h"
#include "client/render/RenderOptions.h"
#include "client/objects/Pc.h"
#include "client/render/Renderer.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/TerrainServices.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/ui/core/UIConsole.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UISurface.h"
#include "client/world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// Console commands write global and static switches that would outlast a test. The fixture keeps
// their values from before the test and puts them back afterwards.
class UIConsoleTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        m_savedCheat = g_enableCheat;
        m_savedZoom = g_uiZoom;
        m_savedGravity = CPc::g_gravity;
        m_savedShotMode = CGameApp::ms_screenShotMode;
        m_savedHorizon = CRenderer::ms_horizonCulling;
        m_savedTwoQuad = CRenderer::ms_bRenderTwoQuad;
        m_savedUpdate = CGameWorld::ms_bUpdate;
    }
    void TearDown() override
    {
        // The windows are cleared first, the console included, and the globals follow before the
        // base fixture is torn down.
        UIManager::Get()->Clear();
        g_enableCheat = m_savedCheat;
        g_uiZoom = m_savedZoom;
        CPc::g_gravity = m_savedGravity;
        CGameApp::ms_screenShotMode = m_savedShotMode;
        CRenderer::ms_horizonCulling = m_savedHorizon;
        CRenderer::ms_bRenderTwoQuad = m_savedTwoQuad;
        CGameWorld::ms_bUpdate = m_savedUpdate;
        UiWindowFixture::TearDown();
    }
    // The lines a console line prints.
    std::vector<std::string> Run(const char* line)
    {
        // The history is shared and already holds earlier output, so only the lines past the old
        // size are returned. This relies on the history growing at its end: if old lines were
        // dropped during the command, the offset would skip new ones.
        const size_t before = ConsoleLines().size();
        ConsoleCommand(line);
        const std::vector<std::string> all = ConsoleLines();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Null until the console window has been opened, and again after the manager is cleared.
    UIConsole* Console() const { return dynamic_cast<UIConsole*>(UIManager::Get()->GetWindow(UIID_CONSOLE)); }
    void PressCtrl1(bool ctrl)
    {
        // The modifier is read from the test input and not from the key event, so it is set around
        // the call and released again. The key reports false with or without Ctrl.
        Input().ctrl = ctrl;
        EXPECT_FALSE(UIManager::Get()->OnKeyDown('1', 0));
        Input().ctrl = false;
    }

    // The initial values are placeholders; SetUp overwrites them before a test body runs.
    bool m_savedCheat = false;
    float m_savedZoom = 1.0f;
    float m_savedGravity = 0.0f;
    int32_t m_savedShotMode = 0;
    bool m_savedHorizon = false;
    bool m_savedTwoQuad = false;
    uint8_t m_savedUpdate = 1;
};

TEST(ConsoleCommandTable, EveryNameFindsItsNumberAndOthersFindNothing)
{
    size_t count = 0;
    const SConsoleCommandRow* rows = GetConsoleCommandTable(count);
    ASSERT_EQ(count, 82u);
    std::set<std::string> names;
    std::set<int> numbers;
    for (size_t i = 0; i < count; ++i)
    {
        // Looking up each row's own name must lead back to its number. A name that occurred twice
        // with different numbers would fail here.
        EXPECT_EQ(GetConsoleCommandId(rows[i].name), rows[i].number) << rows[i].name;
        names.insert(rows[i].name);
        numbers.insert(rows[i].number);
    }
    EXPECT_EQ(names.size(), 82u) << "names are unique";
    // Several names may share a number: 82 names over 75 numbers. The range 1 to 76 has 76 values,
    // and leaving out 9 gives 75.
    EXPECT_EQ(numbers.size(), 75u) << "1 to 76 without 9";
    EXPECT_EQ(numbers.count(9), 0u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 76);
    // Exact byte matches only: prefixes, capitals and missing slashes are not commands.
    for (const char* name : {"", "/", "h", "/H", "/hh", "/lcamtx", "/lcamtxtt", "/zzz", "/!"})
        EXPECT_EQ(GetConsoleCommandId(name), 0) << name;
    EXPECT_EQ(GetConsoleCommandId(nullptr), 0);
}

TEST_F(UIConsoleTest, CommandLinesAnswerWithTheirEffectOrARefusal)
{
    // A typed line, the lines it must print, and an optional check of the state it leaves behind.
    struct Case
    {
        const char* line;
        std::vector<std::string> printed;
        std::function<bool()> effect;
    };
    // Compares with the value that SetUp read, not with the 1.0 set below, so the row that returns
    // to zoom 1 expects the zoom to have been 1.0 before the test.
    const auto unchangedZoom = [this] { return g_uiZoom == m_savedZoom; };
    // The rows run in order and build on each other. "/GRAVITY 9.8" prints the old 2.500 and then
    // the new value, and the next row prints 9.800 alone. A refused zoom still prints the current
    // value first and leaves 2.0 in place. The value nan needs its own row because it compares
    // false with everything, so a plain "not above 0" test written as <= 0 would let it through.
    // Capitals work in a typed line although the table lookup is exact.
    const std::vector<Case> cases = {
        {"", {}, nullptr},
        {"    ", {}, nullptr},
        {"/nothing 1 2", {"unknown console command!! - /nothing"}, nullptr},
        {"/sunmodify", {"unknown console command!! - /sunmodify"}, nullptr},
        {"/GRAVITY 9.8", {"g_gravity = 2.500", "g_gravity = 9.800"}, [] { return CPc::g_gravity == 9.8f; }},
        {"/gravity", {"g_gravity = 9.800"}, [] { return CPc::g_gravity == 9.8f; }},
        {"/uizoom 2", {"g_uiZoom = 1.000", "g_uiZoom = 2.000"}, [] { return g_uiZoom == 2.0f; }},
        {"/uizoom 0", {"g_uiZoom = 2.000", "g_uiZoom must be above 0: 0"}, [] { return g_uiZoom == 2.0f; }},
        {"/uizoom -1", {"g_uiZoom = 2.000", "g_uiZoom must be above 0: -1"}, [] { return g_uiZoom == 2.0f; }},
        {"/uizoom nan", {"g_uiZoom = 2.000", "g_uiZoom must be above 0: nan"}, [] { return g_uiZoom == 2.0f; }},
        {"/uizoom 1", {"g_uiZoom = 2.000", "g_uiZoom = 1.000"}, unchangedZoom},
        {"/horizon", {"CRenderer::ms_horizonCulling = 0"}, [] { return !CRenderer::ms_horizonCulling; }},
        {"/horizon", {"CRenderer::ms_horizonCulling = 1"}, [] { return CRenderer::ms_horizonCulling; }},
        {"/rt", {"CRenderer::ms_bRenderTwoQuad = 1"}, [] { return CRenderer::ms_bRenderTwoQuad; }},
        {"/update", {"update = 0"}, [] { return CGameWorld::ms_bUpdate == 0; }},
        {"/ssm 3", {"CGameApp::ms_screenShotMode = 3"}, [] { return CGameApp::ms_screenShotMode == 3; }},
        {"/ssm", {}, [] { return CGameApp::ms_screenShotMode == 3; }},
        {"/trn", {"render terrain = 0"}, [] { return CSeamlessWorld3X3Division::ms_layerSwitches.terrainHidden; }},
        {"/trn", {"render terrain = 1"}, [] { return !CSeamlessWorld3X3Division::ms_layerSwitches.terrainHidden; }},
        {"/far", {"render far = 0"}, [] { return !CSeamlessWorld3X3Division::ms_layerSwitches.farLayer; }},
        {"/far", {"render far = 1"}, [] { return CSeamlessWorld3X3Division::ms_layerSwitches.farLayer; }},
        {"/br", {"bBgModelBatchRender = 1"}, [] { return CSeamlessWorld3X3Division::bBgModelBatchRender; }},
        {"/br", {"bBgModelBatchRender = 0"}, [] { return !CSeamlessWorld3X3Division::bBgModelBatchRender; }},
        {"/pcspeed 3", {"/pcspeed: no game state"}, nullptr},
        // Camera and sample-frame names stay plain names inside their folder.
        {"/scam 16 ../up", {"file name refused (a plain name is needed): ../up"}, nullptr},
        {"/lcam sub/walk.cam", {"file name refused (a plain name is needed): sub/walk.cam"}, nullptr},
        {"/lcamtxt c:walk.txt", {"file name refused (a plain name is needed): c:walk.txt"}, nullptr},
        {"/lcam ..\\walk", {"file name refused (a plain name is needed): ..\\walk"}, nullptr},
        {"/lcamtxt ..", {"file name refused (a plain name is needed): .."}, nullptr},
        {"/ss ..\\sample.xml", {"file name refused (a plain name is needed): ..\\sample.xml"}, nullptr},
        // Wrong argument counts do nothing.
        {"/scam 16", {}, nullptr},
        {"/scam 0 walk.cam", {}, nullptr},
        {"/lcam", {}, nullptr},
        {"/lcam a b", {}, nullptr},
        // Without a game camera a well-formed camera line says so.
        {"/lcam walk.cam", {"no game camera"}, nullptr},
        {"/pp 1 2 3", {"/pp: no game world"}, nullptr},
        {"/el", {}, nullptr},
    };
    // Known starting values for the rows above: the first gravity and zoom rows print 2.500 and
    // 1.000 as the old values, and the switch rows expect their first flip to go from these
    // states.
    CPc::g_gravity = 2.5f;
    g_uiZoom = 1.0f;
    CRenderer::ms_horizonCulling = true;
    CRenderer::ms_bRenderTwoQuad = false;
    CGameWorld::ms_bUpdate = 1;
    for (const Case& c : cases)
    {
        // The command must run before its effect is checked, and exactly once, since a second run
        // would flip a switch back.
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
        // Rows without an effect hold an empty std::function, and calling one throws.
        if (c.effect)
        {
            EXPECT_TRUE(c.effect()) << c.line;
        }
    }
    EXPECT_EQ(reports.size(), 0u);
}

TEST_F(UIConsoleTest, ListingNamesEveryRowBetweenRules)
{
    const std::vector<std::string> lines = Run("/h");
    // The 82 table rows plus a rule above and one below.
    ASSERT_EQ(lines.size(), 84u);
    // rfind with position 0 looks only at the start of the string, so this is a prefix test. The
    // whole line is 94 characters, as wide as the closing rule.
    EXPECT_EQ(lines.front().rfind("------------------ command list ---", 0), 0u);
    EXPECT_EQ(lines.front().size(), 94u);
    EXPECT_EQ(lines.back(), std::string(94, '-'));
    EXPECT_EQ(lines[1].rfind("/h            ", 0), 0u);
    // Index 0 is the top rule, so the commands fill 1 to 82 and the last one is at 82.
    EXPECT_EQ(lines[83 - 1], "/fi            CCT FADE IN");
    bool listed = false;
    // This command is listed even though typing it is answered as unknown, so the listing shows
    // the table and not what the interpreter carries out.
    for (const std::string& line : lines)
        listed = listed || line == "/sunmodify            TOGGLE_SUN_DATA_MODIFY";
    EXPECT_TRUE(listed);
}

TEST_F(UIConsoleTest, CtrlOneInDeveloperModeOpensHidesAndShowsTheConsole)
{
    UIManager* ui = UIManager::Get();
    // Both conditions are tried separately, first the chord without developer mode and then the
    // key without Ctrl, before they are combined.
    g_enableCheat = false;
    PressCtrl1(true);
    EXPECT_EQ(Console(), nullptr) << "no console outside developer mode";
    g_enableCheat = true;
    PressCtrl1(false);
    EXPECT_EQ(Console(), nullptr) << "1 alone is no chord";
    PressCtrl1(true);
    UIConsole* console = Console();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(g_bConsoleShown);
    EXPECT_STREQ(console->GetName(), "console");
    // The bottom third of 1024 x 768.
    EXPECT_EQ(console->GetX(), 0);
    // 768 / 3 = 256 is the height, which puts the top edge at 768 - 256 = 512.
    EXPECT_EQ(console->GetY(), 512);
    EXPECT_EQ(console->GetWidth(), 1024);
    EXPECT_EQ(console->GetHeight(), 256);
    // 32 pixels are set aside and a line takes 32: (256 - 32) / 32 = 7.
    EXPECT_EQ(console->GetVisibleLines(), 7);
    PressCtrl1(true);
    EXPECT_FALSE(console->IsShowed());
    EXPECT_FALSE(g_bConsoleShown);
    PressCtrl1(true);
    // The same window object comes back, so hiding does not destroy the console.
    EXPECT_EQ(Console(), console);
    EXPECT_TRUE(console->IsShowed());
    // The same chord as a system key (Alt held too) toggles it without moving it.
    console->SetRect(0, 100, 600, 200);
    // PressCtrl1() sends the ordinary key event, so the modifier is set by hand here and held over
    // both system key calls, one that hides and one that shows.
    Input().ctrl = true;
    EXPECT_FALSE(ui->OnSysKeyDown('1', 0));
    EXPECT_FALSE(console->IsShowed());
    EXPECT_FALSE(g_bConsoleShown);
    EXPECT_FALSE(ui->OnSysKeyDown('1', 0));
    Input().ctrl = false;
    EXPECT_TRUE(console->IsShowed());
    // Still at the rectangle set above and not back at 512, so showing the console again does not
    // repeat the first placement.
    EXPECT_EQ(console->GetY(), 100);
    // Integer division: 168 / 32 gives 5, and a partly fitting line is not counted.
    EXPECT_EQ(console->GetVisibleLines(), (200 - 32) / 32);

    // "/da" deletes every window but the console; "/cc" colours it, one number short nothing.
    EXPECT_TRUE(Run("/da").empty());
    EXPECT_EQ(Console(), console);
    // Three numbers are one too few, so the colour must stay as it was.
    Run("/cc 200 0 0");
    EXPECT_EQ(console->GetBackgroundColor().ToARGB(), 0x662266FFu);
    // The first number is the alpha: 200 is 0xC8 and becomes the top byte, with the three zeros
    // below it.
    Run("/cc 200 0 0 0");
    EXPECT_EQ(console->GetBackgroundColor().ToARGB(), 0xC8000000u);

    // Clearing the interface takes the console too, and the player's keys are free again.
    ui->Clear();
    EXPECT_EQ(Console(), nullptr);
    EXPECT_FALSE(g_bConsoleShown);
}

TEST_F(UIConsoleTest, EnterPrintsTheLineAsTextAndRunsIt)
{
    g_enableCheat = true;
    PressCtrl1(true);
    UIConsole* console = Console();
    ASSERT_NE(console, nullptr);
    // The percent signs prove that typed text is never used as a format string: both the echo and
    // the answer must show them unchanged.
    console->GetInputLine()->SetText("/what%s%n");
    // Counted after the console has opened, so the two new lines are the echo and the answer.
    const size_t before = ConsoleLines().size();
    UIManager::Get()->OnKeyDown(VK_RETURN, 0);
    const std::vector<std::string> lines = ConsoleLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "/what%s%n");
    EXPECT_EQ(lines[before + 1], "unknown console command!! - /what%s%n");
    EXPECT_STREQ(console->GetInputLine()->GetText(), "");
    // An empty input line prints nothing.
    console->SendUIMessage(nullptr, 27, 0, 0);
    EXPECT_EQ(ConsoleLines().size(), before + 2);
}

TEST_F(UIConsoleTest, TheViewFollowsNewLinesUnlessScrolledBack)
{
    // Enough lines to fill several pages, so that there is something to scroll back to.
    for (int i = 0; i < 100; ++i)
        PrintConsole("history %d", i);
    // Other tests print into the same history, so the expectations below are relative to this
    // count and not to 100.
    const int count = static_cast<int>(GetConsoleHistory().size());
    ASSERT_LT(count, 1990) << "the history must have room for the lines below";
    UIConsole* console = dynamic_cast<UIConsole*>(UIManager::Get()->OpenWindow(UIID_CONSOLE, 0, 0));
    ASSERT_NE(console, nullptr);
    console->SetRect(0, 0, 400, 32 + 10 * 32); // ten visible lines
    ASSERT_EQ(console->GetVisibleLines(), 10);
    // The view starts on the last page: with ten visible lines, its first line is ten before the
    // end.
    EXPECT_EQ(console->GetFirstVisibleLine(), count - 10);
    PrintConsole("one more");
    // One more line while the view is at the end: (count + 1) - 10 = count - 9, so the view has
    // moved along.
    EXPECT_EQ(console->GetFirstVisibleLine(), count - 9);
    // One wheel step is three lines, from count - 9 back to count - 12.
    console->OnMouseWheel(0, 0, -120);
    EXPECT_EQ(console->GetFirstVisibleLine(), count - 12);
    PrintConsole("and another");
    EXPECT_EQ(console->GetFirstVisibleLine(), count - 12) << "scrolled back: the view stays";
    // Two steps forward would reach count - 6. Two lines were added since the count was taken, so
    // the last page starts at count - 8 and the view stops there.
    console->OnMouseWheel(0, 0, 120);
    console->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(console->GetFirstVisibleLine(), count + 2 - 10) << "limited to the last page";
    // An oversized step is limited to the first line, so callers need not work out the distance.
    console->ScrollLines(-100000);
    EXPECT_EQ(console->GetFirstVisibleLine(), 0);
    // The scroll bar's position message sets the first line.
    console->SendUIMessage(nullptr, UIMSG_SCROLL_POSITION, 5, 0);
    EXPECT_EQ(console->GetFirstVisibleLine(), 5);
}
} // namespace

namespace
{
// Every switch the world-rendering commands flip, saved and put back around a test.
struct SConsoleSwitches
{
    // The member initializers read the live switches, so constructing the object takes the
    // snapshot. It has to be built before the test changes anything.
    CSeamlessWorld3X3Division::SLayerSwitches layers = CSeamlessWorld3X3Division::ms_layerSwitches;
    // The position in this array is the only link to a switch: Restore() writes the entries back
    // by index, so both lists must keep the same order.
    uint8_t values[9] = {CGameWorld::ms_bRenderSky,
                         CGameWorld::ms_bRenderShadow,
                         CGameWorld::ms_bRenderDynamicObject,
                         CGameWorld::ms_bApplyPostEffect,
                         CSectionMapDivision::ms_attachModel,
                         CGameWorld::ms_bMakeNpcName,
                         CGameWorld::ms_bMakePlayerName,
                         CGameWorld::ms_bShowPlayer,
                         static_cast<uint8_t>(CGameWorld::ms_bCameraFollowPlayer)};
    SWorldPassDistances distances = g_worldPassDistances;
    float terrainFar = TerrainFarDistance;
    // No destructor calls this. A test must reach its own call at the end, which is why the tests
    // using it check with EXPECT, where a failing ASSERT would return early and leave the switches
    // changed.
    void Restore() const
    {
        CSeamlessWorld3X3Division::ms_layerSwitches = layers;
        CGameWorld::ms_bRenderSky = values[0];
        CGameWorld::ms_bRenderShadow = values[1];
        CGameWorld::ms_bRenderDynamicObject = values[2];
        CGameWorld::ms_bApplyPostEffect = values[3];
        CSectionMapDivision::ms_attachModel = values[4];
        CGameWorld::ms_bMakeNpcName = values[5];
        CGameWorld::ms_bMakePlayerName = values[6];
        CGameWorld::ms_bShowPlayer = values[7];
        // The camera switch is a bool stored as a byte, and the comparison turns it back.
        CGameWorld::ms_bCameraFollowPlayer = values[8] != 0;
        g_worldPassDistances = distances;
        TerrainFarDistance = terrainFar;
    }
};
} // namespace

TEST_F(UIConsoleTest, SwitchCommandsFlipTheirSwitchAndPrintItsNewState)
{
    const SConsoleSwitches saved;
    // The default layer switches are the starting point: the terrain is not hidden and the other
    // layers tested below are on.
    CSeamlessWorld3X3Division::ms_layerSwitches = CSeamlessWorld3X3Division::SLayerSwitches();
    CGameWorld::ms_bRenderSky = CGameWorld::ms_bRenderShadow = CGameWorld::ms_bRenderDynamicObject = 1;
    CGameWorld::ms_bApplyPostEffect = CSectionMapDivision::ms_attachModel = 1;
    CGameWorld::ms_bMakeNpcName = CGameWorld::ms_bMakePlayerName = CGameWorld::ms_bShowPlayer = 1;
    CGameWorld::ms_bCameraFollowPlayer = true;
    // A reference and not a copy, so the lambdas see what the commands have just written.
    const CSeamlessWorld3X3Division::SLayerSwitches& layers = CSeamlessWorld3X3Division::ms_layerSwitches;
    struct Case
    {
        const char* line;
        const char* printed;
        std::function<int()> value; // the switch after the command
        int expected;
    };
    // The expected value is that of the stored switch, which is usually the printed number. "/trn"
    // is the exception: it prints 0 for a terrain that is no longer drawn, while the field
    // terrainHidden becomes 1. "/trigger" and "/mpn" appear twice to show that a second run flips
    // the switch back.
    const std::vector<Case> cases = {
        {"/trn", "render terrain = 0", [&] { return layers.terrainHidden ? 1 : 0; }, 1},
        {"/ftrn", "render far terrain = 0", [&] { return layers.farTerrain ? 1 : 0; }, 0},
        {"/grass", "render grass = 0", [&] { return layers.grass ? 1 : 0; }, 0},
        {"/nearest", "render nearest = 0", [&] { return layers.nearest ? 1 : 0; }, 0},
        {"/near", "render near = 0", [&] { return layers.nearLayer ? 1 : 0; }, 0},
        {"/middle", "render middle = 0", [&] { return layers.middle ? 1 : 0; }, 0},
        {"/farthest", "render farthest = 0", [&] { return layers.farthest ? 1 : 0; }, 0},
        {"/water", "render water = 0", [&] { return layers.water ? 1 : 0; }, 0},
        {"/sky", "render sky = 0", [] { return static_cast<int>(CGameWorld::ms_bRenderSky); }, 0},
        {"/trigger", "process trigger = 0", [&] { return layers.processTrigger ? 1 : 0; }, 0},
        {"/trigger", "process trigger = 1", [&] { return layers.processTrigger ? 1 : 0; }, 1},
        {"/shadow", "CGameWorld::ms_bRenderShadow = 0", [] { return static_cast<int>(CGameWorld::ms_bRenderShadow); },
         0},
        {"/obj", "CGameWorld::ms_bRenderDynamicObject = 0",
         [] { return static_cast<int>(CGameWorld::ms_bRenderDynamicObject); }, 0},
        {"/camera", "CGameWorld::ms_bCameraFollowPlayer = 0", [] { return CGameWorld::ms_bCameraFollowPlayer ? 1 : 0; },
         0},
        {"/pe", "CGameWorld::ms_bApplyPostEffect = 0", [] { return static_cast<int>(CGameWorld::ms_bApplyPostEffect); },
         0},
        {"/am", "CSectionMap::ms_attachModel = 0", [] { return static_cast<int>(CSectionMapDivision::ms_attachModel); },
         0},
        {"/nnn", "CGameWorld::ms_bMakeNpcName = 0", [] { return static_cast<int>(CGameWorld::ms_bMakeNpcName); }, 0},
        {"/hp", "CGameWorld::ms_bShowPlayer = 0", [] { return static_cast<int>(CGameWorld::ms_bShowPlayer); }, 0},
        {"/mpn", "CGameWorld::ms_bMakePlayerName = 0", [] { return static_cast<int>(CGameWorld::ms_bMakePlayerName); },
         0},
        {"/mpn", "CGameWorld::ms_bMakePlayerName = 1", [] { return static_cast<int>(CGameWorld::ms_bMakePlayerName); },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Comparing the whole vector also proves that nothing else was printed.
        EXPECT_EQ(Run(c.line), std::vector<std::string>{c.printed});
        EXPECT_EQ(c.value(), c.expected);
    }
    // The post-effect switch is the one the configuration and the graphic options write.
    EXPECT_EQ(g_bPostEffect, 0);
    saved.Restore();
}

TEST_F(UIConsoleTest, RenderFlipsEveryWorldSwitchAtOnceAndPrintsThemInItsOrder)
{
    const SConsoleSwitches saved;
    CSeamlessWorld3X3Division::ms_layerSwitches = CSeamlessWorld3X3Division::SLayerSwitches();
    // Grass starts off on purpose. A command that merely turned everything off would print 0 for
    // it, whereas a flip prints 1.
    CSeamlessWorld3X3Division::ms_layerSwitches.grass = false;
    CGameWorld::ms_bRenderSky = CGameWorld::ms_bRenderShadow = CGameWorld::ms_bRenderDynamicObject = 1;
    EXPECT_EQ(Run("/render"),
              (std::vector<std::string>{"process trigger = 0", "render nearest = 0", "render grass = 1",
                                        "render near = 0", "render middle = 0", "render far = 0", "render farthest = 0",
                                        "render water = 0", "render terrain = 0", "render far terrain = 0",
                                        "render sky = 0", "render shadow = 0", "render dynamic object = 0"}));
    // The printed "render terrain = 0" corresponds to hidden being true, because this field is
    // stored the other way round.
    EXPECT_TRUE(CSeamlessWorld3X3Division::ms_layerSwitches.terrainHidden);
    EXPECT_TRUE(CSeamlessWorld3X3Division::ms_layerSwitches.grass);
    EXPECT_EQ(CGameWorld::ms_bUpdate, m_savedUpdate) << "the update switch is not one of them";
    // The second run takes each switch back, so the terrain is drawn again and dynamic objects
    // return to 1.
    Run("/render");
    EXPECT_FALSE(CSeamlessWorld3X3Division::ms_layerSwitches.terrainHidden);
    EXPECT_EQ(CGameWorld::ms_bRenderDynamicObject, 1);
    saved.Restore();
}

TEST_F(UIConsoleTest, LongCameraDistanceWritesTheLongPresetThenTheShortOne)
{
    const SConsoleSwitches saved;
    std::string storage;
    // Both calls are handed the same storage, so each result is copied into a string of its own
    // before the next call can overwrite it. The table below keeps pointers into these strings.
    const std::string longText = Cp949Literal("카메라 거리가 늘어났다", storage);
    const std::string shortText = Cp949Literal("카메라 거리가 줄어들었다", storage);
    // The message one run prints and the distances it must leave behind, in the order of the table
    // columns.
    struct Case
    {
        const char* printed;
        float grass, nearPass, middle, farPass, farthest, nearest, nearPlane, farPlane, farTerrainNear;
    };
    // In both presets the far plane equals the farthest pass, and the far terrain begins 350
    // before it: 3000 - 350 = 2650 and 2200 - 350 = 1850. The grass, nearest and near plane values
    // do not change between the two.
    const Case cases[] = {
        {longText.c_str(), 400, 1000, 2000, 2500, 3000, 350, 3, 3000, 2650},
        {shortText.c_str(), 400, 600, 1000, 1600, 2200, 350, 3, 2200, 1850},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.farthest);
        // The same command alternates between the presets, so the rows must stay in this order:
        // the first run lengthens the distance and the second shortens it.
        EXPECT_EQ(Run("/lcd"), std::vector<std::string>{c.printed});
        const SWorldPassDistances& w = g_worldPassDistances;
        EXPECT_EQ(w.grass, c.grass);
        EXPECT_EQ(w.nearPass, c.nearPass);
        EXPECT_EQ(w.middle, c.middle);
        EXPECT_EQ(w.farPass, c.farPass);
        EXPECT_EQ(w.farthest, c.farthest);
        EXPECT_EQ(w.nearest, c.nearest);
        EXPECT_EQ(w.nearPlane, c.nearPlane);
        EXPECT_EQ(w.farPlane, c.farPlane);
        EXPECT_EQ(w.farTerrainNear, c.farTerrainNear);
        // This limit is 4120 in both presets, so it has no column in the table.
        EXPECT_EQ(w.farTerrainFar, 4120.0f);
        // The terrain keeps its own far distance outside the structure, and the command must set
        // it to the farthest pass as well.
        EXPECT_EQ(TerrainFarDistance, c.farthest);
    }
    saved.Restore();
}

TEST_F(UIConsoleTest, MovementCommandsPrintAndSetThePlayersSpeeds)
{
    // The speed commands write to the player's status inside the game info. Without it "/pcspeed"
    // only answers that there is no game state.
    CGameInfo::Create();
    SPcStatus* status = CGameInfo::Get()->GetPcStatus();
    // Gives the old values that the first lines print, such as 45 for running and 35 for swimming.
    status->SetDefaultPairs();
    // The command, its output, and the index and new value of the speed pair it must change.
    struct Case
    {
        const char* line;
        std::vector<std::string> printed;
        int pair;
        float value;
    };
    // With a number the command prints the old and then the new speed; without one it prints the
    // current speed and changes nothing, as the second row shows.
    const std::vector<Case> cases = {
        {"/pcspeed 60", {"g_runVelocity = 45.000", "g_runVelocity = 60.000"}, 0, 60.0f},
        {"/pcspeed", {"g_runVelocity = 60.000"}, 0, 60.0f},
        {"/PCBACKSPEED 30.5", {"g_walkBackVelocity = 23.000", "g_walkBackVelocity = 30.500"}, 2, 30.5f},
        {"/swimspeed 40", {"g_swimmingVelocity = 35.000", "g_swimmingVelocity = 40.000"}, 3, 40.0f},
        {"/swimbackspeed 25", {"g_swimmingBackVelocity = 20.000", "g_swimmingBackVelocity = 25.000"}, 4, 25.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.printed);
        EXPECT_EQ(status->pairs[c.pair].value, c.value);
    }
    // Pairs 1 and 2 both start at 23. Pair 2 is now 30.5, so a command writing to the wrong one of
    // them would show up here.
    EXPECT_EQ(status->pairs[1].value, 23.0f) << "the walk speed has no command";
    // Removed again because other tests expect the refusal that is given when no game state
    // exists.
    CGameInfo::Destroy();
}
