/*
 * Implements interpolators for single float, bool, point, colour and quaternion values on one
 * shared template. The template holds the current value, the key data and a cached key index, and
 * calls static functions of the derived class D to evaluate, test, load and save its value type. A
 * typed Update calls UpdateValue, which refreshes the stored value from the keys if there are any,
 * and then copies that value out. Without keys the stored value acts as a constant. Rotation adds
 * its own handling for Euler keys, which hold three curves in one record.
 */
#include "engine/animation/NiValueInterpolators.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

using K = NiAnimationKey;

NiImplementRTTI(NiFloatInterpolator, NiKeyBasedInterpolator);
NiImplementRTTI(NiBoolInterpolator, NiKeyBasedInterpolator);
NiImplementRTTI(NiPoint3Interpolator, NiKeyBasedInterpolator);
NiImplementRTTI(NiColorInterpolator, NiKeyBasedInterpolator);
NiImplementRTTI(NiQuaternionInterpolator, NiKeyBasedInterpolator);

// ---------------------------------------------------------------------------
// Shared steps

template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::SetKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    // A data object is created only when there are keys to hold. A count of zero empties an
    // existing object instead of releasing it, and does nothing if there is none.
    if (uiNumKeys > 0)
    {
        if (!m_spData)
            m_spData = new DATA;
        m_spData->SetKeys(pkKeys, uiNumKeys, eType);
        m_uiLastIdx = 0;
    }
    else if (m_spData)
    {
        // The cached index can stay as it is, because UpdateValue does not evaluate an empty array
        // and the branch above resets it when keys are set again.
        m_spData->SetKeys(nullptr, 0, K::INTERP_NONE);
    }
}

template <class D, class V, class DATA, K::KeyContent C>
void* NiTValueInterpolator<D, V, DATA, C>::GetKeys(unsigned int& uiNumKeys, K::KeyType& eType, uint8_t& ucSize) const
{
    // All three outputs are set here too, so a caller may read them without testing the returned
    // pointer.
    if (!m_spData)
    {
        uiNumKeys = 0;
        eType = K::INTERP_NONE;
        ucSize = 0;
        return nullptr;
    }
    return m_spData->GetAnim(uiNumKeys, eType, ucSize);
}

template <class D, class V, class DATA, K::KeyContent C>
bool NiTValueInterpolator<D, V, DATA, C>::UpdateValue(float fTime)
{
    // At an unchanged time the stored value is still the answer, so only its validity is reported.
    if (!TimeHasChanged(fTime))
        return !D::IsInvalid(m_kValue);
    if (m_spData && m_spData->GetNumKeys() > 0)
    {
        // The index goes in by reference and is kept between calls, so evaluation can go on from
        // the last key position. That is why a new key array needs it set back to zero.
        m_kValue = D::Evaluate(fTime, m_spData->GetKeys(), m_spData->GetType(), m_spData->GetNumKeys(), m_uiLastIdx,
                               m_spData->GetKeySize());
    }
    // With no keys this tests the constant. The time is recorded only after the test, so a failed
    // update is not marked as done for that time.
    if (D::IsInvalid(m_kValue))
        return false;
    m_fLastTime = fTime;
    return true;
}

// Replaces constant key data with the plain value. Step keys 3, 3, 3 leave the value 3 and no
// data, while 3, 3, 4 change nothing.
template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::Collapse()
{
    if (!m_spData)
        return;
    unsigned int uiCount = m_spData->GetNumKeys();
    // Data without keys is released and the value becomes the invalid one, so later updates return
    // false until a value or keys are set.
    if (uiCount == 0)
    {
        m_spData = nullptr;
        m_kValue = D::InvalidValue();
        return;
    }
    const void* pkKeys = m_spData->GetKeys();
    uint8_t ucStride = m_spData->GetKeySize();
    V kFirst = D::KeyValue(pkKeys);
    if (uiCount > 1)
    {
        K::KeyType eType = m_spData->GetType();
        // Only linear and step keys are sure to hold still between equal values. A single key
        // skips this test, since it is constant whatever its type.
        if (eType != K::INTERP_LINEAR && eType != K::INTERP_STEP)
            return;
        for (unsigned int i = 1; i < uiCount; i++)
            if (!(D::KeyValue(K::KeyAt(pkKeys, i, ucStride)) == kFirst))
                return;
    }
    // kFirst is a copy, so it outlives the keys, which may be freed when this reference goes.
    m_spData = nullptr;
    m_kValue = kFirst;
    m_uiLastIdx = 0;
}

template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    if (m_spData)
    {
        m_spData->GuaranteeKeysAtRange(fStartTime, fEndTime);
        // The index was found before the keys were adjusted to the range, so it starts again.
        m_uiLastIdx = 0;
    }
}

