// The tolerance of the whole-screen comparison the play test uses: a pixel differs only past the
// channel threshold, alpha never counts, a picture of another size differs everywhere, and the
// allowed fraction is a bound that holds at its edge.
#include "support/ScreenReference.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
ScreenImage FlatScreen(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    ScreenImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}
} // namespace

TEST(ScreenReference, CountsPixelsPastTheThreshold)
{
    struct Case
    {
        const char* name;
        int changedPixels;
        int channel; // 0 red, 1 green, 2 blue, 3 alpha
        int delta;
        size_t expected;
    };
    const Case cases[] = {
        {"identical", 0, 0, 0, 0},    {"red at the threshold", 3, 0, 32, 0}, {"red past the threshold", 3, 0, 33, 3},
        {"blue below", 5, 2, -40, 5}, {"alpha only", 10, 3, -200, 0},
    };
    const ScreenImage reference = FlatScreen(8, 4, 100, 100, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScreenImage actual = reference;
        for (int p = 0; p < c.changedPixels; ++p)
            actual.rgba[p * 4 + c.channel] = static_cast<uint8_t>(actual.rgba[p * 4 + c.channel] + c.delta);
        EXPECT_EQ(CountDifferingPixels(actual, reference, 32), c.expected);
    }
    EXPECT_EQ(CountDifferingPixels(FlatScreen(8, 5, 100, 100, 100), reference, 32), 40u);
    EXPECT_EQ(CountDifferingPixels(FlatScreen(4, 4, 100, 100, 100), reference, 32), 32u);
}

TEST(ScreenReference, MatchesWithinTheAllowedFractionOfAReferenceFile)
{
    TempDir dir;
    const ScreenImage reference = FlatScreen(10, 10, 20, 40, 60);
    const std::string path = dir.File("ref.png");
    ASSERT_TRUE(SaveScreenImagePng(path, reference));
    ScreenImage loaded;
    ASSERT_TRUE(LoadScreenImage(path, loaded));
    EXPECT_EQ(loaded.rgba, reference.rgba);
    if (UpdatingScreenReferences())
        GTEST_SKIP() << "KESTRAVA_UPDATE_RENDER=1 writes references instead of comparing";

    ScreenTolerance tolerance;
    tolerance.fraction = 0.05; // 5 of 100 pixels
    for (int changed : {0, 5, 6})
    {
        SCOPED_TRACE(changed);
        ScreenImage actual = reference;
        for (int p = 0; p < changed; ++p)
            actual.rgba[p * 4 + 1] = 200;
        const std::string actualPath = dir.File("actual" + std::to_string(changed) + ".png");
        EXPECT_EQ(static_cast<bool>(MatchesScreenReference(actual, path, tolerance, actualPath)), changed <= 5);
        // Only a picture that failed is kept.
        EXPECT_EQ(std::filesystem::exists(actualPath), changed > 5);
    }
    EXPECT_FALSE(MatchesScreenReference(reference, dir.File("missing.png"), tolerance, dir.File("seen.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("seen.png")));
    EXPECT_FALSE(MatchesScreenReference(ScreenImage(), path, tolerance, dir.File("none.png")));
}

TEST(ScreenReference, HalvesAPictureByTheMeanOfFourPixels)
{
    ScreenImage image;
    image.width = 3;
    image.height = 3;
    for (int i = 0; i < 9; ++i)
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(10 * i), 0, 255, 255});
    const ScreenImage half = HalfScreenImage(image);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    // Pixels 0, 1, 3 and 4 of the top-left square: (0 + 10 + 30 + 40) / 4; the odd column and row
    // are dropped.
    EXPECT_EQ(half.rgba, (std::vector<uint8_t>{20, 0, 255, 255}));
    ScreenImage broken = image;
    broken.rgba.pop_back();
    EXPECT_EQ(HalfScreenImage(broken).width, 0);
}
