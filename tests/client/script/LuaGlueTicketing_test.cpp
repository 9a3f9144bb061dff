// The ticketing windows and the combat-job choice: the queue number, giving the mission zone
// up, the focus icons by choice, the tribe's refused job and the bytes of the two packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

namespace
{
class LuaGlueTicketingTest : public LuaGlueTest
{
protected:
    // Each slot has its own child named "Focus", so the three icons share a name and are told
    // apart through their slot.
    std::string Layout() const override
    {
        std::string xml = "<UIXmlFrame name='job' x='0' y='0' width='300' height='100'>"
                          "<Object class='UIStaticText' name='count' x='0' y='0' width='40' height='16'>"
                          "<UIStaticText/></Object>";
        for (int n = 0; n < 3; ++n)
            xml += "<Object class='UIRadioButton' name='Slot" + std::to_string(n) + "' x='" + std::to_string(50 * n) +
                   "' y='20' width='40' height='40'><UIRadioButton groupid='1'/>"
                   "<Object class='UIXmlAniIcon' name='Focus' x='0' y='0' width='40' height='40'/></Object>";
        return xml + "</UIXmlFrame>";
    }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{25, "not for your tribe"}}; }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Entering the zone rebuilds the frame from Layout() and clears the recorded packets, so a
        // test sees just its own.
        EnterZone();
        ClearReports();
    }
    // n must name one of the three slots, 0 to 2.
    UIXmlAniIcon* Focus(int n)
    {
        return dynamic_cast<UIXmlAniIcon*>(frame->FindControl("UIRadioButton", ("Slot" + std::to_string(n)).c_str())
                                               ->FindControl("UIXmlAniIcon", "Focus"));
    }
    // Wraps one packet so that a comparison with TakePackets also fails on an extra or missing
    // packet.
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

TEST_F(LuaGlueTicketingTest, TheQueueNumberAndGivingUp)
{
    m_info->SetLoginQueueOrder(37);
    EXPECT_TRUE(Run("TicketingCount(Frame); SetMissionZoneTicketingCount(Frame)").empty());
    EXPECT_EQ(dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "count"))->GetText(), std::string("37"));
    // Earlier window calls are dropped, so the CloseWindow found below comes from giving up.
    UIManager::Get()->ClearCalls();
    Run("CloseMissionZoneTicketing()");
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_MISSIN_ZONE_TICKETING));
    EXPECT_EQ(TakePackets(), One(PacketWriter(109).Finish()));
}

TEST_F(LuaGlueTicketingTest, ChoosingAJobStopsOnlyItsFocus)
{
    Run("ChoiceCombatJob_Init(Frame)");
    EXPECT_EQ(m_info->GetChosenCombatJob(), -1);
    Run("ClickedCombatJob()");
    EXPECT_TRUE(TakePackets().empty()) << "nothing chosen yet";
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(Focus(n)->IsStopped()) << n;
    Run("SelectCombatJob(Frame, 1)");
    EXPECT_FALSE(Focus(0)->IsStopped());
    EXPECT_TRUE(Focus(1)->IsStopped());
    EXPECT_FALSE(Focus(1)->IsShowed());
    EXPECT_FALSE(Focus(2)->IsStopped());
    EXPECT_TRUE(dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", "Slot1"))->GetCheck());
    Run("ClickedCombatJob()");
    // The job goes out counted from one: choice 1 is sent as the byte 2.
    EXPECT_EQ(TakePackets(), One(PacketWriter(1065).U8(2).Finish()));
    // A job without slot keeps the choice; the missing slot is reported.
    Run("SelectCombatJob(Frame, 3)");
    EXPECT_EQ(m_info->GetChosenCombatJob(), 1);
    // The list covers everything since SetUp, so equality also shows that the earlier steps
    // reported nothing.
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pRadiobutton"});
}

TEST_F(LuaGlueTicketingTest, TribeTwoMayNotTakeJobTwo)
{
    struct Case
    {
        int32_t tribe;
        int32_t job;
        int32_t chosen;
        bool refused;
    };
    // Only the pair of tribe 2 and job 2 is refused; the other two rows change one side each, so
    // neither the tribe nor the job alone is enough.
    const Case cases[] = {{2, 2, -1, true}, {2, 1, 1, false}, {1, 2, 2, false}};
    for (const Case& c : cases)
    {
        // Starting from 0 shows that a refusal writes -1 instead of leaving the old choice, and
        // with -1 the click afterwards sends nothing.
        m_info->SetChosenCombatJob(0);
        m_info->GetPlayerAppearance()->tribe = c.tribe;
        // The count is taken before the call, so that just the boxes opened by this row are
        // compared.
        const size_t boxes = UIManager::Get()->GetMessageBoxes().size();
        Run("SelectCombatJob(Frame, " + std::to_string(c.job) + ")");
        EXPECT_EQ(m_info->GetChosenCombatJob(), c.chosen) << c.tribe << " " << c.job;
        EXPECT_EQ(UIManager::Get()->GetMessageBoxes().size() - boxes, c.refused ? 1u : 0u);
        Run("ClickedCombatJob()");
        EXPECT_EQ(TakePackets().size(), c.refused ? 0u : 1u);
    }
}
} // namespace
