// The picture controls: one wallpaper placed or stretched, the nine-piece frame, input handed
// on to the parent, and their layout elements read back.
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"

#include <memory>

class UIWallpaperTest : public UiWidgetPixelFixture
{};

TEST_F(UIWallpaperTest, PlacedOnceOrStretchedToTheCorner)
{
    const std::string red = Solid("red", 8, 8, 0xFFFF0000);
    auto* wallpaper = new UIWallpaper;
    wallpaper->Create(10, 10, 50, 40, frame);
    EXPECT_STREQ(wallpaper->GetClassName(), "UIWallpaper");
    struct Case
    {
        bool tile;
        int x, y;
        uint32_t expected;
    };
    // Placed at (4, 6), the 8 x 8 picture covers x 4 to 11 and y 6 to 13, so (11, 13) is its last
    // pixel and (12, 14) is outside. Stretched, it runs from the same point to (49, 39), the last
    // pixel of the 50 x 40 control, while (3, 5) stays unpainted.
    const Case cases[] = {
        {false, 4, 6, 0xFFFF0000}, {false, 11, 13, 0xFFFF0000}, {false, 3, 6, 0}, {false, 12, 14, 0},
        {true, 4, 6, 0xFFFF0000},  {true, 49, 39, 0xFFFF0000},  {true, 3, 5, 0},
    };
    for (const Case& c : cases)
    {
        // The same control takes a new setting for each case, so a stretched picture must also
        // replace the placed one before it.
        wallpaper->SetWallpaper(red.c_str(), 4, 6, c.tile);
        Paint();
        EXPECT_EQ(Pixel(wallpaper, c.x, c.y), c.expected) << c.tile << " " << c.x << "," << c.y;
    }
}

TEST_F(UIWallpaperTest, NinePiecesFrameTheControl)
{
    auto* tiled = new UIWallpaperTiled;
    tiled->Create(0, 0, 200, 100, frame);
    Paint();
    EXPECT_EQ(Pixel(tiled, 100, 50), 0xFFFF7777u); // no piece 0: the pink fill
    // The colours differ in their lowest byte, so a single pixel tells which piece painted it.
    const uint32_t colours[9] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005,
                                 0xFF000006, 0xFF000007, 0xFF000008, 0xFF000009};
    for (int i = 0; i < 9; ++i)
    {
        // Edges take their widths (left, right) and heights (top, bottom) from their own size.
        tiled->SetWallpaper(i, Solid("piece" + std::to_string(i), 16, 16, colours[i]).c_str(), 0, 0, false);
    }
    // Valid pieces are 0 to 8. Index 9 must change none of them, which the pixel checks below
    // confirm.
    tiled->SetWallpaper(9, "ignored.tga", 0, 0, false);
    Paint();
    struct Case
    {
        int x, y, piece;
    };
    // Each piece is probed at its first and last pixel. With 16 pixel borders in a 200 x 100
    // control, the columns are 0 to 15, 16 to 183 and 184 to 199, and the rows 0 to 15, 16 to 83
    // and 84 to 99.
    const Case cases[] = {
        {0, 0, 0},  {15, 15, 0}, {16, 0, 1},  {183, 15, 1}, {184, 0, 2},  {199, 15, 2},
        {0, 16, 3}, {15, 83, 3}, {16, 16, 4}, {183, 83, 4}, {184, 16, 5}, {199, 83, 5},
        {0, 84, 6}, {15, 99, 6}, {16, 84, 7}, {183, 99, 7}, {184, 84, 8}, {199, 99, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(tiled, c.x, c.y), colours[c.piece]) << c.x << "," << c.y;
}

