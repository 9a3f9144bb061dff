/*
 * Turns shader code into Direct3D 9 vertex and pixel shaders on one device, held in statics that
 * all creators share. SetRenderer has to supply a renderer first, because without a device the
 * creation functions return null. Recreation runs a program's kept code through the same creation
 * functions, so no source file is read again. The remaining helpers check input, find program
 * files, copy code and read error text for the derived creators.
 */
#include "engine/dx9/NiD3DShaderProgramCreator.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderFactory.h"
#include "platform/d3dx9/D3DX9.h"

#include <cstring>

NiDX9Renderer* NiD3DShaderProgramCreator::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DShaderProgramCreator::ms_pkD3DDevice = nullptr;

void NiD3DShaderProgramCreator::SetRenderer(NiDX9Renderer* pkRenderer)
{
    // With a null renderer the shared device becomes null too, and later creations then return
    // null without a report.
    NiD3DUtility::HoldDevice(ms_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    ms_pkRenderer = pkRenderer;
}

IDirect3DVertexShader9* NiD3DShaderProgramCreator::CreateD3DVertexShader(const void* pvCode, unsigned int uiCodeSize)
{
    if (!ms_pkD3DDevice || !pvCode)
        return nullptr;
    // The device reads the code up to its end token: it must lie within the bytes held.
    HRESULT hr = D3DERR_INVALIDCALL;
    // The result starts as a failure, so code that GetShaderCodeSize turns down never reaches the
    // device, yet takes the same report and null return as a refusal by the device.
    IDirect3DVertexShader9* pkShader = nullptr;
    if (NiD3DUtility::GetShaderCodeSize(pvCode, uiCodeSize, false) != 0)
        hr = ms_pkD3DDevice->CreateVertexShader(static_cast<const DWORD*>(pvCode), &pkShader);
    if (FAILED(hr))
    {
        NiShaderFactory::ReportError(1, false, "Failed to create vertex shader\nError 0x%08x\n",
                                     static_cast<unsigned int>(hr));
        return nullptr;
    }
    return pkShader;
}

IDirect3DPixelShader9* NiD3DShaderProgramCreator::CreateD3DPixelShader(const void* pvCode, unsigned int uiCodeSize)
{
    // A missing device or missing code returns null silently; only code that was actually tried is
    // reported.
    if (!ms_pkD3DDevice || !pvCode)
        return nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    IDirect3DPixelShader9* pkShader = nullptr;
    if (NiD3DUtility::GetShaderCodeSize(pvCode, uiCodeSize, true) != 0)
        hr = ms_pkD3DDevice->CreatePixelShader(static_cast<const DWORD*>(pvCode), &pkShader);
    if (FAILED(hr))
    {
        NiShaderFactory::ReportError(1, false, "Failed to create pixel shader\nError 0x%08x\n",
                                     static_cast<unsigned int>(hr));
        return nullptr;
    }
    return pkShader;
}

bool NiD3DShaderProgramCreator::RecreateVertexShader(NiD3DVertexShader* pkShader)
{
    if (!pkShader || !pkShader->GetCode())
        return false;
    IDirect3DVertexShader9* hShader = CreateD3DVertexShader(pkShader->GetCode(), pkShader->GetCodeSize());
    if (!hShader)
        return false;
    // The handle is replaced only after creation succeeded, so a failure leaves the program with
    // the one it had.
    pkShader->SetShaderHandle(hShader);
    return true;
}

bool NiD3DShaderProgramCreator::RecreatePixelShader(NiD3DPixelShader* pkShader)
{
    if (!pkShader || !pkShader->GetCode())
        return false;
    IDirect3DPixelShader9* hShader = CreateD3DPixelShader(pkShader->GetCode(), pkShader->GetCodeSize());
    if (!hShader)
        return false;
    pkShader->SetShaderHandle(hShader);
    return true;
}

bool NiD3DShaderProgramCreator::CheckCodeBuffer(const void* pvBuffer, unsigned int uiBufferSize, bool bRecoverable)
{
    if (pvBuffer && uiBufferSize != 0)
        return true;
    NiShaderFactory::ReportError(1, bRecoverable, "Invalid shader buffer\n");
    return false;
}

const char* NiD3DShaderProgramCreator::ErrorText(ID3DXBuffer* pkErrors)
{
    if (!pkErrors || !pkErrors->GetBufferPointer())
        return nullptr;
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    // The text is handed to a %s format, so a terminator must lie inside the buffer. Four bytes
    // "abc\0" are returned, four bytes "abcd" give null, and so does a buffer of size 0.
    for (DWORD i = 0; i < pkErrors->GetBufferSize(); i++)
        if (pcText[i] == '\0')
            return pcText;
    return nullptr;
}

bool NiD3DShaderProgramCreator::FindProgramFile(const char* pcFileName, char* acPath, unsigned int uiPathSize,
                                                bool bNameRecoverable, bool bRecoverable)
{
    // The two failures carry separate recoverable flags, so a caller can treat an empty name more
    // strictly than a file that is not found.
    if (!pcFileName || !*pcFileName)
    {
        NiShaderFactory::ReportError(1, bNameRecoverable, "Invalid shader file name\n");
        return false;
    }
    if (!NiD3DShaderProgramFactory::LocateProgramFile(pcFileName, acPath, uiPathSize))
    {
        NiShaderFactory::ReportError(1, bRecoverable, "Failed to find shader program file %s\n", pcFileName);
        return false;
    }
    return true;
}

void* NiD3DShaderProgramCreator::CopyCode(const void* pvCode, unsigned int uiSize)
{
    // A size of 0 still allocates one byte and skips the copy, so pvCode may be null in that case.
    // The caller owns the result.
    void* pvCopy = NiMemAlloc(uiSize ? uiSize : 1);
    if (uiSize)
        std::memcpy(pvCopy, pvCode, uiSize);
    return pvCopy;
}
