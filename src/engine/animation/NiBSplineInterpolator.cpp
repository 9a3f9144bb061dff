/*
 * Animates floats, points, colours and transforms along B-spline curves kept in shared control
 * point data. An Update maps the time to 0 to 1 over the interpolator's start and end, evaluates
 * each channel through EvaluateChannel, and stores the result in the pose value, which is also
 * what the caller receives. A channel without a usable curve leaves its pose value as it was, so
 * that value doubles as the constant for channels that are not animated. The compact classes reuse
 * the full classes' Update and only add an offset and half range per channel for 16-bit points.
 * Loading and saving run from base to derived class, and both must keep the same field order.
 */
#include "engine/animation/NiBSplineInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

// The second name is the direct base. Each compact class stands below its full class, so code that
// looks for the full class by kind also finds the compact one.
NiImplementRTTI(NiBSplineInterpolator, NiInterpolator);
NiImplementRTTI(NiBSplineFloatInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplinePoint3Interpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineColorInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineTransformInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator);
NiImplementRTTI(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator);
NiImplementRTTI(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);
NiImplementRTTI(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator);
// The eight concrete classes get a creator; the common base gets none, as it has no value type of
// its own to produce.
NiImplementCreateObject(NiBSplineFloatInterpolator);
NiImplementCreateObject(NiBSplinePoint3Interpolator);
NiImplementCreateObject(NiBSplineColorInterpolator);
NiImplementCreateObject(NiBSplineTransformInterpolator);
NiImplementCreateObject(NiBSplineCompFloatInterpolator);
NiImplementCreateObject(NiBSplineCompPoint3Interpolator);
NiImplementCreateObject(NiBSplineCompColorInterpolator);
NiImplementCreateObject(NiBSplineCompTransformInterpolator);

namespace
{
void LoadHandle(NiStream& kStream, unsigned int& uiHandle)
{
    // Starting from the invalid handle means that a read which stores nothing leaves the channel
    // without a curve instead of with a random index.
    uint32_t ui = NiBSplineInterpolator::INVALID_HANDLE;
    NiStreamLoadBinary(kStream, ui);
    uiHandle = ui;
}

void SaveHandle(NiStream& kStream, unsigned int uiHandle)
{
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(uiHandle));
}

// The fold over the comma operator runs strictly from left to right, so the order of the arguments
// is the order in the file. It has to match the order passed to SaveHandles.
template <class... THandles>
void LoadHandles(NiStream& kStream, THandles&... auiHandles)
{
    (LoadHandle(kStream, auiHandles), ...);
}

template <class... THandles>
void SaveHandles(NiStream& kStream, THandles... auiHandles)
{
    (SaveHandle(kStream, auiHandles), ...);
}

void LoadRanges(NiStream& kStream, float* pfRange, unsigned int uiCount)
{
    NiStreamLoadBinary(kStream, pfRange, uiCount);
}

void SaveRanges(NiStream& kStream, const float* pfRange, unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; i++)
        NiStreamSaveBinary(kStream, pfRange[i]);
}

// An exact comparison without tolerance. A range that holds NaN is unequal even to itself.
bool RangesEqual(const float* pf0, const float* pf1, unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; i++)
        if (pf0[i] != pf1[i])
            return false;
    return true;
}

// The count selects the labels: 6 means the three offset and half range pairs of a transform,
// while other counts use the two single-channel names and so must not exceed 2.
void AddRangeStrings(NiViewerStringsArray* pkStrings, const float* pfRange, unsigned int uiCount)
{
    static const char* const s_apcNames[6] = {"m_fTransOffset",  "m_fTransHalfRange", "m_fRotOffset",
                                              "m_fRotHalfRange", "m_fScaleOffset",    "m_fScaleHalfRange"};
    static const char* const s_apcSingle[2] = {"m_fOffset", "m_fHalfRange"};
    for (unsigned int i = 0; i < uiCount; i++)
        pkStrings->Add(NiViewerStringFloat(uiCount == 6 ? s_apcNames[i] : s_apcSingle[i], pfRange[i]));
}
} // namespace

