// A click board asks for its entry through the input dialog only while it has not been entered.
#include "LuaGlueTestHarness.h"

#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIClickBoardControl.h"

#include <string>

namespace
{
class LuaGlueClickBoardEnterTest : public LuaGlueTest
{
protected:
    // The control's name matters: the test looks the board up as "clickboard", and a frame without
    // it takes the silent path checked at the end.
    std::string Layout() const override
    {
        return "<UIXmlFrame name='board' x='0' y='0' width='200' height='100'>"
               "<Object class='UIClickBoardControl' name='clickboard' x='0' y='0' width='120' height='60'>"
               "<UIClickBoardControl/></Object></UIXmlFrame>";
    }
};

TEST_F(LuaGlueClickBoardEnterTest, TheEntryIsAskedUntilTheBoardWasEntered)
{
    // Looked up once and used for every row, so the test stops here if it is missing.
    auto* board = LuaGlueFindControl<UIClickBoardControl>(frame, "UIClickBoardControl", "clickboard");
    ASSERT_NE(board, nullptr);
    struct Case
    {
        int32_t entryFlag;
        bool asked;
    };
    // Only 0 asks. Both 1 and -1 count as entered, so the sign plays no part.
    const Case cases[] = {{0, true}, {1, false}, {-1, false}};
    for (const Case& c : cases)
    {
        SClickBoardInfo info;
        // The first value is the entry flag. The record lives until the end of the pass, so the
        // pointer given to the board stays valid during the script call.
        info.values[0] = c.entryFlag;
        board->SetBoard(&info);
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Run("ClickBoardEnter(Frame)").empty()) << c.entryFlag;
        EXPECT_EQ(UiCalled("OpenWindow", UIID_INPUT_DIALOGBOX), c.asked) << c.entryFlag;
    }
    // A frame without the board asks nothing.
    LoadFrame("");
    // Clears the calls of the last row, so that only the call on the empty frame is judged.
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Run("ClickBoardEnter(Frame)").empty());
    EXPECT_FALSE(UiCalled("OpenWindow", UIID_INPUT_DIALOGBOX));
}
} // namespace
