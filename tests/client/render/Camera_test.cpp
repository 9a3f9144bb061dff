// The orbit camera: clamps and wraps, smoothing steps, the orbit placement of the engine
// camera, screen conversions, drags and the grass clip depth.
#include "client/render/Camera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks the orbit camera by setting its state, running one step, update or drag, and comparing
// the result with values worked out by hand. The fixture starts the engine if it is not yet
// running, and shuts it down just in that case, so an engine started elsewhere stays up. It also
// fixes the global distance limits at 3.5 and 2400, which the clamp and zoom checks rely on, and
// puts the earlier values back afterwards. Angles are in radians.
class OrbitCamera : public testing::Test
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
        m_savedMax = g_maxCameraDistance;
        m_savedMin = g_minCameraDistance;
        g_maxCameraDistance = 2400.0f;
        g_minCameraDistance = 3.5f;
    }
    void TearDown() override
    {
        g_maxCameraDistance = m_savedMax;
        g_minCameraDistance = m_savedMin;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    float m_savedMax = 0.0f;
    float m_savedMin = 0.0f;
};
} // namespace

TEST_F(OrbitCamera, PitchYawAndDistanceLimits)
{
    CCamera camera;
    struct
    {
        // The pitch stops at 89 degrees either way, 1.553343 rad, short of looking straight up or
        // down.
        float in, pitch;
    } pitches[] = {{2.0f, 1.553343f}, {-2.0f, -1.553343f}, {0.5f, 0.5f}};
    for (const auto& p : pitches)
    {
        camera.SetPitch(p.in);
        EXPECT_NEAR(camera.GetPitch(), p.pitch, 1e-6f) << p.in;
    }
    camera.SetYaw(-0.5f);
    EXPECT_NEAR(camera.GetYaw(), 2.0f * 3.14159265f - 0.5f, 1e-5f);
    // SetYaw moves the desired yaw along with it, so a test that wants a gap must call
    // SetDesiredYaw afterwards.
    EXPECT_EQ(camera.GetDesiredYaw(), camera.GetYaw());
    camera.SetYaw(0.1f);
    // From 0.1 to 6.2 the gap is 6.1, more than half a turn. The current yaw becomes 6.383185,
    // which leaves 0.183185 to turn the other way.
    camera.SetDesiredYaw(6.2f);
    EXPECT_NEAR(camera.GetYaw(), 0.1f + 2.0f * 3.14159265f, 1e-5f) << "moved a turn to turn the short way";
    EXPECT_NEAR(camera.GetYaw() - camera.GetDesiredYaw(), 0.183185f, 1e-4f);

    struct
    {
        float in, stored;
    } distances[] = {{1.0f, 3.5f}, {5000.0f, 2400.0f}, {100.0f, 100.0f}};
    for (const auto& d : distances)
    {
        camera.SetDistance(d.in);
        EXPECT_EQ(camera.GetDistance(), d.stored) << d.in;
        camera.SetDesiredDistance(d.in);
        EXPECT_EQ(camera.GetDesiredDistance(), d.stored) << d.in;
    }
}

TEST_F(OrbitCamera, SmoothingSteps)
{
    struct
    {
        // Both moving rows go 12 units in 0.1 s, that is 120 a second. The gap of 10 in the first
        // row is smaller than that step, so the distance lands on 90 and does not overshoot to 88.
        float from, to, dt, after;
    } distances[] = {{100, 90, 0.1f, 90}, {100, 50, 0.1f, 88}, {50, 100, 0.1f, 62}, {70, 70, 1.0f, 70}};
    for (const auto& d : distances)
    {
        CCamera camera;
        camera.SetDistance(d.from);
        camera.SetDesiredDistance(d.to);
        camera.StepDistance(d.dt);
        EXPECT_FLOAT_EQ(camera.GetDistance(), d.after) << d.from << "->" << d.to;
    }
    struct
    {
        float from, to, dt, after;
    } yaws[] = {
        {1.0f, 1.1f, 1.0f, 1.1f},       // step 0.39 is not smaller than 0.1: snap
        {1.0f, 1.1f, 0.1f, 1.039f},     // 0.39 rad/s for a small gap
        {0.0f, 3.0f, 0.1f, 0.1909859f}, // rate 2 x 3 / pi for a large one
        {3.0f, 0.0f, 0.1f, 3.0f - 0.1909859f},
    };
    for (const auto& y : yaws)
    {
        CCamera camera;
        camera.SetYaw(y.from);
        camera.SetDesiredYaw(y.to);
        camera.StepYaw(y.dt);
        EXPECT_NEAR(camera.GetYaw(), y.after, 1e-5f) << y.from << "->" << y.to;
    }
}

