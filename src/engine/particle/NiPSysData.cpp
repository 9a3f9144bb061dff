/*
 * Keeps per-particle state in parallel arrays of a fixed number of slots, where one index means
 * the same particle in each array. Slots below m_usActiveVertices are live; new particles wait in
 * slots from m_usAddedParticlesBase on until ResolveAddedParticles joins them to the live range.
 * Deaths fill the hole with the last live particle, so an index is not a lasting handle. The mesh
 * variant adds a node whose child index is the particle index, and per-generation pools that take
 * back the meshes of dead particles. Loading and saving walk the fields in one fixed order, base
 * class first.
 */
#include "engine/particle/NiPSysData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "platform/os/Log.h"

#include <cstring>

NiImplementRTTI(NiPSysData, NiParticlesData);
NiImplementCreateObject(NiPSysData);
NiImplementRTTI(NiMeshPSysData, NiPSysData);
NiImplementCreateObject(NiMeshPSysData);

namespace
{
// Fits only types for which all-zero bytes are a valid value, since no constructor runs. A count
// of zero gives null instead of an empty block.
template <class T>
T* PSysDataZeroed(unsigned short usCount)
{
    if (!usCount)
        return nullptr;
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * usCount));
    std::memset(static_cast<void*>(p), 0, sizeof(T) * usCount);
    return p;
}

// Copies raw bytes, so T must hold nothing that needs a copy constructor, such as a smart pointer.
// A null source stays null, which keeps optional arrays absent in the copy.
template <class T>
T* PSysDataCopy(const T* pSource, unsigned int usCount)
{
    if (!pSource || !usCount)
        return nullptr;
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * usCount));
    std::memcpy(static_cast<void*>(p), pSource, sizeof(T) * usCount);
    return p;
}

// Runs the constructor on each record, so fresh slots hold NiParticleInfo's own defaults and not
// plain zero bytes.
NiParticleInfo* PSysDataNewInfo(unsigned short usCount)
{
    if (!usCount)
        return nullptr;
    NiParticleInfo* pk = static_cast<NiParticleInfo*>(NiMemAlloc(sizeof(NiParticleInfo) * usCount));
    for (unsigned int i = 0; i < usCount; i++)
        new (&pk[i]) NiParticleInfo();
    return pk;
}
} // namespace

NiPSysData::NiPSysData()
    : m_pkParticleInfo(nullptr), m_pfRotationSpeeds(nullptr), m_usNumAddedParticles(0), m_usAddedParticlesBase(0)
{}

// Allocates every slot up front; colors, rotation angles and rotation speeds exist only when asked
// for. Angles and speeds are made together, both from bHasRotations.
NiPSysData::NiPSysData(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations)
    : NiParticlesData(usMaxNumParticles, PSysDataZeroed<NiPoint3>(usMaxNumParticles), nullptr,
                      bHasColors ? PSysDataZeroed<NiColorA>(usMaxNumParticles) : nullptr, nullptr,
                      bHasRotations ? PSysDataZeroed<float>(usMaxNumParticles) : nullptr, nullptr),
      m_pkParticleInfo(PSysDataNewInfo(usMaxNumParticles)),
      m_pfRotationSpeeds(bHasRotations ? PSysDataZeroed<float>(usMaxNumParticles) : nullptr),
      m_usNumAddedParticles(0),
      m_usAddedParticlesBase(0)
{
    // The slots are allocated but none is live yet, so the count and the bound start out empty
    // whatever the base constructor set.
    m_usActiveVertices = 0;
    m_kBound = NiBound();
}

// Frees raw memory without running NiParticleInfo destructors, so that type must not come to own
// anything.
NiPSysData::~NiPSysData()
{
    NiMemFree(m_pkParticleInfo);
    NiMemFree(m_pfRotationSpeeds);
}

