#include "datagen/SampleIcons.h"

#include "datagen/SampleTextures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace datagen
{
namespace
{
// The value of attribute name in the element text, or "".
std::string IconAttribute(const std::string& element, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + key.size();
    const size_t end = element.find('"', start);
    return end == std::string::npos ? std::string() : element.substr(start, end - start);
}

struct SIconLook
{
    uint8_t red, green, blue;
    int pattern; // 0 plain frame, 1 diagonal blade, 2 ring, 3 bands, 4 drop, 5 checks
};

SIconLook IconLookOf(int32_t type)
{
    if (type == 1)
        return {200, 60, 50, 1}; // weapons
    if (type == 2)
        return {60, 90, 200, 2}; // shields
    if (type >= 3 && type <= 20)
        return {70, 160, 70, 3}; // armour and clothes
    if (type == 97)
        return {220, 80, 160, 4}; // potions and things used
    if (type == 98)
        return {150, 110, 60, 5}; // materials
    return {140, 140, 150, 0};
}

bool IconPatternAt(int pattern, int x, int y, int side)
{
    const int c = side / 2;
    const int dx = x - c;
    const int dy = y - c;
    const int r2 = dx * dx + dy * dy;
    switch (pattern)
    {
    case 1: return std::abs(x - (side - 1 - y)) <= side / 10;
    case 2: return r2 <= (side * side) / 9 && r2 >= (side * side) / 25;
    case 3: return (y / std::max(1, side / 8)) % 2 == 0;
    case 4: return r2 <= (side * side) / 12;
    case 5: return ((x / std::max(1, side / 4)) + (y / std::max(1, side / 4))) % 2 == 0;
    default: return false;
    }
}
} // namespace

std::vector<SIconItem> ReadIconItems(const std::string& text)
{
    std::vector<SIconItem> items;
    // Items, the skills of a skill table (their one picture drawn the same way) and the buffs of
    // the buff table (their picture and small picture, as an item's).
    for (const char* tag : {"<Item ", "<Skill ", "<buff "})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
        {
            const size_t end = text.find('>', at);
            if (end == std::string::npos)
                break;
            const std::string element = text.substr(at, end - at);
            SIconItem item;
            const std::string id = IconAttribute(element, "id");
            item.id = std::atoi(id.c_str());
            item.type = std::atoi(IconAttribute(element, "type").c_str());
            item.imageName = IconAttribute(element, "imageName");
            item.smallImageName = IconAttribute(element, "smallImageName");
            // Every item the table names, the placeholder of id -1 ("none") too: the interface
            // loads its picture like any other's.
            if (!id.empty() && (!item.imageName.empty() || !item.smallImageName.empty()))
                items.push_back(item);
        }
    return items;
}

std::vector<uint8_t> DrawItemIcon(const SIconItem& item, unsigned int side)
{
    const SIconLook look = IconLookOf(item.type);
    const int n = static_cast<int>(side);
    const int border = std::max(1, n / 16);
    // The id's low 16 bits as marks along the foot, two bits to a mark of four shades.
    const int markHeight = std::max(2, n / 8);
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            uint8_t r = look.red / 3, g = look.green / 3, b = look.blue / 3; // the ground
            if (x < border || y < border || x >= n - border || y >= n - border)
                r = 230, g = 220, b = 180; // the frame
            else if (y >= n - border - markHeight)
            {
                const int mark = (x - border) * 8 / std::max(1, n - 2 * border);
                const int shade = (static_cast<uint32_t>(item.id) >> (2 * mark)) & 3;
                r = g = b = static_cast<uint8_t>(40 + 70 * shade);
            }
            else if (IconPatternAt(look.pattern, x, y, n))
                r = look.red, g = look.green, b = look.blue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return rgba;
}

int WriteSampleItemIcons(const std::string& itemTablePath, const std::string& outFolder, std::string& error)
{
    std::ifstream in(itemTablePath, std::ios::binary);
    if (!in)
    {
        error = "cannot read the item table " + itemTablePath;
        return -1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::error_code ec;
    std::filesystem::create_directories(outFolder, ec);
    int written = 0;
    for (const SIconItem& item : ReadIconItems(text.str()))
    {
        const std::pair<const std::string*, unsigned int> icons[] = {{&item.imageName, 32}, {&item.smallImageName, 16}};
        for (const auto& [name, side] : icons)
        {
            // A name that would leave the folder is no sample icon.
            if (name->empty() || name->find_first_of("/\\:") != std::string::npos ||
                name->find("..") != std::string::npos)
                continue;
            RgbaImage image;
            image.width = side;
            image.height = side;
            image.rgba = DrawItemIcon(item, side);
            const std::string path = (std::filesystem::path(outFolder) / *name).string();
            std::ofstream out(path, std::ios::binary);
            const std::string bytes = EncodeDxtDds(image, false);
            if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            {
                error = "cannot write " + path;
                return -1;
            }
            ++written;
        }
    }
    return written;
}
} // namespace datagen
