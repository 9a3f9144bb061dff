/*
 * Connects time controllers to the interpolators that supply their values, with one layer for
 * controllers of any number of slots, one for a single slot, and typed layers for bool, float and
 * point values. Loading, cloning, saving and comparing pass through the base class first, then
 * handle the interpolator. On an update a derived controller calls UpdateTime and evaluates the
 * interpolator only when that returns true. The manager-controlled flag is the state shared by all
 * layers: while it is set, the controller leaves its key time range alone and does no time scaling
 * of its own. The typed layers build pose interpolators from the target's current value.
 */
#include "engine/animation/NiInterpController.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiInterpController, NiTimeController);
NiImplementRTTI(NiSingleInterpController, NiInterpController);
NiImplementRTTI(NiBoolInterpController, NiSingleInterpController);
NiImplementRTTI(NiFloatInterpController, NiSingleInterpController);
NiImplementRTTI(NiPoint3InterpController, NiSingleInterpController);

// ---------------------------------------------------------------------------
// Any number of interpolators

NiInterpController::NiInterpController()
{
    SetManagerControlled(false);
}

NiInterpController::~NiInterpController()
{}

void NiInterpController::ResetTimeExtrema()
{
    // Under a manager the stored range is left as it is. Otherwise it collapses to 0 to 0, which
    // is also the result for a controller without an interpolator.
    if (GetManagerControlled())
        return;
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

const char* NiInterpController::GetCtlrID()
{
    return nullptr;
}

void NiInterpController::CopyMembers(NiInterpController* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
}

void NiInterpController::LoadBinary(NiStream& kStream)
{
    NiTimeController::LoadBinary(kStream);
    uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= NI_STREAM_VERSION(10, 1, 0, 104) && uiVersion <= NI_STREAM_VERSION(10, 1, 0, 108))
    {
        uint8_t ucManager = 0;
        NiStreamLoadBinary(kStream, ucManager);
        SetManagerControlled(ucManager != 0);
    }
}

NiImplementBaseStreamLinks(NiInterpController, NiTimeController);

void NiInterpController::PostLinkObject(NiStream& kStream)
{
    NiTimeController::PostLinkObject(kStream);
    // The cast gives null when the target is not an NiAVObject, and that null is handed on as the
    // owner. The loop uses the virtual slot methods, so it covers controllers with several
    // interpolators as well as the single-slot class, where it runs once.
    const NiAVObject* pkOwner = NiDynamicCast(NiAVObject, m_pkTarget);
    for (unsigned short us = 0; us < GetInterpolatorCount(); us++)
        NiLookAtInterpolator::DropLookAtsIn(GetInterpolator(us), kStream, pkOwner);
}

void NiInterpController::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
}

bool NiInterpController::IsEqual(NiObject* pkObject)
{
    return NiTimeController::IsEqual(pkObject);
}

void NiInterpController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTimeController::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiInterpController::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("IsManagerControlled", GetManagerControlled()));
}

// ---------------------------------------------------------------------------
// One interpolator

NiSingleInterpController::NiSingleInterpController()
{}

NiSingleInterpController::~NiSingleInterpController()
{}

NiInterpolator* NiSingleInterpController::GetInterpolator(unsigned short) const
{
    // The index is ignored here and in SetInterpolator, because this class has one slot: index 5
    // reaches the same interpolator as index 0.
    return m_spInterpolator;
}

void NiSingleInterpController::SetInterpolator(NiInterpolator* pkInterpolator, unsigned short)
{
    m_spInterpolator = pkInterpolator;
}

void NiSingleInterpController::ResetTimeExtrema()
{
    if (GetManagerControlled())
        return;
    // The base call puts 0 to 0 in place first, so a controller without an interpolator ends with
    // a defined range. With one, the interpolator overwrites both ends, for example with 0.5 and
    // 3.0 from its keys.
    NiInterpController::ResetTimeExtrema();
    if (m_spInterpolator)
        m_spInterpolator->GetActiveTimeRange(m_fLoKeyTime, m_fHiKeyTime);
}

