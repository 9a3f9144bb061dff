/*
 * Implements the sphere as a bounding volume: streaming, the update from model to world space, and
 * moving tests against spheres and triangles. Sphere pairs are passed on to NiBound, while
 * triangle tests work with the relative velocity and treat the triangle as fixed. Most functions
 * take the base type and cast it without a check, so the caller must pick them by volume type.
 */
#include "engine/collision/NiSphereBV.h"

#include "engine/collision/NiIntersector.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiSystem.h"

#include <cmath>

NiSphereBV NiSphereBV::ms_kTempSphere(1.0f, NiPoint3(0.0f, 0.0f, 0.0f));

NiSphereBV::NiSphereBV(float fRadius, const NiPoint3& kCenter) : m_kSphere(kCenter, fRadius)
{}

// Reads centre, then radius, matching the order in SaveBinary. Whatever the base class writes
// ahead of them must already have been consumed.
void NiSphereBV::LoadBinary(NiStream& kStream, unsigned int)
{
    NiPoint3 kCenter;
    NiBVLoadPoint(kStream, kCenter);
    float fRadius = 0.0f;
    NiStreamLoadBinary(kStream, fRadius);
    m_kSphere.SetCenterAndRadius(kCenter, fRadius);
}

void NiSphereBV::SaveBinary(NiStream& kStream) const
{
    NiBoundingVolume::SaveBinary(kStream);
    NiBVSavePoint(kStream, m_kSphere.GetCenter());
    NiStreamSaveBinary(kStream, m_kSphere.GetRadius());
}

// Computes this world sphere from the model sphere, which stays unchanged. Centre (1,0,0) and
// radius 2 under scale 3, no rotation and translation (10,0,0) give centre (13,0,0) and radius 6.
void NiSphereBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld)
{
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kModel);
    m_kSphere.SetCenterAndRadius(kWorld.m_Translate + (kWorld.m_Rotate * kSphere.GetCenter()) * kWorld.m_fScale,
                                 kWorld.m_fScale * kSphere.GetRadius());
}

void NiSphereBV::Copy(const NiBoundingVolume& kOther)
{
    m_kSphere = static_cast<const NiSphereBV&>(kOther).m_kSphere;
}

bool NiSphereBV::IsEqual(const NiBoundingVolume& kOther) const
{
    // The type is compared first, since the cast is valid only for another sphere.
    return kOther.Type() == SPHERE_BV && m_kSphere == static_cast<const NiSphereBV&>(kOther).m_kSphere;
}

void NiSphereBV::AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiBVViewerString("%s = SPHERE_BV", pcPrefix));
    pkStrings->Add(m_kSphere.GetCenter().GetViewerString("     center"));
    char acText[64];
    // Cuts the radius to two decimals instead of rounding: 2.349 is shown as 2.34.
    float fRadius = static_cast<float>(static_cast<int>(m_kSphere.GetRadius() * 100.0f)) / 100.0f;
    NiSafeSprintf(acText, sizeof(acText), "     radius = %g", fRadius);
    pkStrings->Add(NiBVViewerString("%s", acText));
}

// The new sphere belongs to the caller.
NiBoundingVolume* NiSphereBV::CreateSphereFromStream(NiStream& kStream, unsigned int uiDepth)
{
    NiSphereBV* pkSphere = new NiSphereBV;
    pkSphere->LoadBinary(kStream, uiDepth);
    return pkSphere;
}

// Uses just the first point and the third float. The other values are still read, so that the
// stream stands at the right position for the next item.
NiBoundingVolume* NiSphereBV::ReadLegacyVolume(NiStream& kStream, unsigned int)
{
    NiPoint3 kCenter, kUnused0, kUnused1;
    NiBVLoadPoint(kStream, kCenter);
    NiBVLoadPoint(kStream, kUnused0);
    NiBVLoadPoint(kStream, kUnused1);
    float afValue[3];
    NiStreamLoadBinary(kStream, afValue, 3);
    return new NiSphereBV(afValue[2], kCenter);
}

// Returns one shared static object: the next call overwrites it, and the caller must neither keep
// nor delete it. Use BoundToNewSphere, whose result the caller owns, when the volume has to last.
NiBoundingVolume* NiSphereBV::BoundToTempSphere(float fRadius, const NiPoint3& kCenter)
{
    ms_kTempSphere.m_kSphere.SetCenterAndRadius(kCenter, fRadius);
    return &ms_kTempSphere;
}

