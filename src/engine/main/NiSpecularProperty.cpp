/*
 * Gives the specular property its type information, creation function and one-flag members, all
 * through macros.
 */
#include "engine/main/NiSpecularProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSpecularProperty, NiProperty);
NiImplementCreateObject(NiSpecularProperty);

NiImplementOneFlagProperty(NiSpecularProperty, "m_bSpec", GetSpecular);
