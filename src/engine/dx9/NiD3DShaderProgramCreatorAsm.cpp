/*
 * Assembles shader assembly text, from a file or from memory, and wraps the result in vertex or
 * pixel shader programs. Each public function works in two steps: a load step yields an
 * engine-allocated copy of the assembled code, then a make step creates the Direct3D shader and
 * the program that keeps the code. Ownership of the copy passes along with it: the make step
 * either hands it to the program or frees it. Failures are reported where they occur, and the
 * public functions then just return null.
 */
#include "engine/dx9/NiD3DShaderProgramCreatorAsm.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/NiShaderFactory.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// Only the debug-information and skip-validation bits reach the assembler.
constexpr unsigned int ASM_CREATOR_ASSEMBLER_FLAGS = D3DXSHADER_DEBUG | D3DXSHADER_SKIPVALIDATION;

} // namespace

// Shared end of both load functions: copies the assembled code out on success, reports on failure,
// and releases both D3DX buffers either way. A null pcFileName means the source was in memory and
// selects the wording of the report. On failure pvCode and uiCodeSize are not written, so they
// keep the null and 0 the load functions set beforehand.
bool NiD3DShaderProgramCreatorAsm::TakeAssembly(HRESULT hr, ID3DXBuffer* pkCode, ID3DXBuffer* pkErrors,
                                                const char* pcFileName, void*& pvCode, unsigned int& uiCodeSize,
                                                bool bRecoverable)
{
    // A success code without a code buffer counts as a failure too, since the next step reads from
    // that buffer.
    bool bSuccess = SUCCEEDED(hr) && pkCode;
    if (bSuccess)
    {
        uiCodeSize = pkCode->GetBufferSize();
        // The copy has to be made before the buffer is released below. It also has to be an engine
        // allocation, because the program that later takes it frees it as one.
        pvCode = CopyCode(pkCode->GetBufferPointer(), uiCodeSize);
    }
    else
    {
        // ErrorText points into pkErrors, so the buffer may be released only after the report has
        // used the text.
        const char* pcError = ErrorText(pkErrors);
        if (pcFileName && pcError)
            NiShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader %s\nError: %s\n", pcFileName,
                                         pcError);
        else if (pcFileName)
            NiShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader %s\nError: NONE REPORTED\n",
                                         pcFileName);
        else if (pcError)
            NiShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader from memory\nError: %s\n",
                                         pcError);
        else
            NiShaderFactory::ReportError(1, bRecoverable,
                                         "Failed to assemble shader from memory\nError: NONE REPORTED\n");
    }
    if (pkCode)
        pkCode->Release();
    // D3DX can return an error buffer with warnings even when assembly succeeds, so this release
    // does not depend on the result.
    if (pkErrors)
        pkErrors->Release();
    return bSuccess;
}

bool NiD3DShaderProgramCreatorAsm::LoadCodeFromFile(const char* pcFileName, void*& pvCode, unsigned int& uiCodeSize,
                                                    bool bRecoverable)
{
    pvCode = nullptr;
    uiCodeSize = 0;
    char acPath[NiD3DShaderProgramFactory::DIRECTORY_LENGTH];
    // The fixed false makes a missing or empty file name a non-recoverable report, whatever the
    // caller passed; bRecoverable governs only a file that is not found. FindProgramFile has
    // already reported when this returns.
    if (!FindProgramFile(pcFileName, acPath, sizeof(acPath), false, bRecoverable))
        return false;
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The mask drops every other creation flag. With the debug, skip-validation and
    // skip-optimization bits set (1, 2 and 4, together 7), the assembler receives 3.
    HRESULT hr = D3DXAssembleShaderFromFileA(acPath, nullptr, nullptr,
                                             m_uiShaderCreationFlags & ASM_CREATOR_ASSEMBLER_FLAGS, &pkCode, &pkErrors);
    return TakeAssembly(hr, pkCode, pkErrors, pcFileName, pvCode, uiCodeSize, bRecoverable);
}

bool NiD3DShaderProgramCreatorAsm::LoadCodeFromBuffer(const void* pvBuffer, unsigned int uiBufferSize, void*& pvCode,
                                                      unsigned int& uiCodeSize, bool bRecoverable)
{
    pvCode = nullptr;
    uiCodeSize = 0;
    if (!CheckCodeBuffer(pvBuffer, uiBufferSize, bRecoverable))
        return false;
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    HRESULT hr = D3DXAssembleShader(static_cast<const char*>(pvBuffer), uiBufferSize, nullptr, nullptr,
                                    m_uiShaderCreationFlags & ASM_CREATOR_ASSEMBLER_FLAGS, &pkCode, &pkErrors);
    // The null file name selects the "from memory" reports.
    return TakeAssembly(hr, pkCode, pkErrors, nullptr, pvCode, uiCodeSize, bRecoverable);
}

