// Drag and drop of icons with the mouse pushed as SDL events through the input device: the
// icon follows the pointer, a release over a window drops there and one over no window runs
// the rules of the drag's kind.
#include "UiWindowTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/ui/UIDragIcon.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/zip/ZipManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace
{
// A window that logs what a drag does to it.
class DragTargetFrame : public TestUIFrame
{
public:
    using TestUIFrame::TestUIFrame;
    // Logs under the window's own name, so a test can look for "target:Drop" and tell which frame
    // took the drop.
    int OnDrop() override
    {
        Log("Drop");
        return 0;
    }
    int OnDragSuccess() override
    {
        Log("DragSuccess");
        return 0;
    }
};

// Each test drives the real manager through process-wide state: the SDL event queue, the input
// device, the data paths and the game singletons. SetUp points these at a temporary folder and
// TearDown puts back what it replaced, so no drag, window or path leaks into the next test.
class UIManagerDragTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        // The path in force is read before it is replaced. With the order reversed, TearDown would
        // restore the test's own path.
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        CDataPath::GetDataPath("", m_dataPath);
        CDataPath::SetDataPath("data\\");
        // The smallest layouts that windows named here can load: one empty frame of 100x60 at the
        // origin, far from the points where the tests release over nothing.
        for (const char* layout : {"UIItemCount.xml", "UIItemDelSelect.xml", "UIMerchant.xml", "UIInventory.xml",
                                   "UIEquipment.xml", "UIBank.xml"})
            folder.Write(std::string("data/ui/uixml/") + layout,
                         "<UIXmlFrame x=\"0\" y=\"0\" width=\"100\" height=\"60\" />");
        // The tables behind the expected pictures: items 501 and 502, skill 7 and command 3. Item
        // 777 and command 9, which the tests also drag, are left out so that their lookups find
        // nothing.
        folder.Write("data/xmls/itemInfo.xml", "<R><Item id='501' name='sword' imageName='sword.tga'/>"
                                               "<Item id='502' name='shield' imageName='shield.tga'/></R>");
        folder.Write("data/xmls/skillInfo.xml", "<R><Skill id='7' imageName='fireball.tga'/></R>");
        folder.Write("data/xmls/CommandMenuInfo.xml",
                     "<R><Menu typeID='3' toolTip='sit' imagename1='sit.tga' imagename2='a' imagename3='b' "
                     "imagename4='c' imagename5='d'/></R>");
        // Created once the paths and tables are in place. TearDown destroys the two in the
        // opposite order.
        CZipManager::Create();
        CGameInfo::Create();
        reports.clear();

        // The mouse of the platform's input, read by the interface as the program reads it.
        SetInputFrameSource(nullptr);
        CInputDevice& input = CInputDevice::Get();
        // Set before Init, so the device starts up with this mode already chosen.
        input.GetMouseData().m_bImmediate = TRUE;
        input.Init(nullptr, 1024, 768, FALSE, FALSE);
        // The queue belongs to the process, so an event left by an earlier test or by Init would
        // otherwise be read by the first Step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Undoes SetUp roughly backwards: input stops first, the windows are cleared while the game
    // info still exists, and the base fixture goes last.
    void TearDown() override
    {
        CInputDevice::Get().Release();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        UIManager::Get()->Clear();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        CDataPath::SetDataPath(m_dataPath.c_str());
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWindowFixture::TearDown();
    }
    // Only queues the motion; the interface sees it at the next Step. The failing ASSERT would
    // leave this helper alone, not the calling test.
    static void MoveMouse(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The event's own x and y stay 0. The tests place the pointer with MoveMouse beforehand and
    // rely on the device keeping that position.
    static void LeftButton(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // One program frame: the input poll, the queue drained, the interface's update.
    bool Step()
    {
        // The poll has to come before the flush, or the events just queued would be thrown away
        // unread. The flush then keeps them from being seen again in the next frame.
        CInputDevice::Get().Update();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        bool outside = false;
        // The result tells whether the pointer counts as over the interface. The "outside" flag
        // starts false in each frame and is dropped, since no drag test needs it.
        return UIManager::Get()->Update(0.016f, outside);
    }
    // A drag started from under the pointer at (x, y) (as a source's "OnDragStart" does).
    void StartAt(int x, int y, SDragInfo info)
    {
        // The press is polled before the drag starts, so the button is already down when StartDrag
        // runs and the later button-up is a real change of state.
        MoveMouse(x, y);
        LeftButton(true);
        Step();
        // StartDrag begins a drag only for a record with this flag; without it the record is
        // merely stored. "info" is a copy, so the caller's record keeps its own value.
        info.m_bDrag = true;
        UIManager::Get()->StartDrag(&info);
    }
    // Takes two frames: one with the button still down at the new place, so the icon and the hover
    // catch up, and one with the release. The icon window can outlive the second frame, so tests
    // take one more Step before they expect it gone.
    void ReleaseAt(int x, int y)
    {
        MoveMouse(x, y);
        Step();
        LeftButton(false);
        Step();
    }
    // Leaves m_bDrag alone, so the result is a plain record until StartAt or the test sets the
    // flag. Fields not named here keep the defaults of SDragInfo.
    static SDragInfo Drag(int32_t kind, int32_t typeId, int32_t count, int32_t slot = 0)
    {
        SDragInfo info;
        info.kind = kind;
        info.typeId = typeId;
        info.count = count;
        info.slot = slot;
        return info;
    }
    // Null when the slot is empty or holds a window of another type, which is how the tests see
    // that no drag icon exists.
    UIDragIcon* Icon() const { return dynamic_cast<UIDragIcon*>(UIManager::Get()->SlotWindow(UIID_DRAG_ICON)); }
    // Returns the event ids in the order of delivery. The manager's list is read and not emptied,
    // so a later call in the same test still includes the earlier events.
    std::vector<int32_t> DeliveredTo(int32_t uiid) const
    {
        std::vector<int32_t> events;
        for (const UIManager::SDeliveredEvent& e : UIManager::Get()->GetDeliveredEvents())
            if (e.uiid == uiid)
                events.push_back(e.eventId);
        return events;
    }
    std::string m_xmlPath;
    std::string m_dataPath;
};

TEST_F(UIManagerDragTest, TheIconFollowsThePointerAndShowsWhatIsDragged)
{
    UIManager* ui = UIManager::Get();
    StartAt(300, 200, Drag(UIDRAG_ITEM, 501, 1));
    ASSERT_NE(Icon(), nullptr);
    // The 32x32 icon is centred on the pointer: 300 - 16 = 284 and 200 - 16 = 184.
    EXPECT_EQ((std::vector<int>{Icon()->GetX(), Icon()->GetY(), Icon()->GetWidth(), Icon()->GetHeight()}),
              (std::vector<int>{284, 184, 32, 32}));
    EXPECT_STREQ(Icon()->GetIcon().GetFileName(), "sword.tga");
    // The second point puts the icon exactly at (0, 0). The third gives (-16, 684), so the icon is
    // not held inside the screen's left edge.
    for (const auto& at : {std::pair{310, 215}, std::pair{16, 16}, std::pair{0, 700}})
    {
        MoveMouse(at.first, at.second);
        EXPECT_TRUE(Step()) << "a drag counts as over the interface even with no window under it";
        EXPECT_EQ(Icon()->GetX(), at.first - 16);
        EXPECT_EQ(Icon()->GetY(), at.second - 16);
    }

    // A second start replaces the record and keeps the icon window; only its picture changes.
    UIDragIcon* first = Icon();
    // For a quick slot the slot field decides how typeId is read: UIDRAG_SKILL_SLOT makes 7 a
    // skill, while slot 3 in the table below makes 501 an item.
    SDragInfo skill = Drag(UIDRAG_QUICK_SLOT, 7, 1, UIDRAG_SKILL_SLOT);
    skill.m_bDrag = true;
    ui->StartDrag(&skill);
    EXPECT_EQ(Icon(), first);
    EXPECT_STREQ(Icon()->GetIcon().GetFileName(), "fireball.tga");
    EXPECT_EQ(ui->GetDragInfo()->kind, UIDRAG_QUICK_SLOT);

    // No tooltip while dragging.
    ui->SetRecording(true);
    // Recording is on and the list empty before the call, so an empty list afterwards means the
    // tooltip was suppressed and not just left unlogged.
    ui->ClearCalls();
    ui->ShowTooltip("tip", 10, 10, 20, 20);
    EXPECT_TRUE(ui->GetCalls().empty());
    ui->SetRecording(false);

    // Pictures by kind: items, skills, quick-slot items, command buttons (none for an unknown one).
    struct SIconCase
    {
        int32_t kind;
        int32_t typeId;
        int32_t slot;
        const char* icon;
    };
    // The command menu takes its picture from imagename1 of command 3. The last two ids are in no
    // table: the picture name becomes empty, but the icon window stays.
    const SIconCase cases[] = {{UIDRAG_EQUIP, 502, 0, "shield.tga"},     {UIDRAG_SKILL, 7, 0, "fireball.tga"},
                               {UIDRAG_QUICK_SLOT, 501, 3, "sword.tga"}, {UIDRAG_COMMAND_MENU, 3, 0, "sit.tga"},
                               {UIDRAG_COMMAND_SLOT, 9, 2, ""},          {UIDRAG_BANK, 777, 0, ""}};
    for (const SIconCase& c : cases)
    {
        SDragInfo info = Drag(c.kind, c.typeId, 1, c.slot);
        info.m_bDrag = true;
        ui->StartDrag(&info);
        EXPECT_STREQ(Icon()->GetIcon().GetFileName(), c.icon) << "kind " << c.kind;
    }
}

TEST_F(UIManagerDragTest, ARecordThatIsNotADragIsKeptButStartsNothing)
{
    UIManager* ui = UIManager::Get();
    SDragInfo info = Drag(UIDRAG_ITEM, 501, 4);
    // A value in the extra array shows that the record is copied with it and not only with its
    // named fields.
    info.extra[6] = 99;
    ui->StartDrag(&info);
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_FALSE(ui->IsDragging());
    EXPECT_EQ(ui->GetDragInfo()->extra[6], 99);
    EXPECT_EQ(ui->GetDragInfo()->count, 4);
    // A null record is ignored: the one stored before, with its count of 4, stays.
    ui->StartDrag(nullptr);
    EXPECT_EQ(ui->GetDragInfo()->count, 4);
}

TEST_F(UIManagerDragTest, AReleaseOverAWindowDropsThereAndEndsTheDrag)
{
    UIManager* ui = UIManager::Get();
    auto* source = new DragTargetFrame("source");
    // The frames sit at x 100 to 200 and 500 to 600, so the pointer leaves the source completely
    // before the release at (550, 150).
    source->Create(100, 100, 100, 100);
    source->SetDragMove(false);
    ui->AddWindow(source);
    auto* target = new DragTargetFrame("target");
    target->Create(500, 100, 100, 100);
    target->SetDragMove(false);
    ui->AddWindow(target);

    StartAt(150, 150, Drag(UIDRAG_ITEM, 501, 3));
    // Drops what the press itself logged, so the log below holds the move and the release only.
    TakeLog();
    ReleaseAt(550, 150);
    std::vector<std::string> log = TakeLog();
    // Searched and not compared whole, because the pointer's arrival over the target may log lines
    // of its own.
    EXPECT_NE(std::find(log.begin(), log.end(), "target:Drop"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "target:LUp"), log.end()) << "the drop takes the release";
    EXPECT_FALSE(ui->IsDragging());
    // The drag is over at the release, but the icon window is only gone after one more frame.
    Step();
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_EQ(ui->GetDragInfo()->typeId, 501) << "the record stays after the drag";
    EXPECT_FALSE(ui->IsWindowOpen(UIID_ITEM_COUNT)) << "no drop-outside rule ran";

    // The next release is an ordinary one.
    MoveMouse(550, 150);
    LeftButton(true);
    Step();
    // Clears the press, so the "LUp" found below can only come from the release that follows it.
    TakeLog();
    LeftButton(false);
    Step();
    log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "target:LUp"), log.end());
}

