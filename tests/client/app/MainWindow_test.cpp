// The main window's procedure: system-command filter, cursor confinement, sizing.
#include "client/app/GameApp.h"
#include "client/app/MainWindow.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <vector>

namespace
{
// Runs a real CGameApp window from a scratch folder and checks its procedure by sending it
// messages directly. The fixture creates the app and then installs Observe, which appends the main
// window's messages to g_windowMessages, so start-up traffic stays out of the record. That list is
// shared by the tests, and the message checks clear it before they send. Other checks read the
// cursor clip, the window's size or whether the window still exists.
std::vector<UINT> g_windowMessages;
void Observe(HWND window, UINT message, WPARAM, LPARAM)
{
    if (GetParent(window))
        return; // the hidden edit window under the main window
    g_windowMessages.push_back(message);
}

// WM_QUIT is taken off the queue and dropped, so one left behind by a closed window cannot reach
// the next test's loop.
void Drain()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageW(&msg);
}

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
        ASSERT_TRUE(m_app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
        m_window = m_app.GetWindow().GetHWnd();
        ASSERT_NE(m_window, nullptr);
        Drain();
        g_windowMessages.clear();
        OsSetMessageObserver(Observe);
    }
    void TearDown() override
    {
        // The observer goes first, so the messages of the destruction below are not recorded. The
        // cursor clip is released because it would otherwise outlast the test.
        OsSetMessageObserver(nullptr);
        ClipCursor(nullptr);
        // Some tests have already closed the window themselves.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        Drain();
        OsSetModuleFileName("");
        std::filesystem::current_path(m_cwd);
    }

    // Declared before m_app, so the folder is destroyed after the app that runs from it.
    TempDir m_dir;
    std::filesystem::path m_cwd;
    CGameApp m_app;
    HWND m_window = nullptr;
};

