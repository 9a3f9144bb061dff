/*
 * Creates the client's window, sizes it and handles its messages. Create stores the module
 * instance before it makes the window, because WM_CREATE reaches MainWndProc during that very call
 * and needs it for the hidden edit. MainWndProc hands sizes, focus changes and keys to the
 * application and the interface when they exist, and leaves what they do not consume to
 * DefWindowProcW. Confining the cursor to the window is spread over several messages, which have
 * to stay in step.
 */
#include "client/app/MainWindow.h"

#include "client/app/GameApp.h"
#include "client/ui/core/UIManager.h"

#include <algorithm>

HINSTANCE g_hInstance = nullptr;
bool g_bWindowDestroyed = false;

namespace
{
const char16_t kClassName[] = u"Game";
const char16_t kWindowName[] = u"Kestrava";
// There is no sizing border and no maximize box in this style, so the player cannot resize the
// window by dragging its edge.
constexpr DWORD kWindowedStyle = 0xCA0000; // WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
} // namespace

bool CMainWindow::Create(HINSTANCE instance, int showCommand)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = MainWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(107));
    wc.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(133));
    wc.hCursor = nullptr; // the interface draws its own cursor
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(21));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);

    g_hInstance = instance;
    // These are outer sizes. Caption and borders take their share, so the client area comes out
    // smaller than 800 by 600 and ReadClientSize asks the system for it.
    m_windowWidth = 800;
    m_windowHeight = 600;
    m_style = kWindowedStyle;
    // A window made after an earlier one closed is live: the modes skip their updates while
    // this is set.
    g_bWindowDestroyed = false;
    m_hWnd = CreateWindowExW(0, kClassName, kWindowName, m_style, 0, 0, m_windowWidth, m_windowHeight, nullptr, nullptr,
                             instance, nullptr);
    // Text input goes through the hidden edit, which owns the input method.
    ImmAssociateContext(m_hWnd, nullptr);
    if (!m_hWnd)
        return false;
    ReadClientSize();
    ShowWindow(m_hWnd, showCommand);
    return true;
}

void CMainWindow::ReadClientSize()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_clientWidth = client.right - client.left;
    m_clientHeight = client.bottom - client.top;
}

void CMainWindow::ResizeClient(int32_t clientWidth, int32_t clientHeight)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    RECT window{}, client{}, desktop{};
    GetWindowRect(m_hWnd, &window);
    GetClientRect(m_hWnd, &client);
    // Window size minus client size is the frame, which is added to the wanted client size. With a
    // window of 806 by 629 around a client area of 800 by 600, asking for 1024 by 768 gives 1030
    // by 797.
    m_windowWidth = (window.right - window.left) + clientWidth - (client.right - client.left);
    m_windowHeight = (window.bottom - window.top) + clientHeight - (client.bottom - client.top);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The outer size never exceeds the desktop: on one of 1024 by 768 the 1030 by 797 window is
    // cut to 1024 by 768.
    m_windowWidth = std::min<int32_t>(m_windowWidth, desktop.right - desktop.left);
    m_windowHeight = std::min<int32_t>(m_windowHeight, desktop.bottom - desktop.top);
    SetWindowPos(m_hWnd, nullptr, 0, 0, m_windowWidth, m_windowHeight, SWP_SHOWWINDOW);
    // After such a cut the client area is smaller than requested, so the values stored at the top
    // are replaced by the real ones.
    ReadClientSize();
}

void CMainWindow::SetFullScreenStyle()
{
    // m_style is left alone on purpose of RestoreStyle, which reads the windowed style from it.
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
}

void CMainWindow::RestoreStyle()
{
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(m_style));
}

LRESULT MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CGameApp* app = CGameApp::Get();
    // Keyboard messages can arrive before the interface exists (between the window's
    // creation and start-up); they then get the default handling.
    UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    switch (message)
    {
    case WM_CREATE:
        if (app)
            app->GetHiddenEdit().Create(hWnd, g_hInstance, 1);
        break;
    case WM_DESTROY:
        // Raised before the quit message is posted, so frames that still run until the message is
        // taken already see it.
        g_bWindowDestroyed = true;
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (app)
        {
            app->OnClientSizeChanged(wParam, LOWORD(lParam), HIWORD(lParam));
            app->ClipCursorToWindow();
        }
        break;
    case WM_EXITSIZEMOVE:
        if (app)
            app->ClipCursorToWindow();
        break;
    case WM_ACTIVATE:
        // An inactive window must not hold the cursor, or the player could not reach other
        // windows; activation confines it again.
        if (LOWORD(wParam) == WA_INACTIVE)
        {
            ClipCursor(nullptr);
        }
        else
        {
            if (app)
                app->ClipCursorToWindow();
            if (ui)
                ui->RefreshCursor();
        }
        break;
    case WM_SETFOCUS:
        // While an interface edit has the focus, typing belongs to the hidden edit, so the
        // keyboard focus is passed on to it once its window exists.
        if (ui && ui->GetFocusEdit() && app && app->GetHiddenEdit().GetHWnd())
            SetFocus(app->GetHiddenEdit().GetHWnd());
        // Has to come after SetFocus: that call sends this window WM_KILLFOCUS, whose case frees
        // the cursor.
        if (app)
            app->ClipCursorToWindow();
        if (ui)
            ui->RefreshCursor();
        break;
    case WM_KILLFOCUS: ClipCursor(nullptr); break;
    case WM_CLOSE:
        // No closing while a map loads.
        if (app && app->IsLoading())
            return 0;
        break;
    case WM_WININICHANGE:
        if (app)
            app->ReadMouseSpeed();
        break;
    case WM_SETCURSOR:
        // The class has no cursor, so the default handling that follows has none to put over the
        // client area in place of this one.
        if (ui)
            ui->RefreshCursor();
        break;
    case WM_KEYDOWN:
        if (ui && ui->OnKeyDown(wParam, lParam))
            return 0;
        break;
    case WM_KEYUP:
        if (ui)
            ui->OnKeyUp(wParam, lParam);
        break;
    case WM_CHAR:
        if (ui && ui->OnChar(wParam, lParam))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        // Keys the interface does not take must go on to the default handling, which turns Alt+F4
        // into SC_CLOSE.
        if (ui && ui->OnSysKeyDown(wParam, lParam))
            return 0;
        break;
    case WM_COMMAND: return 0;
    case WM_SYSCOMMAND:
        // The whole wParam is compared: only these commands are let through.
        switch (wParam)
        {
        case 0xF000: // SC_SIZE
        case 0xF010: // SC_MOVE
        case 0xF030: // SC_MAXIMIZE
        case 0xF170: // SC_MONITORPOWER
            if (app)
                app->ClipCursorToWindow();
            return 0;
        // This is SC_MOVE with a bit set in the low four, which Windows uses internally. As
        // nothing is masked off, dragging the caption passes while Move from the system menu
        // (0xF010) is refused.
        case 0xF012: // moving by the caption
        case 0xF120: // SC_RESTORE
            if (app)
                app->ClipCursorToWindow();
            break;
        case 0xF020: // SC_MINIMIZE
            if (app && app->IsFullScreen())
                return 0;
            break;
        case 0xF060: // SC_CLOSE
        case 0xF100: // SC_KEYMENU
            break;
        // Everything else is swallowed, the screen saver command (0xF140) among it.
        default: return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