// ---------------------------------------------------------------------------
// Base

NiBSplineInterpolator::NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasisData)
    : m_fStartTime(FLT_MAX), m_fEndTime(-FLT_MAX), m_spData(pkData), m_spBasisData(pkBasisData)
{}

NiBSplineInterpolator::~NiBSplineInterpolator()
{}

// All channels share one basis, so each channel that has a handle reports the same number of
// points. The number says nothing about whether those points lie inside the data's array; that is
// checked when the curve is evaluated. An unknown channel, a missing link or an invalid handle
// gives 0.
unsigned int NiBSplineInterpolator::GetControlPointCount(unsigned short usChannel) const
{
    if (usChannel >= GetChannelCount() || !m_spData || !m_spBasisData || GetControlHandle(usChannel) == INVALID_HANDLE)
        return 0;
    int iQuantity = m_spBasisData->GetQuantity();
    return iQuantity > 0 ? static_cast<unsigned int>(iQuantity) : 0;
}

// The degree is fixed at cubic, also for a channel that has no control points at the moment.
int NiBSplineInterpolator::GetDegree(unsigned short usChannel) const
{
    return usChannel < GetChannelCount() ? 3 : 0;
}

// Without control points no curve can move the channel, so it keeps its pose value. The transform
// class narrows this answer further by asking whether that pose value is valid.
bool NiBSplineInterpolator::GetChannelPosed(unsigned short usChannel) const
{
    return GetControlPointCount(usChannel) == 0;
}

// EvaluateChannel uses this to choose the point array and GetAllocatedSize to choose the element
// size. A class that answers true must also supply its own GetCompactRange, because the zeros of
// the base version would turn every point into 0.
bool NiBSplineInterpolator::UsesCompactControlPoints() const
{
    return false;
}

// Counts the channel's own control points, without the basis or the object itself. Four components
// with 20 points take 4 * 20 * 4 = 320 bytes as floats and 160 bytes in the compact form. A posed
// channel takes 0.
unsigned int NiBSplineInterpolator::GetAllocatedSize(unsigned short usChannel) const
{
    unsigned int uiBytes = UsesCompactControlPoints() ? 2 : 4;
    return static_cast<unsigned int>(GetDimension(usChannel)) * GetControlPointCount(usChannel) * uiBytes;
}

void NiBSplineInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    // This is the pair the constructor sets, meaning that no range was given yet. The exact
    // comparison works because the two limits are stored unchanged. Callers then see an empty
    // range at 0 instead of the huge sentinel values.
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX)
    {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
        return;
    }
    fBeginKeyTime = m_fStartTime;
    fEndKeyTime = m_fEndTime;
}

void NiBSplineInterpolator::GetCompactRange(unsigned short, float& fOffset, float& fHalfRange) const
{
    fOffset = 0.0f;
    fHalfRange = 0.0f;
}

// With a range from 2 to 6, time 3 becomes (3 - 2) / 4 = 0.25. The result is not clamped: a time
// outside the range falls below 0 or above 1, and the basis then continues the first or last
// interval's polynomials.
float NiBSplineInterpolator::NormalizeTime(float fTime) const
{
    float fSpan = m_fEndTime - m_fStartTime;
    // A range of zero length would divide by zero; every time then maps to the start of the curve.
    if (fSpan == 0.0f)
        return 0.0f;
    return (fTime - m_fStartTime) / fSpan;
}

