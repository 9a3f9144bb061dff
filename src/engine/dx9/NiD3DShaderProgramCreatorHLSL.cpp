/*
 * Turns HLSL text or already compiled code into device shaders wrapped in program objects. Text is
 * compiled first, which fills a Compiled with an engine copy of the code, its size and its
 * constant table; the compiled-buffer methods fill the same struct straight from the bytes they
 * are given. A make method then asks the device for a shader handle and either passes everything
 * to a new program or lets it all go. After a handle is recreated, the constant table is read
 * again from the code the program kept.
 */
#include "engine/dx9/NiD3DShaderProgramCreatorHLSL.h"

#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShaderFactory.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// Used when the caller names no entry point.
const char* const HLSL_DEFAULT_ENTRY_POINT = "main";

// Only null selects the default: null gives "main", "WaterVS" stays "WaterVS", and an empty string
// is passed on unchanged.
const char* HLSLEntryPoint(const char* pcEntryPoint)
{
    return pcEntryPoint ? pcEntryPoint : HLSL_DEFAULT_ENTRY_POINT;
}

// Takes the pointer by reference and clears it, so a buffer that was never filled, or was released
// before, is skipped.
void HLSLRelease(ID3DXBuffer*& pkBuffer)
{
    if (pkBuffer)
        pkBuffer->Release();
    pkBuffer = nullptr;
}

} // namespace

// A target given by the caller wins. Otherwise D3DX names the highest vertex profile the current
// device supports, such as "vs_3_0", so the same text can compile to a different profile on
// another device. With neither target nor device the result is null.
const char* NiD3DShaderProgramCreatorHLSL::VertexTarget(const char* pcShaderTarget)
{
    if (pcShaderTarget)
        return pcShaderTarget;
    return ms_pkD3DDevice ? D3DXGetVertexShaderProfile(ms_pkD3DDevice) : nullptr;
}

// Same choice as VertexTarget, but from the device's pixel profiles, such as "ps_3_0".
const char* NiD3DShaderProgramCreatorHLSL::PixelTarget(const char* pcShaderTarget)
{
    if (pcShaderTarget)
        return pcShaderTarget;
    return ms_pkD3DDevice ? D3DXGetPixelShaderProfile(ms_pkD3DDevice) : nullptr;
}

// Finds the file, compiles it and copies the result into engine memory. On success the caller owns
// both pvCode and pkTable; on failure both are null and the size is 0, so there is nothing to
// clean up.
bool NiD3DShaderProgramCreatorHLSL::CompileFromFile(const char* pcFileName, const char* pcEntryPoint,
                                                    const char* pcShaderTarget, void*& pvCode, unsigned int& uiCodeSize,
                                                    ID3DXConstantTable*& pkTable, bool bRecoverable)
{
    // Cleared before the first check, so that an early return leaves no stale pointer that a
    // caller might free.
    pvCode = nullptr;
    uiCodeSize = 0;
    pkTable = nullptr;
    char acPath[NiD3DShaderProgramFactory::DIRECTORY_LENGTH];
    // The search writes the path that was found into acPath. The compiler opens that path, while
    // the messages below name the file as the caller gave it.
    if (!FindProgramFile(pcFileName, acPath, sizeof(acPath), bRecoverable, bRecoverable))
        return false;
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The two null arguments are the macro list and the include handler: no macros are defined,
    // and D3DX resolves #include lines itself, relative to files on disk.
    HRESULT hr = D3DXCompileShaderFromFileA(acPath, nullptr, nullptr, pcEntryPoint, pcShaderTarget,
                                            m_uiShaderCreationFlags, &pkCode, &pkErrors, &pkTable);
    // Both tests are needed, as the code buffer is dereferenced next.
    if (SUCCEEDED(hr) && pkCode)
    {
        // The bytes are copied because the D3DX buffer that holds them is released just below.
        // pkTable is a separate object and stays valid after that.
        uiCodeSize = pkCode->GetBufferSize();
        pvCode = CopyCode(pkCode->GetBufferPointer(), uiCodeSize);
        HLSLRelease(pkCode);
        // A successful compile can still fill this buffer with warnings; they are dropped here.
        HLSLRelease(pkErrors);
        return true;
    }
    // Two messages, because %s must be given a real string and the compiler may leave no text
    // behind. ErrorText points to the text of pkErrors, so the buffer is released only after the
    // report.
    if (const char* pcError = ErrorText(pkErrors))
        NiShaderFactory::ReportError(1, bRecoverable, "Failed to compile shader %s in file %s\nError: %s\n",
                                     pcEntryPoint, pcFileName, pcError);
    else
        NiShaderFactory::ReportError(1, bRecoverable, "Failed to compile shader %s in file %s\nError: NONE REPORTED\n",
                                     pcEntryPoint, pcFileName);
    HLSLRelease(pkCode);
    HLSLRelease(pkErrors);
    // A table may have been handed out even though the call as a whole counts as failed, for
    // instance when it succeeded without a code buffer.
    if (pkTable)
        pkTable->Release();
    pkTable = nullptr;
    return false;
}

