// Scene objects following the server's paths: what each movement message restarts, the
// correction blended out over one second, ground moves over a scripted ground and the vertical
// modes. The clock is the tests' own; without the game state the server time is the tick.
#include "SceneTestSupport.h"

#include "client/objects/EntityMessages.h"
#include "client/world/CollisionManager.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{
// The three-float arrays are filled by copying whole points, and the five movement values go in by
// position: speed, factor, acceleration, turn, heading offset. A test that swaps two of these
// arguments still compiles and simply describes another path.
SMoveRecord MovementMoveRecord(uint32_t time, NiPoint3 position, NiPoint3 direction, float speed, float factor,
                               float accel, float turn, float offset)
{
    SMoveRecord r;
    r.time = time;
    std::memcpy(r.position, &position, sizeof(r.position));
    std::memcpy(r.direction, &direction, sizeof(r.direction));
    r.mv[0] = speed;
    r.mv[1] = factor;
    r.mv[2] = accel;
    r.mv[3] = turn;
    r.mv[4] = offset;
    return r;
}

// Each test gets a scene object at the origin, tied to a recording game object, with a scripted
// flat ground attached to the world's collision manager. Time moves only when a test sets or
// advances the clock, so expected positions can be worked out by hand.
class SceneMovementTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        m_world.terrain.SetFlat(0.0f);
        // The world has to exist by now, because Ground() reaches the collision manager through
        // CGameWorld::Get().
        ASSERT_TRUE(m_world.Attach(*Ground()));
        m_scene = std::make_unique<CRecordingSceneObject>();
        m_scene->SetGameObject(&m_game);
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
    }
    void TearDown() override
    {
        // The scene object goes first, while the world it moved in still exists; the scripted
        // ground is released only after the world that used it.
        m_scene.reset();
        CGameWorld::Destroy();
        m_world.Release();
        SceneTest::TearDown();
    }
    CCollisionManager* Ground() { return CGameWorld::Get()->GetCollisionManager(); }
    void Send(int32_t id, const void* record)
    {
        // The record travels as a plain integer, so nothing checks that its type fits the message
        // id, and it must stay alive for the length of the call.
        m_scene->OnMessage(nullptr, id, reinterpret_cast<intptr_t>(record), 0);
    }
    void ExpectPoint(const NiPoint3& a, const NiPoint3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }

    CCollisionTestWorld m_world;
    CRecordingGameObject m_game;
    std::unique_ptr<CRecordingSceneObject> m_scene;
};

