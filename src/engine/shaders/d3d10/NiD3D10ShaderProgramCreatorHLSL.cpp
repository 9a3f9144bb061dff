/*
 * Compiles HLSL source and turns the byte code into Direct3D 10 programs through one shared
 * creator, which the program factory finds by file extension. The source methods compile and then
 * call the matching code method, which makes the device shader, wraps it in a program and attaches
 * the creator and a reflection. The recreate methods use the byte code kept in the program, so
 * nothing is compiled again. Making a shader needs a current Direct3D 10 renderer and fails
 * without one. The factory must exist before Startup.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreatorHLSL.h"

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"

namespace
{
// Returns a reference to the pointer, so Startup and Shutdown set it through this same call.
NiD3D10ShaderProgramCreatorHLSL*& HLSLCreatorInstance()
{
    static NiD3D10ShaderProgramCreatorHLSL* s_pkCreator = nullptr;
    return s_pkCreator;
}

// The device of the current Direct3D 10 renderer, or null.
ID3D10Device* HLSLDevice()
{
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    return pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}

// Flags every compile gets; nothing in this system changes them.
constexpr unsigned int HLSL_GLOBAL_COMPILE_FLAGS = 0;
} // namespace

// Needs the factory to exist: registration is refused without one, and a second call returns early
// because the creator is already there, so it doesn't register again.
void NiD3D10ShaderProgramCreatorHLSL::Startup()
{
    if (HLSLCreatorInstance())
        return;
    HLSLCreatorInstance() = new NiD3D10ShaderProgramCreatorHLSL;
    for (const char* pcExtension : {"hlsl", "vsh", "gsh", "psh"})
        NiD3D10ShaderProgramFactory::RegisterProgramCreator(pcExtension, HLSLCreatorInstance());
}

// Programs keep a plain pointer to this creator, so none may be asked to recreate its device
// shader after this.
void NiD3D10ShaderProgramCreatorHLSL::Shutdown()
{
    if (!HLSLCreatorInstance())
        return;
    // Has to come before the delete, since the factory's map holds the same plain pointer.
    NiD3D10ShaderProgramFactory::UnregisterProgramCreator(HLSLCreatorInstance());
    delete HLSLCreatorInstance();
    HLSLCreatorInstance() = nullptr;
}

NiD3D10ShaderProgramCreatorHLSL* NiD3D10ShaderProgramCreatorHLSL::GetInstance()
{
    return HLSLCreatorInstance();
}

// Fills in what the caller left out, then compiles. The flags of the creator and of the call are
// combined with OR, so a call can add flags but not switch one off: creator flags 1 and call flags
// 4 give 5.
ID3D10Blob* NiD3D10ShaderProgramCreatorHLSL::Compile(ID3D10Blob* pkSource, const char* pcFileName,
                                                     const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
                                                     const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                                                     NiGPUProgram::ProgramType eType)
{
    ID3D10Device* pkDevice = HLSLDevice();
    if (!pkDevice || !pkSource)
        return nullptr;
    if (!pcEntry || !*pcEntry)
        pcEntry = "main";
    // The profile then follows from the device and the stage; a type that is neither vertex nor
    // pixel is taken as geometry.
    if (!pcProfile || !*pcProfile)
    {
        pcProfile = eType == NiGPUProgram::PROGRAM_VERTEX  ? NiD3D10Renderer::GetVertexShaderProfile(pkDevice)
                    : eType == NiGPUProgram::PROGRAM_PIXEL ? NiD3D10Renderer::GetPixelShaderProfile(pkDevice)
                                                           : NiD3D10Renderer::GetGeometryShaderProfile(pkDevice);
    }
    ID3D10Blob* pkCode = nullptr;
    ID3D10Blob* pkErrors = nullptr;
    const HRESULT hr = NiD3D10Renderer::CompileShader(
        static_cast<const char*>(pkSource->GetBufferPointer()), pkSource->GetBufferSize(), pcFileName, pkDefines,
        pkInclude, pcEntry, pcProfile, HLSL_GLOBAL_COMPILE_FLAGS | m_uiCreationFlags | uiFlags, &pkCode, &pkErrors);
    // The compiler can return messages on success too, as warnings, so the blob is released before
    // the result is looked at.
    if (pkErrors)
        pkErrors->Release();
    // A blob that comes with a failure code is released here, so the caller owns a blob only when
    // it gets one back.
    if (FAILED(hr) || !pkCode)
    {
        if (pkCode)
            pkCode->Release();
        return nullptr;
    }
    return pkCode;
}

// A failed reflection isn't an error: the program is still made but has no constant buffer names.
// The creator is set first, so the program can ask for recreation either way.
void NiD3D10ShaderProgramCreatorHLSL::AttachReflection(NiD3D10ShaderProgram* pkProgram, ID3D10Blob* pkCode)
{
    pkProgram->SetCreator(this);
    ID3D10ShaderReflection* pkReflection = nullptr;
    if (SUCCEEDED(NiD3D10Renderer::ReflectShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkReflection)) &&
        pkReflection)
    {
        pkProgram->SetReflection(pkReflection, true);
        // SetReflection took its own reference, so the one from ReflectShader is given back.
        pkReflection->Release();
    }
}

// Owns the compiled blob only until the program has taken its own reference, so the release is due
// on success and failure alike.
bool NiD3D10ShaderProgramCreatorHLSL::CreateVertexShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                                                   const D3D10_SHADER_MACRO* pkDefines,
                                                                   ID3D10Include* pkInclude, const char* pcEntry,
                                                                   const char* pcProfile, unsigned int uiFlags,
                                                                   const char* pcProgramName,
                                                                   NiD3D10VertexShaderPtr& spProgram)
{
    ID3D10Blob* pkCode =
        Compile(pkSource, pcFileName, pkDefines, pkInclude, pcEntry, pcProfile, uiFlags, NiGPUProgram::PROGRAM_VERTEX);
    if (!pkCode)
        return false;
    const bool bMade = CreateVertexShaderFromCode(pkCode, pcProgramName, spProgram);
    pkCode->Release();
    return bMade;
}

// spProgram is assigned only once the device shader exists, so on failure it keeps what it held.
bool NiD3D10ShaderProgramCreatorHLSL::CreateVertexShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                                                 NiD3D10VertexShaderPtr& spProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    if (!pkDevice || !pkCode)
        return false;
    ID3D10VertexShader* pkShader = nullptr;
    if (FAILED(pkDevice->CreateVertexShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader)) ||
        !pkShader)
    {
        if (pkShader)
            pkShader->Release();
        return false;
    }
    // The program's constructor references both the shader and the code. A fresh shader's count
    // goes from 1 to 2 here and back to 1 at the release below, which leaves the program as its
    // owner.
    spProgram = new NiD3D10VertexShader(pkShader, pkCode);
    spProgram->SetName(pcProgramName ? pcProgramName : "");
    pkShader->Release();
    AttachReflection(spProgram, pkCode);
    return true;
}

bool NiD3D10ShaderProgramCreatorHLSL::CreateGeometryShaderFromSource(
    ID3D10Blob* pkSource, const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
    const char* pcEntry, const char* pcProfile, unsigned int uiFlags, const char* pcProgramName,
    const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput, unsigned int uiEntryCount, unsigned int uiStride,
    NiD3D10GeometryShaderPtr& spProgram)
{
    ID3D10Blob* pkCode = Compile(pkSource, pcFileName, pkDefines, pkInclude, pcEntry, pcProfile, uiFlags,
                                 NiGPUProgram::PROGRAM_GEOMETRY);
    if (!pkCode)
        return false;
    const bool bMade =
        CreateGeometryShaderFromCode(pkCode, pcProgramName, pkStreamOutput, uiEntryCount, uiStride, spProgram);
    pkCode->Release();
    return bMade;
}

namespace
{
// A stream output shader needs entries, a count and a stride; if one of them is null or zero, a
// plain geometry shader is made. The factory's null, 0, 0 ends up there.
HRESULT HLSLMakeGeometryShader(ID3D10Device* pkDevice, ID3D10Blob* pkCode,
                               const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput, unsigned int uiEntryCount,
                               unsigned int uiStride, ID3D10GeometryShader** ppkShader)
{
    if (pkStreamOutput && uiEntryCount && uiStride)
        return pkDevice->CreateGeometryShaderWithStreamOutput(pkCode->GetBufferPointer(), pkCode->GetBufferSize(),
                                                              pkStreamOutput, uiEntryCount, uiStride, ppkShader);
    return pkDevice->CreateGeometryShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), ppkShader);
}
} // namespace

bool NiD3D10ShaderProgramCreatorHLSL::CreateGeometryShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                                                   const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput,
                                                                   unsigned int uiEntryCount, unsigned int uiStride,
                                                                   NiD3D10GeometryShaderPtr& spProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    if (!pkDevice || !pkCode)
        return false;
    ID3D10GeometryShader* pkShader = nullptr;
    if (FAILED(HLSLMakeGeometryShader(pkDevice, pkCode, pkStreamOutput, uiEntryCount, uiStride, &pkShader)) ||
        !pkShader)
    {
        if (pkShader)
            pkShader->Release();
        return false;
    }
    spProgram = new NiD3D10GeometryShader(pkShader, pkCode);
    spProgram->SetName(pcProgramName ? pcProgramName : "");
    pkShader->Release();
    // Kept in the program because the declaration is passed apart from the byte code;
    // RecreateGeometryShader hands it back to get the same kind of shader.
    spProgram->SetStreamOutputDeclaration(pkStreamOutput, uiEntryCount, uiStride);
    AttachReflection(spProgram, pkCode);
    return true;
}

// Works as the vertex version, with the pixel stage choosing the default profile.
bool NiD3D10ShaderProgramCreatorHLSL::CreatePixelShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                                                  const D3D10_SHADER_MACRO* pkDefines,
                                                                  ID3D10Include* pkInclude, const char* pcEntry,
                                                                  const char* pcProfile, unsigned int uiFlags,
                                                                  const char* pcProgramName,
                                                                  NiD3D10PixelShaderPtr& spProgram)
{
    ID3D10Blob* pkCode =
        Compile(pkSource, pcFileName, pkDefines, pkInclude, pcEntry, pcProfile, uiFlags, NiGPUProgram::PROGRAM_PIXEL);
    if (!pkCode)
        return false;
    const bool bMade = CreatePixelShaderFromCode(pkCode, pcProgramName, spProgram);
    pkCode->Release();
    return bMade;
}

// Returns true once the program exists, even if its reflection could not be read.
bool NiD3D10ShaderProgramCreatorHLSL::CreatePixelShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                                                NiD3D10PixelShaderPtr& spProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    if (!pkDevice || !pkCode)
        return false;
    ID3D10PixelShader* pkShader = nullptr;
    if (FAILED(pkDevice->CreatePixelShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader)) ||
        !pkShader)
    {
        if (pkShader)
            pkShader->Release();
        return false;
    }
    spProgram = new NiD3D10PixelShader(pkShader, pkCode);
    spProgram->SetName(pcProgramName ? pcProgramName : "");
    pkShader->Release();
    AttachReflection(spProgram, pkCode);
    return true;
}

// The reflection and names outlive the device shader, so only the shader is replaced. On failure
// the program is left as it was.
bool NiD3D10ShaderProgramCreatorHLSL::RecreateVertexShader(NiD3D10VertexShader* pkProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    // A null program gives null code, so the chain of tests below stops before pkProgram is used.
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetShaderByteCode() : nullptr;
    ID3D10VertexShader* pkShader = nullptr;
    if (!pkDevice || !pkCode ||
        FAILED(pkDevice->CreateVertexShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader)) ||
        !pkShader)
        return false;
    pkProgram->SetDeviceShader(pkShader);
    pkShader->Release();
    return true;
}

bool NiD3D10ShaderProgramCreatorHLSL::RecreateGeometryShader(NiD3D10GeometryShader* pkProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetShaderByteCode() : nullptr;
    ID3D10GeometryShader* pkShader = nullptr;
    // The stored declaration decides the kind of shader: a program without one has null entries
    // and gets a plain geometry shader.
    if (!pkDevice || !pkCode ||
        FAILED(HLSLMakeGeometryShader(pkDevice, pkCode, pkProgram->GetStreamOutputEntries(),
                                      pkProgram->GetStreamOutputEntryCount(), pkProgram->GetStreamOutputStride(),
                                      &pkShader)) ||
        !pkShader)
        return false;
    pkProgram->SetDeviceShader(pkShader);
    pkShader->Release();
    return true;
}

bool NiD3D10ShaderProgramCreatorHLSL::RecreatePixelShader(NiD3D10PixelShader* pkProgram)
{
    ID3D10Device* pkDevice = HLSLDevice();
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetShaderByteCode() : nullptr;
    ID3D10PixelShader* pkShader = nullptr;
    if (!pkDevice || !pkCode ||
        FAILED(pkDevice->CreatePixelShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader)) ||
        !pkShader)
        return false;
    pkProgram->SetDeviceShader(pkShader);
    pkShader->Release();
    return true;
}