// Reserves a slot past the live range and returns its index, or INVALID_PARTICLE when the slots
// run out. The live count does not change here. With 10 live particles and 12 slots, successive
// calls return 10, 11 and then INVALID_PARTICLE.
unsigned short NiPSysData::AddParticle()
{
    // The base is fixed by the first addition of a batch. Deaths later in the batch lower the live
    // count but must not shift the slots already handed out.
    if (m_usNumAddedParticles == 0)
        m_usAddedParticlesBase = m_usActiveVertices;
    // Measured from the base, not the live count, so slots freed by deaths during a batch cannot
    // be reused until the batch is resolved.
    if (static_cast<unsigned int>(m_usAddedParticlesBase) + m_usNumAddedParticles >= m_usVertices)
        return INVALID_PARTICLE;
    m_usNumAddedParticles++;
    return static_cast<unsigned short>(m_usAddedParticlesBase + m_usNumAddedParticles - 1);
}

// Constant-time removal that does not keep order: the last live particle takes over the freed
// index. A caller looping upward must look at the same index again. Indices outside the live
// range, including particles still waiting to be added, are ignored.
void NiPSysData::RemoveParticle(unsigned short usParticle)
{
    if (usParticle >= m_usActiveVertices)
        return;
    // Taken before the base class call, because that call lowers the live count.
    const unsigned short usLast = static_cast<unsigned short>(m_usActiveVertices - 1);
    NiParticlesData::RemoveParticle(usParticle);
    if (usParticle == usLast)
        return;
    if (m_pkParticleInfo)
        m_pkParticleInfo[usParticle] = m_pkParticleInfo[usLast];
    if (m_pfRotationSpeeds)
        m_pfRotationSpeeds[usParticle] = m_pfRotationSpeeds[usLast];
}

// Ends a batch of additions by making the waiting particles live and closing any gap that deaths
// left below them. Indices returned by AddParticle may no longer hold after this.
void NiPSysData::ResolveAddedParticles()
{
    const unsigned short usActive = m_usActiveVertices;
    const unsigned short usBase = m_usAddedParticlesBase;
    const unsigned int uiEnd = static_cast<unsigned int>(usBase) + m_usNumAddedParticles;
    if (usActive >= usBase)
    {
        // No gap lies below the new particles, so raising the count is enough. The sum is formed
        // in 32 bits and capped at the slot count before it is narrowed.
        const unsigned int uiNew = static_cast<unsigned int>(usActive) + m_usNumAddedParticles;
        m_usActiveVertices = static_cast<unsigned short>(uiNew < m_usVertices ? uiNew : m_usVertices);
    }
    else
    {
        // Particles died while the new ones waited at base .. end - 1: the new ones fill the gap.
        m_usActiveVertices = static_cast<unsigned short>(uiEnd < m_usVertices ? uiEnd : m_usVertices);
        // Each removal in the gap pulls the last waiting particle down. With base 10, 3 added and
        // 8 live, the count becomes 13; slot 12 moves to 8 and slot 11 to 9, leaving 11 live.
        unsigned short i = usActive;
        for (; i < usBase && usBase < m_usActiveVertices; i++)
            RemoveParticle(i);
        // The gap was at least as large as the batch, so the waiting particles ran out and i is
        // one past the last filled slot. With base 10, 1 added and 7 live, slot 10 moves to 7 and
        // the count becomes 8. With none added, the count returns to its old value.
        if (m_usActiveVertices <= usBase)
            m_usActiveVertices = i;
    }
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = m_usActiveVertices;
}

// ---------------------------------------------------------------------------
// Cloning

