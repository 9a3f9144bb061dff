#pragma once
// The item icons of the sample tables: for every item of the item table, its picture
// ("imageName", 32 x 32) and its small picture ("smallImageName", 16 x 16) as DXT1 DDS files in
// the interface folder. Each is a square in the colour of the item's kind with the kind's
// pattern, and the item id in a row of marks along its foot, so no two items look alike.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
struct SIconItem
{
    int32_t id = 0;
    int32_t type = 0;
    std::string imageName;
    std::string smallImageName;
};

// The items of an item table's text ("<Item id=... type=... imageName=... smallImageName=...>"),
// the skills of a skill table's ("<Skill id=... type=... imageName=...>") or the buffs of a buff
// table's ("<buff id=... imageName=... smallImageName=...>").
std::vector<SIconItem> ReadIconItems(const std::string& itemTableText);
// The RGBA pixels (top row first) of an item's icon of the given side.
std::vector<uint8_t> DrawItemIcon(const SIconItem& item, unsigned int side);
// Writes both icons of every item of the table file into outFolder; the number of files written,
// or -1 with a message.
int WriteSampleItemIcons(const std::string& itemTablePath, const std::string& outFolder, std::string& error);
} // namespace datagen
