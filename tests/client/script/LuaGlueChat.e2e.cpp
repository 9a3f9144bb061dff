// Talk from the sample chat window over tools/testserver: the chat line's text goes out as
// packet 157 (talk kind 0, shown 2400 ms), echoed with the player's name in "chatAll", and the
// answer of a character in sight is shown there too.
#include "LuaGlueE2eFixture.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UISingleLineEditControlSupportedTag.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/world/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint64_t kChatE2eAyla = 0x700000003ull;

std::vector<std::string> ChatE2eLines(const UIChatHistory* history)
{
    std::vector<std::string> lines;
    for (const SFlexLine& line : history->GetLines().GetLines())
    {
        std::string text;
        for (const auto& piece : line.pieces)
            text += piece.text;
        lines.push_back(text);
    }
    return lines;
}

bool ChatE2eHas(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The game mode's answer to the talk event without its world: the text and the talk pair in
// packet 157.
class LuaGlueChatE2eMode : public CAppMode
{
public:
    int32_t OnEvent(int32_t code, intptr_t a, intptr_t b) override
    {
        if (code == 2)
            CNetworkMgr::Get()->SendPacket(157, a, b);
        return 0;
    }
};

using LuaGlueChatE2eTest = LuaGlueE2eTest;

TEST_F(LuaGlueChatE2eTest, TalkGoesOutEchoedAndTheAnswerIsShownInChatAll)
{
    CTestServerProcess server({"--dump", "--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/chat.txt"});
    ASSERT_NE(server.GetPort(), 0);
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort()));
    // The mode's talk event (2) goes to the server as the game mode sends it.
    LuaGlueChatE2eMode mode;
    m_app.SetMode(&mode);
    struct ModeReset
    {
        CGameApp& app;
        ~ModeReset() { app.SetMode(nullptr); }
    } modeReset{m_app};
    CGameWorld* world = CGameWorld::Get();
    ASSERT_TRUE(PollUntil([&] { return world->FindGameObject(kChatE2eAyla) != nullptr; }));

    // The sample chat window of data/ (this folder has no layout archive) in the chat window's
    // place, started as its layout starts it: channel 0.
    std::ifstream in(SampleDataFolder() + "ui/uixml/chat.xml", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream layout;
    layout << in.rdbuf();
    LoadFrame(layout.str(), "chat.xml");
    UIWindow* chat = m_frame;
    UIManager::Get()->SetWindowSlot(UIID_CHAT, chat);
    LuaBinder::RunString(L, "chat_Init(Frame); ClickedChatType(Frame, 0)");
    auto* all = dynamic_cast<UIChatHistory*>(chat->FindControl("UIChatHistory", "chatAll"));
    auto* line = dynamic_cast<UISingleLineEditControlSupportedTag*>(
        chat->FindControl("UISingleLineEditControlSupportedTag", "line"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(line, nullptr);
    line->SetText("hello there");
    LuaBinder::RunString(L, "EnterChat(Frame)");
    // 157: the size (24), the display time 2400, talk kind 0, the text with its zero.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 157 9d001800600900000000000068656c6c6f20746865726500"));
    EXPECT_STREQ(line->GetText(), "");
    const std::string player = CGameInfo::Get()->GetPlayerName();
    EXPECT_TRUE(ChatE2eHas(ChatE2eLines(all), player + " : hello there")) << player;
    // Ayla's answer comes back as the server's talk and joins the log of everything.
    ASSERT_TRUE(PollUntil([&] { return ChatE2eHas(ChatE2eLines(all), "heard you"); }));
    EXPECT_TRUE(ChatE2eHas(ChatE2eLines(all), "Ayla"));
}
} // namespace
