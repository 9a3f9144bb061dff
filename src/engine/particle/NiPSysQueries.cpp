/*
 * Forwards the start-time query unchanged to the search declared with the modifier controllers.
 */
#include "engine/particle/NiPSysQueries.h"

#include "engine/main/NiAVObject.h"
#include "engine/particle/NiPSysModifierCtlr.h"

void GetEmitterStartTime(NiAVObject* pkObject, float& fStartTime)
{
    FindEarliestParticleKeyTime(pkObject, fStartTime);
}
