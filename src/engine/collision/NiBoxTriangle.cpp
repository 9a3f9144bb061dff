// A moving box against a moving triangle: thirteen separating axes (the
// triangle normal, the three box axes and the nine box-axis x edge products),
// each compared at the start and the end of the step on the side where the
// triangle starts.
#include "engine/collision/NiBoxBV.h"

#include <cmath>

namespace
{
// Holds one box and triangle pair with the edges and relative motion that both queries project.
// Box and vertices are kept by reference, so they must outlive the object.
struct BoxTri
{
    BoxTri(const NiOrientedBox& kBox, const NiPoint3& kBoxV, const NiPoint3& kP0, const NiPoint3& kP1,
           const NiPoint3& kP2, const NiPoint3& kTriV)
        : m_kBox(kBox), m_kP0(kP0), m_kP1(kP1), m_kP2(kP2)
    {
        m_akE[0] = kP1 - kP0;
        m_akE[1] = kP2 - kP0;
        m_akE[2] = m_akE[1] - m_akE[0];
        m_kN = m_akE[0].Cross(m_akE[1]);
        m_kD = kP0 - kBox.m_kCenter;
        // Velocity of the triangle relative to the box: the box can be treated as still while the
        // triangle's projections move.
        m_kW = kTriV - kBoxV;
    }

    // Axis, box radius and the three vertex values of index 1..13.
    void Axis(int iIndex, NiPoint3& kL, float& fR, float afValue[3]) const
    {
        // kL is not normalised. The radius, the vertex values and the speed taken along kL scale
        // alike with its length, so comparisons and entry times are unaffected.
        const NiPoint3* A = m_kBox.m_akAxis;
        const float* e = m_kBox.m_afExtent;
        if (iIndex == 1)
        {
            kL = m_kN;
            fR = e[0] * std::fabs(A[0].Dot(m_kN)) + e[1] * std::fabs(A[1].Dot(m_kN)) + e[2] * std::fabs(A[2].Dot(m_kN));
        }
        else if (iIndex <= 4)
        {
            kL = A[iIndex - 2];
            fR = e[iIndex - 2];
        }
        else
        {
            // Index 9 gives i = 1 and j = 1, the axis A[1] x E[1]. That product is perpendicular
            // to A[i], so just the other two extents add to the radius. When the edge is parallel
            // to A[i], product, radius and values are zero and the axis counts as overlapping.
            int i = (iIndex - 5) / 3, j = (iIndex - 5) % 3;
            int k = (i + 1) % 3, l = (i + 2) % 3;
            kL = A[i].Cross(m_akE[j]);
            fR = e[k] * std::fabs(A[l].Dot(m_akE[j])) + e[l] * std::fabs(A[k].Dot(m_akE[j]));
        }
        // Values are measured from the box centre, so the box covers -fR to fR.
        float fP = kL.Dot(m_kD);
        afValue[0] = fP;
        afValue[1] = fP + kL.Dot(m_akE[0]);
        afValue[2] = fP + kL.Dot(m_akE[1]);
    }

    const NiOrientedBox& m_kBox;
    const NiPoint3& m_kP0;
    const NiPoint3& m_kP1;
    const NiPoint3& m_kP2;
    NiPoint3 m_akE[3];
    NiPoint3 m_kN, m_kD, m_kW;
};

enum AxisResult
{
    AXIS_REJECTS,
    AXIS_OVERLAPS,
    AXIS_CLOSES
};

// The per-axis rule; on a closing axis the entry time and the side.
AxisResult ApplyAxis(float fTime, float fR, const float afValue[3], float fSpeed, float& fEntry, float& fSide)
{
    float fLo = std::fmin(afValue[0], std::fmin(afValue[1], afValue[2]));
    float fHi = std::fmax(afValue[0], std::fmax(afValue[1], afValue[2]));
    // Strict comparisons make mere touching count as overlap. fEntry and fSide are written only
    // when the axis closes.
    if (fLo > fR)
    {
        if (fLo + fTime * fSpeed > fR)
            return AXIS_REJECTS;
        // With fR = 1, fLo = 3, speed -4 and time 1 the low end finishes at -1, so entry is (1 -
        // 3) / -4 = 0.5. The end test above has ruled out a zero speed here.
        fEntry = (fR - fLo) / fSpeed;
        fSide = 1.0f;
        return AXIS_CLOSES;
    }
    if (fHi < -fR)
    {
        if (fHi + fTime * fSpeed < -fR)
            return AXIS_REJECTS;
        fEntry = (-fR - fHi) / fSpeed;
        fSide = -1.0f;
        return AXIS_CLOSES;
    }
    return AXIS_OVERLAPS;
}

float Sgn(float f)
{
    return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
}
} // namespace

bool NiBoxBV::BoxTriTestIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                                  const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV)
{
    BoxTri kPair(static_cast<const NiBoxBV&>(kBV).m_kBox, kV, kVert0, kVert1, kVert2, kTriV);
    for (int iIndex = 1; iIndex <= 13; iIndex++)
    {
        NiPoint3 kL;
        float fR, afValue[3], fEntry, fSide;
        kPair.Axis(iIndex, kL, fR, afValue);
        if (ApplyAxis(fTime, fR, afValue, kL.Dot(kPair.m_kW), fEntry, fSide) == AXIS_REJECTS)
            return false;
    }
    return true;
}

