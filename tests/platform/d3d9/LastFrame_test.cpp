// The crash reporter's screen capture: the newest picture a device published is written as a
// BMP the size it was taken at, rows bottom first; before any picture nothing is written.
#include "platform/d3d9/LastFrame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
uint32_t LastFrameLe32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

void PublishLastFrame(int width, int height, uint8_t shade)
{
    uint8_t* pixels = LastFrameBuffer();
    for (int i = 0; i < width * height; ++i)
    {
        pixels[i * 4 + 0] = shade;
        pixels[i * 4 + 1] = static_cast<uint8_t>(i);
        pixels[i * 4 + 2] = static_cast<uint8_t>(i >> 8);
        pixels[i * 4 + 3] = 255;
    }
    LastFramePublish(width, height);
}
} // namespace

TEST(LastFrame, TheNewestPublishedPictureIsWrittenAsABmpOfItsSize)
{
    TempDir dir;
    const std::string path = dir.File("capture.bmp");
    PublishLastFrame(320, 240, 10);
    PublishLastFrame(160, 120, 77); // the newer one wins; the first one's slot is written next
    ASSERT_TRUE(LastFrameWrite(path.c_str(), true));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 160u * 120u * 4u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(LastFrameLe32(bytes, 18), 160u);
    EXPECT_EQ(LastFrameLe32(bytes, 22), 120u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[54]), 77);
    EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 4 * 300 + 1]), 300 & 0xFF);
    EXPECT_FALSE(LastFrameWrite((dir.Path() / "no" / "folder.bmp").c_str(), true)) << "a file that cannot be made";
}

TEST(LastFrame, AnotherPictureIsDueOnlyAfterItsPeriod)
{
    const uint32_t start = 5000000;
    LastFrameDue(start); // whatever came before, a picture is taken now
    EXPECT_FALSE(LastFrameDue(start + 100));
    EXPECT_FALSE(LastFrameDue(start + 1999));
    EXPECT_TRUE(LastFrameDue(start + 2000));
}
