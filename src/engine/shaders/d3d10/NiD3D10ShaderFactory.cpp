/*
 * Keeps a registry of shaders keyed by name and implementation, and fills it on demand from a set
 * of shader libraries. A retrieval looks in the shader map first, then asks the libraries in turn
 * under the lock and stores what the first successful one returns. Releases go back through the
 * same libraries. One factory pointer, held in a function-local static, is shared by creation,
 * destruction and lookup. Device loss and reset are passed on to the registered Direct3D 10
 * shaders, which stay in the map between the two calls.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderFactory.h"

#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"

#include <vector>

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"
#include "platform/os/FindFile.h"

namespace
{
// Returns the pointer by reference, so callers both read and assign the one shared slot.
NiD3D10ShaderFactory*& D3D10FactorySlot()
{
    static NiD3D10ShaderFactory* s_pkFactory = nullptr;
    return s_pkFactory;
}

// Holds the lock for a scope, so early returns from a library walk still unlock it. Copying is
// deleted because a second owner would unlock twice.
class D3D10FactoryLockScope
{
public:
    explicit D3D10FactoryLockScope(NiCriticalSection& kLock) : m_kLock(kLock) { m_kLock.Lock(); }
    ~D3D10FactoryLockScope() { m_kLock.Unlock(); }
    D3D10FactoryLockScope(const D3D10FactoryLockScope&) = delete;
    D3D10FactoryLockScope& operator=(const D3D10FactoryLockScope&) = delete;

private:
    NiCriticalSection& m_kLock;
};
} // namespace

NiD3D10ShaderFactory::NiD3D10ShaderFactory() : m_kShaders(SHADER_MAP_SIZE, true), m_kLibraries(LIBRARY_MAP_SIZE, true)
{}

NiD3D10ShaderFactory::~NiD3D10ShaderFactory()
{
    RemoveAllShaders();
    RemoveAllLibraries();
    // Leaves the slot alone when it holds a different factory.
    if (D3D10FactorySlot() == this)
        D3D10FactorySlot() = nullptr;
}

NiD3D10ShaderFactory* NiD3D10ShaderFactory::Create()
{
    if (!D3D10FactorySlot())
        D3D10FactorySlot() = new NiD3D10ShaderFactory; // the base installs the first factory made
    // Covers a factory that already exists while no global one is installed.
    if (!NiShaderFactory::GetInstance())
        SetGlobalFactory(D3D10FactorySlot());
    return D3D10FactorySlot();
}

void NiD3D10ShaderFactory::Destroy()
{
    delete D3D10FactorySlot(); // the base clears the global pointer when it was this factory
    D3D10FactorySlot() = nullptr;
}

NiD3D10ShaderFactory* NiD3D10ShaderFactory::GetD3D10ShaderFactory()
{
    return D3D10FactorySlot();
}

// Joins name and implementation with '#'. The cast to int makes the all-ones implementation print
// as -1, so ("X", 0xFFFFFFFF) gives "X#-1" and ("X", 3) gives "X#3".
std::string NiD3D10ShaderFactory::MakeShaderKey(const char* pcName, unsigned int uiImplementation)
{
    std::string kKey = pcName ? pcName : "";
    kKey += '#';
    kKey += std::to_string(static_cast<int>(uiImplementation));
    return kKey;
}

NiShader* NiD3D10ShaderFactory::FindShader(const char* pcName, unsigned int uiImplementation)
{
    if (!pcName)
        return nullptr;
    NiShader* pkShader = nullptr;
    return m_kShaders.GetAt(MakeShaderKey(pcName, uiImplementation).c_str(), pkShader) ? pkShader : nullptr;
}

NiShader* NiD3D10ShaderFactory::RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReportNotFound)
{
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    if (!pkRenderer)
    {
        OutputDebugStringA("Attempting to RetrieveShader without a valid renderer!\n");
        return nullptr;
    }
    if (!pcName || !*pcName)
    {
        NiShaderFactory::ReportError(1, 0, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    if (NiShader* pkFound = FindShader(pcName, uiImplementation))
        return pkFound;
    NiShader* pkShader = nullptr;
    {
        // The lookup is repeated under the lock because another thread may have inserted the
        // shader since the first one; without it a library could be asked twice.
        D3D10FactoryLockScope kLock(m_kLock);
        pkShader = FindShader(pcName, uiImplementation);
        for (NiShaderLibrary* pkLibrary = pkShader ? nullptr : GetFirstLibrary(); pkLibrary && !pkShader;
             pkLibrary = GetNextLibrary())
        {
            pkShader = pkLibrary->GetShader(pkRenderer, pcName, uiImplementation);
            // Stored under the implementation requested, which may differ from the shader's own,
            // so the next identical request hits the map.
            if (pkShader)
                InsertShader(pkShader, uiImplementation);
        }
    }
    if (!pkShader && bReportNotFound)
        NiShaderFactory::ReportError(1, 0, "Failed to find shader %s, Implementation %d\n", pcName,
                                     static_cast<int>(uiImplementation));
    return pkShader;
}

bool NiD3D10ShaderFactory::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    const char* pcName = pkShader->GetName().GetString();
    // A shader may be registered under its own implementation or under -1, so both keys are tried.
    // Comparing pointers rejects a different shader that shares the name.
    if (FindShader(pcName, pkShader->GetImplementation()) != pkShader &&
        FindShader(pcName, static_cast<unsigned int>(-1)) != pkShader)
        return false;
    D3D10FactoryLockScope kLock(m_kLock);
    for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        if (pkLibrary->ReleaseShader(pkShader))
            return true;
    return false;
}

bool NiD3D10ShaderFactory::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    if (!pcName || !*pcName)
        return false;
    if (!FindShader(pcName, uiImplementation))
    {
        // A shader retrieved with -1 is keyed "X#-1". If its own implementation is 3, a release of
        // ("X", 3) misses the first lookup and is accepted here.
        NiShader* pkAny = FindShader(pcName, static_cast<unsigned int>(-1));
        if (!pkAny || pkAny->GetImplementation() != uiImplementation)
            return false;
    }
    D3D10FactoryLockScope kLock(m_kLock);
    for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        if (pkLibrary->ReleaseShader(pcName, uiImplementation))
            return true;
    return false;
}

void NiD3D10ShaderFactory::InsertShader(NiShader* pkShader, unsigned int uiImplementation)
{
    if (!pkShader)
        return;
    m_kShaders.SetAt(MakeShaderKey(pkShader->GetName().GetString(), uiImplementation).c_str(), pkShader);
}

void NiD3D10ShaderFactory::RemoveShader(const char* pcName, unsigned int uiImplementation)
{
    if (pcName)
        m_kShaders.RemoveAt(MakeShaderKey(pcName, uiImplementation).c_str());
}

void NiD3D10ShaderFactory::RemoveAllShaders()
{
    m_kShaders.RemoveAll();
}

bool NiD3D10ShaderFactory::IsBestImplementation(NiShader* pkShader) const
{
    // The cast gives null for a null shader or one without the Direct3D 10 interface, and both
    // answer false.
    const auto* pkInterface = dynamic_cast<const NiD3D10ShaderInterface*>(pkShader);
    return pkInterface && pkInterface->IsBestImplementation();
}

void NiD3D10ShaderFactory::InsertLibrary(NiShaderLibrary* pkLibrary)
{
    m_kLibraries.Insert(pkLibrary);
}

NiShaderLibrary* NiD3D10ShaderFactory::FindLibrary(const char* pcName)
{
    return m_kLibraries.Find(pcName);
}

void NiD3D10ShaderFactory::RemoveLibrary(const char* pcName)
{
    m_kLibraries.Remove(pcName);
}

void NiD3D10ShaderFactory::RemoveAllLibraries()
{
    m_kLibraries.RemoveAll();
}

// Starts a walk whose position is kept in m_kLibraries, not by the caller. Two walks at once would
// disturb each other, so hold the lock from here to the last GetNextLibrary.
NiShaderLibrary* NiD3D10ShaderFactory::GetFirstLibrary()
{
    return m_kLibraries.GetFirst();
}

NiShaderLibrary* NiD3D10ShaderFactory::GetNextLibrary()
{
    return m_kLibraries.GetNext();
}

uint32_t NiD3D10ShaderFactory::CreateVertexShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    // The high word marks the stage and the low word holds major and minor, one byte each: 4 and 1
    // give 0xFFFE0401. Larger values are cut to their low byte.
    return 0xFFFE0000u | ((uiMajor & 0xFF) << 8) | (uiMinor & 0xFF);
}

uint32_t NiD3D10ShaderFactory::CreateGeometryShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    // Same layout with its own high word: 4 and 0 give 0xFFFD0400.
    return 0xFFFD0000u | ((uiMajor & 0xFF) << 8) | (uiMinor & 0xFF);
}

uint32_t NiD3D10ShaderFactory::CreatePixelShaderVersion(uint32_t uiMajor, uint32_t uiMinor)
{
    // Here 4 and 0 give 0xFFFF0400.
    return 0xFFFF0000u | ((uiMajor & 0xFF) << 8) | (uiMinor & 0xFF);
}

template <class Visit>
void NiD3D10ShaderFactory::ForEachShader(Visit kVisit)
{
    // A copy: a shader may leave the map while it is visited.
    std::vector<NiShader*> kShaders;
    for (NiTMapIterator kPos = m_kShaders.GetFirstPos(); kPos;)
    {
        const char* pcKey = nullptr;
        NiShader* pkShader = nullptr;
        // Advances kPos as well as reading the entry, which is what ends the loop.
        m_kShaders.GetNext(kPos, pcKey, pkShader);
        kShaders.push_back(pkShader);
    }
    // Shaders without the Direct3D 10 interface are skipped. One registered under two keys is
    // visited twice, so a visitor must tolerate repeats.
    for (NiShader* pkShader : kShaders)
        if (auto* pkInterface = dynamic_cast<NiD3D10ShaderInterface*>(pkShader))
            kVisit(pkInterface);
}

void NiD3D10ShaderFactory::NotifyDeviceLost()
{
    ForEachShader([](NiD3D10ShaderInterface* pkShader) { pkShader->DestroyRendererData(); });
}

void NiD3D10ShaderFactory::NotifyDeviceReset()
{
    if (!NiD3D10ShaderInterface::GetD3D10Renderer())
        return;
    ForEachShader([](NiD3D10ShaderInterface* pkShader) {
        // Skips shaders that are already initialised, including one remade earlier in this pass
        // under another key.
        if (!pkShader->IsInitialized())
            pkShader->RecreateRendererData();
    });
}

void NiD3D10ShaderFactory::AddProgramDirectory(const char* pcDirectory)
{
    NiD3D10ShaderProgramFactory::AddProgramDirectory(pcDirectory);
}

void NiD3D10ShaderFactory::RemoveProgramDirectory(const char* pcDirectory)
{
    NiD3D10ShaderProgramFactory::RemoveProgramDirectory(pcDirectory);
}

void NiD3D10ShaderFactory::RemoveAllProgramDirectories()
{
    NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
}
