// The login mode's start videos in the running program: on a first run the logo and then the
// opening play, their frames decoded into the video texture and drawn, and each is skipped by
// Escape (the skip binding) while Space and Enter let it play on; the login window then appears
// long before the videos' own length has passed. The keys are SDL events, so they take the
// program's own input path; the driver watches from the program's clock, which the video player
// reads every round of its loop.
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "datagen/SampleVideos.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Window.h"
#include "platform/os/Time.h"
#include "support/SdlInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Long enough that only a skip ends them in the time the test allows: 8 s each.
constexpr unsigned int kIntroFrames = 80;
constexpr unsigned int kIntroRate = 10;
constexpr int32_t kIntroOtherKeyAt = 3; // Space (logo) or Enter (opening)
constexpr int32_t kIntroEscapeAt = 6;

struct SIntroVideo
{
    int32_t lastFrame = -1;
    int32_t otherKeyFrame = -1;
    int32_t escapeFrame = -1;
};

struct SIntroRun
{
    std::thread::id mainThread;
    std::chrono::steady_clock::time_point start;
    std::vector<SIntroVideo> videos;
    int32_t previousFrame = -1;
    bool escapeDown = false;
    bool otherDown = false;
    SDL_Scancode otherKey = SDL_SCANCODE_SPACE;
    double loginShownAfterMs = -1;
    bool loginShown = false;
    int loginFrames = 0;
};
SIntroRun* g_introRun = nullptr;

// Keys to press, handed from the clock to a thread of their own: the clock is read inside the
// window layer's own locked steps, where pushing an event would take that lock again.
struct SIntroKey
{
    bool down;
    SDL_Scancode scancode;
    SDL_Keycode sym;
};
std::mutex g_introKeysMutex;
std::vector<SIntroKey> g_introKeys;
std::atomic<bool> g_introKeysEnd{false};

void IntroPress(bool down, SDL_Scancode scancode, SDL_Keycode sym)
{
    std::lock_guard lock(g_introKeysMutex);
    g_introKeys.push_back({down, scancode, sym});
}

void IntroKeyPusher(HWND window)
{
    while (!g_introKeysEnd)
    {
        std::vector<SIntroKey> keys;
        {
            std::lock_guard lock(g_introKeysMutex);
            keys.swap(g_introKeys);
        }
        for (const SIntroKey& key : keys)
            SdlPushKeyEvent(window, key.down, key.scancode, key.sym, KMOD_NONE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Called on every read of the clock; on the main thread while a video plays it asks for the keys.
DWORD IntroClock()
{
    SIntroRun* run = g_introRun;
    const auto now = std::chrono::steady_clock::now();
    const DWORD ms =
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    if (!run || std::this_thread::get_id() != run->mainThread || !CScreenFade::Exists())
        return ms;
    const int32_t frame = CScreenFade::Get()->GetVideoFrame();
    if (frame < 0)
    {
        // Between the videos and after them nothing stays pressed.
        if (run->escapeDown)
            IntroPress(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        run->escapeDown = false;
        run->previousFrame = -1;
        return ms;
    }
    if (run->previousFrame < 0 || frame < run->previousFrame)
    {
        // One video may follow the last without a look at the clock between them.
        if (run->escapeDown)
            IntroPress(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        run->escapeDown = false;
        run->videos.emplace_back();
        run->otherKey = run->videos.size() == 1 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN;
    }
    run->previousFrame = frame;
    SIntroVideo& video = run->videos.back();
    video.lastFrame = frame;
    const SDL_Keycode otherSym = run->otherKey == SDL_SCANCODE_SPACE ? SDLK_SPACE : SDLK_RETURN;
    if (frame >= kIntroOtherKeyAt && video.otherKeyFrame < 0)
    {
        IntroPress(true, run->otherKey, otherSym);
        run->otherDown = true;
        video.otherKeyFrame = frame;
    }
    else if (run->otherDown && frame > video.otherKeyFrame)
    {
        IntroPress(false, run->otherKey, otherSym);
        run->otherDown = false;
    }
    if (frame >= kIntroEscapeAt && video.escapeFrame < 0)
    {
        IntroPress(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        run->escapeDown = true;
        video.escapeFrame = frame;
    }
    return ms;
}

void IntroFrame(CAppMode*)
{
    SIntroRun& run = *g_introRun;
    ++run.loginFrames;
    UIManager* ui = UIManager::Get();
    if (!run.loginShown && ui->IsWindowShowed(UIID_LOGIN))
    {
        run.loginShown = true;
        run.loginShownAfterMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - run.start).count();
    }
    if (run.loginShown || run.loginFrames > 600)
        CGameApp::Get()->Close();
}

TEST(IntroVideo, TheStartVideosPlayAndEscapeSkipsEachWhileSpaceAndEnterDoNot)
{
    TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    const std::filesystem::path sample = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data";
    std::filesystem::create_directories(dir.Path() / "data" / "ref");
    for (const char* archive : {"ui.ref", "uiscript.ref", "xmls.ref"})
        std::filesystem::create_symlink(sample / "ref" / archive, dir.Path() / "data" / "ref" / archive);
    // The logo and the opening, long ones; no options file, so this is a first run.
    for (const char* name : {"morvath_logo.bik", "opening_1240x1080.bik"})
    {
        datagen::SampleVideo video{name, 64, 48, kIntroFrames, kIntroRate};
        std::string error;
        std::filesystem::create_directories(dir.Path() / "data" / "bink");
        ASSERT_TRUE(datagen::WriteSampleVideo(video, (dir.Path() / "data" / "bink" / name).string(), error)) << error;
    }
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);

    SIntroRun run;
    run.mainThread = std::this_thread::get_id();
    g_introRun = &run;
    OsSetTimeSource(IntroClock);
    CAppMode::SetFrameHook(IntroFrame);
    OsSetModuleFileName((dir.Path() / "kestrava").string());
    int exitCode = -1;
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
        g_introKeysEnd = false;
        std::thread pusher(IntroKeyPusher, app.GetWindow().GetHWnd());
        run.start = std::chrono::steady_clock::now();
        exitCode = app.Run();
        g_introKeysEnd = true;
        pusher.join();
    }
    CAppMode::SetFrameHook(nullptr);
    OsSetTimeSource(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);
    unsetenv("XDG_CONFIG_HOME");
    g_introRun = nullptr;

    EXPECT_EQ(0, exitCode);
    ASSERT_EQ(2u, run.videos.size()) << "the logo and, on a first run, the opening";
    for (size_t i = 0; i < run.videos.size(); ++i)
    {
        SCOPED_TRACE(i == 0 ? "logo, Space" : "opening, Enter");
        const SIntroVideo& video = run.videos[i];
        // Frames came from the video; the other key did not end it, Escape did, within a frame or
        // two, long before its last frame.
        EXPECT_EQ(kIntroOtherKeyAt, video.otherKeyFrame);
        EXPECT_EQ(kIntroEscapeAt, video.escapeFrame);
        EXPECT_GE(video.lastFrame, kIntroEscapeAt);
        EXPECT_LE(video.lastFrame, kIntroEscapeAt + 2);
    }
    ASSERT_TRUE(run.loginShown);
    // Both videos would take 16 s.
    EXPECT_LT(run.loginShownAfterMs, 8000.0);
}
} // namespace
