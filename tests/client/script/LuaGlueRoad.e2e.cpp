// The main road driven by the interface's script functions against tools/testserver: the
// server list remembering "AutoServer", the login request, names the naming rule refuses, a new
// character, its selection in the sample selection window as the remembered one, the game start
// and, in the zone, the chat commands, as the server decrypts them.
#include "../net/TestServerProcess.h"
#include "../tables/TableTestSupport.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/app/LoginMode.h"
#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace
{
const char* const kLuaGlueRoadLayout =
    "<UIXmlFrame name='road' x='0' y='0' width='400' height='300'>"
    "<Object class='UIComboBox' name='serverComboBox' x='10' y='10' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UISingleLineEditControl' name='id' x='10' y='40' width='150' height='20'>"
    "<UIEditControl maxtext='24'/><UISingleLineEditControl/></Object>"
    "<Object class='UISingleLineEditControl' name='pass' x='10' y='70' width='150' height='20'>"
    "<UIEditControl maxtext='24'/><UISingleLineEditControl usemaskchar='1' maskchar='*'/></Object>"
    "<Object class='UISingleLineEditControl' name='FirstName' x='10' y='100' width='150' height='20'>"
    "<UIEditControl maxtext='24'/><UISingleLineEditControl/></Object>"
    "<Object class='UIChatHistory' name='chatAll' x='0' y='130' width='400' height='60'><UIChatHistory/></Object>"
    "<Object class='UIChatHistory' name='chatSystem' x='0' y='130' width='400' height='60'><UIChatHistory/></Object>"
    "<Object class='UIChatHistory' name='chatLocalZone' x='0' y='130' width='400' height='60'><UIChatHistory/>"
    "</Object>"
    "<Object class='UIChatHistory' name='chatParty' x='0' y='130' width='400' height='60'><UIChatHistory/></Object>"
    "<Object class='UIRadioButton' name='chatAll' x='0' y='230' width='16' height='16'><UIRadioButton/></Object>"
    "<Object class='UIRadioButton' name='chatLocalZone' x='20' y='230' width='16' height='16'><UIRadioButton/>"
    "</Object>"
    "<Object class='UISingleLineEditControlSupportedTag' name='line' x='0' y='200' width='400' height='20'>"
    "<UIEditControl maxtext='200'/></Object>"
    "</UIXmlFrame>";

LRESULT LuaGlueRoadParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The hidden edit on a window of its own, in Korean input (its start state): names meet the
// naming rule.
struct LuaGlueRoadKoreanInput
{
    HWND parent = nullptr;
    UIHiddenEdit hidden;
    LuaGlueRoadKoreanInput()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LuaGlueRoadParentProc;
        wc.lpszClassName = u"LuaGlueRoadParent";
        RegisterClassExW(&wc);
        parent =
            CreateWindowExW(0, u"LuaGlueRoadParent", u"road", 0, 0, 0, 320, 200, nullptr, nullptr, nullptr, nullptr);
        hidden.Create(parent, nullptr);
    }
    ~LuaGlueRoadKoreanInput()
    {
        DestroyWindow(parent);
        UnregisterClassW(u"LuaGlueRoadParent", nullptr);
    }
};

class LuaGlueRoadE2eTest : public testing::Test
{
protected:
    TempDir m_configDir;
    std::unique_ptr<CGameApp> m_app;
    std::unique_ptr<CLoginMode> m_mode;
    UIXmlFrame* m_frame = nullptr;
    lua_State* L = nullptr;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        // The tables are read as the program reads them: through the archive manager.
        CZipManager::Create();
        CGameInfo::Create();
        UIManager::Create();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
        m_app = std::make_unique<CGameApp>();
        m_mode = std::make_unique<CLoginMode>();
        m_app->SetMode(m_mode.get());
        LuaScriptHost::Create();
        L = LuaScriptHost::Get()->GetState();
        RegisterScriptFunctions(L);
        m_frame = new UIXmlFrame;
        m_frame->LoadXmlFromMemory(kLuaGlueRoadLayout, std::strlen(kLuaGlueRoadLayout), "road.xml");
        UIManager::Get()->AddWindow(m_frame);
        Bind();
    }
    void TearDown() override
    {
        LuaScriptHost::Destroy();
        m_app->SetMode(nullptr);
        m_mode.reset();
        m_app.reset();
        if (CLoginWorld::Exists())
            CLoginWorld::Destroy();
        CNetworkMgr::Destroy();
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        unsetenv("XDG_CONFIG_HOME");
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
    }
    // The frame and its edit controls as the scripts see them.
    void Bind()
    {
        BindWindowObject(L, "Frame", "UIXmlFrame", m_frame);
        BindWindowObject(L, "Id", "UIEditControl", m_frame->FindControl("UISingleLineEditControl", "id"));
        BindWindowObject(L, "Pass", "UIEditControl", m_frame->FindControl("UISingleLineEditControl", "pass"));
    }
    UISingleLineEditControl* Edit(const char* name)
    {
        return dynamic_cast<UISingleLineEditControl*>(m_frame->FindControl("UISingleLineEditControl", name));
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
    void AddServers(uint16_t port)
    {
        CGameInfo* info = CGameInfo::Get();
        info->ClearServerList();
        info->AddServer(SServerInfo{"", "elsewhere", "127.0.0.1", 1});
        info->AddServer(SServerInfo{"", "loopback", "127.0.0.1", port});
    }
};

