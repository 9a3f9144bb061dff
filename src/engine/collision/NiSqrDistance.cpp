/*
 * Computes squared distances between points, segments, triangles and parallelograms, together with
 * the parameters of a closest pair. The routines form layers: the point routines rest on
 * PointSegmentSqrDistance, the segment-against-patch routines reduce to segment-segment and
 * point-patch calls, and TriangleParallelogramSqrDistance runs those over the edges of both
 * shapes. Parameters found along an edge are mapped back to the s and t of the patch. No state is
 * kept between calls, and a caller who needs a true length has to take the square root.
 */
#include "engine/collision/NiSqrDistance.h"

#include <cmath>
#include <initializer_list>

// The routines that minimise over a patch take the interior critical point
// when it lies in the parameter domain, and otherwise the smallest of the
// boundary candidates (a later candidate wins only when strictly smaller),
// each reduced to a lower-dimensional routine: the minimum of a convex
// quadratic over a polygon lies on its boundary when the critical point is
// outside.

NiPoint3 NiTriangle::GetUnitNormal() const
{
    // The order of the edges fixes the side: swapping them turns the normal round.
    NiPoint3 kNormal = m_kEdge0.Cross(m_kEdge1);
    kNormal.Unitize();
    return kNormal;
}

void NiTriangle::GetTouchContact(float fS, float fT, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                 NiPoint3& kNormal0, NiPoint3& kNormal1) const
{
    fIntrTime = 0.0f;
    kIntrPt = GetPoint(fS, fT);
    // Without bCalcNormals both normals keep whatever the caller had in them.
    if (bCalcNormals)
    {
        // The direction comes from the vertex order alone, not from the side on which the other
        // object lies.
        kNormal1 = GetUnitNormal();
        kNormal0 = -kNormal1;
    }
}

// Projects the point on the segment's line and clamps to the ends. With origin (0,0,0), direction
// (4,0,0) and point (2,3,0) the dot product is 8, the squared length 16, so fR is 0.5 and the
// result 9.
float PointSegmentSqrDistance(const NiPoint3& kPoint, const NiLineSegment& kSegment, float& fR)
{
    NiPoint3 kDiff = kPoint - kSegment.m_kOrigin;
    fR = kSegment.m_kDirection.Dot(kDiff);
    // A zero-length segment has a dot product of 0 and ends here, so the division further down
    // never sees a zero length.
    if (fR <= 0.0f)
    {
        fR = 0.0f;
    }
    else
    {
        float fLength = kSegment.m_kDirection.Dot(kSegment.m_kDirection);
        // fR is still scaled by the squared length here, so this compares the parameter with 1
        // without dividing.
        if (fR >= fLength)
        {
            fR = 1.0f;
            kDiff -= kSegment.m_kDirection;
        }
        else
        {
            fR /= fLength;
            kDiff -= kSegment.m_kDirection * fR;
        }
    }
    return kDiff.Dot(kDiff);
}

