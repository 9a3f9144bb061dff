/*
 * Passes a trigger's record to its notifier when a culling pass reaches the trigger.
 */
#include "client/streaming/Trigger.h"

#include "client/render/CullProcess.h"
#include "client/streaming/NotifyTarget.h"
#include "client/util/Assert.h"

NiImplementRTTI(CTrigger, NiAVObject);
NiImplementRTTI(CLightTrigger, CTrigger);
NiImplementRTTI(CFogVolumeTrigger, CTrigger);
NiImplementRTTI(CWaterVolumeTrigger, CTrigger);
NiImplementRTTI(CFogBoxTrigger, CTrigger);
NiImplementRTTI(CSoundTrigger, CTrigger);
NiImplementRTTI(CAreaInfoTrigger, CTrigger);

void CTrigger::OnVisible(NiCullingProcess&)
{
    // Not added to the visible set, no recursion, no state: only the notification.
    if (!m_pNotifyTarget || !g_triggerEnabled)
        return;
    // The base class supplies null here, while the record-holding templates supply the address of
    // their own member, so a notifier may keep that address only as long as the trigger lives.
    m_pNotifyTarget->Notify(GetTriggerRecord());
}

CLightTrigger::CLightTrigger(const SLightTriggerInfo& rLight) : TTriggerOf<SLightTriggerInfo>(rLight)
{
    KASSERT(rLight.m_spLight);
}
