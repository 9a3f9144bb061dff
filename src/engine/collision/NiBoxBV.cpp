/*
 * Implements an oriented box (a centre, three axes and three half extents) and the collision
 * volume around it, with streaming, fitting to points, the move to world space and intersection
 * with spheres, capsules and boxes. In the static pair functions the first volume must be the box,
 * since they cast without a check. The sphere test holds the box still and sweeps the sphere's
 * centre along the relative velocity, using the distance functions. The sphere find and the
 * capsule pairs go through intersector objects. Box pairs use separating axes gathered in BoxPair,
 * and the find runs the test before it works out a contact.
 */
#include "engine/collision/NiBoxBV.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiStream.h"

#include <cfloat>
#include <cmath>

// ---------------------------------------------------------------------------
// Oriented box value
// ---------------------------------------------------------------------------

NiOrientedBox::NiOrientedBox() : m_akAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z}, m_afExtent{1, 1, 1}
{}

namespace
{
bool IsFinite(const NiPoint3& k)
{
    return std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z);
}
} // namespace

// Gram-Schmidt in place: each axis loses its parts along the earlier ones and is then scaled to
// unit length. Axes (2,0,0) and (1,3,0) become (1,0,0) and (0,1,0). Axis 0 keeps its direction, so
// the result depends on the order. On failure some axes may already have been changed.
bool NiOrientedBox::Orthonormalize()
{
    for (int i = 0; i < 3; i++)
    {
        if (!IsFinite(m_akAxis[i]))
            return false;
        for (int j = 0; j < i; j++)
            m_akAxis[i] -= m_akAxis[j] * m_akAxis[j].Dot(m_akAxis[i]);
        // A zero length here means the axis was zero or lay entirely along the earlier ones, so
        // the three do not span space.
        if (m_akAxis[i].Unitize() == 0.0f)
            return false;
    }
    return true;
}

bool NiOrientedBox::LoadBinary(NiStream& kStream)
{
    NiBVLoadPoint(kStream, m_kCenter);
    for (NiPoint3& kAxis : m_akAxis)
        NiBVLoadPoint(kStream, kAxis);
    NiStreamLoadBinary(kStream, m_afExtent, 3);
    // Checked before the values are looked at, so a short read keeps its own error and is not
    // reported as a bad axis.
    if (kStream.HasFailed())
        return false;
    bool bFinite = IsFinite(m_kCenter) && std::isfinite(m_afExtent[0]) && std::isfinite(m_afExtent[1]) &&
                   std::isfinite(m_afExtent[2]);
    // Stored axes may have drifted from unit length or from right angles. They are repaired on
    // load because the projections in this code take a dot product with an axis as a coordinate,
    // which holds only for an orthonormal set.
    if (!bFinite || !Orthonormalize())
    {
        kStream.SetCorrupt("a collision box has a zero or invalid axis.");
        return false;
    }
    return true;
}

void NiOrientedBox::SaveBinary(NiStream& kStream) const
{
    NiBVSavePoint(kStream, m_kCenter);
    for (const NiPoint3& kAxis : m_akAxis)
        NiBVSavePoint(kStream, kAxis);
    NiStreamSaveBinary(kStream, m_afExtent, 3);
}

bool NiOrientedBox::operator==(const NiOrientedBox& kOther) const
{
    for (int i = 0; i < 3; i++)
    {
        // Exact comparison, field by field. The same solid described with its axes swapped or
        // negated counts as different.
        if (m_akAxis[i] != kOther.m_akAxis[i] || m_afExtent[i] != kOther.m_afExtent[i])
            return false;
    }
    return m_kCenter == kOther.m_kCenter;
}