namespace
{
// The squared distance of the point P to V0 + s E0 + t E1.
float PatchQuadratic(const NiPoint3& kPoint, const NiPoint3& kOrigin, const NiPoint3& kE0, const NiPoint3& kE1,
                     float fS, float fT)
{
    NiPoint3 kDiff = kOrigin + kE0 * fS + kE1 * fT - kPoint;
    return kDiff.Dot(kDiff);
}

// Minimum of the point distance over an edge Q + u E, mapped into patch parameters.
struct EdgeCandidate
{
    NiPoint3 m_kStart;
    NiPoint3 m_kDir;
    // The mapping is linear: a point at u has s = m_fS0 + u * m_fDS and t = m_fT0 + u * m_fDT. The
    // slanted triangle edge starts at (1, 0) and changes by (-1, 1), so u = 0.25 gives (0.75,
    // 0.25).
    float m_fS0, m_fT0; // patch parameters at u = 0
    float m_fDS, m_fDT; // their change per unit u
};

// bFirst must be true before the first candidate. It makes that one win whatever its value, since
// fBest starts at 0 and no positive distance would otherwise be smaller.
void KeepSmaller(float fCandidate, float fS, float fT, float& fBest, float& fBestS, float& fBestT, bool& bFirst)
{
    if (bFirst || fCandidate < fBest)
    {
        bFirst = false;
        fBest = fCandidate;
        fBestS = fS;
        fBestT = fT;
    }
}

// pkEdges needs at least one entry; with a count of 0 the result would be 0 and fS and fT would
// stay unset.
float PointEdgesSqrDistance(const NiPoint3& kPoint, const EdgeCandidate* pkEdges, int iCount, float& fS, float& fT)
{
    float fBest = 0.0f;
    bool bFirst = true;
    for (int i = 0; i < iCount; i++)
    {
        const EdgeCandidate& k = pkEdges[i];
        float fU;
        float fDist = PointSegmentSqrDistance(kPoint, NiLineSegment(k.m_kStart, k.m_kDir), fU);
        KeepSmaller(fDist, k.m_fS0 + fU * k.m_fDS, k.m_fT0 + fU * k.m_fDT, fBest, fS, fT, bFirst);
    }
    return fBest;
}

// Solves the 3x3 system a x = b by Cramer's rule; false when |det| < fMinDet.
bool Solve3(const float a[3][3], const float b[3], float fMinDet, float x[3])
{
    float fDet = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // With fMinDet 0 this never rejects, so such a caller has to keep singular systems out
    // beforehand, as SegmentTriangleSqrDistance does with SegmentParallelToPlane.
    if (std::fabs(fDet) < fMinDet)
        return false;
    for (int k = 0; k < 3; k++)
    {
        // Cramer's rule: m is the matrix with column k replaced by b, and its determinant over
        // fDet is unknown k.
        float m[3][3];
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                m[r][c] = c == k ? b[r] : a[r][c];
        x[k] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
               fDet;
    }
    return true;
}

// Critical point of |O + r D - (Q + s F0 + t F1)|^2.
bool SegmentPatchCritical(const NiLineSegment& kSeg, const NiPoint3& kOrigin, const NiPoint3& kF0, const NiPoint3& kF1,
                          float fMinDet, float x[3])
{
    const NiPoint3& kD = kSeg.m_kDirection;
    NiPoint3 kDiff = kSeg.m_kOrigin - kOrigin;
    // Setting the three partial derivatives to zero gives this symmetric system in the order r, s,
    // t. For O = (0.25, 0.5, -1), D = (0, 0, 2), Q at zero and unit edges along x and y, the
    // matrix is diag(4, 1, 1) and the right side (2, 0.25, 0.5), so r = 0.5, s = 0.25 and t = 0.5.
    // Its determinant is the square of D dot (F0 x F1), which vanishes when the segment is
    // parallel to the patch.
    float a[3][3] = {{kD.Dot(kD), -kD.Dot(kF0), -kD.Dot(kF1)},
                     {-kD.Dot(kF0), kF0.Dot(kF0), kF0.Dot(kF1)},
                     {-kD.Dot(kF1), kF0.Dot(kF1), kF1.Dot(kF1)}};
    float b[3] = {-kD.Dot(kDiff), kF0.Dot(kDiff), kF1.Dot(kDiff)};
    return Solve3(a, b, fMinDet, x);
}

bool SegmentParallelToPlane(const NiLineSegment& kSeg, const NiPoint3& kNormal)
{
    // The tolerance scales with both lengths, so the test depends on the angle and not on size.
    // The comparison includes equality so that a zero-length segment or a patch without area,
    // where both sides are 0, counts as parallel.
    return std::fabs(kNormal.Dot(kSeg.m_kDirection)) <= 0.00001f * kNormal.Length() * kSeg.m_kDirection.Length();
}
} // namespace

