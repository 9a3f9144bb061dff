/*
 * Provides a small Win32-style window and message layer on top of SDL. PeekMessageW polls SDL,
 * QueueSdlEvent turns each event into messages on a shared queue, and TakeMessage hands them out
 * by priority and filter. DispatchMessageW then passes a message to the window's procedure through
 * Deliver, the same gate that SendMessageW and the window functions use directly. A handle counts
 * as valid while its record is in g_windows, and a procedure may destroy its own window, so code
 * here tests the handle again after most deliveries. g_mutex is not recursive, so it must be
 * released before a message is delivered or IsLive is called.
 */
#include "platform/os/Window.h"

#include "platform/os/CodePage.h"
#include "platform/os/Edit.h"
#include "platform/os/Imm.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"
#include "platform/os/WindowMessages.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// One record serves three kinds of window. A native window has sdl set, an edit child has edit and
// ime set, and a windowless record has only its state and text. Calls that need SDL must therefore
// consider which kind they hold.
struct OsWindow
{
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
    WNDPROC proc = nullptr;
    // Kept without WS_VISIBLE. The visible field holds that bit, and GetWindowLongW and
    // SetWindowLongW merge it in when they report the style.
    DWORD style = 0;
    HIMC ime = nullptr;
    bool desktop = false;
    // Set at the start of DestroyWindow. A nested DestroyWindow from a WM_DESTROY handler then
    // returns FALSE and SDL events no longer find the window, yet messages still reach it because
    // it stays listed until teardown ends.
    bool destroying = false;
    bool visible = false;
    OsWindowState state;
    // Set by DefWindowProcW when it carries out the system command being dispatched.
    bool sysCommandTaken = false;
    // Child windows (the "edit" class): no SDL window of their own.
    OsWindow* parent = nullptr;
    OsEditModel* edit = nullptr;
    // Records without a native window ("static" and CS_OS_WINDOWLESS classes): their text.
    bool windowless = false;
    std::u16string text;
};

namespace
{
// A window copies proc when it is created, so unregistering the class later does not disturb
// windows that already exist.
struct WindowClass
{
    std::u16string name;
    WNDPROC proc;
    HINSTANCE instance;
    UINT style;
};

// The input flag sets the priority: TakeMessage gives out entries without it before those with it,
// whatever their order in the queue.
struct QueuedMessage
{
    MSG msg;
    bool input;
};

// Everything below is touched by the main thread, except the queue, the quit flag and the
// list of live windows, which PostMessageW reads and writes from any thread under g_mutex.
std::mutex g_mutex;
std::deque<QueuedMessage> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;
std::vector<OsWindow*> g_windows;

std::vector<WindowClass> g_classes;
// The desktop's record is never put in g_windows. IsLive knows it by its address and
// IsLiveTopLevel refuses it, so it can be measured but never sent messages, moved or destroyed.
OsWindow g_desktopWindow{nullptr, 0, nullptr, 0, nullptr, true, false, true, {}, false, nullptr, nullptr, false, {}};
// May be an edit child or a windowless record, which SDL knows nothing about. QueueSdlEvent
// therefore redirects keys to it from the native window.
HWND g_focus = nullptr;
bool g_videoStarted = false;
bool g_clipped = false;
// In screen coordinates, and meaningful only while g_clipped is true.
RECT g_clipRect{};
std::atomic<OsMessageObserver> g_observer{nullptr};
// The SDL modifiers of the key message being dispatched (GetKeyState).
DWORD g_keyModifiers = 0;

// Compares the pointer with the list without reading through it, so a handle whose record has been
// deleted can still be tested. It takes g_mutex, so calling it with the lock held would deadlock.
bool IsLive(HWND window)
{
    if (!window)
        return false;
    if (window == &g_desktopWindow)
        return true;
    std::lock_guard lock(g_mutex);
    return std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

// Accepts child and windowless records as well as native windows. The desktop is the only live
// window it turns away.
bool IsLiveTopLevel(HWND window)
{
    return window && window != &g_desktopWindow && IsLive(window);
}

// Leaves out windows being destroyed, so that no new events are queued for them during teardown.
OsWindow* FindBySdlId(uint32_t id)
{
    std::lock_guard lock(g_mutex);
    for (OsWindow* w : g_windows)
        if (w->sdlId == id && !w->destroying)
            return w;
    return nullptr;
}

// The SDL video subsystem and the OpenGL library stay loaded from the first window to the
// end of the process: loading and unloading them with every window loses memory in the GL
// driver each time.
bool g_glLoaded = false;

// After a success, later calls return at once; after a failure the next call tries again. A
// missing OpenGL library is not a failure: g_glLoaded stays false and windows are created without
// the OpenGL flag.
bool StartVideo()
{
    if (g_videoStarted)
        return true;
    // The window procedure decides about closing, not SDL.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Adds its time when the scope ends, so the early return on failure is counted too.
    OsDriverLoadTimer driverLoad;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        OsLog(OsLogLevel::Error, "Cannot start the SDL video subsystem: %s", SDL_GetError());
        return false;
    }
    g_videoStarted = true;
    g_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    return true;
}

// The procedure may delete the window before this returns, so a caller must test IsLive before it
// touches the record again. A result of 0 may also mean that nothing was called, because the
// window was dead or had no procedure.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveTopLevel(window) || !window->proc)
        return 0;
    if (OsMessageObserver observer = g_observer.load())
        observer(window, message, wParam, lParam);
    return window->proc(window, message, wParam, lParam);
}

