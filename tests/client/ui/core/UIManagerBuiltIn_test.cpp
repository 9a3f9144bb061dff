#include "UiWindowTestSupport.h"

#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIXmlFrame.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class UIManagerBuiltInTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWindowFixture::TearDown();
    }
    std::string m_xmlPath;
};

TEST_F(UIManagerBuiltInTest, WindowsOpenOnceCloseAtOnceAndShowByIdentifier)
{
    UIManager* ui = UIManager::Get();
    ui->SetResolution(800, 600);
    folder.Write("data/ui/uixml/UIInventory.xml", "<UIXmlFrame x=\"512\" y=\"384\" width=\"200\" height=\"100\" />");
    UIWindow* inventory = ui->OpenWindow(UIID_INVENTORY, 0, 0);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetX(), 400); // the 1024 x 768 design scaled to 800 x 600
    EXPECT_EQ(inventory->GetY(), 300);
    EXPECT_EQ(ui->OpenWindow(UIID_INVENTORY, 0, 0), nullptr);
    EXPECT_EQ(ui->GetWindow(UIID_INVENTORY), inventory);

    // Closed and opened again in one frame: a new window while the old one is still listed.
    UIWindow* chat = ui->OpenWindow(UIID_CHAT, 0, 0);
    EXPECT_TRUE(ui->CloseWindow(UIID_CHAT));
    UIWindow* chat2 = ui->OpenWindow(UIID_CHAT, 0, 0);
    EXPECT_NE(chat2, nullptr);
    EXPECT_TRUE(ui->IsWindowListed(chat));
    Frame(-100, -100);
    EXPECT_FALSE(ui->IsWindowListed(chat));
    EXPECT_EQ(ui->GetWindow(UIID_CHAT), chat2);

    // Shown while closed: opened; hidden while closed: nothing.
    ui->ShowWindow(UIID_QUEST, false);
    EXPECT_EQ(ui->GetWindow(UIID_QUEST), nullptr);
    ui->ShowWindow(UIID_QUEST, true);
    ASSERT_NE(ui->GetWindow(UIID_QUEST), nullptr);
    ui->ShowWindow(UIID_QUEST, false);
    EXPECT_FALSE(ui->IsWindowShowed(UIID_QUEST));
    EXPECT_TRUE(ui->IsWindowOpen(UIID_QUEST));

    // Unknown ids are reported by the lookups; the drag icon opens and closes but is not public.
    reports.clear();
    EXPECT_EQ(ui->GetWindow(UIID_DRAG_ICON), nullptr);
    EXPECT_FALSE(ui->CloseWindow(3));
    EXPECT_FALSE(ui->CloseWindow(-1));
    EXPECT_EQ(reports.size(), 3u);
    ASSERT_NE(ui->OpenWindow(UIID_DRAG_ICON, 100, 100), nullptr);
    EXPECT_TRUE(ui->CloseWindow(UIID_DRAG_ICON));
    EXPECT_EQ(ui->OpenWindow(3, 0, 0), nullptr);
}

TEST_F(UIManagerBuiltInTest, PlacementFollowsTheScreen)
{
    UIManager* ui = UIManager::Get();
    struct Case
    {
        int width, height, y;
        int expected;
    };
    const Case cases[] = {
        {1024, 768, 700, 700}, // 4:3: unchanged
        {1280, 800, 700, 572}, // 16:10: layout height 640
        {1280, 800, 100, 100}, // above the shift: kept
        {1280, 1024, 50, 50},  // 5:4: taller than the layouts
    };
    for (const Case& c : cases)
    {
        ui->SetResolution(c.width, c.height);
        EXPECT_EQ(ui->AnchorBottomY(c.y, false), c.expected) << c.width << "x" << c.height << " " << c.y;
        EXPECT_EQ(ui->AnchorBottomY(c.y, true), c.y);
    }
    ui->SetResolution(1024, 768);
    folder.Write("data/ui/uixml/UILogo.xml", "<UIXmlFrame width=\"200\" height=\"100\" />");
    UIWindow* logo = ui->OpenWindow(UIID_LOGO, 0, 0); // centred
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetX(), 412);
    EXPECT_EQ(logo->GetY(), 334);
}

