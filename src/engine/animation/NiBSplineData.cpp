/*
 * Evaluates uniform cubic B-splines in two steps. The basis turns a normalised time into an
 * interval and four weights, then the data object sums the four matching control points per
 * component, from floats or from 16-bit values scaled back to floats. The basis remembers its last
 * time, weights and range, so channels evaluated at the same time through one basis share a single
 * computation. GetValue therefore belongs to the latest Compute and must be read before the basis
 * is asked for another time. The data object owns copies of both point arrays; the remaining
 * methods stream, compare and list the two classes.
 */
#include "engine/animation/NiBSplineData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiBSplineBasisData, NiObject);
NiImplementRTTI(NiBSplineData, NiObject);
NiImplementCreateObject(NiBSplineBasisData);
NiImplementCreateObject(NiBSplineData);

// ---------------------------------------------------------------------------
// Basis

NiBSplineBasisData::NiBSplineBasisData()
    : m_iQuantity(0), m_afValue{0, 0, 0, 0}, m_fLastTime(-1.0f), m_iLastMin(0), m_iLastMax(3), m_uiComputeCount(0)
{}

NiBSplineBasisData::~NiBSplineBasisData()
{}

// The stored weights and range depend on the quantity, so a change drops them. The time -1 lies
// outside the normalised range 0 to 1, so the next time within that range is computed afresh.
void NiBSplineBasisData::SetQuantity(int iQuantity)
{
    m_iQuantity = iQuantity;
    m_fLastTime = -1.0f;
    m_iLastMin = 0;
    m_iLastMax = 3;
}

void NiBSplineBasisData::Compute(float fTime, int& iMin, int& iMax)
{
    // The weights in m_afValue still belong to this time; only the range has to be handed out
    // again, and the compute count does not rise.
    if (fTime == m_fLastTime)
    {
        iMin = m_iLastMin;
        iMax = m_iLastMax;
        return;
    }
    m_fLastTime = fTime;
    m_uiComputeCount++;
    const int n = m_iQuantity;
    // n control points give n - 3 intervals of length 1. With n = 7 and time 0.625 the span is 4
    // and d is 2.5, so c becomes 2 + 3 = 5 and control points 2 to 5 act.
    const float fSpan = static_cast<float>(n - 3);
    const float d = fTime * fSpan;
    // The interval index stays in [3, n - 1]: times before the start use the first interval's
    // polynomials, times from the end on the last's.
    int c;
    // The negated comparisons also catch NaN, which compares false with everything and so takes
    // the last interval instead of reaching the cast to int.
    if (!(fTime < 1.0f))
        c = n - 1;
    else if (!(d >= 0.0f))
        c = 3;
    else
        c = d >= fSpan ? n - 1 : static_cast<int>(d) + 3;
    m_iLastMin = iMin = c - 3;
    m_iLastMax = iMax = c;

    // The four non-zero basis functions of interval c over the open uniform knots
    // 0,0,0,0,1,..,n-4,n-3,n-3,n-3,n-3 (knot k at index k + 3 for the inner ones).
    auto Knot = [n](int i) -> float {
        int k = i - 3;
        if (k < 0)
            k = 0;
        if (k > n - 3)
            k = n - 3;
        return static_cast<float>(k);
    };
    float afLeft[4], afRight[4];
    float afN[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 1; j <= 3; j++)
    {
        afLeft[j] = d - Knot(c + 1 - j);
        afRight[j] = Knot(c + j) - d;
        float fSaved = 0.0f;
        // Each round raises the degree by one in place: fSaved carries the part of the old
        // function r that belongs to the new function r + 1. For n = 7 and d = 2.5 the weights go
        // from 0.5, 0.5 to 0.125, 0.75, 0.125 and end near 0.021, 0.479, 0.469, 0.031, which sum
        // to 1.
        for (int r = 0; r < j; r++)
        {
            // The knot difference is at least the interval's own length 1.
            float fTemp = afN[r] / (afRight[r + 1] + afLeft[j - r]);
            afN[r] = fSaved + afRight[r + 1] * fTemp;
            fSaved = afLeft[j - r] * fTemp;
        }
        afN[j] = fSaved;
    }
    for (int i = 0; i < 4; i++)
        m_afValue[i] = afN[i];
}

