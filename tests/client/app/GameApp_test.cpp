// The application's life: command-line refusal, data folders, the mode loop with its mode
// changes and fades, and the orderly close.
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/app/LoginMode.h"
#include "client/game/GameInfo.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/LoginWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/FileSystem.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// CP949 bytes of "Kestrava.exe를 실행해주세요." and "알림".
const char kRunLauncherCp949[] = "Kestrava.exe\xB8\xA6 \xBD\xC7\xC7\xE0\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.";
const char kNoticeCp949[] = "\xBE\xCB\xB8\xB2";

// The type starts at 0xFFFF because MB_OK is 0: a zero start would let the check for MB_OK pass
// although no box was ever asked for.
struct BoxSeen
{
    std::string text;
    std::string caption;
    UINT type = 0xFFFF;
    int count = 0;
};
BoxSeen g_box;

// The strings are copied here because the test reads them after the call that passed them has
// returned. IDOK answers as a user pressing the button would, so the caller goes on without
// waiting.
int RecordBox(const char* text, const char* caption, UINT type)
{
    g_box.text = text;
    g_box.caption = caption;
    g_box.type = type;
    ++g_box.count;
    return IDOK;
}

TEST(GameApp, WithoutArgumentsTheUserIsSentToTheLauncher)
{
    // The record is global and outlives a test, so a repeated run would otherwise count the
    // earlier box as well.
    g_box = {};
    OsSetMessageBoxHook(RecordBox);
    CGameApp app;
    EXPECT_FALSE(app.Create(nullptr, SW_SHOWDEFAULT, u""));
    // With the hook gone the second refusal takes the ordinary headless route, which is what the
    // capture of standard error needs.
    OsSetMessageBoxHook(nullptr);
    EXPECT_EQ(g_box.count, 1);
    EXPECT_EQ(g_box.text, kRunLauncherCp949);
    EXPECT_EQ(g_box.caption, kNoticeCp949);
    EXPECT_EQ(g_box.type, MB_OK);
    // The refusal comes before any window is made, so the handle is still null.
    EXPECT_EQ(app.GetWindow().GetHWnd(), nullptr);

    // Headless, the text reaches standard error.
    testing::internal::CaptureStderr();
    CGameApp again;
    EXPECT_FALSE(again.Create(nullptr, SW_SHOWDEFAULT, nullptr));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Kestrava.exe를 실행해주세요."), std::string::npos) << err;
    EXPECT_NE(err.find("알림"), std::string::npos) << err;
}

// Points the module file name into a temporary folder, so that the folders under test are made
// there. InitDataPaths also moves the working directory, which belongs to the whole process, hence
// the save before each test and the return after it.
class DataFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
    }
    void TearDown() override
    {
        OsSetModuleFileName("");
        // TearDown runs before the members are destroyed, so the process has left the temporary
        // folder by the time m_dir goes.
        std::filesystem::current_path(m_cwd);
    }
    TempDir m_dir;
    std::filesystem::path m_cwd;
};

TEST_F(DataFolderTest, FoldersBelowTheExecutable)
{
    CGameApp app;
    app.InitDataPaths();
    for (const char* sub : {"user", "user/character", "screenshot"})
        EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / sub)) << sub;
    // The working directory is reported with symbolic links resolved, so the expected path has to
    // be made canonical too; a temporary folder may lie behind a link.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(m_dir.Path()));

    std::string root = m_dir.Path().string();
    // CDataPath answers with backslashes throughout, so a root such as /tmp/a has to be compared
    // as \tmp\a.
    for (char& c : root)
        if (c == '/')
            c = '\\';
    std::string out;
    // Each result is copied into a string of its own before the next call uses the same buffer
    // again.
    EXPECT_EQ(std::string(CDataPath::GetUserPath("system.xml", out)), root + "\\user\\system.xml");
    // An empty name gives the folder itself with its closing backslash, ready for a file name to
    // be appended.
    EXPECT_EQ(std::string(CDataPath::GetDataPath("", out)), root + "\\data\\");
    EXPECT_EQ(std::string(CDataPath::GetScreenshotPath("a.jpg", out)), root + "\\screenshot\\a.jpg");
    EXPECT_EQ(std::string(CDataPath::GetCameraPath("", out)), root + "\\data\\camera\\");

    // Running again over existing folders is quiet.
    testing::internal::CaptureStderr();
    app.InitDataPaths();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file named user blocks that folder and also user/character below it, while
    // screenshot beside it is unaffected. Two reports are therefore expected, and the third folder
    // must still be made.
    m_dir.Write("user", "a file where the folder belongs");
    CGameApp app;
    testing::internal::CaptureStderr();
    app.InitDataPaths();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot create the folder"), std::string::npos) << err;
    // The closing quote is part of the search: without it, the report about /user/character/ would
    // satisfy this check as well.
    EXPECT_NE(err.find("/user/\""), std::string::npos) << err;
    EXPECT_NE(err.find("/user/character/\""), std::string::npos) << err;
    EXPECT_EQ(err.find("screenshot"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "screenshot"));
}

