// The web page view: its page windows (records with no native window) made on creation and
// following the parent frame and the owner's origin, the layout's address navigated once and
// never saved, the page drawn into the view's own rectangle only while shown, pointer input
// inside going to the page, and the windows gone with the view.
#include "core/UiWidgetPixelSupport.h"

#include "client/ui/UIHtmlView.h"
#include "client/ui/core/UIControlFactory.h"
#include "platform/d3d9/D3D9Device.h"
#include "platform/os/Edit.h"
#include "platform/web/WebBrowser.h"

namespace
{
// Everything goes to the default handling; the procedure exists because a window class cannot be
// registered without one.
LRESULT HtmlViewTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// Two windows stand behind each test: a plain top window, and an owner popup at screen (100, 200)
// handed to the view class as a static setting. The setting outlives a single view, so it is put
// in place before a test and taken back after it.
class UIHtmlViewTest : public UiWidgetPixelFixture
{
protected:
    void SetUp() override
    {
        UiWidgetPixelFixture::SetUp();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = HtmlViewTestProc;
        wc.lpszClassName = u"HtmlViewTest";
        RegisterClassExW(&wc);
        m_top = CreateWindowExW(0, u"HtmlViewTest", u"main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_top, nullptr);
        // The owner stands for the main window; a record of its own so that its screen origin is exact.
        m_owner =
            CreateWindowExW(0, u"static", nullptr, WS_POPUP, 100, 200, 640, 480, m_top, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        // This has to come before a view's Create, since a view created while the owner is null
        // gets neither a host window nor a browser.
        UIHtmlView::SetOwnerWindow(m_owner);
    }
    // The order matters. The views go first, while the owner they follow still exists; then the
    // static owner is cleared so that no later test sees a dead handle. Destroying the top window
    // takes the owned popup with it, and only then can the class be unregistered, which fails
    // while a window of it remains.
    void TearDown() override
    {
        UIManager::Get()->Clear();
        UIHtmlView::SetOwnerWindow(nullptr);
        DestroyWindow(m_top);
        UnregisterClassW(u"HtmlViewTest", nullptr);
        UiWidgetPixelFixture::TearDown();
    }
    // The client area of a window in screen coordinates. GetClientRect starts at (0, 0), so its
    // right and bottom are a width and a height: a 120 x 90 client at screen (130, 240) gives
    // {130, 240, 250, 330}.
    static RECT Place(HWND window)
    {
        POINT p{0, 0};
        ClientToScreen(window, &p);
        RECT client{};
        GetClientRect(window, &client);
        return {p.x, p.y, p.x + client.right, p.y + client.bottom};
    }
    HWND m_top = nullptr;
    HWND m_owner = nullptr;
};

TEST_F(UIHtmlViewTest, PageWindowsFollowTheParentFrameAndTheOwner)
{
    TestUIFrame* holder = AddFrame("holder", 30, 40, 300, 200);
    // The factory returns the base type and the cast below is unchecked; the class name compared
    // after Create shows that id 93 really stands for this view.
    UIControl* control = CreateControlByTypeId(93);
    ASSERT_NE(control, nullptr);
    auto* view = static_cast<UIHtmlView*>(control);
    // The offset (12, 8) is given on purpose: the window places expected below do not contain it,
    // because the page windows stand at the parent's corner.
    view->Create(12, 8, 120, 90, holder);
    EXPECT_STREQ(view->GetClassName(), "UIHtmlView");
    ASSERT_TRUE(IsWindow(view->GetHostWindow()));
    ASSERT_TRUE(IsWindow(view->GetBrowserWindow()));
    ASSERT_NE(view->GetBrowser(), nullptr);
    EXPECT_TRUE(view->GetBrowser()->IsFullScreen());
    EXPECT_FALSE(view->GetBrowser()->IsLoading()) << "no address yet: a blank page";

    struct PlaceCase
    {
        int frameX, frameY, ownerX, ownerY;
    };
    // The first case keeps the starting places, the second moves just the frame and the third just
    // the owner, so a failure tells which of the two was not followed.
    const PlaceCase cases[] = {{30, 40, 100, 200}, {50, 60, 100, 200}, {50, 60, 0, 10}};
    for (const PlaceCase& c : cases)
    {
        holder->Move(c.frameX, c.frameY);
        MoveWindow(m_owner, c.ownerX, c.ownerY, 640, 480, TRUE);
        // The places are compared after a Process following both moves. In the last case the host
        // must then be at 0 + 50 = 50 and 10 + 60 = 70.
        view->Process(0.016f);
        const RECT host = Place(view->GetHostWindow());
        // At the parent's corner on the owner's client area, the view's own size.
        EXPECT_EQ(host.left, c.ownerX + c.frameX) << c.frameX << "," << c.ownerX;
        EXPECT_EQ(host.top, c.ownerY + c.frameY);
        EXPECT_EQ(host.right - host.left, 120);
        EXPECT_EQ(host.bottom - host.top, 90);
        const RECT browser = Place(view->GetBrowserWindow());
        EXPECT_EQ(browser.left, host.left);
        EXPECT_EQ(browser.top, host.top);
    }
    EXPECT_EQ(view->GetBrowser()->GetPage().GetWidth(), 120);

    // The handles are copied now because Clear destroys the view, and it can't be asked for them
    // afterwards.
    const HWND hostWindow = view->GetHostWindow();
    const HWND browserWindow = view->GetBrowserWindow();
    UIManager::Get()->Clear();
    EXPECT_FALSE(IsWindow(hostWindow));
    EXPECT_FALSE(IsWindow(browserWindow));
}

TEST_F(UIHtmlViewTest, TheLayoutAddressIsNavigatedOnceAndNeverSaved)
{
    struct LayoutCase
    {
        const char* element;
        bool loading;
        const char* pending;
    };
    // Only the http address starts a load. A missing attribute, a missing element and the
    // javascript and file addresses all end alike: nothing pending and nothing loading.
    const LayoutCase cases[] = {
        {"<Object><UIHtmlView httpName=\"http://127.0.0.1:9/notice.html\"/></Object>", true,
         "http://127.0.0.1:9/notice.html"},
        {"<Object><UIHtmlView/></Object>", false, ""},
        {"<Object/>", false, ""},
        {"<Object><UIHtmlView httpName=\"javascript:alert(1)\"/></Object>", false, ""},
        {"<Object><UIHtmlView httpName=\"file:///etc/passwd\"/></Object>", false, ""},
    };
    for (const LayoutCase& c : cases)
    {
        TestUIFrame* holder = AddFrame("holder", 0, 0, 100, 100);
        auto* view = new UIHtmlView;
        view->Create(0, 0, 64, 48, holder);
        TiXmlElement element = Parsed(c.element);
        view->LoadClassXml(&element);
        ASSERT_NE(view->GetBrowser(), nullptr);
        // Read straight after the layout is loaded, so the result does not depend on whether
        // anything answers at that address.
        EXPECT_EQ(view->GetBrowser()->IsLoading(), c.loading) << c.element;
        EXPECT_EQ(view->GetBrowser()->GetPendingUrl(), c.pending) << c.element;
        const std::string saved = Saved(view);
        // The element itself is still written, but bare, even in the case where an address was
        // read and is pending.
        EXPECT_NE(saved.find("<UIHtmlView />"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("httpName"), std::string::npos) << saved;
        // Each round gives its frame back, since the next one adds another frame of the same name.
        UIManager::Get()->DeleteWindow(holder);
    }
}

TEST_F(UIHtmlViewTest, ThePageIsDrawnInTheViewOnlyWhileShown)
{
    auto* view = new UIHtmlView;
    view->Create(20, 10, 50, 30, frame);
    view->Process(0.016f);
    Paint();
    // The blank page is white; the frame's cleared surface around it stays 0.
    EXPECT_EQ(Pixel(view, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(view, 49, 29) & 0xFFFFFF, 0xFFFFFFu);
    // The view covers x 20 to 69 and y 10 to 39, so 19, 70 and 40 are the first positions outside
    // its left, right and bottom edges.
    EXPECT_EQ(Pixel(frame, 19, 10), 0u);
    EXPECT_EQ(Pixel(frame, 70, 10), 0u);
    EXPECT_EQ(Pixel(frame, 20, 40), 0u);

    view->SetShow(false);
    Paint();
    EXPECT_EQ(Pixel(view, 0, 0), 0u) << "hidden: nothing drawn";
}

TEST_F(UIHtmlViewTest, PointerInputGoesToThePageOrWithoutOneToTheParent)
{
    TestUIControl* list = AddControl(frame, "list", 10, 10, 200, 200);
    auto* view = new UIHtmlView;
    view->Create(5, 6, 50, 50, list);
    // Drops whatever creating the controls has logged, so that the check below sees just the four
    // pointer calls.
    TakeLog();
    view->OnLButtonDown(1, 2);
    view->OnLButtonUp(1, 2);
    view->OnMouseMove(3, 4);
    view->OnMouseWheel(3, 4, -120);
    EXPECT_TRUE(TakeLog().empty()) << "the page took them";

    UIHtmlView::SetOwnerWindow(nullptr); // no main window: no page windows
    auto* bare = new UIHtmlView;
    bare->Create(5, 6, 50, 50, list);
    EXPECT_EQ(bare->GetHostWindow(), nullptr);
    EXPECT_EQ(bare->GetBrowser(), nullptr);
    // With no browser there is nothing to navigate, and the call must simply return.
    bare->Navigate("http://127.0.0.1:9/");
    bare->OnLButtonDown(1, 2);
    // The press is passed on in the parent's coordinates: the view stands at (5, 6), so its point
    // (1, 2) becomes (6, 8).
    EXPECT_EQ(list->lastX, 6);
    EXPECT_EQ(list->lastY, 8);
    // Nothing is compared after these calls; they check that a view without page windows can be
    // processed and painted.
    bare->Process(0.016f);
    Paint();
}

TEST_F(UIHtmlViewTest, DialogBoxModeIsOnFromAViewsCreationToAnyViewsDestruction)
{
    // The mode can be read only from this device class, so the test stops here if the fixture's
    // device is of another type.
    auto* d3dDevice = dynamic_cast<kd3d::DeviceBase*>(UIDeviceManager::Get()->GetDevice());
    ASSERT_NE(d3dDevice, nullptr);
    EXPECT_FALSE(d3dDevice->DialogBoxMode());
    TestUIFrame* first = AddFrame("first", 0, 0, 100, 100);
    TestUIFrame* second = AddFrame("second", 0, 0, 100, 100);
    (new UIHtmlView)->Create(0, 0, 64, 48, first);
    EXPECT_TRUE(d3dDevice->DialogBoxMode());
    (new UIHtmlView)->Create(0, 0, 64, 48, second);
    UIManager::Get()->DeleteWindow(first);
    // DeleteWindow may leave the frame waiting, so the queue is flushed to make sure that the
    // first view's destructor has run before the mode is read.
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_FALSE(d3dDevice->DialogBoxMode()) << "switched off though the second view still shows a page";
}
