/*
 * Evaluates blends of weighted animation inputs for float, point, colour, bool, rotation and
 * transform values. Each Update goes by the input count: with none it records the time and gives
 * nothing, with one it evaluates the single input, and with several it normalises the weights and
 * mixes the inputs whose weight is above zero. Float, point and colour share the sum in the
 * template base. Bool, rotation and transform run loops of their own, as their values cannot
 * simply be added and divided. The load and save hooks are called from the template's streaming.
 */
#include "engine/animation/NiBlendValueInterpolators.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>

// The template between these classes and NiBlendInterpolator declares no RTTI of its own, so the
// parent named here skips it.
NiImplementRTTI(NiBlendFloatInterpolator, NiBlendInterpolator);
NiImplementRTTI(NiBlendBoolInterpolator, NiBlendInterpolator);
NiImplementRTTI(NiBlendPoint3Interpolator, NiBlendInterpolator);
NiImplementRTTI(NiBlendColorInterpolator, NiBlendInterpolator);
NiImplementRTTI(NiBlendQuaternionInterpolator, NiBlendInterpolator);
NiImplementRTTI(NiBlendTransformInterpolator, NiBlendInterpolator);

// ---------------------------------------------------------------------------
// Float, point, colour

bool NiBlendFloatInterpolator::Update(float fTime, NiObjectNET* pkTarget, float& fValue)
{
    // With no inputs the caller's value stays as it is and only the time is recorded.
    if (m_ucInterpCount == 0)
    {
        m_fLastTime = fTime;
        return false;
    }
    // SumUpdate leaves its result in m_kValue and records fTime itself, so nothing below has to.
    bool bResult = SumUpdate(fTime, pkTarget);
    // A single input without a time leaves the caller's value alone; a failed evaluation
    // hands on the invalid value.
    if (bResult || m_ucInterpCount > 1 || InputTime(fTime, m_ucSingleIdx) != INVALID_FLOAT)
        fValue = m_kValue;
    return bResult;
}

bool NiBlendPoint3Interpolator::Update(float fTime, NiObjectNET* pkTarget, NiPoint3& kValue)
{
    if (m_ucInterpCount == 0)
    {
        m_fLastTime = fTime;
        return false;
    }
    bool bResult = SumUpdate(fTime, pkTarget);
    // With several inputs a failed blend hands on the invalid point. Only a single input whose own
    // time is INVALID_FLOAT keeps the caller's point.
    if (bResult || m_ucInterpCount > 1 || InputTime(fTime, m_ucSingleIdx) != INVALID_FLOAT)
        kValue = m_kValue;
    return bResult;
}

bool NiBlendColorInterpolator::Update(float fTime, NiObjectNET* pkTarget, NiColorA& kValue)
{
    if (m_ucInterpCount == 0)
    {
        m_fLastTime = fTime;
        return false;
    }
    bool bResult = SumUpdate(fTime, pkTarget);
    // InputTime is asked again because SumUpdate returns false both for a single input without a
    // time and for one that failed, and the caller's colour is kept only in the first case.
    if (bResult || m_ucInterpCount > 1 || InputTime(fTime, m_ucSingleIdx) != INVALID_FLOAT)
        kValue = m_kValue;
    return bResult;
}

void NiBlendFloatInterpolator::LoadValue(NiStream& kStream, float& f)
{
    NiStreamLoadBinary(kStream, f);
}
void NiBlendFloatInterpolator::SaveValue(NiStream& kStream, float f)
{
    NiStreamSaveBinary(kStream, f);
}
void NiBlendPoint3Interpolator::LoadValue(NiStream& kStream, NiPoint3& k)
{
    NiStreamLoadFields(kStream, k.x, k.y, k.z);
}
void NiBlendPoint3Interpolator::SaveValue(NiStream& kStream, const NiPoint3& k)
{
    NiStreamSaveFields(kStream, k.x, k.y, k.z);
}
void NiBlendColorInterpolator::LoadValue(NiStream& kStream, NiColorA& k)
{
    k.LoadBinary(kStream);
}
void NiBlendColorInterpolator::SaveValue(NiStream& kStream, const NiColorA& k)
{
    k.SaveBinary(kStream);
}

// ---------------------------------------------------------------------------
// Bool

