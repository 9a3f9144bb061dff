#pragma once
// Shared by the web-page fuzzer and its corpus replay: any bytes as a page's HTML, and again
// as its style sheet, through the page renderer (build, layout, draw, pointer, wheel). The
// first byte picks the document's charset; the page's requests must all be checked http
// addresses and within the page's count. Returns null, or what went wrong.
#include "platform/web/WebPage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace webpagefuzz
{

inline const char* CheckRequests(OsWebPage& page, size_t& total)
{
    for (const OsWebPageRequest& r : page.TakeRequests())
    {
        if (r.url.rfind("http://", 0) != 0 && r.url.rfind("https://", 0) != 0)
            return "a request that is not http";
        ++total;
    }
    return total > kOsWebPageMaxResources ? "more requests than the page limit" : nullptr;
}

inline const char* Drive(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (256u << 10))
        return nullptr;
    static const char* const kTypes[] = {"text/html", "text/html; charset=utf-8", "text/html; charset=euc-kr"};
    const char* type = kTypes[data[0] % 3];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    OsWebPage page(160, 120);
    page.SetDocument("http://127.0.0.1/fuzz/page.html", bytes, type, false);
    page.Update();
    size_t total = 0;
    if (const char* fault = CheckRequests(page, total))
        return fault;
    page.OnMouseMove(20, 20);
    page.OnLButtonDown(20, 20);
    page.OnLButtonUp(20, 20);
    page.OnMouseWheel(-240);
    page.Update();
    if (page.GetWidth() != 160 || page.GetHeight() != 120)
        return "the page changed its size";

    // The same bytes as the page's style sheet.
    OsWebPage styled(97, 61);
    styled.SetDocument("http://127.0.0.1/fuzz/styled.html",
                       "<html><head><link rel=\"stylesheet\" href=\"s.css\"></head><body><div class=\"a\">"
                       "<table><tr><td>\xED\x95\x9C</td><td><img src=\"i.png\"></td></tr></table></div></body></html>",
                       "text/html", true);
    styled.Update();
    for (const OsWebPageRequest& r : styled.TakeRequests())
        styled.AddResource(r.url, r.kind, true, bytes);
    styled.Update();
    total = 0;
    return CheckRequests(styled, total);
}
} // namespace webpagefuzz
