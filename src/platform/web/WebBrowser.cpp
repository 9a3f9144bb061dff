/*
 * Hosts a browser control in windows of one registered class and feeds it from the frame loop.
 * WebBrowserHostProc creates the control with its window, keeps one reference in a map keyed by
 * window and hands out counted references on request. Addresses from Navigate2, Navigate or a
 * clicked link meet in Go, which checks them and queues the document fetch. Update moves finished
 * fetches into the page and queues the resources the page names, so nothing shows up unless it is
 * called regularly.
 */
#include "platform/web/WebBrowser.h"

#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cstring>
#include <map>

// Identities of our own for the two interfaces.
const GUID IID_IOleControlUnknown = {0x6B657374, 0x0001, 0x4F4C, {0x8A, 0x1E, 0x57, 0x45, 0x42, 0x00, 0x00, 0x01}};
const GUID IID_IWebBrowser2 = {0x6B657374, 0x0002, 0x4F4C, {0x8A, 0x1E, 0x57, 0x45, 0x42, 0x00, 0x00, 0x02}};

namespace
{
bool WebBrowserSameGuid(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

struct WebBrowserMessages
{
    UINT host = 0;
    UINT control = 0;
};

WebBrowserMessages& WebBrowserRegisteredMessages()
{
    static WebBrowserMessages messages;
    return messages;
}

// The controls of live host windows (main thread only).
std::map<HWND, OsWebBrowser*>& WebBrowserHosts()
{
    static std::map<HWND, OsWebBrowser*> hosts;
    return hosts;
}

LRESULT WebBrowserHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::map<HWND, OsWebBrowser*>& hosts = WebBrowserHosts();
    const WebBrowserMessages& ids = WebBrowserRegisteredMessages();
    if (message == WM_CREATE)
    {
        char16_t progId[64] = {};
        GetWindowTextW(window, progId, 64);
        if (std::u16string(progId) == u"Shell.Explorer.2")
        {
            RECT client{};
            GetClientRect(window, &client);
            // The new control starts with a count of 1, which is the map's own reference;
            // WM_DESTROY gives it back.
            hosts[window] = new OsWebBrowser(client.right, client.bottom);
        }
        else
            OsLog(OsLogLevel::Debug, "Web host: no control \"%s\"", OsUtf16ToUtf8(progId).c_str());
        return 0;
    }
    auto it = hosts.find(window);
    if (message == WM_SIZE && it != hosts.end())
    {
        // The low half is the width and the high half the height: 0x02580320 gives 800 by 600.
        it->second->Resize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == WM_DESTROY && it != hosts.end())
    {
        // A caller that still holds a counted reference keeps the control alive after its window
        // is gone.
        it->second->Release();
        hosts.erase(it);
        return 0;
    }
    // The id is 0 until AtlAxWinInit has run, and message 0 (WM_NULL) must not pass for a control
    // request.
    if (ids.control && message == ids.control)
    {
        if (it == hosts.end())
            return 0;
        // Counted on the caller's behalf. The answer travels as a plain integer, so the cast below
        // fixes the pointer type the caller has to cast it back to.
        it->second->AddRef();
        return reinterpret_cast<LRESULT>(static_cast<IOleControlUnknown*>(it->second));
    }
    if (ids.host && message == ids.host)
        return 0; // the host object has nothing the game uses
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// Copies up to and including the terminator, so "abc" takes four units. The memory comes from
// new[] without a length prefix, so only SysFreeString below may release it.
BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::char_traits<char16_t>::length(text);
    BSTR copy = new char16_t[n + 1];
    std::copy_n(text, n + 1, copy);
    return copy;
}

void SysFreeString(BSTR text)
{
    delete[] text;
}

// Overwrites without freeing: a value that still owns a string has to go through VariantClear.
void VariantInit(VARIANT* value)
{
    if (value)
    {
        std::memset(value, 0, sizeof(*value));
        value->vt = VT_EMPTY;
    }
}

// Only VT_BSTR owns memory. The reset to VT_EMPTY makes a second clear harmless.
HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    VariantInit(value);
    return S_OK;
}

