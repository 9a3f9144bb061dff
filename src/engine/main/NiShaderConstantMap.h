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

    // The names of the predefined mappings, synonyms included, in table order (index 0 is
    // "Invalid"); null beyond the table or outside start-up and shut-down.
    static unsigned int GetNumPredefinedMappings();
    static const char* GetPredefinedMappingName(unsigned int uiIndex);
    // The mapping id (1-117) of a name and its row count: 4, or the digit of a name that ends
    // in '_' and one digit ("WorldViewProj_3" is id 11 with 3 rows). False for unknown names.
    static bool LookUpPredefinedMapping(const char* pcName, unsigned int& uiMapping, unsigned int& uiRowCount);
    // The attribute type of a predefined mapping's value.
    static unsigned int GetPredefinedAttributeType(unsigned int uiMapping, unsigned int uiRowCount);
    static unsigned int GetPredefinedMappingType(const char* pcName);
    // The object mapping id (1-29) of a name, 0 when unknown, and each id's register count and
    // attribute type (ids above the table are read as its last).
    static unsigned int LookUpObjectMapping(const char* pcName);
    static unsigned int GetObjectMappingRegisterCount(unsigned int uiMapping);
    static unsigned int GetObjectMappingAttributeType(unsigned int uiMapping);
    static const char* GetObjectMappingName(unsigned int uiMapping);

protected:
    NiGPUProgram::ProgramType m_eProgramType;
};
