/*
 * Runs the interface manager's built-in windows, from opening and closing by identifier to
 * placement, message box chains, menus and the input dialog, against small layouts written to a
 * temporary folder. Most tests drive the manager directly and then look at its window slots, its
 * window list and the collected reports. A closed window leaves its slot at once but stays in the
 * list until the next Frame call, so the tests check both sides of that call. The manager, the
 * layout path, the interface zoom and the script host are shared between tests, so what a test
 * changes is put back at its end.
 */
#include "UiWindowTestSupport.h"

#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UISurface.h"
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
        // With an empty file name this fetches the current layout path, which TearDown sets again.
        // The path is static, so a changed one would reach later tests.
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
    }
    void TearDown() override
    {
        // The windows go first, while the base fixture they were created under is still set up.
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWindowFixture::TearDown();
    }
    std::string m_xmlPath;
};

// Follows single windows through opening, closing and reopening, then the lookups with identifiers
// that have no public window.
TEST_F(UIManagerBuiltInTest, WindowsOpenOnceCloseAtOnceAndShowByIdentifier)
{
    UIManager* ui = UIManager::Get();
    // Hidden beforehand, so the check after Init shows that Init itself turned the cursor on.
    ui->ShowCursor(false);
    ui->Init(800, 600); // as at start-up: the screen's size, and the cursor shown
    EXPECT_TRUE(ui->IsCursorShown());
    // The design position is the middle of 1024 x 768. Scaled to 800 x 600, x is 512 * 800 / 1024
    // = 400 and y is 384 * 600 / 768 = 300.
    folder.Write("data/ui/uixml/UIInventory.xml", "<UIXmlFrame x=\"512\" y=\"384\" width=\"200\" height=\"100\" />");
    UIWindow* inventory = ui->OpenWindow(UIID_INVENTORY, 0, 0);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetX(), 400); // the 1024 x 768 design scaled to 800 x 600
    EXPECT_EQ(inventory->GetY(), 300);
    // Opening an open window gives null, not the existing window; callers who want that one use
    // GetWindow.
    EXPECT_EQ(ui->OpenWindow(UIID_INVENTORY, 0, 0), nullptr);
    EXPECT_EQ(ui->GetWindow(UIID_INVENTORY), inventory);

    // Closed and opened again in one frame: a new window while the old one is still listed.
    UIWindow* chat = ui->OpenWindow(UIID_CHAT, 0, 0);
    // Closing frees the slot at once, which is why the next OpenWindow succeeds instead of giving
    // null.
    EXPECT_TRUE(ui->CloseWindow(UIID_CHAT));
    UIWindow* chat2 = ui->OpenWindow(UIID_CHAT, 0, 0);
    EXPECT_NE(chat2, nullptr);
    EXPECT_TRUE(ui->IsWindowListed(chat));
    Frame(-100, -100);
    // The old window is gone by now; its pointer serves only as an address to search for and must
    // not be dereferenced.
    EXPECT_FALSE(ui->IsWindowListed(chat));
    EXPECT_EQ(ui->GetWindow(UIID_CHAT), chat2);

    // Shown while closed: opened; hidden while closed: nothing.
    ui->ShowWindow(UIID_QUEST, false);
    EXPECT_EQ(ui->GetWindow(UIID_QUEST), nullptr);
    ui->ShowWindow(UIID_QUEST, true);
    ASSERT_NE(ui->GetWindow(UIID_QUEST), nullptr);
    ui->ShowWindow(UIID_QUEST, false);
    // Hiding keeps the window open, so shown and open are separate states.
    EXPECT_FALSE(ui->IsWindowShowed(UIID_QUEST));
    EXPECT_TRUE(ui->IsWindowOpen(UIID_QUEST));

    // Unknown ids are reported by the lookups; the drag icon opens and closes but is not public.
    reports.clear();
    EXPECT_EQ(ui->GetWindow(UIID_DRAG_ICON), nullptr);
    EXPECT_FALSE(ui->CloseWindow(3));
    EXPECT_FALSE(ui->CloseWindow(-1));
    // One report for each of the three calls above: the lookup of the drag icon and the two failed
    // closes. Counted before the drag icon is opened, so nothing later adds to it.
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
    // The layout height is 1024 * height / width. For 1280 x 800 it is 640, which is 128 less than
    // 768, so 700 becomes 572. A y of 100 is less than 128 and stays. For 1280 x 1024 the height
    // is about 819, more than 768, and nothing shifts.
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
        // With the second argument true, y comes back unchanged at every resolution.
        EXPECT_EQ(ui->AnchorBottomY(c.y, true), c.y);
    }
    // Back to the design size, since the centring below is computed from it: (1024 - 200) / 2 =
    // 412 and (768 - 100) / 2 = 334.
    ui->SetResolution(1024, 768);
    folder.Write("data/ui/uixml/UILogo.xml", "<UIXmlFrame width=\"200\" height=\"100\" />");
    UIWindow* logo = ui->OpenWindow(UIID_LOGO, 0, 0); // centred
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetX(), 412);
    EXPECT_EQ(logo->GetY(), 334);
}

