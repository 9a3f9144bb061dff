#pragma once
// The system message box. With a display it is an SDL message box; headless
// (KESTRAVA_HEADLESS=1 or no display) the text goes to standard error and the answer is
// the "ignore" one: IDNO for Yes/No sets, IDIGNORE for Abort/Retry/Ignore, IDOK or IDCANCEL
// otherwise. Text and caption are code page 949. Safe before the window exists and from any
// thread.
#include "platform/os/WinTypes.h"

constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_OKCANCEL = 0x00000001u;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002u;
constexpr UINT MB_YESNOCANCEL = 0x00000003u;
constexpr UINT MB_YESNO = 0x00000004u;
constexpr UINT MB_RETRYCANCEL = 0x00000005u;
constexpr UINT MB_TYPEMASK = 0x0000000Fu;
constexpr UINT MB_ICONHAND = 0x00000010u;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020u;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040u;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_TASKMODAL = 0x00002000u;
constexpr UINT MB_SETFOREGROUND = 0x00010000u;
constexpr UINT MB_TOPMOST = 0x00040000u;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);

// True when no dialog may be shown: KESTRAVA_HEADLESS=1, or no display to show it on.
bool OsIsHeadless();

// Test hook: observes every message box (text and caption as CP949) and may choose the
// answer; return 0 to let the box behave as usual.
typedef int (*OsMessageBoxHook)(const char* text, const char* caption, UINT type);
void OsSetMessageBoxHook(OsMessageBoxHook hook);