NiImplementCreateClone(NiBSplineBasisData);

void NiBSplineBasisData::CopyMembers(NiBSplineBasisData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    // Going through SetQuantity leaves the copy without remembered weights, so it computes its
    // own.
    pkDest->SetQuantity(m_iQuantity);
}

void NiBSplineBasisData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiQuantity = 0;
    NiStreamLoadBinary(kStream, uiQuantity);
    // A quantity beyond the int range can never fit in the control point arrays.
    SetQuantity(uiQuantity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uiQuantity));
}

NiImplementBaseStreamLinks(NiBSplineBasisData, NiObject);

void NiBSplineBasisData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    // A negative quantity would become a huge unsigned number; 0 reads back as too few points for
    // a spline.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_iQuantity < 0 ? 0 : m_iQuantity));
}

bool NiBSplineBasisData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    return static_cast<NiBSplineBasisData*>(pkObject)->m_iQuantity == m_iQuantity;
}

void NiBSplineBasisData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBSplineBasisData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringInt("m_iQuantity", m_iQuantity));
}

// ---------------------------------------------------------------------------
// Control points

NiBSplineData::NiBSplineData()
    : m_pfControlPoints(nullptr),
      m_psCompactControlPoints(nullptr),
      m_uiControlPointCount(0),
      m_uiCompactControlPointCount(0)
{}

NiBSplineData::~NiBSplineData()
{
    delete[] m_pfControlPoints;
    delete[] m_psCompactControlPoints;
}

void NiBSplineData::SetControlPoints(const float* pfPoints, unsigned int uiCount)
{
    // The old array goes first, so pfPoints must not point into this object's own array. Null or
    // an empty count simply clears the points.
    delete[] m_pfControlPoints;
    m_pfControlPoints = nullptr;
    m_uiControlPointCount = 0;
    if (!pfPoints || uiCount == 0)
        return;
    m_pfControlPoints = new float[uiCount];
    std::memcpy(m_pfControlPoints, pfPoints, uiCount * sizeof(float));
    m_uiControlPointCount = uiCount;
}

void NiBSplineData::SetCompactControlPoints(const int16_t* psPoints, unsigned int uiCount)
{
    delete[] m_psCompactControlPoints;
    m_psCompactControlPoints = nullptr;
    m_uiCompactControlPointCount = 0;
    if (!psPoints || uiCount == 0)
        return;
    m_psCompactControlPoints = new int16_t[uiCount];
    std::memcpy(m_psCompactControlPoints, psPoints, uiCount * sizeof(int16_t));
    m_uiCompactControlPointCount = uiCount;
}

bool NiBSplineData::FitsIn(unsigned int uiCount, int iDimension, const NiBSplineBasisData* pkBasis,
                           unsigned int uiHandle)
{
    if (!pkBasis || pkBasis->GetQuantity() < 4 || iDimension <= 0)
        return false;
    // The sum is done in 64 bits so that a large handle or quantity cannot wrap round and appear
    // to fit. Handle 10 with 7 points of 3 components ends at 31, so the array needs at least 31
    // values.
    uint64_t ullEnd = static_cast<uint64_t>(uiHandle) +
                      static_cast<uint64_t>(pkBasis->GetQuantity()) * static_cast<uint64_t>(iDimension);
    return ullEnd <= uiCount;
}

