/*
 * Drives the local transforms of many scene objects from one controller. Slot n pairs a target
 * object with a blend interpolator, and the two arrays always have to be as long as
 * m_usNumInterps. SetInterpolatorCount creates the slots, AddInterpolatorTarget fills them in
 * order, and sequences find their slot by the target's name. On every update, each slot's blend
 * result is applied to its target. Streams carry just the target links; the blends are built anew
 * on loading.
 */
#include "engine/animation/NiMultiTargetTransformController.h"

#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

NiImplementRTTI(NiMultiTargetTransformController, NiInterpController);
NiImplementCreateObject(NiMultiTargetTransformController);

namespace
{
// The local transform of an object as a transform value with every channel set.
NiQuatTransform MultiTargetPoseOf(const NiAVObject* pkObject)
{
    NiQuaternion kRotate;
    kRotate.FromRotation(pkObject->GetRotate());
    return NiQuatTransform(pkObject->GetTranslate(), kRotate, pkObject->GetScale());
}
} // namespace

NiMultiTargetTransformController::NiMultiTargetTransformController() : m_usNumInterps(0)
{}

NiMultiTargetTransformController::NiMultiTargetTransformController(unsigned short usNumInterps) : m_usNumInterps(0)
{
    // The count starts at zero and is set by this call together with both arrays, so they cannot
    // disagree.
    SetInterpolatorCount(usNumInterps);
}

NiMultiTargetTransformController::~NiMultiTargetTransformController()
{}

void NiMultiTargetTransformController::SetInterpolatorCount(unsigned short usCount)
{
    m_usNumInterps = usCount;
    // Changing the count discards all previous targets and blends, even when the count grows, so
    // targets have to be added again afterwards.
    m_kBlendInterps.clear();
    m_kTargets.assign(usCount, nullptr);
    m_kBlendInterps.reserve(usCount);
    for (unsigned short us = 0; us < usCount; us++)
        m_kBlendInterps.push_back(new NiBlendTransformInterpolator);
}

unsigned short NiMultiTargetTransformController::AddInterpolatorTarget(NiAVObject* pkTarget)
{
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        // Takes the first free slot, so indexes follow the order of calls as long as no slot is
        // emptied. When all slots are taken the result is INVALID_INDEX, and the arrays do not
        // grow.
        if (m_kTargets[us])
            continue;
        m_kTargets[us] = pkTarget;
        // A null target leaves the slot free: the call returns its index, and the next call
        // returns the same one.
        if (pkTarget)
            pkTarget->SetForceTransforms(true);
        return us;
    }
    return INVALID_INDEX;
}

NiAVObject* NiMultiTargetTransformController::GetInterpolatorTarget(unsigned short usIndex) const
{
    return usIndex < m_usNumInterps ? m_kTargets[usIndex] : nullptr;
}

const char* NiMultiTargetTransformController::GetInterpolatorID(unsigned short usIndex)
{
    // The ID of a slot is its target's name, which GetInterpolatorIndex searches for. An empty
    // slot or an index out of range gives null.
    NiAVObject* pkTarget = GetInterpolatorTarget(usIndex);
    return pkTarget ? static_cast<const char*>(pkTarget->GetName()) : nullptr;
}

unsigned short NiMultiTargetTransformController::GetInterpolatorIndex(const char* pcID) const
{
    if (!pcID)
        return INVALID_INDEX;
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        const char* pcName = m_kTargets[us] ? static_cast<const char*>(m_kTargets[us]->GetName()) : nullptr;
        // The comparison is exact and case-sensitive. If two targets share a name, the lower slot
        // is returned and the other cannot be reached by name.
        if (pcName && strcmp(pcName, pcID) == 0)
            return us;
    }
    return INVALID_INDEX;
}

NiInterpolator* NiMultiTargetTransformController::GetInterpolator(unsigned short usIndex) const
{
    return usIndex < m_usNumInterps ? static_cast<NiInterpolator*>(m_kBlendInterps[usIndex]) : nullptr;
}

// Does nothing on purpose of the slot design: each slot keeps the blend made by
// SetInterpolatorCount, and other interpolators take effect as inputs of that blend.
void NiMultiTargetTransformController::SetInterpolator(NiInterpolator*, unsigned short)
{}