// Gives four zeros when there is no SDL window or SDL cannot tell the sizes, so callers can do
// their arithmetic without a check.
void Borders(OsWindow* w, int& top, int& left, int& bottom, int& right)
{
    top = left = bottom = right = 0;
    if (w->sdl && SDL_GetWindowBordersSize(w->sdl, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

void ApplyStyle(OsWindow* w)
{
    if (!w->sdl)
        return;
    // WS_CAPTION is made of more than one bit in Win32, so the masked value is compared with the
    // whole constant. A style with just one of those bits gets no title bar.
    bool bordered = !(w->style & WS_POPUP) && (w->style & WS_CAPTION) == WS_CAPTION;
    SDL_SetWindowBordered(w->sdl, bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(w->sdl, (w->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

void Activate(OsWindow* w)
{
    if (w->state.active)
        return;
    // The flag and the focus are set before any message goes out. A handler that activates the
    // window again returns at once, and GetFocus already names this window.
    w->state.active = true;
    g_focus = w;
    Deliver(w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, w->state.minimized ? 1 : 0), 0);
    if (IsLive(w))
        Deliver(w, WM_SETFOCUS, 0, 0);
}

// Sends WM_ACTIVATE first and then WM_KILLFOCUS to the focus holder, whether that is a direct
// child or the window itself.
void Deactivate(OsWindow* w)
{
    if (!w->state.active)
        return;
    w->state.active = false;
    Deliver(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, w->state.minimized ? 1 : 0), 0);
    if (g_focus && g_focus->parent == w && IsLive(g_focus))
    {
        HWND child = g_focus;
        // Cleared before the message is sent. If the child's handler moves the focus to the
        // parent, the test that follows takes it away again.
        g_focus = nullptr;
        Deliver(child, WM_KILLFOCUS, 0, 0);
    }
    if (g_focus == w)
    {
        g_focus = nullptr;
        if (IsLive(w))
            Deliver(w, WM_KILLFOCUS, 0, 0);
    }
}

void ApplyClip()
{
    // Works on a copy of the list, so the lock is not held during the SDL calls.
    std::vector<OsWindow*> windows;
    {
        std::lock_guard lock(g_mutex);
        windows = g_windows;
    }
    for (OsWindow* w : windows)
    {
        if (!w->sdl)
            continue;
        if (!g_clipped)
        {
            SDL_SetWindowMouseRect(w->sdl, nullptr);
            continue;
        }
        // SDL wants the rectangle relative to the window. With a clip of {100, 100, 500, 400} and
        // a 640x480 client area at (200, 50), left is 0, top is 50, right is 300 and bottom is
        // 350, which gives an SDL rectangle at (0, 50) of 300 by 300.
        int x = 0, y = 0, cw = 0, ch = 0;
        SDL_GetWindowPosition(w->sdl, &x, &y);
        SDL_GetWindowSize(w->sdl, &cw, &ch);
        // The part of the rectangle that lies over the client area, in client coordinates.
        int left = std::max<int>(g_clipRect.left - x, 0);
        int top = std::max<int>(g_clipRect.top - y, 0);
        int right = std::min<int>(g_clipRect.right - x, cw);
        int bottom = std::min<int>(g_clipRect.bottom - y, ch);
        // A rectangle that misses the client area leaves the pointer free in this window, as there
        // is no area to confine it to.
        if (right <= left || bottom <= top)
        {
            SDL_SetWindowMouseRect(w->sdl, nullptr);
            continue;
        }
        SDL_Rect r{left, top, right - left, bottom - top};
        SDL_SetWindowMouseRect(w->sdl, &r);
    }
}

// The window an event for one window names.
Uint32 EventWindowId(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN: return event.button.windowID;
    default: return event.window.windowID;
    }
}

// Works in two steps: it picks the windows the event concerns, then translates the event once for
// each with that window's own state. Events of other types are dropped.
void QueueSdlEvent(const SDL_Event& event)
{
    std::vector<OsTranslatedMessage> messages;
    std::vector<OsWindow*> targets;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_WINDOWEVENT:
        if (OsWindow* w = FindBySdlId(EventWindowId(event)))
            targets.push_back(w);
        break;
    case SDL_TEXTEDITING:
        // The desktop input method's composition goes to the window with the keyboard focus.
        if (OsWindow* w = FindBySdlId(event.edit.windowID); w && IsLiveTopLevel(g_focus))
        {
            // The window found by id only proves that the event belongs to this program; the
            // message itself goes to the focus. The text does not travel in the message: wParam
            // carries what OsImeStoreSystemComposition returned for it.
            MSG msg{};
            msg.hwnd = g_focus;
            msg.message = WM_OS_TEXTEDITING;
            msg.wParam = OsImeStoreSystemComposition(OsUtf8ToUtf16(event.edit.text));
            msg.time = timeGetTime();
            std::lock_guard lock(g_mutex);
            g_queue.push_back({msg, true});
        }
        return;
    case SDL_LOCALECHANGED:
    case SDL_QUIT: {
        // These events name no single window, so they go to each one not being destroyed. The
        // braces of the case end the lock before the loop below takes it again.
        std::lock_guard lock(g_mutex);
        for (OsWindow* w : g_windows)
            if (!w->destroying)
                targets.push_back(w);
        break;
    }
    default: return;
    }
    for (OsWindow* w : targets)
    {
        messages.clear();
        OsTranslateSdlEvent(event, w->state, messages);
        // Keys and text go to the window with the keyboard focus.
        HWND keyTarget = w;
        // SDL names the native window, but the focus may be on an edit child inside it. This test
        // takes g_mutex itself and so has to come before the lock below.
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT) &&
            IsLiveTopLevel(g_focus))
            keyTarget = g_focus;
        std::lock_guard lock(g_mutex);
        for (const OsTranslatedMessage& m : messages)
        {
            MSG msg{};
            // Messages not marked as input stay with the window SDL named. WM_SETCURSOR stays
            // there too, even when marked as input, and carries that window's handle in wParam.
            msg.hwnd = m.input ? keyTarget : w;
            if (m.message == WM_SETCURSOR)
                msg.hwnd = w;
            msg.message = m.message;
            msg.wParam = m.message == WM_SETCURSOR ? reinterpret_cast<WPARAM>(w) : m.wParam;
            msg.lParam = m.lParam;
            msg.time = timeGetTime();
            msg.lPrivate = m.lPrivate;
            // Stores the modifiers as they were at the key event, so GetKeyState answers for that
            // moment even if the message is dispatched after the user has let go of Shift.
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
                msg.lModifiers = event.key.keysym.mod;
            g_queue.push_back({msg, m.input});
        }
    }
}

void PumpSdlEvents()
{
    if (!g_videoStarted)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        QueueSdlEvent(event);
}

// A null window matches messages for all windows, including those posted with no window. The
// filter range includes both ends, and 0 with 0 means no filter.
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Posted messages first, then WM_QUIT, then input, as Windows retrieves them.
bool TakeMessage(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(g_mutex);
    for (int pass = 0; pass < 2; ++pass)
    {
        bool wantInput = pass == 1;
        // WM_QUIT is built here from the flag and ignores the window and the filter. With a key
        // queued first, a posted message second and a quit pending, the order out is the posted
        // message, WM_QUIT, then the key. A peek without removal leaves the flag set.
        if (wantInput && g_quitPending)
        {
            *out = MSG{};
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(g_quitCode);
            out->time = timeGetTime();
            if (remove)
                g_quitPending = false;
            return true;
        }
        for (auto it = g_queue.begin(); it != g_queue.end(); ++it)
        {
            if (it->input != wantInput || !Matches(it->msg, window, filterMin, filterMax))
                continue;
            *out = it->msg;
            if (remove)
                g_queue.erase(it);
            return true;
        }
    }
    return false;
}

// Undoes what the system did on its own when the window procedure refuses the command.
void UndoRefusedSystemCommand(OsWindow* w, WPARAM command)
{
    if (!w->sdl)
        return;
    // Windows uses the low four bits of a system command's wParam itself, so they are masked off
    // before comparing.
    switch (command & 0xFFF0)
    {
    case SC_MINIMIZE:
        w->state.systemMinimized = false;
        SDL_RestoreWindow(w->sdl);
        break;
    case SC_MAXIMIZE: SDL_RestoreWindow(w->sdl); break;
    default: break;
    }
}
} // namespace

