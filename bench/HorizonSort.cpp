// The horizon-culled frame on the recording null device: 33 x 33 terrain sectors with ridges
// across them and 1,000 background models (a root with its box and one mesh each) scattered over
// them, seen from the ground in front of the first ridge. The sectors are the bench's own grid:
// the first 33 rows and columns of the 64 x 64 sectors of a terrain file (written by datagen,
// loaded whole by the client's terrain), each sector handed to the cull as a root of its own, as
// terrain sector grids come in powers of two. Each frame culls the roots into the horizon sort,
// sorts, and draws the horizon-culled geometry and terrain lists and the alpha lists. Reported:
// CPU time a frame and the draws the device received (one an object), with horizon culling on
// and, in the same run, off.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/render/TwoQuad.h"
#include "client/streaming/ModelRootNode.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/util/DataPath.h"
#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Eight rows of cells in every 128 rise 400 units: ridges across the whole width, two in each
// quadrant.
float HorizonBenchHeight(int, int y, void*)
{
    return y % 128 >= 60 && y % 128 < 68 ? 400.0f : 0.0f;
}

IDirect3D9* HorizonBenchDirect3D(UINT)
{
    return new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
}

template <class T>
T* HorizonBenchArray(std::initializer_list<T> values)
{
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    size_t i = 0;
    for (const T& value : values)
        array[i++] = value;
    return array;
}

CTwoQuad HorizonBenchBox(uint8_t type, const NiPoint3& at, float half, float height)
{
    CTwoQuad q;
    q.type = type;
    const float xs[4] = {at.x - half, at.x + half, at.x + half, at.x - half};
    const float ys[4] = {at.y - half, at.y - half, at.y + half, at.y + half};
    for (int i = 0; i < 4; ++i)
    {
        q.upper[i] = NiPoint3(xs[i], ys[i], at.z + height);
        q.lower[i] = NiPoint3(xs[i], ys[i], at.z);
    }
    q.centerX = at.x;
    q.centerY = at.y;
    q.halfHeight = height * 0.5f;
    return q;
}

// A background model: its root with the model's box, one mesh (a standing quad) with its own.
NiNode* HorizonBenchModel(const NiPoint3& at)
{
    auto* root = new CModelRootNode;
    AttachTwoQuad(root, HorizonBenchBox(CTwoQuad::TWO_QUAD_BG_MODEL, at, 10.0f, 30.0f));
    auto* data =
        new NiTriShapeData(4, HorizonBenchArray<NiPoint3>({{-10, 0, 0}, {10, 0, 0}, {-10, 0, 30}, {10, 0, 30}}),
                           nullptr, nullptr, nullptr, 0, 0, 2, HorizonBenchArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    auto* mesh = new NiTriShape(data);
    CTwoQuadBgMesh record;
    static_cast<CTwoQuad&>(record) = HorizonBenchBox(CTwoQuad::TWO_QUAD_BG_MESH, at, 10.0f, 30.0f);
    record.modelRootNode = root;
    AttachTwoQuad(mesh, record);
    mesh->SetTranslate(at);
    root->AttachChild(mesh);
    return root;
}

// Sectors along each side of the grid.
constexpr int kHorizonBenchGrid = 33;

struct HorizonBenchScene
{
    CRenderer renderer;
    std::unique_ptr<CClientTerrainDivision2> terrain;
    std::vector<NiAVObject*> sectors; // the grid's sector geometry, row by row
    NiNodePtr models;
    CCamera camera;
    bool ready = false;
};

HorizonBenchScene& HorizonScene()
{
    static HorizonBenchScene* s_scene = nullptr;
    if (s_scene)
        return *s_scene;
    s_scene = new HorizonBenchScene;
    HorizonBenchScene& s = *s_scene;
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    CTerrain::CreateIndexTables();
    NiDX9Renderer::SetDirect3DCreate9Function(&HorizonBenchDirect3D);
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
    SRendererDesc desc;
    desc.width = 1024;
    desc.height = 768;
    if (!s.renderer.Create(desc))
        return s;
    D3D9SetCallRecording(s.renderer.GetEngineRenderer()->GetD3DDevice(), false);

    const std::string dir = (std::filesystem::temp_directory_path() / "kestrava_horizon_bench").string();
    datagen::STrnContent c;
    c.shift = 9;
    c.cellSize = 10.0f;
    c.lightmapTexelsPerCell = 1;
    datagen::TrnDeriveFromHeights(c, HorizonBenchHeight, nullptr);
    const size_t mix = 16u * 512u * 512u;
    c.mix1.assign(mix, 0x000000FFu);
    c.mix2.assign(mix, 0u);
    c.lightmap.assign(512u * 512u, 0x00808080u);
    datagen::TrnDeriveLayerUse(c);
    c.layerNames = {"a.dds", "b.dds", "c.dds", "d.dds", "e.dds", "f.dds", "g.dds", "h.dds"};
    std::filesystem::create_directories(dir);
    datagen::WriteSectionMapFile(dir + "/horizon.trn", datagen::TrnBytes(c));
    CDataPath::SetMapPath((dir + "/").c_str());
    s.terrain = std::make_unique<CClientTerrainDivision2>();
    if (!s.terrain->Load("horizon.trn", NiPoint3(0, 0, 0), CClientTerrainDivision2::QT_ALL) ||
        !s.terrain->GetRootNode() || s.terrain->GetNumSectorX() < kHorizonBenchGrid ||
        s.terrain->GetNumSectorY() < kHorizonBenchGrid)
        return s;
    // Every sector gets its shaders before the timing (the terrain hands out a few a frame).
    while (s.terrain->GetNumShaderApplied() < s.terrain->GetSectorCount())
        s.terrain->ProcessApplyShaders();
    for (int sy = 0; sy < kHorizonBenchGrid; ++sy)
        for (int sx = 0; sx < kHorizonBenchGrid; ++sx)
        {
            CClientTerrainSectionDivision2* section = s.terrain->GetSection(sx, sy);
            if (!section || !section->GetGrid())
                return s;
            s.sectors.push_back(section->GetGrid());
        }
    const NiPoint3 low = s.terrain->GetSection(0, 0)->GetVertex(0, 0);
    const NiPoint3 high =
        s.terrain->GetSection(kHorizonBenchGrid - 1, kHorizonBenchGrid - 1)
            ->GetVertex(CClientTerrainSectionDivision2::NUM_CELL, CClientTerrainSectionDivision2::NUM_CELL);
    const NiPoint3 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f);
    const float radius = (high.x - low.x) * 0.5f * 0.9f;

    // The models on a 40 x 25 grid over the sectors, most of them behind the first ridge.
    s.models = new NiNode;
    for (int i = 0; i < 1000; ++i)
    {
        const float x = centre.x - radius + (2.0f * radius) * float(i % 40) / 39.0f;
        const float y = centre.y - radius + (2.0f * radius) * float(i / 40) / 24.0f;
        s.models->AttachChild(HorizonBenchModel(NiPoint3(x, y, s.terrain->GetHeight(x, y))));
    }
    s.models->Update(0.0f);
    s.models->UpdateProperties();
    s.models->UpdateEffects();

    // On the ground at the near edge, looking across the terrain towards the ridge.
    const NiPoint3 eye(centre.x, centre.y - radius, s.terrain->GetHeight(centre.x, centre.y - radius) + 20.0f);
    s.camera.Init();
    s.camera.SetScreenSize(1024.0f, 768.0f);
    s.camera.SetNearFar(1.0f, 20000.0f);
    s.camera.SetTarget(eye);
    s.camera.SetYaw(0.0f);
    s.camera.SetPitch(0.0f);
    s.camera.SetDistance(1.0f);
    s.camera.UpdateFrustum();
    s.camera.UpdateTransform();
    s.ready = true;
    return s;
}