NiOrientedBox NiOrientedBox::CreateFromPoints(unsigned int uiCount, const NiPoint3* pkPoints)
{
    NiOrientedBox kBox;
    // Without points the default box comes back: unit axes and half extents of 1. VerticesToBox
    // returns null before it gets this far.
    if (uiCount == 0 || !pkPoints)
        return kBox;
    NiPoint3 kMean;
    NiPoint3 kMin = pkPoints[0], kMax = pkPoints[0];
    for (unsigned int i = 0; i < uiCount; i++)
    {
        kMean += pkPoints[i];
        for (int k = 0; k < 3; k++)
        {
            kMin[k] = std::fmin(kMin[k], pkPoints[i][k]);
            kMax[k] = std::fmax(kMax[k], pkPoints[i][k]);
        }
    }
    kMean = kMean / static_cast<float>(uiCount);
    // Points that are flat along a coordinate axis skip the eigen solve and get an axis-aligned
    // box. A zero half extent becomes 0.1 so the box keeps some thickness. With x from 2 to 6, y
    // always 0 and z from 1 to 3, the half extents are 2, 0.1 and 1 and the centre is (4, 0, 2). A
    // single point gives 0.1 on every axis.
    if (kMin.x == kMax.x || kMin.y == kMax.y || kMin.z == kMax.z)
    {
        for (int k = 0; k < 3; k++)
        {
            float fExtent = (kMax[k] - kMin[k]) * 0.5f;
            kBox.m_afExtent[k] = fExtent > 0.0f ? fExtent : 0.1f;
            kBox.m_kCenter[k] = (kMax[k] + kMin[k]) * 0.5f;
        }
        return kBox;
    }
    float afCov[3][3] = {};
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiPoint3 kD = pkPoints[i] - kMean;
        // Sums the products of the offsets from the mean. The sum is not divided by the count,
        // because scaling the matrix leaves its eigenvectors unchanged and only those are used.
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                afCov[r][c] += kD[r] * kD[c];
    }
    NiMatrix3 kCov(afCov[0][0], afCov[0][1], afCov[0][2], afCov[1][0], afCov[1][1], afCov[1][2], afCov[2][0],
                   afCov[2][1], afCov[2][2]);
    NiPoint3 kValues;
    NiMatrix3 kVectors;
    kCov.EigenSolveSymmetric(kValues, kVectors);
    for (int k = 0; k < 3; k++)
        kBox.m_akAxis[k] = kVectors.GetRow(k);
    NiPoint3 kLo, kHi;
    for (int k = 0; k < 3; k++)
    {
        // The ranges start from the first point's projections and not from zero, which is why the
        // loop below begins at index 1.
        float fFirst = kBox.m_akAxis[k].Dot(pkPoints[0] - kMean);
        kLo[k] = fFirst;
        kHi[k] = fFirst;
    }
    for (unsigned int i = 1; i < uiCount; i++)
    {
        NiPoint3 kD = pkPoints[i] - kMean;
        for (int k = 0; k < 3; k++)
        {
            float fP = kBox.m_akAxis[k].Dot(kD);
            kLo[k] = std::fmin(kLo[k], fP);
            kHi[k] = std::fmax(kHi[k], fP);
        }
    }
    // The mean is generally not the middle of the ranges, so the centre is moved along each axis
    // to the midpoint. A range of -1 to 3 about the mean gives half extent 2 and a shift of +1.
    kBox.m_kCenter = kMean;
    for (int k = 0; k < 3; k++)
    {
        kBox.m_afExtent[k] = (kHi[k] - kLo[k]) * 0.5f;
        kBox.m_kCenter += kBox.m_akAxis[k] * ((kHi[k] + kLo[k]) * 0.5f);
    }
    return kBox;
}

// ---------------------------------------------------------------------------
// Box volume
// ---------------------------------------------------------------------------

NiBoxBV::NiBoxBV() = default;

// Stores the axes as given, without orthonormalizing them; the caller must pass unit axes at right
// angles to each other.
NiBoxBV::NiBoxBV(const NiPoint3& kExtents, const NiPoint3& kCenter, const NiPoint3& kAxis0, const NiPoint3& kAxis1,
                 const NiPoint3& kAxis2)
{
    m_kBox.m_kCenter = kCenter;
    m_kBox.m_akAxis[0] = kAxis0;
    m_kBox.m_akAxis[1] = kAxis1;
    m_kBox.m_akAxis[2] = kAxis2;
    for (int k = 0; k < 3; k++)
        m_kBox.m_afExtent[k] = kExtents[k];
}

void NiBoxBV::LoadBinary(NiStream& kStream, unsigned int)
{
    // The returned flag can be dropped because a failure is also recorded in the stream, where
    // CreateFromStream checks it and deletes the box.
    m_kBox.LoadBinary(kStream);
}

void NiBoxBV::SaveBinary(NiStream& kStream) const
{
    NiBoundingVolume::SaveBinary(kStream);
    m_kBox.SaveBinary(kStream);
}

