// 500 player characters over plain scene bodies, each given a delayed move (message 17, stamped
// 100 ms ahead of the server clock) every 250 ms of the test clock, updated at 1/60 s through
// the character's whole frame: the state machine (standing, whose ground step follows the
// move), the delayed queue, the timers, the body's update, fog, the body twist and the shadow
// receivers. The counters give the milliseconds of one frame of all 500 and its share of a
// 16.7 ms frame (google-benchmark prints an inverted rate with a trailing "s": "ms/frame=0.30s"
// reads 0.30 ms).
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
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
constexpr int CHARACTERS = 500;
constexpr uint32_t CHARACTER_MOVE_PERIOD_MS = 250;
constexpr float CHARACTER_FRAME = 1.0f / 60.0f;

DWORD g_characterClock = 1000;
DWORD CharacterClock()
{
    return g_characterClock;
}

// A body of nine nodes that takes the twist and shadow calls a model would.
class CBenchBody : public CSceneObject
{
public:
    int32_t UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float) override { return 0; }
    int32_t SetShadowReceiver(NiNode*, bool, float) override { return 0; }
};

std::unique_ptr<CPc> MakeBenchCharacter(int index)
{
    auto pc = std::make_unique<CPc>();
    auto* body = new CBenchBody;
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = NiPoint3(static_cast<float>(index % 25) * 10.0f, static_cast<float>(index / 25) * 10.0f, 0);
    body->InitSceneObject(start, 0, 0, false);
    NiNode* model = new NiNode;
    for (int i = 0; i < 8; ++i)
        model->AttachChild(new NiNode);
    body->GetDynamicModelRootNode()->AttachChild(model);
    body->SetGameObject(pc.get());
    pc->SetSceneObject(body);
    pc->InitStates();
    return pc;
}

void BM_CharacterFramesOf500(benchmark::State& state)
{
    if (!NiStaticDataManager::IsStarted())
    {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    OsSetTimeSource(&CharacterClock);
    CGameWorld::Create();
    std::vector<std::unique_ptr<CPc>> characters;
    for (int i = 0; i < CHARACTERS; ++i)
        characters.push_back(MakeBenchCharacter(i));
    float time = 0.0f;
    uint32_t nextMove = g_characterClock;
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        if (static_cast<int32_t>(g_characterClock - nextMove) >= 0)
        {
            nextMove += CHARACTER_MOVE_PERIOD_MS;
            for (int i = 0; i < CHARACTERS; ++i)
            {
                SMoveRecord move;
                move.time = g_characterClock + 100;
                const NiPoint3& at = characters[i]->GetPosition();
                move.position[0] = at.x;
                move.position[1] = at.y;
                move.position[2] = at.z;
                const float heading = static_cast<float>(i) + time;
                move.direction[0] = std::sin(heading);
                move.direction[1] = -std::cos(heading);
                move.mv[0] = 45.0f;
                move.mv[1] = 1.0f;
                characters[i]->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&move),
                                         0);
            }
        }
        time += CHARACTER_FRAME;
        for (auto& character : characters)
            character->Update(CHARACTER_FRAME, time);
        g_characterClock += 17;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
    }
    const double ms = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["ms/frame"] = benchmark::Counter(ms);
    state.counters["of 16.7 ms"] = benchmark::Counter(ms / 16.7);
    characters.clear();
    CGameWorld::Destroy();
    OsSetTimeSource(nullptr);
}
BENCHMARK(BM_CharacterFramesOf500)->Unit(benchmark::kMillisecond)->Iterations(600);
} // namespace

BENCHMARK_MAIN();
