// The skill and looting lists: row indices kept in the image buttons through changes and
// removals, appends at the count, releases outside, the looting rows refilled, right presses,
// dummy rows from the layout, and both round trips.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIIndexImageButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIListBoxSkillItem.h"
#include "client/ui/UILootingListBox.h"
#include "client/ui/UILootingListBoxItem.h"
#include "client/ui/UISkillListBox.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/ui/core/UIWallpaper.h"

namespace
{
SItemData MakeSkillRecord(const char* name)
{
    SItemData skill;
    skill.itemType = 100;
    skill.name = name;
    return skill;
}

// Counts only message 32, the one a row sends when it is released, and lets the other messages
// pass uncounted.
class ReleaseCountingParent : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    int SendUIMessage(UIWindow*, int messageId, intptr_t, intptr_t) override
    {
        releases += messageId == 32 ? 1 : 0;
        return 0;
    }
    int releases = 0;
};
} // namespace

class UISkillListBoxTest : public UiGameControlsFixture
{
protected:
    // Builds a control from a layout under the host and gives null when it isn't of the asked
    // class, so a wrong class name shows at the caller's null check.
    template <typename T>
    T* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<T*>(CreateControlFromXml(host, doc.RootElement()));
    }
    UISkillListBox* SkillList()
    {
        auto* list = new UISkillListBox;
        list->Create(0, 0, 200, 100, host);
        return list;
    }
    // Reads the index stored in each row's image button, in the order of the rows. This can differ
    // from the row's own position, and the tests rely on seeing that difference.
    static std::vector<int> Indices(UISkillListBox* list)
    {
        std::vector<int> out;
        for (int i = 0; i < list->GetItemCount(); ++i)
            out.push_back(list->GetSkillRow(i)->GetImageButton()->GetIndex());
        return out;
    }
};

TEST_F(UISkillListBoxTest, RowsKeepTheIndexTheyWereGiven)
{
    UISkillListBox* list = SkillList();
    for (const char* name : {"Slash", "Guard", "Heal"})
    {
        const SItemData skill = MakeSkillRecord(name);
        // The record ends with this turn of the loop, yet its name is read from the list further
        // down. A list that kept only the pointer would be reading a dead record there.
        list->AddSkill(&skill);
    }
    EXPECT_EQ(Indices(list), (std::vector<int>{0, 1, 2}));
    EXPECT_STREQ(list->GetSkillRow(2)->GetImageButton()->GetName(), "2");
    const SItemData other = MakeSkillRecord("Dash");
    // Setting an existing row replaces its record in place: the neighbour keeps "Slash" and the
    // button of row 1 keeps index 1.
    list->SetSkill(1, &other);
    EXPECT_EQ(list->GetItemData(1)->name, "Dash");
    EXPECT_EQ(list->GetItemData(0)->name, "Slash");
    EXPECT_EQ(Indices(list), (std::vector<int>{0, 1, 2}));
    list->SetSkill(3, &other);
    EXPECT_EQ(Indices(list), (std::vector<int>{0, 1, 2, 3})) << "an index equal to the count appends";
    // Removing row 0 leaves three rows at positions 0 to 2 whose buttons still say 1 to 3.
    // GetItemData goes by position, so 3 is now past the end and gives null, although a button
    // with that index exists.
    list->RemoveItem(0);
    EXPECT_EQ(Indices(list), (std::vector<int>{1, 2, 3})) << "the rows keep their stored indices";
    EXPECT_EQ(list->GetItemData(3), nullptr);
    EXPECT_EQ(list->GetSkillRow(0)->GetTextControl()->GetX(), 34 + 3) << "the default text beside the slot";
}

TEST_F(UISkillListBoxTest, ARowReportsOnlyAReleaseInsideAndRunsNoHandler)
{
    auto* parent = new ReleaseCountingParent("parent");
    parent->Create(0, 0, 300, 100, host);
    auto* row = new UIListBoxSkillItem;
    row->Create(0, 0, 150, 40, parent);
    Handle(row, {"OnClick"});
    // The row is 150 wide, so the release at x 200 is outside. The row must still give up the
    // mouse capture taken for the press, or it would go on receiving the mouse, but it tells its
    // parent nothing.
    row->OnLButtonDown(5, 5);
    row->OnLButtonUp(200, 5);
    EXPECT_FALSE(row->HasCapture());
    EXPECT_EQ(parent->releases, 0);
    row->OnLButtonDown(5, 5);
    row->OnLButtonUp(5, 5);
    EXPECT_EQ(parent->releases, 1);
    // Although an OnClick handler was set, the release only went to the parent as a message. The
    // looting rows in the next test do run theirs.
    EXPECT_TRUE(TakeRuns().empty());
    EXPECT_EQ(row->SendUIMessage(row->GetImageButton(), 0, 4, 0), 0) << "button clicks stop at the row";
}

