// The select box and its entries: entries as tall as their lines, the layout by lines with an
// entry shown whole, a scroll position moved to the end of an entry, current entries through
// clicks, right presses and removals, the wheel, broken layouts, and the round trip.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UISelectBox.h"
#include "client/ui/UISelectBoxItem.h"
#include "client/ui/core/UIScrollbar.h"

#include <climits>

namespace
{
// Stands in as the box's parent and writes down each message it gets as "id:a,b", for example
// "46:2,0". The sender isn't written down, so the expectations cover the id, the two values and
// the order of arrival.
class SelectBoxParent : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    int SendUIMessage(UIWindow*, int messageId, intptr_t a, intptr_t b) override
    {
        notices.push_back(std::to_string(messageId) + ":" + std::to_string(a) + "," + std::to_string(b));
        return 0;
    }
    std::vector<std::string> notices;
};

// The attributes in own go into the inner UISelectBox element, while the outer one fixes the box
// at 214 by 100. With a line height of 20 that height holds 100 / 20 = 5 lines.
std::string SelectBoxXml(const std::string& own)
{
    return "<Object class=\"UISelectBox\" name=\"sel\" x=\"0\" y=\"0\" width=\"214\" height=\"100\">"
           "<UISelectBox " +
           own + "/></Object>";
}
} // namespace

class UISelectBoxTest : public UiGameControlsFixture
{
protected:
    // Gives null when the layout builds no control or one of another class, so callers check the
    // result before using it. The parsed document ends with this call.
    UISelectBox* Load(UIWindow* parent, const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UISelectBox*>(CreateControlFromXml(parent, doc.RootElement()));
    }
    // Gives "y+height" for a shown entry and "hidden" for the others. The entry isn't checked for
    // null, so the index must be a valid one.
    static std::string Place(UISelectBox* box, int i)
    {
        UIControl* item = box->GetItemControl(i);
        return item->IsShowed() ? std::to_string(item->GetY()) + "+" + std::to_string(item->GetHeight()) : "hidden";
    }
};

TEST_F(UISelectBoxTest, EntriesAreShownByLinesAndAnEntryStartingInsideIsShownWhole)
{
    // Each dummy entry comes out 40 high, which is two lines of 20, so three entries make the
    // scrollbar's total of 6. Entry 2 covers 80 to 120 in a box only 100 high and still keeps its
    // full height.
    UISelectBox* box = Load(host, SelectBoxXml("lineheight=\"20\" itemwidth=\"200\" numDummy=\"3\""));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetItemCount(), 3);
    EXPECT_EQ(box->GetVisibleLines(), 5);
    box->PreDraw();
    EXPECT_EQ((std::vector<std::string>{Place(box, 0), Place(box, 1), Place(box, 2)}),
              (std::vector<std::string>{"0+40", "40+40", "80+40"}));
    EXPECT_EQ(box->GetScrollbar()->GetTotal(), 6);
    box->SendUIMessage(box->GetScrollbar(), 25, 3, 0);
    box->PreDraw();
    EXPECT_EQ(box->GetFirstLine(), 4) << "moved to the end of entry 1";
    EXPECT_EQ((std::vector<std::string>{Place(box, 0), Place(box, 1), Place(box, 2)}),
              (std::vector<std::string>{"hidden", "hidden", "0+40"}));
    box->OnMouseWheel(0, 0, -1);
    EXPECT_EQ(box->GetFirstLine(), 1);
    box->OnMouseWheel(0, 0, 1);
    EXPECT_EQ(box->GetFirstLine(), 1) << "held to total - visible lines";
}

