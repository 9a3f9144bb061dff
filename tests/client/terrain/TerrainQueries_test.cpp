// Ground questions of a division's terrain: containment, heights by the cell's two triangles,
// face normals, holes, layer weights and floor styles, lightmap colours, shader application a
// few sectors a frame, the wire switch and the shared fog.
#include "client/streaming/SectionMapDivision.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FogShaderConstants.h"
#include "engine/main/NiShaderFactory.h"
#include "support/ShaderFactoryAside.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

const NiPoint3 kQueryPos(100.0f, 200.0f, 0.0f);

// A world point in cell (cx, cy) at fractions (tx, ty) of the shift-4 sample at kQueryPos.
float QueryX(float cx, float tx)
{
    return kQueryPos.x - 160.0f + (cx + tx) * 20.0f;
}
float QueryY(float cy, float ty)
{
    return kQueryPos.y - 160.0f + (cy + ty) * 20.0f;
}

float QueryH(int x, int y)
{
    return TerrainSampleHeight(x, y, nullptr);
}

} // namespace

class TerrainQueryTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        m_content = TerrainSampleContent(4, 2);
        m_content.holeMasks.assign(4, std::nullopt);
        std::array<uint8_t, 8> mask;
        mask.fill(0xFF);
        mask[4] = static_cast<uint8_t>(~(1u << 3)); // cell (3, 4) of sector (0, 0)
        m_content.holeMasks[0] = mask;
    }
    bool Load(CClientTerrainDivision2& terrain)
    {
        return LoadBytes(terrain, datagen::TrnBytes(m_content), 4, kQueryPos);
    }
    datagen::STrnContent m_content;
};

TEST_F(TerrainQueryTest, HeightsFollowTheCellsTwoTriangles)
{
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(Load(terrain));
    struct SRow
    {
        float cx, cy, tx, ty;
        float expected;
    };
    const SRow rows[] = {
        // Even cell (0, 0): below the diagonal H(0,0), H(1,0), H(1,1); above it H(0,0), H(0,1), H(1,1).
        {0, 0, 0.5f, 0.25f, 0.5f * QueryH(0, 0) + 0.25f * QueryH(1, 0) + 0.25f * QueryH(1, 1)},
        {0, 0, 0.25f, 0.5f, 0.5f * QueryH(0, 0) + 0.25f * QueryH(0, 1) + 0.25f * QueryH(1, 1)},
        // Odd cell (1, 0): below the other diagonal H(1,0), H(2,0), H(1,1); above it H(2,1), H(1,1), H(2,0).
        {1, 0, 0.25f, 0.25f, 0.5f * QueryH(1, 0) + 0.25f * QueryH(2, 0) + 0.25f * QueryH(1, 1)},
        {1, 0, 0.75f, 0.75f, 0.5f * QueryH(2, 1) + 0.25f * QueryH(1, 1) + 0.25f * QueryH(2, 0)},
        // Corners are the samples.
        {5, 7, 0.0f, 0.0f, QueryH(5, 7)},
        {15, 15, 0.0f, 0.0f, QueryH(15, 15)},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.cx << "," << row.cy << " " << row.tx << "," << row.ty);
        EXPECT_NEAR(row.expected, terrain.GetHeight(QueryX(row.cx, row.tx), QueryY(row.cy, row.ty)), 1e-4f);
    }
    // Beyond the high edge the height is the one just inside it; below the low edge the edge's.
    const float x1 = kQueryPos.x + 160.0f, y1 = kQueryPos.y + 160.0f;
    EXPECT_FLOAT_EQ(terrain.GetHeight(x1 - 0.01f, y1 - 0.01f), terrain.GetHeight(x1 + 500.0f, y1 + 1.0f));
    EXPECT_FLOAT_EQ(QueryH(0, 0), terrain.GetHeight(-1e9f, -1e9f));
    EXPECT_FLOAT_EQ(QueryH(0, 0), terrain.GetHeight(NAN, NAN));
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(TerrainQueryTest, ContainsIsHalfOpen)
{
    CClientTerrainDivision2 terrain;
    EXPECT_FALSE(terrain.Contains(kQueryPos.x, kQueryPos.y)); // not loaded
    ASSERT_TRUE(Load(terrain));
    const float x0 = kQueryPos.x - 160.0f, x1 = kQueryPos.x + 160.0f;
    EXPECT_TRUE(terrain.Contains(x0, kQueryPos.y));
    EXPECT_FALSE(terrain.Contains(x1, kQueryPos.y));
    EXPECT_TRUE(terrain.Contains(x1 - 0.01f, kQueryPos.y - 160.0f));
    EXPECT_FALSE(terrain.Contains(kQueryPos.x, kQueryPos.y + 160.0f));
    EXPECT_FALSE(terrain.Contains(NAN, kQueryPos.y));
    EXPECT_FALSE(terrain.Contains(kQueryPos.x, INFINITY));
}

