// Effect motions over plain engine nodes: the orientation toward a direction, follow with and
// without a node and its rotation, the beam's far end and length limit, and the homing, arc and
// straight projectiles with their end rules.
#include "SceneTestSupport.h"

#include "client/scene/EffectKind.h"
#include "engine/main/NiTriShape.h"

#include <cmath>
#include <string>

namespace
{
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const std::string& what, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A strip along +x with its far end (vertices 0 and 1) at x = 10 and its near end at x = 0.
NiTriShape* BeamStrip(unsigned short vertices = 4, bool textures = true)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    const NiPoint3 corners[4] = {NiPoint3(10, -1, 0), NiPoint3(10, 1, 0), NiPoint3(0, -2, 0.5f), NiPoint3(0, 2, -0.5f)};
    for (unsigned short i = 0; i < vertices; ++i)
        points[i] = corners[i % 4];
    NiPoint2* uv = nullptr;
    if (textures)
    {
        uv = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * vertices));
        for (unsigned short i = 0; i < vertices; ++i)
            uv[i] = NiPoint2(0, 0);
    }
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; ++i)
        indices[i] = i;
    return new NiTriShape(vertices, points, nullptr, nullptr, uv, textures ? 1 : 0, 0, 1, indices);
}

class EffectKindTest : public SceneTest
{
protected:
    // A node placed in the world (no parent, so its world transform is its local one).
    NiNodePtr PlacedNode(const NiPoint3& at, float zTurn = 0.0f)
    {
        NiNodePtr node = new NiNode;
        NiMatrix3 turn;
        turn.MakeZRotation(zTurn);
        node->SetRotate(turn);
        node->SetTranslate(at);
        node->Update(0.0f);
        return node;
    }
    const NiMatrix3 m_identity = NiMatrix3::IDENTITY;
    const NiPoint3 m_origin = NiPoint3(0, 0, 0);
};

struct SOrientationCase
{
    const char* label;
    NiPoint3 direction;
};

TEST_F(EffectKindTest, OrientationPutsTheModelXAxisOnTheDirectionOrOnlyPitchesIt)
{
    const SOrientationCase cases[] = {
        {"east", NiPoint3(1, 0, 0)},
        {"north", NiPoint3(0, 1, 0)},
        {"south", NiPoint3(0, -1, 0)},
        {"west", NiPoint3(-1, 0, 0)},
        {"up", NiPoint3(0, 0, 1)},
        {"down", NiPoint3(0, 0, -1)},
        {"north-east up", NiPoint3(3, 4, 5)},
        {"south-west down", NiPoint3(-2, -1, -2)},
    };
    for (const SOrientationCase& c : cases)
    {
        NiPoint3 unit = c.direction;
        unit.Unitize();
        NiMatrix3 rotation;
        ASSERT_TRUE(EffectKindOrientation(c.direction, true, rotation)) << c.label;
        const NiPoint3 x = rotation * NiPoint3(1, 0, 0);
        // The yaw is the angle to the x axis in space, so only a horizontal or vertical
        // direction is met exactly; the height always is.
        if (unit.z == 0.0f || std::fabs(unit.z) == 1.0f)
            ExpectNear(x, unit, std::string(c.label) + " with yaw");
        EXPECT_NEAR(x.z, unit.z, 1e-5f) << c.label;
        EXPECT_GE(x.y * unit.y, -1e-6f) << c.label << ": same side of the x axis";
        // Without yaw the x axis keeps to the x-z plane at the direction's height.
        ASSERT_TRUE(EffectKindOrientation(c.direction, false, rotation)) << c.label;
        const float horizontal = std::sqrt(unit.x * unit.x + unit.y * unit.y);
        ExpectNear(rotation * NiPoint3(1, 0, 0), NiPoint3(horizontal, 0, unit.z), std::string(c.label) + " pitch only");
    }
    NiMatrix3 untouched = NiMatrix3::IDENTITY;
    EXPECT_FALSE(EffectKindOrientation(NiPoint3(0, 0, 0), true, untouched));
    EXPECT_EQ(untouched, NiMatrix3::IDENTITY);
}

