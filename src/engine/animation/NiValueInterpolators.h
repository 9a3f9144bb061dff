/*
 * Declares a template base that holds a channel's pose value, its shared key data and a cached key
 * index, and five concrete interpolators built on it. The base reaches the concrete class through
 * DERIVED, which supplies static functions for the sentinel value, streaming and key evaluation,
 * so no virtual call is needed for them. An interpolator is either posed (a valid value and no
 * data) or keyed (data present); SetPoseValue and SetData switch between the two. Generic code can
 * inspect the single channel through the key accessors, while typed callers use the Update
 * overload of the matching value type.
 */
#pragma once
// Interpolators that turn one key array into one animated value: float, bool, point, colour
// and rotation. Each holds a pose value (the constant result without data, else the last
// evaluated value), a shared key data object and the cached segment index of its channel.
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyData.h"

// VALUE is the stored pose value; DATA the key data class; CONTENT its key content.
template <class DERIVED, class VALUE, class DATA, NiAnimationKey::KeyContent CONTENT>
class NiTValueInterpolator : public NiKeyBasedInterpolator
{
public:
    // Counted reference, so several interpolators can hold the same key data and the last one to
    // let go frees it.
    typedef NiPointer<DATA> DataPtr;

    ~NiTValueInterpolator() override {}

    // Drops the data; the value becomes the constant result.
    void SetPoseValue(const VALUE& kValue)
    {
        // Dropping the data is what makes the channel constant: GetChannelPosed reports true only
        // while this pointer is null and the value is valid. With the data left in place, the new
        // value would count only as the last evaluated one.
        m_spData = nullptr;
        m_kValue = kValue;
    }
    const VALUE& GetPoseValue() const { return m_kValue; }
    // Hands out a plain pointer without adding a reference; a caller that keeps it beyond the next
    // SetData or SetPoseValue needs its own smart pointer.
    DATA* GetData() const { return m_spData; }
    void SetData(DATA* pkData)
    {
        m_spData = pkData;
        // The cached index is a position in the old key array and means nothing in the new one,
        // which may be shorter, so the search starts again from the first key. The pose value is
        // left as it was.
        m_uiLastIdx = 0;
    }
    void SetKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void* GetKeys(unsigned int& uiNumKeys, NiAnimationKey::KeyType& eType, uint8_t& ucSize) const;

    // There is one channel, number 0. The accessors below answer any other number with an empty
    // result (0, null, INTERP_NONE or KEY_CONTENT_COUNT) instead of failing, so callers can probe
    // without a range check.
    unsigned short GetKeyChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short us) const override
    {
        // The && binds tighter than the ?:, so both the channel number and the data pointer are
        // checked before the data is read.
        return us == 0 && m_spData ? m_spData->GetNumKeys() : 0;
    }
    NiAnimationKey::KeyType GetKeyType(unsigned short us) const override
    {
        return us == 0 && m_spData ? m_spData->GetType() : NiAnimationKey::INTERP_NONE;
    }
    NiAnimationKey::KeyContent GetKeyContent(unsigned short us) const override
    {
        // Depends on the channel number alone: the content kind is fixed by the template argument
        // and is reported even when there is no data.
        return us == 0 ? CONTENT : NiAnimationKey::KEY_CONTENT_COUNT;
    }
    void* GetKeyArray(unsigned short us) const override { return us == 0 && m_spData ? m_spData->GetKeys() : nullptr; }
    // Goes together with GetKeyArray: the array is untyped, so a caller steps through it by this
    // many bytes per key. Both results come from the same data object and go stale when it is
    // replaced.
    uint8_t GetKeyStride(unsigned short us) const override { return us == 0 && m_spData ? m_spData->GetKeySize() : 0; }
    bool GetChannelPosed(unsigned short us) const override
    {
        // True only for a usable constant. After SetPoseValue(2.0f) on a float channel it is true;
        // after SetData with real data it is false; on a default-constructed interpolator it is
        // false too, because the value is still the sentinel.
        return us == 0 && !m_spData && !DERIVED::IsInvalid(m_kValue);
    }

    void Collapse() override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    NiInterpolator* GetSequenceInterpolator(float fStartTime, float fEndTime) override;

    NiObject* CreateClone(NiCloningProcess& kCloning) override;
    void LoadBinary(NiStream& kStream) override;
    void LinkObject(NiStream& kStream) override;
    bool RegisterStreamables(NiStream& kStream) override;
    void SaveBinary(NiStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

protected:
    // Starts with the sentinel, so a new interpolator reads as having no value until a pose or
    // data is set. The concrete constructors below assign one member on top of this and rely on
    // the index already being 0.
    NiTValueInterpolator() : m_kValue(DERIVED::InvalidValue()), m_uiLastIdx(0) {}
    // The shared steps of Update: false when there is no valid value.
    bool UpdateValue(float fTime);

    VALUE m_kValue;
    DataPtr m_spData;
    // Kept here and not in the key data because the data can be shared: each interpolator may be
    // at a different time, and so at a different key.
    unsigned int m_uiLastIdx;
};