// Sends command 25 in different states and compares the calls it leaves in the manager's record.
// One press takes one step: it drops the focus, or tells the shown windows, or toggles the system
// menu.
TEST_F(UIManagerBuiltInTest, EscapeWalksItsChain)
{
    UIManager* ui = UIManager::Get();
    ui->SetRecording(true);
    // Returns the relevant calls since the last use and empties the record, so each expectation
    // covers one press only. Other recorded calls are left out.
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
    // While an edit has the focus, the press must go no further; the empty list proves that
    // neither a window nor the menu was touched.
    ui->SetFocusEdit(edit);
    ui->HandleCommand(25);
    EXPECT_EQ(ui->GetFocusEdit(), nullptr);
    EXPECT_EQ(escapes(), std::vector<std::string>{});
    // Nothing shown: the system menu opens, then closes with the tooltip.
    ui->HandleCommand(25);
    // 81 is the system menu. Opening it plays sound 4; closing it below plays 5 and also closes
    // window 40, the tooltip.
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
    // Opening the three windows may leave calls of its own in the record, and these must not count
    // as part of the press.
    ui->ClearCalls();
    ui->HandleCommand(25);
    // Event 28 goes to each shown window. The order 12, 11, 31 is fixed by the chain, not by the
    // identifiers' values.
    EXPECT_EQ(escapes(), (std::vector<std::string>{"SendEvent 12,28", "SendEvent 11,28", "SendEvent 31,28"}));
    // The manager is shared, so recording must not stay on for the next test.
    ui->SetRecording(false);
}

// Counts script calls in a Lua global to show that an event needs both an open window and a
// handler in its layout.
TEST_F(UIManagerBuiltInTest, EventsReachOpenLayoutWindowsOnly)
{
    UIManager* ui = UIManager::Get();
    // The script host may already exist; only a host created here is destroyed at the end.
    const bool hostExisted = LuaScriptHost::Exists();
    if (!hostExisted)
        LuaScriptHost::Create();
    CDataPath::SetUIScriptPath("data\\uiscript\\");
    folder.Write("data/uiscript/inv.lua", "");
    // The handler adds to a global. An unset global is nil in Lua, so "hits or 0" makes the first
    // call start from 0.
    folder.Write("data/ui/uixml/UIInventory.xml",
                 "<UIXmlFrame><Script fileName=\"inv.lua\"/><Scripts><OnEventRefreshHp>hits = (hits or 0) + 1"
                 "</OnEventRefreshHp></Scripts></UIXmlFrame>");
    ui->SendEvent(UIID_INVENTORY, 3); // not open: nothing
    ui->OpenWindow(UIID_INVENTORY, 0, 0);
    ui->SendEvent(UIID_INVENTORY, 3);
    // The layout has no handler that event 4 would run, so the counter stays at the 1 from event
    // 3.
    ui->SendEvent(UIID_INVENTORY, 4);
    lua_State* L = LuaScriptHost::Get()->GetState();
    lua_getglobal(L, "hits");
    EXPECT_EQ(lua_tonumber(L, -1), 1.0);
    // lua_getglobal pushed the value; popping it leaves the shared stack as it was.
    lua_pop(L, 1);
    // The windows are cleared while the host that runs their scripts still exists.
    ui->Clear();
    if (!hostExisted)
        LuaScriptHost::Destroy();
    CDataPath::SetUIScriptPath("");
}
// What the interface was asked to show is kept only while recording is on: the release program
// sends events every frame and must not gather them. The events still reach the window.
TEST_F(UIManagerBuiltInTest, SentEventsAndBoxesAreKeptOnlyWhileRecording)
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
    ui->OpenWindow(UIID_INVENTORY, 0, 0);
    // Both passes use the same open window and the same Lua counter, so only the recording
    // differs.
    for (bool recording : {false, true})
    {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        ui->SetRecording(recording);
        ui->ClearSentEvents();
        // These two lists are not cleared between passes; the sizes taken here turn the later
        // checks into differences.
        const size_t delivered = ui->GetDeliveredEvents().size();
        const size_t boxes = ui->GetMessageBoxes().size();
        for (int frame = 0; frame < 50; ++frame)
        {
            ui->SendEvent(UIID_INVENTORY, 3);
            // Counted as sent though its window is closed: 50 rounds of two events give 100 sent,
            // but only 50 delivered.
            ui->SendEvent(UIID_TARGET, 3); // not open
        }
        ui->ShowMessageBox(-1, -1, "box", 0);
        EXPECT_EQ(ui->GetSentEvents().size(), recording ? 100u : 0u);
        EXPECT_EQ(ui->GetDeliveredEvents().size() - delivered, recording ? 50u : 0u);
        EXPECT_EQ(ui->GetMessageBoxes().size() - boxes, recording ? 1u : 0u);
    }
    lua_State* L = LuaScriptHost::Get()->GetState();
    lua_getglobal(L, "hits");
    // 50 calls from each pass. A total of 50 would mean that delivery depended on recording.
    EXPECT_EQ(lua_tonumber(L, -1), 100.0) << "delivered either way";
    lua_pop(L, 1);
    ui->Clear();
    if (!hostExisted)
        LuaScriptHost::Destroy();
    CDataPath::SetUIScriptPath("");
}

