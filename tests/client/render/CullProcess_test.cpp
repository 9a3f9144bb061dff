// The render layer's culling processes over small scenes: the cube around a point with its
// trigger flag, the horizon process's raised bottom plane, and no culling at all.
#include "client/render/CullProcess.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// A shape whose bound is the sphere of that centre and radius (two vertices along x).
NiTriShape* CullShape(const char* name, const NiPoint3& centre, float radius, NiNode* parent)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 2));
    points[0] = centre - NiPoint3(radius, 0, 0);
    points[1] = centre + NiPoint3(radius, 0, 0);
    NiTriShape* shape = new NiTriShape(new NiTriShapeData(2, points, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    shape->SetName(name);
    parent->AttachChild(shape);
    return shape;
}

// A node that records whether triggers were enabled when the culling reached it.
class CullTrigger : public NiNode
{
public:
    void OnVisible(NiCullingProcess& culler) override
    {
        fired = fired || g_triggerEnabled;
        reached = true;
        NiNode::OnVisible(culler);
    }
    bool fired = false;
    bool reached = false;
};

std::vector<std::string> CullNames(const NiVisibleArray& visible)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < visible.GetCount(); i++)
        names.push_back(static_cast<const char*>(visible.GetAt(i).GetName()));
    return names;
}

class CullProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // At the origin looking along +x.
        m_camera = new NiCamera;
        m_camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 1000));
        m_camera->Update(0.0f);
    }
    void TearDown() override
    {
        m_camera = nullptr;
        CHorizonCullingProcess::SetRaisedPlane(false, 0.0f);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    NiCameraPtr m_camera;
};
} // namespace

TEST_F(CullProcessTest, TheCubeAroundAPointDecidesAndTriggersFire)
{
    NiPointer<CullTrigger> root = new CullTrigger;
    CullShape("reaches", NiPoint3(15, 0, 0), 6, root);
    CullShape("short", NiPoint3(0, 15, 0), 4, root);
    CullShape("inside", NiPoint3(0, 0, -5), 1, root);
    root->Update(0.0f);

    // Without the trigger option the visible geometry is listed.
    NiVisibleArray visible;
    CDistCullProcess listing(&visible, false);
    listing.SetCenterAndDistance(NiPoint3(0, 0, 0), 10.0f);
    listing.Process(m_camera, root, nullptr);
    EXPECT_EQ(CullNames(visible), (std::vector<std::string>{"reaches", "inside"}));
    EXPECT_FALSE(root->fired) << "no trigger option, no triggers";
    NiVisibleArray other;
    listing.Process(m_camera, root, &other);
    EXPECT_EQ(other.GetCount(), 2u) << "a given array takes the results for that call";
    EXPECT_EQ(visible.GetCount(), 2u);

    // With it (the engine's virtual append: nothing listed), what the cube reaches fires.
    NiVisibleArray unused;
    CDistCullProcess triggers(&unused, true);
    triggers.SetCenterAndDistance(NiPoint3(0, 0, 0), 10.0f);
    triggers.Process(m_camera, root, nullptr);
    EXPECT_TRUE(root->fired) << "a trigger reached by the cube fires";
    EXPECT_FALSE(g_triggerEnabled) << "only while the process runs";

    root->fired = false;
    NiVisibleArray cameraView;
    NiCullingProcess engine(&cameraView);
    engine.Process(m_camera, root, nullptr);
    EXPECT_TRUE(root->reached);
    EXPECT_FALSE(root->fired) << "a camera pass never fires triggers";

    g_triggerEnabled = true;
    triggers.Process(m_camera, nullptr, nullptr);
    EXPECT_TRUE(g_triggerEnabled) << "a null scene leaves the flag as it was";
    g_triggerEnabled = false;
}

