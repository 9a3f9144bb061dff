// The game camera over scripted rays: the orbit through its rig, smoothing of distance and yaw,
// the main ray's clearance against the probes, the water band and the shake.
#include "client/scene/SceneTestSupport.h"

#include "client/render/Renderer.h"
#include "client/tables/WaveControllerInfo.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameCamera.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Rays answered by a function of origin, direction and terrain flag.
class CScriptedRays : public CCollisionRayTester
{
public:
    std::function<bool(const NiPoint3& origin, const NiPoint3& direction, bool terrain, float& distance)> ray;
    bool RayTest(const NiPoint3& origin, const NiPoint3& direction, float& distance, bool terrain) override
    {
        return ray && ray(origin, direction, terrain, distance);
    }
    bool RayTestTerrain(const NiPoint3&, const NiPoint3&, float&) override { return false; }
};

class GameCameraTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_savedMin = g_minCameraDistance;
        m_savedMax = g_maxCameraDistance;
        g_minCameraDistance = 0.1f;
        g_maxCameraDistance = 168.1f;
        m_camera = std::make_unique<CGameCamera>();
        m_camera->Init();
        // Near 1, a right angle of view on a square screen: the near corner lies sqrt(3) away.
        m_camera->SetNearFar(1.0f, 1000.0f);
        m_camera->SetFOV(1.5707963f);
        m_camera->SetScreenSize(100.0f, 100.0f);
        m_camera->SetTarget(NiPoint3(0, 0, 10));
        m_camera->SetYaw(0.0f);
        m_camera->SetPitch(0.0f);
        Place(10.0f);
    }
    void TearDown() override
    {
        m_camera.reset();
        g_minCameraDistance = m_savedMin;
        g_maxCameraDistance = m_savedMax;
        SceneTest::TearDown();
    }
    void Place(float distance)
    {
        m_camera->SetDistance(distance);
        m_camera->SetDesiredDistance(distance);
    }
    static void ExpectNear(const NiPoint3& a, const NiPoint3& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    std::unique_ptr<CGameCamera> m_camera;
    CScriptedRays m_rays;
    float m_savedMin = 0.0f;
    float m_savedMax = 0.0f;
};

const float kCorner = std::sqrt(3.0f);

TEST_F(GameCameraTest, TheRigPlacesTheEyeOnTheOrbit)
{
    struct Row
    {
        float yaw, pitch, distance;
    };
    const Row rows[] = {{0.0f, 0.0f, 10.0f}, {0.5f, 0.2617994f, 20.0f}, {-2.0f, -0.4f, 5.0f}, {3.0f, 1.2f, 40.0f}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.yaw);
        const NiPoint3 target(3, -4, 12);
        m_camera->SetTarget(target);
        m_camera->SetYaw(r.yaw);
        m_camera->SetPitch(r.pitch);
        Place(r.distance);
        m_camera->Update(0.0f, &m_rays, false);
        const NiPoint3 v(std::sin(r.yaw) * std::cos(r.pitch), -std::cos(r.yaw) * std::cos(r.pitch), std::sin(r.pitch));
        ExpectNear(m_camera->GetPosition(), target + v * r.distance);
        ExpectNear(m_camera->GetEngineCamera()->GetWorldTranslate(), target + v * r.distance);
        ExpectNear(m_camera->GetDirection(), -v);
        // The camera's local transform keeps the placement through the next pass of the root.
        m_camera->GetRoot()->Update(0.0f, false);
        ExpectNear(m_camera->GetEngineCamera()->GetWorldTranslate(), target + v * r.distance, 1e-3f);
        // The probes: below, up, down, right and left of the target by the near-corner distance.
        const NiMatrix3& world = m_camera->GetEngineCamera()->GetWorldRotate();
        ExpectNear(m_camera->GetProbeOffset(0), NiPoint3(0, 0, -kCorner));
        ExpectNear(m_camera->GetProbeOffset(1), world.GetCol(1) * kCorner);
        ExpectNear(m_camera->GetProbeOffset(2), world.GetCol(1) * -kCorner);
        ExpectNear(m_camera->GetProbeOffset(3), world.GetCol(2) * kCorner);
        ExpectNear(m_camera->GetProbeOffset(4), world.GetCol(2) * -kCorner);
    }
    // Horizon culling stops while the camera looks steeply down, and comes back once it is level.
    const bool saved[3] = {CRenderer::ms_horizonCulling, CRenderer::ms_horizonAngle, CRenderer::ms_outdoors};
    CRenderer::ms_horizonCulling = CRenderer::ms_outdoors = true;
    EXPECT_FALSE(CRenderer::IsHorizonCullingActive()); // the last row looks steeply down
    m_camera->SetPitch(0.3f);
    m_camera->Update(0.0f, &m_rays, false);
    EXPECT_TRUE(CRenderer::IsHorizonCullingActive());
    CRenderer::ms_horizonCulling = saved[0];
    CRenderer::ms_horizonAngle = saved[1];
    CRenderer::ms_outdoors = saved[2];
}

