// The video decoder over short clips that ffmpeg makes in a temporary folder: frame count,
// size, pacing by the replaceable clock, looping, copying into a dynamic texture, and videos
// that cannot be opened.
#include "ScreenTestRenderer.h"

#include "engine/main/NiVideoDecoder_Bink.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// Plays short generated clips through the video decoder and checks its frames, state and texture
// output against a clock the tests set by hand. The suite's setup makes the clips once, and each
// case installs the clock and a test renderer, which it takes away again at the end. A case moves
// g_uiNow, calls Update and reads the frame number and the texels the renderer recorded. The last
// two tests stand outside that fixture and set up what they need themselves.
DWORD g_uiNow = 0;
// Time is in milliseconds and stands still until a test changes the variable, so pacing does not
// depend on the speed of the machine.
DWORD TestClock()
{
    return g_uiNow;
}

struct Clip
{
    const char* m_pcName;
    const char* m_pcFile;
    const char* m_pcCodec;
};

// One clip whose container states its frame count and one that does not (Matroska).
const Clip g_akClips[] = {
    {"avi", "clip.avi", "mpeg4 -q:v 2"},
    {"mkv", "clip.mkv", "ffv1"},
};

class VideoDecoder : public testing::TestWithParam<Clip>
{
protected:
    static std::filesystem::path Folder()
    {
        // One folder per process: CTest runs the cases of this suite side by side.
        return std::filesystem::path(testing::TempDir()) / ("kestrava_video_" + std::to_string(getpid())) / "Bink";
    }

    // Three red frames of 32 x 16 at 10 frames a second.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(Folder());
        for (const Clip& kClip : g_akClips)
        {
            std::string kCommand =
                std::string("ffmpeg -nostdin -v error -y -f lavfi -i color=c=0xFF0000:s=32x16:r=10 ") +
                "-frames:v 3 -pix_fmt yuv420p -c:v " + kClip.m_pcCodec + " \"" + (Folder() / kClip.m_pcFile).string() +
                "\"";
            // FFV1 is given full colour resolution instead. The 16 is the length of the replaced
            // text "-pix_fmt yuv420p".
            if (std::string(kClip.m_pcCodec) == "ffv1")
                kCommand.replace(kCommand.find("-pix_fmt yuv420p"), 16, "-pix_fmt yuv444p");
            // The clips need an ffmpeg program that the shell can find; without it the setup fails
            // here and shows the command.
            ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        }
    }

    static void TearDownTestSuite()
    {
        std::error_code kError;
        // The error code form does not throw, so a failed clean-up does not fail the suite.
        std::filesystem::remove_all(Folder().parent_path(), kError);
    }

    void SetUp() override
    {
        g_uiNow = 5000;
        OsSetTimeSource(TestClock);
        m_spRenderer = new ScreenTestRenderer;
    }
    void TearDown() override
    {
        // The clock source is global and must not stay on TestClock for tests that run later in
        // the same process.
        OsSetTimeSource(nullptr);
        m_spRenderer = nullptr;
    }

    // The clip's game path: backslashes and another case than on the disk.
    static std::string GamePath(const Clip& kClip)
    {
        // The folder on disk is called Bink. On a file system that minds case, the decoder has to
        // match the name without regard to case to open the clip.
        std::string kPath = (Folder().parent_path() / "BINK").string() + "\\" + kClip.m_pcFile;
        for (char& c : kPath)
            if (c == '/')
                c = '\\';
        return kPath;
    }

    NiPointer<ScreenTestRenderer> m_spRenderer;
};

