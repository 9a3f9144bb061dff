// The chat history: the view's distance from the newest line as text arrives, the 500-line
// cap, other players' long text, the scroll bar and the layout, on fixed advances.
#include "client/ui/UIChatHistory.h"

#include "UiGameWindowsTestSupport.h"

#include "client/ui/UITagText.h"
#include "client/ui/core/UIScrollbar.h"

#include <gtest/gtest.h>

namespace
{
TextSize ChatHistoryFixedAdvance(const char*, int numBytes, const UIFont& font)
{
    return TextSize{6 * numBytes, font.m_height};
}

class UIChatHistoryTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        FlexibleUIString::SetMeasurer(&ChatHistoryFixedAdvance);
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        FlexibleUIString::SetMeasurer(nullptr);
        UiWidgetFixture::TearDown();
    }
    // A history of 300 x (20 * visible) at (10, 10) in the frame: 282 pixels of text a line.
    UIChatHistory* History(int visible)
    {
        auto* history = new UIChatHistory;
        history->Create(10, 10, 300, 20 * visible, frame);
        return history;
    }
};
} // namespace

TEST_F(UIChatHistoryTest, TheViewKeepsItsDistanceFromTheNewestLine)
{
    struct Case
    {
        const char* name;
        int visible;
        int before;  // one-line texts appended first
        int scroll;  // then scrolled by
        int lines;   // lines of the text appended last (wrapped at 280 pixels: 46 characters)
        int topLine; // after it
        int lineCount;
    };
    const Case cases[] = {
        {"fits: stays at the top", 5, 2, 0, 1, 0, 3},
        {"three shown of five", 3, 4, 0, 1, 2, 5},
        {"scrolled back ten", 3, 30, -10, 2, 19, 32},
        {"full store: content moves under the view", 3, 500, -10, 1, 487, 500},
        {"full store at the newest line", 3, 500, 0, 2, 497, 500},
    };
    for (const Case& c : cases)
    {
        UIChatHistory* history = History(c.visible);
        for (int i = 0; i < c.before; ++i)
            history->SetText(("line " + std::to_string(i)).c_str());
        history->ScrollBy(c.scroll);
        history->SetText(std::string(size_t(47 * (c.lines - 1) + 1), 'x').c_str());
        EXPECT_EQ(history->GetTopLine(), c.topLine) << c.name;
        EXPECT_EQ(history->GetLineCount(), c.lineCount) << c.name;
        if (c.lineCount > c.visible)
        {
            EXPECT_EQ(history->GetLineCount() - history->GetTopLine() - c.visible, -c.scroll) << c.name;
        }
        frame->RemoveChild(history);
    }
}

TEST_F(UIChatHistoryTest, TheOldestLinesGoFirstAndTheirLinksWithThem)
{
    UIChatHistory* history = History(3);
    history->SetText("{{item:501}} first");
    size_t tags = 0;
    for (UIWindow* child : history->GetChildren())
        tags += dynamic_cast<UITagText*>(child) ? 1 : 0;
    EXPECT_EQ(tags, 1u);
    for (int i = 0; i < UIChatHistory::kMaxLines; ++i)
        history->SetText(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(history->GetLineCount(), UIChatHistory::kMaxLines);
    EXPECT_EQ(history->GetLines().GetLines().front().pieces.at(0).text, "line 0");
    tags = 0;
    for (UIWindow* child : history->GetChildren())
        tags += dynamic_cast<UITagText*>(child) ? 1 : 0;
    EXPECT_EQ(tags, 0u);
    // A null text adds nothing; a wheel step at the oldest line changes nothing.
    history->SetText(nullptr);
    EXPECT_EQ(history->GetLineCount(), UIChatHistory::kMaxLines);
    history->ScrollBy(-1000);
    EXPECT_EQ(history->ScrollBy(-3), 0);
    history->OnMouseWheel(0, 0, 0);
    EXPECT_EQ(history->GetTopLine(), 0);
}

TEST_F(UIChatHistoryTest, AnotherPlayersLongTextIsCutWholeCharactersBeforeLayout)
{
    UIChatHistory* history = History(3);
    // 1023 single bytes then a double-byte character: the character would pass the limit.
    std::string text(1023, 'a');
    text += "\xB0\xA1";
    text += std::string(5000, 'b');
    history->SetText(text.c_str());
    size_t bytes = 0;
    for (const SFlexLine& line : history->GetLines().GetLines())
        for (const SFlexPiece& piece : line.pieces)
            bytes += piece.text.size();
    EXPECT_EQ(bytes, 1023u);
}

TEST_F(UIChatHistoryTest, ALayoutWithoutAScrollBarGetsOneAndTheLayoutReadsBack)
{
    auto* history = FromXml<UIChatHistory>(
        R"(<Object class="UIChatHistory" name="chatAll" x="0" y="0" width="200" height="100">)"
        R"(<UIChatHistory lineheight="0" visibleheight="60" textoffset="3 4" bgcolor="1 2 3" /></Object>)");
    ASSERT_NE(history, nullptr);
    ASSERT_NE(history->GetScrollbar(), nullptr);
    EXPECT_EQ(history->GetScrollbar()->GetX(), 200 - 14);
    EXPECT_EQ(history->GetScrollbar()->GetWidth(), 14);
    EXPECT_EQ(history->GetTextWidth(), 200 - 14 - 6);
    // A line height of 0 is raised to 1.
    EXPECT_EQ(history->GetVisibleLineCount(), 60);
    EXPECT_EQ(history->GetBgColor().ToARGB(), 0xFF010203u);
    const auto texts = SaveReload(history);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_NE(texts.first.find("visibleheight=\"60\""), std::string::npos) << texts.first;
    // A press on the text reaches the parent at the same point.
    UiWindowLog().clear();
    history->OnLButtonDown(5, 6);
    ASSERT_FALSE(UiWindowLog().empty());
    EXPECT_EQ(UiWindowLog().front(), "frame:LDown");
    EXPECT_EQ(frame->lastX, 5);
    EXPECT_EQ(frame->lastY, 6);
}
