// The wallpaper toggles: which picture each mode draws, the nine pieces of either set, the mode
// set twice, pieces outside 0..8, and the layout elements of both read back.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIWallpaperTiledToggle.h"
#include "client/ui/UIWallpaperToggle.h"

// Gives both toggle controls a first and a second picture or set, switches the mode and compares
// the paint calls, the redraw flag and the saved layout. Picture writes real image files, because
// a control draws only what it can load and places pieces by their size. Names without a file
// stand for pictures that fail to load.
class UIWallpaperToggleTest : public UiGameControlsFixture
{
protected:
    // A picture of w x h below the interface folder, so that it loads and has a size.
    std::string Picture(const std::string& name, int w, int h)
    {
        // The sides are widened before they are multiplied, so the pixel count is computed as
        // size_t.
        WriteTga("data/ui/" + name + ".tga", w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF102030));
        return name + ".tga";
    }
};

TEST_F(UIWallpaperToggleTest, ModeAndLoadablePicturesPickWhatIsDrawn)
{
    const std::string first = Picture("toggle_first", 4, 4);
    const std::string second = Picture("toggle_second", 4, 4);
    struct Case
    {
        bool mode;
        const char* base;
        const char* other;
        // The paint calls expected in order; an empty list means that nothing at all is painted.
        std::vector<std::string> painted;
    };
    const std::string f = "tiled " + first;
    const std::string s = "tiled " + second;
    // The second picture is drawn only when the mode is on and it loads; otherwise the first takes
    // its place. The reverse does not hold: with the mode off and the first missing, only a clear
    // fill is painted, even though the second would load. With the mode on and both missing there
    // is not even the fill.
    const Case cases[] = {
        {false, first.c_str(), second.c_str(), {f}}, {true, first.c_str(), second.c_str(), {s}},
        {true, first.c_str(), "missing.tga", {f}},   {false, "missing.tga", second.c_str(), {"fill 00000000"}},
        {true, "missing.tga", "missing.tga", {}},
    };
    for (const Case& c : cases)
    {
        auto* toggle = new UIWallpaperToggle;
        toggle->SetOwnSurface(true);
        toggle->Create(0, 0, 20, 20, host);
        toggle->SetWallpaper(false, c.base, 0, 0, true);
        toggle->SetWallpaper(true, c.other, 0, 0, true);
        toggle->SetWallpaperMode(c.mode);
        EXPECT_EQ(Paint(toggle), c.painted) << c.mode << " " << c.base << " " << c.other;
        host->RemoveChild(toggle);
    }
}

TEST_F(UIWallpaperToggleTest, SettingTheSameModeInvalidatesNothing)
{
    auto* toggle = new UIWallpaperToggle;
    toggle->Create(0, 0, 20, 20, host);
    auto* tiled = new UIWallpaperTiledToggle;
    tiled->Create(0, 30, 20, 20, host);
    // The parent's redraw flag must be down first, or the checks below could not tell who raised
    // it. A new toggle starts with the mode off, so setting false is no change.
    host->Redraw();
    ASSERT_FALSE(host->IsNeedRedraw());
    toggle->SetWallpaperMode(false);
    tiled->SetWallpaperMode(false);
    EXPECT_FALSE(host->IsNeedRedraw());
    toggle->SetWallpaperMode(true);
    EXPECT_TRUE(host->IsNeedRedraw()) << "a change redraws the parent";
    EXPECT_TRUE(toggle->GetWallpaperMode());
    // Takes the flag down again so that the tiled control's change is seen on its own.
    host->Redraw();
    tiled->SetWallpaperMode(true);
    EXPECT_TRUE(host->IsNeedRedraw());
}