// The smart pointer lines below name these classes before their definitions, so the forward
// declarations must come first.
class NiFloatInterpolator;
class NiBoolInterpolator;
class NiPoint3Interpolator;
class NiColorInterpolator;
class NiQuaternionInterpolator;
NiSmartPointer(NiFloatInterpolator);
NiSmartPointer(NiBoolInterpolator);
NiSmartPointer(NiPoint3Interpolator);
NiSmartPointer(NiColorInterpolator);
NiSmartPointer(NiQuaternionInterpolator);

class NiFloatInterpolator
    : public NiTValueInterpolator<NiFloatInterpolator, float, NiFloatData, NiAnimationKey::KEY_FLOAT>
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiFloatInterpolator() {}
    // Leaves the pose value at the sentinel; no usable value exists until the keys have been
    // evaluated.
    explicit NiFloatInterpolator(NiFloatData* pkData) { m_spData = pkData; }
    explicit NiFloatInterpolator(float fValue) { m_kValue = fValue; }
    static NiObject* CreateObject() { return new NiFloatInterpolator; }

    bool Update(float fTime, NiObjectNET* pkInterpTarget, float& fValue) override;
    bool IsFloatValueSupported() const override { return true; }
    void ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);

    static float InvalidValue() { return INVALID_FLOAT; }
    // Exact comparison works because the sentinel is assigned, not computed. It also means a real
    // value equal to INVALID_FLOAT would be taken as no value.
    static bool IsInvalid(float f) { return f == INVALID_FLOAT; }
    static void LoadValue(NiStream& kStream, float& f);
    static void SaveValue(NiStream& kStream, float f);
    static float Evaluate(float fTime, const void* pkKeys, NiAnimationKey::KeyType eType, unsigned int uiCount,
                          unsigned int& uiIdx, uint8_t ucStride);
    // The pointer is cast without a check, so it must point at a key taken from float key data.
    static float KeyValue(const void* pkKey) { return static_cast<const NiAnimationKey::KeyFloat*>(pkKey)->m_fValue; }
};

// Stores its value as uint8_t and not bool because three states are needed: 0, 1 and the
// INVALID_BOOL sentinel. Only the typed interface (the constructor, SetPoseValue and Update)
// speaks bool.
class NiBoolInterpolator
    : public NiTValueInterpolator<NiBoolInterpolator, uint8_t, NiBoolData, NiAnimationKey::KEY_BOOL>
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiBoolInterpolator() {}
    explicit NiBoolInterpolator(NiBoolData* pkData) { m_spData = pkData; }
    explicit NiBoolInterpolator(bool bValue) { m_kValue = bValue ? 1 : 0; }
    static NiObject* CreateObject() { return new NiBoolInterpolator; }

    bool Update(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) override;
    bool IsBoolValueSupported() const override { return true; }
    // Hides the base function of the same name so that callers pass a bool. The base qualification
    // is required: an unqualified call would find this function again, convert the byte back to
    // bool and recurse without end.
    void SetPoseValue(bool bValue) { NiTValueInterpolator::SetPoseValue(static_cast<uint8_t>(bValue ? 1 : 0)); }

    static uint8_t InvalidValue() { return INVALID_BOOL; }
    static bool IsInvalid(uint8_t uc) { return uc == INVALID_BOOL; }
    static void LoadValue(NiStream& kStream, uint8_t& uc);
    static void SaveValue(NiStream& kStream, uint8_t uc);
    static uint8_t Evaluate(float fTime, const void* pkKeys, NiAnimationKey::KeyType eType, unsigned int uiCount,
                            unsigned int& uiIdx, uint8_t ucStride);
    static uint8_t KeyValue(const void* pkKey)
    {
        return static_cast<const NiAnimationKey::KeyBool*>(pkKey)->m_bValue ? 1 : 0;
    }
};

