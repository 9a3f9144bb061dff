#include "engine/main/NiBound.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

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
    size_t stLength = std::strlen(pcPrefix) + 65;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "%s = (%g, %g, %g) , %g", pcPrefix, m_kCenter.x,
                                m_kCenter.y, m_kCenter.z, m_fRadius);
}
