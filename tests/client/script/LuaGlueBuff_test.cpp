// The buff bar's time left across the clock's wrap, the combo counter's digits and the item
// information window's name.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueBuff.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticTextMultilineOptional.h"

#include <climits>

namespace
{
TEST(LuaGlueBuff, TimeLeftIsASignedDifferenceAcrossTheClocksWrap)
{
    // Each expected value is start + duration - now in milliseconds, read as signed 32 bits and
    // divided by 1000. For the row that wraps while running, 0xFFFFF000 + 0x2000 wraps to 0x1000,
    // and less 0x800 that leaves 2048 ms, so 2.048 s.
    struct Case
    {
        uint32_t start;
        // A duration of -1 marks a buff without an end: the expected result is the fixed
        // 4294967296.0 (2 to the 32nd), not the -1.001 that the plain difference would give.
        int32_t duration;
        uint32_t now;
        double seconds;
    };
    const Case cases[] = {
        {1000, 5000, 2000, 4.0},
        {1000, -1, 2000, 4294967296.0},
        {1000, 500, 2000, -0.5},             // ended
        {0xFFFFF000u, 0x2000, 0x800, 2.048}, // running while the clock wrapped
        {0xFFFFFF00u, 0x10, 0x100, -0.496},  // ended before the wrap
        {0x10, 1000, 0xFFFFFFF0u, 1.032},    // a clock read just before the start's wrap
    };
    for (const Case& c : cases)
    {
        SBuffState buff;
        buff.startTick = c.start;
        buff.duration = c.duration;
        EXPECT_DOUBLE_EQ(LuaGlueBuffSecondsLeft(buff, c.now), c.seconds) << c.start << " " << c.duration;
    }
}

// Supplies four icons named by decimal position, "0" being the units.
class LuaGlueComboTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        std::string layout = "<UIXmlFrame name='combo' x='0' y='0' width='200' height='60'>";
        // x falls by 40 per position (150, 110, 70, 30), so the units stand rightmost and the
        // number reads normally.
        for (int i = 0; i < 4; ++i)
            layout += "<Object class='UIIcon' name='" + std::to_string(i) + "' x='" + std::to_string(150 - i * 40) +
                      "' y='0' width='40' height='60'/>";
        return layout + "</UIXmlFrame>";
    }
    // The lookup is used unchecked, so i must be 0 to 3, the names Layout creates.
    std::string Icon(int i)
    {
        return dynamic_cast<UIIcon*>(frame->FindControl("UIIcon", std::to_string(i).c_str()))
            ->GetIconImage()
            .GetFileName();
    }
};

TEST_F(LuaGlueComboTest, DigitsFromTheUnitsUp)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetComboCount(305);
    Run("UpdateComboNumber(Frame)");
    EXPECT_EQ(Icon(0), "UIComboCount\\combo_number_5.dds");
    EXPECT_EQ(Icon(1), "UIComboCount\\combo_number_0.dds");
    EXPECT_EQ(Icon(2), "UIComboCount\\combo_number_3.dds");
    // A count of three digits leaves the fourth icon without a picture: no leading zero is drawn.
    EXPECT_EQ(Icon(3), "");
    // Higher positions keep their pictures.
    info->SetComboCount(7);
    Run("UpdateComboNumber(Frame)");
    EXPECT_EQ(Icon(0), "UIComboCount\\combo_number_7.dds");
    EXPECT_EQ(Icon(2), "UIComboCount\\combo_number_3.dds");
    // Four icons: the last four digits of a larger count.
    info->SetComboCount(123456);
    Run("UpdateComboNumber(Frame)");
    EXPECT_EQ(Icon(3), "UIComboCount\\combo_number_3.dds");
    EXPECT_EQ(Icon(0), "UIComboCount\\combo_number_6.dds");
    // Below three the counter closes and nothing changes.
    info->SetComboCount(2);
    Run("UpdateComboNumber(Frame)");
    // The 6 is left from 123456; a redraw for the count of 2 would have put a 2 here.
    EXPECT_EQ(Icon(0), "UIComboCount\\combo_number_6.dds");
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace

namespace
{
class LuaGlueItemInfoTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        return "<UIXmlFrame name='itemInfo' x='0' y='0' width='200' height='100'>"
               "<Object class='UIStaticTextMultilineOptional' name='itemName' x='0' y='0' width='200' height='40'/>"
               "</UIXmlFrame>";
    }
};

TEST_F(LuaGlueItemInfoTest, TheNameOfAKnownItemTypeOnly)
{
    struct Case
    {
        int32_t typeId;
        const char* name; // what "itemName" shows after the call
    };
    // The order of the rows matters, as all share one control. The types 0, -1 and INT_MAX are
    // unknown and must leave the "potion" written by 901; 902 then shows that a known type still
    // replaces the text.
    const Case cases[] = {
        {111, "sword"}, {901, "potion"}, {0, "potion"}, {-1, "potion"}, {INT_MAX, "potion"}, {902, "elixir"},
    };
    auto* itemName =
        dynamic_cast<UIStaticTextMultilineOptional*>(frame->FindControl("UIStaticTextMultilineOptional", "itemName"));
    ASSERT_NE(itemName, nullptr);
    for (const Case& c : cases)
    {
        CGameInfo::Get()->SetItemInfoTypeId(c.typeId);
        Run("InitItemInfo(Frame)");
        EXPECT_STREQ(itemName->GetText(), c.name) << c.typeId;
    }
    // The control is optional.
    LoadFrame("");
    // A known type is set so that the missing control, not an unknown type, is what this call
    // meets.
    CGameInfo::Get()->SetItemInfoTypeId(111);
    EXPECT_TRUE(Run("InitItemInfo(Frame)").empty());
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
