/*
 * Moves a transform along a curve of position keys in two steps: percentage keys turn the time
 * into a fraction of the path, and the curve walk turns that fraction into a segment and a
 * parameter u within it. Position and follow rotation are then both evaluated from that same
 * segment and u. The fraction is matched against the path keys' times or, at constant speed,
 * against a table of cumulative arc lengths. That table is derived from the path, so a changed
 * path has to reset it before the next search. Cached key indices speed up successive evaluations
 * and go back to zero when their keys are replaced.
 */
#include "engine/animation/NiPathInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>
#include <cstring>

using K = NiAnimationKey;

NiImplementRTTI(NiPathInterpolator, NiKeyBasedInterpolator);
NiImplementCreateObject(NiPathInterpolator);

namespace
{
// Five-point Gauss-Legendre rule on [0, 1].
constexpr float PATH_GAUSS_NODES[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.9530899f};
// The weights add up to 1, so the rule returns a weighted average of the speeds sampled at the
// nodes. Nodes and weights pair up by index and must be changed together.
constexpr float PATH_GAUSS_WEIGHTS[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};
constexpr unsigned int PATH_NEWTON_STEPS = 32;
// An absolute difference in the path's own length units, not a fraction of the segment.
constexpr float PATH_NEWTON_TOLERANCE = 0.0001f;
// Scales atan so that a ratio of 1 gives 1, because atan(1) is pi/4.
constexpr float PATH_FOUR_OVER_PI = 1.2732395f;

// Key records differ in size with the key type, so a key is reached through the data's key size
// and not by indexing a typed array.
const void* PathKey(const NiPosData& kPath, unsigned int uiIndex)
{
    return K::KeyAt(kPath.GetKeys(), uiIndex, kPath.GetKeySize());
}

float PathKeyTime(const NiPosData& kPath, unsigned int uiIndex)
{
    return K::KeyTime(kPath.GetKeys(), uiIndex, kPath.GetKeySize());
}

// Speed here is the length of the curve's first derivative by u, not by time. Key uiK + 1 must
// exist, so uiK may be at most the key count minus 2.
float PathSpeed(const NiPosData& kPath, unsigned int uiK, float fU)
{
    NiPoint3 kD(0, 0, 0);
    K::FirstDerivative(kPath.GetType(), fU, PathKey(kPath, uiK), PathKey(kPath, uiK + 1), kD);
    return kD.Length();
}

// The length of segment (k, k+1) from 0 up to u.
float PathSegmentLength(const NiPosData& kPath, unsigned int uiK, float fU)
{
    // The nodes are scaled by u to cover [0, u], and the final factor u accounts for the shorter
    // interval. With a steady speed of 6 and u = 0.5, the weighted sum is 6 and the length 3.
    float fSum = 0.0f;
    for (unsigned int i = 0; i < 5; i++)
        fSum += PATH_GAUSS_WEIGHTS[i] * PathSpeed(kPath, uiK, fU * PATH_GAUSS_NODES[i]);
    return fU * fSum;
}

void PathCurveFrame(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU, NiPoint3& kT, NiPoint3& kN,
                    NiPoint3& kB, float& fCurvature)
{
    K::ComputeCurveFrame(fU, PathKey(kPath, uiI), PathKey(kPath, uiJ), kPath.GetType(), kT, kN, kB, fCurvature);
}
} // namespace

// ---------------------------------------------------------------------------
// The curve walk

NiPathCurve::~NiPathCurve()
{
    delete[] m_pfArcLengths;
}

// The flags are copied whole, including ARC_LENGTHS_DIRTY, although the table it speaks of is not
// copied here.
void NiPathCurve::CopySettings(const NiPathCurve& kSource)
{
    m_usFlags = kSource.m_usFlags;
    m_iBankDir = kSource.m_iBankDir;
    m_fMaxBankAngle = kSource.m_fMaxBankAngle;
    m_fSmoothing = kSource.m_fSmoothing;
    m_usFollowAxis = kSource.m_usFollowAxis;
    m_fMaxCurvature = kSource.m_fMaxCurvature;
}

