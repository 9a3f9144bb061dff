// World-information files, areas, the division grid and the model files an area places.
#include "client/streaming/WorldInfo.h"

#include "client/streaming/FileReport.h"
#include "client/tables/TableTestSupport.h"
#include "datagen/SectionMapFiles.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Global because the log capture is a plain function with no object to write into. It survives
// from one test to the next, so SetUp empties it.
std::vector<std::string> g_worldLines;

void WorldCapture(OsLogLevel, const char* text)
{
    // Keeps only lines with one of the three report prefixes, so that other log output can't upset
    // the exact line counts in the tests. The lengths 18, 12 and 4 include the space after each
    // prefix and must change with the text.
    if (std::strncmp(text, "World information ", 18) == 0 || std::strncmp(text, "Section map ", 12) == 0 ||
        std::strncmp(text, "Mdi ", 4) == 0)
        g_worldLines.push_back(text);
}

class WorldInfoTest : public TableTest
{
protected:
    bool m_bEngineStarted = false;
    void SetUp() override
    {
        // The base goes first because the map path below is built from its temporary folder;
        // TearDown runs in the reverse order.
        TableTest::SetUp();
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The path ends in a slash and names the same maps folder that WriteMap writes to, so
        // tests can pass bare file names to the readers.
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath("data\\models\\");
        g_worldLines.clear();
        OsSetLogCapture(WorldCapture);
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        // The paths are static and shared by the whole process, so they must not keep pointing
        // into this test's folder.
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath("");
        if (!m_bEngineStarted)
            NiShutDownEngine();
        TableTest::TearDown();
    }
    void WriteMap(const std::string& name, const std::string& body) { m_dir.Write("maps/" + name, body); }
};

// Fills only the folder and the file name, the two fields from which the collected model path is
// put together.
SModelInstanceInfo PlacedModel(const char* folder, const char* file)
{
    SModelInstanceInfo r;
    r.relativeDir = folder;
    r.resName = file;
    return r;
}

} // namespace

TEST_F(WorldInfoTest, AreasInDocumentOrder)
{
    WriteMap("world.area",
             "<World>\n"
             "  <Area name=\"plains\" width=\"2\" height=\"1\">\n"
             "    <Map name=\"a\" wedName=\"a.wed\" tokName=\"ta\"/>\n"
             "    <Map name=\"b\" wedName=\"b.wed\" tokName=\"tb\"/>\n"
             "  </Area>\n"
             "  <!-- a comment between areas -->\n"
             "  <Other/>\n"
             "  <Area name=\"cave\" width=\"1\" height=\"1\"><Map name=\"c\" wedName=\"c.wed\" tokName=\"\"/></Area>\n"
             "  <Area name=\"sea\" width=\"1\" height=\"1\"><Map name=\"s\" wedName=\"s.wed\" tokName=\"\"/></Area>\n"
             "</World>\n");
    CWorldInfo world;
    world.Load("world.area");
    ASSERT_TRUE(world.IsInitialized());
    EXPECT_EQ("world.area", world.GetName());
    // Three areas out of five children: the comment and the Other element are passed over and take
    // no index, so the cave follows directly as area 1.
    ASSERT_EQ(3, world.GetNumAreas());
    EXPECT_EQ("plains", world.GetArea(0)->GetName());
    EXPECT_EQ("cave", world.GetArea(1)->GetName());
    EXPECT_EQ("sea", world.GetArea(2)->GetName());
    const CAreaInfo& plains = *world.GetArea(0);
    EXPECT_EQ(2, plains.GetWidth());
    EXPECT_EQ(1, plains.GetHeight());
    EXPECT_EQ("b.wed", plains.GetWedName(1));
    EXPECT_EQ("tb", plains.GetTokName(1));
    // An index one past the last area answers nullptr and writes no report, as the empty line list
    // below confirms.
    EXPECT_EQ(nullptr, world.GetArea(3));
    EXPECT_TRUE(g_worldLines.empty());

    // One given area replaces the areas read, even one of its own.
    world.InitWithArea(plains);
    EXPECT_EQ("none", world.GetName());
    ASSERT_EQ(1, world.GetNumAreas());
    EXPECT_EQ("plains", world.GetArea(0)->GetName());

    CWorldInfo missing;
    missing.Load("no_such.area");
    EXPECT_FALSE(missing.IsInitialized());
    EXPECT_EQ(0, missing.GetNumAreas());
    // A file that can't be opened gives exactly one line. The size is asserted, not just expected,
    // because the next check reads element 0.
    ASSERT_EQ(1u, g_worldLines.size());
    EXPECT_NE(std::string::npos, g_worldLines[0].find("the file cannot be read"));
}

