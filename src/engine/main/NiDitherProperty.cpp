/*
 * Fills in the dithering property through engine macros, passing the flag's display name and its
 * getter.
 */
#include "engine/main/NiDitherProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDitherProperty, NiProperty);
NiImplementCreateObject(NiDitherProperty);

NiImplementOneFlagProperty(NiDitherProperty, "m_bDither", GetDithering);
