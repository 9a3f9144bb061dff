#pragma once
// What the benches of moving objects share: 500 bodies on a grid of 25 columns 10 units apart,
// each of nine nodes; a delayed move (message 17, stamped 100 ms ahead of the server clock) to
// every object at a fixed period of the test clock; and the per-frame milliseconds counters.
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench_grid
{
constexpr int OBJECTS = 500;
constexpr uint32_t MOVE_PERIOD_MS = 250;
constexpr float FRAME = 1.0f / 60.0f;

inline void StartEngineOnce()
{
    if (!NiStaticDataManager::IsStarted())
    {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
    }
}

// Places the scene object at its grid cell and gives it a body of nine nodes.
inline void PlaceOnGrid(CSceneObject* scene, int index)
{
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = NiPoint3(static_cast<float>(index % 25) * 10.0f, static_cast<float>(index / 25) * 10.0f, 0);
    scene->InitSceneObject(start, 0, 0, false);
    NiNode* body = new NiNode;
    for (int i = 0; i < 8; ++i)
        body->AttachChild(new NiNode);
    scene->GetDynamicModelRootNode()->AttachChild(body);
}

// At each period of the clock, every object gets a move from where it stands, each heading its own.
template <class T>
void SendMovesWhenDue(std::vector<std::unique_ptr<T>>& objects, uint32_t clock, uint32_t& nextMove, float time)
{
    if (static_cast<int32_t>(clock - nextMove) < 0)
        return;
    nextMove += MOVE_PERIOD_MS;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        SMoveRecord move;
        move.time = clock + 100;
        const NiPoint3& at = objects[i]->GetPosition();
        move.position[0] = at.x;
        move.position[1] = at.y;
        move.position[2] = at.z;
        const float heading = static_cast<float>(i) + time;
        move.direction[0] = std::sin(heading);
        move.direction[1] = -std::cos(heading);
        move.mv[0] = 45.0f;
        move.mv[1] = 1.0f;
        objects[i]->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&move), 0);
    }
}

inline void ReportFrameTime(benchmark::State& state, double seconds, int64_t frames)
{
    const double ms = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["ms/frame"] = benchmark::Counter(ms);
    state.counters["of 16.7 ms"] = benchmark::Counter(ms / 16.7);
}
} // namespace bench_grid
