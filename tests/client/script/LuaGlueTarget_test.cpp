// The target window by the target's kind and level, the item-count confirmation by drag source
// with its exact packets, the deletion request, and the count window's preparation.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/world/GameWorld.h"

#include <algorithm>

namespace
{
// One whole packet byte by byte, so the tests pin the exact layout and not just the values sent.
typedef std::vector<uint8_t> Bytes;

// Starts a drag of a chosen kind, runs the script functions that end it and compares the packets
// sent. The drag held by the UI manager is the input of those functions, so a test must start it
// before each call it wants to check.
class LuaGlueTargetTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        // The edit control must be named line: that is where ItemCountCheck writes the count.
        return "<UIXmlFrame name='count' x='0' y='0' width='200' height='60'>"
               "<Object class='UISingleLineEditControl' name='line' x='0' y='0' width='100' height='20'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // The layout is loaded again once the zone is entered, with the pointer cleared first, so
        // the tests work on a frame created inside the zone.
        frame = nullptr;
        LoadFrame(Layout());
    }
    // Fills just the fields these functions depend on and leaves the rest of SDragInfo at its
    // defaults. The slot goes into extra[2] and countAction into pendingKind.
    void Drag(int kind, int countAction, int slot, int typeId, int count)
    {
        SDragInfo drag;
        drag.kind = kind;
        drag.pendingKind = countAction;
        drag.extra[2] = slot;
        drag.typeId = typeId;
        drag.count = count;
        UIManager::Get()->StartDrag(&drag);
    }
};