// The table is duplicated, not shared, because each curve deletes its own array in its destructor.
void NiPathCurve::CopyArcLengths(const NiPathCurve& kSource)
{
    if (kSource.m_pfArcLengths)
    {
        delete[] m_pfArcLengths;
        m_uiNumArcLengths = kSource.m_uiNumArcLengths;
        m_pfArcLengths = new float[m_uiNumArcLengths];
        memcpy(m_pfArcLengths, kSource.m_pfArcLengths, sizeof(float) * m_uiNumArcLengths);
    }
    m_fTotalLength = kSource.m_fTotalLength;
}

// The maximum curvature is left out of the comparison; it can be recomputed from the path, unlike
// the settings compared here.
bool NiPathCurve::SettingsEqual(const NiPathCurve& kOther) const
{
    return (m_usFlags & ALL_FLAGS) == (kOther.m_usFlags & ALL_FLAGS) && m_iBankDir == kOther.m_iBankDir &&
           m_fMaxBankAngle == kOther.m_fMaxBankAngle && m_fSmoothing == kOther.m_fSmoothing &&
           m_usFollowAxis == kOther.m_usFollowAxis;
}

bool NiPathCurve::ArcLengthsEqual(const NiPathCurve& kOther) const
{
    // With a table missing on either side, the curves match only if both lack one and their totals
    // agree. This also keeps memcmp away from a null pointer.
    if (!m_pfArcLengths || !kOther.m_pfArcLengths)
        return !m_pfArcLengths && !kOther.m_pfArcLengths && m_fTotalLength == kOther.m_fTotalLength;
    return m_uiNumArcLengths == kOther.m_uiNumArcLengths &&
           memcmp(m_pfArcLengths, kOther.m_pfArcLengths, sizeof(float) * m_uiNumArcLengths) == 0 &&
           m_fTotalLength == kOther.m_fTotalLength;
}

void NiPathCurve::ResetArcLengths()
{
    delete[] m_pfArcLengths;
    m_pfArcLengths = nullptr;
    m_uiNumArcLengths = 0;
    // A negative total means "not known". ComputeArcLengths returns early on a total of zero or
    // more, so without this the old lengths would stay in use.
    m_fTotalLength = -1.0f;
    m_uiLastPathIdx = 0;
    SetFlag(ARC_LENGTHS_DIRTY, true);
}

// Entry k holds the length from the first key to key k, so segments of length 2 and 6 give the
// table 0, 2, 8 and a total of 8. A single key gives a table of one zero and a total of 0. A
// missing or empty path leaves everything as it was.
void NiPathCurve::ComputeArcLengths(const NiPosData* pkPath)
{
    if (m_fTotalLength >= 0.0f || !pkPath || pkPath->GetNumKeys() == 0)
        return;
    unsigned int uiCount = pkPath->GetNumKeys();
    delete[] m_pfArcLengths;
    m_pfArcLengths = new float[uiCount];
    m_uiNumArcLengths = uiCount;
    m_pfArcLengths[0] = 0.0f;
    for (unsigned int k = 0; k + 1 < uiCount; k++)
        m_pfArcLengths[k + 1] = m_pfArcLengths[k] + PathSegmentLength(*pkPath, k, 1.0f);
    m_fTotalLength = m_pfArcLengths[uiCount - 1];
}

void NiPathCurve::RefreshArcLengths(const NiPosData* pkPath)
{
    if (!GetFlag(ARC_LENGTHS_DIRTY))
        return;
    ComputeArcLengths(pkPath);
    // The flag is cleared even if there was no path to measure. FindSegment does not rely on it
    // and checks the table itself.
    SetFlag(ARC_LENGTHS_DIRTY, false);
}

