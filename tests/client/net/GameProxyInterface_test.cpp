// The game proxy of selection, auto-loot, the player's cancel, the party window, tooltips and
// grades: the state request is sent unless the same object is selected again in the shown
// window; the auto-loot kind by options and distance; tooltips kept on the screen.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"
#include "support/PlacedCharacter.h"

namespace
{

// The two ids differ in the low word, and SetUp registers them as different kinds, so a case can
// tell "another object" from "the same object" and a monster from something that is not one.
constexpr uint64_t INTERFACE_MONSTER = 0x0000000300000001ull;
constexpr uint64_t INTERFACE_OTHER = 0x0000000300000002ull;
// The window a selection opens. The cases open and close it by hand to stand for a selection
// window that is already shown or not.
constexpr int32_t INTERFACE_SELECT_WINDOW = 8;

class GameProxyInterfaceTest : public NetTest
{
protected:
    // The base fixture is set up first, then both objects go into the world. A failed ASSERT_TRUE
    // here is fatal, so googletest skips the test body instead of running it without its objects.
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(INTERFACE_MONSTER, OBJECT_KIND_MONSTER, "wolf"));
        ASSERT_TRUE(CGameWorld::Get()->AddObject(INTERFACE_OTHER, OBJECT_KIND_VILLAGER, "elder"));
    }
    // Counts the packets of one type instead of asking whether one was sent, so a request sent
    // twice fails a case that expects 1.
    int SentCount(int type) const { return static_cast<int>(std::count(s_sent.begin(), s_sent.end(), type)); }
};

TEST_F(GameProxyInterfaceTest, SelectionAsksForTheStateUnlessUnchangedInTheShownWindow)
{
    UIManager* ui = UIManager::Get();
    // The rows depend on their order, because the selected object carries over from one to the
    // next. Row two is "the same object" only since row one selected the monster, and row four
    // only since row three selected the elder. The window state, in contrast, is set anew for each
    // row.
    const struct
    {
        const char* what;
        uint64_t object;
        bool windowShown;
        int sent;
    } cases[] = {
        {"first selection opens the window", INTERFACE_MONSTER, false, 1},
        {"the same object in the shown window", INTERFACE_MONSTER, true, 0},
        {"another object in the shown window", INTERFACE_OTHER, true, 1},
        {"the same object, window closed", INTERFACE_OTHER, false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The window is put in its state before the records are cleared, so whatever opening or
        // closing it records is not counted as the work of the selection.
        if (c.windowShown)
            ui->OpenWindow(INTERFACE_SELECT_WINDOW);
        else
            ui->CloseWindow(INTERFACE_SELECT_WINDOW);
        s_sent.clear();
        ui->ClearSentEvents();
        GameProxySelectObject(c.object);
        EXPECT_EQ(c.sent, SentCount(452));
        EXPECT_EQ(static_cast<int64_t>(c.object), *CGameInfo::Get()->GetSelectedObjectId());
        EXPECT_TRUE(ui->IsWindowOpen(INTERFACE_SELECT_WINDOW));
        // Event 60 goes to a window that was already shown, even when no request is sent: row two
        // expects 0 packets but 1 event. A window opened by the selection itself gets no such
        // event.
        EXPECT_EQ(c.windowShown ? 1 : 0, CountEvents(INTERFACE_SELECT_WINDOW, 60));
    }
    s_sent.clear();
    // The direct request has no check for an unchanged object. The elder is still selected and the
    // window is open from the last row, yet packet 452 goes out and the id is kept as the
    // requested target.
    RequestTargetState(INTERFACE_OTHER);
    EXPECT_EQ(1, SentCount(452));
    EXPECT_EQ(static_cast<int64_t>(INTERFACE_OTHER), *CGameInfo::Get()->GetRequestedTargetId());
}

TEST_F(GameProxyInterfaceTest, AutoLootKindByOptionsAndDistance)
{
    CGameInfo* info = CGameInfo::Get();
    PlaceTestPlayer(NiPoint3(0, 0, 0));
    // A monster closer than 10 units stores nothing, and 10.0 itself already counts as further
    // away: 9.9 gives no target, 10.0 gives kind 2. The limit does not hold for the villager,
    // which is stored in the row where the distance is 1.
    const struct
    {
        const char* what;
        bool option;
        bool lootKeyOption; // the loot key (not held) decides the kind
        float distance;     // of the monster from the player
        uint64_t object;
        int32_t kind; // the stored kind; -1 nothing stored
    } cases[] = {
        {"option off", false, false, 50, INTERFACE_MONSTER, -1},
        {"a monster at hand is looted by hand", true, false, 9.9f, INTERFACE_MONSTER, -1},
        {"a monster further away", true, false, 10.0f, INTERFACE_MONSTER, 2},
        {"another object near", true, false, 1, INTERFACE_OTHER, 2},
        {"loot key option, key not held", true, true, 50, INTERFACE_MONSTER, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous row stored. Without it a row that expects nothing would find
        // the old target and fail.
        info->SetAutoLoot(0, 0);
        info->SetAutoLootOption(c.option);
        info->SetAutoLootShiftOnly(c.lootKeyOption);
        // The player stands at the origin, so the x coordinate is the distance. It is the monster
        // that moves here, also in the row that asks for the other object.
        PlaceTestCharacter(INTERFACE_MONSTER, NiPoint3(c.distance, 0, 0));
        GameProxyRequestAutoLoot(c.object);
        if (c.kind == -1)
        {
            EXPECT_EQ(0, info->GetAutoLootTarget());
        }
        else
        {
            EXPECT_EQ(c.kind, info->GetAutoLootKind());
            EXPECT_EQ(static_cast<int64_t>(c.object), info->GetAutoLootTarget());
        }
    }
    // The last row left kind 1 and the monster as target, so the zeros below come from this call.
    // The event count is not reset beforehand: exactly 1 also shows that the requests in the loop
    // did not send the unselect event.
    GameProxyClearAutoLoot();
    EXPECT_EQ(0, info->GetAutoLootKind());
    EXPECT_EQ(0, info->GetAutoLootTarget());
    EXPECT_EQ(1, CountEvents(UIID_PARTY_MEMBER_STATE, EVENT_UNSELECT_ALL));
}

TEST_F(GameProxyInterfaceTest, LootTargetNeedsTheTargetWindowAndTheLootFlag)
{
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();
    // One condition is added at a time: first just a selection, then the shown target window, then
    // the loot flag. The messages are not cleared between the steps, which works because the two
    // checks for no message come before the one that expects it.
    info->SetSelectedObjectId(static_cast<int64_t>(INTERFACE_MONSTER));
    GameProxyLootTarget();
    EXPECT_FALSE(HasMessage(PLAYER_ID, ENTM_LOOT)) << "target window closed";
    UIManager::Get()->OpenWindow(UIID_TARGET);
    GameProxyLootTarget();
    EXPECT_FALSE(HasMessage(PLAYER_ID, ENTM_LOOT)) << "not lootable";
    world->SetLootable(INTERFACE_MONSTER, true);
    GameProxyLootTarget();
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_LOOT));
}

