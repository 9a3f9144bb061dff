// 500 game objects over scene objects, each given a delayed move (message 17, stamped 100 ms
// ahead of the server clock) every 250 ms of the test clock, updated at 1/60 s: the delayed
// queue, the turn, the scene update and a ground move each frame. The counters give the
// milliseconds of one frame of all 500 and its share of a 16.7 ms frame (google-benchmark prints
// an inverted rate with a trailing "s": "ms/frame=0.30s" reads 0.30 ms).
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/scene/SceneObject.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int MOVERS = 500;
constexpr uint32_t MOVE_PERIOD_MS = 250;
constexpr float MOVE_FRAME = 1.0f / 60.0f;

DWORD g_moveClock = 1000;
DWORD MoveClock()
{
    return g_moveClock;
}

class CMover : public CGameObject
{
public:
    explicit CMover(int index)
    {
        auto* scene = new CSceneObject;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = NiPoint3(static_cast<float>(index % 25) * 10.0f, static_cast<float>(index / 25) * 10.0f, 0);
        scene->InitSceneObject(start, 0, 0, false);
        NiNode* body = new NiNode;
        for (int i = 0; i < 8; ++i)
            body->AttachChild(new NiNode);
        scene->GetDynamicModelRootNode()->AttachChild(body);
        scene->SetGameObject(this);
        SetSceneObject(scene);
    }
    bool Update(float dt, float t) override
    {
        CGameObject::Update(dt, t);
        GetSceneObject()->MoveOnGround(CSceneObject::STEP_HEIGHT_LIMIT);
        return false;
    }
};

void BM_DelayedMovesOf500(benchmark::State& state)
{
    if (!NiStaticDataManager::IsStarted())
    {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    OsSetTimeSource(&MoveClock);
    CGameWorld::Create();
    std::vector<std::unique_ptr<CMover>> movers;
    for (int i = 0; i < MOVERS; ++i)
        movers.push_back(std::make_unique<CMover>(i));
    float time = 0.0f;
    uint32_t nextMove = g_moveClock;
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        if (static_cast<int32_t>(g_moveClock - nextMove) >= 0)
        {
            nextMove += MOVE_PERIOD_MS;
            for (int i = 0; i < MOVERS; ++i)
            {
                SMoveRecord move;
                move.time = g_moveClock + 100;
                const NiPoint3& at = movers[i]->GetPosition();
                move.position[0] = at.x;
                move.position[1] = at.y;
                move.position[2] = at.z;
                const float heading = static_cast<float>(i) + time;
                move.direction[0] = std::sin(heading);
                move.direction[1] = -std::cos(heading);
                move.mv[0] = 45.0f;
                move.mv[1] = 1.0f;
                movers[i]->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&move), 0);
            }
        }
        time += MOVE_FRAME;
        for (auto& mover : movers)
            mover->Update(MOVE_FRAME, time);
        g_moveClock += 17;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
    }
    const double ms = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["ms/frame"] = benchmark::Counter(ms);
    state.counters["of 16.7 ms"] = benchmark::Counter(ms / 16.7);
    movers.clear();
    CGameWorld::Destroy();
    OsSetTimeSource(nullptr);
}
BENCHMARK(BM_DelayedMovesOf500)->Unit(benchmark::kMillisecond)->Iterations(600);
} // namespace

BENCHMARK_MAIN();
