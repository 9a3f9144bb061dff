// Characters the server moves, seen frame by frame: the move and stop records come through the
// delayed queue with server times as the server stamps them, the frames run at 1/60 s on the
// client's clock, and the body must walk about speed x frame time each frame, never jump.
#include "CharacterTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/util/DataPath.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float REMOTE_WALK_SPEED = 45.0f;
constexpr float REMOTE_WALK_FRAME = 1.0f / 60.0f;

class RemoteWalkTest : public CharacterWorldTest
{
protected:
    // The sample model table (monster 1's sizes and hit times).
    RemoteWalkTest() : CharacterWorldTest(true) {}

    static uint32_t ServerNow() { return static_cast<uint32_t>(CGameInfo::Get()->GetServerTime()); }

    // One frame of 1/60 s: the client's millisecond clock moves on as a real one would (16 or
    // 17 ms), then the character takes its frame.
    void Frame(CGameBaseObject& character)
    {
        ++m_frames;
        const uint32_t target = static_cast<uint32_t>(m_frames * 1000 / 60);
        AdvanceClock(target - m_frameMs);
        m_frameMs = target;
        character.Update(REMOTE_WALK_FRAME, static_cast<float>(m_frames) * REMOTE_WALK_FRAME);
    }

    // A walk along +x at 45 units/s from the point, starting at the server time.
    static SMoveRecord Walk(uint32_t time, const NiPoint3& from)
    {
        SMoveRecord move;
        move.time = time;
        move.position[0] = from.x;
        move.position[1] = from.y;
        move.position[2] = from.z;
        move.direction[0] = 1.0f;
        move.mv[0] = REMOTE_WALK_SPEED;
        move.mv[1] = 1.0f;
        return move;
    }
    static SStopRecord Stop(uint32_t time, const NiPoint3& at)
    {
        SStopRecord stop;
        stop.time = time;
        stop.position[0] = at.x;
        stop.position[1] = at.y;
        stop.position[2] = at.z;
        stop.direction[0] = 1.0f;
        return stop;
    }

    int64_t m_frames = 0;
    uint32_t m_frameMs = 0;
};

// A body to drive: a player character or a monster on a recording scene object.
struct SRemoteBody
{
    std::unique_ptr<CGameObject> character;
    CCharacterTestScene* scene = nullptr;
};

SRemoteBody MakeRemotePc(const NiPoint3& at)
{
    SRemoteBody body;
    body.character = MakeRecordedPc(&body.scene, at);
    return body;
}

SRemoteBody MakeRemoteNpc(const NiPoint3& at)
{
    SRemoteBody body;
    auto npc = std::make_unique<CNpc>();
    auto* scene = new CCharacterTestScene;
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = at;
    scene->InitSceneObject(start, 0, 0, false);
    scene->SetGameObject(npc.get());
    scene->SetPosition(at);
    npc->SetSceneObject(scene);
    npc->InitStates();
    body.scene = scene;
    body.character = std::move(npc);
    return body;
}
} // namespace