TEST_P(VideoDecoder, FramesAreCountedSizedAndPacedByTheClock)
{
    for (bool bPreload : {false, true})
    {
        SCOPED_TRACE(bPreload ? "preloaded" : "streamed");
        // The streamed pass leaves the clock at 5230, so it is set back before the second decoder
        // is made.
        g_uiNow = 5000;
        NiPointer<NiVideoDecoder_Bink> spDecoder =
            NiVideoDecoder_Bink::Create(m_spRenderer, 1, 0, GamePath(GetParam()).c_str(), bPreload);
        ASSERT_EQ(spDecoder->GetLastError(), 0u) << spDecoder->GetLastErrorMessage();
        EXPECT_EQ(spDecoder->GetState(), static_cast<unsigned int>(NiVideoDecoder::STATE_OPENED));
        EXPECT_EQ(spDecoder->GetFrameCount(), 3u);
        EXPECT_FALSE(spDecoder->IsFinished());

        NiDynamicTexturePtr spTexture =
            NiDynamicCast(NiDynamicTexture, spDecoder->CreateTexture(NiTexture::ms_kDefaultPrefs));
        ASSERT_TRUE(spTexture);
        EXPECT_EQ(spTexture->GetWidth(), 32u);
        EXPECT_EQ(spTexture->GetHeight(), 16u);

        // Frame 1 is due at once, the next ones 100 ms apart.
        struct Step
        {
            DWORD m_uiTime;
            bool m_bConsumed;
            unsigned int m_uiFrame;
        };
        // The second update at 5000 and the one at 5099 come too early. The one at 5230 is 30 ms
        // late for the frame due at 5200 and still shows frame 3.
        const Step akSteps[] = {
            {5000, true, 1}, {5000, false, 1}, {5099, false, 1}, {5100, true, 2}, {5150, false, 2}, {5230, true, 3},
        };
        for (const Step& kStep : akSteps)
        {
            g_uiNow = kStep.m_uiTime;
            // Update returns true only when it moved on to a new frame. The pace comes from the
            // clock; the seconds passed in are what GetCurrentTime gives back, 5.23 at the end.
            EXPECT_EQ(spDecoder->Update(kStep.m_uiTime / 1000.0f, spTexture), kStep.m_bConsumed) << kStep.m_uiTime;
            EXPECT_EQ(spDecoder->GetCurrentFrame(), kStep.m_uiFrame) << kStep.m_uiTime;
        }
        EXPECT_EQ(spDecoder->GetState(), static_cast<unsigned int>(NiVideoDecoder::STATE_PLAYING));
        EXPECT_FLOAT_EQ(spDecoder->GetCurrentTime(), 5.23f);
        // The video counts as finished once its third frame is shown, while its state is still
        // playing.
        EXPECT_TRUE(spDecoder->IsFinished());

        // The texels are the red frame in B, G, R, A order.
        auto* pkData = static_cast<ScreenTestRenderer::TexelData*>(spTexture->GetRendererData());
        // Six updates lock the texture three times, once for each new frame.
        EXPECT_EQ(pkData->m_iLocks, 3);
        EXPECT_EQ(pkData->m_iUnlocks, 3);
        // The first texel, the end of the first row and the last texel, index 16 * 32 - 1 = 511,
        // would show a wrong row length or a short copy.
        for (size_t stPixel : {size_t(0), size_t(31), size_t(16 * 32 - 1)})
        {
            const uint8_t* puc = &pkData->m_kTexels[stPixel * 4];
            // The bounds leave room for the small colour errors of lossy coding and of the
            // conversion from YUV.
            EXPECT_LT(puc[0], 24) << stPixel;
            EXPECT_LT(puc[1], 24) << stPixel;
            EXPECT_GT(puc[2], 230) << stPixel;
            EXPECT_EQ(puc[3], 255) << stPixel;
        }
    }
}

TEST_P(VideoDecoder, LoopingVideoStartsAgainAndNeverFinishes)
{
    NiPointer<NiVideoDecoder_Bink> spDecoder =
        NiVideoDecoder_Bink::Create(m_spRenderer, 1, NiVideoDecoder::PLAY_LOOP, GamePath(GetParam()).c_str(), true);
    ASSERT_EQ(spDecoder->GetLastError(), 0u) << spDecoder->GetLastErrorMessage();
    NiDynamicTexturePtr spTexture =
        NiDynamicCast(NiDynamicTexture, spDecoder->CreateTexture(NiTexture::ms_kDefaultPrefs));
    ASSERT_TRUE(spTexture);
    auto* pkData = static_cast<ScreenTestRenderer::TexelData*>(spTexture->GetRendererData());
    // The frame number wraps at the frame count, so the third frame reads as 0 here, whereas
    // without looping it reads as 3.
    const unsigned int auiFrames[] = {1, 2, 0, 1, 2, 0, 1};
    for (unsigned int i = 0; i < 7; i++)
    {
        // Each step moves the clock by exactly one frame time, so each update has a frame due.
        g_uiNow = 5000 + 100 * i;
        ASSERT_TRUE(spDecoder->Update(0.1f * i, spTexture)) << i;
        EXPECT_EQ(spDecoder->GetCurrentFrame(), auiFrames[i]) << i;
        EXPECT_FALSE(spDecoder->IsFinished()) << i;
        // Every update after the restart still decodes a frame to copy.
        EXPECT_EQ(pkData->m_iLocks, static_cast<int>(i + 1)) << i;
    }
    // After the seventh update the current frame is 1, and the handle's own number stands one
    // ahead of it.
    EXPECT_EQ(spDecoder->GetHandle()->FrameNum, 2u);
}

