#include "engine/shaders/d3d10/NSBD3D10ShaderLibrary.h"

#include <cstring>

#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "platform/os/FindFile.h"

NSBD3D10ShaderLibrary::NSBD3D10ShaderLibrary() : NiD3D10ShaderLibrary("NSBShaderLib")
{}

NSBD3D10ShaderLibrary::~NSBD3D10ShaderLibrary()
{
    OutputDebugStringA("Releasing Binary Shaders!\n");
    m_kShaders.clear();
}

NSBD3D10Shader* NSBD3D10ShaderLibrary::FindNSBShader(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const NSBD3D10ShaderPtr& spShader : m_kShaders)
        if (spShader->GetName() && std::strcmp(spShader->GetName(), pcName) == 0)
            return spShader;
    return nullptr;
}

bool NSBD3D10ShaderLibrary::InsertNSBShader(NSBD3D10Shader* pkShader)
{
    if (!pkShader)
        return false;
    if (FindNSBShader(pkShader->GetName()))
    {
        NiD3DUtility::Log("Shader %s already in list??\n", pkShader->GetName());
        return false;
    }
    m_kShaders.push_back(pkShader);
    if (!m_spLibDesc)
        m_spLibDesc = new NiShaderLibraryDesc;
    NiShaderDesc* pkDesc = pkShader->GetShaderDesc();
    m_spLibDesc->AddShaderDesc(pkDesc);
    m_spLibDesc->AddVertexShaderVersion(pkDesc->GetMinVertexShaderVersion());
    m_spLibDesc->AddVertexShaderVersion(pkDesc->GetMaxVertexShaderVersion());
    m_spLibDesc->AddGeometryShaderVersion(pkDesc->GetMinGeometryShaderVersion());
    m_spLibDesc->AddGeometryShaderVersion(pkDesc->GetMaxGeometryShaderVersion());
    m_spLibDesc->AddPixelShaderVersion(pkDesc->GetMinPixelShaderVersion());
    m_spLibDesc->AddPixelShaderVersion(pkDesc->GetMaxPixelShaderVersion());
    m_spLibDesc->AddUserDefinedVersion(pkDesc->GetMinUserDefinedVersion());
    m_spLibDesc->AddUserDefinedVersion(pkDesc->GetMaxUserDefinedVersion());
    m_spLibDesc->AddPlatformFlags(pkDesc->GetPlatformFlags());
    return true;
}

NiShader* NSBD3D10ShaderLibrary::GetShader(NiRenderer*, const char* pcName, unsigned int uiImplementation)
{
    NSBD3D10Shader* pkShader = FindNSBShader(pcName);
    return pkShader ? pkShader->GetD3D10Shader(uiImplementation) : nullptr;
}

bool NSBD3D10ShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    const NiFixedString& kName = pkShader->GetName();
    return ReleaseShader(kName ? static_cast<const char*>(kName) : nullptr, pkShader->GetImplementation());
}

bool NSBD3D10ShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NSBD3D10Shader* pkShader = FindNSBShader(pcName);
    NSBImplementation* pkImplementation = pkShader ? pkShader->GetImplementationByIndex(uiImplementation) : nullptr;
    return pkImplementation && pkImplementation->ReleaseD3D10Shader();
}

NSBD3D10ShaderLibrary* NSBD3D10ShaderLibrary::LoadNSBD3D10Shaders(unsigned int uiDirectoryCount,
                                                                  const char* const* apcDirectories, bool bRecurse)
{
    NSBD3D10ShaderLibrary* pkLibrary = new NSBD3D10ShaderLibrary;
    for (unsigned int i = 0; apcDirectories && i < uiDirectoryCount; i++)
    {
        NSBShaderFileCollector* pkCollector = NSBShaderFileCollector::GetCollector();
        pkCollector->FindFiles(apcDirectories[i], ".NSB", bRecurse);
        const bool bLoaded = pkCollector->LoadAll(pkLibrary);
        NSBShaderFileCollector::DestroyCollector();
        if (!bLoaded)
            NiD3DUtility::Log("LoadNSBD3D10Shaders failed on %s\n", apcDirectories[i] ? apcDirectories[i] : "");
    }
    if (pkLibrary->GetShaderCount() == 0)
    {
        NSBD3D10ShaderLibraryPtr spDrop = pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}
