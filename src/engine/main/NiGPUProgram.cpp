/*
 * Supplies the root type information that the class declaration calls for.
 */
#include "engine/main/NiGPUProgram.h"

NiImplementRootRTTI(NiGPUProgram);
