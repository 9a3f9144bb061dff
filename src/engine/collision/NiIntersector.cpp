/*
 * Searches for the first time two moving shapes touch, with one shared search in Find and a
 * distance function for each shape pair. Pseudodistance places both shapes at a given time,
 * returns a value that is negative in overlap, zero at touch and positive when apart, and leaves
 * the closest-point parameters in members as a side effect. Find sets the result and the time and
 * then calls ComputeContact, which reads them together with those parameters, so the order of
 * these steps matters. GetContact hands the stored outcome to a caller.
 */
#include "engine/collision/NiIntersector.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"

#include <cfloat>

// The step is inverted once here, so it must not be zero. Time, point and normal hold FLT_MAX
// until a search writes them.
NiIntersector::NiIntersector(float fMaxTime, float fDerivativeStep, float fTolerance, int iMaxIterations)
    : m_fMaxTime(fMaxTime),
      m_fDerivativeStep(fDerivativeStep),
      m_fInvDerivativeStep(1.0f / fDerivativeStep),
      m_fTolerance(fTolerance),
      m_iMaxIterations(iMaxIterations),
      m_iResult(INTERSECT_PENDING),
      m_fContactTime(FLT_MAX),
      m_kContactPoint(FLT_MAX, FLT_MAX, FLT_MAX),
      m_kContactNormal(FLT_MAX, FLT_MAX, FLT_MAX)
{}

// Point and normal keep their earlier values, so they may be read only when IsHit is true.
void NiIntersector::SetNone()
{
    m_iResult = INTERSECT_NONE;
    m_fContactTime = FLT_MAX;
}

// F is convex in time, because it comes from the squared distance of convex shapes in straight
// relative motion. Once it stops falling it cannot reach zero later, and Newton steps from the
// left do not pass the first root. For a radius sum of 2, a distance of 4 and a closing speed of
// 1, F is 3 with a slope of about -2 at time 0, and the steps go to about 1.5, then 1.95, towards
// the root at 2.
void NiIntersector::Find(const NiPoint3& kV0, const NiPoint3& kV1)
{
    float fF0 = Pseudodistance(kV0, kV1, 0.0f);
    if (fF0 <= -m_fTolerance)
    {
        // ComputeContact branches on the result and may use the time, so both are set before the
        // call.
        m_iResult = INTERSECT_OVERLAP;
        m_fContactTime = 0.0f;
        ComputeContact(kV0, kV1);
        return;
    }
    // F lies between minus the tolerance and almost zero here, which counts as touching at the
    // start and not as overlap.
    if (fF0 <= FLT_EPSILON)
    {
        m_iResult = INTERSECT_CONTACT;
        m_fContactTime = 0.0f;
        ComputeContact(kV0, kV1);
        return;
    }
    // Equal velocities keep the gap constant, and the shapes are already known to be apart.
    if (kV0 == kV1)
    {
        SetNone();
        return;
    }
    // Backward difference, which samples the shapes one step before time 0. On a convex curve this
    // slope is no greater than the true one, so a falling curve gives a shorter Newton step, not a
    // longer one.
    float fD = (fF0 - Pseudodistance(kV0, kV1, -m_fDerivativeStep)) * m_fInvDerivativeStep;
    if (fD >= 0.0f)
    {
        SetNone();
        return;
    }
    // If the shapes are apart at the end and still closing, convexity means they were apart all
    // along, and no iteration is needed. If they are apart but no longer closing, they may have
    // met in between, so the search goes on.
    float fFm = Pseudodistance(kV0, kV1, m_fMaxTime);
    if (fFm > 0.0f)
    {
        float fDm = (fFm - Pseudodistance(kV0, kV1, m_fMaxTime - m_fDerivativeStep)) * m_fInvDerivativeStep;
        if (fDm < 0.0f)
        {
            SetNone();
            return;
        }
    }
    float fT = 0.0f;
    float fF = fF0;
    for (int i = 1; i <= m_iMaxIterations; i++)
    {
        // fF is positive and fD negative here, so the step goes forward in time and the divisor is
        // not zero.
        fT -= fF / fD;
        if (fT > m_fMaxTime)
        {
            SetNone();
            return;
        }
        fF = Pseudodistance(kV0, kV1, fT);
        // Tested before the slope is taken, so the closest-point parameters still belong to fT
        // when ComputeContact reads them.
        if (fF <= m_fTolerance)
        {
            m_iResult = INTERSECT_CONTACT;
            m_fContactTime = fT;
            ComputeContact(kV0, kV1);
            return;
        }
        fD = (fF - Pseudodistance(kV0, kV1, fT - m_fDerivativeStep)) * m_fInvDerivativeStep;
        // The distance has passed its minimum with F still above the tolerance, so the shapes miss
        // each other.
        if (fD >= 0.0f)
        {
            SetNone();
            return;
        }
    }
    // Running out of iterations still reports a contact, at the last time reached.
    m_iResult = INTERSECT_CONTACT;
    m_fContactTime = fT;
    ComputeContact(kV0, kV1);
}

