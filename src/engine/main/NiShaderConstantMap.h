#pragma once
// Base of the shader constant maps of one program stage, and the vocabulary they share: the
// predefined mappings (values the engine computes, such as "WorldViewProj") and the object
// mappings (properties of lights and texture effects, such as "Diffuse"). Both name tables are
// made as fixed strings at engine start-up and released at shut-down.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiShaderConstantMap);

class NiShaderConstantMap : public NiRefObject
{
public:
    // Codes of the map operations (0 success).
    enum
    {
        NISHADERERR_OK = 0,
        NISHADERERR_UNKNOWN = 1,
        NISHADERERR_ENTRYNOTFOUND = 16,
        NISHADERERR_DUPLICATEENTRYKEY = 32,
        NISHADERERR_ENTRYNOTADDED = 48,
        NISHADERERR_INVALIDMAPPING = 64,
        NISHADERERR_SETCONSTANTFAILED = 80,
        NISHADERERR_DYNEFFECTNOTFOUND = 96
    };
    enum
    {
        PREDEFINED_MAPPING_COUNT = 118, // ids 0 (invalid) to 117
        OBJECT_MAPPING_COUNT = 30       // ids 0 (invalid) to 29
    };

    explicit NiShaderConstantMap(NiGPUProgram::ProgramType eType) : m_eProgramType(eType) {}
    ~NiShaderConstantMap() override = default;

    NiGPUProgram::ProgramType GetProgramType() const { return m_eProgramType; }

    // The add operations of the maps; the base adds nothing.
    virtual unsigned int AddEntry(const char*, unsigned int, unsigned int, unsigned int, unsigned int, const char*,
                                  unsigned int, unsigned int, const void*, bool)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddPredefinedEntry(const char*, unsigned int, unsigned int, const char*)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddAttributeEntry(const char*, unsigned int, unsigned int, unsigned int, unsigned int,
                                           const char*, unsigned int, unsigned int, const void*, bool)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddConstantEntry(const char*, unsigned int, unsigned int, unsigned int, unsigned int,
                                          const char*, unsigned int, unsigned int, const void*, bool)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddGlobalEntry(const char*, unsigned int, unsigned int, unsigned int, unsigned int,
                                        const char*, unsigned int, unsigned int, const void*, bool)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddOperatorEntry(const char*, unsigned int, unsigned int, unsigned int, unsigned int,
                                          const char*)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }
    virtual unsigned int AddObjectEntry(const char*, unsigned int, const char*, unsigned int, unsigned int)
    {
        return NISHADERERR_ENTRYNOTADDED;
    }

    static void _SDMInit();
    static void _SDMShutdown();
    // Builds / releases both name tables and the object-mapping parameters.
    static void InitMappingTables();
    static void ReleaseMappingTables();

    // The names of the predefined mappings, synonyms included, in table order (index 0 is
    // "Invalid"); null beyond the table or outside start-up and shut-down.
    static unsigned int GetNumPredefinedMappings();
    static const char* GetPredefinedMappingName(unsigned int uiIndex);
    // Cuts a suffix of '_' and one digit that ends the name at its first '_': the name before it
    // goes to the output and the digit to the count, which is untouched without a suffix. False
    // for an output below 260 characters or a name of 260 characters or more.
    static bool SplitMappingName(const char* pcName, char* pcOutput, unsigned int uiOutputSize, unsigned int& uiCount);
    // The mapping id of a name (case ignored; "Invalid" is id 0, no mapping) and the count of
    // its suffix, the caller's value without one. False for names not in the table.
    static bool LookUpPredefinedMapping(const char* pcName, unsigned int& uiMapping, unsigned int& uiRowCount);
    // The attribute type of a predefined mapping's value; 0 for ids outside 1-117.
    static unsigned int GetPredefinedAttributeType(unsigned int uiMapping, unsigned int uiRowCount);
    static unsigned int GetPredefinedMappingType(const char* pcName);
    // The first name of an id ("Proj" for 1).
    static bool LookUpPredefinedMappingName(unsigned int uiMapping, NiFixedString& kName);

    // The object mapping id (1-29) of a name, case ignored, without suffixes.
    static bool LookUpObjectMapping(const char* pcName, unsigned int& uiMapping);
    // The same, 0 when unknown.
    static unsigned int LookUpObjectMapping(const char* pcName);
    static bool LookUpObjectMappingName(unsigned int uiMapping, NiFixedString& kName);
    // Register count, attribute type and value size in floats of each id (ids above the table
    // are read as its last row: 0 registers, no type, no floats).
    static unsigned int GetObjectMappingRegisterCount(unsigned int uiMapping);
    static unsigned int GetObjectMappingAttributeType(unsigned int uiMapping);
    static unsigned int GetObjectMappingFloatCount(unsigned int uiMapping);
    static const char* GetObjectMappingName(unsigned int uiMapping);
    // The name generated programs use for a shader object type ("PointLight" for 2); null for
    // the shadow-casting light types and values outside 1-11.
    static const char* GetObjectTypeName(unsigned int uiObjectType);
    // Whether the object mapping applies to the object type (1-7 lights, 8-11 texture effects).
    static bool IsObjectMappingValidForType(unsigned int uiMapping, unsigned int uiObjectType);

protected:
    NiGPUProgram::ProgramType m_eProgramType;
};