TEST_F(TerrainQueryTest, HolesHaveNoGroundButKeepTheirFaceNormal)
{
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(Load(terrain));
    const float hx = QueryX(3, 0.5f), hy = QueryY(4, 0.25f);
    EXPECT_EQ(CClientTerrainDivision2::NO_GROUND, terrain.GetHeight(hx, hy));
    EXPECT_TRUE(terrain.IsHole(hx, hy));
    EXPECT_TRUE(terrain.IsHoleCell(3, 4));
    EXPECT_FALSE(terrain.IsHoleCell(4, 4));
    EXPECT_FALSE(terrain.IsHoleCell(3, 12)); // the same cell of a sector without mask
    EXPECT_FALSE(terrain.IsHoleCell(-1, 4));
    EXPECT_FALSE(terrain.IsHoleCell(3, 400));
    EXPECT_FALSE(terrain.IsHole(QueryX(4, 0.5f), hy));
    // Cell (3, 4) is odd; (tx 0.5, ty 0.25) lies below its diagonal: corners (3,4), (4,4), (3,5).
    NiPoint3 n;
    terrain.GetNormal(n, hx, hy);
    const NiPoint3 a(60, 80, QueryH(3, 4)), b(80, 80, QueryH(4, 4)), c(60, 100, QueryH(3, 5));
    NiPoint3 expected = (b - a).Cross(c - a);
    expected = expected / expected.Length();
    EXPECT_NEAR(expected.x, n.x, 1e-5f);
    EXPECT_NEAR(expected.y, n.y, 1e-5f);
    EXPECT_NEAR(expected.z, n.z, 1e-5f);
    EXPECT_GT(n.z, 0.0f);
}

TEST_F(TerrainQueryTest, FloorStyleIsTheFirstLayerOfTheLargestWeight)
{
    // Mix texels: (0, 0) all zero; (1, 0) layers 2 and 5 tie; (2, 0) layer 7 alone; (3, 0)
    // layer 1 below layer 4.
    for (auto* mix : {&m_content.mix1, &m_content.mix2})
        for (int x = 0; x < 4; ++x)
            (*mix)[static_cast<size_t>(x)] = 0;
    m_content.mix1[1] = 0x90u << 16;
    m_content.mix2[1] = 0x90u << 8;
    m_content.mix2[2] = 0x01u << 24;
    m_content.mix1[3] = 0x20u << 8;
    m_content.mix2[3] = 0x21u;
    CSectionMapDivision owner;
    owner.SetTerrainLayerFloorStyles({9, 8, 7, 6, 5, 4, 3, 2});
    CClientTerrainDivision2 terrain;
    EXPECT_EQ(0, terrain.GetFloorStyle(0, 0)); // not loaded: reported, 0
    EXPECT_EQ(1u, m_asserts.size());
    ASSERT_TRUE(Load(terrain));
    EXPECT_EQ(0, terrain.GetFloorStyle(QueryX(0, 0.1f), QueryY(0, 0.1f))); // no owner
    terrain.SetOwner(&owner);
    const float y = QueryY(0, 0.1f);
    EXPECT_EQ(9, terrain.GetFloorStyle(QueryX(0, 0.1f), y));
    EXPECT_EQ(7, terrain.GetFloorStyle(QueryX(0, 0.3f), y));
    EXPECT_EQ(2, terrain.GetFloorStyle(QueryX(0, 0.6f), y));
    EXPECT_EQ(5, terrain.GetFloorStyle(QueryX(0, 0.8f), y));
    EXPECT_EQ(9, terrain.GetFloorStyle(QueryX(-1, 0.5f), y)); // outside: layer 0
    EXPECT_EQ(9, terrain.GetFloorStyle(QueryX(16, 0.5f), y));
    // A division naming fewer styles than layers, or a style out of range, gives 0.
    owner.SetTerrainLayerFloorStyles({9, 8, 7, 6, 42});
    EXPECT_EQ(0, terrain.GetFloorStyle(QueryX(0, 0.8f), y));
    EXPECT_EQ(0, terrain.GetFloorStyle(QueryX(0, 0.6f), y));
}

