// The sample configuration: read by the program's own configuration reader, it dresses the
// start player in items of the sample item table whose models the sample shape table has for
// that body, so the body shows.
#include "datagen/SampleConfig.h"
#include "client/app/GameConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace
{
// The element of the shape table for one tribe and gender ("Human"/"Female" for 1/1).
const TiXmlElement* SampleConfigBody(const TiXmlDocument& table, int tribe, int gender)
{
    static const char* const tribes[] = {"Pam", "Human", "Turga"};
    static const char* const genders[] = {"Male", "Female"};
    if (tribe < 0 || tribe > 2 || gender < 0 || gender > 1 || !table.RootElement())
        return nullptr;
    const TiXmlElement* t = table.RootElement()->FirstChildElement(tribes[tribe]);
    return t ? t->FirstChildElement(genders[gender]) : nullptr;
}

// The file a part of the table names for an id, or "" when the table has no such entry.
std::string SampleConfigPartFile(const TiXmlElement* body, const char* part, const char* entry, int id)
{
    const TiXmlElement* list = body ? body->FirstChildElement(part) : nullptr;
    for (const TiXmlElement* e = list ? list->FirstChildElement(entry) : nullptr; e; e = e->NextSiblingElement(entry))
    {
        int value = 0;
        if (e->QueryIntAttribute("id", &value) == TIXML_SUCCESS && value == id && e->Attribute("nifName"))
            return e->Attribute("nifName");
    }
    return "";
}
// The model id the item table gives an item, or -2 when the table has no such item.
int SampleConfigModelOf(const TiXmlDocument& items, int itemId)
{
    const TiXmlElement* root = items.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement("Item") : nullptr; e; e = e->NextSiblingElement("Item"))
    {
        int id = 0, model = 0;
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS && id == itemId &&
            e->QueryIntAttribute("modelId", &model) == TIXML_SUCCESS)
            return model;
    }
    return -2;
}
} // namespace

TEST(SampleConfig, TheStartLookWearsItemsOfTheSampleTables)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(datagen::WriteSampleConfig(dir.Path().string(), error)) << error;
    TiXmlDocument written;
    ASSERT_TRUE(written.LoadFile(dir.File("config.ini").c_str(), TIXML_ENCODING_LEGACY)) << written.ErrorDesc();
    CGameConfig config;
    config.ApplyConfig(written.RootElement());
    const SPcShape& look = config.m_playerShape;

    TiXmlDocument table;
    ASSERT_TRUE(table.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/pcShapeInfo.xml", TIXML_ENCODING_LEGACY));
    const TiXmlElement* body = SampleConfigBody(table, look.tribe, look.gender);
    ASSERT_NE(body, nullptr) << "tribe " << look.tribe << " gender " << look.gender;
    TiXmlDocument items;
    ASSERT_TRUE(items.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/itemInfo.xml", TIXML_ENCODING_LEGACY));

    struct Part
    {
        const char* part;
        const char* entry;
        int id;
        bool worn; // a mesh, not the empty part
        bool item; // an item id, turned into a model id by the item table
    };
    const Part parts[] = {
        {"HeadType", "Type", look.headType, true, false},
        {"HairType", "Type", look.hairType, true, false},
        {"EyeType", "Type", look.eyeType, true, false},
        {"EarType", "Type", look.earType, true, false},
        {"HelmetEquip", "Item", look.helmetEquip, false, true},
        {"UpperEquip", "Item", look.upperEquip, true, true},
        {"UnderEquip", "Item", look.underEquip, true, true},
        {"FootEquip", "Item", look.footEquip, true, true},
        {"HandEquip", "Item", look.handEquip, true, true},
        {"WeaponEquip", "Item", look.weaponEquip, true, true},
        {"WeaponGuardEquip", "Item", look.weaponGuardEquip, false, true},
    };
    for (const Part& p : parts)
    {
        const int model = p.item ? SampleConfigModelOf(items, p.id) : p.id;
        EXPECT_NE(model, -2) << p.part << " " << p.id << " is not in the item table";
        const std::string file = SampleConfigPartFile(body, p.part, p.entry, model);
        EXPECT_FALSE(file.empty()) << p.part << " " << p.id << " (model " << model << ") is not in the shape table";
        if (p.worn)
        {
            EXPECT_NE(file, "dummy.nif") << p.part << " " << p.id << " wears nothing";
        }
    }
}

// A log-in enters the game mode at the configuration's start map: the sample world's seamless
// area, which the test server's zone entry names by its index.
TEST(SampleConfig, TheStartMapIsTheSampleWorld)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(datagen::WriteSampleConfig(dir.Path().string(), error)) << error;
    TiXmlDocument written;
    ASSERT_TRUE(written.LoadFile(dir.File("config.ini").c_str(), TIXML_ENCODING_LEGACY)) << written.ErrorDesc();
    CGameConfig config;
    config.ApplyConfig(written.RootElement());
    EXPECT_TRUE(config.m_bStartSeamless);
    EXPECT_EQ("world.area", config.m_startWorldInfoName);
    EXPECT_EQ("sample_11.xml", config.m_startMapName);
    EXPECT_EQ(0, config.m_startAreaIndex);
    EXPECT_FLOAT_EQ(294.0f, config.m_startPos[2]);
    // The world description it names is the sample one, with the area in it.
    TiXmlDocument world;
    ASSERT_TRUE(world.LoadFile(KESTRAVA_SOURCE_DIR "/data/maps/world.area", TIXML_ENCODING_LEGACY));
    ASSERT_NE(nullptr, world.RootElement());
    EXPECT_NE(nullptr, world.RootElement()->FirstChildElement("Area"));
}

// The background models fade out at their layers' far distance; the other effects stay as the
// program has them without the element.
TEST(SampleConfig, TheBackgroundModelsFadeAndTheOtherEffectsKeepTheirDefaults)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(datagen::WriteSampleConfig(dir.Path().string(), error)) << error;
    TiXmlDocument written;
    ASSERT_TRUE(written.LoadFile(dir.File("config.ini").c_str(), TIXML_ENCODING_LEGACY)) << written.ErrorDesc();
    CGameConfig config, defaults;
    config.ApplyConfig(written.RootElement());
    EXPECT_TRUE(config.m_bEnableAlpha);
    EXPECT_FALSE(defaults.m_bEnableAlpha);
    EXPECT_EQ(config.m_bDayNight, defaults.m_bDayNight);
    EXPECT_EQ(config.m_bShadow, defaults.m_bShadow);
    EXPECT_EQ(config.m_bNoSecondName, defaults.m_bNoSecondName);
}

TEST(SampleConfig, AnUnwritableFolderIsReported)
{
    TempDir dir;
    const std::string blocker = dir.Write("file", "x");
    std::string error;
    EXPECT_FALSE(datagen::WriteSampleConfig(blocker, error));
    EXPECT_NE(error.find("config.ini"), std::string::npos) << error;
}
