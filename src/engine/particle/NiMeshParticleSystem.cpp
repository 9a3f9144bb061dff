/*
 * Runs a particle system whose particles are drawn as scene meshes, kept below one node that the
 * system's data holds. Transforms, properties, effects, culling and purging are handed on to that
 * node, and the world bound is taken back from it. The node can be missing, so the passes ask
 * GetMeshesNode first. In an update the world transform is set before the particles are updated,
 * and the bound comes last. After loading, PostLinkObject makes sure that the node does not
 * contain the system itself.
 */
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <cmath>
#include <unordered_set>

NiImplementRTTI(NiMeshParticleSystem, NiParticleSystem);
NiImplementCreateObject(NiMeshParticleSystem);

NiMeshParticleSystem::NiMeshParticleSystem() : m_fTime(0.0f), m_bUpdateControllers(true)
{}

NiMeshParticleSystem::NiMeshParticleSystem(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations,
                                           bool bWorldSpace, uint32_t uiPoolSize, uint32_t uiNumGenerations,
                                           bool bFillPoolsOnLoad)
    : NiParticleSystem(new NiMeshPSysData(usMaxNumParticles, bHasColors, bHasRotations, uiPoolSize, uiNumGenerations,
                                          bFillPoolsOnLoad),
                       bWorldSpace),
      m_fTime(0.0f),
      m_bUpdateControllers(true)
{}

NiMeshParticleSystem::~NiMeshParticleSystem() = default;

// Gives null both when the system has no data and when the data has no node, so callers need a
// single test.
NiNode* NiMeshParticleSystem::GetMeshesNode() const
{
    NiMeshPSysData* pkData = GetMeshPSysData();
    return pkData ? pkData->GetParticleMeshes() : nullptr;
}

void NiMeshParticleSystem::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                                   bool& bRigid)
{
    NiParticleSystem::SetSelectiveUpdateFlags(bSelectiveUpdate, bSelectiveUpdateTransforms, bRigid);
    if (NiNode* pkNode = GetMeshesNode())
    {
        // The node's answers go into locals that are then dropped, so they cannot change what this
        // system reports to its caller.
        bool bNodeSelective = false;
        bool bNodeRigid = false;
        pkNode->SetSelectiveUpdateFlags(bNodeSelective, true, bNodeRigid);
        pkNode->SetSelectiveUpdateRigid(false);
    }
    // Overrides whatever the base class decided: the particles move inside the system even while
    // its own transform stands still.
    bRigid = false;
}

void NiMeshParticleSystem::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    if (bUpdateControllers)
    {
        NiTListIterator kPos = m_kPropertyList.GetHeadPos();
        while (kPos)
        {
            NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
            if (pkProperty && pkProperty->GetControllers())
                pkProperty->Update(fTime);
        }
        // The particle update runs after the world transform is current.
        NiTimeController* pkUpdate = nullptr;
        for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        {
            // The particle update controller is held back until UpdateWorldData has run. The other
            // controllers go first, as they may change the local transform from which the world
            // transform is made.
            if (NiIsKindOf(NiPSysUpdateCtlr, pk))
                pkUpdate = pk;
            else
                pk->Update(fTime);
        }
        UpdateWorldData();
        if (pkUpdate)
            pkUpdate->Update(fTime);
    }
    else
    {
        UpdateWorldData();
    }
    // Must follow the particle update, which can move the meshes whose bound is taken here.
    UpdateWorldBound();
    m_bUpdateControllers = bUpdateControllers;
    m_fTime = fTime;
}

void NiMeshParticleSystem::UpdateSelectedDownwardPass(float fTime)
{
    NiParticleSystem::UpdateSelectedDownwardPass(fTime);
    // m_bUpdateControllers is left alone, so it still tells how the last UpdateDownwardPass was
    // called.
    m_fTime = fTime;
}

void NiMeshParticleSystem::UpdateRigidDownwardPass(float fTime)
{
    // SetSelectiveUpdateFlags reports the system as not rigid, so a rigid pass does the same work
    // as a selected one.
    UpdateSelectedDownwardPass(fTime);
}

void NiMeshParticleSystem::UpdatePropertiesDownward(NiPropertyState* pkParentState)
{
    NiParticleSystem::UpdatePropertiesDownward(pkParentState);
    // The base call has just brought this system's own property state up to date, and that state
    // is the parent state for the meshes. Swapping the two calls would hand down the old one.
    if (NiNode* pkNode = GetMeshesNode())
        pkNode->UpdatePropertiesDownward(GetPropertyState());
}

void NiMeshParticleSystem::UpdateEffectsDownward(NiDynamicEffectState* pkParentState)
{
    NiParticleSystem::UpdateEffectsDownward(pkParentState);
    if (NiNode* pkNode = GetMeshesNode())
        pkNode->UpdateEffectsDownward(GetEffectState());
}

void NiMeshParticleSystem::UpdateWorldData()
{
    NiParticleSystem::UpdateWorldData();
    if (NiNode* pkNode = GetMeshesNode())
    {
        pkNode->SetRotate(m_kWorld.m_Rotate);
        pkNode->SetTranslate(m_kWorld.m_Translate);
        // The node gets the size of the scale without its sign: a system scaled by -2 gives its
        // meshes node a scale of 2.
        pkNode->SetScale(std::fabs(m_kWorld.m_fScale));
        pkNode->UpdateWorldData();
    }
}