template <class D, class V, class DATA, K::KeyContent C>
NiInterpolator* NiTValueInterpolator<D, V, DATA, C>::GetSequenceInterpolator(float fStartTime, float fEndTime)
{
    // The clone has the same concrete class as this object, which is what makes the cast to D
    // valid.
    D* pkClone = static_cast<D*>(NiInterpolator::GetSequenceInterpolator(fStartTime, fEndTime));
    if (pkClone && m_spData)
    {
        // The clone gets data made for the requested range in place of what cloning gave it, and
        // its index restarts because the old one may lie beyond the new keys. Without data the
        // clone is returned as the base made it.
        pkClone->m_spData = m_spData->GetSequenceData(fStartTime, fEndTime);
        pkClone->m_uiLastIdx = 0;
    }
    return pkClone;
}

// Creating a D here saves the derived classes from writing their own clone code. A derived class
// that gains a member must copy it itself, because only the base members and the three below are
// carried over.
template <class D, class V, class DATA, K::KeyContent C>
NiObject* NiTValueInterpolator<D, V, DATA, C>::CreateClone(NiCloningProcess& kCloning)
{
    D* pkClone = new D;
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kValue = m_kValue;
    // Key data is shared with the clone, not duplicated, so editing the keys inside it affects
    // both.
    pkClone->m_spData = m_spData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
    return pkClone;
}

// The order of base, value and link must match SaveBinary, or the rest of the object is read from
// the wrong place.
template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::LoadBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::LoadBinary(kStream);
    D::LoadValue(kStream, m_kValue);
    NiObject* pkData = kStream.ReadObjectLink();
    // DATA differs for each instantiation, so this check is what keeps, for example, colour keys
    // from being cast to float keys. A mismatch marks the stream corrupt and leaves no data.
    if (pkData && !pkData->IsKindOf(&DATA::ms_RTTI))
    {
        kStream.SetCorrupt("an interpolator links to key data of another kind.");
        pkData = nullptr;
    }
    m_spData = static_cast<DATA*>(pkData);
}

template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::LinkObject(NiStream& kStream)
{
    NiKeyBasedInterpolator::LinkObject(kStream);
}

template <class D, class V, class DATA, K::KeyContent C>
bool NiTValueInterpolator<D, V, DATA, C>::RegisterStreamables(NiStream& kStream)
{
    if (!NiKeyBasedInterpolator::RegisterStreamables(kStream))
        return false;
    // The key data follows only when the base has accepted this interpolator, and its own result
    // is ignored.
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    return true;
}

template <class D, class V, class DATA, K::KeyContent C>
void NiTValueInterpolator<D, V, DATA, C>::SaveBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::SaveBinary(kStream);
    D::SaveValue(kStream, m_kValue);
    kStream.SaveLinkID(m_spData);
}

template <class D, class V, class DATA, K::KeyContent C>
bool NiTValueInterpolator<D, V, DATA, C>::IsEqual(NiObject* pkObject)
{
    if (!NiKeyBasedInterpolator::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having turned down other types.
    D* pkOther = static_cast<D*>(pkObject);
    if (!(pkOther->m_kValue == m_kValue))
        return false;
    return NiLinksEqual(m_spData, pkOther->m_spData);
}

// The template bodies are in this source file alone, so other files link against these
// instantiations. They must come after the member definitions to emit them, and a new value type
// needs its own line here.
template class NiTValueInterpolator<NiFloatInterpolator, float, NiFloatData, K::KEY_FLOAT>;
template class NiTValueInterpolator<NiBoolInterpolator, uint8_t, NiBoolData, K::KEY_BOOL>;
template class NiTValueInterpolator<NiPoint3Interpolator, NiPoint3, NiPosData, K::KEY_POSITION>;
template class NiTValueInterpolator<NiColorInterpolator, NiColorA, NiColorData, K::KEY_COLOR>;
template class NiTValueInterpolator<NiQuaternionInterpolator, NiQuaternion, NiRotData, K::KEY_ROTATION>;

// ---------------------------------------------------------------------------
// Float

bool NiFloatInterpolator::Update(float fTime, NiObjectNET*, float& fValue)
{
    // On failure the caller's variable is left as it was, so a default set beforehand survives.
    if (!UpdateValue(fTime))
        return false;
    fValue = m_kValue;
    return true;
}

// Handles the count in the same three ways as SetKeys, but passes the array to the data's
// ReplaceKeys.
void NiFloatInterpolator::ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    if (uiNumKeys > 0)
    {
        if (!m_spData)
            m_spData = new NiFloatData;
        m_spData->ReplaceKeys(pkKeys, uiNumKeys, eType);
        m_uiLastIdx = 0;
    }
    else if (m_spData)
    {
        m_spData->ReplaceKeys(nullptr, 0, K::INTERP_NONE);
    }
}

