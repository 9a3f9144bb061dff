/*
 * Adds up the movement of one or more transform interpolators, so that motion carries on across
 * cycle ends and changes of interpolator instead of jumping back. With one interpolator, the
 * result is the accumulated transform times that interpolator's last value. With several, the
 * accumulated transform is itself the result, and each update composes a weighted blend of
 * movements onto it. AddInterpInfo and RemoveInterpInfo convert between these two meanings
 * whenever the count passes between one and two. Each slot has a record of its last time, last
 * value, movement and reference frame, kept in step with the base class's array.
 */
#include "engine/animation/NiBlendAccumTransformInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBlendAccumTransformInterpolator, NiBlendInterpolator);
NiImplementCreateObject(NiBlendAccumTransformInterpolator);

namespace
{
// Valid in all three parts and so means "no movement", unlike an invalid transform, which means
// "no value".
NiQuatTransform IdentityTransform()
{
    return NiQuatTransform(NiPoint3(0, 0, 0), NiQuaternion(1, 0, 0, 0), 1.0f);
}

// Ignores the result of Update. A null interpolator gives back a default-constructed transform, so
// callers test the parts of the value for validity.
NiQuatTransform Evaluate(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkTarget)
{
    NiQuatTransform kValue;
    if (pkInterp)
        pkInterp->Update(fTime, pkTarget, kValue);
    return kValue;
}

// The translation of a movement turned into the accumulation frame.
void TurnTranslation(NiQuatTransform& kDelta, const NiMatrix3& kFrame)
{
    if (kDelta.IsTranslateValid())
        kDelta.SetTranslate(kFrame * kDelta.GetTranslate());
}

// Reads nine floats row by row, the order in which SaveMatrix writes them.
void LoadMatrix(NiStream& kStream, NiMatrix3& kMatrix)
{
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
        {
            float f = 0.0f;
            NiStreamLoadBinary(kStream, f);
            kMatrix.SetEntry(r, c, f);
        }
}

void SaveMatrix(NiStream& kStream, const NiMatrix3& kMatrix)
{
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            NiStreamSaveBinary(kStream, kMatrix.GetEntry(r, c));
}
} // namespace

// Forgets the slot's history. An invalid last value makes the next blend start the record afresh,
// and an invalid movement makes SingleUpdate work out the cycle's movement again. The wrap tests
// need INVALID_FLOAT not to lie above a real input time.
void NiBlendAccumTransformInterpolator::AccumArrayItem::ClearValues()
{
    m_fLastTime = INVALID_FLOAT;
    m_kLastValue.MakeInvalid();
    m_kDeltaValue.MakeInvalid();
    m_kRefFrame = NiMatrix3::IDENTITY;
}

// Leaves the records unallocated; AddInterpInfo or ReallocateArrays creates them when they are
// needed.
NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator() : m_pkAccumArray(nullptr), m_bReset(false)
{}

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                                     uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize), m_pkAccumArray(nullptr), m_bReset(false)
{
    AllocateAccumArray();
}

NiBlendAccumTransformInterpolator::~NiBlendAccumTransformInterpolator()
{
    delete[] m_pkAccumArray;
}

// Drops all records and makes new ones for the current m_ucArraySize, so the base class must have
// set that size first. A size of 0 leaves a null pointer.
void NiBlendAccumTransformInterpolator::AllocateAccumArray()
{
    delete[] m_pkAccumArray;
    m_pkAccumArray = m_ucArraySize ? new AccumArrayItem[m_ucArraySize] : nullptr;
}