void NiSingleInterpController::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    if (m_spInterpolator)
        m_spInterpolator->GuaranteeTimeRange(fStartTime, fEndTime);
}

bool NiSingleInterpController::UpdateTime(float fTime, float& fScaledTime)
{
    // A managed controller does no skip test and no scaling. Its last scaled time becomes
    // INVALID_FLOAT, which is also the time handed to the caller, so the interpolator is still
    // evaluated but gets no usable time from here. For an unmanaged controller ShouldSkipUpdate
    // comes first in the condition and so runs on every such update, even when AlwaysUpdate then
    // overrides its answer.
    if (GetManagerControlled())
    {
        m_fLastScaledTime = NiInterpolator::INVALID_FLOAT;
    }
    else if (ShouldSkipUpdate(fTime) && !(m_spInterpolator && m_spInterpolator->AlwaysUpdate()))
    {
        return false;
    }
    // This test comes after the time handling, so the managed branch has reset the last scaled
    // time even when the slot is empty. When false is returned fScaledTime is not written, so
    // callers must not read it.
    if (!m_spInterpolator)
        return false;
    fScaledTime = m_fLastScaledTime;
    return true;
}

void NiSingleInterpController::CopyMembers(NiSingleInterpController* pkDest, NiCloningProcess& kCloning)
{
    NiInterpController::CopyMembers(pkDest, kCloning);
    // The clone is obtained through the cloning process rather than made directly, so that an
    // interpolator used from several places can map to one clone. With an empty slot the
    // destination's pointer is not touched.
    if (m_spInterpolator)
        pkDest->m_spInterpolator = static_cast<NiInterpolator*>(kCloning.FindOrCreateClone(m_spInterpolator));
}

void NiSingleInterpController::ProcessClone(NiCloningProcess& kCloning)
{
    NiInterpController::ProcessClone(kCloning);
    bool bProcessed = false;
    // The map lookup tells whether the interpolator has already been visited in this cloning pass;
    // just its presence counts, and the value in bProcessed is not used. Without the test a shared
    // interpolator would be processed once for each controller that holds it.
    if (m_spInterpolator && !kCloning.m_pkProcessMap->GetAt(m_spInterpolator, bProcessed))
        m_spInterpolator->ProcessClone(kCloning);
}

void NiSingleInterpController::LoadBinary(NiStream& kStream)
{
    NiInterpController::LoadBinary(kStream);
    // Older files have no interpolator link at this place, so nothing is read and the slot stays
    // as it was. Derived controllers can fill it later from old key data with LinkOldKeyData.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104))
    {
        NiObject* pkObject = kStream.ReadObjectLink();
        // The link comes from the file and may name any kind of object, while the static_cast
        // below checks nothing. A wrong type marks the stream corrupt and leaves the slot empty,
        // so no other method can call through a pointer of the wrong class.
        if (pkObject && !NiIsKindOf(NiInterpolator, pkObject))
        {
            kStream.SetCorrupt("a controller links to an object that is not an interpolator.");
            pkObject = nullptr;
        }
        m_spInterpolator = static_cast<NiInterpolator*>(pkObject);
    }
}

void NiSingleInterpController::LinkObject(NiStream& kStream)
{
    // The interpolator needs no work here, because LoadBinary already took it as an object rather
    // than as a link id to resolve later.
    NiInterpController::LinkObject(kStream);
}

bool NiSingleInterpController::RegisterStreamables(NiStream& kStream)
{
    // False from the base stops the walk before the interpolator, so its objects are not
    // registered through this controller again.
    if (!NiInterpController::RegisterStreamables(kStream))
        return false;
    if (m_spInterpolator)
        m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

void NiSingleInterpController::SaveBinary(NiStream& kStream)
{
    NiInterpController::SaveBinary(kStream);
    // The link is written without a version test and also when the slot is empty, which keeps the
    // layout fixed: LoadBinary expects one link for each controller.
    kStream.SaveLinkID(m_spInterpolator);
}

bool NiSingleInterpController::IsEqual(NiObject* pkObject)
{
    if (!NiInterpController::IsEqual(pkObject))
        return false;
    NiSingleInterpController* pkOther = static_cast<NiSingleInterpController*>(pkObject);
    return NiLinksEqual(m_spInterpolator, pkOther->m_spInterpolator);
}

void NiSingleInterpController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpController::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSingleInterpController::ms_RTTI.GetName()));
    if (m_spInterpolator)
        m_spInterpolator->GetViewerStrings(pkStrings);
}

