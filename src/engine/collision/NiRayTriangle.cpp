/*
 * Solves for the ray parameter and two barycentric weights with determinants, and delays the
 * single division until a hit is certain. Until then all values are scaled by fDet.
 */
#include "engine/collision/NiRayTriangle.h"

namespace
{
constexpr float RAY_DET_EPSILON = 0.00001f;
}

bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kV0, const NiPoint3& kV1,
                          const NiPoint3& kV2, bool bFrontOnly, NiPoint3& kPoint, float& fT, float& fU, float& fV)
{
    NiPoint3 kEdge1 = kV1 - kV0;
    NiPoint3 kEdge2 = kV2 - kV0;
    NiPoint3 kP = kDir.Cross(kEdge2);
    float fDet = kEdge1.Dot(kP);
    NiPoint3 kS = kOrigin - kV0;
    float fU0, fV0, fT0;
    // A positive determinant means the ray runs against the front normal. For vertices (0,0,0),
    // (1,0,0), (0,1,0), origin (0.25,0.25,1) and direction (0,0,-1), fDet is 1, fU and fV are 0.25
    // and fT is 1.
    if (fDet >= RAY_DET_EPSILON)
    {
        fU0 = kS.Dot(kP);
        if (fU0 < 0.0f || fU0 > fDet)
            return false;
        NiPoint3 kQ = kS.Cross(kEdge1);
        fV0 = kDir.Dot(kQ);
        if (fV0 < 0.0f || fU0 + fV0 > fDet)
            return false;
        fT0 = kEdge2.Dot(kQ);
        if (fT0 < 0.0f)
            return false;
    }
    else if (fDet <= -RAY_DET_EPSILON && !bFrontOnly)
    {
        // With a negative determinant every comparison is mirrored.
        fU0 = kS.Dot(kP);
        if (fU0 > 0.0f || fU0 < fDet)
            return false;
        NiPoint3 kQ = kS.Cross(kEdge1);
        fV0 = kDir.Dot(kQ);
        if (fV0 > 0.0f || fU0 + fV0 < fDet)
            return false;
        fT0 = kEdge2.Dot(kQ);
        if (fT0 > 0.0f)
            return false;
    }
    else
    {
        return false;
    }
    // The outputs are written from here on, so a miss leaves them untouched.
    float fInvDet = 1.0f / fDet;
    fT = fT0 * fInvDet;
    fU = fU0 * fInvDet;
    fV = fV0 * fInvDet;
    kPoint = kOrigin + kDir * fT;
    return true;
}
