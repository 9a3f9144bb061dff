/*
 * Keeps the list of geometry groups and routes geometry, skin partitions and screen textures into
 * and out of them. Renderer data is the link between the two sides: an object that has some counts
 * as already added, and on removal the same data tells which group holds it. Operations that
 * change the groups hold one shared lock through a scoped guard, so early returns release it too.
 * A group left empty by a removal gives up its buffers but stays in the list until DestroyGroup or
 * the destructor deletes it.
 */
#include "engine/dx9/NiD3DGeometryGroupManager.h"

#include "engine/dx9/NiDynamicGeometryGroup.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiStaticGeometryGroup.h"
#include "engine/dx9/NiUnsharedGeometryGroup.h"
#include "engine/dx9/NiVBSet.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"

#include <algorithm>

namespace
{
// The groups' lock for the length of one manager operation.
class GroupManagerGuard
{
public:
    // The lock belongs to NiGeometryGroup, not to one manager, so two managers would exclude each
    // other as well.
    GroupManagerGuard() { NiGeometryGroup::GetLock().Lock(); }
    ~GroupManagerGuard() { NiGeometryGroup::GetLock().Unlock(); }
    // A copied guard would unlock a second time for a single Lock.
    GroupManagerGuard(const GroupManagerGuard&) = delete;
    GroupManagerGuard& operator=(const GroupManagerGuard&) = delete;
};

// Null for a null skin, and also when the skin's partition object is not a NiSkinPartition.
NiSkinPartition* GroupManagerPartition(NiSkinInstance* pkSkin)
{
    return pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
}

// The cast is unchecked: renderer data passed here must really be a NiGeometryBufferData.
NiGeometryBufferData* GroupManagerData(NiGeometryData::RendererData* pkData)
{
    return static_cast<NiGeometryBufferData*>(pkData);
}
} // namespace

// The caller owns the returned manager. The device may be null and is otherwise referenced until
// the destructor; the vertex buffer manager is stored as a bare pointer, with no reference taken.
NiD3DGeometryGroupManager* NiD3DGeometryGroupManager::Create(IDirect3DDevice9* pkDevice,
                                                             NiDX9VertexBufferManager* pkVBManager)
{
    NiD3DGeometryGroupManager* pkManager = new NiD3DGeometryGroupManager;
    pkManager->m_pkD3DDevice = pkDevice;
    if (pkDevice)
        pkDevice->AddRef();
    pkManager->m_pkVBManager = pkVBManager;
    return pkManager;
}

NiD3DGeometryGroupManager::~NiD3DGeometryGroupManager()
{
    {
        // The inner scope ends the lock before the device is released. The groups were handed this
        // device, so they are deleted while the manager still holds its reference.
        GroupManagerGuard kGuard;
        for (NiGeometryGroup* pkGroup : m_kGroups)
            delete pkGroup;
        m_kGroups.clear();
        NiVBSet::FreePools();
    }
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

// STATIC makes a new group on each call, while the other two behaviors use a group obtained from
// GetInstance. An unknown behavior gives null.
NiGeometryGroup* NiD3DGeometryGroupManager::CreateGroup(RepackingBehavior eBehavior)
{
    GroupManagerGuard kGuard;
    NiGeometryGroup* pkGroup = nullptr;
    switch (eBehavior)
    {
    case STATIC: pkGroup = new NiStaticGeometryGroup; break;
    case UNSHARED: pkGroup = NiUnsharedGeometryGroup::GetInstance(); break;
    case DYNAMIC: pkGroup = NiDynamicGeometryGroup::GetInstance(); break;
    default: return nullptr;
    }
    // GetInstance may hand back a group that is already listed. A second entry would make the
    // destructor delete it twice, so only a new pointer is listed and given the device.
    if (std::find(m_kGroups.begin(), m_kGroups.end(), pkGroup) == m_kGroups.end())
    {
        m_kGroups.push_back(pkGroup);
        pkGroup->SetDevice(m_pkD3DDevice);
    }
    return pkGroup;
}

// Refuses a null group, a group that still holds something and one that is not in the list; true
// means the pointer is now dead.
bool NiD3DGeometryGroupManager::DestroyGroup(NiGeometryGroup* pkGroup)
{
    GroupManagerGuard kGuard;
    if (!pkGroup || !pkGroup->IsEmpty())
        return false;
    // The last entry fills the hole, which avoids shifting but changes the order: removing A from
    // A, B, C leaves C, B.
    auto kIt = std::find(m_kGroups.begin(), m_kGroups.end(), pkGroup);
    if (kIt == m_kGroups.end())
        return false; // only groups this manager made
    *kIt = m_kGroups.back();
    m_kGroups.pop_back();
    delete pkGroup;
    return true;
}

bool NiD3DGeometryGroupManager::IsGroupEmpty(NiGeometryGroup* pkGroup) const
{
    return !pkGroup || pkGroup->IsEmpty();
}

// A texture that already has renderer data is refused, so it cannot be added twice.
bool NiD3DGeometryGroupManager::AddScreenTextureToGroup(NiGeometryGroup* pkGroup, NiScreenTexture* pkScreenTexture)
{
    GroupManagerGuard kGuard;
    if (!pkGroup || !pkScreenTexture || pkScreenTexture->GetRendererData())
        return false;
    pkGroup->AddScreenTexture(pkScreenTexture);
    return true;
}

bool NiD3DGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                                 NiSkinInstance* pkSkin)
{
    return AddObjectToGroup(pkGroup, pkData, pkSkin, m_bHardwareSkinning);
}