void NiPathCurve::ComputeMaxCurvature(const NiPosData* pkPath)
{
    if (pkPath && pkPath->GetNumKeys() > 0)
        m_fMaxCurvature = K::MaxCurvature(pkPath->GetType(), pkPath->GetKeys(), pkPath->GetNumKeys());
}

// Expects a path with at least one key; Update checks this before calling. The segment search
// writes uiI and fU, and uiJ follows as the next key.
void NiPathCurve::FindSegment(float fPercent, const NiPosData& kPath, unsigned int& uiI, unsigned int& uiJ, float& fU)
{
    unsigned int uiCount = kPath.GetNumKeys();
    if (uiCount < 2)
    {
        // A single key is the whole path.
        uiI = uiJ = 0;
        // Equal indices tell Position to return the key's value as it is and FollowRotation to
        // return the identity, since there is no segment to interpolate.
        fU = 0.0f;
        return;
    }
    if (GetFlag(CONSTANT_SPEED))
    {
        // Arc lengths of a path set after loading are computed on first use.
        if (!m_pfArcLengths || m_uiNumArcLengths != uiCount)
        {
            // Forgetting the total first is what makes ComputeArcLengths rebuild a table whose
            // size no longer matches the key count.
            m_fTotalLength = -1.0f;
            ComputeArcLengths(&kPath);
            SetFlag(ARC_LENGTHS_DIRTY, false);
        }
        FindSegmentByArcLength(fPercent, kPath, uiI, fU);
        m_uiLastPathIdx = uiI;
    }
    else
    {
        FindSegmentByKeyTime(fPercent, kPath, uiI, fU);
    }
    uiJ = uiI + 1;
}

void NiPathCurve::FindSegmentByKeyTime(float fPercent, const NiPosData& kPath, unsigned int& uiI, float& fU)
{
    unsigned int uiCount = kPath.GetNumKeys();
    // Written as a negated comparison so that a NaN fraction also lands at the start of the path
    // and does not enter the search.
    if (!(fPercent > PathKeyTime(kPath, 0)))
    {
        uiI = 0;
        fU = 0.0f;
        return;
    }
    if (!(fPercent < PathKeyTime(kPath, uiCount - 1)))
    {
        uiI = uiCount - 2;
        fU = 1.0f;
        return;
    }
    // The search resumes at the segment found last time, which suits a fraction that moves forward
    // in small steps. The index is checked because it may come from a path with more keys.
    unsigned int k = m_uiLastPathIdx <= uiCount - 2 ? m_uiLastPathIdx : 0;
    bool bRestarted = false;
    for (;;)
    {
        float fTime = PathKeyTime(kPath, k);
        if (fTime == fPercent || (fTime < fPercent && PathKeyTime(kPath, k + 1) > fPercent))
            break;
        if (k + 1 < uiCount - 1)
        {
            k++;
        }
        else if (!bRestarted)
        {
            bRestarted = true;
            k = 0;
        }
        else
        {
            // Key times out of order: no segment holds the fraction; the end of the path.
            uiI = uiCount - 2;
            fU = 1.0f;
            return;
        }
    }
    m_uiLastPathIdx = k;
    uiI = k;
    float fTime = PathKeyTime(kPath, k);
    float fSpan = PathKeyTime(kPath, k + 1) - fTime;
    // Two keys with the same time make a span of zero; u is then 0, which avoids the division.
    fU = fSpan > 0.0f ? (fPercent - fTime) / fSpan : 0.0f;
}