TEST_F(UISkillListBoxTest, LootingListIsRefilledWithOneRowPerEntry)
{
    auto* list = new UILootingListBox;
    list->Create(0, 0, 200, 100, host);
    SItemData item;
    item.itemType = 50;
    item.count = 3;
    // The list is filled twice to show that ClearItem really empties it. Without that the second
    // pass would leave four rows instead of two.
    for (int pass = 0; pass < 2; ++pass)
    {
        list->ClearItem();
        list->AddLootingItem(&item, "Apple");
        list->AddLootingItem(&item, "Pear");
    }
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_STREQ(list->GetLootingRow(1)->GetNameText()->GetText(), "Pear");
    EXPECT_EQ(list->GetItemData(1)->count, 3);
    // Index 2 equals the count, so it is the first one past the end and gives null.
    EXPECT_EQ(list->GetItemData(2), nullptr);
    // An index beyond the count adds a single row at the end. Asking for row 5 in a list of two
    // gives three rows, with no empty ones to fill the gap.
    list->SetLootingItem(5, &item, "Plum");
    EXPECT_EQ(list->GetItemCount(), 3);
    UILootingListBoxItem* row = list->GetLootingRow(0);
    Handle(row, {"OnClick"});
    // The right button runs OnClick as soon as it is pressed, while the left one waits for the
    // release. TakeRuns empties the record each time, so every check sees only the runs since the
    // last.
    row->OnRButtonDown(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
    row->OnLButtonDown(1, 1);
    EXPECT_TRUE(TakeRuns().empty());
    row->OnLButtonUp(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
    // Once its parts are removed the row has no item data. Setting an item after that must cope
    // with the missing parts, and the row must have a background when it is done.
    row->RemoveParts();
    EXPECT_EQ(row->GetItemData(), nullptr);
    row->SetLootingItem(&item, "gone");
    EXPECT_NE(row->GetBackground(), nullptr);
}

TEST_F(UISkillListBoxTest, LayoutDummyRowsAndRoundTrips)
{
    // The Object inside the list's own element describes one row, and the four dummy rows are made
    // after it. Their background is therefore 200 wide and their item slot 32, and each is named
    // by its index, so the fourth one is "3".
    auto* looting = Load<UILootingListBox>(
        "<Object class=\"UILootingListBox\" name=\"lootingList\" x=\"0\" y=\"0\" width=\"200\" height=\"100\">"
        "<UILootingListBox lineheight=\"40\" itemwidth=\"200\" adddummylist=\"4\">"
        "<Object class=\"UILootingListBoxItem\" name=\"r\" x=\"0\" y=\"0\" width=\"200\" height=\"40\">"
        "<UILootingListBoxItem itemWidth=\"32\" itemHeight=\"32\">"
        "<Object class=\"UIWallpaper\" name=\"itemWallpaper\" x=\"0\" y=\"0\" width=\"200\" height=\"40\"/>"
        "</UILootingListBoxItem></Object></UILootingListBox></Object>");
    ASSERT_NE(looting, nullptr);
    EXPECT_EQ(looting->GetItemCount(), 4);
    EXPECT_STREQ(looting->GetItemName(3), "3");
    EXPECT_EQ(looting->GetLootingRow(0)->GetBackground()->GetWidth(), 200);
    EXPECT_EQ(looting->GetLootingRow(0)->GetItem()->GetWidth(), 32);
    const auto [first, second] = SaveReloadIn(host, looting);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("adddummylist=\"4\""), std::string::npos) << first;

    // The layout asks for a hundred million rows. The count has to be cut to the limit before the
    // rows are built, or loading would use up time and memory.
    auto* huge =
        Load<UISkillListBox>("<Object class=\"UISkillListBox\" name=\"s\" x=\"0\" y=\"0\" width=\"200\" height=\"100\">"
                             "<UISkillListBox adddummylist=\"100000000\"/></Object>");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetItemCount(), kUILayoutMaxBuiltControls) << "a huge dummy count is held";
    // This list comes from code and not from a layout, so the round trip also covers a list
    // without rows and with its values at their defaults.
    const auto [skillFirst, skillSecond] = SaveReloadIn(host, SkillList());
    EXPECT_EQ(skillFirst, skillSecond);
}
