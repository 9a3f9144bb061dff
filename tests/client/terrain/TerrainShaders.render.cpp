// The terrain's effects of the sample shaders ("Terrain.fx") on the drawing device, against
// reference images: a terrain of two layers (green checks on the left, red stripes on the right,
// blended in a band between them), lit by a lightmap that brightens northwards, with one cell cut
// out as a hole, seen from above and aslant (and drawn by the terrain's own draw); the wireframe
// shader over the same terrain; and a far terrain's strip (a ridge) with its normal and its
// under-water shader.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/render/TextureUtil.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "client/terrain/support/TerrainEffectScope.h"
#include "client/terrain/Terrain.h"
#include "client/util/DataPath.h"
#include "datagen/SampleTextures.h"
#include "datagen/TerrainFiles.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int kTerrainScreen = 96;

// A 4 x 4 picture of two colours in checks (stripes when both rows agree).
datagen::RgbaImage TerrainLayerPicture(uint32_t a, uint32_t b, bool stripes)
{
    datagen::RgbaImage image;
    image.width = image.height = 4;
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x)
        {
            const bool first = stripes ? x < 2 : (x < 2) == (y < 2);
            const uint32_t c = first ? a : b;
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                                 static_cast<uint8_t>(c), 0xFF});
        }
    return image;
}

float TerrainFlatHeight(int, int, void*)
{
    return 0.0f;
}

// 16 x 16 cells in four sectors: layer 0 west of mix column 24, layer 1 east of column 40, both
// at half weight between; a lightmap from dark grey in the south to white in the north; cell
// (2, 3) of sector (1, 1) a hole.
datagen::STrnContent TerrainShadedContent()
{
    datagen::STrnContent c;
    c.shift = 4;
    c.cellSize = 20.0f;
    c.lightmapTexelsPerCell = 1;
    datagen::TrnDeriveFromHeights(c, TerrainFlatHeight, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint32_t w0 = x < 24 ? 0xFF : x < 40 ? 0x80 : 0x00;
            const uint32_t w1 = x < 24 ? 0x00 : x < 40 ? 0x80 : 0xFF;
            c.mix1.push_back(w0 | w1 << 8);
            c.mix2.push_back(0);
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const uint32_t v = static_cast<uint32_t>(0x40 + y * 12);
            c.lightmap.push_back(v | v << 8 | v << 16 | 0xFF000000u);
        }
    c.holeMasks.assign(4, std::nullopt);
    std::array<uint8_t, 8> mask;
    mask.fill(0xFF);
    mask[3] = static_cast<uint8_t>(~(1u << 2));
    c.holeMasks[3] = mask;
    datagen::TrnDeriveLayerUse(c);
    c.layerNames = {"grass.dds", "rock.dds", "sand.dds", "dirt.dds", "moss.dds", "snow.dds", "mud.dds", "gravel.dds"};
    return c;
}

enum class TerrainDrawn
{
    Sectors,
    Wire,     // the sectors with the terrain's wire switch on
    Far,      // the far terrain's strip
    FarWater, // the far strip with the alternate (under-water) shader
};

struct TerrainShaderRenderCase
{
    const char* name;
    float pitch;
    TerrainDrawn drawn;
};

// A far terrain of 8 x 8 sectors, 160 units each: a ridge along the middle row of corners.
datagen::SFtrnContent TerrainFarContent()
{
    datagen::SFtrnContent c;
    c.shift = 6;
    c.spacing = 20.0f;
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 8; ++x)
            c.heights.push_back(y == 4 ? 200.0f : 0.0f);
    return c;
}

class TerrainShaderRender : public testing::TestWithParam<TerrainShaderRenderCase>
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        // The program's start-up: its image converter makes device textures of the terrain's
        // mix and lightmap pixels.
        StartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        ShutDownEngine();
    }
    void SetUp() override
    {
        if (!CTerrain::ms_detailLevelIndices[0].tileBodies[0])
        {
            CTerrain::CreateIndexTables();
            m_bTablesMade = true;
        }
        m_dir.Write("textures/grass.dds",
                    datagen::EncodeDxtDds(TerrainLayerPicture(0x00FF00u, 0x008000u, false), false));
        m_dir.Write("textures/rock.dds", datagen::EncodeDxtDds(TerrainLayerPicture(0xFF0000u, 0xFFFFFFu, true), false));
        std::string old;
        CDataPath::GetTexturePath("", old);
        m_oldTexturePath = old;
        CDataPath::GetMapPath("", old);
        m_oldMapPath = old;
        CDataPath::SetTexturePath((m_dir.Path() / "textures").string().append("/").c_str());
        CDataPath::SetMapPath((m_dir.Path() / "maps").string().append("/").c_str());
        CTexturePalette::Create();
    }
    void TearDown() override
    {
        CTexturePalette::Destroy();
        CDataPath::SetTexturePath(m_oldTexturePath.c_str());
        CDataPath::SetMapPath(m_oldMapPath.c_str());
        if (m_bTablesMade)
            CTerrain::DestroyIndexTables();
    }
    bool LoadShadedTerrain(CClientTerrainDivision2& terrain)
    {
        const std::vector<uint8_t> bytes = datagen::TrnBytes(TerrainShadedContent());
        m_dir.Write("maps/shaded.trn", std::string(bytes.begin(), bytes.end()));
        return terrain.Load("shaded.trn", NiPoint3(0.0f, 0.0f, 0.0f), 4);
    }
    bool LoadFarTerrain(CFarTerrain& far)
    {
        const std::vector<uint8_t> bytes = datagen::FtrnBytes(TerrainFarContent());
        m_dir.Write("maps/far.ftrn", std::string(bytes.begin(), bytes.end()));
        return far.Load("far.ftrn", NiPoint3(0.0f, 0.0f, 0.0f));
    }

    // The camera looking at the bound's centre from yaw 0 at the pitch, from 1.25 radii away.
    static void TerrainCameraOver(CCamera& camera, const NiBound& bound, float pitch)
    {
        camera.Init();
        camera.SetScreenSize(float(kTerrainScreen), float(kTerrainScreen));
        camera.SetNearFar(3.0f, 3000.0f);
        camera.SetTarget(bound.GetCenter());
        camera.SetYaw(0.0f);
        camera.SetPitch(pitch);
        camera.SetDistance(bound.GetRadius() * 1.25f);
        camera.UpdateFrustum();
        camera.UpdateTransform();
    }
    // One frame on a dark blue ground with what draw draws through the camera.
    template <class Draw>
    static RenderReferenceImage TerrainFrame(CRenderer& renderer, CCamera& camera, Draw draw)
    {
        renderer.SetBackgroundColor(0.0f, 0.0f, 0.25f);
        RenderReferenceImage frame;
        if (!renderer.BeginFrame())
            return frame;
        if (renderer.BeginCamera(&camera, 7))
        {
            draw();
            frame = ReadRenderBackBuffer(renderer.GetEngineRenderer()->GetD3DDevice());
            renderer.EndCamera();
        }
        renderer.EndFrame();
        renderer.DisplayFrame();
        return frame;
    }

    TempDir m_dir;
    bool m_bTablesMade = false;
    std::string m_oldMapPath;
    std::string m_oldTexturePath;
};
} // namespace