float PointParallelogramSqrDistance(const NiPoint3& kPoint, const NiParallelogramPatch& kPatch, float& fS, float& fT)
{
    const NiPoint3& kE0 = kPatch.m_kEdge0;
    const NiPoint3& kE1 = kPatch.m_kEdge1;
    NiPoint3 kD = kPatch.m_kOrigin - kPoint;
    // The squared distance is a s^2 + 2b st + c t^2 + 2d s + 2e t plus a constant; a, b and c come
    // from the edges, d and e from the offset of the point.
    float a = kE0.Dot(kE0), b = kE0.Dot(kE1), c = kE1.Dot(kE1), d = kE0.Dot(kD), e = kE1.Dot(kD);
    float fDet = std::fabs(a * c - b * b);
    // The edges are parallel or very short, so the system can't be solved. The longer edge stands
    // for the patch and the other parameter is held at 0.
    if (fDet < 0.00001f)
    {
        float fU;
        if (c <= a)
        {
            fT = 0.0f;
            float fDist = PointSegmentSqrDistance(kPoint, NiLineSegment(kPatch.m_kOrigin, kE0), fU);
            fS = fU;
            return fDist;
        }
        fS = 0.0f;
        float fDist = PointSegmentSqrDistance(kPoint, NiLineSegment(kPatch.m_kOrigin, kE1), fU);
        fT = fU;
        return fDist;
    }
    // The critical point, with the absolute determinant as divisor. For edges (2,0,0) and (0,2,0)
    // at the zero point and P = (1,1,5), a = c = 4, b = 0 and d = e = -2, so both parameters are 8
    // / 16 = 0.5 and the result is 25.
    float fS0 = (b * e - c * d) / fDet;
    float fT0 = (b * d - a * e) / fDet;
    // In exact arithmetic a * c - b * b can't be negative; if rounding makes it so, the signs lost
    // through fabs are restored here.
    if (a * c - b * b < 0.0f)
    {
        fS0 = -fS0;
        fT0 = -fT0;
    }
    if (fS0 >= 0.0f && fS0 <= 1.0f && fT0 >= 0.0f && fT0 <= 1.0f)
    {
        fS = fS0;
        fT = fT0;
        return std::fabs(PatchQuadratic(kPoint, kPatch.m_kOrigin, kE0, kE1, fS, fT));
    }
    // The sides at t = 0, s = 0, t = 1 and s = 1, each with its start and its step in (s, t).
    const EdgeCandidate akEdges[4] = {{kPatch.m_kOrigin, kE0, 0, 0, 1, 0},
                                      {kPatch.m_kOrigin, kE1, 0, 0, 0, 1},
                                      {kPatch.m_kOrigin + kE1, kE0, 0, 1, 1, 0},
                                      {kPatch.m_kOrigin + kE0, kE1, 1, 0, 0, 1}};
    return PointEdgesSqrDistance(kPoint, akEdges, 4, fS, fT);
}

float PointTriangleSqrDistance(const NiPoint3& kPoint, const NiTriangle& kTriangle, float& fS, float& fT)
{
    const NiPoint3& kE0 = kTriangle.m_kEdge0;
    const NiPoint3& kE1 = kTriangle.m_kEdge1;
    NiPoint3 kD = kTriangle.m_kOrigin - kPoint;
    float a = kE0.Dot(kE0), b = kE0.Dot(kE1), c = kE1.Dot(kE1), d = kE0.Dot(kD), e = kE1.Dot(kD);
    float fDet = std::fabs(a * c - b * b);
    // These are s and t still multiplied by the determinant, so the range test needs no division,
    // and s + t <= 1 becomes fS0 + fT0 <= fDet.
    float fS0 = b * e - c * d;
    float fT0 = b * d - a * e;
    // A triangle without area has fDet 0 and falls through to the edges, which still give a valid
    // minimum.
    if (fDet > 0.0f && fS0 >= 0.0f && fT0 >= 0.0f && fS0 + fT0 <= fDet)
    {
        fS = fS0 / fDet;
        fT = fT0 / fDet;
        return std::fabs(PatchQuadratic(kPoint, kTriangle.m_kOrigin, kE0, kE1, fS, fT));
    }
    // For unit edges along x and y and P = (1,1,0), fS0 and fT0 are both 1 and their sum 2 exceeds
    // fDet = 1. The slanted edge then wins at u = 0.5, giving s = t = 0.5 and a squared distance
    // of 0.5.
    const EdgeCandidate akEdges[3] = {{kTriangle.m_kOrigin, kE0, 0, 0, 1, 0},
                                      {kTriangle.m_kOrigin, kE1, 0, 0, 0, 1},
                                      {kTriangle.m_kOrigin + kE0, kE1 - kE0, 1, 0, -1, 1}};
    return PointEdgesSqrDistance(kPoint, akEdges, 3, fS, fT);
}