// Memory counterpart of CompileFromFile with the same ownership rules: the caller owns code and
// table on true, and gets null, 0 and null on false.
bool NiD3DShaderProgramCreatorHLSL::CompileFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                      const char* pcEntryPoint, const char* pcShaderTarget,
                                                      void*& pvCode, unsigned int& uiCodeSize,
                                                      ID3DXConstantTable*& pkTable, bool bRecoverable)
{
    // Reset ahead of the buffer check for the same reason as in CompileFromFile.
    pvCode = nullptr;
    uiCodeSize = 0;
    pkTable = nullptr;
    // Runs before the compiler sees the pointer or the size.
    if (!CheckCodeBuffer(pvBuffer, uiBufferSize, bRecoverable))
        return false;
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The text has no file behind it, so with a null include handler an #include line in it makes
    // the compile fail.
    HRESULT hr = D3DXCompileShader(static_cast<const char*>(pvBuffer), uiBufferSize, nullptr, nullptr, pcEntryPoint,
                                   pcShaderTarget, m_uiShaderCreationFlags, &pkCode, &pkErrors, &pkTable);
    if (SUCCEEDED(hr) && pkCode)
    {
        uiCodeSize = pkCode->GetBufferSize();
        // Engine memory again, so that the program can own the code in the same way whichever path
        // made it.
        pvCode = CopyCode(pkCode->GetBufferPointer(), uiCodeSize);
        HLSLRelease(pkCode);
        HLSLRelease(pkErrors);
        return true;
    }
    // There is no file name to report here, so the entry point alone identifies the shader.
    if (const char* pcError = ErrorText(pkErrors))
        NiShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader %s from memory\nError: %s\n",
                                     pcEntryPoint, pcError);
    else
        NiShaderFactory::ReportError(1, bRecoverable,
                                     "Failed to assemble shader %s from memory\nError: NONE REPORTED\n", pcEntryPoint);
    HLSLRelease(pkCode);
    HLSLRelease(pkErrors);
    if (pkTable)
        pkTable->Release();
    pkTable = nullptr;
    return false;
}

