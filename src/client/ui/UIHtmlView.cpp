/*
 * Hosts a web page inside a game control. Create makes a host window over the owner window and a
 * browser window inside it, then opens the stored address. Process keeps the host window in place,
 * updates the page and invalidates the control when the page has new pixels, which Draw copies
 * onto the control's surface. Mouse input goes to the browser if there is one and otherwise to the
 * parent, so the view remains a plain control when no browser could be made.
 */
#include "client/ui/UIHtmlView.h"

#include "client/app/GameApp.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIXmlLayout.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/CodePage.h"
#include "platform/os/Edit.h"
#include "platform/os/Log.h"
#include "platform/web/WebBrowser.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace
{
// One override shared by all views, returned by reference so that SetOwnerWindow can assign to it.
HWND& HtmlViewOwnerOverride()
{
    static HWND owner = nullptr;
    return owner;
}

// Asks a browser window for its control's IWebBrowser2; null when it has none.
IWebBrowser2* HtmlViewQueryBrowser(HWND browserWindow)
{
    const UINT getControl = OsWebGetControlMessage();
    if (!browserWindow || !getControl)
        return nullptr;
    // The reply carries a reference that is released once QueryInterface has answered. The browser
    // pointer holds its own reference, which the caller must release.
    auto* control = reinterpret_cast<IOleControlUnknown*>(SendMessageW(browserWindow, getControl, 0, 0));
    if (!control)
        return nullptr;
    void* browser = nullptr;
    const HRESULT result = control->QueryInterface(IID_IWebBrowser2, &browser);
    control->Release();
    return result == S_OK ? static_cast<IWebBrowser2*>(browser) : nullptr;
}

// The four variants left empty stand for omitted options. Only url owns memory, the BSTR made from
// the code-page 949 address, and VariantClear frees it after the call.
void HtmlViewNavigate(IWebBrowser2* browser, const std::string& address)
{
    VARIANT url, flags, target, postData, headers;
    VariantInit(&url);
    VariantInit(&flags);
    VariantInit(&target);
    VariantInit(&postData);
    VariantInit(&headers);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(OsCp949ToUtf16(address).c_str());
    browser->Navigate2(&url, &flags, &target, &postData, &headers);
    VariantClear(&url);
}
// The Direct3D device of the application's renderer, the one the interface draws with.
IDirect3DDevice9* HtmlViewDevice()
{
    return UIDeviceManager::Exists() ? UIDeviceManager::Get()->GetDevice() : nullptr;
}
} // namespace

UIHtmlView::~UIHtmlView()
{
    // Unregistering comes first so that the manager does not update a view being destroyed. The
    // browser window goes before its host, because destroying the host also destroys its children
    // and would leave m_browserWindow stale.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
    if (m_browserWindow)
        DestroyWindow(m_browserWindow);
    if (m_hostWindow)
        DestroyWindow(m_hostWindow);
    // Off whether or not another view still shows a page.
    if (IDirect3DDevice9* device = HtmlViewDevice())
        device->SetDialogBoxMode(FALSE);
}

UI_DEFINE_LUA_OBJECT(UIHtmlView)

int UIHtmlView::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

void UIHtmlView::SetOwnerWindow(HWND window)
{
    HtmlViewOwnerOverride() = window;
}

HWND UIHtmlView::OwnerWindow() const
{
    if (HWND owner = HtmlViewOwnerOverride())
        return owner;
    return CGameApp::Get() ? CGameApp::Get()->GetWindow().GetHWnd() : nullptr;
}

OsWebBrowser* UIHtmlView::GetBrowser() const
{
    return m_browserWindow ? OsWebGetBrowser(m_browserWindow) : nullptr;
}

int UIHtmlView::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIHtmlView";
    if (UIManager::IsCreated())
        UIManager::Get()->AddUpdater(this);
    // The page windows may then show over a full-screen device.
    if (IDirect3DDevice9* device = HtmlViewDevice())
        device->SetDialogBoxMode(TRUE);
    HWND owner = OwnerWindow();
    // AtlAxWinInit registers the window class used for the browser below, so it must succeed
    // first. On failure the base control still stands and its result is returned.
    if (!owner || !AtlAxWinInit())
    {
        OsLog(OsLogLevel::Debug, "UIHtmlView: no window to hold the page");
        return result;
    }
    POINT origin{0, 0};
    ::ClientToScreen(owner, &origin);
    const int parentX = m_parent ? m_parent->GetX() : 0;
    const int parentY = m_parent ? m_parent->GetY() : 0;
    m_hostWindow = CreateWindowExW(0, u"static", nullptr, WS_POPUP | WS_CHILD | WS_VISIBLE, origin.x + parentX,
                                   origin.y + parentY, m_width, m_height, owner, nullptr, nullptr, nullptr);
    if (m_hostWindow)
        m_browserWindow = CreateWindowExW(0, u"AtlAxWin80", u"Shell.Explorer.2", WS_CHILD | WS_VISIBLE, 0, 0, m_width,
                                          m_height, m_hostWindow, nullptr, nullptr, nullptr);
    if (IWebBrowser2* browser = HtmlViewQueryBrowser(m_browserWindow))
    {
        browser->put_FullScreen(VARIANT_TRUE);
        HtmlViewNavigate(browser, m_address);
        browser->Release();
    }
    return result;
}

void UIHtmlView::Navigate(const char* address)
{
    IWebBrowser2* browser = HtmlViewQueryBrowser(m_browserWindow);
    if (!browser)
        return;
    HtmlViewNavigate(browser, address ? address : "");
    browser->Release();
}

