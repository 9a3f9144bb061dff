#pragma once

// Squared distances between points, segments, triangles and parallelograms,
// with the parameters of a pair of closest points.
#include "engine/main/NiPoint3.h"

class NiLineSegment
{
public:
    NiLineSegment() = default;
    NiLineSegment(const NiPoint3& kOrigin, const NiPoint3& kDirection) : m_kOrigin(kOrigin), m_kDirection(kDirection) {}
    NiPoint3 GetPoint(float fR) const { return m_kOrigin + m_kDirection * fR; }
    bool operator==(const NiLineSegment& kOther) const
    {
        return m_kOrigin == kOther.m_kOrigin && m_kDirection == kOther.m_kDirection;
    }

    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
};

// Points V0 + s E0 + t E1 with s, t >= 0 and s + t <= 1.
class NiTriangle
{
public:
    NiTriangle() = default;
    NiTriangle(const NiPoint3& kOrigin, const NiPoint3& kEdge0, const NiPoint3& kEdge1)
        : m_kOrigin(kOrigin), m_kEdge0(kEdge0), m_kEdge1(kEdge1)
    {}
    static NiTriangle FromVertices(const NiPoint3& kV0, const NiPoint3& kV1, const NiPoint3& kV2)
    {
        return NiTriangle(kV0, kV1 - kV0, kV2 - kV0);
    }
    NiPoint3 GetPoint(float fS, float fT) const { return m_kOrigin + m_kEdge0 * fS + m_kEdge1 * fT; }
    // E0 x E1 made unit (zero when not longer than 1e-6).
    NiPoint3 GetUnitNormal() const;
    // The contact of a volume touching the triangle already: time 0 at the closest point (s, t);
    // when asked, the unit normal for the second object (the triangle) and its opposite for the
    // first.
    void GetTouchContact(float fS, float fT, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                         NiPoint3& kNormal1) const;

    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
};

// Points Q0 + s F0 + t F1 with s, t in [0, 1].
class NiParallelogramPatch
{
public:
    NiParallelogramPatch() = default;
    NiParallelogramPatch(const NiPoint3& kOrigin, const NiPoint3& kEdge0, const NiPoint3& kEdge1)
        : m_kOrigin(kOrigin), m_kEdge0(kEdge0), m_kEdge1(kEdge1)
    {}
    NiPoint3 GetPoint(float fS, float fT) const { return m_kOrigin + m_kEdge0 * fS + m_kEdge1 * fT; }

    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
};

float PointSegmentSqrDistance(const NiPoint3& kPoint, const NiLineSegment& kSegment, float& fR);
float PointTriangleSqrDistance(const NiPoint3& kPoint, const NiTriangle& kTriangle, float& fS, float& fT);
float PointParallelogramSqrDistance(const NiPoint3& kPoint, const NiParallelogramPatch& kPatch, float& fS, float& fT);
float SegmentSegmentSqrDistance(const NiLineSegment& kSeg0, const NiLineSegment& kSeg1, float& fR0, float& fR1);
float SegmentTriangleSqrDistance(const NiLineSegment& kSegment, const NiTriangle& kTriangle, float& fR, float& fS,
                                 float& fT);
float SegmentParallelogramSqrDistance(const NiLineSegment& kSegment, const NiParallelogramPatch& kPatch, float& fR,
                                      float& fS, float& fT);
float TriangleParallelogramSqrDistance(const NiTriangle& kTriangle, const NiParallelogramPatch& kPatch, float& fTriS,
                                       float& fTriT, float& fPatchS, float& fPatchT);