namespace
{
// A compile whose program the device refused: reported, its code and table let go.
void HLSLCreatorRefused(void* pvCode, ID3DXConstantTable* pkTable, const char* pcCall, const char* pcShaderName,
                        bool bRecoverable)
{
    // A null name is printed as an empty string, as %s needs one.
    NiShaderFactory::ReportError(1, bRecoverable, "Failed %s call on %s\n", pcCall, pcShaderName ? pcShaderName : "");
    // The block came from CopyCode and no program has taken it over yet, so this is the last
    // chance to free it.
    NiMemFree(pvCode);
    if (pkTable)
        pkTable->Release();
}

// What both program kinds keep of their compile; the program takes over the code and holds its
// own reference to the table.
template <class Program, class Handle>
Program* HLSLCreatorFinish(Program* pkShader, Handle hShader, unsigned int uiCodeSize, void* pvCode,
                           ID3DXConstantTable* pkTable, NiD3DShaderProgramCreator* pkCreator, const char* pcFileName,
                           const char* pcShaderName, const char* pcEntryPoint, const char* pcShaderTarget)
{
    // The name is what the factory later registers the program under; a program without one is not
    // listed there.
    pkShader->SetName(pcShaderName);
    pkShader->SetProgramFileName(pcFileName);
    // From here on the program owns pvCode, so it must not be freed after this call.
    pkShader->SetCode(uiCodeSize, pvCode);
    // The factory asks the program for this creator when its handle has to be made again.
    pkShader->SetCreator(pkCreator);
    pkShader->SetShaderHandle(hShader);
    // These are the resolved values, with defaults filled in, and not the nulls the caller may
    // have passed.
    pkShader->SetEntryPoint(pcEntryPoint);
    pkShader->SetShaderTarget(pcShaderTarget);
    // The order matters. The program takes its own reference first, and only then is the compile's
    // reference given up; the other way round, the table could be destroyed before the program
    // holds it.
    pkShader->SetConstantTable(pkTable);
    if (pkTable)
        pkTable->Release();
    return pkShader;
}
} // namespace

// Consumes the contents of kCompiled in either outcome: a new program takes them, or a refusal
// releases them. The struct's pointers are not cleared, so the caller must not use or free them
// afterwards.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::MakeVertexShader(Compiled& kCompiled, const char* pcFileName,
                                                                   const char* pcShaderName, const char* pcEntryPoint,
                                                                   const char* pcShaderTarget, unsigned int uiUsage,
                                                                   bool bSoftwareVP, bool bRecoverable)
{
    // The device is asked before a program object is built, so a refusal has only the code and the
    // table to undo.
    IDirect3DVertexShader9* hShader = CreateD3DVertexShader(kCompiled.m_pvCode, kCompiled.m_uiCodeSize);
    if (!hShader)
    {
        HLSLCreatorRefused(kCompiled.m_pvCode, kCompiled.m_pkTable, "CreateVertexShader", pcShaderName, bRecoverable);
        return nullptr;
    }
    NiD3DHLSLVertexShader* pkShader = new NiD3DHLSLVertexShader(ms_pkRenderer);
    // Usage and software processing exist only for vertex programs, so they are set here and not
    // in the shared HLSLCreatorFinish.
    pkShader->SetUsage(uiUsage);
    pkShader->SetSoftwareVertexProcessing(bSoftwareVP);
    return HLSLCreatorFinish(pkShader, hShader, kCompiled.m_uiCodeSize, kCompiled.m_pvCode, kCompiled.m_pkTable, this,
                             pcFileName, pcShaderName, pcEntryPoint, pcShaderTarget);
}

// Pixel counterpart of MakeVertexShader, with the same rule: kCompiled is used up whether or not a
// program comes back.
NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::MakePixelShader(Compiled& kCompiled, const char* pcFileName,
                                                                 const char* pcShaderName, const char* pcEntryPoint,
                                                                 const char* pcShaderTarget, bool bRecoverable)
{
    IDirect3DPixelShader9* hShader = CreateD3DPixelShader(kCompiled.m_pvCode, kCompiled.m_uiCodeSize);
    if (!hShader)
    {
        HLSLCreatorRefused(kCompiled.m_pvCode, kCompiled.m_pkTable, "CreatePixelShader", pcShaderName, bRecoverable);
        return nullptr;
    }
    // The program is created inside the call, as it has no settings of its own to make beforehand.
    return HLSLCreatorFinish(new NiD3DHLSLPixelShader(ms_pkRenderer), hShader, kCompiled.m_uiCodeSize,
                             kCompiled.m_pvCode, kCompiled.m_pkTable, this, pcFileName, pcShaderName, pcEntryPoint,
                             pcShaderTarget);
}

