/*
 * Turns a frustum and a world transform into six world-space planes whose normals point into the
 * volume. Columns 0, 1 and 2 of the rotation serve as view direction, up and right; the camera
 * overload just forwards its own frustum and transform.
 */
#include "engine/main/NiFrustumPlanes.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiMath.h"

void NiFrustumPlanes::Set(const NiFrustum& kFrustum, const NiTransform& kWorld)
{
    const NiPoint3 kDir = kWorld.m_Rotate.GetCol(0);
    const NiPoint3 kUp = kWorld.m_Rotate.GetCol(1);
    const NiPoint3 kRight = kWorld.m_Rotate.GetCol(2);
    const NiPoint3& kLoc = kWorld.m_Translate;

    m_akCullingPlanes[NEAR_PLANE] = NiPlane(kDir, kLoc + kFrustum.m_fNear * kDir);
    m_akCullingPlanes[FAR_PLANE] = NiPlane(-kDir, kLoc + kFrustum.m_fFar * kDir);

    if (kFrustum.m_bOrtho)
    {
        // Orthographic sides are parallel to the view direction, so each is shifted from the
        // location by its own extent.
        m_akCullingPlanes[LEFT_PLANE] = NiPlane(kRight, kLoc + kFrustum.m_fLeft * kRight);
        m_akCullingPlanes[RIGHT_PLANE] = NiPlane(-kRight, kLoc + kFrustum.m_fRight * kRight);
        m_akCullingPlanes[TOP_PLANE] = NiPlane(-kUp, kLoc + kFrustum.m_fTop * kUp);
        m_akCullingPlanes[BOTTOM_PLANE] = NiPlane(kUp, kLoc + kFrustum.m_fBottom * kUp);
        return;
    }

    float fL = kFrustum.m_fLeft;
    float fR = kFrustum.m_fRight;
    float fT = kFrustum.m_fTop;
    float fB = kFrustum.m_fBottom;
    // Perspective sides all pass through the location. With fL = -0.5 the normal is (right + 0.5
    // dir) / sqrt(1.25): the edge direction dir - 0.5 right gives 0, and dir itself a positive
    // value.
    m_akCullingPlanes[LEFT_PLANE] = NiPlane((kRight - fL * kDir) / NiSqrt(fL * fL + 1.0f), kLoc);
    m_akCullingPlanes[RIGHT_PLANE] = NiPlane((fR * kDir - kRight) / NiSqrt(fR * fR + 1.0f), kLoc);
    m_akCullingPlanes[TOP_PLANE] = NiPlane((fT * kDir - kUp) / NiSqrt(fT * fT + 1.0f), kLoc);
    m_akCullingPlanes[BOTTOM_PLANE] = NiPlane((kUp - fB * kDir) / NiSqrt(fB * fB + 1.0f), kLoc);
}

void NiFrustumPlanes::Set(const NiCamera& kCamera)
{
    Set(kCamera.GetViewFrustum(), kCamera.GetWorldTransform());
}
