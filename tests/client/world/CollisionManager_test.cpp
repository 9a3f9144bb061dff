// The collision manager over scene graphs built in code: nothing before Initialize, the height
// rule over the two roots and the terrain, rays, tagged areas, "odr_" doors of the room around
// the camera and the movement collision of a body against a wall.
#include "client/scene/SceneTestSupport.h"
#include "client/world/CollisionTestSupport.h"

#include "engine/main/NiStringExtraData.h"
#include "engine/portal/NiRoom.h"
#include "engine/portal/NiRoomGroup.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Checks the collision manager's height, ray, area, door and movement queries on small scenes
// whose answers can be worked out by hand. A test fills the shared test world, and Attach joins
// that world and a body at the origin to the manager; later Place and Clear calls change the scene
// under the attached manager. Height queries choose between surfaces of two roots and the terrain,
// rays take the nearest hit, and Collide leaves its contacts on the body. The terrain's height and
// ray answers are set or removed by the tests themselves.
class CollisionManagerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_body = std::make_unique<CRecordingSceneObject>();
        NiTransform start;
        start.MakeIdentity();
        m_body->InitSceneObject(start, 0, 0, false);
        // The volume root must exist before Attach, because its collision object is where the
        // manager's callback goes.
        m_body->CreateABVRoot();
        m_manager = std::make_unique<CCollisionManager>();
    }
    void TearDown() override
    {
        // The manager goes first because it was given pointers to the body and the world; the
        // scene beneath them all goes last.
        m_manager.reset();
        m_body.reset();
        m_world.Release();
        SceneTest::TearDown();
    }
    void Attach() { ASSERT_TRUE(m_world.Attach(*m_manager, m_body.get())); }

    CCollisionTestWorld m_world;
    std::unique_ptr<CRecordingSceneObject> m_body;
    std::unique_ptr<CCollisionManager> m_manager;
};

