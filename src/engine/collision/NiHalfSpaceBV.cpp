/*
 * Implements a half-space as a collision volume: its storage, streaming and world update, then its
 * tests against spheres, boxes, capsules, other half-spaces and triangles. The tests rest on the
 * signed distance to the plane, positive inside the solid, and on the speed at which the other
 * shape moves into it. Each first checks for overlap at time 0, then gives up if the shapes don't
 * approach, and only then looks at the motion up to fTime. The Find functions also give time,
 * point and, on request, normals, and write these only when they return true.
 */
#include "engine/collision/NiHalfSpaceBV.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/NiStream.h"

#include <cmath>

// The dot product uses the normal as given, perhaps not unit; SetPlane then scales normal and
// constant together, so the plane still passes through kPoint.
NiHalfSpaceBV::NiHalfSpaceBV(const NiPoint3& kPoint, const NiPoint3& kNormal) : m_kCenter(kPoint)
{
    SetPlane(NiPlane(kNormal, kNormal.Dot(kPoint)));
}

// Normal (0, 2, 0) with constant 6 becomes (0, 1, 0) with constant 3, the same plane y = 3. A zero
// length gives constant 0 instead of a division by zero.
void NiHalfSpaceBV::SetPlane(const NiPlane& kPlane)
{
    NiPoint3 kNormal = kPlane.GetNormal();
    float fLength = kNormal.Unitize();
    m_kPlane = NiPlane(kNormal, fLength > 0.0f ? kPlane.GetConstant() / fLength : 0.0f);
}

// Reads normal, constant and centre in the order SaveBinary writes them. What the base class saves
// in front is not read here, so it must already be consumed.
void NiHalfSpaceBV::LoadBinary(NiStream& kStream, unsigned int)
{
    NiPoint3 kNormal;
    NiBVLoadPoint(kStream, kNormal);
    float fConstant = 0.0f;
    NiStreamLoadBinary(kStream, fConstant);
    NiBVLoadPoint(kStream, m_kCenter);
    if (kStream.HasFailed())
        return;
    // Finiteness needs its own check because a NaN length would compare false against the limit
    // below and pass. On failure the plane keeps its earlier value, though the centre has been
    // read.
    bool bFinite =
        std::isfinite(kNormal.x) && std::isfinite(kNormal.y) && std::isfinite(kNormal.z) && std::isfinite(fConstant);
    if (!bFinite || kNormal.Length() <= 1e-6f)
    {
        kStream.SetCorrupt("a collision half-space has a zero or invalid normal.");
        return;
    }
    SetPlane(NiPlane(kNormal, fConstant));
}

void NiHalfSpaceBV::SaveBinary(NiStream& kStream) const
{
    NiBoundingVolume::SaveBinary(kStream);
    NiBVSavePoint(kStream, m_kPlane.GetNormal());
    NiStreamSaveBinary(kStream, m_kPlane.GetConstant());
    NiBVSavePoint(kStream, m_kCenter);
}

// A model point X goes to s * R * X + T, so the rotated normal gives the new constant as N.T + s *
// c. With normal (0, 1, 0), c = 2, scale 3 and translation (0, 10, 0) it is 10 + 6 = 16. Rotation
// keeps the normal unit, so SetPlane isn't needed. kModel must be a half-space.
void NiHalfSpaceBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld)
{
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kModel).m_kPlane;
    NiPoint3 kNormal = kWorld.m_Rotate * kPlane.GetNormal();
    m_kPlane = NiPlane(kNormal, kNormal.Dot(kWorld.m_Translate) + kWorld.m_fScale * kPlane.GetConstant());
}

NiBoundingVolume* NiHalfSpaceBV::Clone() const
{
    NiHalfSpaceBV* pkClone = new NiHalfSpaceBV;
    pkClone->SetPlane(m_kPlane);
    pkClone->m_kCenter = m_kCenter;
    return pkClone;
}

void NiHalfSpaceBV::Copy(const NiBoundingVolume& kOther)
{
    SetPlane(static_cast<const NiHalfSpaceBV&>(kOther).m_kPlane);
}