TEST_F(UIManagerDragTest, AReleaseOverNoWindowRunsTheRuleOfItsKind)
{
    struct SDropCase
    {
        const char* name;
        int32_t kind;
        int32_t count;
        bool merchantShown;
        int32_t opens; // the window opened, 0 for none
        // The kind left in the record for the window that asks how many; -1 means the rule did not
        // touch it.
        int32_t pendingKind;
        // The count handed to the game info; -1 means it was not set. A stack leaves it at -1, as
        // the number is not chosen yet.
        int32_t dropCount;
    };
    // More than one piece opens the count window: 5 items or 2 in the bank. One piece or none
    // opens the delete question and stores the count as it is, 1 or 0. An open merchant stops both
    // kinds, and equipment and skills have no rule at all.
    const SDropCase cases[] = {
        {"a stack of 5 asks how many", UIDRAG_ITEM, 5, false, UIID_ITEM_COUNT, UIDRAG_ITEM, -1},
        {"a single item asks to delete it", UIDRAG_ITEM, 1, false, UIID_ITEM_DEL_SELECT, -1, 1},
        {"an empty stack counts as a single item", UIDRAG_ITEM, 0, false, UIID_ITEM_DEL_SELECT, -1, 0},
        {"a bank stack", UIDRAG_BANK, 2, false, UIID_ITEM_COUNT, UIDRAG_BANK, -1},
        {"nothing while the merchant buys", UIDRAG_ITEM, 5, true, 0, -1, -1},
        {"the bank neither", UIDRAG_BANK, 1, true, 0, -1, -1},
        {"equipment is never dropped", UIDRAG_EQUIP, 1, false, 0, -1, -1},
        {"nor skills", UIDRAG_SKILL, 1, false, 0, -1, -1},
    };
    UIManager* ui = UIManager::Get();
    for (const SDropCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Closes whatever the previous case opened and lets a frame pass, or its window would
        // count as opened by this case.
        ui->Clear();
        Step();
        if (c.merchantShown)
            ui->ShowWindow(UIID_MERCHANT, true);
        // Both results are seeded with -1, so a case that should do nothing can be told from one
        // that wrote 0.
        CGameInfo::Get()->SetDropItemCount(-1);
        SDragInfo info = Drag(c.kind, 501, c.count);
        info.pendingKind = -1;
        StartAt(900, 700, info);
        // The release is a few pixels from the start, still over no window. Where the drag began
        // plays no part in the rule.
        ReleaseAt(905, 705);
        EXPECT_FALSE(ui->IsDragging());
        EXPECT_EQ(ui->IsWindowOpen(UIID_ITEM_COUNT), c.opens == UIID_ITEM_COUNT);
        EXPECT_EQ(ui->IsWindowOpen(UIID_ITEM_DEL_SELECT), c.opens == UIID_ITEM_DEL_SELECT);
        EXPECT_EQ(ui->GetDragInfo()->pendingKind, c.pendingKind);
        EXPECT_EQ(CGameInfo::Get()->GetDropItemCount(), c.dropCount);
        Step();
        EXPECT_EQ(Icon(), nullptr);
    }
}

