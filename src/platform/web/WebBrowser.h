#pragma once
// The web-browser control and its host window class, without a native window.
//
// AtlAxWinInit registers the host class "AtlAxWin80" (window records of platform/os that
// have no native window) and the messages "WM_ATLGETHOST" and "WM_ATLGETCONTROL". A host
// window created with the text "Shell.Explorer.2" holds a browser control: WM_ATLGETCONTROL
// answers the control (counted: the caller releases it), which answers IWebBrowser2 through
// QueryInterface. The control fetches on a worker thread of its own and lays its page out
// into a B, G, R, A image of the host window's size; whoever shows the window picks up what
// arrived each frame (OsWebBrowser::Update), draws GetPage()'s pixels and passes pointer
// input on. Links followed on a page navigate the same control: a page never opens windows.
#include "platform/d3d9/D3D9.h"
#include "platform/os/Window.h"
#include "platform/web/WebPage.h"

#include <memory>
#include <string>

// OLE automation values, as far as the browser control takes them.
typedef char16_t* BSTR;
typedef int16_t VARIANT_BOOL;
typedef uint16_t VARTYPE;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;

struct VARIANT
{
    VARTYPE vt;
    union
    {
        int32_t lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
    };
};

BSTR SysAllocString(const char16_t* text);
void SysFreeString(BSTR text);
void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// A hosted control's interface: the counted object that answers its other interfaces.
struct IOleControlUnknown : IUnknown
{
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
};
extern const GUID IID_IOleControlUnknown;

struct IWebBrowser2 : IOleControlUnknown
{
    virtual HRESULT put_FullScreen(VARIANT_BOOL fullScreen) = 0;
    // url: a VT_BSTR address; the other arguments are taken empty (no flags, target frame,
    // post data or headers: a page posts nothing and opens no other frame).
    virtual HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                              VARIANT* headers) = 0;
};
extern const GUID IID_IWebBrowser2;

// Registers the host class and its messages once; true when they are there.
bool AtlAxWinInit();
// The registered message ids (0 before AtlAxWinInit).
UINT OsWebGetHostMessage();
UINT OsWebGetControlMessage();

class OsWebBrowser final : public IWebBrowser2
{
public:
    OsWebBrowser(int width, int height, const OsWebLimits& limits = OsWebLimits());

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryInterface(const GUID& iid, void** object) override;
    HRESULT put_FullScreen(VARIANT_BOOL fullScreen) override;
    HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData, VARIANT* headers) override;

    // Navigates to an address given as UTF-8 (the game's own request: any public or private
    // address); refusals are reported on the debug output and change nothing.
    bool Navigate(const std::string& url);
    // Picks up finished fetches, asks for what the page wants, draws what changed. Never waits.
    void Update();
    void Resize(int width, int height);
    bool IsFullScreen() const { return m_fullScreen; }
    // The page being shown (blank until a document arrives).
    const OsWebPage& GetPage() const { return m_page; }
    // The address asked for last (its document may still be on the way).
    const std::string& GetPendingUrl() const { return m_pendingUrl; }
    bool IsLoading() const { return m_documentRequest != 0; }
    size_t GetPendingFetchCount() const { return m_fetcher.GetPendingCount(); }

    // Pointer input in the page window's pixels; a link clicked is followed.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnMouseLeave();
    void OnMouseWheel(int delta);

private:
    ~OsWebBrowser() override;
    bool Go(const std::string& base, const std::string& reference, bool publicOnly);

    ULONG m_refCount = 1;
    bool m_fullScreen = false;
    OsWebFetcher m_fetcher;
    OsWebPage m_page;
    uint32_t m_documentRequest = 0;
    std::string m_pendingUrl;
    // Resource requests of the current page by fetch id.
    std::vector<std::pair<uint32_t, OsWebPageRequest>> m_resourceRequests;
};

// The browser control held by a host window, or null (not a host window, or it holds none).
OsWebBrowser* OsWebGetBrowser(HWND hostWindow);
