// Rays through a scene of 200 models of 2,000 triangles each: ground rays
// (straight down) and view rays (slanted), through NiPick against a brute-force
// IntersectRayTriangle loop over every world-space triangle of the same scene.
// Both must find the same nearest hits; the counters give rays per second.
#include "engine/collision/NiPick.h"
#include "engine/collision/NiRayTriangle.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
// Builds one scene on first use and measures two ways of finding the nearest hit of a ray in it.
// GetScene lays out the tiles, updates their transforms, copies their triangles into a flat
// world-space list and draws both sets of rays from one fixed seed. PickNearest and BruteNearest
// each reduce a ray to a distance, with FLT_MAX for a miss, so their results can be compared
// directly. Two benchmarks time them over the same ray lists, and a third checks that they agree.
constexpr int MODELS = 200;
constexpr int GRID = 32; // 31 x 31 cells x 2 = 1,922 triangles; padded to 2,000 below

struct Scene
{
    NiNodePtr m_spRoot;
    // A snapshot taken after the tiles are placed; moving a tile later would leave this list out
    // of step with the node tree.
    std::vector<NiPoint3> m_kWorldTriangles; // three vertices each
    // Each pair is an origin and a unit direction, so hit distances are in world units.
    std::vector<std::pair<NiPoint3, NiPoint3>> m_kGroundRays, m_kViewRays;
};

// Makes a height field of 32 x 32 vertices one unit apart, with heights from 0 to 0.5.
NiTriShape* BumpyTile(std::mt19937& kRng)
{
    std::uniform_real_distribution<float> kHeight(0.0f, 0.5f);
    std::vector<NiPoint3> kV;
    for (int y = 0; y < GRID; y++)
        for (int x = 0; x < GRID; x++)
            kV.emplace_back(static_cast<float>(x), static_cast<float>(y), kHeight(kRng));
    std::vector<unsigned short> kI;
    for (int y = 0; y + 1 < GRID; y++)
        for (int x = 0; x + 1 < GRID; x++)
        {
            // Corners of the cell at (x, y): for x = 2, y = 1 they are a = 34, b = 35, c = 66, d =
            // 67. Both triangles wind counter-clockwise seen from above, the side the rays come
            // from.
            unsigned short a = static_cast<unsigned short>(y * GRID + x);
            unsigned short b = static_cast<unsigned short>(a + 1), c = static_cast<unsigned short>(a + GRID),
                           d = static_cast<unsigned short>(c + 1);
            kI.insert(kI.end(), {a, b, d, a, d, c});
        }
    // The grid gives 5,766 indices, so 78 copies of one triangle in the first cell fill up to
    // 6,000. They coincide, so they add work without adding different hit distances.
    while (kI.size() < 3 * 2000)
        kI.insert(kI.end(), {0, 1, static_cast<unsigned short>(GRID)});
    // The shape takes over the arrays it is given, so it gets engine allocations instead of the
    // vectors' own memory, which is freed on return.
    NiPoint3* pkV = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * kV.size()));
    std::copy(kV.begin(), kV.end(), pkV);
    unsigned short* pusI = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * kI.size()));
    std::copy(kI.begin(), kI.end(), pusI);
    return new NiTriShape(static_cast<unsigned short>(kV.size()), pkV, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<unsigned short>(kI.size() / 3), pusI);
}

// Builds the scene on the first call and returns the same one afterwards. It is kept for the life
// of the process, so all benchmarks share its tiles and rays.
Scene& GetScene()
{
    static Scene* s_pkScene = nullptr;
    if (s_pkScene)
        return *s_pkScene;
    NiStartUpEngine(nullptr);
    s_pkScene = new Scene;
    std::mt19937 kRng(5);
    s_pkScene->m_spRoot = new NiNode;
    for (int i = 0; i < MODELS; i++)
    {
        NiTriShape* pkTile = BumpyTile(kRng);
        // Twenty tiles to a row: i = 45 lands in column 5, row 2, at (160, 64). A tile is 31 units
        // wide on a spacing of 32, so there are one-unit gaps in which a ground ray hits nothing.
        pkTile->SetTranslate(NiPoint3(static_cast<float>((i % 20) * 32), static_cast<float>((i / 20) * 32), 0.0f));
        s_pkScene->m_spRoot->AttachChild(pkTile);
    }
    // Has to come before the loop below, which reads the world transforms this call computes.
    s_pkScene->m_spRoot->Update(0.0f);
    for (unsigned int i = 0; i < s_pkScene->m_spRoot->GetArrayCount(); i++)
    {
        // The cast holds because only tiles are attached to the root.
        NiTriShape* pkTile = static_cast<NiTriShape*>(s_pkScene->m_spRoot->GetAt(i));
        NiTriShapeData* pkData = static_cast<NiTriShapeData*>(pkTile->GetModelData());
        for (unsigned short t = 0; t < pkData->GetTriangleCount(); t++)
        {
            unsigned short i0, i1, i2;
            pkData->GetTriangleIndices(t, i0, i1, i2);
            for (unsigned short k : {i0, i1, i2})
                s_pkScene->m_kWorldTriangles.push_back(pkTile->GetWorldTransform() * pkData->GetVertices()[k]);
        }
    }
    std::uniform_real_distribution<float> kX(0.0f, 640.0f), kY(0.0f, 320.0f);
    for (int i = 0; i < 10000; i++)
    {
        s_pkScene->m_kGroundRays.push_back({NiPoint3(kX(kRng), kY(kRng), 50.0f), NiPoint3(0, 0, -1)});
        // View rays all start 60 above the centre of the 640 x 320 field. They drop 100 for at
        // most 320 sideways, so they reach the ground within about 192 units in x and 96 in y,
        // well inside the field.
        NiPoint3 kDir(kX(kRng) - 320.0f, kY(kRng) - 160.0f, -100.0f);
        kDir.Unitize();
        s_pkScene->m_kViewRays.push_back({NiPoint3(320.0f, 160.0f, 60.0f), kDir});
    }
    return *s_pkScene;
}

