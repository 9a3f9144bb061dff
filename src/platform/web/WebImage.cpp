// Picture decoding for pages, apart from the page so that stb_image's implementation stays in
// a file of its own.
#include "platform/web/WebPage.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

// The image is emptied first and filled only after the last check that can fail, so a false return
// leaves it with no pixels and width 0.
bool OsWebDecodeImage(const std::string& bytes, OsWebImage& image, std::string& reason)
{
    image = OsWebImage();
    // stb_image takes the length as an int, so a longer buffer cannot be passed on.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return reason = "empty or oversized picture", false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &n))
        return reason = "not a picture", false;
    // These sizes come from the header alone, so an oversized picture is turned down before memory
    // for its pixels is allocated.
    if (w <= 0 || h <= 0 || w > kOsWebImageMaxSide || h > kOsWebImageMaxSide)
        return reason = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels", false;
    // The final 4 makes stb_image deliver four channels whatever the file holds; n still receives
    // the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!rgba)
        return reason = "broken picture", false;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image.pixels.size(); ++i)
    {
        const stbi_uc* p = rgba + i * 4;
        // Bytes R, G, B, A are packed as 0xAARRGGBB: 11 22 33 FF becomes 0xFF112233, which lies in
        // little-endian memory as B, G, R, A.
        image.pixels[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                          (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    return true;
}