void NiPSysData::CopyArraysTo(NiPSysData* pkDest) const
{
    pkDest->NoteInputsChanged();
    // Whole arrays are copied, not just the live part, so particles still waiting beyond the live
    // range survive along with their base and count.
    const unsigned short usCount = m_usVertices;
    pkDest->m_usVertices = usCount;
    // The position, normal and color pointers are overwritten without being freed, so the
    // destination should be a newly created object that has none of them.
    pkDest->m_pkVertex = PSysDataCopy(m_pkVertex, usCount);
    // With a binormal/tangent method the normal array holds the binormals and tangents too.
    pkDest->m_pkNormal = PSysDataCopy(m_pkNormal, GetNormalCount());
    pkDest->m_pkColor = PSysDataCopy(m_pkColor, usCount);
    pkDest->SetRadii(PSysDataCopy(m_pfRadii, usCount));
    pkDest->SetSizes(PSysDataCopy(m_pfSizes, usCount));
    pkDest->SetRotations(PSysDataCopy(m_pkRotations, usCount));
    pkDest->SetRotationAngles(PSysDataCopy(m_pfRotationAngles, usCount));
    pkDest->SetRotationAxes(PSysDataCopy(m_pkRotationAxes, usCount));
    NiMemFree(pkDest->m_pkParticleInfo);
    pkDest->m_pkParticleInfo = PSysDataCopy(m_pkParticleInfo, usCount);
    NiMemFree(pkDest->m_pfRotationSpeeds);
    pkDest->m_pfRotationSpeeds = PSysDataCopy(m_pfRotationSpeeds, usCount);
    pkDest->m_usActiveVertices = m_usActiveVertices;
    pkDest->m_usNumAddedParticles = m_usNumAddedParticles;
    pkDest->m_usAddedParticlesBase = m_usAddedParticlesBase;
    pkDest->m_kBound = m_kBound;
    pkDest->m_usDataFlags = m_usDataFlags;
    pkDest->m_usDirtyFlags = m_usDirtyFlags;
    pkDest->m_ucKeepFlags = m_ucKeepFlags;
    pkDest->m_ucCompressFlags = m_ucCompressFlags;
}

// Goes straight to NiObject and passes over the classes between. CopyArraysTo therefore has to
// carry the inherited fields as well, and a field added to one of those classes must be added
// there too.
void NiPSysData::CopyMembers(NiPSysData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    CopyArraysTo(pkDest);
}

NiImplementCreateClone(NiPSysData);

// ---------------------------------------------------------------------------
// Streaming

namespace
{
constexpr uint32_t PSYSDATA_DISCARDED_POINT_BEFORE = NI_STREAM_VERSION(10, 3, 0, 5);
// The comparison is strict: a file of exactly this version has no speed flag or speed array.
constexpr uint32_t PSYSDATA_SPEEDS_AFTER = NI_STREAM_VERSION(20, 0, 0, 1);
} // namespace

void NiPSysData::LoadBinary(NiStream& kStream)
{
    NiParticlesData::LoadBinary(kStream);
    const unsigned short usCount = m_usVertices;
    // The emitters, the life-cycle modifiers and the colliders write every slot's position.
    if (usCount && !m_pkVertex)
        kStream.SetCorrupt("particle data with particle slots but no positions.");
    // The size per record is 28 bytes: 12 for the velocity, 12 for three floats and 4 for two
    // shorts. Older records hold three more floats, making 40, which must be read past to stay
    // aligned with the stream.
    const bool bOldRecord = kStream.GetFileVersion() < PSYSDATA_DISCARDED_POINT_BEFORE;
    if (usCount && kStream.CheckArraySize(usCount, bOldRecord ? 40u : 28u))
    {
        m_pkParticleInfo = PSysDataNewInfo(usCount);
        for (unsigned int i = 0; i < usCount; i++)
        {
            NiParticleInfo& k = m_pkParticleInfo[i];
            NiStreamLoadBinary(kStream, &k.m_kVelocity.x, 3);
            if (bOldRecord)
            {
                float afDiscarded[3];
                NiStreamLoadBinary(kStream, afDiscarded, 3);
            }
            NiStreamLoadFields(kStream, k.m_fAge, k.m_fLifeSpan, k.m_fLastUpdate, k.m_usGeneration, k.m_usTag);
        }
    }
    else if (usCount)
    {
        // The records are missing: the stream is already marked corrupt.
        m_pkParticleInfo = PSysDataNewInfo(usCount);
    }

    // Newer files say with one byte whether speeds follow. Older ones have no such byte, so zero
    // speeds are created when there are angles, keeping the two arrays paired.
    if (kStream.GetFileVersion() > PSYSDATA_SPEEDS_AFTER)
    {
        uint8_t ucHas = 0;
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas && usCount && kStream.CheckArraySize(usCount, 4))
        {
            m_pfRotationSpeeds = PSysDataZeroed<float>(usCount);
            NiStreamLoadBinary(kStream, m_pfRotationSpeeds, usCount);
        }
    }
    else if (m_pfRotationAngles)
    {
        m_pfRotationSpeeds = PSysDataZeroed<float>(usCount);
    }

    NiStreamLoadFields(kStream, m_usNumAddedParticles, m_usAddedParticlesBase);
    // Waiting particles must end within the slots. With 10 slots, base 8 and 2 added passes, while
    // 3 added is rejected and the batch is dropped, so that resolving it cannot index past the
    // arrays.
    if (static_cast<unsigned int>(m_usAddedParticlesBase) + m_usNumAddedParticles > usCount)
    {
        kStream.SetCorrupt("particle data adds more particles than it has slots.");
        m_usNumAddedParticles = 0;
        m_usAddedParticlesBase = m_usActiveVertices;
    }
}

