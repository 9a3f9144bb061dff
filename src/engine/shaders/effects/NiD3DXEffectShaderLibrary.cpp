/*
 * Finds effect files in the shader folders, loads them and serves shaders from them by name.
 * Create runs the loader once per folder; the loader collects paths, gets each file from the
 * effect factory and hands it to AddEffectFile, which records its descriptions and indexes its
 * technique sets. GetShader later needs only that index. The library deletes its files when it
 * goes, and the index merely points into them. Loader and factory outlive a single library and are
 * released by the shutdown step registered at startup.
 */
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/effects/NiD3DXEffectParameter.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"

#include <algorithm>

namespace
{
// Returns a reference to the pointer itself, so that GetInstance can fill it and Destroy can clear
// it.
NiD3DXEffectLoader*& EffectLoaderSlot()
{
    static NiD3DXEffectLoader* s_pkLoader = nullptr;
    return s_pkLoader;
}

// Nothing to prepare: the loader is created on first use by GetInstance.
void EffectLibraryInit()
{}

void EffectLibraryShutdown()
{
    NiD3DXEffectParameter::ReleaseBoneMatrixBuffer();
    NiD3DXEffectLoader::Destroy();
    NiD3DXEffectFactory::Shutdown();
}
} // namespace

void NiD3DXEffectShaderLibraryStartup()
{
    // A static local is initialized once, so repeated startup calls register the two steps a
    // single time, while pending inits are run on every call.
    static const bool s_bAdded = NiStaticDataManager::AddLibrary(&EffectLibraryInit, &EffectLibraryShutdown);
    (void)s_bAdded;
    NiStaticDataManager::RunPendingInits();
}

bool LoadD3DXEffectShaderLibrary(NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                 const char* const* apcDirectories, bool bRecurse, NiShaderLibrary** ppkLibrary)
{
    if (!ppkLibrary)
        return false;
    *ppkLibrary = nullptr;
    // Another kind of renderer is no error: the result is true and the library stays null, so
    // callers have to test both. A null renderer passes this check, but Create then refuses it and
    // the result is false.
    if (pkRenderer && !NiIsKindOf(NiDX9Renderer, pkRenderer))
        return true;
    *ppkLibrary = NiD3DXEffectShaderLibrary::Create(pkRenderer, uiDirectoryCount, apcDirectories, bRecurse);
    return *ppkLibrary != nullptr;
}

// ---- the library

NiD3DXEffectShaderLibrary::NiD3DXEffectShaderLibrary() : NiD3DShaderLibrary("NiD3DXEffectShaderLib")
{}

// The index goes first because its sets belong to the files deleted next.
NiD3DXEffectShaderLibrary::~NiD3DXEffectShaderLibrary()
{
    m_kTechniques.clear();
    for (NiD3DXEffectFile* pkFile : m_kFiles)
        delete pkFile;
    m_kFiles.clear();
}

NiD3DXEffectShaderLibrary* NiD3DXEffectShaderLibrary::Create(NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                                             const char* const* apcDirectories, bool bRecurse)
{
    if (!pkRenderer)
        return nullptr;
    NiD3DXEffectShaderLibrary* pkLibrary = new NiD3DXEffectShaderLibrary;
    pkLibrary->SetRenderer(pkRenderer);
    // A null directory array loads nothing, and the library is then dropped below for having no
    // files.
    for (unsigned int i = 0; apcDirectories && i < uiDirectoryCount; i++)
    {
        // Fetched anew for each folder because GetInstance empties the found paths. Otherwise the
        // second folder's load would go through the first folder's files again.
        NiD3DXEffectLoader* pkLoader = NiD3DXEffectLoader::GetInstance();
        if (!pkLoader->LoadD3DXEffectFiles(pkLibrary, apcDirectories[i], bRecurse))
            NiD3DUtility::Log("LoadD3DXEffectFiles failed on %s\n", apcDirectories[i] ? apcDirectories[i] : "");
    }
    if (pkLibrary->GetEffectFileCount() == 0)
    {
        // The smart pointer takes the only reference, and leaving the scope releases it, which
        // deletes the library.
        NiD3DXEffectShaderLibraryPtr spDrop = pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}

NiShader* NiD3DXEffectShaderLibrary::GetShader(NiRenderer* pkRenderer, const char* pcName,
                                               unsigned int uiImplementation)
{
    if (!NiIsKindOf(NiDX9Renderer, pkRenderer))
        return nullptr;
    // Cheap when the renderer is unchanged, as SetRenderer then returns at once.
    SetRenderer(pkRenderer);
    NiD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    return pkSet ? pkSet->GetD3DShader(pkRenderer, uiImplementation) : nullptr;
}

bool NiD3DXEffectShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    // The technique is found by the shader's name and implementation, not by comparing pointers.
    return pkShader && ReleaseShader(pkShader->GetName().GetString(), pkShader->GetImplementation());
}

bool NiD3DXEffectShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NiD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    NiD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(uiImplementation) : nullptr;
    return pkTechnique && pkTechnique->ReleaseShader();
}

void NiD3DXEffectShaderLibrary::SetRenderer(NiRenderer* pkRenderer)
{
    // A renderer that is not Direct3D 9 casts to null, so it counts as no change while the library
    // has none.
    if (NiDynamicCast(NiDX9Renderer, pkRenderer) == m_pkRenderer)
        return;
    NiD3DShaderLibrary::SetRenderer(pkRenderer);
    // The factory has to follow the change too, since it is what loads the effect files.
    NiD3DXEffectFactory::SetRenderer(pkRenderer);
}