// With hardware skinning and at least one partition, each partition is added by itself: three
// partitions give three AddObject calls. Otherwise the data goes in whole, with a null partition.
// False means a null argument or an object already added.
bool NiD3DGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                                 NiSkinInstance* pkSkin, bool bHardwareSkinning)
{
    if (!pkGroup || !pkData)
        return false;
    NiSkinPartition* pkSkinPartition = GroupManagerPartition(pkSkin);
    // When this is true the partition pointer is non-null and partition 0 exists, which the tests
    // of partition 0 below rely on.
    const bool bPartitions = pkSkin && bHardwareSkinning && pkSkinPartition && pkSkinPartition->GetPartitionCount();
    // Data already in a group (every draw after the first) is told apart without the groups'
    // lock: only the thread that draws it gives it its renderer data, and a drawn data or
    // partition keeps what it has while it is drawn.
    if (bPartitions ? pkSkinPartition->GetPartitions()[0].m_pkRendererData != nullptr
                    : pkData->GetRendererData() != nullptr)
        return false;
    GroupManagerGuard kGuard;
    if (bPartitions)
    {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        // Partition 0 stands for the whole set. The test is repeated because the first one ran
        // before the lock was taken.
        if (pkPartitions[0].m_pkRendererData)
            return false;
        for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
            pkGroup->AddObject(pkData, pkSkin, &pkPartitions[i]);
        return true;
    }
    if (pkData->GetRendererData())
        return false;
    pkGroup->AddObject(pkData, pkSkin, nullptr);
    return true;
}

bool NiD3DGeometryGroupManager::RemoveScreenTextureFromGroup(NiScreenTexture* pkScreenTexture)
{
    GroupManagerGuard kGuard;
    NiGeometryBufferData* pkBuffData = pkScreenTexture ? GroupManagerData(pkScreenTexture->GetRendererData()) : nullptr;
    if (!pkBuffData)
        return false;
    // The group is fetched before the removal, as the emptiness test afterwards still needs it.
    NiGeometryGroup* pkGroup = pkBuffData->GetGeometryGroup();
    if (!pkGroup)
        return false;
    pkGroup->RemoveScreenTexture(pkScreenTexture);
    if (pkGroup->IsEmpty())
        pkGroup->ReleaseBuffers();
    return true;
}

// A skin with a partition object is removed partition by partition, and pkData is then not looked
// at. False means that nothing was removed.
bool NiD3DGeometryGroupManager::RemoveObjectFromGroup(NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    GroupManagerGuard kGuard;
    NiSkinPartition* pkSkinPartition = GroupManagerPartition(pkSkin);
    if (pkSkinPartition)
    {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        if (!pkSkinPartition->GetPartitionCount() || !pkPartitions[0].m_pkRendererData)
            return false;
        // The group of partition 0 is used for all partitions, which fits AddObjectToGroup putting
        // them into one group.
        NiGeometryGroup* pkGroup = GroupManagerData(pkPartitions[0].m_pkRendererData)->GetGeometryGroup();
        if (!pkGroup)
            return false;
        bool bRemoved = false;
        for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
        {
            // Partitions without renderer data are passed over, so a partly filled set can still
            // be removed.
            if (!pkPartitions[i].m_pkRendererData)
                continue;
            pkGroup->RemovePartition(&pkPartitions[i]);
            bRemoved = true;
        }
        if (bRemoved && pkGroup->IsEmpty())
            pkGroup->ReleaseBuffers();
        return bRemoved;
    }
    NiGeometryBufferData* pkBuffData = pkData ? GroupManagerData(pkData->GetRendererData()) : nullptr;
    if (!pkBuffData)
        return false;
    NiGeometryGroup* pkGroup = pkBuffData->GetGeometryGroup();
    if (!pkGroup)
        return false;
    pkGroup->RemoveObject(pkData);
    if (pkGroup->IsEmpty())
        pkGroup->ReleaseBuffers();
    return true;
}
