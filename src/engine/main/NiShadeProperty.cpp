/*
 * Instantiates the engine macros behind the shade property, exposing its one flag as m_bSmooth
 * through GetSmooth.
 */
#include "engine/main/NiShadeProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiShadeProperty, NiProperty);
NiImplementCreateObject(NiShadeProperty);

NiImplementOneFlagProperty(NiShadeProperty, "m_bSmooth", GetSmooth);
