// The screen fade: opacity curves of fades in and out (a finished fade in draws nothing, a
// finished fade out keeps covering), the fade texel, the letterboxed video quad, the video
// table and a video that cannot be opened.
#include "SceneTestSupport.h"

#include "client/scene/ScreenFade.h"

#include <cmath>

namespace
{
class ScreenFadeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CScreenFade::Create();
    }
    void TearDown() override
    {
        CScreenFade::Destroy();
        SceneTest::TearDown();
    }
};

TEST_F(ScreenFadeTest, OpacityOverTheDuration)
{
    struct Row
    {
        bool fadeIn;
        float duration;
        float at; // seconds since Start
        float opacity;
        bool active;
        bool drawn;
    };
    const Row rows[] = {
        {true, 2.0f, 0.0f, 1.0f, true, true},   {true, 2.0f, 1.0f, 0.875f, true, true},
        {true, 2.0f, 2.0f, 0.0f, false, false}, // the frame that ends it draws nothing
        {true, 2.0f, 9.0f, 0.0f, false, false}, {false, 2.0f, 0.0f, 0.0f, true, true},
        {false, 2.0f, 1.0f, 0.75f, true, true}, {false, 2.0f, 2.0f, 1.0f, true, true},
        {false, 2.0f, 10.0f, 1.0f, true, true}, // keeps covering until the next Start
        {true, 0.0f, 0.0f, 0.0f, false, false}, // no duration: over at once
        {false, 0.0f, 0.0f, 1.0f, true, true},
    };
    CScreenFade* fade = CScreenFade::Get();
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << (r.fadeIn ? "in " : "out ") << r.duration << " at " << r.at);
        fade->Start(0.2f, 0.4f, 0.6f, r.fadeIn, r.duration);
        EXPECT_FLOAT_EQ(fade->GetAlpha(), r.fadeIn ? 1.0f : 0.0f);
        const uint32_t draws = fade->GetFadeDrawCount();
        fade->UpdateAndDraw(nullptr, r.at);
        EXPECT_NEAR(fade->GetAlpha(), r.opacity, 1e-6f);
        EXPECT_EQ(fade->IsActive(), r.active);
        EXPECT_EQ(fade->GetFadeDrawCount(), draws + (r.drawn ? 1u : 0u));
    }
    // A finished fade out is drawn in every later frame.
    fade->Start(0.0f, 0.0f, 0.0f, false, 0.5f);
    const uint32_t before = fade->GetFadeDrawCount();
    for (int i = 0; i < 5; ++i)
        fade->UpdateAndDraw(nullptr, 0.5f);
    EXPECT_EQ(fade->GetFadeDrawCount(), before + 5u);
    EXPECT_FLOAT_EQ(fade->GetAlpha(), 1.0f);
    // Idle: nothing advances or draws.
    fade->Start(0.0f, 0.0f, 0.0f, true, 0.5f);
    fade->UpdateAndDraw(nullptr, 1.0f);
    const uint32_t idle = fade->GetFadeDrawCount();
    fade->UpdateAndDraw(nullptr, 1.0f);
    EXPECT_EQ(fade->GetFadeDrawCount(), idle);
}

TEST_F(ScreenFadeTest, FadeTexel)
{
    struct Row
    {
        float r, g, b, a;
        uint32_t texel;
    };
    const Row rows[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu}, {0.999f, 0.0f, 0.0f, 1.0f, 0xFFFE0000u}, // cut toward zero
        {0.0f, 0.0f, 0.0f, 0.5f, 0x7F000000u}, {0.0f, 1.0f, 0.0f, 0.0f, 0x0000FF00u},
        {0.0f, 0.0f, 0.2f, 0.0f, 0x00000033u}, {2.0f, 0.0f, 0.0f, 0.0f, 0x00FE0000u}, // 510: its low 8 bits
        {NAN, 0.0f, 0.0f, 1e30f, 0x00000000u},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CScreenFade::ColorToTexel(r.r, r.g, r.b, r.a), r.texel) << r.r << " " << r.a;
}

TEST_F(ScreenFadeTest, VideoFitsTheScreenWithBands)
{
    struct Row
    {
        float sw, sh, vw, vh;
        float x, y, w, h;
    };
    const Row rows[] = {
        // 4:3 screen, wider than the video: full height, bands left and right.
        {1024, 768, 1240, 1080, (1024 - 768 * 1240.0f / 1080) / 2 / 1024, 0, 768 * 1240.0f / 1080 / 1024, 1},
        // A square screen, narrower than the video: full width, bands above and below.
        {800, 800, 1240, 1080, 0, (800 - 800 * 1080.0f / 1240) / 2 / 800, 1, 1080.0f / 1240},
        {1280, 720, 1280, 720, 0, 0, 1, 1},
        // No size: the whole screen.
        {0, 720, 1280, 720, 0, 0, 1, 1},
        {1280, 720, 0, 0, 0, 0, 1, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.sw << "x" << r.sh << " " << r.vw << "x" << r.vh);
        const CScreenFade::SVideoRect rect = CScreenFade::FitVideo(r.sw, r.sh, r.vw, r.vh);
        EXPECT_NEAR(rect.x, r.x, 1e-5f);
        EXPECT_NEAR(rect.y, r.y, 1e-5f);
        EXPECT_NEAR(rect.width, r.w, 1e-5f);
        EXPECT_NEAR(rect.height, r.h, 1e-5f);
    }
}

TEST_F(ScreenFadeTest, VideoTableAndMissingVideos)
{
    EXPECT_STREQ(CScreenFade::GetVideoFileName(0), "morvath_logo.bik");
    EXPECT_STREQ(CScreenFade::GetVideoFileName(5), "velloky_turga_1240x1080.bik");
    EXPECT_EQ(CScreenFade::GetVideoFileName(-1), nullptr);
    EXPECT_EQ(CScreenFade::GetVideoFileName(6), nullptr);

    CScreenFade* fade = CScreenFade::Get();
    EXPECT_NE(fade->GetVideoElement(), nullptr);
    // A file that is not there ends at once, without a report box.
    fade->PlayVideo("no_such_video.bik");
    fade->PlayVideo(nullptr);
    EXPECT_TRUE(fade->IsVideoFinished());
    EXPECT_FALSE(fade->OpenVideo("no_such_video.bik"));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(ScreenFadeTest, SecondCreateIsReported)
{
    CScreenFade* fade = CScreenFade::Get();
    CScreenFade::Create();
    EXPECT_EQ(CScreenFade::Get(), fade);
    const std::vector<std::string> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "0 == ms_screenFade");
}
} // namespace
