/*
 * Projects two translating triangles onto a sequence of axes and stops at the first axis that
 * keeps them apart for the whole time span. The work is done with the first triangle at rest and
 * the second moving at the relative velocity. In the find form each axis gives the time its
 * intervals meet, and the latest of these is kept with the sorted projections of that axis.
 * ComputeContactPoint then reads from those projections which vertex, edge or face touches, and
 * moves the point by the real velocities.
 */
#include "engine/collision/NiMovingTriPair.h"

#include <cmath>
#include <initializer_list>

// The pointers are kept and read again when the contact point is built, so vertices and velocities
// must outlive this object. Edges and normals are computed once here and do not follow later
// changes to the vertices.
NiMovingTriPair::NiMovingTriPair(const NiPoint3* pkV0, const NiPoint3* pkV1, const NiPoint3* pkV2,
                                 const NiPoint3* pkVel0, const NiPoint3* pkU0, const NiPoint3* pkU1,
                                 const NiPoint3* pkU2, const NiPoint3* pkVel1)
    : m_apkV{pkV0, pkV1, pkV2},
      m_pkVel0(pkVel0),
      m_apkU{pkU0, pkU1, pkU2},
      m_pkVel1(pkVel1),
      m_fTime(0.0f),
      m_iAxisCode(0),
      m_kConfig0{},
      m_kConfig1{},
      m_fContactTime(0.0f)
{
    m_kW = *pkVel1 - *pkVel0;
    m_kE0 = *pkV1 - *pkV0;
    m_kE1 = *pkV2 - *pkV0;
    m_kF0 = *pkU1 - *pkU0;
    m_kF1 = *pkU2 - *pkU0;
    m_kD = *pkU0 - *pkV0;
    // Left unnormalised: the squared length later serves as the scale of the barycentric tests,
    // and the lengths tell which triangle is larger.
    m_kN0 = m_kE0.Cross(m_kE1);
    m_kN1 = m_kF0.Cross(m_kF1);
}

// The indices travel with the values, so the touching vertices can be found again: 3, 1, 2 becomes
// 1, 2, 3 with indices 1, 2, 0.
NiMovingTriPair::Configuration NiMovingTriPair::SortProjections(float fP0, float fP1, float fP2)
{
    Configuration k{{fP0, fP1, fP2}, {0, 1, 2}};
    // Stable insertion sort: equal projections keep vertex order.
    for (int i = 1; i < 3; i++)
        for (int j = i; j > 0 && k.m_afValue[j - 1] > k.m_afValue[j]; j--)
        {
            float f = k.m_afValue[j];
            k.m_afValue[j] = k.m_afValue[j - 1];
            k.m_afValue[j - 1] = f;
            int n = k.m_aiIndex[j];
            k.m_aiIndex[j] = k.m_aiIndex[j - 1];
            k.m_aiIndex[j - 1] = n;
        }
    return k;
}

void NiMovingTriPair::MinMax3(float fP, float fQ, float fR, float& fMin, float& fMax)
{
    fMin = fP;
    fMax = fP;
    for (float f : {fQ, fR})
    {
        // One value cannot be both below the minimum and above the maximum, so the second
        // comparison is needed only when the first fails.
        if (f < fMin)
            fMin = f;
        else if (f > fMax)
            fMax = f;
    }
}

// The first vertex projects to 0 by choice of origin, and the others follow from the stored edges,
// so no vertex is read here.
void NiMovingTriPair::Project(const NiPoint3& kAxis, float afP0[3], float afP1[3], float& fSpeed) const
{
    afP0[0] = 0.0f;
    afP0[1] = kAxis.Dot(m_kE0);
    afP0[2] = kAxis.Dot(m_kE1);
    float fA = kAxis.Dot(m_kD);
    afP1[0] = fA;
    afP1[1] = fA + kAxis.Dot(m_kF0);
    afP1[2] = fA + kAxis.Dot(m_kF1);
    fSpeed = kAxis.Dot(m_kW);
}

// The gap between the intervals changes linearly with time. If it is open on the same side at 0
// and at T, it is open throughout.
bool NiMovingTriPair::IntervalsMeetWithin(float fMin0, float fMax0, float fMin1, float fMax1, float fSpeed) const
{
    if (fMax0 < fMin1 && fMax0 < fMin1 + m_fTime * fSpeed)
        return false;
    if (fMin0 > fMax1 && fMin0 > fMax1 + m_fTime * fSpeed)
        return false;
    return true;
}