TEST_F(UIWallpaperToggleTest, TiledSetsDrawTheirPiecesAndAnEmptySecondSetNothing)
{
    auto* tiled = new UIWallpaperTiledToggle;
    tiled->Create(0, 0, 40, 30, host);
    for (int piece = 0; piece < 9; ++piece)
        tiled->SetWallpaper(false, Picture("first" + std::to_string(piece), 4, 5).c_str(), piece, 0, 0, false);
    // Pieces 9 and -1 fall outside 0..8 and must be ignored. The empty paint after the switch to
    // the second set confirms that neither was stored.
    tiled->SetWallpaper(true, "x.tga", 9, 0, 0, false);
    tiled->SetWallpaper(true, "x.tga", -1, 0, 0, false);
    painter.sizes.clear();
    const std::vector<std::string> firstSet = Paint(tiled);
    // Pieces count row by row from the upper left. Each row draws its two corners before the tiled
    // middle, so piece 2 comes before piece 1. With pieces of 4 x 5 in a window of 40 x 30, the
    // right column starts at 40 - 4 = 36 and the bottom row at 30 - 5 = 25.
    ASSERT_EQ(firstSet.size(), 9u);
    EXPECT_EQ(firstSet[0], "image first0.tga 0,0");
    EXPECT_EQ(firstSet[1], "image first2.tga 36,0");
    EXPECT_EQ(firstSet[2], "tiled first1.tga");
    EXPECT_EQ(firstSet[3], "image first6.tga 0,25");
    EXPECT_EQ(firstSet[4], "image first8.tga 36,25");
    tiled->SetWallpaperMode(true);
    EXPECT_TRUE(Paint(tiled).empty());
    // Only the top row in the second set: the bottom and middle rows are left out.
    tiled->SetWallpaper(true, Picture("second0", 4, 5).c_str(), 0, 0, 0, false);
    tiled->SetWallpaper(true, Picture("second1", 4, 5).c_str(), 1, 0, 0, false);
    tiled->SetWallpaper(true, Picture("second2", 4, 5).c_str(), 2, 0, 0, false);
    EXPECT_EQ(Paint(tiled),
              (std::vector<std::string>{"image second0.tga 0,0", "image second2.tga 36,0", "tiled second1.tga"}));
}

TEST_F(UIWallpaperToggleTest, LayoutElementsOfBothReadBack)
{
    // The first picture sits in the UIWallpaper element and the second in the element named after
    // the class. Different file names and places show if the two are swapped.
    auto* toggle = FromXml<UIWallpaperToggle>(
        "<Object class=\"UIWallpaperToggle\" name=\"t\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
        "<UIWallpaper><UIWallpaper wallpaperfilename=\"a.tga\" x=\"1\" y=\"2\" tile=\"0\"/></UIWallpaper>"
        "<UIWallpaperToggle><UIWallpaper wallpaperfilename=\"b.tga\" x=\"3\" y=\"4\" tile=\"1\"/>"
        "</UIWallpaperToggle></Object>");
    ASSERT_NE(toggle, nullptr);
    EXPECT_STREQ(toggle->GetClassName(), "UIWallpaperToggle");
    EXPECT_STREQ(toggle->GetWallpaper().GetFileName(), "a.tga");
    EXPECT_STREQ(toggle->GetSecondWallpaper().GetFileName(), "b.tga");
    EXPECT_EQ(toggle->GetSecondWallpaper().m_y, 4);
    const auto [first, second] = SaveReload(toggle);
    EXPECT_EQ(first, second);

    std::string pieces;
    // The elements carry no piece number: their order gives it, so the ninth element becomes piece
    // 8.
    for (int i = 0; i < 9; ++i)
        pieces += "<UIWallpaper wallpaperfilename=\"p" + std::to_string(i) + ".tga\"/>";
    auto* tiled = FromXml<UIWallpaperTiledToggle>(
        ("<Object class=\"UIWallpaperTiledToggle\" name=\"n\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
         "<UIWallpaperTiled/><UIWallpaperTiledToggle>" +
         pieces + "</UIWallpaperTiledToggle></Object>")
            .c_str());
    ASSERT_NE(tiled, nullptr);
    EXPECT_STREQ(tiled->GetSecondPiece(8).GetFileName(), "p8.tga");
    const auto [tiledFirst, tiledSecond] = SaveReload(tiled);
    EXPECT_NE(tiledFirst.find("p4.tga"), std::string::npos);
    EXPECT_EQ(tiledFirst, tiledSecond);
}