TEST_F(OrbitCamera, TheOrbitPlacesTheEngineCamera)
{
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(800.0f, 600.0f);
    camera.SetTarget(NiPoint3(10, 20, 0));
    camera.SetYaw(0.0f);
    camera.SetPitch(0.0f);
    camera.SetDistance(100.0f);
    // The setters above only store the orbit; this call turns it into a position: y = 20 - 100 =
    // -80 at yaw 0.
    camera.UpdateTransform();
    EXPECT_NEAR(camera.GetPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera.GetPosition().y, -80.0f, 1e-4f) << "on the -y side of the target";
    EXPECT_NEAR(camera.GetDirection().y, 1.0f, 1e-6f);
    NiPoint3 direction, right;
    camera.GetWorldDirection(direction);
    camera.GetWorldRightVector(right);
    EXPECT_NEAR(direction.y, 1.0f, 1e-5f);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);

    float x = 0, y = 0;
    EXPECT_TRUE(camera.WorldToScreen(NiPoint3(10, 20, 0), x, y));
    EXPECT_NEAR(x, 400.0f, 1e-3f);
    EXPECT_NEAR(y, 300.0f, 1e-3f);
    EXPECT_FALSE(camera.WorldToScreen(NiPoint3(10, -200, 0), x, y)) << "behind the camera";

    // The ray of the centre pixel points at the target; the view plane under it is the target.
    NiPoint3 origin, ray;
    // The same centre is 400, 300 in WorldToScreen and 399.5, 299.5 here: the two conversions
    // differ by half a pixel.
    camera.ScreenPointToRay(399.5f, 299.5f, origin, ray);
    EXPECT_NEAR(ray.y, 1.0f, 1e-4f);
    const NiPoint3 hit = camera.PickOnViewPlane(399.5f, 299.5f);
    EXPECT_NEAR(hit.x, 10.0f, 1e-2f);
    EXPECT_NEAR(hit.y, 20.0f, 1e-2f);

    camera.SetYaw(1.5707964f);
    camera.UpdateTransform();
    // A quarter turn moves the camera from 100 units on the -y side to 100 on the +x side: 10 +
    // 100 = 110.
    EXPECT_NEAR(camera.GetPosition().x, 110.0f, 1e-3f) << "yaw turns the camera towards +x";
}