NiImplementBaseStreamLinks(NiPSysData, NiParticlesData);

// Writes the newest layout only, without the three extra floats of old records and with the speed
// flag always present.
void NiPSysData::SaveBinary(NiStream& kStream)
{
    NiParticlesData::SaveBinary(kStream);
    for (unsigned int i = 0; i < m_usVertices; i++)
    {
        // The loader expects one record per slot, so default records stand in when the array is
        // absent.
        const NiParticleInfo& k = m_pkParticleInfo ? m_pkParticleInfo[i] : NiParticleInfo();
        NiStreamSaveBinary(kStream, &k.m_kVelocity.x, 3);
        NiStreamSaveFields(kStream, k.m_fAge, k.m_fLifeSpan, k.m_fLastUpdate, k.m_usGeneration, k.m_usTag);
    }
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pfRotationSpeeds ? 1 : 0));
    if (m_pfRotationSpeeds)
        NiStreamSaveBinary(kStream, m_pfRotationSpeeds, m_usVertices);
    NiStreamSaveFields(kStream, m_usNumAddedParticles, m_usAddedParticlesBase);
}

// Compares record contents for live particles only; for waiting ones just the base and the count
// matter.
bool NiPSysData::IsEqual(NiObject* pkObject)
{
    if (!NiParticlesData::IsEqual(pkObject) || !NiIsKindOf(NiPSysData, pkObject))
        return false;
    NiPSysData* pk = static_cast<NiPSysData*>(pkObject);
    // Both objects must have or lack each array, since the loop below tests only this object's
    // pointers before reading from both.
    if ((m_pfRotationSpeeds == nullptr) != (pk->m_pfRotationSpeeds == nullptr))
        return false;
    if ((m_pkParticleInfo == nullptr) != (pk->m_pkParticleInfo == nullptr))
        return false;
    for (unsigned int i = 0; i < m_usActiveVertices; i++)
    {
        if (m_pkParticleInfo && m_pkParticleInfo[i] != pk->m_pkParticleInfo[i])
            return false;
        if (m_pfRotationSpeeds && m_pfRotationSpeeds[i] != pk->m_pfRotationSpeeds[i])
            return false;
    }
    return m_usNumAddedParticles == pk->m_usNumAddedParticles && m_usAddedParticlesBase == pk->m_usAddedParticlesBase;
}

void NiPSysData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiParticlesData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysData::ms_RTTI.GetName()),
                       NiViewerStringPointer("m_pkParticleInfo", m_pkParticleInfo),
                       NiViewerStringPointer("m_pfRotationSpeeds", m_pfRotationSpeeds),
                       NiViewerStringUShort("NumAddedParticles", m_usNumAddedParticles),
                       NiViewerStringUShort("AddedParticlesBase", m_usAddedParticlesBase));
}

