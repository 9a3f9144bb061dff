/*
 * Serves shader requests from a string-keyed map and falls back to the libraries on a miss, so
 * RetrieveShader is where lookup, creation, registration and renderer binding meet. One critical
 * section guards the shader map and is held across the library search; methods that hold it call
 * others that take it again, so it has to be re-entrant. SetRenderer must have supplied a renderer
 * before a shader can be retrieved. ReleaseAllRendererShaders works from the renderer's list,
 * while RecreateAllShaders works from this registry. Program directories are only forwarded to the
 * program factory.
 */
#include "engine/dx9/NiD3DShaderFactory.h"

#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShader.h"
#include "platform/os/Log.h"

#include <cstring>
#include <vector>

NiD3DShaderFactory* NiD3DShaderFactory::ms_pkD3DShaderFactory = nullptr;

namespace
{
// Null for a null shader and for one that is not a Direct3D shader, so callers test the result
// before binding anything.
NiD3DShaderInterface* ShaderFactoryInterfaceOf(NiShader* pkShader)
{
    return dynamic_cast<NiD3DShaderInterface*>(pkShader);
}
} // namespace

// Shader keys are temporary strings built by MakeShaderKey, so that map must keep its own copies;
// the library map can rely on names owned by the libraries it holds.
NiD3DShaderFactory::NiD3DShaderFactory() : m_kShaders(SHADER_MAP_SIZE, true), m_kLibraries(LIBRARY_MAP_SIZE, false)
{}

NiD3DShaderFactory::~NiD3DShaderFactory()
{
    // The registry holds plain pointers, so it is emptied before the libraries that supplied the
    // shaders are let go, and no entry outlasts its shader.
    RemoveAllShaders();
    RemoveAllLibraries();
    if (ms_pkD3DShaderFactory == this)
        ms_pkD3DShaderFactory = nullptr;
}

NiD3DShaderFactory* NiD3DShaderFactory::Create()
{
    if (!ms_pkD3DShaderFactory)
        ms_pkD3DShaderFactory = new NiD3DShaderFactory;
    return ms_pkD3DShaderFactory;
}

void NiD3DShaderFactory::Destroy()
{
    delete ms_pkD3DShaderFactory;
    ms_pkD3DShaderFactory = nullptr;
}

std::string NiD3DShaderFactory::MakeShaderKey(const char* pcName, unsigned int uiImplementation)
{
    // The number never holds the separator, so the key names one (name, implementation) pair.
    std::string kKey = pcName ? pcName : "";
    kKey += '#';
    // The cast to int makes the all-ones number read as -1: ("Skin", 2) gives "Skin#2" and
    // ("Skin", 0xFFFFFFFF) gives "Skin#-1", the key that ReleaseShader also tries.
    kKey += std::to_string(static_cast<int>(uiImplementation));
    return kKey;
}

NiShader* NiD3DShaderFactory::FindShader(const char* pcName, unsigned int uiImplementation)
{
    if (!pcName)
        return nullptr;
    // Loader threads register shaders while the rendering thread looks them up.
    NiCriticalSectionLock kLock(m_kLock);
    NiShader* pkShader = nullptr;
    return m_kShaders.GetAt(MakeShaderKey(pcName, uiImplementation).c_str(), pkShader) ? pkShader : nullptr;
}

NiShader* NiD3DShaderFactory::RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReportNotFound)
{
    if (!m_pkRenderer)
    {
        // Debugger output only: the debug log.
        OsLogText(OsLogLevel::Debug, "Attempting to RetrieveShader w/out a valid renderer!\n");
        return nullptr;
    }
    if (!pcName || !*pcName)
    {
        NiShaderFactory::ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    // The common case ends here, with the lock held only for the lookup and no library asked.
    if (NiShader* pkFound = FindShader(pcName, uiImplementation))
        return pkFound;

    NiShader* pkShader = nullptr;
    {
        // Held from the second lookup to the registration, so two threads that miss together
        // cannot both have a library make the same shader.
        NiCriticalSectionLock kLock(m_kLock);
        // Another thread may have made it while this one waited.
        pkShader = FindShader(pcName, uiImplementation);
        for (NiShaderLibrary* pkLibrary = pkShader ? nullptr : GetFirstLibrary(); pkLibrary && !pkShader;
             pkLibrary = GetNextLibrary())
        {
            pkShader = pkLibrary->GetShader(m_pkRenderer, pcName, uiImplementation);
            if (!pkShader)
                continue;
            // Registered under the number asked for, which may differ from the shader's own; the
            // next request with the same arguments then finds it without the libraries.
            InsertShader(pkShader, uiImplementation);
            if (NiD3DShaderInterface* pkInterface = ShaderFactoryInterfaceOf(pkShader))
            {
                m_pkRenderer->RegisterD3DShader(pkInterface);
                pkInterface->SetD3DRenderer(m_pkRenderer);
            }
        }
    }
    if (!pkShader && bReportNotFound)
        NiShaderFactory::ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                                     static_cast<int>(uiImplementation));
    return pkShader;
}