TEST_F(GameCameraTest, DistanceAndYawSmoothing)
{
    m_camera->SetDesiredDistance(16.0f);
    const float expected[] = {12.0f, 14.0f, 16.0f, 16.0f};
    for (float e : expected)
    {
        m_camera->Update(1.0f / 60.0f, &m_rays, false);
        EXPECT_FLOAT_EQ(m_camera->GetDistance(), e);
    }
    // A quarter turn at 1 rad/s at first; never slower than 0.39 rad/s.
    m_camera->SetDesiredYaw(1.5707963f);
    m_camera->Update(0.1f, &m_rays, false);
    EXPECT_NEAR(m_camera->GetYaw(), 0.1f, 1e-5f);
    m_camera->SetYaw(1.5f);
    m_camera->SetDesiredYaw(1.5707963f);
    m_camera->Update(0.1f, &m_rays, false);
    EXPECT_NEAR(m_camera->GetYaw(), 1.5f + 0.039f, 1e-5f);
    m_camera->Update(0.1f, &m_rays, false);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), 1.5707963f);
    // The target distance is clamped for the update only.
    m_camera->SetDesiredDistance(100.0f);
    g_maxCameraDistance = 20.0f;
    m_camera->Update(1.0f, &m_rays, false);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 20.0f);
    EXPECT_FLOAT_EQ(m_camera->GetDesiredDistance(), 100.0f);
}

TEST_F(GameCameraTest, ClearanceAgainstTheMainRayAndTheProbes)
{
    // The camera at yaw 0, pitch 0 looks along +y from 30 behind the target at (0, 0, 10).
    struct Row
    {
        const char* what;
        float wall;   // NAN: none; a plane 'wall' behind the target, hit by every ray
        float low;    // NAN: none; hit only by rays from below the target (the lower probes)
        float ground; // NAN: none; terrain, hit only by rays that test the terrain
        float expected;
    };
    const Row rows[] = {
        {"nothing in the way", NAN, NAN, NAN, 30.0f},
        {"a wall 20 behind keeps 1.1 corners in front", 20.0f, NAN, NAN, 20.0f - 1.1f * kCorner},
        {"a wall beyond the eye", 50.0f, NAN, NAN, 30.0f},
        {"a low obstacle nearer: the probe's hit as it is", 20.0f, 12.0f, NAN, 12.0f},
        {"terrain only through the probes", NAN, NAN, 8.0f, 8.0f},
        {"the probe hit beyond the cleared distance counts not", 20.0f, 19.5f, NAN, 20.0f - 1.1f * kCorner},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        Place(30.0f);
        m_rays.ray = [&r](const NiPoint3& o, const NiPoint3&, bool terrain, float& d) {
            float best = INFINITY;
            if (!std::isnan(r.wall))
                best = std::min(best, r.wall);
            if (!std::isnan(r.low) && o.z < 9.99f)
                best = std::min(best, r.low);
            if (!std::isnan(r.ground) && terrain)
                best = std::min(best, r.ground);
            if (std::isinf(best))
                return false;
            d = best;
            return true;
        };
        m_camera->Update(0.0f, &m_rays, false);
        EXPECT_NEAR(m_camera->GetDistance(), r.expected, 1e-4f);
        ExpectNear(m_camera->GetPosition(), NiPoint3(0, -r.expected, 10));
    }
    // Without a tester the update is refused.
    Place(30.0f);
    TakeReports();
    m_camera->Update(0.1f, nullptr, false);
    EXPECT_EQ(TakeReports().size(), 1u);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 30.0f);
}