// ---------------------------------------------------------------------------
// Mesh particle data

NiMeshPSysData::NiMeshPSysData() : m_bFillPoolsOnLoad(false), m_uiDefaultPoolSize(0)
{}

// DEFAULT_POOL_SIZE is a marker that is replaced by the maximum particle count. The default size
// must be set before SetNumGenerations runs, because the new pools take their capacity from it.
NiMeshPSysData::NiMeshPSysData(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations,
                               uint32_t uiPoolSize, uint32_t uiNumGenerations, bool bFillPoolsOnLoad)
    : NiPSysData(usMaxNumParticles, bHasColors, bHasRotations),
      m_spParticleMeshes(new NiNode(usMaxNumParticles)),
      m_bFillPoolsOnLoad(bFillPoolsOnLoad),
      m_uiDefaultPoolSize(uiPoolSize == DEFAULT_POOL_SIZE ? usMaxNumParticles : uiPoolSize)
{
    if (bHasRotations)
        SetRotationAxes(PSysDataZeroed<NiPoint3>(usMaxNumParticles));
    SetNumGenerations(uiNumGenerations);
}

NiMeshPSysData::~NiMeshPSysData() = default;

// Replaces an existing pool along with the meshes it held. Growing the list to reach a generation
// leaves skipped entries null, which means no pool.
void NiMeshPSysData::MakePool(uint32_t uiGeneration, uint32_t uiCapacity)
{
    if (uiGeneration >= m_kPools.size())
        m_kPools.resize(uiGeneration + 1u);
    m_kPools[uiGeneration] = std::make_unique<Pool>();
    m_kPools[uiGeneration]->m_uiCapacity = uiCapacity;
    m_kPools[uiGeneration]->m_kMeshes.reserve(uiCapacity);
}

// Shrinking drops the highest generations and their pooled meshes; growing adds empty pools of the
// default size and leaves existing ones alone. Going from 1 to 3 creates pools 1 and 2.
void NiMeshPSysData::SetNumGenerations(uint32_t uiNumGenerations)
{
    if (uiNumGenerations < m_kPools.size())
    {
        m_kPools.resize(uiNumGenerations);
        return;
    }
    const uint32_t uiOld = static_cast<uint32_t>(m_kPools.size());
    m_kPools.resize(uiNumGenerations);
    for (uint32_t i = uiOld; i < uiNumGenerations; i++)
        MakePool(i, m_uiDefaultPoolSize);
}

uint32_t NiMeshPSysData::GetPoolCapacity(uint32_t uiGeneration) const
{
    return HasPool(uiGeneration) ? m_kPools[uiGeneration]->m_uiCapacity : 0u;
}

uint32_t NiMeshPSysData::GetPoolCount(uint32_t uiGeneration) const
{
    return HasPool(uiGeneration) ? static_cast<uint32_t>(m_kPools[uiGeneration]->m_kMeshes.size()) : 0u;
}

// Discards the current contents and clones the template up to capacity. The template itself is not
// put in the pool.
void NiMeshPSysData::FillPool(uint32_t uiGeneration, NiAVObject* pkMesh)
{
    if (!HasPool(uiGeneration) || !pkMesh)
        return;
    Pool& kPool = *m_kPools[uiGeneration];
    kPool.m_kMeshes.clear();
    for (uint32_t i = 0; i < kPool.m_uiCapacity; i++)
        kPool.m_kMeshes.push_back(static_cast<NiAVObject*>(pkMesh->Clone()));
}

void NiMeshPSysData::ReturnToPool(uint32_t uiGeneration, NiAVObject* pkMesh)
{
    // Holds a reference before the early return, so a mesh nobody else refers to is released when
    // it cannot be pooled, either for lack of a pool or because the pool is full.
    NiAVObjectPtr spMesh = pkMesh;
    if (!pkMesh || !HasPool(uiGeneration))
        return;
    Pool& kPool = *m_kPools[uiGeneration];
    if (kPool.m_kMeshes.size() < kPool.m_uiCapacity)
        kPool.m_kMeshes.push_back(spMesh);
}

