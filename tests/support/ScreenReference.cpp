/*
 * Loads, saves, halves and compares RGBA pictures, with the stb image code compiled into this file
 * alone through its static macros. Both match functions refuse an empty picture first; then they
 * either write it as the reference and stop, or load the reference and count the pixels that are
 * too far off. One takes its allowance as a share of the picture, the other as a plain number of
 * pixels. When too many pixels differ, the actual picture is saved before the failure is returned.
 */
#include "support/ScreenReference.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

bool LoadScreenImage(const std::string& path, ScreenImage& image)
{
    int w = 0, h = 0, n = 0;
    // The last argument makes stb expand every file to four channels; n only receives the channel
    // count of the file itself. The buffer is therefore w * h * 4 bytes even for a file without
    // alpha.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return false;
    image.width = w;
    image.height = h;
    // The bytes are copied so that stb's buffer can be freed at once. The image is touched only
    // after a successful load, so a failed one leaves it as it was.
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool SaveScreenImagePng(const std::string& path, const ScreenImage& image)
{
    // The PNG writer gets only the dimensions and trusts the buffer to match them, so a wrong size
    // would make it read out of bounds. A 2 x 2 picture must hold exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    // The error is dropped because a folder that could not be made shows up as a failed write
    // below.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

ScreenImage HalfScreenImage(const ScreenImage& image)
{
    ScreenImage half;
    // A buffer that does not fit its dimensions gives an empty 0 x 0 picture, which the match
    // functions refuse.
    if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return half;
    // Integer division drops the odd column and row: 5 x 3 becomes 2 x 1, and a picture one pixel
    // wide becomes 0 wide.
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += image.rgba[(static_cast<size_t>(2 * y + dy) * image.width + 2 * x + dx) * 4 + c];
                // Adding 2 rounds to the nearest value instead of down: 1, 2, 2, 1 sum to 6, and
                // (6 + 2) / 4 gives 2. Four times 255 still gives 255, so the result fits a byte.
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return half;
}

size_t CountDifferingPixels(const ScreenImage& actual, const ScreenImage& reference, int channel)
{
    // Negative dimensions count as 0; cast straight to size_t they would become huge.
    const size_t pixels =
        static_cast<size_t>(std::max(actual.width, 0)) * static_cast<size_t>(std::max(actual.height, 0));
    // Pictures that cannot be compared count as the larger of the two areas, so 4 x 4 against 4 x
    // 2 gives 16. That is above any allowance made from a fraction below 1, so the match fails
    // without reading past a buffer.
    if (actual.width != reference.width || actual.height != reference.height || actual.rgba.size() != pixels * 4 ||
        reference.rgba.size() != pixels * 4)
        return std::max(pixels, static_cast<size_t>(std::max(reference.width, 0)) *
                                    static_cast<size_t>(std::max(reference.height, 0)));
    size_t differing = 0;
    for (size_t i = 0; i < pixels; ++i)
    {
        // Red, green and blue; the back buffer's alpha says nothing of what is seen.
        for (size_t c = 0; c < 3; ++c)
        {
            // The bound itself still matches: with a threshold of 32, a difference of 32 passes
            // and 33 counts.
            if (std::abs(int(actual.rgba[i * 4 + c]) - int(reference.rgba[i * 4 + c])) > channel)
            {
                ++differing;
                // One channel is enough; going on would count the same pixel up to three times.
                break;
            }
        }
    }
    return differing;
}

bool UpdatingScreenReferences()
{
    const char* update = std::getenv("KESTRAVA_UPDATE_RENDER");
    // Only the first character is looked at, so "10" switches updating on as "1" does, while an
    // unset or empty variable leaves it off.
    return update && *update == '1';
}

::testing::AssertionResult MatchesScreenReference(const ScreenImage& actual, const std::string& referencePath,
                                                  const ScreenTolerance& tolerance, const std::string& actualPath)
{
    if (actual.width <= 0 || actual.height <= 0)
        return ::testing::AssertionFailure() << "no picture to compare with " << referencePath;
    // Nothing is compared in this mode: success means only that the new reference was written.
    if (UpdatingScreenReferences())
    {
        if (!SaveScreenImagePng(referencePath, actual))
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        return ::testing::AssertionSuccess();
    }
    ScreenImage reference;
    if (!LoadScreenImage(referencePath, reference))
    {
        SaveScreenImagePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << "no reference image " << referencePath << " (KESTRAVA_UPDATE_RENDER=1 makes it); the picture is in "
               << actualPath;
    }
    const size_t differing = CountDifferingPixels(actual, reference, tolerance.channel);
    const size_t pixels = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    // The cast rounds down: 150 pixels at 0.01 allow 1, and a picture of fewer than 100 pixels
    // allows none at that fraction.
    const size_t allowed = static_cast<size_t>(tolerance.fraction * static_cast<double>(pixels));
    if (differing <= allowed)
        return ::testing::AssertionSuccess();
    SaveScreenImagePng(actualPath, actual);
    return ::testing::AssertionFailure() << referencePath << ": " << differing << " of " << pixels
                                         << " pixels differ by more than " << tolerance.channel << " (" << allowed
                                         << " allowed; " << actual.width << " x " << actual.height << " against "
                                         << reference.width << " x " << reference.height << "); the picture is in "
                                         << actualPath;
}

::testing::AssertionResult MatchesReferenceImage(const ScreenImage& actual, const std::string& referencePath,
                                                 int channel, size_t allowedPixels, const std::string& actualPath)
{
    const size_t pixels =
        static_cast<size_t>(std::max(actual.width, 0)) * static_cast<size_t>(std::max(actual.height, 0));
    // The buffer size is checked here because the loop below indexes the pixels itself instead of
    // going through CountDifferingPixels.
    if (pixels == 0 || actual.rgba.size() != pixels * 4)
        return ::testing::AssertionFailure() << "no picture to compare with " << referencePath;
    if (UpdatingScreenReferences())
    {
        if (!SaveScreenImagePng(referencePath, actual))
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        return ::testing::AssertionSuccess();
    }
    ScreenImage reference;
    if (!LoadScreenImage(referencePath, reference))
        return ::testing::AssertionFailure()
               << "no reference image " << referencePath << " (KESTRAVA_UPDATE_RENDER=1 makes it)";
    // Another size fails whatever allowedPixels is. Equal sizes also keep the shared index i
    // within both buffers.
    if (reference.width != actual.width || reference.height != actual.height)
    {
        SaveScreenImagePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << referencePath << ": the reference is " << reference.width << " x " << reference.height
               << ", the picture " << actual.width << " x " << actual.height << "; the picture is in " << actualPath;
    }
    size_t differing = 0;
    std::string first;
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < 3; ++c)
        {
            const int a = actual.rgba[i * 4 + c], r = reference.rgba[i * 4 + c];
            if (std::abs(a - r) > channel)
            {
                // Only the first differing pixel, in row order, builds the text. Its column is the
                // remainder and its row the quotient: in a picture 4 wide, i = 6 is (2, 1).
                if (differing++ == 0)
                    first = "(" + std::to_string(i % size_t(actual.width)) + ", " +
                            std::to_string(i / size_t(actual.width)) + ") channel " + std::to_string(c) + ": " +
                            std::to_string(a) + " against " + std::to_string(r);
                // This leaves the channel loop only, so each pixel counts once and the text names
                // the first channel over the threshold.
                break;
            }
        }
    if (differing <= allowedPixels)
        return ::testing::AssertionSuccess();
    SaveScreenImagePng(actualPath, actual);
    return ::testing::AssertionFailure() << referencePath << ": " << differing << " pixels differ by more than "
                                         << channel << " (" << allowedPixels << " allowed), first " << first
                                         << "; the picture is in " << actualPath;
}