TEST_F(LuaGlueTargetTest, CountsGoWhereTheDragCameFrom)
{
    // This slot comes back in the looted stack's packet, as the 9 in its last four bytes.
    CGameInfo::Get()->SetPendingLootSlot(9);
    struct Case
    {
        const char* name;
        int kind, countAction, count;
        std::vector<Bytes> packets;
    };
    // The drag's kind picks the packet, and the count action can change the choice: kind 0 with
    // action 4 is a sale, while kind 4 with action 4 sends nothing. Kind 5 appears twice to show
    // the lower bound, as a count of 0 sends nothing and 6 goes to the trade list. In the sale row
    // the slot 4 and then the count 3 follow the first two bytes. A purchase carries the item type
    // 77 in place of the slot.
    const Case cases[] = {
        {"nothing below one", 5, 0, 0, {}},
        {"sale to the merchant", 0, 4, 3, {{0x5D, 0x03, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}}},
        {"purchase", 4, 0, 2, {{0x58, 0x03, 77, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {"purchase with another action", 4, 4, 2, {}},
        {"trade list", 5, 0, 6, {{0x28, 0x03, 4, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}}},
        {"looted stack", 6, 0, 2, {{0xC0, 0x02, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}}},
        {"skill window", 2, 0, 1, {}},
    };
    for (const Case& c : cases)
    {
        // A new drag for each case keeps the outcome independent of the case before. The drag's
        // own count stays 10 so that it can't be mistaken for the count passed in.
        Drag(c.kind, c.countAction, 4, 77, 10);
        Run("DropSelectItemCount(" + std::to_string(c.count) + ")");
        EXPECT_EQ(TakePackets(), c.packets) << c.name;
    }
    // An inventory stack to throw away: the count is kept and the question opens; the
    // confirmation sends it with the container of the drag.
    Drag(0, 0, 4, 77, 10);
    Run("DropSelectItemCount(7)");
    // Nothing may leave before the player confirms. The 7 is only kept, and ItemDel reads it from
    // there.
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(CGameInfo::Get()->GetDropItemCount(), 7);
    Run("ItemDel()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x61, 0x02, 0, 4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}}));
    // Kind 13 gives 1 as the container byte where kind 0 gave 0. The slot 5 and the count 2 follow
    // it.
    Drag(13, 0, 5, 77, 10);
    Run("DropSelectItemCount(2); ItemDel()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x61, 0x02, 1, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}}));
    // A drag of kind 2 has nothing to delete, so ItemDel sends no packet even though a count was
    // confirmed just before.
    Drag(2, 0, 5, 77, 10);
    Run("ItemDel()");
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueTargetTest, TheCountWindowStartsFromTheDraggedCount)
{
    Drag(0, 0, 4, 77, 25);
    EXPECT_EQ(Number("GetDragItemMaxCount()"), 25);
    // The edit line is prefilled with the whole dragged count, 25, which is also the maximum
    // GetDragItemMaxCount gives.
    Run("ItemCountCheck(Frame)");
    EXPECT_STREQ(
        dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "line"))->GetText(), "25");
    // Without a selected player character the target's gauges read 0.
    EXPECT_EQ(Number("uiTarget_GetGage()"), 0);
    EXPECT_EQ(Number("uiTarget_GetMaxGage()"), 0);
    EXPECT_TRUE(TakeReports().empty());
}

// The sample windows of an item dropped out of the bag: the count of a stack, then the question
// naming the item, whose yes throws it away.
class LuaGlueDropLayoutsTest : public LuaGlueTargetTest
{
protected:
    // The %s is the place the item's name takes in the question.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{136, "Throw away %s?"}}; }
    // Runs the button's OnClick script directly, without a mouse event or a hit test. The
    // assertion leaves this helper only, so the test goes on after a missing button and is marked
    // as failed.
    void Click(const char* name)
    {
        auto* button = dynamic_cast<UIControl*>(frame->FindControl("UITextButton", name));
        ASSERT_NE(button, nullptr) << name;
        button->RunHandler("OnClick");
    }
};

TEST_F(LuaGlueDropLayoutsTest, TheSampleDropWindowsCountTheStackAskAndThrowTheItemAway)
{
    // Type 901, slot 6 and count 10 have to agree with the drag below, because the question takes
    // the item's name and the packet its slot.
    AddItem(901, 6, 10);
    const std::string name = m_info->GetInventoryItem(6)->name;
    // An item without a name would make the comparison of the question below say little.
    ASSERT_FALSE(name.empty());
    Drag(0, 0, 6, 901, 10);
    // A layout's start runs as it loads, before the harness binds the new frame: it is run again
    // on the frame, and what the load reported is left out.
    ASSERT_TRUE(StartSampleFrame("UIItemCount.xml"));
    auto* line = dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "line"));
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->GetText(), "10");
    // A count below the full stack shows that the edited text is used and not the drag's 10.
    line->SetText("3");
    Click("ok");
    // The ok button only keeps the 3. The second window is what sends it, so the order of the two
    // windows matters.
    EXPECT_EQ(m_info->GetDropItemCount(), 3);
    EXPECT_TRUE(TakePackets().empty());

    ASSERT_TRUE(StartSampleFrame("UIItemDelSelect.xml"));
    auto* question = dynamic_cast<UIStaticTextMultilineNoScroll*>(
        frame->FindControl("UIStaticTextMultilineNoScroll", "diallog_texts"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::string(question->GetText()), "Throw away " + name + "?");
    Click("yes");
    // Slot 6 and the count 3 kept by the first window, with container byte 0 for a drag of kind 0.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x61, 0x02, 0, 6, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(TakeReports().empty());
}

// The target window's controls; without is the name of one left out.
std::string TargetLayout(const std::string& without = "")
{
    // Class and name go together because the controls are looked up by both.
    struct Control
    {
        const char* cls;
        const char* name;
    };
    const Control controls[] = {
        {"UIStaticTextOptional", "name"}, {"UIStaticText", "level"},     {"UIIcon", "lifeJob"},
        {"UIIcon", "combatJob"},          {"UIGage", "hpgage"},          {"UIGage", "mpgage"},
        {"UIStaticText", "hpgageper"},    {"UIStaticText", "mpgageper"}, {"UIStaticText", "type"},
        {"UIIcon", "collect0"},           {"UIIcon", "collect1"},        {"UIIcon", "collect2"},
        {"UIIcon", "collect3"},
    };
    std::string layout = "<UIXmlFrame name='target' x='0' y='0' width='200' height='80'>";
    // Leaving out one control by name lets a test check how TargetInit treats its absence. All
    // controls share one position and size, since the tests read their content and visibility but
    // not their place.
    for (const Control& c : controls)
        if (without != c.name)
            layout +=
                std::string("<Object class='") + c.cls + "' name='" + c.name + "' x='0' y='0' width='40' height='12'/>";
    return layout + "</UIXmlFrame>";
}

// Selects a target, runs TargetInit on a fresh frame and reads the controls back. What is shown
// depends on the tables written by the constructor, on the player's level and jobs set in SetUp,
// and on the kind, model and status of the selected object.
class LuaGlueTargetInitTest : public LuaGlueTest
{
protected:
    // An id that is not the player's. Tests that need several objects add a small number to it.
    static constexpr uint64_t kOther = 0x0000000200000007ull;
    LuaGlueTargetInitTest()
    {
        // Level colours 15 (five and more above the player) to 18 (below), one colour each.
        WriteXml("ColorTableInfo.xml",
                 "<R><ColorTable TypeID='15' ColorIndex='0'/><ColorTable TypeID='16' ColorIndex='1'/>"
                 "<ColorTable TypeID='17' ColorIndex='2'/><ColorTable TypeID='18' ColorIndex='3'/>"
                 "<ColorIndex Index='0' Red='250' Green='0' Blue='0'/>"
                 "<ColorIndex Index='1' Red='250' Green='120' Blue='0'/>"
                 "<ColorIndex Index='2' Red='250' Green='250' Blue='250'/>"
                 "<ColorIndex Index='3' Red='120' Green='120' Blue='120'/></R>");
        // Model 7 is a beast, 8 a villager; model 9 has a kind without a name.
        WriteXml("ModelsInfo.xml", LuaGlueModelsTable({{7, 1}, {8, 2}, {9, 5}}));
        // Models 7 and 8 find their names here through the types 1 and 2.
        WriteXml("ModelsTypeInfo.xml",
                 "<R><ModelsType typeId='1' typeName='Beast'/><ModelsType typeId='2' typeName='Villager'/></R>");
        // The type ids match the jobs SetUp gives the player: combat job 1 is Warrior and life job
        // 2 is Smith.
        WriteXml("PcJobClassInfo.xml",
                 "<R><ComBatJob typeId='1' typeName='Warrior' exp='e' pcInfoImageName='warrior.dds' "
                 "statusImageName='s' gageType='2' jobCoolTime='3' baseSkill1='1001' baseSkill2='0'/>"
                 "<LifeJob typeId='2' typeName='Smith' exp='e' pcInfoImageName='smith.dds' statusImageName='s' "
                 "gageType='0' jobCoolTime='0' baseSkill1='0' baseSkill2='0'/></R>");
        // Each action flag decides one collect icon: 1002 offers dig alone, 1004 offers gather and
        // search.
        WriteXml("ActivePropInfo.xml", "<R><Prop typeID='1002' propName='vein' gather='0' cut='0' dig='1' "
                                       "search='0'/><Prop typeID='1004' propName='chest' gather='1' cut='0' "
                                       "dig='0' search='1'/></R>");
    }
    std::string Layout() const override { return TargetLayout(); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        // Level 10 is the point the colour cases are measured from: a target of 15 is five above,
        // one of 9 is below.
        m_info->GetPcStatus()->combatLevel = 10;
        m_info->SetLifeJob(2);
        m_info->SetCombatJob(1);
        // Reports raised while the zone and the frame were loaded are taken out, so each test
        // starts with none.
        TakeReports();
    }
    // The selected target: an object of that kind and model, with a status record of that
    // level unless the level is 0.
    void Select(uint64_t id, int32_t kind, int32_t model, int32_t level, const char* name = "Someone")
    {
        CGameWorld* world = CGameWorld::Get();
        // The player's own object is not replaced by this helper, so for PLAYER_ID only the status
        // and the selection change.
        if (id != PLAYER_ID)
        {
            // An id used by an earlier case is removed first, which lets the loops select kOther
            // again with another kind or model.
            world->RemoveObject(id, true);
            ASSERT_TRUE(world->AddObject(id, kind, name));
            world->FindObject(id)->modelId = model;
        }
        // With level 0 nothing is written, and a record set earlier for the same id is not cleared
        // here. A case that needs no record should use an id of its own.
        if (level > 0)
        {
            SObjectStatus status;
            status.head = level;
            m_info->SetObjectStatus(static_cast<int64_t>(id), status);
        }
        // Selected last, when the object and its status are in place.
        m_info->SetTargetId(static_cast<int64_t>(id));
    }
    // The class must be the one named in the layout, even where it derives from UIStaticText. The
    // result is null for a control that was left out.
    UIStaticText* Text(const char* cls, const char* name) const
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl(cls, name));
    }
    UIIcon* Icon(const char* name) const { return dynamic_cast<UIIcon*>(frame->FindControl("UIIcon", name)); }
    // Needs the control to be present, so it is used with the full layout only.
    bool Shown(const char* cls, const char* name) const { return frame->FindControl(cls, name)->IsShowed(); }
    // True once the frame is in the UI manager's updater list. The tests take this as the sign
    // that TargetInit ran to its end.
    bool Updated() const
    {
        const auto& list = UIManager::Get()->GetUpdaterList();
        return std::find(list.begin(), list.end(), frame) != list.end();
    }
    int SoundsPlayed(int32_t sound) const
    {
        int n = 0;
        // Each matching call adds 1, as the whole condition is evaluated before the addition. The
        // recorded calls are not cleared here, so the result is a total over the test so far.
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            n += c.call == "PlaySound" && c.a == sound;
        return n;
    }
};

