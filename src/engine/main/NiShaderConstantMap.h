#pragma once

#include "engine/main/NiFixedString.h"

// Names of the predefined shader constant mappings, made as fixed strings at
// engine start-up and released at shut-down.
class NiShaderConstantMap
{
public:
    static void _SDMInit();
    static void _SDMShutdown();

    static unsigned int GetNumPredefinedMappings();
    // Null beyond the table or outside start-up and shut-down.
    static const char* GetPredefinedMappingName(unsigned int uiIndex);
};
