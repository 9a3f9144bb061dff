/*
 * Holds one oriented box in model and world space and tests it against another moving box or a
 * ray. Transform derives the world fields from the model fields, and the queries read only the
 * world fields, so it must run after either the box or its placement changes. Box pairs are
 * checked by projecting both onto candidate separating axes at the start and the end of the time
 * step. The contact search uses the same axes to find the time of first touch, then the point.
 */
#include "engine/collision/NiOBBox.h"

#include <cfloat>
#include <cmath>

NiOBBox::NiOBBox()
    : m_akModelAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z},
      m_afModelExtent{0, 0, 0},
      m_akAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z},
      m_afExtent{0, 0, 0},
      m_pkRoot(nullptr)
{}

void NiOBBox::Transform(const NiTransform& kWorld)
{
    // The model center is rotated, scaled and then moved. The axes are only rotated, so they keep
    // their length and the scale goes into the extents.
    m_kCenter = kWorld.m_Translate + (kWorld.m_Rotate * m_kModelCenter) * kWorld.m_fScale;
    for (int i = 0; i < 3; i++)
    {
        m_akAxis[i] = kWorld.m_Rotate * m_akModelAxis[i];
        m_afExtent[i] = m_afModelExtent[i] * kWorld.m_fScale;
    }
}

namespace
{
// The quantities shared by the fifteen axes of two moving boxes.
struct OBBPair
{
    OBBPair(const NiOBBox& kA, const NiOBBox& kB) : m_kA(kA), m_kB(kB)
    {
        // A box without a root counts as standing still. The time step comes from kA alone, and a
        // step of 0 makes this a test at one instant.
        NiPoint3 kVA = kA.m_pkRoot ? kA.m_pkRoot->m_kVelocity : NiPoint3::ZERO;
        NiPoint3 kVB = kB.m_pkRoot ? kB.m_pkRoot->m_kVelocity : NiPoint3::ZERO;
        m_fT = kA.m_pkRoot ? kA.m_pkRoot->m_fTimeStep : 0.0f;
        m_kVA = kVA;
        m_kVB = kVB;
        m_kD = kB.m_kCenter - kA.m_kCenter;
        m_kV = kVB - kVA;
        for (int i = 0; i < 3; i++)
        {
            m_afAD0[i] = kA.m_akAxis[i].Dot(m_kD);
            // The motion is linear, so the projections at time 0 and at the end describe the whole
            // step.
            m_afAD1[i] = m_afAD0[i] + m_fT * kA.m_akAxis[i].Dot(m_kV);
            for (int j = 0; j < 3; j++)
                m_afC[i][j] = kA.m_akAxis[i].Dot(kB.m_akAxis[j]);
        }
    }

    // Axis number 1..15: distances at 0 and T and the radius sum.
    void Axis(int iNumber, float& fD0, float& fD1, float& fR) const
    {
        // Numbers 1 to 3 are the first box's axes, 4 to 6 the second's, and 7 to 15 the cross
        // products of one axis from each.
        const float* a = m_kA.m_afExtent;
        const float* b = m_kB.m_afExtent;
        if (iNumber <= 3)
        {
            int i = iNumber - 1;
            fD0 = m_afAD0[i];
            fD1 = m_afAD1[i];
            fR = std::fabs(a[i]);
            for (int j = 0; j < 3; j++)
                fR += std::fabs(b[j] * m_afC[i][j]);
            return;
        }
        if (iNumber <= 6)
        {
            int j = iNumber - 4;
            fD0 = m_kB.m_akAxis[j].Dot(m_kD);
            fD1 = fD0 + m_fT * m_kB.m_akAxis[j].Dot(m_kV);
            fR = std::fabs(b[j]);
            for (int i = 0; i < 3; i++)
                fR += std::fabs(a[i] * m_afC[i][j]);
            return;
        }
        // Number 12 gives i = 1 and j = 2, the cross product of those two axes. It is not scaled
        // to unit length, but distances and radius share the same factor, so comparing them still
        // holds.
        int i = (iNumber - 7) / 3, j = (iNumber - 7) % 3;
        int k = (i + 1) % 3, l = (i + 2) % 3, m = (j + 1) % 3, n = (j + 2) % 3;
        fD0 = m_afC[k][j] * m_afAD0[l] - m_afC[l][j] * m_afAD0[k];
        fD1 = m_afC[k][j] * m_afAD1[l] - m_afC[l][j] * m_afAD1[k];
        fR = std::fabs(a[k] * m_afC[l][j]) + std::fabs(a[l] * m_afC[k][j]) + std::fabs(b[m] * m_afC[i][n]) +
             std::fabs(b[n] * m_afC[i][m]);
    }