// Takes over pvCode in every case: it is freed if the Direct3D shader can't be made and otherwise
// belongs to the new program. Callers must not free or use it afterwards.
NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::MakeVertexShader(void* pvCode, unsigned int uiCodeSize,
                                                                  const char* pcFileName, const char* pcShaderName,
                                                                  IDirect3DVertexDeclaration9* hDecl,
                                                                  unsigned int uiUsage, bool bSoftwareVP,
                                                                  bool bRecoverable)
{
    // The Direct3D shader is made before the program object, so on failure only the code has to be
    // cleaned up.
    IDirect3DVertexShader9* hShader = CreateD3DVertexShader(pvCode, uiCodeSize);
    if (!hShader)
    {
        // CreateD3DVertexShader has already reported refused code with its error number, as
        // non-recoverable. This second report adds the shader's name and follows the caller's
        // flag, and it is the only one when there is no device. A null name is replaced because it
        // goes to a %s format.
        NiShaderFactory::ReportError(1, bRecoverable, "Failed CreateVertexShader call on %s\n",
                                     pcShaderName ? pcShaderName : "");
        NiMemFree(pvCode);
        return nullptr;
    }
    NiD3DVertexShader* pkShader = new NiD3DVertexShader(ms_pkRenderer);
    pkShader->SetName(pcShaderName);
    pkShader->SetProgramFileName(pcFileName);
    // From here the program owns the code and keeps it so that RecreateVertexShader can make the
    // shader again.
    pkShader->SetCode(uiCodeSize, pvCode);
    // The program stores a plain pointer to this creator, which must therefore outlive any use of
    // it through GetCreator.
    pkShader->SetCreator(this);
    pkShader->SetShaderHandle(hShader);
    pkShader->SetUsage(uiUsage);
    pkShader->SetVertexDeclaration(hDecl);
    pkShader->SetSoftwareVertexProcessing(bSoftwareVP);
    return pkShader;
}

// Pixel counterpart of MakeVertexShader with the same ownership of pvCode; there is no
// declaration, usage or software processing to set.
NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::MakePixelShader(void* pvCode, unsigned int uiCodeSize,
                                                                const char* pcFileName, const char* pcShaderName,
                                                                bool bRecoverable)
{
    IDirect3DPixelShader9* hShader = CreateD3DPixelShader(pvCode, uiCodeSize);
    if (!hShader)
    {
        NiShaderFactory::ReportError(1, bRecoverable, "Failed CreatePixelShader call on %s\n",
                                     pcShaderName ? pcShaderName : "");
        NiMemFree(pvCode);
        return nullptr;
    }
    NiD3DPixelShader* pkShader = new NiD3DPixelShader(ms_pkRenderer);
    pkShader->SetName(pcShaderName);
    pkShader->SetProgramFileName(pcFileName);
    pkShader->SetCode(uiCodeSize, pvCode);
    pkShader->SetCreator(this);
    pkShader->SetShaderHandle(hShader);
    return pkShader;
}

// The two unnamed parameters are the entry point and shader target of the common interface. They
// are ignored here, as assembly text has no entry function and states its shader version itself.
NiD3DVertexShader*
NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromFile(const char* pcFileName, const char* pcShaderName, const char*,
                                                         const char*, IDirect3DVertexDeclaration9* hDecl,
                                                         unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    void* pvCode = nullptr;
    unsigned int uiCodeSize = 0;
    if (!LoadCodeFromFile(pcFileName, pvCode, uiCodeSize, bRecoverable))
        return nullptr;
    // The program records the file name as the caller gave it, not the path that was found for it.
    return MakeVertexShader(pvCode, uiCodeSize, pcFileName, pcShaderName, hDecl, uiUsage, bSoftwareVP, bRecoverable);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromBuffer(
    const void* pvBuffer, unsigned int uiBufferSize, const char* pcShaderName, const char*, const char*,
    IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    void* pvCode = nullptr;
    unsigned int uiCodeSize = 0;
    if (!LoadCodeFromBuffer(pvBuffer, uiBufferSize, pvCode, uiCodeSize, bRecoverable))
        return nullptr;
    // A program made from memory is given a null file name.
    return MakeVertexShader(pvCode, uiCodeSize, nullptr, pcShaderName, hDecl, uiUsage, bSoftwareVP, bRecoverable);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromFile(const char* pcFileName,
                                                                          const char* pcShaderName, const char*,
                                                                          const char*, bool bRecoverable)
{
    void* pvCode = nullptr;
    unsigned int uiCodeSize = 0;
    if (!LoadCodeFromFile(pcFileName, pvCode, uiCodeSize, bRecoverable))
        return nullptr;
    return MakePixelShader(pvCode, uiCodeSize, pcFileName, pcShaderName, bRecoverable);
}

// The buffer is only read during assembly and the program keeps its own copy of the result, so the
// caller may free pvBuffer after the call.
NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromBuffer(const void* pvBuffer,
                                                                            unsigned int uiBufferSize,
                                                                            const char* pcShaderName, const char*,
                                                                            const char*, bool bRecoverable)
{
    void* pvCode = nullptr;
    unsigned int uiCodeSize = 0;
    if (!LoadCodeFromBuffer(pvBuffer, uiBufferSize, pvCode, uiCodeSize, bRecoverable))
        return nullptr;
    return MakePixelShader(pvCode, uiCodeSize, nullptr, pcShaderName, bRecoverable);
}
