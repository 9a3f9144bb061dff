/*
 * Packs folders into archives and draws the cursor images that go into one of them. A cursor
 * begins as a list of row spans, is filled and edged as 32 x 32 pixels and then wrapped as a TGA
 * held in a string, so it never exists as a file of its own. The folder's files are added first,
 * then the cursors, and the archive is written last; a missing folder ends the run before any
 * writing.
 */
#include "datagen/UiArchive.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen
{
namespace
{
constexpr uint32_t kUiCursorEdge = 0xFF000000;
constexpr uint32_t kUiCursorFill = 0xFFFFFFFF;

// Fills the inside of a shape given by its rows' [left, right) spans, with a one-pixel edge.
std::vector<uint32_t> UiCursorShape(const std::vector<std::pair<int, int>>& spans)
{
    // Pixels outside the spans stay 0, which has zero alpha. Rows and columns past 31 are cut off.
    std::vector<uint32_t> px(32 * 32, 0);
    for (int y = 0; y < static_cast<int>(spans.size()) && y < 32; ++y)
        for (int x = spans[static_cast<size_t>(y)].first; x < spans[static_cast<size_t>(y)].second && x < 32; ++x)
            px[static_cast<size_t>(y * 32 + x)] = kUiCursorFill;
    std::vector<uint32_t> out = px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            if (px[static_cast<size_t>(y * 32 + x)] == 0)
                continue;
            // The border tests must stand before the neighbour tests: they stop the evaluation at
            // the image's rim, where a neighbour's index would leave the array.
            const bool edge = x == 0 || y == 0 || x == 31 || y == 31 || px[static_cast<size_t>(y * 32 + x - 1)] == 0 ||
                              px[static_cast<size_t>(y * 32 + x + 1)] == 0 ||
                              px[static_cast<size_t>((y - 1) * 32 + x)] == 0 ||
                              px[static_cast<size_t>((y + 1) * 32 + x)] == 0;
            if (edge)
                out[static_cast<size_t>(y * 32 + x)] = kUiCursorEdge;
        }
    return out;
}
} // namespace

std::string MakeTga32(int width, int height, const std::vector<uint32_t>& argb)
{
    // The 18-byte TGA header: type 2 is uncompressed true colour, sizes are 16-bit with the low
    // byte first, and 0x28 means 8 alpha bits and a top-left origin. Writing each ARGB value from
    // its low byte gives the blue, green, red, alpha order of the format.
    std::string f(18, '\0');
    f[2] = 2;
    f[12] = static_cast<char>(width & 0xFF);
    f[13] = static_cast<char>(width >> 8);
    f[14] = static_cast<char>(height & 0xFF);
    f[15] = static_cast<char>(height >> 8);
    f[16] = 32;
    f[17] = 0x28;
    for (uint32_t p : argb)
        for (int i = 0; i < 4; ++i)
            f.push_back(static_cast<char>((p >> (8 * i)) & 0xFF));
    return f;
}

std::string DrawArrowCursor()
{
    std::vector<std::pair<int, int>> spans;
    // The right end grows from 1 in row 0 to 12 in row 11, then shrinks to 7 in row 16. The tail
    // below is 4 pixels wide and moves right by one a row, from [6, 10) to [10, 14).
    for (int y = 0; y < 17; ++y)
        spans.emplace_back(0, y / 1 + 1 < 12 ? y + 1 : 12 - (y - 11));
    for (int y = 17; y < 22; ++y)
        spans.emplace_back(y - 11, y - 7);
    return MakeTga32(32, 32, UiCursorShape(spans));
}

std::string DrawHandCursor()
{
    std::vector<std::pair<int, int>> spans;
    for (int y = 0; y < 10; ++y)
        spans.emplace_back(4, 8); // the pointing finger
    for (int y = 10; y < 22; ++y)
        spans.emplace_back(1, 17); // the palm
    for (int y = 22; y < 26; ++y)
        spans.emplace_back(3, 15);
    return MakeTga32(32, 32, UiCursorShape(spans));
}

namespace
{
// Adds every file below the folder under the prefix; false when the folder is missing.
bool UiArchiveAddFolder(RefWriter& writer, const std::string& folder, const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The generic form has forward slashes on every platform, so one replacement is enough:
        // "a/b.txt" becomes "ui\a\b.txt" under the prefix "ui\".
        std::string name = prefix + fs::relative(entry.path(), folder).generic_string();
        for (char& c : name)
            if (c == '/')
                c = '\\';
        writer.AddFile(name, bytes);
    }
    return true;
}
} // namespace

int WriteUiArchive(const std::string& folder, const std::string& archivePath)
{
    RefWriter writer;
    if (!UiArchiveAddFolder(writer, folder, "ui\\"))
        return -1;
    writer.AddFile("ui\\cursor\\arrow.tga", DrawArrowCursor());
    writer.AddFile("ui\\cursor\\hand.tga", DrawHandCursor());
    // The writer's own entry count is returned, not the number of files found in the folder.
    return writer.Write(archivePath) ? static_cast<int>(writer.GetEntryCount()) : -1;
}

int WriteUiScriptArchive(const std::string& folder, const std::string& archivePath)
{
    RefWriter writer;
    if (!UiArchiveAddFolder(writer, folder, "uiscript\\"))
        return -1;
    return writer.Write(archivePath) ? static_cast<int>(writer.GetEntryCount()) : -1;
}
} // namespace datagen