TEST_F(LuaGlueRoadE2eTest, ScriptsLogInCreateStartAndChat)
{
    CTestServerProcess server({"--dump"});
    ASSERT_NE(server.GetPort(), 0);
    CGameInfo* info = CGameInfo::Get();
    // The last server used is remembered.
    info->WriteRegistryString("AutoServer", "loopback");
    AddServers(server.GetPort());
    LuaBinder::RunString(L, "ServerListView(Frame)");
    ASSERT_NE(info->GetSelectedServer(), nullptr);
    EXPECT_EQ(info->GetSelectedServer()->name, "loopback");

    // Login: the account and password from the edit controls in packet 53.
    Edit("id")->SetText("tester");
    Edit("pass")->SetText("pw");
    LuaBinder::RunString(L, "Login(Id, Pass)");
    ASSERT_TRUE(server.WaitForLog("login request: account \"tester\", a password of 2 characters, version 211"));
    ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }));
    EXPECT_EQ(std::string(info->ReadRegistryString("SOFTWARE\\Morvath", "AutoID")), "tester");

    // A new character. Names the naming rule refuses and one over the request's field each get
    // a message box and send nothing; then the life job and packet 56 with the name.
    UIManager::Get()->SetRecording(true);
    {
        LuaGlueRoadKoreanInput korean;
        ASSERT_EQ(UIHiddenEdit::Get(), &korean.hidden);
        ASSERT_EQ(korean.hidden.GetLanguageKind(), 1);
        LuaBinder::RunString(L, "CharCustomChangeLifeJob(Frame, 1)");
        const std::pair<std::string, std::string> refused[] = {
            {"ab", "Hero"},                           // too short
            {"abcd efgh", "Hero"},                    // a blank
            {std::string("\xC7\xD1") + "ab", "Hero"}, // Hangul and Latin mixed
            {"Hero", std::string(30, 'a')},           // over the 25 bytes of the request
        };
        for (const auto& [firstName, name] : refused)
        {
            UIManager::Get()->ClearCalls();
            Edit("FirstName")->SetText(firstName.c_str());
            LuaBinder::RunString(L, ("CharCustomMake(Frame, '" + name + "')").c_str());
            int boxes = 0;
            for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
                boxes += r.call == "ShowMessageBox";
            EXPECT_EQ(boxes, 1) << firstName << " " << name;
        }
        Edit("FirstName")->SetText("Hero");
        LuaBinder::RunString(L, "CharCustomMake(Frame, 'Hero')");
    }
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 56 3800"));
    ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; }));
    const std::string log = server.GetLog();
    EXPECT_EQ(log.find("character creation:"), log.rfind("character creation:")) << "one creation only";
    EXPECT_NE(log.find("character creation: \"Hero\""), std::string::npos);

    // The sample selection window selects the remembered character (the one just made), and the
    // game start takes it into the zone.
    info->WriteRegistryString("AutoPlayer", "Hero");
    std::ifstream in(SampleDataFolder() + "ui/uixml/UICharacterSelect.xml", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream selectLayout;
    selectLayout << in.rdbuf();
    auto* select = new UIXmlFrame;
    select->LoadXmlFromMemory(selectLayout.str().data(), selectLayout.str().size(), "UICharacterSelect.xml");
    UIManager::Get()->AddWindow(select);
    BindWindowObject(L, "Select", "UIXmlFrame", select);
    LuaBinder::RunString(L, "CharacterSelectInit(Select)");
    EXPECT_EQ(info->GetSelectedCharacterIndex(), 0);
    LuaBinder::RunString(L, "StartGame()");
    ASSERT_TRUE(server.WaitForLog("game start: slot 0"));
    ASSERT_TRUE(PollUntil([&] { return CNetworkMgr::Get()->IsInZone(); }));

    // In the zone (every window was deleted on the way): whisper and shout from the chat line.
    m_frame = new UIXmlFrame;
    m_frame->LoadXmlFromMemory(kLuaGlueRoadLayout, std::strlen(kLuaGlueRoadLayout), "road.xml");
    UIManager::Get()->AddWindow(m_frame);
    Bind();
    info->SetPlayerName("Hero");
    auto* line = dynamic_cast<UIEditControl*>(m_frame->FindControl("UISingleLineEditControlSupportedTag", "line"));
    ASSERT_NE(line, nullptr);
    line->SetText("/w Friend hello  there");
    LuaBinder::RunString(L, "EnterChat(Frame)");
    // 162: the name in 26 bytes, then the message with one blank after each word.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 162 a2002b00467269656e64"));
    EXPECT_TRUE(server.WaitForLog("000000000000000000000068656c6c6f2074686572652000"));
    LuaBinder::RunString(L, "ClickedChatType(Frame, 1)");
    line->SetText("loud");
    LuaBinder::RunString(L, "EnterChat(Frame)");
    EXPECT_TRUE(server.WaitForLog("testserver: bytes 163 a30009006c6f756400"));
}
} // namespace