// The box cullers share the planes of the last cube on the thread: each call must still cull with
// its own culler's centre and distance, in whatever order the cullers and cubes come.
TEST_F(CullProcessTest, EachBoxCullUsesItsOwnCentreAndDistance)
{
    NiNodePtr root = new NiNode;
    CullShape("east", NiPoint3(30, 0, 0), 1, root);
    CullShape("north", NiPoint3(0, 30, 0), 1, root);
    CullShape("up", NiPoint3(0, 0, 30), 1, root);
    root->Update(0.0f);

    NiVisibleArray visible;
    CDistCullProcess first(&visible, false);
    CDistCullProcess second(&visible, false);
    struct
    {
        CDistCullProcess* culler;
        NiPoint3 centre;
        float distance;
        std::vector<std::string> visible;
    } cases[] = {
        {&first, NiPoint3(30, 0, 0), 5.0f, {"east"}},
        {&second, NiPoint3(0, 30, 0), 5.0f, {"north"}},
        {&first, NiPoint3(30, 0, 0), 5.0f, {"east"}},
        {&first, NiPoint3(0, 0, 30), 5.0f, {"up"}},
        {&first, NiPoint3(0, 0, 30), 0.5f, {"up"}},
        {&first, NiPoint3(0, 0, 27), 1.5f, {}},
        {&second, NiPoint3(0, 0, 0), 40.0f, {"east", "north", "up"}},
        {&second, NiPoint3(0, 0, 0), 20.0f, {}},
    };
    for (const auto& c : cases)
    {
        visible.RemoveAll();
        c.culler->SetCenterAndDistance(c.centre, c.distance);
        c.culler->Process(m_camera, root, nullptr);
        EXPECT_EQ(CullNames(visible), c.visible) << (c.culler == &first ? "first" : "second") << " at " << c.centre.x
                                                 << "," << c.centre.y << "," << c.centre.z << " by " << c.distance;
    }
}

