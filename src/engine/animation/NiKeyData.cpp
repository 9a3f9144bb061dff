/*
 * Manages ownership of untyped key arrays: channels take arrays through Set, free them through
 * Release, and leave reading, writing, comparing and cutting to NiAnimationKey functions. A
 * channel does not remember its key content, so its owner must pass the same content on every
 * call. The single-channel classes take theirs from a template argument, while NiTransformData
 * names one for each of its three channels. Loading and cutting a range both end in Set, which
 * keeps count, type and stride in step with the array.
 */
#include "engine/animation/NiKeyData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

using K = NiAnimationKey;

NiImplementRTTI(NiFloatData, NiObject);
NiImplementRTTI(NiPosData, NiObject);
NiImplementRTTI(NiRotData, NiObject);
NiImplementRTTI(NiColorData, NiObject);
NiImplementRTTI(NiBoolData, NiObject);
NiImplementRTTI(NiTransformData, NiObject);
NiImplementCreateObject(NiFloatData);
NiImplementCreateObject(NiPosData);
NiImplementCreateObject(NiRotData);
NiImplementCreateObject(NiColorData);
NiImplementCreateObject(NiBoolData);
NiImplementCreateObject(NiTransformData);

// ---------------------------------------------------------------------------
// Channels

void NiKeyChannel::Release(K::KeyContent eContent)
{
    // The type is needed to delete the array, so the fields are reset only afterwards.
    K::DeleteKeys(eContent, m_eType, m_pkKeys);
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
    m_eType = K::INTERP_NONE;
    m_ucKeySize = 0;
}

void NiKeyChannel::Set(K::KeyContent eContent, void* pkKeys, unsigned int uiCount, K::KeyType eType, bool bRelease)
{
    // Handing a channel its own array back changes just the count; type and stride stay. Without
    // this exit the release below would free the array about to be installed.
    if (pkKeys == m_pkKeys && pkKeys)
    {
        m_uiNumKeys = uiCount;
        return;
    }
    if (bRelease)
        Release(eContent);
    // With bRelease false the old array is merely forgotten, so the caller must already hold its
    // pointer. Clearing before the check below means that rejected input leaves an empty channel.
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
    m_eType = K::INTERP_NONE;
    m_ucKeySize = 0;
    if (!pkKeys || uiCount == 0 || !K::IsRegistered(eContent, eType))
        return;
    m_pkKeys = pkKeys;
    m_uiNumKeys = uiCount;
    m_eType = eType;
    m_ucKeySize = K::KeySize(eContent, eType);
}

void NiKeyChannel::Load(NiStream& kStream, K::KeyContent eContent, bool bTypeStored)
{
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    if (uiCount == 0 || kStream.HasFailed())
        return;
    uint32_t uiType = K::INTERP_STEP;
    if (bTypeStored)
        NiStreamLoadBinary(kStream, uiType);
    if (!K::IsRegistered(eContent, uiType))
    {
        kStream.SetCorrupt("key data of a type its keys do not have.");
        return;
    }
    K::KeyType eType = static_cast<K::KeyType>(uiType);
    void* pkKeys = K::LoadKeys(eContent, eType, kStream, uiCount);
    if (!pkKeys)
        return;
    // Derived values are filled in while the array is still local, so the channel receives
    // finished keys.
    K::FillDerivedValues(eContent, eType, pkKeys, uiCount);
    Set(eContent, pkKeys, uiCount, eType, true);
}

void NiKeyChannel::Save(NiStream& kStream, K::KeyContent eContent) const
{
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiNumKeys));
    if (m_uiNumKeys == 0)
        return;
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_eType));
    K::SaveKeys(eContent, m_eType, kStream, m_pkKeys, m_uiNumKeys);
}