bool NiBlendAccumTransformInterpolator::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator) const
{
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

// Under manager control, every interpolator runs on its own time instead of the one passed to
// Update. INVALID_FLOAT can come back, and both update paths then skip the interpolator.
float NiBlendAccumTransformInterpolator::InputTime(float fTime, uint8_t ucIndex) const
{
    if (!GetManagerControlled())
        return fTime;
    return ucIndex == m_ucSingleIdx ? m_fSingleTime : m_pkInterpArray[ucIndex].m_fUpdateTime;
}

// Gives the rotation that leads from the interpolator's own space to the accumulated one: the
// accumulated rotation times the inverse of the value's. With 90 degrees accumulated and 30 in the
// value, both about one axis, the frame turns by 60. A missing rotation counts as none.
NiMatrix3 NiBlendAccumTransformInterpolator::ReferenceFrame(const NiQuatTransform& kValue) const
{
    NiQuaternion kA = m_kAccumulatedTransformValue.IsRotateValid() ? m_kAccumulatedTransformValue.GetRotate()
                                                                   : NiQuaternion(1, 0, 0, 0);
    NiQuaternion kL = kValue.IsRotateValid() ? kValue.GetRotate() : NiQuaternion(1, 0, 0, 0);
    NiMatrix3 kFrame;
    (kA * kL.Conjugate()).ToRotation(kFrame);
    return kFrame;
}

bool NiBlendAccumTransformInterpolator::ReallocateArrays()
{
    // Taken before the base call, which changes m_ucArraySize. The copy below runs over the old
    // size, so the new array must not be smaller; the records keep their indices.
    uint8_t ucOldSize = m_ucArraySize;
    if (!NiBlendInterpolator::ReallocateArrays())
        return false;
    AccumArrayItem* pkNew = new AccumArrayItem[m_ucArraySize];
    for (uint8_t i = 0; i < ucOldSize && m_pkAccumArray; i++)
        pkNew[i] = m_pkAccumArray[i];
    delete[] m_pkAccumArray;
    m_pkAccumArray = pkNew;
    return true;
}

uint8_t NiBlendAccumTransformInterpolator::AddInterpInfo(NiInterpolator* pkInterpolator, float fWeight,
                                                         int8_t cPriority, float fEaseSpinner)
{
    // Saved before the base call, because adding a second interpolator changes the single index
    // and the former one is still needed below.
    uint8_t ucOldSingle = m_ucSingleIdx;
    if (!m_pkAccumArray && m_ucArraySize)
        AllocateAccumArray();
    uint8_t ucIndex = NiBlendInterpolator::AddInterpInfo(pkInterpolator, fWeight, cPriority, fEaseSpinner);
    if (ucIndex == INVALID_INDEX)
        return INVALID_INDEX;
    // The slot may hold the history of an interpolator removed earlier, which must not count as
    // movement of the new one.
    m_pkAccumArray[ucIndex].ClearValues();
    if (m_ucInterpCount == 1)
    {
        // Makes the next SingleUpdate rebase the accumulated transform, so the new interpolator
        // starts where the motion stands now.
        m_bReset = true;
    }
    else if (m_ucInterpCount == 2 && ucOldSingle < m_ucArraySize)
    {
        AccumArrayItem& kOld = m_pkAccumArray[ucOldSingle];
        if (kOld.m_kLastValue.IsTransformInvalid())
        {
            kOld.ClearValues();
        }
        else
        {
            // From one to two interpolators: multiplies the last value in, as the accumulated
            // transform must be the full result while blending. The reference frame comes after
            // this, since ReferenceFrame reads the new accumulated rotation.
            if (!m_kAccumulatedTransformValue.IsTransformInvalid())
                m_kAccumulatedTransformValue = m_kAccumulatedTransformValue * kOld.m_kLastValue;
            kOld.m_kRefFrame = ReferenceFrame(kOld.m_kLastValue);
        }
    }
    return ucIndex;
}

NiInterpolatorPtr NiBlendAccumTransformInterpolator::RemoveInterpInfo(uint8_t ucIndex)
{
    if (ucIndex >= m_ucArraySize)
        return nullptr;
    // Noted before the removal empties the slot. Removing an empty slot must not trigger the reset
    // below, which would discard the remaining interpolator's last value.
    bool bHeld = m_pkInterpArray[ucIndex].m_spInterpolator != nullptr;
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx && !m_kAccumulatedTransformValue.IsTransformInvalid() &&
        !m_pkAccumArray[ucIndex].m_kLastValue.IsTransformInvalid())
    {
        // The last interpolator is leaving, so its value is multiplied in while its record is
        // still at hand. The accumulated transform then keeps the place reached.
        m_kAccumulatedTransformValue = m_kAccumulatedTransformValue * m_pkAccumArray[ucIndex].m_kLastValue;
    }
    NiInterpolatorPtr spRemoved = NiBlendInterpolator::RemoveInterpInfo(ucIndex);
    if (m_ucInterpCount == 1 && bHeld)
    {
        // From two to one: the accumulated transform holds the full result, and the reset makes
        // SingleUpdate take the remaining interpolator's value out of it. Clearing the record also
        // removes the movement of the last blended update, which SingleUpdate would take for that
        // of a whole cycle.
        m_bReset = true;
        if (m_ucSingleIdx < m_ucArraySize)
            m_pkAccumArray[m_ucSingleIdx].ClearValues();
    }
    return spRemoved;
}

