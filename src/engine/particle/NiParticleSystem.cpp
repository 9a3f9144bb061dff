/*
 * Runs a particle system as a list of modifiers kept sorted by their order value. UpdateSystem
 * either hands the work to a pooled task or calls DoUpdateSystem directly, which resets the system
 * if needed, runs the active modifiers and marks the geometry as changed. The scene-graph passes
 * refresh the world transform before the controllers run, and for world-space particles they keep
 * the node's real transform in m_kUnmodifiedWorld. Cloning and linking both fill the list through
 * AddModifier, so sorting and the back pointers to the system hold there as well.
 */
#include "engine/particle/NiParticleSystem.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiParallelUpdateTaskManager.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiPSysModifierCtlr.h"
#include "engine/particle/NiPSysUpdateTask.h"
#include "platform/os/Log.h"

NiImplementRTTI(NiParticleSystem, NiParticles);
NiImplementCreateObject(NiParticleSystem);

// Starts without particle data; updates return early until data has been linked or set.
NiParticleSystem::NiParticleSystem()
    : m_bWorldSpace(true), m_fLastTime(-FLT_MAX), m_bResetSystem(false), m_bDynamicBounds(false)
{}

NiParticleSystem::NiParticleSystem(NiPSysData* pkData, bool bWorldSpace)
    : NiParticles(pkData),
      m_bWorldSpace(bWorldSpace),
      m_fLastTime(-FLT_MAX),
      m_bResetSystem(false),
      m_bDynamicBounds(false)
{}

NiParticleSystem::~NiParticleSystem()
{
    m_kModifierList.clear();
}

// ---------------------------------------------------------------------------
// Modifiers

void NiParticleSystem::AddModifier(NiPSysModifier* pkModifier)
{
    if (!pkModifier)
        return;
    auto it = m_kModifierList.begin();
    // The <= places a new modifier behind those of equal order: with orders 1, 3, 3, 5 a new 3
    // goes just before the 5. Equal modifiers therefore keep the sequence in which they were
    // added, also across a save and load.
    while (it != m_kModifierList.end() && (*it)->GetOrder() <= pkModifier->GetOrder())
        ++it;
    // Duplicates are not detected: a modifier added twice is listed and run twice.
    m_kModifierList.insert(it, pkModifier);
    // A modifier knows one system only, so the last system to add it wins.
    pkModifier->SetSystemPointer(this);
}

void NiParticleSystem::RemoveModifier(NiPSysModifier* pkModifier)
{
    for (auto it = m_kModifierList.begin(); it != m_kModifierList.end(); ++it)
    {
        if (*it == pkModifier)
        {
            // The list may hold the last reference; without this one the erase could destroy the
            // modifier before the lines below use it.
            NiPSysModifierPtr spKeep = pkModifier;
            m_kModifierList.erase(it);
            // Another system may have added the modifier since, and its pointer must then stay.
            if (pkModifier->GetSystemPointer() == this)
                pkModifier->SetSystemPointer(nullptr);
            return;
        }
    }
}

// Returns the first match in modifier order, or null when no name matches.
NiPSysModifier* NiParticleSystem::GetModifierByName(const NiFixedString& kName) const
{
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        if (sp->GetName() == kName)
            return sp;
    return nullptr;
}

void NiParticleSystem::InitializeNewParticle(unsigned short usNewParticle)
{
    NiPSysData* pkData = GetPSysData();
    // Inactive modifiers are called too, unlike in DoUpdateSystem. The calls follow modifier
    // order, so a later modifier can build on what an earlier one has set.
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        sp->InitializeNewParticle(pkData, usNewParticle);
}

// ---------------------------------------------------------------------------
// Update

bool NiParticleSystem::ms_bParallelUpdate = false;

void NiParticleSystem::UpdateSystem(float fTime)
{
    // With the parallel switch on and a running task manager, a system with a bound is updated
    // later on a task-manager thread; otherwise (and when the manager refuses) here.
    NiParallelUpdateTaskManager* pkManager = NiParallelUpdateTaskManager::Get();
    NiPSysData* pkData = GetPSysData();
    if (ms_bParallelUpdate && pkManager && pkManager->IsRunning() && pkData && pkData->GetBound().GetRadius() > 0.0f)
    {
        if (NiPSysUpdateTask* pkTask = NiPSysUpdateTask::GetTask())
        {
            // The task holds a smart pointer to the system, which keeps it alive until the
            // deferred update has run.
            pkTask->SetTarget(this, fTime);
            if (pkManager->AddTask(pkTask, PSYS_TASK_QUEUE))
                return;
            // Gives the refused task back to the pool before falling through to the direct update.
            pkTask->Release();
        }
    }
    DoUpdateSystem(fTime);
}