// Returns 0 for missing data and for a name already registered. Names are compared exactly, case
// included.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    std::u16string name = windowClass->lpszClassName;
    for (const WindowClass& c : g_classes)
        if (c.name == name)
            return 0; // already registered
    g_classes.push_back({name, windowClass->lpfnWndProc, windowClass->hInstance, windowClass->style});
    // Counted after the insertion, so the first class gets 0xC001. CreateWindowExW finds classes
    // by name, not by this value.
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

BOOL UnregisterClassW(const char16_t* className, HINSTANCE)
{
    if (!className)
        return FALSE;
    auto it =
        std::find_if(g_classes.begin(), g_classes.end(), [&](const WindowClass& c) { return c.name == className; });
    if (it == g_classes.end())
        return FALSE;
    g_classes.erase(it);
    return TRUE;
}

namespace
{
// A system class name, compared without case (lower-case ASCII in expected).
bool IsSystemClassName(const char16_t* name, const char16_t* expected)
{
    // Setting bit 0x20 makes an ASCII capital lower-case: 'E' (0x45) becomes 'e' (0x65). Both
    // strings must also end together, so "edits" does not match "edit".
    for (; *name && *expected; ++name, ++expected)
        if ((*name | 0x20) != *expected)
            return false;
    return *name == 0 && *expected == 0;
}

bool IsEditClassName(const char16_t* name)
{
    return IsSystemClassName(name, u"edit");
}

// A window record under a live window, hidden until shown, of the given client size.
OsWindow* NewChildRecord(WNDPROC proc, DWORD style, HWND parent, int width, int height)
{
    OsWindow* w = new OsWindow;
    w->proc = proc;
    w->style = style & ~WS_VISIBLE;
    // There is no native window to show, so WS_VISIBLE takes effect at once, as a flag.
    w->visible = (style & WS_VISIBLE) != 0;
    w->parent = parent;
    w->state.clientWidth = std::max(width, 0);
    w->state.clientHeight = std::max(height, 0);
    return w;
}

// Lists a new window and sends it WM_CREATE; a window that refuses it is destroyed (false).
bool AddCreatedWindow(OsWindow* w)
{
    {
        // The window must be listed before WM_CREATE, because Deliver drops messages for windows
        // that are not. The inner scope releases the lock, which Deliver needs.
        std::lock_guard lock(g_mutex);
        g_windows.push_back(w);
    }
    // Both parameters are 0, so a procedure receives no creation data here. If the handler
    // destroys the window and returns something other than -1, the result is still true, which is
    // why callers test IsLive afterwards.
    if (Deliver(w, WM_CREATE, 0, 0) == -1)
    {
        // Deletes the record and its edit model, so a caller that gets false must not touch the
        // pointer again.
        DestroyWindow(w);
        return false;
    }
    return true;
}

// A window record with no native window, owned by a live window.
HWND CreateRecordWindow(WNDPROC proc, const char16_t* windowName, DWORD style, int x, int y, int width, int height,
                        HWND parent)
{
    // The parent must be live, since the record is destroyed along with it and ClientToScreen
    // climbs through it.
    if (!IsLiveTopLevel(parent))
        return nullptr;
    OsWindow* w = NewChildRecord(proc, style, parent, width, height);
    w->windowless = true;
    // Set before WM_CREATE is sent, so the procedure can already read the text there.
    w->text = windowName ? windowName : u"";
    w->state.x = x;
    w->state.y = y;
    if (!AddCreatedWindow(w))
        return nullptr;
    if (IsLive(w))
        Deliver(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->state.clientWidth, w->state.clientHeight));
    return IsLive(w) ? w : nullptr;
}

