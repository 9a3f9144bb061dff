// Cameras: the world-to-clip matrix through ProjectToPort, picking rays and
// aiming, for a table of camera set-ups in the engine's axis convention
// (column 0 of the rotation looks, column 1 is up, column 2 is right).
#include "engine/main/NiCamera.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// The three axes go in as columns and are not checked, so a caller has to pass unit vectors at
// right angles with right = dir x up. Otherwise the expected port positions and rays no longer
// follow from the table.
NiMatrix3 Axes(const NiPoint3& kDir, const NiPoint3& kUp, const NiPoint3& kRight)
{
    NiMatrix3 k;
    k.SetCol(0, kDir);
    k.SetCol(1, kUp);
    k.SetCol(2, kRight);
    return k;
}

void ExpectNear(const NiPoint3& a, const NiPoint3& b, const char* pcWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pcWhat;
}
} // namespace

TEST(NiCamera, ProjectionAndPickRaysForCameraSetUps)
{
    // One row sets up a camera, projects one world point and shoots one pick ray. Port positions
    // are viewport fractions, while the pick pair is measured along the right and up axes in
    // frustum units: with the default camera, pick (0.5, 0.5) gives dir + 0.5 * right + 0.5 * up,
    // unitized by 1 / sqrt(1.5).
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kLocation;
        NiMatrix3 m_kRotate;
        NiFrustum m_kFrustum;
        NiRect<float> m_kPort;
        NiPoint3 m_kWorldPoint;
        // False does not mean that the port position is left unset. The point at (25, 5, 0) lies
        // 20 to the right at depth 10, so its slope is 2 and the port x is (2 + 1) / 2 = 1.5. A
        // point behind a perspective camera gives FLT_MAX for both values instead.
        bool m_bInside;
        float m_fPortX, m_fPortY;
        float m_fPickX, m_fPickY;
        // With a perspective frustum the pick pair bends the direction and the origin stays at the
        // eye. With an orthographic one it shifts the origin and the direction stays: pick (2, -1)
        // starts at (0, -1, 2).
        NiPoint3 m_kRayOrigin, m_kRayDir;
    };
    const NiMatrix3 kIdentity = Axes(NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1));
    // Looking down -z with +y up; right = dir x up = (0,0,-1) x (0,1,0) = (1,0,0).
    const NiMatrix3 kDown = Axes(NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0));
    const float fInvSqrt2 = 1.0f / std::sqrt(2.0f);
    const Case akCases[] = {
        {"default camera, point ahead", NiPoint3(0, 0, 0), kIdentity, NiFrustum(), NiRect<float>(0, 1, 1, 0),
         NiPoint3(2, 0, 0), true, 0.5f, 0.5f, 0, 0, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)},
        {"default camera, point right and up on the edge", NiPoint3(0, 0, 0), kIdentity, NiFrustum(),
         NiRect<float>(0, 1, 1, 0), NiPoint3(2, 1, 1), true, 1.0f, 1.0f, 0.5f, 0.5f, NiPoint3(0, 0, 0),
         NiPoint3(1, 0.5f, 0.5f) * (1.0f / std::sqrt(1.5f))},
        {"default camera, point behind", NiPoint3(0, 0, 0), kIdentity, NiFrustum(), NiRect<float>(0, 1, 1, 0),
         NiPoint3(-2, 0, 0), false, FLT_MAX, FLT_MAX, 1, 0, NiPoint3(0, 0, 0), NiPoint3(fInvSqrt2, 0, fInvSqrt2)},
        {"moved camera looking down, sub-viewport", NiPoint3(5, 5, 10), kDown, NiFrustum(-1, 1, 1, -1, 1, 100),
         NiRect<float>(0.5f, 1, 1, 0.5f), NiPoint3(5, 5, 0), true, 0.75f, 0.75f, 0, -1, NiPoint3(5, 5, 10),
         NiPoint3(0, -fInvSqrt2, -fInvSqrt2)},
        {"moved camera looking down, point off to the right", NiPoint3(5, 5, 10), kDown,
         NiFrustum(-1, 1, 1, -1, 1, 100), NiRect<float>(0, 1, 1, 0), NiPoint3(25, 5, 0), false, 1.5f, 0.5f, 1, 0,
         NiPoint3(5, 5, 10), NiPoint3(fInvSqrt2, 0, -fInvSqrt2)},
        {"off-centre perspective frustum", NiPoint3(0, 0, 0), kIdentity, NiFrustum(0, 1, 1, 0, 1, 10),
         NiRect<float>(0, 1, 1, 0), NiPoint3(4, 2, 1), true, 0.25f, 0.5f, 0, 0, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)},
        {"orthographic, right edge", NiPoint3(0, 0, 0), kIdentity, NiFrustum(-1, 3, 1, -1, 1, 10, true),
         NiRect<float>(0, 1, 1, 0), NiPoint3(5, 0, 3), true, 1.0f, 0.5f, 2, -1, NiPoint3(0, -1, 2), NiPoint3(1, 0, 0)},
        {"orthographic, behind the eye still projects", NiPoint3(0, 0, 0), kIdentity,
         NiFrustum(-1, 1, 1, -1, 1, 10, true), NiRect<float>(0, 1, 1, 0), NiPoint3(-5, 0, 0), true, 0.5f, 0.5f, 0, 0,
         NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)},
    };
    for (const Case& k : akCases)
    {
        NiCameraPtr spCamera = new NiCamera;
        spCamera->SetTranslate(k.m_kLocation);
        spCamera->SetRotate(k.m_kRotate);
        // The depth check below takes near and far from the table, so the camera has to hold
        // exactly these values. SetViewFrustum may raise the near plane, as NearPlaneRule shows.
        spCamera->SetFrustumDirect(k.m_kFrustum);
        spCamera->SetViewport(k.m_kPort);
        // The local translate and rotate reach the world transform here, and both the projection
        // and the pick ray work from that transform.
        spCamera->Update(0.0f);

        float fX = 0, fY = 0;
        EXPECT_EQ(spCamera->ProjectToPort(k.m_kWorldPoint, fX, fY), k.m_bInside) << k.m_pcName;
        EXPECT_NEAR(fX, k.m_fPortX, 1e-5f) << k.m_pcName;
        EXPECT_NEAR(fY, k.m_fPortY, 1e-5f) << k.m_pcName;

        NiPoint3 kOrigin, kDir;
        spCamera->MakePickRay(k.m_fPickX, k.m_fPickY, kOrigin, kDir);
        ExpectNear(kOrigin, k.m_kRayOrigin, k.m_pcName);
        ExpectNear(kDir, k.m_kRayDir, k.m_pcName);

        // The depth row maps near to 0 and far to 1.
        const float* pf = spCamera->GetWorldToClipMatrix();
        NiPoint3 kD = spCamera->GetWorldDirection();
        for (float fDepth : {k.m_kFrustum.m_fNear, k.m_kFrustum.m_fFar})
        {
            // The sample points lie on the view axis at the exact near and far depths. For an
            // off-centre frustum this still works, because depth depends only on the distance
            // along the view direction.
            NiPoint3 kP = k.m_kLocation + kD * fDepth;
            float fZ = pf[8] * kP.x + pf[9] * kP.y + pf[10] * kP.z + pf[11];
            float fW = pf[12] * kP.x + pf[13] * kP.y + pf[14] * kP.z + pf[15];
            // The exact float comparison is fine here, since fDepth is a copy of one of the two
            // members.
            EXPECT_NEAR(fZ / fW, fDepth == k.m_kFrustum.m_fNear ? 0.0f : 1.0f, 1e-5f) << k.m_pcName;
        }
    }
}

