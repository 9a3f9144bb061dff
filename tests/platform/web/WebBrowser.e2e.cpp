// Web pages from tools/testserver --http on 127.0.0.1: pages shown in both charsets, a link
// followed, a picture of the same server loaded, and every refusal the browser must make
// (schemes, redirects, sizes, a slow server, a redirect loop), each reported, none shown.
#include "../../client/net/TestServerProcess.h"

#include "platform/os/Log.h"
#include "platform/web/WebBrowser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{
std::mutex g_webE2eLogMutex;
std::string g_webE2eLog;

void WebE2eCapture(OsLogLevel, const char* text)
{
    std::lock_guard lock(g_webE2eLogMutex);
    g_webE2eLog += text;
    g_webE2eLog += '\n';
}

// A 2 x 2 24-bit BMP of one colour.
std::string WebE2eBmp(uint8_t r, uint8_t g, uint8_t b)
{
    std::string f(54 + 16, '\0');
    const uint8_t header[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                              0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24};
    std::copy(std::begin(header), std::end(header), f.begin());
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x)
        {
            const size_t at = 54 + row * 8 + x * 3;
            f[at] = static_cast<char>(b);
            f[at + 1] = static_cast<char>(g);
            f[at + 2] = static_cast<char>(r);
        }
    return f;
}

class WebBrowserE2e : public testing::Test
{
protected:
    void SetUp() override
    {
        Write("index.html", "<html><body style=\"margin:0\"><a href=\"second.html\" "
                            "style=\"display:block;height:40px\">next</a><a href=\"javascript:alert(1)\" "
                            "style=\"display:block;height:40px\">js</a><a href=\"file:///etc/passwd\" "
                            "style=\"display:block;height:40px\">file</a></body></html>");
        Write("second.html",
              "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
              "<img src=\"green.bmp\" width=\"20\" height=\"20\"><p>\xED\x95\x9C\xEA\xB8\x80</p></body></html>");
        Write("korean.html", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">"
                             "</head><body><p>\xC7\xD1\xB1\xDB</p></body></html>");
        Write("green.bmp", WebE2eBmp(0, 255, 0));
        m_server = std::make_unique<CTestServerProcess>(std::vector<std::string>{"--http", m_root.Path().string()});
        ASSERT_NE(m_server->GetPort(), 0) << m_server->GetLog();
        OsSetLogCapture(WebE2eCapture);
        OsWebLimits limits;
        limits.timeoutMs = 2000;
        m_browser = new OsWebBrowser(200, 150, limits);
    }
    void TearDown() override
    {
        if (m_browser)
            m_browser->Release();
        OsSetLogCapture(nullptr);
        std::lock_guard lock(g_webE2eLogMutex);
        g_webE2eLog.clear();
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_root.Path() / name, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_server->GetPort()) + path;
    }
    // Frames until nothing is on the way; false after the time-out.
    bool Settle(int timeoutMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            m_browser->Update();
            if (!m_browser->IsLoading() && m_browser->GetPendingFetchCount() == 0)
            {
                m_browser->Update();
                if (m_browser->GetPendingFetchCount() == 0)
                    return true;
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    uint32_t Pixel(int x, int y) const
    {
        const OsWebPage& page = m_browser->GetPage();
        return page.GetPixels()[static_cast<size_t>(y) * page.GetWidth() + x] & 0xFFFFFFu;
    }
    void Click(int x, int y)
    {
        m_browser->OnMouseMove(x, y);
        m_browser->OnLButtonDown(x, y);
        m_browser->OnLButtonUp(x, y);
    }
    std::string Log()
    {
        std::lock_guard lock(g_webE2eLogMutex);
        return g_webE2eLog;
    }

    TempDir m_root;
    std::unique_ptr<CTestServerProcess> m_server;
    OsWebBrowser* m_browser = nullptr;
};

TEST_F(WebBrowserE2e, APageIsShownAndItsLinkFollowedWithThePicturesOfItsServer)
{
    ASSERT_TRUE(m_browser->Navigate(Url("/index.html")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_browser->GetPage().GetUrl(), Url("/index.html"));
    EXPECT_FALSE(m_browser->GetPage().IsPublicOnly()) << "a loopback page may reach loopback";

    Click(10, 10);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_browser->GetPage().GetUrl(), Url("/second.html"));
    EXPECT_TRUE(m_server->WaitForLog("http GET /green.bmp 200"));
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u) << "the picture of the same server";
    EXPECT_NE(m_browser->GetPage().GetDrawCount(), 0u);
}

