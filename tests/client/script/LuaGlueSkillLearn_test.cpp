// The skill-learning windows: six offered skills a page by kind (learnable ones first), the
// rows cleared after the last skill, prices split in thousands, the selection that paging
// drops, dimmed entries that can still be chosen, and the bytes of the learn request.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueSkillLearn.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "platform/os/ByteOrder.h"

#include <string>
#include <vector>

namespace
{
// Turns lists of test entries into the server's record bytes, hands them to the client and checks
// what the skillLearn_ script functions put into a six-row frame. The bytes reach CGameInfo
// directly through Offer, or inside a dispatched packet in one test. Results are read back from
// the row controls, the page text and the packets sent. Page, kind and selection persist between
// script calls, so the case tables depend on their order.
struct SLearnTestEntry
{
    int32_t skillId, level, levelValue, price;
    bool learnable;
};

// Packs each entry into 20 bytes: four little-endian 32-bit values at offsets 0, 4, 8 and 12, the
// learnable flag at 16, and zeros in the last three. A price of 12520 (0x30E8) becomes E8 30 00 00
// at offset 12.
std::vector<uint8_t> LearnTestBytes(const std::vector<SLearnTestEntry>& entries)
{
    std::vector<uint8_t> bytes(entries.size() * 20, 0);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        uint8_t* e = bytes.data() + i * 20;
        WriteLE32(e, static_cast<uint32_t>(entries[i].skillId));
        WriteLE32(e + 4, static_cast<uint32_t>(entries[i].level));
        WriteLE32(e + 8, static_cast<uint32_t>(entries[i].levelValue));
        WriteLE32(e + 12, static_cast<uint32_t>(entries[i].price));
        e[16] = entries[i].learnable ? 1 : 0;
    }
    return bytes;
}

std::string LearnTestObject(const char* cls, const std::string& name, int y)
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='" + std::to_string(y) +
           "' width='30' height='14'/>";
}

class LuaGlueSkillLearnTest : public LuaGlueTest
{
protected:
    // Seven combat skills (20 to 26), a life skill and a training skill.
    std::string Skills() const override
    {
        std::string skills;
        for (int id = 20; id <= 26; ++id)
            skills += "<Skill id='" + std::to_string(id) + "' skillStatusType='1' name='c" + std::to_string(id) +
                      "' imageName='c.dds' chainSkill='-1'/>";
        // The kind passed to the window functions is matched against skillStatusType, but kind 0
        // lists everything, so skill 50 with status 0 is never listed alone.
        return skills + "<Skill id='50' skillStatusType='0' name='l50' imageName='l.dds' chainSkill='-1'/>"
                        "<Skill id='60' skillStatusType='3' name='t60' imageName='t.dds' chainSkill='-1'/>";
    }
    std::string Layout() const override
    {
        std::string layout =
            "<UIXmlFrame name='learn' x='0' y='0' width='300' height='400'>" +
            LearnTestObject("UIRadioButton", "LifeBtn", 0) + LearnTestObject("UIRadioButton", "CombatBtn", 0) +
            LearnTestObject("UIRadioButton", "TrainingBtn", 0) + LearnTestObject("UIStaticText", "combatAllPage", 380);
        // The controls of a row are tied together only by the number at the end of their names, 0
        // to 5, which is how the tests and the window functions find them.
        for (int r = 0; r < 6; ++r)
        {
            const std::string n = std::to_string(r);
            const int y = 20 + r * 40;
            layout += LearnTestObject("UIWallpaper", "Skill_Icon_list" + n, y) +
                      LearnTestObject("UIItem", "Skill" + n, y) + LearnTestObject("UIStaticText", "Level" + n, y) +
                      LearnTestObject("UIStaticTextOptional", "Name" + n, y) +
                      LearnTestObject("UIRadioButton", "Selection" + n, y) +
                      LearnTestObject("UIStaticText", "pe" + n, y) + LearnTestObject("UIStaticText", "rn" + n, y);
        }
        return layout + "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // The zone entry has cleared the interface, so the old frame pointer must not be used
        // again.
        frame = nullptr;
        LoadFrame(Layout());
        // Drains reports left by the setup, so that tests expecting none see only their own.
        TakeReports();
    }
    // Replaces the whole offer; entries of an earlier call do not stay in the list.
    void Offer(const std::vector<SLearnTestEntry>& entries)
    {
        const std::vector<uint8_t> bytes = LearnTestBytes(entries);
        CGameInfo::Get()->SetLearnableSkills(bytes.data(), entries.size());
    }
    // The default offer: the combat skills 20 to 26 (24 cannot be learned yet), 50 and 60, and
    // a skill the table does not know.
    void OfferAll()
    {
        std::vector<SLearnTestEntry> entries;
        // Skill 20 gets level 1, level value 120 and price 12520; skill 26 gets 7, 126 and 12526.
        // The different offsets make a mixed-up field visible.
        for (int id = 20; id <= 26; ++id)
            entries.push_back({id, id - 19, id + 100, 12500 + id, id != 24});
        entries.push_back({50, 1, 5, 999, true});
        entries.push_back({60, 2, 6, 1000, true});
        // Skill 777 has no record in Skills(), so it takes up no row, not even under kind 0.
        entries.push_back({777, 1, 1, 1, true});
        Offer(entries);
    }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    UIItem* Row(int r) { return Control<UIItem>("UIItem", "Skill" + std::to_string(r)); }
    // The cast is to UIStaticText for either class name, which works because UIStaticTextOptional
    // is one too.
    std::string Text(const char* cls, const std::string& name) { return Control<UIStaticText>(cls, name)->GetText(); }
    // Gives the skill ids of the rows from top to bottom, with -1 for a cleared row.
    std::vector<int> Shown()
    {
        std::vector<int> ids;
        for (int r = 0; r < 6; ++r)
            ids.push_back(Row(r)->GetItemData()->typeId);
        return ids;
    }
};

