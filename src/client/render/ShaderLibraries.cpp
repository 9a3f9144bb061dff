/*
 * Builds two shader libraries from files of the archives, one of NSB binary shaders and one of
 * compiled effects, and serves shaders from them by name and implementation number. Each Create
 * reads a file whole into memory, has the engine parse it and inserts the result, which also
 * widens the library's description. Afterwards GetShader and ReleaseShader look the name up in
 * what the inserts stored. The NSB library drops a file that fails to load, while the effect
 * library is given up when one effect fails.
 */
#include "client/render/ShaderLibraries.h"

#include "client/util/Assert.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/system/NiMemStream.h"
#include "engine/system/NiSystem.h"

#include <cstring>

namespace
{
// The archive image of the name, or false with the report of a missing file.
bool ShaderLibraryReadImage(const std::string& name, std::vector<char>& image)
{
    // Without an archive manager the size counts as 0, so that case, a missing file and an empty
    // one all end in the same report.
    const int32_t size = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(name.c_str()) : 0;
    if (size <= 0)
    {
        char text[600];
        NiSafeSprintf(text, sizeof(text), "Dont Exist %s File in .ref", name.c_str());
        KASSERT_TEXT(false, text);
        return false;
    }
    image.assign(static_cast<size_t>(size), 0);
    if (!CZipManager::Get()->GetFileImage(name.c_str(), image.data(), size))
    {
        // A failed read leaves no zero-filled image behind; unlike a missing file, it is not
        // reported here.
        image.clear();
        return false;
    }
    return true;
}

// Hands in both ends of each version range, so a library that covers 2 to 2 and takes a shader of
// 1 to 3 covers 1 to 3 afterwards.
void ShaderLibraryWiden(NiShaderLibraryDesc& library, uint32_t minVS, uint32_t maxVS, uint32_t minPS, uint32_t maxPS,
                        uint32_t minUser, uint32_t maxUser, uint32_t platforms)
{
    library.AddVertexShaderVersion(minVS);
    library.AddVertexShaderVersion(maxVS);
    library.AddPixelShaderVersion(minPS);
    library.AddPixelShaderVersion(maxPS);
    library.AddUserDefinedVersion(minUser);
    library.AddUserDefinedVersion(maxUser);
    library.AddPlatformFlags(platforms);
}

// The description is made on first use and handed to the library; later inserts widen the same
// one.
NiShaderLibraryDesc& ShaderLibraryDescOf(NiD3DShaderLibrary& library)
{
    if (!library.GetShaderLibraryDesc())
        library.SetShaderLibraryDesc(new NiShaderLibraryDesc);
    return *library.GetShaderLibraryDesc();
}
} // namespace

void FoldShaderDesc(NiShaderLibraryDesc& library, NiShaderDesc* shader)
{
    if (!shader)
        return;
    library.AddShaderDesc(shader);
    ShaderLibraryWiden(library, shader->GetMinVertexShaderVersion(), shader->GetMaxVertexShaderVersion(),
                       shader->GetMinPixelShaderVersion(), shader->GetMaxPixelShaderVersion(),
                       shader->GetMinUserDefinedVersion(), shader->GetMaxUserDefinedVersion(),
                       shader->GetPlatformFlags());
}

// ---- NSB binary shaders

CNSBBinaryShaderLibrary::~CNSBBinaryShaderLibrary()
{
    m_shaders.RemoveAll();
}

// A file that cannot be read or loaded is skipped and the rest go on. With a null renderer the
// files are still read, but no shader is made, so the result is null.
CNSBBinaryShaderLibrary* CNSBBinaryShaderLibrary::Create(NiDX9Renderer* renderer, const std::vector<std::string>& names)
{
    auto* library = new CNSBBinaryShaderLibrary;
    for (const std::string& name : names)
    {
        std::vector<char> image;
        if (!ShaderLibraryReadImage(name, image))
            continue;
        NiMemStream stream(image.data(), static_cast<unsigned int>(image.size()));
        if (!renderer)
            continue;
        // The smart pointer frees a shader that fails to load or that the insert refuses as a
        // duplicate, since the list then takes no reference.
        NSBShaderPtr shader = new NSBShader;
        if (shader->LoadBinary(stream))
            library->InsertNSBShader(shader);
    }
    if (library->GetNSBShaderCount() == 0)
    {
        delete library;
        return nullptr;
    }
    return library;
}

bool CNSBBinaryShaderLibrary::InsertNSBShader(NSBShader* shader)
{
    if (!shader)
        return false;
    // Lookups go by name and stop at the first match, so a second shader of the same name could
    // not be reached; the first one inserted stays.
    if (FindNSBShader(shader->GetName()))
    {
        NiD3DUtility::Log("Shader %s already in list??\n", shader->GetName());
        return false;
    }
    m_shaders.AddTail(shader);
    NiShaderLibraryDesc& desc = ShaderLibraryDescOf(*this);
    desc.AddShaderDesc(shader->GetShaderDesc());
    ShaderLibraryWiden(desc, shader->GetMinVertexShaderVersion(), shader->GetMaxVertexShaderVersion(),
                       shader->GetMinPixelShaderVersion(), shader->GetMaxPixelShaderVersion(),
                       shader->GetMinUserVersion(), shader->GetMaxUserVersion(), shader->GetPlatformFlags());
    return true;
}

NSBShader* CNSBBinaryShaderLibrary::FindNSBShader(const char* name) const
{
    for (NiTListIterator pos = m_shaders.GetHeadPos(); pos && name;)
    {
        NSBShader* shader = m_shaders.GetNext(pos);
        if (shader && std::strcmp(shader->GetName(), name) == 0)
            return shader;
    }
    return nullptr;
}

