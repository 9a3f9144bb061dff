#pragma once
// The system "edit" window class: a child window that holds an edit buffer (EditModel.h) and
// answers the edit messages, the default keys, the clipboard (SDL's) and the input method's
// composition, which stands in the text at the caret while it is open. Windows of the class
// are made by CreateWindowExW with the class name "edit"; a program subclasses them with
// SetWindowLongPtrW (GWLP_WNDPROC) and passes what it does not consume on with
// CallWindowProcW.
#include "platform/os/EditModel.h"
#include "platform/os/Window.h"

constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD ES_MULTILINE = 0x0004u;
constexpr DWORD ES_AUTOVSCROLL = 0x0040u;
constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
constexpr DWORD ES_WANTRETURN = 0x1000u;

// The procedure of the class (what a subclass passes messages on to).
LRESULT OsEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The buffer of an edit window, or null for any other window.
OsEditModel* OsGetEditModel(HWND window);