HWND CreateEditWindow(DWORD style, int width, int height, HWND parent)
{
    if (!IsLiveTopLevel(parent))
        return nullptr;
    OsWindow* w = NewChildRecord(OsEditWindowProc, style, parent, width, height);
    // The model and the input context exist before WM_CREATE, so the edit procedure can use them
    // from its first message. DestroyWindow releases both.
    w->edit = new OsEditModel((style & ES_MULTILINE) != 0);
    w->ime = OsImeCreateContext(w);
    if (!AddCreatedWindow(w))
        return nullptr;
    return IsLive(w) ? w : nullptr;
}
} // namespace

// Makes one of three kinds of window depending on the class. Only the last kind, for ordinary
// registered classes, starts video and opens an SDL window, and it does not record the parent.
HWND CreateWindowExW(DWORD, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, HINSTANCE, void*)
{
    if (!className)
        return nullptr;
    // Registered classes are searched first, so a program that registers its own "static" or
    // "edit" gets that one instead of the built-in kind.
    auto it =
        std::find_if(g_classes.begin(), g_classes.end(), [&](const WindowClass& c) { return c.name == className; });
    if (it == g_classes.end())
    {
        if (IsSystemClassName(className, u"static"))
            return CreateRecordWindow(DefWindowProcW, windowName, style, x, y, width, height, parent);
        return IsEditClassName(className) ? CreateEditWindow(style, width, height, parent) : nullptr;
    }
    if (it->style & CS_OS_WINDOWLESS)
        return CreateRecordWindow(it->proc, windowName, style, x, y, width, height, parent);
    if (!StartVideo())
        return nullptr;

    std::string title = windowName ? OsUtf16ToUtf8(windowName) : std::string();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Created hidden, so nothing appears on screen before WM_CREATE and the first WM_SIZE have
    // been handled.
    Uint32 flags = SDL_WINDOW_HIDDEN | (g_glLoaded ? SDL_WINDOW_OPENGL : 0);
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (style & WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* sdl = nullptr;
    {
        OsDriverLoadTimer driverLoad;
        // If the window cannot be made with OpenGL support, a second attempt without it still
        // gives the program a window. When the flag was not set, the second attempt simply repeats
        // the first.
        sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
        if (!sdl)
            sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!sdl)
    {
        OsLog(OsLogLevel::Error, "Cannot create the window \"%s\": %s", title.c_str(), SDL_GetError());
        return nullptr;
    }

    OsWindow* w = new OsWindow;
    w->sdl = sdl;
    w->sdlId = SDL_GetWindowID(sdl);
    // The class iterator is last used here. WM_CREATE runs further down, and a handler that
    // registers a class could move the vector's elements and invalidate it.
    w->proc = it->proc;
    w->style = style & ~WS_VISIBLE;
    // The size and position are read back because SDL may give others than were asked for.
    int cw = width, ch = height;
    SDL_GetWindowSize(sdl, &cw, &ch);
    SDL_GetWindowPosition(sdl, &w->state.x, &w->state.y);
    w->state.clientWidth = cw;
    w->state.clientHeight = ch;

    // Creation sends WM_CREATE and then the first WM_SIZE.
    if (!AddCreatedWindow(w))
        return nullptr;
    if (!IsLive(w))
        return nullptr;
    Deliver(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
    if (IsLive(w) && (style & WS_VISIBLE))
        ShowWindow(w, SW_SHOW);
    return IsLive(w) ? w : nullptr;
}

// Lets the window and its children handle their messages while they are still listed, then unlists
// the window and frees it. Tearing down in another order would make Deliver drop WM_DESTROY.
BOOL DestroyWindow(HWND window)
{
    if (!IsLiveTopLevel(window) || window->destroying)
        return FALSE;
    window->destroying = true;
    // An active window loses activation and focus before it is destroyed.
    Deactivate(window);
    // A child record is normally not marked active, so Deactivate leaves it alone and its focus is
    // taken away here.
    if (g_focus == window && window->parent)
    {
        g_focus = nullptr;
        Deliver(window, WM_KILLFOCUS, 0, 0);
    }
    // WM_DESTROY reaches the window, then its children.
    Deliver(window, WM_DESTROY, 0, 0);
    // The children are copied out first because each nested DestroyWindow takes the lock and
    // changes g_windows. A child that a handler has already destroyed fails the liveness test and
    // is passed over.
    std::vector<OsWindow*> children;
    {
        std::lock_guard lock(g_mutex);
        for (OsWindow* w : g_windows)
            if (w->parent == window)
                children.push_back(w);
    }
    for (OsWindow* child : children)
        DestroyWindow(child);
    {
        // Unlisting and purging happen under one lock. PostMessageW checks the list and queues
        // under the same lock, so another thread cannot leave a message for this window behind.
        std::lock_guard lock(g_mutex);
        g_windows.erase(std::find(g_windows.begin(), g_windows.end(), window));
        g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(),
                                     [&](const QueuedMessage& m) { return m.msg.hwnd == window; }),
                      g_queue.end());
    }
    // A handler may have given the focus back during teardown; left alone, g_focus would point at
    // a deleted record.
    if (g_focus == window)
        g_focus = nullptr;
    if (window->sdl)
        SDL_DestroyWindow(window->sdl);
    // Only an edit window's context is destroyed here. One attached to another kind of window by
    // ImmAssociateContext is left alone.
    if (window->edit)
    {
        OsImeDestroyContext(window->ime);
        delete window->edit;
    }
    delete window;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return IsLive(window) ? TRUE : FALSE;
}