namespace
{
// Unit direction between two points. Coinciding points have no direction, so the Z axis stands in
// and a zero vector is not normalised.
NiPoint3 UnitOrZ(const NiPoint3& kFrom, const NiPoint3& kTo)
{
    if (kFrom == kTo)
        return NiPoint3::UNIT_Z;
    NiPoint3 kN = kTo - kFrom;
    kN.Unitize();
    return kN;
}

// Translation leaves the direction alone, so only the origin is shifted.
NiLineSegment Moved(const NiLineSegment& kSeg, const NiPoint3& kV, float fTime)
{
    return NiLineSegment(kSeg.m_kOrigin + kV * fTime, kSeg.m_kDirection);
}

// Works on a copy, so the bounding volume keeps its position at time 0 for every evaluation.
NiOrientedBox MovedBox(const NiOrientedBox& kBox, const NiPoint3& kV, float fTime)
{
    NiOrientedBox kMoved = kBox;
    kMoved.m_kCenter = kBox.m_kCenter + kV * fTime;
    return kMoved;
}
} // namespace

// Capsule and sphere.

NiCapsuleSphereIntersector::NiCapsuleSphereIntersector(const NiCapsuleBV& kCapsule, const NiSphereBV& kSphere,
                                                       float fMaxTime, float fDerivativeStep, float fTolerance,
                                                       int iMaxIterations)
    : NiIntersector(fMaxTime, fDerivativeStep, fTolerance, iMaxIterations),
      m_kCapsule(kCapsule),
      m_kSphere(kSphere),
      m_fSegmentParameter(FLT_MAX)
{
    // This scale puts the zero of F where the surfaces touch: radii 1 and 2 give 1/9, so a
    // distance of 3 from segment to centre gives 0 and a distance of 6 gives 3. The radius sum
    // must not be zero.
    float fR = kCapsule.GetRadius() + kSphere.GetRadius();
    m_fInvSqrRadiusSum = 1.0f / (fR * fR);
}

// kV0 moves the capsule and kV1 the sphere. The segment parameter of the closest point is kept for
// ComputeContact.
float NiCapsuleSphereIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    float fSqrDist = PointSegmentSqrDistance(m_kSphere.GetCenter() + kV1 * fTime,
                                             Moved(m_kCapsule.GetSegment(), kV0, fTime), m_fSegmentParameter);
    return fSqrDist * m_fInvSqrRadiusSum - 1.0f;
}

