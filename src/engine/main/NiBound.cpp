/*
 * Fits bounding spheres to points, merges, moves and streams them, and tests two moving spheres
 * for contact. The contact tests share SSpherePair, which reduces a pair to the squared centre
 * distance at time t, f + 2*w*t + b*t*t, to be compared with the squared radius sum. TestIntersect
 * answers yes or no without a square root; FindIntersect also yields the time, point and normals.
 */
#include "engine/main/NiBound.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

#include <cmath>
#include <cstddef>
#include <cstring>

void NiBound::ComputeFromData(int iQuantity, const NiPoint3* pkData)
{
    if (iQuantity <= 0 || !pkData)
    {
        m_kCenter = NiPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }
    NiPoint3 kMin = pkData[0];
    NiPoint3 kMax = pkData[0];
    for (int i = 1; i < iQuantity; i++)
    {
        for (int a = 0; a < 3; a++)
        {
            if (pkData[i][a] < kMin[a])
                kMin[a] = pkData[i][a];
            else if (pkData[i][a] > kMax[a])
                kMax[a] = pkData[i][a];
        }
    }
    // The centre is that of the bounding box: points (0,0,0), (4,0,0) and (0,2,0) give (2,1,0) and
    // the radius sqrt(5).
    m_kCenter = (kMin + kMax) * 0.5f;
    float fMaxSquared = 0.0f;
    for (int i = 0; i < iQuantity; i++)
    {
        float fSquared = (pkData[i] - m_kCenter).LengthSquared();
        if (fSquared > fMaxSquared)
            fMaxSquared = fSquared;
    }
    m_fRadius = NiSqrt(fMaxSquared);
}

void NiBound::Merge(const NiBound& kBound)
{
    NiPoint3 kDiff = m_kCenter - kBound.m_kCenter;
    float fRadiusDiff = kBound.m_fRadius - m_fRadius;
    float fDistSquared = kDiff.LengthSquared();
    float fRadiusDiffSquared = fRadiusDiff * fRadiusDiff;
    if (fDistSquared <= fRadiusDiffSquared)
    {
        if (fRadiusDiff >= 0.0f)
            *this = kBound; // the other holds this one
        return;             // this one holds the other
    }
    float fDist = NiSqrt(fDistSquared);
    // Spheres of radius 1 at x = 0 and radius 3 at x = 10 span -1 to 13: the centre moves to 10 -
    // 10 * 8 / 20 = 6 and the radius becomes 14 / 2 = 7.
    if (fDist > 1e-06f)
        m_kCenter = kBound.m_kCenter + kDiff * ((fDist - fRadiusDiff) / (2.0f * fDist));
    m_fRadius = (m_fRadius + fDist + kBound.m_fRadius) * 0.5f;
}

void NiBound::Update(const NiBound& kBound, const NiTransform& kTransform)
{
#if defined(__SSE2__)
    static_assert(offsetof(NiBound, m_kCenter) == 0 && offsetof(NiBound, m_fRadius) == 3 * sizeof(float),
                  "a bound is its centre and its radius, one float after the other");
    // The centre moved as the transform's operator moves a point, in lanes, the radius times the
    // scale in the fourth: one load and one store of the whole bound (this bound may be kBound).
    const NiTransformLanes::SBlocks kT = NiTransformLanes::Load(kTransform);
    _mm_storeu_ps(&m_kCenter.x, NiTransformLanes::ApplyBound(kT, _mm_loadu_ps(&kBound.m_kCenter.x)));
#else
    // The next line reads only the radius of kBound, so writing the centre first also works when
    // kBound is this bound.
    m_kCenter = kTransform.m_Translate + kTransform.m_fScale * (kTransform.m_Rotate * kBound.m_kCenter);
    m_fRadius = kTransform.m_fScale * kBound.m_fRadius;
#endif
}

void NiBound::LoadBinary(NiBinaryStream& kStream)
{
    m_kCenter.LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fRadius);
}

void NiBound::SaveBinary(NiBinaryStream& kStream) const
{
    m_kCenter.SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fRadius);
}

char* NiBound::GetViewerString(const char* pcPrefix) const
{
    if (!pcPrefix)
        pcPrefix = "";
    // The extra room covers the fixed text, the terminator and four %g numbers of up to 12
    // characters, such as -1.17549e-38.
    size_t stLength = std::strlen(pcPrefix) + 65;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "%s = (%g, %g, %g) , %g", pcPrefix, m_kCenter.x,
                                m_kCenter.y, m_kCenter.z, m_fRadius);
}