TEST_F(EffectKindTest, FollowTracksTheNodeWithOrWithoutItsRotationOrTheMaster)
{
    const NiPoint3 offset(1, 2, 3);
    NiNodePtr node = PlacedNode(NiPoint3(10, 20, 30), 3.14159265f * 0.5f);
    NiMatrix3 nodeTurn = node->GetWorldRotate();
    struct SFollowCase
    {
        const char* label;
        bool withNode;
        bool rotLink;
        NiPoint3 translation;
        NiMatrix3 rotation;
    };
    NiMatrix3 masterTurn;
    masterTurn.MakeZRotation(3.14159265f);
    const SFollowCase cases[] = {
        {"node and rotLink", true, true, NiPoint3(10, 20, 30) + nodeTurn * offset, nodeTurn},
        {"node only", true, false, NiPoint3(10, 20, 30) + offset, NiMatrix3::IDENTITY},
        // pos (5, 5, 0) raised by the height offset 7, plus the master's rotation of the offset.
        {"no node", false, true, NiPoint3(5, 5, 7) + masterTurn * offset, NiMatrix3::IDENTITY},
    };
    for (const SFollowCase& c : cases)
    {
        NiNodePtr root = new NiNode;
        CEffectKindFollow follow;
        EXPECT_FALSE(follow.IsInitialized());
        follow.Init(root, c.withNode ? static_cast<NiNode*>(node) : nullptr, offset, m_origin, 7.0f, 0.0f, 0.0f,
                    c.rotLink, 1201);
        EXPECT_TRUE(follow.IsInitialized());
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(follow.Update(0.5f * static_cast<float>(frame), NiPoint3(5, 5, 0), m_origin, masterTurn))
                << c.label;
        ExpectNear(root->GetTranslate(), c.translation, c.label);
        for (unsigned int col = 0; col < 3; ++col)
            ExpectNear(root->GetRotate().GetCol(col), c.rotation.GetCol(col), c.label);
    }
}

TEST_F(EffectKindTest, BeamStretchesItsFarEndShortOfTheTargetAndEndsBeyondItsLength)
{
    NiNodePtr root = new NiNode;
    NiTriShape* strip = BeamStrip();
    root->AttachChild(strip);
    NiTriShape* tooSmall = BeamStrip(3);
    root->AttachChild(tooSmall);
    NiTriShape* untextured = BeamStrip(4, false);
    root->AttachChild(untextured);
    NiNodePtr node = PlacedNode(NiPoint3(100, 0, 50));
    CEffectKindBeam beam;
    beam.Init(root, node, m_origin, NiPoint3(0, 0, 0), 0.0f, 0.0f, 200.0f, false, 0);

    // 140 units north of the node.
    ASSERT_TRUE(beam.Update(0.0f, m_origin, NiPoint3(100, 140, 50), m_identity));
    const NiPoint3* v = strip->GetModelData()->GetVertices();
    ExpectNear(v[0], NiPoint3(100, -2, 0.5f), "vertex 0");
    ExpectNear(v[1], NiPoint3(100, 2, -0.5f), "vertex 1");
    ExpectNear(v[2], NiPoint3(0, -2, 0.5f), "vertex 2 stays");
    EXPECT_EQ(strip->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(strip->GetModelData()->GetDirtyFlags() & 0x0FFF, 9);
    ExpectNear(root->GetTranslate(), NiPoint3(100, 0, 50), "start");
    ExpectNear(root->GetRotate() * NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), "points north");
    // Shapes that are no strip of four textured corners are left alone.
    ExpectNear(tooSmall->GetModelData()->GetVertices()[0], NiPoint3(10, -1, 0), "three corners");
    ExpectNear(untextured->GetModelData()->GetVertices()[0], NiPoint3(10, -1, 0), "no texture coordinates");

    // Without a node the beam starts at the master raised by the height offset.
    CEffectKindBeam free;
    free.Init(root, nullptr, m_origin, m_origin, 5.0f, 0.0f, 200.0f, false, 0);
    ASSERT_TRUE(free.Update(0.0f, NiPoint3(1, 1, 0), NiPoint3(1, 61, 5), m_identity));
    ExpectNear(root->GetTranslate(), NiPoint3(1, 1, 5), "raised master");
    ExpectNear(v[0], NiPoint3(20, -2, 0.5f), "60 units away");

    EXPECT_TRUE(beam.Update(0.0f, m_origin, NiPoint3(100, 200, 50), m_identity)); // exactly the length
    EXPECT_FALSE(beam.Update(0.0f, m_origin, NiPoint3(100, 201, 50), m_identity));
}

