/*
 * Evaluates a local transform from keyed translation, rotation and scale, with a stored pose that
 * supplies the components that have no keys. Update runs the header's UpdateValue, which writes
 * the keyed channels over the pose member, so that member is both the fallback and the last
 * result. The cached key indices belong to the current key arrays, and the methods here that swap
 * or edit those arrays set them back to zero. Collapse turns constant channels into pose
 * components, while the sequence and cloning code decides whether key data is shared or cut to a
 * time range.
 */
#include "engine/animation/NiTransformInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

using K = NiAnimationKey;

NiImplementRTTI(NiTransformInterpolator, NiKeyBasedInterpolator);
NiImplementCreateObject(NiTransformInterpolator);

namespace
{
// Only the first and last keys are looked at, which relies on keys being in ascending time order.
// A range of 0 to 2 widened by keys running from 1 to 3 becomes 0 to 3.
void Widen(const NiKeyChannel& kChannel, float& fBegin, float& fEnd)
{
    if (kChannel.m_uiNumKeys == 0 || !kChannel.m_pkKeys)
        return;
    float fFirst = K::KeyTime(kChannel.m_pkKeys, 0, kChannel.m_ucKeySize);
    float fLast = K::KeyTime(kChannel.m_pkKeys, kChannel.m_uiNumKeys - 1, kChannel.m_ucKeySize);
    fBegin = fFirst < fBegin ? fFirst : fBegin;
    fEnd = fLast > fEnd ? fLast : fEnd;
}

// A channel whose keys cannot change the value: one key, or equal linear or step keys.
template <class V>
bool Collapses(const NiKeyChannel& kChannel, V (*pfnValue)(const void*), V& kValue)
{
    if (kChannel.m_uiNumKeys == 0)
        return false;
    kValue = pfnValue(kChannel.m_pkKeys);
    // A single key is constant whatever its type, so this test comes before the type test.
    if (kChannel.m_uiNumKeys == 1)
        return true;
    // For other key types equal values are not taken as proof, since the curve between two keys
    // may depend on more than their values.
    if (kChannel.m_eType != K::INTERP_LINEAR && kChannel.m_eType != K::INTERP_STEP)
        return false;
    for (unsigned int i = 1; i < kChannel.m_uiNumKeys; i++)
        if (!(pfnValue(K::KeyAt(kChannel.m_pkKeys, i, kChannel.m_ucKeySize)) == kValue))
            return false;
    return true;
}

NiPoint3 PosValue(const void* pk)
{
    return static_cast<const K::KeyPos*>(pk)->m_kValue;
}
NiQuaternion RotValue(const void* pk)
{
    return static_cast<const K::KeyRot*>(pk)->m_kQuat;
}
float ScaleValue(const void* pk)
{
    return static_cast<const K::KeyFloat*>(pk)->m_fValue;
}
} // namespace

NiTransformInterpolator::NiTransformInterpolator() : m_uiLastTransIdx(0), m_uiLastRotIdx(0), m_uiLastScaleIdx(0)
{}

NiTransformInterpolator::NiTransformInterpolator(NiTransformData* pkData)
    : m_spData(pkData), m_uiLastTransIdx(0), m_uiLastRotIdx(0), m_uiLastScaleIdx(0)
{}

// With no key data there is nothing to evaluate, so an update at any time gives this pose.
NiTransformInterpolator::NiTransformInterpolator(const NiQuatTransform& kPose)
    : m_kTransformValue(kPose), m_uiLastTransIdx(0), m_uiLastRotIdx(0), m_uiLastScaleIdx(0)
{}

NiTransformInterpolator::~NiTransformInterpolator()
{}

void NiTransformInterpolator::SetData(NiTransformData* pkData)
{
    m_spData = pkData;
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
}

// The output is written even when the result is false, so a caller must check the result or the
// validity of the components before using it.
bool NiTransformInterpolator::Update(float fTime, NiObjectNET*, NiQuatTransform& kValue)
{
    const bool bResult = UpdateValue(fTime);
    kValue = m_kTransformValue;
    return bResult;
}