bool NiKeyChannel::IsEqual(const NiKeyChannel& kOther, K::KeyContent eContent) const
{
    // Type and stride must match first, because the loop walks both arrays with this channel's
    // type and stride. Two empty channels of the same type are equal.
    if (m_uiNumKeys != kOther.m_uiNumKeys || m_eType != kOther.m_eType || m_ucKeySize != kOther.m_ucKeySize)
        return false;
    for (unsigned int i = 0; i < m_uiNumKeys; i++)
    {
        if (!K::KeysEqual(eContent, m_eType, K::KeyAt(m_pkKeys, i, m_ucKeySize),
                          K::KeyAt(kOther.m_pkKeys, i, m_ucKeySize)))
        {
            return false;
        }
    }
    return true;
}

void NiKeyChannel::GuaranteeKeysAtRange(K::KeyContent eContent, float fStart, float fEnd)
{
    if (m_uiNumKeys == 0)
        return;
    // The count goes through a local that the call can change and is then written back, so that it
    // matches the array. Type and stride are not touched.
    unsigned int uiCount = m_uiNumKeys;
    K::GuaranteeKeysAtRange(eContent, m_eType, m_pkKeys, uiCount, fStart, fEnd);
    m_uiNumKeys = uiCount;
}

void NiKeyChannel::CopyRangeInto(NiKeyChannel& kDest, K::KeyContent eContent, float fStart, float fEnd) const
{
    if (m_uiNumKeys == 0)
        return;
    void* pkKeys = nullptr;
    unsigned int uiCount = 0;
    K::CopyKeysInRange(eContent, m_eType, m_pkKeys, m_uiNumKeys, fStart, fEnd, pkKeys, uiCount);
    // Releases the array that kDest held and installs the cut one under the same type. A cut that
    // yields no keys leaves kDest empty.
    kDest.Set(eContent, pkKeys, uiCount, m_eType, true);
}

// ---------------------------------------------------------------------------
// Single-channel classes

template <class DERIVED, K::KeyContent CONTENT>
void NiTKeyData<DERIVED, CONTENT>::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(DERIVED::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiNumKeys", m_kChannel.m_uiNumKeys));
}

// The template's GetViewerStrings is defined in this source file, so each key class needs its
// instantiation here to link.
template class NiTKeyData<NiFloatData, K::KEY_FLOAT>;
template class NiTKeyData<NiPosData, K::KEY_POSITION>;
template class NiTKeyData<NiRotData, K::KEY_ROTATION>;
template class NiTKeyData<NiColorData, K::KEY_COLOR>;
template class NiTKeyData<NiBoolData, K::KEY_BOOL>;

void NiFloatData::SetKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    // A type of none becomes a null array, so that Set empties the channel even when pkKeys is the
    // array already held; the same-array exit would otherwise change only the count.
    m_kChannel.Set(K::KEY_FLOAT, eType == K::INTERP_NONE ? nullptr : pkKeys, uiNumKeys, eType, true);
}

void NiFloatData::ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kChannel.Set(K::KEY_FLOAT, eType == K::INTERP_NONE ? nullptr : pkKeys, uiNumKeys, eType, false);
}

void NiPosData::ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kChannel.Set(K::KEY_POSITION, pkKeys, uiNumKeys, eType, false);
}

bool NiBoolData::TypeIsStored(NiStream& kStream)
{
    return kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104);
}

// ---------------------------------------------------------------------------
// Transform data

NiTransformData::NiTransformData()
{}

// NiKeyChannel does not free its keys on destruction, since it does not know their content, so
// each channel is released here with its own.
NiTransformData::~NiTransformData()
{
    m_kRot.Release(K::KEY_ROTATION);
    m_kPos.Release(K::KEY_POSITION);
    m_kScale.Release(K::KEY_FLOAT);
}

void NiTransformData::SetRotKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kRot.Set(K::KEY_ROTATION, pkKeys, uiNumKeys, eType, true);
}

void NiTransformData::SetPosKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kPos.Set(K::KEY_POSITION, pkKeys, uiNumKeys, eType, true);
}

void NiTransformData::SetScaleKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kScale.Set(K::KEY_FLOAT, pkKeys, uiNumKeys, eType, true);
}

void NiTransformData::ReplacePosKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kPos.Set(K::KEY_POSITION, pkKeys, uiNumKeys, eType, false);
}

