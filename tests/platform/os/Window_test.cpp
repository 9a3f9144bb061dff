// The window layer: SDL events in, window messages out, in the order Windows delivers them.
#include "platform/os/Window.h"
#include "platform/os/WindowMessages.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Recorded
{
    UINT message;
    WPARAM wParam;
    uint32_t lParam;
    bool operator==(const Recorded& o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

std::ostream& operator<<(std::ostream& os, const Recorded& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "{0x%04X, 0x%llX, 0x%08X}", r.message, static_cast<unsigned long long>(r.wParam),
                  r.lParam);
    return os << text;
}

std::vector<Recorded> g_seen;
bool g_refuseSysCommands = false;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_SETCURSOR carries the window handle; record it as 0.
    g_seen.push_back({message, message == WM_SETCURSOR ? 0 : wParam, static_cast<uint32_t>(lParam)});
    if (message == WM_SYSCOMMAND && g_refuseSysCommands)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void PumpAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"WindowTest";
        RegisterClassExW(&wc);
        g_seen.clear();
        g_refuseSysCommands = false;
        m_window = CreateWindowExW(0, u"WindowTest", u"Kestrava", 0xCA0000, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        PumpAll();
        UnregisterClassW(u"WindowTest", nullptr);
    }

    // Shows the window and drops what SDL reports about it, so a case starts clean.
    void ShowAndSettle()
    {
        ShowWindow(m_window, SW_SHOW);
        PumpAll();
        g_seen.clear();
    }

    void Push(SDL_Event event)
    {
        uint32_t id = SDL_GetWindowID(OsGetSdlWindow(m_window));
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP: event.key.windowID = id; break;
        case SDL_TEXTINPUT: event.text.windowID = id; break;
        case SDL_MOUSEMOTION: event.motion.windowID = id; break;
        case SDL_WINDOWEVENT: event.window.windowID = id; break;
        default: break;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    HWND m_window = nullptr;
};

SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Plain(SDL_EventType type)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION)
        e.motion.x = 10;
    return e;
}

constexpr uint32_t kAltCtx = 1u << 29;
constexpr uint32_t kUp = 0xC0000000u;

struct TranslationCase
{
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Recorded> messages;
};

const Recorded kCloseSequence[] = {
    {WM_CLOSE, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_KILLFOCUS, 0, 0}, {WM_DESTROY, 0, 0}};

std::vector<Recorded> Then(std::vector<Recorded> first, bool withClose)
{
    if (withClose)
        first.insert(first.end(), std::begin(kCloseSequence), std::end(kCloseSequence));
    return first;
}

