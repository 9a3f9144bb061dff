// Reading the back buffer and comparing it with the reference images.
#include "RenderReference.h"

#include <cstdlib>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

uint32_t RenderReferenceImage::Argb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

RenderReferenceImage ReadRenderBackBuffer(IDirect3DDevice9* device)
{
    RenderReferenceImage image;
    IDirect3DSurface9* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return image;
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(back->GetDesc(&desc)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy)))
    {
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        {
            image.width = static_cast<int>(desc.Width);
            image.height = static_cast<int>(desc.Height);
            image.rgba.resize(size_t(desc.Width) * desc.Height * 4);
            for (unsigned y = 0; y < desc.Height; y++)
                for (unsigned x = 0; x < desc.Width; x++)
                {
                    const uint8_t* s = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
                    uint8_t* d = &image.rgba[(size_t(y) * desc.Width + x) * 4];
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                    d[3] = 0xFF;
                }
            copy->UnlockRect();
        }
    }
    if (copy)
        copy->Release();
    back->Release();
    return image;
}

::testing::AssertionResult MatchesRenderReference(const RenderReferenceImage& actual, const std::string& name,
                                                  int tolerance)
{
    if (actual.width <= 0 || actual.height <= 0)
        return ::testing::AssertionFailure() << name << ": no frame was read";
    const std::string path = std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/" + name + ".png";
    const int stride = actual.width * 4;
    const char* update = std::getenv("KESTRAVA_UPDATE_RENDER");
    if (update && *update == '1')
    {
        if (!stbi_write_png(path.c_str(), actual.width, actual.height, 4, actual.rgba.data(), stride))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    int w = 0, h = 0, n = 0;
    unsigned char* expected = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!expected)
        return ::testing::AssertionFailure() << "no reference image " << path << " (KESTRAVA_UPDATE_RENDER=1 makes it)";
    if (w != actual.width || h != actual.height)
    {
        stbi_image_free(expected);
        return ::testing::AssertionFailure()
               << name << ": reference is " << w << " x " << h << ", frame " << actual.width << " x " << actual.height;
    }
    int bad = 0;
    std::string first;
    for (size_t i = 0; i < actual.rgba.size(); i += 4)
        for (int c = 0; c < 3; c++)
            if (std::abs(int(actual.rgba[i + c]) - int(expected[i + c])) > tolerance)
            {
                if (!bad++)
                    first = "(" + std::to_string(i / 4 % actual.width) + ", " + std::to_string(i / 4 / actual.width) +
                            ") channel " + std::to_string(c) + ": " + std::to_string(actual.rgba[i + c]) + " against " +
                            std::to_string(expected[i + c]);
                break;
            }
    stbi_image_free(expected);
    if (!bad)
        return ::testing::AssertionSuccess();
    const std::string out = std::string(KESTRAVA_BINARY_DIR) + "/" + name + ".actual.png";
    stbi_write_png(out.c_str(), actual.width, actual.height, 4, actual.rgba.data(), stride);
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ, first " << first
                                         << "; the frame is in " << out;
}