TEST_F(GameProxyInterfaceTest, CancelByWhatThePlayerIsDoing)
{
    CGameWorld* world = CGameWorld::Get();
    UIManager* ui = UIManager::Get();
    // The rows fix the priority. Blocked wins over everything; a skill in use wins over a target,
    // so row two has both and still sends just the skill's cancel without HandleCommand.
    // HandleCommand 25 gets 1 when a target was let go and 0 when there was nothing to cancel.
    const struct
    {
        const char* what;
        bool blocked;
        bool usingSkill;
        bool hasTarget;
        int32_t message; // the first player message, -1 none
        int32_t command; // HandleCommand 25's value, -1 not called
    } cases[] = {
        {"blocked", true, true, true, -1, -1},
        {"casting cancels the skill", false, true, true, ENTM_CANCEL_SKILL, -1},
        {"a target is let go", false, false, true, ENTM_UNPREPARE_ATTACK, 1},
        {"nothing to cancel", false, false, false, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // World records and interface calls are both emptied per row, otherwise the message or the
        // command of an earlier row would be taken for this one.
        world->ClearRecords();
        ui->ClearCalls();
        // Switched on before each row, so the check at the end proves that the call ends the
        // alternate cursor in every case, the blocked one included.
        ui->SetAlternateCursor(true);
        world->SetPlayerQueryAnswer(ENTM_IS_USING_SKILL, c.usingSkill);
        world->SetPlayerQueryAnswer(ENTM_HAS_TARGET, c.hasTarget);
        GameProxyCancelPlayerAction(c.blocked);
        const auto messages = MessagesTo(PLAYER_ID);
        EXPECT_EQ(c.message, messages.empty() ? -1 : messages[0].first);
        // Stays -1 when HandleCommand 25 is not among the calls. That keeps "not called" apart
        // from a call with the value 0, which the last row expects.
        int32_t command = -1;
        for (const SUiCallRecord& call : ui->GetCalls())
            if (call.call == "HandleCommand" && call.a == 25)
                command = call.b;
        EXPECT_EQ(c.command, command);
        EXPECT_FALSE(ui->GetAlternateCursor());
    }
}

TEST_F(GameProxyInterfaceTest, PartyWindowToggles)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    // The party status and the window are separate: the first toggle turns the status on although
    // the window stays shut for want of members, and the second turns it off again.
    GameProxyTogglePartyWindow();
    EXPECT_TRUE(info->IsPartyStatusOn());
    EXPECT_FALSE(ui->IsWindowOpen(UIID_PARTY_MEMBER_STATE)) << "no party members";
    GameProxyTogglePartyWindow();
    EXPECT_FALSE(info->IsPartyStatusOn());
}