TEST_F(WindowTest, SdlEventsBecomeWindowMessagesInWindowsOrder)
{
    const TranslationCase cases[] = {
        {"letter with text",
         {Key(true, SDL_SCANCODE_A, SDLK_a), Text("a"), Key(false, SDL_SCANCODE_A, SDLK_a)},
         {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_CHAR, 'a', 0x001E0001}, {WM_KEYUP, 'A', kUp | 0x001E0001}}},
        {"auto-repeat sets the previous-state bit",
         {Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true)},
         {{WM_KEYDOWN, 'A', 0x401E0001}}},
        {"layout decides the letter (AZERTY A on the Q key)",
         {Key(true, SDL_SCANCODE_Q, SDLK_a)},
         {{WM_KEYDOWN, 'A', 0x00100001}}},
        {"enter makes its character without SDL text",
         {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN)},
         {{WM_KEYDOWN, VK_RETURN, 0x001C0001}, {WM_CHAR, 0x0D, 0x001C0001}, {WM_KEYUP, VK_RETURN, kUp | 0x001C0001}}},
        {"backspace, escape",
         {Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
         {{WM_KEYDOWN, VK_BACK, 0x000E0001},
          {WM_CHAR, 0x08, 0x000E0001},
          {WM_KEYDOWN, VK_ESCAPE, 0x00010001},
          {WM_CHAR, 0x1B, 0x00010001}}},
        {"ctrl+c is character 3",
         {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Key(true, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)},
         {{WM_KEYDOWN, VK_CONTROL, 0x001D0001}, {WM_KEYDOWN, 'C', 0x002E0001}, {WM_CHAR, 3, 0x002E0001}}},
        {"extended keys",
         {Key(true, SDL_SCANCODE_RIGHT, SDLK_RIGHT), Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL),
          Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)},
         {{WM_KEYDOWN, VK_RIGHT, 0x014D0001},
          {WM_KEYDOWN, VK_CONTROL, 0x011D0001},
          {WM_KEYDOWN, VK_RETURN, 0x011C0001},
          {WM_CHAR, 0x0D, 0x011C0001}}},
        {"keypad follows num lock",
         {Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), Key(true, SDL_SCANCODE_KP_7, SDLK_HOME)},
         {{WM_KEYDOWN, VK_NUMPAD0 + 7, 0x00470001}, {WM_KEYDOWN, VK_HOME, 0x00470001}}},
        {"hangul and hanja keys",
         {Key(true, SDL_SCANCODE_LANG1, SDLK_UNKNOWN), Key(true, SDL_SCANCODE_LANG2, SDLK_UNKNOWN)},
         {{WM_KEYDOWN, VK_HANGUL, 0x00720001}, {WM_KEYDOWN, VK_HANJA, 0x00710001}}},
        {"alt makes system keys; releasing alt alone",
         {Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Key(true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT),
          Key(false, SDL_SCANCODE_X, SDLK_x, KMOD_LALT), Key(false, SDL_SCANCODE_LALT, SDLK_LALT)},
         {{WM_SYSKEYDOWN, VK_MENU, kAltCtx | 0x00380001},
          {WM_SYSKEYDOWN, 'X', kAltCtx | 0x002D0001},
          {WM_SYSKEYUP, 'X', kUp | kAltCtx | 0x002D0001},
          {WM_SYSKEYUP, VK_MENU, kUp | 0x00380001}}},
        {"ctrl+alt (AltGr) keeps ordinary key messages",
         {Key(true, SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT)},
         {{WM_KEYDOWN, 'E', kAltCtx | 0x00120001}}},
        {"F10 is a system key", {Key(true, SDL_SCANCODE_F10, SDLK_F10)}, {{WM_SYSKEYDOWN, VK_F10, 0x00440001}}},
        {"alt+F4 closes",
         {Key(true, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT)},
         Then({{WM_SYSKEYDOWN, VK_F4, kAltCtx | 0x003E0001}, {WM_SYSCOMMAND, SC_CLOSE, 0}}, true)},
        {"korean text is one UTF-16 unit per character",
         {Key(true, SDL_SCANCODE_G, SDLK_g), Text("\xED\x95\x9C\xEA\xB8\x80")},
         {{WM_KEYDOWN, 'G', 0x00220001}, {WM_CHAR, 0xD55C, 0x00220001}, {WM_CHAR, 0xAE00, 0x00220001}}},
        {"characters outside the BMP are surrogate pairs",
         {Text("\xF0\x9F\x98\x80")},
         {{WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
        {"focus lost and regained",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WM_ACTIVATE, WA_INACTIVE, 0}, {WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}},
        {"size change, the same size again is not reported",
         {Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)},
         {{WM_SIZE, SIZE_RESTORED, 0x01E00280}}},
        {"minimise and restore",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
         {{WM_SYSCOMMAND, SC_MINIMIZE, 0},
          {WM_SIZE, SIZE_MINIMIZED, 0},
          {WM_SYSCOMMAND, SC_RESTORE, 0},
          {WM_SIZE, SIZE_RESTORED, 0x02580320}}},
        {"a move by the user ends a size-move", {Window(SDL_WINDOWEVENT_MOVED, 40, 30)}, {{WM_EXITSIZEMOVE, 0, 0}}},
        {"mouse over the window asks for the cursor",
         {Plain(SDL_MOUSEMOTION)},
         {{WM_SETCURSOR, 0, (WM_MOUSEMOVE << 16) | HTCLIENT}}},
        {"system settings change", {Plain(SDL_LOCALECHANGED)}, {{WM_WININICHANGE, 0, 0}}},
        {"the close button", {Window(SDL_WINDOWEVENT_CLOSE)}, Then({{WM_SYSCOMMAND, SC_CLOSE, 0}}, true)},
        {"a termination request closes", {Plain(SDL_QUIT)}, Then({}, true)},
    };
    for (const TranslationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!IsWindow(m_window))
            SetUp();
        ShowAndSettle();
        for (const SDL_Event& e : c.events)
            Push(e);
        PumpAll();
        EXPECT_EQ(g_seen, c.messages);
        DestroyWindow(m_window);
        PumpAll();
        m_window = nullptr;
    }
}