// The layout of a message box: 300 x 120, as the sample boxes.
void WriteUIBoxLayouts(TempDir& folder)
{
    for (const char* name : {"data/ui/uixml/mes_conf.xml", "data/ui/uixml/mes_yesno.xml"})
        folder.Write(name, "<UIXmlFrame x=\"0\" y=\"0\" width=\"300\" height=\"120\" />");
}

// Opens several boxes in a row from the same requested point and checks where each lands. Every
// further box becomes the modal window of the one before it, which forms the chain.
TEST_F(UIManagerBuiltInTest, MessageBoxChainsStepRightAndDownInsideTheScreen)
{
    UIManager* ui = UIManager::Get();
    WriteUIBoxLayouts(folder);
    struct Case
    {
        const char* what;
        int x;
        int y;
        bool byId;
        std::vector<std::pair<int, int>> placed;
    };
    // The centre for a 300 x 120 box: 362 across and 324 down.
    const int cx = (1024 - 300) / 2;
    const int cy = (768 - 120) / 2;
    // Box number i, counted from 0, is moved by 20 * i in both directions. Passing one margin
    // cancels both offsets, as the second and third rows show. For -1 the second box gets -1 + 20
    // = 19 and the third -1 + 40 = 39.
    const Case cases[] = {
        {"20 pixels per box before it", 100, 100, false, {{100, 100}, {120, 120}, {140, 140}}},
        {"past the right margin: no offset", 1024 - 400, 100, false, {{624, 100}, {624, 100}, {624, 100}}},
        {"past the bottom margin: no offset", 100, 768 - 160, false, {{100, 608}, {100, 608}}},
        // The offset applies to -1: only the first box is centred.
        {"centred first, then offset from -1", -1, -1, false, {{cx, cy}, {19, 19}, {39, 39}}},
        {"by id: centred inside the chain too", -1, -1, true, {{cx, cy}, {cx, cy}, {cx, cy}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<UIWindow*> boxes;
        for (size_t i = 0; i < c.placed.size(); ++i)
        {
            // Only a box opened by identifier has a message id, here 7; the other form reports -1,
            // as checked after the loop.
            UIWindow* box = c.byId ? ui->ShowMessageBoxById(c.x, c.y, 7, 1) : ui->ShowMessageBox(c.x, c.y, "text", 0);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetX(), c.placed[i].first) << i;
            EXPECT_EQ(box->GetY(), c.placed[i].second) << i;
            EXPECT_TRUE(ui->IsWindowListed(box));
            if (!boxes.empty())
            {
                EXPECT_EQ(boxes.back()->GetModalWindow(), box);
            }
            boxes.push_back(box);
        }
        // The manager gives the head of the chain, not the newest box; the rest is reached through
        // GetModalWindow.
        EXPECT_EQ(ui->GetMessageBox(), boxes.front());
        auto* last = dynamic_cast<UIMessageBox*>(boxes.back());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetMessageId(), c.byId ? 7 : -1);
        EXPECT_EQ(last->GetType(), c.byId ? 1 : 0);
        // Boxes left open would lengthen the next row's chain and shift its first box.
        ui->Clear();
    }
}

