// The status windows' script functions: getters by job class and target, window positions
// held to the screen, the job gauge, buttons and icons, and the repair-all cost request.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/tables/UiLocationInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/objects/GameObject.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

namespace
{
class LuaGlueStatusTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        return "<UIXmlFrame name='state' x='10' y='20' width='200' height='100'>"
               "<Object class='UIImageButton' name='jobChange' x='0' y='0' width='20' height='20'/>"
               "<Object class='UIImageButton' name='StreamGaugeOn' x='20' y='0' width='20' height='20'/>"
               "<Object class='UIIcon' name='brokenItem' x='40' y='0' width='20' height='20'/>"
               "<Object class='UIGage' name='gauge' x='0' y='30' width='100' height='10'/>"
               "<Object class='UIIcon' name='jobIcon' x='0' y='40' width='20' height='20'/>"
               "<Object class='UIStaticText' name='level' x='0' y='60' width='60' height='20'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Entering the zone clears the interface and the zone's state: the frame is built again.
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        BindObject("Gauge", frame->FindControl("UIGage", "gauge"));
        BindObject("JobIcon", frame->FindControl("UIIcon", "jobIcon"));
        BindObject("Level", frame->FindControl("UIStaticText", "level"));
        SPcStatus& s = *CGameInfo::Get()->GetPcStatus();
        s.hp = 120, s.maxHp = 200, s.mp = 30, s.maxMp = 90, s.lp = 7, s.maxLp = 70, s.stream = 44;
        s.combatLevel = 255, s.lifeLevel = 3, s.combatExp = 1234, s.lifeExp = 56;
    }
    template <typename T>
    T* Control(const char* className, const char* name)
    {
        return dynamic_cast<T*>(frame->FindControl(className, name));
    }
};

TEST_F(LuaGlueStatusTest, GettersFollowTheJobClassAndTheTarget)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetPlayerName("Hero");
    info->SetPlayerFullName("Hero Stone");
    struct Case
    {
        const char* expression;
        double value;
    };
    const Case fixed[] = {{"GetPlayerLevel()", 1},     {"GetPlayerExp()", 1},          {"GetPlayerCombatLevel()", 255},
                          {"GetPlayerLifeLevel()", 3}, {"GetPlayerCombatExp()", 1234}, {"GetPlayerLifeExp()", 56},
                          {"GetPlayerHp()", 120},      {"GetPlayerMaxHp()", 200},      {"GetPlayerMp()", 30},
                          {"GetPlayerMaxMp()", 90},    {"GetPlayerLp()", 7},           {"GetPlayerMaxLp()", 70},
                          {"GetStreamGage()", 44}};
    for (const Case& c : fixed)
        EXPECT_EQ(Number(c.expression), c.value) << c.expression;
    EXPECT_EQ(String("GetPlayerName()"), "Hero");
    EXPECT_EQ(String("GetPlayerFullName()"), "Hero Stone");

    // The job gauge: mp for the combat class, lp for the life class, nothing for any other.
    const struct
    {
        uint8_t jobClass;
        double gauge, maxGauge;
    } gauges[] = {{1, 30, 90}, {0, 7, 70}, {2, 0, 0}, {255, 0, 0}};
    for (const auto& g : gauges)
    {
        info->SetJobClass(g.jobClass);
        EXPECT_EQ(Number("GetGage()"), g.gauge) << int(g.jobClass);
        EXPECT_EQ(Number("GetMaxGage()"), g.maxGauge) << int(g.jobClass);
    }

    // No target, a target without a record, a target with one.
    const char* targetGetters[] = {"GetTargetHp()", "GetTargetMaxHp()", "GetTargetMp()", "GetTargetMaxMp()"};
    info->SetTargetId(0);
    for (const char* g : targetGetters)
        EXPECT_EQ(Number(g), 0) << g;
    info->SetTargetId(77);
    for (const char* g : targetGetters)
        EXPECT_EQ(Number(g), 0) << g;
    // The status as the server's basic status record (451) carries it: level head, hp, maximum
    // hp, mp, maximum mp.
    const uint8_t record[CGameInfo::BASIC_STATUS_SIZE] = {3, 0, 0, 0, 5, 0, 0, 0, 50, 0, 0, 0, 6, 0, 0, 0, 60, 0, 0, 0};
    info->SetObjectBasicStatus(77, record);
    const double values[] = {5, 50, 6, 60};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Number(targetGetters[i]), values[i]) << targetGetters[i];
    // The object under the cursor (the brief tooltip's) is not the target.
    SObjectStatus hovered;
    hovered.hp = 1, hovered.maxHp = 2;
    info->SetObjectStatus(78, hovered);
    info->SetSelectedObjectId(78);
    EXPECT_EQ(Number("GetTargetHp()"), 5);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusTest, RestoredPositionsStayOnTheScreen)
{
    UIManager::Get()->SetResolution(800, 600);
    struct Case
    {
        int storedX, storedY, width, expectedX, expectedY;
    };
    // The frame is 200 x 100 unless a case widens it.
    const Case cases[] = {
        {-5, 40, 200, 0, 40},    // off the left edge
        {30, -9, 200, 30, 0},    // off the top
        {599, 40, 200, 599, 40}, // the right edge just short of the screen's
        {600, 40, 200, 600, 40}, // on the edge: held to end at it
        {650, 40, 200, 600, 40}, // beyond: moved left to end at the edge
        {50, 520, 200, 50, 500}, // beyond the bottom: moved up
        {10, 10, 900, -100, 10}, // wider than the screen: left of the screen
    };
    for (const Case& c : cases)
    {
        frame->SetRect(10, 20, c.width, 100);
        CUiLocationInfo::Set(555, c.storedX, c.storedY);
        Run("LoadXmlFrameLocation(Frame, 555)");
        EXPECT_EQ(frame->GetX(), c.expectedX) << c.storedX << "," << c.storedY;
        EXPECT_EQ(frame->GetY(), c.expectedY) << c.storedX << "," << c.storedY;
    }
    // Saved where it stands; an id without a position moves nothing.
    frame->SetRect(123, 45, 200, 100);
    Run("SaveXmlFrameLocation(Frame, 556)");
    int x = 0, y = 0;
    ASSERT_TRUE(CUiLocationInfo::Find(556, x, y, 200, 100, 800, 600));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    Run("LoadXmlFrameLocation(Frame, 557)");
    EXPECT_EQ(frame->GetX(), 123);
    EXPECT_EQ(frame->GetY(), 45);
}

