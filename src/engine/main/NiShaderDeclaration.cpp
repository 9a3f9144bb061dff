#include "engine/main/NiShaderDeclaration.h"

namespace
{
const char* const g_apcUsageNames[NiShaderDeclaration::SPUSAGE_COUNT] = {
    "POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE", "TEXCOORD", "TANGENT",
    "BINORMAL", "TESSFACTOR",  "POSITIONT",    "COLOR",  "FOG",   "DEPTH",    "SAMPLE"};

NiFixedString* g_pkUsageNames = nullptr;
} // namespace

void NiShaderDeclaration::_SDMInit()
{
    if (g_pkUsageNames)
        return;
    g_pkUsageNames = new NiFixedString[SPUSAGE_COUNT];
    for (unsigned int i = 0; i < SPUSAGE_COUNT; i++)
        g_pkUsageNames[i] = g_apcUsageNames[i];
}

void NiShaderDeclaration::_SDMShutdown()
{
    delete[] g_pkUsageNames;
    g_pkUsageNames = nullptr;
}

const char* NiShaderDeclaration::GetSemanticName(unsigned int uiUsage)
{
    return (g_pkUsageNames && uiUsage < SPUSAGE_COUNT) ? g_pkUsageNames[uiUsage].GetString() : nullptr;
}

unsigned int NiShaderLookupTables::ms_auiTables[TABLE_COUNT][TABLE_SIZE] = {};
bool NiShaderLookupTables::ms_abReady[TABLE_COUNT] = {};

void NiShaderLookupTables::Startup(unsigned int uiTable)
{
    if (uiTable >= TABLE_COUNT)
        return;
    for (unsigned int i = 0; i < TABLE_SIZE; i++)
        ms_auiTables[uiTable][i] = i;
    ms_abReady[uiTable] = true;
}

unsigned int NiShaderLookupTables::Lookup(unsigned int uiTable, unsigned int uiIndex)
{
    return (uiTable < TABLE_COUNT && uiIndex < TABLE_SIZE) ? ms_auiTables[uiTable][uiIndex] : 0;
}