TEST_F(OrbitCamera, FrustumAndClipDepth)
{
    CCamera camera;
    camera.Init();
    camera.SetFOV(1.5707964f);
    camera.SetScreenSize(800.0f, 400.0f);
    camera.SetNearFar(1.0f, 1000.0f);
    const NiFrustum& f = camera.GetNiCamera()->GetViewFrustum();
    // Half of the 90 degree field of view is 45 degrees, whose tangent is 1; the 800 x 400 screen
    // doubles that for the right edge.
    EXPECT_NEAR(f.m_fTop, 1.0f, 1e-5f);
    EXPECT_NEAR(f.m_fRight, 2.0f, 1e-5f);
    EXPECT_FALSE(f.m_bOrtho);
    // The corner of the near plane lies 1 forward, 1 up and 2 to the right: the root of 6, about
    // 2.449.
    EXPECT_NEAR(camera.GetNearCornerDistance(), std::sqrt(1.0f + 1.0f + 4.0f), 1e-5f);
    camera.SetDistance(10.0f);
    camera.SetOrthographic(true);
    camera.UpdateFrustum();
    // Half height is distance times the tangent of half the field of view, 10 x 1.
    EXPECT_NEAR(camera.GetNiCamera()->GetViewFrustum().m_fTop, 10.0f, 1e-4f) << "the window at the target's distance";
    EXPECT_TRUE(camera.GetNiCamera()->GetViewFrustum().m_bOrtho);

    camera.SetClipDepth(450.0f);
    // The perspective depth of a point 450 units ahead between near 1 and far 1000, negated: about
    // -0.998777. The orthographic mode set above does not alter it.
    const float expected = -(450.0f * 1000.0f / 999.0f - 1000.0f * 1.0f / 999.0f) / 450.0f;
    EXPECT_NEAR(camera.GetClipDepth(), expected, 1e-6f);
}