// The shader must be the very one registered, under its own number or under -1; another shader
// that merely shares the name is refused before a library is asked.
bool NiD3DShaderFactory::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    const char* pcName = pkShader->GetName().GetString();
    if (!pcName || (FindShader(pcName, pkShader->GetImplementation()) != pkShader &&
                    FindShader(pcName, static_cast<unsigned int>(-1)) != pkShader))
        return false;
    NiCriticalSectionLock kLock(m_kLock);
    for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
    {
        if (pkLibrary->ReleaseShader(pkShader))
            return true;
    }
    return false;
}

bool NiD3DShaderFactory::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    if (!pcName || !*pcName)
        return false;
    if (!FindShader(pcName, uiImplementation))
    {
        // A shader registered under -1 is accepted only when its own number is the one given. With
        // implementation 2 stored as "Skin#-1", releasing ("Skin", 2) misses "Skin#2", finds this
        // entry and goes on, while ("Skin", 3) returns false.
        NiShader* pkAny = FindShader(pcName, static_cast<unsigned int>(-1));
        if (!pkAny || pkAny->GetImplementation() != uiImplementation)
            return false;
    }
    NiCriticalSectionLock kLock(m_kLock);
    for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
    {
        if (pkLibrary->ReleaseShader(pcName, uiImplementation))
            return true;
    }
    return false;
}

void NiD3DShaderFactory::InsertShader(NiShader* pkShader, unsigned int uiImplementation)
{
    if (!pkShader)
        return;
    NiCriticalSectionLock kLock(m_kLock);
    // The key string lives until the end of this statement, long enough for the map to take its
    // copy. Its number comes from the argument, not from the shader.
    m_kShaders.SetAt(MakeShaderKey(pkShader->GetName().GetString(), uiImplementation).c_str(), pkShader);
}

void NiD3DShaderFactory::RemoveShader(const char* pcName, unsigned int uiImplementation)
{
    NiCriticalSectionLock kLock(m_kLock);
    if (pcName)
        m_kShaders.RemoveAt(MakeShaderKey(pcName, uiImplementation).c_str());
}

void NiD3DShaderFactory::RemoveAllShaders()
{
    NiCriticalSectionLock kLock(m_kLock);
    m_kShaders.RemoveAll();
}

bool NiD3DShaderFactory::GetShaderInterfaceOption(NiShader* pkShader) const
{
    NiD3DShaderInterface* pkInterface = ShaderFactoryInterfaceOf(pkShader);
    return pkInterface && pkInterface->IsDefaultImplementation();
}

void NiD3DShaderFactory::InsertLibrary(NiShaderLibrary* pkLibrary)
{
    m_kLibraries.Insert(pkLibrary);
}

NiShaderLibrary* NiD3DShaderFactory::FindLibrary(const char* pcName)
{
    return m_kLibraries.Find(pcName);
}

void NiD3DShaderFactory::RemoveLibrary(const char* pcName)
{
    m_kLibraries.Remove(pcName);
}

void NiD3DShaderFactory::RemoveAllLibraries()
{
    m_kLibraries.RemoveAll();
}

// The position of the walk is kept in the map and not by the caller, so only one walk can run at a
// time: starting another inside the loop would move the outer one's place.
NiShaderLibrary* NiD3DShaderFactory::GetFirstLibrary()
{
    return m_kLibraries.GetFirst();
}

NiShaderLibrary* NiD3DShaderFactory::GetNextLibrary()
{
    return m_kLibraries.GetNext();
}

uint32_t NiD3DShaderFactory::CreateVertexShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    // The high half marks a vertex program, the next byte is the major version and the low byte
    // the minor: 3.0 gives 0xFFFE0300. Both numbers must stay within 0 to 255, or they spill into
    // the neighbouring field.
    return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
}

uint32_t NiD3DShaderFactory::CreateGeometryShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    return 0xFFFD0000u | (uiMajor << 8) | uiMinor;
}