// The new pose is built in kWork: a constant channel gives its key value, otherwise a valid
// component of the old pose is carried over. Two linear position keys that both hold (0, 0, 5)
// become the translation (0, 0, 5) and the position keys go, while a rotation channel that really
// moves keeps its keys and the data object stays.
void NiTransformInterpolator::Collapse()
{
    if (!m_spData)
        return;
    NiQuatTransform kWork;
    NiPoint3 kPos;
    if (Collapses(m_spData->GetPosChannel(), PosValue, kPos))
    {
        // The value is already copied into kPos, so the keys can be dropped before it is used.
        m_spData->SetPosKeys(nullptr, 0, K::INTERP_NONE);
        kWork.SetTranslate(kPos);
    }
    else if (m_kTransformValue.IsTranslateValid())
    {
        kWork.SetTranslate(m_kTransformValue.GetTranslate());
    }

    NiQuaternion kRot;
    const NiKeyChannel& kRotChannel = m_spData->GetRotChannel();
    // Euler rotation is one key record holding three separate axis curves. Its count of one would
    // pass for a constant, and the record has to be kept out of RotValue, which reads a quaternion
    // key.
    if (kRotChannel.m_eType != K::INTERP_EULER && Collapses(kRotChannel, RotValue, kRot))
    {
        m_spData->SetRotKeys(nullptr, 0, K::INTERP_NONE);
        kWork.SetRotate(kRot);
    }
    else if (m_kTransformValue.IsRotateValid())
    {
        kWork.SetRotate(m_kTransformValue.GetRotate());
    }

    float fScale = 0.0f;
    if (Collapses(m_spData->GetScaleChannel(), ScaleValue, fScale))
    {
        m_spData->SetScaleKeys(nullptr, 0, K::INTERP_NONE);
        kWork.SetScale(fScale);
    }
    else if (m_kTransformValue.IsScaleValid())
    {
        kWork.SetScale(m_kTransformValue.GetScale());
    }

    // The data object is released only when all three channels are empty. From then on UpdateValue
    // skips evaluation and returns the pose.
    if (m_spData->GetNumPosKeys() == 0 && m_spData->GetNumRotKeys() == 0 && m_spData->GetNumScaleKeys() == 0)
        m_spData = nullptr;
    m_kTransformValue = kWork;
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
}

void NiTransformInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    // Reversed extremes let the first key found set both ends, and they also mark the case where
    // no key was found.
    float fBegin = FLT_MAX, fEnd = -FLT_MAX;
    if (m_spData)
    {
        Widen(m_spData->GetPosChannel(), fBegin, fEnd);
        Widen(m_spData->GetScaleChannel(), fBegin, fEnd);
        const NiKeyChannel& kRot = m_spData->GetRotChannel();
        // The times of an Euler channel are in its axis curves, not in the outer record, so the
        // range is taken from the axes that have keys.
        if (kRot.m_eType == K::INTERP_EULER && kRot.m_uiNumKeys && kRot.m_pkKeys)
        {
            const K::KeyRotEuler& kEuler = *static_cast<const K::KeyRotEuler*>(kRot.m_pkKeys);
            for (unsigned int i = 0; i < 3; i++)
            {
                if (kEuler.m_auiNumKeys[i] == 0 || !kEuler.m_apkKeys[i])
                    continue;
                float fFirst = K::KeyTime(kEuler.m_apkKeys[i], 0, kEuler.m_aucKeySize[i]);
                float fLast = K::KeyTime(kEuler.m_apkKeys[i], kEuler.m_auiNumKeys[i] - 1, kEuler.m_aucKeySize[i]);
                fBegin = fFirst < fBegin ? fFirst : fBegin;
                fEnd = fLast > fEnd ? fLast : fEnd;
            }
        }
        else
        {
            Widen(kRot, fBegin, fEnd);
        }
    }
    // Nothing widened the range, so an interpolator without keys reports 0 to 0 instead of the
    // extremes.
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX)
    {
        fBegin = 0.0f;
        fEnd = 0.0f;
    }
    fBeginKeyTime = fBegin;
    fEndKeyTime = fEnd;
}

void NiTransformInterpolator::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    if (!m_spData)
        return;
    m_spData->GuaranteeKeysAtRange(fStartTime, fEndTime);
    // The cached indices were found in the key arrays as they stood before the call, so the search
    // starts again.
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
}

NiInterpolator* NiTransformInterpolator::GetSequenceInterpolator(float fStartTime, float fEndTime)
{
    NiTransformInterpolator* pkClone =
        static_cast<NiTransformInterpolator*>(NiInterpolator::GetSequenceInterpolator(fStartTime, fEndTime));
    // SetData gives the clone its own data for the requested range and resets its indices. The
    // source keeps its data object.
    if (pkClone && m_spData)
        pkClone->SetData(m_spData->GetSequenceData(fStartTime, fEndTime));
    return pkClone;
}