// The type is compared first because the cast is valid only for a half-space. The plane constants
// and normals must match exactly, with no tolerance.
bool NiHalfSpaceBV::IsEqual(const NiBoundingVolume& kOther) const
{
    return kOther.Type() == HALFSPACE_BV && m_kPlane == static_cast<const NiHalfSpaceBV&>(kOther).m_kPlane;
}

void NiHalfSpaceBV::AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiBVViewerString("%s = HALFSPACE_BV", pcPrefix));
}

// Returns the new object even when loading failed; the failure is recorded in the stream, so the
// caller has to check there.
NiBoundingVolume* NiHalfSpaceBV::CreateHalfSpaceFromStream(NiStream& kStream, unsigned int uiDepth)
{
    NiHalfSpaceBV* pkHalfSpace = new NiHalfSpaceBV;
    pkHalfSpace->LoadBinary(kStream, uiDepth);
    return pkHalfSpace;
}

// ---------------------------------------------------------------------------
// Pair functions: e is the speed at which the other volume approaches.
// ---------------------------------------------------------------------------

namespace
{
const NiHalfSpaceBV& HS(const NiBoundingVolume& kBV)
{
    return static_cast<const NiHalfSpaceBV&>(kBV);
}

// Positive when the second shape moves deeper into the solid relative to the half-space, zero when
// it slides along the plane, negative when it leaves.
float Approach(const NiHalfSpaceBV& kHS, const NiPoint3& kV0, const NiPoint3& kV1)
{
    return kHS.GetPlane().GetNormal().Dot(kV1 - kV0);
}

// fD is the signed distance of the centre and fR the shape's reach along the normal, so contact
// begins at fD = -fR. With fD = -5, fR = 1 and fE = 2, time 1 gives -3 and misses, while time 2
// gives -1 and touches.
bool DepthTest(float fD, float fR, float fE, float fTime)
{
    if (fD >= -fR)
        return true;
    if (fE <= 0.0f)
        return false;
    return fD + fE * fTime >= -fR;
}

// Half the box's width along kN, which lets a box be handled like a sphere of that radius. For kN
// = (0.6, 0.8, 0), world-aligned axes and extents 1, 2, 3 it is 0.6 + 1.6 + 0 = 2.2.
float BoxRadius(const NiOrientedBox& kBox, const NiPoint3& kN)
{
    return std::fabs(kN.Dot(kBox.m_akAxis[0])) * kBox.m_afExtent[0] +
           std::fabs(kN.Dot(kBox.m_akAxis[1])) * kBox.m_afExtent[1] +
           std::fabs(kN.Dot(kBox.m_akAxis[2])) * kBox.m_afExtent[2];
}

// The normals are opposite: the other shape gets the plane's normal, the half-space its negative.
// Without bCalcNormals both outputs stay untouched.
void OtherNormals(const NiPoint3& kN, bool bCalcNormals, NiPoint3& kNormalHS, NiPoint3& kNormalOther)
{
    if (!bCalcNormals)
        return;
    kNormalOther = kN;
    kNormalHS = -kN;
}
} // namespace

bool NiHalfSpaceBV::HalfSpaceSphereTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                        const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV1);
    return DepthTest(HS(kBV0).Distance(kSphere.GetCenter()), kSphere.GetRadius(), Approach(HS(kBV0), kV0, kV1), fTime);
}

bool NiHalfSpaceBV::HalfSpaceBoxTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                     const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiOrientedBox& kBox = static_cast<const NiBoxBV&>(kBV1).GetBox();
    const NiHalfSpaceBV& kHS = HS(kBV0);
    return DepthTest(kHS.Distance(kBox.m_kCenter), BoxRadius(kBox, kHS.GetPlane().GetNormal()), Approach(kHS, kV0, kV1),
                     fTime);
}

