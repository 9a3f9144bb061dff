// The character label set: labels made from the template and found again by their keys, the
// highlight moved to the selected label, broken layouts, and the layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/core/UICharacterLabelSet.h"
#include "client/ui/core/UIStaticText.h"

#include <string>

namespace
{
// Builds the layout the tests share. Another labelClass gives a template of the wrong class, and
// highlight = false leaves the highlight element out. The intervals, control size, label size and
// highlight size are the source of the positions checked below.
std::string LabelSetXml(const std::string& labelClass = "UICharacterLabel", bool highlight = true)
{
    std::string xml = "<Object class=\"UICharacterLabelSet\" name=\"labels\" width=\"300\" height=\"200\">"
                      "<UIControlSet arrangeType=\"0\" intervalWidth=\"20\" intervalHeight=\"10\" vertical=\"2\" "
                      "controlWidth=\"120\" controlHeight=\"40\"/>"
                      "<UICharacterLabelSet>"
                      "<ControlObject class=\"" +
                      labelClass +
                      "\" name=\"label\" width=\"110\" height=\"30\">"
                      "<Object class=\"UIStaticText\" name=\"level\" width=\"40\" height=\"12\"/>"
                      "<Object class=\"UIStaticText\" name=\"characterName\" x=\"40\" width=\"60\" height=\"12\"/>"
                      "<Object class=\"UIWallpaper\" name=\"class\" y=\"12\" width=\"16\" height=\"16\"/>"
                      "</ControlObject>";
    if (highlight)
        xml += "<UIWallpaper class=\"UIWallpaper\" name=\"highlight\" width=\"130\" height=\"40\"/>";
    return xml + "</UICharacterLabelSet></Object>";
}

const char* LabelText(UIWindow* label, const char* name)
{
    // A cast of a null pointer gives null, so a missing control and one of another class both end
    // up as "(none)" and fail the string comparison with a readable value.
    auto* text = dynamic_cast<UIStaticText*>(label->FindControl("UIStaticText", name));
    return text ? text->GetText() : "(none)";
}
} // namespace

class UICharacterLabelSetTest : public UiWidgetFixture
{};

TEST_F(UICharacterLabelSetTest, LabelsAreFoundByTheirKeysAndArranged)
{
    auto* set = FromXml<UICharacterLabelSet>(LabelSetXml().c_str());
    ASSERT_TRUE(set);
    EXPECT_STREQ(set->GetClassName(), "UICharacterLabelSet");
    ASSERT_TRUE(set->GetHighlight());
    EXPECT_FALSE(set->GetHighlight()->IsShowed());
    set->AddOrUpdateLabel(1, 2, "Arin", "ui/class1.dds", 12);
    set->AddOrUpdateLabel(3, 4, "Bel", "ui/class2.dds", 7);
    // Repeats the key pair of the first label, so it must update that label's texts in place; the
    // count below stays at 2.
    set->AddOrUpdateLabel(1, 2, "Arin the Second", "ui/class3.dds", 13);
    ASSERT_EQ(set->GetControls().size(), 2u);
    UICharacterLabel* first = set->FindLabel(1, 2);
    UICharacterLabel* second = set->FindLabel(3, 4);
    ASSERT_TRUE(first && second);
    // The order of the keys matters: (2, 1) is not the label added as (1, 2).
    EXPECT_EQ(set->FindLabel(2, 1), nullptr);
    EXPECT_STREQ(LabelText(first, "level"), "Lv13");
    EXPECT_STREQ(LabelText(first, "characterName"), "Arin the Second");
    EXPECT_STREQ(LabelText(second, "level"), "Lv7");
    EXPECT_EQ(first->GetX(), 20);
    // The first label starts at the interval of 20, and the second lies one control width further
    // on: 20 + 120 = 140. Both are in the first row, at the vertical interval of 10.
    EXPECT_EQ(second->GetX(), 140);
    EXPECT_EQ(second->GetY(), 10);

    set->SelectLabel(3, 4);
    // The numbers centre the 130 x 40 highlight on the 110 x 30 label at (140, 10): x is 140 -
    // (130 - 110) / 2 = 130 and y is 10 - (40 - 30) / 2 = 5.
    EXPECT_EQ(set->GetHighlight()->GetX(), 130);
    EXPECT_EQ(set->GetHighlight()->GetY(), 5);
    EXPECT_EQ(set->GetSelectedKey1(), 3);
    // An unknown key pair hides the highlight but leaves its position and the selected key as they
    // were.
    set->SelectLabel(9, 9);
    EXPECT_EQ(set->GetHighlight()->GetX(), 130);
    EXPECT_EQ(set->GetSelectedKey1(), 3);
    EXPECT_FALSE(set->GetHighlight()->IsShowed());
    EXPECT_TRUE(reports.empty());

    // Written back: the template and the highlight, not the labels.
    auto [saved, again] = SaveReload(set);
    EXPECT_EQ(saved, again);
    EXPECT_EQ(saved.find("Arin"), std::string::npos);
    auto* reread = FromXml<UICharacterLabelSet>(saved.c_str());
    ASSERT_TRUE(reread && reread->GetHighlight());
    EXPECT_TRUE(reread->GetControls().empty());
    // A label can be made again, at the first position of 20, only if the template and the
    // arrangement survived the saving.
    reread->AddOrUpdateLabel(5, 6, "Cai", "", 1);
    ASSERT_TRUE(reread->FindLabel(5, 6));
    EXPECT_EQ(reread->FindLabel(5, 6)->GetX(), 20);
}

TEST_F(UICharacterLabelSetTest, BrokenLayoutsMakeNoLabels)
{
    // A template of another class is reported and makes no label.
    auto* wrong = FromXml<UICharacterLabelSet>(LabelSetXml("UIWallpaper").c_str());
    ASSERT_TRUE(wrong);
    wrong->AddOrUpdateLabel(1, 1, "x", "", 1);
    EXPECT_TRUE(wrong->GetControls().empty());
    EXPECT_FALSE(reports.empty());
    // Without a highlight selecting changes nothing; without a template nothing is added.
    auto* plain = FromXml<UICharacterLabelSet>(LabelSetXml("UICharacterLabel", false).c_str());
    ASSERT_TRUE(plain);
    plain->AddOrUpdateLabel(1, 1, "x", "", 1);
    plain->SelectLabel(1, 1);
    // The label (1, 1) exists here, so the key stays 0 because of the absent highlight and not
    // because of a failed search.
    EXPECT_EQ(plain->GetSelectedKey1(), 0);
    auto* empty =
        FromXml<UICharacterLabelSet>("<Object class=\"UICharacterLabelSet\" name=\"e\" width=\"9\" height=\"9\"/>");
    ASSERT_TRUE(empty);
    empty->AddOrUpdateLabel(1, 1, "x", "", 1);
    EXPECT_TRUE(empty->GetControls().empty());
}