NiBoundingVolume* NiSphereBV::BoundToNewSphere(float fRadius, const NiPoint3& kCenter)
{
    return new NiSphereBV(fRadius, kCenter);
}

bool NiSphereBV::SphereSphereTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                  const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    return NiBound::TestIntersect(fTime, static_cast<const NiSphereBV&>(kBV0).GetSphere(), kV0,
                                  static_cast<const NiSphereBV&>(kBV1).GetSphere(), kV1);
}

bool NiSphereBV::SphereSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                           const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                           NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    return NiBound::FindIntersect(fTime, static_cast<const NiSphereBV&>(kBV0).GetSphere(), kV0,
                                  static_cast<const NiSphereBV&>(kBV1).GetSphere(), kV1, fIntrTime, kIntrPt,
                                  bCalcNormals, kNormal0, kNormal1);
}

// The sphere hits if its centre's path comes within one radius of the triangle. With radius 1, a
// centre 3 above the face and a relative motion of 2 straight down, the path ends 1 away, and 1 <=
// 1 counts as a hit.
bool NiSphereBV::SphereTriTest(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                               const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV)
{
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV);
    NiTriangle kTri = NiTriangle::FromVertices(kVert0, kVert1, kVert2);
    NiPoint3 kW = kV - kTriV;
    float fSqrDist, fR, fS, fT;
    // Without relative motion the path shrinks to a point, so the point distance is used instead.
    if (kW != NiPoint3::ZERO)
        fSqrDist = SegmentTriangleSqrDistance(NiLineSegment(kSphere.GetCenter(), kW * fTime), kTri, fR, fS, fT);
    else
        fSqrDist = PointTriangleSqrDistance(kSphere.GetCenter(), kTri, fS, fT);
    return fSqrDist <= kSphere.GetRadius() * kSphere.GetRadius();
}

// Goes from cheap to costly: contact at the start, no noticeable motion, a plane test that rules
// out sweeps, and finally the iterative intersector.
bool NiSphereBV::SphereTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                        const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                        const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                        NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV);
    const NiPoint3& kC = kSphere.GetCenter();
    float fRadius = kSphere.GetRadius();
    NiTriangle kTri = NiTriangle::FromVertices(kVert0, kVert1, kVert2);
    float fS, fT;
    float fSqrDist = PointTriangleSqrDistance(kC, kTri, fS, fT);
    // Volumes that already touch get their contact from the closest point on the triangle, given
    // by fS and fT, without any sweep.
    if (fSqrDist - fRadius * fRadius <= 0.0f)
    {
        kTri.GetTouchContact(fS, fT, fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
        return true;
    }
    NiPoint3 kW = kV - kTriV;
    if (kW.Dot(kW) * fTime <= 0.00001f)
        return false;
    NiPoint3 kM = -(kTri.m_kEdge0.Cross(kTri.m_kEdge1));
    float fPlane = kM.Dot(kC) - kM.Dot(kVert0);
    // True when the centre is more than one radius from the triangle's plane. Both sides carry the
    // squared length of kM, which avoids a square root. A triangle without area gives 0 < 0, so
    // the zero vector is never normalized below.
    if (fRadius * fRadius * kM.Dot(kM) < fPlane * fPlane)
    {
        NiPoint3 kUnitM = kM;
        kUnitM.Unitize();
        float fP = kUnitM.Dot(kW);
        NiPoint3 kLeading;
        bool bOnNormalSide = kM.Dot(kVert0) < kM.Dot(kC);
        if (bOnNormalSide)
        {
            // Motion away from or parallel to the plane cannot close the gap.
            if (fP >= 0.0f)
                return false;
            // The point of the sphere nearest the plane, which is the first one to reach it.
            kLeading = kC - kUnitM * fRadius;
        }
        else
        {
            if (fP <= 0.0f)
                return false;
            kLeading = kC + kUnitM * fRadius;
        }
        float fK = kUnitM.Dot(kVert0);
        // If this point is above the plane at both ends of a straight path, it never crossed.
        // Starting 4 above and moving down 2, it ends 2 above: a miss.
        if (kUnitM.Dot(kLeading) > fK + 0.001f && kUnitM.Dot(kLeading + kW * fTime) > fK + 0.001f)
            return false;
    }
    NiSphereTriIntersector kIntersector(kSphere, kVert0, kVert1, kVert2, fTime, NiIntersector::DERIVATIVE_STEP,
                                        NiIntersector::TOLERANCE, NiIntersector::MAX_ITERATIONS);
    // Find has to run before GetContact, which reads the outcome from the same intersector.
    kIntersector.Find(kV, kTriV);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}
