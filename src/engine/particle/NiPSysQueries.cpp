#include "engine/particle/NiPSysQueries.h"

#include "engine/main/NiNode.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>

void GetEmitterStartTime(NiAVObject* pkObject, float& fStartTime)
{
    if (!pkObject)
        return;
    if (NiIsKindOf(NiParticleSystem, pkObject))
    {
        for (NiTimeController* pkCtlr = pkObject->GetControllers(); pkCtlr; pkCtlr = pkCtlr->GetNext())
        {
            if (NiIsKindOf(NiPSysEmitterCtlr, pkCtlr))
                fStartTime = std::min(fStartTime, pkCtlr->GetBeginKeyTime());
        }
    }
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            GetEmitterStartTime(pkNode->GetAt(i), fStartTime);
    }
}
