// Videos of the screen fade over a three-frame clip that ffmpeg makes in a temporary folder,
// decoded into the memory textures of the screen-space test renderer: the clip plays to its last
// frame, the video quad takes the clip's size, and a missing clip ends at once.
#include "../../engine/main/ScreenTestRenderer.h"
#include "SceneTestSupport.h"

#include "client/scene/ScreenFade.h"
#include "client/util/DataPath.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
class ScreenFadeVideoTest : public SceneTest
{
protected:
    static std::filesystem::path Folder()
    {
        return std::filesystem::path(testing::TempDir()) / ("kestrava_fade_video_" + std::to_string(getpid()));
    }
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(Folder());
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i color=c=0x00FF00:s=32x16:r=10 "
                                    "-frames:v 3 -pix_fmt yuv420p -c:v mpeg4 -q:v 2 -f avi \"" +
                                    (Folder() / "clip.bik").string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        // The decoder paces frames by the real clock.
        OsSetTimeSource(nullptr);
        m_spRenderer = new ScreenTestRenderer;
        std::string bink;
        m_oldBink = CDataPath::GetBinkPath("", bink);
        CDataPath::SetBinkPath((Folder().string() + "/").c_str());
        CScreenFade::Create();
    }
    void TearDown() override
    {
        CScreenFade::Destroy();
        CDataPath::SetBinkPath(m_oldBink.c_str());
        m_spRenderer = nullptr;
        SceneTest::TearDown();
    }
    NiPointer<ScreenTestRenderer> m_spRenderer;
    std::string m_oldBink;
};

TEST_F(ScreenFadeVideoTest, ClipPlaysToItsLastFrame)
{
    CScreenFade* fade = CScreenFade::Get();
    ASSERT_TRUE(fade->OpenVideo((Folder() / "clip.bik").string().c_str()));
    EXPECT_FALSE(fade->IsVideoFinished());
    const auto start = std::chrono::steady_clock::now();
    while (!fade->IsVideoFinished() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        fade->AdvanceVideo(0.0f);
    EXPECT_TRUE(fade->IsVideoFinished());
    fade->CloseVideo();
    EXPECT_TRUE(fade->IsVideoFinished());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(ScreenFadeVideoTest, PlayVideoEndsByItselfOrAtOnce)
{
    CScreenFade* fade = CScreenFade::Get();
    const auto start = std::chrono::steady_clock::now();
    fade->PlayVideo("clip.bik");
    const auto played = std::chrono::steady_clock::now() - start;
    // Three frames at 10 a second: about 0.2 s, never the five-second bound.
    EXPECT_GE(played, std::chrono::milliseconds(150));
    EXPECT_LT(played, std::chrono::seconds(5));
    EXPECT_TRUE(fade->IsVideoFinished());

    const auto missing = std::chrono::steady_clock::now();
    fade->PlayVideo("missing.bik");
    EXPECT_LT(std::chrono::steady_clock::now() - missing, std::chrono::milliseconds(100));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
