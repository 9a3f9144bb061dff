#pragma once
// The one top-level window of the client and its window procedure.
#include "platform/os/Window.h"

#include <cstdint>

class CMainWindow
{
public:
    // Registers the class and creates the window; false when it could not be made.
    bool Create(HINSTANCE instance, int showCommand);
    // Sizes the window so that its client area has the size (windowed play).
    void ResizeClient(int32_t clientWidth, int32_t clientHeight);
    void SetFullScreenStyle();
    void RestoreStyle();

    HWND GetHWnd() const { return m_hWnd; }
    int32_t GetClientWidth() const { return m_clientWidth; }
    int32_t GetClientHeight() const { return m_clientHeight; }
    int32_t GetWindowWidth() const { return m_windowWidth; }
    int32_t GetWindowHeight() const { return m_windowHeight; }

private:
    void ReadClientSize();

    HWND m_hWnd = nullptr;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
    DWORD m_style = 0;
};

LRESULT MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The module instance, kept for the window procedure's WM_CREATE.
extern HINSTANCE g_hInstance;
// Set on WM_DESTROY; the mode frames stop updating their worlds once it is set.
extern bool g_bWindowDestroyed;
