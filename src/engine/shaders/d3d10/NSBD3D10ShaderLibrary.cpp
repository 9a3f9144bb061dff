/*
 * Keeps NSB shaders in one list, searches it by name and turns each request into a Direct3D 10
 * shader built by the NSB shader found. Lookup, insertion, release by pointer and folder loading
 * go through common NSB helpers that are handed this library or its list, while release by name
 * goes to the implementation at the given index.
 */
#include "engine/shaders/d3d10/NSBD3D10ShaderLibrary.h"

#include <cstring>

#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/shaders/nsb/NSBLibraryShaders.h"
#include "platform/os/FindFile.h"

NSBD3D10ShaderLibrary::NSBD3D10ShaderLibrary() : NiD3D10ShaderLibrary("NSBShaderLib")
{}

NSBD3D10ShaderLibrary::~NSBD3D10ShaderLibrary()
{
    OutputDebugStringA("Releasing Binary Shaders!\n");
    // Drops the list's references before the base class destructor runs.
    m_kShaders.clear();
}

NSBD3D10Shader* NSBD3D10ShaderLibrary::FindNSBShader(const char* pcName) const
{
    return FindNSBShaderByName(m_kShaders, pcName);
}

bool NSBD3D10ShaderLibrary::InsertNSBShader(NSBD3D10Shader* pkShader)
{
    return InsertNSBShaderByName(m_kShaders, m_spLibDesc, pkShader, true);
}

NiShader* NSBD3D10ShaderLibrary::GetShader(NiRenderer*, const char* pcName, unsigned int uiImplementation)
{
    NSBD3D10Shader* pkShader = FindNSBShader(pcName);
    return pkShader ? pkShader->GetD3D10Shader(uiImplementation) : nullptr;
}

bool NSBD3D10ShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    return ReleaseNSBShaderByName(*this, pkShader);
}

// An unknown name or an index without an implementation gives false and releases nothing;
// otherwise the implementation's own answer is returned.
bool NSBD3D10ShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NSBD3D10Shader* pkShader = FindNSBShader(pcName);
    NSBImplementation* pkImplementation = pkShader ? pkShader->GetImplementationByIndex(uiImplementation) : nullptr;
    return pkImplementation && pkImplementation->ReleaseD3D10Shader();
}

NSBD3D10ShaderLibrary* NSBD3D10ShaderLibrary::LoadNSBD3D10Shaders(unsigned int uiDirectoryCount,
                                                                  const char* const* apcDirectories, bool bRecurse)
{
    return LoadNSBShaderFolders<NSBD3D10ShaderLibrary>(uiDirectoryCount, apcDirectories, bRecurse,
                                                       "LoadNSBD3D10Shaders");
}