// ---------------------------------------------------------------------------
// Typed bases

#define NI_TYPED_INTERP_CONTROLLER_STREAM(classname) NiImplementBaseStreamMembers(classname, NiSingleInterpController)

NI_TYPED_INTERP_CONTROLLER_STREAM(NiBoolInterpController)
NI_TYPED_INTERP_CONTROLLER_STREAM(NiFloatInterpController)
NI_TYPED_INTERP_CONTROLLER_STREAM(NiPoint3InterpController)
#undef NI_TYPED_INTERP_CONTROLLER_STREAM

NiInterpolator* NiBoolInterpController::CreatePoseInterpolator(unsigned short)
{
    // GetTargetBoolValue returns nothing to signal failure, so the initial false is the pose when
    // an override leaves the value unwritten. The caller receives a newly allocated interpolator.
    bool bValue = false;
    GetTargetBoolValue(bValue);
    return new NiBoolInterpolator(bValue);
}

void NiBoolInterpController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    // Just pose-capable NiBoolInterpolator objects are updated. A blend or other interpolator in
    // the slot fails the cast and is left unchanged, with no report to the caller.
    NiBoolInterpolator* pkPose = NiDynamicCast(NiBoolInterpolator, pkInterp);
    if (!pkPose)
        return;
    bool bValue = false;
    GetTargetBoolValue(bValue);
    pkPose->SetPoseValue(bValue);
}

NiBlendInterpolator* NiBoolInterpController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                     float fWeightThreshold,
                                                                     unsigned char ucArraySize) const
{
    return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiBoolInterpController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    // The test asks for the supported value and not for a class, so keyed, blended and other
    // interpolators all pass if they report bool support. An empty pointer is refused.
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

NiInterpolator* NiFloatInterpController::CreatePoseInterpolator(unsigned short)
{
    float fValue = 0.0f;
    GetTargetFloatValue(fValue);
    return new NiFloatInterpolator(fValue);
}

void NiFloatInterpController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    // The class is checked before the target is asked, so GetTargetFloatValue is not called for an
    // interpolator that cannot take the pose.
    NiFloatInterpolator* pkPose = NiDynamicCast(NiFloatInterpolator, pkInterp);
    if (!pkPose)
        return;
    float fValue = 0.0f;
    GetTargetFloatValue(fValue);
    pkPose->SetPoseValue(fValue);
}

NiBlendInterpolator* NiFloatInterpController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                      float fWeightThreshold,
                                                                      unsigned char ucArraySize) const
{
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatInterpController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

NiInterpolator* NiPoint3InterpController::CreatePoseInterpolator(unsigned short)
{
    // The origin is the pose if the target writes no value, in the same way as false and 0.0f in
    // the other two typed classes.
    NiPoint3 kValue(0, 0, 0);
    GetTargetPoint3Value(kValue);
    return new NiPoint3Interpolator(kValue);
}

void NiPoint3InterpController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiPoint3Interpolator* pkPose = NiDynamicCast(NiPoint3Interpolator, pkInterp);
    if (!pkPose)
        return;
    NiPoint3 kValue(0, 0, 0);
    GetTargetPoint3Value(kValue);
    pkPose->SetPoseValue(kValue);
}

NiBlendInterpolator* NiPoint3InterpController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                       float fWeightThreshold,
                                                                       unsigned char ucArraySize) const
{
    // The accumulation argument has no name in the signature and no effect here; the manager flag,
    // weight threshold and array size go straight to the new blend interpolator.
    return new NiBlendPoint3Interpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPoint3InterpController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}
