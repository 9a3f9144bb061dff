/*
 * Keeps a process-wide registry of named materials and a list of libraries that can make more, and
 * implements the material that draws with one named shader. A request by name tries the registry,
 * then the libraries in list order; the single-shader library answers by creating a material,
 * whose base constructor registers it. Registry and list hold raw pointers, entered by
 * constructors, removed by destructors and guarded by RegistryLock. CreationLock is the outer
 * lock: it is taken before RegistryLock, not inside it. CreateRegistry must run first, since a
 * material built without the map is not entered.
 */
#include "engine/main/NiMaterial.h"

#include "engine/main/NiGPUProgramCache.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace
{
// Loader threads look materials up while the main thread makes them.
NiCriticalSection& RegistryLock()
{
    // Constructed on first use, so a material or library built during another file's static
    // initialization finds the lock ready. It guards both the material map and the library list,
    // and is held for short table operations, not while shaders load.
    static NiCriticalSection s_kLock;
    return s_kLock;
}

// Null before CreateRegistry and after DestroyRegistry, so look-ups and insertions test it under
// RegistryLock. The keys are the character pointers of the materials' own names: an entry must go
// before its material's name does, which holds because the destructor body runs before the members
// are destroyed.
NiTPointerMap<const char*, NiMaterial*>* g_pkMaterials = nullptr;

// Held from the look-up of a name to the registration of the material made for it: two loader
// threads naming one shader at once would otherwise both make a material, and the first, pushed
// out of the registry by the second, would never be released. Recursive: making a material may
// load its shader, and a shader library may make the materials it needs.
NiCriticalSection& CreationLock()
{
    static NiCriticalSection s_kLock;
    return s_kLock;
}

// Slots from g_uiLibraries up to the capacity hold nothing meaningful. The order matters:
// CreateMaterialByName asks from index 0 upwards, so when two libraries list one name the lower
// index answers.
NiMaterialLibrary** g_ppkLibraries = nullptr;
unsigned int g_uiLibraries = 0;
unsigned int g_uiLibraryCapacity = 0;

// The caller must hold RegistryLock. The capacity runs 1, 2, 4, 8: a third library finds count 2
// equal to capacity 2, so an array of 4 is allocated, the 2 pointers are copied, and the old array
// is freed after the copy.
void AppendLibrary(NiMaterialLibrary* pkLibrary)
{
    if (g_uiLibraries == g_uiLibraryCapacity)
    {
        const unsigned int uiCapacity = g_uiLibraryCapacity ? g_uiLibraryCapacity * 2 : 1;
        NiMaterialLibrary** ppkNew =
            static_cast<NiMaterialLibrary**>(NiMemAlloc(sizeof(NiMaterialLibrary*) * uiCapacity));
        if (!ppkNew)
            return;
        for (unsigned int i = 0; i < g_uiLibraries; i++)
            ppkNew[i] = g_ppkLibraries[i];
        NiMemFree(g_ppkLibraries);
        g_ppkLibraries = ppkNew;
        g_uiLibraryCapacity = uiCapacity;
    }
    g_ppkLibraries[g_uiLibraries++] = pkLibrary;
}
} // namespace

// ---------------------------------------------------------------------------

NiImplementRootRTTI(NiMaterial);
NiImplementRTTI(NiSingleShaderMaterial, NiMaterial);

NiMaterial::NiMaterial(const NiFixedString& kName) : m_kMaterialName(kName)
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    // The entry is made before any derived constructor has run. Nobody references the material
    // yet, so IncRefCountIfReferenced in GetMaterial turns it down until the first smart pointer
    // takes it. SetAt replaces an entry of the same name, which is why the destructor compares
    // pointers before it removes one.
    if (g_pkMaterials)
        g_pkMaterials->SetAt(m_kMaterialName.GetString(), this);
    RegistryLock().Unlock();
}

