#pragma once
// Makes programs from code compiled beforehand (".vso", ".pso" files, or bytes in memory).
#include "engine/dx9/NiD3DShaderProgramCreatorAsm.h"

class NiD3DShaderProgramCreatorObj : public NiD3DShaderProgramCreatorAsm
{
public:
    // Object files larger than this are not programs.
    static constexpr unsigned int MAX_OBJECT_FILE_SIZE = 4u * 1024u * 1024u;

    bool LoadCodeFromFile(const char* pcFileName, void*& pvCode, unsigned int& uiCodeSize, bool bRecoverable) override;
    bool LoadCodeFromBuffer(const void* pvBuffer, unsigned int uiBufferSize, void*& pvCode, unsigned int& uiCodeSize,
                            bool bRecoverable) override;
};