TEST_F(GameCameraTest, TheWaterBand)
{
    struct Row
    {
        const char* what;
        float pitch;
        float wall;   // NAN: none
        float offset; // the surface over the last eye position
        float distance;
        NiPoint3 eye;
        NiPoint3 target;
    };
    const float c = kCorner;
    // Pitch -0.3: the eye sits below the target, the line of sight goes down through the band.
    const float sp = std::sin(0.3f), cp = std::cos(0.3f);
    const NiPoint3 low(0, -10 * cp, 10 - 10 * sp);
    const float plane = low.z + 0.5f + c;
    const float t = (plane - 10.0f) / (-10 * sp);
    const float lifted = 10.0f - 0.5f + c;
    const float pushed = 9.5f - (c + 0.5f);
    const Row rows[] = {
        {"the surface one corner or more away", 0.0f, NAN, 5.0f, 10.0f, NiPoint3(0, -10, 10), NiPoint3(0, 0, 10)},
        {"a crossing before the eye pulls it in", -0.3f, NAN, 0.5f, 10 * t,
         NiPoint3(0, 0, 10) + (low - NiPoint3(0, 0, 10)) * t, NiPoint3(0, 0, 10)},
        {"collided: the eye and the target rise", 0.0f, 8.0f, -0.5f, 8.0f - 1.1f * c,
         NiPoint3(0, -(8.0f - 1.1f * c), lifted), NiPoint3(0, 0, 10 + lifted - 10)},
        {"above the surface: pushed below the band", 0.0f, NAN, -0.5f,
         std::sqrt(100.0f + (10 - pushed) * (10 - pushed)), NiPoint3(0, -10, pushed), NiPoint3(0, 0, 10)},
        {"below the surface: pushed above the band", 0.0f, NAN, 0.5f, std::sqrt(100.0f + (c + 1.0f) * (c + 1.0f)),
         NiPoint3(0, -10, 10.5f + c + 0.5f), NiPoint3(0, 0, 10)},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        m_camera->SetTarget(NiPoint3(0, 0, 10));
        m_camera->SetYaw(0.0f);
        m_camera->SetPitch(r.pitch);
        Place(10.0f);
        m_rays.ray = nullptr;
        m_camera->Update(0.0f, &m_rays, false); // the previous position
        const float wall = r.wall;
        m_rays.ray = [wall](const NiPoint3&, const NiPoint3&, bool, float& d) {
            d = wall;
            return !std::isnan(wall);
        };
        m_camera->SetWaterOffset(r.offset);
        m_camera->Update(0.0f, &m_rays, false);
        EXPECT_TRUE(std::isinf(m_camera->GetWaterOffset()));
        EXPECT_NEAR(m_camera->GetDistance(), r.distance, 1e-3f);
        ExpectNear(m_camera->GetPosition(), r.eye, 1e-3f);
        ExpectNear(m_camera->GetRoot()->GetWorldTranslate(), r.target, 1e-3f);
    }
    // Pushed out of the band, the camera looks at the target from the new eye.
    EXPECT_NEAR(m_camera->GetPitch(), std::asin((10.5f + c + 0.5f - 10.0f) / std::sqrt(100.0f + (c + 1) * (c + 1))),
                1e-4f);
    EXPECT_NEAR(m_camera->GetYaw(), 0.0f, 1e-5f);
}

TEST_F(GameCameraTest, OnlyAMoveShakeMovesTheView)
{
    const std::vector<SWaveMotion> saved = CWaveControllerInfo::ms_motions;
    SWaveMotion rot;
    rot.type = 0;
    rot.dir = CWaveController::AXIS_UP;
    rot.iCount = 1;
    rot.fRange = 2.0f;
    rot.fLength = 1.0f;
    SWaveMotion move = rot;
    move.type = 1;
    CWaveControllerInfo::ms_motions = {SWaveMotion(), rot, move};
    for (int32_t motion : {1, 2})
    {
        SCOPED_TRACE(motion);
        CGameCamera camera;
        camera.Init();
        camera.SetWaveMotionActive(true);
        camera.SetTarget(NiPoint3(0, 0, 10));
        camera.SetDistance(10.0f);
        camera.SetDesiredDistance(10.0f);
        camera.StartWave(0.0f, motion);
        camera.Update(0.25f, &m_rays, true);
        const NiPoint3 offset = camera.GetWaveController()->GetOffset();
        const NiPoint3 expectedTarget = motion == 2 ? NiPoint3(0, 0, 10) + offset : NiPoint3(0, 0, 10);
        ExpectNear(camera.GetRoot()->GetWorldTranslate(), expectedTarget);
        if (motion == 2)
        {
            EXPECT_GT(offset.Length(), 0.0f);
        }
    }
    CWaveControllerInfo::ms_motions = saved;
}
} // namespace