NiMaterial::~NiMaterial()
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    NiMaterial* pkRegistered = nullptr;
    // Only the material's own entry goes: a later material of the same name keeps its entry.
    if (g_pkMaterials && g_pkMaterials->GetAt(m_kMaterialName.GetString(), pkRegistered) && pkRegistered == this)
        g_pkMaterials->RemoveAt(m_kMaterialName.GetString());
    RegistryLock().Unlock();
}

NiMaterialPtr NiMaterial::GetMaterial(const NiFixedString& kName)
{
    if (!kName.Exists() || !*kName.GetString())
        return nullptr;
    NiMaterialPtr spMaterial;
    RegistryLock().Lock();
    NiMaterial* pkMaterial = nullptr;
    // A material whose count already fell to zero is being deleted on another thread; its
    // destructor takes it out of the registry as soon as it gets the lock.
    if (g_pkMaterials && g_pkMaterials->GetAt(kName.GetString(), pkMaterial) && pkMaterial &&
        pkMaterial->IncRefCountIfReferenced())
    {
        // With one outside holder the count goes from 1 to 2 by IncRefCountIfReferenced, to 3 by
        // this assignment, and back to 2 below. Dropping the extra reference before the assignment
        // could let the count reach zero in between, if the outside holder let go at that moment.
        spMaterial = pkMaterial;
        pkMaterial->DecRefCount(); // the smart pointer holds it now
    }
    RegistryLock().Unlock();
    return spMaterial;
}

void NiMaterial::UnloadShadersForAllMaterials()
{
    // The materials are held while they unload: a shader let go may be the last holder of a
    // material, which would leave the registry while it is walked.
    NiTObjectArray<NiMaterialPtr> kMaterials(0, 8);
    // The lock covers the collecting alone. The shaders are unloaded after it is released, so
    // other threads can use the registry meanwhile, and materials whose last reference is the
    // array's are destroyed when the array goes, with the registry still consistent.
    RegistryLock().Lock();
    if (g_pkMaterials)
    {
        NiTMapIterator kPos = g_pkMaterials->GetFirstPos();
        while (kPos)
        {
            const char* pcName;
            NiMaterial* pkMaterial;
            g_pkMaterials->GetNext(kPos, pcName, pkMaterial);
            // One already on its way out is left to its destructor.
            if (pkMaterial && pkMaterial->IncRefCountIfReferenced())
            {
                kMaterials.Add(pkMaterial);
                pkMaterial->DecRefCount();
            }
        }
    }
    RegistryLock().Unlock();
    for (NiMaterialPtr& spMaterial : kMaterials.Filled())
        spMaterial->UnloadShaders();
}

void NiMaterial::CreateRegistry()
{
    RegistryLock().Lock();
    if (!g_pkMaterials)
        g_pkMaterials = new NiTPointerMap<const char*, NiMaterial*>(37);
    RegistryLock().Unlock();
    NiShaderProgramDirectory::_SDMInit();
}

void NiMaterial::DestroyRegistry()
{
    // Undoes CreateRegistry in reverse order. The pointer is cleared under the same lock as the
    // delete, so a later GetMaterial finds no map and returns null instead of reading freed
    // memory.
    NiShaderProgramDirectory::_SDMShutdown();
    RegistryLock().Lock();
    delete g_pkMaterials;
    g_pkMaterials = nullptr;
    RegistryLock().Unlock();
}

const char* NiMaterial::GetDefaultWorkingDirectory()
{
    return NiShaderProgramDirectory::Get();
}

void NiMaterial::SetDefaultWorkingDirectory(const char* pcPath)
{
    NiShaderProgramDirectory::Set(pcPath);
}

// ---------------------------------------------------------------------------

NiMaterialLibrary::NiMaterialLibrary(const NiFixedString& kName) : m_kName(kName)
{
    RegistryLock().Lock();
    AppendLibrary(this);
    RegistryLock().Unlock();
}

NiMaterialLibrary::~NiMaterialLibrary()
{
    RemoveLibrary(this);
}

