#pragma once
// Makes shader programs of one source kind (HLSL text, shader assembly, compiled code). The
// creators share the renderer and its device; the factory picks a creator by file extension or
// type name.
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

class NiD3DPixelShader;
class NiD3DVertexShader;
class NiDX9Renderer;
struct ID3DXBuffer;

class NiD3DShaderProgramCreator : public NiMemObject
{
public:
    NiD3DShaderProgramCreator() = default;
    virtual ~NiD3DShaderProgramCreator() = default;
    NiD3DShaderProgramCreator(const NiD3DShaderProgramCreator&) = delete;
    NiD3DShaderProgramCreator& operator=(const NiD3DShaderProgramCreator&) = delete;

    // Passed to the compiler (all bits) and the assembler (the debug and skip-validation bits).
    virtual unsigned int GetShaderCreationFlags() const { return m_uiShaderCreationFlags; }
    virtual void SetShaderCreationFlags(unsigned int uiFlags) { m_uiShaderCreationFlags = uiFlags; }

    virtual NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                          const char* pcEntryPoint, const char* pcShaderTarget,
                                                          IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                          bool bSoftwareVP, bool bRecoverable) = 0;
    virtual NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                            const char* pcShaderName, const char* pcEntryPoint,
                                                            const char* pcShaderTarget,
                                                            IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                            bool bSoftwareVP, bool bRecoverable) = 0;
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                        const char* pcEntryPoint, const char* pcShaderTarget,
                                                        bool bRecoverable) = 0;
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                          const char* pcShaderName, const char* pcEntryPoint,
                                                          const char* pcShaderTarget, bool bRecoverable) = 0;
    // Makes the program's Direct3D shader again from its kept code.
    virtual bool RecreateVertexShader(NiD3DVertexShader* pkShader);
    virtual bool RecreatePixelShader(NiD3DPixelShader* pkShader);

    // The renderer whose device the creators make shaders on; null clears it.
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkD3DDevice; }

    // The Direct3D shader of the code, or null when the code is not a whole program of the
    // stage within its size or the device refuses it.
    static IDirect3DVertexShader9* CreateD3DVertexShader(const void* pvCode, unsigned int uiCodeSize);
    static IDirect3DPixelShader9* CreateD3DPixelShader(const void* pvCode, unsigned int uiCodeSize);

protected:
    // An engine copy of the bytes.
    static void* CopyCode(const void* pvCode, unsigned int uiSize);
    // The path of a program file in the program directories, into acPath; false with a report
    // for an empty name (its report recoverable as bNameRecoverable) or a file not found.
    // False with a report for a missing or empty buffer.
    static bool CheckCodeBuffer(const void* pvBuffer, unsigned int uiBufferSize, bool bRecoverable);
    // The assembler's or compiler's error text, or null when it gave none or the text does not end
    // within its buffer.
    static const char* ErrorText(ID3DXBuffer* pkErrors);
    static bool FindProgramFile(const char* pcFileName, char* acPath, unsigned int uiPathSize, bool bNameRecoverable,
                                bool bRecoverable);

    unsigned int m_uiShaderCreationFlags = 0;

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkD3DDevice;
};
