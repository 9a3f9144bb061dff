/*
 * Supplies the default behaviour of interpolators and the part shared by those that read key
 * arrays. A concrete class overrides the Update overload and the support query of its value type,
 * and the remaining overloads keep answering false without touching the output. The key-based
 * class works through virtual channel accessors, so time ranges and key lookup need no knowledge
 * of the key type.
 */
#include "engine/animation/NiInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiInterpolator, NiObject);
NiImplementRTTI(NiKeyBasedInterpolator, NiInterpolator);

// INVALID_FLOAT is -FLT_MAX, a time no ordinary update uses, so the first update counts as a
// change of time.
NiInterpolator::NiInterpolator() : m_fLastTime(INVALID_FLOAT)
{}

NiInterpolator::~NiInterpolator()
{}

bool NiInterpolator::Update(float, NiObjectNET*, NiQuatTransform&)
{
    return false;
}
bool NiInterpolator::Update(float, NiObjectNET*, NiColorA&)
{
    return false;
}
bool NiInterpolator::Update(float, NiObjectNET*, NiPoint3&)
{
    return false;
}
bool NiInterpolator::Update(float, NiObjectNET*, NiQuaternion&)
{
    return false;
}
bool NiInterpolator::Update(float, NiObjectNET*, float&)
{
    return false;
}
bool NiInterpolator::Update(float, NiObjectNET*, bool&)
{
    return false;
}

bool NiInterpolator::IsBoolValueSupported() const
{
    return false;
}
bool NiInterpolator::IsFloatValueSupported() const
{
    return false;
}
bool NiInterpolator::IsQuaternionValueSupported() const
{
    return false;
}
bool NiInterpolator::IsPoint3ValueSupported() const
{
    return false;
}
bool NiInterpolator::IsColorValueSupported() const
{
    return false;
}
bool NiInterpolator::IsTransformValueSupported() const
{
    return false;
}

void NiInterpolator::Collapse()
{}

void NiInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    // The empty range 0 to 0 tells callers that this interpolator has no keys of its own to cover.
    fBeginKeyTime = 0.0f;
    fEndKeyTime = 0.0f;
}

void NiInterpolator::GuaranteeTimeRange(float, float)
{}

NiInterpolator* NiInterpolator::GetSequenceInterpolator(float, float)
{
    // The default ignores both times and clones the whole interpolator. Dependencies are set up on
    // the clone, not on this object, and the boolean result is not passed on; the caller just sees
    // null if cloning failed.
    NiInterpolator* pkClone = static_cast<NiInterpolator*>(Clone());
    if (pkClone)
        pkClone->SetUpDependencies();
    return pkClone;
}

bool NiInterpolator::ResolveDependencies(NiAVObjectPalette*)
{
    return true;
}

bool NiInterpolator::SetUpDependencies()
{
    return true;
}

bool NiInterpolator::AlwaysUpdate() const
{
    return false;
}

void NiInterpolator::CopyMembers(NiInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
}

void NiInterpolator::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
}

void NiInterpolator::LinkObject(NiStream&)
{}

bool NiInterpolator::RegisterStreamables(NiStream& kStream)
{
    return NiObject::RegisterStreamables(kStream);
}

void NiInterpolator::SaveBinary(NiStream&)
{}

bool NiInterpolator::IsEqual(NiObject* pkObject)
{
    return NiObject::IsEqual(pkObject);
}

void NiInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiInterpolator::ms_RTTI.GetName()));
}

// ---------------------------------------------------------------------------

NiKeyBasedInterpolator::NiKeyBasedInterpolator()
{}

NiKeyBasedInterpolator::~NiKeyBasedInterpolator()
{}

void NiKeyBasedInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    // The limits start reversed, so the first channel with keys replaces both. Channels of 0.5 to
    // 2.0 and 1.0 to 3.0 give 0.5 to 3.0.
    fBeginKeyTime = FLT_MAX;
    fEndKeyTime = -FLT_MAX;
    for (unsigned short us = 0; us < GetKeyChannelCount(); us++)
    {
        void* pkKeys = GetKeyArray(us);
        unsigned int uiCount = GetKeyCount(us);
        if (!pkKeys || uiCount == 0)
            continue;
        // Keys are reached by byte stride since their size varies by type. Taking the first and
        // last key as the extremes relies on each array being sorted by time.
        uint8_t ucStride = GetKeyStride(us);
        float fFirst = NiAnimationKey::KeyTime(pkKeys, 0, ucStride);
        float fLast = NiAnimationKey::KeyTime(pkKeys, uiCount - 1, ucStride);
        if (fFirst < fBeginKeyTime)
            fBeginKeyTime = fFirst;
        if (fLast > fEndKeyTime)
            fEndKeyTime = fLast;
    }
    // Both limits untouched means that no channel had keys, and the range becomes 0 to 0 instead
    // of staying reversed.
    if (fBeginKeyTime == FLT_MAX && fEndKeyTime == -FLT_MAX)
    {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
    }
}

void* NiKeyBasedInterpolator::GetKeyAt(unsigned int uiIndex, unsigned short usChannel) const
{
    void* pkKeys = GetKeyArray(usChannel);
    // An index equal to the count is already out of range, so null comes back for it as well as
    // for a channel without keys.
    if (!pkKeys || uiIndex >= GetKeyCount(usChannel))
        return nullptr;
    return NiAnimationKey::KeyAt(pkKeys, uiIndex, GetKeyStride(usChannel));
}

void NiKeyBasedInterpolator::FillDerivedValues(unsigned short usChannel)
{
    // The derived values are computed in place in the channel's own array, so this has to be
    // called again after keys are edited.
    NiAnimationKey::FillDerivedValues(GetKeyContent(usChannel), GetKeyType(usChannel), GetKeyArray(usChannel),
                                      GetKeyCount(usChannel));
}

void NiKeyBasedInterpolator::CopyMembers(NiKeyBasedInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiInterpolator::CopyMembers(pkDest, kCloning);
}

void NiKeyBasedInterpolator::LoadBinary(NiStream& kStream)
{
    NiInterpolator::LoadBinary(kStream);
}

NiImplementBaseStreamLinks(NiKeyBasedInterpolator, NiInterpolator);

void NiKeyBasedInterpolator::SaveBinary(NiStream& kStream)
{
    NiInterpolator::SaveBinary(kStream);
}

bool NiKeyBasedInterpolator::IsEqual(NiObject* pkObject)
{
    // Just the class names are compared; the keys are not looked at here, so a derived class has
    // to compare its own data after this returns true.
    return pkObject && strcmp(pkObject->GetRTTI()->GetName(), GetRTTI()->GetName()) == 0;
}

void NiKeyBasedInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiKeyBasedInterpolator::ms_RTTI.GetName()));
}