// Null stands for both no data and an unknown channel number, and the query methods below turn it
// into zero, INTERP_NONE or null. The pointer leads into the data object, so it must not outlive
// that object or a change of data.
const NiKeyChannel* NiTransformInterpolator::GetChannel(unsigned short usChannel) const
{
    if (!m_spData)
        return nullptr;
    switch (usChannel)
    {
    case POSITION: return &m_spData->GetPosChannel();
    case ROTATION: return &m_spData->GetRotChannel();
    case SCALE: return &m_spData->GetScaleChannel();
    default: return nullptr;
    }
}

unsigned int NiTransformInterpolator::GetKeyCount(unsigned short usChannel) const
{
    const NiKeyChannel* pk = GetChannel(usChannel);
    return pk ? pk->m_uiNumKeys : 0;
}

K::KeyType NiTransformInterpolator::GetKeyType(unsigned short usChannel) const
{
    const NiKeyChannel* pk = GetChannel(usChannel);
    return pk ? pk->m_eType : K::INTERP_NONE;
}

// The answer depends on the channel number alone, so it is the same with no data or no keys.
K::KeyContent NiTransformInterpolator::GetKeyContent(unsigned short usChannel) const
{
    switch (usChannel)
    {
    case POSITION: return K::KEY_POSITION;
    case ROTATION: return K::KEY_ROTATION;
    case SCALE: return K::KEY_FLOAT;
    default: return K::KEY_CONTENT_COUNT;
    }
}

void* NiTransformInterpolator::GetKeyArray(unsigned short usChannel) const
{
    const NiKeyChannel* pk = GetChannel(usChannel);
    return pk ? pk->m_pkKeys : nullptr;
}

uint8_t NiTransformInterpolator::GetKeyStride(unsigned short usChannel) const
{
    const NiKeyChannel* pk = GetChannel(usChannel);
    return pk ? pk->m_ucKeySize : 0;
}

// A channel counts as posed when it has no keys but the pose holds a valid component for it. Keys
// take precedence because evaluation overwrites that component.
bool NiTransformInterpolator::GetChannelPosed(unsigned short usChannel) const
{
    if (GetKeyCount(usChannel) > 0)
        return false;
    switch (usChannel)
    {
    case POSITION: return m_kTransformValue.IsTranslateValid();
    case ROTATION: return m_kTransformValue.IsRotateValid();
    case SCALE: return m_kTransformValue.IsScaleValid();
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiTransformInterpolator);

void NiTransformInterpolator::CopyMembers(NiTransformInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiKeyBasedInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->m_kTransformValue = m_kTransformValue;
    // The clone points to the same key data, so a change made inside that data shows in both
    // interpolators.
    pkDest->m_spData = m_spData;
    pkDest->m_uiLastTransIdx = m_uiLastTransIdx;
    pkDest->m_uiLastRotIdx = m_uiLastRotIdx;
    pkDest->m_uiLastScaleIdx = m_uiLastScaleIdx;
}

// The read order of base, pose and data link must match SaveBinary.
void NiTransformInterpolator::LoadBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::LoadBinary(kStream);
    m_kTransformValue.LoadBinary(kStream);
    NiObject* pkData = kStream.ReadObjectLink();
    // The kind is checked before the static cast below. A wrong link marks the stream corrupt and
    // leaves the interpolator without data.
    if (pkData && !NiIsKindOf(NiTransformData, pkData))
    {
        kStream.SetCorrupt("a transform interpolator links to data that is not transform keys.");
        pkData = nullptr;
    }
    m_spData = static_cast<NiTransformData*>(pkData);
}

void NiTransformInterpolator::LinkObject(NiStream& kStream)
{
    NiKeyBasedInterpolator::LinkObject(kStream);
}

bool NiTransformInterpolator::RegisterStreamables(NiStream& kStream)
{
    if (!NiKeyBasedInterpolator::RegisterStreamables(kStream))
        return false;
    // The data is registered only after the base has accepted this interpolator, and its own
    // result does not change the one returned.
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    return true;
}

void NiTransformInterpolator::SaveBinary(NiStream& kStream)
{
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kTransformValue.SaveBinary(kStream);
    kStream.SaveLinkID(m_spData);
}

bool NiTransformInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiKeyBasedInterpolator::IsEqual(pkObject))
        return false;
    // This cast relies on the base comparison having turned down objects of another type.
    NiTransformInterpolator* pkOther = static_cast<NiTransformInterpolator*>(pkObject);
    if (m_kTransformValue != pkOther->m_kTransformValue)
        return false;
    return NiLinksEqual(m_spData, pkOther->m_spData);
}

void NiTransformInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiKeyBasedInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiTransformInterpolator::ms_RTTI.GetName()));
    m_kTransformValue.GetViewerStrings(pkStrings);
    if (m_spData)
        m_spData->GetViewerStrings(pkStrings);
}