TEST_F(GameProxyInterfaceTest, TooltipsStayOnTheScreen)
{
    UIManager::Get()->SetResolution(800, 600);
    // Beside the anchor, x is the anchor's x plus its width (100 + 32 = 132) and y is 12 above the
    // anchor's (88). Above a wide anchor, x stays and y is 100 - 80 - 2 = 18. At the right edge
    // 732 + 200 passes 800, so the tooltip goes left to 700 - 200 - 2 = 498. At the bottom 568 +
    // 80 passes 600, so y becomes 600 - 80 = 520. Above an anchor at y 5 the result would be -77
    // and is held at 0.
    const struct
    {
        const char* what;
        int32_t x, y, width, height, anchorWidth, anchorHeight;
        int32_t placedX, placedY;
    } cases[] = {
        {"beside a square anchor", 100, 100, 200, 80, 32, 32, 132, 88},
        {"above a wide anchor", 100, 100, 200, 80, 64, 16, 100, 18},
        {"anchored at the right edge moves left", 700, 100, 200, 80, 32, 32, 498, 88},
        {"at the bottom edge moves up", 100, 580, 200, 80, 32, 32, 132, 520},
        {"never above the screen", 100, 5, 200, 80, 64, 16, 100, 0},
        {"an anchor of no height", 100, 100, 200, 80, 32, 0, 132, 88},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The call takes the anchor's position in x and y and writes the placed position back into
        // them, so it needs copies of the constant row.
        int32_t x = c.x;
        int32_t y = c.y;
        GameProxyPlaceTooltip(x, y, c.width, c.height, c.anchorWidth, c.anchorHeight);
        EXPECT_EQ(c.placedX, x);
        EXPECT_EQ(c.placedY, y);
    }
    UIManager* ui = UIManager::Get();
    GameProxyShowTooltipText("a sword", 10, 10, 40, 40);
    EXPECT_TRUE(ui->IsWindowOpen(UIID_TOOLTIP));
    // Held by reference on purpose: the checks further down read what the later calls have stored
    // in the same request.
    CGameInfo::STooltipRequest& request = CGameInfo::Get()->GetTooltipRequest();
    EXPECT_EQ(0, request.kind);
    EXPECT_EQ("a sword", request.text);
    ui->ClearSentEvents();
    // Here just the position differs, and moving a tooltip with unchanged text sends no invalidate
    // event.
    GameProxyShowTooltipText("a sword", 12, 10, 40, 40);
    EXPECT_EQ(0, CountEvents(UIID_TOOLTIP, EVENT_INVALIDATE)) << "the same text is not laid out again";
    GameProxyShowTooltipText("a shield", 12, 10, 40, 40);
    EXPECT_EQ(1, CountEvents(UIID_TOOLTIP, EVENT_INVALIDATE));
    SItemData item;
    item.typeId = 111;
    item.itemType = 3;
    item.serial = 5;
    ui->ClearSentEvents();
    // The first call turns the request from text (kind 0) to item (kind 1) and sends the event.
    // The second differs in x alone and adds none, which makes 1 in total.
    GameProxyShowItemTooltip(item, 10, 10, 40, 40);
    GameProxyShowItemTooltip(item, 12, 10, 40, 40);
    EXPECT_EQ(1, request.kind);
    EXPECT_EQ(1, CountEvents(UIID_TOOLTIP, EVENT_INVALIDATE)) << "the same item is not sent again";
    // Serial and durability play no part in the comparison. The shown item is kept as it was, so
    // the request still holds serial 5 below and not 6.
    item.serial = 6;
    item.durability = 700;
    GameProxyShowItemTooltip(item, 12, 10, 40, 40);
    EXPECT_EQ(1, CountEvents(UIID_TOOLTIP, EVENT_INVALIDATE)) << "nor another of the same type and type id";
    EXPECT_EQ(5, request.item.serial);
    // A new type id does replace the item. The events have not been cleared since the first item,
    // so the count goes from 1 to 2.
    item.typeId = 112;
    GameProxyShowItemTooltip(item, 12, 10, 40, 40);
    EXPECT_EQ(2, CountEvents(UIID_TOOLTIP, EVENT_INVALIDATE));
    EXPECT_EQ(112, request.item.typeId);
}