TEST_F(TerrainQueryTest, LightmapColourTakesTheLastColumnWithAnAcceptedTexel)
{
    // T 2: texel side 10 units. Every texel passed over (alpha set) but those named.
    for (uint32_t& t : m_content.lightmap)
        t |= 0xFF000000u;
    auto at = [this](int x, int y) -> uint32_t& { return m_content.lightmap[static_cast<size_t>(x + 32 * y)]; };
    at(4, 5) = 0x00000045u; // column 4 (tx - 1 for tx 5), row 5
    at(4, 6) = 0x00000046u; // the same column further down: not taken
    at(5, 4) = 0x00000054u; // column 5, row 4
    at(7, 5) = 0x00000075u; // column 7: beyond the search
    at(0, 0) = 0x00000100u;
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(Load(terrain));
    uint32_t out = 0;
    auto texelPoint = [](float tx, float ty) {
        return NiPoint3(kQueryPos.x - 160.0f + tx * 10.0f, kQueryPos.y - 160.0f + ty * 10.0f, 0.0f);
    };
    EXPECT_TRUE(terrain.GetLightmapColor(texelPoint(5.5f, 5.5f), out));
    EXPECT_EQ(0x54u, out);
    EXPECT_TRUE(terrain.GetLightmapColor(texelPoint(3.5f, 5.5f), out));
    EXPECT_EQ(0x45u, out);
    out = 7;
    EXPECT_FALSE(terrain.GetLightmapColor(texelPoint(10.5f, 10.5f), out));
    EXPECT_EQ(7u, out);
    EXPECT_TRUE(terrain.GetLightmapColor(texelPoint(0.5f, 0.5f), out));
    EXPECT_EQ(0x100u, out);
    EXPECT_FALSE(terrain.GetLightmapColor(texelPoint(-3.0f, 0.5f), out));
    EXPECT_FALSE(terrain.GetLightmapColor(texelPoint(32.0f, 0.5f), out));
    EXPECT_FALSE(terrain.GetLightmapColor(NiPoint3(NAN, NAN, 0), out));

    // A 2.1 file has no lightmap: nothing found.
    m_content.minor = 1;
    CClientTerrainDivision2 older;
    ASSERT_TRUE(Load(older));
    EXPECT_FALSE(older.GetLightmapColor(texelPoint(0.5f, 0.5f), out));
}

TEST_F(TerrainQueryTest, VertexLookupsStayInTheGrid)
{
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(Load(terrain));
    EXPECT_EQ(QueryH(16, 16), terrain.GetVertexHeight(16, 16));
    EXPECT_EQ(QueryH(16, 0), terrain.GetVertexHeight(17, -3));
    EXPECT_EQ(1u, m_asserts.size());
    EXPECT_EQ(terrain.GetVertexNormal(16, 16).x, terrain.GetVertexNormal(400, 17).x);
    EXPECT_EQ(terrain.GetVertexNormal(16, 16).z, terrain.GetVertexNormal(17, 16).z);
}

TEST_F(TerrainQueryTest, ShadersAreAppliedSixteenSectorsACall)
{
    datagen::STrnContent c = TerrainSampleContent(6, 1); // 64 sectors
    CClientTerrainDivision2 terrain;
    terrain.ProcessApplyShaders(); // nothing loaded: nothing happens
    terrain.SetWire(true);         // ignored until loaded
    EXPECT_FALSE(terrain.IsWire());
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    EXPECT_EQ(64, terrain.GetSectorCount());
    EXPECT_EQ(2, terrain.GetQuadTreeDepth());
    EXPECT_EQ(nullptr, terrain.GetSection(0, 2)->GetGrid()->GetProperty(NiProperty::TEXTURING));
    for (int expected : {16, 32, 48, 64, 64})
    {
        terrain.Update(nullptr);
        EXPECT_EQ(expected, terrain.GetNumShaderApplied());
    }
    // Sector order: index x + y * 8, so (0, 2) is the 17th.
    EXPECT_NE(nullptr, terrain.GetSection(0, 2)->GetGrid()->GetProperty(NiProperty::TEXTURING));
}