TEST_F(EffectKindTest, HomingTurnsTowardTheTargetAndEndsWhenItIsNotAhead)
{
    struct SHomingCase
    {
        const char* label;
        NiPoint3 target;
        float time;
        bool goesOn;
    };
    // The model flies along -y: from the origin the target ahead is south.
    const SHomingCase cases[] = {
        {"straight behind", NiPoint3(0, 100, 0), 0.1f, false}, {"beside", NiPoint3(100, 0, 0), 0.1f, false},
        {"within a unit", NiPoint3(0, -0.9f, 0), 0.1f, false}, {"a stalled frame", NiPoint3(0, -100, 0), 1.5f, false},
        {"ahead", NiPoint3(0, -100, 0), 0.1f, true},
    };
    for (const SHomingCase& c : cases)
    {
        NiNodePtr root = new NiNode;
        CEffectKindHoming homing;
        homing.Init(root, nullptr, m_origin, c.target, 0.0f, 50.0f, 1.0f, false, 0);
        EXPECT_EQ(homing.Update(c.time, m_origin, c.target, m_identity), c.goesOn) << c.label;
    }

    // Aimed straight at the target: no turn, 50 units/s along -y.
    NiNodePtr root = new NiNode;
    CEffectKindHoming straight;
    straight.Init(root, nullptr, m_origin, m_origin, 0.0f, 50.0f, 1.0f, false, 0);
    ASSERT_TRUE(straight.Update(0.1f, m_origin, NiPoint3(0, -100, 0), m_identity));
    ExpectNear(root->GetTranslate(), NiPoint3(0, -5, 0), "aimed");
    for (unsigned int col = 0; col < 3; ++col)
        ExpectNear(root->GetRotate().GetCol(col), NiMatrix3::IDENTITY.GetCol(col), "aimed keeps its rotation");

    // A target off to the south-east: the heading turns by 5 x 0.1 = 0.5 radians toward it.
    root = new NiNode;
    CEffectKindHoming turning;
    turning.Init(root, nullptr, m_origin, m_origin, 0.0f, 50.0f, 1.0f, false, 0);
    ASSERT_TRUE(turning.Update(0.1f, m_origin, NiPoint3(100, -100, 0), m_identity));
    const NiPoint3 heading = root->GetRotate() * NiPoint3(0, -1, 0);
    ExpectNear(heading, NiPoint3(std::sin(0.5f), -std::cos(0.5f), 0), "turned heading");
    ExpectNear(root->GetTranslate(), heading * 5.0f, "moved along the new heading");
}

TEST_F(EffectKindTest, ArcRisesOverItsApexAndEndsAtTheTarget)
{
    NiNodePtr root = new NiNode;
    CEffectKindArc arc;
    // arg1 = 2 over 100 units: the apex is 50 above the midpoint; speed 100 takes one second.
    arc.Init(root, nullptr, m_origin, NiPoint3(100, 0, 0), 0.0f, 100.0f, 2.0f, false, 0);
    ExpectNear(arc.GetApex(), NiPoint3(50, 0, 50), "apex");
    const NiPoint3 target(100, 0, 0);
    ASSERT_TRUE(arc.Update(0.0f, m_origin, target, m_identity));
    ExpectNear(root->GetTranslate(), m_origin, "start");
    ASSERT_TRUE(arc.Update(0.5f, m_origin, target, m_identity));
    ExpectNear(root->GetTranslate(), NiPoint3(50, 0, 25), "half way");
    // Moving up and along x: the model's x axis points up-forward, no yaw.
    const NiPoint3 x = root->GetRotate() * NiPoint3(1, 0, 0);
    EXPECT_GT(x.x, 0.0f);
    EXPECT_GT(x.z, 0.0f);
    EXPECT_NEAR(x.y, 0.0f, 1e-5f);
    ASSERT_TRUE(arc.Update(1.0f, m_origin, target, m_identity));
    ExpectNear(root->GetTranslate(), target, "arrived");
    EXPECT_FALSE(arc.Update(1.1f, m_origin, target, m_identity));

    // Past u = 1 the model sits on the moving target.
    NiNodePtr late = new NiNode;
    CEffectKindArc follow;
    follow.Init(late, nullptr, m_origin, NiPoint3(100, 0, 0), 0.0f, 100.0f, 2.0f, false, 0);
    ASSERT_TRUE(follow.Update(2.0f, m_origin, NiPoint3(120, 0, 0), m_identity));
    ExpectNear(late->GetTranslate(), NiPoint3(120, 0, 0), "moving target");
}

