/*
 * Both functions hold sphere 0 still and let sphere 1 move with the velocity difference, so the
 * squared center distance is the quadratic fB * t * t + 2 * fU * t + fDCSqr. Contact means that it
 * falls to the square of the summed radii. The first function only answers whether that happens;
 * the second also solves for the moment.
 */
#include "engine/main/NiMovingSpheres.h"

#include "engine/main/NiMath.h"

bool NiTestMovingSpheres(float fTime, const NiBound& kSphere0, const NiPoint3& kVelocity0, const NiBound& kSphere1,
                         const NiPoint3& kVelocity1)
{
    const NiPoint3 kDV = kVelocity1 - kVelocity0;
    const NiPoint3 kDC = kSphere1.GetCenter() - kSphere0.GetCenter();
    const float fR = kSphere0.GetRadius() + kSphere1.GetRadius();
    const float fRSqr = fR * fR;
    const float fB = kDV.Dot(kDV);
    const float fU = kDV.Dot(kDC);
    const float fDCSqr = kDC.Dot(kDC);

    // With fU above 0, or no relative motion, the distance is smallest at time 0 and the last line
    // decides.
    if (fB > 0.0f && fU <= 0.0f)
    {
        // Approaching: the closest distance, either within the time or at its end.
        if (fU >= -fB * fTime)
            return fB * fRSqr >= fB * fDCSqr - fU * fU;
        return fRSqr >= fDCSqr + fTime * (fB * fTime + 2.0f * fU);
    }
    return fRSqr >= fDCSqr;
}

// On false no output is written, and the normals stay untouched unless wanted.
bool NiFindMovingSpheresIntersection(float fTime, const NiBound& kSphere0, const NiPoint3& kVelocity0,
                                     const NiBound& kSphere1, const NiPoint3& kVelocity1, float& fIntrTime,
                                     NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiPoint3 kDV = kVelocity1 - kVelocity0;
    const NiPoint3 kDC = kSphere1.GetCenter() - kSphere0.GetCenter();
    const float fR = kSphere0.GetRadius() + kSphere1.GetRadius();
    const float fRSqr = fR * fR;
    const float fB = kDV.Dot(kDV);
    const float fU = kDV.Dot(kDC);
    const float fDCSqr = kDC.Dot(kDC);
    const NiPoint3 kMidpoint = (kSphere0.GetCenter() + kSphere1.GetCenter()) * 0.5f;
    NiPoint3 kDirection;

    if (fB > 0.0f && fU <= 0.0f)
    {
        if (fU < -fB * fTime && fRSqr < fDCSqr + fTime * (fB * fTime + 2.0f * fU))
            return false;
        const float fC = fDCSqr - fRSqr;
        const float fW = fU * fU - fB * fC;
        if (fW < 0.0f)
            return false;
        // Already touching at the start: the time is 0 and the point is midway between the
        // centers.
        if (fC <= 0.0f)
        {
            fIntrTime = 0.0f;
            kIntrPt = kMidpoint;
            kDirection = kDC;
        }
        else
        {
            // The smaller root is the first contact; the clamps catch rounding. Radii 1 and 1,
            // centers 10 apart, closing at 4: fB = 16, fU = -40, fC = 96, fW = 64, so fT = 32 / 16
            // = 2.
            float fT = -(fU + NiSqrt(fW)) / fB;
            if (fT < 0.0f)
                fT = 0.0f;
            else if (fT > fTime)
                fT = fTime;
            fIntrTime = fT;
            const NiPoint3 kD = kDC + kDV * fT;
            // Two points touching (both radii 0) meet at the first center.
            const float fShare = fR > 0.0f ? kSphere0.GetRadius() / fR : 0.0f;
            // Goes from center 0 at that time toward center 1 by the share of its radius: radii 1
            // and 3 give 0.25.
            kIntrPt = (kSphere0.GetCenter() + kVelocity0 * fT) + kD * fShare;
            kDirection = kD;
        }
    }
    else
    {
        if (fRSqr < fDCSqr)
            return false;
        fIntrTime = 0.0f;
        kIntrPt = kMidpoint;
        kDirection = kDC;
    }

    if (bCalcNormals)
    {
        kNormal0 = kDirection;
        kNormal0.Unitize();
        kNormal1 = -kNormal0;
    }
    return true;
}
