/*
 * Fills and clears two independent sets of static names, one for frame-rendering objects and one
 * for shadow techniques. Each set has its own init and shutdown function, and the getters give the
 * real names only between those two calls.
 */
#include "engine/main/NiRenderObjectNames.h"

NiFixedString NiRenderObjectNames::ms_kRenderClick;
NiFixedString NiRenderObjectNames::ms_kRenderFrame;
NiFixedString NiRenderObjectNames::ms_kRenderStep;
NiFixedString NiRenderObjectNames::ms_kRenderView;
NiFixedString NiRenderObjectNames::ms_akShadowTechniques[SHADOW_TECHNIQUE_COUNT];

namespace
{
// Indexed by the ShadowTechnique enum, so the order here must follow it: SPOT_SHADOW is 2 and
// reads "SpotShadow".
const char* const g_apcShadowTechniques[NiRenderObjectNames::SHADOW_TECHNIQUE_COUNT] = {"DirShadow", "PointShadow",
                                                                                        "SpotShadow", "ShadowCubeMap"};
}

const char* NiRenderObjectNames::GetShadowTechniqueName(unsigned int uiTechnique)
{
    // The count itself is already out of range: 3 is the last valid technique and 4 gives null.
    if (uiTechnique >= SHADOW_TECHNIQUE_COUNT)
        return nullptr;
    return ms_akShadowTechniques[uiTechnique];
}

void NiRenderObjectNames::_SDMInitRenderNames()
{
    ms_kRenderClick = "Render Click";
    ms_kRenderFrame = "Render Frame";
    ms_kRenderStep = "Render Step";
    ms_kRenderView = "Render View";
}

void NiRenderObjectNames::_SDMShutdownRenderNames()
{
    // Assigning null lets go of the string now; as a static, the name would otherwise hold it
    // until the program's static destructors run.
    ms_kRenderClick = static_cast<const char*>(nullptr);
    ms_kRenderFrame = static_cast<const char*>(nullptr);
    ms_kRenderStep = static_cast<const char*>(nullptr);
    ms_kRenderView = static_cast<const char*>(nullptr);
}

void NiRenderObjectNames::_SDMInitShadowNames()
{
    for (unsigned int i = 0; i < SHADOW_TECHNIQUE_COUNT; i++)
        ms_akShadowTechniques[i] = g_apcShadowTechniques[i];
}

void NiRenderObjectNames::_SDMShutdownShadowNames()
{
    for (NiFixedString& kName : ms_akShadowTechniques)
        kName = static_cast<const char*>(nullptr);
}