TEST_F(RemoteWalkTest, AWalkAndAStopByTheServerMoveTheBodyEachFrameBySpeedTimesFrameTime)
{
    struct Case
    {
        const char* name;
        uint32_t serverClock; // the server's clock when the client's reads 100000 ms
        uint32_t latency;     // how long before its arrival the server stamped each record
        int repeat;           // frames between the server's repeats of the walk (0: none)
        bool stopsAtRecord;   // the stop puts the body at the record's position
        std::function<SRemoteBody(const NiPoint3&)> make;
    };
    const Case cases[] = {
        {"pc, server clock ahead", 7200000u, 40u, 0, true, MakeRemotePc},
        {"pc, server clock behind", 20000u, 40u, 0, true, MakeRemotePc},
        {"pc, server clock about to wrap", 0xFFFFFC00u, 40u, 0, true, MakeRemotePc},
        {"pc, records stamped on arrival", 7200000u, 0u, 0, true, MakeRemotePc},
        {"pc, the walk repeated", 7200000u, 40u, 12, true, MakeRemotePc},
        {"pc, the walk repeated every fifth frame", 7200000u, 40u, 5, true, MakeRemotePc},
        {"npc, server clock ahead", 7200000u, 40u, 0, false, MakeRemoteNpc},
        {"npc, server clock about to wrap", 0xFFFFFC00u, 40u, 0, false, MakeRemoteNpc},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetClock(100000);
        m_frames = 0;
        m_frameMs = 0;
        CGameInfo::Get()->SetServerTime(c.serverClock);
        const NiPoint3 start(100, 200, 0);
        SRemoteBody body = c.make(start);
        for (int i = 0; i < 10; ++i)
            Frame(*body.character);

        // The walk's record, stamped when the server started the walk.
        const uint32_t walkStart = ServerNow() - c.latency;
        SMoveRecord move = Walk(walkStart, start);
        body.character->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&move), 0);
        std::vector<float> xs;
        for (int i = 0; i < 150; ++i)
        {
            Frame(*body.character);
            xs.push_back(body.character->GetPosition().x);
            // The server passes each heading report of the walker on: the same path again, from
            // where it has the walker by then (every 12 frames is five times a second).
            if (c.repeat != 0 && i % c.repeat == c.repeat - 1)
            {
                const uint32_t time = ServerNow() - c.latency;
                SMoveRecord again = Walk(
                    time, start + NiPoint3(REMOTE_WALK_SPEED * static_cast<float>(time - walkStart) * 0.001f, 0, 0));
                body.character->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&again),
                                          0);
            }
        }
        // The stop, where the server's path had the walk at the stop's time.
        const uint32_t stopTime = ServerNow() - c.latency;
        const float stopX = start.x + REMOTE_WALK_SPEED * static_cast<float>(stopTime - walkStart) * 0.001f;
        SStopRecord stop = Stop(stopTime, NiPoint3(stopX, start.y, start.z));
        body.character->OnMessage(nullptr, ENTM_DELAY_STOP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&stop), 0);
        const size_t walked = xs.size();
        for (int i = 0; i < 30; ++i)
        {
            Frame(*body.character);
            xs.push_back(body.character->GetPosition().x);
        }

        // The first frames catch up what the network delay put the server's path ahead (a
        // monster takes its move one frame later); from then on each frame walks its 16 or 17 ms
        // (0.72 or 0.765 units), repeats or not. The stop goes back at most the delay, then the
        // body stands: a player character where the server says, a monster where it stood.
        const float frameStep = REMOTE_WALK_SPEED * 0.017f + 0.01f;
        const float catchUp = frameStep + REMOTE_WALK_SPEED * static_cast<float>(c.latency) * 0.001f;
        float previous = start.x;
        for (size_t i = 0; i < xs.size(); ++i)
        {
            const float moved = xs[i] - previous;
            previous = xs[i];
            if (i < 2)
                EXPECT_LE(std::fabs(moved), catchUp + frameStep) << "frame " << i;
            else if (i < walked)
                EXPECT_NEAR(moved, REMOTE_WALK_SPEED * REMOTE_WALK_FRAME, 0.04f) << "frame " << i;
            else if (i < walked + 2)
                EXPECT_LE(std::fabs(moved), catchUp) << "frame " << i;
            else
                EXPECT_EQ(moved, 0.0f) << "frame " << i;
        }
        if (c.stopsAtRecord)
        {
            EXPECT_NEAR(xs.back(), stopX, 0.01f);
        }
        EXPECT_FLOAT_EQ(body.character->GetPosition().y, start.y);
        body.character->OnRemove();
    }
}

// Stamps far from the client's server clock are the server's word: a walk stamped long ago
// (a record left at time 0) is placed as far along its path as it would have walked since; one
// stamped far ahead waits in the queue (at most 20 s) and then holds at its start until its
// time comes. The body stays on the path's line with finite coordinates.
TEST_F(RemoteWalkTest, AWalkStampedFarFromTheClientsClockFollowsItsPath)
{
    struct Case
    {
        const char* name;
        int32_t stampOffset; // the record's time minus the client's server clock, in ms
        uint32_t waitMs;     // client time before the first frame after the record
        float expectedAdvance;
    };
    const Case cases[] = {
        {"stamped at 0, 26.1 s ago", -26100, 17, REMOTE_WALK_SPEED * 26.117f},
        {"stamped 30 s ahead, the queue gives up after 20 s", 30000, 20000, 0.0f},
        {"stamped 30 s ahead, then its time comes", 30000, 30500, REMOTE_WALK_SPEED * 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetClock(100000);
        CGameInfo::Get()->SetServerTime(26100u);
        const NiPoint3 start(100, 200, 0);
        SRemoteBody body = MakeRemotePc(start);
        SMoveRecord move = Walk(static_cast<uint32_t>(static_cast<int32_t>(ServerNow()) + c.stampOffset), start);
        body.character->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&move), 0);
        AdvanceClock(c.waitMs);
        body.character->Update(REMOTE_WALK_FRAME, 0.0f);
        const NiPoint3 at = body.character->GetPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_NEAR(at.x - start.x, c.expectedAdvance, 0.05f);
        EXPECT_FLOAT_EQ(at.y, start.y);
        body.character->OnRemove();
    }
}
