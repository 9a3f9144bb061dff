#pragma once
// What the Direct3D 9 and Direct3D 10 binary shader libraries do alike over their own shader
// type: the list found by name, a shader taken in once with its versions noted in the library
// description, a release by a shader's name, and the library built from the ".NSB" files of
// the shader folders.
#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"

#include <cstring>
#include <vector>

// The first shader of exactly that name; null for a null name.
template <class Shader>
Shader* FindNSBShaderByName(const std::vector<NiPointer<Shader>>& kShaders, const char* pcName)
{
    if (!pcName)
        return nullptr;
    for (const NiPointer<Shader>& spShader : kShaders)
        if (spShader->GetName() && std::strcmp(spShader->GetName(), pcName) == 0)
            return spShader;
    return nullptr;
}

// Appends the shader unless it is null or its name is held already (logged); the library
// description takes the shader's description and versions, the geometry-program versions
// only when asked.
template <class Shader>
bool InsertNSBShaderByName(std::vector<NiPointer<Shader>>& kShaders, NiShaderLibraryDescPtr& spLibDesc,
                           Shader* pkShader, bool bGeometryVersions)
{
    if (!pkShader)
        return false;
    if (FindNSBShaderByName(kShaders, pkShader->GetName()))
    {
        NiD3DUtility::Log("Shader %s already in list??\n", pkShader->GetName());
        return false;
    }
    kShaders.push_back(pkShader);
    if (!spLibDesc)
        spLibDesc = new NiShaderLibraryDesc;
    NiShaderDesc* pkDesc = pkShader->GetShaderDesc();
    spLibDesc->AddShaderDesc(pkDesc);
    spLibDesc->AddVertexShaderVersion(pkDesc->GetMinVertexShaderVersion());
    spLibDesc->AddVertexShaderVersion(pkDesc->GetMaxVertexShaderVersion());
    if (bGeometryVersions)
    {
        spLibDesc->AddGeometryShaderVersion(pkDesc->GetMinGeometryShaderVersion());
        spLibDesc->AddGeometryShaderVersion(pkDesc->GetMaxGeometryShaderVersion());
    }
    spLibDesc->AddPixelShaderVersion(pkDesc->GetMinPixelShaderVersion());
    spLibDesc->AddPixelShaderVersion(pkDesc->GetMaxPixelShaderVersion());
    spLibDesc->AddUserDefinedVersion(pkDesc->GetMinUserDefinedVersion());
    spLibDesc->AddUserDefinedVersion(pkDesc->GetMaxUserDefinedVersion());
    spLibDesc->AddPlatformFlags(pkDesc->GetPlatformFlags());
    return true;
}

// The library's release by name and implementation, for a shader it handed out.
template <class Library>
bool ReleaseNSBShaderByName(Library& kLibrary, NiShader* pkShader)
{
    if (!pkShader)
        return false;
    const NiFixedString& kName = pkShader->GetName();
    return kLibrary.ReleaseShader(kName ? static_cast<const char*>(kName) : nullptr, pkShader->GetImplementation());
}

// Fills a new library with every ".NSB" file of the folders (a folder that fails is logged as
// "<pcWhat> failed on <folder>"); null when no shader loaded.
template <class Library>
Library* LoadNSBShaderFolders(unsigned int uiDirectoryCount, const char* const* apcDirectories, bool bRecurse,
                              const char* pcWhat)
{
    Library* pkLibrary = new Library;
    for (unsigned int i = 0; apcDirectories && i < uiDirectoryCount; i++)
    {
        NSBShaderFileCollector* pkCollector = NSBShaderFileCollector::GetCollector();
        pkCollector->FindFiles(apcDirectories[i], ".NSB", bRecurse);
        const bool bLoaded = pkCollector->LoadAll(pkLibrary);
        NSBShaderFileCollector::DestroyCollector();
        if (!bLoaded)
            NiD3DUtility::Log("%s failed on %s\n", pcWhat, apcDirectories[i] ? apcDirectories[i] : "");
    }
    if (pkLibrary->GetShaderCount() == 0)
    {
        NiPointer<Library> spDrop = pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}