// Hands out the most recently returned mesh, or null when there is no pool or it is empty. The
// smart pointer keeps the mesh alive once the pool's reference is popped.
NiAVObjectPtr NiMeshPSysData::TakeFromPool(uint32_t uiGeneration)
{
    if (!HasPool(uiGeneration) || m_kPools[uiGeneration]->m_kMeshes.empty())
        return nullptr;
    NiAVObjectPtr sp = m_kPools[uiGeneration]->m_kMeshes.back();
    m_kPools[uiGeneration]->m_kMeshes.pop_back();
    return sp;
}

// Detaches the meshes of slots that fall out of the live range, which needs the old count and so
// comes before the base call. These meshes are not returned to a pool.
void NiMeshPSysData::SetActiveVertexCount(unsigned short usActive)
{
    if (m_spParticleMeshes)
        for (unsigned int i = usActive; i < m_usActiveVertices; i++)
            m_spParticleMeshes->DetachChildAt(i);
    NiPSysData::SetActiveVertexCount(usActive);
}

// Repeats the base class's move on the mesh node so that child and particle indices stay matched.
// Removing 1 of 5 live particles moves mesh 4 to child 1 and sends the old mesh 1 to the pool of
// its own generation.
void NiMeshPSysData::RemoveParticle(unsigned short usParticle)
{
    if (usParticle >= m_usActiveVertices)
        return;
    const unsigned short usLast = static_cast<unsigned short>(m_usActiveVertices - 1);
    // Read first, because the base call overwrites this slot with the last particle's record and
    // the mesh would then go back to the wrong pool.
    const uint32_t uiGeneration = m_pkParticleInfo ? m_pkParticleInfo[usParticle].m_usGeneration : 0u;
    NiPSysData::RemoveParticle(usParticle);
    if (!m_spParticleMeshes)
        return;
    NiAVObjectPtr spRemoved;
    if (usParticle == usLast)
    {
        spRemoved = m_spParticleMeshes->DetachChildAt(usParticle);
    }
    else
    {
        NiAVObjectPtr spLast = m_spParticleMeshes->DetachChildAt(usLast);
        spRemoved = m_spParticleMeshes->DetachChildAt(usParticle);
        if (spLast)
            m_spParticleMeshes->SetAt(usParticle, spLast);
    }
    ReturnToPool(uiGeneration, spRemoved);
}

// Makes the waiting particles' meshes visible. This must precede the base call, which may move
// them to other slots and then resets the base and count used here.
void NiMeshPSysData::ResolveAddedParticles()
{
    if (m_spParticleMeshes)
    {
        const unsigned int uiEnd = static_cast<unsigned int>(m_usAddedParticlesBase) + m_usNumAddedParticles;
        for (unsigned int i = m_usAddedParticlesBase; i < uiEnd; i++)
            if (NiAVObject* pkMesh = m_spParticleMeshes->GetAt(i))
                pkMesh->SetAppCulled(false);
    }
    NiPSysData::ResolveAddedParticles();
}

void NiMeshPSysData::CopyMembers(NiMeshPSysData* pkDest, NiCloningProcess& kCloning)
{
    NiPSysData::CopyMembers(pkDest, kCloning);
    // Through the clone map: a file may hang the particle system itself (or its parent) below
    // its own meshes node, and the copy must come back to the clone already under way.
    if (m_spParticleMeshes)
        pkDest->m_spParticleMeshes = static_cast<NiNode*>(kCloning.FindOrCreateClone(m_spParticleMeshes));
    pkDest->m_bFillPoolsOnLoad = m_bFillPoolsOnLoad;
    pkDest->m_uiDefaultPoolSize = m_uiDefaultPoolSize;
    // Only capacities are copied; the clone's pools start without meshes.
    for (uint32_t i = 0; i < m_kPools.size(); i++)
        if (m_kPools[i])
            pkDest->MakePool(i, m_kPools[i]->m_uiCapacity);
    // Restores trailing null entries, which MakePool never reaches, so the number of generations
    // matches.
    pkDest->m_kPools.resize(m_kPools.size());
}