// Each queued request keeps its target mode and the login step of its moment, and waits out its
// own 0.35 s fade. UpdateModeChange is called by hand, so the times can be followed exactly.
TEST(GameApp, ModeChangeQueue)
{
    CGameApp app;
    // The tables are read as the program reads them: through the archive manager.
    CZipManager::Create();
    CGameInfo::Create();
    CScreenFade::Create();
    CScreenFade* fade = CScreenFade::Get();
    CGameInfo* gameInfo = CGameInfo::Get();

    gameInfo->SetLoginStep(2);
    app.RequestModeChange(CGameApp::MODE_TYPE_GAME);
    EXPECT_TRUE(app.IsModeChangeQueued());
    EXPECT_FALSE(fade->IsFadeIn());
    EXPECT_FLOAT_EQ(fade->GetDuration(), 0.35f);
    // Moves the fade off its starting point. A fade begun anew has alpha 0, so an alpha above 0
    // after the second request shows that the running fade was left alone.
    fade->UpdateAndDraw(nullptr, 0.1f);
    gameInfo->SetLoginStep(3);
    // A second request in the same fade starts no fade of its own yet.
    app.RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
    EXPECT_GT(fade->GetAlpha(), 0.0f);

    // The first 0.2 s falls short of 0.35 s and leaves the mode as it was; the second brings the
    // sum to 0.4 s and applies the request.
    app.UpdateModeChange(0.2f);
    EXPECT_EQ(app.GetModeType(), CGameApp::MODE_TYPE_LOGIN);
    app.UpdateModeChange(0.2f);
    // The first applies with the login step of its request, and the second fades out anew.
    EXPECT_EQ(app.GetModeType(), CGameApp::MODE_TYPE_GAME);
    // The step was set to 3 after the first request, so applying that request puts the 2 back.
    EXPECT_EQ(gameInfo->GetLoginStep(), 2);
    EXPECT_TRUE(app.IsModeChangeQueued());
    EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.0f);
    // A frame longer than the fade applies the change in that frame.
    app.UpdateModeChange(0.5f);
    EXPECT_EQ(app.GetModeType(), CGameApp::MODE_TYPE_LOGIN);
    EXPECT_EQ(gameInfo->GetLoginStep(), 3);
    EXPECT_FALSE(app.IsModeChangeQueued());
    // With the queue empty, further time changes nothing.
    app.UpdateModeChange(1.0f);
    EXPECT_EQ(app.GetModeType(), CGameApp::MODE_TYPE_LOGIN);

    CScreenFade::Destroy();
    CGameInfo::Destroy();
    CZipManager::Destroy();
}

// The whole run of "kestrava -x", driven frame by frame.
struct FrameSeen
{
    int32_t modeType;
    bool gameMode;
    bool fadeIn;
    float fadeDuration;
};

// Milliseconds of the fake clock. Only DriveFrames moves it during a run, so the fades take the
// same number of frames on a slow machine as on a fast one.
DWORD g_now = 0;
DWORD FakeClock()
{
    return g_now;
}
// Its size also serves as the frame number, which counts from 1: frame 12 is the entry at index
// 11.
std::vector<FrameSeen> g_frames;
std::vector<UINT> g_messages;
int g_requestAt = -1;

void ObserveMessage(HWND window, UINT message, WPARAM, LPARAM)
{
    if (GetParent(window))
        return; // the hidden edit window under the main window
    g_messages.push_back(message);
}