// Computes this box from the model box, so the model stays unchanged and repeated updates do not
// accumulate error. kModel must be a NiBoxBV.
void NiBoxBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld)
{
    const NiOrientedBox& kBox = static_cast<const NiBoxBV&>(kModel).m_kBox;
    // Rotate, scale, then translate. With no rotation, scale 2 and translation (1,0,0), a centre
    // at (3,0,0) goes to (7,0,0) and a half extent of 1 becomes 2. The axes are only rotated, so
    // they stay unit length.
    m_kBox.m_kCenter = kWorld.m_Translate + (kWorld.m_Rotate * kBox.m_kCenter) * kWorld.m_fScale;
    for (int k = 0; k < 3; k++)
    {
        m_kBox.m_akAxis[k] = kWorld.m_Rotate * kBox.m_akAxis[k];
        m_kBox.m_afExtent[k] = kWorld.m_fScale * kBox.m_afExtent[k];
    }
}

void NiBoxBV::Copy(const NiBoundingVolume& kOther)
{
    m_kBox = static_cast<const NiBoxBV&>(kOther).m_kBox;
}

bool NiBoxBV::IsEqual(const NiBoundingVolume& kOther) const
{
    // The type is compared first; the cast on the right is valid only once that has passed.
    return kOther.Type() == BOX_BV && m_kBox == static_cast<const NiBoxBV&>(kOther).m_kBox;
}

void NiBoxBV::AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiBVViewerString("%s = BOX_BV", pcPrefix));
}

NiBoundingVolume* NiBoxBV::CreateBoxFromStream(NiStream& kStream, unsigned int uiDepth)
{
    NiBoxBV* pkBox = new NiBoxBV;
    pkBox->LoadBinary(kStream, uiDepth);
    return pkBox;
}

NiBoundingVolume* NiBoxBV::VerticesToBox(unsigned short usCount, const NiPoint3* pkVertex)
{
    if (usCount == 0 || !pkVertex)
        return nullptr;
    NiBoxBV* pkBox = new NiBoxBV;
    // The returned box is newly allocated and belongs to the caller.
    pkBox->m_kBox = NiOrientedBox::CreateFromPoints(usCount, pkVertex);
    return pkBox;
}

// Sums the box axes picked by the signs: 1 adds an axis, -1 subtracts it and any other value
// leaves it out. One sign gives a face normal, two an edge normal, three a corner normal. Signs
// (1, -1, 0) with no direction give axis 0 minus axis 1, scaled to unit length.
NiPoint3 NiBoxBV::GetFeatureNormal(int iS0, int iS1, int iS2, NiPoint3 kDirection) const
{
    int aiSign[3] = {iS0, iS1, iS2};
    bool bNoDirection = kDirection == NiPoint3::ZERO;
    NiPoint3 kSum;
    int iCount = 0;
    for (int k = 0; k < 3; k++)
    {
        const NiPoint3& kAxis = m_kBox.m_akAxis[k];
        // Given a direction, axes practically perpendicular to it are left out, so motion along a
        // face does not tilt the normal towards that side. A zero direction turns the filter off.
        if (!bNoDirection && !(std::fabs(kAxis.Dot(kDirection)) > 1.1920929e-07f))
            continue;
        if (aiSign[k] == 1)
        {
            kSum += kAxis;
            iCount++;
        }
        else if (aiSign[k] == -1)
        {
            kSum -= kAxis;
            iCount++;
        }
    }
    // A single axis already has unit length, so only sums need scaling.
    if (iCount != 1)
        kSum.Unitize();
    return kSum;
}

// ---------------------------------------------------------------------------
// Distances to a box
// ---------------------------------------------------------------------------

float PointBoxSqrDistance(const NiPoint3& kPoint, const NiOrientedBox& kBox, float& fB0, float& fB1, float& fB2)
{
    // Works in box coordinates: each coordinate is clamped to the half extent and only the
    // overshoot adds to the distance. For a box at the origin with half extents 1, the point (3,
    // 0.5, -2) gives 4 + 0 + 1 = 5 and the closest coordinates (1, 0.5, -1). A point inside gives
    // 0 and its own coordinates.
    NiPoint3 kQ = kPoint - kBox.m_kCenter;
    float afB[3];
    float fSqrDist = 0.0f;
    for (int i = 0; i < 3; i++)
    {
        float fD = kQ.Dot(kBox.m_akAxis[i]);
        float fE = kBox.m_afExtent[i];
        if (fD < -fE)
        {
            fSqrDist += (fD + fE) * (fD + fE);
            afB[i] = -fE;
        }
        else if (fD > fE)
        {
            fSqrDist += (fD - fE) * (fD - fE);
            afB[i] = fE;
        }
        else
        {
            afB[i] = fD;
        }
    }
    fB0 = afB[0];
    fB1 = afB[1];
    fB2 = afB[2];
    return fSqrDist;
}