float SegmentSegmentSqrDistance(const NiLineSegment& kSeg0, const NiLineSegment& kSeg1, float& fR0, float& fR1)
{
    const NiPoint3& kD0 = kSeg0.m_kDirection;
    const NiPoint3& kD1 = kSeg1.m_kDirection;
    NiPoint3 kDiff = kSeg0.m_kOrigin - kSeg1.m_kOrigin;
    float a00 = kD0.Dot(kD0), a01 = -kD0.Dot(kD1), a11 = kD1.Dot(kD1);
    float b0 = kD0.Dot(kDiff), b1 = -kD1.Dot(kDiff), c = kDiff.Dot(kDiff);
    // Squared distance for any pair of parameters, expanded from the dot products; fabs removes a
    // small negative result that cancellation can leave.
    auto Quadratic = [&](float r0, float r1) {
        return std::fabs(a00 * r0 * r0 + 2.0f * a01 * r0 * r1 + a11 * r1 * r1 + 2.0f * b0 * r0 + 2.0f * b1 * r1 + c);
    };
    // A zero-length segment is a point.
    if (a00 == 0.0f)
    {
        fR0 = 0.0f;
        return PointSegmentSqrDistance(kSeg0.m_kOrigin, kSeg1, fR1);
    }
    if (a11 == 0.0f)
    {
        fR1 = 0.0f;
        return PointSegmentSqrDistance(kSeg1.m_kOrigin, kSeg0, fR0);
    }
    // Decides whether the 2x2 system has a usable determinant, which equals this squared length of
    // the cross product. When it has, but the solution leaves the unit square, control goes on to
    // the four sides below.
    if (kD0.Cross(kD1).SqrLength() > 1e-6f)
    {
        float fDet = a00 * a11 - a01 * a01;
        float r0 = (a01 * b1 - a11 * b0) / fDet;
        float r1 = (a01 * b0 - a00 * b1) / fDet;
        if (r0 >= 0.0f && r0 <= 1.0f && r1 >= 0.0f && r1 <= 1.0f)
        {
            fR0 = r0;
            fR1 = r1;
            return Quadratic(r0, r1);
        }
    }
    else if (a01 > 0.0f)
    {
        // Parallel, opposite directions.
        if (b0 >= 0.0f)
        {
            fR0 = 0.0f;
            fR1 = 0.0f;
        }
        else if (-b0 <= a00)
        {
            fR0 = -b0 / a00;
            fR1 = 0.0f;
        }
        else
        {
            fR0 = 1.0f;
            // The second segment starts past the end of the first and runs back towards it. For D0
            // = (2,0,0) from zero and D1 = (-4,0,0) from (5,0,0), b0 is -10, fTau is 6 and a01 is
            // 8, so fR1 = 0.75, the point at x = 2.
            float fTau = -(a00 + b0);
            fR1 = fTau >= a01 ? 1.0f : fTau / a01;
        }
        return Quadratic(fR0, fR1);
    }
    else
    {
        // Parallel, same direction (or a zero-length segment).
        if (a00 <= -b0)
        {
            fR0 = 1.0f;
            fR1 = 0.0f;
        }
        else if (b0 > 0.0f)
        {
            fR0 = 0.0f;
            // The second segment starts before the first and is followed up to the first origin,
            // or to its own end if it is too short. Testing the length first also keeps a zero a01
            // out of the division.
            fR1 = b0 >= -a01 ? 1.0f : -b0 / a01;
        }
        else
        {
            fR0 = -b0 / a00;
            fR1 = 0.0f;
        }
        return Quadratic(fR0, fR1);
    }
    // Not parallel, critical point outside the square: the four sides.
    float fBest = 0.0f;
    bool bFirst = true;
    float fU;
    // One parameter is held at 0 or 1 on each side, which leaves a point against the other
    // segment.
    float fDist = PointSegmentSqrDistance(kSeg0.m_kOrigin, kSeg1, fU);
    KeepSmaller(fDist, 0.0f, fU, fBest, fR0, fR1, bFirst);
    fDist = PointSegmentSqrDistance(kSeg0.GetPoint(1.0f), kSeg1, fU);
    KeepSmaller(fDist, 1.0f, fU, fBest, fR0, fR1, bFirst);
    fDist = PointSegmentSqrDistance(kSeg1.m_kOrigin, kSeg0, fU);
    KeepSmaller(fDist, fU, 0.0f, fBest, fR0, fR1, bFirst);
    fDist = PointSegmentSqrDistance(kSeg1.GetPoint(1.0f), kSeg0, fU);
    KeepSmaller(fDist, fU, 1.0f, fBest, fR0, fR1, bFirst);
    return fBest;
}

