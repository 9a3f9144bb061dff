/*
 * Declares the HLSL implementation of the creator interface as a single shared object. Startup
 * makes it and hands it to the program factory, which calls it through the base class; Shutdown
 * takes it back. Source goes through the private compile step and then the same path as ready byte
 * code, and finished programs point back to this object for recreation.
 */
#pragma once
// The program creator of HLSL files ("hlsl", "vsh", "gsh", "psh"): compiles the source through
// the runtime's compiler entry point and makes the device shader from the code.
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreator.h"

class NiD3D10ShaderProgramCreatorHLSL : public NiD3D10ShaderProgramCreator
{
public:
    // Makes the one creator and registers it for its four extensions.
    static void Startup();
    // Unregisters it wherever it is registered and deletes it.
    static void Shutdown();
    // Null before Startup and after Shutdown.
    static NiD3D10ShaderProgramCreatorHLSL* GetInstance();

    unsigned int GetShaderCreationFlags() const override { return m_uiCreationFlags; }
    // Affects later compiles only: programs already made, and their recreation from stored code,
    // keep the flags they were compiled with.
    void SetShaderCreationFlags(unsigned int uiFlags) override { m_uiCreationFlags = uiFlags; }
    // A null or empty pcEntry means "main"; for a null or empty pcProfile one is chosen from the
    // device.
    bool CreateVertexShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                      ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                      unsigned int uiFlags, const char* pcProgramName,
                                      NiD3D10VertexShaderPtr& spProgram) override;
    // Takes no ownership of pkCode: the program adds its own reference and the caller still
    // releases its own.
    bool CreateVertexShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                    NiD3D10VertexShaderPtr& spProgram) override;
    bool CreateGeometryShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                        const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
                                        const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                                        const char* pcProgramName, const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput,
                                        unsigned int uiEntryCount, unsigned int uiStride,
                                        NiD3D10GeometryShaderPtr& spProgram) override;
    // The declaration is copied into the program, so the array need not outlive the call.
    bool CreateGeometryShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                      const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput, unsigned int uiEntryCount,
                                      unsigned int uiStride, NiD3D10GeometryShaderPtr& spProgram) override;
    bool CreatePixelShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                     ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                     unsigned int uiFlags, const char* pcProgramName,
                                     NiD3D10PixelShaderPtr& spProgram) override;
    bool CreatePixelShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                   NiD3D10PixelShaderPtr& spProgram) override;
    // False on a null program, missing byte code, no current Direct3D 10 renderer or a refused
    // shader.
    bool RecreateVertexShader(NiD3D10VertexShader* pkProgram) override;
    bool RecreateGeometryShader(NiD3D10GeometryShader* pkProgram) override;
    bool RecreatePixelShader(NiD3D10PixelShader* pkProgram) override;

private:
    // The compiled code (to be released by the caller) or null.
    ID3D10Blob* Compile(ID3D10Blob* pkSource, const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                        ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                        NiGPUProgram::ProgramType eType);
    // Both arguments must be non-null; they are used unchecked.
    void AttachReflection(NiD3D10ShaderProgram* pkProgram, ID3D10Blob* pkCode);

    // Combined with the flags of each single compile.
    unsigned int m_uiCreationFlags = 0;
};