namespace
{
// Clips the segment against the box's slabs: true with the entry parameter
// when some part of the segment lies in the box.
bool SegmentEntersBox(const NiLineSegment& kSegment, const NiOrientedBox& kBox, float& fEntry)
{
    // The parameter range starts as the whole segment, and each slab narrows it. From (-3,0,0)
    // with direction (4,0,0) and half extents 1, the x slab gives 0.5 to 1, so the entry is 0.5. A
    // segment that starts inside has entry 0.
    float fLo = 0.0f, fHi = 1.0f;
    NiPoint3 kQ = kSegment.m_kOrigin - kBox.m_kCenter;
    for (int i = 0; i < 3; i++)
    {
        float fP = kQ.Dot(kBox.m_akAxis[i]);
        float fD = kSegment.m_kDirection.Dot(kBox.m_akAxis[i]);
        float fE = kBox.m_afExtent[i];
        // Parallel to this slab: dividing would be by zero, and the segment is either between the
        // two planes along its whole length or nowhere.
        if (fD == 0.0f)
        {
            if (fP < -fE || fP > fE)
                return false;
            continue;
        }
        float fT0 = (-fE - fP) / fD;
        float fT1 = (fE - fP) / fD;
        // With a negative direction the far plane is met first, so the two parameters are put in
        // order.
        if (fT0 > fT1)
        {
            float fSwap = fT0;
            fT0 = fT1;
            fT1 = fSwap;
        }
        fLo = std::fmax(fLo, fT0);
        fHi = std::fmin(fHi, fT1);
        if (fLo > fHi)
            return false;
    }
    fEntry = fLo;
    return true;
}
} // namespace

float SegmentBoxSqrDistance(const NiLineSegment& kSegment, const NiOrientedBox& kBox, float& fT, float& fB0, float& fB1,
                            float& fB2)
{
    // The segment meets the box, or the closest pair involves an end of the
    // segment or one of the box's twelve edges (a closest point inside a face
    // with the segment parallel to it is matched by an end or an edge).
    float fEntry;
    if (SegmentEntersBox(kSegment, kBox, fEntry))
    {
        fT = fEntry;
        PointBoxSqrDistance(kSegment.GetPoint(fEntry), kBox, fB0, fB1, fB2);
        return 0.0f;
    }
    // The start of the segment is the first candidate. Later ones replace it only when strictly
    // closer, so on a tie the earlier candidate keeps its parameter and box coordinates.
    float fBest = PointBoxSqrDistance(kSegment.m_kOrigin, kBox, fB0, fB1, fB2);
    fT = 0.0f;
    float afB[3];
    float fDist = PointBoxSqrDistance(kSegment.GetPoint(1.0f), kBox, afB[0], afB[1], afB[2]);
    if (fDist < fBest)
    {
        fBest = fDist;
        fT = 1.0f;
        fB0 = afB[0];
        fB1 = afB[1];
        fB2 = afB[2];
    }
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        int iA = (iAxis + 1) % 3, iB = (iAxis + 2) % 3;
        for (int iCorner = 0; iCorner < 4; iCorner++)
        {
            // The two bits of iCorner choose the sides on the other two axes, which gives four
            // parallel edges per axis and twelve in total. Corner 2 means the minus side of iA and
            // the plus side of iB.
            float fCA = (iCorner & 1) ? kBox.m_afExtent[iA] : -kBox.m_afExtent[iA];
            float fCB = (iCorner & 2) ? kBox.m_afExtent[iB] : -kBox.m_afExtent[iB];
            NiPoint3 kStart = kBox.m_kCenter + kBox.m_akAxis[iA] * fCA + kBox.m_akAxis[iB] * fCB -
                              kBox.m_akAxis[iAxis] * kBox.m_afExtent[iAxis];
            NiLineSegment kEdge(kStart, kBox.m_akAxis[iAxis] * (2.0f * kBox.m_afExtent[iAxis]));
            float fR0, fR1;
            fDist = SegmentSegmentSqrDistance(kSegment, kEdge, fR0, fR1);
            if (fDist < fBest)
            {
                fBest = fDist;
                fT = fR0;
                afB[iA] = fCA;
                afB[iB] = fCB;
                // Turns the edge parameter from 0..1 into a box coordinate from minus to plus the
                // half extent. With half extent 2 and parameter 0.75 this is -2 + 3 = 1.
                afB[iAxis] = -kBox.m_afExtent[iAxis] + fR1 * 2.0f * kBox.m_afExtent[iAxis];
                fB0 = afB[0];
                fB1 = afB[1];
                fB2 = afB[2];
            }
        }
    }
    return fBest;
}

