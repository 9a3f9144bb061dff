// A Korean notice page with a table, borders, a list and a picture, laid out and drawn by the
// page renderer, against tests/data/render/web_korean_table.png (KESTRAVA_UPDATE_RENDER=1
// rewrites it).
#include "../d3d9/RenderFixture.h"

#include "platform/web/WebPage.h"

#include <cstdlib>

namespace
{
// An 8 x 8 BMP: red and blue squares of 4 pixels.
std::string WebRenderChecker()
{
    // 54 header bytes plus 8 * 8 * 3 = 192 pixel bytes give 246, the 0xF6 in the header. A row is
    // 24 bytes, already a multiple of 4, so no padding is needed. The zero fill supplies the rest
    // of the header and every green byte.
    std::string f(54 + 8 * 8 * 3, '\0');
    const uint8_t header[] = {'B', 'M', 0xF6, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                              0,   0,   0,    8, 0, 0, 0, 8, 0, 0, 0,  1, 0, 24};
    std::copy(std::begin(header), std::end(header), f.begin());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // A positive BMP height stores the bottom row first, so y = 0 is the lowest row: the
            // lower left square is red and the upper left one, 0 + 1 = 1, is blue.
            const bool red = ((x / 4) + (y / 4)) % 2 == 0;
            const size_t at = 54 + (static_cast<size_t>(y) * 8 + x) * 3;
            // A 24-bit BMP pixel is stored blue, green, red.
            f[at] = static_cast<char>(red ? 0 : 255);
            f[at + 2] = static_cast<char>(red ? 255 : 0);
        }
    return f;
}

RgbaImage WebRenderImage(const OsWebPage& page)
{
    RgbaImage image;
    image.width = page.GetWidth();
    image.height = page.GetHeight();
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i)
    {
        const uint32_t p = page.GetPixels()[i];
        image.rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        image.rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        image.rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        // The page's top byte is dropped and full alpha written, so alpha can't cause a
        // difference.
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

TEST(WebPageRender, AKoreanPageWithATableAndAPicture)
{
    // Code page 949 bytes: 공지사항 (notice), 점검 (maintenance), 시간 (time), 보상 (reward).
    const std::string page949 =
        "<html><head><meta charset=\"euc-kr\"><style>"
        "body { margin: 6px; background-color: #f4f0e0; }"
        "h1 { font-size: 16px; color: #803000; margin: 0 0 4px 0; }"
        "table { border: 1px solid #404040; border-spacing: 0; }"
        "td { border: 1px solid #808080; padding: 2px 6px; }"
        ".head td { background-color: #d0c0a0; font-weight: bold; }"
        "</style></head><body>"
        "<h1>\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7</h1>"
        "<table><tr class=\"head\"><td>\xC1\xA1\xB0\xCB</td><td>\xBD\xC3\xB0\xA3</td></tr>"
        "<tr><td>1</td><td>06:00 - 09:00</td></tr>"
        "<tr><td>2</td><td><img src=\"mark.bmp\" width=\"16\" height=\"16\"> \xBA\xB8\xBB\xF3</td></tr></table>"
        "<ul><li>A</li><li><a href=\"next.html\">next</a></li></ul></body></html>";
    OsWebPage page(240, 160);
    page.SetDocument("http://127.0.0.1/notice.html", page949, "text/html", false);
    page.Update();
    // The first Update finds out what the page needs; each request is answered with the checker,
    // whatever its address.
    for (const OsWebPageRequest& r : page.TakeRequests())
        page.AddResource(r.url, r.kind, true, WebRenderChecker());
    // Draws again now that the picture is there; without this the image would lack it.
    page.Update();

    const RgbaImage actual = WebRenderImage(page);
    const std::string path = std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/web_korean_table.png";
    const char* update = std::getenv("KESTRAVA_UPDATE_RENDER");
    // Only the first character is looked at. Rewriting returns before any comparison, so such a
    // run says nothing about the drawing.
    if (update && *update == '1')
    {
        ASSERT_TRUE(WritePng(path, actual)) << path;
        return;
    }
    RgbaImage expected;
    ASSERT_TRUE(ReadPng(path, &expected)) << "no reference image " << path << " (KESTRAVA_UPDATE_RENDER=1 makes it)";
    // The loop below reads both images by the actual size, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int bad = 0;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            bad += ColorNear(actual.Argb(x, y), expected.Argb(x, y), 6) ? 0 : 1;
    const std::string out = std::string(KESTRAVA_BINARY_DIR) + "/web_korean_table.actual.png";
    // The drawn image is written only on a difference, for viewing beside the reference.
    if (bad)
        WritePng(out, actual);
    EXPECT_EQ(bad, 0) << bad << " pixels differ; actual image in " << out;
}
} // namespace