// Fractions outside 0 to 1 wrap around: 1.25 becomes 0.25 and -0.25 becomes 0.75. Needs at least
// two keys and a table with one entry for each key, which FindSegment sees to.
void NiPathCurve::FindSegmentByArcLength(float fPercent, const NiPosData& kPath, unsigned int& uiI, float& fU) const
{
    unsigned int uiCount = kPath.GetNumKeys();
    if (fPercent == 0.0f)
    {
        uiI = 0;
        fU = 0.0f;
        return;
    }
    if (fPercent < 0.0f)
        fPercent = std::fmod(fPercent, 1.0f) + 1.0f;
    // Tested after the negative case because a whole negative number such as -1 wraps to exactly 1
    // and so means the end of the path. Exactly 1 must also be caught before the modulo below,
    // which would turn it into the start.
    if (fPercent == 1.0f)
    {
        uiI = uiCount - 2;
        fU = 1.0f;
        return;
    }
    if (fPercent > 1.0f)
        fPercent = std::fmod(fPercent, 1.0f);

    // With the table 0, 2, 8 and a fraction of 0.5, the length sought is 4. That lies in segment 1
    // with a rest of 2 out of 6, so the first guess for u is 1/3.
    float fLength = fPercent * m_fTotalLength;
    unsigned int k = 0;
    // The walk stops at the last segment whatever the length, so rounding cannot carry it past the
    // table. A length that falls exactly on a key belongs to the segment ending there.
    while (k < uiCount - 2 && !(m_pfArcLengths[k + 1] >= fLength))
        k++;
    float fRest = fLength - m_pfArcLengths[k];
    float fSegment = m_pfArcLengths[k + 1] - m_pfArcLengths[k];
    // A segment of no length (its keys at one point) has no parameter to find: its start.
    if (!(fSegment > 0.0f))
    {
        uiI = k;
        fU = 0.0f;
        return;
    }
    // Newton's method solves for the u at which the length from the segment's start equals fRest.
    // The error is the length difference and its derivative is the speed at u. The proportional
    // first guess is already right where the speed is constant.
    double dU = fRest / fSegment;
    for (unsigned int uiStep = 0; uiStep < PATH_NEWTON_STEPS; uiStep++)
    {
        float fU0 = static_cast<float>(dU);
        double dDiff = static_cast<double>(PathSegmentLength(kPath, k, fU0)) - fRest;
        if (std::fabs(dDiff) <= PATH_NEWTON_TOLERANCE)
            break;
        double dSpeed = PathSpeed(kPath, k, fU0);
        // The curve stands still here: Newton cannot move on.
        if (!(dSpeed > 0.0))
            break;
        dU -= dDiff / dSpeed;
    }
    uiI = k;
    fU = static_cast<float>(dU);
}

NiPoint3 NiPathCurve::Position(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU) const
{
    if (uiI == uiJ)
        return static_cast<const K::KeyPos*>(PathKey(kPath, uiI))->m_kValue;
    NiPoint3 kResult(0, 0, 0);
    K::InterpolateKeys(K::KEY_POSITION, kPath.GetType(), fU, PathKey(kPath, uiI), PathKey(kPath, uiJ), &kResult);
    return kResult;
}