// Clearing the interface (a mode change) ends a drag: the release that follows drops nothing.
TEST_F(UIManagerDragTest, ClearingTheInterfaceEndsADrag)
{
    UIManager* ui = UIManager::Get();
    ui->Clear();
    Step();
    // A single item would open the delete question and set the drop count to 1 if the drag were
    // still alive, so the closed window and the untouched -1 below prove that it ended.
    StartAt(900, 700, Drag(UIDRAG_ITEM, 501, 1));
    ASSERT_TRUE(ui->IsDragging());
    ui->Clear();
    EXPECT_FALSE(ui->IsDragging());
    CGameInfo::Get()->SetDropItemCount(-1);
    ReleaseAt(905, 705);
    EXPECT_FALSE(ui->IsWindowOpen(UIID_ITEM_DEL_SELECT));
    EXPECT_EQ(CGameInfo::Get()->GetDropItemCount(), -1);
}

TEST_F(UIManagerDragTest, QuickSlotPostAndCommandDropsTellTheirWindows)
{
    UIManager* ui = UIManager::Get();
    CGameInfo* game = CGameInfo::Get();
    SItemData entry;
    // Entry 4 on page 1 is filled first, so that finding it empty after the drop means something.
    // Command slot 2 gets command 3 for the same reason.
    entry.quickSlotIndex = 4;
    game->SetQuickSlotItem(entry, 1);
    ASSERT_NE(game->GetQuickSlotItem(4, 1), nullptr);
    game->SetCommandSlot(2, 3);
    ASSERT_EQ(game->GetCommandSlot(2), 3);
    // Small frames stand in for the two windows, so the manager has a receiver for its events. At
    // 10x10 in the corner they are not under the release.
    for (int32_t uiid : {UIID_QUICK_SLOT, UIID_SEND_POST})
        ui->SetWindowSlot(uiid, AddFrame(uiid == UIID_QUICK_SLOT ? "quick" : "post", 0, 0, 10, 10));

    SDragInfo slot = Drag(UIDRAG_QUICK_SLOT, 501, 1);
    slot.extra[4] = 1; // page
    slot.extra[5] = 4; // slot
    StartAt(900, 700, slot);
    ReleaseAt(900, 700);
    EXPECT_EQ(game->GetQuickSlotItem(4, 1), nullptr);
    EXPECT_EQ(DeliveredTo(UIID_QUICK_SLOT), (std::vector<int32_t>{EVENT_INVALIDATE}));

    // A post drag changes no slot; it only has the post window refresh its selection.
    StartAt(900, 700, Drag(UIDRAG_SEND_POST, 501, 1));
    ReleaseAt(900, 700);
    EXPECT_EQ(DeliveredTo(UIID_SEND_POST), (std::vector<int32_t>{EVENT_SELECT_REFRESH}));

    // The last argument is the slot to empty, 2, and 3 is the command it holds. After the drop the
    // slot reads -1.
    StartAt(900, 700, Drag(UIDRAG_COMMAND_SLOT, 3, 1, 2));
    ReleaseAt(900, 700);
    EXPECT_EQ(game->GetCommandSlot(2), -1);
    // The first event is still the one from the quick-slot drop above, because the list keeps
    // growing. Only EVENT_DELETE_ITEM belongs to this drop.
    EXPECT_EQ(DeliveredTo(UIID_QUICK_SLOT), (std::vector<int32_t>{EVENT_INVALIDATE, EVENT_DELETE_ITEM}));
}