void NiCapsuleSphereIntersector::ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1)
{
    NiPoint3 kP = m_kCapsule.GetSegment().GetPoint(m_fSegmentParameter);
    NiPoint3 kC = m_kSphere.GetCenter();
    // At first contact both closest points are carried to the contact time, and the point lies on
    // the capsule surface in the direction of the sphere centre.
    if (m_iResult == INTERSECT_CONTACT)
    {
        kP += kV0 * m_fContactTime;
        kC += kV1 * m_fContactTime;
        m_kContactNormal = kC - kP;
        m_kContactNormal.Unitize();
        m_kContactPoint = kP + m_kContactNormal * m_kCapsule.GetRadius();
        return;
    }
    // In overlap the time is 0, so nothing is moved. The midpoint between segment and centre
    // serves as the contact point, and the two may coincide, hence UnitOrZ.
    m_kContactPoint = (kP + kC) * 0.5f;
    m_kContactNormal = UnitOrZ(kP, kC);
}

// Capsule and capsule.

NiCapsuleCapsuleIntersector::NiCapsuleCapsuleIntersector(const NiCapsuleBV& kCapsule0, const NiCapsuleBV& kCapsule1,
                                                         float fMaxTime, float fDerivativeStep, float fTolerance,
                                                         int iMaxIterations)
    : NiIntersector(fMaxTime, fDerivativeStep, fTolerance, iMaxIterations),
      m_kCapsule0(kCapsule0),
      m_kCapsule1(kCapsule1),
      m_fParameter0(FLT_MAX),
      m_fParameter1(FLT_MAX)
{
    // The capsules touch when their segments are one radius sum apart, which is where F becomes
    // zero.
    float fR = kCapsule0.GetRadius() + kCapsule1.GetRadius();
    m_fInvSqrRadiusSum = 1.0f / (fR * fR);
}

float NiCapsuleCapsuleIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    float fSqrDist =
        SegmentSegmentSqrDistance(Moved(m_kCapsule0.GetSegment(), kV0, fTime),
                                  Moved(m_kCapsule1.GetSegment(), kV1, fTime), m_fParameter0, m_fParameter1);
    return fSqrDist * m_fInvSqrRadiusSum - 1.0f;
}

// Same scheme as for capsule and sphere, with a closest point on each segment. The normal points
// from the first capsule to the second.
void NiCapsuleCapsuleIntersector::ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1)
{
    NiPoint3 kPA = m_kCapsule0.GetSegment().GetPoint(m_fParameter0);
    NiPoint3 kPB = m_kCapsule1.GetSegment().GetPoint(m_fParameter1);
    if (m_iResult == INTERSECT_CONTACT)
    {
        kPA += kV0 * m_fContactTime;
        kPB += kV1 * m_fContactTime;
        m_kContactNormal = kPB - kPA;
        m_kContactNormal.Unitize();
        m_kContactPoint = kPA + m_kContactNormal * m_kCapsule0.GetRadius();
        return;
    }
    m_kContactPoint = (kPA + kPB) * 0.5f;
    m_kContactNormal = UnitOrZ(kPA, kPB);
}

// Triangles.

NiTriIntersectorBase::NiTriIntersectorBase(const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                           float fRadius, float fMaxTime, float fDerivativeStep, float fTolerance,
                                           int iMaxIterations)
    : NiIntersector(fMaxTime, fDerivativeStep, fTolerance, iMaxIterations),
      m_kOrigin(kVert0),
      m_kEdge0(kVert1 - kVert0),
      m_kEdge1(kVert2 - kVert0),
      m_fInvSqrRadius(1.0f / (fRadius * fRadius)),
      m_fS(FLT_MAX),
      m_fT(FLT_MAX)
{}

// The edges are differences of vertices and do not change under translation, so only the origin
// moves.
NiTriangle NiTriIntersectorBase::MovedTriangle(const NiPoint3& kV, float fTime) const
{
    return NiTriangle(m_kOrigin + kV * fTime, m_kEdge0, m_kEdge1);
}

// The contact point lies on the triangle, so only the triangle's velocity is needed to carry it to
// the contact time.
void NiTriIntersectorBase::ComputeContact(const NiPoint3&, const NiPoint3& kV1)
{
    NiTriangle kTri(m_kOrigin, m_kEdge0, m_kEdge1);
    m_kContactPoint = kTri.GetPoint(m_fS, m_fT);
    // Built from the triangle alone, so the normal does not depend on the side from which the
    // other shape arrives.
    m_kContactNormal = -kTri.GetUnitNormal();
    if (m_iResult == INTERSECT_CONTACT)
        m_kContactPoint += kV1 * m_fContactTime;
}