namespace
{
struct SegPatchBest
{
    float m_fDist = 0.0f;
    float m_fR = 0.0f, m_fS = 0.0f, m_fT = 0.0f;
    bool m_bFirst = true;
    void Keep(float fDist, float fR, float fS, float fT)
    {
        if (m_bFirst || fDist < m_fDist)
        {
            m_bFirst = false;
            m_fDist = fDist;
            m_fR = fR;
            m_fS = fS;
            m_fT = fT;
        }
    }
};

// The segment against the patch edge Q + u E whose patch parameters are (s0 + u ds, t0 + u dt).
void SegmentEdge(SegPatchBest& kBest, const NiLineSegment& kSeg, const NiPoint3& kStart, const NiPoint3& kDir,
                 float fS0, float fT0, float fDS, float fDT)
{
    float fR, fU;
    float fDist = SegmentSegmentSqrDistance(kSeg, NiLineSegment(kStart, kDir), fR, fU);
    kBest.Keep(fDist, fR, fS0 + fU * fDS, fT0 + fU * fDT);
}
} // namespace

float SegmentParallelogramSqrDistance(const NiLineSegment& kSegment, const NiParallelogramPatch& kPatch, float& fR,
                                      float& fS, float& fT)
{
    const NiPoint3& kQ = kPatch.m_kOrigin;
    const NiPoint3& kF0 = kPatch.m_kEdge0;
    const NiPoint3& kF1 = kPatch.m_kEdge1;
    SegPatchBest kBest;
    float x[3];
    // The order of the two tests matters: x is filled only by SegmentPatchCritical, so it may be
    // read only when bParallel is false.
    bool bParallel =
        SegmentParallelToPlane(kSegment, kF0.Cross(kF1)) || !SegmentPatchCritical(kSegment, kQ, kF0, kF1, 0.00001f, x);
    if (!bParallel)
    {
        float r = x[0], s = x[1], t = x[2];
        if (r >= 0.0f && r <= 1.0f && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)
        {
            fR = r;
            fS = s;
            fT = t;
            NiPoint3 kDiff = kSegment.GetPoint(r) - kPatch.GetPoint(s, t);
            return kDiff.Dot(kDiff);
        }
        // Only violated bounds need a candidate. From the true minimum the distance falls towards
        // the critical point, so a bound active there must be one that the critical point breaks.
        // With r = 0.5, s = 1.4 and t = 0.3 only the edge at s = 1 is tried.
        if (s < 0.0f || s > 1.0f)
        {
            float fBound = s < 0.0f ? 0.0f : 1.0f;
            SegmentEdge(kBest, kSegment, kQ + kF0 * fBound, kF1, fBound, 0.0f, 0.0f, 1.0f);
        }
        if (t < 0.0f || t > 1.0f)
        {
            float fBound = t < 0.0f ? 0.0f : 1.0f;
            SegmentEdge(kBest, kSegment, kQ + kF1 * fBound, kF0, 0.0f, fBound, 1.0f, 0.0f);
        }
        // Holding r at an end of the segment leaves a point against the whole patch, interior
        // included.
        if (r < 0.0f || r > 1.0f)
        {
            float fBound = r < 0.0f ? 0.0f : 1.0f;
            float fPS, fPT;
            float fDist = PointParallelogramSqrDistance(kSegment.GetPoint(fBound), kPatch, fPS, fPT);
            kBest.Keep(fDist, fBound, fPS, fPT);
        }
    }
    else
    {
        // In the parallel case there is no single critical point to choose bounds by, so all four
        // edges are tried.
        SegmentEdge(kBest, kSegment, kQ, kF0, 0.0f, 0.0f, 1.0f, 0.0f);
        SegmentEdge(kBest, kSegment, kQ, kF1, 0.0f, 0.0f, 0.0f, 1.0f);
        SegmentEdge(kBest, kSegment, kQ + kF1, kF0, 0.0f, 1.0f, 1.0f, 0.0f);
        SegmentEdge(kBest, kSegment, kQ + kF0, kF1, 1.0f, 0.0f, 0.0f, 1.0f);
        // The ends are needed as well: a short segment hovering over the middle of the patch is
        // closer to its interior than to an edge.
        for (float fBound : {0.0f, 1.0f})
        {
            float fPS, fPT;
            float fDist = PointParallelogramSqrDistance(kSegment.GetPoint(fBound), kPatch, fPS, fPT);
            kBest.Keep(fDist, fBound, fPS, fPT);
        }
    }
    fR = kBest.m_fR;
    fS = kBest.m_fS;
    fT = kBest.m_fT;
    return kBest.m_fDist;
}