namespace
{
// Sphere B seen from sphere A: the squared sum of the radii, the relative velocity and its square,
// the centre offset and its square, and the velocity's dot with the offset.
struct SSpherePair
{
    SSpherePair(const NiBound& kA, const NiPoint3& kV0, const NiBound& kB, const NiPoint3& kV1)
        : fR(kA.GetRadius() + kB.GetRadius()),
          fRR(fR * fR),
          kV(kV1 - kV0),
          b(kV.Dot(kV)),
          kD(kB.GetCenter() - kA.GetCenter()),
          f(kD.Dot(kD)),
          w(kV.Dot(kD))
    {}
    // Members are initialised in declaration order and later ones read earlier ones, so this order
    // must be kept.
    float fR;
    float fRR;
    NiPoint3 kV;
    float b;
    NiPoint3 kD;
    float f;
    float w;
};
} // namespace

bool NiBound::TestIntersect(float fTime, const NiBound& kA, const NiPoint3& kV0, const NiBound& kB, const NiPoint3& kV1)
{
    const SSpherePair kPair(kA, kV0, kB, kV1);
    const float fRR = kPair.fRR, b = kPair.b, f = kPair.f, a = kPair.w;
    if (b > 0.0f && a <= 0.0f)
    {
        // The closest approach is at t = -a / b. If that falls within fTime the minimum f - a*a/b
        // is tested, multiplied by b to avoid a division; otherwise the distance at fTime decides.
        if (a >= -b * fTime)
            return b * fRR >= b * f - a * a;
        return fRR >= f + fTime * (b * fTime + 2.0f * a);
    }
    // With no relative motion or a growing distance, the start is the closest moment.
    return fRR >= f;
}

bool NiBound::FindIntersect(float fTime, const NiBound& kA, const NiPoint3& kV0, const NiBound& kB, const NiPoint3& kV1,
                            float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                            NiPoint3& kNormal1)
{
    const float fRA = kA.GetRadius(), fRB = kB.GetRadius();
    const SSpherePair kPair(kA, kV0, kB, kV1);
    const float fR = kPair.fR, fRR = kPair.fRR, b = kPair.b, f = kPair.f, w = kPair.w;
    const NiPoint3& kV = kPair.kV;
    const NiPoint3& kD = kPair.kD;
    if (b > 0.0f && w <= 0.0f)
    {
        if (w < -b * fTime && fRR + 0.00001f < f + fTime * (b * fTime + 2.0f * w))
            return false;
        float u = f - fRR;
        float fDisc = w * w - b * u;
        if (fDisc < 0.0f)
            return false;
        if (u <= 0.0f)
        {
            fIntrTime = 0.0f;
            kIntrPt = (kA.GetCenter() + kB.GetCenter()) * 0.5f;
            if (bCalcNormals)
            {
                if (f > 1.1920929e-07f)
                {
                    kNormal0 = kD;
                    kNormal0.Unitize();
                }
                else
                {
                    kNormal0 = NiPoint3::UNIT_X;
                }
                kNormal1 = -kNormal0;
            }
            return true;
        }
        // The smaller root is the first contact. With b = 4, w = -20, f = 100 and fRR = 4, fDisc
        // is 16 and the time is -(-20 + 4) / 4 = 4.
        float fT = -(w + std::sqrt(fDisc)) / b;
        if (fT < 0.0f)
            fT = 0.0f;
        else if (fT > fTime)
            fT = fTime;
        fIntrTime = fT;
        NiPoint3 kDT = kD + kV * fT;
        // The point divides the line between the moved centres in the ratio of the radii.
        kIntrPt = kA.GetCenter() + kV0 * fT + kDT * (fRA / fR);
        if (bCalcNormals)
        {
            kNormal0 = kDT;
            kNormal0.Unitize();
            kNormal1 = -kNormal0;
        }
        return true;
    }
    if (fRR < f)
        return false;
    fIntrTime = 0.0f;
    // The spheres overlap or touch without approaching, so the time is zero and the point is put
    // on the surface of the slower sphere, or of B at equal speed. The normals are written
    // whatever bCalcNormals says, as the point is built from one.
    if (kV0.Dot(kV0) < kV1.Dot(kV1))
    {
        kNormal0 = kB.GetCenter() - kA.GetCenter();
        kNormal0.Unitize();
        kIntrPt = kA.GetCenter() + kNormal0 * fRA;
        kNormal1 = -kNormal0;
    }
    else
    {
        kNormal1 = kA.GetCenter() - kB.GetCenter();
        kNormal1.Unitize();
        kIntrPt = kB.GetCenter() + kNormal1 * fRB;
        kNormal0 = -kNormal1;
    }
    return true;
}