// Near a key, mixes the normal and curvature of this segment with those of its neighbour, so that
// the frame does not jump where segments meet. The weight of the neighbour grows from 0 at
// distance m_fSmoothing to 0.5 at the key, and both sides thus arrive at the same even mix. With
// smoothing 0.1 and u = 0.95 it is 0.05 / 0.2 = 0.25. The smoothing must not be zero, which the
// caller checks, and kNormal and fCurvature keep their incoming values when there is nothing to
// blend.
void NiPathCurve::BlendNormalAtEnds(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU,
                                    NiPoint3& kNormal, float& fCurvature) const
{
    float fS = m_fSmoothing;
    unsigned int uiCount = kPath.GetNumKeys();
    bool bClosed = !GetFlag(OPEN_CURVE);
    NiPoint3 kT, kN0, kN1, kB;
    float fC0 = 0.0f, fC1 = 0.0f, fW = 0.0f;
    if (fU >= 1.0f - fS)
    {
        // On a closed curve the last key leads on to segment 0. On an open one there is no next
        // segment, and the check below leaves the frame as it is.
        unsigned int uiNext = bClosed && uiJ == uiCount - 1 ? 0 : uiJ;
        if (uiNext >= uiCount - 1)
            return;
        fW = (fU - (1.0f - fS)) / (2.0f * fS);
        PathCurveFrame(kPath, uiI, uiJ, 1.0f - fS, kT, kN0, kB, fC0);
        PathCurveFrame(kPath, uiNext, uiNext + 1, fS, kT, kN1, kB, fC1);
    }
    else if (fU <= fS)
    {
        // The mirror case: the first segment of a closed curve has the last segment as its
        // predecessor, while on an open curve it has none.
        unsigned int uiEnd = bClosed && uiI == 0 ? uiCount - 1 : uiI;
        if (uiEnd == 0)
            return;
        fW = (fS - fU) / (2.0f * fS);
        PathCurveFrame(kPath, uiI, uiJ, fS, kT, kN0, kB, fC0);
        PathCurveFrame(kPath, uiEnd - 1, uiEnd, 1.0f - fS, kT, kN1, kB, fC1);
    }
    else
    {
        return;
    }
    kNormal = kN0 * (1.0f - fW) + kN1 * fW;
    // A weighted sum of two unit vectors is shorter than 1 unless they agree.
    kNormal.Unitize();
    fCurvature = (1.0f - fW) * fC0 + fW * fC1;
}

// Builds the frame with local X along the tangent, then applies flip, follow axis and bank in that
// order. Each step works on the columns left by the one before.
NiMatrix3 NiPathCurve::FollowRotation(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU) const
{
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    if (kPath.GetNumKeys() < 2 || uiI == uiJ)
        return kRot;

    NiPoint3 kT, kN, kB;
    float fCurvature = 0.0f;
    PathCurveFrame(kPath, uiI, uiJ, fU, kT, kN, kB, fCurvature);
    if (GetFlag(CURVE_FRAME))
    {
        if (m_fSmoothing != 0.0f)
        {
            BlendNormalAtEnds(kPath, uiI, uiJ, fU, kN, fCurvature);
            // The binormal is derived again because it must match the blended normal.
            kB = kT.Cross(kN);
        }
        // With kB equal to kT cross kN, negating both keeps the frame right-handed; negating one
        // alone would mirror the object.
        kRot.FromColumns(kT, -kN, -kB);
    }
    else
    {
        // The side axis is world Z crossed with the tangent, which keeps the object upright. A
        // tangent along X gives side Y and up Z, the identity.
        NiPoint3 kP = NiPoint3(0, 0, 1).UnitCross(kT);
        // A tangent along Z has no side to the world's up axis: the world Y axis stands in.
        if (kP.LengthSquared() == 0.0f)
            kP = NiPoint3(0, 1, 0);
        kRot.FromColumns(kT, kP, kT.Cross(kP));
    }

    // Negating two columns is a half turn about the third, so the object faces backwards without
    // being mirrored.
    if (GetFlag(FLIP))
        kRot.FromColumns(-kRot.GetCol(0), -kRot.GetCol(1), kRot.GetCol(2));

    // Moves the tangent from local X to local Y (1) or local Z (2). The negated column keeps the
    // frame right-handed, and other values leave X along the curve.
    if (m_usFollowAxis == 1)
        kRot.FromColumns(-kRot.GetCol(1), kRot.GetCol(0), kRot.GetCol(2));
    else if (m_usFollowAxis == 2)
        kRot.FromColumns(-kRot.GetCol(2), kRot.GetCol(1), kRot.GetCol(0));

    // Below the maximum curvature the angle grows with the curvature: at half the maximum the
    // factor is 1.273 * atan(0.5), about 0.59. At or above it the full angle applies.
    if (GetFlag(BANK))
    {
        float fAngle = static_cast<float>(m_iBankDir) * m_fMaxBankAngle;
        if (m_fMaxCurvature > fCurvature)
            fAngle *= PATH_FOUR_OVER_PI * std::atan(fCurvature / m_fMaxCurvature);
        NiMatrix3 kBank;
        kBank.MakeRotation(fAngle, kT);
        // The bank multiplies from the left, so it turns the finished axes about the curve's
        // tangent, whichever local axis follows the curve.
        kRot = kBank * kRot;
    }
    return kRot;
}