// Holds no lock across the search, so a library is free to take CreationLock or load a shader
// inside CreateMaterial. Another thread may make the same material after the first look-up fails;
// NiSingleShaderMaterial::Create therefore looks again under CreationLock.
NiMaterialPtr NiMaterialLibrary::CreateMaterialByName(const NiFixedString& kName)
{
    if (NiMaterialPtr spMaterial = NiMaterial::GetMaterial(kName))
        return spMaterial;
    if (!kName.Exists())
        return nullptr;
    for (unsigned int i = 0; i < GetMaterialLibraryCount(); i++)
    {
        NiMaterialLibrary* pkLibrary = GetMaterialLibrary(i);
        // Count and entry are fetched under separate holds of the lock, so the list can shrink
        // between them. An index that has fallen past the end yields null and is passed over.
        if (!pkLibrary)
            continue;
        const unsigned int uiCount = pkLibrary->GetMaterialCount();
        for (unsigned int j = 0; j < uiCount; j++)
        {
            const char* pcName = pkLibrary->GetMaterialName(j);
            if (pcName && (pcName == kName.GetString() || strcmp(pcName, kName.GetString()) == 0))
                return pkLibrary->CreateMaterial(kName);
        }
    }
    return nullptr;
}

unsigned int NiMaterialLibrary::GetMaterialLibraryCount()
{
    RegistryLock().Lock();
    const unsigned int uiCount = g_uiLibraries;
    RegistryLock().Unlock();
    return uiCount;
}

NiMaterialLibrary* NiMaterialLibrary::GetMaterialLibrary(unsigned int uiIndex)
{
    RegistryLock().Lock();
    NiMaterialLibrary* pk = uiIndex < g_uiLibraries ? g_ppkLibraries[uiIndex] : nullptr;
    RegistryLock().Unlock();
    return pk;
}

unsigned int NiMaterialLibrary::RemoveLibrary(NiMaterialLibrary* pkLibrary)
{
    RegistryLock().Lock();
    unsigned int uiIndex = g_uiLibraries;
    for (unsigned int i = 0; i < g_uiLibraries; i++)
    {
        if (g_ppkLibraries[i] == pkLibrary)
        {
            // Order is not kept: removing B from A, B, C, D puts D in slot 1, leaves A, D, C with
            // a count of 3, and returns 1. For the last entry the slot is assigned to itself and
            // only the count changes.
            g_ppkLibraries[i] = g_ppkLibraries[--g_uiLibraries];
            uiIndex = i;
            break;
        }
    }
    RegistryLock().Unlock();
    return uiIndex;
}

void NiMaterialLibrary::ShutdownLibraries()
{
    RegistryLock().Lock();
    // Frees the array, not the libraries, which belong to whoever references them. A library
    // destroyed afterwards still calls RemoveLibrary, whose loop then has no entries to visit.
    g_uiLibraries = 0;
    g_uiLibraryCapacity = 0;
    NiMemFree(g_ppkLibraries);
    g_ppkLibraries = nullptr;
    RegistryLock().Unlock();
}

// ---------------------------------------------------------------------------

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiFixedString& kName, NiShader* pkShader, bool bKeepLoaded)
    : NiMaterial(kName),
      m_kShaderName(pkShader ? pkShader->GetName() : NiFixedString()),
      m_spCachedShader(pkShader),
      m_bKeepLoaded(bKeepLoaded)
{
    if (pkShader && !pkShader->IsInitialized())
        pkShader->Initialize();
}

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiFixedString& kName, const char* pcShaderName, bool bLoadNow)
    : NiMaterial(kName), m_kShaderName(pcShaderName), m_bKeepLoaded(false)
{
    // The factory loads and registers the shader; the material keeps no reference to it.
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    // The returned shader is not stored, so m_spCachedShader stays null and later calls to
    // GetCurrentShader go to the factory until SetCachedShader supplies one.
    if (bLoadNow && pkFactory)
        pkFactory->RetrieveShader(m_kShaderName.GetString(), static_cast<unsigned int>(-1), false);
}

