/*
 * Checks how two multi-line text widgets break and wrap text, scroll, align their lines and come
 * back from a saved layout. The tests build a widget in code or from XML under the fixture's
 * frame, change it through setters or mouse handlers, and read the result from its line list, from
 * the strings Paint returns or from the log that TakeLog empties. The scrolling widget and its bar
 * have to agree on one position, so it is read and changed from both sides.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

class UIStaticTextMultilineTest : public UiWidgetFixture
{
protected:
    UIStaticTextMultiline* MakeScrolling(int w = 100, int h = 100)
    {
        auto* t = new UIStaticTextMultiline;
        t->SetName("m");
        t->Create(0, 0, w, h, frame);
        return t;
    }
    UIStaticTextMultilineNoScroll* MakeFixed(int w = 100, int h = 100)
    {
        auto* t = new UIStaticTextMultilineNoScroll;
        t->SetName("n");
        t->Create(0, 0, w, h, frame);
        return t;
    }
    static std::vector<std::string> Lines(const std::deque<std::string>& lines)
    {
        return std::vector<std::string>(lines.begin(), lines.end());
    }
};

TEST_F(UIStaticTextMultilineTest, TextsBreakAtCrLfAndSlashNAndWrapToTheTextWidth)
{
    // A 100-wide scrolling text with offset 2 wraps at 82 pixels: 13 single bytes (78) fit.
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // A break at the very end leaves an empty last line, and an empty text still gives one line.
    // In the wrapped case a 14th character would reach 84 pixels, past the 82 available, so 20
    // characters split into 13 and 7.
    const Case cases[] = {
        {"slash n", "one/ntwo", {"one", "two"}},
        {"crlf", "one\r\ntwo", {"one", "two"}},
        {"lone line feed", "one\ntwo", {"one\ntwo"}},
        {"ends in a break", "one\r\n", {"one", ""}},
        {"empty paragraph between", "a/n/nb", {"a", "", "b"}},
        {"empty text", "", {""}},
        {"wrapped", std::string(20, 'a'), {std::string(13, 'a'), std::string(7, 'a')}},
    };
    for (const Case& c : cases)
    {
        UIStaticTextMultiline* t = MakeScrolling();
        t->SetText("x"); // so that an empty text is a change
        t->SetText(c.text.c_str());
        EXPECT_EQ(Lines(t->GetLines()), c.lines) << c.name;
        frame->RemoveChild(t);
    }
    // The no-scroll text has no bar to leave room for: lines stay below 96 pixels.
    UIStaticTextMultilineNoScroll* n = MakeFixed();
    // Fifteen characters take 90 pixels. A sixteenth would reach exactly 96, which no longer
    // counts as fitting.
    n->SetText(std::string(20, 'a').c_str());
    EXPECT_EQ(Lines(n->GetLines()), (std::vector<std::string>{std::string(15, 'a'), std::string(5, 'a')}));
}

TEST_F(UIStaticTextMultilineTest, ScrollingStopsAtTheEndsAndAShorterTextStaysInView)
{
    UIStaticTextMultiline* t = MakeScrolling(100, 100); // 5 lines shown
    t->SetText("0/n1/n2/n3/n4/n5/n6/n7/n8/n9");
    EXPECT_EQ(t->GetScrollbar()->GetTotal(), 10);
    // Scroll returns the lines it really moved. Ten lines with five shown allow a first line of at
    // most 5, so a request for 20 gives 5 and the next call gives 0.
    EXPECT_EQ(t->Scroll(20), 5);
    EXPECT_EQ(t->GetFirstVisibleLine(), 5);
    EXPECT_EQ(t->Scroll(1), 0);
    // A wheel delta of -120 goes three lines towards the start, from 5 to 2, and 120 goes three
    // lines the other way.
    t->OnMouseWheel(0, 0, -120);
    EXPECT_EQ(t->GetFirstVisibleLine(), 2);
    t->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(t->GetFirstVisibleLine(), 5);
    EXPECT_EQ(Paint(t).front(), "m: fill FF555555");
    EXPECT_EQ(Paint(t)[1], "m: text 2,2 5");

    // A new text keeps the first line while it can, and is pulled back into view when shorter.
    t->SetText("a/nb/nc/nd/ne/nf/ng/nh/ni/nj/nk");
    EXPECT_EQ(t->GetFirstVisibleLine(), 5);
    // Seven lines allow a first line of at most 7 - 5 = 2. The bar has to be pulled back together
    // with the text.
    t->SetText("a/nb/nc/nd/ne/nf/ng");
    EXPECT_EQ(t->GetFirstVisibleLine(), 2);
    EXPECT_EQ(t->GetScrollbar()->GetPosition(), 2);
    t->SetText("short");
    EXPECT_EQ(t->GetFirstVisibleLine(), 0);
    EXPECT_EQ(Paint(t), (std::vector<std::string>{"m: fill FF555555", "m: text 2,2 short"}));

    // The bar's own position moves the lines.
    t->SetText("0/n1/n2/n3/n4/n5/n6/n7/n8/n9");
    t->GetScrollbar()->ScrollBy(3);
    EXPECT_EQ(t->GetFirstVisibleLine(), 3);
}

TEST_F(UIStaticTextMultilineTest, NoScrollLinesAreAlignedAndTheWheelGoesNowhere)
{
    struct Case
    {
        int align;
        const char* text;
        std::vector<std::string> paint;
    };
    // Lines are 20 apart. Types 0 and 2 centre the block of two lines vertically: (100 - 40) / 2 =
    // 30. Type 1 centres each line across, (100 - 24) / 2 = 38, but starts two lines at the top
    // offset of 2. Type 2 ends at the right edge without an offset: 100 - 24 = 76.
    const Case cases[] = {
        {0, "ab/ncd", {"n: text 2,30 ab", "n: text 2,50 cd"}},
        {1, "abcd", {"n: text 38,44 abcd"}},
        {1, "ab/ncd", {"n: text 44,2 ab", "n: text 44,22 cd"}},
        {2, "ab/ncdef", {"n: text 88,30 ab", "n: text 76,50 cdef"}},
    };
    for (const Case& c : cases)
    {
        UIStaticTextMultilineNoScroll* n = MakeFixed();
        n->SetAlignType(c.align);
        n->SetText(c.text);
        EXPECT_EQ(Paint(n), c.paint) << c.align << c.text;
        frame->RemoveChild(n);
    }
    auto* parent = AddControl(frame, "p", 0, 0, 200, 200);
    auto* n = new UIStaticTextMultilineNoScroll;
    n->Create(5, 6, 50, 50, parent);
    TakeLog();
    n->OnMouseWheel(0, 0, 120);
    n->OnLButtonDown(1, 1);
    // The wheel leaves no entry in the log, while the press reaches the parent in the parent's
    // coordinates: 5 + 1 = 6.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"p:LDown"}));
    EXPECT_EQ(parent->lastX, 6);
}

TEST_F(UIStaticTextMultilineTest, LayoutsKeepTheBarInsideTheElementAndReloadEverything)
{
    auto* t = FromXml<UIStaticTextMultiline>(
        R"(<Object class="UIStaticTextMultiline" name="m" x="0" y="0" width="120" height="60">
        <UIStaticTextMultiline lineheight="15" textoffset="4 3" text="first/nsecond" bgcolor="1 2 3">
          <Font fontheight="12" />
          <UIWallpaper wallpaperfilename="paper.bmp" x="0" y="0" tile="1" usecolorkey="1" colorkey="255 255 0 255" />
          <Object class="UIScrollbar" name="bar" x="104" y="0" width="16" height="60" />
        </UIStaticTextMultiline></Object>)");
    ASSERT_NE(t, nullptr);
    // A height of 60 holds four lines of 15; the text offset of 3 does not cost one.
    EXPECT_EQ(t->GetVisibleLineCount(), 4);
    EXPECT_EQ(t->GetScrollbar()->GetWidth(), 16);
    // The bar read from the layout has to be the only child, not a second one beside a bar the
    // widget made itself.
    EXPECT_EQ(t->GetChildren().size(), 1u);
    auto* n = FromXml<UIStaticTextMultilineNoScroll>(
        R"(<Object class="UIStaticTextMultilineNoScroll" name="n" x="0" y="0" width="120" height="60">
        <UIStaticTextMultilineNoScroll lineheight="0" textoffset="4 3" text="one" bgcolor="4 5 6" aligntype="2" />
        </Object>)");
    ASSERT_NE(n, nullptr);
    for (const auto& [first, second] : {SaveReload(t), SaveReload(n)})
    {
        EXPECT_EQ(first, second);
        EXPECT_NE(first.find("textoffset=\"4 3\""), std::string::npos);
    }
    const std::string saved = SaveReload(t).first;
    for (const char* piece : {"lineheight=\"15\"", "text=\"first/nsecond\"", "bgcolor=\"1 2 3\"", "fontheight=\"12\"",
                              "wallpaperfilename=\"paper.bmp\"", "name=\"bar\""})
        EXPECT_NE(saved.find(piece), std::string::npos) << piece;
    // The first and last match being the same means the bar is saved once. Two failed searches
    // would also compare equal, so the loop above has to find the name first.
    EXPECT_EQ(saved.find("name=\"bar\""), saved.rfind("name=\"bar\""));
    // A line height of 0 would divide by zero: it is raised to 1.
    EXPECT_NE(SaveReload(n).first.find("lineheight=\"1\""), std::string::npos);
    EXPECT_NE(SaveReload(n).first.find("aligntype=\"2\""), std::string::npos);
}
