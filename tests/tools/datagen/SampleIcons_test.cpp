// The sample item icons: one picture and one small picture for every item of the sample item
// table, each a DDS the interface's image loader reads, no two alike.
#include "datagen/SampleIcons.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// Writes icons from the item, skill and buff tables and reads them back against the table entries.
// Each test parses a table into items, has the writer fill a fresh temporary folder, and opens the
// pictures by name. The writer returns the number of pictures: two for each item or buff, one for
// each skill. Whole files are read here in binary, both tables and pictures, and a file that
// cannot be opened gives an empty string.
std::string IconFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
} // namespace

TEST(SampleIcons, EveryItemOfTheSampleTableHasBothIconsInTheFormatTheInterfaceReads)
{
    const std::string table = std::string(KESTRAVA_SOURCE_DIR) + "/data/xmls/itemInfo.xml";
    std::ifstream in(table, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<datagen::SIconItem> items = datagen::ReadIconItems(text.str());
    ASSERT_GE(items.size(), 5u);
    // Every item of the table, the placeholder of id -1 too (the interface loads its picture).
    size_t elements = 0;
    // Counts the elements in the raw text, independently of ReadIconItems, so an item the reader
    // drops shows up as a difference. The space in the pattern keeps longer element names from
    // matching.
    for (size_t at = text.str().find("<Item "); at != std::string::npos; at = text.str().find("<Item ", at + 1))
        ++elements;
    EXPECT_EQ(items.size(), elements);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const datagen::SIconItem& item) { return item.id == -1; }));

    TempDir dir;
    std::string error;
    const int written = datagen::WriteSampleItemIcons(table, dir.Path().string(), error);
    // Five items would have to give 10 files; a failed write, which returns -1, can never match.
    ASSERT_EQ(written, static_cast<int>(2 * items.size())) << error;
    std::set<std::string> pictures;
    for (const datagen::SIconItem& item : items)
    {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(item.imageName, "item_" + std::to_string(item.id) + ".dds");
        const std::pair<std::string, UINT> icons[] = {{item.imageName, 32u}, {item.smallImageName, 16u}};
        for (const auto& [name, side] : icons)
        {
            const std::filesystem::path path = dir.Path() / name;
            D3DXIMAGE_INFO info{};
            ASSERT_EQ(D3DXGetImageInfoFromFileA(path.string().c_str(), &info), D3D_OK) << path;
            EXPECT_EQ(info.Width, side);
            EXPECT_EQ(info.Height, side);
            EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
            // Only the large pictures have to differ from each other. The set holds whole file
            // contents, so two equal pictures would leave it smaller than the item list.
            if (side == 32u)
                pictures.insert(IconFileBytes(path));
        }
    }
    EXPECT_EQ(pictures.size(), items.size()) << "no two items share a picture";

    // A table that does not exist gives -1, and the error has to name the file.
    EXPECT_EQ(datagen::WriteSampleItemIcons(table + ".missing", dir.Path().string(), error), -1);
    EXPECT_NE(error.find("itemInfo.xml.missing"), std::string::npos) << error;
}

TEST(SampleIcons, EverySkillOfTheSampleSkillTableHasItsPicture)
{
    const std::string table = std::string(KESTRAVA_SOURCE_DIR) + "/data/xmls/skillInfo.xml";
    const std::vector<datagen::SIconItem> skills = datagen::ReadIconItems(IconFileBytes(table));
    ASSERT_GE(skills.size(), 1u);
    TempDir dir;
    std::string error;
    // One picture per skill, where items and buffs have two, so the count is not doubled.
    ASSERT_EQ(datagen::WriteSampleItemIcons(table, dir.Path().string(), error), static_cast<int>(skills.size()))
        << error;
    for (const datagen::SIconItem& skill : skills)
    {
        SCOPED_TRACE(skill.id);
        EXPECT_EQ(skill.imageName, "skill_" + std::to_string(skill.id) + ".dds");
        D3DXIMAGE_INFO info{};
        // A failed read does not stop the loop: info starts zeroed for each skill, and the
        // remaining skills are still checked.
        EXPECT_EQ(D3DXGetImageInfoFromFileA((dir.Path() / skill.imageName).string().c_str(), &info), D3D_OK);
        EXPECT_EQ(info.Width, 32u);
    }
}

// The buff bars show a buff's picture and the target window its small one: both are drawn for
// every buff of the sample buff table.
TEST(SampleIcons, EveryBuffOfTheSampleBuffTableHasItsTwoPictures)
{
    const std::string table = std::string(KESTRAVA_SOURCE_DIR) + "/data/xmls/BuffInfo.xml";
    const std::vector<datagen::SIconItem> buffs = datagen::ReadIconItems(IconFileBytes(table));
    ASSERT_GE(buffs.size(), 2u);
    TempDir dir;
    std::string error;
    ASSERT_EQ(datagen::WriteSampleItemIcons(table, dir.Path().string(), error), static_cast<int>(2 * buffs.size()))
        << error;
    for (const datagen::SIconItem& buff : buffs)
    {
        SCOPED_TRACE(buff.id);
        // The expected names are built from the id alone, so buff 7 needs buff_7.dds at 32 pixels
        // and buff_7_s.dds at 16. The files are then opened by these names, not by those the
        // reader returned.
        const std::pair<std::string, unsigned int> pictures[] = {{"buff_" + std::to_string(buff.id) + ".dds", 32u},
                                                                 {"buff_" + std::to_string(buff.id) + "_s.dds", 16u}};
        EXPECT_EQ(buff.imageName, pictures[0].first);
        EXPECT_EQ(buff.smallImageName, pictures[1].first);
        for (const auto& [name, side] : pictures)
        {
            D3DXIMAGE_INFO info{};
            EXPECT_EQ(D3DXGetImageInfoFromFileA((dir.Path() / name).string().c_str(), &info), D3D_OK) << name;
            EXPECT_EQ(info.Width, side) << name;
        }
    }
}