NiSingleShaderMaterial::~NiSingleShaderMaterial()
{}

// The new material is referenced before the creation lock is let go: a thread waiting to make
// the same one then finds it alive in the registry.
NiMaterialPtr NiSingleShaderMaterial::Create(NiShader* pkShader, bool bKeepLoaded)
{
    if (!pkShader)
        return nullptr;
    NiCriticalSectionLock kCreating(CreationLock());
    // The material takes the shader's own name, so this overload and the one taking a name meet at
    // the same registry entry. When a material is found, bKeepLoaded is ignored and the existing
    // one keeps its setting and its cached shader.
    if (NiMaterialPtr spMaterial = NiMaterial::GetMaterial(pkShader->GetName()))
        return spMaterial;
    return NiMaterialPtr(new NiSingleShaderMaterial(pkShader->GetName(), pkShader, bKeepLoaded));
}

NiMaterialPtr NiSingleShaderMaterial::Create(const char* pcShaderName, bool bLoadNow)
{
    const NiFixedString kName(pcShaderName);
    NiCriticalSectionLock kCreating(CreationLock());
    if (NiMaterialPtr spMaterial = NiMaterial::GetMaterial(kName))
        return spMaterial;
    return NiMaterialPtr(new NiSingleShaderMaterial(kName, pcShaderName, bLoadNow));
}

// The name alone decides. Geometry, skin, state, effects and extra data are not read, so a kept
// shader stays current when those change.
bool NiSingleShaderMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*,
                                             const NiPropertyState*, const NiDynamicEffectState*, uint32_t)
{
    return pkShader && pkShader->GetName() == m_kShaderName;
}

// With a cached shader of implementation 2, a request for 2 returns it and a request for 3 returns
// null, which sends the caller on to the factory. A request for -1 names no implementation and
// accepts the cached shader only if the factory has its flag set.
NiShader* NiSingleShaderMaterial::CachedShaderFor(uint32_t uiImplementation) const
{
    if (!m_spCachedShader)
        return nullptr;
    if (m_spCachedShader->GetImplementation() == uiImplementation)
        return m_spCachedShader;
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    if (uiImplementation == static_cast<uint32_t>(-1) && pkFactory && pkFactory->IsShaderFlagSet(m_spCachedShader))
        return m_spCachedShader;
    return nullptr;
}

NiShader* NiSingleShaderMaterial::RetrieveShader(uint32_t uiImplementation) const
{
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    if (!pkFactory)
        return nullptr;
    NiShader* pkShader = pkFactory->RetrieveShader(m_kShaderName.GetString(), uiImplementation, true);
    // A shader that fails to initialize is reported as null, like a missing one, so callers have a
    // single failure to handle. One that is already initialized skips the call.
    if (!pkShader || (!pkShader->IsInitialized() && !pkShader->Initialize()))
        return nullptr;
    return pkShader;
}

NiShader* NiSingleShaderMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                                   const NiDynamicEffectState*, uint32_t uiMaterialExtraData)
{
    if (NiShader* pkShader = CachedShaderFor(uiMaterialExtraData))
        return pkShader;
    return RetrieveShader(uiMaterialExtraData);
}

bool NiSingleShaderMaterial::GetVertexInputSemantics(NiGeometry*, uint32_t uiMaterialExtraData,
                                                     NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    NiShader* pkShader = CachedShaderFor(uiMaterialExtraData);
    if (!pkShader)
        pkShader = RetrieveShader(uiMaterialExtraData);
    if (!pkShader)
    {
        // The end marker in entry 0 makes the list empty, so a caller that walks it without
        // checking the result stops at once.
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
        return false;
    }
    return pkShader->GetVertexInputSemantics(pkInputs);
}