TEST_F(SceneMovementTest, EachMovementMessageRestartsTheCalculator)
{
    // The object stands at (10, 0, 0) before each message. The correction is that place minus the
    // path's start: a path starting at (4, 0, 0) gives (6, 0, 0).
    struct Row
    {
        const char* name;
        int32_t id;
        // Building the record on demand lets message types with different layouts share one table
        // as raw bytes.
        std::function<std::vector<uint8_t>()> record;
        NiPoint3 correction;
        float headingOffset;
        NiPoint3 positionAfterOneSecond; // the calculator at start + 1000 ms
    };
    const uint32_t t0 = 100000;
    auto bytesOf = [](const auto& record) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(p, p + sizeof(record));
    };
    const Row rows[] = {
        {"13 start",
         ENTM_START_MOVE_BY_PACKET,
         [&] {
             // Speed 10 times factor 2 along -y gives (0, -20, 0) after one second; the last
             // value, 0.5, comes back as the heading offset.
             return bytesOf(MovementMoveRecord(t0, {0, 0, 0}, {0, -1, 0}, 10, 2, 0, 0, 0.5f));
         },
         {10, 0, 0},
         0.5f,
         {0, -20, 0}},
        {"14 jump",
         ENTM_JUMP_MOVE_BY_PACKET,
         [&] {
             // Acceleration counts as half a t squared: 10 + 3 x 1 + 0.5 x 2 x 1 = 14. The path
             // starts at (10, 5, 0), so only y needs correcting, by -5.
             return bytesOf(MovementMoveRecord(t0, {10, 5, 0}, {1, 0, 0}, 3, 1, 2, 0, 0.0f));
         },
         {0, -5, 0},
         0.0f,
         {14, 5, 0}},
        {"15 stop",
         ENTM_STOP_MOVE_BY_PACKET,
         [&] {
             // A stop carries no speed, so the calculator still gives x = 4 a second later, while
             // the model has 6 units to blend out.
             SStopRecord r;
             r.time = t0;
             r.position[0] = 4;
             r.direction[1] = -1;
             return bytesOf(r);
         },
         {6, 0, 0},
         0.0f,
         {4, 0, 0}},
        {"129 knock-back",
         ENTM_KNOCK_BACK,
         [&] {
             SKnockRecord r;
             r.time = t0;
             const float position[3] = {0, 0, 0};
             // In this record the start position is read from unused0 and the acceleration from
             // unused1, so both must be filled despite their names. With speed 5 and acceleration
             // 2 the path reaches 5 + 1 = 6.
             std::memcpy(r.unused0, position, sizeof(position));
             r.direction[0] = 1;
             r.speed = 5;
             const float accel = 2;
             std::memcpy(&r.unused1, &accel, sizeof(accel));
             r.lookAngle = 0.25f;
             return bytesOf(r);
         },
         {10, 0, 0},
         0.25f,
         {6, 0, 0}},
        {"154 force stand",
         ENTM_FORCE_STAND,
         [&] {
             SPositionRecord r;
             r.time = t0;
             r.position[0] = 7;
             return bytesOf(r);
         },
         {3, 0, 0},
         0.0f,
         {7, 0, 0}},
        {"168 turn on the spot",
         ENTM_NPC_MOVE,
         [&] {
             SPositionRecord r;
             r.time = t0;
             // Since the message brings no position, the path starts where the object stands: the
             // correction is zero and the calculator stays at (10, 0, 0).
             r.position[0] = 1; // read as the direction
             return bytesOf(r);
         },
         {0, 0, 0},
         0.0f,
         {10, 0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetClock(t0);
        m_scene->SetPosition(NiPoint3(10, 0, 0));
        const std::vector<uint8_t> record = row.record();
        Send(row.id, record.data());
        ExpectPoint(m_scene->GetPositionCorrection(), row.correction);
        EXPECT_FLOAT_EQ(m_scene->GetMoveHeadingOffset(), row.headingOffset);
        // Pending is a flag of its own and not a test for a non-zero correction: turning on the
        // spot sets it with a correction of zero.
        EXPECT_TRUE(m_scene->IsCorrectionPending());
        EXPECT_EQ(m_scene->GetLastMoveTime(), static_cast<int32_t>(t0));
        // The object keeps its place until the next move step.
        ExpectPoint(m_scene->GetPosition(), NiPoint3(10, 0, 0));
        NiPoint3 position;
        float heading = 0.0f, speed = 0.0f;
        // Asking the calculator directly shows the bare path, without the correction and without
        // moving the object.
        m_scene->GetPosCalc().GetState(static_cast<int32_t>(t0 + 1000), position, heading, speed);
        ExpectPoint(position, row.positionAfterOneSecond);
    }
}

TEST_F(SceneMovementTest, CorrectionBlendsOutOverOneSecond)
{
    struct Row
    {
        int32_t elapsed;
        NiPoint3 expected; // from the path point (0, 0, 0) with correction (10, 0, 0)
        bool cleared;
    };
    // The share left is 1 - elapsed / 1000, held between 0 and 1: 250 ms leaves 7.5 of 10 and 999
    // ms leaves 0.01. A negative time keeps all of it, and from 1000 ms on the stored correction
    // is cleared as well.
    const Row rows[] = {
        {0, {10, 0, 0}, false},  {250, {7.5f, 0, 0}, false}, {999, {0.01f, 0, 0}, false},
        {1000, {0, 0, 0}, true}, {-400, {10, 0, 0}, false},  {5000, {0, 0, 0}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.elapsed);
        m_scene->SetPosition(NiPoint3(10, 0, 0));
        const SMoveRecord move = MovementMoveRecord(100000, {0, 0, 0}, {0, -1, 0}, 0, 1, 0, 0, 0);
        // Sent again for each row, since a row that reaches 1000 ms wipes the correction the next
        // one needs.
        Send(ENTM_START_MOVE_BY_PACKET, &move);
        NiPoint3 p(0, 0, 0);
        m_scene->ApplyPositionCorrection(p, row.elapsed);
        ExpectPoint(p, row.expected);
        EXPECT_EQ(m_scene->GetPositionCorrection() == NiPoint3(0, 0, 0), row.cleared);
    }
}

TEST_F(SceneMovementTest, MoveByPosCalcPlacesAndTurnsTheModel)
{
    SetClock(100000);
    m_scene->SetPosition(NiPoint3(10, 0, 0));
    const SMoveRecord move = MovementMoveRecord(100000, {0, 0, 0}, {0, -1, 0}, 10, 1, 0, 0, 0.5f);
    Send(ENTM_START_MOVE_BY_PACKET, &move);
    AdvanceClock(500);
    m_scene->MoveByPosCalc();
    // Halfway through the second the path is at (0, -5, 0) and half of the 10 units remains, hence
    // (5, -5, 0).
    ExpectPoint(m_scene->GetPosition(), NiPoint3(5, -5, 0));
    // The first move step drops the flag although half the correction is still being blended out,
    // so it must not be read as "blending finished".
    EXPECT_FALSE(m_scene->IsCorrectionPending());
    EXPECT_FLOAT_EQ(m_scene->GetTargetHeading(), 0.5f);
    AdvanceClock(500);
    m_scene->MoveByPosCalc();
    ExpectPoint(m_scene->GetPosition(), NiPoint3(0, -10, 0));

    // A second message 400 ms later blends from where the model is shown then.
    const SMoveRecord second = MovementMoveRecord(101400, {0, -20, 0}, {0, -1, 0}, 0, 1, 0, 0, 0);
    AdvanceClock(400);
    m_scene->MoveByPosCalc();
    const NiPoint3 shown = m_scene->GetPosition();
    Send(ENTM_START_MOVE_BY_PACKET, &second);
    // At 1400 ms the model is shown at (0, -14, 0), so the new path from (0, -20, 0) starts with a
    // correction of (0, 6, 0). With no time passed since its stamp, the next step shows the same
    // place and the model does not jump.
    ExpectPoint(m_scene->GetPositionCorrection(), shown - NiPoint3(0, -20, 0));
    m_scene->MoveByPosCalc();
    ExpectPoint(m_scene->GetPosition(), shown);
}

TEST_F(SceneMovementTest, FutureStartAppliesTheFullCorrection)
{
    SetClock(100000);
    m_scene->SetPosition(NiPoint3(10, 0, 0));
    const SMoveRecord move = MovementMoveRecord(102000, {0, 0, 0}, {1, 0, 0}, 10, 1, 0, 0, 0);
    Send(ENTM_START_MOVE_BY_PACKET, &move);
    m_scene->MoveOnGround(12.0f);
    // The stamp lies 2000 ms ahead. The path waits at its start instead of running backwards to x
    // = -20, and the full correction of 10 keeps the model where it was.
    ExpectPoint(m_scene->GetPosition(), NiPoint3(10, 0, 0));
}

TEST_F(SceneMovementTest, GroundMovesClimbAtMostTheStepLimit)
{
    struct Row
    {
        const char* name;
        float groundAhead; // the ground beyond x = 5
        float expectedZ;
    };
    const Row rows[] = {
        {"wall 20 high: keeps its height", 20.0f, 0.0f},
        {"cliff 20 down: taken at once", -20.0f, -20.0f},
        {"step 5 up", 5.0f, 5.0f},
        {"step 12 up, the limit itself", 12.0f, 12.0f},
        {"flat", 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const float ahead = row.groundAhead;
        // The path covers 10 units in the second, so it ends beyond the edge at x = 5. The height
        // is captured by value, as the terrain keeps the function after this statement.
        m_world.terrain.SetHeights([ahead](float x, float) { return x > 5.0f ? ahead : 0.0f; });
        SetClock(100000);
        m_scene->SetPosition(NiPoint3(0, 0, 0));
        const SMoveRecord move = MovementMoveRecord(100000, {0, 0, 0}, {1, 0, 0}, 10, 1, 0, 0, 0);
        Send(ENTM_START_MOVE_BY_PACKET, &move);
        AdvanceClock(1000);
        m_scene->MoveOnGround(12.0f);
        // The limit holds for climbing only and includes 12 itself. Before the wall of 20 the
        // object still travels to x = 10, but at its old height.
        ExpectPoint(m_scene->GetPosition(), NiPoint3(10, 0, row.expectedZ));
    }
    m_world.terrain.SetFlat(0.0f);
}

TEST_F(SceneMovementTest, VerticalModes)
{
    struct Row
    {
        const char* name;
        int32_t mode;
        float z, ground, snap;
        bool result;
        float expectedZ; // the root's height afterwards (the root starts at 100)
    };
    // The result reports a change of state: true when a walker is more than the snap above the
    // ground, or when a fall reaches it. A walker 1.5 above with snap 2 is put on the ground and
    // gives false.
    const Row rows[] = {
        {"walking 5 above, snap 2: in the air", 0, 5.0f, 0.0f, 2.0f, true, 5.0f},
        {"walking 5 below: not moved at all", 0, -5.0f, 0.0f, 2.0f, false, 100.0f},
        {"walking within the snap: on the ground", 0, 1.5f, 0.0f, 2.0f, false, 0.0f},
        {"falling above the ground", 2, 5.0f, 0.0f, 2.0f, false, 5.0f},
        {"falling reaches the ground: landed", 2, -1.0f, 0.0f, 2.0f, true, 0.0f},
        {"falling exactly on the ground", 2, 3.0f, 3.0f, 0.0f, true, 3.0f},
        {"other mode: no ground asked", 1, -50.0f, 0.0f, 2.0f, false, -50.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const float ground = row.ground;
        m_world.terrain.SetFlat(ground);
        // Starting at 100, far from every height in the table, makes a refused move visible: the
        // root is still at 100 afterwards.
        m_scene->SetPosition(NiPoint3(0, 0, 100));
        NiPoint3 p(1, 2, row.z);
        EXPECT_EQ(m_scene->ApplyVerticalMove(row.mode, NiPoint3(0, 0, 100), p, Ground(), row.snap, 10.0f), row.result);
        EXPECT_FLOAT_EQ(m_scene->GetPosition().z, row.expectedZ);
    }
    m_world.terrain.SetFlat(0.0f);
}

TEST_F(SceneMovementTest, VerticalSpeedAndPredictedGround)
{
    m_world.terrain.SetFlat(3.0f);
    SetClock(100000);
    m_scene->SetPosition(NiPoint3(0, 0, 10));
    const SMoveRecord move = MovementMoveRecord(100000, {0, 0, 10}, {1, 0, 0}, 10, 1, 0, 0, 0);
    Send(ENTM_START_MOVE_BY_PACKET, &move);
    AdvanceClock(500);
    // The horizontal place comes from the path, 10 x 0.5 = 5, and the height from the object
    // itself: 10 - 4 x 0.5 = 8.
    m_scene->MoveWithVerticalSpeed(0.5f, -4.0f);
    ExpectPoint(m_scene->GetPosition(), NiPoint3(5, 0, 8));
    // Falling through the ground lands on it.
    EXPECT_TRUE(m_scene->MoveVertical(0.1f, -100.0f, 0.5f, 12.0f, 2));
    ExpectPoint(m_scene->GetPosition(), NiPoint3(5, 0, 3));
    EXPECT_FLOAT_EQ(m_scene->GetCurrentSpeed(), 10.0f);
    // The velocity is the path's own; the fall just made leaves no z part in it.
    ExpectPoint(m_scene->GetCurrentVelocity(), NiPoint3(10, 0, 0));
    ExpectPoint(m_scene->PlaceOnPredictedGround(), NiPoint3(5, 0, 3));
    ExpectPoint(m_scene->GetPosition(), NiPoint3(5, 0, 3));
    m_world.terrain.SetFlat(0.0f);
}

TEST_F(SceneMovementTest, MessageWithoutRecordMovesNothing)
{
    m_scene->SetPosition(NiPoint3(4, 0, 0));
    m_scene->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, 0, 0);
    // Had the empty message been taken as a path from the origin, the correction would be (4, 0,
    // 0) here.
    EXPECT_EQ(m_scene->GetPositionCorrection(), NiPoint3(0, 0, 0));
    EXPECT_FALSE(m_scene->IsCorrectionPending());
}
} // namespace