bool NiBlendAccumTransformInterpolator::Update(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue)
{
    bool bResult = false;
    if (m_pkAccumArray && m_ucInterpCount == 1)
        bResult = SingleUpdate(fTime, pkTarget, kValue);
    else if (m_pkAccumArray && m_ucInterpCount > 1)
        bResult = BlendUpdate(fTime, pkTarget, kValue);
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendAccumTransformInterpolator::SingleUpdate(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue)
{
    uint8_t k = m_ucSingleIdx;
    if (k >= m_ucArraySize || !m_pkSingleInterpolator)
        return false;
    float fInputTime = InputTime(fTime, k);
    if (fInputTime == INVALID_FLOAT)
        return false;
    AccumArrayItem& r = m_pkAccumArray[k];
    if (fInputTime != r.m_fLastTime)
    {
        // Any step back in time counts as exactly one wrap, so input times have to run forward
        // between cycle ends.
        if (fInputTime < r.m_fLastTime)
        {
            // The input wrapped past the end of its cycle: add one whole cycle's movement.
            if (r.m_kDeltaValue.IsTransformInvalid())
            {
                float fBegin = 0.0f, fEnd = 0.0f;
                m_pkSingleInterpolator->GetActiveTimeRange(fBegin, fEnd);
                NiQuatTransform kBegin = Evaluate(m_pkSingleInterpolator, fBegin, pkTarget);
                NiQuatTransform kEnd = Evaluate(m_pkSingleInterpolator, fEnd, pkTarget);
                // Kept for later wraps, as the movement from begin to end is the same each cycle.
                // For a clip moving from 0 to 5, the wrap adds 5, so a new value of 0.3 gives 5.3
                // and not 0.3.
                r.m_kDeltaValue = kEnd * kBegin.Invert();
            }
            if (!m_kAccumulatedTransformValue.IsTransformInvalid())
                m_kAccumulatedTransformValue = m_kAccumulatedTransformValue * r.m_kDeltaValue;
        }
        r.m_kLastValue = Evaluate(m_pkSingleInterpolator, fInputTime, pkTarget);
    }
    r.m_fLastTime = fInputTime;

    // Takes the current value out of the accumulated transform so that the product below continues
    // without a jump: with 10 accumulated and a value of 3, it becomes 7, and 7 plus 3 is 10
    // again. With nothing accumulated yet, the result starts at identity.
    if (m_bReset || m_kAccumulatedTransformValue.IsTransformInvalid())
    {
        NiQuatTransform kInverse = r.m_kLastValue.Invert();
        m_kAccumulatedTransformValue =
            m_kAccumulatedTransformValue.IsTransformInvalid() ? kInverse : m_kAccumulatedTransformValue * kInverse;
        m_bReset = false;
    }
    if (m_kAccumulatedTransformValue.IsTransformInvalid())
        return false;
    kValue = m_kAccumulatedTransformValue * r.m_kLastValue;
    return true;
}

// Leaves in m_kDeltaValue the movement since the slot's last update, with its translation turned
// into the accumulation frame. It must run before BlendUpdate changes the accumulated transform,
// whose rotation ReferenceFrame reads.
void NiBlendAccumTransformInterpolator::UpdateRecord(uint8_t ucIndex, float fTime, NiObjectNET* pkTarget)
{
    AccumArrayItem& r = m_pkAccumArray[ucIndex];
    NiInterpolator* pkInterp = m_pkInterpArray[ucIndex].m_spInterpolator;
    if (!pkInterp || fTime == r.m_fLastTime)
    {
        // A second update at the same time adds no movement; the old one left in place would be
        // accumulated twice.
        r.m_kDeltaValue = IdentityTransform();
        r.m_fLastTime = fTime;
        return;
    }
    if (m_bReset || r.m_kLastValue.IsTransformInvalid())
    {
        m_bReset = false;
        // A record without history starts at the present value, so an interpolator that joins a
        // blend doesn't add its whole offset as movement.
        r.m_kLastValue = Evaluate(pkInterp, fTime, pkTarget);
        r.m_kRefFrame = ReferenceFrame(r.m_kLastValue);
    }
    NiQuatTransform kNow;
    if (fTime < r.m_fLastTime)
    {
        float fBegin = 0.0f, fEnd = 0.0f;
        pkInterp->GetActiveTimeRange(fBegin, fEnd);
        NiQuatTransform kEnd = Evaluate(pkInterp, fEnd, pkTarget);
        NiQuatTransform kBegin = Evaluate(pkInterp, fBegin, pkTarget);
        kNow = Evaluate(pkInterp, fTime, pkTarget);
        // A wrap is measured in two parts, from the last value to the end and from the begin to
        // now. For a clip from 0 to 10 with the last value at 9.5 and the new one at 0.4, that is
        // 0.5 + 0.4 = 0.9.
        NiQuatTransform kToEnd = r.m_kLastValue.InvertComponents().ComposeComponents(kEnd);
        TurnTranslation(kToEnd, r.m_kRefFrame);
        // The clip's own rotation jumps back to its start here, so the second part needs a frame
        // made from the begin value.
        r.m_kRefFrame = ReferenceFrame(kBegin);
        NiQuatTransform kFromStart = kBegin.InvertComponents().ComposeComponents(kNow);
        TurnTranslation(kFromStart, r.m_kRefFrame);
        r.m_kDeltaValue = kToEnd.ComposeComponents(kFromStart);
    }
    else
    {
        kNow = Evaluate(pkInterp, fTime, pkTarget);
        r.m_kDeltaValue = r.m_kLastValue.InvertComponents().ComposeComponents(kNow);
        TurnTranslation(r.m_kDeltaValue, r.m_kRefFrame);
    }
    r.m_fLastTime = fTime;
    r.m_kLastValue = kNow;
}

bool NiBlendAccumTransformInterpolator::BlendUpdate(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue)
{
    ComputeNormalizedWeights();
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        const InterpArrayItem& kItem = m_pkInterpArray[i];
        float fInputTime = InputTime(fTime, i);
        if (kItem.m_spInterpolator && kItem.m_fNormalizedWeight != 0.0f && fInputTime != INVALID_FLOAT)
            UpdateRecord(i, fInputTime, pkTarget);
    }

    // Tested before the identity is stored. With nothing accumulated there is no base for
    // movements, so this update blends the last values themselves and sets the starting place.
    bool bAbsolute = m_kAccumulatedTransformValue.IsTransformInvalid();
    if (bAbsolute)
        m_kAccumulatedTransformValue = IdentityTransform();
    NiPoint3 kT(0, 0, 0);
    NiQuaternion kR(0, 0, 0, 0);
    float fS = 0.0f, fWT = 1.0f, fWS = 1.0f;
    bool bT = false, bR = false, bS = false;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        float w = m_pkInterpArray[i].m_fNormalizedWeight;
        if (!m_pkInterpArray[i].m_spInterpolator || !(w > 0.0f))
            continue;
        const NiQuatTransform& kSource = bAbsolute ? m_pkAccumArray[i].m_kLastValue : m_pkAccumArray[i].m_kDeltaValue;
        if (kSource.IsTranslateValid())
        {
            kT += kSource.GetTranslate() * w;
            bT = true;
        }
        else
        {
            // Removes the share of a source without translation, as the normalised weights are
            // taken to sum to 1. With weights 0.75 and 0.25 and no translation in the second, the
            // sum is divided by 0.75 and the first one's translation comes out whole.
            fWT -= w;
        }
        if (kSource.IsRotateValid())
        {
            NiQuaternion kQ = kSource.GetRotate();
            // A quaternion and its negative are the same rotation, but summed with opposite signs
            // they would cancel. The first one has nothing to compare with, hence the test of bR.
            if (bR && NiQuaternion::Dot(kQ, kR) < 0.0f)
                kQ = -kQ;
            kR = kR + kQ * w;
            bR = true;
        }
        if (kSource.IsScaleValid())
        {
            fS += kSource.GetScale() * w;
            bS = true;
        }
        else
        {
            fWS -= w;
        }
    }
    if (!bT && !bR && !bS)
        return false;
    NiQuatTransform kBlend;
    if (bT && fWT > 0.0f)
        kBlend.SetTranslate(kT * (1.0f / fWT));
    if (bR)
        kBlend.SetRotate(NiQuatTransform::SafeNormalize(kR));
    if (bS && fWS > 0.0f)
        kBlend.SetScale(fS * (1.0f / fWS));
    // Composed part by part, not as a full product: the movements were already turned into the
    // accumulation frame, and a full product would turn their translation again.
    m_kAccumulatedTransformValue = m_kAccumulatedTransformValue.ComposeComponents(kBlend);
    if (m_kAccumulatedTransformValue.IsTransformInvalid())
        return false;
    kValue = m_kAccumulatedTransformValue;
    return true;
}