TEST_F(UIManagerBuiltInTest, EscapeWalksItsChain)
{
    UIManager* ui = UIManager::Get();
    ui->SetRecording(true);
    auto escapes = [&]() {
        std::vector<std::string> out;
        for (const SUiCallRecord& c : ui->GetCalls())
            if (c.call == "SendEvent" || c.call == "PlaySound" || c.call == "ShowWindow" || c.call == "CloseWindow")
                out.push_back(c.call + " " + std::to_string(c.a) +
                              (c.call == "SendEvent" ? "," + std::to_string(c.b) : ""));
        ui->ClearCalls();
        return out;
    };
    // A focused edit: only the focus goes.
    TestUIFrame* frame = AddFrame("f", 0, 0, 10, 10);
    TestUIControl* edit = AddControl(frame, "edit", 0, 0, 5, 5);
    ui->SetFocusEdit(edit);
    ui->HandleCommand(25);
    EXPECT_EQ(ui->GetFocusEdit(), nullptr);
    EXPECT_EQ(escapes(), std::vector<std::string>{});
    // Nothing shown: the system menu opens, then closes with the tooltip.
    ui->HandleCommand(25);
    EXPECT_EQ(escapes(), (std::vector<std::string>{"ShowWindow 81", "PlaySound 4"}));
    EXPECT_TRUE(ui->IsWindowShowed(UIID_SYSTEM_MENU));
    ui->HandleCommand(25);
    EXPECT_EQ(escapes(), (std::vector<std::string>{"CloseWindow 81", "CloseWindow 40", "PlaySound 5"}));
    // The game cancelled something itself: no system menu.
    ui->HandleCommand(25, nullptr, 1);
    EXPECT_EQ(escapes(), std::vector<std::string>{});
    // Shown windows hear "ProcessEsc" in the chain's order, and the system menu stays.
    ui->OpenWindow(UIID_SKILL, 0, 0);
    ui->OpenWindow(UIID_INVENTORY, 0, 0);
    ui->OpenWindow(UIID_EQUIP, 0, 0);
    ui->ClearCalls();
    ui->HandleCommand(25);
    EXPECT_EQ(escapes(), (std::vector<std::string>{"SendEvent 12,28", "SendEvent 11,28", "SendEvent 31,28"}));
    ui->SetRecording(false);
}

TEST_F(UIManagerBuiltInTest, EventsReachOpenLayoutWindowsOnly)
{
    UIManager* ui = UIManager::Get();
    const bool hostExisted = LuaScriptHost::Exists();
    if (!hostExisted)
        LuaScriptHost::Create();
    CDataPath::SetUIScriptPath("data\\uiscript\\");
    folder.Write("data/uiscript/inv.lua", "");
    folder.Write("data/ui/uixml/UIInventory.xml",
                 "<UIXmlFrame><Script fileName=\"inv.lua\"/><Scripts><OnEventRefreshHp>hits = (hits or 0) + 1"
                 "</OnEventRefreshHp></Scripts></UIXmlFrame>");
    ui->SendEvent(UIID_INVENTORY, 3); // not open: nothing
    ui->OpenWindow(UIID_INVENTORY, 0, 0);
    ui->SendEvent(UIID_INVENTORY, 3);
    ui->SendEvent(UIID_INVENTORY, 4);
    lua_State* L = LuaScriptHost::Get()->GetState();
    lua_getglobal(L, "hits");
    EXPECT_EQ(lua_tonumber(L, -1), 1.0);
    lua_pop(L, 1);
    ui->Clear();
    if (!hostExisted)
        LuaScriptHost::Destroy();
    CDataPath::SetUIScriptPath("");
}
} // namespace
