/*
 * Update writes the animation time into a float extra data which SetTarget finds on the target by
 * name, or creates there. Until a target with that extra data is set, Update does nothing.
 */
#include "engine/shaders/effects/NiTimeSyncController.h"

#include "engine/main/NiGeometry.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiTimeSyncController, NiShaderTimeController);

NiTimeSyncController::NiTimeSyncController()
{
    SetComputeScaledTime(false);
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

NiTimeSyncController::~NiTimeSyncController()
{
    m_spExtraData = nullptr;
}

NiImplementCreateClone(NiTimeSyncController);

void NiTimeSyncController::CopyMembers(NiTimeSyncController* pkDest, NiCloningProcess& kCloning)
{
    // The extra data pointer is not copied here, as it belongs to the source's target; SetTarget
    // looks up the clone's own.
    NiTimeController::CopyMembers(pkDest, kCloning);
}

bool NiTimeSyncController::RegisterStreamables(NiStream& kStream)
{
    // Registers nothing for itself but passes the call on, or the controllers after it in the
    // chain would be left out.
    if (m_spNext)
        m_spNext->RegisterStreamables(kStream);
    return true;
}

bool NiTimeSyncController::IsEqual(NiObject* pkObject)
{
    return NiTimeController::IsEqual(pkObject);
}

void NiTimeSyncController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    pkStrings->Add(NiViewerStringHeader(NiTimeSyncController::ms_RTTI.GetName()));
}

void NiTimeSyncController::Update(float fTime)
{
    if (!m_pkTarget || !m_spExtraData || ShouldSkipUpdate(fTime))
        return;
    m_spExtraData->SetValue(fTime);
    // Without scaled time nothing else records the time for the next skip test.
    m_fLastTime = fTime;
}

void NiTimeSyncController::SetTarget(NiObjectNET* pkTarget)
{
    NiTimeController::SetTarget(pkTarget);
    if (!pkTarget)
        return;
    NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, pkTarget->GetExtraData(GetUpdateTimeName()));
    if (pkFloat)
    {
        m_spExtraData = pkFloat;
        return;
    }
    m_spExtraData = new NiFloatExtraData(0.0f);
    // Named before it is attached, since the name is what the next controller's search goes by.
    m_spExtraData->SetName(GetUpdateTimeName());
    pkTarget->AddExtraData(m_spExtraData);
}

bool NiTimeSyncController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiGeometry, pkTarget);
}

// Walks the controller chain until one matches; a null object gives false.
bool NiTimeSyncController::HasController(NiObjectNET* pkObject)
{
    for (NiTimeController* pk = pkObject ? pkObject->GetControllers() : nullptr; pk; pk = pk->GetNext())
        if (NiIsKindOf(NiTimeSyncController, pk))
            return true;
    return false;
}