void NiMultiTargetTransformController::ResetTimeExtrema()
{
    // Under a manager the key times are left as they are.
    if (GetManagerControlled())
        return;
    float fLo = FLT_MAX;
    float fHi = -FLT_MAX;
    for (const NiBlendTransformInterpolatorPtr& spBlend : m_kBlendInterps)
    {
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        spBlend->GetActiveTimeRange(fBegin, fEnd);
        // Skips blends with an empty range; written as a negation, the test also skips ranges that
        // contain NaN. Ranges (0, 2), (1, 1) and (0.5, 3) give 0 to 3.
        if (!(fBegin < fEnd))
            continue;
        fLo = fBegin < fLo ? fBegin : fLo;
        fHi = fEnd > fHi ? fEnd : fHi;
    }
    // True only when no blend had a usable range, because the starting values are still in place;
    // the base class then decides.
    if (fLo > fHi)
    {
        NiInterpController::ResetTimeExtrema();
        return;
    }
    m_fLoKeyTime = fLo;
    m_fHiKeyTime = fHi;
}

NiInterpolator* NiMultiTargetTransformController::CreatePoseInterpolator(unsigned short usIndex)
{
    NiAVObject* pkTarget = GetInterpolatorTarget(usIndex);
    if (!pkTarget)
        return nullptr;
    // Captures the target's local transform as it is now; later movement of the target reaches the
    // interpolator only through SynchronizePoseInterpolator.
    return new NiTransformInterpolator(MultiTargetPoseOf(pkTarget));
}

void NiMultiTargetTransformController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short usIndex)
{
    NiTransformInterpolator* pkPose = NiDynamicCast(NiTransformInterpolator, pkInterp);
    NiAVObject* pkTarget = GetInterpolatorTarget(usIndex);
    // Does nothing when the interpolator is of another type or the slot has no target.
    if (pkPose && pkTarget)
        pkPose->SetPoseValue(MultiTargetPoseOf(pkTarget));
}

NiBlendInterpolator* NiMultiTargetTransformController::CreateBlendInterpolator(unsigned short usIndex, bool, bool,
                                                                               float, unsigned char) const
{
    // Hands out the slot's existing blend instead of creating one, so inputs added by the caller
    // take effect in Update directly. The remaining arguments are ignored.
    return usIndex < m_usNumInterps ? static_cast<NiBlendInterpolator*>(m_kBlendInterps[usIndex]) : nullptr;
}

void NiMultiTargetTransformController::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    for (const NiBlendTransformInterpolatorPtr& spBlend : m_kBlendInterps)
        spBlend->GuaranteeTimeRange(fStartTime, fEndTime);
}

bool NiMultiTargetTransformController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    // Any interpolator that can deliver a whole transform is accepted, look-at interpolators
    // included.
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

void NiMultiTargetTransformController::Update(float fTime)
{
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        NiAVObject* pkTarget = m_kTargets[us];
        // Targets with selective update switched off keep their present transform, and their blend
        // is not evaluated.
        if (!pkTarget || !pkTarget->GetSelectiveUpdate())
            continue;
        NiBlendTransformInterpolator* pkBlend = m_kBlendInterps[us];
        // A bone driven by one sequence: its keyed interpolator's value, where it is kept.
        if (NiTransformInterpolator* pkInput = pkBlend->GetSingleKeyedInput())
        {
            if (const NiQuatTransform* pkValue = pkBlend->UpdateSingleKeyed(fTime, pkInput))
                NiTransformController::ApplyTransform(pkTarget, *pkValue);
            // Reached even when no value came back: the target is then left alone, and the general
            // path below is not tried.
            continue;
        }
        NiQuatTransform kValue;
        // The general path passes the target along, because some inputs, such as a look-at
        // interpolator, need the object's position and parent. A failed update leaves the target's
        // transform unchanged.
        if (pkBlend->Update(fTime, pkTarget, kValue))
            NiTransformController::ApplyTransform(pkTarget, kValue);
    }
}

bool NiMultiTargetTransformController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

// ---------------------------------------------------------------------------
// Cloning

NiImplementCreateClone(NiMultiTargetTransformController);

void NiMultiTargetTransformController::CopyMembers(NiMultiTargetTransformController* pkDest, NiCloningProcess& kCloning)
{
    NiInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_usNumInterps = m_usNumInterps;
    // Slots of the copy start empty and do not point at the source's objects; ProcessClone fills
    // them in once the clones are known.
    pkDest->m_kTargets.assign(m_usNumInterps, nullptr);
    pkDest->m_kBlendInterps.clear();
    // The blends are cloned within the running cloning process, so they take part in its second
    // pass.
    for (const NiBlendTransformInterpolatorPtr& spBlend : m_kBlendInterps)
        pkDest->m_kBlendInterps.push_back(static_cast<NiBlendTransformInterpolator*>(spBlend->CreateClone(kCloning)));
}

