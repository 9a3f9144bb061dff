// The click board's picture: numbered pictures from the layout, the record it keeps, and the
// pictures written back so the layout reads back the same.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIClickBoardControl.h"

#include <string>

class UIClickBoardControlTest : public UiWidgetFixture
{};

TEST_F(UIClickBoardControlTest, NumberedPicturesAndTheBoardRecord)
{
    // The B element has no imageName and takes no number, so c.dds becomes picture 1 and not 2.
    auto* board = FromXml<UIClickBoardControl>(
        "<Object class=\"UIClickBoardControl\" name=\"clickboard\" width=\"64\" height=\"64\">"
        "<UIClickBoardControl><A imageName=\"a.dds\"/><B/><C imageName=\"c.dds\"/></UIClickBoardControl></Object>");
    ASSERT_TRUE(board);
    EXPECT_STREQ(board->GetClassName(), "UIClickBoardControl");
    ASSERT_EQ(board->GetImages().size(), 2u);
    EXPECT_EQ(board->GetImages().at(0), "a.dds");
    EXPECT_EQ(board->GetImages().at(1), "c.dds");
    struct SCase
    {
        int n;
        bool missing;
        const char* shown;
    };
    // The cases share one board, so their order counts: 5 comes after 1 and -1 after 0. A number
    // outside the list returns true, and the picture shown is the same as in the case before.
    for (const SCase& c :
         {SCase{1, false, "c.dds"}, SCase{5, true, "c.dds"}, SCase{0, false, "a.dds"}, SCase{-1, true, "a.dds"}})
    {
        EXPECT_EQ(board->ShowImage(c.n), c.missing) << c.n;
        EXPECT_STREQ(board->GetWallpaper().GetFileName(), c.shown) << c.n;
    }
    SClickBoardInfo info;
    info.imageIndex = 1;
    info.texts[1] = "board text";
    info.values[0] = 1;
    // The board still shows a.dds from the last case, so the change to c.dds comes from the
    // record's imageIndex.
    board->SetBoard(&info);
    EXPECT_STREQ(board->GetWallpaper().GetFileName(), "c.dds");
    EXPECT_EQ(board->GetBoard().texts[1], "board text");
    // A null record is ignored: the value set before is still there.
    board->SetBoard(nullptr);
    EXPECT_EQ(board->GetBoard().values[0], 1);
    board->SetObjectId(7, 8);
    board->SetSecondPair(9, 10);
    int a = 0, b = 0;
    board->GetObjectId(a, b);
    // Packing the pair into one number also catches swapped values: 7 * 100 + 8 = 708.
    EXPECT_EQ(a * 100 + b, 708);
    board->GetSecondPair(a, b);
    EXPECT_EQ(a * 100 + b, 910);
    // Updates both the kept record and the picture.
    board->SetImageIndex(0);
    EXPECT_EQ(board->GetBoard().imageIndex, 0);
    EXPECT_STREQ(board->GetWallpaper().GetFileName(), "a.dds");

    auto [first, second] = SaveReload(board);
    EXPECT_EQ(first, second);
    auto* again = FromXml<UIClickBoardControl>(first.c_str());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetImages(), board->GetImages());
}