NiShader* CNSBBinaryShaderLibrary::GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation)
{
    NSBShader* shader = FindNSBShader(pcName);
    return shader ? shader->GetD3DShader(pkRenderer, uiImplementation) : nullptr;
}

bool CNSBBinaryShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    return pkShader && ReleaseShader(pkShader->GetName(), pkShader->GetImplementation());
}

bool CNSBBinaryShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NSBShader* shader = FindNSBShader(pcName);
    NSBImplementation* implementation = shader ? shader->GetImplementationByIndex(uiImplementation) : nullptr;
    return implementation && implementation->ReleaseShader();
}

// ---- compiled effects

CD3DXBinaryEffectShaderLibrary::~CD3DXBinaryEffectShaderLibrary()
{
    // The map holds bare pointers to sets that came from the files, so it is emptied before the
    // files are deleted.
    m_techniques.RemoveAll();
    while (m_files.GetSize())
        delete m_files.RemoveHead();
}

// Missing files are skipped, but an effect that does not compile ends the whole library: of three
// names where the first is missing and the second fails, the third is not tried and the result is
// null.
CD3DXBinaryEffectShaderLibrary* CD3DXBinaryEffectShaderLibrary::Create(NiDX9Renderer* renderer,
                                                                       const std::vector<std::string>& names)
{
    if (!renderer)
        return nullptr;
    auto* library = new CD3DXBinaryEffectShaderLibrary;
    // Calls the override below, which hands a changed renderer to the effect factory as well,
    // before the first effect is made.
    library->SetRenderer(renderer);
    NiD3DXEffectFactory* pEffectFactory = NiD3DXEffectFactory::GetInstance(true);
    KASSERT(pEffectFactory);
    if (!pEffectFactory)
    {
        delete library;
        return nullptr;
    }
    // The effect library compiles under the renderer's lock.
    NiCriticalSection& lock = renderer->GetRendererLock();
    // No return stands between Lock and Unlock; a failure breaks out of the loop so that the lock
    // is released before the library is deleted.
    lock.Lock();
    bool failed = false;
    for (const std::string& name : names)
    {
        std::vector<char> image;
        if (!ShaderLibraryReadImage(name, image))
            continue;
        NiD3DXEffectFile* file = NiD3DXEffectFactory::GetEffectFromMemory(
            name.c_str(), static_cast<unsigned int>(image.size()), image.data());
        if (!file)
        {
            NiD3DUtility::Log("Failed to load %s\n", name.c_str());
            failed = true;
            break;
        }
        library->InsertEffectFile(file);
    }
    lock.Unlock();
    if (failed || library->GetEffectFileCount() == 0)
    {
        delete library;
        return nullptr;
    }
    return library;
}

// Files are told apart by address, not by name. The check also guards ownership: the destructor
// deletes every entry, so a file listed twice would be deleted twice.
bool CD3DXBinaryEffectShaderLibrary::InsertEffectFile(NiD3DXEffectFile* file)
{
    if (!file)
        return false;
    for (NiTListIterator pos = m_files.GetHeadPos(); pos;)
        if (m_files.GetNext(pos) == file)
        {
            NiD3DUtility::Log("File %s already in list??\n", file->GetName());
            return false;
        }
    m_files.AddTail(file);
    NiShaderLibraryDesc& desc = ShaderLibraryDescOf(*this);
    // The file itself keeps the position of this walk, so a GetFirst call from inside the loop
    // would restart it.
    for (NiShaderDesc* shader = file->GetFirstShaderDesc(); shader; shader = file->GetNextShaderDesc())
        FoldShaderDesc(desc, shader);
    // A later set of the same name replaces the earlier one in the map, where the NSB library
    // keeps the first.
    for (NiD3DXEffectTechniqueSet* set = file->GetFirstTechniqueSet(); set; set = file->GetNextTechniqueSet())
        m_techniques.SetAt(set->GetName(), set);
    return true;
}

NiD3DXEffectTechniqueSet* CD3DXBinaryEffectShaderLibrary::FindTechniqueSet(const char* name) const
{
    NiD3DXEffectTechniqueSet* set = nullptr;
    return name && m_techniques.GetAt(name, set) ? set : nullptr;
}

NiShader* CD3DXBinaryEffectShaderLibrary::GetShader(NiRenderer* pkRenderer, const char* pcName,
                                                    unsigned int uiImplementation)
{
    if (!NiDynamicCast(NiDX9Renderer, pkRenderer))
        return nullptr;
    SetRenderer(pkRenderer);
    NiD3DXEffectTechniqueSet* set = FindTechniqueSet(pcName);
    return set ? set->GetD3DShader(pkRenderer, uiImplementation) : nullptr;
}

bool CD3DXBinaryEffectShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    return pkShader && ReleaseShader(pkShader->GetName(), pkShader->GetImplementation());
}

bool CD3DXBinaryEffectShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NiD3DXEffectTechniqueSet* set = FindTechniqueSet(pcName);
    NiD3DXEffectTechnique* technique = set ? set->GetTechnique(uiImplementation) : nullptr;
    return technique && technique->ReleaseShader();
}

void CD3DXBinaryEffectShaderLibrary::SetRenderer(NiRenderer* pkRenderer)
{
    NiDX9Renderer* renderer = NiDynamicCast(NiDX9Renderer, pkRenderer);
    // GetShader comes through here on its way to the lookup, so an unchanged renderer returns
    // before the base class and the factory are touched.
    if (renderer == m_pkRenderer)
        return;
    NiD3DShaderLibrary::SetRenderer(pkRenderer);
    if (NiD3DXEffectFactory* factory = NiD3DXEffectFactory::GetInstance(true))
        factory->SetRenderer(renderer);
}
