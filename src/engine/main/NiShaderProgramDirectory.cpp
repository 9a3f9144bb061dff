/*
 * Keeps one process-wide folder path in a fixed buffer, standardized and made absolute where
 * possible; an empty string means no folder is set.
 */
#include "engine/main/NiShaderProgramDirectory.h"

#include "engine/system/NiPath.h"

#include <cstring>

char NiShaderProgramDirectory::ms_acDirectory[NiShaderProgramDirectory::MAX_PATH_LENGTH] = "";

void NiShaderProgramDirectory::Set(const char* pcPath)
{
    if (!pcPath)
    {
        ms_acDirectory[0] = '\0';
        return;
    }
    strncpy(ms_acDirectory, pcPath, MAX_PATH_LENGTH - 1);
    // strncpy writes no terminator when the path has 259 or more characters.
    ms_acDirectory[MAX_PATH_LENGTH - 1] = '\0';
    NiPath::Standardize(ms_acDirectory);
    if (NiPath::IsRelative(ms_acDirectory))
    {
        // The conversion works on a copy, so a failure leaves the relative path intact.
        char acAbsolute[MAX_PATH_LENGTH];
        strcpy(acAbsolute, ms_acDirectory);
        // A joined path that does not fit is kept relative.
        if (NiPath::ConvertToAbsolute(acAbsolute, sizeof(acAbsolute)) > 0)
            strcpy(ms_acDirectory, acAbsolute);
    }
}

const char* NiShaderProgramDirectory::Get()
{
    return ms_acDirectory[0] ? ms_acDirectory : nullptr;
}

void NiShaderProgramDirectory::_SDMInit()
{
    ms_acDirectory[0] = '\0';
}

void NiShaderProgramDirectory::_SDMShutdown()
{
    ms_acDirectory[0] = '\0';
}