    const NiOBBox& m_kA;
    const NiOBBox& m_kB;
    float m_fT;
    NiPoint3 m_kVA, m_kVB, m_kD, m_kV;
    float m_afAD0[3], m_afAD1[3];
    float m_afC[3][3];
};

float Sgn(float f)
{
    return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
}
} // namespace

bool NiOBBox::TestIntersection(const NiOBBox& kOther) const
{
    OBBPair kPair(*this, kOther);
    for (int iNumber = 1; iNumber <= 15; iNumber++)
    {
        float fD0, fD1, fR;
        kPair.Axis(iNumber, fD0, fD1, fR);
        // The boxes are apart if the distance exceeds the radius sum on the same side at both ends
        // of the step. With a sum of 2, distances 5 and 3 separate, while 5 and 1 do not. Mere
        // touching counts as meeting.
        if ((fD0 > fR && fD1 > fR) || (fD0 < -fR && fD1 < -fR))
            return false;
    }
    // The six axes perpendicular to the relative velocity.
    const NiPoint3& V = kPair.m_kV;
    // Motion does not change distances along these axes, so one comparison per axis is enough.
    // Without relative velocity both sides of it are zero and no pair is rejected.
    NiPoint3 kVxD = V.Cross(kPair.m_kD);
    for (int i = 0; i < 3; i++)
    {
        int k = (i + 1) % 3, l = (i + 2) % 3;
        float fVk = V.Dot(m_akAxis[k]), fVl = V.Dot(m_akAxis[l]);
        float fR = m_afExtent[k] * std::fabs(fVl) + m_afExtent[l] * std::fabs(fVk);
        for (int j = 0; j < 3; j++)
            fR += kOther.m_afExtent[j] * std::fabs(kPair.m_afC[k][j] * fVl - kPair.m_afC[l][j] * fVk);
        if (std::fabs(m_akAxis[i].Dot(kVxD)) > fR)
            return false;
    }
    for (int j = 0; j < 3; j++)
    {
        int m = (j + 1) % 3, n = (j + 2) % 3;
        float fVm = V.Dot(kOther.m_akAxis[m]), fVn = V.Dot(kOther.m_akAxis[n]);
        float fR = kOther.m_afExtent[m] * std::fabs(fVn) + kOther.m_afExtent[n] * std::fabs(fVm);
        for (int i = 0; i < 3; i++)
            fR += m_afExtent[i] * std::fabs(kPair.m_afC[i][m] * fVn - kPair.m_afC[i][n] * fVm);
        if (std::fabs(kOther.m_akAxis[j].Dot(kVxD)) > fR)
            return false;
    }
    return true;
}

