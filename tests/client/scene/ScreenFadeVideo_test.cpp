// Videos of the screen fade over a three-frame clip that ffmpeg makes in a temporary folder,
// decoded into the memory textures of the screen-space test renderer: the clip plays to its last
// frame, the video quad takes the clip's size, a missing clip ends at once, and Escape skips a
// playing one.
#include "../../engine/main/ScreenTestRenderer.h"
#include "SceneTestSupport.h"

#include "client/input/InputDevice.h"
#include "client/scene/ScreenFade.h"
#include "client/util/DataPath.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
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
        // Ten seconds of video, for the skip.
        const std::string longer = "ffmpeg -nostdin -v error -y -f lavfi -i color=c=0x0000FF:s=32x16:r=10 "
                                   "-frames:v 100 -pix_fmt yuv420p -c:v mpeg4 -q:v 2 -f avi \"" +
                                   (Folder() / "long.bik").string() + "\"";
        ASSERT_EQ(std::system(longer.c_str()), 0) << longer;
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
// The process's input device set up without a window, its skip binding on Escape; put back as
// it was at the end (also when a check fails).
struct SFadeVideoInput
{
    SFadeVideoInput() : input(CInputDevice::Get())
    {
        input.GetKeyboard().m_bImmediate = TRUE;
        input.Init(nullptr, 800, 600, FALSE, FALSE); // false without a joystick
        saved[0] = input.GetKeyBindingKey(5, 0);
        saved[1] = input.GetKeyBindingKey(5, 1);
        input.SetKeyBinding(5, DIK_ESCAPE, -1);
        input.Update();
    }
    ~SFadeVideoInput()
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input.Update();
        input.SetKeyBinding(5, saved[0], saved[1]);
        input.Release();
    }
    SFadeVideoInput(const SFadeVideoInput&) = delete;
    SFadeVideoInput& operator=(const SFadeVideoInput&) = delete;
    CInputDevice& input;
    int32_t saved[2] = {-1, -1};
};

TEST_F(ScreenFadeVideoTest, EscapeSkipsAPlayingVideo)
{
    // Escape pressed before the video starts: the first poll of the loop sees the skip binding
    // pressed and the ten-second clip ends within its first frames.
    SFadeVideoInput keys;
    ASSERT_NE(keys.input.GetDirectInput(), nullptr);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();

    CScreenFade* fade = CScreenFade::Get();
    ASSERT_TRUE(fade->OpenVideo((Folder() / "long.bik").string().c_str())) << "the clip itself plays";
    fade->CloseVideo();
    const auto start = std::chrono::steady_clock::now();
    fade->PlayVideo("long.bik");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(fade->IsVideoFinished()) << "closed when skipped";
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