void NiTransformData::ReplaceScaleKeys(void* pkKeys, unsigned int uiNumKeys, K::KeyType eType)
{
    m_kScale.Set(K::KEY_FLOAT, pkKeys, uiNumKeys, eType, false);
}

void NiTransformData::GuaranteeKeysAtRange(float fStart, float fEnd)
{
    m_kRot.GuaranteeKeysAtRange(K::KEY_ROTATION, fStart, fEnd);
    m_kPos.GuaranteeKeysAtRange(K::KEY_POSITION, fStart, fEnd);
    m_kScale.GuaranteeKeysAtRange(K::KEY_FLOAT, fStart, fEnd);
}

NiTransformDataPtr NiTransformData::GetSequenceData(float fStart, float fEnd)
{
    // The deep copy supplies the object; channels that have keys then get their full arrays
    // replaced by the cut ones. spCopy holds the copy until the returned pointer has its own
    // reference.
    NiObjectPtr spCopy = CreateDeepCopy();
    NiTransformData* pkCopy = static_cast<NiTransformData*>(static_cast<NiObject*>(spCopy));
    if (pkCopy)
    {
        m_kRot.CopyRangeInto(pkCopy->m_kRot, K::KEY_ROTATION, fStart, fEnd);
        m_kPos.CopyRangeInto(pkCopy->m_kPos, K::KEY_POSITION, fStart, fEnd);
        m_kScale.CopyRangeInto(pkCopy->m_kScale, K::KEY_FLOAT, fStart, fEnd);
    }
    return NiTransformDataPtr(pkCopy);
}

NiImplementCreateClone(NiTransformData);

void NiTransformData::CopyMembers(NiTransformData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    // Each array is duplicated, because both objects release their keys on destruction and a
    // shared array would be freed twice.
    pkDest->SetRotKeys(K::CopyKeys(K::KEY_ROTATION, m_kRot.m_eType, m_kRot.m_pkKeys, m_kRot.m_uiNumKeys),
                       m_kRot.m_uiNumKeys, m_kRot.m_eType);
    pkDest->SetPosKeys(K::CopyKeys(K::KEY_POSITION, m_kPos.m_eType, m_kPos.m_pkKeys, m_kPos.m_uiNumKeys),
                       m_kPos.m_uiNumKeys, m_kPos.m_eType);
    pkDest->SetScaleKeys(K::CopyKeys(K::KEY_FLOAT, m_kScale.m_eType, m_kScale.m_pkKeys, m_kScale.m_uiNumKeys),
                         m_kScale.m_uiNumKeys, m_kScale.m_eType);
}

void NiTransformData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    // SaveBinary writes rotation, position and scale in this same order with nothing to tell them
    // apart, so the two methods must change together.
    m_kRot.Load(kStream, K::KEY_ROTATION, true);
    m_kPos.Load(kStream, K::KEY_POSITION, true);
    m_kScale.Load(kStream, K::KEY_FLOAT, true);
}

void NiTransformData::LinkObject(NiStream&)
{}

bool NiTransformData::RegisterStreamables(NiStream& kStream)
{
    return NiObject::RegisterStreamables(kStream);
}

void NiTransformData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    m_kRot.Save(kStream, K::KEY_ROTATION);
    m_kPos.Save(kStream, K::KEY_POSITION);
    m_kScale.Save(kStream, K::KEY_FLOAT);
}

bool NiTransformData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiTransformData* pk = static_cast<NiTransformData*>(pkObject);
    return m_kRot.IsEqual(pk->m_kRot, K::KEY_ROTATION) && m_kPos.IsEqual(pk->m_kPos, K::KEY_POSITION) &&
           m_kScale.IsEqual(pk->m_kScale, K::KEY_FLOAT);
}

void NiTransformData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiTransformData::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_uiNumRotKeys", m_kRot.m_uiNumKeys),
                       NiViewerStringUInt("m_uiNumPosKeys", m_kPos.m_uiNumKeys),
                       NiViewerStringUInt("m_uiNumScaleKeys", m_kScale.m_uiNumKeys));
}