TEST_F(LuaGlueTargetInitTest, ACharacterShowsItsLevelColourJobsAndKind)
{
    struct Case
    {
        const char* what;
        uint64_t id;
        int32_t kind, model, level;
        const char* levelText;
        uint8_t colour[2];
        bool jobsShown, gaugesShown;
        const char* type; // the kind text afterwards (it starts as "old")
        const char* lifeImage;
        const char* combatText;
    };
    // Colours 15 to 18 by red and green: (250, 0), (250, 120), (250, 250), (120, 120).
    const Case cases[] = {
        {"a monster five above the player", kOther + 1, 0, 7, 15, "Lv 15", {250, 0}, false, true, "Beast", "", ""},
        {"a monster three above", kOther + 2, 0, 7, 13, "Lv 13", {250, 120}, false, true, "Beast", "", ""},
        {"a villager without a status record is level 1",
         kOther + 3,
         1,
         8,
         0,
         "Lv 1",
         {120, 120},
         false,
         false,
         "Villager",
         "",
         ""},
        {"a monster of a model the table lacks", kOther + 4, 0, 99, 10, "Lv 10", {250, 250}, false, true, "", "", ""},
        {"a monster of a kind without a name", kOther + 5, 0, 9, 12, "Lv 12", {250, 250}, false, true, "", "", ""},
        {"another player at the player's level: no job bytes, icons shown",
         kOther + 6,
         6,
         7,
         10,
         "Lv 10",
         {250, 250},
         true,
         true,
         "",
         "",
         ""},
        {"the player: its own jobs", PLAYER_ID, 6, 0, 9, "Lv 9", {120, 120}, true, true, "", "smith.dds", "Warrior"},
        {"a quest board: nothing more", kOther + 7, 2, 7, 11, "Lv 11", {250, 250}, true, true, "old", "", ""},
    };
    for (const Case& c : cases)
    {
        // A fresh frame per case, so that no control stays hidden or shown from the case before.
        LoadFrame(Layout());
        // The marker tells a kind text that was emptied from one never touched: the quest board
        // alone keeps it.
        Text("UIStaticText", "type")->SetText("old");
        Select(c.id, c.kind, c.model, c.level);
        EXPECT_TRUE(Run("TargetInit(Frame, 0)").empty()) << c.what;
        EXPECT_STREQ(Text("UIStaticText", "level")->GetText(), c.levelText) << c.what;
        // Red and green are enough to tell the four colours apart, so blue is not compared. The
        // name has to take the same colour as the level.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(Text("UIStaticText", "level")->GetFont().m_color[i], c.colour[i]) << c.what;
            EXPECT_EQ(Text("UIStaticTextOptional", "name")->GetFont().m_color[i], c.colour[i]) << c.what;
        }
        EXPECT_EQ(Shown("UIIcon", "lifeJob"), c.jobsShown) << c.what;
        EXPECT_EQ(Shown("UIIcon", "combatJob"), c.jobsShown) << c.what;
        for (const char* gauge : {"hpgage", "mpgage"})
            EXPECT_EQ(Shown("UIGage", gauge), c.gaugesShown) << c.what << " " << gauge;
        for (const char* text : {"hpgageper", "mpgageper"})
            EXPECT_EQ(Shown("UIStaticText", text), c.gaugesShown) << c.what << " " << text;
        EXPECT_STREQ(Text("UIStaticText", "type")->GetText(), c.type) << c.what;
        EXPECT_STREQ(Icon("lifeJob")->GetIconImage().GetFileName(), c.lifeImage) << c.what;
        // The combat job is shown as text on its icon, the life job as an image, hence the two
        // different checks.
        EXPECT_EQ(Icon("combatJob")->GetText(), c.combatText) << c.what;
        EXPECT_TRUE(Updated()) << c.what;
        EXPECT_TRUE(TakeReports().empty()) << c.what;
    }
    // Mode 0 plays sound 50 once per call. Sound 20 belongs to mode 1, so it must not occur here.
    EXPECT_EQ(SoundsPlayed(50), static_cast<int>(std::size(cases)));
    EXPECT_EQ(SoundsPlayed(20), 0);
    EXPECT_EQ(GetConsoleHistory().back(), "TargetInitTargetInitTargetInit");
}