void UIHtmlView::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
}

void UIHtmlView::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIHtmlView");
    if (!own)
        return;
    if (const char* address = own->Attribute("httpName"))
    {
        // Stored as well as opened: if Create has not run, Navigate finds no browser and does
        // nothing, and Create opens m_address later.
        m_address = address;
        Navigate(address);
    }
}

void UIHtmlView::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIHtmlView");
    // TinyXML inserts a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}

// Works in screen coordinates, so the host window must be placed again whenever the game window or
// the parent moves. With the client area at (100, 50) and the parent at (30, 20), it lands at
// (130, 70).
void UIHtmlView::PlaceHostWindow()
{
    HWND owner = OwnerWindow();
    if (!m_hostWindow || !owner)
        return;
    POINT origin{0, 0};
    ::ClientToScreen(owner, &origin);
    const int parentX = m_parent ? m_parent->GetX() : 0;
    const int parentY = m_parent ? m_parent->GetY() : 0;
    MoveWindow(m_hostWindow, origin.x + parentX, origin.y + parentY, m_width, m_height, TRUE);
    if (m_browserWindow)
        MoveWindow(m_browserWindow, 0, 0, m_width, m_height, TRUE);
}

int UIHtmlView::Process(float)
{
    PlaceHostWindow();
    if (OsWebBrowser* browser = GetBrowser())
    {
        browser->Update();
        // m_drawnCount is the count at the last finished copy, so a Draw that gave up early is
        // asked for again on the next call.
        if (browser->GetPage().GetDrawCount() != m_drawnCount)
            Invalidate();
    }
    return 1;
}

void UIHtmlView::Draw()
{
    OsWebBrowser* browser = GetBrowser();
    UIDeviceManager* device = UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr;
    if (!browser || !device || !m_surfaceId || !m_bShow)
        return;
    UISurface* surface = device->FindSurface(m_surfaceId);
    IDirect3DSurface9* target = surface ? surface->GetD3DSurface() : nullptr;
    const OsWebPage& page = browser->GetPage();
    if (!target)
        return;
    int ox = 0;
    int oy = 0;
    GetSurfaceOffset(ox, oy);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    // The view's rectangle on the surface, cut by its clip and the surface's own size.
    RECT cut{std::max<LONG>(ox, m_clipRect.left), std::max<LONG>(oy, m_clipRect.top),
             std::min<LONG>({static_cast<LONG>(ox + std::min(m_width, page.GetWidth())), m_clipRect.right,
                             static_cast<LONG>(desc.Width)}),
             std::min<LONG>({static_cast<LONG>(oy + std::min(m_height, page.GetHeight())), m_clipRect.bottom,
                             static_cast<LONG>(desc.Height)})};
    // An empty cut leaves nothing to copy. With ox 10, a view 300 wide, a wider page and surface,
    // and a clip from 0 to 200, the cut runs from 10 to 200.
    if (cut.left < 0 || cut.top < 0 || cut.left >= cut.right || cut.top >= cut.bottom)
        return;
    D3DLOCKED_RECT locked{};
    if (target->LockRect(&locked, &cut, 0) != S_OK || !locked.pBits)
        return;
    for (LONG y = cut.top; y < cut.bottom; ++y)
    {
        // The page is indexed from the view's corner, the locked bits from the cut's corner. With
        // ox 10 and cut.left 25, copying starts at page column 15 and at the first locked pixel.
        // Pitch steps the surface rows in bytes.
        const uint32_t* src = page.GetPixels() + static_cast<size_t>(y - oy) * page.GetWidth() + (cut.left - ox);
        uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y - cut.top) * locked.Pitch;
        std::memcpy(dst, src, static_cast<size_t>(cut.right - cut.left) * 4);
    }
    target->UnlockRect();
    device->InvalidateSurfaceRect(m_surfaceId, &cut);
    m_drawnCount = page.GetDrawCount();
}

void UIHtmlView::OnLButtonDown(int x, int y)
{
    // The browser takes view coordinates; the parent gets them shifted by the view's position, so
    // x 5 in a view at m_x 40 becomes 45.
    if (OsWebBrowser* browser = GetBrowser())
        return browser->OnLButtonDown(x, y);
    if (m_parent)
        m_parent->OnLButtonDown(x + m_x, y + m_y);
    OnClick();
}

void UIHtmlView::OnLButtonDblClk(int x, int y)
{
    // With a browser, a double click ends here and reaches neither the page nor the parent.
    if (GetBrowser())
        return;
    if (m_parent)
        m_parent->OnLButtonDblClk(x + m_x, y + m_y);
}

void UIHtmlView::OnLButtonUp(int x, int y)
{
    if (OsWebBrowser* browser = GetBrowser())
        return browser->OnLButtonUp(x, y);
    if (m_parent)
        m_parent->OnLButtonUp(x + m_x, y + m_y);
}

void UIHtmlView::OnMouseMove(int x, int y)
{
    if (OsWebBrowser* browser = GetBrowser())
        return browser->OnMouseMove(x, y);
    if (m_parent)
        m_parent->OnMouseMove(x + m_x, y + m_y);
}

void UIHtmlView::OnMouseLeave()
{
    // Unlike the other mouse handlers, this one tells both the browser and the parent.
    if (OsWebBrowser* browser = GetBrowser())
        browser->OnMouseLeave();
    if (m_parent)
        m_parent->OnMouseLeave();
}

void UIHtmlView::OnMouseWheel(int x, int y, int delta)
{
    if (OsWebBrowser* browser = GetBrowser())
        return browser->OnMouseWheel(delta);
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}
