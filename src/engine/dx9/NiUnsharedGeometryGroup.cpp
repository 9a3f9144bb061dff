/*
 * Gives each stream a vertex buffer created for it alone, so the group has no blocks to search or
 * pack. AllocateChip makes the buffer and a chip record on the heap, and ReleaseChip undoes both,
 * so a chip made here must come back here and not to a group with pooled records. Adding makes and
 * counts the buffer data; removal goes through DeleteObjectData, which calls ReleaseChip for each
 * stream before the data is deleted.
 */
#include "engine/dx9/NiUnsharedGeometryGroup.h"

#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiScreenTexture.h"

NiUnsharedGeometryGroup* NiUnsharedGeometryGroup::ms_pkInstance = nullptr;

NiUnsharedGeometryGroup* NiUnsharedGeometryGroup::GetInstance()
{
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    if (!ms_pkInstance)
        ms_pkInstance = new NiUnsharedGeometryGroup;
    // Copied under the lock so that the return does not read the shared pointer after unlocking.
    NiUnsharedGeometryGroup* pkInstance = ms_pkInstance;
    kLock.Unlock();
    return pkInstance;
}

NiUnsharedGeometryGroup::~NiUnsharedGeometryGroup()
{
    // With the pointer cleared, the next GetInstance call makes a new group instead of returning a
    // deleted one.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

void NiUnsharedGeometryGroup::AddScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (NiGeometryBufferData* pkBuffData = MakeScreenTextureData(pkScreenTexture))
        AddBufferData(pkBuffData);
}

void NiUnsharedGeometryGroup::AddObject(NiGeometryData* pkData, NiSkinInstance*,
                                        NiSkinPartition::Partition* pkPartition)
{
    if (NiGeometryBufferData* pkBuffData = MakeObjectData(pkData, pkPartition))
        AddBufferData(pkBuffData);
}

void NiUnsharedGeometryGroup::RemoveScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, false);
        pkScreenTexture->SetRendererData(nullptr);
    }
}

void NiUnsharedGeometryGroup::RemovePartition(NiSkinPartition::Partition* pkPartition)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData))
    {
        DeleteObjectData(pkBuffData, false);
        pkPartition->m_pkRendererData = nullptr;
    }
}

void NiUnsharedGeometryGroup::RemoveObject(NiGeometryData* pkData)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, false);
        pkData->SetRendererData(nullptr);
    }
}

NiVBChip* NiUnsharedGeometryGroup::AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    // 100 vertices with a stride of 32 take 3200 bytes.
    const unsigned int uiBytes = pkBuffData->GetVertCount() * pkBuffData->GetVertexStride(uiStream);
    const uint32_t uiUsage = D3DUSAGE_WRITEONLY | (pkBuffData->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    // Under a declaration the vertex format is 0, which Direct3D accepts as a buffer without a
    // fixed format.
    if (!m_pkD3DDevice || FAILED(m_pkD3DDevice->CreateVertexBuffer(uiBytes, uiUsage, pkBuffData->GetVertexFormat(),
                                                                   D3DPOOL_MANAGED, &pkVB, nullptr)))
        pkVB = nullptr;
    // A chip is returned even when no buffer could be made; once it is attached to its stream, its
    // null buffer makes HasAllChips answer false.
    NiVBChip* pkChip = new NiVBChip;
    pkChip->m_pkVB = pkVB;
    pkChip->m_uiSize = uiBytes;
    // The buffer holds nothing but this stream, so its vertices start at 0.
    pkBuffData->SetBaseVertexIndex(0);
    return pkChip;
}

void NiUnsharedGeometryGroup::ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    NiVBChip* pkChip = pkBuffData->GetVBChip(uiStream);
    if (!pkChip)
        return;
    if (pkChip->m_pkVB)
        pkChip->m_pkVB->Release();
    // Cleared before the delete, so that the buffer data is not left pointing at a deleted chip.
    pkBuffData->SetVBChip(uiStream, nullptr);
    delete pkChip;
}
