/*
 * Gives the blends one frame by static dispatch: NiTBlendValueInterpolator holds the stored value,
 * cloning, streaming, comparison and the summing loop, and calls static hooks such as Evaluate,
 * Accumulate and Divide on the class derived from it. For the summed types, Update runs SumUpdate,
 * which picks SingleUpdate or SumBlend by the input count and leaves the result in m_kValue. The
 * bool, rotation and transform blends have their own Update and fewer hooks; this compiles because
 * non-virtual members of a class template are instantiated only when used. A single keyed
 * transform input has a shorter path that copies nothing.
 */
#pragma once
// Blend interpolators of one value type each: they mix their weighted inputs into one float,
// bool, point, colour, rotation or transform. Inputs that give no value drop out and the
// others are renormalised over what remains.
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"

// Shared shape of the float, bool, point and colour blends: VALUE is the stored value.
template <class DERIVED, class VALUE>
class NiTBlendValueInterpolator : public NiBlendInterpolator
{
public:
    // May be the invalid value: the constructors start with it, and a failed blend of several
    // inputs puts it back.
    const VALUE& GetStoredValue() const { return m_kValue; }

    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        // The copy comes from DERIVED's default constructor and is then filled in, so a field
        // added to a derived class starts at its default in the clone unless it is copied too.
        DERIVED* pkClone = new DERIVED;
        NiBlendInterpolator::CopyMembers(pkClone, kCloning);
        pkClone->m_kValue = m_kValue;
        return pkClone;
    }
    void LoadBinary(NiStream& kStream) override
    {
        NiBlendInterpolator::LoadBinary(kStream);
        // The value follows the base's data in the stream; SaveBinary keeps the same order.
        DERIVED::LoadValue(kStream, m_kValue);
    }
    void SaveBinary(NiStream& kStream) override
    {
        NiBlendInterpolator::SaveBinary(kStream);
        DERIVED::SaveValue(kStream, m_kValue);
    }
    bool IsEqual(NiObject* pkObject) override
    {
        // The cast relies on the base comparison having accepted pkObject, so the order of the two
        // tests matters.
        return NiBlendInterpolator::IsEqual(pkObject) && static_cast<DERIVED*>(pkObject)->m_kValue == m_kValue;
    }
    bool InterpolatorIsCorrectType(NiInterpolator* pkInterpolator) const override
    {
        // Null is tested first because Supports calls through the pointer.
        return pkInterpolator && DERIVED::Supports(pkInterpolator);
    }