// ---------------------------------------------------------------------------
// The interpolator

void NiPathCurve::LoadSettings(NiStream& kStream)
{
    NiStreamLoadFields(kStream, m_usFlags, m_iBankDir, m_fMaxBankAngle, m_fSmoothing, m_usFollowAxis);
    kStream.ReadLinkID(); // path data
    kStream.ReadLinkID(); // percentage data
}

// Fields and links must be written in the order in which LoadSettings reads them.
void NiPathCurve::SaveSettings(NiStream& kStream, NiPosData* pkPath, NiFloatData* pkPct) const
{
    NiStreamSaveFields(kStream, m_usFlags, m_iBankDir, m_fMaxBankAngle, m_fSmoothing, m_usFollowAxis);
    kStream.SaveLinkID(pkPath);
    kStream.SaveLinkID(pkPct);
}

// The links are fetched in the order they were read, path before percentage; swapping them would
// ask for the wrong type.
void NiPathCurve::LinkPath(NiStream& kStream, NiPosDataPtr& spPath, NiFloatDataPtr& spPct)
{
    spPath = static_cast<NiPosData*>(kStream.GetObjectFromLinkID(&NiPosData::ms_RTTI));
    spPct = static_cast<NiFloatData*>(kStream.GetObjectFromLinkID(&NiFloatData::ms_RTTI));
    SetFlag(ARC_LENGTHS_DIRTY, true);
    if (GetFlag(CONSTANT_SPEED))
        RefreshArcLengths(spPath);
    // The maximum curvature is not part of the stream record, so it is recomputed from the linked
    // path.
    ComputeMaxCurvature(spPath);
}

void NiPathCurve::RegisterPath(NiStream& kStream, NiPosData* pkPath, NiFloatData* pkPct)
{
    if (pkPath)
        pkPath->RegisterStreamables(kStream);
    if (pkPct)
        pkPct->RegisterStreamables(kStream);
}

NiPathInterpolator::NiPathInterpolator() : m_uiLastPctIdx(0)
{}

NiPathInterpolator::NiPathInterpolator(NiPosData* pkPathData, NiFloatData* pkPctData)
    : m_uiLastPctIdx(0), m_spPathData(pkPathData), m_spPctData(pkPctData)
{}

NiPathInterpolator::~NiPathInterpolator()
{}

// Both values derived from the path are renewed here: the arc lengths are dropped until needed,
// and the maximum curvature is computed at once.
void NiPathInterpolator::SetPathData(NiPosData* pkData)
{
    m_spPathData = pkData;
    m_kCurve.ResetArcLengths();
    m_kCurve.ComputeMaxCurvature(pkData);
}

void NiPathInterpolator::SetPctData(NiFloatData* pkData)
{
    m_spPctData = pkData;
    m_uiLastPctIdx = 0;
}

