#pragma once
// A web page inside a game window. The page lives in a browser control ("Shell.Explorer.2")
// held by an "AtlAxWin80" host window under a popup "static" window owned by the main window;
// the popup window follows the parent frame every frame. The windows are records without a
// native window: the view draws the page into its own rectangle while it is shown, and the
// pointer inside the view goes to the page (links are followed in the same view). The
// address comes from the layout ("httpName") and is never written back.
#include "client/ui/core/UIControl.h"
#include "platform/os/Window.h"

#include <string>

class OsWebBrowser;

class UIHtmlView : public UIControl
{
public:
    ~UIHtmlView() override;

    UI_DECLARE_WINDOW;
    int Process(float elapsed) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    // The "UIHtmlView" element: "httpName" is the address, navigated to at once.
    UI_DECLARE_LAYOUT(UIControl);

    // Asks the browser control to go to the address (code page 949 text).
    void Navigate(const char* address);

    HWND GetHostWindow() const { return m_hostWindow; }
    HWND GetBrowserWindow() const { return m_browserWindow; }
    const std::string& GetAddress() const { return m_address; }
    // The control of the browser window, or null when it has none.
    OsWebBrowser* GetBrowser() const;

    // The window the page windows belong to: the application's main window unless a tool or
    // test sets another (null: the application's again).
    static void SetOwnerWindow(HWND window);

private:
    HWND OwnerWindow() const;
    void PlaceHostWindow();

    HWND m_hostWindow = nullptr;
    HWND m_browserWindow = nullptr;
    std::string m_address;
    // The page's draw count when it was last copied onto the surface.
    uint64_t m_drawnCount = 0;
};
