// The rich-text statics: one-line, tooltip, scrolling, no-scroll and self-sizing variants, on
// the recording painter's fixed advances (6 pixels a byte, 12 high).
#include "client/ui/UIStaticTextOptional.h"

#include "UiGameWindowsTestSupport.h"

#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/UIStaticTextToolTip.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"

#include <gtest/gtest.h>

namespace
{
// Makes every width a plain sum of 6 pixels a byte, whatever the letters are, so the line breaks
// and sizes below can be worked out by hand.
TextSize RichStaticFixedAdvance(const char*, int numBytes, const UIFont& font)
{
    return TextSize{6 * numBytes, font.m_height};
}

class RichStaticTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        FlexibleUIString::SetMeasurer(&RichStaticFixedAdvance);
    }
    // The measurer is shared by the whole class and would stay in place for later tests, so it is
    // taken out again. The manager's windows are cleared first, while texts can still be measured
    // with it.
    void TearDown() override
    {
        UIManager::Get()->Clear();
        FlexibleUIString::SetMeasurer(nullptr);
        UiWidgetFixture::TearDown();
    }
    template <typename T>
    T* Make(int width, int height)
    {
        auto* control = new T;
        control->Create(0, 0, width, height, frame);
        UIFont font;
        font.m_height = 12;
        control->SetFont(font);
        return control;
    }
    // Counts the link controls among the direct children, which shows whether an earlier text left
    // its links behind.
    static size_t Tags(UIWindow* window)
    {
        size_t n = 0;
        for (UIWindow* child : window->GetChildren())
            n += dynamic_cast<UITagText*>(child) ? 1 : 0;
        return n;
    }
    // Joins the pieces of each line and puts "|" between lines. The bar is added only once there
    // is some text, so an empty line at the very start doesn't show in the result.
    static std::string Lines(const FlexibleUIString& rich)
    {
        std::string out;
        for (const SFlexLine& line : rich.GetLines())
        {
            out += out.empty() ? "" : "|";
            for (const SFlexPiece& piece : line.pieces)
                out += piece.text;
        }
        return out;
    }
};
} // namespace

TEST_F(RichStaticTest, AOneLineTextBreaksOnlyAtLineCodesAndIgnoresTheSameTextAgain)
{
    // The control is only 40 wide and "beta [501]" alone needs 60 pixels, yet it stays on one
    // line: here the width causes no break, only the code /n does.
    auto* text = Make<UIStaticTextOptional>(40, 40);
    text->SetTextOffset(3, 4);
    text->SetText("alpha/nbeta {{item:501}}");
    EXPECT_EQ(Lines(text->GetRichText()), "alpha|beta [501]");
    EXPECT_EQ(Tags(text), 1u);
    // The second line is lower by the first one's height: the font's 12 + the offset's 4.
    EXPECT_EQ(text->GetRichText().GetLines().at(0).height, 16);
    EXPECT_EQ(text->GetRichText().GetTotalHeight(), 32);
    // Setting the same text a second time must not build the link control again, or the count
    // would rise to two.
    text->SetText("alpha/nbeta {{item:501}}");
    EXPECT_EQ(Tags(text), 1u);
    EXPECT_EQ(text->GetRichText().GetLineCount(), 2u);
}

TEST_F(RichStaticTest, MultiLineTextsCutAtBothLineBreaksAndScrollOverTheirHeight)
{
    auto* text = Make<UIStaticTextMultilineOptional>(200, 100);
    text->SetText("one\r\ntwo/nthree");
    const std::string cutAtBoth = Lines(text->GetRichText());
    text->SetText("one/ntwo/nthree");
    EXPECT_EQ(Lines(text->GetRichText()), cutAtBoth);
    EXPECT_EQ(cutAtBoth, "one|two|three");

    // 5 visible lines of 20; six lines of 20 and one of 30 are 7.5 line heights: 9 lines.
    text->SetText("a/nb/nc/nd/ne/nf/n{{size:30}}g");
    EXPECT_EQ(text->GetRichText().GetTotalHeight(), 150);
    EXPECT_EQ(text->GetVisibleLineCount(), 5);
    EXPECT_EQ(text->GetContentLines(), 9);
    // Scroll gives back the lines really moved. From the top, 100 is held to 9 - 5 = 4, and the
    // way back gives -4.
    EXPECT_EQ(text->Scroll(100), 4);
    EXPECT_EQ(text->GetFirstVisibleLine(), 4);
    EXPECT_EQ(text->Scroll(-100), -4);
    // The text is scrolled down first so that the next one can show that a new text starts at its
    // top again.
    text->Scroll(2);
    text->SetText("again");
    EXPECT_EQ(text->GetFirstVisibleLine(), 0);
    text->SetText("");
    EXPECT_EQ(text->GetRichText().GetLineCount(), 0u);
}

TEST_F(RichStaticTest, ANoScrollTextTakesItsTextsHeight)
{
    auto* text = Make<UIStaticTextMultilineNoScrollOptional>(62, 10);
    // Width 62 less twice the offset 2 leaves 58: nine characters a line.
    text->SetText("abcdefghijkl/nxy");
    EXPECT_EQ(Lines(text->GetRichText()), "abcdefghi|jkl|xy");
    // Three lines of 20, twice the offset 2, less the line height's 8 above the font.
    EXPECT_EQ(text->GetHeight(), 3 * 20 + 4 - 8);
    // The text height is that of the three lines alone, 3 * 20 = 60, while the control's own
    // height of 56 also counts the offset and the font.
    EXPECT_EQ(text->GetTextHeight(), 60);
    // Without wrapping the twelve letters stay on one line, although their 72 pixels are more than
    // the 58 there are.
    text->SetTextNoWrap("abcdefghijkl");
    EXPECT_EQ(Lines(text->GetRichText()), "abcdefghijkl");
    text->SetText("");
    EXPECT_EQ(text->GetRichText().GetLineCount(), 0u);
    // An empty text has no lines, but the control keeps the height of one: 20 + 4 - 8 = 16.
    EXPECT_EQ(text->GetHeight(), 16);
}