float PickNearest(NiPick& kPick, const NiPoint3& kO, const NiPoint3& kD)
{
    if (!kPick.PickObjects(kO, kD))
        return FLT_MAX;
    // Record 0 exists only after a successful pick, and it is the nearest hit because the callers
    // set PICK_FIRST.
    return kPick.GetResults().GetRecord(0)->GetDistance();
}

float BruteNearest(const Scene& kScene, const NiPoint3& kO, const NiPoint3& kD)
{
    float fBest = FLT_MAX;
    for (size_t i = 0; i < kScene.m_kWorldTriangles.size(); i += 3)
    {
        NiPoint3 kP;
        float fT, fU, fV;
        // The distance is compared only after the test reports a hit, so fT is not used on a miss.
        if (IntersectRayTriangle(kO, kD, kScene.m_kWorldTriangles[i], kScene.m_kWorldTriangles[i + 1],
                                 kScene.m_kWorldTriangles[i + 2], true, kP, fT, fU, fV) &&
            fT < fBest)
            fBest = fT;
    }
    return fBest;
}

const std::vector<std::pair<NiPoint3, NiPoint3>>& Rays(const Scene& kScene, int iKind)
{
    return iKind == 0 ? kScene.m_kGroundRays : kScene.m_kViewRays;
}

void BM_NiPick(benchmark::State& kState)
{
    Scene& kScene = GetScene();
    // Scene and picker are set up before the loop, so their cost stays out of the timing.
    NiPick kPick(0, 8);
    kPick.SetTarget(kScene.m_spRoot);
    kPick.SetPickType(NiPick::PICK_FIRST);
    const auto& kRays = Rays(kScene, static_cast<int>(kState.range(0)));
    size_t uiRay = 0;
    for (auto _ : kState)
    {
        // Starts again at the first ray after the last, whatever iteration count the library
        // picks.
        const auto& kRay = kRays[uiRay++ % kRays.size()];
        benchmark::DoNotOptimize(PickNearest(kPick, kRay.first, kRay.second));
    }
    kState.counters["rays/s"] =
        benchmark::Counter(static_cast<double>(kState.iterations()), benchmark::Counter::kIsRate);
}

// Walks the rays in the same order as BM_NiPick, but tests 400,000 triangles for each one.
void BM_BruteForce(benchmark::State& kState)
{
    Scene& kScene = GetScene();
    const auto& kRays = Rays(kScene, static_cast<int>(kState.range(0)));
    size_t uiRay = 0;
    for (auto _ : kState)
    {
        const auto& kRay = kRays[uiRay++ % kRays.size()];
        benchmark::DoNotOptimize(BruteNearest(kScene, kRay.first, kRay.second));
    }
    kState.counters["rays/s"] =
        benchmark::Counter(static_cast<double>(kState.iterations()), benchmark::Counter::kIsRate);
}

// The same nearest hits: the run fails when one ray differs.
void BM_SameNearestHits(benchmark::State& kState)
{
    Scene& kScene = GetScene();
    NiPick kPick(0, 8);
    kPick.SetTarget(kScene.m_spRoot);
    kPick.SetPickType(NiPick::PICK_FIRST);
    for (auto _ : kState)
    {
        for (int iKind = 0; iKind < 2; iKind++)
        {
            const auto& kRays = Rays(kScene, iKind);
            // Every 50th ray gives 200 of each kind, which keeps the brute-force side at 160
            // million triangle tests.
            for (size_t i = 0; i < kRays.size(); i += 50)
            {
                float fPick = PickNearest(kPick, kRays[i].first, kRays[i].second);
                float fBrute = BruteNearest(kScene, kRays[i].first, kRays[i].second);
                // The tolerance grows with distance: at 50 it is 0.051. If only one side misses,
                // the difference is close to FLT_MAX and far above the tolerance, so a lone miss
                // is reported too.
                if (std::fabs(fPick - fBrute) > 1e-3f * (1.0f + fBrute) && !(fPick == FLT_MAX && fBrute == FLT_MAX))
                {
                    kState.SkipWithError("NiPick and the brute-force loop disagree on a nearest hit");
                    return;
                }
            }
        }
    }
}
} // namespace

// The argument selects the rays: 0 for ground, 1 for view.
BENCHMARK(BM_NiPick)->Arg(0)->Arg(1);
BENCHMARK(BM_BruteForce)->Arg(0)->Arg(1);
// One pass is enough, since this is a check and its time is of no interest.
BENCHMARK(BM_SameNearestHits)->Iterations(1);
BENCHMARK_MAIN();