// Distance is linear along the segment, so one of the two ends is always deepest and testing both
// ends covers the whole capsule.
bool NiHalfSpaceBV::HalfSpaceCapsuleTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                         const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV1);
    const NiHalfSpaceBV& kHS = HS(kBV0);
    float fR = kCapsule.GetRadius();
    float fF0 = kHS.Distance(kCapsule.GetSegment().m_kOrigin);
    if (fF0 >= -fR)
        return true;
    float fF1 = fF0 + kHS.GetPlane().GetNormal().Dot(kCapsule.GetSegment().m_kDirection);
    if (fF1 >= -fR)
        return true;
    float fE = Approach(kHS, kV0, kV1);
    if (fE <= 0.0f)
        return false;
    return fF0 + fE * fTime >= -fR || fF1 + fE * fTime >= -fR;
}

bool NiHalfSpaceBV::HalfSpaceHalfSpaceTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                           const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiHalfSpaceBV& kA = HS(kBV0);
    const NiHalfSpaceBV& kB = HS(kBV1);
    // Unless the normals are opposite, two half-spaces always share points, wherever their planes
    // lie. Only the opposite case can leave a gap.
    if (kA.GetPlane().GetNormal().Dot(kB.GetPlane().GetNormal()) > -0.999999f)
        return true;
    // With opposite normals B is the region N.X <= -fC1 in terms of A's normal, so the two overlap
    // when -fC1 >= fC. For fC = 5 and fC1 = -3 the gap is 2, and at fE = 1 it closes at time 2.
    float fC = kA.GetPlane().GetConstant(), fC1 = kB.GetPlane().GetConstant();
    if (-fC1 >= fC)
        return true;
    float fE = Approach(kA, kV0, kV1);
    if (fE <= 0.0f)
        return false;
    return fC <= fE * fTime - fC1;
}

bool NiHalfSpaceBV::HalfSpaceTriTest(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                     const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                     const NiPoint3& kTriV)
{
    const NiHalfSpaceBV& kHS = HS(kBV);
    float afS[3] = {kHS.Distance(kVert0), kHS.Distance(kVert1), kHS.Distance(kVert2)};
    for (float fS : afS)
        if (fS >= 0.0f)
            return true;
    float fE = Approach(kHS, kV, kTriV);
    if (fE <= 0.0f)
        return false;
    // The same as fS + fE * fTime >= 0: a vertex at -3 approaching at speed 2 needs a time of at
    // least 1.5.
    for (float fS : afS)
        if (fS >= -fE * fTime)
            return true;
    return false;
}

bool NiHalfSpaceBV::HalfSpaceSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                                 const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                                 NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                                 NiPoint3& kNormal1)
{
    const NiHalfSpaceBV& kHS = HS(kBV0);
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV1);
    const NiPoint3& kN = kHS.GetPlane().GetNormal();
    float fR = kSphere.GetRadius();
    float fD = kHS.Distance(kSphere.GetCenter());
    // Already touching: the point is the centre projected onto the plane, whatever the depth.
    if (fD >= -fR)
    {
        fIntrTime = 0.0f;
        kIntrPt = kSphere.GetCenter() - kN * fD;
        OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
        return true;
    }
    float fE = Approach(kHS, kV0, kV1);
    if (fE <= 0.0f || fD + fE * fTime < -fR)
        return false;
    // fE is above zero here, so the division is valid, and the check above keeps the result within
    // fTime. With fD = -5, fR = 1 and fE = 2 the time is 2.
    fIntrTime = -(fD + fR) / fE;
    kIntrPt = kSphere.GetCenter() + kV1 * fIntrTime + kN * fR;
    OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
    return true;
}