void NiParticleSystem::DoUpdateSystem(float fTime)
{
    NiPSysData* pkData = GetPSysData();
    if (!pkData)
        return;
    // Comes ahead of the reset check, so a reset also discards the particles added since the last
    // update.
    pkData->ResolveAddedParticles();
    // Time that runs backwards, say from 5.0 to 0.2, empties the system; a repeated time does not.
    if (m_bResetSystem || m_fLastTime > fTime)
    {
        ResetParticleSystem();
        m_bResetSystem = false;
    }
    // -FLT_MAX marks a system that has not been updated since it was made or reset. Taking the
    // current time instead makes the first step zero long, not enormous.
    if (m_fLastTime == -FLT_MAX)
        m_fLastTime = fTime;
    // A modifier may remove itself or another one: run over a counted snapshot.
    const std::vector<NiPSysModifierPtr> kModifiers = m_kModifierList;
    // The active flag is read at each modifier's turn, so one switched off earlier in the same
    // pass is skipped. One removed during the pass still gets its turn from the snapshot, and one
    // added waits for the next update.
    for (const NiPSysModifierPtr& sp : kModifiers)
        if (sp->GetActive())
            sp->Update(fTime, pkData);
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK | NiGeometryData::COLOR_MASK);
    // Stored last, so while the modifiers run m_fLastTime is still the time of the previous
    // update.
    m_fLastTime = fTime;
}

void NiParticleSystem::ResetParticleSystem()
{
    if (NiPSysData* pkData = GetPSysData())
    {
        pkData->SetActiveVertexCount(0);
        pkData->SetAddedParticles(0, 0);
    }
    // Back to the "not yet updated" mark, so the next step starts at zero length.
    m_fLastTime = -FLT_MAX;
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        sp->ResetModifier();
    // The chain also holds controllers of other kinds, such as NiPSysUpdateCtlr, which the cast
    // filters out.
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        if (NiPSysModifierCtlr* pkCtlr = NiDynamicCast(NiPSysModifierCtlr, pk))
            pkCtlr->ResetModifierCtlr();
}

// ---------------------------------------------------------------------------
// Scene-graph passes

void NiParticleSystem::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool, bool& bRigid)
{
    // Particles move even when the node stands still, so the system always asks for selective
    // updates and never counts as rigid.
    bSelectiveUpdate = true;
    bRigid = false;
    SetSelectiveUpdate(true);
    SetSelectiveUpdateTransforms(true);
    SetSelectiveUpdatePropertyControllers(true);
    SetSelectiveUpdateRigid(false);
}

void NiParticleSystem::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    // The controllers (and through the update controller the modifiers) see the current world
    // transform.
    UpdateWorldData();
    NiParticles::UpdateDownwardPass(fTime, bUpdateControllers);
}

void NiParticleSystem::UpdateSelectedDownwardPass(float fTime)
{
    if (GetSelectiveUpdateTransforms())
        UpdateWorldData();
    NiParticles::UpdateSelectedDownwardPass(fTime);
}

void NiParticleSystem::UpdateRigidDownwardPass(float fTime)
{
    // Takes the full selected pass, because the controllers must go on running the particles even
    // below a rigid parent.
    UpdateSelectedDownwardPass(fTime);
}

