// The gain or loss message of the last inventory change: its text, sound and chat line, and the
// box it is laid out in.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueBuff.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIManager.h"

#include <climits>
#include <string>
#include <vector>

namespace
{
// Stands in for real font measuring: 6 pixels a byte and 12 high whatever the font, so the
// expected widths can be worked out by hand. It counts bytes, which for the ASCII messages here is
// the same as characters.
TextSize ItemAddFixedAdvance(const char*, int numBytes, const UIFont&)
{
    return TextSize{6 * numBytes, 12};
}

TEST(LuaGlueItemAdd, TheBoxFitsTheTextWithinTheBalloonsLimits)
{
    struct Case
    {
        // The margins count on both sides, maxWidth caps the width, and edge sets the smallest
        // box: 2 * edge wide and (edge / 2) * 3 high. The smallest width is applied after the cap,
        // so it can exceed maxWidth.
        int textWidth, textHeight, marginX, marginY, edge, maxWidth;
        int width, height;
    };
    const Case cases[] = {
        {100, 24, 2, 2, 0, 400, 104, 28},  // the text and its margins
        {100, 24, 2, 2, 8, 80, 80, 28},    // never wider than the box
        {10, 5, 2, 2, 8, 400, 16, 12},     // at least two edges wide, one and a half high
        {10, 5, 2, 2, 9, 400, 18, 12},     // (9 / 2) * 3: the half edge is an integer
        {10, 5, 2, 2, 9, 4, 18, 12},       // the smallest width wins over the box's width
        {0, 0, 0, 0, 0, 0, 0, 0},          // an empty message
        {300, 40, 5, 3, 10, 200, 200, 46}, // wrapped: the box's width, the text's height
    };
    for (const Case& c : cases)
    {
        // Starts at -1, which no case expects, so an output left unwritten fails even in the
        // all-zero case.
        int width = -1;
        int height = -1;
        LuaGlueItemAddSize(c.textWidth, c.textHeight, c.marginX, c.marginY, c.edge, c.maxWidth, width, height);
        EXPECT_EQ(width, c.width) << c.textWidth << " " << c.edge << " " << c.maxWidth;
        EXPECT_EQ(height, c.height) << c.textHeight << " " << c.edge;
    }
}

class LuaGlueItemAddTest : public LuaGlueTest
{
protected:
    void SetUp() override
    {
        // The measurer is a static hook. It is set before the harness's SetUp so that any text
        // laid out there is already measured by the stub.
        FlexibleUIString::SetMeasurer(&ItemAddFixedAdvance);
        LuaGlueTest::SetUp();
        m_info = CGameInfo::Get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the harness goes down while the stub is still in place, and only
        // then is the hook reset, so the stub does not reach later tests in the same process.
        LuaGlueTest::TearDown();
        FlexibleUIString::SetMeasurer(nullptr);
    }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // 88 and 89 take an item's name and then its count; 90 and 91 are for money and take the
        // amount alone.
        return {{88, "got %s x%d"}, {89, "lost %s x%d"}, {90, "got %d gold"}, {91, "lost %d gold"}};
    }
    std::string Layout() const override
    {
        return "<UIXmlFrame name='itemAdd' x='10' y='70' width='300' height='80'>"
               "<Object class='UITalkBalloon' name='wall' x='0' y='0' width='300' height='80'/>"
               "<Object class='UIStaticTextMultilineNoScrollOptional' name='error' x='16' y='6' width='400' "
               "height='20'><UIStaticText/></Object>"
               "</UIXmlFrame>";
    }
    template <class T>
    T* Control(const char* cls, const char* name)
    {
        // Null when the control is missing or is not a T. The callers use the result unchecked, so
        // the loaded layout must hold the control.
        return dynamic_cast<T*>(frame->FindControl(cls, name));
    }
    // The chat lines of kind 2 and the sounds played since the last call.
    std::vector<std::string> ChatLines(std::vector<int>& sounds)
    {
        std::vector<std::string> lines;
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
        {
            if (c.call == "AddChatMessage" && c.a == 2)
                lines.push_back(c.text);
            // Sounds are appended to what the vector already holds, so a caller passes an empty
            // one to judge a single message.
            if (c.call == "PlaySound")
                sounds.push_back(c.a);
        }
        // Emptying the log is what keeps these records out of the next call's result.
        UIManager::Get()->ClearCalls();
        return lines;
    }

    CGameInfo* m_info = nullptr;
};