protected:
    // InvalidValue is a static hook, so it can be called here although the DERIVED part of the
    // object does not exist yet.
    NiTBlendValueInterpolator() : m_kValue(DERIVED::InvalidValue()) {}
    NiTBlendValueInterpolator(bool bManagerControlled, float fWeightThreshold, uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize), m_kValue(DERIVED::InvalidValue())
    {}

    // The time an input is evaluated at: the caller's, or the input's own under a manager.
    float InputTime(float fTime, uint8_t ucIndex) const
    {
        if (!GetManagerControlled())
            return fTime;
        // These are the two places SetTime writes to. With m_ucSingleIdx at 2, index 2 gives
        // m_fSingleTime and index 0 gives the m_fUpdateTime of entry 0, and fTime plays no part.
        // An index other than the single one has to be below m_ucArraySize, as it is not checked
        // here.
        return ucIndex == m_ucSingleIdx ? m_fSingleTime : m_pkInterpArray[ucIndex].m_fUpdateTime;
    }
    // The single input evaluated at its time into the stored value.
    bool SingleUpdate(float fTime, NiObjectNET* pkTarget)
    {
        float fInputTime = InputTime(fTime, m_ucSingleIdx);
        // With nothing to evaluate, the stored value keeps what an earlier update left in it.
        if (fInputTime == INVALID_FLOAT || !m_pkSingleInterpolator)
            return false;
        if (DERIVED::Evaluate(m_pkSingleInterpolator, fInputTime, pkTarget, m_kValue))
            return true;
        // Replaces whatever the failed evaluation left behind, so that an old result is not taken
        // for a new one.
        m_kValue = DERIVED::InvalidValue();
        return false;
    }

    // The weighted sum over the inputs that give a value, renormalised over their weights.
    bool SumBlend(float fTime, NiObjectNET* pkTarget)
    {
        // Has to come before the loop: a changed weight or spinner only sets a flag, and the
        // normalised weights stay out of date until they are computed here.
        ComputeNormalizedWeights();
        VALUE kSum = DERIVED::Zero();
        // Starts at 1, the total of the normalised weights, and loses the weight of each input
        // that gives no value.
        float fRemaining = 1.0f;
        bool bProduced = false;
        // The counter is as wide as the size. At the largest size, 255, it reaches 255 and the
        // loop ends without wrapping.
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            const InterpArrayItem& kItem = m_pkInterpArray[i];
            float fWeight = kItem.m_fNormalizedWeight;
            // Empty entries and inputs without weight are not evaluated at all, so such an input
            // gets no Update call from this blend.
            if (!kItem.m_spInterpolator || !(fWeight > 0.0f))
                continue;
            float fInputTime = InputTime(fTime, i);
            VALUE kValue = DERIVED::InvalidValue();
            if (fInputTime == INVALID_FLOAT || !DERIVED::Evaluate(kItem.m_spInterpolator, fInputTime, pkTarget, kValue))
            {
                fRemaining -= fWeight;
                continue;
            }
            DERIVED::Accumulate(kSum, kValue, fWeight);
            bProduced = true;
        }
        // Rounding in the subtractions can leave a remainder of zero or just below it even though
        // an input gave a value. The negated test stops those, and a remainder that is not a
        // number, before the division.
        if (!bProduced || !(fRemaining > 0.0f))
        {
            m_kValue = DERIVED::InvalidValue();
            return false;
        }
        // For weights 0.6 and 0.4 and values 10 and 20 the sum is 6 + 8 = 14 over 1. If the second
        // input fails, the sum is 6 and the remainder 0.6, which gives 10 rather than a value
        // pulled towards zero.
        m_kValue = DERIVED::Divide(kSum, fRemaining);
        return true;
    }

    // The frame of every typed update of the sum blends.
    bool SumUpdate(float fTime, NiObjectNET* pkTarget)
    {
        bool bResult = false;
        // With no inputs neither branch runs: the result stays false and m_kValue is not touched.
        if (m_ucInterpCount == 1)
            bResult = SingleUpdate(fTime, pkTarget);
        else if (m_ucInterpCount > 1)
            bResult = SumBlend(fTime, pkTarget);
        // The time is recorded when no value came out as well.
        m_fLastTime = fTime;
        return bResult;
    }

    VALUE m_kValue;
};

class NiBlendFloatInterpolator;
class NiBlendBoolInterpolator;
class NiBlendPoint3Interpolator;
class NiBlendColorInterpolator;
class NiBlendQuaternionInterpolator;
class NiBlendTransformInterpolator;
NiSmartPointer(NiBlendFloatInterpolator);
NiSmartPointer(NiBlendBoolInterpolator);
NiSmartPointer(NiBlendPoint3Interpolator);
NiSmartPointer(NiBlendColorInterpolator);
NiSmartPointer(NiBlendQuaternionInterpolator);
NiSmartPointer(NiBlendTransformInterpolator);

// Has to stand first in a class body: it ends in a public section, so the members written after it
// are public, and the template can reach the hooks among them. The default constructor leaves the
// value invalid; the other asks for an array of two inputs unless told otherwise. CreateObject
// gives a default-built instance.
#define NI_BLEND_VALUE_CLASS_BODY(classname)                                                                           \
    NiDeclareRTTI;                                                                                                     \
    NiDeclareViewerStrings;                                                                                            \
                                                                                                                       \
public:                                                                                                                \
    classname()                                                                                                        \
    {}                                                                                                                 \
    classname(bool bManagerControlled, float fWeightThreshold = 0.0f, uint8_t ucArraySize = 2)                         \
        : NiTBlendValueInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)                                 \
    {}                                                                                                                 \
    static NiObject* CreateObject()                                                                                    \
    {                                                                                                                  \
        return new classname;                                                                                          \
    }