NiImplementCreateClone(NiMeshPSysData);

// The process map is checked first so that a meshes node already entered there is not processed a
// second time.
void NiMeshPSysData::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysData::ProcessClone(kCloning);
    bool bDone = false;
    if (m_spParticleMeshes && !kCloning.m_pkProcessMap->GetAt(m_spParticleMeshes, bDone))
        m_spParticleMeshes->ProcessClone(kCloning);
}

void NiMeshPSysData::LoadBinary(NiStream& kStream)
{
    NiPSysData::LoadBinary(kStream);
    const unsigned short usMax = m_usVertices;
    if (kStream.GetFileVersion() > NI_STREAM_VERSION(10, 1, 0, 0))
    {
        NiStreamLoadFields(kStream, m_uiDefaultPoolSize, m_bFillPoolsOnLoad);
        uint32_t uiPools = 0;
        NiStreamLoadBinary(kStream, uiPools);
        // Every pool may be filled with clones of a template: no more pools or slots than
        // particles.
        if (uiPools > usMax || m_uiDefaultPoolSize > usMax || !kStream.CheckArraySize(uiPools, 4))
        {
            kStream.SetCorrupt("mesh particle pools larger than the particle count.");
            uiPools = 0;
            m_uiDefaultPoolSize = 0;
        }
        for (uint32_t i = 0; i < uiPools && !kStream.HasFailed(); i++)
        {
            uint32_t uiCapacity = 0;
            NiStreamLoadBinary(kStream, uiCapacity);
            if (uiCapacity > usMax)
            {
                kStream.SetCorrupt("a mesh particle pool is larger than the particle count.");
                break;
            }
            // A stored capacity of zero stands for a missing pool, so the entry is left null.
            if (uiCapacity)
                MakePool(i, uiCapacity);
        }
        // Trailing zero capacities created no entries, so the list is extended to the stored
        // count.
        if (!kStream.HasFailed())
            m_kPools.resize(uiPools);
    }
    else
    {
        // Older files store no pool data and get a single pool, for generation 0, with room for
        // every particle.
        m_uiDefaultPoolSize = usMax;
        MakePool(0, usMax);
    }
    // The link to the meshes node comes last in the record for both layouts, as SaveBinary writes
    // it.
    kStream.ReadLinkID();
}

NiImplementOneLinkStream(NiMeshPSysData, NiPSysData, m_spParticleMeshes, NiNode);

void NiMeshPSysData::SaveBinary(NiStream& kStream)
{
    NiPSysData::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_uiDefaultPoolSize, m_bFillPoolsOnLoad);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kPools.size()));
    // Writes zero for a null entry, so each later pool keeps its generation index when loaded. The
    // meshes in the pools are not saved.
    for (const auto& spPool : m_kPools)
        NiStreamSaveBinary(kStream, spPool ? spPool->m_uiCapacity : 0u);
    kStream.SaveLinkID(m_spParticleMeshes);
}

// Pool sizes, pool contents and the fill flag take no part in the comparison.
bool NiMeshPSysData::IsEqual(NiObject* pkObject)
{
    if (!NiPSysData::IsEqual(pkObject) || !NiIsKindOf(NiMeshPSysData, pkObject))
        return false;
    NiMeshPSysData* pk = static_cast<NiMeshPSysData*>(pkObject);
    return NiLinksEqual(m_spParticleMeshes, pk->m_spParticleMeshes);
}

void NiMeshPSysData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiMeshPSysData::ms_RTTI.GetName()),
                       NiViewerStringBool("Fill Pools On Load", m_bFillPoolsOnLoad),
                       NiViewerStringUInt("Default Pool Size", m_uiDefaultPoolSize),
                       NiViewerStringUInt("Num Generations", GetNumGenerations()));
}
