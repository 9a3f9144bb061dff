#include "engine/main/NiShaderDeclaration.h"

namespace
{
const char* const g_apcUsageNames[NiShaderDeclaration::SPUSAGE_COUNT] = {
    "POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE", "TEXCOORD", "TANGENT",
    "BINORMAL", "TESSFACTOR", "POSITIONT", "COLOR", "FOG", "DEPTH", "SAMPLE"};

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

unsigned int NiShaderLookupTables::ms_auiTables[2][TABLE_SIZE] = {};
unsigned int NiShaderLookupTables::ms_uiStartups = 0;
bool NiShaderLookupTables::ms_bReady = false;

void NiShaderLookupTables::Startup()
{
    // Each call fills one table with its identity values.
    unsigned int uiTable = ms_uiStartups++ % 2;
    for (unsigned int i = 0; i < TABLE_SIZE; i++)
        ms_auiTables[uiTable][i] = i;
    ms_bReady = true;
}

unsigned int NiShaderLookupTables::Lookup(unsigned int uiTable, unsigned int uiIndex)
{
    return (uiTable < 2 && uiIndex < TABLE_SIZE) ? ms_auiTables[uiTable][uiIndex] : 0;
}
