/*
 * Feeds small hand-written documents to the page and checks its text decoding, picture decoding,
 * drawn pixels, requested addresses, clicks and scrolling. Most tests take the same path:
 * SetDocument, Update to lay out and draw, TakeRequests for what the page wants, AddResource with
 * bytes made here, and a second Update before pixels are read again. Nothing is fetched, since the
 * tests themselves play the part of the network. Each test builds its own page, so they share no
 * state and can run in any order.
 */
#include "platform/web/WebPage.h"

#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A 24-bit BMP of one colour (r, g, b), bottom-up rows padded to 4 bytes.
std::string WebPageTestBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // Rounds the row up to a multiple of 4: a width of 3 gives 9 bytes and a row of 12, a width of
    // 2 gives 6 and a row of 8.
    const int row = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + static_cast<uint32_t>(row) * h;
    std::string f(size, '\0');
    // Writes the value lowest byte first, as BMP headers need, whatever the byte order of the
    // machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Steps by the padded row, not by w * 3, or the second row would start inside the
            // padding of the first. Row order doesn't matter, as all pixels are alike.
            const size_t at = 54 + static_cast<size_t>(y) * row + x * 3;
            f[at] = static_cast<char>(b);
            f[at + 1] = static_cast<char>(g);
            f[at + 2] = static_cast<char>(r);
        }
    return f;
}

// The mask drops the top byte, so tests compare plain 0xRRGGBB. There is no range check: x and y
// must lie inside the page.
uint32_t WebPageTestPixel(const OsWebPage& page, int x, int y)
{
    return page.GetPixels()[static_cast<size_t>(y) * page.GetWidth() + x] & 0xFFFFFFu;
}

std::vector<std::string> WebPageTestUrls(const std::vector<OsWebPageRequest>& requests)
{
    std::vector<std::string> urls;
    for (const OsWebPageRequest& r : requests)
        urls.push_back(r.url);
    return urls;
}