TEST_F(UIWallpaperTest, InputGoesOnToTheParent)
{
    TestUIControl* list = AddControl(frame, "list", 10, 10, 100, 100);
    auto* wallpaper = new UIWallpaper;
    wallpaper->Create(5, 5, 20, 20, list);
    auto* tiled = new UIWallpaperTiled;
    tiled->Create(30, 40, 20, 20, list);
    TakeLog();
    wallpaper->OnLButtonDown(1, 2);
    // The parent gets the point in its own coordinates: the picture's position (5, 5) plus (1, 2)
    // gives (6, 7). The nine-piece control at (30, 40) turns the same press into (31, 42).
    EXPECT_EQ(list->lastX, 6);
    EXPECT_EQ(list->lastY, 7);
    tiled->OnLButtonDown(1, 2);
    EXPECT_EQ(list->lastX, 31);
    EXPECT_EQ(list->lastY, 42);
    wallpaper->OnRButtonDown(0, 0);
    tiled->OnRButtonDown(0, 0); // goes nowhere
    wallpaper->OnMouseWheel(0, 0, 120);
    tiled->OnMouseLeave();
    // Six events were sent but five arrive: the single "list:RDown" comes from the wallpaper, as
    // the nine-piece control drops the right button.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"list:LDown", "list:LDown", "list:RDown", "list:Wheel", "list:Leave"}));
    // Clicks from below stop at a picture.
    EXPECT_EQ(wallpaper->SendUIMessage(nullptr, UIMSG_CLICKED, 1, 0), 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UIWallpaperTest, LayoutElementsReadBack)
{
    auto* wallpaper = new UIWallpaper;
    wallpaper->Create(0, 0, 10, 10, frame);
    // The colour key is switched off but still has a value, which must survive saving and loading
    // too.
    wallpaper->GetWallpaper().Set("a/b.tga", 3, 4, false, false, 0x80102030);
    auto* tiled = new UIWallpaperTiled;
    tiled->Create(0, 0, 10, 10, frame);
    // Every piece gets its own file name and position, and the tile flag alternates, so pieces
    // swapped on loading would show up. Piece 5, for example, has y = 6.
    for (int i = 0; i < 9; ++i)
        tiled->GetPiece(i).Set(("p" + std::to_string(i) + ".tga").c_str(), i, i + 1, i % 2 == 0, true, 0xFFFF00FF);

    TiXmlElement saved = Parsed(Saved(wallpaper));
    auto* again = new UIWallpaper;
    again->Create(0, 0, 10, 10, frame);
    again->LoadClassXml(&saved);
    EXPECT_STREQ(again->GetWallpaper().GetFileName(), "a/b.tga");
    EXPECT_EQ(again->GetWallpaper().m_x, 3);
    EXPECT_EQ(again->GetWallpaper().m_y, 4);
    EXPECT_FALSE(again->GetWallpaper().m_tile);
    EXPECT_FALSE(again->GetWallpaper().m_useColorKey);
    EXPECT_EQ(again->GetWallpaper().m_colorKey, 0x80102030u);
    // Comparing the two saved texts also covers attributes that have no check of their own above.
    EXPECT_EQ(Saved(again), Saved(wallpaper));

    TiXmlElement savedTiled = Parsed(Saved(tiled));
    auto* tiledAgain = new UIWallpaperTiled;
    tiledAgain->Create(0, 0, 10, 10, frame);
    tiledAgain->LoadClassXml(&savedTiled);
    EXPECT_STREQ(tiledAgain->GetPiece(8).GetFileName(), "p8.tga");
    EXPECT_EQ(tiledAgain->GetPiece(5).m_y, 6);
    EXPECT_EQ(Saved(tiledAgain), Saved(tiled));

    for (const char* name : {"UIWallpaper", "UIWallpaperTiled"})
    {
        // The factory goes from class name to type id to a new control. With no parent given to
        // Create, the unique_ptr is what deletes it.
        std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId(name)));
        ASSERT_NE(made, nullptr) << name;
        made->Create(0, 0, 1, 1, nullptr);
        EXPECT_STREQ(made->GetClassName(), name);
    }
}
