/*
 * Keeps a capsule as centre, axis, extent and radius, and answers collision queries on the core
 * segment derived from them. Code that changes those fields must call DeriveSegment afterwards,
 * because the distance tests read the segment and not the fields. The yes-or-no tests hold one
 * shape still, sweep the other by the relative motion and compare a squared distance with a
 * squared radius. The variants that also report a contact hand over to an intersector object,
 * where Find has to run before GetContact. Triangle queries first try a cheap rejection against
 * the triangle's plane.
 */
#include "engine/collision/NiCapsuleBV.h"

#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/NiStream.h"

#include <algorithm>

// Extent equals radius here, so the core segment shrinks to a point and the default capsule is a
// sphere of radius 1.
NiCapsuleBV::NiCapsuleBV() : m_kAxis(NiPoint3::UNIT_X), m_fExtent(1.0f), m_fRadius(1.0f)
{
    DeriveSegment();
}

NiCapsuleBV::NiCapsuleBV(float fRadius, float fExtent, const NiPoint3& kCenter, const NiPoint3& kAxis)
    : m_kCenter(kCenter), m_kAxis(kAxis), m_fExtent(fExtent), m_fRadius(fRadius)
{
    DeriveSegment();
}

void NiCapsuleBV::Set(float fRadius, float fExtent, const NiPoint3& kCenter, const NiPoint3& kAxis)
{
    m_fRadius = fRadius;
    m_fExtent = fExtent;
    m_kCenter = kCenter;
    m_kAxis = kAxis;
    DeriveSegment();
}

void NiCapsuleBV::DeriveSegment()
{
    // The extent runs from the centre to the tip of the cap, so the radius is taken off to get the
    // core. Extent 3 and radius 1 give a half length of 2 and a segment of length 4 centred on
    // m_kCenter, if the axis is unit.
    float fHalf = m_fExtent - m_fRadius;
    m_kSegment.m_kOrigin = m_kCenter - m_kAxis * fHalf;
    m_kSegment.m_kDirection = m_kAxis * (2.0f * fHalf);
}

void NiCapsuleBV::LoadBinary(NiStream& kStream, unsigned int)
{
    NiBVLoadPoint(kStream, m_kCenter);
    NiBVLoadPoint(kStream, m_kAxis);
    NiStreamLoadFields(kStream, m_fExtent, m_fRadius);
    // The segment is not among the fields read, so it is rebuilt from them.
    DeriveSegment();
}

void NiCapsuleBV::SaveBinary(NiStream& kStream) const
{
    // The base part goes first, then the fields in the order LoadBinary reads them. LoadBinary
    // itself starts at the centre, so anything the base call writes must be consumed before it.
    NiBoundingVolume::SaveBinary(kStream);
    NiBVSavePoint(kStream, m_kCenter);
    NiBVSavePoint(kStream, m_kAxis);
    NiStreamSaveFields(kStream, m_fExtent, m_fRadius);
}

void NiCapsuleBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kModel);
    // Scale is applied before rotation and translation. The axis is only rotated, which keeps its
    // length, while extent and radius both take the scale, so the core length scales with them.
    m_kCenter = kWorld.m_Rotate * (kCapsule.m_kCenter * kWorld.m_fScale) + kWorld.m_Translate;
    m_kAxis = kWorld.m_Rotate * kCapsule.m_kAxis;
    m_fExtent = kWorld.m_fScale * kCapsule.m_fExtent;
    m_fRadius = kWorld.m_fScale * kCapsule.m_fRadius;
    DeriveSegment();
}

void NiCapsuleBV::Copy(const NiBoundingVolume& kOther)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kOther);
    Set(kCapsule.m_fRadius, kCapsule.m_fExtent, kCapsule.m_kCenter, kCapsule.m_kAxis);
}