TEST_P(TerrainShaderRender, MatchesItsReference)
{
    const TerrainShaderRenderCase& c = GetParam();
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kTerrainScreen;
    desc.height = kTerrainScreen;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    {
        TerrainEffectScope effects;
        ASSERT_TRUE(effects.IsComplete());
        CClientTerrainDivision2 terrain;
        CFarTerrain far;
        NiNode* root = nullptr;
        if (c.drawn == TerrainDrawn::Sectors || c.drawn == TerrainDrawn::Wire)
        {
            ASSERT_TRUE(LoadShadedTerrain(terrain));
            terrain.ProcessApplyShaders();
            EXPECT_EQ("trn_sil_01", terrain.GetSection(1, 1)->GetShaderName());
            terrain.SetWire(c.drawn == TerrainDrawn::Wire);
            root = terrain.GetRootNode();
        }
        else
        {
            ASSERT_TRUE(LoadFarTerrain(far));
            far.ApplyShaderOnce(nullptr);
            if (c.drawn == TerrainDrawn::FarWater)
            {
                const float white[3] = {1.0f, 1.0f, 1.0f};
                far.SetShader(true, white);
            }
            root = far.GetRootNode();
        }
        ASSERT_NE(nullptr, root);
        root->Update(0.0f, true);
        root->UpdateProperties();
        const NiBound& bound = root->GetWorldBound();

        CCamera camera;
        TerrainCameraOver(camera, bound, c.pitch);
        const RenderReferenceImage frame = TerrainFrame(renderer, camera, [&] { renderer.RenderScene(root, nullptr); });
        EXPECT_TRUE(MatchesRenderReference(frame, std::string("terrain_") + c.name));
    }
    renderer.Destroy();
}

// The terrain's own draw hands its root to the renderer's scene-list pass with the camera: the
// view from above is the one drawn through its root. Before the terrain is loaded it draws
// nothing.
TEST_F(TerrainShaderRender, TheTerrainsOwnDrawShowsItsSectorsOnlyOnceLoaded)
{
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kTerrainScreen;
    desc.height = kTerrainScreen;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    {
        TerrainEffectScope effects;
        ASSERT_TRUE(effects.IsComplete());
        CCamera camera;
        TerrainCameraOver(camera, NiBound(NiPoint3(128.0f, 128.0f, 0.0f), 181.0f), 1.55f);
        CClientTerrainDivision2 terrain;
        const RenderReferenceImage empty = TerrainFrame(renderer, camera, [&] { terrain.Render(&renderer, &camera); });
        ASSERT_GT(empty.width, 0);
        for (int y = 0; y < empty.height; ++y)
            for (int x = 0; x < empty.width; ++x)
                ASSERT_EQ(empty.Argb(x, y), empty.Argb(0, 0)) << x << ", " << y << ": nothing drawn before the load";

        ASSERT_TRUE(LoadShadedTerrain(terrain));
        terrain.ProcessApplyShaders();
        NiNode* root = terrain.GetRootNode();
        ASSERT_NE(nullptr, root);
        root->Update(0.0f, true);
        root->UpdateProperties();
        TerrainCameraOver(camera, root->GetWorldBound(), 1.55f);
        const RenderReferenceImage frame = TerrainFrame(renderer, camera, [&] { terrain.Render(&renderer, &camera); });
        EXPECT_TRUE(MatchesRenderReference(frame, "terrain_from_above"));
    }
    renderer.Destroy();
}

const TerrainShaderRenderCase kTerrainShaderRenderCases[] = {
    {"from_above", 1.55f, TerrainDrawn::Sectors}, {"aslant", 0.6f, TerrainDrawn::Sectors},
    {"wire", 1.55f, TerrainDrawn::Wire},          {"far", 0.4f, TerrainDrawn::Far},
    {"far_water", 0.4f, TerrainDrawn::FarWater},
};

INSTANTIATE_TEST_SUITE_P(Views, TerrainShaderRender, testing::ValuesIn(kTerrainShaderRenderCases),
                         [](const testing::TestParamInfo<TerrainShaderRenderCase>& k) { return k.param.name; });
