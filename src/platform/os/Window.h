#pragma once
// The main window and its message queue, over SDL2.
//
// One queue serves the process (the game has one window and pumps it from the main thread).
// SDL events become the window messages that Windows would deliver for them, in the same
// order: WM_KEYDOWN/WM_SYSKEYDOWN with virtual-key codes and the lParam bits of the key
// (repeat count, scan code, extended flag, context, previous state, transition), WM_CHAR
// with UTF-16 units, activation and focus, size, system commands and close. Messages that
// Windows sends rather than posts (creation, sizing, destruction) are sent synchronously to
// the window procedure from inside the call that causes them. Windows and the SDL video
// subsystem are used from the main thread only; PostMessageW may be called from any thread.
#include "platform/os/WinTypes.h"

// Window messages (the values the game's code and data use).
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;

// WM_ACTIVATE
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_SETCURSOR hit-test code
constexpr WORD HTCLIENT = 1;

// Mouse-button state in wParam of mouse messages
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;

// Virtual-key codes.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_HANGUL = 0x15;
constexpr WPARAM VK_HANJA = 0x19;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
constexpr WPARAM VK_OEM_1 = 0xBA;
constexpr WPARAM VK_OEM_PLUS = 0xBB;
constexpr WPARAM VK_OEM_COMMA = 0xBC;
constexpr WPARAM VK_OEM_MINUS = 0xBD;
constexpr WPARAM VK_OEM_PERIOD = 0xBE;
constexpr WPARAM VK_OEM_2 = 0xBF;
constexpr WPARAM VK_OEM_3 = 0xC0;
constexpr WPARAM VK_OEM_4 = 0xDB;
constexpr WPARAM VK_OEM_5 = 0xDC;
constexpr WPARAM VK_OEM_6 = 0xDD;
constexpr WPARAM VK_OEM_7 = 0xDE;
constexpr WPARAM VK_OEM_102 = 0xE2;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;

constexpr int GWL_STYLE = -16;
constexpr int GWLP_WNDPROC = -4;
typedef intptr_t LONG_PTR;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT
{
    LONG x;
    LONG y;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    // Private to the queue: for a key-down, the character TranslateMessage makes of it
    // when SDL gives no text for the key (Enter, Backspace, Tab, Escape, Ctrl+letter);
    // for a system command, 1 when the system has already carried it out (it is undone
    // when the window procedure refuses it).
    DWORD lPrivate;
    // Private to the queue: the SDL key modifiers of a key message (GetKeyState answers
    // them while the message is dispatched).
    DWORD lModifiers;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Module instance, icon, cursor and brush handles: opaque values.
struct OsInstance;
typedef OsInstance* HINSTANCE;
struct OsIcon;
typedef OsIcon* HICON;
typedef HICON HCURSOR;
struct OsBrush;
typedef OsBrush* HBRUSH;
struct OsMenu;
typedef OsMenu* HMENU;
typedef uint16_t ATOM;

struct WNDCLASSEXW
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char16_t* lpszMenuName;
    const char16_t* lpszClassName;
    HICON hIconSm;
};

// Class style of our own: windows of the class are records without a native window (their
// owner draws what they show), like the system "static" class here.
constexpr UINT CS_OS_WINDOWLESS = 0x40000000u;

#define MAKEINTRESOURCEW(i) (reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(static_cast<WORD>(i))))

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(const char16_t* className, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Windowless records keep the position; a popup record's is on the screen, a child's in its
// parent's client area. repaint is ignored (nothing native is painted).
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The screen position of a point in the window's client area.
BOOL ClientToScreen(HWND window, POINT* point);
// One message id per name (case-insensitive) in 0xC000..0xFFFF, the same for the whole run;
// 0 for a null or empty name.
UINT RegisterWindowMessageW(const char16_t* name);
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);
// Subclassing: GWLP_WNDPROC replaces the window's procedure and answers the one before.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetWindowTextW(HWND window, const char16_t* text);
// Copies at most count - 1 characters and a terminator; answers the characters copied.
int GetWindowTextW(HWND window, char16_t* text, int count);
int GetWindowTextLengthW(HWND window);
// The parent of a child window (an "edit"), null for a top-level one.
HWND GetParent(HWND window);
// Key state while a key message is dispatched: the high bit while Shift, Ctrl or Alt
// (VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU) is held.
int16_t GetKeyState(int virtualKey);
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
HWND GetDesktopWindow();
HWND SetFocus(HWND window);
HWND GetFocus();
HICON LoadIconW(HINSTANCE instance, const char16_t* name);

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Never waits. Reads the SDL events first when the queue holds nothing else.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// Confines the mouse to a rectangle in screen coordinates; null frees it.
BOOL ClipCursor(const RECT* rect);
// The rectangle ClipCursor last set, or FALSE when the cursor is free.
BOOL GetClipCursor(RECT* rect);

// The display counter of the mouse pointer: shown while it is 0 or more (it starts at 0);
// answers the new count.
int ShowCursor(BOOL show);
// The pointer's image: width x height ARGB pixels (top row first) with its hot spot; the
// pointer of the system again for null. Without a video system it is only kept.
void OsSetCursorImage(const uint32_t* argb, int width, int height, int hotX, int hotY);
// The hardware pointer of the device shown or hidden (both this and the counter must allow it).
void OsShowDeviceCursor(bool show);
bool OsIsCursorVisible();

// The input-method context of a window. The game gives its main window none.
struct OsImeContext;
typedef OsImeContext* HIMC;
HIMC ImmAssociateContext(HWND window, HIMC context);

// System settings. SPI_GETMOUSESPEED answers the pointer speed 1 to 20 (10 is the default,
// which is what SDL gives: it leaves the pointer speed to the desktop).
constexpr UINT SPI_GETMOUSESPEED = 0x0070;
BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT winIni);

// The SDL window behind a window handle (for the renderer), or null.
struct SDL_Window;
SDL_Window* OsGetSdlWindow(HWND window);

// Test hook: sees every message that reaches a window procedure (sent or dispatched),
// before the procedure runs.
typedef void (*OsMessageObserver)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void OsSetMessageObserver(OsMessageObserver observer);
