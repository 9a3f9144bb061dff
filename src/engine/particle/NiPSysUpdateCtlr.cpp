/*
 * Drives a whole particle system from its controller chain: one controller passes the scaled time
 * to UpdateSystem, the other asks for a reset when that time runs backwards. Both call
 * ShouldSkipUpdate before they read m_fLastScaledTime.
 */
#include "engine/particle/NiPSysUpdateCtlr.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"

#include <cfloat>

NiImplementRTTI(NiPSysUpdateCtlr, NiTimeController);
NiImplementCreateObject(NiPSysUpdateCtlr);
NiImplementRTTI(NiPSysResetOnLoopCtlr, NiTimeController);
NiImplementCreateObject(NiPSysResetOnLoopCtlr);

NiPSysUpdateCtlr::NiPSysUpdateCtlr()
{
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

NiPSysUpdateCtlr::~NiPSysUpdateCtlr() = default;

void NiPSysUpdateCtlr::Update(float fTime)
{
    // An open, clamped key range passes the application time through.
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
    SetCycleType(CLAMP);
    const bool bSkip = ShouldSkipUpdate(fTime);
    // Restored before the early return, so the open range does not outlast this call even when the
    // update is skipped.
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (!m_pkTarget || bSkip)
        return;
    if (NiParticleSystem* pkSystem = NiDynamicCast(NiParticleSystem, m_pkTarget))
        pkSystem->UpdateSystem(m_fLastScaledTime);
}

void NiPSysUpdateCtlr::SetTarget(NiObjectNET* pkTarget)
{
    NiTimeController::SetTarget(pkTarget);
    if (!pkTarget || !m_spNext)
        return;
    // Move to the end of the chain: the particle update runs after every other controller.
    NiTimeControllerPtr spThis = this;
    NiTimeController* pkLast = m_spNext;
    while (pkLast->GetNext())
        pkLast = pkLast->GetNext();
    // With this controller U at the head, the chain U, A, B becomes A, B, U: B links to U, the
    // head moves to A, and clearing m_spNext breaks the ring that exists in between.
    NiTimeControllerPtr spOldNext = m_spNext;
    pkLast->SetNext(this);
    // The target lets go of this controller here; spThis keeps it alive until the function ends.
    if (pkTarget->GetControllers() == this)
        pkTarget->SetControllers(spOldNext);
    m_spNext = nullptr;
}

bool NiPSysUpdateCtlr::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiParticleSystem, pkTarget);
}

NiImplementBaseMembers(NiPSysUpdateCtlr, NiTimeController);

// ---------------------------------------------------------------------------

NiPSysResetOnLoopCtlr::NiPSysResetOnLoopCtlr() : m_fLastScaledTimeSeen(-FLT_MAX)
{}

NiPSysResetOnLoopCtlr::~NiPSysResetOnLoopCtlr() = default;

void NiPSysResetOnLoopCtlr::Update(float fTime)
{
    SetCycleType(LOOP);
    if (!m_pkTarget || ShouldSkipUpdate(fTime))
        return;
    // The first update only records the time, so it can never count as a wrap.
    if (m_fLastScaledTimeSeen == -FLT_MAX)
        m_fLastScaledTimeSeen = m_fLastScaledTime;
    // A step from 1.9 to 0.1 is a wrap; an equal time is not. This only sets a flag, and
    // DoUpdateSystem does the emptying before it runs the modifiers.
    if (m_fLastScaledTime < m_fLastScaledTimeSeen)
        if (NiParticleSystem* pkSystem = NiDynamicCast(NiParticleSystem, m_pkTarget))
            pkSystem->SetResetSystem(true);
    m_fLastScaledTimeSeen = m_fLastScaledTime;
}

bool NiPSysResetOnLoopCtlr::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiParticleSystem, pkTarget);
}

NiImplementBaseMembers(NiPSysResetOnLoopCtlr, NiTimeController);
