#include "engine/shaders/nsb/NiBinaryShader.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"

NiImplementRTTI(NiBinaryShader, NiD3DShader);

NiBinaryShader::NiBinaryShader() = default;

NiBinaryShader::~NiBinaryShader() = default;

bool NiBinaryShader::Initialize()
{
    if (m_bInitialized)
        return m_bInitializeResult;
    if (!NiD3DShader::Initialize())
        return false;
    m_bInitializeResult = LoadPrograms();
    return m_bInitializeResult;
}

bool NiBinaryShader::LoadPrograms()
{
    bool bAll = true;
    for (unsigned int i = 0; i < GetPassCount(); i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        bAll = LoadVertexShaderProgram(*pkPass) && bAll;
        bAll = LoadGeometryShaderProgram(*pkPass) && bAll;
        bAll = LoadPixelShaderProgram(*pkPass) && bAll;
    }
    return bAll;
}

bool NiBinaryShader::SetPass(unsigned int uiIndex, NiD3DPass* pkPass)
{
    if (!pkPass)
        return false;
    while (GetPassCount() < uiIndex)
        AppendPass(NiD3DPass::CreateNewPass());
    if (uiIndex == GetPassCount())
    {
        AppendPass(pkPass);
        return true;
    }
    m_kPasses.SetAt(static_cast<unsigned short>(uiIndex), pkPass);
    return true;
}

bool NiBinaryShader::LoadVertexShaderProgram(NiD3DPass& kPass)
{
    const char* pcFile = kPass.GetVertexShaderProgramFileName();
    if (!pcFile || !pcFile[0])
        return true;
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(GetShaderDecl());
    NiD3DVertexShader* pkProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        pcFile, pcFile, kPass.GetVertexShaderProgramEntryPoint(), kPass.GetVertexShaderProgramShaderTarget(),
        pkDecl ? pkDecl->GetD3DDeclaration() : nullptr, 0, kPass.GetSoftwareVertexProcessing(), true);
    kPass.SetVertexShader(pkProgram);
    return pkProgram != nullptr;
}

bool NiBinaryShader::LoadGeometryShaderProgram(NiD3DPass&)
{
    // Direct3D 9 has no geometry programs: nothing to load.
    return true;
}

bool NiBinaryShader::LoadPixelShaderProgram(NiD3DPass& kPass)
{
    const char* pcFile = kPass.GetPixelShaderProgramFileName();
    if (!pcFile || !pcFile[0])
        return true;
    NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromFile(
        pcFile, pcFile, kPass.GetPixelShaderProgramEntryPoint(), kPass.GetPixelShaderProgramShaderTarget(), true);
    kPass.SetPixelShader(pkProgram);
    return pkProgram != nullptr;
}