// The single way from a channel to its curve, used by each Update. pfOut needs room for
// GetDimension(usChannel) floats. On false nothing has been written, and the callers rely on this
// to keep the previous pose value.
bool NiBSplineInterpolator::EvaluateChannel(float fU, float* pfOut, unsigned short usChannel) const
{
    unsigned int uiHandle = GetControlHandle(usChannel);
    // This test has to come before the data object is used, since either link may be null after
    // loading or construction.
    if (!m_spData || !m_spBasisData || uiHandle == INVALID_HANDLE)
        return false;
    int iDimension = GetDimension(usChannel);
    if (!UsesCompactControlPoints())
        return m_spData->GetValueDegree3(fU, pfOut, iDimension, m_spBasisData, uiHandle);
    // The range is looked up through the virtual GetCompactRange, so the one-channel classes can
    // return their only pair while the transform class picks the pair by channel.
    float fOffset = 0.0f, fHalfRange = 0.0f;
    GetCompactRange(usChannel, fOffset, fHalfRange);
    return m_spData->GetCompactValueDegree3(fU, pfOut, iDimension, m_spBasisData, uiHandle, fOffset, fHalfRange);
}

void NiBSplineInterpolator::CopyMembers(NiBSplineInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->m_fStartTime = m_fStartTime;
    pkDest->m_fEndTime = m_fEndTime;
    // The copy refers to the same control points, which evaluation only reads. The handles copied
    // by the derived classes stay valid for this reason.
    pkDest->m_spData = m_spData;
    // The basis is cloned, since evaluation writes its remembered time and weights. Original and
    // copy can then run at different times without displacing each other's weights.
    pkDest->m_spBasisData =
        m_spBasisData ? static_cast<NiBSplineBasisData*>(kCloning.FindOrCreateClone(m_spBasisData)) : nullptr;
}

void NiBSplineInterpolator::LoadBinary(NiStream& kStream)
{
    NiInterpolator::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fStartTime, m_fEndTime);
    // The two links must be read in the order SaveBinary writes them, control point data first and
    // basis second.
    NiObject* pkData = kStream.ReadObjectLink();
    NiObject* pkBasis = kStream.ReadObjectLink();
    // The kinds are checked before the static casts below, which would not notice a wrong class
    // themselves. Null links pass, and such an interpolator simply keeps its pose value.
    if ((pkData && !NiIsKindOf(NiBSplineData, pkData)) || (pkBasis && !NiIsKindOf(NiBSplineBasisData, pkBasis)))
    {
        // Neither link is stored in this case. The derived LoadBinary methods do not see this
        // return and go on to read their own fields, so the corrupt mark on the stream is the only
        // sign of the failure.
        kStream.SetCorrupt("a B-spline interpolator links to data of another kind.");
        return;
    }
    m_spData = static_cast<NiBSplineData*>(pkData);
    m_spBasisData = static_cast<NiBSplineBasisData*>(pkBasis);
}

// Nothing is left to resolve here, because LoadBinary has already fetched both linked objects.
void NiBSplineInterpolator::LinkObject(NiStream& kStream)
{
    NiInterpolator::LinkObject(kStream);
}

bool NiBSplineInterpolator::RegisterStreamables(NiStream& kStream)
{
    // When the base answers false, the linked objects are not registered from here either.
    if (!NiInterpolator::RegisterStreamables(kStream))
        return false;
    // Both linked objects have to be registered so that the link IDs written by SaveBinary refer
    // to objects in the same stream.
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    if (m_spBasisData)
        m_spBasisData->RegisterStreamables(kStream);
    return true;
}

void NiBSplineInterpolator::SaveBinary(NiStream& kStream)
{
    NiInterpolator::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fStartTime, m_fEndTime);
    kStream.SaveLinkID(m_spData);
    kStream.SaveLinkID(m_spBasisData);
}

// The cast below needs an object of this class, so the base comparison must come first. Times are
// compared exactly, which also makes two interpolators with an unset range agree on it.
bool NiBSplineInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiInterpolator::IsEqual(pkObject))
        return false;
    NiBSplineInterpolator* pkOther = static_cast<NiBSplineInterpolator*>(pkObject);
    if (m_fStartTime != pkOther->m_fStartTime || m_fEndTime != pkOther->m_fEndTime)
        return false;
    if (!NiLinksEqual(m_spData, pkOther->m_spData))
        return false;
    if (!NiLinksEqual(m_spBasisData, pkOther->m_spBasisData))
        return false;
    return true;
}

void NiBSplineInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpolator::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiBSplineInterpolator::ms_RTTI.GetName()),
                       NiViewerStringFloat("m_fStartTime", m_fStartTime),
                       NiViewerStringFloat("m_fEndTime", m_fEndTime));
    // The linked objects list their own strings after the times; a missing link adds nothing.
    if (m_spData)
        m_spData->GetViewerStrings(pkStrings);
    if (m_spBasisData)
        m_spBasisData->GetViewerStrings(pkStrings);
}

// ---------------------------------------------------------------------------
// One channel: float, point and colour. Each streams its pose value's components in order,
// then the channel's handle.

namespace
{
// The overloads of LoadValue, SaveValue, SetValue and ValueString let the one-channel macro below
// use the same text for its three value types. A new value type needs all four.
void LoadValue(NiStream& kStream, float& fValue)
{
    NiStreamLoadBinary(kStream, fValue);
}

void LoadValue(NiStream& kStream, NiPoint3& kValue)
{
    NiStreamLoadFields(kStream, kValue.x, kValue.y, kValue.z);
}

// The colour streams itself, so its component order is set by NiColorA and not here; SaveValue
// uses the matching method.
void LoadValue(NiStream& kStream, NiColorA& kValue)
{
    kValue.LoadBinary(kStream);
}

void SaveValue(NiStream& kStream, float fValue)
{
    NiStreamSaveBinary(kStream, fValue);
}

void SaveValue(NiStream& kStream, const NiPoint3& kValue)
{
    NiStreamSaveFields(kStream, kValue.x, kValue.y, kValue.z);
}

void SaveValue(NiStream& kStream, const NiColorA& kValue)
{
    kValue.SaveBinary(kStream);
}

// Each SetValue takes as many leading floats as its type has components: one here, three for a
// point and four for a colour. The channel's dimension must be at least that, or floats that
// EvaluateChannel did not write would be read.
void SetValue(float& fValue, const float* pf)
{
    fValue = pf[0];
}

void SetValue(NiPoint3& kValue, const float* pf)
{
    kValue = NiPoint3(pf[0], pf[1], pf[2]);
}

void SetValue(NiColorA& kValue, const float* pf)
{
    kValue = NiColorA(pf[0], pf[1], pf[2], pf[3]);
}

char* ValueString(const char* pcLabel, float fValue)
{
    return NiViewerStringFloat(pcLabel, fValue);
}

char* ValueString(const char* pcLabel, const NiPoint3& kValue)
{
    return kValue.GetViewerStringFixed(pcLabel);
}

char* ValueString(const char* pcLabel, const NiColorA& kValue)
{
    return kValue.GetViewerString(pcLabel);
}
} // namespace