// ---------------------------------------------------------------------------
// Box against sphere and capsule
// ---------------------------------------------------------------------------

namespace
{
bool PointInBox(const NiPoint3& kPoint, const NiOrientedBox& kBox)
{
    NiPoint3 kD = kPoint - kBox.m_kCenter;
    for (int k = 0; k < 3; k++)
    {
        if (std::fabs(kBox.m_akAxis[k].Dot(kD)) > kBox.m_afExtent[k])
            return false;
    }
    return true;
}
} // namespace

bool NiBoxBV::BoxSphereTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                            const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiOrientedBox& kBox = static_cast<const NiBoxBV&>(kBV0).m_kBox;
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kBV1);
    // Settles the case of a centre inside the box at the start without any distance work.
    if (PointInBox(kSphere.GetCenter(), kBox))
        return true;
    // Subtracting the box's velocity leaves the box at rest, so the sphere's centre sweeps a
    // segment. With half extents 1 and a sphere of radius 0.5 at x = 4 moving at -2, a time of 1
    // ends at x = 2 and misses (1 > 0.25). A time of 1.25 ends at 1.5 and just touches, which
    // counts as a hit.
    NiPoint3 kW = kV1 - kV0;
    float fB0, fB1, fB2, fT;
    float fSqrDist = kW == NiPoint3::ZERO ? PointBoxSqrDistance(kSphere.GetCenter(), kBox, fB0, fB1, fB2)
                                          : SegmentBoxSqrDistance(NiLineSegment(kSphere.GetCenter(), kW * fTime), kBox,
                                                                  fT, fB0, fB1, fB2);
    return fSqrDist <= kSphere.GetRadius() * kSphere.GetRadius();
}

bool NiBoxBV::BoxCapsuleTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                             const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiBoxBV& kBox = static_cast<const NiBoxBV&>(kBV0);
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kBV1);
    // One end of the capsule's core segment inside the box is already an overlap, so the
    // intersector is not needed.
    if (PointInBox(kCapsule.GetSegment().m_kOrigin, kBox.m_kBox))
        return true;
    NiBoxCapsuleIntersector kIntersector(kBox, kCapsule, fTime, NiIntersector::DERIVATIVE_STEP,
                                         NiIntersector::TOLERANCE, NiIntersector::MAX_ITERATIONS);
    kIntersector.Test(kV0, kV1);
    return kIntersector.IsHit();
}

bool NiBoxBV::BoxSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                     const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                     NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    NiBoxSphereIntersector kIntersector(static_cast<const NiBoxBV&>(kBV0), static_cast<const NiSphereBV&>(kBV1), fTime,
                                        NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE,
                                        NiIntersector::MAX_ITERATIONS);
    kIntersector.Find(kV0, kV1);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

