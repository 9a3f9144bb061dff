/*
 * Declares a creator with three sources for a program: an HLSL file, HLSL text in memory and a
 * buffer of compiled code. The three meet in the Compiled struct, which carries code, size and
 * constant table to the protected make methods. Those pass its contents to a new program, or
 * release them if the device refuses the code. The two recreate overrides also renew the constant
 * table, which the base class version does not do for them.
 */
#pragma once
// Makes programs from HLSL text (a file or memory) or from compiled HLSL code; each program
// keeps the constant table through which its constants are written by name.
#include "engine/dx9/NiD3DShaderProgramCreator.h"

// Only pointers to these appear below, so declaring them spares users of this header the D3DX
// headers.
struct ID3DXBuffer;
struct ID3DXConstantTable;

class NiD3DShaderProgramCreatorHLSL : public NiD3DShaderProgramCreator
{
public:
    // The declaration is accepted to match the base class but not used. A null entry point means
    // "main", and a null target means the device's own profile.
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                  const char* pcEntryPoint, const char* pcShaderTarget,
                                                  IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                  bool bSoftwareVP, bool bRecoverable) override;
    // The program made here records no file name, as its text came from memory.
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                    const char* pcShaderName, const char* pcEntryPoint,
                                                    const char* pcShaderTarget, IDirect3DVertexDeclaration9* hDecl,
                                                    unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable) override;
    // Null entry point and target are filled in as for vertex programs, with the pixel profile as
    // the default target.
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                const char* pcEntryPoint, const char* pcShaderTarget,
                                                bool bRecoverable) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                  const char* pcShaderName, const char* pcEntryPoint,
                                                  const char* pcShaderTarget, bool bRecoverable) override;
    // Returns true once the handle exists again, even when the constant table could not be read
    // anew.
    bool RecreateVertexShader(NiD3DVertexShader* pkShader) override;
    bool RecreatePixelShader(NiD3DPixelShader* pkShader) override;

    // Takes code that is already compiled. At most the buffer's own size is used, however large
    // uiBufferSize is. A null buffer, unrecognised code or an unreadable constant table gives
    // null.
    virtual NiD3DVertexShader* CreateVertexShaderFromCompiledBuffer(ID3DXBuffer* pkBuffer, unsigned int uiBufferSize,
                                                                    const char* pcShaderName, const char* pcEntryPoint,
                                                                    const char* pcShaderTarget,
                                                                    IDirect3DVertexDeclaration9* hDecl,
                                                                    unsigned int uiUsage, bool bSoftwareVP,
                                                                    bool bRecoverable);
    // As above, but the bytes must be pixel code.
    virtual NiD3DPixelShader* CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* pkBuffer, unsigned int uiBufferSize,
                                                                  const char* pcShaderName, const char* pcEntryPoint,
                                                                  const char* pcShaderTarget, bool bRecoverable);

    // The compiled code (an engine copy), its size and its constant table (a reference the
    // caller takes over); false, with a report, when the text does not compile.
    bool CompileFromFile(const char* pcFileName, const char* pcEntryPoint, const char* pcShaderTarget, void*& pvCode,
                         unsigned int& uiCodeSize, ID3DXConstantTable*& pkTable, bool bRecoverable);
    // Follows the ownership rules of CompileFromFile; the buffer itself is only read.
    bool CompileFromBuffer(const void* pvBuffer, unsigned int uiBufferSize, const char* pcEntryPoint,
                           const char* pcShaderTarget, void*& pvCode, unsigned int& uiCodeSize,
                           ID3DXConstantTable*& pkTable, bool bRecoverable);

protected:
    // A plain carrier between the compile and make steps. It has no destructor, so whoever holds a
    // filled one must pass it to a make method or release its contents.
    struct Compiled
    {
        // Engine allocation made by CopyCode; the finished program takes it over.
        void* m_pvCode = nullptr;
        // Size of the code in bytes.
        unsigned int m_uiCodeSize = 0;
        // One counted reference, given up by the make step after the program has taken its own.
        ID3DXConstantTable* m_pkTable = nullptr;
    };
    // Uses up the contents of kCompiled even when it returns null, so callers do no cleanup after
    // it.
    NiD3DVertexShader* MakeVertexShader(Compiled& kCompiled, const char* pcFileName, const char* pcShaderName,
                                        const char* pcEntryPoint, const char* pcShaderTarget, unsigned int uiUsage,
                                        bool bSoftwareVP, bool bRecoverable);
    NiD3DPixelShader* MakePixelShader(Compiled& kCompiled, const char* pcFileName, const char* pcShaderName,
                                      const char* pcEntryPoint, const char* pcShaderTarget, bool bRecoverable);
    // Returns the given target, or the device's profile for null; null comes back if there is no
    // device either.
    static const char* VertexTarget(const char* pcShaderTarget);
    static const char* PixelTarget(const char* pcShaderTarget);
};
