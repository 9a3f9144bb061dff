// Frustums narrowed to portals seen by the camera, and the camera's ray-plane test.
#include "client/render/PortalClip.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A culling process with a camera and no scene.
class PortalClipProcess : public NiCullingProcess
{
public:
    // No visible set is passed to the base class. The camera is set directly and is not owned, so
    // the fixture's camera must outlive the process.
    PortalClipProcess(const NiCamera* camera, const NiFrustum& frustum) : NiCullingProcess(nullptr)
    {
        m_pkCamera = camera;
        SetFrustum(frustum);
    }
};

class PortalClip : public testing::Test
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
        // At the origin looking along +x: up is +y, right is +z.
        m_camera = new NiCamera;
        // Computes the world transform from the local one, which has to be done before the
        // camera's position and axes are used.
        m_camera->Update(0.0f);
    }
    void TearDown() override
    {
        // Released while the engine is still running.
        m_camera = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    NiCameraPtr m_camera;
};

// A portal at depth d spanning up y0..y1 and right z0..z1, facing the camera (its front side
// towards -x).
std::vector<NiPoint3> PortalClipQuad(float d, float y0, float y1, float z0, float z1)
{
    // The order of the corners decides the front side. For d = 2 and sides -1 to 1, the first edge
    // (0,0,2) crossed with the second (0,2,0) gives (-4,0,0), which points to the camera. The
    // reverse order would make it a portal seen from behind.
    return {NiPoint3(d, y0, z0), NiPoint3(d, y0, z1), NiPoint3(d, y1, z1), NiPoint3(d, y1, z0)};
}
} // namespace

TEST_F(PortalClip, FrustumsNarrowToThePortal)
{
    // Left, right, top and bottom are measured at depth 1, so a point at depth d projects to z/d
    // and y/d.
    const NiFrustum symmetric(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
    // For "right half, lower part" at depth 4, z runs from 0 to 2 and gives 0 to 0.5, while y runs
    // from -4 to 1 and gives -1 to 0.25. "Wholly to the right" starts at 3/1, beyond the right
    // side 1. Rejected polygons leave the frustum at its old sides. In the degenerate row the
    // first three points lie on one line and have no normal, so the facing must come from later
    // points.
    struct
    {
        const char* what;
        std::vector<NiPoint3> polygon;
        bool visible;
        float left, right, top, bottom;
    } cases[] = {
        {"the middle quarter", PortalClipQuad(2, -1, 1, -1, 1), true, -0.5f, 0.5f, 0.5f, -0.5f},
        {"seen from behind",
         {NiPoint3(2, -1, -1), NiPoint3(2, 1, -1), NiPoint3(2, 1, 1), NiPoint3(2, -1, 1)},
         false,
         -1,
         1,
         1,
         -1},
        {"wholly to the right", PortalClipQuad(1, -0.5f, 0.5f, 3, 4), false, -1, 1, 1, -1},
        {"right half, lower part", PortalClipQuad(4, -4, 1, 0, 2), true, 0.0f, 0.5f, 0.25f, -1.0f},
        // Two vertices behind the camera: the edges are cut at depth 1e-7, far outside.
        {"crossing the camera plane",
         {NiPoint3(1, -1, -1), NiPoint3(1, -1, 1), NiPoint3(-1, 3, 1), NiPoint3(-1, 3, -1)},
         true,
         -1.0f,
         1.0f,
         1.0f,
         -1.0f},
        {"degenerate first triangle",
         {NiPoint3(2, -1, -1), NiPoint3(2, -1, 0), NiPoint3(2, -1, 1), NiPoint3(2, 1, 1), NiPoint3(2, 1, -1)},
         true,
         -0.5f,
         0.5f,
         0.5f,
         -0.5f},
        {"two vertices", {NiPoint3(2, 0, 0), NiPoint3(2, 1, 1)}, false, -1, 1, 1, -1},
    };
    for (const auto& c : cases)
    {
        // Clipping narrows the process's frustum in place, so each case starts with a new one.
        PortalClipProcess process(m_camera, symmetric);
        EXPECT_EQ(ClipFrustumToPolygon(c.polygon.data(), static_cast<unsigned int>(c.polygon.size()), &process),
                  c.visible)
            << c.what;
        const NiFrustum& f = process.GetFrustum();
        EXPECT_FLOAT_EQ(f.m_fLeft, c.left) << c.what;
        EXPECT_FLOAT_EQ(f.m_fRight, c.right) << c.what;
        EXPECT_FLOAT_EQ(f.m_fTop, c.top) << c.what;
        EXPECT_FLOAT_EQ(f.m_fBottom, c.bottom) << c.what;
        // Only the four sides are narrowed; the near distance stays.
        EXPECT_FLOAT_EQ(f.m_fNear, 1.0f) << c.what;
        EXPECT_EQ(process.GetActivePlanes(), static_cast<unsigned int>(NiCullingProcess::ALL_PLANES_SET)) << c.what;
    }
}

TEST_F(PortalClip, OrthographicFrustumsUseCameraUnits)
{
    // In an orthographic frustum the sides are not divided by depth: the quad at depth 5 with z
    // from -3 to 1 gives left -3, not -0.6.
    PortalClipProcess process(m_camera, NiFrustum(-10.0f, 10.0f, 10.0f, -10.0f, 1.0f, 100.0f, true));
    const std::vector<NiPoint3> quad = PortalClipQuad(5, 2, 4, -3, 1);
    EXPECT_TRUE(ClipFrustumToPolygon(quad.data(), 4, &process));
    EXPECT_FLOAT_EQ(process.GetFrustum().m_fLeft, -3.0f);
    EXPECT_FLOAT_EQ(process.GetFrustum().m_fRight, 1.0f);
    EXPECT_FLOAT_EQ(process.GetFrustum().m_fBottom, 2.0f);
    EXPECT_FLOAT_EQ(process.GetFrustum().m_fTop, 4.0f);
    EXPECT_TRUE(process.GetFrustum().m_bOrtho);
}

// Works on plain vectors, so it needs neither the fixture nor a started engine.
TEST(PortalClipRay, MeetsPlanesButNotParallelOnes)
{
    const D3DXPLANE ground(0, 0, 1, 0); // z = 0
    // Starts at values that differ from the expected result, so the checks prove that the point
    // was written.
    D3DXVECTOR3 point(9, 9, 9);
    // From height 10 straight down, the ray meets z = 0 after 10 units, at (1, 2, 0), well within
    // the length of 100000.
    EXPECT_TRUE(IntersectRayPlane(ground, D3DXVECTOR3(1, 2, 10), D3DXVECTOR3(0, 0, -1), point, 100000.0f));
    EXPECT_FLOAT_EQ(point.x, 1.0f);
    EXPECT_FLOAT_EQ(point.y, 2.0f);
    // x and y do not change along this ray, while z is the computed coordinate and gets a
    // tolerance for float rounding.
    EXPECT_NEAR(point.z, 0.0f, 1e-3f);
    // The direction (1,0,0) is perpendicular to the normal (0,0,1), so the ray stays at height 10
    // and never meets the plane.
    EXPECT_FALSE(IntersectRayPlane(ground, D3DXVECTOR3(1, 2, 10), D3DXVECTOR3(1, 0, 0), point, 100000.0f));
}