NiCapsuleTriIntersector::NiCapsuleTriIntersector(const NiCapsuleBV& kCapsule, const NiPoint3& kVert0,
                                                 const NiPoint3& kVert1, const NiPoint3& kVert2, float fMaxTime,
                                                 float fDerivativeStep, float fTolerance, int iMaxIterations)
    : NiTriIntersectorBase(kVert0, kVert1, kVert2, kCapsule.GetRadius(), fMaxTime, fDerivativeStep, fTolerance,
                           iMaxIterations),
      m_kCapsule(kCapsule)
{}

float NiCapsuleTriIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    // The position along the segment is required by the call but dropped, since the contact is
    // taken from the triangle parameters.
    float fR;
    float fSqrDist = SegmentTriangleSqrDistance(Moved(m_kCapsule.GetSegment(), kV0, fTime), MovedTriangle(kV1, fTime),
                                                fR, m_fS, m_fT);
    return fSqrDist * m_fInvSqrRadius - 1.0f;
}

NiSphereTriIntersector::NiSphereTriIntersector(const NiSphereBV& kSphere, const NiPoint3& kVert0,
                                               const NiPoint3& kVert1, const NiPoint3& kVert2, float fMaxTime,
                                               float fDerivativeStep, float fTolerance, int iMaxIterations)
    : NiTriIntersectorBase(kVert0, kVert1, kVert2, kSphere.GetRadius(), fMaxTime, fDerivativeStep, fTolerance,
                           iMaxIterations),
      m_kSphere(kSphere)
{}

// A triangle has no thickness, so F is zero when the centre is one sphere radius away from it.
float NiSphereTriIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    float fSqrDist =
        PointTriangleSqrDistance(m_kSphere.GetCenter() + kV0 * fTime, MovedTriangle(kV1, fTime), m_fS, m_fT);
    return fSqrDist * m_fInvSqrRadius - 1.0f;
}

// Box and capsule.

NiBoxCapsuleIntersector::NiBoxCapsuleIntersector(const NiBoxBV& kBox, const NiCapsuleBV& kCapsule, float fMaxTime,
                                                 float fDerivativeStep, float fTolerance, int iMaxIterations)
    : NiIntersector(fMaxTime, fDerivativeStep, fTolerance, iMaxIterations),
      m_kBox(kBox),
      m_kCapsule(kCapsule),
      m_fInvSqrRadius(1.0f / (kCapsule.GetRadius() * kCapsule.GetRadius())),
      m_afB{FLT_MAX, FLT_MAX, FLT_MAX}
{}

// kV0 moves the box and kV1 the capsule. m_afB receives the closest box point as coordinates along
// the box axes, measured from its centre.
float NiBoxCapsuleIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    float fT;
    float fSqrDist = SegmentBoxSqrDistance(Moved(m_kCapsule.GetSegment(), kV1, fTime),
                                           MovedBox(m_kBox.GetBox(), kV0, fTime), fT, m_afB[0], m_afB[1], m_afB[2]);
    return fSqrDist * m_fInvSqrRadius - 1.0f;
}

void NiBoxCapsuleIntersector::ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1)
{
    float fT = m_iResult == INTERSECT_CONTACT ? m_fContactTime : 0.0f;
    m_kContactPoint = m_kBox.GetCenter() + kV0 * fT;
    int aiSign[3];
    for (int i = 0; i < 3; i++)
    {
        m_kContactPoint += m_kBox.GetAxis(i) * m_afB[i];
        // Records on which faces the closest point lies. Extents 1, 2, 3 with coordinates 1, 0.5,
        // -3 give signs 1, 0, -1, which is a point on an edge. The comparison is exact, so a
        // coordinate just short of the extent counts as inside.
        aiSign[i] = m_afB[i] == -m_kBox.GetExtent(i) ? -1 : (m_afB[i] == m_kBox.GetExtent(i) ? 1 : 0);
    }
    m_kContactNormal = m_kBox.GetFeatureNormal(aiSign[0], aiSign[1], aiSign[2], kV1 - kV0);
}