// Returns false if the axis separates the triangles for the whole span. For intervals [0, 1] and
// [3, 4] with speed -2 and T = 2, the gap closes by the end, and the meeting time is (1 - 3) / -2
// = 1.
bool NiMovingTriPair::UpdateFirstContact(int iCode, const Configuration& kC0, const Configuration& kC1, float fSpeed)
{
    float fMin0 = kC0.m_afValue[0], fMax0 = kC0.m_afValue[2];
    float fMin1 = kC1.m_afValue[0], fMax1 = kC1.m_afValue[2];
    float fT;
    if (fMax0 < fMin1)
    {
        if (fMax0 < fMin1 + m_fTime * fSpeed)
            return false;
        // A speed of zero cannot get here, because the gap would still be open at T and the check
        // above would have returned.
        fT = (fMax0 - fMin1) / fSpeed;
    }
    else if (fMin0 > fMax1)
    {
        if (fMin0 > fMax1 + m_fTime * fSpeed)
            return false;
        fT = (fMin0 - fMax1) / fSpeed;
    }
    else
    {
        // Intervals that overlap at the start put no lower bound on the contact time, so nothing
        // is recorded.
        return true;
    }
    // The triangles cannot touch before the intervals meet on every axis, so the latest time wins.
    // On equal times the earlier axis is kept.
    if (fT > m_fContactTime)
    {
        m_fContactTime = fT;
        m_iAxisCode = iCode;
        m_kConfig0 = kC0;
        m_kConfig1 = kC1;
    }
    return true;
}

// Only the find form pays for sorting, as the test form needs no more than the interval ends.
bool NiMovingTriPair::Axis(int iCode, const NiPoint3& kAxis, bool bFind)
{
    float afP0[3], afP1[3];
    float fSpeed;
    Project(kAxis, afP0, afP1, fSpeed);
    if (bFind)
    {
        return UpdateFirstContact(iCode, SortProjections(afP0[0], afP0[1], afP0[2]),
                                  SortProjections(afP1[0], afP1[1], afP1[2]), fSpeed);
    }
    float fMin0, fMax0, fMin1, fMax1;
    MinMax3(afP0[0], afP0[1], afP0[2], fMin0, fMax0);
    MinMax3(afP1[0], afP1[1], afP1[2], fMin1, fMax1);
    return IntervalsMeetWithin(fMin0, fMax0, fMin1, fMax1, fSpeed);
}

// The two face normals go first. Crossing planes then need the nine edge pairs, and parallel
// planes need the edge perpendiculars within the plane.
bool NiMovingTriPair::RunAxes(bool bFind)
{
    if (!Axis(1, m_kN0, bFind) || !Axis(2, m_kN1, bFind))
        return false;
    // The normals are not unit length, so this threshold depends on triangle size as well as on
    // the angle.
    if (m_kN0.Cross(m_kN1).SqrLength() > 1e-5f)
    {
        const NiPoint3 akE[3] = {m_kE0, m_kE1, m_kE1 - m_kE0};
        const NiPoint3 akF[3] = {m_kF0, m_kF1, m_kF1 - m_kF0};
        // Each axis has its own bit: the edge pairs run from 4 to 1024, between the face normals
        // and the in-plane axes.
        int iCode = 4;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++, iCode <<= 1)
                if (!Axis(iCode, akE[i].Cross(akF[j]), bFind))
                    return false;
        return true;
    }
    // Parallel planes: move to the moment they coincide, then the in-plane axes.
    float fNW = m_kN0.Dot(m_kW);
    // If the relative motion runs along the planes, there is no single moment of coincidence, and
    // the in-plane axes are swept over time instead.
    if (std::fabs(fNW) > 1e-5f)
    {
        // Solves N0 . (D + W t) = 0. With the offset moved there and the velocity cleared, the
        // remaining axes check the triangles as standing still at that moment. The members
        // themselves are changed, and FaceFaceContact reads them later.
        float fT = -m_kN0.Dot(m_kD) / fNW;
        m_kD += m_kW * fT;
        m_kW = NiPoint3::ZERO;
    }
    // Each axis is perpendicular to one edge and lies in the common plane, since edge-by-edge
    // cross products would only repeat the plane normal.
    const NiPoint3 akAxes[6] = {m_kN1.Cross(m_kF0), m_kN1.Cross(m_kF1), m_kN1.Cross(m_kF1 - m_kF0),
                                m_kN0.Cross(m_kE0), m_kN0.Cross(m_kE1), m_kN0.Cross(m_kE1 - m_kE0)};
    const int aiCodes[6] = {16384, 32768, 65536, 2048, 4096, 8192};
    for (int i = 0; i < 6; i++)
        if (!Axis(aiCodes[i], akAxes[i], bFind))
            return false;
    return true;
}

