// The item description panel: blocks placed one under the other, no room kept for empty
// extra texts, the item grid's columns, one content height for the scroll bar and the scroll
// limit, cells of no width, and the layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIDescription.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"

#include <string>

namespace
{
std::string DescriptionXml(int itemWidth, int textWidth)
{
    return "<Object class=\"UIDescription\" name=\"desc\" width=\"300\" height=\"100\">"
           "<UIDescription lineheight=\"20\" itemoffsetx=\"0\" offset=\"10 10\">"
           "<Object class=\"UIItem\" name=\"slot\" width=\"" +
           std::to_string(itemWidth) +
           "\" height=\"32\"/>"
           "<Object class=\"UIStaticTextMultilineNoScroll\" name=\"count\" width=\"" +
           std::to_string(textWidth) + "\" height=\"32\"/></UIDescription></Object>";
}
} // namespace

class UIDescriptionTest : public UiWidgetFixture
{};

TEST_F(UIDescriptionTest, BlocksAndGridArePlacedInOrder)
{
    auto* desc = FromXml<UIDescription>(DescriptionXml(32, 100).c_str());
    ASSERT_TRUE(desc);
    EXPECT_STREQ(desc->GetClassName(), "UIDescription");
    SDescription record;
    record.texts[0] = "Sword";
    record.texts[1] = "sharp";
    record.texts[3] = "Use";
    record.texts[4] = "swing it";
    for (int i = 0; i < 3; ++i)
    {
        SItemData item;
        item.typeId = 100 + i;
        record.items.push_back(item);
    }
    desc->SetDescription(record);
    // Empty extra texts make no controls and take no room.
    EXPECT_EQ(desc->GetExtra(0), nullptr);
    EXPECT_EQ(desc->GetExtra(1), nullptr);
    EXPECT_EQ(desc->GetTitle(0)->GetY(), 10);
    EXPECT_STREQ(desc->GetTitle(1)->GetText(), "Use");
    EXPECT_EQ(desc->GetItemsPerRow(), 2);
    ASSERT_EQ(desc->GetEntries().size(), 3u);
    auto it = desc->GetEntries().begin();
    const UIDescription::SEntry& e0 = *it++;
    const UIDescription::SEntry& e1 = *it++;
    const UIDescription::SEntry& e2 = *it;
    EXPECT_EQ(e0.item->GetItemData()->typeId, 100);
    EXPECT_EQ(e1.item->GetX(), 150);
    EXPECT_EQ(e1.text->GetX(), 182);
    EXPECT_EQ(e1.item->GetY(), e0.item->GetY());
    EXPECT_EQ(e2.item->GetX(), 0);
    EXPECT_EQ(e2.item->GetY(), e0.item->GetY() + 32 + 5);
    // One content height: the scroll bar's range and the scroll limit agree.
    const int content = desc->ContentHeight();
    EXPECT_EQ(content, e2.item->GetY() + 32 + 5 + 10);
    EXPECT_EQ(desc->GetScrollbar()->GetTotal(), content);
    EXPECT_EQ(desc->ScrollBy(10000), content - 100);
    EXPECT_EQ(desc->ScrollBy(-20000), -(content - 100));
    // Message 25 moves the content without bounds.
    desc->SendUIMessage(desc->GetScrollbar(), 25, 5000, 0);
    EXPECT_EQ(desc->GetScrollPos(), 5000);

    desc->RemoveItem(7);
    desc->RemoveItem(1);
    EXPECT_EQ(desc->GetEntries().size(), 2u);
    desc->ClearItems();
    EXPECT_TRUE(desc->GetEntries().empty());
    SItemData more;
    desc->AddItem(more);
    ASSERT_EQ(desc->GetEntries().size(), 1u);
    EXPECT_STREQ(desc->GetEntries().front().item->GetName(), "0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIDescriptionTest, ExtraTextsAndCellsOfNoWidth)
{
    auto* desc = FromXml<UIDescription>(DescriptionXml(0, 0).c_str());
    ASSERT_TRUE(desc);
    SDescription record;
    record.texts[2] = "x3";
    record.texts[5] = "x5";
    record.items.resize(3);
    desc->SetDescription(record);
    ASSERT_TRUE(desc->GetExtra(0) && desc->GetExtra(1));
    EXPECT_EQ(desc->GetExtra(0)->GetX(), 5);
    // Cells of no width: one entry to a row, nothing divided by zero.
    EXPECT_EQ(desc->GetItemsPerRow(), 1);
    EXPECT_GT(desc->ContentHeight(), 3 * 37);
    // Set again: the extra texts are the new description's, not the first one's.
    record.texts[2] = "y3";
    record.texts[5] = "";
    record.items.clear();
    desc->SetDescription(record);
    ASSERT_TRUE(desc->GetExtra(0) && desc->GetExtra(1));
    EXPECT_EQ(desc->GetExtra(0)->GetText(), std::string("y3"));
    EXPECT_EQ(desc->GetExtra(1)->GetText(), std::string(""));
}

TEST_F(UIDescriptionTest, LayoutReadsBack)
{
    auto* desc = FromXml<UIDescription>(DescriptionXml(32, 100).c_str());
    ASSERT_TRUE(desc);
    SDescription record;
    record.items.resize(2);
    desc->SetDescription(record);
    auto [first, second] = SaveReload(desc);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("name=\"slot\""), std::string::npos);
    EXPECT_NE(first.find("class=\"UIScrollbar\""), std::string::npos);
    // A panel built without templates makes its own.
    auto* plain = FromXml<UIDescription>("<Object class=\"UIDescription\" name=\"p\" width=\"200\" height=\"50\"/>");
    ASSERT_TRUE(plain);
    SItemData item;
    plain->AddItem(item);
    EXPECT_EQ(plain->GetEntries().size(), 1u);
    EXPECT_TRUE(reports.empty());
}
