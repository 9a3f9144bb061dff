#pragma once
// The input-method calls (IMM32) over two composers. Each "edit" window has an input context.
//
// Built in: in Korean mode (the native conversion bit) letters typed on the 2-set layout
// compose Hangul syllables; the mode is toggled by the Hangul key, and the Hanja key opens
// the Hanja candidates of the syllable being composed (those code page 949 lacks left out).
// System: while the desktop's input method composes (SDL text editing events), its
// composition is shown and its text input commits it; the built-in composer stays out then.
// Either way the window receives WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_COMPSTR,
// GCS_RESULTSTR), WM_IME_ENDCOMPOSITION and WM_IME_NOTIFY as Windows sends them, and the key
// that composes arrives as VK_PROCESSKEY.
#include "platform/os/Window.h"

#include <string>
#include <vector>

constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_IME_KEYDOWN = 0x0290;

constexpr LPARAM GCS_COMPSTR = 0x0008;
constexpr LPARAM GCS_CURSORPOS = 0x0080;
constexpr LPARAM GCS_RESULTSTR = 0x0800;

constexpr WPARAM IMN_CHANGECANDIDATE = 3;
constexpr WPARAM IMN_CLOSECANDIDATE = 4;
constexpr WPARAM IMN_OPENCANDIDATE = 5;
constexpr WPARAM IMN_SETCONVERSIONMODE = 6;
constexpr WPARAM IMN_SETOPENSTATUS = 8;
constexpr WPARAM IMN_SETCOMPOSITIONFONT = 10;
constexpr WPARAM IMN_SETCOMPOSITIONWINDOW = 11;
constexpr WPARAM IMN_SETSTATUSWINDOWPOS = 12;

constexpr DWORD NI_OPENCANDIDATE = 0x0010;
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_SELECTCANDIDATESTR = 0x0012;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD NI_SETCANDIDATE_PAGESTART = 0x0016;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CANCEL = 0x0004;

constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_CMODE_ROMAN = 0x0010;
constexpr DWORD IME_SMODE_AUTOMATIC = 0x0004;

constexpr WPARAM VK_PROCESSKEY = 0xE5;

// The candidate list as ImmGetCandidateListA writes it: the header, dwCount offsets from
// the start of the list, then the zero-ended strings.
struct CANDIDATELIST
{
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
// Sends WM_IME_NOTIFY IMN_SETCONVERSIONMODE to the window when the status changes.
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// GCS_COMPSTR or GCS_RESULTSTR: the string in bytes; with no buffer, the size it needs.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
// List 0 only; with no buffer (or one too small), the size it needs; 0 when no list is open.
DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD bufferBytes);

// The window layer's side: a context for each edit window.
HIMC OsImeCreateContext(HWND window);
void OsImeDestroyContext(HIMC context);
// True when the composer takes this key-down (it then arrives as VK_PROCESSKEY and makes no
// character).
bool OsImeTakesKey(HIMC context, const MSG& msg);
// Offers a dispatched message to the composer before the window sees it; true when the
// composer has handled it (it has sent the window what it makes of it).
bool OsImeFilterMessage(HIMC context, const MSG& msg);
// The desktop's composition text (SDL text editing): a private message carries it.
constexpr UINT WM_OS_TEXTEDITING = 0x03F0;
uint32_t OsImeStoreSystemComposition(std::u16string text);
// The Hanja of one syllable that code page 949 can write, in the table's order.
std::vector<std::u16string> OsImeHanjaCandidates(char16_t syllable);