TEST_F(LuaGlueSkillLearnTest, PagesOfSixByKindWithTheLearnableFirst)
{
    OfferAll();
    // Each case starts from the page and kind the one before it left. Seven combat skills need two
    // pages, and paging past either end stays on that page. Choosing a kind returns to page 1:
    // kind 3 follows page 2 of kind 0 and shows "1 / 1".
    struct Case
    {
        const char* code;
        std::vector<int> shown;
        const char* page;
        int kind;
    } cases[] = {
        // 24 cannot be learned: it is listed after the others of the list.
        {"skillLearn_Init(Frame, 1)", {20, 21, 22, 23, 25, 26}, "1 / 2", 1},
        {"skillLearn_NextPage(Frame)", {24, -1, -1, -1, -1, -1}, "2 / 2", 1},
        {"skillLearn_NextPage(Frame)", {24, -1, -1, -1, -1, -1}, "2 / 2", 1},
        {"skillLearn_PreviousPage(Frame)", {20, 21, 22, 23, 25, 26}, "1 / 2", 1},
        {"skillLearn_PreviousPage(Frame)", {20, 21, 22, 23, 25, 26}, "1 / 2", 1},
        // Kind 0 lists every offered skill with a record, whatever its kind.
        {"skillLearn_SkillTypeRadioButtonCheck(Frame, 0)", {20, 21, 22, 23, 25, 26}, "1 / 2", 0},
        {"skillLearn_NextPage(Frame)", {50, 60, 24, -1, -1, -1}, "2 / 2", 0},
        {"skillLearn_SkillTypeRadioButtonCheck(Frame, 3)", {60, -1, -1, -1, -1, -1}, "1 / 1", 3},
        // A kind no skill has: every row cleared, one page.
        {"skillLearn_SkillTypeRadioButtonCheck(Frame, 7)", {-1, -1, -1, -1, -1, -1}, "1 / 1", 7},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Run(c.code).empty()) << c.code;
        EXPECT_EQ(Shown(), c.shown) << c.code;
        EXPECT_EQ(Text("UIStaticText", "combatAllPage"), c.page) << c.code;
        EXPECT_EQ(Number("skillLearn_GetSkillLearnType()"), c.kind) << c.code;
        for (int r = 0; r < 6; ++r)
        {
            const bool filled = c.shown[r] != -1;
            EXPECT_EQ(Control<UIWallpaper>("UIWallpaper", "Skill_Icon_list" + std::to_string(r))->IsShowed(), filled)
                << c.code << " row " << r;
            EXPECT_EQ(Row(r)->GetItemData()->itemType, filled ? 100 : 96) << c.code << " row " << r;
        }
    }
    // Read after the whole table has run, so this is the state left by kind 3 followed by kind 7.
    EXPECT_EQ(Control<UIRadioButton>("UIRadioButton", "TrainingBtn")->GetCheck(), true);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillLearnTest, ARowShowsLevelNamePriceAndTheLearnableFlag)
{
    OfferAll();
    EXPECT_TRUE(Run("skillLearn_Init(Frame, 1)").empty());
    // Row 0: skill 20, taught level 1, level value 120, price 12520.
    EXPECT_EQ(Row(0)->GetItemData()->count, 1);
    EXPECT_EQ(Row(0)->GetItemData()->name, "c20");
    // The level text shows the level value, 120; the taught level, 1, is kept in the item's count.
    EXPECT_EQ(Text("UIStaticText", "Level0"), "120");
    EXPECT_EQ(Text("UIStaticTextOptional", "Name0"), "c20");
    // 12520 / 1000 = 12 goes to the first price text and the remainder, 520, to the second.
    EXPECT_EQ(Text("UIStaticText", "pe0"), "12");
    EXPECT_EQ(Text("UIStaticText", "rn0"), "520");
    EXPECT_TRUE(Row(0)->IsEnable());
    EXPECT_TRUE(Run("skillLearn_NextPage(Frame)").empty());
    // 24 is listed dimmed; it can still be chosen and asked for.
    EXPECT_FALSE(Row(0)->IsEnable());
    // SkillClicked takes the row's control as well as its index, so the control needs a name the
    // script can use.
    BindObject("Row0", Row(0));
    EXPECT_TRUE(Run("skillLearn_SkillClicked(Frame, Row0, 0) skillLearn_ClickedSkilllearn()").empty());
    EXPECT_TRUE(Control<UIRadioButton>("UIRadioButton", "Selection0")->GetCheck());
    // The request starts with 773 (0x0305), low byte first, then the id and the taught level as
    // 32-bit values; level 5 is 24 - 19 from the default offer.
    const auto packets = TakePackets();
    ASSERT_EQ(packets.size(), 1u);
    // 773: skill id 24, taught level 5.
    EXPECT_EQ(packets[0], (std::vector<uint8_t>{0x05, 0x03, 24, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(LuaGlueSkillLearnTest, PagingDropsTheSelectionSoLearningSendsNothing)
{
    OfferAll();
    EXPECT_TRUE(Run("skillLearn_Init(Frame, 1)").empty());
    BindObject("Row2", Row(2));
    BindObject("Row0", Row(0));
    // The cases run on one window in this order. Row 2 of page 1 is skill 22 and can be asked for
    // twice. Page 2 holds only skill 24 in row 0, so rows 2 and 3 there are empty, and clicking
    // them leaves nothing to send.
    struct Case
    {
        const char* code;
        bool sends;
    } cases[] = {
        {"skillLearn_ClickedSkilllearn()", false},
        {"skillLearn_SkillClicked(Frame, Row2, 2) skillLearn_ClickedSkilllearn()", true},
        // The selection stays after a request.
        {"skillLearn_ClickedSkilllearn()", true},
        {"skillLearn_NextPage(Frame) skillLearn_ClickedSkilllearn()", false},
        {"skillLearn_SkillClickedIndex(Frame, 0) skillLearn_ClickedSkilllearn()", true},
        // An empty row selects nothing.
        {"skillLearn_SkillTypeRadioButtonCheck(Frame, 1) skillLearn_NextPage(Frame) "
         "skillLearn_SkillClickedIndex(Frame, 3) skillLearn_ClickedSkilllearn()",
         false},
        {"skillLearn_SkillClicked(Frame, Row2, 2) skillLearn_ClickedSkilllearn()", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Run(c.code).empty()) << c.code;
        EXPECT_EQ(TakePackets().size(), c.sends ? 1u : 0u) << c.code;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillLearnTest, ANewListOnALaterPageClearsThatPageWhole)
{
    OfferAll();
    EXPECT_TRUE(Run("skillLearn_Init(Frame, 1) skillLearn_NextPage(Frame)").empty());
    Offer({{21, 1, 1, 10, true}});
    // The view keeps page 2 although the new list fills only page 1, so no row has an entry until
    // the page is turned back.
    EXPECT_TRUE(Run("skillLearn_View(Frame, 1)").empty());
    EXPECT_EQ(Shown(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(Run("skillLearn_PreviousPage(Frame)").empty());
    EXPECT_EQ(Shown(), (std::vector<int>{21, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Text("UIStaticText", "combatAllPage"), "1 / 1");
}

TEST_F(LuaGlueSkillLearnTest, ThePacketOfTheServerOpensOrRefreshesTheWindow)
{
    std::vector<uint8_t> packet = {0x04, 0x03, 0, 0, 1};
    const std::vector<uint8_t> entries = LearnTestBytes({{22, 3, 30, 4000, true}, {20, 1, 10, 2000, true}});
    packet.insert(packet.end(), entries.begin(), entries.end());
    // The length can be written only after the entries are added. It counts the whole packet: 5 +
    // 2 * 20 = 45.
    WriteLE16(packet.data() + 2, static_cast<uint16_t>(packet.size()));
    ASSERT_TRUE(Dispatch(packet));
    EXPECT_TRUE(UiCalled("OpenWindow", 112));
    EXPECT_TRUE(Run("skillLearn_Init(Frame, 1)").empty());
    // Both skills are learnable, so they keep the server's order, 22 before 20, and are not sorted
    // by id.
    EXPECT_EQ(Shown(), (std::vector<int>{22, 20, -1, -1, -1, -1}));
}

TEST_F(LuaGlueSkillLearnTest, MissingControlsAreReportedByTheirPointers)
{
    OfferAll();
    LoadFrame("<UIXmlFrame name='empty' x='0' y='0' width='10' height='10'/>");
    EXPECT_TRUE(Run("skillLearn_Init(Frame, 1)").empty());
    // Init reports the three kind buttons and nothing about the rows; those are looked up by the
    // view below, which starts with the row items and ends with the page text.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pLifeBtn", "pCombatBtn", "pTrainingBtn"}));
    EXPECT_TRUE(Run("skillLearn_View(Frame, 1)").empty());
    const std::vector<std::string> reports = TakeReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "pItem");
    EXPECT_EQ(reports.back(), "pLifepage");
    EXPECT_TRUE(Run("skillLearn_SkillClickedIndex(Frame, 9)").empty());
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pSkill"});
}
} // namespace