// Box and sphere.

NiBoxSphereIntersector::NiBoxSphereIntersector(const NiBoxBV& kBox, const NiSphereBV& kSphere, float fMaxTime,
                                               float fDerivativeStep, float fTolerance, int iMaxIterations)
    : NiIntersector(fMaxTime, fDerivativeStep, fTolerance, iMaxIterations),
      m_kBox(kBox),
      m_kSphere(kSphere),
      m_fInvSqrRadius(1.0f / (kSphere.GetRadius() * kSphere.GetRadius())),
      m_afB{FLT_MAX, FLT_MAX, FLT_MAX}
{}

float NiBoxSphereIntersector::Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime)
{
    float fSqrDist = PointBoxSqrDistance(m_kSphere.GetCenter() + kV1 * fTime, MovedBox(m_kBox.GetBox(), kV0, fTime),
                                         m_afB[0], m_afB[1], m_afB[2]);
    return fSqrDist * m_fInvSqrRadius - 1.0f;
}

// A first contact uses the closest box point and the direction from there to the sphere centre. An
// overlap has no first touching point, so the choice depends on which shape moves faster.
void NiBoxSphereIntersector::ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1)
{
    NiPoint3 kBoxPoint = m_kBox.GetCenter();
    for (int i = 0; i < 3; i++)
        kBoxPoint += m_kBox.GetAxis(i) * m_afB[i];
    const NiPoint3& kC = m_kSphere.GetCenter();
    if (m_iResult == INTERSECT_CONTACT)
    {
        NiPoint3 kP = kBoxPoint + kV0 * m_fContactTime;
        m_kContactNormal = kC + kV1 * m_fContactTime - kP;
        m_kContactNormal.Unitize();
        m_kContactPoint = kP;
        return;
    }
    // Difference of the squared speeds: negative when the box is faster, positive when the sphere
    // is.
    float fG = kV1.Dot(kV1) - kV0.Dot(kV0);
    float fR = m_kSphere.GetRadius();
    if (fG < -0.00001f)
    {
        NiPoint3 kN = kV0;
        kN.Unitize();
        // Steps back from the box centre against its motion by two sphere radii and takes the
        // sphere point facing that position. With the box at the origin moving along +X, radius 1
        // and the sphere centre at (1, 0, 0), kQ is (-2, 0, 0), the contact point is the origin
        // and the normal is +X.
        NiPoint3 kQ = m_kBox.GetCenter() - kN * (2.0f * fR);
        NiPoint3 kM = kQ - kC;
        kM.Unitize();
        m_kContactPoint = kC + kM * fR;
        m_kContactNormal = -kM;
    }
    else if (fG > 0.00001f)
    {
        m_kContactPoint = kBoxPoint;
        m_kContactNormal = kC - m_kContactPoint;
        m_kContactNormal.Unitize();
    }
    else
    {
        // At nearly equal speeds neither shape is preferred, so the point halfway between the
        // centres is used.
        m_kContactPoint = (kC + m_kBox.GetCenter()) * 0.5f;
        m_kContactNormal = kC - m_kContactPoint;
        m_kContactNormal.Unitize();
    }
}

// Without a hit the point and normals stay as the caller left them, and after a finished search
// the time is FLT_MAX.
bool NiIntersector::GetContact(float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                               NiPoint3& kNormal1) const
{
    fIntrTime = GetContactTime();
    if (!IsHit())
        return false;
    kIntrPt = GetContactPoint();
    if (bCalcNormals)
    {
        kNormal0 = GetContactNormal();
        kNormal1 = -kNormal0;
    }
    return true;
}