TEST_F(WorldInfoTest, DivisionGridOfAnArea)
{
    CAreaInfo area;
    CFileReport report("World information", "test");
    TiXmlDocument doc;
    doc.Parse("<Area name=\"x\" width=\"2\" height=\"1\"><Map name=\"a\" wedName=\"a\" tokName=\"\"/>"
              "<Map name=\"b\" wedName=\"b\" tokName=\"\"/></Area>");
    area.Read(doc.RootElement(), &report);
    CDivisionAreaInfo divisions;
    divisions.Init(area);
    ASSERT_TRUE(divisions.IsInitialized());
    // Each map is split into 2 by 2 divisions, so an area of 2 by 1 maps becomes a grid of 4 by 2.
    EXPECT_EQ(4, divisions.GetWidth());
    EXPECT_EQ(2, divisions.GetHeight());
    struct SCase
    {
        int32_t index;
        const char* wed;
        int32_t quadrant;
    };
    // Divisions are numbered row by row over the whole area, 4 to a row, so map a owns 0, 1, 4 and
    // 5. Quadrants run down the columns inside a map: quadrant = 2 * column + row. Division 6 is
    // column 2, row 1 of the grid, which is column 0, row 1 of map b, hence quadrant 1.
    const SCase cases[] = {{0, "a", 0}, {1, "a", 2}, {4, "a", 1}, {5, "a", 3},
                           {2, "b", 0}, {3, "b", 2}, {6, "b", 1}, {7, "b", 3}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.wed, divisions.GetWedName(c.index)) << c.index;
        EXPECT_EQ(c.quadrant, divisions.GetQuadrant(c.index)) << c.index;
    }
    EXPECT_EQ("", divisions.GetWedName(8));
    // Out of range answers quadrant 0, which is also a valid quadrant, so a caller can't detect a
    // bad index from this value.
    EXPECT_EQ(0, divisions.GetQuadrant(-1));

    CAreaInfo single;
    single.InitSingle("area 88", "map 0", "town.wed", "");
    // A second Init replaces the first grid completely: one map leaves 4 divisions. Division 3 is
    // then column 1, row 1 and gives quadrant 2 + 1 = 3.
    divisions.Init(single);
    EXPECT_EQ(4, divisions.GetNumDivisions());
    EXPECT_EQ("town.wed", divisions.GetWedName(3));
    EXPECT_EQ(3, divisions.GetQuadrant(3));
}

TEST_F(WorldInfoTest, DamagedAreasGiveEmptyMapsAndOneReport)
{
    struct SCase
    {
        const char* what;
        const char* xml;
        // The size the area must have after reading. A missing size or one outside 0..64 makes
        // both values 0, while the other kinds of damage keep the size from the file.
        int32_t width, height;
        const char* wedName1; // of map 1
        const char* report;
    };
    const SCase cases[] = {
        {"a map left out",
         "<Area name=\"x\" width=\"2\" height=\"1\"><Map name=\"a\" wedName=\"a\" tokName=\"\"/></Area>", 2, 1, "",
         "mapCount == numMap (1 maps for 2)"},
        {"an empty wedName",
         "<Area name=\"x\" width=\"2\" height=\"1\"><Map name=\"a\" wedName=\"a\"/><Map name=\"b\" wedName=\"\"/></Area>",
         2, 1, "", "map 1: wedName is empty"},
        {"a name outside the maps",
         "<Area name=\"x\" width=\"2\" height=\"1\"><Map wedName=\"a\"/><Map wedName=\"..\\..\\secret\"/></Area>", 2, 1,
         "", "map 1: refused file name"},
        {"too large", "<Area name=\"x\" width=\"100000\" height=\"100000\"><Map wedName=\"a\"/></Area>", 0, 0, "",
         "is outside 0..64"},
        {"negative", "<Area name=\"x\" width=\"-2\" height=\"1\"/>", 0, 0, "", "is outside 0..64"},
        {"no size", "<Area name=\"x\"/>", 0, 0, "", "szWidth"},
        {"no name", "<Area width=\"1\" height=\"1\"><Map wedName=\"a\"/></Area>", 1, 1, "", "szAreaName"},
        {"more maps than the grid",
         "<Area name=\"x\" width=\"1\" height=\"2\"><Map wedName=\"a\"/><Map wedName=\"b\"/><Map wedName=\"c\"/></Area>",
         1, 2, "b", "mapCount == numMap (3 maps for 2)"},
    };
    for (const SCase& c : cases)
    {
        g_worldLines.clear();
        TiXmlDocument doc;
        doc.Parse(c.xml);
        CAreaInfo area;
        {
            // The inner block ends the report's life before the lines are counted, so whatever it
            // writes by then is included.
            CFileReport report("World information", "case");
            area.Read(doc.RootElement(), &report);
        }
        // Damage does not make the read fail: the area still counts as initialized and is left
        // with empty names or no maps.
        EXPECT_TRUE(area.IsInitialized()) << c.what;
        EXPECT_EQ(c.width, area.GetWidth()) << c.what;
        EXPECT_EQ(c.height, area.GetHeight()) << c.what;
        EXPECT_EQ(c.width * c.height, area.GetNumMaps()) << c.what;
        // Map 1 shows the damage. It is empty where its entry is missing or refused, and out of
        // range in the grids of 0 or 1 maps. In the last case it is still "b", since only the
        // third map, beyond the grid of 2, is left out.
        EXPECT_EQ(c.wedName1, area.GetWedName(1)) << c.what;
        // One line per area, whatever was wrong with it. Asserted because the next line reads
        // element 0.
        ASSERT_EQ(1u, g_worldLines.size()) << c.what;
        EXPECT_NE(std::string::npos, g_worldLines[0].find(c.report)) << c.what << ": " << g_worldLines[0];
    }
}