bool NiBlendBoolInterpolator::Update(float fTime, NiObjectNET* pkTarget, bool& bValue)
{
    bool bResult = false;
    if (m_ucInterpCount == 1)
    {
        // A single input without a time changes neither the stored byte nor bValue. One that fails
        // to evaluate stores INVALID_BOOL and hands out false.
        float fInputTime = InputTime(fTime, m_ucSingleIdx);
        if (fInputTime != INVALID_FLOAT)
        {
            bResult = Evaluate(m_pkSingleInterpolator, fInputTime, pkTarget, m_kValue);
            if (!bResult)
                m_kValue = INVALID_BOOL;
            bValue = bResult && m_kValue == 1;
        }
    }
    else if (m_ucInterpCount > 1)
    {
        // The weight and spinner setters only mark the normalised weights as stale, so they are
        // brought up to date before the loop reads them.
        ComputeNormalizedWeights();
        // Bools are blended as a weighted vote: fSum gathers the weight of the inputs that say
        // true, and fRemaining ends as the weight of the inputs that answered.
        float fSum = 0.0f, fRemaining = 1.0f;
        bool bProduced = false;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            const InterpArrayItem& kItem = m_pkInterpArray[i];
            float fWeight = kItem.m_fNormalizedWeight;
            // Written as a negated test so that a weight that is not a number is passed over too,
            // which a test for fWeight <= 0 would let through.
            if (!kItem.m_spInterpolator || !(fWeight > 0.0f))
                continue;
            float fInputTime = InputTime(fTime, i);
            uint8_t uc = 0;
            if (fInputTime == INVALID_FLOAT || !Evaluate(kItem.m_spInterpolator, fInputTime, pkTarget, uc))
            {
                // Taking the weight out keeps an input that gave no answer from counting as a vote
                // for false.
                fRemaining -= fWeight;
                continue;
            }
            fSum += fWeight * uc;
            bProduced = true;
        }
        if (bProduced && fRemaining > 0.0f)
        {
            // With weights 0.5, 0.3 and 0.2, where the first input says true, the second false and
            // the third fails, the sum is 0.5 and the remainder 0.8. The share of 0.625 reaches
            // one half, so the result is true. An exact tie also gives true.
            m_kValue = fSum / fRemaining >= 0.5f ? 1 : 0;
            bValue = m_kValue == 1;
            bResult = true;
        }
        else
        {
            m_kValue = INVALID_BOOL;
            bValue = false;
        }
    }
    m_fLastTime = fTime;
    return bResult;
}

void NiBlendBoolInterpolator::LoadValue(NiStream& kStream, uint8_t& uc)
{
    // The byte is read as it stands, so a stored INVALID_BOOL comes back as the same mark after a
    // save and a load.
    NiStreamLoadBinary(kStream, uc);
}
void NiBlendBoolInterpolator::SaveValue(NiStream& kStream, uint8_t uc)
{
    NiStreamSaveBinary(kStream, uc);
}

// ---------------------------------------------------------------------------
// Rotation

bool NiBlendQuaternionInterpolator::Update(float fTime, NiObjectNET* pkTarget, NiQuaternion& kValue)
{
    bool bResult = false;
    if (m_ucInterpCount == 1)
    {
        float fInputTime = InputTime(fTime, m_ucSingleIdx);
        if (fInputTime != INVALID_FLOAT && m_pkSingleInterpolator &&
            m_pkSingleInterpolator->Update(fInputTime, pkTarget, m_kValue))
        {
            bResult = true;
        }
        else
        {
            // A missing time and a failed evaluation both store the invalid rotation and hand it
            // on. The float, point and colour blends differ here: they leave the caller's value
            // alone when the single input has no time.
            m_kValue = InvalidValue();
        }
        kValue = m_kValue;
    }
    else if (m_ucInterpCount > 1)
    {
        ComputeNormalizedWeights();
        NiQuaternion kSum(0, 0, 0, 0);
        // The weight already folded into kSum. It puts the running rotation back at its share
        // before the next input is added.
        float fAccum = 0.0f;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            const InterpArrayItem& kItem = m_pkInterpArray[i];
            float fWeight = kItem.m_fNormalizedWeight;
            if (!kItem.m_spInterpolator || !(fWeight > 0.0f))
                continue;
            float fInputTime = InputTime(fTime, i);
            NiQuaternion kQuat;
            // A dropped input needs no correction of the weights, since normalising the sum takes
            // its length out anyway.
            if (fInputTime == INVALID_FLOAT || !kItem.m_spInterpolator->Update(fInputTime, pkTarget, kQuat))
                continue;
            // q and -q are the same rotation, but mixing them with opposite signs would cancel
            // them out. Turning the new input to the side of the sum makes the blend take the
            // shorter way round.
            if (fAccum > 0.0f && NiQuaternion::Dot(kSum, kQuat) < 0.0f)
                kQuat = -kQuat;
            // For weights 0.5, 0.3 and 0.2 the steps mix old against new as 0 to 0.5, 0.5 to 0.3
            // and 0.8 to 0.2. In the first step the zero sum adds nothing, so a unit input passes
            // through unchanged.
            kSum = NiQuatTransform::SafeNormalize(kSum * fAccum + kQuat * fWeight);
            fAccum += fWeight;
            bResult = true;
        }
        m_kValue = bResult ? kSum : InvalidValue();
        kValue = m_kValue;
    }
    m_fLastTime = fTime;
    return bResult;
}

void NiBlendQuaternionInterpolator::LoadValue(NiStream& kStream, NiQuaternion& k)
{
    float af[4];
    NiStreamLoadBinary(kStream, af, 4);
    // The four floats stand in the order W, X, Y, Z that SaveValue writes; the two must change
    // together.
    k.SetValues(af[0], af[1], af[2], af[3]);
}
void NiBlendQuaternionInterpolator::SaveValue(NiStream& kStream, const NiQuaternion& k)
{
    float af[4] = {k.GetW(), k.GetX(), k.GetY(), k.GetZ()};
    NiStreamSaveBinary(kStream, af, 4);
}

