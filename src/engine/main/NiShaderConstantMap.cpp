#include "engine/main/NiShaderConstantMap.h"

namespace
{
// The table begins with these; the shader system adds the rest of its names.
const char* const g_apcPredefinedNames[] = {"Invalid", "Proj", "Projection", "InvProj"};
const unsigned int NUM_NAMES = sizeof(g_apcPredefinedNames) / sizeof(g_apcPredefinedNames[0]);

NiFixedString* g_pkNames = nullptr;
} // namespace

void NiShaderConstantMap::_SDMInit()
{
    if (g_pkNames)
        return;
    g_pkNames = new NiFixedString[NUM_NAMES];
    for (unsigned int i = 0; i < NUM_NAMES; i++)
        g_pkNames[i] = g_apcPredefinedNames[i];
}

void NiShaderConstantMap::_SDMShutdown()
{
    delete[] g_pkNames;
    g_pkNames = nullptr;
}

unsigned int NiShaderConstantMap::GetNumPredefinedMappings()
{
    return NUM_NAMES;
}

const char* NiShaderConstantMap::GetPredefinedMappingName(unsigned int uiIndex)
{
    return (g_pkNames && uiIndex < NUM_NAMES) ? g_pkNames[uiIndex].GetString() : nullptr;
}