// A scene whose root lies wholly outside a side of the cube yields nothing, and the cube says so
// beforehand (the collision queries pass such roots over); a root that reaches in, or lies across
// a side, is culled. The cube follows its centre and distance as they are set again.
TEST_F(CullProcessTest, TheCubeTellsAheadWhichRootsYieldNothing)
{
    NiVisibleArray visible;
    CDistCullProcess box(&visible, false);
    const struct
    {
        NiPoint3 centre;
        float distance;
        NiPoint3 at;
        float radius;
        bool misses;
    } cases[] = {
        {NiPoint3(0, 0, 0), 10.0f, NiPoint3(15, 0, 0), 6.0f, false}, // reaches in
        {NiPoint3(0, 0, 0), 10.0f, NiPoint3(15, 0, 0), 4.0f, true},  // short of the side
        {NiPoint3(0, 0, 0), 10.0f, NiPoint3(0, -30, 0), 4.0f, true},
        {NiPoint3(0, 0, 0), 10.0f, NiPoint3(0, 0, 25), 20.0f, false},
        {NiPoint3(0, 0, 0), 10.0f, NiPoint3(12, 12, 12), 3.0f, false}, // by each side alone
        {NiPoint3(100, 0, 0), 10.0f, NiPoint3(15, 0, 0), 6.0f, true},  // the centre moved away
        {NiPoint3(100, 0, 0), 90.0f, NiPoint3(15, 0, 0), 6.0f, false}, // and the cube grew
    };
    for (const auto& c : cases)
    {
        NiNodePtr root = new NiNode;
        CullShape("shape", c.at, c.radius, root);
        root->Update(0.0f);
        box.SetCenterAndDistance(c.centre, c.distance);
        EXPECT_EQ(box.BoxMisses(root->GetWorldBound()), c.misses) << c.at.x << " " << c.at.y << " " << c.at.z;
        visible.RemoveAll();
        box.Process(m_camera, root, nullptr);
        EXPECT_EQ(visible.GetCount(), c.misses ? 0u : 1u) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    box.SetCenter(NiPoint3(15, 0, 0));
    NiNodePtr root = new NiNode;
    CullShape("shape", NiPoint3(15, 0, 0), 1.0f, root);
    root->Update(0.0f);
    EXPECT_FALSE(box.BoxMisses(root->GetWorldBound())) << "a new centre alone moves the cube";
}

// The cube's answer ahead is the cull's own at the root, to the last bit: bounds that touch each
// side from outside, or lie a float step inside or outside it, around a centre and distance that
// binary fractions do not hold, are passed over exactly when the cull stops at them.
TEST_F(CullProcessTest, TheCubeAheadAgreesWithTheCullAtEverySide)
{
    NiVisibleArray visible;
    CDistCullProcess box(&visible, true);
    const NiPoint3 centre(0.1f, -0.7f, 3.3f);
    const float distance = 0.3f;
    const NiPoint3 axes[] = {NiPoint3(1, 0, 0),  NiPoint3(-1, 0, 0), NiPoint3(0, 1, 0),
                             NiPoint3(0, -1, 0), NiPoint3(0, 0, 1),  NiPoint3(0, 0, -1)};
    unsigned int misses = 0, reaches = 0;
    for (const float radius : {0.0f, 0.2f, 0.7f})
        for (const NiPoint3& axis : axes)
            for (const int steps : {-2, -1, 0, 1, 2})
            {
                // The bound's centre on the axis through the cube's centre, its near edge on the side.
                NiPoint3 at = centre;
                float* coordinate = axis.x != 0 ? &at.x : (axis.y != 0 ? &at.y : &at.z);
                const float sign = axis.x + axis.y + axis.z;
                *coordinate = sign > 0 ? (*coordinate + distance) + radius : (*coordinate - distance) - radius;
                for (int i = 0; i < (steps < 0 ? -steps : steps); i++)
                    *coordinate = std::nextafter(*coordinate, (steps > 0) == (sign > 0) ? 1e9f : -1e9f);
                NiPointer<CullTrigger> root = new CullTrigger;
                root->SetWorldBound(NiBound(at, radius));
                box.SetCenterAndDistance(centre, distance);
                const bool missed = box.BoxMisses(root->GetWorldBound());
                box.Process(m_camera, root, nullptr);
                EXPECT_EQ(missed, !root->reached) << "radius " << radius << " axis " << axis.x << "," << axis.y << ","
                                                  << axis.z << " steps " << steps;
                (missed ? misses : reaches)++;
            }
    // Both answers came up at every side.
    EXPECT_GE(misses, 18u);
    EXPECT_GE(reaches, 18u);
}

TEST_F(CullProcessTest, TheRaisedPlaneCullsWhatLiesFarBelow)
{
    NiNodePtr root = new NiNode;
    CullShape("deep", NiPoint3(50, 0, -260), 20, root);
    CullShape("level", NiPoint3(50, 0, 0), 20, root);
    root->Update(0.0f);
    m_camera->SetViewFrustum(NiFrustum(-10, 10, 10, -10, 1, 1000)); // wide enough to see both
    m_camera->Update(0.0f);

    struct
    {
        bool raised;
        std::vector<std::string> visible;
    } cases[] = {{false, {"deep", "level"}}, {true, {"level"}}};
    for (const auto& c : cases)
    {
        CHorizonCullingProcess::SetRaisedPlane(c.raised, -200.0f);
        NiVisibleArray visible;
        CHorizonCullingProcess process(&visible);
        process.Process(m_camera, root, nullptr);
        EXPECT_EQ(CullNames(visible), c.visible) << c.raised;
    }
    {
        CRaisedPlaneScope scope(-200.0f);
        EXPECT_TRUE(CHorizonCullingProcess::IsPlaneRaised());
    }
    EXPECT_FALSE(CHorizonCullingProcess::IsPlaneRaised());
}

TEST_F(CullProcessTest, NoCullingReportsObjectsBehindTheCamera)
{
    NiNodePtr root = new NiNode;
    CullShape("behind", NiPoint3(-50, 0, 0), 1, root);
    CullShape("ahead", NiPoint3(50, 0, 0), 1, root);
    NiTriShape* hidden = CullShape("hidden", NiPoint3(50, 0, 0), 1, root);
    hidden->SetAppCulled(true);
    root->Update(0.0f);
    NiVisibleArray visible;
    CNoCullProcess process(&visible);
    process.Process(m_camera, root, nullptr);
    EXPECT_EQ(CullNames(visible), (std::vector<std::string>{"behind", "ahead"}));

    NiVisibleArray framed;
    CPortalCullProcess portal(&framed);
    portal.Process(m_camera, root, nullptr);
    EXPECT_EQ(CullNames(framed), (std::vector<std::string>{"ahead"}));
}
