// The scene object's collision body and move over a scripted world: the two capsules as the
// collision library defines them, contacts through the manager's callback, the ground states,
// walls, corners, ceilings, steep slopes and water.
#include "SceneTestSupport.h"

#include "client/scene/SceneObjectCollision.h"
#include "client/world/CollisionManager.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/collision/NiCapsuleBV.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class SceneCollisionTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        m_scene = std::make_unique<CRecordingSceneObject>();
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->CreateABVRoot();
        m_world.terrain.SetFlat(0.0f);
        ASSERT_TRUE(m_world.Attach(*World(), m_scene.get()));
    }
    void TearDown() override
    {
        m_scene.reset();
        CGameWorld::Destroy();
        m_world.Release();
        SceneTest::TearDown();
    }
    CCollisionManager* World() { return CGameWorld::Get()->GetCollisionManager(); }
    // Walls as half-space bounds just beyond the body's reach along their normals (the body's
    // capsules have radius 2 and reach from 2.4 to 15 above its feet).
    void PlaceWalls(const std::vector<NiPoint3>& normals)
    {
        m_world.Clear();
        for (const NiPoint3& n : normals)
        {
            const NiPoint3 centre(0.0f, 0.0f, 8.7f);
            const float reach = n.z != 0.0f ? 6.5f : 2.0f;
            m_world.PlaceHalfSpace(centre - n * (reach + 0.3f), n);
        }
    }
    void ExpectAt(const NiPoint3& p)
    {
        EXPECT_NEAR(m_scene->GetPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(m_scene->GetPosition().y, p.y, 1e-4f);
        EXPECT_NEAR(m_scene->GetPosition().z, p.z, 1e-4f);
    }
    CCollisionTestWorld m_world;
    std::unique_ptr<CRecordingSceneObject> m_scene;
};