// Dropping the reference does not disable the material: the next GetCurrentShader finds no cached
// shader and asks the factory by name. The cache is not refilled on that path.
void NiSingleShaderMaterial::UnloadShaders()
{
    if (!m_bKeepLoaded)
        m_spCachedShader = nullptr;
}

// ---------------------------------------------------------------------------

namespace
{
// Holds one reference, taken in Init and given back in Shutdown, so the library outlives any
// temporary smart pointer to it.
NiSingleShaderMaterialLibrary* g_pkSingleShaderLibrary = nullptr;

// The factory's libraries are walked under its lock: loader threads ask for materials by name
// while the main thread retrieves shaders.
class MaterialLibraryWalk
{
public:
    MaterialLibraryWalk() : m_pkFactory(NiShaderFactory::GetInstance())
    {
        if (m_pkFactory)
            m_pkFactory->LockLibraries();
    }
    ~MaterialLibraryWalk()
    {
        if (m_pkFactory)
            m_pkFactory->UnlockLibraries();
    }
    // A copy would unlock the factory a second time in its destructor, so copying is ruled out.
    // The destructor releases the lock on every early return of the functions below.
    MaterialLibraryWalk(const MaterialLibraryWalk&) = delete;
    MaterialLibraryWalk& operator=(const MaterialLibraryWalk&) = delete;
    NiShaderFactory* Factory() const { return m_pkFactory; }

private:
    NiShaderFactory* m_pkFactory;
};

// A null library or one without a description counts as 0 shaders. Callers rely on this: a count
// above 0 proves that GetShaderLibraryDesc is not null, and they use it unchecked.
unsigned int MaterialLibraryShaderCount(NiShaderLibrary* pkLibrary)
{
    NiShaderLibraryDesc* pkDesc = pkLibrary ? pkLibrary->GetShaderLibraryDesc() : nullptr;
    return pkDesc ? pkDesc->GetShaderCount() : 0;
}
} // namespace

NiSingleShaderMaterialLibrary::NiSingleShaderMaterialLibrary()
    : NiMaterialLibrary(NiFixedString("NiSingleShaderMaterialLibrary")),
      m_pkCurrentLibrary(nullptr),
      m_uiCurrentIndex(0)
{}

NiSingleShaderMaterialLibrary::~NiSingleShaderMaterialLibrary()
{}

void NiSingleShaderMaterialLibrary::Init()
{
    if (g_pkSingleShaderLibrary)
        return;
    g_pkSingleShaderLibrary = new NiSingleShaderMaterialLibrary;
    g_pkSingleShaderLibrary->IncRefCount();
}

void NiSingleShaderMaterialLibrary::Shutdown()
{
    if (!g_pkSingleShaderLibrary)
        return;
    NiSingleShaderMaterialLibrary* pkLibrary = g_pkSingleShaderLibrary;
    // Cleared before the reference is dropped, so GetInstance does not hand out a library that is
    // being destroyed.
    g_pkSingleShaderLibrary = nullptr;
    pkLibrary->DecRefCount();
}

NiSingleShaderMaterialLibrary* NiSingleShaderMaterialLibrary::GetInstance()
{
    return g_pkSingleShaderLibrary;
}

NiMaterialPtr NiSingleShaderMaterialLibrary::CreateMaterial(const NiFixedString& kName)
{
    return NiSingleShaderMaterial::Create(kName.GetString(), true);
}

unsigned int NiSingleShaderMaterialLibrary::GetMaterialCount()
{
    MaterialLibraryWalk kWalk;
    if (!kWalk.Factory())
        return 0;
    unsigned int uiCount = 0;
    for (NiShaderLibrary* pkLibrary = kWalk.Factory()->GetFirstLibrary(); pkLibrary;
         pkLibrary = kWalk.Factory()->GetNextLibrary())
        uiCount += MaterialLibraryShaderCount(pkLibrary);
    // The factory lock is released on return, so the sum is a snapshot. If shaders go away before
    // the names are read, GetMaterialName answers null for an index past the end.
    return uiCount;
}