float SegmentTriangleSqrDistance(const NiLineSegment& kSegment, const NiTriangle& kTriangle, float& fR, float& fS,
                                 float& fT)
{
    const NiPoint3& kV0 = kTriangle.m_kOrigin;
    const NiPoint3& kE0 = kTriangle.m_kEdge0;
    const NiPoint3& kE1 = kTriangle.m_kEdge1;
    SegPatchBest kBest;
    float x[3];
    bool bParallel =
        SegmentParallelToPlane(kSegment, kE0.Cross(kE1)) || !SegmentPatchCritical(kSegment, kV0, kE0, kE1, 0.0f, x);
    if (!bParallel)
    {
        float r = x[0], s = x[1], t = x[2];
        if (r >= 0.0f && r <= 1.0f && s >= 0.0f && t >= 0.0f && s + t <= 1.0f)
        {
            fR = r;
            fS = s;
            fT = t;
            // The three directions are independent here, so the critical point is where the line
            // pierces the plane, and the distance there is exactly 0.
            return 0.0f;
        }
        if (s < 0.0f)
            SegmentEdge(kBest, kSegment, kV0, kE1, 0.0f, 0.0f, 0.0f, 1.0f);
        if (t < 0.0f)
            SegmentEdge(kBest, kSegment, kV0, kE0, 0.0f, 0.0f, 1.0f, 0.0f);
        // The slanted edge from V0 + E0 to V0 + E1 bounds s + t <= 1; along it s = 1 - u and t =
        // u.
        if (s + t > 1.0f)
            SegmentEdge(kBest, kSegment, kV0 + kE0, kE1 - kE0, 1.0f, 0.0f, -1.0f, 1.0f);
        if (r < 0.0f || r > 1.0f)
        {
            float fBound = r < 0.0f ? 0.0f : 1.0f;
            float fPS, fPT;
            float fDist = PointTriangleSqrDistance(kSegment.GetPoint(fBound), kTriangle, fPS, fPT);
            kBest.Keep(fDist, fBound, fPS, fPT);
        }
    }
    else
    {
        SegmentEdge(kBest, kSegment, kV0, kE0, 0.0f, 0.0f, 1.0f, 0.0f);
        SegmentEdge(kBest, kSegment, kV0, kE1, 0.0f, 0.0f, 0.0f, 1.0f);
        SegmentEdge(kBest, kSegment, kV0 + kE0, kE1 - kE0, 1.0f, 0.0f, -1.0f, 1.0f);
        for (float fBound : {0.0f, 1.0f})
        {
            float fPS, fPT;
            float fDist = PointTriangleSqrDistance(kSegment.GetPoint(fBound), kTriangle, fPS, fPT);
            kBest.Keep(fDist, fBound, fPS, fPT);
        }
    }
    fR = kBest.m_fR;
    fS = kBest.m_fS;
    fT = kBest.m_fT;
    return kBest.m_fDist;
}