bool NiBoxBV::BoxCapsuleFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                      const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                      NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    NiBoxCapsuleIntersector kIntersector(static_cast<const NiBoxBV&>(kBV0), static_cast<const NiCapsuleBV&>(kBV1),
                                         fTime, NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE,
                                         NiIntersector::MAX_ITERATIONS);
    kIntersector.Find(kV0, kV1);
    return kIntersector.GetContact(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

// ---------------------------------------------------------------------------
// Box against box
// ---------------------------------------------------------------------------

namespace
{
// The shared quantities of the separating-axis tests of two moving boxes.
struct BoxPair
{
    // Keeps references to both boxes, so they must outlive the pair. The offset of the centres is
    // stored at the start (m_kD) and at the end of the step (m_kDt); since the motion is linear,
    // these two values fix its projection on any axis for the whole step.
    BoxPair(float fTime, const NiOrientedBox& kA, const NiPoint3& kVA, const NiOrientedBox& kB, const NiPoint3& kVB)
        : m_kA(kA), m_kB(kB)
    {
        m_kD = kB.m_kCenter - kA.m_kCenter;
        m_kW = kVB - kVA;
        m_kDt = m_kD + m_kW * fTime;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
            {
                // Entry [i][j] is the dot product of A's axis i with B's axis j. The projections
                // and radii below reuse it, so no cross product of two axes has to be formed.
                m_afC[i][j] = kA.m_akAxis[i].Dot(kB.m_akAxis[j]);
                m_afAbsC[i][j] = std::fabs(m_afC[i][j]);
            }
    }

    // Axis numbers 1 to 15: projection of an offset and the radius sum.
    float Project(int iNumber, const NiPoint3& kX) const
    {
        if (iNumber <= 3)
            return m_kA.m_akAxis[iNumber - 1].Dot(kX);
        if (iNumber <= 6)
            return m_kB.m_akAxis[iNumber - 4].Dot(kX);
        // Numbers 1 to 3 are A's axes, 4 to 6 are B's, and 7 to 15 are the cross products of A's
        // axis i with B's axis j. Number 12 is i = 1, j = 2.
        int i = (iNumber - 7) / 3, j = (iNumber - 7) % 3;
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        // The cross product written out in A's own axes, taking them as a right-handed orthonormal
        // set. It is not scaled to unit length; Radius carries the same factor, so comparing the
        // two remains valid.
        return m_afC[i1][j] * m_kA.m_akAxis[i2].Dot(kX) - m_afC[i2][j] * m_kA.m_akAxis[i1].Dot(kX);
    }

    float Radius(int iNumber) const
    {
        const float* a = m_kA.m_afExtent;
        const float* b = m_kB.m_afExtent;
        if (iNumber <= 3)
        {
            int i = iNumber - 1;
            // The sum of both boxes' half widths along the axis. Two boxes with half extents 1, B
            // turned 45 degrees about z, give 1 + 0.707 + 0.707 = 2.414 along A's x axis.
            return a[i] + b[0] * m_afAbsC[i][0] + b[1] * m_afAbsC[i][1] + b[2] * m_afAbsC[i][2];
        }
        if (iNumber <= 6)
        {
            int j = iNumber - 4;
            return a[0] * m_afAbsC[0][j] + a[1] * m_afAbsC[1][j] + a[2] * m_afAbsC[2][j] + b[j];
        }
        int i = (iNumber - 7) / 3, j = (iNumber - 7) % 3;
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        return a[i1] * m_afAbsC[i2][j] + a[i2] * m_afAbsC[i1][j] + b[j1] * m_afAbsC[i][j2] + b[j2] * m_afAbsC[i][j1];
    }

    // The six axes perpendicular to the relative velocity: true when one separates.
    bool MotionAxisSeparates() const
    {
        const float* a = m_kA.m_afExtent;
        const float* b = m_kB.m_afExtent;
        // These axes are the relative velocity crossed with each box axis. Being perpendicular to
        // the motion, they see the same offset at every time, so one comparison covers the step.
        // Without relative motion both sides are 0 and nothing separates.
        NiPoint3 kWxD = m_kW.Cross(m_kD);
        for (int i = 0; i < 3; i++)
        {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            float fW1 = m_kW.Dot(m_kA.m_akAxis[i1]), fW2 = m_kW.Dot(m_kA.m_akAxis[i2]);
            float fR = a[i1] * std::fabs(fW2) + a[i2] * std::fabs(fW1);
            for (int j = 0; j < 3; j++)
                fR += b[j] * std::fabs(fW2 * m_afC[i1][j] - fW1 * m_afC[i2][j]);
            if (fR < std::fabs(m_kA.m_akAxis[i].Dot(kWxD)))
                return true;
        }
        for (int j = 0; j < 3; j++)
        {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float fW1 = m_kW.Dot(m_kB.m_akAxis[j1]), fW2 = m_kW.Dot(m_kB.m_akAxis[j2]);
            float fR = b[j1] * std::fabs(fW2) + b[j2] * std::fabs(fW1);
            for (int i = 0; i < 3; i++)
                fR += a[i] * std::fabs(fW2 * m_afC[i][j1] - fW1 * m_afC[i][j2]);
            if (fR < std::fabs(m_kB.m_akAxis[j].Dot(kWxD)))
                return true;
        }
        return false;
    }

    const NiOrientedBox& m_kA;
    const NiOrientedBox& m_kB;
    NiPoint3 m_kD, m_kW, m_kDt;
    float m_afC[3][3];
    float m_afAbsC[3][3];
};

float Sign(float f)
{
    // Zero stays zero: when a box axis is perpendicular to the contact axis, the contact point
    // takes the middle of that side and not an arbitrary corner.
    return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
}

// Moves a contact point onto boxA, then boxB, when a small probe there is
// not already touching them over the step.
void SnapContactToBoxes(float fTime, const NiBoxBV& kBoxA, const NiPoint3& kVA, const NiBoxBV& kBoxB,
                        const NiPoint3& kVB, float fContactTime, NiPoint3& kPoint)
{
    NiSphereBV kProbe(0.01f, kPoint);
    auto Snap = [&](const NiBoxBV& kBox, const NiPoint3& kV) {
        const NiOrientedBox& k = kBox.GetBox();
        // The centre of the box at the contact time, since the point is given for that moment and
        // not for the start.
        NiPoint3 kQ = k.m_kCenter + kV * fContactTime;
        NiPoint3 kResult = kQ;
        for (int i = 0; i < 3; i++)
        {
            float fU = k.m_akAxis[i].Dot(kPoint - kQ);
            // Coordinates beyond 99% of the half extent are set onto the face, which both clamps
            // outside points and pulls in near ones. With half extent 10, 14 and 9.95 become 10
            // while 5 stays.
            if (fU > 0.99f * k.m_afExtent[i])
                fU = k.m_afExtent[i];
            else if (fU < -0.99f * k.m_afExtent[i])
                fU = -k.m_afExtent[i];
            kResult += k.m_akAxis[i] * fU;
        }
        kPoint = kResult;
    };
    if (!NiBoxBV::BoxSphereTest(fTime, kBoxA, kVA, kProbe, NiPoint3::ZERO))
        Snap(kBoxA, kVA);
    if (!NiBoxBV::BoxSphereTest(fTime, kBoxB, kVB, kProbe, NiPoint3::ZERO))
        Snap(kBoxB, kVB);
}
} // namespace

bool NiBoxBV::BoxBoxTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0, const NiBoundingVolume& kBV1,
                         const NiPoint3& kV1)
{
    BoxPair kPair(fTime, static_cast<const NiBoxBV&>(kBV0).m_kBox, kV0, static_cast<const NiBoxBV&>(kBV1).m_kBox, kV1);
    for (int iNumber = 1; iNumber <= 15; iNumber++)
    {
        float fR = kPair.Radius(iNumber);
        float fP0 = kPair.Project(iNumber, kPair.m_kD);
        float fP1 = kPair.Project(iNumber, kPair.m_kDt);
        // An axis separates only if the offset lies beyond the radius on the same side at the
        // start and at the end. With radius 3, going from 5 to -5 passes through overlap and does
        // not separate. The comparisons are strict, so touching boxes count as a hit.
        if ((fP0 > fR && fP1 > fR) || (fP0 < -fR && fP1 < -fR))
            return false;
    }
    // The boxes may overlap on each of the 15 axes at some moment, yet never on all at once, as
    // when one passes a corner of the other. The motion axes catch that case.
    return !kPair.MotionAxisSeparates();
}

