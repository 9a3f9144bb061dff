// The renderer's resource managers: vertex and index buffers and the geometry groups.
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"

#include <algorithm>
#include "engine/main/NiLight.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/dx9/NiD3DTextureStage.h"

namespace
{
// The texture manager that texture stages bind their textures through: the one of the renderer
// made last, until that renderer goes.
NiDX9TextureManager*& RendererResourcesStageTextureManager()
{
    // The accessor returns a reference, so the same static is read, set and cleared through it.
    static NiDX9TextureManager* s_pkManager = nullptr;
    return s_pkManager;
}

IDirect3DBaseTexture9* RendererResourcesPrepareStageTexture(NiTexture* pkTexture, bool& bChanged, bool& bMipmap,
                                                            bool& bNonPow2)
{
    // Texture stages call this through a plain function pointer that carries no renderer, which is
    // why the manager is looked up here.
    NiDX9TextureManager* pkManager = RendererResourcesStageTextureManager();
    if (!pkManager)
    {
        // The output flags are set even without a manager, so the caller does not read
        // uninitialised values beside the null texture.
        bChanged = bMipmap = bNonPow2 = false;
        return nullptr;
    }
    return pkManager->PrepareTexture(pkTexture, bChanged, bMipmap, bNonPow2);
}
} // namespace

// The order follows the constructor arguments: the group manager needs the vertex buffer manager,
// the groups need the group manager, and the light manager needs the render state, which must
// exist before this call.
void NiDX9Renderer::CreateResourceManagers()
{
    NiGeometryBufferData::SetMaxTextureSets(m_uiMaxTextureBlendStages);
    m_spVBManager = new NiDX9VertexBufferManager(m_pkD3DDevice9);
    m_spIBManager = new NiDX9IndexBufferManager(m_pkD3DDevice9);
    m_pkGeometryGroupManager = NiD3DGeometryGroupManager::Create(m_pkD3DDevice9, m_spVBManager);
    m_pkGeometryGroupManager->SetHardwareSkinning((m_uiRendFlags & 2) != 0);
    m_pkDefaultGroup = m_pkGeometryGroupManager->CreateGroup(NiGeometryGroupManager::UNSHARED);
    m_pkDynamicGroup = m_pkGeometryGroupManager->CreateGroup(NiGeometryGroupManager::DYNAMIC);
    m_spTextureManager = new NiDX9TextureManager(this);
    // A renderer made later takes this place over from an earlier one. The manager is stored
    // before the function is registered, so a stage's first call already finds it.
    RendererResourcesStageTextureManager() = m_spTextureManager;
    NiD3DTextureStage::SetTexturePrepareFunc(&RendererResourcesPrepareStageTexture);
    m_pkLightManager = new NiDX9LightManager(m_spRenderState, m_pkD3DDevice9);
}

// Gives up device objects but keeps the managers themselves, unlike DestroyResourceManagers. Each
// manager is tested, so the call also works before they are made or after they are gone.
void NiDX9Renderer::ReleaseResourceDeviceObjects()
{
    if (m_pkLightManager)
        m_pkLightManager->ReleaseAllLights();
    if (m_spIBManager)
        m_spIBManager->ReleaseDeviceObjects();
    if (m_spVBManager)
        m_spVBManager->ReleaseDeviceObjects();
}

// Empties the buffers of the group that particles and lines join for drawing; the group itself
// stays and can be filled again.
void NiDX9Renderer::ReleaseDynamicGeometry()
{
    if (m_pkDynamicGroup)
        m_pkDynamicGroup->ReleaseBuffers();
}

void NiDX9Renderer::DestroyResourceManagers()
{
    // The queue is emptied first, while the managers that its entries may need still exist.
    ClearPrecacheQueue();
    m_spVBManager = nullptr;
    // The index buffer manager unbinds the device's indices as it goes.
    m_spIBManager = nullptr;
    // The render state remembers which streams and indices it set last. Those buffers are gone
    // now, and a stale entry could make a later bind look unnecessary.
    if (m_spRenderState)
        m_spRenderState->ForgetStreamsAndIndices();
    // The manager deletes its groups.
    delete m_pkGeometryGroupManager;
    m_pkGeometryGroupManager = nullptr;
    // Both groups were deleted along with their manager, so these pointers would otherwise dangle.
    m_pkDefaultGroup = nullptr;
    m_pkDynamicGroup = nullptr;
    // Only the renderer whose manager is registered takes it back. If renderer B was made after A,
    // destroying A leaves B's texture manager in place.
    if (m_spTextureManager && RendererResourcesStageTextureManager() == m_spTextureManager)
    {
        NiD3DTextureStage::SetTexturePrepareFunc(nullptr);
        RendererResourcesStageTextureManager() = nullptr;
    }
    m_spTextureManager = nullptr;
    delete m_pkLightManager;
    m_pkLightManager = nullptr;
}

