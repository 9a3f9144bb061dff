#include "engine/main/NiGeometry.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRTTI(NiGeometry, NiAVObject);

NiGeometry::NiGeometry() {}

NiGeometry::~NiGeometry() {}

void NiGeometry::OnVisible(NiCullingProcess& kCuller)
{
    if (kCuller.GetUseVirtualAppend())
        kCuller.AppendVirtual(*this);
    else if (kCuller.GetVisibleSet())
        kCuller.GetVisibleSet()->Add(*this);
}

void NiGeometry::UpdatePropertiesDownward(NiPropertyState* pkParentState)
{
    m_spPropertyState = PushLocalProperties(pkParentState, true);
}

void NiGeometry::UpdateEffectsDownward(NiDynamicEffectState* pkParentState)
{
    m_spEffectState = pkParentState;
}