void NiMeshParticleSystem::UpdateWorldBound()
{
    NiParticleSystem::UpdateWorldBound();
    // The node's bound replaces the one the base class worked out, which stays in use when there
    // is no node.
    if (NiNode* pkNode = GetMeshesNode())
        m_kWorldBound = pkNode->GetWorldBound();
}

void NiMeshParticleSystem::OnVisible(NiCullingProcess& kCuller)
{
    // The system draws nothing by itself, so without a node nothing is shown.
    if (NiNode* pkNode = GetMeshesNode())
        pkNode->OnVisible(kCuller);
}

void NiMeshParticleSystem::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiParticleSystem::PurgeRendererData(pkRenderer);
    if (NiNode* pkNode = GetMeshesNode())
        pkNode->PurgeRendererData(pkRenderer);
    // The node's own purge reaches just the meshes attached below it; those waiting in the pools
    // need this separate walk.
    if (NiMeshPSysData* pkData = GetMeshPSysData())
        pkData->ForEachPooledMesh([pkRenderer](NiAVObject* pk) { pk->PurgeRendererData(pkRenderer); });
    for (const NiPSysModifierPtr& sp : m_kModifierList)
    {
        // Emitters and mesh update modifiers hold template meshes of their own, which may stand
        // neither below the node nor in a pool. Empty slots are skipped.
        if (NiPSysMeshEmitter* pkEmitter = NiDynamicCast(NiPSysMeshEmitter, static_cast<NiPSysModifier*>(sp)))
        {
            for (unsigned int i = 0; i < pkEmitter->GetGeometryEmitterCount(); i++)
                if (NiAVObject* pk = pkEmitter->GetGeometryEmitter(i))
                    pk->PurgeRendererData(pkRenderer);
        }
        else if (NiPSysMeshUpdateModifier* pkUpdate =
                     NiDynamicCast(NiPSysMeshUpdateModifier, static_cast<NiPSysModifier*>(sp)))
        {
            for (unsigned int i = 0; i < pkUpdate->GetMeshCount(); i++)
                if (NiAVObject* pk = pkUpdate->GetMeshAt(i))
                    pk->PurgeRendererData(pkRenderer);
        }
    }
}

void NiMeshParticleSystem::CopyMembers(NiMeshParticleSystem* pkDest, NiCloningProcess& kCloning)
{
    NiParticleSystem::CopyMembers(pkDest, kCloning);
    pkDest->m_fTime = m_fTime;
    pkDest->m_bUpdateControllers = m_bUpdateControllers;
}

NiImplementCreateClone(NiMeshParticleSystem);

void NiMeshParticleSystem::LoadBinary(NiStream& kStream)
{
    NiParticleSystem::LoadBinary(kStream);
}
void NiMeshParticleSystem::LinkObject(NiStream& kStream)
{
    NiParticleSystem::LinkObject(kStream);
}
namespace
{
// Whether the object is the one looked for or stands below it; every node is visited once, so
// the loops of a damaged file end.
bool MeshPSysBranchHolds(NiAVObject* pkObject, const NiAVObject* pkWanted, std::unordered_set<const NiAVObject*>& kSeen)
{
    // A null child and a node met before both count as not found, which also ends the recursion on
    // shared or looping branches.
    if (!pkObject || !kSeen.insert(pkObject).second)
        return false;
    if (pkObject == pkWanted)
        return true;
    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    if (!pkNode)
        return false;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        if (MeshPSysBranchHolds(pkNode->GetAt(i), pkWanted, kSeen))
            return true;
    return false;
}
} // namespace

void NiMeshParticleSystem::PostLinkObject(NiStream& kStream)
{
    NiParticleSystem::PostLinkObject(kStream);
    NiMeshPSysData* pkData = GetMeshPSysData();
    NiNode* pkMeshes = pkData ? pkData->GetParticleMeshes() : nullptr;
    if (!pkMeshes)
        return;
    for (unsigned int i = 0; i < pkMeshes->GetArrayCount(); i++)
    {
        // Each child gets a fresh set. With a shared one, a branch already walked under an earlier
        // child would be passed over, and a second path to this system would be missed.
        std::unordered_set<const NiAVObject*> kSeen;
        if (!MeshPSysBranchHolds(pkMeshes->GetAt(i), this, kSeen))
            continue;
        // The link is cut as well as reported, because the passes handed to the node would
        // otherwise come back to this system without end.
        pkMeshes->DetachChildAt(i);
        kStream.SetCorrupt("a mesh particle system below its own meshes node.");
    }
}

bool NiMeshParticleSystem::RegisterStreamables(NiStream& kStream)
{
    return NiParticleSystem::RegisterStreamables(kStream);
}
void NiMeshParticleSystem::SaveBinary(NiStream& kStream)
{
    // The time and the controller flag are not written, so a loaded system starts with the
    // constructor's values.
    NiParticleSystem::SaveBinary(kStream);
}
bool NiMeshParticleSystem::IsEqual(NiObject* pkObject)
{
    return NiParticleSystem::IsEqual(pkObject);
}

void NiMeshParticleSystem::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiParticleSystem::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiMeshParticleSystem::ms_RTTI.GetName()));
}