TEST_F(EffectKindTest, ArcWithoutDivisorOrDistanceStaysFinite)
{
    NiNodePtr root = new NiNode;
    CEffectKindArc flat;
    flat.Init(root, nullptr, m_origin, NiPoint3(100, 0, 0), 0.0f, 100.0f, 0.0f, false, 77);
    ExpectNear(flat.GetApex(), NiPoint3(50, 0, 0), "flat apex");
    ASSERT_TRUE(flat.Update(0.5f, m_origin, NiPoint3(100, 0, 0), m_identity));
    ExpectNear(root->GetTranslate(), NiPoint3(50, 0, 0), "flat half way");

    NiNodePtr same = new NiNode;
    same->SetTranslate(NiPoint3(0, 0, 5));
    CEffectKindArc none;
    none.Init(same, nullptr, NiPoint3(7, 7, 7), NiPoint3(7, 7, 7), 0.0f, 100.0f, 2.0f, false, 0);
    ExpectNear(none.GetApex(), NiPoint3(7, 7, 7), "no curve");
    ASSERT_TRUE(none.Update(0.0f, m_origin, NiPoint3(7, 7, 7), m_identity));
    ExpectNear(same->GetTranslate(), NiPoint3(7, 7, 7), "goes to the target");
    EXPECT_FALSE(none.Update(0.1f, m_origin, NiPoint3(7, 7, 7), m_identity));
    for (float value : {same->GetRotate().GetCol(0).x, root->GetRotate().GetCol(0).x})
        EXPECT_TRUE(std::isfinite(value));
}

TEST_F(EffectKindTest, StraightStartsFromItsInitPointTurnsOnceAndEndsNearTheTarget)
{
    NiNodePtr root = new NiNode;
    // Build had put the root 5 units above the start point.
    root->SetTranslate(NiPoint3(0, 0, 5));
    CEffectKindStraight straight;
    straight.Init(root, nullptr, m_origin, NiPoint3(0, 100, 0), 0.0f, 20.0f, 1.0f, false, 0);
    ASSERT_TRUE(straight.Update(0.5f, m_origin, NiPoint3(0, 100, 0), m_identity));
    // 10 units from the init point toward the target (seen from the raised root).
    NiPoint3 d(0, 100, -5);
    d.Unitize();
    ExpectNear(root->GetTranslate(), d * 10.0f, "first step");
    const NiMatrix3 first = root->GetRotate();
    ExpectNear(first * NiPoint3(1, 0, 0), NiPoint3(std::sqrt(1 - d.z * d.z), 0, d.z), "pitched once");
    // The target moves; the rotation stays.
    ASSERT_TRUE(straight.Update(1.0f, m_origin, NiPoint3(0, 100, 80), m_identity));
    EXPECT_EQ(root->GetRotate(), first);
    EXPECT_FALSE(straight.Update(2.5f, m_origin, NiPoint3(0, 100, 80), m_identity)); // stalled frame

    struct SStraightEnd
    {
        const char* label;
        NiPoint3 target;
        float time;
        bool goesOn;
    };
    const SStraightEnd ends[] = {
        {"within three units", NiPoint3(0, 2.9f, 0), 0.1f, false},
        {"three units", NiPoint3(0, 3, 0), 0.1f, true},
        {"a gap of a second", NiPoint3(0, 50, 0), 1.0f, true},
        {"a gap over a second", NiPoint3(0, 50, 0), 1.01f, false},
    };
    for (const SStraightEnd& c : ends)
    {
        NiNodePtr shot = new NiNode;
        CEffectKindStraight kind;
        kind.Init(shot, nullptr, m_origin, c.target, 0.0f, 20.0f, 1.0f, false, 0);
        EXPECT_EQ(kind.Update(c.time, m_origin, c.target, m_identity), c.goesOn) << c.label;
    }
}
} // namespace
