/*
 * Sets the effect type in the constructor and leaves the remaining behaviour to NiLight through
 * the macros.
 */
#include "engine/main/NiAmbientLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiAmbientLight, NiLight);
NiImplementCreateObject(NiAmbientLight);

NiAmbientLight::NiAmbientLight()
{
    m_ucEffectType = AMBIENT_LIGHT;
}

NiAmbientLight::~NiAmbientLight()
{}

NiImplementBaseMembers(NiAmbientLight, NiLight);