const char* NiSingleShaderMaterialLibrary::GetMaterialName(unsigned int uiIndex)
{
    MaterialLibraryWalk kWalk;
    if (!kWalk.Factory())
        return nullptr;
    unsigned int uiSum = 0;
    for (NiShaderLibrary* pkLibrary = kWalk.Factory()->GetFirstLibrary(); pkLibrary;
         pkLibrary = kWalk.Factory()->GetNextLibrary())
    {
        const unsigned int uiCount = MaterialLibraryShaderCount(pkLibrary);
        // uiSum is the number of shaders in the libraries already passed. With libraries of 3 and
        // 5 shaders, index 4 fails 4 < 3, the sum becomes 3, and 4 - 3 = 1 picks the second shader
        // of the second library. The subtraction cannot wrap, since the sum grows only when the
        // index lies at or beyond it.
        if (uiIndex - uiSum < uiCount)
        {
            NiShaderDesc* pkDesc = pkLibrary->GetShaderLibraryDesc()->GetShaderDesc(uiIndex - uiSum);
            return pkDesc ? pkDesc->GetName() : nullptr;
        }
        uiSum += uiCount;
    }
    return nullptr;
}

NiShaderDesc* NiSingleShaderMaterialLibrary::GetFirstMaterialDesc()
{
    MaterialLibraryWalk kWalk;
    // The position lives in the library object, so one walk can run at a time: a second caller
    // starting here moves the first one's place. Start with this method; without it
    // GetNextMaterialDesc has no current library and returns null.
    m_pkCurrentLibrary = nullptr;
    m_uiCurrentIndex = 0;
    if (!kWalk.Factory())
        return nullptr;
    for (NiShaderLibrary* pkLibrary = kWalk.Factory()->GetFirstLibrary(); pkLibrary;
         pkLibrary = kWalk.Factory()->GetNextLibrary())
    {
        if (MaterialLibraryShaderCount(pkLibrary) > 0)
        {
            m_pkCurrentLibrary = pkLibrary;
            return pkLibrary->GetShaderLibraryDesc()->GetShaderDesc(0);
        }
    }
    return nullptr;
}

NiShaderDesc* NiSingleShaderMaterialLibrary::GetNextMaterialDesc()
{
    MaterialLibraryWalk kWalk;
    if (!kWalk.Factory() || !m_pkCurrentLibrary)
        return nullptr;
    // The walk starts again from the factory's first library to find the current one, so a
    // library removed between calls ends the walk.
    NiShaderLibrary* pkLibrary = kWalk.Factory()->GetFirstLibrary();
    while (pkLibrary && pkLibrary != m_pkCurrentLibrary)
        pkLibrary = kWalk.Factory()->GetNextLibrary();
    if (!pkLibrary)
    {
        m_pkCurrentLibrary = nullptr;
        return nullptr;
    }
    // The index moves before the test: after shader 0 of a library with 2 shaders it becomes 1 and
    // is returned, then 2 fails and the search passes to the next library.
    if (++m_uiCurrentIndex < MaterialLibraryShaderCount(pkLibrary))
        return pkLibrary->GetShaderLibraryDesc()->GetShaderDesc(m_uiCurrentIndex);
    // The factory keeps its own position, left on the current library by the search above, so
    // GetNextLibrary continues right behind it. Libraries without shaders are skipped.
    for (pkLibrary = kWalk.Factory()->GetNextLibrary(); pkLibrary; pkLibrary = kWalk.Factory()->GetNextLibrary())
    {
        if (MaterialLibraryShaderCount(pkLibrary) > 0)
        {
            m_pkCurrentLibrary = pkLibrary;
            m_uiCurrentIndex = 0;
            return pkLibrary->GetShaderLibraryDesc()->GetShaderDesc(0);
        }
    }
    m_pkCurrentLibrary = nullptr;
    return nullptr;
}