namespace
{
// The fog's global shader constants, registered for a case and released after it.
struct FogConstants
{
    bool registered = true;
    FogConstants()
    {
        const float zero[4] = {0, 0, 0, 0};
        const bool off = false;
        registered = NiShaderFactory::RegisterGlobalShaderConstant("bFog", 0, 1, &off);
        for (const char* name : {"fogStart", "fogEnd", "fogDensity"})
            registered = NiShaderFactory::RegisterGlobalShaderConstant(name, 0, 4, zero) && registered;
        registered = NiShaderFactory::RegisterGlobalShaderConstant("fogColor", 0, 16, zero) && registered;
    }
    ~FogConstants()
    {
        for (const char* name : {"bFog", "fogStart", "fogEnd", "fogDensity", "fogColor"})
            NiShaderFactory::ReleaseGlobalShaderConstant(name);
    }
    FogConstants(const FogConstants&) = delete;
    FogConstants& operator=(const FogConstants&) = delete;
    static bool On()
    {
        return *static_cast<const bool*>(NiShaderFactory::GetGlobalShaderConstantEntry("bFog")->GetDataSource());
    }
};
} // namespace

TEST_F(TerrainQueryTest, FogIsPublishedAsGlobalConstants)
{
    ShaderFactoryAside aside;
    NiShaderFactory factory;
    FogConstants constants;
    ASSERT_TRUE(constants.registered);
    auto value = [](const char* name) {
        float f = 0;
        std::memcpy(&f, NiShaderFactory::GetGlobalShaderConstantEntry(name)->GetDataSource(), 4);
        return f;
    };
    struct SRow
    {
        float f, n, e;
        float start, end, density;
    };
    const SRow rows[] = {
        {0.5f, 100.0f, 500.0f, 300.0f, 500.0f, 1.0f / 200.0f}, {1.0f, 0.0f, 1000.0f, 0.0f, 1000.0f, 0.001f},
        {0.0f, 100.0f, 500.0f, 500.0f, 500.0f, 0.0f}, // no depth: no density
        {1.0f, 500.0f, 100.0f, 100.0f, 100.0f, 0.0f}, // end before near
        {NAN, 100.0f, 500.0f, 500.0f, 500.0f, 0.0f},
    };
    const float color[3] = {0.25f, 0.5f, 0.75f};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.f);
        CClientTerrainDivision2::SetFog(true, color, row.f, row.n, row.e, 123.0f);
        EXPECT_TRUE(FogConstants::On());
        EXPECT_FLOAT_EQ(row.start, value("fogStart"));
        EXPECT_FLOAT_EQ(row.end, value("fogEnd"));
        EXPECT_FLOAT_EQ(row.density, value("fogDensity"));
        EXPECT_FALSE(std::isnan(CClientTerrainDivision2::GetFog().density));
    }
    float published[4];
    std::memcpy(published, NiShaderFactory::GetGlobalShaderConstantEntry("fogColor")->GetDataSource(), 16);
    EXPECT_EQ(0.75f, published[2]);
    EXPECT_EQ(0.0f, published[3]);
    CClientTerrainDivision2::SetFog(false, color, 0.5f, 100.0f, 500.0f, 0.0f);
    EXPECT_FALSE(FogConstants::On());
    EXPECT_FLOAT_EQ(500.0f, value("fogStart")); // only the switch changes
}

// The map's fog switch is the world's: a view that draws its own scene without fog (the
// interface's rendered-texture view) saves the switch, clears it and restores it, and the fog
// it gives back is the map's, on or off.
TEST_F(TerrainQueryTest, AViewDrawnWithoutFogGivesTheMapsFogSwitchBack)
{
    ShaderFactoryAside aside;
    NiShaderFactory factory;
    FogConstants constants;
    ASSERT_TRUE(constants.registered);
    const float color[3] = {0.25f, 0.5f, 0.75f};
    for (const bool mapFog : {true, false, true})
    {
        SCOPED_TRACE(mapFog);
        CClientTerrainDivision2::SetFog(mapFog, color, 0.5f, 100.0f, 500.0f, 0.0f);
        EXPECT_EQ(mapFog, g_worldFogEnabled != 0);
        const uint8_t saved = g_worldFogEnabled;
        g_worldFogEnabled = 0;
        UpdateFogShaderConstants();
        EXPECT_FALSE(FogConstants::On()) << "the view's own pass";
        g_worldFogEnabled = saved;
        UpdateFogShaderConstants();
        EXPECT_EQ(mapFog, FogConstants::On()) << "after the view";
    }
}
