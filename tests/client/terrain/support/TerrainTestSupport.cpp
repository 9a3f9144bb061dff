/*
 * Starts the engine and builds the terrain index tables when they are not already there, points
 * the map path at a scratch folder, and records log lines and assertion reports while a test runs.
 * Captured lines go from the log callback into a locked global list, which TakeLines empties. The
 * sample functions are pure formulas of position, so a test can recompute the value expected at a
 * texel.
 */
#include "TerrainTestSupport.h"

#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"

#include <cstring>
#include <mutex>

namespace
{
std::mutex g_terrainLinesLock;
std::vector<std::string> g_terrainLines;

void TerrainLineCapture(OsLogLevel, const char* text)
{
    // The lengths 8 and 12 include the trailing space, so a longer word that merely begins with
    // "Terrain" does not match.
    if (std::strncmp(text, "Terrain ", 8) == 0 || std::strncmp(text, "Far terrain ", 12) == 0)
    {
        std::lock_guard<std::mutex> guard(g_terrainLinesLock);
        g_terrainLines.push_back(text);
    }
}
} // namespace

void TerrainTest::SetUp()
{
    m_bEngineStarted = NiStaticDataManager::IsStarted();
    // The flag holds the state before the test, so TearDown shuts down only an engine that SetUp
    // started.
    if (!m_bEngineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    if (!CTerrain::ms_detailLevelIndices[0].tileBodies[0])
    {
        CTerrain::CreateIndexTables();
        m_bTablesMade = true;
    }
    std::string old;
    CDataPath::GetMapPath("", old);
    m_oldMapPath = old;
    CDataPath::SetMapPath((m_dir.Path().string() + "/").c_str());
    TakeLines();
    OsSetLogCapture(TerrainLineCapture);
    // The recorder captures this, so TearDown has to clear it before the fixture is destroyed.
    SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_asserts.push_back(e ? e : ""); });
}

void TerrainTest::TearDown()
{
    SetAssertionRecorder(nullptr);
    OsSetLogCapture(nullptr);
    CDataPath::SetMapPath(m_oldMapPath.c_str());
    // Teardown runs in reverse: the tables go while the engine is still up.
    if (m_bTablesMade)
        CTerrain::DestroyIndexTables();
    if (!m_bEngineStarted)
        NiShutDownEngine();
}

bool TerrainTest::LoadBytes(CClientTerrainDivision2& terrain, const std::vector<uint8_t>& bytes, int32_t quadrant,
                            const NiPoint3& pos, const char* name)
{
    m_dir.Write(name, std::string(bytes.begin(), bytes.end()));
    return terrain.Load(name, pos, quadrant);
}

std::vector<std::string> TerrainTest::TakeLines()
{
    std::lock_guard<std::mutex> guard(g_terrainLinesLock);
    std::vector<std::string> lines;
    lines.swap(g_terrainLines);
    return lines;
}

float TerrainSampleHeight(int x, int y, void*)
{
    // At (2, 1): 1.0 + 0.25 + 17 % 5 = 3.25.
    return 0.5f * static_cast<float>(x) + 0.25f * static_cast<float>(y) + static_cast<float>((x * 7 + y * 3) % 5);
}

uint32_t TerrainSampleMix(int t, int x, int y)
{
    // Layers 0/4 from x, 1/5 from y, 2/6 on a few rows, 3/7 never.
    const uint32_t a = static_cast<uint32_t>(x & 0xFF), b = static_cast<uint32_t>((y * 3 + t) & 0xFF);
    const uint32_t c = (y % 7 == 0) ? 0x40u : 0u;
    // The top byte stays 0. For t 0, x 5, y 7 the result is 0x00401505.
    return a | b << 8 | c << 16;
}

uint32_t TerrainSampleLight(int x, int y)
{
    return static_cast<uint32_t>((x & 0xFF) | (y & 0xFF) << 8 | ((x + y) & 0xFF) << 16) |
           ((x % 3 == 0) ? 0xFF000000u : 0u);
}

datagen::STrnContent TerrainSampleContent(int32_t shift, int32_t t)
{
    datagen::STrnContent c;
    c.shift = shift;
    c.cellSize = 20.0f;
    c.lightmapTexelsPerCell = t;
    const int w = 1 << shift;
    datagen::TrnDeriveFromHeights(c, TerrainSampleHeight, nullptr);
    for (int k = 0; k < 2; ++k)
    {
        std::vector<uint32_t>& mix = k == 0 ? c.mix1 : c.mix2;
        // Rows are the outer loop, so texel (x, y) lands at index y * 4w + x.
        for (int y = 0; y < 4 * w; ++y)
            for (int x = 0; x < 4 * w; ++x)
                mix.push_back(TerrainSampleMix(k, x, y));
    }
    for (int y = 0; y < t * w; ++y)
        for (int x = 0; x < t * w; ++x)
            c.lightmap.push_back(TerrainSampleLight(x, y));
    datagen::TrnDeriveLayerUse(c);
    c.layerNames = {"grass.dds", "rock.dds", "sand.dds", "dirt.dds", "moss.dds", "snow.dds", "mud.dds", "gravel.dds"};
    return c;
}
