// The sample videos: every clip opens through the video layer with its size and frame count,
// and each decoded frame shows the sweeping bar where the writer drew it; the last frame is
// the one that ends the play, and the video starts over after it.
#include "datagen/SampleVideos.h"
#include "platform/video/Bink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// The colour distance a lossy frame may keep from what was drawn.
bool NearColour(const uint8_t* bgra, unsigned int rgb)
{
    const int channels[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                             static_cast<int>(rgb >> 16)};
    for (int c = 0; c < 3; c++)
        if (std::abs(static_cast<int>(bgra[c]) - channels[c]) > 40)
            return false;
    return true;
}

TEST(SampleVideos, EveryClipPlaysItsFramesAndEnds)
{
    TempDir dir;
    std::string error;
    ASSERT_EQ(datagen::WriteSampleVideos(dir.Path().string(), error), static_cast<int>(datagen::SampleVideos().size()))
        << error;
    for (const datagen::SampleVideo& video : datagen::SampleVideos())
    {
        SCOPED_TRACE(video.file);
        HBINK bink = BinkOpen(dir.File("bink/" + video.file).c_str(), 0);
        ASSERT_NE(bink, nullptr) << BinkGetError();
        EXPECT_EQ(bink->Width, video.width);
        EXPECT_EQ(bink->Height, video.height);
        EXPECT_EQ(bink->Frames, video.frames);
        EXPECT_EQ(bink->FrameRate / bink->FrameRateDiv, video.rate);
        std::vector<uint8_t> surface(video.width * video.height * 4);
        const unsigned int row = video.height / 2;
        for (unsigned int frame = 0; frame < video.frames; frame++)
        {
            EXPECT_EQ(bink->FrameNum, frame + 1);
            ASSERT_EQ(BinkDoFrame(bink), 0) << "frame " << frame;
            ASSERT_EQ(BinkCopyToBuffer(bink, surface.data(), static_cast<int32_t>(video.width * 4), video.height, 0, 0,
                                       BINKSURFACE32 | BINKCOPYALL),
                      0);
            // Sample the bar's middle and a column far from it.
            for (unsigned int x : {0u, video.width / 2, video.width - 1})
            {
                const unsigned int expected = datagen::SampleVideoColour(frame, video.frames, x, video.width);
                const unsigned int left = datagen::SampleVideoColour(frame, video.frames, x ? x - 1 : x, video.width);
                const unsigned int right =
                    datagen::SampleVideoColour(frame, video.frames, x + 1 < video.width ? x + 1 : x, video.width);
                if (left != expected || right != expected)
                    continue; // an edge of the bar blurs
                EXPECT_TRUE(NearColour(&surface[(row * video.width + x) * 4], expected))
                    << "frame " << frame << " column " << x;
            }
            BinkNextFrame(bink);
        }
        EXPECT_EQ(bink->FrameNum, 1u) << "after the last frame the video starts again";
        BinkClose(bink);
    }
}
} // namespace