// Returns whether the window was visible before the call, not whether the call worked. For a
// window with a parent only the flag changes.
BOOL ShowWindow(HWND window, int command)
{
    if (!IsLiveTopLevel(window))
        return FALSE;
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (window->parent)
    {
        window->visible = command != SW_HIDE;
        return wasVisible;
    }
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        window->visible = false;
        Deactivate(window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        window->visible = true;
        SDL_ShowWindow(window->sdl);
        // Minimizing goes through the window procedure, which may refuse it; DefWindowProcW does
        // the actual work. SW_RESTORE below takes the same path.
        SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    default:
        window->visible = true;
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        if (command == SW_RESTORE && window->state.minimized)
            SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        Activate(window);
        break;
    }
    return wasVisible;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!rect || !IsLive(window))
        return FALSE;
    if (window == &g_desktopWindow)
        return GetWindowRect(window, rect);
    if (window->parent)
    {
        *rect = {0, 0, window->state.clientWidth, window->state.clientHeight};
        return TRUE;
    }
    int cw = window->state.clientWidth, ch = window->state.clientHeight;
    SDL_GetWindowSize(window->sdl, &cw, &ch);
    *rect = {0, 0, cw, ch};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!rect || !IsLive(window))
        return FALSE;
    if (window == &g_desktopWindow)
    {
        SDL_Rect bounds{0, 0, 0, 0};
        // Measuring the desktop may be the first use of video, so it is started on demand. If no
        // display can be read, 1024 by 768 is reported.
        bool started = g_videoStarted || StartVideo();
        if (!started || SDL_GetDisplayBounds(0, &bounds) != 0)
            bounds = {0, 0, 1024, 768};
        *rect = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        return TRUE;
    }
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &cw, &ch);
    int top, left, bottom, right;
    // SDL reports the client area, so the borders are added around it. A client area of 800x600 at
    // (100, 130) with a top border of 30 and 8 on the other sides gives {92, 100, 908, 738}.
    Borders(window, top, left, bottom, right);
    *rect = {x - left, y - top, x + cw + right, y + ch + bottom};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags)
{
    if (!IsLiveTopLevel(window))
        return FALSE;
    // Position and size describe the outer frame, the reverse of GetWindowRect. With borders of 30
    // on top and 8 elsewhere, (92, 100) and 816x638 become a client area of 800x600 at (100, 130).
    int top, left, bottom, right;
    Borders(window, top, left, bottom, right);
    if (!(flags & SWP_NOMOVE))
    {
        window->state.x = x + left;
        window->state.y = y + top;
        SDL_SetWindowPosition(window->sdl, window->state.x, window->state.y);
    }
    if (!(flags & SWP_NOSIZE))
    {
        int cw = std::max(width - left - right, 1);
        int ch = std::max(height - top - bottom, 1);
        SDL_SetWindowSize(window->sdl, cw, ch);
        // Read back because the size SDL ends up with may differ from the request; the stored size
        // and WM_SIZE follow the real one.
        SDL_GetWindowSize(window->sdl, &cw, &ch);
        if (cw != window->state.clientWidth || ch != window->state.clientHeight)
        {
            window->state.clientWidth = cw;
            window->state.clientHeight = ch;
            // While minimized, only the stored size changes. SC_RESTORE sends it later with its
            // own WM_SIZE.
            if (!window->state.minimized)
                Deliver(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
        }
    }
    if (IsLive(window) && (flags & SWP_SHOWWINDOW))
        ShowWindow(window, SW_SHOW);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    if (!IsLiveTopLevel(window))
        return FALSE;
    if (!window->windowless)
        return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
    // A windowless record has no borders and no SDL window, so the values are stored as given,
    // sizes being held at 0 or more. WM_SIZE is sent only when the size really changes.
    window->state.x = x;
    window->state.y = y;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != window->state.clientWidth || height != window->state.clientHeight)
    {
        window->state.clientWidth = width;
        window->state.clientHeight = height;
        Deliver(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    }
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (!point || !IsLiveTopLevel(window))
        return FALSE;
    // A record's position is relative to its parent unless it is a popup, whose position is
    // already on the screen. Point (5, 5) in a record at (10, 20) inside a native window at (200,
    // 50) becomes (215, 75).
    if (window->windowless)
    {
        point->x += window->state.x;
        point->y += window->state.y;
        return (window->style & WS_POPUP) ? TRUE : ClientToScreen(window->parent, point);
    }
    // An edit child adds no offset of its own before the parent's is applied.
    if (window->parent)
        return ClientToScreen(window->parent, point);
    int x = window->state.x, y = window->state.y;
    if (window->sdl)
        SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

UINT RegisterWindowMessageW(const char16_t* name)
{
    // The id is the name's index plus 0xC000, and names are never removed, so an id stays the same
    // for the whole run. The first name gets 0xC000 and the next new one 0xC001.
    static std::vector<std::u16string> registered;
    if (!name || !*name)
        return 0;
    std::u16string lower = name;
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 0x20);
    auto it = std::find(registered.begin(), registered.end(), lower);
    if (it != registered.end())
        return static_cast<UINT>(0xC000 + (it - registered.begin()));
    // 0x4000 names fill the range from 0xC000 to 0xFFFF.
    if (registered.size() >= 0x4000)
        return 0;
    registered.push_back(lower);
    return static_cast<UINT>(0xC000 + registered.size() - 1);
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    if (!IsLiveTopLevel(window) || index != GWL_STYLE)
        return 0;
    LONG previous = static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
    // A WS_VISIBLE bit in the new value is ignored; visibility is changed through ShowWindow.
    window->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
    ApplyStyle(window);
    return previous;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    if (index != GWLP_WNDPROC)
        return SetWindowLongW(window, index, static_cast<LONG>(value));
    if (!IsLiveTopLevel(window) || !value)
        return 0;
    // The old procedure is returned so that a replacement can pass messages on to it with
    // CallWindowProcW. A null procedure is refused above, since Deliver would then drop every
    // message.
    WNDPROC previous = window->proc;
    window->proc = reinterpret_cast<WNDPROC>(value);
    return reinterpret_cast<LONG_PTR>(previous);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    if (index != GWLP_WNDPROC)
        return GetWindowLongW(window, index);
    return IsLiveTopLevel(window) ? reinterpret_cast<LONG_PTR>(window->proc) : 0;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure || !IsLiveTopLevel(window))
        return 0;
    // Calls the procedure directly instead of through Deliver, so the observer does not see a
    // message a second time when it is passed along a chain.
    return procedure(window, message, wParam, lParam);
}