void HorizonBenchFrame(HorizonBenchScene& s, const std::vector<NiAVObject*>& roots)
{
    CRenderer& r = s.renderer;
    s.terrain->Update(s.camera.GetNiCamera());
    if (!r.BeginFrame())
        return;
    r.BeginHorizonCulling(&s.camera);
    if (r.BeginCamera(&s.camera, 7))
    {
        r.CullSceneListHorizon(roots, &s.camera);
        r.SortSceneForHorizon(&s.camera);
        r.RenderHorizonCulledGeometry();
        r.RenderHorizonCulledTerrainSectors();
        r.AccumulateHorizonCulledAlphaGeometry();
        r.FlushAlphaSortedGeometry();
    }
    r.EndCamera();
    r.EndFrame();
    r.DisplayFrame();
}

void BM_HorizonSortFrame(benchmark::State& state)
{
    HorizonBenchScene& s = HorizonScene();
    if (!s.ready)
    {
        state.SkipWithError("the renderer or the terrain could not be made");
        return;
    }
    const bool saved = CRenderer::ms_horizonCulling;
    CRenderer::ms_horizonCulling = state.range(0) != 0;
    std::vector<NiAVObject*> roots = s.sectors;
    roots.push_back(s.models);
    IDirect3DDevice9* device = s.renderer.GetEngineRenderer()->GetD3DDevice();
    HorizonBenchFrame(s, roots); // loads what the first frame makes
    const uint64_t before = D3D9GetCounters(device).draws;
    for (auto _ : state)
        HorizonBenchFrame(s, roots);
    // Every object here is drawn in one draw call: the draws are the objects drawn.
    const uint64_t draws = D3D9GetCounters(device).draws - before;
    state.counters["draws_a_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
    state.counters["sectors"] = static_cast<double>(s.sectors.size());
    state.counters["horizon_active"] = CRenderer::IsHorizonCullingActive() ? 1 : 0;
    CRenderer::ms_horizonCulling = saved;
}
BENCHMARK(BM_HorizonSortFrame)->ArgName("horizon")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