// Gives the current result without evaluating anything, following the same two meanings: a product
// with one interpolator, the accumulated transform alone otherwise. On false, kValue is untouched.
bool NiBlendAccumTransformInterpolator::GetAccumulatedValue(NiQuatTransform& kValue) const
{
    if (m_kAccumulatedTransformValue.IsTransformInvalid())
        return false;
    if (m_ucInterpCount == 1 && m_ucSingleIdx < m_ucArraySize && m_pkAccumArray)
        kValue = m_kAccumulatedTransformValue * m_pkAccumArray[m_ucSingleIdx].m_kLastValue;
    else
        kValue = m_kAccumulatedTransformValue;
    return true;
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiBlendAccumTransformInterpolator);

void NiBlendAccumTransformInterpolator::CopyMembers(NiBlendAccumTransformInterpolator* pkDest,
                                                    NiCloningProcess& kCloning)
{
    // Comes first so that the destination has its array size before its records are allocated.
    NiBlendInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->AllocateAccumArray();
    for (uint8_t i = 0; i < m_ucArraySize && m_pkAccumArray; i++)
        pkDest->m_pkAccumArray[i] = m_pkAccumArray[i];
    pkDest->m_kAccumulatedTransformValue = m_kAccumulatedTransformValue;
    pkDest->m_bReset = m_bReset;
}