TEST_F(WebBrowserE2e, PagesInBothCharsetsAreRead)
{
    for (const char* path : {"/korean.html", "/second.html"})
    {
        ASSERT_TRUE(m_browser->Navigate(Url(path)));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(m_browser->GetPage().GetUrl(), Url(path));
        // Some text was drawn: a pixel that is not white below the page's top margin.
        const OsWebPage& page = m_browser->GetPage();
        bool inked = false;
        for (int i = 0; i < page.GetWidth() * 60 && !inked; ++i)
            inked = (page.GetPixels()[i] & 0xFFFFFFu) != 0xFFFFFFu;
        EXPECT_TRUE(inked) << path;
    }
}

TEST_F(WebBrowserE2e, LinksToOtherSchemesAreRefusedAndThePageStays)
{
    ASSERT_TRUE(m_browser->Navigate(Url("/index.html")));
    ASSERT_TRUE(Settle());
    Click(10, 50);
    Click(10, 90);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_browser->GetPage().GetUrl(), Url("/index.html"));
    EXPECT_NE(Log().find("scheme \"javascript\" refused"), std::string::npos) << Log();
    EXPECT_NE(Log().find("scheme \"file\" refused"), std::string::npos) << Log();
    EXPECT_FALSE(m_browser->Navigate("file:///etc/passwd"));
}

TEST_F(WebBrowserE2e, BadAnswersAreReportedAndNothingIsShown)
{
    struct RefusalCase
    {
        const char* path;
        const char* report;
    };
    const RefusalCase cases[] = {
        {"/redirect/file", "redirect refused: scheme \"file\" refused"},
        {"/big", "body larger than"},
        {"/bigstream", "body larger than"},
        {"/loop/0", "more than 5 redirects"},
        {"/slow", "time limit reached"},
        {"/missing.html", "status 404"},
    };
    for (const RefusalCase& c : cases)
    {
        ASSERT_TRUE(m_browser->Navigate(Url(c.path)));
        ASSERT_TRUE(Settle()) << c.path;
        EXPECT_TRUE(m_browser->GetPage().IsEmpty()) << c.path;
        EXPECT_NE(Log().find(c.report), std::string::npos) << c.path << "\n" << Log();
    }
    EXPECT_TRUE(m_server->WaitForLog("http GET /loop/5 302"));
    EXPECT_FALSE(m_server->WaitForLog("http GET /loop/6", 200)) << "the sixth redirect is not followed";
}

TEST_F(WebBrowserE2e, ARedirectOnTheSameServerIsFollowed)
{
    ASSERT_TRUE(m_browser->Navigate(Url("/redirect/to/second.html")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_browser->GetPage().GetUrl(), Url("/second.html"));
}

TEST(WebFetchRule, APagePublicOnlyCannotReachTheLoopbackServer)
{
    TempDir root;
    std::ofstream(root.Path() / "a.html") << "<p>a</p>";
    CTestServerProcess server({"--http", root.Path().string()});
    ASSERT_NE(server.GetPort(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/a.html";
    const OsWebFetchResult refused = OsWebFetcher::Fetch(url, OsWebResource::Image, true, OsWebLimits());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("non-public address 127.0.0.1"), std::string::npos) << refused.error;
    const OsWebFetchResult allowed = OsWebFetcher::Fetch(url, OsWebResource::Document, false, OsWebLimits());
    EXPECT_TRUE(allowed.ok) << allowed.error;
    EXPECT_EQ(allowed.body, "<p>a</p>");
    EXPECT_FALSE(allowed.publicOnly);
}
} // namespace