TEST_F(LuaGlueTargetInitTest, APropShowsTheActionsItOffers)
{
    struct Case
    {
        int32_t prop;
        bool shown[4]; // collect0 gather, collect1 cut, collect2 dig, collect3 search
    };
    // The prop 5555 is not in the table: its four icons are hidden, but that is no error, and the
    // window is still updated.
    const Case cases[] = {
        {1002, {false, false, true, false}},
        {1004, {true, false, false, true}},
        {5555, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        LoadFrame(Layout());
        // For kind 3 the model id holds the prop type, which is what finds the row in the prop
        // table.
        Select(kOther, 3, c.prop, 0, "prop");
        EXPECT_TRUE(Run("TargetInit(Frame, 1)").empty()) << c.prop;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown("UIIcon", ("collect" + std::to_string(i)).c_str()), c.shown[i]) << c.prop << " " << i;
        EXPECT_TRUE(Updated()) << c.prop;
    }
    // The total over the three cases shows one sound for each call, the unknown prop included.
    EXPECT_EQ(SoundsPlayed(20), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueTargetInitTest, AMissingControlIsReportedAndTheWindowIsNotUpdated)
{
    struct Case
    {
        const char* without;
        int mode;
        std::vector<std::string> reports;
    };
    // The mode decides which controls are needed: combatJob and hpgage are tried with mode 0,
    // collect3 with mode 1, and type is needed in both. Each report is the text of the check that
    // failed.
    const Case cases[] = {
        {"hpgage", 0, {"phpgage"}},
        {"combatJob", 0, {"pCombaIcon"}},
        {"type", 0, {"pTypeText"}},
        {"collect3", 1, {"pSearch"}},
        {"type", 1, {"pTypeText"}},
        // The name and the level are optional.
        {"name", 0, {}},
        {"level", 1, {}},
    };
    for (const Case& c : cases)
    {
        LoadFrame(TargetLayout(c.without));
        Select(kOther, 0, 7, 12);
        // A missing control is not a Lua error, so Run returns nothing and the failure appears in
        // the reports alone.
        EXPECT_TRUE(Run("TargetInit(Frame, " + std::to_string(c.mode) + ")").empty()) << c.without;
        EXPECT_EQ(TakeReports(), c.reports) << c.without;
        // The frame joins the updater list only when nothing was reported. Without name or level
        // it still does.
        EXPECT_EQ(Updated(), c.reports.empty()) << c.without;
    }
}

TEST_F(LuaGlueTargetInitTest, TheSampleWindowsHoldWhatTheirFunctionsFind)
{
    // The first window goes through mode 0 and the second through mode 1. UpdateTarget comes after
    // TargetInit in the same chunk, so it runs on a window already prepared.
    const std::pair<const char*, const char*> cases[] = {
        {"UITarget.xml", "TargetInit(Frame, 0); UpdateTarget(Frame)"},
        {"UICollectTarget.xml", "TargetInit(Frame, 1); UpdateTarget(Frame)"},
    };
    // One selection serves both windows, since the target is kept in the game info and not in the
    // frame.
    Select(kOther, 0, 7, 12);
    for (const auto& [file, calls] : cases)
    {
        const std::string text = LuaGlueSampleLayout(file);
        // An empty text means the sample was not found. Stopping here keeps that from showing up
        // as missing controls.
        ASSERT_FALSE(text.empty()) << file;
        LoadFrame(text);
        TakeReports(); // the frame's script file is in the script archive, which this folder lacks
        EXPECT_EQ(Run(calls), std::vector<std::string>{}) << file;
        EXPECT_EQ(TakeReports(), std::vector<std::string>{}) << file;
        EXPECT_TRUE(Updated()) << file;
    }
}
} // namespace
