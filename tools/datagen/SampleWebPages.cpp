/*
 * Fills the web folder: WriteSampleWebPages takes the regular files that lie directly in the
 * source folder, re-encodes the Korean pages on the way, and then adds a bitmap that SampleWebMark
 * builds in memory.
 */
#include "datagen/SampleWebPages.h"

#include "platform/os/CodePage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace
{
// A 16 x 16 24-bit BMP: a gold square with a dark border, the notice page's mark.
std::string SampleWebMark()
{
    const int side = 16;
    std::string f(54 + side * side * 3, '\0');
    const uint8_t header[] = {'B', 'M', 0x36, 3,    0, 0, 0, 0,    0, 0, 54, 0, 0, 0, 40,
                              0,   0,   0,    side, 0, 0, 0, side, 0, 0, 0,  1, 0, 24};
    // The file size field reads 0x336 = 822, the 54 header bytes plus 16 * 16 * 3 of pixels.
    // Header bytes past this array stay zero, which among others means no compression.
    std::copy(std::begin(header), std::end(header), f.begin());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            // A row of 48 bytes is already a multiple of four, so it needs no padding. The bytes
            // of a pixel go blue, green, red.
            const size_t at = 54 + (static_cast<size_t>(y) * side + x) * 3;
            f[at] = static_cast<char>(edge ? 0x20 : 0x30);
            f[at + 1] = static_cast<char>(edge ? 0x30 : 0xB0);
            f[at + 2] = static_cast<char>(edge ? 0x60 : 0xE0);
        }
    return f;
}

bool SampleWebWrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

int datagen::WriteSampleWebPages(const std::string& sources, const std::string& out, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(out, code);
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sources, code))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The page must hold this exact text, quotes and lower case included, to be converted.
        if (entry.path().extension() == ".html" && bytes.find("charset=\"euc-kr\"") != std::string::npos)
            bytes = OsUtf8ToCp949(bytes);
        if (!SampleWebWrite(std::filesystem::path(out) / entry.path().filename(), bytes))
            return error = "cannot write " + entry.path().filename().string(), -1;
        ++written;
    }
    // Set when the source folder could not be opened; the loop above then ran zero times.
    if (code)
        return error = code.message(), -1;
    // Written after the copies, so it replaces a copied file of the same name.
    if (!SampleWebWrite(std::filesystem::path(out) / "mark.bmp", SampleWebMark()))
        return error = "cannot write mark.bmp", -1;
    return written + 1;
}
