// The guild member list: rows from their templates, member texts, the six column sorts and their
// alternation, byte order of names, lookups outside the list, clicks on a row, and the round trip.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIGuildListBox.h"
#include "client/ui/UIGuildListBoxItem.h"
#include "client/ui/UIIcon.h"
#include "client/ui/core/UIStaticText.h"

namespace
{
// The row template names only three children: the icon, the name and the level. The other texts of
// a row have no entry here, so the tests can tell children taken from the template from those the
// row adds itself.
const std::string kGuildListXml =
    "<Object class=\"UIGuildListBox\" name=\"GuildList\" x=\"0\" y=\"0\" width=\"300\" height=\"100\">"
    "<UIGuildListBox lineheight=\"20\" itemwidth=\"300\" adddummylist=\"0\">"
    "<Object class=\"UIGuildListBoxItem\" name=\"row\" x=\"0\" y=\"0\" width=\"286\" height=\"20\">"
    "<UIGuildListBoxItem itemWidth=\"20\" itemHeight=\"20\" textWidth=\"80\" textHeight=\"20\" itemOffset=\"2\">"
    "<Object class=\"UIIcon\" name=\"onLine\" x=\"0\" y=\"0\" width=\"20\" height=\"20\"/>"
    "<Object class=\"UIStaticText\" name=\"character\" x=\"22\" y=\"0\" width=\"80\" height=\"20\"/>"
    "<Object class=\"UIStaticText\" name=\"lv\" x=\"110\" y=\"0\" width=\"40\" height=\"20\"/>"
    "</UIGuildListBoxItem></Object></UIGuildListBox></Object>";
} // namespace

class UIGuildListBoxTest : public UiGameControlsFixture
{
protected:
    UIGuildListBox* Load(const std::string& xml = kGuildListXml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UIGuildListBox*>(CreateControlFromXml(host, doc.RootElement()));
    }
    // Member names from top to bottom, which the sort tests compare as the order of the rows.
    static std::vector<std::string> Names(UIGuildListBox* list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->GetItemCount(); ++i)
            names.push_back(list->GetMemberName(i));
        return names;
    }
};

TEST_F(UIGuildListBoxTest, RowsShowTheMemberInTheirNamedChildren)
{
    UIGuildListBox* list = Load();
    ASSERT_NE(list, nullptr);
    // The arguments start with the key, the logged-in flag and the name; the last three are the
    // level, the life level and the combat level, shown below as "Lv 12", "Lv 3" and "Lv 45".
    UIGuildListBoxItem* row = list->AddMember(77, 1, "Hana", 0, 0, 12, 3, 45);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->GetName(), "0");
    EXPECT_EQ(row->GetText(1)->GetX(), 22) << "the name child came from its template";
    EXPECT_EQ(row->GetText(4)->GetX(), 110);
    struct Case
    {
        int child;
        const char* text;
    };
    const Case texts[] = {{1, "Hana"}, {2, ""}, {3, "0"}, {4, "Lv 12"}, {5, "Lv 3"}, {6, "Lv 45"}};
    for (const Case& c : texts)
        EXPECT_STREQ(row->GetText(c.child)->GetText(), c.text) << c.child;
    EXPECT_STREQ(row->GetOnlineIcon()->GetIconImage().GetFileName(), "UIGuild\\Icon_Login.dds");
    // The index exists, so the row is updated in place: the same row pointer now shows the
    // logged-off icon.
    list->SetMember(0, 77, 0, "Hana", 0, 0, 13, 3, 45);
    EXPECT_STREQ(row->GetOnlineIcon()->GetIconImage().GetFileName(), "UIGuild\\Icon_LogOff.dds");
    list->SetMember(1, 78, 0, "Jun", 0, 0, 1, 1, 1);
    EXPECT_EQ(list->GetItemCount(), 2) << "an index equal to the count appends";
    EXPECT_EQ(list->GetMemberKey(1), 78);
    // Two members exist, so index 2 is outside the list. The lookups answer with 0 or an empty
    // name instead of failing.
    EXPECT_EQ(list->GetMemberKey(2), 0);
    EXPECT_STREQ(list->GetMemberName(-1), "");
}