TEST_F(SceneCollisionTest, CapsulesAsTheCollisionLibraryDefinesThem)
{
    struct Row
    {
        NiCollisionData* data;
        float extent;
        float centre;
    };
    const Row rows[] = {{m_scene->GetCollisionA(), 4.0f, 11.031f}, {m_scene->GetCollisionB(), 6.3f, 8.731f}};
    for (const Row& r : rows)
    {
        ASSERT_NE(r.data, nullptr);
        const NiCapsuleBV* capsule = static_cast<const NiCapsuleBV*>(r.data->GetModelABV());
        ASSERT_EQ(capsule->Type(), NiBoundingVolume::CAPSULE_BV);
        EXPECT_FLOAT_EQ(capsule->GetRadius(), 2.0f);
        EXPECT_FLOAT_EQ(capsule->GetExtent(), r.extent);
        EXPECT_FLOAT_EQ(capsule->GetCenter().z, r.centre);
        EXPECT_EQ(r.data->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
        EXPECT_EQ(r.data->GetCollisionMode(), NiCollisionData::USE_ABV);
        EXPECT_EQ(r.data->GetCollideCallbackData(), m_scene.get());
    }
    // Full height right after building; the ground states take the raised one.
    EXPECT_EQ(m_scene->GetABVRoot()->GetCollisionObject(), m_scene->GetCollisionB());
    m_scene->ChangeCollisionData(false);
    EXPECT_EQ(m_scene->GetABVRoot()->GetCollisionObject(), m_scene->GetCollisionA());
    m_scene->ChangeCollisionData(true);
    EXPECT_EQ(m_scene->GetABVRoot()->GetCollisionObject(), m_scene->GetCollisionB());
    // A second root is reported; a null node builds nothing.
    m_scene->CreateABVRoot();
    EXPECT_EQ(m_scene->BuildCollisionVolumes(nullptr, true, "x"), nullptr);
    EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(SceneCollisionTest, ContactsArriveThroughTheCallback)
{
    // Two walls ahead along x and y, reached within the step.
    PlaceWalls({NiPoint3(-1, 0, 0), NiPoint3(0, -1, 0)});
    World()->Collide(0.1f, NiPoint3(10, 10, 0), m_scene.get());
    EXPECT_EQ(m_scene->GetContacts().hit, 1);
    EXPECT_EQ(m_scene->GetContacts().contacts.size(), 2u);
    EXPECT_GT(m_scene->GetContacts().earliestTime, 0.0f);
    EXPECT_LT(m_scene->GetContacts().earliestTime, 0.1f);
    EXPECT_FALSE(World()->TestCollide(0.0f, m_scene.get()));
    // Without walls the next move clears what the last one found.
    m_world.Clear();
    World()->Collide(0.1f, NiPoint3(10, 10, 0), m_scene.get());
    EXPECT_EQ(m_scene->GetContacts().hit, 0);
    EXPECT_TRUE(m_scene->GetContacts().contacts.empty());
    EXPECT_EQ(m_scene->GetContacts().earliestTime, FLT_MAX);
}

TEST_F(SceneCollisionTest, GroundStates)
{
    struct Row
    {
        const char* what;
        int32_t mode;
        float toZ;
        float ground;
        bool steep;
        bool touching;
        float endZ; // NAN: the object did not move
        int32_t endMode;
        bool result;
    };
    const Row rows[] = {
        {"ground 10 below snaps", 0, 50.0f, 40.0f, false, false, 40.0f, 0, false},
        {"ground 20 below leaves the ground", 0, 50.0f, 30.0f, false, false, 50.0f, 2, true},
        {"ground 20 above does not move", 0, 50.0f, 70.0f, false, false, NAN, 0, false},
        {"fall 5 below the ground lands", 2, 45.0f, 50.0f, false, false, 50.0f, 0, true},
        {"steep fall does not land", 2, 45.0f, 50.0f, true, false, 45.0f, 2, false},
        {"rise reaching the ground lands", 1, 45.0f, 50.0f, false, false, 50.0f, 0, true},
        {"rise while touching goes on", 1, 45.0f, 50.0f, false, true, 45.0f, 1, false},
        {"water upward never snaps", 3, 120.0f, 130.0f, false, false, 120.0f, 3, false},
        {"water down to the bottom", 3, 45.0f, 50.0f, false, false, 50.0f, 3, true},
        {"unknown mode still moves", 7, 45.0f, 50.0f, false, false, 45.0f, 7, false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        const float groundHeight = r.ground;
        m_world.terrain.SetFlat(groundHeight);
        const NiPoint3 from(0.0f, 0.0f, 100.0f);
        m_scene->SetPosition(from);
        int32_t mode = r.mode;
        const bool result =
            m_scene->ApplyGroundState(r.touching, mode, from, NiPoint3(1.0f, 0.0f, r.toZ), 12.0f, r.steep, World());
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(mode, r.endMode);
        if (std::isnan(r.endZ))
            ExpectAt(from);
        else
            ExpectAt(NiPoint3(1.0f, 0.0f, r.endZ));
    }
    EXPECT_EQ(TakeReports().size(), 1u); // the unknown mode
}

TEST_F(SceneCollisionTest, HorizontalSign)
{
    EXPECT_EQ(CSceneObject::HorizontalSign(NiPoint3(1, 0, 5), NiPoint3(2, 0, -3)), 1.0f);
    EXPECT_EQ(CSceneObject::HorizontalSign(NiPoint3(1, 0, 0), NiPoint3(-2, 1, 0)), -1.0f);
    EXPECT_EQ(CSceneObject::HorizontalSign(NiPoint3(0, 0, 0), NiPoint3(-2, 1, 0)), 0.0f);
    EXPECT_EQ(CSceneObject::HorizontalSign(NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)), 0.0f);
}

TEST_F(SceneCollisionTest, WallsCornersAndCeilings)
{
    struct Row
    {
        const char* what;
        std::vector<NiPoint3> normals;
        int32_t mode;
        NiPoint3 velocity;
        NiPoint3 end;
        int32_t endMode;
        bool stopped;
        bool result;
    };
    const float d = std::sqrt(0.5f);
    const Row rows[] = {
        // One wall facing -x, walking along (1, 1): the x part is taken away.
        {"one wall slides", {NiPoint3(-1, 0, 0)}, 0, NiPoint3(10, 10, 0), NiPoint3(0, 1, 0), 0, false, false},
        // A corner: pushed along the summed normals by speed x dt.
        {"corner pushes back",
         {NiPoint3(-1, 0, 0), NiPoint3(0, -1, 0)},
         0,
         NiPoint3(10, 10, 0),
         NiPoint3(-d * std::sqrt(200.0f) * 0.1f, -d * std::sqrt(200.0f) * 0.1f, 0),
         0,
         false,
         false},
        // Rising into a ceiling: no wall while rising, the normal points down: a fall at the old height.
        {"ceiling stops a rise", {NiPoint3(0, 0, -1)}, 1, NiPoint3(0, 0, 50), NiPoint3(0, 0, 0), 2, true, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        PlaceWalls(r.normals);
        m_world.terrain.SetFlat(0.0f);
        m_scene->SetPosition(NiPoint3(0, 0, 0));
        int32_t mode = r.mode;
        bool stopped = false;
        bool blocked = false;
        const bool result = m_scene->MoveWithCollision(r.velocity, 0.1f, 9.0f, 12.0f, mode, stopped, blocked);
        EXPECT_TRUE(blocked);
        EXPECT_EQ(stopped, r.stopped);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(mode, r.endMode);
        ExpectAt(r.end);
    }
}

TEST_F(SceneCollisionTest, SteepTerrainFallsAndPlainSteps)
{
    // A 60-degree face falling toward +x: the target 5 below... the face at the target lies
    // above it, the current point sits on the face.
    const float slope = 60.0f * 3.14159265f / 180.0f;
    const NiPoint3 normal(std::sin(slope), 0.0f, std::cos(slope));
    m_world.terrain.normal = [normal](float, float) { return normal; };
    m_world.terrain.SetHeights([](float x, float) { return -std::tan(1.04719755f) * x; });
    struct Row
    {
        int32_t mode;
        bool falls;
    };
    const Row rows[] = {{0, true}, {1, false}, {2, false}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.mode);
        m_scene->SetPosition(NiPoint3(0, 0, 0));
        int32_t mode = r.mode;
        bool stopped = false;
        bool blocked = false;
        // One unit along x: the face drops 1.73 there, the target stays above it.
        const bool result = m_scene->MoveWithCollision(NiPoint3(10, 0, 0), 0.1f, 9.0f, 12.0f, mode, stopped, blocked);
        EXPECT_FALSE(blocked);
        if (r.falls)
        {
            EXPECT_TRUE(result);
            EXPECT_TRUE(stopped);
            EXPECT_EQ(mode, 2);
            ExpectAt(NiPoint3(1, 0, 0));
        }
        else
        {
            EXPECT_FALSE(stopped);
            EXPECT_EQ(m_scene->GetPosition().x, 1.0f);
        }
    }
}
} // namespace