bool NiHalfSpaceBV::HalfSpaceBoxFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                              const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                              NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                              NiPoint3& kNormal1)
{
    const NiHalfSpaceBV& kHS = HS(kBV0);
    const NiBoxBV& kBoxBV = static_cast<const NiBoxBV&>(kBV1);
    const NiOrientedBox& kBox = kBoxBV.GetBox();
    const NiPoint3& kN = kHS.GetPlane().GetNormal();
    float fR = BoxRadius(kBox, kN);
    float fD = kHS.Distance(kBox.m_kCenter);
    if (fD >= -fR)
    {
        fIntrTime = 0.0f;
        kIntrPt = kBox.m_kCenter - kN * fD;
        OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
        return true;
    }
    float fE = Approach(kHS, kV0, kV1);
    if (fE <= 0.0f || fD + fE * fTime < -fR)
        return false;
    fIntrTime = -(fD + fR) / fE;
    kIntrPt = kBox.m_kCenter + kV1 * fIntrTime;
    // Moves from the centre to the part of the box that lies furthest along the normal. An axis
    // almost parallel to the plane keeps sign 0 and adds nothing, so one non-zero sign gives the
    // middle of a face, two the middle of an edge and three a corner.
    int aiSign[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++)
    {
        float fDot = kN.Dot(kBox.m_akAxis[i]);
        if (std::fabs(fDot) * kBox.m_afExtent[i] > 0.001f)
        {
            aiSign[i] = fDot > 0.0f ? 1 : -1;
            kIntrPt += kBox.m_akAxis[i] * (aiSign[i] * kBox.m_afExtent[i]);
        }
    }
    if (bCalcNormals)
    {
        // The box's normal at its leading corner, edge or face.
        kNormal0 = -kN;
        kNormal1 = kBoxBV.GetFeatureNormal(aiSign[0], aiSign[1], aiSign[2], NiPoint3::ZERO);
    }
    return true;
}

bool NiHalfSpaceBV::HalfSpaceCapsuleFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                                  const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                                  NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                                  NiPoint3& kNormal1)
{
    const NiHalfSpaceBV& kHS = HS(kBV0);
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV1);
    const NiPoint3& kN = kHS.GetPlane().GetNormal();
    const NiPoint3& kP0 = kCapsule.GetSegment().m_kOrigin;
    const NiPoint3& kD = kCapsule.GetSegment().m_kDirection;
    float fR = kCapsule.GetRadius();
    float fF0 = kHS.Distance(kP0);
    float fF1 = kHS.Distance(kP0 + kD);
    // The segment crosses the plane, so the point is the crossing itself: distances 1 and -3 give
    // the fraction 1 / 4 from the origin end. Strict signs on both sides keep the divisor from
    // being zero.
    if ((fF0 > 0.0f && fF1 < 0.0f) || (fF0 < 0.0f && fF1 > 0.0f))
    {
        fIntrTime = 0.0f;
        kIntrPt = kP0 + kD * (fF0 / (fF0 - fF1));
        OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
        return true;
    }
    if (fF0 >= -fR || fF1 >= -fR)
    {
        // Overlap without a crossing is handed to the sphere function with a sphere at the
        // touching end, or at the capsule's centre when both ends touch.
        NiPoint3 kCenter = fF0 >= -fR ? (fF1 >= -fR ? kCapsule.GetCenter() : kP0) : kP0 + kD;
        NiSphereBV kSphere(fR, kCenter);
        return HalfSpaceSphereFindIntersect(fTime, kBV0, kV0, kSphere, kV1, fIntrTime, kIntrPt, bCalcNormals, kNormal0,
                                            kNormal1);
    }
    float fE = Approach(kHS, kV0, kV1);
    if (fE <= 0.0f || (fF0 + fE * fTime < -fR && fF1 + fE * fTime < -fR))
        return false;
    // The end with the larger distance arrives first. When both are within 1e-6 the capsule lies
    // parallel to the plane and the middle of the segment is used.
    if (fF0 > fF1 + 1e-6f)
    {
        fIntrTime = -(fF0 + fR) / fE;
        kIntrPt = kP0 + kV1 * fIntrTime + kN * fR;
    }
    else if (fF1 > fF0 + 1e-6f)
    {
        fIntrTime = -(fF1 + fR) / fE;
        kIntrPt = kP0 + kD + kV1 * fIntrTime + kN * fR;
    }
    else
    {
        fIntrTime = -(fF1 + fR) / fE;
        kIntrPt = kP0 + kD * 0.5f + kV1 * fIntrTime + kN * fR;
    }
    OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
    return true;
}