TEST_F(UISelectBoxTest, ClicksAndRightPressesMakeTheCurrentEntry)
{
    auto* parent = new SelectBoxParent("parent");
    parent->Create(0, 0, 300, 200, host);
    UISelectBox* box = Load(parent, SelectBoxXml("lineheight=\"20\" numDummy=\"3\""));
    ASSERT_NE(box, nullptr);
    Handle(box, {"OnItemSelected"});
    UIControl* third = box->GetItemControl(2);
    // A right press selects at once, without waiting for the release. The parent hears of it
    // through message 46 with the entry's index, and the OnItemSelected handler doesn't run.
    third->OnRButtonDown(1, 1);
    EXPECT_EQ(box->GetCurItem(), 2);
    EXPECT_EQ(parent->notices, (std::vector<std::string>{"46:2,0"}));
    EXPECT_TRUE(TakeRuns().empty());
    UIControl* first = box->GetItemControl(0);
    // A left click counts only when the button comes up over the entry. The release at x 500 is
    // far outside, so entry 2 stays current; the second press and release, both at 1,1, select
    // entry 0 and run the handler.
    first->OnLButtonDown(1, 1);
    first->OnLButtonUp(500, 1);
    EXPECT_EQ(box->GetCurItem(), 2) << "released outside";
    first->OnLButtonDown(1, 1);
    first->OnLButtonUp(1, 1);
    EXPECT_EQ(box->GetCurItem(), 0);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnItemSelected"}));
    box->SendUIMessage(nullptr, 38, 0, 0);
    EXPECT_EQ(parent->notices.back(), "38:0,0");
    // With entry 2 current, removing entry 0 must lower both the current index and the index
    // stored in the entry itself from 2 to 1. A stale stored index would make later clicks name
    // the wrong entry.
    box->SetCurItem(2);
    box->RemoveItem(0);
    EXPECT_EQ(box->GetCurItem(), 1) << "the same entry, one up";
    EXPECT_EQ(dynamic_cast<UISelectBoxItem*>(box->GetItemControl(1))->m_itemIndex, 1);
    // This removes the current entry itself, so no entry is current afterwards and the index goes
    // to -1 rather than to a neighbour.
    box->RemoveItem(1);
    EXPECT_EQ(box->GetCurItem(), -1);
    // Indices past the end are harmless here: removing entry 7 changes nothing, the text of entry
    // 5 reads as empty, and the font of entry 9 has the height of a default font.
    box->RemoveItem(7);
    EXPECT_EQ(box->GetItemCount(), 1);
    EXPECT_STREQ(box->GetItemText(5), "");
    box->SetItemText(0, "one/ntwo/nthree");
    EXPECT_EQ(dynamic_cast<UISelectBoxItem*>(box->GetItemControl(0))->GetLineCount(), 3);
    EXPECT_EQ(box->GetItemControl(0)->GetHeight(), 60) << "a second text counts from one line";
    EXPECT_EQ(box->GetItemFont(9).m_height, UIFont().m_height);
    box->ClearItem();
    EXPECT_EQ(box->GetItemCount(), 0);
}

TEST_F(UISelectBoxTest, EntryTextsWrapAndPaintTheirLines)
{
    auto* entry = new UISelectBoxItem;
    entry->Create(0, 0, 64, 20, host);
    // The twelve letters don't fit the width of 64 and break after nine, and /n starts the third
    // line. The height counts 20 for each line, 3 * 20 = 60, while the painted lines lie only 12
    // apart, at 3, 15 and 27.
    entry->SetText("abcdefghijkl/nxy");
    EXPECT_EQ(entry->GetLines(), (std::vector<std::string>{"abcdefghi", "jkl", "xy"}));
    EXPECT_EQ(entry->GetHeight(), 60);
    EXPECT_EQ(Paint(entry),
              (std::vector<std::string>{"fill FF888888", "text 2,3 abcdefghi", "text 2,15 jkl", "text 2,27 xy"}));
    entry->OnMouseMove(1, 1);
    EXPECT_EQ(Paint(entry).front(), "fill FF8888FF");
    entry->SetText("");
    EXPECT_EQ(entry->GetLineCount(), 1);
    EXPECT_EQ(entry->GetHeight(), 60) << "an empty text changes nothing else";
}

TEST_F(UISelectBoxTest, BrokenLayoutsAndTheRoundTrip)
{
    // A line height of zero or less must come out as at least 1, a huge dummy count must stay
    // within the limit for built controls, and an unknown entry class must still leave a usable
    // box.
    const std::string broken[] = {SelectBoxXml("lineheight=\"0\""), SelectBoxXml("lineheight=\"-20\""),
                                  SelectBoxXml("lineheight=\"20\" numDummy=\"2147483647\""),
                                  SelectBoxXml("lineheight=\"20\" itemclassname=\"NoSuchClass\"")};
    for (const std::string& xml : broken)
    {
        UISelectBox* box = Load(host, xml);
        ASSERT_NE(box, nullptr) << xml;
        EXPECT_GE(box->GetLineHeight(), 1) << xml;
        EXPECT_LE(box->GetItemCount(), kUILayoutMaxBuiltControls) << xml;
        box->AddItem("a/nb");
        // The extreme values check the scroll arithmetic: adding INT_MAX to a position above zero
        // would overflow an int. No result is compared, so the case passes by getting through the
        // calls.
        box->SendUIMessage(box->GetScrollbar(), 25, INT_MAX, 0);
        box->PreDraw();
        box->ScrollBy(INT_MAX);
        box->ScrollBy(INT_MIN);
        host->RemoveChild(box);
    }
    UISelectBox* box = Load(host, SelectBoxXml("lineheight=\"18\" itemwidth=\"150\" itemoffsetx=\"4\" numDummy=\"2\""));
    ASSERT_NE(box, nullptr);
    const auto [first, second] = SaveReloadIn(host, box);
    EXPECT_EQ(first, second);
    // The saved layout names the class of the entries but holds none of the entries' texts.
    EXPECT_NE(first.find("class=\"UISelectBoxItem\""), std::string::npos) << first;
    EXPECT_EQ(first.find("SelectBox item"), std::string::npos) << "no entries saved: " << first;
}