bool NiBSplineData::GetValueDegree3(float fTime, float* pfOut, int iDimension, NiBSplineBasisData* pkBasis,
                                    unsigned int uiHandle) const
{
    if (!m_pfControlPoints || !FitsIn(m_uiControlPointCount, iDimension, pkBasis, uiHandle))
        return false;
    int iMin = 0, iMax = 0;
    // This method is const, yet it changes the basis, whose weights are shared by whoever uses the
    // same basis object. FitsIn has already ensured the four points that Compute needs.
    pkBasis->Compute(fTime, iMin, iMax);
    // Points are stored whole, one after another, so component k of acting point i lies at i *
    // iDimension + k from here.
    const float* pf = m_pfControlPoints + uiHandle + static_cast<size_t>(iMin) * iDimension;
    for (int k = 0; k < iDimension; k++)
    {
        float fSum = 0.0f;
        for (int i = 0; i < 4; i++)
            fSum += pkBasis->GetValue(i) * pf[i * iDimension + k];
        pfOut[k] = fSum;
    }
    return true;
}

bool NiBSplineData::GetCompactValueDegree3(float fTime, float* pfOut, int iDimension, NiBSplineBasisData* pkBasis,
                                           unsigned int uiHandle, float fOffset, float fHalfRange) const
{
    if (!m_psCompactControlPoints || !FitsIn(m_uiCompactControlPointCount, iDimension, pkBasis, uiHandle))
        return false;
    int iMin = 0, iMax = 0;
    pkBasis->Compute(fTime, iMin, iMax);
    const int16_t* ps = m_psCompactControlPoints + uiHandle + static_cast<size_t>(iMin) * iDimension;
    for (int k = 0; k < iDimension; k++)
    {
        float fSum = 0.0f;
        for (int i = 0; i < 4; i++)
        {
            // With offset 10 and half range 2, the stored values -32767, 0 and 32767 become 8, 10
            // and 12.
            float fPoint = fOffset + fHalfRange * (static_cast<float>(ps[i * iDimension + k]) / 32767.0f);
            fSum += pkBasis->GetValue(i) * fPoint;
        }
        pfOut[k] = fSum;
    }
    return true;
}

void NiBSplineData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiCount = 0;
    // The second argument is the element size in bytes. If the size is refused, loading stops and
    // the count stays 0, so evaluation returns false.
    if (!kStream.LoadArraySize(uiCount, 4))
        return;
    if (uiCount > 0)
    {
        m_pfControlPoints = new float[uiCount];
        NiStreamLoadBinary(kStream, m_pfControlPoints, uiCount);
        m_uiControlPointCount = uiCount;
    }
    uint32_t uiCompact = 0;
    if (!kStream.LoadArraySize(uiCompact, 2))
        return;
    if (uiCompact > 0)
    {
        m_psCompactControlPoints = new int16_t[uiCompact];
        for (unsigned int i = 0; i < uiCompact; i++)
            NiStreamLoadBinary(kStream, m_psCompactControlPoints[i]);
        m_uiCompactControlPointCount = uiCompact;
    }
}

NiImplementBaseStreamLinks(NiBSplineData, NiObject);

void NiBSplineData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiControlPointCount));
    for (unsigned int i = 0; i < m_uiControlPointCount; i++)
        NiStreamSaveBinary(kStream, m_pfControlPoints[i]);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiCompactControlPointCount));
    for (unsigned int i = 0; i < m_uiCompactControlPointCount; i++)
        NiStreamSaveBinary(kStream, m_psCompactControlPoints[i]);
}

bool NiBSplineData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiBSplineData* pkOther = static_cast<NiBSplineData*>(pkObject);
    // Equality covers the two array sizes, not the point values.
    return pkOther->m_uiControlPointCount == m_uiControlPointCount &&
           pkOther->m_uiCompactControlPointCount == m_uiCompactControlPointCount;
}

void NiBSplineData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiBSplineData::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_uiControlPointCount", m_uiControlPointCount),
                       NiViewerStringUInt("m_uiCompactControlPointCount", m_uiCompactControlPointCount));
}