TEST_F(LuaGlueStatusTest, JobGaugeTextAndButtonsByJobClass)
{
    CGameInfo* info = CGameInfo::Get();
    auto* level = Control<UIStaticText>("UIStaticText", "level");
    info->SetJobClass(1);
    EXPECT_TRUE(Run("ChangeGage(Gauge, JobIcon, Level)").empty());
    EXPECT_STREQ(level->GetText(), "Lv.255");
    info->SetJobClass(0);
    Run("pcInfo_max_SetPlayerJobLevel(Level)");
    EXPECT_STREQ(level->GetText(), "Lv.3");
    // Neither class: nothing changes.
    level->SetText("kept");
    info->SetJobClass(7);
    Run("ChangeGage(Gauge, JobIcon, Level); pcInfo_max_SetPlayerJobLevel(Level)");
    EXPECT_STREQ(level->GetText(), "kept");
    // A text where the gauge belongs is a script error line and changes nothing.
    info->SetJobClass(1);
    const std::vector<std::string> errors = Run("ChangeGage(Level, JobIcon, Level)");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ChangeGage"), std::string::npos) << errors[0];
    EXPECT_STREQ(level->GetText(), "kept");
    TakeReports();

    // The job-change button: hidden without a combat job, else enabled when a change may be made.
    auto* button = Control<UIImageButton>("UIImageButton", "jobChange");
    info->SetCombatJob(0);
    Run("JobButtonEnable(Frame)");
    EXPECT_FALSE(button->IsShowed());
    info->SetCombatJob(4);
    info->SetCanChangeJob(1);
    Run("JobButtonEnable(Frame)");
    EXPECT_TRUE(button->IsShowed());
    EXPECT_TRUE(button->IsEnabled());
    info->SetCanChangeJob(0);
    Run("PlayerStatusView(Frame)");
    EXPECT_FALSE(button->IsEnabled());

    // The stream-gauge button by state; states 2 and 3 leave it as it was.
    auto* stream = Control<UIImageButton>("UIImageButton", "StreamGaugeOn");
    const struct
    {
        int state;
        bool before, after;
    } streams[] = {{1, false, true}, {2, true, true},  {2, false, false},
                   {3, true, true},  {0, true, false}, {4, true, false}};
    for (const auto& s : streams)
    {
        stream->SetShow(s.before);
        info->SetStreamGaugeState(s.state);
        Run("StremaCheck(Frame)");
        EXPECT_EQ(stream->IsShowed(), s.after) << s.state;
    }
    Run("StremaOff(Frame)");
    EXPECT_FALSE(stream->IsShowed());

    auto* broken = Control<UIIcon>("UIIcon", "brokenItem");
    info->SetWornEquipSlot(3);
    Run("CheckBrokenItem(Frame)");
    EXPECT_TRUE(broken->IsShowed());
    info->SetWornEquipSlot(0);
    Run("CheckBrokenItem(Frame)");
    EXPECT_FALSE(broken->IsShowed());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusTest, MissingControlsAreReportedByTheirPointer)
{
    LoadFrame("");
    Run("JobButtonEnable(Frame); StremaCheck(Frame); StremaOff(Frame); CheckBrokenItem(Frame)");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pJobButton", "pUIIcon", "pUIIcon", "pBrokenItem"}));
    // The player view is optional: its absence is silent.
    Run("PlayerEquipChanged(Frame)");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusTest, RepairAllCostAndJobChangeRequests)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetRepairAllCost(900);
    Run("SendNeedRepairAllCostPacket()");
    EXPECT_EQ(info->GetRepairAllCost(), 0);
    EXPECT_EQ(TakePackets(), (std::vector<std::vector<uint8_t>>{{0x9D, 0x02}}));
    // Without a connection nothing goes out, but the stored cost is cleared all the same.
    manager->UseStream(nullptr);
    info->SetRepairAllCost(900);
    Run("SendNeedRepairAllCostPacket()");
    EXPECT_EQ(info->GetRepairAllCost(), 0);
    EXPECT_TRUE(TakePackets().empty());
    manager->UseStream(&m_stream);
    // Without a player in the world the job change reports the player and sends nothing.
    info->SetCombatJob(4);
    info->SetJobClass(1);
    Run("JobChangeButtonClick()");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pPlayer"});
    EXPECT_TRUE(TakePackets().empty());
}
// The status view draws the world's copy of the player, never the live player: the view updates
// what it draws every frame, and the live player is the world's to update once a frame.
class LuaGlueStatusViewTest : public LuaGlueStatusTest
{
protected:
    std::string Layout() const override
    {
        std::string layout = LuaGlueStatusTest::Layout();
        layout.insert(layout.rfind("</UIXmlFrame>"),
                      "<Object class='UIRenderedTexturesView' name='playerView' x='100' y='0' width='64' height='64' "
                      "extraDynamicTexture='0'/>");
        return layout;
    }
    // The view's camera is an engine camera.
    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        LuaGlueStatusTest::SetUp();
    }
    void TearDown() override
    {
        LuaGlueStatusTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    bool m_bEngineStarted = false;
};

TEST_F(LuaGlueStatusViewTest, TheStatusViewDrawsThePlayersPreviewCopy)
{
    const bool ownWorld = !CGameWorld::Exists();
    if (ownWorld)
        CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    auto* player = new CGameObject;
    world->SetPlayer(player, static_cast<uint64_t>(CGameInfo::Get()->GetPlayerId()));
    auto* preview = new CGameObject;
    world->SetRenderTargetPlayer(preview);
    Run("PlayerStatusView(Frame)");
    auto* view = Control<UIRenderedTexturesView>("UIRenderedTexturesView", "playerView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRenderObject(), preview);
    world->SetRenderTargetPlayer(nullptr);
    EXPECT_EQ(view->GetRenderObject(), nullptr);
    if (ownWorld)
        CGameWorld::Destroy();
}
} // namespace