bool NiOBBox::FindIntersection(const NiOBBox& kOther, float& fTime, NiPoint3& kPoint) const
{
    // Pairs that only the motion axes separate never touch: the test runs first.
    if (!TestIntersection(kOther))
        return false;
    OBBPair kPair(*this, kOther);
    // The boxes touch once they overlap on all axes, so the latest entry time is the time of
    // contact. Its axis and the side the other box came from determine the point.
    float fT = 0.0f, fSide = 0.0f;
    int iAxis = 0;
    for (int iNumber = 1; iNumber <= 15; iNumber++)
    {
        float fD0, fD1, fR;
        kPair.Axis(iNumber, fD0, fD1, fR);
        float fEntry;
        if (fD0 > fR)
        {
            if (fD1 > fR)
                return false;
            // Linear interpolation to the moment the distance equals the radius sum: going from 5
            // to 1 with a sum of 2 over a step of 1 gives 0.75.
            fEntry = kPair.m_fT * (fR - fD0) / (fD1 - fD0);
            if (fEntry > fT)
            {
                fT = fEntry;
                iAxis = iNumber;
                fSide = 1.0f;
            }
        }
        else if (fD0 < -fR)
        {
            if (fD1 < -fR)
                return false;
            fEntry = kPair.m_fT * (-fR - fD0) / (fD1 - fD0);
            if (fEntry > fT)
            {
                fT = fEntry;
                iAxis = iNumber;
                fSide = -1.0f;
            }
        }
    }
    fTime = fT;
    // The boxes overlap from the start. The time is 0 and kPoint is deliberately left unwritten,
    // which BoxContact relies on.
    if (iAxis == 0)
        return true;
    const float(&c)[3][3] = kPair.m_afC;
    const float* a = m_afExtent;
    const float* b = kOther.m_afExtent;
    if (iAxis <= 3)
    {
        int k = iAxis - 1;
        // A face of this box is hit, so the point is the other box's corner nearest to it at that
        // time. Where an axis runs parallel to the face, Sgn gives 0 and the point stays in the
        // middle of that edge or face.
        kPoint = kOther.m_kCenter + kPair.m_kVB * fT;
        for (int j = 0; j < 3; j++)
            kPoint += kOther.m_akAxis[j] * (-fSide * b[j] * Sgn(c[k][j]));
        return true;
    }
    if (iAxis <= 6)
    {
        int k = iAxis - 4;
        // The reverse case: a face of the other box is hit by the corner of this one that reaches
        // furthest towards it.
        kPoint = m_kCenter + kPair.m_kVA * fT;
        for (int i = 0; i < 3; i++)
            kPoint += m_akAxis[i] * (fSide * a[i] * Sgn(c[i][k]));
        return true;
    }
    int i = (iAxis - 7) / 3, j = (iAxis - 7) % 3;
    int k = (i + 1) % 3, l = (i + 2) % 3, m = (j + 1) % 3, n = (j + 2) % 3;
    float y[3], x[3];
    // Two edges meet. The signs pick the edge of each box that faces the other, y holding
    // coordinates in this box and x in the other.
    y[k] = -fSide * a[k] * Sgn(c[l][j]);
    y[l] = fSide * a[l] * Sgn(c[k][j]);
    x[m] = -fSide * b[m] * Sgn(c[i][n]);
    x[n] = fSide * b[n] * Sgn(c[i][m]);
    NiPoint3 kDt = kPair.m_kD + kPair.m_kV * fT;
    float fG = 1.0f - c[i][j] * c[i][j];
    // Finds the point on this box's edge closest to the other edge. fG is the squared sine of the
    // angle between them; near zero they are almost parallel, and the middle of the edge is used
    // instead of dividing.
    y[i] = std::fabs(fG) > 1e-6f ? (m_akAxis[i].Dot(kDt) - c[i][j] * kOther.m_akAxis[j].Dot(kDt) +
                                    c[i][j] * (c[k][j] * y[k] + c[l][j] * y[l]) + c[i][m] * x[m] + c[i][n] * x[n]) /
                                       fG
                                 : 0.0f;
    kPoint = m_kCenter + kPair.m_kVA * fT + m_akAxis[i] * y[i] + m_akAxis[k] * y[k] + m_akAxis[l] * y[l];
    return true;
}

// Treats the box as an ellipsoid with its extents as half axes, so the normal turns smoothly
// instead of jumping between faces. For extents (2,1,1) and an offset of (2,1,0) the direction is
// (0.5,1,0) before scaling.
void NiOBBox::GetContactNormal(const NiPoint3& kPoint, NiPoint3& kNormal) const
{
    NiPoint3 kExtents(m_afExtent[0], m_afExtent[1], m_afExtent[2]);
    kExtents.Unitize();
    for (int i = 0; i < 3; i++)
    {
        // The extents are compared relative to the box's size. A flat box, such as that of a
        // single triangle, returns its thin axis, which also avoids dividing by a zero extent
        // below.
        if (!(kExtents[i] > 0.0001f))
        {
            kNormal = m_akAxis[i];
            return;
        }
    }
    NiPoint3 kD = kPoint - m_kCenter;
    kNormal = NiPoint3::ZERO;
    for (int i = 0; i < 3; i++)
        kNormal += m_akAxis[i] * (m_akAxis[i].Dot(kD) / (m_afExtent[i] * m_afExtent[i]));
    kNormal.Unitize();
}

bool NiOBBox::TestRay(const NiPoint3& kOrigin, const NiPoint3& kDirection) const
{
    float fMin = -FLT_MAX, fMax = FLT_MAX;
    for (int i = 0; i < 3; i++)
    {
        float e = std::fabs(m_afExtent[i]);
        float f = m_akAxis[i].Dot(m_kCenter - kOrigin);
        float g = m_akAxis[i].Dot(kDirection);
        if (std::fabs(g) > 1e-7f)
        {
            // The ray is inside this pair of faces between t1 and t2: a distance of 5 with extent
            // 1 and g = 1 gives 4 to 6. A negative g reverses them, hence the swap.
            float t1 = (f - e) / g, t2 = (f + e) / g;
            if (t1 > t2)
            {
                float fSwap = t1;
                t1 = t2;
                t2 = fSwap;
            }
            fMin = std::fmax(fMin, t1);
            fMax = std::fmin(fMax, t2);
            // An empty common interval is a miss, and a negative fMax puts the box behind the
            // origin. An origin inside the box passes, as does a flat box where both bounds are
            // equal.
            if (fMax < fMin || fMax < 0.0f)
                return false;
        }
        else if (e < std::fabs(f))
        {
            // The ray runs parallel to these faces and starts outside them, so it cannot get
            // between them.
            return false;
        }
    }
    return true;
}