// ---------------------------------------------------------------------------
// Transform

bool NiBlendTransformInterpolator::Update(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue)
{
    bool bResult = false;
    if (m_ucInterpCount == 1)
    {
        float fInputTime = InputTime(fTime, m_ucSingleIdx);
        // The single input writes straight into the caller's transform, as this class stores none.
        if (fInputTime != INVALID_FLOAT && m_pkSingleInterpolator &&
            m_pkSingleInterpolator->Update(fInputTime, pkTarget, kValue))
        {
            bResult = true;
        }
        else
        {
            kValue.MakeInvalid();
        }
    }
    else if (m_ucInterpCount > 1)
    {
        ComputeNormalizedWeights();
        NiPoint3 kT(0, 0, 0);
        NiQuaternion kR(0, 0, 0, 0);
        // fWT and fWS start at the full weight and lose the share of each input that gives no
        // translation or no scale, so the two channels are renormalised separately. Rotation needs
        // no such count, as it is normalised at the end.
        float fS = 0.0f, fWT = 1.0f, fWS = 1.0f;
        bool bT = false, bR = false, bS = false;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            const InterpArrayItem& kItem = m_pkInterpArray[i];
            float w = kItem.m_fNormalizedWeight;
            if (!kItem.m_spInterpolator || !(w > 0.0f))
                continue;
            float fInputTime = InputTime(fTime, i);
            NiQuatTransform kInput;
            if (fInputTime == INVALID_FLOAT || !kItem.m_spInterpolator->Update(fInputTime, pkTarget, kInput))
            {
                // An input that gives nothing at all drops out of both counts.
                fWT -= w;
                fWS -= w;
                continue;
            }
            if (kInput.IsTranslateValid())
            {
                kT += kInput.GetTranslate() * w;
                bT = true;
            }
            else
            {
                fWT -= w;
            }
            if (kInput.IsRotateValid())
            {
                NiQuaternion kQ = kInput.GetRotate();
                // The first valid rotation sets the side and later ones are flipped onto it. The
                // sum keeps its length until after the loop, so the inputs stay in proportion to
                // their weights.
                if (bR && NiQuaternion::Dot(kQ, kR) < 0.0f)
                    kQ = -kQ;
                kR = kR + kQ * w;
                bR = true;
            }
            if (kInput.IsScaleValid())
            {
                fS += kInput.GetScale() * w;
                bS = true;
            }
            else
            {
                fWS -= w;
            }
        }
        // Cleared first so that a channel no input gave stays invalid instead of keeping what the
        // caller had in it.
        kValue.MakeInvalid();
        // With inputs at 0.6 and 0.4, of which only the first has a translation, (10, 0, 0), the
        // sum is (6, 0, 0) and fWT is 0.6, so the result is (10, 0, 0) again. Scale follows the
        // same rule.
        if (bT && fWT > 0.0f)
            kValue.SetTranslate(kT * (1.0f / fWT));
        if (bR)
            kValue.SetRotate(NiQuatTransform::SafeNormalize(kR));
        if (bS && fWS > 0.0f)
            kValue.SetScale(fS / fWS);
        bResult = !kValue.IsTransformInvalid();
    }
    m_fLastTime = fTime;
    return bResult;
}

void NiBlendTransformInterpolator::LoadValue(NiStream& kStream, uint8_t&)
{
    // Files up to 10.1.0.109 carry a transform here that nothing uses.
    if (kStream.GetFileVersion() <= NI_STREAM_VERSION(10, 1, 0, 109))
    {
        // Read only to move the stream past it; without this the reads that follow would start in
        // the wrong place.
        NiQuatTransform kDropped;
        kDropped.LoadBinary(kStream);
    }
}

// ---------------------------------------------------------------------------
// Viewer lines

void NiBlendFloatInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFloat("m_fFloatValue", m_kValue));
}
void NiBlendBoolInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_bBoolValue", m_kValue));
}
void NiBlendPoint3Interpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
    pkStrings->Add(m_kValue.GetViewerStringFixed("m_kPoint3Value"));
}
void NiBlendColorInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
    pkStrings->Add(m_kValue.GetViewerString("m_kColorValue"));
}
void NiBlendQuaternionInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
    // A rotation has four components like a colour, so the colour's viewer line is borrowed: W, X,
    // Y and Z stand in the places of r, g, b and a.
    pkStrings->Add(NiColorA(m_kValue.GetW(), m_kValue.GetX(), m_kValue.GetY(), m_kValue.GetZ())
                       .GetViewerString("m_kQuaternionValue"));
}
void NiBlendTransformInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiBlendInterpolator::GetViewerStrings(pkStrings);
    // The header is the only line added, as the stored byte of this class carries no value worth
    // showing.
    pkStrings->Add(NiViewerStringHeader(ms_RTTI.GetName()));
}