bool NiPathInterpolator::Update(float fTime, NiObjectNET*, NiQuatTransform& kValue)
{
    // An unchanged time is answered from the stored pose. An invalid translation means that no
    // pose has been computed yet.
    if (!TimeHasChanged(fTime))
    {
        if (!m_kPose.IsTranslateValid())
        {
            kValue.MakeInvalid();
            return false;
        }
        kValue = m_kPose;
        return true;
    }
    // Without keys in both data objects there is no pose: kValue is left untouched and the time is
    // not recorded.
    if (!m_spPctData || m_spPctData->GetNumKeys() == 0 || !m_spPathData || m_spPathData->GetNumKeys() == 0)
        return false;

    float fPercent = K::EvaluateKeys<float>(fTime, m_spPctData->GetKeys(), m_spPctData->GetType(),
                                            m_spPctData->GetNumKeys(), m_uiLastPctIdx, m_spPctData->GetKeySize());
    unsigned int uiI = 0, uiJ = 0;
    float fU = 0.0f;
    m_kCurve.FindSegment(fPercent, *m_spPathData, uiI, uiJ, fU);
    if (m_kCurve.GetFlag(NiPathCurve::FOLLOW))
    {
        NiQuaternion kRotate;
        kRotate.FromRotation(m_kCurve.FollowRotation(*m_spPathData, uiI, uiJ, fU));
        m_kPose.SetRotate(kRotate);
    }
    m_kPose.SetTranslate(m_kCurve.Position(*m_spPathData, uiI, uiJ, fU));
    kValue = m_kPose;
    // Recorded only once the pose is complete, since the stored pose is what a repeated call at
    // this time returns.
    m_fLastTime = fTime;
    return true;
}

// Only the percentage keys lie on the time line; the path keys' times are positions along the path
// and say nothing about duration.
void NiPathInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    if (!m_spPctData || m_spPctData->GetNumKeys() == 0)
    {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
        return;
    }
    fBeginKeyTime = K::KeyTime(m_spPctData->GetKeys(), 0, m_spPctData->GetKeySize());
    fEndKeyTime = K::KeyTime(m_spPctData->GetKeys(), m_spPctData->GetNumKeys() - 1, m_spPctData->GetKeySize());
}

void NiPathInterpolator::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    if (!m_spPctData)
        return;
    m_spPctData->GuaranteeKeysAtRange(fStartTime, fEndTime);
    // The call above may alter the key array, so the cached index can no longer be relied on.
    m_uiLastPctIdx = 0;
}

NiInterpolator* NiPathInterpolator::GetSequenceInterpolator(float fStartTime, float fEndTime)
{
    NiPathInterpolator* pkClone =
        static_cast<NiPathInterpolator*>(NiInterpolator::GetSequenceInterpolator(fStartTime, fEndTime));
    // Only the percentage data is cut down to the time range. The shape of the path does not
    // depend on time and stays as the base class left it.
    if (pkClone && m_spPctData)
    {
        pkClone->m_spPctData = m_spPctData->GetSequenceData(fStartTime, fEndTime);
        pkClone->m_uiLastPctIdx = 0;
    }
    return pkClone;
}

unsigned int NiPathInterpolator::GetKeyCount(unsigned short usChannel) const
{
    if (usChannel == PATH)
        return m_spPathData ? m_spPathData->GetNumKeys() : 0;
    if (usChannel == PERCENTAGE)
        return m_spPctData ? m_spPctData->GetNumKeys() : 0;
    return 0;
}

K::KeyType NiPathInterpolator::GetKeyType(unsigned short usChannel) const
{
    if (usChannel == PATH)
        return m_spPathData ? m_spPathData->GetType() : K::INTERP_NONE;
    if (usChannel == PERCENTAGE)
        return m_spPctData ? m_spPctData->GetType() : K::INTERP_NONE;
    return K::INTERP_NONE;
}

K::KeyContent NiPathInterpolator::GetKeyContent(unsigned short usChannel) const
{
    if (usChannel == PATH)
        return K::KEY_POSITION;
    if (usChannel == PERCENTAGE)
        return K::KEY_FLOAT;
    // The count of content kinds stands for "no such channel", as it is not itself a kind of
    // content.
    return K::KEY_CONTENT_COUNT;
}

void* NiPathInterpolator::GetKeyArray(unsigned short usChannel) const
{
    if (usChannel == PATH)
        return m_spPathData ? m_spPathData->GetKeys() : nullptr;
    if (usChannel == PERCENTAGE)
        return m_spPctData ? m_spPctData->GetKeys() : nullptr;
    return nullptr;
}

