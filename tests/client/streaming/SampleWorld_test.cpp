// The sample world as the program finds it: datagen writes the terrains and the maps into a
// folder, the world information lists both areas, and every division of the 3 x 3 area reads
// its description, models (through the model cache from the saved NIF files), vertex colours,
// terrain, volumes and background parameters without a report.
#include "client/render/ModelResMgr.h"
#include "client/render/RenderOptions.h"
#include "client/streaming/ModelInstanceDivision.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/WorldInfo.h"
#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleTerrain.h"
#include "datagen/SampleWorld.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/SampleWorldFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Divisions load on other threads, which may log while the test runs, so g_sampleWorldLines is
// touched under this lock. Both are at file scope because the log hook is a lambda without
// captures; the assertion recorder can capture the fixture and uses its members instead.
std::mutex g_sampleWorldLineLock;
std::vector<std::string> g_sampleWorldLines;

// Every shape below the object has texture coordinates and a base texture (false without shapes);
// lights and portals are passed over.
bool SampleWorldTexturedThroughout(NiAVObject* object)
{
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
    {
        auto* texturing = static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
        return geometry->GetModelData() && geometry->GetModelData()->GetTextureSets() > 0 && texturing &&
               texturing->GetBaseTexture();
    }
    auto* node = NiDynamicCast(NiNode, object);
    // Stays false when no shape or node is found below, and a child's false ends the search. An
    // empty node anywhere below therefore makes the whole object count as not textured.
    bool any = false;
    // Testing node in the condition makes a null object, or one that is neither geometry nor node,
    // skip the loop and return false. Child slots may be null and are passed over.
    for (unsigned int i = 0; node && i < node->GetArrayCount(); ++i)
        if (NiAVObject* child = node->GetAt(i); child && (NiIsKindOf(NiGeometry, child) || NiIsKindOf(NiNode, child)))
        {
            if (!SampleWorldTexturedThroughout(child))
                return false;
            any = true;
        }
    return any;
}

class SampleWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The models read from the NIF files carry controllers and a portal, whose classes belong
        // to these two libraries, so both are started before anything is loaded.
        NiAnimationLibraryStartup();
        NiPortalLibraryStartup();
        CTerrain::CreateIndexTables();
        ASSERT_TRUE(WriteSampleWorldFiles(m_dir));
        CZipManager::Create();
        std::string saved;
        // Keeps the model path in force so that TearDown can put it back; the path is shared by
        // the whole process.
        m_savedModels = CDataPath::GetModelPath("", saved);
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        // An existing model cache is used as it is and left alone at the end; TearDown destroys
        // the cache only if it was created here.
        m_createdCache = !CModelResMgr::Exists();
        if (m_createdCache)
            CModelResMgr::Create();
        m_savedGrass = g_bGrassLoad;
        // The test counts grass instances and expects a grass layer, so grass loading is forced on
        // whatever an earlier test left.
        g_bGrassLoad = 1;
        // Has to exist before the first RequestLoad and to last until the loader threads are done;
        // TearDown deletes it after waiting for them.
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // May be called from loader threads, hence the lock. The text is added after " | " only if
        // there is one, so a failure message shows the expression and its details together.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_reports.push_back(std::string(expression) + (text && *text ? std::string(" | ") + text : ""));
        });
        OsSetLogCapture([](OsLogLevel, const char* text) {
            std::lock_guard<std::mutex> guard(g_sampleWorldLineLock);
            if (std::strstr(text, "Section map ") || std::strstr(text, "Terrain ") || std::strstr(text, "Model "))
                g_sampleWorldLines.push_back(text);
        });
    }
    void TearDown() override
    {
        // The order matters: every division is told to quit, then the threads are waited for, and
        // only then do the lock, the hooks, the model cache, the zip manager and the terrain
        // tables go, since a running load may use them.
        for (CSectionMapDivision* division : m_divisions)
            division->RequestQuit();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        OsSetLogCapture(nullptr);
        {
            std::lock_guard<std::mutex> guard(g_sampleWorldLineLock);
            g_sampleWorldLines.clear();
        }
        // The recorder holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed, and stay until the threads that could call it have ended.
        SetAssertionRecorder(nullptr);
        g_bGrassLoad = m_savedGrass;
        if (m_createdCache)
            CModelResMgr::Destroy();
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        CZipManager::Destroy();
        CTerrain::DestroyIndexTables();
        if (!m_engineStarted)
            NiShutDownEngine();
    }

    bool m_engineStarted = false;
    TempDir m_dir;
    std::string m_savedModels;
    bool m_createdCache = false;
    uint8_t m_savedGrass = 1;
    // Each division is added before its load is requested, so TearDown can stop it even when an
    // ASSERT ends the test early.
    std::vector<CSectionMapDivision*> m_divisions;
    std::mutex m_lock;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(SampleWorldTest, EveryDivisionOfTheAreaLoadsItsContentWithoutAReport)
{
    CWorldInfo world;
    world.Load("world.area");
    ASSERT_TRUE(world.IsInitialized());
    ASSERT_EQ(world.GetNumAreas(), 2);
    const CAreaInfo* area = world.GetArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetWidth(), 3);
    EXPECT_EQ(area->GetHeight(), 3);
    // Index 1 is y 0 * 3 + x 1. The name has x before y, hence sample_10 and not sample_01.
    EXPECT_EQ(area->GetWedName(1), "sample_10.xml") << "map index y * width + x";
    EXPECT_EQ(world.GetArea(1)->GetNumMaps(), 1);
    CModelFileNameSet models;
    area->CollectModelFileNames(models);
    EXPECT_EQ(models.size(), datagen::SampleBackgroundModelFiles().size() - 1) << "every placed model but the grass";

    CDivisionAreaInfo divisions;
    divisions.Init(*area);
    // 3 x 3 maps with four quadrants each.
    ASSERT_EQ(divisions.GetNumDivisions(), 36);
    for (int32_t i = 0; i < divisions.GetNumDivisions(); ++i)
    {
        CSectionMapDivision* division = new CSectionMapDivision;
        m_divisions.push_back(division);
        // The divisions form a 6 x 6 grid of squares 2560 wide, and the position is a square's
        // centre. Division 7 is column 1, row 1: 1280 + 2560 = 3840 on both axes.
        division->RequestLoad(divisions.GetWedName(i).c_str(), divisions.GetQuadrant(i),
                              NiPoint3(1280.0f + 2560.0f * static_cast<float>(i % 6),
                                       1280.0f + 2560.0f * static_cast<float>(i / 6), 0.0f));
    }
    std::map<std::string, int> modelsByName;
    std::set<int32_t> layers;
    int staticallyLit = 0;
    int animated = 0;
    int portals = 0;
    std::set<std::string> textured;
    for (CSectionMapDivision* division : m_divisions)
    {
        // Polls in steps of a millisecond, up to 20000 times for each division, so a load that
        // hangs fails the test after some twenty seconds or more instead of blocking it.
        for (int i = 0; i < 20000 && !division->IsLoadFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Fatal, because the content read below is complete only once the load has finished.
        ASSERT_TRUE(division->IsLoadFinished()) << division->GetMapName() << " " << division->GetQuadrant();
        SCOPED_TRACE(division->GetMapName() + " quadrant " + std::to_string(division->GetQuadrant()));
        EXPECT_TRUE(division->GetTerrain().IsInitialized());
        EXPECT_EQ(division->GetRevision(), 11);
        EXPECT_GE(division->GetModelCount(), 13u) << "models and grass";
        // The east column's maps play their own music.
        EXPECT_EQ(division->GetBgmId(0), division->GetMapName().rfind("sample_2", 0) == 0 ? 4 : 1);
        EXPECT_TRUE(division->GetFogSwitch());
        for (size_t k = 0; k < division->GetModelCount(); ++k)
        {
            CModelInstanceDivision* instance = division->GetModelInstance(k);
            ASSERT_TRUE(instance && instance->HasModel());
            const std::string& path = instance->GetModelFileName();
            // With no backslash in the path, find_last_of gives npos, npos + 1 wraps to 0 and the
            // whole string is the name.
            const std::string name = path.substr(path.find_last_of('\\') + 1);
            ++modelsByName[name];
            // A set of names: a model enters it as soon as one of its instances passes.
            if (SampleWorldTexturedThroughout(instance->GetModel()))
                textured.insert(name);
            layers.insert(CSectionMapDivision::GetAttachLayer(instance->GetCullingType(), instance->GetWaterType()));
            // Adds 1 or 0 for each instance, as do the two lines after it, so the totals cover the
            // whole area.
            staticallyLit += instance->GetOwnAmbientLight() != nullptr;
            animated += instance->GetModel()->GetUpdateController();
            portals += instance->GetModel()->GetExtraData("portal") != nullptr;
        }
        // Called until it returns false, so the shader step of each division runs to its end and
        // anything it reports is seen by the checks below.
        while (division->ProcessApplyShaders())
        {}
    }
    // Checked before the next line, where operator[] would add an entry for a missing grass.nif
    // and change the size.
    EXPECT_EQ(modelsByName.size(), datagen::SampleBackgroundModelFiles().size());
    EXPECT_EQ(modelsByName["grass.nif"], 9 * 48);
    EXPECT_EQ(staticallyLit, 9) << "one statue a map";
    // Two animated models on each of nine maps.
    EXPECT_EQ(animated, 18) << "the windmill and the campfire keep their controllers through the file";
    EXPECT_EQ(portals, 9) << "the shrine's portal";
    // The buildings, statue, rock and trees are drawn textured; their textures lie beside them.
    EXPECT_EQ(textured,
              (std::set<std::string>{"house.nif", "rock.nif", "shrine.nif", "statue.nif", "tree.nif", "windmill.nif"}));
    for (const char* texture : {"bg_stone.dds", "bg_wood.dds", "bg_leaves.dds"})
        EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.File("textures") + "/" + texture)) << texture;
    EXPECT_EQ(layers.count(CSectionMapDivision::LAYER_WATER), 1u);
    EXPECT_EQ(layers.count(CSectionMapDivision::LAYER_EFFECT_NEAR), 1u);
    EXPECT_EQ(layers.count(CSectionMapDivision::LAYER_GRASS), 1u);
    // The message after << is evaluated only when the check fails, so m_reports[0] is not read
    // from an empty list.
    EXPECT_TRUE(m_reports.empty()) << m_reports.size() << ": " << m_reports[0];
    // The log hook is still installed here, so the list is read under its lock.
    std::lock_guard<std::mutex> guard(g_sampleWorldLineLock);
    EXPECT_TRUE(g_sampleWorldLines.empty()) << g_sampleWorldLines.size() << ": " << g_sampleWorldLines[0];
}