bool NiBoxBV::BoxBoxFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                  const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                  NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    // A pair that only the motion axes separate never touches: the find runs
    // the test first.
    if (!BoxBoxTest(fTime, kBV0, kV0, kBV1, kV1))
        return false;
    const NiBoxBV& kBoxA = static_cast<const NiBoxBV&>(kBV0);
    const NiBoxBV& kBoxB = static_cast<const NiBoxBV&>(kBV1);
    const NiOrientedBox& kA = kBoxA.m_kBox;
    const NiOrientedBox& kB = kBoxB.m_kBox;
    BoxPair kPair(fTime, kA, kV0, kB, kV1);
    float fT = 0.0f;
    int iAxis = 0;
    float fSide = 0.0f;
    // Finds when the gap closes on each axis. The boxes first touch when the last of these gaps
    // closes, so the latest time is kept with its axis and the side B lies on.
    for (int iNumber = 1; iNumber <= 15; iNumber++)
    {
        float fR = kPair.Radius(iNumber);
        float fP0 = kPair.Project(iNumber, kPair.m_kD);
        float fP1 = kPair.Project(iNumber, kPair.m_kDt);
        if (fP0 > fR)
        {
            if (fP1 > fR)
                return false;
            // Linear interpolation to the moment the offset equals the radius. With step 2, radius
            // 3 and offsets 5 to 1 this is 2 * (3 - 5) / (1 - 5) = 1. The return above guarantees
            // the offset changed, so the divisor is not zero.
            float fTc = fTime * (fR - fP0) / (fP1 - fP0);
            // An axis must be later by a margin to replace the current one. On near ties the lower
            // number wins, so face axes are preferred to edge pairs.
            if (fTc > fT + 1.1920929e-07f)
            {
                fT = fTc;
                iAxis = iNumber;
                fSide = 1.0f;
            }
        }
        else if (fP0 < -fR)
        {
            if (fP1 < -fR)
                return false;
            float fTc = -fTime * (fR + fP0) / (fP1 - fP0);
            if (fTc > fT + 1.1920929e-07f)
            {
                fT = fTc;
                iAxis = iNumber;
                fSide = -1.0f;
            }
        }
    }
    fIntrTime = fT;
    NiPoint3 kDT = kPair.m_kD + kPair.m_kW * fT;
    NiPoint3 kNormal;
    // No gap had to close, so the boxes overlap or touch at time 0. The point is halfway between
    // the centres, and the normal runs from A towards B.
    if (iAxis == 0)
    {
        kIntrPt = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
        kNormal = kIntrPt - kA.m_kCenter;
    }
    else if (iAxis <= 3)
    {
        int i = iAxis - 1;
        // A face of A is met, so the contact is the part of B nearest to A: each axis of B is
        // followed to the end that points against the side B lies on.
        NiPoint3 kPoint = kB.m_kCenter + kV1 * fT;
        for (int j = 0; j < 3; j++)
            kPoint += kB.m_akAxis[j] * (-fSide * Sign(kPair.m_afC[i][j]) * kB.m_afExtent[j]);
        SnapContactToBoxes(fTime, kBoxB, kV1, kBoxA, kV0, fT, kPoint);
        kIntrPt = kPoint;
        kNormal = kA.m_akAxis[i] * fSide;
    }
    else if (iAxis <= 6)
    {
        int j = iAxis - 4;
        // The mirrored case: a face of B is met, and the contact is the part of A that reaches
        // furthest towards B.
        NiPoint3 kPoint = kA.m_kCenter + kV0 * fT;
        for (int i = 0; i < 3; i++)
            kPoint += kA.m_akAxis[i] * (fSide * Sign(kPair.m_afC[i][j]) * kA.m_afExtent[i]);
        SnapContactToBoxes(fTime, kBoxA, kV0, kBoxB, kV1, fT, kPoint);
        kIntrPt = kPoint;
        kNormal = kB.m_akAxis[j] * fSide;
    }
    else
    {
        // Two edges meet. The coordinates across the edges are fixed by the side and the signs: x
        // places A's edge nearest to B, and y places B's edge nearest to A. Only the position
        // along the edge remains to be found.
        int i = (iAxis - 7) / 3, j = (iAxis - 7) % 3;
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        const float(&C)[3][3] = kPair.m_afC;
        float x[3], y[3];
        x[i1] = -fSide * Sign(C[i2][j]) * kA.m_afExtent[i1];
        x[i2] = fSide * Sign(C[i1][j]) * kA.m_afExtent[i2];
        y[j1] = -fSide * Sign(C[i][j2]) * kB.m_afExtent[j1];
        y[j2] = fSide * Sign(C[i][j1]) * kB.m_afExtent[j2];
        // The squared sine of the angle between the edges. Close to 0 they are parallel and have
        // no single crossing point, so the middle of A's edge is used and the division is avoided.
        float fG = 1.0f - C[i][j] * C[i][j];
        if (std::fabs(fG) <= 1e-6f)
            x[i] = 0.0f;
        else
            x[i] =
                (kA.m_akAxis[i].Dot(kDT) + C[i][j] * (x[i1] * C[i1][j] + x[i2] * C[i2][j] - kB.m_akAxis[j].Dot(kDT)) +
                 y[j1] * C[i][j1] + y[j2] * C[i][j2]) /
                fG;
        NiPoint3 kPoint = kA.m_kCenter + kV0 * fT;
        for (int k = 0; k < 3; k++)
            kPoint += kA.m_akAxis[k] * x[k];
        SnapContactToBoxes(fTime, kBoxA, kV0, kBoxB, kV1, fT, kPoint);
        kIntrPt = kPoint;
        kNormal = kA.m_akAxis[i].Cross(kB.m_akAxis[j]) * fSide;
    }
    if (bCalcNormals)
    {
        // Face normals are box axes and already have unit length. The offset between centres and
        // the cross product of two edges do not, so they are scaled here.
        if (iAxis == 0 || iAxis >= 7)
        {
            float fS = kNormal.SqrLength();
            if (std::fabs(fS - 1.0f) > 1.1920929e-07f)
            {
                // Boxes with the same centre give no direction to scale, so a fixed axis stands in
                // and the caller still gets a unit normal.
                if (fS > 1.1920929e-07f)
                    kNormal.Unitize();
                else
                    kNormal = NiPoint3::UNIT_X;
            }
        }
        // kNormal points from A towards B, so the first output faces away from A and the second
        // away from B.
        kNormal0 = kNormal;
        kNormal1 = -kNormal;
    }
    return true;
}
