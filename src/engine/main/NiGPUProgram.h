#pragma once
// A compiled program of one pipeline stage, as the shader system sees it: its stage and the
// names of the constants (variables) the compiler kept. The renderer's program classes derive
// from it.
#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiGPUProgram);

class NiGPUProgram : public NiRefObject
{
    NiDeclareRootRTTI(NiGPUProgram);

public:
    enum ProgramType
    {
        PROGRAM_VERTEX = 0,
        PROGRAM_PIXEL = 1,
        PROGRAM_GEOMETRY = 2,
        PROGRAM_MAX = 3
    };

    explicit NiGPUProgram(ProgramType eType) : m_eProgramType(eType) {}
    ~NiGPUProgram() override = default;

    ProgramType GetProgramType() const { return m_eProgramType; }
    virtual unsigned int GetVariableCount() { return 0; }
    virtual const char* GetVariableName(unsigned int /*uiIndex*/) { return nullptr; }

protected:
    ProgramType m_eProgramType;
};