bool NiBoxBV::BoxTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                                  const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV,
                                  float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                  NiPoint3& kNormal1)
{
    const NiOrientedBox& kBox = static_cast<const NiBoxBV&>(kBV).m_kBox;
    BoxTri kPair(kBox, kV, kVert0, kVert1, kVert2, kTriV);
    // Serves as the running maximum of entry times, so it may have changed even when a later axis
    // rejects.
    fIntrTime = 0.0f;
    int iDeciding = 0;
    float fSide = 0.0f;
    int iFeature = 0; // 0, 1, 2: the triangle vertex realising the extreme value
    for (int iIndex = 1; iIndex <= 13; iIndex++)
    {
        NiPoint3 kL;
        float fR, afValue[3], fEntry = 0.0f, fAxisSide = 0.0f;
        kPair.Axis(iIndex, kL, fR, afValue);
        AxisResult eResult = ApplyAxis(fTime, fR, afValue, kL.Dot(kPair.m_kW), fEntry, fAxisSide);
        if (eResult == AXIS_REJECTS)
            return false;
        // The closing axis met last decides the contact; on a tie the lower index stays.
        if (eResult != AXIS_CLOSES || !(fEntry > fIntrTime))
            continue;
        fIntrTime = fEntry;
        iDeciding = iIndex;
        fSide = fAxisSide;
        if (iIndex >= 2 && iIndex <= 4)
        {
            // Picks the vertex nearest the box: the lowest value on the positive side, the highest
            // on the negative. Values 5, 3, 4 on the positive side give d0 = -2 and d1 = -1, hence
            // vertex 1. Motion shifts the three values equally, so the choice still holds at
            // entry.
            float d0 = afValue[1] - afValue[0], d1 = afValue[2] - afValue[0];
            if (fSide > 0.0f)
                iFeature = d0 > 0.0f ? (d1 >= 0.0f ? 0 : 2) : (d1 <= d0 ? 2 : 1);
            else
                iFeature = d0 > 0.0f ? (d1 < d0 ? 1 : 2) : (d1 > 0.0f ? 2 : 0);
        }
        else if (iIndex >= 5)
        {
            // Both ends of edge j project to the same value, so two values suffice: vertex 0 and
            // one vertex that differs from it, which is 2 for j = 0 and 1 otherwise.
            int j = (iIndex - 5) % 3;
            int iSecond = j == 0 ? 2 : 1;
            float fSecond = afValue[iSecond];
            bool bBeyond = fSide > 0.0f ? fSecond < afValue[0] : fSecond > afValue[0];
            iFeature = bBeyond ? iSecond : 0;
        }
    }

    float fT = fIntrTime;
    NiPoint3 kC = kBox.m_kCenter + kV * fT;
    NiPoint3 kP0t = kVert0 + kTriV * fT;
    const NiPoint3* A = kBox.m_akAxis;
    const float* e = kBox.m_afExtent;
    if (iDeciding == 0)
    {
        // The pair overlaps at the start, so no single feature touches; the point halfway between
        // box centre and triangle centroid stands for the contact.
        kIntrPt = (kBox.m_kCenter + (kVert0 + kVert1 + kVert2) * 0.33333334f) * 0.5f;
    }
    else if (iDeciding == 1)
    {
        kIntrPt = kC;
        // Walks from the moved centre to the box corner facing the triangle. Sgn gives 0 for an
        // axis perpendicular to the normal, which leaves the point at the middle of that edge or
        // face.
        for (int k = 0; k < 3; k++)
            kIntrPt += A[k] * (fSide * e[k] * Sgn(A[k].Dot(kPair.m_kN)));
    }
    else if (iDeciding <= 4)
    {
        kIntrPt = iFeature == 0 ? kP0t : (iFeature == 1 ? kP0t + kPair.m_akE[0] : kP0t + kPair.m_akE[1]);
    }
    else
    {
        int i = (iDeciding - 5) / 3, j = (iDeciding - 5) % 3;
        const NiPoint3& kE = kPair.m_akE[j];
        NiPoint3 kL = A[i].Cross(kE);
        // fCK and fCL fix the box edge parallel to A[i] that lies furthest towards the triangle.
        // Their signs are those of kL along A[k] and A[l], rewritten through A[0] x A[1] = A[2].
        int k, l;
        float fCK, fCL;
        if (i == 0)
        {
            k = 1;
            l = 2;
            fCK = -fSide * e[1] * Sgn(A[2].Dot(kE));
            fCL = fSide * e[2] * Sgn(A[1].Dot(kE));
        }
        else if (i == 1)
        {
            k = 0;
            l = 2;
            fCK = fSide * e[0] * Sgn(A[2].Dot(kE));
            fCL = -fSide * e[2] * Sgn(A[0].Dot(kE));
        }
        else
        {
            k = 0;
            l = 1;
            fCK = -fSide * e[0] * Sgn(A[1].Dot(kE));
            fCL = fSide * e[1] * Sgn(A[0].Dot(kE));
        }
        NiPoint3 kDt = kPair.m_kD + kPair.m_kW * fT;
        NiPoint3 kX = kDt.Cross(kE);
        float fF = 0.0f;
        // Vertex 0 is the default base of the triangle line; this term moves the base to the
        // chosen vertex.
        if (iFeature != 0)
            fF = j == 0 ? -kPair.m_kN.Dot(kL) : kPair.m_kN.Dot(kL);
        // Crossing the contact equation with kE removes the unknown position along the triangle
        // line and leaves fS, the position along A[i]. kL is not zero here, since a zero axis
        // overlaps and cannot decide.
        float fS = (kX.Dot(kL) - fCK * A[k].Cross(kE).Dot(kL) - fCL * A[l].Cross(kE).Dot(kL) + fF) / kL.Dot(kL);
        kIntrPt = kC + A[i] * fS + A[k] * fCK + A[l] * fCL;
    }
    if (bCalcNormals)
    {
        // The normals come from the triangle's winding, whichever axis decided.
        NiPoint3 kN = kPair.m_kN;
        kN.Unitize();
        kNormal1 = kN;
        kNormal0 = -kN;
    }
    return true;
}