// Settles the defaults, compiles, then makes the program. The vertex declaration is left unnamed
// because nothing here uses it.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcShaderName, const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9*, unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    // Replaced before the compile, so that the compiler and the finished program see the same
    // entry point and target.
    pcEntryPoint = HLSLEntryPoint(pcEntryPoint);
    pcShaderTarget = VertexTarget(pcShaderTarget);
    Compiled kCompiled;
    // Nothing to release on failure, as CompileFromFile has already let go of its results.
    if (!CompileFromFile(pcFileName, pcEntryPoint, pcShaderTarget, kCompiled.m_pvCode, kCompiled.m_uiCodeSize,
                         kCompiled.m_pkTable, bRecoverable))
        return nullptr;
    return MakeVertexShader(kCompiled, pcFileName, pcShaderName, pcEntryPoint, pcShaderTarget, uiUsage, bSoftwareVP,
                            bRecoverable);
}

// Same steps as the file version, with the text taken from memory.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromBuffer(
    const void* pvBuffer, unsigned int uiBufferSize, const char* pcShaderName, const char* pcEntryPoint,
    const char* pcShaderTarget, IDirect3DVertexDeclaration9*, unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    pcEntryPoint = HLSLEntryPoint(pcEntryPoint);
    pcShaderTarget = VertexTarget(pcShaderTarget);
    Compiled kCompiled;
    if (!CompileFromBuffer(pvBuffer, uiBufferSize, pcEntryPoint, pcShaderTarget, kCompiled.m_pvCode,
                           kCompiled.m_uiCodeSize, kCompiled.m_pkTable, bRecoverable))
        return nullptr;
    // The null is the file name: a program made from memory has none to record.
    return MakeVertexShader(kCompiled, nullptr, pcShaderName, pcEntryPoint, pcShaderTarget, uiUsage, bSoftwareVP,
                            bRecoverable);
}

// Pixel version of the file path; the target falls back to the device's pixel profile.
NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromFile(const char* pcFileName,
                                                                           const char* pcShaderName,
                                                                           const char* pcEntryPoint,
                                                                           const char* pcShaderTarget,
                                                                           bool bRecoverable)
{
    pcEntryPoint = HLSLEntryPoint(pcEntryPoint);
    pcShaderTarget = PixelTarget(pcShaderTarget);
    Compiled kCompiled;
    if (!CompileFromFile(pcFileName, pcEntryPoint, pcShaderTarget, kCompiled.m_pvCode, kCompiled.m_uiCodeSize,
                         kCompiled.m_pkTable, bRecoverable))
        return nullptr;
    return MakePixelShader(kCompiled, pcFileName, pcShaderName, pcEntryPoint, pcShaderTarget, bRecoverable);
}

// Pixel version of the memory path, recorded without a file name.
NiD3DPixelShader*
NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                           const char* pcShaderName, const char* pcEntryPoint,
                                                           const char* pcShaderTarget, bool bRecoverable)
{
    pcEntryPoint = HLSLEntryPoint(pcEntryPoint);
    pcShaderTarget = PixelTarget(pcShaderTarget);
    Compiled kCompiled;
    if (!CompileFromBuffer(pvBuffer, uiBufferSize, pcEntryPoint, pcShaderTarget, kCompiled.m_pvCode,
                           kCompiled.m_uiCodeSize, kCompiled.m_pkTable, bRecoverable))
        return nullptr;
    return MakePixelShader(kCompiled, nullptr, pcShaderName, pcEntryPoint, pcShaderTarget, bRecoverable);
}

// Skips the compiler: the bytes are checked, their constant table is read and a copy goes to the
// new program. Entry point and target do not affect the code here and are only recorded, after the
// usual defaults. The caller keeps its own reference to pkBuffer.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromCompiledBuffer(
    ID3DXBuffer* pkBuffer, unsigned int uiBufferSize, const char* pcShaderName, const char* pcEntryPoint,
    const char* pcShaderTarget, IDirect3DVertexDeclaration9*, unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    if (!pkBuffer || !pkBuffer->GetBufferPointer())
        return nullptr;
    // The given size may not run past the buffer, and the table is read only from whole code.
    unsigned int uiSize = uiBufferSize < pkBuffer->GetBufferSize() ? uiBufferSize : pkBuffer->GetBufferSize();
    const void* pvBytes = pkBuffer->GetBufferPointer();
    Compiled kCompiled;
    // The order of the two tests matters. D3DXGetShaderConstantTable is given no length, so it
    // runs only once GetShaderCodeSize has returned a non-zero size within uiSize bytes. The last
    // argument is false for vertex code and true for pixel code.
    if (NiD3DUtility::GetShaderCodeSize(pvBytes, uiSize, false) == 0 ||
        FAILED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(pvBytes), &kCompiled.m_pkTable)))
        return nullptr;
    // Copied only after the checks have passed, so the early returns above have no code block to
    // free.
    kCompiled.m_pvCode = CopyCode(pvBytes, uiSize);
    kCompiled.m_uiCodeSize = uiSize;
    return MakeVertexShader(kCompiled, nullptr, pcShaderName, HLSLEntryPoint(pcEntryPoint),
                            VertexTarget(pcShaderTarget), uiUsage, bSoftwareVP, bRecoverable);
}