TEST_F(WindowTest, CreationAndShowingSendMessagesInOrder)
{
    EXPECT_EQ(g_seen, (std::vector<Recorded>{{WM_CREATE, 0, 0}, {WM_SIZE, SIZE_RESTORED, 0x02580320}}));
    g_seen.clear();
    ShowWindow(m_window, SW_SHOW);
    EXPECT_EQ(g_seen, (std::vector<Recorded>{{WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}));
    RECT client;
    ASSERT_TRUE(GetClientRect(m_window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(GetFocus(), m_window);
}

TEST_F(WindowTest, RefusedMinimiseIsUndone)
{
    ShowAndSettle();
    g_refuseSysCommands = true;
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    PumpAll();
    EXPECT_EQ(g_seen, (std::vector<Recorded>{{WM_SYSCOMMAND, SC_MINIMIZE, 0}}));
    // Not minimised: a later restore is not reported as one.
    g_seen.clear();
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    PumpAll();
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowTest, SetWindowPosSendsTheNewClientSize)
{
    ShowAndSettle();
    ASSERT_TRUE(SetWindowPos(m_window, nullptr, 0, 0, 640, 480, SWP_SHOWWINDOW));
    EXPECT_EQ(g_seen, (std::vector<Recorded>{{WM_SIZE, SIZE_RESTORED, 0x01E00280}}));
    g_seen.clear();
    PumpAll(); // SDL's own notice of the change adds nothing
    EXPECT_TRUE(g_seen.empty());
    RECT desktop;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    EXPECT_GT(desktop.right - desktop.left, 0);
}

TEST_F(WindowTest, PumpNeverWaitsAndQuitComesAfterPostedMessages)
{
    ShowAndSettle();
    MSG msg;
    PumpAll();
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    ASSERT_TRUE(PostMessageW(m_window, WM_COMMAND, 7, 0));
    PostQuitMessage(3);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, PostMessageFromAnotherThreadAndToAStaleHandle)
{
    ShowAndSettle();
    std::thread poster([&] { EXPECT_TRUE(PostMessageW(m_window, WM_CLOSE, 0, 0)); });
    poster.join();
    PumpAll();
    EXPECT_EQ(g_seen, std::vector<Recorded>(std::begin(kCloseSequence), std::end(kCloseSequence)));
    EXPECT_FALSE(IsWindow(m_window));
    EXPECT_FALSE(PostMessageW(m_window, WM_CLOSE, 0, 0));
}

TEST_F(WindowTest, CursorConfinementFollowsClipCursor)
{
    ShowAndSettle();
    RECT rect;
    ASSERT_TRUE(GetWindowRect(m_window, &rect));
    ClipCursor(&rect);
    RECT clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.right, rect.right);
    const SDL_Rect* confined = SDL_GetWindowMouseRect(OsGetSdlWindow(m_window));
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ(confined->w, 800);
    EXPECT_EQ(confined->h, 600);
    ClipCursor(nullptr);
    EXPECT_FALSE(GetClipCursor(&clip));
    EXPECT_EQ(SDL_GetWindowMouseRect(OsGetSdlWindow(m_window)), nullptr);
}

TEST(WindowKeys, LParamBitsOfKeyMessages)
{
    OsKeyInfo info{VK_DELETE, 0x53, true};
    EXPECT_EQ(static_cast<uint64_t>(OsMakeKeyLParam(info, false, false, false)), 0x01530001u);
    EXPECT_EQ(static_cast<uint64_t>(OsMakeKeyLParam(info, true, true, true)), 0xE1530001u);
}
} // namespace