// The renderer lock is always taken before the precache lock here. Code that takes both in the
// opposite order could deadlock with this.
void NiDX9Renderer::LockPrecacheMutex()
{
    LockRenderer();
    m_kPrecacheCriticalSection.Lock();
}

// Releases in the reverse order of LockPrecacheMutex; each lock call needs exactly one matching
// unlock.
void NiDX9Renderer::UnlockPrecacheMutex()
{
    m_kPrecacheCriticalSection.Unlock();
    UnlockRenderer();
}

void NiDX9Renderer::PurgeGeometryData(NiGeometryData* pkData)
{
    if (!pkData || !pkData->GetRendererData())
        return;
    LockPrecacheMutex();
    // The queue entry goes before the renderer data does, so that a later PerformPrecache does not
    // meet data that has been purged.
    RemoveFromPrecacheQueue(pkData);
    if (!m_pkGeometryGroupManager || !m_pkGeometryGroupManager->RemoveObjectFromGroup(pkData, nullptr))
    {
        // Data that joined no group is simply deleted.
        NiGeometryData::RendererData* pkBuffData = pkData->GetRendererData();
        // The pointer is cleared before the delete, so the geometry data does not refer to freed
        // memory.
        pkData->SetRendererData(nullptr);
        delete pkBuffData;
    }
    UnlockPrecacheMutex();
}

// Renderer data on partition 0 decides whether there is anything to purge; after that each
// partition is handled on its own, and those without data are skipped.
void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition* pkSkinPartition)
{
    if (!pkSkinPartition || !pkSkinPartition->GetPartitionCount() ||
        !pkSkinPartition->GetPartitions()[0].m_pkRendererData)
        return;
    LockPrecacheMutex();
    // The group lock comes third, inside the renderer and precache locks, and is released first.
    // It covers the whole loop, so removing a partition and testing the group for emptiness are
    // one step to other threads.
    NiGeometryGroup::GetLock().Lock();
    for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
    {
        NiSkinPartition::Partition& kPartition = pkSkinPartition->GetPartitions()[i];
        auto* pkBuffData = static_cast<NiGeometryBufferData*>(kPartition.m_pkRendererData);
        if (!pkBuffData)
            continue;
        RemoveFromPrecacheQueue(pkBuffData);
        NiGeometryGroup* pkGroup = pkBuffData->GetGeometryGroup();
        if (pkGroup)
        {
            pkGroup->RemovePartition(&kPartition);
            // Buffers are released when the last member leaves; a group that still has members
            // keeps them.
            if (pkGroup->IsEmpty())
                pkGroup->ReleaseBuffers();
        }
        else
        {
            kPartition.m_pkRendererData = nullptr;
            delete pkBuffData;
        }
    }
    NiGeometryGroup::GetLock().Unlock();
    UnlockPrecacheMutex();
}

// Works like PurgeGeometryData, except that there is no queue entry to remove. The group manager
// gets the first chance, and data it does not know is detached and deleted here.
void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture)
{
    if (!pkScreenTexture || !pkScreenTexture->GetRendererData())
        return;
    LockPrecacheMutex();
    if (!m_pkGeometryGroupManager || !m_pkGeometryGroupManager->RemoveScreenTextureFromGroup(pkScreenTexture))
    {
        NiScreenTexture::RendererData* pkBuffData = pkScreenTexture->GetRendererData();
        pkScreenTexture->SetRendererData(nullptr);
        delete pkBuffData;
    }
    UnlockPrecacheMutex();
}

void NiDX9Renderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    // Only lights have entries in the light manager, so other dynamic effects need no work here.
    // The check also makes the cast below valid.
    if (!m_pkLightManager || !NiIsKindOf(NiLight, pkEffect))
        return;
    // Lights may go on any thread (with a streamed division, on its own thread): the light
    // manager is changed only under the renderer and precache locks.
    LockPrecacheMutex();
    m_pkLightManager->RemoveLight(static_cast<NiLight*>(pkEffect));
    UnlockPrecacheMutex();
}