TEST_F(LuaGlueItemAddTest, GainsAndLossesOfItemsAndMoney)
{
    struct Case
    {
        int32_t serial; // 0 money
        int32_t before, after;
        const char* text;
        int sound;
    };
    // An unchanged count takes the loss branch for both kinds: 5 to 5 gives "lost sword x0" with
    // sound 23, and 100 to 100 gives "lost 0 gold" with sound 33.
    const Case cases[] = {
        {1, 5, 9, "got sword x4", 22},   {1, 5, 2, "lost sword x3", 23},    // the count lost, without its sign
        {1, 5, 5, "lost sword x0", 23},  {0, 100, 85, "lost -15 gold", 33}, // money keeps the sign
        {0, 85, 100, "got 15 gold", 32}, {0, 100, 100, "lost 0 gold", 33},
    };
    for (const Case& c : cases)
    {
        // Takes away the sword of the previous case, so that the one added next starts from
        // c.before.
        m_info->RemoveInventoryItem(1);
        m_info->AddInventoryItem(111, c.before, 100, 100, c.serial, 0, 1, SItemOptionBlock());
        // This is the change the message reports: from 5 to 9 it announces 4, not the new total.
        m_info->SetInventoryItemCount(c.serial, c.after);
        UIManager::Get()->ClearCalls();
        Run("InitItemAddMessage(Frame)");
        std::vector<int> sounds;
        EXPECT_EQ(ChatLines(sounds), std::vector<std::string>{c.text}) << c.serial << " " << c.after;
        EXPECT_EQ(sounds, std::vector<int>{c.sound}) << c.text;
        auto* error = Control<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineNoScrollOptional", "error");
        EXPECT_STREQ(error->GetText(), c.text);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueItemAddTest, TheWindowIsSizedToTheMessageAndCentredAt532)
{
    m_info->AddInventoryItem(0, 100, 0, 0, 0, 0, 1, SItemOptionBlock());
    m_info->SetInventoryItemCount(0, 85);
    struct Case
    {
        int errorWidth;
        int width; // of the text box
    };
    // "lost -15 gold" is 22 bytes: 132 pixels, and margins of 2.
    const Case cases[] = {{400, 82}, {60, 60}};
    // The message has 13 bytes, so 13 * 6 = 78 pixels and 2 of margin on each side make 82, which
    // fits in 400. A limit of 60 is narrower than that, so the box stays at 60 and the text wraps.
    for (const Case& c : cases)
    {
        auto* error = Control<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineNoScrollOptional", "error");
        auto* wall = Control<UITalkBalloon>("UITalkBalloon", "wall");
        // A run writes the fitted width back into the box, and the box's width is also the limit.
        // It is therefore set anew for each case; otherwise the second would start from 82.
        error->SetRect(16, 6, c.errorWidth, 20);
        Run("InitItemAddMessage(Frame)");
        const int height = error->GetTextHeight() + 4;
        // Rules out a text that was never laid out: with a height of 0 the comparisons below would
        // still agree with each other.
        EXPECT_GT(error->GetTextHeight(), 0);
        EXPECT_EQ(error->GetWidth(), c.width) << c.errorWidth;
        EXPECT_EQ(error->GetHeight(), height);
        EXPECT_EQ(error->GetX(), 16);
        EXPECT_EQ(error->GetY(), 6);
        EXPECT_EQ(wall->GetWidth(), c.width + 40);
        EXPECT_EQ(wall->GetHeight(), height + 12);
        // The window is centred on x = 532 by the text box's width, not by its own: 532 - 41 = 491
        // for a box of 82, and 502 for one of 60. Its y stays as the layout gave it.
        EXPECT_EQ(frame->GetX(), 532 - c.width / 2);
        EXPECT_EQ(frame->GetY(), 70);
        EXPECT_EQ(frame->GetWidth(), c.width + 40);
        EXPECT_EQ(frame->GetHeight(), height + 12);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueItemAddTest, AMissingControlAssertsFalseAndChangesNothing)
{
    // The first layout lacks the text box and the second the balloon, so each control is missed
    // once while the other is there.
    for (const char* layout : {"<UIXmlFrame name='a' x='5' y='5' width='50' height='50'>"
                               "<Object class='UITalkBalloon' name='wall' x='0' y='0' width='50' height='50'/>"
                               "</UIXmlFrame>",
                               "<UIXmlFrame name='a' x='5' y='5' width='50' height='50'>"
                               "<Object class='UIStaticTextMultilineNoScrollOptional' name='error' x='0' y='0' "
                               "width='50' height='50'><UIStaticText/></Object></UIXmlFrame>"})
    {
        LoadFrame(layout);
        UIManager::Get()->ClearCalls();
        Run("InitItemAddMessage(Frame)");
        // The report reads "false" in both cases, so it does not tell which control was missing.
        // The checks after it show that the function gave up before it wrote a chat line or moved
        // the window.
        EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"}) << layout;
        std::vector<int> sounds;
        EXPECT_TRUE(ChatLines(sounds).empty());
        EXPECT_EQ(frame->GetX(), 5);
        EXPECT_EQ(frame->GetWidth(), 50);
    }
}
} // namespace