BOOL SetWindowTextW(HWND window, const char16_t* text)
{
    if (!IsLiveTopLevel(window))
        return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, char16_t* text, int count)
{
    if (!text || count <= 0)
        return 0;
    // Terminated before the liveness test, so the caller has an empty string even when the window
    // is gone.
    text[0] = 0;
    if (!IsLiveTopLevel(window))
        return 0;
    return static_cast<int>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window)
{
    return IsLiveTopLevel(window) ? static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

HWND GetParent(HWND window)
{
    return IsLiveTopLevel(window) ? window->parent : nullptr;
}

OsEditModel* OsGetEditModel(HWND window)
{
    return IsLiveTopLevel(window) ? window->edit : nullptr;
}

// Answers from the modifiers of the last key message dispatched, not from the keyboard as it is
// now. Only the modifier keys listed are known, and only the "down" bit 0x8000 is reported, which
// makes the result negative.
int16_t GetKeyState(int virtualKey)
{
    DWORD mask = 0;
    switch (virtualKey)
    {
    case VK_SHIFT: mask = KMOD_SHIFT; break;
    case VK_LSHIFT: mask = KMOD_LSHIFT; break;
    case VK_RSHIFT: mask = KMOD_RSHIFT; break;
    case VK_CONTROL: mask = KMOD_CTRL; break;
    case VK_LCONTROL: mask = KMOD_LCTRL; break;
    case VK_RCONTROL: mask = KMOD_RCTRL; break;
    case VK_MENU: mask = KMOD_ALT; break;
    default: return 0;
    }
    return (g_keyModifiers & mask) ? static_cast<int16_t>(0x8000) : 0;
}

LONG GetWindowLongW(HWND window, int index)
{
    if (!IsLiveTopLevel(window) || index != GWL_STYLE)
        return 0;
    return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
}

HWND GetDesktopWindow()
{
    return &g_desktopWindow;
}

HWND SetFocus(HWND window)
{
    HWND previous = g_focus;
    if (window == previous)
        return previous;
    if (window && !IsLiveTopLevel(window))
        return nullptr;
    // Changed before either message is sent, so GetFocus in a handler gives the new holder. Each
    // side is tested for liveness because the other's handler may destroy it. A null window just
    // clears the focus.
    g_focus = window;
    if (IsLiveTopLevel(previous))
        Deliver(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (IsLiveTopLevel(window))
        Deliver(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    return g_focus;
}

HICON LoadIconW(HINSTANCE, const char16_t*)
{
    return nullptr;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveTopLevel(window))
        return 0;
    if (window->windowless)
        switch (message)
        {
        case WM_SETTEXT: window->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u""; return TRUE;
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
        case WM_GETTEXT: {
            // wParam counts the terminator. For "hello" and a wParam of 4, three characters and a
            // zero are written and 3 is returned. A wParam of 0 writes nothing.
            const size_t count = std::min(window->text.size(), static_cast<size_t>(wParam ? wParam - 1 : 0));
            char16_t* out = reinterpret_cast<char16_t*>(lParam);
            if (!out || !wParam)
                return 0;
            std::copy_n(window->text.data(), count, out);
            out[count] = 0;
            return static_cast<LRESULT>(count);
        }
        default: break;
        }
    switch (message)
    {
    case WM_CLOSE: DestroyWindow(window); return 0;
    // Bit 29 of lParam is set while Alt is held. F10 also arrives as WM_SYSKEYDOWN, without that
    // bit.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window.
        if (wParam == VK_F4 && (static_cast<uint32_t>(lParam) & (1u << 29)))
            SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Tells DispatchMessageW that the procedure let the command through. It is set before the
        // command is carried out because SC_CLOSE may delete the window.
        window->sysCommandTaken = true;
        switch (wParam & 0xFFF0)
        {
        case SC_CLOSE: SendMessageW(window, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE:
            if (!window->state.minimized)
            {
                window->state.minimized = true;
                window->state.systemMinimized = true;
                // The system may have minimized the window already; then only the state and
                // WM_SIZE have to follow.
                if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED))
                    SDL_MinimizeWindow(window->sdl);
                Deliver(window, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            return 0;
        case SC_RESTORE:
            if (window->state.minimized)
            {
                window->state.minimized = false;
                window->state.systemMinimized = false;
                if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED)
                    SDL_RestoreWindow(window->sdl);
                Deliver(window, WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(window->state.clientWidth, window->state.clientHeight));
            }
            return 0;
        case SC_MAXIMIZE:
            if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED))
                SDL_MaximizeWindow(window->sdl);
            return 0;
        default: return 0;
        }
    case WM_SETCURSOR: return FALSE;
    default: return 0;
    }
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs the procedure at once on the calling thread and does not go through the queue.
    return Deliver(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(g_mutex);
    // Checked under the same lock as the insertion, so the window cannot be unlisted in between. A
    // null window is accepted, and its message is found only by a peek that names no window.
    if (window && std::find(g_windows.begin(), g_windows.end(), window) == g_windows.end())
        return FALSE;
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    g_queue.push_back({msg, false});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    std::lock_guard lock(g_mutex);
    // Only a flag is kept, so a second call before WM_QUIT is taken replaces the exit code and
    // does not produce a second message.
    g_quitPending = true;
    g_quitCode = exitCode;
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // SDL is polled only when nothing already queued matches. If the second look finds nothing
    // either, FALSE is returned without waiting.
    if (TakeMessage(msg, window, filterMin, filterMax, remove))
        return TRUE;
    PumpSdlEvents();
    return TakeMessage(msg, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || msg->lPrivate == 0)
        return FALSE;
    // A key the input method takes makes no character.
    if (IsLiveTopLevel(msg->hwnd) && msg->hwnd->ime && msg->hwnd->edit && OsImeTakesKey(msg->hwnd->ime, *msg))
        return TRUE;
    // lPrivate holds the key's character. Being posted, WM_CHAR comes out ahead of input: if A and
    // B are both queued, A's character arrives before B's WM_KEYDOWN.
    PostMessageW(msg->hwnd, WM_CHAR, msg->lPrivate, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !IsLiveTopLevel(msg->hwnd))
        return 0;
    HWND window = msg->hwnd;
    // WM_CHAR lies inside this range but is posted by TranslateMessage without modifiers. Taking
    // them from it would clear the state that its handler reads with GetKeyState.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSKEYUP && msg->message != WM_CHAR)
        g_keyModifiers = msg->lModifiers;
    // The input method sees the message first, and one that it consumes never reaches the edit
    // procedure.
    if (window->ime && window->edit && OsImeFilterMessage(window->ime, *msg))
        return 0;
    if (msg->message == WM_OS_TEXTEDITING)
        return 0;
    // A nonzero lPrivate marks a command that the system has already carried out. If the procedure
    // does not pass it to DefWindowProcW, sysCommandTaken stays false and the change is undone
    // below.
    bool systemDone = msg->message == WM_SYSCOMMAND && msg->lPrivate != 0;
    window->sysCommandTaken = false;
    LRESULT result = Deliver(window, msg->message, msg->wParam, msg->lParam);
    if (systemDone && IsLiveTopLevel(window) && !window->sysCommandTaken)
        UndoRefusedSystemCommand(window, msg->wParam);
    return result;
}

BOOL ClipCursor(const RECT* rect)
{
    if (rect)
    {
        g_clipped = true;
        g_clipRect = *rect;
    }
    else
    {
        g_clipped = false;
    }
    ApplyClip();
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    // With no clip set, FALSE is returned and the caller's rectangle is left untouched.
    if (!g_clipped)
        return FALSE;
    if (rect)
        *rect = g_clipRect;
    return TRUE;
}

HIMC ImmAssociateContext(HWND window, HIMC context)
{
    if (!IsLiveTopLevel(window))
        return nullptr;
    // The previous context is handed back, not destroyed, so the caller can attach it again later.
    HIMC previous = window->ime;
    window->ime = context;
    return previous;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT)
{
    // Only the mouse speed is answered, with a fixed 10, the default on Windows' scale of 1 to 20.
    if (action != SPI_GETMOUSESPEED || !value)
        return FALSE;
    *static_cast<int*>(value) = 10;
    return TRUE;
}

SDL_Window* OsGetSdlWindow(HWND window)
{
    return IsLiveTopLevel(window) ? window->sdl : nullptr;
}

void OsSetMessageObserver(OsMessageObserver observer)
{
    g_observer.store(observer);
}

namespace
{
// The cursor shows only when counter is at least 0 and deviceShown is true, so either side can
// hide it without disturbing the other's setting.
struct OsCursorState
{
    int counter = 0;
    bool deviceShown = true; // until a device cursor is hidden
    SDL_Cursor* cursor = nullptr;
    SDL_Surface* image = nullptr;
};

OsCursorState& OsCursor()
{
    static OsCursorState* state = new OsCursorState(); // lives to the end of the process
    return *state;
}

void OsApplyCursorVisibility()
{
    // Before video starts the wish is only recorded; it reaches SDL with the next cursor call made
    // after that.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(OsIsCursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

int ShowCursor(BOOL show)
{
    OsCursorState& c = OsCursor();
    // Calls are counted, so two hides need two shows: the counter goes 0, -1, -2, -1, 0 and the
    // cursor returns only at the last step.
    c.counter += show ? 1 : -1;
    OsApplyCursorVisibility();
    return c.counter;
}

void OsShowDeviceCursor(bool show)
{
    OsCursor().deviceShown = show;
    OsApplyCursorVisibility();
}

bool OsIsCursorVisible()
{
    return OsCursor().counter >= 0 && OsCursor().deviceShown;
}

// Falls back to SDL's default cursor when there is no image, when a side is outside 1 to 256, or
// when SDL cannot build the cursor.
void OsSetCursorImage(const uint32_t* argb, int width, int height, int hotX, int hotY)
{
    OsCursorState& c = OsCursor();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Cursor* next = nullptr;
    SDL_Surface* image = nullptr;
    if (argb && width > 0 && height > 0 && width <= 256 && height <= 256)
    {
        image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (image)
        {
            // Copied row by row because the surface's pitch may be larger than width * 4 bytes.
            for (int y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(image->pixels) + static_cast<ptrdiff_t>(image->pitch) * y,
                            argb + static_cast<ptrdiff_t>(y) * width, static_cast<size_t>(width) * 4);
            // The hot spot must lie inside the image, so it is clamped: a hotX of 40 on a
            // 32-pixel-wide image becomes 31.
            next = SDL_CreateColorCursor(image, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
        }
    }
    // The new cursor is put in use before the old one is freed, so the cursor being freed is no
    // longer the current one.
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (c.cursor)
        SDL_FreeCursor(c.cursor);
    if (c.image)
        SDL_FreeSurface(c.image);
    c.cursor = next;
    // The surface is kept for as long as its cursor and freed with it on the next change. If no
    // cursor could be made from it, it is freed below at once.
    c.image = next ? image : nullptr;
    if (!next && image)
        SDL_FreeSurface(image);
    OsApplyCursorVisibility();
}