bool NiMovingTriPair::TestIntersection(float fTime)
{
    m_fTime = fTime;
    return RunAxes(false);
}

// The outputs are written only on success. The normals are the unit face normals of each triangle,
// not a shared contact normal.
bool NiMovingTriPair::FindIntersection(float fTime, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                       NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    m_fTime = fTime;
    // Meeting times are compared with this value, so it must start from zero for each search.
    m_fContactTime = 0.0f;
    if (!RunAxes(true))
        return false;
    ComputeContactPoint();
    fIntrTime = m_fContactTime;
    kIntrPt = m_kContactPoint;
    if (bCalcNormals)
    {
        kNormal0 = m_kN0;
        kNormal0.Unitize();
        kNormal1 = m_kN1;
        kNormal1.Unitize();
    }
    return true;
}

// Equal sorted projections at the touching end reveal the feature: one extreme value is a vertex,
// two equal ones an edge, three a face. For 0, 2, 2 against 5, 5, 7 the upper edge of the first
// triangle meets the lower edge of the second.
void NiMovingTriPair::ComputeContactPoint()
{
    const float* a0 = m_kConfig0.m_afValue;
    const float* a1 = m_kConfig1.m_afValue;
    const int* i0 = m_kConfig0.m_aiIndex;
    const int* i1 = m_kConfig1.m_aiIndex;
    const NiPoint3* const* V = m_apkV;
    const NiPoint3* const* U = m_apkU;
    // No axis had a gap at the start, so there is no touching feature. The centroid of the
    // triangle with the smaller area is used.
    if (m_iAxisCode == 0)
    {
        if (m_kN1.SqrLength() < m_kN0.SqrLength())
            m_kContactPoint = (*U[0] + *U[1] + *U[2]) * 0.33333334f;
        else
            m_kContactPoint = (*V[0] + *V[1] + *V[2]) * 0.33333334f;
        return;
    }
    // The first triangle lies below the second on this axis, so its largest projections meet the
    // smallest of the second.
    if (a0[2] < a1[0])
    {
        if (a0[2] > a0[1])
            m_kContactPoint = FirstAt(*V[i0[2]]);
        else if (a0[0] < a0[1])
        {
            if (a1[0] < a1[1])
                m_kContactPoint = SecondAt(*U[i1[0]]);
            else if (a1[2] > a1[1])
                m_kContactPoint = EdgeEdgeContact(*V[i0[1]], *V[i0[2]], *U[i1[0]], *U[i1[1]]);
            else
                m_kContactPoint = EdgeFaceContact(*V[i0[1]], *V[i0[2]]);
        }
        else
        {
            if (a1[0] < a1[1])
                m_kContactPoint = SecondAt(*U[i1[0]]);
            else if (a1[2] > a1[1])
                m_kContactPoint = FaceEdgeContact(*U[i1[0]], *U[i1[1]]);
            else
                m_kContactPoint = FaceFaceContact();
        }
        return;
    }
    // The mirrored case: the smallest projections of the first triangle meet the largest of the
    // second.
    if (a0[0] < a0[1])
        m_kContactPoint = FirstAt(*V[i0[0]]);
    else if (a0[1] < a0[2])
    {
        if (a1[1] < a1[2])
            m_kContactPoint = SecondAt(*U[i1[2]]);
        else if (a1[0] < a1[1])
            m_kContactPoint = EdgeEdgeContact(*V[i0[0]], *V[i0[1]], *U[i1[1]], *U[i1[2]]);
        else
            m_kContactPoint = EdgeFaceContact(*V[i0[0]], *V[i0[1]]);
    }
    else
    {
        if (a1[1] < a1[2])
            m_kContactPoint = SecondAt(*U[i1[2]]);
        else if (a1[0] < a1[1])
            m_kContactPoint = FaceEdgeContact(*U[i1[1]], *U[i1[2]]);
        else
            m_kContactPoint = FaceFaceContact();
    }
}