class NiPoint3Interpolator
    : public NiTValueInterpolator<NiPoint3Interpolator, NiPoint3, NiPosData, NiAnimationKey::KEY_POSITION>
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiPoint3Interpolator() {}
    explicit NiPoint3Interpolator(NiPosData* pkData) { m_spData = pkData; }
    explicit NiPoint3Interpolator(const NiPoint3& kValue) { m_kValue = kValue; }
    static NiObject* CreateObject() { return new NiPoint3Interpolator; }

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;
    bool IsPoint3ValueSupported() const override { return true; }
    void ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);

    static NiPoint3 InvalidValue() { return NiPoint3(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT); }
    // Compares with the complete sentinel point, so the test matches what InvalidValue and the
    // default constructor produce.
    static bool IsInvalid(const NiPoint3& k) { return k == InvalidValue(); }
    static void LoadValue(NiStream& kStream, NiPoint3& k);
    static void SaveValue(NiStream& kStream, const NiPoint3& k);
    static NiPoint3 Evaluate(float fTime, const void* pkKeys, NiAnimationKey::KeyType eType, unsigned int uiCount,
                             unsigned int& uiIdx, uint8_t ucStride);
    static NiPoint3 KeyValue(const void* pkKey) { return static_cast<const NiAnimationKey::KeyPos*>(pkKey)->m_kValue; }
};

class NiColorInterpolator
    : public NiTValueInterpolator<NiColorInterpolator, NiColorA, NiColorData, NiAnimationKey::KEY_COLOR>
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiColorInterpolator() {}
    explicit NiColorInterpolator(NiColorData* pkData) { m_spData = pkData; }
    explicit NiColorInterpolator(const NiColorA& kValue) { m_kValue = kValue; }
    static NiObject* CreateObject() { return new NiColorInterpolator; }

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiColorA& kValue) override;
    bool IsColorValueSupported() const override { return true; }

    static NiColorA InvalidValue() { return NiColorA(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT); }
    static bool IsInvalid(const NiColorA& k) { return k == InvalidValue(); }
    static void LoadValue(NiStream& kStream, NiColorA& k);
    static void SaveValue(NiStream& kStream, const NiColorA& k);
    static NiColorA Evaluate(float fTime, const void* pkKeys, NiAnimationKey::KeyType eType, unsigned int uiCount,
                             unsigned int& uiIdx, uint8_t ucStride);
    static NiColorA KeyValue(const void* pkKey)
    {
        return static_cast<const NiAnimationKey::KeyColor*>(pkKey)->m_kColor;
    }
};

// Unlike the other four, this class overrides Collapse and GetActiveTimeRange itself, so a change
// to the template's Collapse does not by itself change how rotations collapse.
class NiQuaternionInterpolator
    : public NiTValueInterpolator<NiQuaternionInterpolator, NiQuaternion, NiRotData, NiAnimationKey::KEY_ROTATION>
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiQuaternionInterpolator() {}
    explicit NiQuaternionInterpolator(NiRotData* pkData) { m_spData = pkData; }
    explicit NiQuaternionInterpolator(const NiQuaternion& kValue) { m_kValue = kValue; }
    static NiObject* CreateObject() { return new NiQuaternionInterpolator; }

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue) override;
    bool IsQuaternionValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    static NiQuaternion InvalidValue()
    {
        return NiQuaternion(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT);
    }
    static bool IsInvalid(const NiQuaternion& k) { return k == InvalidValue(); }
    static void LoadValue(NiStream& kStream, NiQuaternion& k);
    static void SaveValue(NiStream& kStream, const NiQuaternion& k);
    static NiQuaternion Evaluate(float fTime, const void* pkKeys, NiAnimationKey::KeyType eType, unsigned int uiCount,
                                 unsigned int& uiIdx, uint8_t ucStride);
    static NiQuaternion KeyValue(const void* pkKey)
    {
        return static_cast<const NiAnimationKey::KeyRot*>(pkKey)->m_kQuat;
    }
};