TEST(NiCamera, NearPlaneRule)
{
    NiCameraPtr spCamera = new NiCamera;
    // Both expected near planes equal far / 10000: 1000 gives 0.1 and 50000 gives 5. The far plane
    // is kept and the near plane moves out, which bounds the ratio between them.
    spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 0.01f, 1000));
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, 0.1f);
    spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 50000));
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, 5.0f);
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fFar, 50000.0f);
}

TEST(NiCamera, FaceWorldPoint)
{
    NiNodePtr spParent = new NiNode;
    // A quarter turn about z, taking x to y and y to -x. The camera's local (1, 2, 3) therefore
    // lands at world (-2, 1, 3), and aiming has to take the parent's rotation out before it stores
    // a local one.
    NiMatrix3 kTurn = Axes(NiPoint3(0, 1, 0), NiPoint3(-1, 0, 0), NiPoint3(0, 0, 1));
    spParent->SetRotate(kTurn);
    NiCameraPtr spCamera = new NiCamera;
    spParent->AttachChild(spCamera);
    spCamera->SetTranslate(NiPoint3(1, 2, 3));
    spParent->Update(0.0f);
    NiPoint3 kLocation = spCamera->GetWorldLocation();

    NiPoint3 kTarget = kLocation + NiPoint3(0, 0, -10);
    ASSERT_TRUE(spCamera->FaceWorldPoint(kTarget, NiPoint3(0, 1, 0)));
    // No Update stands between aiming and these reads, so FaceWorldPoint has to refresh the world
    // data and the clip matrix itself.
    ExpectNear(spCamera->GetWorldDirection(), NiPoint3(0, 0, -1), "direction");
    ExpectNear(spCamera->GetWorldUpVector(), NiPoint3(0, 1, 0), "up");
    ExpectNear(spCamera->GetWorldRightVector(), NiPoint3(1, 0, 0), "right");
    float fX, fY;
    EXPECT_TRUE(spCamera->ProjectToPort(kTarget, fX, fY));
    EXPECT_NEAR(fX, 0.5f, 1e-5f);

    // Two targets give no usable axes: the camera's own location has no direction, and a point
    // straight along the up vector makes dir x up zero. Both calls must fail without touching the
    // rotation.
    NiMatrix3 kBefore = spCamera->GetRotate();
    EXPECT_FALSE(spCamera->FaceWorldPoint(kLocation, NiPoint3(0, 1, 0)));
    EXPECT_FALSE(spCamera->FaceWorldPoint(kLocation + NiPoint3(0, 5, 0), NiPoint3(0, 1, 0)));
    EXPECT_EQ(spCamera->GetRotate(), kBefore);
}