TEST_F(RichStaticTest, ASelfSizingTextPicksItsWidthAndKeepsItsSmallestHeight)
{
    struct Case
    {
        int chars;
        int minSize, maxSize;
        int width, height;
        size_t lines;
    };
    // The largest size limits the width and the smallest one the height. In the second case 200
    // less 4 leaves room for 32 letters a line, so 67 letters make three lines and 3 * 20 + 4 - 8
    // = 56. In the third the width stays at 16, below the smallest size of 40, and only the height
    // is raised.
    const Case cases[] = {
        {25, 10, 200, 154, 16, 1}, // 150 pixels + twice the offset
        {67, 10, 200, 200, 56, 3}, // 402 pixels: held to 200 and wrapped
        {2, 40, 200, 16, 40, 1},   // one short line: the smallest height
    };
    for (const Case& c : cases)
    {
        auto* text = Make<UIStaticTextMultilineOptionalDynamicSize>(50, 50);
        text->SetSizes(c.minSize, c.maxSize);
        text->SetText(std::string(size_t(c.chars), 'w').c_str());
        EXPECT_EQ(text->GetWidth(), c.width) << c.chars;
        EXPECT_EQ(text->GetHeight(), c.height) << c.chars;
        EXPECT_EQ(text->GetRichText().GetLineCount(), c.lines) << c.chars;
        frame->RemoveChild(text); // deletes it
    }
}

TEST_F(RichStaticTest, ATooltipTextShowsOnlyWhenSetAndLeavingClosesAnyTooltip)
{
    auto* text = Make<UIStaticTextToolTip>(50, 20);
    text->Move(10, 20);
    // The point is inside but no tooltip text is set yet, so nothing is shown. The next hover has
    // a text but lies at x 60, outside the width of 50, and shows nothing either.
    text->OnMouseHover(5, 5);
    EXPECT_EQ(ManagerCalls("ShowTooltip"), std::vector<std::string>{});
    text->SetToolTipText("tip");
    text->OnMouseHover(60, 5);
    EXPECT_EQ(ManagerCalls("ShowTooltip"), std::vector<std::string>{});
    text->OnMouseHover(5, 5);
    // The call carries the control's position, the text and the control's width, not the position
    // of the mouse.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), std::vector<std::string>{"10,20,tip,50"});
    // The tooltip window is opened here by the test itself and not by the control, which shows
    // that leaving the control closes it whoever opened it.
    UIManager::Get()->OpenWindow(UIID_TOOLTIP);
    ASSERT_TRUE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
    text->OnMouseLeave();
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
}

TEST_F(RichStaticTest, EachClassSavesWhatItLoadsAndLaysOutItsLayoutText)
{
    auto* one = FromXml<UIStaticTextOptional>(
        R"(<Object class="UIStaticTextOptional" name="a" x="1" y="2" width="80" height="20">)"
        R"(<UIStaticText text="x/ny" aligntype="1" textoffset="2 3" /></Object>)");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Lines(one->GetRichText()), "x|y");
    auto* tip = FromXml<UIStaticTextToolTip>(
        R"(<Object class="UIStaticTextToolTip" name="t" width="80" height="20"><UIStaticText text="z" /></Object>)");
    auto* multi = FromXml<UIStaticTextMultilineOptional>(
        R"(<Object class="UIStaticTextMultilineOptional" name="m" width="100" height="60">)"
        R"(<UIStaticTextMultiline lineheight="15" textoffset="3 3" text="p/nq" /></Object>)");
    auto* still = FromXml<UIStaticTextMultilineNoScrollOptional>(
        R"(<Object class="UIStaticTextMultilineNoScrollOptional" name="n" width="100" height="60">)"
        R"(<UIStaticTextMultilineNoScroll lineheight="15" text="r" aligntype="2" /></Object>)");
    // This class reads its text from the element of the no-scroll kind and only its two sizes from
    // an element of its own, so the layout needs both.
    auto* sized = FromXml<UIStaticTextMultilineOptionalDynamicSize>(
        R"(<Object class="UIStaticTextMultilineOptionalDynamicSize" name="d" width="100" height="60">)"
        R"(<UIStaticTextMultilineNoScroll text="s" /><UIStaticTextMultilineOptionalDynamicSize minSize="30" )"
        R"(maxSize="150" /></Object>)");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(Lines(multi->GetRichText()), "p|q");
    EXPECT_EQ(Lines(still->GetRichText()), "r");
    EXPECT_EQ(sized->GetMinSize(), 30);
    EXPECT_EQ(sized->GetMaxSize(), 150);
    for (UIWindow* w : std::vector<UIWindow*>{one, tip, multi, still, sized})
    {
        TiXmlElement first("Frame");
        w->SaveTreeXml(&first);
        TiXmlPrinter p1;
        first.FirstChildElement()->Accept(&p1);
        // The saved text is loaded as a plain window, so nothing but its class attribute decides
        // what is built. The class name is therefore compared before the two saved texts are.
        UIWindow* again = FromXml<UIWindow>(p1.CStr());
        ASSERT_NE(again, nullptr) << p1.CStr();
        EXPECT_STREQ(again->GetClassName(), w->GetClassName());
        TiXmlElement second("Frame");
        again->SaveTreeXml(&second);
        TiXmlPrinter p2;
        second.FirstChildElement()->Accept(&p2);
        EXPECT_EQ(std::string(p1.CStr()), std::string(p2.CStr()));
    }
}