TEST_P(VideoDecoder, UnlockableTextureSkipsTheCopyButCountsTheFrame)
{
    NiPointer<NiVideoDecoder_Bink> spDecoder =
        NiVideoDecoder_Bink::Create(m_spRenderer, 1, 0, GamePath(GetParam()).c_str(), false);
    NiDynamicTexturePtr spTexture =
        NiDynamicCast(NiDynamicTexture, spDecoder->CreateTexture(NiTexture::ms_kDefaultPrefs));
    ASSERT_TRUE(spTexture);
    // Cleared only after the texture exists, so creating it works and just the lock during Update
    // fails.
    m_spRenderer->m_bLockable = false;
    EXPECT_TRUE(spDecoder->Update(0.0f, spTexture));
    EXPECT_EQ(spDecoder->GetCurrentFrame(), 1u);
    auto* pkData = static_cast<ScreenTestRenderer::TexelData*>(spTexture->GetRendererData());
    EXPECT_EQ(pkData->m_iUnlocks, 0);
    // Byte 2 of the first texel is its red value, which would be above 230 if the frame had been
    // copied.
    EXPECT_EQ(pkData->m_kTexels[2], 0);
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const Clip& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoDecoder, testing::ValuesIn(g_akClips),
                         [](const testing::TestParamInfo<Clip>& kInfo) { return std::string(kInfo.param.m_pcName); });

TEST(VideoDecoderFailure, MissingOrUnreadableVideosAreReportedAndSkipped)
{
    g_uiNow = 0;
    OsSetTimeSource(TestClock);
    NiPointer<ScreenTestRenderer> spRenderer = new ScreenTestRenderer;
    const std::string kGarbage = testing::TempDir() + "not_a_video.bik";
    {
        FILE* pkFile = fopen(kGarbage.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr);
        fputs("BIKi this is not a video at all", pkFile);
        fclose(pkFile);
    }
    // In turn: a path with no file, an empty name, a null name, and a file that exists but holds
    // no video.
    const char* apcNames[] = {"data\\bink\\no_such_video.bik", "", nullptr, kGarbage.c_str()};
    for (const char* pcName : apcNames)
    {
        SCOPED_TRACE(pcName ? pcName : "(null)");
        NiPointer<NiVideoDecoder_Bink> spDecoder = NiVideoDecoder_Bink::Create(spRenderer, 1, 0, pcName, true);
        // Creation gives an object even when the video cannot be opened, so callers have to look
        // at GetLastError rather than test for null.
        ASSERT_TRUE(spDecoder);
        EXPECT_EQ(spDecoder->GetLastError(), static_cast<unsigned int>(NiVideoDecoder::ERROR_OPEN_FAILED));
        EXPECT_NE(spDecoder->GetLastErrorMessage()[0], '\0');
        EXPECT_EQ(spDecoder->GetHandle(), nullptr);
        EXPECT_EQ(spDecoder->GetState(), static_cast<unsigned int>(NiVideoDecoder::STATE_CREATED));
        EXPECT_EQ(spDecoder->CreateTexture(NiTexture::ms_kDefaultPrefs), nullptr);
        // A failed video counts as finished at once, so a caller that waits for its end goes on.
        EXPECT_TRUE(spDecoder->IsFinished());
        EXPECT_FALSE(spDecoder->Update(1.0f, nullptr));
    }
    OsSetTimeSource(nullptr);
}

TEST(DynamicTexture, SizesOtherThanPowersOfTwoNeedTheRendererCapability)
{
    // This has to run before the renderer below is made, as creation depends on one being present.
    EXPECT_EQ(NiDynamicTexture::Create(16, 16), nullptr); // no renderer
    NiPointer<ScreenTestRenderer> spRenderer = new ScreenTestRenderer;
    struct Case
    {
        unsigned int m_uiWidth, m_uiHeight, m_uiFlags;
        bool m_bMade;
    };
    // Without flags both sides must be powers of two but need not be equal. Zero is refused, and
    // either the flag 4 or the flag 8 is enough to allow 24.
    const Case akCases[] = {
        {16, 32, 0, true}, {24, 16, 0, false}, {0, 16, 0, false}, {24, 16, 4, true}, {24, 10, 8, true},
    };
    for (const Case& k : akCases)
    {
        // The flags are changed on the same renderer between cases, so creation has to ask for
        // them each time.
        spRenderer->m_uiFlags = k.m_uiFlags;
        NiDynamicTexturePtr sp = NiDynamicTexture::Create(k.m_uiWidth, k.m_uiHeight);
        EXPECT_EQ(sp != nullptr, k.m_bMade) << k.m_uiWidth << "x" << k.m_uiHeight << " flags " << k.m_uiFlags;
        if (sp)
        {
            EXPECT_EQ(sp->GetWidth(), k.m_uiWidth);
            EXPECT_EQ(sp->GetHeight(), k.m_uiHeight);
        }
    }
}
} // namespace