TEST_F(UIGuildListBoxTest, ColumnSortsAlternateTheirDirection)
{
    UIGuildListBox* list = Load();
    ASSERT_NE(list, nullptr);
    // The values differ from column to column, so the orders can be told apart: life level gives
    // 7, 6, 5 for Bora, Bo, bora, while level gives 30, 20, 10 for bora, Bo, Bora.
    list->AddMember(1, 0, "bora", 3, 0, 30, 5, 9);
    list->AddMember(2, 1, "Bora", 1, 0, 10, 7, 2);
    list->AddMember(3, 0, "Bo", 2, 0, 20, 6, 4);
    using Sort = void (UIGuildListBox::*)();
    struct Case
    {
        const char* what;
        Sort sort;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // Names start ascending and the numeric columns start with the highest value. In byte order
    // capital B comes before small b, and "Bo" comes before "Bora" because it is its prefix.
    const Case cases[] = {
        {"name: byte order, a prefix first",
         &UIGuildListBox::SortByName,
         {"Bo", "Bora", "bora"},
         {"bora", "Bora", "Bo"}},
        {"grade", &UIGuildListBox::SortByGrade, {"bora", "Bo", "Bora"}, {"Bora", "Bo", "bora"}},
        {"level", &UIGuildListBox::SortByLevel, {"bora", "Bo", "Bora"}, {"Bora", "Bo", "bora"}},
        {"life level", &UIGuildListBox::SortByLifeLevel, {"Bora", "Bo", "bora"}, {"bora", "Bo", "Bora"}},
        {"combat level", &UIGuildListBox::SortByCombatLevel, {"bora", "Bo", "Bora"}, {"Bora", "Bo", "bora"}},
    };
    // Each sort runs twice in a row, so both directions are checked before the next column is
    // tried.
    for (const Case& c : cases)
    {
        (list->*c.sort)();
        EXPECT_EQ(Names(list), c.first) << c.what;
        (list->*c.sort)();
        EXPECT_EQ(Names(list), c.second) << c.what;
    }
    // One member of the three is logged in, so looking at the first and then the last row is
    // enough to see both directions.
    list->SortByOnline();
    EXPECT_EQ(list->GetMember(0)->GetOnline(), 1) << "logged-in first";
    list->SortByOnline();
    EXPECT_EQ(list->GetMember(2)->GetOnline(), 1) << "then last";
    // The y of a row is read after PreDraw: row 1 lies one line height down, at 20.
    list->PreDraw();
    EXPECT_EQ(list->GetMember(1)->GetY(), 20) << "the rows are laid out in their new order";
}

TEST_F(UIGuildListBoxTest, SortingNoRowsOrOneStillTogglesTheDirection)
{
    UIGuildListBox* list = Load();
    ASSERT_NE(list, nullptr);
    // Sorting the empty list uses up the first, descending click. If it did not, the next sort
    // would give b, a instead of a, b.
    list->SortByLevel();
    list->AddMember(1, 0, "a", 0, 0, 1, 0, 0);
    list->AddMember(2, 0, "b", 0, 0, 2, 0, 0);
    list->SortByLevel();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"})) << "the second click sorts ascending";
    list->ClearItem();
    list->AddMember(3, 0, "c", 0, 0, 3, 0, 0);
    list->AddMember(4, 0, "d", 0, 0, 4, 0, 0);
    // The third click is descending again, 4 before 3. The direction belongs to the list, not to
    // its rows, so ClearItem does not reset it.
    list->SortByLevel();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "c"})) << "the flag outlives a refill";
}

TEST_F(UIGuildListBoxTest, ARowRunsItsHandlerOnAReleaseInsideAndOnARightPress)
{
    UIGuildListBox* list = Load();
    ASSERT_NE(list, nullptr);
    UIGuildListBoxItem* row = list->AddMember(5, 1, "x", 0, 0, 0, 0, 0);
    Handle(row, {"OnClick"});
    row->OnLButtonDown(5, 5);
    // The row is 286 wide, so x 400 is outside: the release gives up the capture without running
    // the handler.
    row->OnLButtonUp(400, 5);
    EXPECT_FALSE(row->HasCapture());
    EXPECT_TRUE(TakeRuns().empty());
    row->OnLButtonUp(5, 5);
    EXPECT_TRUE(TakeRuns().empty()) << "no capture, nothing";
    // A double click counts as a press: the release after it runs the handler once. The right
    // press runs it at once, without waiting for a release, which makes two runs.
    row->OnLButtonDblClk(5, 5);
    row->OnLButtonUp(5, 5);
    row->OnRButtonDown(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick", "OnClick"}));
}

TEST_F(UIGuildListBoxTest, SavedListAndRowsReadBack)
{
    UIGuildListBox* list = Load();
    ASSERT_NE(list, nullptr);
    list->AddMember(5, 1, "x", 0, 0, 0, 0, 0);
    const auto [first, second] = SaveReloadIn(host, list);
    EXPECT_EQ(first, second);
    // The loaded layout has no child of this name, so the row must have created it for the writer
    // to save it.
    EXPECT_NE(first.find("name=\"combatLv\""), std::string::npos) << "every child written: " << first;
    // A row built by Create alone, with no template and no list around it, must survive the round
    // trip as well.
    auto* row = new UIGuildListBoxItem;
    row->Create(0, 0, 100, 20, host);
    const auto [rowFirst, rowSecond] = SaveReloadIn(host, row);
    EXPECT_EQ(rowFirst, rowSecond);
}