// Checks that a menu is rebuilt at every opening, while an already present sub-menu is reused and
// told its place by message.
TEST_F(UIManagerBuiltInTest, MenusOpenAnewAndTheSubmenuTakesItsPointAndSet)
{
    UIManager* ui = UIManager::Get();
    folder.Write("data/ui/uixml/menu.xml", "<UIXmlFrame x=\"0\" y=\"0\" width=\"80\" height=\"60\" />");
    TestUIFrame* owner = AddFrame("owner", 0, 0, 10, 10);

    // A second menu replaces the first at once; the old one goes at the next update.
    UIMenu* first = ui->OpenMenuFor(10, 20, owner);
    ASSERT_NE(first, nullptr);
    UIMenu* second = ui->OpenMenuFor(30, 40, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ui->GetWindow(UIID_MENU), second);
    // The owner belongs to the latest menu; opening one without an owner clears the earlier one.
    EXPECT_EQ(ui->GetMenuOwner(), nullptr);
    EXPECT_EQ(second->GetX(), 30);
    EXPECT_TRUE(ui->IsWindowListed(first));
    Frame(-100, -100);
    EXPECT_FALSE(ui->IsWindowListed(first));

    // The sub-menu gets its point in interface units (truncated) and the menu set.
    class SubmenuProbe : public UIFrame
    {
    public:
        int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override
        {
            if (messageId == 60)
            {
                const float* point = reinterpret_cast<const float*>(a);
                received.push_back({point[0], point[1], static_cast<float>(b)});
            }
            return UIFrame::SendUIMessage(sender, messageId, a, b);
        }
        std::vector<std::vector<float>> received;
    };
    auto* probe = new SubmenuProbe;
    probe->Create(0, 0, 50, 50);
    ui->AddWindow(probe);
    // With the slot filled, OpenSubmenu finds this window and does not build one from a layout.
    ui->SetWindowSlot(UIID_SUB_MENU, probe);
    const float zoom = g_uiZoom;
    // Zoom 2 turns the screen point (301, 151) into (150.5, 75.5), truncated to (150, 75). The odd
    // values make rounding show.
    g_uiZoom = 2.0f;
    reports.clear();
    ui->OpenSubmenu(301, 151, 2);
    // Set -1 sends no message and causes the one report; the sub-menu stays in its slot until
    // CloseMenu is called.
    ui->OpenSubmenu(50, 50, -1);
    g_uiZoom = zoom;
    EXPECT_EQ(probe->received, (std::vector<std::vector<float>>{{150.0f, 75.0f, 2.0f}}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("UIManager::CloseMenu()"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[0][0], '!');
    EXPECT_EQ(ui->GetWindow(UIID_SUB_MENU), probe);
    ui->CloseMenu();
    EXPECT_EQ(ui->GetWindow(UIID_SUB_MENU), nullptr);
    Frame(-100, -100);
    EXPECT_FALSE(ui->IsWindowListed(probe));

    // Opened from its layout when absent, then placed at the point it was given.
    SetMouse(20, 10, 0, 0);
    ui->OpenSubmenu(200, 100, 3);
    UIWindow* submenu = ui->GetWindow(UIID_SUB_MENU);
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->GetX(), 200);
    EXPECT_EQ(submenu->GetY(), 100);
}

TEST_F(UIManagerBuiltInTest, TheInputDialogOpensCentredAndShowsItsDescription)
{
    UIManager* ui = UIManager::Get();
    const char* withText =
        "<UIXmlFrame x=\"0\" y=\"0\" width=\"200\" height=\"100\">"
        "<Object class=\"UIStaticText\" name=\"description\" x=\"4\" y=\"4\" width=\"190\" height=\"16\">"
        "<UIStaticText text=\"\" /></Object></UIXmlFrame>";
    folder.Write("data/ui/uixml/UIInputDialogbox.xml", withText);
    // The requested point (5, 5) is not used: a new dialog is centred, here at (412, 334).
    ui->ShowInputDialog(5, 5, 0, "board name");
    UIWindow* dialog = ui->GetWindow(UIID_INPUT_DIALOGBOX);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetX(), (1024 - 200) / 2);
    EXPECT_EQ(dialog->GetY(), (768 - 100) / 2);
    auto* text = dynamic_cast<UIStaticText*>(dialog->FindControl("UIStaticText", "description"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "board name");

    // Open already: the same window, moved by nobody, with the new text.
    dialog->Move(10, 10);
    ui->ShowInputDialog(5, 5, 0, "again");
    EXPECT_EQ(ui->GetWindow(UIID_INPUT_DIALOGBOX), dialog);
    EXPECT_EQ(dialog->GetX(), 10);
    EXPECT_STREQ(text->GetText(), "again");

    // A layout without its description is reported and left as it is.
    ui->CloseWindow(UIID_INPUT_DIALOGBOX);
    Frame(-100, -100);
    folder.Write("data/ui/uixml/UIInputDialogbox.xml", "<UIXmlFrame x=\"0\" y=\"0\" width=\"200\" height=\"100\" />");
    reports.clear();
    ui->ShowInputDialog(5, 5, 0, "lost");
    EXPECT_NE(ui->GetWindow(UIID_INPUT_DIALOGBOX), nullptr);
    // The missing control costs one report and the text, but the dialog still opens.
    EXPECT_EQ(reports, std::vector<std::string>{"pText"});
}

} // namespace