void NiMultiTargetTransformController::ProcessClone(NiCloningProcess& kCloning)
{
    NiInterpController::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    if (!kCloning.m_pkCloneMap->GetAt(this, pkCloneObject) || pkCloneObject == this)
        return;
    NiMultiTargetTransformController* pkDest = static_cast<NiMultiTargetTransformController*>(pkCloneObject);
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        // The blends belong to this controller, so it passes the second pass on to them.
        m_kBlendInterps[us]->ProcessClone(kCloning);
        NiObject* pkClonedTarget = nullptr;
        // A target that was not cloned leaves its slot empty in the copy, so the copy does not
        // drive an object that the original controller drives.
        if (m_kTargets[us] && kCloning.m_pkCloneMap->GetAt(m_kTargets[us], pkClonedTarget) && pkClonedTarget)
            pkDest->m_kTargets[us] = static_cast<NiAVObject*>(pkClonedTarget);
    }
}

// ---------------------------------------------------------------------------
// Streaming

void NiMultiTargetTransformController::LoadBinary(NiStream& kStream)
{
    NiInterpController::LoadBinary(kStream);
    uint16_t usCount = 0;
    NiStreamLoadBinary(kStream, usCount);
    // Every slot holds one link.
    if (!kStream.CheckArraySize(usCount, 4))
        return;
    // Must come before the links are read: it sizes m_kTargets and creates a fresh blend for each
    // slot.
    SetInterpolatorCount(usCount);
    for (uint16_t us = 0; us < usCount && !kStream.HasFailed(); us++)
    {
        NiObject* pkObject = kStream.ReadObjectLink();
        // The static_cast below does not check the type. A null link is accepted and leaves the
        // slot empty.
        if (pkObject && !NiIsKindOf(NiAVObject, pkObject))
        {
            kStream.SetCorrupt("a transform controller drives an object that is not in a scene.");
            return;
        }
        m_kTargets[us] = static_cast<NiAVObject*>(pkObject);
    }
}

NiImplementBaseStreamLinks(NiMultiTargetTransformController, NiInterpController);

void NiMultiTargetTransformController::PostLinkObject(NiStream& kStream)
{
    NiInterpController::PostLinkObject(kStream);
    const auto* pkOwner = NiDynamicCast(NiAVObject, GetTarget());
    for (const NiAVObject* pkTarget : m_kTargets)
    {
        // Looked at after linking, when the stream can tell which scene holds an object. A target
        // outside the owner's scene makes the whole stream corrupt, unlike a look-at target, which
        // is merely reduced to its name.
        if (pkTarget && !kStream.SceneHoldsBeside(pkTarget, pkOwner))
        {
            kStream.SetCorrupt("a transform controller drives an object outside its scene");
            return;
        }
    }
}

void NiMultiTargetTransformController::SaveBinary(NiStream& kStream)
{
    NiInterpController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usNumInterps));
    // Writes empty slots as well, so the number of links equals the count and the slot indexes
    // survive a reload.
    for (NiAVObject* pkTarget : m_kTargets)
        kStream.SaveLinkID(pkTarget);
}

bool NiMultiTargetTransformController::IsEqual(NiObject* pkObject)
{
    if (!NiInterpController::IsEqual(pkObject))
        return false;
    NiMultiTargetTransformController* pkOther = static_cast<NiMultiTargetTransformController*>(pkObject);
    if (m_usNumInterps != pkOther->m_usNumInterps)
        return false;
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        const NiAVObject* pkA = m_kTargets[us];
        const NiAVObject* pkB = pkOther->m_kTargets[us];
        // An empty slot matches only another empty slot.
        if (!pkA || !pkB)
        {
            if (pkA != pkB)
                return false;
            continue;
        }
        // Compares targets by name and not by address, since equal controllers in two scenes drive
        // different objects. The contents of the blends are not compared here.
        if (pkA->GetName() != pkB->GetName())
            return false;
    }
    return true;
}

void NiMultiTargetTransformController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpController::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiMultiTargetTransformController::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUShort("m_usNumInterps", m_usNumInterps));
    for (unsigned short us = 0; us < m_usNumInterps; us++)
    {
        if (!m_kTargets[us])
            continue;
        // The longest label, "Target65535", needs 12 characters with its terminator.
        char acLabel[16];
        snprintf(acLabel, sizeof(acLabel), "Target%u", static_cast<unsigned int>(us));
        pkStrings->Add(NiViewerStringPointer(acLabel, m_kTargets[us]));
    }
}