void NiBlendAccumTransformInterpolator::LoadBinary(NiStream& kStream)
{
    // The base part supplies the array size that the allocation and the loop depend on. Last times
    // and the reset flag are not in the stream.
    NiBlendInterpolator::LoadBinary(kStream);
    AllocateAccumArray();
    for (uint8_t i = 0; i < m_ucArraySize && !kStream.HasFailed(); i++)
    {
        m_pkAccumArray[i].m_kLastValue.LoadBinary(kStream);
        m_pkAccumArray[i].m_kDeltaValue.LoadBinary(kStream);
        LoadMatrix(kStream, m_pkAccumArray[i].m_kRefFrame);
    }
    m_kAccumulatedTransformValue.LoadBinary(kStream);
}

NiImplementBaseStreamLinks(NiBlendAccumTransformInterpolator, NiBlendInterpolator);

// Has to write the parts in the order LoadBinary reads them, with the accumulated transform after
// all records.
void NiBlendAccumTransformInterpolator::SaveBinary(NiStream& kStream)
{
    NiBlendInterpolator::SaveBinary(kStream);
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        m_pkAccumArray[i].m_kLastValue.SaveBinary(kStream);
        m_pkAccumArray[i].m_kDeltaValue.SaveBinary(kStream);
        SaveMatrix(kStream, m_pkAccumArray[i].m_kRefFrame);
    }
    m_kAccumulatedTransformValue.SaveBinary(kStream);
}

bool NiBlendAccumTransformInterpolator::IsEqual(NiObject* pkObject)
{
    // The base comparison runs first and must have settled the type before the cast. Slot records
    // take no part in equality.
    return NiBlendInterpolator::IsEqual(pkObject) &&
           static_cast<NiBlendAccumTransformInterpolator*>(pkObject)->m_kAccumulatedTransformValue ==
               m_kAccumulatedTransformValue;
}

void NiBlendAccumTransformInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBlendAccumTransformInterpolator::ms_RTTI.GetName()));
    m_kAccumulatedTransformValue.GetViewerStrings(pkStrings);
}
