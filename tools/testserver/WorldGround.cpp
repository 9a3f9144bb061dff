// The world's ground from its height picture. stb_image's implementation is compiled here on
// its own (static, PNG only), apart from the world's code.
#include "World.h"

#include <algorithm>
#include <cmath>

#define STBI_ONLY_PNG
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

// ---- ground

bool CWorldGround::Load(const std::string& path, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    // The final 1 makes stb_image deliver one grey byte per pixel whatever the file holds, so
    // width times height bytes is the whole buffer.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 1);
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        if (pixels != nullptr)
            stbi_image_free(pixels);
        error = path + ": not a picture that can be read";
        return false;
    }
    // Members change only after a successful decode, so a failed load keeps the earlier ground.
    m_width = width;
    m_height = height;
    m_samples.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    stbi_image_free(pixels);
    return true;
}

float CWorldGround::Sample(int x, int y) const
{
    // Clamping extends the border samples outward without end, and covers the ix + 1 and iy + 1
    // neighbours HeightAt requests at the last column or row.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // Picture rows run from the top; the world's y runs up.
    return m_samples[static_cast<size_t>(x) + static_cast<size_t>(m_height - 1 - y) * m_width] * HEIGHT_STEP;
}

float CWorldGround::HeightAt(float x, float y) const
{
    if (!IsLoaded())
        return m_flat;
    // World coordinate 0 lands on sample ORIGIN_SAMPLE along both axes.
    const float sx = x / SAMPLE_SPACING + ORIGIN_SAMPLE;
    const float sy = y / SAMPLE_SPACING + ORIGIN_SAMPLE;
    // A bare int cast rounds toward zero; floor turns -0.25 into cell -1 with fraction 0.75,
    // keeping tx and ty from going negative.
    const float fx = std::floor(sx);
    const float fy = std::floor(sy);
    const float tx = sx - fx;
    const float ty = sy - fy;
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // Blend along x on both rows, then along y: heights 10 and 20 with tx 0.25 give 12.5.
    const float bottom = Sample(ix, iy) * (1 - tx) + Sample(ix + 1, iy) * tx;
    const float top = Sample(ix, iy + 1) * (1 - tx) + Sample(ix + 1, iy + 1) * tx;
    return bottom * (1 - ty) + top * ty;
}