NiPoint3 NiMovingTriPair::EdgeEdgeContact(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kQ0,
                                          const NiPoint3& kQ1) const
{
    float t = m_fContactTime;
    NiPoint3 kD = kP1 - kP0;
    // The second edge is placed relative to the first triangle at rest; the first triangle's own
    // motion is added only to the result.
    NiPoint3 kQ0t = kQ0 + m_kW * t, kQ1t = kQ1 + m_kW * t;
    // Nonzero when the first edge crosses the plane of the second triangle, and the crossing is
    // then the contact point.
    float fE = m_kN1.Dot(kD);
    if (std::fabs(fE) > 1e-5f)
        return kP0 + *m_pkVel0 * t + kD * (m_kN1.Dot(kQ0t - kP0) / fE);
    // The edge runs parallel to that plane and has no single crossing, so one of the edge end
    // points is returned.
    float fB = kD.Dot(kQ0t - kP0);
    float fG = kD.Dot(kQ1t - kP1);
    if (fG >= fB)
        return fB >= 0.0f ? SecondAt(kQ0) : FirstAt(kP0);
    return fG >= 0.0f ? SecondAt(kQ1) : FirstAt(kP0);
}

NiPoint3 NiMovingTriPair::EdgeFaceContact(const NiPoint3& kP0, const NiPoint3& kP1) const
{
    float t = m_fContactTime;
    NiPoint3 kQ0t = *m_apkU[0] + m_kW * t;
    float fA = m_kN1.SqrLength();
    for (const NiPoint3* pkP : {&kP0, &kP1})
    {
        NiPoint3 kR = *pkP - kQ0t;
        // Barycentric coordinates multiplied by the squared normal length, which avoids a
        // division. An end point lies inside when both are at least 0 and their sum is at most fA.
        float fAlpha = -m_kN1.Dot(m_kF1.Cross(kR));
        float fBeta = m_kN1.Dot(m_kF0.Cross(kR));
        if (fAlpha >= 0.0f && fBeta >= 0.0f && fAlpha + fBeta <= fA)
            return FirstAt(*pkP);
    }
    // Neither end is inside, so the crossing with a side of the second triangle is sought. Two
    // sides are enough, because a line through a triangle meets at least two of its three sides.
    float fRho = m_kN0.Dot(kP0 - kQ0t);
    for (const NiPoint3* pkF : {&m_kF0, &m_kF1})
    {
        float fNF = m_kN0.Dot(*pkF);
        // Accepts either sign of fNF as long as the ratio falls in 0 to 1. With fRho = 2 and fNF =
        // 8 the point is a quarter of the way along the side.
        if ((fNF > 1e-5f && fRho >= 0.0f && fRho <= fNF) || (fNF < -1e-5f && fRho >= fNF && fRho <= 0.0f))
            return SecondAt(*m_apkU[0]) + *pkF * (fRho / fNF);
    }
    return SecondAt(*m_apkU[0]);
}

// EdgeFaceContact with the roles exchanged: the edge belongs to the second triangle, so its ends
// are moved by the relative velocity before the test.
NiPoint3 NiMovingTriPair::FaceEdgeContact(const NiPoint3& kQ0, const NiPoint3& kQ1) const
{
    float t = m_fContactTime;
    float fA = m_kN0.SqrLength();
    for (const NiPoint3* pkQ : {&kQ0, &kQ1})
    {
        NiPoint3 kR = *pkQ + m_kW * t - *m_apkV[0];
        float fAlpha = -m_kN0.Dot(m_kE1.Cross(kR));
        float fBeta = m_kN0.Dot(m_kE0.Cross(kR));
        if (fAlpha >= 0.0f && fBeta >= 0.0f && fAlpha + fBeta <= fA)
            return SecondAt(*pkQ);
    }
    float fRho = m_kN1.Dot(kQ0 + m_kW * t - *m_apkV[0]);
    for (const NiPoint3* pkE : {&m_kE0, &m_kE1})
    {
        float fNE = m_kN1.Dot(*pkE);
        if ((fNE > 1e-5f && fRho >= 0.0f && fRho <= fNE) || (fNE < -1e-5f && fRho >= fNE && fRho <= 0.0f))
            return FirstAt(*m_apkV[0]) + *pkE * (fRho / fNE);
    }
    // With no inside end and no crossing found, the first vertex is the fallback.
    return FirstAt(*m_apkV[0]);
}