TEST_F(MainWindowTest, SystemCommandFilter)
{
    struct Case
    {
        WPARAM command;
        bool minimises; // the default handling ran and minimised the window
    };
    // Sizing, moving from the menu, maximising, monitor power and unknown commands are
    // swallowed; a windowed client may be minimised.
    const Case cases[] = {
        {SC_SIZE, false}, {SC_MOVE, false},    {SC_MAXIMIZE, false},     {SC_MONITORPOWER, false},
        {0xF140, false},  {SC_KEYMENU, false}, {SC_MINIMIZE | 1, false}, {SC_MINIMIZE, true},
    };
    // SC_MINIMIZE comes last because it leaves the window minimised, which SC_RESTORE below then
    // undoes. SC_MINIMIZE | 1 is expected to be swallowed, so the filter must compare the whole
    // value without masking the low bits.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.command);
        g_windowMessages.clear();
        EXPECT_EQ(SendMessageW(m_window, WM_SYSCOMMAND, c.command, 0), 0);
        // The return value is 0 for swallowed and handled commands alike, so a recorded WM_SIZE is
        // what tells them apart.
        bool minimised = std::find(g_windowMessages.begin(), g_windowMessages.end(), static_cast<UINT>(WM_SIZE)) !=
                         g_windowMessages.end();
        EXPECT_EQ(minimised, c.minimises);
        EXPECT_FALSE(SDL_GetWindowFlags(OsGetSdlWindow(m_window)) & SDL_WINDOW_MAXIMIZED);
        EXPECT_TRUE(IsWindow(m_window));
    }
    g_windowMessages.clear();
    SendMessageW(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(g_windowMessages, (std::vector<UINT>{WM_SYSCOMMAND, WM_SIZE}));

    // Closing through the system menu is let through.
    g_windowMessages.clear();
    SendMessageW(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // SendMessageW returns after the whole chain has run, so no Drain is needed before comparing.
    // The match is exact: an extra or reordered message fails it.
    EXPECT_EQ(g_windowMessages, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_TRUE(g_bWindowDestroyed);
}

// The modes skip their world and interface updates once the window is gone; a window made
// after that is live again.
TEST_F(MainWindowTest, AWindowMadeAfterAnEarlierOneClosedIsLive)
{
    // The flag is global and an earlier test may have left it true; the fixture's own Create must
    // have reset it.
    EXPECT_FALSE(g_bWindowDestroyed);
    DestroyWindow(m_window);
    Drain();
    EXPECT_TRUE(g_bWindowDestroyed);
    CMainWindow second;
    ASSERT_TRUE(second.Create(nullptr, SW_SHOWDEFAULT));
    EXPECT_FALSE(g_bWindowDestroyed);
    // TearDown knows only m_window, so the second window is destroyed here.
    DestroyWindow(second.GetHWnd());
    Drain();
}

TEST_F(MainWindowTest, CursorIsFreedOnDeactivationAndConfinedOnReturn)
{
    RECT clip;
    // Without "cursorClipAlways" a windowed client never confines the cursor.
    SendMessageW(m_window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(GetClipCursor(&clip));

    m_app.GetConfig().m_bCursorClipAlways = true;
    RECT window;
    ASSERT_TRUE(GetWindowRect(m_window, &window));
    struct Step
    {
        UINT message;
        WPARAM wParam;
        bool confined;
    };
    // SC_MOVE is swallowed by the command filter but must still confine the cursor.
    const Step steps[] = {
        {WM_ACTIVATE, WA_ACTIVE, true}, {WM_ACTIVATE, WA_INACTIVE, false},   {WM_SETFOCUS, 0, true},
        {WM_KILLFOCUS, 0, false},       {WM_ACTIVATE, WA_CLICKACTIVE, true}, {WM_KILLFOCUS, 0, false},
        {WM_EXITSIZEMOVE, 0, true},     {WM_SYSCOMMAND, SC_MOVE, true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << std::hex << s.message << " " << s.wParam);
        // Each step starts from the opposite state, so a handler that does nothing fails.
        // WM_KILLFOCUS, for example, starts confined and must free the cursor.
        ClipCursor(nullptr);
        if (!s.confined)
            ClipCursor(&window);
        SendMessageW(m_window, s.message, s.wParam, 0);
        ASSERT_EQ(GetClipCursor(&clip) != FALSE, s.confined);
        if (s.confined)
        {
            EXPECT_EQ(clip.left, window.left);
            EXPECT_EQ(clip.right, window.right);
            EXPECT_EQ(clip.bottom, window.bottom);
        }
    }
}

TEST_F(MainWindowTest, AClientLargerThanTheDesktopGetsTheDesktopSize)
{
    RECT desktop;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    CMainWindow& main = m_app.GetWindow();
    main.ResizeClient(640, 480);
    EXPECT_EQ(main.GetClientWidth(), 640);
    EXPECT_EQ(main.GetClientHeight(), 480);

    // On a 1024 x 768 desktop this asks for a client of 1524 x 1168, and the whole window must
    // come out as 1024 x 768 at the origin.
    main.ResizeClient(desktop.right - desktop.left + 500, desktop.bottom - desktop.top + 400);
    EXPECT_EQ(main.GetWindowWidth(), desktop.right - desktop.left);
    EXPECT_EQ(main.GetWindowHeight(), desktop.bottom - desktop.top);
    RECT window;
    ASSERT_TRUE(GetWindowRect(m_window, &window));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    // The limit applies to the window with its frame, so the client may be smaller than the
    // desktop but not larger.
    EXPECT_LE(main.GetClientWidth(), desktop.right - desktop.left);
    EXPECT_LE(main.GetClientHeight(), desktop.bottom - desktop.top);
}

TEST_F(MainWindowTest, CloseIsRefusedWhileAMapLoads)
{
    m_app.SetLoading(true);
    EXPECT_EQ(SendMessageW(m_window, WM_CLOSE, 0, 0), 0);
    m_app.Close(); // posts nothing while loading
    Drain();
    EXPECT_TRUE(IsWindow(m_window));
    m_app.SetLoading(false);
    m_app.Close();
    bool quit = false;
    MSG msg;
    // Drain would discard the WM_QUIT looked for here. The loop also ends on an empty queue, so a
    // missing quit fails the test instead of hanging it.
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            quit = true;
        else
            DispatchMessageW(&msg);
    }
    EXPECT_TRUE(quit);
    EXPECT_FALSE(IsWindow(m_window));
}
} // namespace