// The script of the run, called with the current mode for each frame. It records the state before
// acting, so a request made in a frame first shows in the record of the next one.
void DriveFrames(CAppMode* mode)
{
    CGameApp* app = CGameApp::Get();
    CScreenFade* fade = CScreenFade::Get();
    g_frames.push_back(
        {app->GetModeType(), dynamic_cast<CGameMode*>(mode) != nullptr, fade->IsFadeIn(), fade->GetDuration()});
    g_now += 100;
    const int frame = static_cast<int>(g_frames.size());
    if (frame == 3)
    {
        EXPECT_NE(dynamic_cast<CLoginMode*>(mode), nullptr);
        EXPECT_TRUE(CLoginWorld::Exists());
        EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_LOGO));
        EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_LOGIN));
        app->RequestModeChange(CGameApp::MODE_TYPE_GAME);
        g_requestAt = frame;
    }
    if (frame == 12)
    {
        EXPECT_NE(dynamic_cast<CGameMode*>(mode), nullptr);
        EXPECT_FALSE(CLoginWorld::Exists());
        EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_QUICK_SLOT));
        // Back to the login screen: the caller sets the login step first.
        CGameInfo::Get()->SetLoginStep(0);
        app->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
    }
    if (frame == 20)
    {
        // No closing while a map loads.
        app->SetLoading(true);
        // Both ways of closing are tried under the loading flag: the direct call and the window
        // message. The posted message is handled later by the message loop, so the result is
        // looked at two frames on.
        app->Close();
        PostMessageW(app->GetWindow().GetHWnd(), WM_CLOSE, 0, 0);
    }
    if (frame == 22)
    {
        EXPECT_TRUE(IsWindow(app->GetWindow().GetHWnd()));
        app->SetLoading(false);
        // Drops everything up to here, so that the list compared at the end holds only the
        // messages of the real close.
        g_messages.clear();
        app->Close();
    }
    // Ends a run whose close never came through, which would otherwise loop without end.
    if (frame >= 100)
    {
        ADD_FAILURE() << "the application did not close";
        app->Quit();
    }
}

TEST(GameApp, RunsLoginAndGameModesAndClosesInOrder)
{
    g_now = 1000;
    g_frames.clear();
    g_bWindowDestroyed = false;
    // The clock and both hooks are in place before Create, so start-up already runs on the fake
    // time.
    OsSetTimeSource(FakeClock);
    CAppMode::SetFrameHook(DriveFrames);
    OsSetMessageObserver(ObserveMessage);

    TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    OsSetModuleFileName((dir.Path() / "kestrava").string());

    CGameApp app;
    ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
    HWND window = app.GetWindow().GetHWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(OsGetSdlWindow(window)), "Kestrava");
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(app.GetModeType(), CGameApp::MODE_TYPE_LOGIN);

    EXPECT_EQ(app.Run(), 0);
    // Everything global is put back before the ASSERT lines below, since each of those leaves the
    // test when it fails.
    OsSetMessageObserver(nullptr);
    CAppMode::SetFrameHook(nullptr);
    OsSetTimeSource(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);

    // Login frames, then after the 0.35 s fade-out (four frames of 0.1 s) game frames that
    // start with a fade-in, then login frames again.
    ASSERT_GE(g_frames.size(), 22u);
    for (int i = 0; i < g_requestAt; ++i)
    {
        EXPECT_FALSE(g_frames[i].gameMode) << i;
        EXPECT_TRUE(g_frames[i].fadeIn) << i;
        EXPECT_FLOAT_EQ(g_frames[i].fadeDuration, 0.75f) << i;
    }
    int firstGame = -1;
    for (size_t i = 0; i < g_frames.size(); ++i)
        if (g_frames[i].gameMode)
        {
            firstGame = static_cast<int>(i);
            break;
        }
    ASSERT_GT(firstGame, 0);
    // The request falls in frame 3, frames 4 to 7 fade out, and frame 8 at index 7 is the first
    // with the game mode: 7 - 3 = 4.
    EXPECT_EQ(firstGame - g_requestAt, 4);
    EXPECT_FALSE(g_frames[firstGame - 1].fadeIn); // fading out
    // The mode type changes when the request is applied, while the mode object is replaced only
    // afterwards, so the last login frame already carries the game's type.
    EXPECT_EQ(g_frames[firstGame - 1].modeType, CGameApp::MODE_TYPE_GAME);
    EXPECT_TRUE(g_frames[firstGame].fadeIn);
    EXPECT_FLOAT_EQ(g_frames[firstGame].fadeDuration, 0.75f);
    EXPECT_TRUE(g_frames[11].gameMode);
    EXPECT_FALSE(g_frames[19].gameMode);
    EXPECT_TRUE(g_frames[19].fadeIn);

    // WM_CLOSE while loading was refused; afterwards the window closed in order.
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_CLOSE, WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_TRUE(g_bWindowDestroyed);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(app.IsRunning());
    EXPECT_EQ(app.GetMode(), nullptr);
    // Shut down: nothing is left of the subsystems.
    EXPECT_FALSE(CGameInfo::Exists());
    EXPECT_FALSE(UIManager::IsCreated());
    EXPECT_FALSE(CScreenFade::Exists());
    EXPECT_FALSE(CLoginWorld::Exists());
    EXPECT_EQ(app.GetRenderer(), nullptr);
}
} // namespace
