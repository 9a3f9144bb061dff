/*
 * Checks the one-line label: cutting a wide text with dots, placing it by align type, redrawing
 * only on a change, passing the mouse to the parent and saving its layout. The label keeps the
 * full text and the shown text apart, and the tests compare both. Clicks of the label and messages
 * of its parent go into one log, so their order can be checked; TakeLog empties it between steps.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIStaticText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Replaces the two click handlers with ones that write to the shared window log, which shows
// whether a click came before or after the parent's messages.
class LoggedStaticText : public UIStaticText
{
public:
    int OnClick() override
    {
        UiWindowLog().push_back("OnClick");
        return 0;
    }
    int OnRClick() override
    {
        UiWindowLog().push_back("OnRClick");
        return 0;
    }
};
} // namespace

class UIStaticTextTest : public UiWidgetFixture
{
protected:
    // A null parent means the frame. The fixed place at 10,20 matters to the mouse test, where the
    // parent sees coordinates shifted by that much.
    LoggedStaticText* MakeText(int w, int offsetX = 0, UIWindow* parent = nullptr)
    {
        auto* t = new LoggedStaticText;
        t->Create(10, 20, w, 16, parent ? parent : frame);
        t->SetTextOffset(offsetX, 0);
        return t;
    }
};

TEST_F(UIStaticTextTest, WideTextsAreCutBeforeTheFirstCharacterThatNoLongerFits)
{
    // Single bytes are 6 wide, two-byte characters 12, "..." 9.
    const std::string han = "\xB0\xA1"; // one two-byte character
    struct Case
    {
        const char* name;
        int width;
        int offsetX;
        std::string text;
        std::string shown;
    };
    // A text is cut only when it is wider than the label: 16 x 6 = 96 still fits in 96. Otherwise
    // the dots are taken off first: 100 - 9 = 91 leaves 15 characters, and an offset of 5 on both
    // sides leaves 81, so 13. At least one character stays even when there is no room for it.
    const Case cases[] = {
        {"fits", 100, 0, std::string(16, 'a'), std::string(16, 'a')},
        {"fits exactly", 96, 0, std::string(16, 'a'), std::string(16, 'a')},
        {"20 of 6 in 100", 100, 0, std::string(20, 'a'), std::string(15, 'a') + "..."},
        {"offset kept free on both sides", 100, 5, std::string(20, 'a'), std::string(13, 'a') + "..."},
        // 7 x 6 = 42, then a two-byte character would reach 54 > 51: both bytes stay out.
        {"two bytes never split", 60, 0, std::string(7, 'a') + han + "bbbb", std::string(7, 'a') + "..."},
        {"narrower than the dots keeps one character", 4, 0, "abc", "a..."},
        {"narrow two-byte first character", 4, 0, han + han, han + "..."},
        {"offset wider than the label", 10, 20, "ab", "a..."},
        // A lead byte at the end has no trail byte: it is one character.
        {"lone lead byte", 10, 0, std::string("ab\xB0", 3), "a..."},
        {"empty", 0, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        LoggedStaticText* t = MakeText(c.width, c.offsetX);
        t->SetText(c.text.c_str());
        EXPECT_EQ(t->GetShownText(), c.shown) << c.name;
        EXPECT_EQ(t->GetText(), c.text) << c.name;
        frame->RemoveChild(t);
    }
}

TEST_F(UIStaticTextTest, TheSameTextAgainRedrawsNothingAndAFontChangeKeepsTheCut)
{
    LoggedStaticText* t = MakeText(100);
    t->SetText("hello");
    // The redraw clears the flag left by the first text; without it the check after the repeated
    // text would prove nothing.
    frame->Redraw();
    EXPECT_FALSE(t->IsNeedRedraw());
    t->SetText("hello");
    EXPECT_FALSE(t->IsNeedRedraw());
    t->SetText(std::string(20, 'a').c_str());
    EXPECT_TRUE(t->IsNeedRedraw());
    frame->Redraw();

    UIFont font;
    t->GetFont(font);
    t->SetFont(font);
    EXPECT_FALSE(frame->IsNeedRedraw());
    font.m_height = 30;
    t->SetFont(font);
    EXPECT_TRUE(frame->IsNeedRedraw());
    EXPECT_EQ(t->GetShownText(), std::string(15, 'a') + "...");
}

TEST_F(UIStaticTextTest, AlignTypesPlaceTheShownText)
{
    struct Case
    {
        int align;
        int offsetX;
        const char* paint;
    };
    // "abcd" is 24 wide in a label 100 wide; offset y 3.
    const Case cases[] = {
        {0, 4, "t: text 4,3 abcd"},
        {1, 4, "t: text 38,3 abcd"},
        {2, 4, "t: text 72,3 abcd"},
        {7, 4, "t: text 0,0 abcd"},
    };
    // Type 1 ignores the x offset: (100 - 24) / 2 = 38. Type 2 keeps it free on the right: 100 -
    // 24 - 4 = 72. A type outside 0 to 2 draws at 0,0 and drops both offsets.
    for (const Case& c : cases)
    {
        LoggedStaticText* t = MakeText(100);
        t->SetName("t");
        t->SetText("abcd");
        t->SetAlignType(c.align);
        t->SetTextOffset(c.offsetX, 3);
        EXPECT_EQ(Paint(t), (std::vector<std::string>{c.paint})) << c.align;
        frame->RemoveChild(t);
    }
}

TEST_F(UIStaticTextTest, MousePassesToTheParentAndTheTooltipShowsOnlyACutText)
{
    auto* row = AddControl(frame, "row", 0, 0, 300, 40);
    LoggedStaticText* t = MakeText(100, 0, row);
    t->SetText(std::string(20, 'a').c_str());
    TakeLog();
    t->OnLButtonDown(1, 2);
    // Message 49 carries the shown text's characters.
    const std::string pressed = "row:Msg49," + std::to_string(reinterpret_cast<intptr_t>(t->GetShownText().c_str()));
    // The click is raised by the press, after the parent has had its two messages. The message
    // number is the address of the shown text, so the text must not be set again before this
    // comparison.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{pressed, "row:LDown", "OnClick"}));
    EXPECT_EQ(row->lastX, 11);
    EXPECT_EQ(row->lastY, 22);
    t->OnMouseMove(0, 0);
    t->OnLButtonUp(0, 0);
    t->OnLButtonDblClk(0, 0);
    t->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"row:Move", "row:LUp", "row:LDbl", "row:Wheel"}));

    // Right click: press and release on the label; released outside, nothing.
    t->OnRButtonDown(1, 1);
    t->OnRButtonUp(1, 1);
    t->OnRButtonDown(1, 1);
    t->OnRButtonUp(200, 1);
    // Only the first release counts, as 200 lies outside the 100-wide label. The right button is
    // not passed to the row.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnRClick"}));

    UIManager::Get()->ClearCalls();
    t->OnMouseHover(1, 1);
    // The tooltip carries the whole text, not the cut one.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"10,4," + std::string(20, 'a') + ",100"}));
    t->OnMouseLeave();
    EXPECT_EQ(ManagerCalls("CloseWindow").size(), 1u);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"row:Leave"}));

    UIManager::Get()->ClearCalls();
    t->SetText("short");
    t->OnMouseHover(1, 1);
    t->OnMouseLeave();
    // A text shown in full opens no tooltip, and leaving the label then must not send a close
    // either.
    EXPECT_TRUE(ManagerCalls("ShowTooltip").empty());
    EXPECT_TRUE(ManagerCalls("CloseWindow").empty());
}

TEST_F(UIStaticTextTest, LayoutReadsTheFontFirstAndTheOffsetLastAndSavesEverything)
{
    // The cut of the layout's text uses the offset the label had before "textoffset".
    auto* t = FromXml<UIStaticText>(R"(<Object class="UIStaticText" name="s" x="1" y="2" width="100" height="16">
        <UIStaticText text="aaaaaaaaaaaaaaaaaaaa" aligntype="2" textoffset="10 3">
          <Font fontheight="13" fontcolor="9 8 7" />
          <UIWallpaper wallpaperfilename="bg.bmp" x="1" y="2" tile="0" usecolorkey="1" colorkey="255 1 2 3" />
        </UIStaticText></Object>)");
    ASSERT_NE(t, nullptr);
    // Fifteen characters show that the text was cut with an offset of 0. With the offset of 10
    // from the layout only 100 - 20 - 9 = 71 pixels would be left, which is 11 characters.
    EXPECT_EQ(t->GetShownText(), std::string(15, 'a') + "...");
    UIFont font;
    t->GetFont(font);
    EXPECT_EQ(font.m_height, 13);
    EXPECT_STREQ(t->GetBackground().GetFileName(), "bg.bmp");
    const auto [first, second] = SaveReload(t);
    EXPECT_EQ(first, second);
    for (const char* piece : {"text=\"aaaaaaaaaaaaaaaaaaaa\"", "aligntype=\"2\"", "textoffset=\"10 3\"",
                              "fontcolor=\"9 8 7\"", "wallpaperfilename=\"bg.bmp\"", "colorkey=\"255 1 2 3\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
}
