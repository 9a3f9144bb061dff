#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiShaderDeclaration);

// The vertex layout the shader system builds for a geometry object. Its
// semantic names are fixed strings made at engine start-up.
class NiShaderDeclaration : public NiRefObject
{
public:
    enum ShaderParameterUsage
    {
        SPUSAGE_POSITION = 0,
        SPUSAGE_BLENDWEIGHT,
        SPUSAGE_BLENDINDICES,
        SPUSAGE_NORMAL,
        SPUSAGE_PSIZE,
        SPUSAGE_TEXCOORD,
        SPUSAGE_TANGENT,
        SPUSAGE_BINORMAL,
        SPUSAGE_TESSFACTOR,
        SPUSAGE_POSITIONT,
        SPUSAGE_COLOR,
        SPUSAGE_FOG,
        SPUSAGE_DEPTH,
        SPUSAGE_SAMPLE,
        SPUSAGE_COUNT
    };

    NiShaderDeclaration() {}
    ~NiShaderDeclaration() override {}

    static void _SDMInit();
    static void _SDMShutdown();
    // Null beyond the table or outside start-up and shut-down.
    static const char* GetSemanticName(unsigned int uiUsage);
};

// Small identity lookup tables of the shader system, filled at start-up: one start-up
// call per table, each filling its own table and setting its ready flag, so that a
// repeated call changes nothing.
class NiShaderLookupTables
{
public:
    enum
    {
        TABLE_COUNT = 2,
        TABLE_SIZE = 15
    };
    static void Startup(unsigned int uiTable);
    static bool IsReady() { return ms_abReady[0] && ms_abReady[1]; }
    static bool IsReady(unsigned int uiTable) { return uiTable < TABLE_COUNT && ms_abReady[uiTable]; }
    static unsigned int Lookup(unsigned int uiTable, unsigned int uiIndex);

private:
    static unsigned int ms_auiTables[TABLE_COUNT][TABLE_SIZE];
    static bool ms_abReady[TABLE_COUNT];
};