// Has the full set of hooks that SumBlend and SingleUpdate call, so it shows what another summed
// type would need.
class NiBlendFloatInterpolator : public NiTBlendValueInterpolator<NiBlendFloatInterpolator, float>
{
    NI_BLEND_VALUE_CLASS_BODY(NiBlendFloatInterpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, float& fValue) override;
    bool IsFloatValueSupported() const override { return true; }
    static float InvalidValue() { return INVALID_FLOAT; }
    static bool Supports(NiInterpolator* pk) { return pk->IsFloatValueSupported(); }
    static void LoadValue(NiStream& kStream, float& f);
    static void SaveValue(NiStream& kStream, float f);
    static float Zero() { return 0.0f; }
    static bool Evaluate(NiInterpolator* pk, float fTime, NiObjectNET* pkTarget, float& f)
    {
        // The type of f picks the overload of Update, and so the kind of value the input is asked
        // for.
        return pk->Update(fTime, pkTarget, f);
    }
    static void Accumulate(float& fSum, float f, float fWeight) { fSum += f * fWeight; }
    // SumBlend calls this only with a weight above zero.
    static float Divide(float fSum, float fWeight) { return fSum / fWeight; }
};

// The stored byte has three states, 0, 1 and INVALID_BOOL, which a bool could not hold. There is
// no Zero, Accumulate or Divide because Update takes a weighted vote in place of a sum.
class NiBlendBoolInterpolator : public NiTBlendValueInterpolator<NiBlendBoolInterpolator, uint8_t>
{
    NI_BLEND_VALUE_CLASS_BODY(NiBlendBoolInterpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, bool& bValue) override;
    bool IsBoolValueSupported() const override { return true; }
    static uint8_t InvalidValue() { return INVALID_BOOL; }
    static bool Supports(NiInterpolator* pk) { return pk->IsBoolValueSupported(); }
    static void LoadValue(NiStream& kStream, uint8_t& uc);
    static void SaveValue(NiStream& kStream, uint8_t uc);
    static bool Evaluate(NiInterpolator* pk, float fTime, NiObjectNET* pkTarget, uint8_t& uc)
    {
        bool b = false;
        if (!pk->Update(fTime, pkTarget, b))
            return false;
        // Written only on success, so what the caller put into uc survives a failure.
        uc = b ? 1 : 0;
        return true;
    }
};

class NiBlendPoint3Interpolator : public NiTBlendValueInterpolator<NiBlendPoint3Interpolator, NiPoint3>
{
    NI_BLEND_VALUE_CLASS_BODY(NiBlendPoint3Interpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, NiPoint3& kValue) override;
    bool IsPoint3ValueSupported() const override { return true; }
    static NiPoint3 InvalidValue() { return NiPoint3(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT); }
    static bool Supports(NiInterpolator* pk) { return pk->IsPoint3ValueSupported(); }
    static void LoadValue(NiStream& kStream, NiPoint3& k);
    static void SaveValue(NiStream& kStream, const NiPoint3& k);
    static NiPoint3 Zero() { return NiPoint3(0, 0, 0); }
    static bool Evaluate(NiInterpolator* pk, float fTime, NiObjectNET* pkTarget, NiPoint3& k)
    {
        return pk->Update(fTime, pkTarget, k);
    }
    static void Accumulate(NiPoint3& kSum, const NiPoint3& k, float fWeight) { kSum += k * fWeight; }
    // The reciprocal is taken once and applied to the whole point; the weight must not be zero,
    // which SumBlend has checked.
    static NiPoint3 Divide(const NiPoint3& kSum, float fWeight) { return kSum * (1.0f / fWeight); }
};

class NiBlendColorInterpolator : public NiTBlendValueInterpolator<NiBlendColorInterpolator, NiColorA>
{
    NI_BLEND_VALUE_CLASS_BODY(NiBlendColorInterpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, NiColorA& kValue) override;
    bool IsColorValueSupported() const override { return true; }
    static NiColorA InvalidValue() { return NiColorA(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT); }
    static bool Supports(NiInterpolator* pk) { return pk->IsColorValueSupported(); }
    static void LoadValue(NiStream& kStream, NiColorA& k);
    static void SaveValue(NiStream& kStream, const NiColorA& k);
    static NiColorA Zero() { return NiColorA(0, 0, 0, 0); }
    static bool Evaluate(NiInterpolator* pk, float fTime, NiObjectNET* pkTarget, NiColorA& k)
    {
        return pk->Update(fTime, pkTarget, k);
    }
    static void Accumulate(NiColorA& kSum, const NiColorA& k, float w)
    {
        // Alpha is weighted like the colour channels. Nothing is clamped, so components outside 0
        // to 1 pass through the sum as they are.
        kSum = NiColorA(kSum.r + k.r * w, kSum.g + k.g * w, kSum.b + k.b * w, kSum.a + k.a * w);
    }
    static NiColorA Divide(const NiColorA& k, float w) { return NiColorA(k.r / w, k.g / w, k.b / w, k.a / w); }
};

