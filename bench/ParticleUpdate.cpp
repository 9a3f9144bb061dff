// A frame of particle effects: 40 point systems of about 500 live particles each with the
// effects' modifier set (box emitter under an emitter controller, age/death, grow/fade, colour
// keys, gravity, position, bound) and one mesh system of 200 meshes, updated through the scene
// at 60 updates a second. Counters: particles updated per ms and the frame's particle cost as
// a share of 16.7 ms.
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

namespace
{
// Times one benchmark frame on a scene that is built once and then kept. ParticleFrame starts the
// engine, hangs every particle system and its emitter object under one root node, and runs the
// clock until the particle counts settle. BenchEffect gives the point systems and the mesh system
// the same modifiers and controllers, so they differ in rate, capacity and the added mesh step.
// After that each benchmark iteration moves the shared clock on by PARTICLE_FRAME and updates the
// root, and the counters are worked out from a live count taken before the loop.
constexpr float PARTICLE_FRAME = 1.0f / 60.0f;
constexpr int POINT_SYSTEMS = 40;

NiColorData* BenchColours()
{
    auto* pk = static_cast<NiAnimationKey::KeyColor*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_COLOR, NiAnimationKey::INTERP_LINEAR, 2));
    pk[0].m_fTime = 0.0f;
    pk[0].m_kColor = NiColorA(1, 1, 1, 1);
    pk[1].m_fTime = 1.0f;
    pk[1].m_kColor = NiColorA(1, 0, 0, 0);
    NiColorData* p = new NiColorData;
    p->SetKeys(pk, 2, NiAnimationKey::INTERP_LINEAR);
    return p;
}

void BenchEffect(NiNode* pkRoot, NiParticleSystem* pkSystem, float fRate)
{
    // The emitter object hangs under the same root as the system, so the one Update on the root
    // reaches both.
    NiNode* pkObj = new NiNode;
    pkRoot->AttachChild(pkObj);
    pkRoot->AttachChild(pkSystem);
    pkSystem->AddModifier(new NiPSysBoxEmitter(NiFixedString("box"), pkObj, 1, 1, 1, 4, 2, 0.5f, 0.5f, 0, 3.14f,
                                               NiColorA(1, 1, 1, 1), 0.1f, 1.0f, 0.2f, 0.05f));
    pkSystem->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), false, nullptr));
    pkSystem->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.1f, 0, 0.3f, 0));
    NiPSysColorModifier* pkColor = new NiPSysColorModifier;
    pkColor->SetName("colour");
    pkColor->SetColorData(BenchColours());
    pkSystem->AddModifier(pkColor);
    pkSystem->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), pkObj, NiPoint3(0, 0, -1), 0, 2,
                                                    NiPSysGravityModifier::FORCE_PLANAR, 0, 1));
    pkSystem->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    pkSystem->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("bound"), -1));
    // The controller is given the same name as the box emitter above; change the two strings
    // together.
    NiPSysEmitterCtlr* pkCtlr = new NiPSysEmitterCtlr(NiFixedString("box"));
    pkCtlr->SetInterpolator(new NiFloatInterpolator(fRate), 0);
    pkCtlr->SetInterpolator(new NiBoolInterpolator(true), 1);
    pkCtlr->SetBeginKeyTime(0.0f);
    // At 60 updates a second this range covers 60 million frames, so the clamped end does not cut
    // off emission during a run.
    pkCtlr->SetEndKeyTime(1.0e6f);
    pkCtlr->SetCycleType(NiTimeController::CLAMP);
    pkCtlr->SetTarget(pkSystem);
    (new NiPSysUpdateCtlr)->SetTarget(pkSystem);
}

// The engine starts before the first engine object is made.
struct ParticleEngine
{
    ParticleEngine()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiParticleLibraryStartup();
        NiStartUpEngine(nullptr);
    }
};

// Inheriting from ParticleEngine fixes the order: a base constructor finishes before the member
// initialisers run, and the one for m_spRoot already makes an engine object.
struct ParticleFrame : ParticleEngine
{
    NiNodePtr m_spRoot = new NiNode;
    // Plain pointers for counting only; the systems live as long as they stay attached to the
    // root.
    std::vector<NiParticleSystem*> m_kSystems;
    float m_fTime = 0.0f;

    ParticleFrame()
    {
        for (int i = 0; i < POINT_SYSTEMS; i++)
        {
            // The capacity of 600 leaves headroom above the roughly 500 particles alive at a rate
            // of 500.
            NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(600, true, false), false);
            BenchEffect(m_spRoot, pk, 500.0f);
            m_kSystems.push_back(pk);
        }
        NiMeshParticleSystem* pkMeshes = new NiMeshParticleSystem(240, true, false, false);
        BenchEffect(m_spRoot, pkMeshes, 200.0f);
        NiPSysMeshUpdateModifier* pkUpdate = new NiPSysMeshUpdateModifier(NiFixedString("meshes"));
        // The mesh is an empty node, so the mesh system's cost is updating nodes, without any
        // geometry.
        pkUpdate->SetMeshAt(0, new NiNode);
        pkMeshes->AddModifier(pkUpdate);
        m_kSystems.push_back(pkMeshes);
        // Two seconds to fill the systems to their steady state.
        for (int i = 0; i < 120; i++)
            Frame();
    }
    void Frame()
    {
        m_fTime += PARTICLE_FRAME;
        // Update takes the running time, not the step, so m_fTime has to keep rising from the
        // warm-up into the timed loop.
        m_spRoot->Update(m_fTime);
    }
    unsigned int LiveParticles() const
    {
        unsigned int ui = 0;
        for (NiParticleSystem* pk : m_kSystems)
            ui += pk->GetPSysData()->GetNumParticles();
        return ui;
    }
};

void BM_ParticleFrame(benchmark::State& kState)
{
    // The library may call this function several times while it picks an iteration count; the
    // static keeps the engine start and the warm-up to the first call.
    static ParticleFrame s_kFrame;
    const unsigned int uiLive = s_kFrame.LiveParticles();
    for (auto _ : kState)
        s_kFrame.Frame();
    kState.counters["live particles"] = uiLive;
    // Iterations times particles times 1e-3, divided by seconds, gives particles per millisecond:
    // 20,200 particles in a 2 ms frame are 20.2 / 0.002 = 10,100.
    kState.counters["particles/ms"] =
        benchmark::Counter(static_cast<double>(kState.iterations()) * uiLive * 1e-3, benchmark::Counter::kIsRate);
    // Percent of a 16.7 ms frame: elapsed / (iterations * 16.7 ms / 100).
    kState.counters["% of 16.7 ms"] = benchmark::Counter(static_cast<double>(kState.iterations()) * 16.7e-5,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