void NiParticleSystem::UpdateWorldData()
{
    NiParticles::UpdateWorldData();
    // Saved before the lines below strip the transform. For a world-space system at (10, 0, 0)
    // with scale 2, m_kWorld ends with no rotation, no translation and scale 2, while this copy
    // keeps the 10.
    m_kUnmodifiedWorld = m_kWorld;
    if (m_bWorldSpace)
    {
        m_kWorld.m_Rotate.MakeIdentity();
        m_kWorld.m_Translate = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

void NiParticleSystem::UpdateWorldBound()
{
    NiParticles::UpdateWorldBound();
    // Local-space particles keep the bound computed by the base class.
    if (!m_bWorldSpace || !m_spModelData)
        return;
    const NiBound& kData = m_spModelData->GetBound();
    if (m_bDynamicBounds)
    {
        // Here the data's bound already follows the particles in world space and only lacks the
        // scale: centre (1, 0, 0) and radius 3 at scale 2 give (2, 0, 0) and 6.
        const float fScale = m_kWorld.m_fScale;
        m_kWorldBound.SetCenterAndRadius(kData.GetCenter() * fScale, kData.GetRadius() * fScale);
    }
    else
    {
        // Uses the saved transform, since m_kWorld has lost its translation and would leave the
        // bound near the origin.
        m_kWorldBound.Update(kData, m_kUnmodifiedWorld);
    }
}

// ---------------------------------------------------------------------------
// Cloning

void NiParticleSystem::CopyMembers(NiParticleSystem* pkDest, NiCloningProcess& kCloning)
{
    NiParticles::CopyMembers(pkDest, kCloning);
    pkDest->m_bWorldSpace = m_bWorldSpace;
    // AddModifier points each cloned modifier at the new system.
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        pkDest->AddModifier(static_cast<NiPSysModifier*>(sp->CreateClone(kCloning)));
    // The clone carries on from the same time. A pending reset is not copied.
    pkDest->m_fLastTime = m_fLastTime;
    pkDest->m_bDynamicBounds = m_bDynamicBounds;
    // Through the clone map, as every link that may lead back into the graph being copied.
    if (m_spModelData)
        pkDest->SetModelData(static_cast<NiGeometryData*>(kCloning.FindOrCreateClone(m_spModelData)));
}

NiImplementCreateClone(NiParticleSystem);

void NiParticleSystem::ProcessClone(NiCloningProcess& kCloning)
{
    NiParticles::ProcessClone(kCloning);
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        sp->ProcessClone(kCloning);
    // Once each: the data's meshes node may lead back here.
    bool bDone = false;
    if (m_spModelData && !kCloning.m_pkProcessMap->GetAt(m_spModelData, bDone))
        m_spModelData->ProcessClone(kCloning);
}

// ---------------------------------------------------------------------------
// Streaming

void NiParticleSystem::LoadBinary(NiStream& kStream)
{
    NiParticles::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_bWorldSpace);
    // Reads the modifier links that SaveBinary writes after the flag; LinkObject resolves them
    // later.
    kStream.ReadMultipleLinkIDs();
}

void NiParticleSystem::LinkObject(NiStream& kStream)
{
    NiParticles::LinkObject(kStream);
    if (!m_spModelData || !NiIsKindOf(NiPSysData, static_cast<NiGeometryData*>(m_spModelData)))
        kStream.SetCorrupt("a particle system without particle data.");
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiCount; i++)
    {
        // Takes one link ID per turn, also for an entry that is then skipped, so the following
        // entries stay in step.
        NiObject* pkObject = kStream.GetObjectFromLinkID();
        NiPSysModifier* pkModifier = NiDynamicCast(NiPSysModifier, pkObject);
        if (!pkModifier)
        {
            OsLog(OsLogLevel::Debug, "Particle system \"%s\": modifier %u of %u is %s; skipped",
                  GetName().Exists() ? GetName().GetString() : "", i, uiCount,
                  pkObject ? "not a particle modifier" : "missing");
            continue;
        }
        AddModifier(pkModifier);
    }
}

void NiParticleSystem::PostLinkObject(NiStream& kStream)
{
    NiParticles::PostLinkObject(kStream);
    // Each system that lists a modifier sets itself as the modifier's system when it links.
    for (const NiPSysModifierPtr& sp : m_kModifierList)
    {
        // If systems P and Q both list a modifier and Q links last, the modifier points to Q and
        // the check fails for P. It has to wait for this pass, when the objects have been linked.
        if (sp->GetSystemPointer() != this)
        {
            kStream.SetCorrupt("a particle modifier belongs to another system.");
            return;
        }
    }
}

bool NiParticleSystem::RegisterStreamables(NiStream& kStream)
{
    // A false from the base class ends the walk here, before the modifiers are visited.
    if (!NiParticles::RegisterStreamables(kStream))
        return false;
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        sp->RegisterStreamables(kStream);
    return true;
}

void NiParticleSystem::SaveBinary(NiStream& kStream)
{
    NiParticles::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_bWorldSpace);
    // The count goes before the IDs, in the sequence LoadBinary expects; changing one side means
    // changing the other.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kModifierList.size()));
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        kStream.SaveLinkID(sp);
}

bool NiParticleSystem::IsEqual(NiObject* pkObject)
{
    if (!NiParticles::IsEqual(pkObject))
        return false;
    NiParticleSystem* pk = static_cast<NiParticleSystem*>(pkObject);
    if (m_bWorldSpace != pk->m_bWorldSpace || m_bDynamicBounds != pk->m_bDynamicBounds)
        return false;
    for (const NiPSysModifierPtr& sp : m_kModifierList)
    {
        // Modifiers are paired by name, so a different sequence in the two lists does not matter.
        NiPSysModifier* pkOther = pk->GetModifierByName(sp->GetName());
        if (!pkOther || !sp->IsEqual(pkOther))
            return false;
    }
    return true;
}

void NiParticleSystem::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiParticles::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiParticleSystem::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("World Space", m_bWorldSpace));
    // Each modifier appends its own lines, in the order in which the modifiers run.
    for (const NiPSysModifierPtr& sp : m_kModifierList)
        sp->GetViewerStrings(pkStrings);
}
