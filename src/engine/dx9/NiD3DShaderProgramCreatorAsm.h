/*
 * Splits program creation into two stages: a virtual load step that yields a block of code with
 * its size, and a protected make step that turns the block into a vertex or pixel program. A
 * derived creator can thus change where code comes from by overriding the two load methods alone,
 * as the object creator does, and inherit the four create methods. The caller of a load owns the
 * block it receives.
 */
#pragma once
// Makes programs from shader assembly (a file or memory). The code comes from LoadCodeFromFile
// or LoadCodeFromBuffer, which the object creator replaces to load compiled code instead.
#include "engine/dx9/NiD3DShaderProgramCreator.h"

class NiD3DShaderProgramCreatorAsm : public NiD3DShaderProgramCreator
{
public:
    // The factory calls this through the base class, on the creator that the file name's extension
    // selected.
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                  const char* pcEntryPoint, const char* pcShaderTarget,
                                                  IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                  bool bSoftwareVP, bool bRecoverable) override;
    // With no file name to go by, the factory selects the creator from a separate extension or
    // type name before it calls this.
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                    const char* pcShaderName, const char* pcEntryPoint,
                                                    const char* pcShaderTarget, IDirect3DVertexDeclaration9* hDecl,
                                                    unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable) override;
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                const char* pcEntryPoint, const char* pcShaderTarget,
                                                bool bRecoverable) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                  const char* pcShaderName, const char* pcEntryPoint,
                                                  const char* pcShaderTarget, bool bRecoverable) override;

    // The code (an engine allocation the caller takes over) and its size; false, with a report.
    virtual bool LoadCodeFromFile(const char* pcFileName, void*& pvCode, unsigned int& uiCodeSize, bool bRecoverable);
    // The outputs are references and mean something only when the result is true. The object
    // creator's version clears both before its checks and hands back a copy, so pvBuffer stays
    // with its owner.
    virtual bool LoadCodeFromBuffer(const void* pvBuffer, unsigned int uiBufferSize, void*& pvCode,
                                    unsigned int& uiCodeSize, bool bRecoverable);

protected:
    // Receives the vertex declaration, which the HLSL creator's counterpart has no parameter for.
    NiD3DVertexShader* MakeVertexShader(void* pvCode, unsigned int uiCodeSize, const char* pcFileName,
                                        const char* pcShaderName, IDirect3DVertexDeclaration9* hDecl,
                                        unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable);
    // The pixel counterpart has no declaration, usage or software processing to pass on.
    NiD3DPixelShader* MakePixelShader(void* pvCode, unsigned int uiCodeSize, const char* pcFileName,
                                      const char* pcShaderName, bool bRecoverable);
    // The assembler's output copied out, or its failure reported.
    bool TakeAssembly(HRESULT hr, struct ID3DXBuffer* pkCode, struct ID3DXBuffer* pkErrors, const char* pcFileName,
                      void*& pvCode, unsigned int& uiCodeSize, bool bRecoverable);
};