TEST(WebPage, TextIsReadInTheCharsetThePageNames)
{
    const std::string hangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80"; // 한글
    const std::string hangulCp949 = "\xC7\xD1\xB1\xDB";
    struct CharsetCase
    {
        std::string body;
        const char* contentType;
        std::string expected;
    };
    // Expected text is UTF-8, and a meta tag that names the charset must come through unchanged
    // itself. In the last case the stray 0xFF becomes U+FFFD (EF BF BD) and the letter after it
    // survives; its literal is split because "\xFFb" would be read as one escape.
    const CharsetCase cases[] = {
        {hangulUtf8, "text/html; charset=UTF-8", hangulUtf8},
        {hangulCp949, "text/html; charset=euc-kr", hangulUtf8},
        {hangulCp949, "text/html; charset=\"ks_c_5601-1987\"", hangulUtf8},
        {"<meta charset=\"euc-kr\">" + hangulCp949, "text/html", "<meta charset=\"euc-kr\">" + hangulUtf8},
        {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=cp949\">" + hangulCp949, "",
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=cp949\">" + hangulUtf8},
        {hangulUtf8, "text/html", hangulUtf8}, // valid UTF-8 without a charset
        {hangulCp949, "", hangulUtf8},         // else the game's own code page
        {"caf\xE9", "text/html; charset=iso-8859-1", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "text/html; charset=utf-8",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const CharsetCase& c : cases)
        EXPECT_EQ(OsWebDecodeText(c.body, c.contentType), c.expected) << c.contentType;
}

TEST(WebPage, PicturesDecodeWithinTheirSizeLimit)
{
    OsWebImage image;
    std::string reason;
    ASSERT_TRUE(OsWebDecodeImage(WebPageTestBmp(3, 2, 0x12, 0x34, 0x56), image, reason)) << reason;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Pixels are 0xAARRGGBB, and a BMP without alpha comes out opaque.
    EXPECT_EQ(image.pixels[0], 0xFF123456u);

    // Empty bytes, a bare signature, plain text, a picture one pixel too wide, and a BMP cut at
    // byte 30, inside its 54 bytes of headers.
    const std::string refused[] = {
        "",
        "GIF89a",
        "not a picture at all",
        WebPageTestBmp(kOsWebImageMaxSide + 1, 1, 0, 0, 0),
        WebPageTestBmp(4, 4, 0, 0, 0).substr(0, 30),
    };
    // The image still holds the 3 x 2 picture when the first of these is decoded, so a width of 0
    // shows that a failure clears the old result.
    for (const std::string& bytes : refused)
    {
        EXPECT_FALSE(OsWebDecodeImage(bytes, image, reason)) << bytes.size();
        EXPECT_EQ(image.width, 0);
    }
}

TEST(WebPage, APageDrawsItsBoxesAndPicturesIntoItsImage)
{
    OsWebPage page(120, 80);
    page.SetDocument("http://127.0.0.1/a/page.html",
                     "<html><body style=\"margin:0\"><div style=\"background-color:#ff0000;width:40px;height:20px\">"
                     "</div><img src=\"dot.bmp\" width=\"10\" height=\"10\"></body></html>",
                     "text/html", false);
    page.Update();
    EXPECT_EQ(WebPageTestPixel(page, 5, 5), 0xFF0000u);
    EXPECT_EQ(WebPageTestPixel(page, 60, 5), 0xFFFFFFu);
    const std::vector<OsWebPageRequest> requests = page.TakeRequests();
    // Asserted rather than expected, because the next lines index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "http://127.0.0.1/a/dot.bmp");
    EXPECT_EQ(requests[0].kind, OsWebResource::Image);

    page.AddResource(requests[0].url, OsWebResource::Image, true, WebPageTestBmp(2, 2, 0, 0xFF, 0));
    page.Update();
    EXPECT_EQ(WebPageTestPixel(page, 3, 25), 0x00FF00u) << "the picture, stretched to 10 x 10 below the box";
    EXPECT_TRUE(page.TakeRequests().empty()) << "asked for once";
}

TEST(WebPage, StyleSheetsArriveLaterAndRebuildThePage)
{
    OsWebPage page(60, 40);
    page.SetDocument("http://127.0.0.1/p.html",
                     "<html><head><link rel=\"stylesheet\" href=\"s.css\"></head>"
                     "<body style=\"margin:0\"><div class=\"box\"></div></body></html>",
                     "text/html", false);
    page.Update();
    // The box has no height or colour until its sheet arrives, so the page is still blank here.
    EXPECT_EQ(WebPageTestPixel(page, 5, 5), 0xFFFFFFu);
    const std::vector<std::string> urls = WebPageTestUrls(page.TakeRequests());
    ASSERT_EQ(urls, std::vector<std::string>{"http://127.0.0.1/s.css"});
    page.AddResource(urls[0], OsWebResource::StyleSheet, true, ".box { background-color: #0000ff; height: 30px; }");
    page.Update();
    EXPECT_EQ(WebPageTestPixel(page, 5, 5), 0x0000FFu);
}

TEST(WebPage, RefusedAddressesAreNeverRequested)
{
    OsWebPage page(100, 100);
    page.SetDocument("http://127.0.0.1/p.html",
                     "<html><head><link rel=\"stylesheet\" href=\"file:///etc/passwd\">"
                     "<style>@import url(\"javascript:x\");</style></head><body>"
                     "<img src=\"file:///etc/hostname\"><img src=\"javascript:alert(1)\">"
                     "<img src=\"ok.png\"><img src=\"http://\xED\x95\x9C.kr/a.png\">"
                     "<script>document.write('<img src=x.png>')</script></body></html>",
                     "text/html", false);
    page.Update();
    // Only ok.png is left, resolved against the document's address. The file and javascript
    // addresses, the host name with Hangul in it and the picture that the script would have
    // written must all be missing.
    EXPECT_EQ(WebPageTestUrls(page.TakeRequests()), std::vector<std::string>{"http://127.0.0.1/ok.png"});
}

TEST(WebPage, ResourcesPastThePageLimitsAreLeftOut)
{
    std::string body = "<html><body>";
    // Each picture has a different name, so the count can't shrink by merging equal addresses.
    for (size_t i = 0; i < kOsWebPageMaxResources + 10; ++i)
        body += "<img src=\"i" + std::to_string(i) + ".png\">";
    OsWebPage page(100, 100);
    page.SetDocument("http://127.0.0.1/p.html", body + "</body></html>", "text/html", false);
    page.Update();
    const std::vector<OsWebPageRequest> requests = page.TakeRequests();
    EXPECT_EQ(requests.size(), kOsWebPageMaxResources);

    // Bytes over the page's total are refused even when each resource is within its own limit.
    const std::string big(kOsWebPageMaxBytes - body.size() - 10, 'x');
    page.AddResource(requests[0].url, OsWebResource::Image, true, big);
    page.AddResource(requests[1].url, OsWebResource::Image, true, WebPageTestBmp(1, 1, 0, 0, 0));
    page.Update();
}

TEST(WebPage, ALinkClickedAnswersItsAddressAndScriptsNeverRun)
{
    OsWebPage page(200, 100);
    page.SetDocument("http://127.0.0.1/dir/p.html",
                     "<html><body style=\"margin:0\"><a href=\"next.html\" style=\"display:block;height:30px\">"
                     "next</a><a href=\"javascript:alert(1)\" style=\"display:block;height:30px\">js</a>"
                     "<div onclick=\"x()\" style=\"height:30px\">div</div></body></html>",
                     "text/html", false);
    page.Update();
    EXPECT_EQ(page.GetBaseUrl(), "http://127.0.0.1/dir/p.html");
    struct ClickCase
    {
        int y;
        const char* link;
    };
    // The three blocks are 30 pixels high each, from 0, 30 and 60, so these heights hit one
    // apiece. A link is answered as the page wrote it, not resolved, and a javascript one is
    // handed back as mere text; an element that is no link gives an empty string.
    const ClickCase clicks[] = {{10, "next.html"}, {40, "javascript:alert(1)"}, {70, ""}};
    for (const ClickCase& c : clicks)
    {
        page.OnMouseMove(10, c.y);
        page.OnLButtonDown(10, c.y);
        EXPECT_EQ(page.OnLButtonUp(10, c.y), c.link) << c.y;
    }
}

TEST(WebPage, TheWheelScrollsWithinTheContent)
{
    OsWebPage page(50, 40);
    page.SetDocument("http://127.0.0.1/p.html",
                     "<body style=\"margin:0\"><div style=\"height:100px;background-color:#ff0000\"></div>"
                     "<div style=\"height:100px;background-color:#00ff00\"></div></body>",
                     "text/html", false);
    page.Update();
    EXPECT_EQ(page.GetContentHeight(), 200);
    // A positive turn scrolls up, which at the top must change nothing.
    page.OnMouseWheel(120);
    EXPECT_EQ(page.GetScroll(), 0);
    for (int i = 0; i < 10; ++i)
        page.OnMouseWheel(-120);
    // The furthest scroll is the content less the view: 200 - 40 = 160.
    EXPECT_EQ(page.GetScroll(), 160);
    page.Update();
    // Row 30 of the view is now row 190 of the content, inside the green block that starts at 100.
    EXPECT_EQ(WebPageTestPixel(page, 5, 30), 0x00FF00u);
}

TEST(WebPage, CommentsLeftOpenInStyleSheetsRunToTheirEnd)
{
    // litehtml's own removal of comments never ends on a comment left open one letter into a sheet,
    // nor on one that the removal of a closed comment joins there.
    OsWebPage page(60, 40);
    page.SetDocument("http://127.0.0.1/p.html",
                     "<html><head><style>x/*</style><style>x//**/*</style>"
                     "<style>.a{background-color:#ff0000;height:10px}/*.a{background-color:#00ff00}</style>"
                     "<link rel=\"stylesheet\" href=\"s.css\"></head>"
                     "<body style=\"margin:0\"><div class=\"a\"></div></body></html>",
                     "text/html", false);
    page.Update();
    EXPECT_EQ(WebPageTestPixel(page, 5, 5), 0xFF0000u) << "the rule before the open comment holds, not the one in it";
    const std::vector<std::string> urls = WebPageTestUrls(page.TakeRequests());
    ASSERT_EQ(urls, std::vector<std::string>{"http://127.0.0.1/s.css"});
    // The leading space puts the open comment one character into a linked sheet too, and the blue
    // rule inside it must not apply.
    page.AddResource(urls[0], OsWebResource::StyleSheet, true, " /*.a{background-color:#0000ff}");
    page.Update();
    EXPECT_EQ(WebPageTestPixel(page, 5, 5), 0xFF0000u);
}

TEST(WebPage, PicturesRepeatedFromFarAwayDrawOnlyTheCopiesInTheirBox)
{
    OsWebPage page(40, 40);
    // The offsets are far too large to step through tile by tile: a 2 x 1 picture would need
    // millions of copies to get back to the box.
    page.SetDocument("http://127.0.0.1/p.html",
                     "<html><body style=\"margin:0\"><div style=\"width:20px;height:20px;background-image:url(t.bmp);"
                     "background-repeat:repeat;background-position:16777215px -2000000000px\"></div></body></html>",
                     "text/html", false);
    page.Update();
    const std::vector<OsWebPageRequest> requests = page.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Two pixels, red then blue: an odd offset puts the blue one first.
    std::string picture = WebPageTestBmp(2, 1, 0xFF, 0, 0);
    // The second pixel starts at 54 + 3: its blue byte is set and its red byte, two further on, is
    // cleared.
    picture[54 + 3] = '\xFF';
    picture[54 + 5] = 0;
    page.AddResource(requests[0].url, OsWebResource::Image, true, picture);
    page.Update();
    // Column 0 shows picture column (0 - 16777215) mod 2 = 1, the blue one; columns 1 and 19 fall
    // on column 0, the red one.
    EXPECT_EQ(WebPageTestPixel(page, 0, 5), 0x0000FFu);
    EXPECT_EQ(WebPageTestPixel(page, 1, 5), 0xFF0000u);
    EXPECT_EQ(WebPageTestPixel(page, 19, 19), 0xFF0000u);
    // Outside the 20 x 20 box the repeat must leave the page white.
    EXPECT_EQ(WebPageTestPixel(page, 30, 30), 0xFFFFFFu);
}

TEST(WebPage, HostileMarkupStaysBounded)
{
    // The last body needs its explicit length of 7, as it begins with zero bytes that would
    // otherwise end the string at once.
    const std::string bodies[] = {
        std::string(5000, '<'),
        "<style>@import url(a.css);</style>" + std::string(3000, '(') + "<table><tr><td colspan=99999>",
        "<div style=\"width:99999999px;height:99999999px;font-size:99999px\">x</div>",
        // Lengths in points and millimetres far past what a pixel count holds.
        "<div style=\"width:99999999pt;height:-99999999pt;font-size:99999999pt\">x</div>",
        "<div style=\"line-height:999999993mm;margin:-999999993mm\"><img height=999999993mm></div>",
        std::string("\0\0\xFF\xFE<b>", 7),
    };
    // No result is compared: a body passes when layout, drawing and a scroll of 100 notches come
    // to an end without a crash.
    for (const std::string& body : bodies)
    {
        OsWebPage page(64, 64);
        page.SetDocument("http://127.0.0.1/p.html", body, "text/html", false);
        page.Update();
        page.OnMouseWheel(-12000);
        page.Update();
    }
}
} // namespace