// Two flat convex shapes always have a closest pair with one point on an edge of either shape,
// even when they cross, so three triangle edges against the patch and four patch edges against the
// triangle are enough.
float TriangleParallelogramSqrDistance(const NiTriangle& kTriangle, const NiParallelogramPatch& kPatch, float& fTriS,
                                       float& fTriT, float& fPatchS, float& fPatchT)
{
    float fBest = 0.0f;
    bool bFirst = true;
    auto Keep = [&](float fDist, float fTS, float fTT, float fPS, float fPT) {
        if (bFirst || fDist < fBest)
        {
            bFirst = false;
            fBest = fDist;
            fTriS = fTS;
            fTriT = fTT;
            fPatchS = fPS;
            fPatchT = fPT;
        }
    };
    const NiPoint3& kV0 = kTriangle.m_kOrigin;
    const NiPoint3& kE0 = kTriangle.m_kEdge0;
    const NiPoint3& kE1 = kTriangle.m_kEdge1;
    float fU, fS, fT, fDist;
    fDist = SegmentParallelogramSqrDistance(NiLineSegment(kV0, kE0), kPatch, fU, fS, fT);
    Keep(fDist, fU, 0.0f, fS, fT);
    fDist = SegmentParallelogramSqrDistance(NiLineSegment(kV0, kE1), kPatch, fU, fS, fT);
    Keep(fDist, 0.0f, fU, fS, fT);
    fDist = SegmentParallelogramSqrDistance(NiLineSegment(kV0 + kE0, kE1 - kE0), kPatch, fU, fS, fT);
    // fU runs along the slanted edge, so 0.25 means the triangle parameters (0.75, 0.25).
    Keep(fDist, 1.0f - fU, fU, fS, fT);

    const NiPoint3& kQ = kPatch.m_kOrigin;
    const NiPoint3& kF0 = kPatch.m_kEdge0;
    const NiPoint3& kF1 = kPatch.m_kEdge1;
    // From here on the roles are exchanged: fS and fT now belong to the triangle and fU to the
    // patch edge.
    fDist = SegmentTriangleSqrDistance(NiLineSegment(kQ, kF0), kTriangle, fU, fS, fT);
    Keep(fDist, fS, fT, fU, 0.0f);
    fDist = SegmentTriangleSqrDistance(NiLineSegment(kQ, kF1), kTriangle, fU, fS, fT);
    Keep(fDist, fS, fT, 0.0f, fU);
    fDist = SegmentTriangleSqrDistance(NiLineSegment(kQ + kF1, kF0), kTriangle, fU, fS, fT);
    Keep(fDist, fS, fT, fU, 1.0f);
    fDist = SegmentTriangleSqrDistance(NiLineSegment(kQ + kF0, kF1), kTriangle, fU, fS, fT);
    Keep(fDist, fS, fT, 1.0f, fU);
    return fBest;
}