TEST_F(OrbitCamera, DragsRotatePanAndZoom)
{
    CCamera camera;
    camera.Init();
    camera.SetDistance(100.0f);
    camera.SetYaw(1.0f);
    camera.SetPitch(0.2f);
    camera.BeginDrag(100.0f, 100.0f, 1);
    camera.Drag(120.0f, 110.0f, 1);
    // A rotate drag turns 0.005 rad a pixel: 20 pixels right take 0.1 off the yaw, 10 down add
    // 0.05 to the pitch.
    EXPECT_NEAR(camera.GetYaw(), 0.9f, 1e-5f);
    EXPECT_NEAR(camera.GetPitch(), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.GetDesiredYaw(), 1.0f) << "a rotate drag leaves the desired yaw";

    camera.SetLastPointer(0.0f, 0.0f);
    camera.Drag(0.0f, 800.0f, 3);
    EXPECT_EQ(camera.GetDistance(), 2400.0f) << "dy 800 adds the maximum, then the clamp";
    camera.SetDistance(100.0f);
    // A drag is measured from the last pointer, so it is put back to 0 to make the next dy exactly
    // -16.
    camera.SetLastPointer(0.0f, 0.0f);
    camera.Drag(0.0f, -16.0f, 3);
    // Zooming scales with the maximum distance: 2400 / 800 is 3 units a pixel, so the distance
    // falls to 52.
    EXPECT_NEAR(camera.GetDistance(), 100.0f - 16.0f * 3.0f, 1e-4f);

    camera.RestoreSaved();
    // This is the yaw from before BeginDrag, not the 0.9 the rotate drag left.
    EXPECT_FLOAT_EQ(camera.GetYaw(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 100.0f);
    const float before = camera.GetYaw();
    camera.Drag(500.0f, 500.0f, 7);
    EXPECT_EQ(camera.GetYaw(), before) << "an unknown mode changes nothing";
}

TEST_F(OrbitCamera, FreeLookKeepsThePositionAndLooksAlongTheDirection)
{
    // 89 degrees again, the pitch limit that a straight-down look runs into.
    const float limit = 1.5707964f - 3.1415927f / 180.0f;
    const struct
    {
        const char* name;
        NiPoint3 direction;
        float yaw, pitch; // expected
    } cases[] = {
        {"along +y", NiPoint3(0, 1, 0), 0.0f, 0.0f},
        {"along +x", NiPoint3(1, 0, 0), 4.712389f, 0.0f},
        {"along -y and down", NiPoint3(0, -0.70710677f, -0.70710677f), 3.1415927f, 0.7853982f},
        {"straight down keeps the yaw", NiPoint3(0, 0, -1), 1.0f, limit},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCamera camera;
        camera.Init();
        // A yaw unlike the other rows' results, so the last row can show it kept: a vertical
        // direction has no heading to derive a yaw from.
        camera.SetYaw(1.0f);
        camera.SetDistance(50.0f);
        camera.SetPosition(NiPoint3(5, 6, 7));
        camera.SetDirection(c.direction.x, c.direction.y, c.direction.z);
        camera.UpdateFreeLook();
        EXPECT_NEAR(camera.GetYaw(), c.yaw, 1e-4f);
        EXPECT_NEAR(camera.GetPitch(), c.pitch, 1e-4f);
        // The target follows the direction as given, even straight down, where the pitch is
        // clamped.
        const NiPoint3 target = NiPoint3(5, 6, 7) + c.direction * 50.0f;
        EXPECT_NEAR(camera.GetTarget().x, target.x, 1e-3f);
        EXPECT_NEAR(camera.GetTarget().y, target.y, 1e-3f);
        EXPECT_NEAR(camera.GetTarget().z, target.z, 1e-3f);
        EXPECT_EQ(camera.GetPosition(), NiPoint3(5, 6, 7));
        EXPECT_EQ(camera.GetNiCamera()->GetWorldTranslate(), NiPoint3(5, 6, 7));
        // Straight down is left out: with the pitch held at 89 degrees the engine camera looks one
        // degree off the given direction, far more than the tolerance.
        if (c.direction.z > -0.9f)
        {
            NiPoint3 seen;
            camera.GetWorldDirection(seen);
            EXPECT_NEAR(seen.x, c.direction.x, 1e-4f);
            EXPECT_NEAR(seen.y, c.direction.y, 1e-4f);
            EXPECT_NEAR(seen.z, c.direction.z, 1e-4f);
        }
    }
}

TEST_F(OrbitCamera, FreeLookTurnsByPointerStepsAboutTheEye)
{
    CCamera camera;
    camera.Init();
    camera.SetDistance(100.0f);
    camera.SetPosition(NiPoint3(0, 0, 10));
    camera.SetDirection(0, 1, 0);
    // Derives yaw 0 and pitch 0 from the direction, the start from which the pointer steps below
    // turn.
    camera.UpdateFreeLook();
    // 300 pixels right turn the yaw back by one radian; 100 down raise the pitch by a half.
    camera.FreeLookBy(300.0f, 100.0f);
    // Yaw 0 less one radian wraps to 5.283185.
    const float yaw = 6.2831855f - 1.0f;
    EXPECT_NEAR(camera.GetYaw(), yaw, 1e-4f);
    EXPECT_NEAR(camera.GetPitch(), 0.5f, 1e-4f);
    EXPECT_EQ(camera.GetPosition(), NiPoint3(0, 0, 10));
    // The look direction is the orbit's, from the eye: heading yaw + pi, pitch downwards.
    const NiPoint3 direction(-std::sin(yaw) * std::cos(0.5f), std::cos(yaw) * std::cos(0.5f), -std::sin(0.5f));
    EXPECT_NEAR(camera.GetDirection().x, direction.x, 1e-4f);
    EXPECT_NEAR(camera.GetDirection().y, direction.y, 1e-4f);
    EXPECT_NEAR(camera.GetDirection().z, direction.z, 1e-4f);
    // Turning about the eye swings the target instead: 100 x sin 0.5 is 47.94, so it drops from 10
    // to about -37.94.
    EXPECT_NEAR(camera.GetTarget().z, 10.0f - 100.0f * std::sin(0.5f), 1e-3f);
    NiPoint3 seen;
    camera.GetWorldDirection(seen);
    EXPECT_NEAR(seen.z, direction.z, 1e-4f);
    // Turning back lands on the start.
    camera.FreeLookBy(-300.0f, -100.0f);
    // The yaw may come back as 0 or as nearly a full turn, so the direction is compared, which is
    // the same for both.
    EXPECT_NEAR(camera.GetDirection().y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.GetPitch(), 0.0f, 1e-4f);
}