bool NiCapsuleBV::IsEqual(const NiBoundingVolume& kOther) const
{
    // The type check must precede the cast. Comparing segment and radius means that two capsules
    // with extent equal to radius and the same centre match whatever their axes.
    if (kOther.Type() != CAPSULE_BV)
        return false;
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kOther);
    return m_kSegment == kCapsule.m_kSegment && m_fRadius == kCapsule.m_fRadius;
}

void NiCapsuleBV::AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiBVViewerString("%s = CAPSULE_BV", pcPrefix));
}

NiBoundingVolume* NiCapsuleBV::CreateCapsuleFromStream(NiStream& kStream, unsigned int uiDepth)
{
    // The new object passes to the caller.
    NiCapsuleBV* pkCapsule = new NiCapsuleBV;
    pkCapsule->LoadBinary(kStream, uiDepth);
    return pkCapsule;
}

bool NiCapsuleBV::CapsuleSphereTestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                             const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV0);
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV1);
    // The capsule is held still, so the sphere's centre sweeps a segment from its start along kW *
    // fTime. Without relative motion that segment would have no length, hence the point form.
    NiPoint3 kW = kV1 - kV0;
    float fSqrDist, fR0, fR1;
    if (kW == NiPoint3::ZERO)
        fSqrDist = PointSegmentSqrDistance(kSphere.GetCenter(), kCapsule.m_kSegment, fR0);
    else
        fSqrDist =
            SegmentSegmentSqrDistance(kCapsule.m_kSegment, NiLineSegment(kSphere.GetCenter(), kW * fTime), fR0, fR1);
    // Radii 1 and 2 hit when the squared distance is at most 9; touching counts.
    float fR = kCapsule.m_fRadius + kSphere.GetRadius();
    return fR * fR >= fSqrDist;
}

bool NiCapsuleBV::CapsuleCapsuleTestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                              const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiCapsuleBV& kA = static_cast<const NiCapsuleBV&>(kBV0);
    const NiCapsuleBV& kB = static_cast<const NiCapsuleBV&>(kBV1);
    NiPoint3 kW = kV1 - kV0;
    float fSqrDist, fR0, fR1, fR2;
    // With relative motion, the second core segment sweeps a parallelogram whose sides are its own
    // direction and kW * fTime.
    if (kW == NiPoint3::ZERO)
        fSqrDist = SegmentSegmentSqrDistance(kA.m_kSegment, kB.m_kSegment, fR0, fR1);
    else
        fSqrDist = SegmentParallelogramSqrDistance(
            kA.m_kSegment, NiParallelogramPatch(kB.m_kSegment.m_kOrigin, kB.m_kSegment.m_kDirection, kW * fTime), fR0,
            fR1, fR2);
    float fR = kA.m_fRadius + kB.m_fRadius;
    return fR * fR >= fSqrDist;
}