bool NiHalfSpaceBV::HalfSpaceHalfSpaceFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                                    const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                                    NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                                    NiPoint3& kNormal1)
{
    const NiHalfSpaceBV& kA = HS(kBV0);
    const NiHalfSpaceBV& kB = HS(kBV1);
    const NiPoint3& kN = kA.GetPlane().GetNormal();
    const NiPoint3& kN1 = kB.GetPlane().GetNormal();
    float fC = kA.GetPlane().GetConstant(), fC1 = kB.GetPlane().GetConstant();
    float fK = kN.Dot(kN1);
    if (fK > -0.999999f)
    {
        fIntrTime = 0.0f;
        // fG is the squared sine of the angle between the normals. Nearly opposite normals were
        // excluded above with a limit that keeps fG over 1e-6, so a smaller value here means
        // nearly equal normals.
        float fG = 1.0f - fK * fK;
        if (fG > 1e-6f)
        {
            // Solves for the point on both planes, the one on their common line nearest the
            // origin. For perpendicular normals fK is 0 and the weights are simply fC and fC1.
            float fA = (fC - fK * fC1) / fG;
            float fB = (fC1 - fK * fC) / fG;
            kIntrPt = kN * fA + kN1 * fB;
        }
        else
        {
            // Equal normals: the boundary of the deeper region.
            kIntrPt = kN * (fC > fC1 ? fC : fC1);
        }
        if (bCalcNormals)
        {
            kNormal0 = -kN;
            kNormal1 = -kN1;
        }
        return true;
    }
    if (-fC1 >= fC)
    {
        // Opposite normals, overlapping: A's boundary point nearest the origin lies in B.
        fIntrTime = 0.0f;
        kIntrPt = kN * fC;
        if (bCalcNormals)
        {
            kNormal0 = kN1;
            kNormal1 = kN;
        }
        return true;
    }
    float fE = Approach(kA, kV0, kV1);
    if (fE <= 0.0f || fC > fE * fTime - fC1)
        return false;
    // The gap fC + fC1 divided by the closing speed. The contact point sits on A's boundary, so it
    // moves with A's velocity kV0.
    fIntrTime = (fC + fC1) / fE;
    kIntrPt = kN * fC + kV0 * fIntrTime;
    if (bCalcNormals)
    {
        kNormal0 = kN1;
        kNormal1 = kN;
    }
    return true;
}

bool NiHalfSpaceBV::HalfSpaceTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                              const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                              const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt,
                                              bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiHalfSpaceBV& kHS = HS(kBV);
    const NiPoint3& kN = kHS.GetPlane().GetNormal();
    const NiPoint3* apkVert[3] = {&kVert0, &kVert1, &kVert2};
    float afS[3];
    for (int i = 0; i < 3; i++)
        afS[i] = kHS.Distance(*apkVert[i]);
    // Takes the first vertex found inside, in argument order, which need not be the deepest.
    for (int i = 0; i < 3; i++)
    {
        if (afS[i] >= 0.0f)
        {
            fIntrTime = 0.0f;
            kIntrPt = *apkVert[i];
            OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
            return true;
        }
    }
    float fE = Approach(kHS, kV, kTriV);
    if (fE <= 0.0f || (afS[0] < -fE * fTime && afS[1] < -fE * fTime && afS[2] < -fE * fTime))
        return false;
    // The vertices share one velocity, so the one with the largest distance arrives first.
    // Distances -4, -1 and -6 with fE = 2 pick the second vertex at time 0.5; on a tie the earlier
    // one stays.
    int iLead = 0;
    for (int i = 1; i < 3; i++)
        if (afS[i] > afS[iLead])
            iLead = i;
    fIntrTime = -afS[iLead] / fE;
    kIntrPt = *apkVert[iLead] + kTriV * fIntrTime;
    OtherNormals(kN, bCalcNormals, kNormal0, kNormal1);
    return true;
}