TEST_F(GameProxyInterfaceTest, GradeTextsAndColours)
{
    // The text number is 112 plus the grade, so grade 5 gives 117. Grade 0 has a colour of its
    // own, 1 and 5 share one, and 6 has another. The values just outside the range, -1 and 7, give
    // empty strings.
    const struct
    {
        int32_t grade;
        const char* text;
        const char* colour;
    } cases[] = {
        {0, "text 112", "^#ff0000"},
        {1, "text 113", "^#00ff00"},
        {5, "text 117", "^#00ff00"},
        {6, "text 118", "^#00ffff"},
        {7, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(c.text, GameProxyGetGradeText(c.grade));
        EXPECT_EQ(c.colour, GameProxyGetGradeColor(c.grade));
    }
    // The two grades outside the range are answered quietly, without a report.
    EXPECT_TRUE(m_reports.empty());
}

// Skills 40 (making, kind 5) and 41 (processing, kind 6).
class GameProxyMakingSkillTest : public GameProxyInterfaceTest
{
protected:
    // The target attribute is the number the test expects back as the making mode: 5 for skill 40
    // and 6 for skill 41.
    std::string Skills() const override
    {
        return "<Skill id='40' name='forge' imageName='f.dds' chainSkill='-1' target='5'/>"
               "<Skill id='41' name='refine' imageName='r.dds' chainSkill='-1' target='6'/>";
    }
};

// A making or processing skill used from a slot keeps the making mode and opens the item-making
// window, or tells the shown window; nothing in the combat class or for a skill not learned.
TEST_F(GameProxyMakingSkillTest, MakingSkillsOpenTheMakingWindowInTheLifeClass)
{
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();
    UIManager* ui = UIManager::Get();
    // Level 0 and "not learned" are different states: the first has an entry in the learned list,
    // the second has none. Both are refused.
    const struct
    {
        const char* what;
        int32_t skill;
        int16_t level; // -1: not learned
        uint8_t jobClass;
        bool shown;
        int32_t mode; // the making mode kept, 0 none
        bool opened;
        bool told;
    } cases[] = {
        {"making", 40, 1, 0, false, 5, true, false},
        {"processing", 41, 2, 0, false, 6, true, false},
        {"making with the window up", 40, 1, 0, true, 5, false, true},
        {"in the combat class", 40, 1, 1, false, 0, false, false},
        {"level 0", 41, 0, 0, false, 0, false, false},
        {"not learned", 40, -1, 0, false, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        info->ClearLearnedSkills();
        if (c.level >= 0)
            info->AddLearnedSkill(c.skill, c.level);
        info->SetJobClass(c.jobClass);
        info->SetMakingSkill(0, 0);
        // Closed first and reopened just for the row that wants it, so a window opened by an
        // earlier row does not linger. The calls are cleared afterwards to leave out this
        // preparation.
        ui->CloseWindow(UIID_ITEM_MAKE);
        if (c.shown)
            ui->OpenWindow(UIID_ITEM_MAKE);
        ui->ClearCalls();
        // A selection on the ground is under way before the skill is used. An accepted making
        // skill ends it (mode 0), while a refused one leaves mode 1 untouched.
        world->SetGroundSelection(1, 60.0f);
        world->RequestPlayerUseSkill(c.skill, false);
        EXPECT_EQ(c.mode, info->GetMakingKind());
        EXPECT_EQ(c.mode != 0 ? c.skill : 0, info->GetMakingSkill());
        EXPECT_EQ(c.mode != 0 ? 0 : 1, world->GetGroundSelection().mode);
        EXPECT_EQ(c.opened || c.shown, ui->IsWindowShowed(UIID_ITEM_MAKE));
        // Event 58 is for a window that was already up. A window opened by the skill itself is not
        // sent it.
        EXPECT_EQ(c.told, UiCalled("SendEvent", UIID_ITEM_MAKE, 58));
    }
}

} // namespace
