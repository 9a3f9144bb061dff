#pragma once
// One web page laid out by litehtml and drawn into a B, G, R, A image of the page window's
// size: text through platform/gdi, pictures decoded by stb_image, boxes, borders and list
// markers filled. No script runs and forms are not shown; a page fetches nothing itself: it
// lists the style sheets and pictures it wants (TakeRequests), each address already checked
// against its own, and is given them as they arrive (AddResource), laying itself out again.
//
// Limits per page: kOsWebPageMaxBytes over the document and everything it loaded, at most
// kOsWebPageMaxResources style sheets and pictures, pictures at most kOsWebImageMaxSide pixels
// a side. What passes a limit is reported on the debug output and left out.
#include "platform/web/WebFetch.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr size_t kOsWebPageMaxBytes = 16u << 20;
constexpr size_t kOsWebPageMaxResources = 64;
constexpr int kOsWebImageMaxSide = 2048;

struct OsWebPageRequest
{
    std::string url;
    OsWebResource kind;
};

// A decoded picture: width x height pixels, B, G, R, A bytes in memory.
struct OsWebImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
// Decodes PNG, JPEG, GIF (first frame) or BMP bytes; false (with the reason) for anything
// else, a broken file or a side over kOsWebImageMaxSide. Reads the size before decoding.
bool OsWebDecodeImage(const std::string& bytes, OsWebImage& image, std::string& reason);

// The page's text as UTF-8: the charset of the content type, else of a <meta> in the first
// kilobytes, else UTF-8 when the bytes are valid UTF-8, else code page 949 (the game's own).
// Bytes that do not convert become U+FFFD.
std::string OsWebDecodeText(const std::string& body, const std::string& contentType);

// The style sheet every page starts from.
const char* OsWebGetDefaultStyleSheet();

class OsWebPageRenderer;

class OsWebPage
{
public:
    OsWebPage(int width, int height);
    ~OsWebPage();
    OsWebPage(const OsWebPage&) = delete;
    OsWebPage& operator=(const OsWebPage&) = delete;

    void Resize(int width, int height);
    // A fetched document (its final address, bytes and content type) replaces the page.
    // publicOnly: the page came from a public address, so its resources must too.
    void SetDocument(const std::string& url, const std::string& body, const std::string& contentType, bool publicOnly);
    // Back to the blank page.
    void Clear();
    // A resource the page asked for, or its failure.
    void AddResource(const std::string& url, OsWebResource kind, bool ok, const std::string& body);
    std::vector<OsWebPageRequest> TakeRequests();

    // Builds, lays out and draws what changed since the last call.
    void Update();
    const uint32_t* GetPixels() const { return m_pixels.data(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetContentHeight() const;
    // Counts the times the image was drawn again (a viewer copies it when this changes).
    uint64_t GetDrawCount() const { return m_drawCount; }
    int GetScroll() const { return m_scroll; }
    const std::string& GetUrl() const { return m_url; }
    // Where the page's relative addresses lead from (its <base>, else its own address).
    const std::string& GetBaseUrl() const { return m_baseUrl; }
    bool IsPublicOnly() const { return m_publicOnly; }
    bool IsEmpty() const { return m_source.empty(); }

    // Pointer input in page-window pixels. OnLButtonUp answers the address of a link that was
    // clicked as the page wrote it, unchecked (empty: none); it is relative to GetBaseUrl().
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    std::string OnLButtonUp(int x, int y);
    void OnMouseLeave();
    // Positive delta scrolls up (as the wheel's 120 steps).
    void OnMouseWheel(int delta);

private:
    friend class OsWebPageRenderer;
    struct Resource
    {
        OsWebResource kind;
        bool ready = false;
        bool failed = false;
        std::string text;
        OsWebImage image;
    };
    // The checked address of a resource the page names, asked for once; null when refused.
    Resource* Want(const std::string& reference, OsWebResource kind);

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::string m_url;
    std::string m_baseUrl;
    std::string m_source; // UTF-8
    bool m_publicOnly = false;
    size_t m_pageBytes = 0;
    std::map<std::string, Resource> m_resources;
    std::vector<OsWebPageRequest> m_requests;
    std::unique_ptr<OsWebPageRenderer> m_renderer;
    bool m_needBuild = false;
    bool m_needLayout = false;
    bool m_needDraw = true;
    int m_scroll = 0;
    uint64_t m_drawCount = 0;
    bool m_reportedLimit = false;
    std::string m_clickedLink;
};