// Rotations cannot go through SumBlend, as a plain sum would ignore their signs and lose unit
// length. Update folds them in one at a time, so the class has no Zero, Accumulate or Divide.
class NiBlendQuaternionInterpolator : public NiTBlendValueInterpolator<NiBlendQuaternionInterpolator, NiQuaternion>
{
    NI_BLEND_VALUE_CLASS_BODY(NiBlendQuaternionInterpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, NiQuaternion& kValue) override;
    bool IsQuaternionValueSupported() const override { return true; }
    static NiQuaternion InvalidValue()
    {
        return NiQuaternion(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT);
    }
    static bool Supports(NiInterpolator* pk) { return pk->IsQuaternionValueSupported(); }
    static void LoadValue(NiStream& kStream, NiQuaternion& k);
    static void SaveValue(NiStream& kStream, const NiQuaternion& k);
    static bool Evaluate(NiInterpolator* pk, float fTime, NiObjectNET* pkTarget, NiQuaternion& k)
    {
        return pk->Update(fTime, pkTarget, k);
    }
};

// Blends whole transforms channel by channel; it keeps no value of its own.
class NiBlendTransformInterpolator final : public NiTBlendValueInterpolator<NiBlendTransformInterpolator, uint8_t>
{
    // The byte given as VALUE only fills the template's slot. It starts at 0 and neither Update
    // nor loading writes it, so cloning and comparing it have no effect.
    NI_BLEND_VALUE_CLASS_BODY(NiBlendTransformInterpolator)
    bool Update(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue) override;
    // The one input when this blend has one and it is a keyed transform interpolator (a
    // skeleton's usual case), else null.
    NiTransformInterpolator* GetSingleKeyedInput() const
    {
        // The exact kind is asked for, so an input of a derived class gives null and the caller
        // has to take the virtual Update, where that class can do its own work.
        if (m_ucInterpCount != 1 || !m_pkSingleInterpolator ||
            !NiIsExactKindOf(NiTransformInterpolator, m_pkSingleInterpolator))
            return nullptr;
        return static_cast<NiTransformInterpolator*>(m_pkSingleInterpolator);
    }
    // Update for the input GetSingleKeyedInput gave, in the header so that the controller's loop
    // makes it in place: the input's value where Update would copy it out, null where Update
    // gives none.
    const NiQuatTransform* UpdateSingleKeyed(float fTime, NiTransformInterpolator* pkInput)
    {
        // pkInput has to be the current single input and not null: the time is looked up under
        // m_ucSingleIdx, whatever pkInput is.
        const float fInputTime = InputTime(fTime, m_ucSingleIdx);
        // Set before the early return, because Update too records the time when it has no value to
        // give.
        m_fLastTime = fTime;
        if (fInputTime == INVALID_FLOAT || !pkInput->UpdateValue(fInputTime))
            return nullptr;
        // The pointer leads into the input's own storage. It has to be read before the input is
        // evaluated again, and it does not keep the input alive.
        return &pkInput->GetPoseValue();
    }
    bool IsTransformValueSupported() const override { return true; }
    static uint8_t InvalidValue() { return 0; }
    static bool Supports(NiInterpolator* pk) { return pk->IsTransformValueSupported(); }
    static void LoadValue(NiStream& kStream, uint8_t& uc);
    // Writes nothing, in step with LoadValue, which reads only from files up to 10.1.0.109.
    static void SaveValue(NiStream&, uint8_t) {}
    // Update asks the inputs for whole transforms itself, so there is no value of the stored type
    // to produce here.
    static bool Evaluate(NiInterpolator*, float, NiObjectNET*, uint8_t&) { return false; }
};

#undef NI_BLEND_VALUE_CLASS_BODY