TEST_F(CollisionManagerTest, BeforeInitializeQueriesFindNothing)
{
    // A floor and a terrain are there to be found, so empty answers come from the missing
    // Initialize and not from an empty scene.
    m_world.Place(CollisionTestFloor(0, 0, 0, 10));
    m_world.terrain.SetFlat(3.0f);
    CCollisionManager& m = *m_manager;
    // A value that no query here would produce, so the check after RayTest shows that a miss
    // leaves the distance alone.
    float distance = 7.0f;
    NiPoint3 normal(9, 9, 9);
    NiPoint3 destination(0, 0, 0);
    std::vector<NiTriBasedGeom*> geometry;
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_EQ(m.GetCollisionHeight(0, 0, 5, 10), CCollisionManager::DEFAULT_HEIGHT);
    EXPECT_EQ(m.GetGroundHeightWithTerrain(0, 0, 5, 10), CCollisionManager::DEFAULT_HEIGHT);
    EXPECT_EQ(m.GetGroundHeight(destination, destination, 10), CCollisionManager::DEFAULT_HEIGHT);
    EXPECT_EQ(m.GetTerrainHeight(0, 0), CCollisionManager::DEFAULT_HEIGHT);
    // Without a terrain to ask, the grid height hands back its last argument.
    EXPECT_EQ(m.GetTerrainGridHeight(0, 0, 4.0f), 4.0f);
    EXPECT_FALSE(m.GetCollisionHeightAndNormal(0, 0, 5, 10, normal));
    EXPECT_FALSE(m.RayTest(NiPoint3(0, 0, 5), NiPoint3(0, 0, -1), distance, true));
    EXPECT_EQ(distance, 7.0f);
    EXPECT_FALSE(m.IsIndoor(NiPoint3(0, 0, 1), nullptr, 5));
    EXPECT_FALSE(m.CollectGeometryNear(NiPoint3(0, 0, 0), nullptr, 5, geometry));
    m.Collide(0.1f, NiPoint3(1, 0, 0), m_body.get());
    EXPECT_EQ(m_body->GetContacts().hit, 0);
    EXPECT_FALSE(m.TestCollide(0.0f, m_body.get()));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CollisionManagerTest, InitializeNeedsEveryPartButRootB)
{
    CSceneObject* body = m_body.get();
    // Builds the roots without attaching them to a manager, so that each row can call Initialize
    // with its own choice of parts.
    m_world.Build();
    struct Row
    {
        const char* what;
        bool roots, rootA, collider, terrain, ok;
    };
    const Row rows[] = {
        {"complete", true, true, true, true, true},     {"no scene roots", false, true, true, true, false},
        {"no root A", true, false, true, true, false},  {"no collider", true, true, false, true, false},
        {"no terrain", true, true, true, false, false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // A new manager for each row, so a success in one cannot hide a failure in the next.
        CCollisionManager m;
        // The fourth argument is root B, null in every row; the first row shows that this alone
        // does not stop the setup.
        EXPECT_EQ(m.Initialize(r.roots ? &m_world.roots : nullptr,
                               r.rootA ? static_cast<NiNode*>(m_world.rootA) : nullptr, r.collider ? body : nullptr,
                               nullptr, r.terrain ? &m_world.terrain : nullptr),
                  r.ok);
        EXPECT_EQ(m.IsInitialized(), r.ok);
        // Taken once in each row, so that its report is not counted again in the next.
        const std::vector<std::string> reports = TakeReports();
        if (r.ok)
        {
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(m.GetCollisionGroup()->GetColliderCount(), 1u);
        }
        else
        {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find("CollisionManager::Initialize -- Failure !!"), std::string::npos);
        }
    }
    // The collider's data calls the manager back with the body.
    CCollisionManager m;
    ASSERT_TRUE(m_world.Attach(m, body));
    NiCollisionData* data = NiDynamicCast(NiCollisionData, body->GetABVRoot()->GetCollisionObject());
    ASSERT_NE(data, nullptr);
    // The collider's data must name both the callback and the body. The callback is given as a
    // plain function pointer, so the body has to reach it through this data.
    EXPECT_EQ(data->GetCollideCallback(), &CCollisionManager::OnCollide);
    EXPECT_EQ(data->GetCollideCallbackData(), body);
    EXPECT_EQ(data->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    EXPECT_EQ(data->GetCollisionMode(), NiCollisionData::USE_ABV);
}

TEST_F(CollisionManagerTest, HeightRule)
{
    Attach();
    struct Row
    {
        const char* what;
        float floorA;    // NAN: none
        float platformA; // NAN: none
        float floorB;    // NAN: none
        float terrain;   // NAN: no terrain
        float reference, probe;
        float collision; // GetCollisionHeight
        float ground;    // GetGroundHeightWithTerrain
    };
    const float D = CCollisionManager::DEFAULT_HEIGHT;
    // The search starts at the reference plus the probe. With 5 and 10 it looks down from 15 and
    // meets the platform at 12; with 5 and 2 it starts at 7, under the platform, and reaches the
    // floor at 0. Terrain at 40 lies above the start: it counts if nothing else is found, but
    // loses to the floor at 0, which is 5 from the reference and not 35. GetCollisionHeight leaves
    // the terrain out.
    const Row rows[] = {
        {"platform 12 over floor 0, start 15", 0, 12, NAN, NAN, 5, 10, 12, 12},
        {"platform 12 over floor 0, start 7", 0, 12, NAN, NAN, 5, 2, 0, 0},
        {"nothing below", NAN, NAN, NAN, NAN, 5, 10, D, D},
        {"terrain above the start counts alone", NAN, NAN, NAN, 40, 5, 10, D, 40},
        {"terrain above the start, floor nearer the reference", 0, NAN, NAN, 40, 5, 10, 0, 0},
        {"terrain 2 under a floor 6: the higher below the start", 6, NAN, NAN, 2, 5, 10, 6, 6},
        {"root B alone gives its floor", NAN, NAN, 3, NAN, 5, 10, 3, 3},
        {"root B alone over terrain: the rule", NAN, NAN, 3, 1, 5, 10, 3, 3},
        {"root B above root A below the start", 1, NAN, 4, NAN, 5, 10, 4, 4},
        {"root B below root A", 4, NAN, 1, NAN, 5, 10, 4, 4},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        m_world.Clear();
        // NAN marks a missing part. It is unequal even to itself, so only isnan can find it.
        if (!std::isnan(r.floorA))
            m_world.Place(CollisionTestFloor(0, 0, r.floorA, 10));
        if (!std::isnan(r.platformA))
            m_world.Place(CollisionTestFloor(0, 0, r.platformA, 3));
        // The second argument puts the floor under root B instead of root A.
        if (!std::isnan(r.floorB))
            m_world.Place(CollisionTestFloor(0, 0, r.floorB, 10), true);
        if (std::isnan(r.terrain))
            m_world.terrain.height = nullptr;
        else
            m_world.terrain.SetFlat(r.terrain);
        // The point lies over every floor and platform in the table, so only heights and roots
        // decide the result.
        EXPECT_FLOAT_EQ(m_manager->GetCollisionHeight(0.5f, 0.5f, r.reference, r.probe), r.collision);
        EXPECT_FLOAT_EQ(m_manager->GetGroundHeightWithTerrain(0.5f, 0.5f, r.reference, r.probe), r.ground);
    }
}

// Among many groups of a root, those beside the downward ray give nothing and the nearest one
// under it below the start gives the ground, whichever place each group has among the others.
TEST_F(CollisionManagerTest, TheGroupsUnderTheRayGiveTheGround)
{
    Attach();
    struct Floor
    {
        float x, y, z, size;
    };
    // The fourth number is the half width: the floor at x = 60 with 61 reaches to x = -1 and so
    // lies under the point at 0.5. In the second case the heights under it are 1, 6 and 2, and 6
    // wins; the 9 stands off to the side. In the last case the start is at 15, so the floor at 20
    // is passed over and 2 is left.
    const struct
    {
        const char* what;
        std::vector<Floor> floors;
        float ground;
    } cases[] = {
        {"one under, high ones beside", {{30, 0, 9, 2}, {0, 0, 3, 2}, {-30, 5, 8, 2}, {0, 40, 7, 1}}, 3},
        {"the nearest of three under", {{0, 0, 1, 4}, {40, 40, 9, 2}, {0.5f, 0.5f, 6, 1}, {0, 0, 2, 8}}, 6},
        {"a wide floor reaching under from afar", {{60, 0, 4, 61}, {0, 30, 8, 3}}, 4},
        {"all beside", {{30, 0, 2, 2}, {0, -30, 2, 2}, {-30, 0, 2, 2}}, CCollisionManager::DEFAULT_HEIGHT},
        {"under, above the start: passed over", {{0, 0, 20, 2}, {0, 0, 2, 2}, {25, 25, 1, 2}}, 2},
    };
    // Without a terrain the floors alone decide, and a case with none under the point must give
    // the default height.
    m_world.terrain.height = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_world.Clear();
        for (const Floor& f : c.floors)
            m_world.Place(CollisionTestFloor(f.x, f.y, f.z, f.size));
        EXPECT_FLOAT_EQ(m_manager->GetGroundHeightWithTerrain(0.5f, 0.5f, 5, 10), c.ground);
    }
}