bool AtlAxWinInit()
{
    WebBrowserMessages& ids = WebBrowserRegisteredMessages();
    if (!ids.control)
    {
        ids.host = RegisterWindowMessageW(u"WM_ATLGETHOST");
        ids.control = RegisterWindowMessageW(u"WM_ATLGETCONTROL");
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_OS_WINDOWLESS;
    windowClass.lpfnWndProc = WebBrowserHostProc;
    windowClass.lpszClassName = u"AtlAxWin80";
    RegisterClassExW(&windowClass); // 0 when it is already there
    return ids.control != 0;
}

UINT OsWebGetHostMessage()
{
    return WebBrowserRegisteredMessages().host;
}

UINT OsWebGetControlMessage()
{
    return WebBrowserRegisteredMessages().control;
}

// The pointer is borrowed: unlike the control message, this adds no reference, so a caller who
// keeps it past the window's life must call AddRef.
OsWebBrowser* OsWebGetBrowser(HWND hostWindow)
{
    auto it = WebBrowserHosts().find(hostWindow);
    return it == WebBrowserHosts().end() || !IsWindow(hostWindow) ? nullptr : it->second;
}

OsWebBrowser::OsWebBrowser(int width, int height, const OsWebLimits& limits) : m_fetcher(limits), m_page(width, height)
{}

// Private, so objects live on the heap and end through Release. Destroying m_fetcher joins its
// worker thread, so the last Release can wait until a running transfer notices the cancel flag.
OsWebBrowser::~OsWebBrowser() = default;

ULONG OsWebBrowser::AddRef()
{
    return ++m_refCount;
}

ULONG OsWebBrowser::Release()
{
    // Kept in a local because the member no longer exists after the delete.
    const ULONG left = --m_refCount;
    if (left == 0)
        delete this;
    return left;
}

// An unknown identity leaves a null in *object; a known one adds a reference the caller must
// release.
HRESULT OsWebBrowser::QueryInterface(const GUID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (WebBrowserSameGuid(iid, IID_IWebBrowser2))
        *object = static_cast<IWebBrowser2*>(this);
    else if (WebBrowserSameGuid(iid, IID_IOleControlUnknown))
        *object = static_cast<IOleControlUnknown*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT OsWebBrowser::put_FullScreen(VARIANT_BOOL fullScreen)
{
    // The page fills its window whichever way: there is no browser frame to take away.
    m_fullScreen = fullScreen != VARIANT_FALSE;
    return S_OK;
}

// S_OK means that the address passed the check and its fetch was queued, not that a page has
// loaded. An empty address starts nothing and leaves the current page and its fetches alone.
HRESULT OsWebBrowser::Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
{
    if (!url || url->vt != VT_BSTR)
        return E_INVALIDARG;
    if (!url->bstrVal || !*url->bstrVal)
        return S_OK; // a blank page window
    return Navigate(OsUtf16ToUtf8(url->bstrVal)) ? S_OK : E_INVALIDARG;
}

bool OsWebBrowser::Navigate(const std::string& url)
{
    return Go(std::string(), url, false);
}

// The check comes first, so a refused address leaves running fetches untouched. CancelAll must
// precede Request, or it would drop the new document too. The old page stays on show until the new
// document arrives in Update.
bool OsWebBrowser::Go(const std::string& base, const std::string& reference, bool publicOnly)
{
    OsWebUrl checked;
    std::string reason;
    if (!OsWebCheckUrl(base, reference, checked, reason))
    {
        OsLog(OsLogLevel::Debug, "Web page refused: %s", reason.c_str());
        return false;
    }
    m_fetcher.CancelAll();
    m_resourceRequests.clear();
    m_pendingUrl = checked.url;
    m_documentRequest = m_fetcher.Request(checked.url, OsWebResource::Document, publicOnly);
    return true;
}

void OsWebBrowser::Update()
{
    for (OsWebFetchResult& result : m_fetcher.TakeResults())
    {
        if (result.id == m_documentRequest)
        {
            // Cleared for failures as well, so IsLoading turns false even when the old page stays.
            m_documentRequest = 0;
            if (!result.ok)
            {
                OsLog(OsLogLevel::Debug, "Web page %s not shown: %s", result.requestedUrl.c_str(),
                      result.error.c_str());
                continue;
            }
            // The old page may have asked for more resources after Go emptied this list. Their
            // results can arrive after the document and would otherwise be added to the new page.
            m_resourceRequests.clear();
            m_page.SetDocument(result.finalUrl, result.body, result.contentType, result.publicOnly);
            continue;
        }
        auto it = std::find_if(m_resourceRequests.begin(), m_resourceRequests.end(),
                               [&](const auto& r) { return r.first == result.id; });
        // An id without an entry belongs to a page that has been replaced.
        if (it == m_resourceRequests.end())
            continue;
        if (!result.ok)
            OsLog(OsLogLevel::Debug, "Web page resource %s left out: %s", result.requestedUrl.c_str(),
                  result.error.c_str());
        m_page.AddResource(it->second.url, it->second.kind, result.ok, result.body);
        m_resourceRequests.erase(it);
    }
    // Building the page names its resources; the ones it names while drawing follow next frame.
    m_page.Update();
    for (OsWebPageRequest& request : m_page.TakeRequests())
    {
        // The page's own restriction goes with its resources. The url and kind are read here,
        // before the request is moved into the list.
        const uint32_t id = m_fetcher.Request(request.url, request.kind, m_page.IsPublicOnly());
        m_resourceRequests.emplace_back(id, std::move(request));
    }
}

void OsWebBrowser::Resize(int width, int height)
{
    m_page.Resize(width, height);
}

void OsWebBrowser::OnMouseMove(int x, int y)
{
    m_page.OnMouseMove(x, y);
}

void OsWebBrowser::OnLButtonDown(int x, int y)
{
    m_page.OnLButtonDown(x, y);
}

void OsWebBrowser::OnLButtonUp(int x, int y)
{
    const std::string link = m_page.OnLButtonUp(x, y);
    // A link within the page starts no fetch. Others are resolved against the page's base and keep
    // its restriction, so a public page's link cannot lead to a private address.
    if (link.empty() || link[0] == '#')
        return;
    Go(m_page.GetBaseUrl(), link, m_page.IsPublicOnly());
}

void OsWebBrowser::OnMouseLeave()
{
    m_page.OnMouseLeave();
}

void OsWebBrowser::OnMouseWheel(int delta)
{
    m_page.OnMouseWheel(delta);
}