uint8_t NiPathInterpolator::GetKeyStride(unsigned short usChannel) const
{
    if (usChannel == PATH)
        return m_spPathData ? m_spPathData->GetKeySize() : 0;
    if (usChannel == PERCENTAGE)
        return m_spPctData ? m_spPctData->GetKeySize() : 0;
    return 0;
}

void* NiPathInterpolator::GetPathKeys(unsigned int& uiNumKeys, K::KeyType& eType, uint8_t& ucSize) const
{
    if (!m_spPathData)
    {
        uiNumKeys = 0;
        eType = K::INTERP_NONE;
        ucSize = 0;
        return nullptr;
    }
    return m_spPathData->GetAnim(uiNumKeys, eType, ucSize);
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiPathInterpolator);

void NiPathInterpolator::CopyMembers(NiPathInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiKeyBasedInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->m_kCurve.CopySettings(m_kCurve);
    // Data already cloned in the same cloning process is found again, so interpolators sharing a
    // path have clones that share one too.
    if (m_spPathData)
        pkDest->m_spPathData = static_cast<NiPosData*>(kCloning.FindOrCreateClone(m_spPathData));
    if (m_spPctData)
        pkDest->m_spPctData = static_cast<NiFloatData*>(kCloning.FindOrCreateClone(m_spPctData));
    if (pkDest->m_kCurve.GetFlag(NiPathCurve::CONSTANT_SPEED))
        pkDest->RefreshArcLengths();
    pkDest->m_kCurve.CopyArcLengths(m_kCurve);
}

void NiPathInterpolator::ProcessClone(NiCloningProcess& kCloning)
{
    NiKeyBasedInterpolator::ProcessClone(kCloning);
    bool bProcessed = false;
    // Data may be shared, so it is processed only if the map has no entry for it yet. The value
    // fetched into bProcessed is not used.
    if (m_spPathData && !kCloning.m_pkProcessMap->GetAt(m_spPathData, bProcessed))
        m_spPathData->ProcessClone(kCloning);
    if (m_spPctData && !kCloning.m_pkProcessMap->GetAt(m_spPctData, bProcessed))
        m_spPctData->ProcessClone(kCloning);
}

void NiPathInterpolator::LoadBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::LoadBinary(kStream);
    m_kCurve.LoadSettings(kStream);
}

void NiPathInterpolator::LinkObject(NiStream& kStream)
{
    NiKeyBasedInterpolator::LinkObject(kStream);
    m_kCurve.LinkPath(kStream, m_spPathData, m_spPctData);
}

bool NiPathInterpolator::RegisterStreamables(NiStream& kStream)
{
    // A false result from the base class ends the registration here, and the data objects are not
    // visited again.
    if (!NiKeyBasedInterpolator::RegisterStreamables(kStream))
        return false;
    NiPathCurve::RegisterPath(kStream, m_spPathData, m_spPctData);
    return true;
}

void NiPathInterpolator::SaveBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kCurve.SaveSettings(kStream, m_spPathData, m_spPctData);
}

namespace
{
// Callers name DATA explicitly so that the smart pointer members can convert to raw pointers;
// template deduction would not accept them.
template <class DATA>
bool PathDataEqual(DATA* pkA, DATA* pkB)
{
    return NiLinksEqual(pkA, pkB);
}
} // namespace

bool NiPathInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiKeyBasedInterpolator::IsEqual(pkObject))
        return false;
    // The cast relies on the base class comparison having turned away objects of another type.
    NiPathInterpolator* pkOther = static_cast<NiPathInterpolator*>(pkObject);
    return PathDataEqual<NiPosData>(m_spPathData, pkOther->m_spPathData) &&
           PathDataEqual<NiFloatData>(m_spPctData, pkOther->m_spPctData) &&
           m_kCurve.ArcLengthsEqual(pkOther->m_kCurve) && m_kCurve.SettingsEqual(pkOther->m_kCurve);
}

void NiPathInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPathInterpolator::ms_RTTI.GetName()));
}
