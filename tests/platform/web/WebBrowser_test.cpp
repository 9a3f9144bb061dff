#include "platform/web/WebBrowser.h"

#include "platform/os/Edit.h"

#include <gtest/gtest.h>

namespace
{
LRESULT WebBrowserTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window the page windows belong to, as the game's main window.
class WebBrowserHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WebBrowserTestProc;
        wc.lpszClassName = u"WebBrowserTest";
        RegisterClassExW(&wc);
        m_owner =
            CreateWindowExW(0, u"WebBrowserTest", u"owner", 0, 40, 30, 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        ASSERT_TRUE(AtlAxWinInit());
    }
    void TearDown() override
    {
        if (IsWindow(m_owner))
            DestroyWindow(m_owner);
        UnregisterClassW(u"WebBrowserTest", nullptr);
    }
    HWND m_owner = nullptr;
};

TEST_F(WebBrowserHostTest, RecordWindowsKeepTheirPlaceTextAndMessages)
{
    HWND popup = CreateWindowExW(0, u"Static", nullptr, WS_POPUP | WS_CHILD | WS_VISIBLE, 100, 50, 64, 32, m_owner,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    HWND child = CreateWindowExW(0, u"static", u"label", WS_CHILD, 5, 6, 10, 10, popup, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(OsGetSdlWindow(popup), nullptr) << "no native window";

    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(p.x, 106);
    EXPECT_EQ(p.y, 58);
    ASSERT_TRUE(MoveWindow(popup, 7, 8, 20, 30, TRUE));
    RECT client{};
    GetClientRect(popup, &client);
    EXPECT_EQ(client.right, 20);
    EXPECT_EQ(client.bottom, 30);
    p = {0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 14);

    char16_t text[16] = {};
    EXPECT_EQ(GetWindowTextW(child, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"label");
    EXPECT_EQ(GetWindowTextW(child, text, 3), 2) << "cut to the buffer";

    EXPECT_EQ(RegisterWindowMessageW(u"WM_ATLGETCONTROL"), OsWebGetControlMessage());
    EXPECT_EQ(RegisterWindowMessageW(u"wm_atlgetcontrol"), OsWebGetControlMessage());
    EXPECT_NE(OsWebGetHostMessage(), OsWebGetControlMessage());
    EXPECT_GE(OsWebGetControlMessage(), 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);

    DestroyWindow(popup);
    EXPECT_FALSE(IsWindow(child)) << "children go with their owner";
    EXPECT_EQ(CreateWindowExW(0, u"static", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr)
        << "a record needs a live owner";
}

TEST_F(WebBrowserHostTest, TheHostWindowAnswersItsBrowserControl)
{
    HWND host = CreateWindowExW(0, u"AtlAxWin80", u"Shell.Explorer.2", WS_CHILD | WS_VISIBLE, 0, 0, 80, 60, m_owner,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    auto* control = reinterpret_cast<IOleControlUnknown*>(SendMessageW(host, OsWebGetControlMessage(), 0, 0));
    ASSERT_NE(control, nullptr);
    void* object = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IWebBrowser2, &object), S_OK);
    auto* browser = static_cast<IWebBrowser2*>(object);
    EXPECT_EQ(control->QueryInterface(GUID{1, 2, 3, {}}, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    control->Release();

    EXPECT_EQ(browser->put_FullScreen(VARIANT_TRUE), S_OK);
    OsWebBrowser* concrete = OsWebGetBrowser(host);
    ASSERT_NE(concrete, nullptr);
    EXPECT_TRUE(concrete->IsFullScreen());
    EXPECT_EQ(concrete->GetPage().GetWidth(), 80);
    MoveWindow(host, 0, 0, 50, 40, TRUE);
    EXPECT_EQ(concrete->GetPage().GetHeight(), 40) << "the page follows its window's size";

    struct NavigateCase
    {
        const char16_t* address;
        HRESULT result;
        bool loading;
    };
    const NavigateCase cases[] = {
        {u"", S_OK, false},
        {u"file:///etc/passwd", E_INVALIDARG, false},
        {u"javascript:alert(1)", E_INVALIDARG, false},
        {u"http://\uD55C\uAE00.kr/", E_INVALIDARG, false},
        {u"http://127.0.0.1:9/never.html", S_OK, true},
    };
    for (const NavigateCase& c : cases)
    {
        VARIANT url, empty;
        VariantInit(&url);
        VariantInit(&empty);
        url.vt = VT_BSTR;
        url.bstrVal = SysAllocString(c.address);
        EXPECT_EQ(browser->Navigate2(&url, &empty, &empty, &empty, &empty), c.result);
        EXPECT_EQ(concrete->IsLoading(), c.loading);
        VariantClear(&url);
        EXPECT_EQ(url.vt, VT_EMPTY);
    }
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    EXPECT_EQ(browser->Navigate2(&number, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

    // The browser outlives its window while someone holds it.
    DestroyWindow(host);
    EXPECT_EQ(OsWebGetBrowser(host), nullptr);
    EXPECT_EQ(browser->put_FullScreen(VARIANT_FALSE), S_OK);
    browser->Release();
}

TEST_F(WebBrowserHostTest, AHostWithoutTheBrowserNameHoldsNoControl)
{
    HWND host =
        CreateWindowExW(0, u"AtlAxWin80", u"Other.Control", WS_CHILD, 0, 0, 10, 10, m_owner, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(SendMessageW(host, OsWebGetControlMessage(), 0, 0), 0);
    EXPECT_EQ(OsWebGetBrowser(host), nullptr);
    DestroyWindow(host);
}
} // namespace
