// Reading the back buffer and comparing it with the reference images.
#include "RenderReference.h"

#include "support/SurfaceImage.h"

#include <algorithm>

// Reads a device's back buffer into an image and hands it to the shared image comparison, with the
// paths of the reference and of the copy of a differing frame.
uint32_t RenderReferenceImage::Argb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Four bytes a pixel, row after row; the cast widens the product before it is multiplied.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

RenderReferenceImage ReadRenderBackBuffer(IDirect3DDevice9* device)
{
    RenderReferenceImage image;
    ReadBackBufferImage(device, image);
    return image;
}

::testing::AssertionResult MatchesRenderReference(const RenderReferenceImage& actual, const std::string& name,
                                                  int tolerance, int allowedPixels)
{
    if (actual.width <= 0 || actual.height <= 0)
        return ::testing::AssertionFailure() << name << ": no frame was read";
    // A negative allowance becomes 0 first: cast directly, -1 would be a huge count that lets a
    // frame with any differences pass.
    return MatchesReferenceImage(actual, std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/" + name + ".png",
                                 tolerance, static_cast<size_t>(std::max(allowedPixels, 0)),
                                 std::string(KESTRAVA_BINARY_DIR) + "/" + name + ".actual.png");
}
