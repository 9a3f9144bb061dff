// The sample layouts of the trade, merchant, post and guild windows against their script
// functions: every handler of every layout runs with a trade, goods, mail and a guild in the
// game state, and none names a function, a control or an argument that is not there.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"

namespace
{
std::string CommerceLayoutText(const std::string& file)
{
    // The windows' own closing is not what is checked here.
    std::string text = LuaGlueSampleLayout(file);
    const std::string cut = "Frame:DeleteMe()";
    for (size_t at = text.find(cut); at != std::string::npos; at = text.find(cut))
        text.erase(at, cut.size());
    return text;
}

// Every handler of the window and of the controls below it, in layout order.
void CommerceHandlers(UIWindow* window, std::vector<std::pair<UIWindow*, std::string>>& out)
{
    if (auto* control = dynamic_cast<UIControl*>(window))
        for (const auto& handler : control->m_handlers)
            out.emplace_back(window, handler.first);
    for (UIWindow* child : window->GetChildren())
        CommerceHandlers(child, out);
}

class LuaGlueCommerceLayoutsTest : public LuaGlueTest
{
protected:
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        m_info->AddInventoryItem(0, 25000, 0, 0, 0, 0, 1, SItemOptionBlock());
        AddItem(901, 6, 5);
        m_info->AddOwnTradeItem(6, 901, 2);
        m_info->AddOtherTradeItem(3, 111, 1, 10, 10, 0, SItemOptionBlock());
        m_info->SetMerchantKind(1);
        for (int i = 0; i < 12; ++i)
            m_info->AddMerchantItem(901, 1, 1500 + i, 0, 0, 0);
        m_info->SetPost(1, "Ayla", "Hello", 1);
        std::deque<SPostAttachment> attachments(11, {-1, 0});
        attachments[2] = {901, 3};
        attachments[10] = {0, 1500};
        m_info->SetPostDetail(1, "Ayla", "Hello", "body", attachments);
        const uint8_t date[16] = {0xEA, 0x07, 12, 0, 16, 0};
        m_info->SetGuildInfo(1, 1, "Ironhold", "notice", 4, 5, 1, 1, date);
        m_info->AddGuildMember(0, 1, 1, "Hero", 0, 0, 3, 4);
        m_info->AddGuildMember(0, 2, 0, "Alba", 0, 0, 5, 6);
        // The layouts' shared script file from the sample data.
        CDataPath::GetUIScriptPath("", m_scriptPath);
        CDataPath::SetUIScriptPath(KESTRAVA_SOURCE_DIR "/data/uiscript/");
        ClearReports();
    }
    void TearDown() override
    {
        CDataPath::SetUIScriptPath(m_scriptPath.c_str());
        LuaGlueTest::TearDown();
    }
    std::string m_scriptPath;
};

TEST_F(LuaGlueCommerceLayoutsTest, EveryHandlerOfTheSampleWindowsFindsWhatItNames)
{
    for (const char* file : {"UITrade.xml", "UITradeAccept.xml", "UITradeWait.xml", "UIMerchant.xml", "UIPost.xml",
                             "UIPostDetail.xml", "UISendPost.xml", "UIGuild.xml", "UIGuildMake.xml"})
    {
        SCOPED_TRACE(file);
        const std::string layout = CommerceLayoutText(file);
        ASSERT_FALSE(layout.empty());
        LoadFrame(layout);
        std::vector<std::pair<UIWindow*, std::string>> handlers;
        CommerceHandlers(frame, handlers);
        EXPECT_FALSE(handlers.empty());
        for (const auto& handler : handlers)
        {
            SCOPED_TRACE(std::string(handler.first->GetName()) + " " + handler.second);
            if (handler.first == frame)
                frame->RunHandler(handler.second.c_str());
            else
                dynamic_cast<UIControl*>(handler.first)->RunHandler(handler.second.c_str());
            EXPECT_TRUE(TakeReports().empty());
        }
        UIManager::Get()->EndDrag();
        UIManager::Get()->SetAlternateCursor(false);
    }
}
} // namespace