uint32_t NiD3DShaderFactory::CreatePixelShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    // Same layout with the pixel program mark: 2.0 gives 0xFFFF0200, from which GetMajorVersion
    // reads back 2.
    return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
}

// Here the position is the caller's own kPos, unlike in the library walk.
const char* NiD3DShaderFactory::GetFirstProgramDirectory(NiTListIterator& kPos) const
{
    return NiD3DShaderProgramFactory::GetFirstProgramDirectory(kPos);
}

const char* NiD3DShaderFactory::GetNextProgramDirectory(NiTListIterator& kPos) const
{
    return NiD3DShaderProgramFactory::GetNextProgramDirectory(kPos);
}

void NiD3DShaderFactory::AddProgramDirectory(const char* pcDirectory)
{
    NiD3DShaderProgramFactory::AddProgramDirectory(pcDirectory);
}

void NiD3DShaderFactory::RemoveProgramDirectory(const char* pcDirectory)
{
    NiD3DShaderProgramFactory::RemoveProgramDirectory(pcDirectory);
}

void NiD3DShaderFactory::RemoveAllProgramDirectories()
{
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
}

void NiD3DShaderFactory::SetRenderer(NiDX9Renderer* pkRenderer)
{
    // Done before the loop below, so that libraries moved from the former factory are in the map
    // when a new renderer is handed out.
    if (NiShaderFactory::GetInstance() != this)
        TakeOverGlobalFactory();
    if (pkRenderer == m_pkRenderer)
        return;
    m_pkRenderer = pkRenderer;
    for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        pkLibrary->SetRenderer(pkRenderer);
}

void NiD3DShaderFactory::ReleaseAllRendererShaders()
{
    if (!m_pkRenderer)
        return;
    // A copy: each shader leaves the renderer's list as it goes.
    std::vector<NiD3DShaderInterface*> kShaders;
    const NiTPointerList<NiD3DShaderInterface*>& kList = m_pkRenderer->GetD3DShaders();
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
        kShaders.push_back(kList.GetNext(kPos));
    for (NiD3DShaderInterface* pkShader : kShaders)
    {
        // The device objects go first, while the shader still has its device and renderer; the
        // next call clears both.
        pkShader->DestroyRendererData();
        pkShader->SetD3DRenderer(nullptr);
        m_pkRenderer->UnregisterD3DShader(pkShader);
    }
}

void NiD3DShaderFactory::RecreateAllShaders()
{
    if (!m_pkRenderer)
        return;
    NiCriticalSectionLock kLock(m_kLock);
    for (NiTMapIterator kPos = m_kShaders.GetFirstPos(); kPos;)
    {
        const char* pcKey = nullptr;
        NiShader* pkShader = nullptr;
        m_kShaders.GetNext(kPos, pcKey, pkShader);
        NiD3DShaderInterface* pkInterface = ShaderFactoryInterfaceOf(pkShader);
        // Shaders already initialised keep their objects; the others need the renderer set before
        // RecreateRendererData, which may use the device.
        if (!pkInterface || pkInterface->IsInitialized())
            continue;
        pkInterface->SetD3DRenderer(m_pkRenderer);
        pkInterface->RecreateRendererData();
        m_pkRenderer->RegisterD3DShader(pkInterface);
    }
}

bool NiD3DShaderFactory::TakeOverGlobalFactory()
{
    NiShaderFactory* pkFormer = NiShaderFactory::GetInstance();
    if (pkFormer == this)
        return false;
    // Smart pointers keep the libraries alive between leaving the former factory's map and
    // entering this one.
    std::vector<NiShaderLibraryPtr> kLibraries;
    if (pkFormer)
    {
        // A callback the former factory lacks does not overwrite the one set here.
        if (pkFormer->GetClassCreateCallback())
            m_pfnClassCreate = pkFormer->GetClassCreateCallback();
        if (pkFormer->GetRunParserCallback())
            m_pfnRunParser = pkFormer->GetRunParserCallback();
        if (pkFormer->GetErrorCallback())
            m_pfnErrorCallback = pkFormer->GetErrorCallback();
        for (NiShaderLibrary* pkLibrary = pkFormer->GetFirstLibrary(); pkLibrary;
             pkLibrary = pkFormer->GetNextLibrary())
            kLibraries.push_back(pkLibrary);
        pkFormer->RemoveAllLibraries();
    }
    SetGlobalFactory(this);
    for (NiShaderLibrary* pkLibrary : kLibraries)
        InsertLibrary(pkLibrary);
    return true;
}
