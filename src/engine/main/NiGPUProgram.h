#pragma once
// A program that runs on the graphics processor (one stage: vertex or pixel), as the shader
// system sees it: its stage and the named variables it reads.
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
        PROGRAM_PIXEL = 1
    };

    explicit NiGPUProgram(ProgramType eType) : m_eProgramType(eType) {}
    ~NiGPUProgram() override = default;

    ProgramType GetProgramType() const { return m_eProgramType; }
    virtual unsigned int GetVariableCount() { return 0; }
    virtual const char* GetVariableName(unsigned int /*uiIndex*/) { return nullptr; }

protected:
    ProgramType m_eProgramType;
};