// Pixel version of the compiled path, with the same checks and the same copy.
NiD3DPixelShader*
NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* pkBuffer, unsigned int uiBufferSize,
                                                                   const char* pcShaderName, const char* pcEntryPoint,
                                                                   const char* pcShaderTarget, bool bRecoverable)
{
    if (!pkBuffer || !pkBuffer->GetBufferPointer())
        return nullptr;
    // The smaller size wins: a request for 4096 bytes of a 1000-byte buffer uses 1000, and a
    // request for 600 uses 600.
    unsigned int uiSize = uiBufferSize < pkBuffer->GetBufferSize() ? uiBufferSize : pkBuffer->GetBufferSize();
    const void* pvBytes = pkBuffer->GetBufferPointer();
    Compiled kCompiled;
    // Here true asks for pixel code. As in the vertex version, the size check must come before the
    // table is read.
    if (NiD3DUtility::GetShaderCodeSize(pvBytes, uiSize, true) == 0 ||
        FAILED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(pvBytes), &kCompiled.m_pkTable)))
        return nullptr;
    kCompiled.m_pvCode = CopyCode(pvBytes, uiSize);
    kCompiled.m_uiCodeSize = uiSize;
    return MakePixelShader(kCompiled, nullptr, pcShaderName, HLSLEntryPoint(pcEntryPoint), PixelTarget(pcShaderTarget),
                           bRecoverable);
}

// The base class makes the handle again, then the constant table is rebuilt from the code the
// program holds. The result tells only about the handle: if no table can be read, the program
// keeps the one it had and the call still returns true.
bool NiD3DShaderProgramCreatorHLSL::RecreateVertexShader(NiD3DVertexShader* pkShader)
{
    if (!NiD3DShaderProgramCreator::RecreateVertexShader(pkShader))
        return false;
    ID3DXConstantTable* pkTable = nullptr;
    NiD3DHLSLVertexShader* pkHLSL = NiDynamicCast(NiD3DHLSLVertexShader, pkShader);
    // The cast gives null for a program that is not an HLSL one, and such a program has no table
    // to set.
    if (pkHLSL && SUCCEEDED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(pkShader->GetCode()), &pkTable)))
    {
        // The program takes its own reference before the local one is released, as in
        // HLSLCreatorFinish.
        pkHLSL->SetConstantTable(pkTable);
        pkTable->Release();
    }
    return true;
}

// Pixel counterpart of RecreateVertexShader; a table that cannot be read does not turn success
// into failure here either.
bool NiD3DShaderProgramCreatorHLSL::RecreatePixelShader(NiD3DPixelShader* pkShader)
{
    if (!NiD3DShaderProgramCreator::RecreatePixelShader(pkShader))
        return false;
    ID3DXConstantTable* pkTable = nullptr;
    NiD3DHLSLPixelShader* pkHLSL = NiDynamicCast(NiD3DHLSLPixelShader, pkShader);
    // Short-circuiting matters: when the cast fails no table is requested, so pkTable stays null
    // and needs no release.
    if (pkHLSL && SUCCEEDED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(pkShader->GetCode()), &pkTable)))
    {
        pkHLSL->SetConstantTable(pkTable);
        pkTable->Release();
    }
    return true;
}