TEST_F(CollisionManagerTest, NormalsGroundAndObjectHeights)
{
    Attach();
    // A floor of root A at 0 facing up, a slope of root B at about 2 near the point.
    m_world.Place(CollisionTestFloor(0, 0, 0, 10));
    // The slope climbs from 2 to 4 over 20 units of y, so it is at 3 where y is 0. A rise of 0.1
    // for each unit gives the normal (0, -1, 10) divided by the root of 101.
    m_world.Place(
        CollisionTestQuad(NiPoint3(-10, -10, 2), NiPoint3(10, -10, 2), NiPoint3(10, 10, 4), NiPoint3(-10, 10, 4)),
        true);
    NiPoint3 normal;
    ASSERT_TRUE(m_manager->GetCollisionHeightAndNormal(0, 0, 5, 10, normal));
    // B at 3 is nearer the reference 5 than A at 0: its normal.
    EXPECT_NEAR(normal.z, 10.0f / std::sqrt(101.0f), 1e-4f);
    EXPECT_NEAR(normal.y, -1.0f / std::sqrt(101.0f), 1e-4f);

    // The ground under a destination: the terrain at most the probe above it, then the roots.
    m_world.terrain.SetFlat(1.0f);
    NiPoint3 destination(0, 0, 2);
    // The slope at 3 beats the terrain at 1. Start and destination are the same point, so there is
    // no forward way to test.
    EXPECT_FLOAT_EQ(m_manager->GetGroundHeight(destination, destination, 10), 3.0f);
    // The terrain at 30 is above the limit of 12, the destination's 2 plus the probe of 10. With
    // the roots cleared, nothing is left.
    m_world.terrain.SetFlat(30.0f);
    m_world.Clear();
    EXPECT_EQ(m_manager->GetGroundHeight(destination, destination, 10), CCollisionManager::DEFAULT_HEIGHT);
    // The forward ray lifts the result and moves the destination onto the hit.
    NiTriShape* wall =
        CollisionTestQuad(NiPoint3(5, 5, 0), NiPoint3(5, -5, 0), NiPoint3(5, -5, 20), NiPoint3(5, 5, 20));
    m_world.Place(wall);
    // Passed as the destination and changed by the call: the wall at x = 5 stops the way from x =
    // 0 to x = 10 halfway.
    NiPoint3 far(10, 0, 6);
    EXPECT_FLOAT_EQ(m_manager->GetGroundHeight(NiPoint3(0, 0, 6), far, 1), 6.0f);
    EXPECT_NEAR(far.x, 5.0f, 1e-4f);

    float height = -1.0f;
    NiTriShape* table = CollisionTestFloor(20, 20, 7, 2);
    m_world.Place(table);
    ASSERT_TRUE(m_manager->GetHeightOnObject(table, 20, 20, 0, 10, height, normal));
    EXPECT_FLOAT_EQ(height, 7.0f);
    EXPECT_FALSE(m_manager->GetHeightOnObject(table, 30, 30, 0, 10, height, normal));
    // A miss sets the height to 0, unlike RayTest, which leaves its distance alone. Callers have
    // to go by the return value.
    EXPECT_EQ(height, 0.0f);

    struct SlopeRow
    {
        NiPoint3 normal;
        float slope;
        NiPoint3 direction;
    };
    const float h = std::sqrt(0.5f);
    // The slope is the angle whose cosine is the normal's z: 0 gives a quarter turn and the root
    // of 0.5 gives 45 degrees. The direction is the horizontal part at length 1, or zero for a
    // level surface. A z of 1.5 has no such angle, so it must count as level and not give NAN.
    const SlopeRow slopes[] = {{NiPoint3(0, 0, 1), 0.0f, NiPoint3(0, 0, 0)},
                               {NiPoint3(1, 0, 0), 1.5707963f, NiPoint3(1, 0, 0)},
                               {NiPoint3(0, -h, h), 0.7853982f, NiPoint3(0, -1, 0)},
                               {NiPoint3(0, 0, 1.5f), 0.0f, NiPoint3(0, 0, 0)}};
    for (const SlopeRow& s : slopes)
    {
        // Starts at a value that is no valid slope, so a call that wrote nothing would fail.
        float slope = -1.0f;
        NiPoint3 direction;
        CCollisionManager::SlopeFromNormal(s.normal, slope, direction);
        EXPECT_NEAR(slope, s.slope, 1e-5f);
        EXPECT_NEAR((direction - s.direction).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(CollisionManagerTest, RaysTerrainAndSegments)
{
    Attach();
    // A wall of root A at y = 10 and of root B at y = 6; terrain at y = 3 along the ray.
    m_world.Place(
        CollisionTestQuad(NiPoint3(-5, 10, -5), NiPoint3(5, 10, -5), NiPoint3(5, 10, 5), NiPoint3(-5, 10, 5)));
    // Reports a hit 3 units along y whatever the ray's direction, so the terrain flag alone
    // decides whether it counts.
    m_world.terrain.ray = [](const NiPoint3& o, const NiPoint3&, NiPoint3& hit) {
        hit = o + NiPoint3(0, 3, 0);
        return true;
    };
    const NiPoint3 origin(0, 0, 0);
    const NiPoint3 along(0, 1, 0);
    float d = -1.0f;
    ASSERT_TRUE(m_manager->RayTest(origin, along, d, false));
    EXPECT_FLOAT_EQ(d, 10.0f); // the terrain is not asked
    ASSERT_TRUE(m_manager->RayTest(origin, along, d, true));
    EXPECT_FLOAT_EQ(d, 3.0f);
    ASSERT_TRUE(m_manager->RayTestTerrain(origin, along, d));
    EXPECT_FLOAT_EQ(d, 3.0f);
    // Taken away so that the next ray is decided by the two walls; the terrain's 3 would beat them
    // both.
    m_world.terrain.ray = nullptr;
    m_world.Place(CollisionTestQuad(NiPoint3(-5, 6, -5), NiPoint3(5, 6, -5), NiPoint3(5, 6, 5), NiPoint3(-5, 6, 5)),
                  true);
    ASSERT_TRUE(m_manager->RayTest(origin, along, d, true));
    EXPECT_FLOAT_EQ(d, 6.0f);
    d = -1.0f;
    // The ray points away from both walls. A miss must not touch the distance, which is still -1
    // afterwards.
    EXPECT_FALSE(m_manager->RayTest(origin, NiPoint3(0, -1, 0), d, true));
    EXPECT_EQ(d, -1.0f);

    NiPoint3 end;
    // True means that something cut the segment, and the end then lies on the nearer wall at y =
    // 6.
    EXPECT_TRUE(m_manager->ClipSegment(origin, NiPoint3(0, 20, 0), end));
    EXPECT_NEAR((end - NiPoint3(0, 6, 0)).Length(), 0.0f, 1e-4f);
    // This segment stops at 4, short of the wall, so the end given back is the full target
    // although the result is false.
    EXPECT_FALSE(m_manager->ClipSegment(origin, NiPoint3(0, 4, 0), end));
    EXPECT_EQ(end, NiPoint3(0, 4, 0));
    // A segment without length has no direction to cast along and must be answered as not cut.
    EXPECT_FALSE(m_manager->ClipSegment(origin, origin, end));
}

TEST_F(CollisionManagerTest, TaggedAreas)
{
    Attach();
    NiTriShape* indoor = CollisionTestFloor(0, 0, 0, 4);
    indoor->AddExtraData(new NiStringExtraData("floor_indr"));
    m_world.Place(indoor);
    NiTriShape* cave = CollisionTestFloor(40, 0, 0, 4);
    cave->AddExtraData(new NiStringExtraData("cave"));
    m_world.Place(cave);
    m_world.Place(CollisionTestFloor(80, 0, 0, 4)); // untagged
    struct Row
    {
        const char* what;
        NiPoint3 point;
        float halfSize;
        bool indoor, inCave;
    };
    // The floor is at height 0. A point at -14 casts from 1, just above it, and hits; a point at
    // -16 casts from -1 and misses, although the box of 20 reaches the floor in both cases. From
    // 60 a box of 5 ends at 55, so the floor is not even collected.
    const Row rows[] = {
        {"over the tagged floor", NiPoint3(1, 1, 3), 5, true, false},
        {"14 below it: the ray starts 15 above", NiPoint3(1, 1, -14), 20, true, false},
        {"16 below it", NiPoint3(1, 1, -16), 20, false, false},
        {"beside it", NiPoint3(10, 0, 3), 5, false, false},
        {"its geometry outside the box", NiPoint3(1, 1, 60), 5, false, false},
        {"in the cave", NiPoint3(40, 1, 2), 5, false, true},
        {"over the untagged floor", NiPoint3(80, 1, 2), 5, false, false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(m_manager->IsIndoor(r.point, nullptr, r.halfSize), r.indoor);
        EXPECT_EQ(m_manager->IsInCave(r.point, nullptr, r.halfSize), r.inCave);
    }
    std::vector<NiTriBasedGeom*> geometry;
    // The box reaches to x = 50, which takes in the floors around 0 and 40. The third begins at
    // 76, hence two.
    ASSERT_TRUE(m_manager->CollectGeometryNear(NiPoint3(0, 0, 0), nullptr, 50, geometry));
    EXPECT_EQ(geometry.size(), 2u);
    std::vector<NiTriShapePtr> shapes;
    EXPECT_TRUE(m_manager->CollectShapesInSphere(NiPoint3(80, 0, 0), nullptr, 5, shapes));
    EXPECT_EQ(shapes.size(), 1u);
}

// A box room (inward walls) around the origin holding a floor under the camera, with doors.
NiRoomGroup* CollisionTestRoomGroup(const char* const* doorNames, int doors)
{
    NiRoomGroup* group = new NiRoomGroup;
    NiRoom* room = new NiRoom;
    const NiPoint3 inward[6] = {NiPoint3(1, 0, 0),  NiPoint3(-1, 0, 0), NiPoint3(0, 1, 0),
                                NiPoint3(0, -1, 0), NiPoint3(0, 0, 1),  NiPoint3(0, 0, -1)};
    // Each plane faces inward and lies 20 from the origin, so the room spans -20 to 20 on every
    // axis. An eye at height 30 is therefore outside.
    for (const NiPoint3& n : inward)
        room->AddWall(NiPlane(n, -20.0f));
    NiTriShape* floor = CollisionTestFloor(0, 5, -1, 20);
    // Added both ways: as a child the floor is part of the scene graph, and as a fixture it
    // belongs to the room's own list.
    room->AttachChild(floor);
    room->AttachFixture(floor);
    for (int i = 0; i < doors; ++i)
    {
        // Facing the camera at y = 10, 4 wide and 4 high, side by side along x.
        const float x = 6.0f * static_cast<float>(i);
        // The corners are handed to the portal and not freed here, so they come from the engine's
        // allocator and not from a local array.
        NiPoint3* corners = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
        corners[0] = NiPoint3(x - 2, 10, -2);
        corners[1] = NiPoint3(x + 2, 10, -2);
        corners[2] = NiPoint3(x + 2, 10, 2);
        corners[3] = NiPoint3(x - 2, 10, 2);
        // The null argument means that the door leads to no other room.
        NiPortal* portal = new NiPortal(4, corners, nullptr, true);
        if (doorNames[i])
            portal->SetName(doorNames[i]);
        // Updated by itself before it is attached, so its world-space corners are ready for the
        // view test.
        portal->Update(0.0f);
        room->AttachPortal(portal);
    }
    // The group needs the room twice as well, as a child in the graph and as an entry in its list
    // of rooms.
    group->AttachChild(room);
    group->AddRoom(room);
    return group;
}

TEST_F(CollisionManagerTest, OutdoorDoorsOfTheRoomAroundTheCamera)
{
    Attach();
    NiCameraPtr camera = new NiCamera;
    NiMatrix3 look;
    // Read by columns, this looks along +y with z up and x to the right, straight at the doors.
    look.SetRow(0, NiPoint3(0, 0, 1));
    look.SetRow(1, NiPoint3(1, 0, 0));
    look.SetRow(2, NiPoint3(0, 1, 0));
    camera->SetRotate(look);
    // Half a unit either way at depth 1 becomes 5 at depth 10, where the doors are. The first
    // door, from -2 to 2, is fully in view; the second, from 4 to 8, only in part; the third, from
    // 10 to 14, not at all.
    camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    camera->Update(0.0f);
    struct Row
    {
        const char* what;
        std::vector<const char*> doors;
        NiPoint3 eye;
        int32_t count;
        bool rooms;
        const char* currentPortal; // the door the camera sees out of its room by (null: none)
    };
    const Row rows[] = {
        {"one outdoor door", {"odr_gate"}, NiPoint3(0, 0, 0), 1, true, "odr_gate"},
        {"a door without the prefix, one without a name", {"gate", nullptr}, NiPoint3(0, 0, 0), 0, true, nullptr},
        {"two outdoor doors, one out of view", {"odr_a", "x_odr_b", "odr_far"}, NiPoint3(0, 0, 0), 2, true, "odr_a"},
        {"the camera outside the room", {"odr_gate"}, NiPoint3(0, 0, 30), 0, false, nullptr},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        m_world.Clear();
        // Doors stand side by side 6 apart: the third is outside the view.
        CModelRootNode* model = m_world.Place(CollisionTestRoomGroup(r.doors.data(), static_cast<int>(r.doors.size())));
        camera->SetTranslate(r.eye);
        camera->Update(0.0f);
        // This is a global that outlives the call, so it is reset to keep one row's result out of
        // the next.
        g_outdoorPortalFrustum = NiFrustum();
        bool visible = true;
        int32_t count = -1;
        std::vector<NiNode*> rooms;
        // Both pointers start as junk that is not null. The rows that expect none pass only if the
        // call itself sets them to null, and neither is followed before it has been checked.
        NiRoom* currentRoom = reinterpret_cast<NiRoom*>(&count);
        NiPortal* currentPortal = reinterpret_cast<NiPortal*>(&count);
        EXPECT_EQ(m_manager->FindPortalRooms(camera, visible, rooms, count, &currentRoom, &currentPortal), r.rooms);
        EXPECT_EQ(count, r.count);
        EXPECT_EQ(currentRoom != nullptr, r.rooms);
        if (currentRoom)
        {
            EXPECT_EQ(NiDynamicCast(NiRoomGroup, currentRoom->GetParent()),
                      NiDynamicCast(NiRoomGroup, model->GetAt(0)));
        }
        ASSERT_EQ(currentPortal != nullptr, r.currentPortal != nullptr);
        if (currentPortal)
        {
            EXPECT_STREQ(static_cast<const char*>(currentPortal->GetName()), r.currentPortal);
        }
        EXPECT_EQ(visible, r.count > 0);
        if (r.rooms)
        {
            ASSERT_EQ(rooms.size(), 1u);
            // The list holds the placed model's root node, not the room inside it.
            EXPECT_EQ(rooms[0], model);
        }
        // Only with a single door can the expected bounds be read straight off its corners.
        if (r.count == 1)
        {
            // The door spans x -2..2 and z -2..2 at depth 10: a fifth of the view either way.
            EXPECT_NEAR(g_outdoorPortalFrustum.m_fLeft, -0.2f, 1e-5f);
            EXPECT_NEAR(g_outdoorPortalFrustum.m_fRight, 0.2f, 1e-5f);
            EXPECT_NEAR(g_outdoorPortalFrustum.m_fTop, 0.2f, 1e-5f);
            // The far plane is 3000 although the camera's own is 1000, so it is not copied from
            // the camera.
            EXPECT_FLOAT_EQ(g_outdoorPortalFrustum.m_fFar, 3000.0f);
        }
    }
}

TEST_F(CollisionManagerTest, MovingIntoAWallRecordsItsContacts)
{
    Attach();
    // A wall facing -x, 2.5 in front of the body (its capsules have radius 2), colliding by its
    // bound; a triangle wall beside it, which the group does not test (only node volumes collide).
    m_world.PlaceHalfSpace(NiPoint3(2.5f, 0, 8), NiPoint3(-1, 0, 0));
    m_world.Place(CollisionTestQuad(NiPoint3(-2.5f, -10, -5), NiPoint3(-2.5f, 10, -5), NiPoint3(-2.5f, 10, 30),
                                    NiPoint3(-2.5f, -10, 30)));
    // At 10 units a second for 0.1 seconds the body moves 1 unit. Its front starts at 2 and the
    // wall stands at 2.5, so they meet after about 0.05 seconds.
    m_manager->Collide(0.1f, NiPoint3(10, 0, 0), m_body.get());
    // Both walls are near enough to be gathered, yet only one contact follows, which shows that
    // gathering and testing are separate steps.
    EXPECT_EQ(m_manager->GetCollisionGroup()->GetCollideeCount(), 2u);
    const SCollisionContacts& contacts = m_body->GetContacts();
    EXPECT_EQ(contacts.hit, 1);
    // The entries below are read by index, so the list must not be empty.
    ASSERT_FALSE(contacts.contacts.empty());
    EXPECT_LE(contacts.earliestTime, 0.1f);
    ASSERT_EQ(contacts.contacts.size(), 1u);
    // The body is the first partner of the contact, so the second normal belongs to the wall and
    // points back along -x.
    EXPECT_EQ(contacts.contacts[0]->root0, m_body->GetABVRoot());
    EXPECT_NEAR(contacts.contacts[0]->normal1.x, -1.0f, 1e-4f);
    // Moving away: nothing; standing where it is, it does not touch.
    m_manager->Collide(0.1f, NiPoint3(-10, 0, 0), m_body.get());
    // The earlier contact is gone, so each Collide starts its record anew. The way in -x leads
    // into the triangle wall at -2.5, and still no hit is noted.
    EXPECT_EQ(m_body->GetContacts().hit, 0);
    // With no time to move, the gap of 0.5 to the wall stays open.
    EXPECT_FALSE(m_manager->TestCollide(0.0f, m_body.get()));
    // Nothing near: no collidee at all.
    m_world.Clear();
    m_manager->Collide(0.1f, NiPoint3(10, 0, 0), m_body.get());
    // The count drops from 2 to 0, so the collidees are gathered again on each call and not kept
    // from the last one.
    EXPECT_EQ(m_manager->GetCollisionGroup()->GetCollideeCount(), 0u);
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
