// The elder's talk of the village scenario driven by the talk and quest windows' script
// functions over tools/testserver: the sample talk window lists the elder's answer, confirming
// sends it, the quest it gives shows in the sample quest window with its rewards.
#include "../net/TestServerProcess.h"
#include "../tables/TableTestSupport.h"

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

class LuaGlueTalkE2eTest : public testing::Test
{
protected:
    TempDir m_configDir;
    CGameApp m_app;
    lua_State* L = nullptr;
    UIXmlFrame* m_frame = nullptr;
    std::vector<std::string> m_reports;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_reports.emplace_back(e); });
        CZipManager::Create();
        CDataPath::SetDataPath(SampleDataFolder().c_str());
        CGameInfo::Create();
        UIManager::Create();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
        CGameWorld::Get()->SetRecording(true);
        UIManager::Get()->SetRecording(true);
        LuaScriptHost::Create();
        L = LuaScriptHost::Get()->GetState();
        RegisterScriptFunctions(L);
    }
    void TearDown() override
    {
        LuaScriptHost::Destroy();
        CNetworkMgr::Destroy();
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        SetAssertionRecorder(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
    }
    bool PollUntil(const std::function<bool()>& done)
    {
        const DWORD start = timeGetTime();
        while (timeGetTime() - start < 20000)
        {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            if (code != 0)
                return false;
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }
    // A sample window of data/ as "Frame".
    void Sample(const char* file)
    {
        std::ifstream in(SampleDataFolder() + "ui/uixml/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        m_frame = new UIXmlFrame;
        m_frame->LoadXmlFromMemory(text.str().data(), text.str().size(), file);
        UIManager::Get()->AddWindow(m_frame);
        BindWindowObject(L, "Frame", "UIXmlFrame", m_frame);
    }
    void LogInAndEnter(uint16_t port)
    {
        SServerInfo entry;
        entry.name = "loopback";
        entry.address = "127.0.0.1";
        entry.port = port;
        CGameInfo* info = CGameInfo::Get();
        info->AddServer(entry);
        info->SelectServer(entry.name.c_str());
        CNetworkMgr* net = CNetworkMgr::Get();
        net->Connect();
        ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
        ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }));
        info->GetCharacterCreation().name = "Hero";
        ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&info->GetCharacterCreation()), 0));
        ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; }));
        ASSERT_TRUE(net->SendPacket(60, 0, 0));
        ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); }));
        while (m_app.IsModeChangeQueued())
            m_app.UpdateModeChange(1.0f);
        CGameMode::ms_bSendCRReady = true;
        ASSERT_TRUE(net->SendPacket(102, 0, 0));
        ASSERT_TRUE(PollUntil([&] { return info->GetPlayerId() != 0; }));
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