bool NiCapsuleBV::CapsuleSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                             const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                             NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                             NiPoint3& kNormal1)
{
    NiCapsuleSphereIntersector kIntersector(static_cast<const NiCapsuleBV&>(kBV0), static_cast<const NiSphereBV&>(kBV1),
                                            fTime, NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE,
                                            NiIntersector::MAX_ITERATIONS);
    kIntersector.Find(kV0, kV1);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

bool NiCapsuleBV::CapsuleCapsuleFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                              const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                              NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                              NiPoint3& kNormal1)
{
    NiCapsuleCapsuleIntersector kIntersector(
        static_cast<const NiCapsuleBV&>(kBV0), static_cast<const NiCapsuleBV&>(kBV1), fTime,
        NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE, NiIntersector::MAX_ITERATIONS);
    kIntersector.Find(kV0, kV1);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

bool NiCapsuleBV::MissesTrianglePlane(float fTime, const NiPoint3& kW, const NiPoint3& kVert0, const NiPoint3& kVert1,
                                      const NiPoint3& kVert2) const
{
    // kN is left unnormalised at first, so fPlane is the distance to the plane times the length of
    // kN. Squaring both sides avoids a square root: length 2, distance 5 and reach 3 compare 36
    // with 100. A triangle without area gives 0 < 0, so it returns false before Unitize.
    NiPoint3 kN = (kVert2 - kVert0).Cross(kVert1 - kVert0);
    float fR = std::max(m_fExtent, m_fRadius);
    float fPlane = kN.Dot(m_kCenter) - kN.Dot(kVert0);
    if (!(fR * fR * kN.Dot(kN) < fPlane * fPlane))
        return false;
    kN.Unitize();
    float fM = kN.Dot(kW);
    NiPoint3 kP;
    // On either side, motion parallel to the plane or away from it is a miss.
    if (kN.Dot(m_kCenter) > kN.Dot(kVert0))
    {
        if (fM >= 0.0f)
            return true;
        kP = m_kCenter - kN * fR;
    }
    else
    {
        if (fM <= 0.0f)
            return true;
        kP = m_kCenter + kN * fR;
    }
    float fP = kN.Dot(kVert0);
    // The motion is straight, so a point more than 0.001 above the plane at both ends stays above
    // it in between. A false result does not mean a hit, only that the caller must go on to the
    // full test.
    return kN.Dot(kP) > fP + 0.001f && kN.Dot(kP + kW * fTime) > fP + 0.001f;
}

bool NiCapsuleBV::CapsuleTriTestIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                          const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                          const NiPoint3& kTriV)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV);
    // This is the capsule's velocity relative to the triangle, so the capsule is swept and the
    // triangle stays at its starting vertices.
    NiPoint3 kW = kV - kTriV;
    if (kCapsule.MissesTrianglePlane(fTime, kW, kVert0, kVert1, kVert2))
        return false;
    NiTriangle kTri = NiTriangle::FromVertices(kVert0, kVert1, kVert2);
    float fSqrDist, fR, fS, fT, fPS, fPT;
    if (kW == NiPoint3::ZERO)
        fSqrDist = SegmentTriangleSqrDistance(kCapsule.m_kSegment, kTri, fR, fS, fT);
    else
        fSqrDist = TriangleParallelogramSqrDistance(
            kTri, NiParallelogramPatch(kCapsule.m_kSegment.m_kOrigin, kCapsule.m_kSegment.m_kDirection, kW * fTime), fS,
            fT, fPS, fPT);
    // The triangle has no thickness, so only the capsule's radius counts.
    return fSqrDist <= kCapsule.m_fRadius * kCapsule.m_fRadius;
}

bool NiCapsuleBV::CapsuleTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                          const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                          const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                          NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV);
    NiTriangle kTri = NiTriangle::FromVertices(kVert0, kVert1, kVert2);
    float fR, fS, fT;
    float fSqrDist = SegmentTriangleSqrDistance(kCapsule.m_kSegment, kTri, fR, fS, fT);
    // Contact at the start is settled first, because the two early exits below would report a
    // resting capsule as a miss.
    if (fSqrDist - kCapsule.m_fRadius * kCapsule.m_fRadius <= 0.0f)
    {
        kTri.GetTouchContact(fS, fT, fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
        return true;
    }
    NiPoint3 kW = kV - kTriV;
    // Squared speed times duration, not distance, is compared. Over time 1, speed 0.001 gives
    // 0.000001 and stops here, while speed 0.01 gives 0.0001 and goes on. The outputs stay
    // unwritten on this exit and the next.
    if (kW.Dot(kW) * fTime <= 0.00001f)
        return false;
    if (kCapsule.MissesTrianglePlane(fTime, kW, kVert0, kVert1, kVert2))
        return false;
    NiCapsuleTriIntersector kIntersector(kCapsule, kVert0, kVert1, kVert2, fTime, NiIntersector::DERIVATIVE_STEP,
                                         NiIntersector::TOLERANCE, NiIntersector::MAX_ITERATIONS);
    kIntersector.Find(kV, kTriV);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}