void NiFloatInterpolator::LoadValue(NiStream& kStream, float& f)
{
    NiStreamLoadBinary(kStream, f);
}
void NiFloatInterpolator::SaveValue(NiStream& kStream, float f)
{
    NiStreamSaveBinary(kStream, f);
}
float NiFloatInterpolator::Evaluate(float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                                    unsigned int& uiIdx, uint8_t ucStride)
{
    return K::EvaluateKeys<float>(fTime, pkKeys, eType, uiCount, uiIdx, ucStride);
}

void NiFloatInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiFloatInterpolator::ms_RTTI.GetName()),
                       NiViewerStringFloat("m_fFloatValue", m_kValue),
                       NiViewerStringPointer("m_spFloatData", m_spData));
}

// ---------------------------------------------------------------------------
// Bool

bool NiBoolInterpolator::Update(float fTime, NiObjectNET*, bool& bValue)
{
    if (!UpdateValue(fTime))
    {
        // Unlike the float, point, colour and quaternion versions, this one writes its output on
        // failure, so only the return value tells an invalid value from a real false.
        bValue = false;
        return false;
    }
    // Any nonzero byte counts as true. The invalid value cannot get this far, because UpdateValue
    // has already turned it away.
    bValue = m_kValue != 0;
    return true;
}

void NiBoolInterpolator::LoadValue(NiStream& kStream, uint8_t& uc)
{
    NiStreamLoadBinary(kStream, uc);
}
void NiBoolInterpolator::SaveValue(NiStream& kStream, uint8_t uc)
{
    NiStreamSaveBinary(kStream, uc);
}
uint8_t NiBoolInterpolator::Evaluate(float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                                     unsigned int& uiIdx, uint8_t ucStride)
{
    // Keys are evaluated as bool and stored as exactly 1 or 0, so an evaluated byte compares
    // cleanly in IsEqual and cannot be taken for a third state.
    return K::EvaluateKeys<bool>(fTime, pkKeys, eType, uiCount, uiIdx, ucStride) ? 1 : 0;
}

void NiBoolInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    // The stored byte is shown as a number, so a value other than 0 or 1 stays visible.
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiBoolInterpolator::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_bBoolValue", m_kValue), NiViewerStringPointer("m_spBoolData", m_spData));
}

// ---------------------------------------------------------------------------
// Point

bool NiPoint3Interpolator::Update(float fTime, NiObjectNET*, NiPoint3& kValue)
{
    if (!UpdateValue(fTime))
        return false;
    kValue = m_kValue;
    return true;
}

void NiPoint3Interpolator::ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    if (uiNumKeys > 0)
    {
        if (!m_spData)
            m_spData = new NiPosData;
        // Only a non-empty array reaches this call, and the index is reset after it because it
        // referred to the previous keys.
        m_spData->ReplaceKeys(pkKeys, uiNumKeys, eType);
        m_uiLastIdx = 0;
    }
    else if (m_spData)
    {
        m_spData->ReplaceKeys(nullptr, 0, K::INTERP_NONE);
    }
}

// The stream holds x, y and z in that order, and SaveValue must keep to it.
void NiPoint3Interpolator::LoadValue(NiStream& kStream, NiPoint3& k)
{
    NiStreamLoadFields(kStream, k.x, k.y, k.z);
}
void NiPoint3Interpolator::SaveValue(NiStream& kStream, const NiPoint3& k)
{
    NiStreamSaveFields(kStream, k.x, k.y, k.z);
}
NiPoint3 NiPoint3Interpolator::Evaluate(float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                                        unsigned int& uiIdx, uint8_t ucStride)
{
    return K::EvaluateKeys<NiPoint3>(fTime, pkKeys, eType, uiCount, uiIdx, ucStride);
}

void NiPoint3Interpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPoint3Interpolator::ms_RTTI.GetName()),
                       m_kValue.GetViewerStringFixed("m_kPoint3Value"),
                       NiViewerStringPointer("m_spPoint3Data", m_spData));
}

// ---------------------------------------------------------------------------
// Colour

bool NiColorInterpolator::Update(float fTime, NiObjectNET*, NiColorA& kValue)
{
    // An invalid colour is not copied out, so the caller keeps its previous one.
    if (!UpdateValue(fTime))
        return false;
    kValue = m_kValue;
    return true;
}

void NiColorInterpolator::LoadValue(NiStream& kStream, NiColorA& k)
{
    k.LoadBinary(kStream);
}
void NiColorInterpolator::SaveValue(NiStream& kStream, const NiColorA& k)
{
    k.SaveBinary(kStream);
}
NiColorA NiColorInterpolator::Evaluate(float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                                       unsigned int& uiIdx, uint8_t ucStride)
{
    return K::EvaluateKeys<NiColorA>(fTime, pkKeys, eType, uiCount, uiIdx, ucStride);
}

void NiColorInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiColorInterpolator::ms_RTTI.GetName()),
                       m_kValue.GetViewerString("m_kColorValue"), NiViewerStringPointer("m_spColorData", m_spData));
}

// ---------------------------------------------------------------------------
// Rotation

bool NiQuaternionInterpolator::Update(float fTime, NiObjectNET*, NiQuaternion& kValue)
{
    if (!UpdateValue(fTime))
        return false;
    kValue = m_kValue;
    return true;
}

// The shared version would take an Euler record, whose count is one, for a single constant key and
// throw its curves away. Quaternion keys and empty data still go through the shared steps.
void NiQuaternionInterpolator::Collapse()
{
    // One Euler key holds whole curves: it is never a constant.
    if (m_spData && m_spData->GetType() == K::INTERP_EULER && m_spData->GetNumKeys() > 0)
        return;
    NiTValueInterpolator::Collapse();
}

void NiQuaternionInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    // Zeros are set first, so the early return and an Euler record without axis keys both give the
    // range 0 to 0.
    fBeginKeyTime = 0.0f;
    fEndKeyTime = 0.0f;
    if (!m_spData || m_spData->GetNumKeys() == 0)
        return;
    const void* pkKeys = m_spData->GetKeys();
    if (m_spData->GetType() != K::INTERP_EULER)
    {
        // Quaternion keys are taken to be in time order, so the first and last give the range.
        fBeginKeyTime = K::KeyTime(pkKeys, 0, m_spData->GetKeySize());
        fEndKeyTime = K::KeyTime(pkKeys, m_spData->GetNumKeys() - 1, m_spData->GetKeySize());
        return;
    }
    // The range is the union of the axis curves. With x keys from 0 to 1, no y keys and z keys
    // from 0.5 to 2, the result is 0 to 2.
    const K::KeyRotEuler& kEuler = *static_cast<const K::KeyRotEuler*>(pkKeys);
    float fBegin = FLT_MAX, fEnd = -FLT_MAX;
    for (unsigned int i = 0; i < 3; i++)
    {
        if (kEuler.m_auiNumKeys[i] == 0 || !kEuler.m_apkKeys[i])
            continue;
        float fFirst = K::KeyTime(kEuler.m_apkKeys[i], 0, kEuler.m_aucKeySize[i]);
        float fLast = K::KeyTime(kEuler.m_apkKeys[i], kEuler.m_auiNumKeys[i] - 1, kEuler.m_aucKeySize[i]);
        if (fFirst < fBegin)
            fBegin = fFirst;
        if (fLast > fEnd)
            fEnd = fLast;
    }
    // An end that has moved from its starting extreme shows that at least one axis had keys.
    // Otherwise the zeros stand.
    if (fBegin != FLT_MAX || fEnd != -FLT_MAX)
    {
        fBeginKeyTime = fBegin;
        fEndKeyTime = fEnd;
    }
}

// The four floats are in the order w, x, y, z, as SaveValue writes them. Changing the order in one
// place only would scramble stored rotations.
void NiQuaternionInterpolator::LoadValue(NiStream& kStream, NiQuaternion& k)
{
    float af[4];
    NiStreamLoadBinary(kStream, af, 4);
    k.SetValues(af[0], af[1], af[2], af[3]);
}
void NiQuaternionInterpolator::SaveValue(NiStream& kStream, const NiQuaternion& k)
{
    float af[4] = {k.GetW(), k.GetX(), k.GetY(), k.GetZ()};
    NiStreamSaveBinary(kStream, af, 4);
}
NiQuaternion NiQuaternionInterpolator::Evaluate(float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                                                unsigned int& uiIdx, uint8_t ucStride)
{
    // Quaternion evaluation is handed a non-const key array, so the const of the shared signature
    // is dropped here.
    return K::EvaluateKeys<NiQuaternion>(fTime, const_cast<void*>(pkKeys), eType, uiCount, uiIdx, ucStride);
}

void NiQuaternionInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiQuaternionInterpolator::ms_RTTI.GetName()));
    // The colour type serves only as a holder of four floats for printing, so w, x, y, z appear in
    // the places of red, green, blue and alpha.
    pkStrings->Add(NiColorA(m_kValue.GetW(), m_kValue.GetX(), m_kValue.GetY(), m_kValue.GetZ())
                       .GetViewerString("m_kQuaternionValue"));
    pkStrings->Add(NiViewerStringPointer("m_spQuaternionData", m_spData));
}
