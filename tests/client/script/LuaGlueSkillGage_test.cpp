// The casting bar: the one gauge of the casting attribute, the seconds left and the fill over
// the casting time, the close when it is full (also at once for a cast without a casting time),
// attributes 0 to 10 in both functions and the clock's wrap during a cast.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueSkillGage.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"

#include <cstdint>
#include <string>

namespace
{
// Builds a frame with eleven gauges and a time text, then runs InitSkillGage and UpdateSkillGage
// on it as scripts. StartCast puts the attribute and casting time into CGameInfo before the init
// call, which records the start tick. The tests then move the shared clock s_now and check what
// the update makes of the time passed. Refused input and absent controls show up as report texts,
// which TakeReports hands over.
std::string SkillGageTestLayout(bool withText = true)
{
    std::string layout = "<UIXmlFrame name='castbar' x='0' y='0' width='300' height='40'>";
    for (int i = 0; i <= 10; ++i)
        layout += "<Object class='UIGage' name='gage" + std::to_string(i) + "' x='0' y='0' width='200' height='10'/>";
    if (withText)
        layout += "<Object class='UIStaticText' name='skillTime' x='210' y='0' width='60' height='14'/>";
    return layout + "</UIXmlFrame>";
}

class LuaGlueSkillGageTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return SkillGageTestLayout(); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Entering the zone clears the interface, so the pointer to the earlier frame is dropped
        // before a new one is loaded.
        frame = nullptr;
        LoadFrame(Layout());
        TakeReports();
    }
    UIGage* Gage(int i)
    {
        return dynamic_cast<UIGage*>(frame->FindControl("UIGage", ("gage" + std::to_string(i)).c_str()));
    }
    std::string TimeText()
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "skillTime"))->GetText();
    }
    void StartCast(int32_t attr, int32_t castingTime)
    {
        CGameInfo::Get()->SetCastingAttr(attr);
        CGameInfo::Get()->SetCastingTime(castingTime);
        // Without this a close from an earlier case would still count: 2500/2600 closes the bar,
        // and 1000/999 after it expects no close.
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Run("InitSkillGage(Frame)").empty());
    }
};

TEST_F(LuaGlueSkillGageTest, InitShowsOnlyTheGaugeOfTheCastingAttributeAtZero)
{
    for (int attr : {0, 3, 10})
    {
        Gage(attr)->SetPercent(55.0f);
        StartCast(attr, 2500);
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(Gage(i)->IsShowed(), i == attr) << attr << " " << i;
        EXPECT_FLOAT_EQ(Gage(attr)->GetPercent(), 0.0f);
        EXPECT_EQ(LuaGlue::GetSkillGageStartTick(), s_now);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillGageTest, TheGaugeFillsOverTheCastingTimeAndTheBarClosesWhenFull)
{
    const std::string seconds = KTEXT("초");
    // The text is the whole seconds left, cut toward zero, plus one: 2500 - 600 = 1900 gives 1 + 1
    // = 2, and 1000 - 5000 = -4000 gives -4 + 1 = -3. A casting time of 0 or less shows 0. At
    // exactly 2500 of 2500 the gauge is full but the bar stays; it closes once more time than that
    // has passed.
    struct Case
    {
        int32_t castingTime;
        uint32_t elapsed;
        const char* text;
        float percent;
        bool closes;
    } cases[] = {
        {2500, 0, "3", 0.0f, false},      {2500, 600, "2", 24.0f, false},  {2500, 2400, "1", 96.0f, false},
        {2500, 2500, "1", 100.0f, false}, {2500, 2600, "1", 100.0f, true}, {1000, 999, "1", 99.9f, false},
        {1000, 5000, "-3", 100.0f, true}, {0, 0, "0", 100.0f, true},       {0, 40, "0", 100.0f, true},
        {-50, 10, "0", 100.0f, true},
    };
    for (const Case& c : cases)
    {
        StartCast(4, c.castingTime);
        s_now += c.elapsed;
        EXPECT_TRUE(Run("UpdateSkillGage(Frame)").empty());
        EXPECT_EQ(TimeText(), c.text + seconds) << c.castingTime << " " << c.elapsed;
        EXPECT_NEAR(Gage(4)->GetPercent(), c.percent, 0.01) << c.castingTime << " " << c.elapsed;
        EXPECT_EQ(UiCalled("CloseWindow", UIID_SKILL_CAST_BAR), c.closes) << c.castingTime << " " << c.elapsed;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillGageTest, ACastAcrossTheClocksWrapKeepsRunning)
{
    s_now = 0xFFFFFF00u;
    StartCast(1, 2500);
    s_now += 600; // past 2^32
    EXPECT_TRUE(Run("UpdateSkillGage(Frame)").empty());
    // The tick is now 344, lower than the start, but the unsigned difference is still 600, and 600
    // / 2500 is 24 percent.
    EXPECT_NEAR(Gage(1)->GetPercent(), 24.0f, 0.01);
    EXPECT_FALSE(UiCalled("CloseWindow", UIID_SKILL_CAST_BAR));
}

TEST_F(LuaGlueSkillGageTest, AttributesOutsideZeroToTenAreReportedAndChangeNothing)
{
    // 10 is a gauge of its own for both functions.
    StartCast(10, 2500);
    s_now += 1000;
    EXPECT_TRUE(Run("UpdateSkillGage(Frame)").empty());
    EXPECT_NEAR(Gage(10)->GetPercent(), 40.0f, 0.01);
    EXPECT_TRUE(TakeReports().empty());
    for (int32_t attr : {-1, 11, 1000})
    {
        CGameInfo::Get()->SetCastingAttr(attr);
        const uint32_t tick = LuaGlue::GetSkillGageStartTick();
        // The clock moves on so that a start tick written by the refused init call would differ
        // from the saved one.
        s_now += 10;
        EXPECT_TRUE(Run("InitSkillGage(Frame) UpdateSkillGage(Frame)").empty());
        EXPECT_EQ(LuaGlue::GetSkillGageStartTick(), tick);
        const std::vector<std::string> reports = TakeReports();
        // Each of the two functions reports once; the assert also keeps the index below in range.
        ASSERT_EQ(reports.size(), 2u) << attr;
        EXPECT_EQ(reports[0], "skillCastingAttr>=0 && skillCastingAttr<=10");
    }
}

TEST_F(LuaGlueSkillGageTest, MissingControlsAreReportedByTheirPointers)
{
    LoadFrame(SkillGageTestLayout(false));
    StartCast(2, 2500);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(Run("UpdateSkillGage(Frame)").empty());
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pSkillTime"});
    LoadFrame("<UIXmlFrame name='empty' x='0' y='0' width='10' height='10'/>");
    EXPECT_TRUE(Run("InitSkillGage(Frame)").empty());
    // Init visits gauges 0 to 10 to show or hide them, so each absent one gives a report.
    EXPECT_EQ(TakeReports().size(), 11u);
}
} // namespace