NiPoint3 NiMovingTriPair::FaceFaceContact() const
{
    float t = m_fContactTime;
    float fA = m_kN0.SqrLength();
    // Dotted with an offset from V0, these two axes give its coordinates along E0 and E1, scaled
    // by fA. E0 itself maps to (fA, 0) and E1 to (0, fA).
    NiPoint3 kAlphaAxis = -m_kN0.Cross(m_kE1);
    NiPoint3 kBetaAxis = m_kN0.Cross(m_kE0);
    // If RunAxes already moved the offset to the moment of coincidence, the velocity is zero and
    // this adds nothing.
    NiPoint3 kDt = m_kD + m_kW * t;
    float fA0 = kAlphaAxis.Dot(kDt), fB0 = kBetaAxis.Dot(kDt);
    float fDA0 = kAlphaAxis.Dot(m_kF0), fDB0 = kBetaAxis.Dot(m_kF0);
    float fDA1 = kAlphaAxis.Dot(m_kF1), fDB1 = kBetaAxis.Dot(m_kF1);
    const float afAlpha[3] = {fA0, fA0 + fDA0, fA0 + fDA1};
    const float afBeta[3] = {fB0, fB0 + fDB0, fB0 + fDB1};
    // A vertex of the second triangle inside the first is the simplest contact, so it is tried
    // before any edge crossing.
    for (int i = 0; i < 3; i++)
        if (afAlpha[i] >= 0.0f && afBeta[i] >= 0.0f && afAlpha[i] + afBeta[i] <= fA)
            return SecondAt(*m_apkU[i]);
    // Start and direction of each side of the second triangle in scaled coordinates. The third
    // runs from U2 to U1.
    struct Edge
    {
        float a, b, da, db;
    } akEdges[3] = {{fA0, fB0, fDA0, fDB0}, {fA0, fB0, fDA1, fDB1}, {afAlpha[2], afBeta[2], fDA0 - fDA1, fDB0 - fDB1}};
    NiPoint3 kBase = FirstAt(*m_apkV[0]);
    for (const Edge& k : akEdges)
    {
        // The line beta = 0 (edge V0 V1).
        if (k.db != 0.0f)
        {
            // The side's line meets beta = 0 at alpha c / db, and multiplying through by db delays
            // the division until the range is accepted. With fA = 4, start (3, 2) and direction
            // (-1, -2), c is -4 and c / (db * fA) is 0.5, halfway along E0.
            float c = k.db * k.a - k.b * k.da;
            if ((k.db > 0.0f && c >= 0.0f && c <= k.db * fA) || (k.db < 0.0f && c >= k.db * fA && c <= 0.0f))
                return kBase + m_kE0 * (c / (k.db * fA));
        }
        else if (std::fabs(k.b) <= 1e-5f)
        {
            // The side lies on the line itself. Its start is used unless it is outside and the
            // side heads inwards, when its end is taken: from -1 with da = 3 and fA = 4, u is 2,
            // halfway along E0.
            float u = k.a;
            if ((k.da > 0.0f && k.a < 0.0f) || (k.da < 0.0f && k.a > fA))
                u = k.a + k.da;
            return kBase + m_kE0 * (u / fA);
        }
        // The line alpha = 0 (edge V0 V2).
        if (k.da != 0.0f)
        {
            // The same steps with alpha and beta exchanged, giving a point on E1.
            float c = k.da * k.b - k.a * k.db;
            if ((k.da > 0.0f && c >= 0.0f && c <= k.da * fA) || (k.da < 0.0f && c >= k.da * fA && c <= 0.0f))
                return kBase + m_kE1 * (c / (k.da * fA));
        }
        else if (std::fabs(k.a) <= 1e-5f)
        {
            float u = k.b;
            if ((k.db > 0.0f && k.b < 0.0f) || (k.db < 0.0f && k.b > fA))
                u = k.b + k.db;
            return kBase + m_kE1 * (u / fA);
        }
    }
    return kBase;
}