TEST_F(WorldInfoTest, ModelFilesOfAnArea)
{
    // Map a: one file and a quadrant set ("quadrant" of any value names four files);
    // map b: the same model again in other letter cases.
    WriteMap("a.wed", "<SectionMap><ModelInstanceRoot fileName=\"a.mdi\"/>"
                      "<ModelInstanceRoot fileName=\"q.mdi\" quadrant=\"0\"/>"
                      "<ModelInstanceRoot/><ModelInstanceRoot fileName=\"../x.mdi\"/></SectionMap>");
    WriteMap("b.wed", "<SectionMap><ModelInstanceRoot fileName=\"b.mdi\"/></SectionMap>");
    auto write = [&](const std::string& name, const std::vector<SModelInstanceInfo>& records) {
        // Writes the records as a version 2.0 file straight into the maps folder, next to the
        // documents that WriteMap makes.
        datagen::WriteSectionMapFile(m_dir.File("maps/" + name), datagen::MdiBytes({2, 0}, records));
    };
    write("a.mdi", {PlacedModel("Trees\\", "Oak.nif"), PlacedModel("rocks\\", "stone.nif")});
    // A reference with a quadrant attribute reads the file name with a digit added. Only the files
    // 0 and 3 of the set exist here; the absent ones must not stop the collection.
    write("q.mdi0", {PlacedModel("grass\\", "tuft.nif")});
    // Its folder climbs out of the model path, so the record is dropped and does not appear among
    // the expected names.
    write("q.mdi3", {PlacedModel("..\\", "escape.nif")});
    write("b.mdi", {PlacedModel("trees\\", "OAK.NIF")});

    CAreaInfo area;
    TiXmlDocument doc;
    doc.Parse("<Area name=\"x\" width=\"2\" height=\"1\"><Map wedName=\"a.wed\"/><Map wedName=\"b.wed\"/></Area>");
    area.Read(doc.RootElement());
    CModelFileNameSet set;
    // True although some files are absent and one name is refused: such problems are reported and
    // the rest is still collected.
    EXPECT_TRUE(area.CollectModelFileNames(set));
    std::vector<std::string> names;
    // The names are compared below without sorting, so the set itself has to hand them out in
    // ascending order.
    for (const auto& [name, value] : set)
    {
        names.push_back(name);
        EXPECT_EQ(0, value);
    }
    // Five readable records leave three names. Names are put in lower case before they go into the
    // set, so Trees\Oak.nif of map a and trees\OAK.NIF of map b fall together, and the escaping
    // record is missing.
    const std::vector<std::string> expected = {"data\\models\\grass\\tuft.nif", "data\\models\\rocks\\stone.nif",
                                               "data\\models\\trees\\oak.nif"};
    EXPECT_EQ(expected, names);
    // The refused name of a.wed and the missing quadrant files are reported.
    bool refused = false;
    for (const std::string& line : g_worldLines)
        refused = refused || line.find("refused file name \"../x.mdi\"") != std::string::npos;
    EXPECT_TRUE(refused);
}