// Defines a whole interpolator with one curve, channel 0. Update evaluates the curve once per
// changed time, then hands out VALUE, and returns true even when there was no curve to evaluate.
// The buffer of four floats fits the largest value, a colour. Any other channel number has an
// invalid handle and is ignored when set. LoadBinary and SaveBinary both go base fields, value,
// handle. The labels in the viewer strings are made from the member names, so renaming a member
// changes the listing. The trailing arguments are the constructor arguments of the first pose
// value.
#define NI_BSPLINE_ONE_CHANNEL(CLASS, VALUETYPE, VALUE, HANDLE, ...)                                                   \
    CLASS::CLASS(NiBSplineData* pkData, unsigned int uiHandle, NiBSplineBasisData* pkBasisData)                        \
        : NiBSplineInterpolator(pkData, pkBasisData), VALUE(__VA_ARGS__), HANDLE(uiHandle)                             \
    {}                                                                                                                 \
                                                                                                                       \
    bool CLASS::Update(float fTime, NiObjectNET*, VALUETYPE& kValue)                                                   \
    {                                                                                                                  \
        if (TimeHasChanged(fTime))                                                                                     \
        {                                                                                                              \
            float af[4];                                                                                               \
            if (EvaluateChannel(NormalizeTime(fTime), af, 0))                                                          \
                SetValue(VALUE, af);                                                                                   \
            m_fLastTime = fTime;                                                                                       \
        }                                                                                                              \
        kValue = VALUE;                                                                                                \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    unsigned int CLASS::GetControlHandle(unsigned short usChannel) const                                               \
    {                                                                                                                  \
        return usChannel == 0 ? HANDLE : INVALID_HANDLE;                                                               \
    }                                                                                                                  \
                                                                                                                       \
    void CLASS::SetControlHandle(unsigned int uiHandle, unsigned short usChannel)                                      \
    {                                                                                                                  \
        if (usChannel == 0)                                                                                            \
            HANDLE = uiHandle;                                                                                         \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementCreateClone(CLASS);                                                                                     \
                                                                                                                       \
    void CLASS::CopyMembers(CLASS* pkDest, NiCloningProcess& kCloning)                                                 \
    {                                                                                                                  \
        NiBSplineInterpolator::CopyMembers(pkDest, kCloning);                                                          \
        pkDest->VALUE = VALUE;                                                                                         \
        pkDest->HANDLE = HANDLE;                                                                                       \
    }                                                                                                                  \
                                                                                                                       \
    void CLASS::LoadBinary(NiStream& kStream)                                                                          \
    {                                                                                                                  \
        NiBSplineInterpolator::LoadBinary(kStream);                                                                    \
        LoadValue(kStream, VALUE);                                                                                     \
        LoadHandle(kStream, HANDLE);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementBaseStreamLinks(CLASS, NiBSplineInterpolator);                                                          \
                                                                                                                       \
    void CLASS::SaveBinary(NiStream& kStream)                                                                          \
    {                                                                                                                  \
        NiBSplineInterpolator::SaveBinary(kStream);                                                                    \
        SaveValue(kStream, VALUE);                                                                                     \
        SaveHandle(kStream, HANDLE);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    bool CLASS::IsEqual(NiObject* pkObject)                                                                            \
    {                                                                                                                  \
        if (!NiBSplineInterpolator::IsEqual(pkObject))                                                                 \
            return false;                                                                                              \
        CLASS* pkOther = static_cast<CLASS*>(pkObject);                                                                \
        return VALUE == pkOther->VALUE && HANDLE == pkOther->HANDLE;                                                   \
    }                                                                                                                  \
                                                                                                                       \
    void CLASS::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                      \
    {                                                                                                                  \
        NiBSplineInterpolator::GetViewerStrings(pkStrings);                                                            \
        pkStrings->Add(NiViewerStringHeader(CLASS::ms_RTTI.GetName()));                                                \
        pkStrings->Add(ValueString(#VALUE, VALUE));                                                                    \
        pkStrings->Add(NiViewerStringUInt(#HANDLE, HANDLE));                                                           \
    }

// The float and the point start with the invalid marker, while the colour starts as four zeros.
// That start value is what Update returns until a curve has been evaluated or a value has been
// loaded.
NI_BSPLINE_ONE_CHANNEL(NiBSplineFloatInterpolator, float, m_fFloatValue, m_kFloatCPHandle, INVALID_FLOAT)
NI_BSPLINE_ONE_CHANNEL(NiBSplinePoint3Interpolator, NiPoint3, m_kPoint3Value, m_kPoint3CPHandle, INVALID_FLOAT,
                       INVALID_FLOAT, INVALID_FLOAT)
NI_BSPLINE_ONE_CHANNEL(NiBSplineColorInterpolator, NiColorA, m_kColorAValue, m_kColorACPHandle, 0, 0, 0, 0)
#undef NI_BSPLINE_ONE_CHANNEL

// ---------------------------------------------------------------------------
// Transform

NiBSplineTransformInterpolator::NiBSplineTransformInterpolator(NiBSplineData* pkData, unsigned int uiTransHandle,
                                                               unsigned int uiRotHandle, unsigned int uiScaleHandle,
                                                               NiBSplineBasisData* pkBasisData)
    : NiBSplineInterpolator(pkData, pkBasisData),
      m_kTransCPHandle(uiTransHandle),
      m_kRotCPHandle(uiRotHandle),
      m_kScaleCPHandle(uiScaleHandle)
{}

// Evaluates the three channels independently into one stored transform, so a transform can have a
// curve for its rotation and constant translation and scale. Returns false when the resulting
// transform as a whole counts as invalid; kValue is assigned even then.
bool NiBSplineTransformInterpolator::Update(float fTime, NiObjectNET*, NiQuatTransform& kValue)
{
    // The stored transform already belongs to this time, so only its validity has to be asked
    // again.
    if (!TimeHasChanged(fTime))
    {
        kValue = m_kTransformValue;
        return !m_kTransformValue.IsTransformInvalid();
    }
    float fU = NormalizeTime(fTime);
    // One buffer serves the three channels in turn; rotation is the largest with four floats. Each
    // result is moved into the transform before the next evaluation overwrites it.
    float af[4];
    if (EvaluateChannel(fU, af, POSITION))
        m_kTransformValue.SetTranslate(NiPoint3(af[0], af[1], af[2]));
    if (EvaluateChannel(fU, af, ROTATION))
    {
        // The scalar part comes first in the control points, in the same order as the identity (1,
        // 0, 0, 0) below.
        NiQuaternion kRot(af[0], af[1], af[2], af[3]);
        // Four zeros have no direction and cannot be scaled to unit length, so the identity stands
        // in for them.
        if (af[0] == 0.0f && af[1] == 0.0f && af[2] == 0.0f && af[3] == 0.0f)
            kRot = NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
        else
            kRot.FastNormalize();
        m_kTransformValue.SetRotate(kRot);
    }
    if (EvaluateChannel(fU, af, SCALE))
        m_kTransformValue.SetScale(af[0]);
    kValue = m_kTransformValue;
    if (m_kTransformValue.IsTransformInvalid())
        return false;
    // The time is remembered only for a valid result. After an invalid one the stored time is not
    // moved on, so the early return above is not prepared for this time.
    m_fLastTime = fTime;
    return true;
}

// These sizes are also the distance between neighbouring control points in the data, so they must
// agree with how the points were laid out. Update's buffer holds four floats, which limits how
// large a channel may be.
int NiBSplineTransformInterpolator::GetDimension(unsigned short usChannel) const
{
    switch (usChannel)
    {
    case POSITION: return 3;
    case ROTATION: return 4;
    case SCALE: return 1;
    default: return 0;
    }
}

// Being without a curve is not enough here: the matching part of the stored transform must be
// valid too. A channel with neither a curve nor a valid pose therefore answers false, as does an
// animated one.
bool NiBSplineTransformInterpolator::GetChannelPosed(unsigned short usChannel) const
{
    if (!NiBSplineInterpolator::GetChannelPosed(usChannel))
        return false;
    switch (usChannel)
    {
    case POSITION: return m_kTransformValue.IsTranslateValid();
    case ROTATION: return m_kTransformValue.IsRotateValid();
    case SCALE: return m_kTransformValue.IsScaleValid();
    default: return false;
    }
}

// The invalid handle for an unknown channel makes EvaluateChannel return false and the point count
// 0.
unsigned int NiBSplineTransformInterpolator::GetControlHandle(unsigned short usChannel) const
{
    switch (usChannel)
    {
    case POSITION: return m_kTransCPHandle;
    case ROTATION: return m_kRotCPHandle;
    case SCALE: return m_kScaleCPHandle;
    default: return INVALID_HANDLE;
    }
}

// Each handle is the index of the channel's first value in the control point array, counted in
// floats or, for the compact form, in 16-bit values. An unknown channel changes nothing.
void NiBSplineTransformInterpolator::SetControlHandle(unsigned int uiHandle, unsigned short usChannel)
{
    switch (usChannel)
    {
    case POSITION: m_kTransCPHandle = uiHandle; break;
    case ROTATION: m_kRotCPHandle = uiHandle; break;
    case SCALE: m_kScaleCPHandle = uiHandle; break;
    default: break;
    }
}

NiImplementCreateClone(NiBSplineTransformInterpolator);

void NiBSplineTransformInterpolator::CopyMembers(NiBSplineTransformInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiBSplineInterpolator::CopyMembers(pkDest, kCloning);
    // The stored transform has to go along, since it holds the constant values of channels without
    // a curve.
    pkDest->m_kTransformValue = m_kTransformValue;
    pkDest->m_kTransCPHandle = m_kTransCPHandle;
    pkDest->m_kRotCPHandle = m_kRotCPHandle;
    pkDest->m_kScaleCPHandle = m_kScaleCPHandle;
}

// The order is base fields, transform, then the translation, rotation and scale handles. The
// compact transform continues with its six range values after these.
void NiBSplineTransformInterpolator::LoadBinary(NiStream& kStream)
{
    NiBSplineInterpolator::LoadBinary(kStream);
    m_kTransformValue.LoadBinary(kStream);
    LoadHandles(kStream, m_kTransCPHandle, m_kRotCPHandle, m_kScaleCPHandle);
}

NiImplementBaseStreamLinks(NiBSplineTransformInterpolator, NiBSplineInterpolator);

void NiBSplineTransformInterpolator::SaveBinary(NiStream& kStream)
{
    NiBSplineInterpolator::SaveBinary(kStream);
    m_kTransformValue.SaveBinary(kStream);
    SaveHandles(kStream, m_kTransCPHandle, m_kRotCPHandle, m_kScaleCPHandle);
}

// Besides the links and times, the stored transform is compared. Two interpolators on the same
// curves can therefore differ after being updated to different times.
bool NiBSplineTransformInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiBSplineInterpolator::IsEqual(pkObject))
        return false;
    NiBSplineTransformInterpolator* pkOther = static_cast<NiBSplineTransformInterpolator*>(pkObject);
    return m_kTransformValue == pkOther->m_kTransformValue && m_kTransCPHandle == pkOther->m_kTransCPHandle &&
           m_kRotCPHandle == pkOther->m_kRotCPHandle && m_kScaleCPHandle == pkOther->m_kScaleCPHandle;
}

// The listing goes from base to derived: times and linked data first, then this class's header,
// the transform and the handles.
void NiBSplineTransformInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBSplineInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBSplineTransformInterpolator::ms_RTTI.GetName()));
    m_kTransformValue.GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringUInt("m_kTransCPHandle", m_kTransCPHandle),
                       NiViewerStringUInt("m_kRotCPHandle", m_kRotCPHandle),
                       NiViewerStringUInt("m_kScaleCPHandle", m_kScaleCPHandle));
}

// ---------------------------------------------------------------------------
// Compact forms: the full class's fields, then offsets and half ranges.

#define NI_BSPLINE_COMPACT(CLASS, BASE, COUNT)                                                                         \
    NiImplementCreateClone(CLASS);                                                                                     \
    void CLASS::CopyMembers(CLASS* pkDest, NiCloningProcess& kCloning)                                                 \
    {                                                                                                                  \
        BASE::CopyMembers(pkDest, kCloning);                                                                           \
        for (unsigned int i = 0; i < COUNT; i++)                                                                       \
            pkDest->m_afRange[i] = m_afRange[i];                                                                       \
    }                                                                                                                  \
    void CLASS::LoadBinary(NiStream& kStream)                                                                          \
    {                                                                                                                  \
        BASE::LoadBinary(kStream);                                                                                     \
        LoadRanges(kStream, m_afRange, COUNT);                                                                         \
    }                                                                                                                  \
    NiImplementBaseStreamLinks(CLASS, BASE);                                                                           \
    void CLASS::SaveBinary(NiStream& kStream)                                                                          \
    {                                                                                                                  \
        BASE::SaveBinary(kStream);                                                                                     \
        SaveRanges(kStream, m_afRange, COUNT);                                                                         \
    }                                                                                                                  \
    bool CLASS::IsEqual(NiObject* pkObject)                                                                            \
    {                                                                                                                  \
        return BASE::IsEqual(pkObject) && RangesEqual(m_afRange, static_cast<CLASS*>(pkObject)->m_afRange, COUNT);     \
    }                                                                                                                  \
    void CLASS::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                      \
    {                                                                                                                  \
        BASE::GetViewerStrings(pkStrings);                                                                             \
        pkStrings->Add(NiViewerStringHeader(CLASS::ms_RTTI.GetName()));                                                \
        AddRangeStrings(pkStrings, m_afRange, COUNT);                                                                  \
    }

// The macro adds m_afRange to what the full class copies, streams, compares and lists, each time
// after the base class's part. The last argument is the number of floats in m_afRange, one offset
// and one half range per channel: 2 for a single channel and 6 for the three of a transform. It
// must match the array's size, because the loops and the stream calls run by it, and
// AddRangeStrings picks its labels from it.
NI_BSPLINE_COMPACT(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator, 2)
NI_BSPLINE_COMPACT(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator, 2)
NI_BSPLINE_COMPACT(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator, 2)
NI_BSPLINE_COMPACT(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator, 6)
#undef NI_BSPLINE_COMPACT

#define NI_BSPLINE_COMPACT_ONE_CHANNEL(CLASS, BASE)                                                                    \
    CLASS::CLASS(NiBSplineData* pkData, unsigned int uiHandle, NiBSplineBasisData* pkBasisData)                        \
        : BASE(pkData, uiHandle, pkBasisData), m_afRange{FLT_MAX, FLT_MAX}                                             \
    {}                                                                                                                 \
                                                                                                                       \
    void CLASS::GetCompactRange(unsigned short, float& fOffset, float& fHalfRange) const                               \
    {                                                                                                                  \
        fOffset = m_afRange[0];                                                                                        \
        fHalfRange = m_afRange[1];                                                                                     \
    }

NI_BSPLINE_COMPACT_ONE_CHANNEL(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator)
NI_BSPLINE_COMPACT_ONE_CHANNEL(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator)
NI_BSPLINE_COMPACT_ONE_CHANNEL(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator)
#undef NI_BSPLINE_COMPACT_ONE_CHANNEL

NiBSplineCompTransformInterpolator::NiBSplineCompTransformInterpolator(NiBSplineData* pkData,
                                                                       unsigned int uiTransHandle,
                                                                       unsigned int uiRotHandle,
                                                                       unsigned int uiScaleHandle,
                                                                       NiBSplineBasisData* pkBasisData)
    : NiBSplineTransformInterpolator(pkData, uiTransHandle, uiRotHandle, uiScaleHandle, pkBasisData),
      m_afRange{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}
{}

// The pairs lie one after another by channel number, offset first, so channel 1 uses entries 1 * 2
// = 2 and 3. Until a pair is set or loaded it holds FLT_MAX from the constructor.
void NiBSplineCompTransformInterpolator::SetCompactRange(unsigned short usChannel, float fOffset, float fHalfRange)
{
    // An unknown channel is ignored here, since its index would lie past the end of the array.
    if (usChannel > SCALE)
        return;
    m_afRange[usChannel * 2] = fOffset;
    m_afRange[usChannel * 2 + 1] = fHalfRange;
}

void NiBSplineCompTransformInterpolator::GetCompactRange(unsigned short usChannel, float& fOffset,
                                                         float& fHalfRange) const
{
    // Reading has to fill both outputs, so a channel beyond the last one gets the scale pair
    // instead of an index past the array. EvaluateChannel does not get this far with such a
    // channel, as its handle is invalid.
    unsigned short us = usChannel > SCALE ? static_cast<unsigned short>(SCALE) : usChannel;
    // For a channel with offset 1 and half range 0.5, the data object turns the stored 32767 into
    // 1.5 and -32767 into 0.5.
    fOffset = m_afRange[us * 2];
    fHalfRange = m_afRange[us * 2 + 1];
}
