/*
 * Implements the wireframe property through macros, since its whole state is one flag.
 */
#include "engine/main/NiWireframeProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiWireframeProperty, NiProperty);
NiImplementCreateObject(NiWireframeProperty);

NiImplementOneFlagProperty(NiWireframeProperty, "m_bWireframe", GetWireframe);