TEST_F(UIManagerDragTest, SuccessGoesToTheOpenSourceWindowOfTheKind)
{
    UIManager* ui = UIManager::Get();
    struct SSuccessCase
    {
        int32_t kind;
        int32_t source;
    };
    const SSuccessCase cases[] = {
        {UIDRAG_ITEM, UIID_INVENTORY}, {UIDRAG_EQUIP, UIID_EQUIP}, {UIDRAG_BANK, UIID_BANK_BOARD}};
    for (const SSuccessCase& c : cases)
    {
        auto* window = new DragTargetFrame("source");
        window->Create(0, 0, 10, 10);
        ui->AddWindow(window);
        ui->SetWindowSlot(c.source, window);
        SDragInfo info = Drag(c.kind, 501, 1);
        // The flag is not set, so no drag runs. DragSuccess needs only the stored record, whose
        // kind selects the window to tell.
        ui->StartDrag(&info);
        TakeLog();
        ui->DragSuccess();
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"source:DragSuccess"})) << "kind " << c.kind;
        // Other kinds have no source to tell.
        info.kind = UIDRAG_SKILL;
        // The source window is still open here, so the silence comes from the kind and not from a
        // missing window.
        ui->StartDrag(&info);
        ui->DragSuccess();
        EXPECT_TRUE(TakeLog().empty());
        // Removes the window and empties its slot, which also leaves the inventory closed for the
        // check after the loop.
        ui->Clear();
    }
    // A closed source hears nothing.
    SDragInfo info = Drag(UIDRAG_ITEM, 501, 1);
    ui->StartDrag(&info);
    TakeLog();
    ui->DragSuccess();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UIManagerDragTest, ADropTargetsScriptReportsSuccessThroughTheManager)
{
    UIManager* ui = UIManager::Get();
    auto* inventory = new DragTargetFrame("inventory");
    inventory->Create(0, 0, 10, 10);
    ui->AddWindow(inventory);
    ui->SetWindowSlot(UIID_INVENTORY, inventory);
    // The script passes no arguments: the manager finds the inventory through the kind in this
    // stored record.
    SDragInfo info = Drag(UIDRAG_ITEM, 501, 1);
    ui->StartDrag(&info);
    TakeLog();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    BindManagerObject(L, "Manager");
    // luaL_dostring gives 0 on success; on failure the message is on top of the stack and is
    // printed. EXPECT and not ASSERT, so lua_close still runs.
    EXPECT_EQ(luaL_dostring(L, "Manager:DragSuccess()"), 0) << lua_tostring(L, -1);
    lua_close(L);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"inventory:DragSuccess"}));
}
} // namespace
