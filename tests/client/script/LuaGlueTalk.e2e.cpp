// The elder's talk of the village scenario driven by the talk and quest windows' script
// functions over tools/testserver: the sample talk window lists the elder's answer, confirming
// sends it, the quest it gives shows in the sample quest window with its rewards.
#include "LuaGlueE2eFixture.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace
{
constexpr uint64_t kTalkE2eElder = 0x700000010ull;

class LuaGlueTalkE2eTest : public LuaGlueE2eTest
{
protected:
    std::vector<std::string> m_reports;

    void SetUp() override
    {
        LuaGlueE2eTest::SetUp();
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_reports.emplace_back(e); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        LuaGlueE2eTest::TearDown();
    }
    // A sample window of data/ as "Frame".
    void Sample(const char* file)
    {
        std::ifstream in(SampleDataFolder() + "ui/uixml/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        LoadFrame(text.str(), file);
    }
};

TEST_F(LuaGlueTalkE2eTest, TheEldersAnswerGivesAQuestShownInTheQuestWindow)
{
    CTestServerProcess server({"--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/village.txt"});
    ASSERT_NE(server.GetPort(), 0);
    LogInAndEnter(server.GetPort());
    if (HasFatalFailure())
        return;
    CGameInfo* info = CGameInfo::Get();
    uint64_t elder = kTalkE2eElder;
    ASSERT_TRUE(CNetworkMgr::Get()->SendPacket(351, reinterpret_cast<intptr_t>(&elder), 0));
    ASSERT_TRUE(PollUntil([&] { return !info->GetTalkData().empty(); }));

    // The talk window lists the elder's one answer; Enter confirms it.
    Sample("UITalk.xml");
    m_reports.clear();
    LuaBinder::RunString(L, "InitTalkDialog(Frame); MakeTalkDialog(Frame)");
    auto* choice = dynamic_cast<UIImageRadioButton*>(m_frame->FindControl("UIImageRadioButton", "DialogChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->IsShowed());
    EXPECT_FALSE(m_frame->FindControl("UIWallpaper", "confirmWP")->IsShowed());
    LuaBinder::RunString(L, "ConfirmTalkDialog(Frame)");
    ASSERT_TRUE(PollUntil([&] { return info->GetQuestState(1001) != nullptr; }));

    // The quest window places it in the first main slot; its details show the money and item.
    UIManager::Get()->DeleteWindow(m_frame);
    Sample("UIQuest.xml");
    LuaBinder::RunString(L, "MyQuestView(Frame); MyDetailSend(Frame, 'main0', 0)");
    auto* slot = dynamic_cast<UIStaticToggleText*>(m_frame->FindControl("UIStaticToggleText", "main0"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetDataIndex(), 1001);
    EXPECT_EQ(info->GetMyQuestSelection(), 1001);
    auto* item = dynamic_cast<UIItem*>(m_frame->FindControl("UIItem", "Bonus1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemData()->typeId, 111);
    EXPECT_EQ(m_reports, std::vector<std::string>{});
}
} // namespace
