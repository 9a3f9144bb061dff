// 200 clones of the sample body (pc/pm, written by datagen into a temporary folder) updated
// at 1/60 s: each blending two sequences (walk and run at equal priority, so every bone's
// blend interpolator mixes two inputs) against the same clones playing walk alone (the
// single-input path), in the same run. The counters give the milliseconds of one frame of
// all 200 and its share of a 16.7 ms frame (google-benchmark prints an inverted rate with a
// trailing "s": "ms/frame=0.30s" reads 0.30 ms).
#include "datagen/SampleAnimations.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int ACTORS = 200;
constexpr float ACTOR_FRAME = 1.0f / 60.0f;
constexpr uint32_t WALK = 2;
constexpr uint32_t RUN = 3;

NiActorManager* SampleBody()
{
    static NiActorManagerPtr s_spBody;
    if (s_spBody)
        return s_spBody;
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "kestrava_bench_actor";
    std::ifstream kIn(KESTRAVA_BENCH_SOURCE_DIR "/data/animations/pc/pm.anim");
    std::stringstream kText;
    kText << kIn.rdbuf();
    datagen::AnimSource kSource;
    std::string kError;
    if (!datagen::ParseAnimSource(kText.str(), kSource, kError) ||
        !datagen::WriteAnimationSet(kSource, kDir.string(), "pm.kfm", kError))
    {
        std::fprintf(stderr, "bench_ActorUpdate: %s\n", kError.c_str());
        return nullptr;
    }
    std::string kPath = (kDir / "pm.kfm").string();
    for (char& c : kPath)
        if (c == '/')
            c = '\\';
    s_spBody = NiActorManager::Create(kPath.c_str());
    return s_spBody;
}

struct Crowd
{
    std::vector<NiActorManagerPtr> m_kActors;
    float m_fTime = 0.0f;

    explicit Crowd(bool bBlend)
    {
        NiActorManager* pkBody = SampleBody();
        for (int i = 0; pkBody && i < ACTORS; i++)
        {
            NiActorManagerPtr sp = pkBody->Clone();
            sp->SetTargetAnimation(WALK);
            Frame(sp);
            if (bBlend)
                sp->ActivateSequence(RUN, 0, true, 1.0f, 0.0f);
            m_kActors.push_back(sp);
        }
    }
    void Frame(NiActorManager* pk)
    {
        pk->Update(m_fTime);
        pk->GetNIFRoot()->Update(m_fTime);
    }
    void Frame()
    {
        for (NiActorManagerPtr& sp : m_kActors)
            Frame(sp);
        m_fTime += ACTOR_FRAME;
    }
};

void RunCrowd(benchmark::State& kState, bool bBlend)
{
    Crowd kCrowd(bBlend);
    if (kCrowd.m_kActors.size() != ACTORS)
    {
        kState.SkipWithError("the sample body did not load");
        return;
    }
    for (auto _ : kState)
        kCrowd.Frame();
    kState.counters["ms/frame"] = benchmark::Counter(static_cast<double>(kState.iterations()) * 1e-3,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Percent of a 16.7 ms frame: elapsed / (iterations * 16.7 ms / 100).
    kState.counters["% of 16.7 ms"] = benchmark::Counter(static_cast<double>(kState.iterations()) * 16.7e-5,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TwoSequencesBlended(benchmark::State& kState)
{
    RunCrowd(kState, true);
}

void BM_OneSequence(benchmark::State& kState)
{
    RunCrowd(kState, false);
}
} // namespace

BENCHMARK(BM_TwoSequencesBlended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneSequence)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