// On success the library owns the file and deletes it in its destructor.
bool NiD3DXEffectShaderLibrary::AddEffectFile(NiD3DXEffectFile* pkFile)
{
    if (!pkFile)
        return false;
    // Holding a file twice would delete it twice in the destructor.
    if (std::find(m_kFiles.begin(), m_kFiles.end(), pkFile) != m_kFiles.end())
    {
        NiD3DUtility::Log("File %s already in list??\n", pkFile->GetName());
        return false;
    }
    m_kFiles.push_back(pkFile);
    if (!m_spLibDesc)
        m_spLibDesc = new NiShaderLibraryDesc;
    // The next-call takes no position, so the walk's state is kept outside this loop; do not start
    // another walk of the same file inside it.
    for (NiShaderDesc* pkDesc = pkFile->GetFirstShaderDesc(); pkDesc; pkDesc = pkFile->GetNextShaderDesc())
    {
        m_spLibDesc->AddShaderDesc(pkDesc);
        // Both ends of each version range are added, so the library's description covers the
        // lowest and the highest version of every shader.
        m_spLibDesc->AddPixelShaderVersion(pkDesc->GetMinPixelShaderVersion());
        m_spLibDesc->AddPixelShaderVersion(pkDesc->GetMaxPixelShaderVersion());
        m_spLibDesc->AddVertexShaderVersion(pkDesc->GetMinVertexShaderVersion());
        m_spLibDesc->AddVertexShaderVersion(pkDesc->GetMaxVertexShaderVersion());
        m_spLibDesc->AddUserDefinedVersion(pkDesc->GetMinUserDefinedVersion());
        m_spLibDesc->AddUserDefinedVersion(pkDesc->GetMaxUserDefinedVersion());
        m_spLibDesc->AddPlatformFlags(pkDesc->GetPlatformFlags());
    }
    // Techniques that share a shader name lead to the same set, so the repeated assignment is
    // harmless within a file. Across files the one added last wins the name.
    for (NiD3DXEffectTechnique* pkTechnique = pkFile->GetFirstTechnique(); pkTechnique;
         pkTechnique = pkFile->GetNextTechnique())
        m_kTechniques[pkTechnique->GetShaderName()] = pkFile->GetTechniqueSet(pkTechnique->GetShaderName());
    return true;
}

// Names are matched exactly, including case. A null or unknown name gives null.
NiD3DXEffectTechniqueSet* NiD3DXEffectShaderLibrary::FindTechniqueSet(const char* pcName) const
{
    auto it = pcName ? m_kTechniques.find(pcName) : m_kTechniques.end();
    return it == m_kTechniques.end() ? nullptr : it->second;
}

// ---- the loader

NiD3DXEffectLoader* NiD3DXEffectLoader::GetInstance()
{
    NiD3DXEffectLoader*& pkLoader = EffectLoaderSlot();
    if (!pkLoader)
        pkLoader = new NiD3DXEffectLoader;
    // Paths returned by GetFoundPaths have to be read before the next GetInstance call, which
    // empties that same list.
    pkLoader->m_kFound.clear();
    return pkLoader;
}

// The slot is set to null so that a later GetInstance creates a new loader instead of returning
// the deleted one.
void NiD3DXEffectLoader::Destroy()
{
    delete EffectLoaderSlot();
    EffectLoaderSlot() = nullptr;
}

bool NiD3DXEffectLoader::LoadD3DXEffectFiles(NiD3DXEffectShaderLibrary* pkLibrary, const char* pcDirectory,
                                             bool bRecurse)
{
    // The order of the searches is the order of loading. If a .FX and a .FXO file both define a
    // shader name and load as separate files, the .FXO one ends up in the index.
    FindFiles(pcDirectory, ".FX", bRecurse);
    FindFiles(pcDirectory, ".FXO", bRecurse);
    if (NiD3DXEffectFactory::GetD3DXFallbacks())
        FindFiles(pcDirectory, ".FXL", bRecurse);
    return LoadFoundFiles(pkLibrary);
}

// Appends to the paths already found, so searches for several extensions add up; the return value
// counts this search alone.
unsigned int NiD3DXEffectLoader::FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse)
{
    // The folder walk the binary shader files use: directories never taken for files, entered
    // only when recursing, extensions compared without regard to case.
    NSBShaderFileCollector kCollector;
    const unsigned int uiFound = kCollector.FindFiles(pcDirectory, pcExtension, bRecurse);
    for (const std::string& kPath : kCollector.GetFiles())
    {
        NiD3DUtility::Log("        Found %s File %s\n", pcExtension, kPath.c_str());
        m_kFound.push_back(kPath);
    }
    return uiFound;
}

bool NiD3DXEffectLoader::LoadFoundFiles(NiD3DXEffectShaderLibrary* pkLibrary)
{
    NiDX9Renderer* pkRenderer = pkLibrary ? pkLibrary->GetRenderer() : nullptr;
    // The lock is held over the whole batch, so no early return may be added before the unlock.
    if (pkRenderer)
        pkRenderer->LockRenderer();
    for (const std::string& kPath : m_kFound)
    {
        NiD3DUtility::Log("Attempting to load %s\n", kPath.c_str());
        // A file that fails is logged and the rest still load. The return value does not tell;
        // Create looks at the number of files in the library instead.
        if (NiD3DXEffectFile* pkFile = NiD3DXEffectFactory::GetEffectFile(kPath.c_str()))
        {
            NiD3DUtility::Log("Loaded %s\n", kPath.c_str());
            // Without a library the file is still loaded through the factory, but nothing is
            // indexed.
            if (pkLibrary)
                pkLibrary->AddEffectFile(pkFile);
        }
        else
            NiD3DUtility::Log("Failed to load %s\n", kPath.c_str());
    }
    if (pkRenderer)
        pkRenderer->UnlockRenderer();
    return true;
}
