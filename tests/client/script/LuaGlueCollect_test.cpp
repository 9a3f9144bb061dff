// The collect window: the gathering buttons shown by the skills learned and enabled by what the
// selected prop offers.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <string>
#include <vector>

namespace
{
// The order is part of the tests: States() writes one pair of letters per button in this order,
// and the expected strings are read by position.
const char* const kCollectButtons[] = {"find", "grub", "cut", "collect"};

// Leaves out the button named by missing; an empty name leaves out none. The position advances
// only for buttons that are written: find at 40, grub at 80, cut at 120, collect at 160. Without
// cut, collect moves to 120.
std::string CollectLayout(const char* missing)
{
    std::string layout = "<UIXmlFrame name='collect' x='0' y='0' width='200' height='60'>";
    int x = 0;
    for (const char* name : kCollectButtons)
        if (std::string(name) != missing)
            layout += std::string("<Object class='UIImageButton' name='") + name + "' x='" + std::to_string(x += 40) +
                      "' y='0' width='40' height='40'/>";
    return layout + "</UIXmlFrame>";
}

class LuaGlueCollectTest : public LuaGlueTest
{
protected:
    // The prop table is written in the constructor, which runs before SetUp() starts the harness.
    // Each record says which of the four actions the prop offers, and the chest offers two.
    LuaGlueCollectTest()
    {
        WriteXml("ActivePropInfo.xml",
                 "<R><Prop typeID='1001' propName='herb' gather='1' cut='0' dig='0' search='0'/>"
                 "<Prop typeID='1002' propName='vein' gather='0' cut='0' dig='1' search='0'/>"
                 "<Prop typeID='1003' propName='tree' gather='0' cut='1' dig='0' search='0'/>"
                 "<Prop typeID='1004' propName='chest' gather='1' cut='0' dig='0' search='1'/></R>");
    }
    std::string Layout() const override { return CollectLayout(""); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Drops what the zone entry may have reported, so that a test sees only reports of its own
        // calls.
        ClearReports();
    }
    // Gives null when the layout lacks the button. The missing-button test relies on that, while
    // States() needs all four to be there.
    UIImageButton* Button(const char* name)
    {
        return dynamic_cast<UIImageButton*>(frame->FindControl("UIImageButton", name));
    }
    // Shown and enabled flags of find, grub, cut, collect as "SE" letters ("-" when not).
    std::string States()
    {
        // Each button adds two letters and a space, so the result ends with a space that the
        // expected strings must have too. A herb with all skills learned reads "S- S- S- SE ".
        std::string out;
        for (const char* name : kCollectButtons)
        {
            UIImageButton* b = Button(name);
            out += b->IsShowed() ? "S" : "-";
            out += b->IsEnabled() ? "E" : "-";
            out += " ";
        }
        return out;
    }
    // Makes the object the selected one. It is added only once, so rows with the same id share it
    // and only its type changes.
    void SelectProp(uint64_t id, int32_t typeId)
    {
        if (!CGameWorld::Get()->FindObject(id))
        {
            ASSERT_TRUE(CGameWorld::Get()->AddObject(id, 3, "prop"));
        }
        // The model id is the prop's type, which is looked up among the typeID values of the
        // table.
        CGameWorld::Get()->FindObject(id)->modelId = typeId;
        *CGameInfo::Get()->GetSelectedObjectId() = static_cast<int64_t>(id);
    }
};

TEST_F(LuaGlueCollectTest, SkillsShowButtonsAndThePropEnablesThem)
{
    struct Case
    {
        std::vector<int32_t> skills;
        int32_t propType; // 0: nothing selected
        const char* states;
    };
    // Skills decide what is shown: 200000 grub, 200001 find, 200002 cut and 200003 collect. The
    // prop decides what is enabled: dig goes to grub, search to find, and cut and gather to cut
    // and collect. The two are independent, so in the first row collect is enabled by the herb
    // although it stays hidden.
    const Case cases[] = {
        {{}, 1001, "-- -- -- -E "},
        {{200000, 200001, 200002, 200003}, 0, "SE SE SE SE "},    // no prop: all enabled
        {{200000, 200001, 200002, 200003}, 1001, "S- S- S- SE "}, // herb: gather only
        {{200000, 200001, 200002, 200003}, 1002, "S- SE S- S- "}, // vein: dig only
        {{200003, 200001}, 1004, "SE -- -- SE "},                 // hidden buttons stay hidden
        {{200002}, 1003, "-- -- SE -- "},
        {{200000, 200001, 200002, 200003}, 9999, "SE SE SE SE "}, // a type without a record
    };
    for (const Case& c : cases)
    {
        // A new frame for each row, because flags set by the row before would otherwise remain on
        // the buttons.
        LoadFrame(Layout());
        for (int32_t skill : c.skills)
            CGameInfo::Get()->AddLearnedSkill(skill, 1);
        if (c.propType != 0)
            SelectProp(9001, c.propType);
        else
            *CGameInfo::Get()->GetSelectedObjectId() = 0;
        Run("LottingInit(Frame)");
        EXPECT_EQ(States(), c.states) << c.propType;
        EXPECT_TRUE(TakeReports().empty());
        // The game state outlives the row, so every skill a row may have learned is removed again.
        // Removing one that was not learned is part of this.
        for (int32_t skill : {200000, 200001, 200002, 200003})
            CGameInfo::Get()->RemoveLearnedSkill(skill);
    }
}

TEST_F(LuaGlueCollectTest, AMissingButtonIsReportedAndNothingChanges)
{
    const std::pair<const char*, const char*> cases[] = {
        {"find", "pFindButton"}, {"grub", "pGrubButton"}, {"cut", "pCutButton"}, {"collect", "pCollectButton"}};
    // Only the skill of grub is learned, so a completed call would hide the other three. That they
    // are still shown below proves that the call stopped before changing anything.
    CGameInfo::Get()->AddLearnedSkill(200000, 1);
    for (const auto& c : cases)
    {
        LoadFrame(CollectLayout(c.first));
        Run("LottingInit(Frame)");
        // Exactly one report, naming the pointer that was not found.
        EXPECT_EQ(TakeReports(), std::vector<std::string>{c.second});
        for (const char* name : kCollectButtons)
        {
            // The button left out of the layout gives null and is passed over.
            if (UIImageButton* b = Button(name))
            {
                EXPECT_TRUE(b->IsShowed()) << name;
            }
        }
    }
}

TEST_F(LuaGlueCollectTest, AGameFrameTurnsOnItsPickCheckByAlpha)
{
    // The frame is made here and handed to the manager, which deletes it at the end of the test.
    // It has to be a UIGameFrame because the pick check by alpha is asked of that class.
    auto* gameFrame = new UIGameFrame;
    const std::string text = CollectLayout("");
    gameFrame->LoadXmlFromMemory(text.data(), text.size(), "collect.xml");
    UIManager::Get()->AddWindow(gameFrame);
    // Gives the frame a name in the script, so that LottingInit can be called on it instead of on
    // the fixture's frame.
    BindObject("Collect", gameFrame);
    EXPECT_FALSE(gameFrame->IsPickCheckByAlpha());
    Run("LottingInit(Collect)");
    EXPECT_TRUE(gameFrame->IsPickCheckByAlpha());
    UIManager::Get()->DeleteWindow(gameFrame);
}
// The sample collect windows (the prop's window and the monster's): the buttons of the learned
// skills, enabled by what the selected prop offers; an action or the cancel closes both windows.
TEST_F(LuaGlueCollectTest, TheSampleCollectWindowsOfferThePropsActionsAndCloseOnAChoice)
{
    struct Case
    {
        const char* file;
        const char* button; // pressed after the start
        int32_t propType;   // 0: a monster is selected
        const char* states;
        bool closes;
    };
    // The monster's window is run with a herb selected, which offers gathering only, so find is
    // shown but disabled. In the last row the target is a monster: all buttons count as enabled,
    // the two unlearned ones stay hidden, and a press closes nothing.
    const Case cases[] = {
        {"UICollect.xml", "collect", 1004, "SE -- -- SE ", true},
        {"UICollect.xml", "find", 1004, "SE -- -- SE ", true},
        {"UICollect.xml", "cancel", 1004, "SE -- -- SE ", true},
        {"UIMonsterCollect.xml", "collect", 1001, "S- -- -- SE ", true},
        {"UICollect.xml", "collect", 0, "SE -E -E SE ", false}, // not a prop: nothing is used, nothing closes
    };
    // Learned once for all rows: find and collect are shown, grub and cut stay hidden throughout.
    CGameInfo::Get()->AddLearnedSkill(200001, 1);
    CGameInfo::Get()->AddLearnedSkill(200003, 1);
    for (const Case& c : cases)
    {
        if (c.propType != 0)
            SelectProp(9001, c.propType);
        else
        {
            // The monster has its own id and object kind, so the prop left in the world by earlier
            // rows is not mistaken for it.
            if (!CGameWorld::Get()->FindObject(9002))
            {
                ASSERT_TRUE(CGameWorld::Get()->AddObject(9002, 0, "wolf"));
            }
            CGameWorld::Get()->FindObject(9002)->modelId = 0;
            *CGameInfo::Get()->GetSelectedObjectId() = 9002;
        }
        // The window opens with the target selected.
        ASSERT_TRUE(StartSampleFrame(c.file)) << c.file;
        EXPECT_TRUE(TakeReports().empty()) << c.file;
        for (const char* name : kCollectButtons)
            ASSERT_NE(Button(name), nullptr) << c.file << " " << name;
        EXPECT_EQ(States(), c.states) << c.file << " " << c.button;
        // Recording starts only now, after the window has started, so the list holds nothing but
        // the calls made by the press.
        UIManager::Get()->SetRecording(true);
        UIManager::Get()->ClearCalls();
        // The cancel button has a different class from the four actions, and the lookup needs the
        // right one. Both are used as UIControl, which is enough to run the click handler.
        auto* pressed = dynamic_cast<UIControl*>(
            frame->FindControl(std::string(c.button) == "cancel" ? "UITextButton" : "UIImageButton", c.button));
        ASSERT_NE(pressed, nullptr) << c.file << " " << c.button;
        pressed->RunHandler("OnClick");
        // Gathered in the order of the calls, so the comparison below also fixes that the prop's
        // window closes before the monster's, whichever of the two was pressed.
        std::vector<int32_t> closed;
        for (const SUiCallRecord& call : UIManager::Get()->GetCalls())
            if (call.call == "CloseWindow")
                closed.push_back(call.a);
        UIManager::Get()->SetRecording(false);
        const std::vector<int32_t> expected =
            c.closes ? std::vector<int32_t>{UIID_COLLECT, UIID_MONSTER_COLLECT} : std::vector<int32_t>{};
        EXPECT_EQ(closed, expected) << c.file << " " << c.button;
        // A gathering action asks the world to use its skill, which looks the skill up: the tables
        // here have none, and the lookup reports it.
        const std::vector<std::string> reports = TakeReports();
        // A gathering action leaves one report and the cancel none. The last row has none either,
        // which shows that no skill was looked up for a monster.
        EXPECT_EQ(reports, (c.closes && std::string(c.button) != "cancel" ? std::vector<std::string>{"false"}
                                                                          : std::vector<std::string>{}))
            << c.file << " " << c.button;
    }
}
} // namespace
