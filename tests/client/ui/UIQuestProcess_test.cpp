// The quest-progress bubble: sized around its laid-out text, the same text twice changing
// nothing, a layout without its children reported, and the layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIQuestProcess.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIWallpaperTiled.h"

#include <string>

namespace
{
std::string QuestProcessXml(bool text, bool background)
{
    std::string xml = "<Object class=\"UIQuestProcess\" name=\"quest\" x=\"7\" y=\"9\" width=\"50\" height=\"20\">";
    if (background)
        xml += "<Object class=\"UIWallpaperTiled\" name=\"UIWallpaperTiled\" width=\"50\" height=\"20\"/>";
    if (text)
        xml += "<Object class=\"UIStaticTextMultilineNoScrollOptional\" name=\"UIStaticTextMultilineNoScrollOptional\" "
               "x=\"5\" y=\"4\" width=\"40\" height=\"12\"/>";
    return xml + "</Object>";
}
} // namespace

class UIQuestProcessTest : public UiWidgetFixture
{};

TEST_F(UIQuestProcessTest, SizedAroundItsText)
{
    auto* quest = FromXml<UIQuestProcess>(QuestProcessXml(true, true).c_str());
    ASSERT_TRUE(quest);
    ASSERT_TRUE(quest->GetTextView() && quest->GetBackground());
    quest->SetText("kill five wolves/nthen report back");
    UIStaticTextMultilineNoScrollOptional* view = quest->GetTextView();
    const int tw = view->GetRichText().GetWidest();
    const int th = view->GetTextHeight();
    EXPECT_GT(tw, 0);
    EXPECT_EQ(view->GetRichText().GetLineCount(), 2u);
    EXPECT_EQ(quest->GetX(), 7);
    EXPECT_EQ(quest->GetY(), 9);
    EXPECT_EQ(quest->GetWidth(), tw + 20);
    EXPECT_EQ(quest->GetHeight(), th + 16);
    EXPECT_EQ(quest->GetBackground()->GetWidth(), tw + 20);
    EXPECT_EQ(quest->GetBackground()->GetHeight(), th + 8);
    EXPECT_EQ(view->GetX(), 5);
    EXPECT_EQ(view->GetY(), 4);
    EXPECT_EQ(view->GetWidth(), tw + 10);
    EXPECT_EQ(view->GetHeight(), th + 10);
    // The same text again changes nothing, even a size set meanwhile.
    quest->SetRect(7, 9, 1, 1);
    quest->SetText("kill five wolves/nthen report back");
    EXPECT_EQ(quest->GetWidth(), 1);
    EXPECT_TRUE(reports.empty());

    // The text view sizes itself to its text when it reads it (its height is the text's, not the
    // bubble's margin), so the first reading gives the view its own height; from then on what is
    // written reads back the same.
    auto [first, second] = SaveReload(quest);
    auto* again = FromXml<UIQuestProcess>(first.c_str());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetTextView() && again->GetBackground());
    EXPECT_EQ(again->GetTextView()->GetHeight(), th);
    auto [third, fourth] = SaveReload(again);
    EXPECT_EQ(second, third);
    EXPECT_EQ(third, fourth);
}

TEST_F(UIQuestProcessTest, MissingChildrenAreReportedAndNothingElse)
{
    struct SCase
    {
        bool text, background;
        const char* report;
    };
    for (const SCase& c : {SCase{false, true, "pTextView"}, SCase{true, false, "pBackground"}})
    {
        reports.clear();
        auto* quest = FromXml<UIQuestProcess>(QuestProcessXml(c.text, c.background).c_str());
        ASSERT_TRUE(quest);
        quest->SetText("progress");
        EXPECT_EQ(reports, (std::vector<std::string>{c.report}));
        EXPECT_EQ(quest->GetText(), "");
        EXPECT_EQ(quest->GetWidth(), 50);
        frame->RemoveChild(quest);
    }
}
