// What every geometry group shares: its object count and device, and how buffer data join and
// leave it.
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStripsData.h"

#include <algorithm>

NiGeometryGroup::~NiGeometryGroup()
{
    // Gives back the reference that SetDevice took; the pointer is still null in a group that
    // never got a device.
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

void NiGeometryGroup::SetDevice(IDirect3DDevice9* pkDevice)
{
    NiD3DUtility::HoldDevice(m_pkD3DDevice, pkDevice);
}

void NiGeometryGroup::AddBufferData(NiGeometryBufferData* pkBuffData)
{
    // The count is atomic, so it can change without the group lock. Each join needs exactly one
    // matching RemoveBufferData: the count is unsigned and would wrap below 0.
    m_uiObjectCount.fetch_add(1);
    pkBuffData->SetGeometryGroup(this);
}

void NiGeometryGroup::RemoveBufferData(NiGeometryBufferData* pkBuffData)
{
    m_uiObjectCount.fetch_sub(1);
    pkBuffData->SetGeometryGroup(nullptr);
    // ReleaseChip is virtual, so the chips go back in the way of the concrete group; the data must
    // therefore leave through the group it joined.
    for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
        ReleaseChip(pkBuffData, i);
    pkBuffData->ReleaseIndexBuffer();
}

NiCriticalSection& NiGeometryGroup::GetLock()
{
    // Built on the first call and, being static in the base class, shared by groups of every kind.
    static NiCriticalSection s_kLock;
    return s_kLock;
}

NiGeometryBufferData* NiGeometryGroup::MakeObjectData(NiGeometryData* pkData, NiSkinPartition::Partition* pkPartition)
{
    NiGeometryBufferData* pkBuffData = nullptr;
    if (pkPartition)
    {
        if (pkPartition->m_pkRendererData)
            return nullptr;
        pkBuffData = new NiGeometryBufferData;
        pkBuffData->SetType(pkPartition->m_usStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST);
        pkPartition->m_pkRendererData = pkBuffData;
    }
    else
    {
        if (pkData->GetRendererData())
            return nullptr;
        pkBuffData = new NiGeometryBufferData;
        // Other data keeps the triangle list that new buffer data starts with.
        if (!NiIsKindOf(NiTriShapeData, pkData) && NiIsKindOf(NiTriStripsData, pkData))
            pkBuffData->SetType(D3DPT_TRIANGLESTRIP);
        pkData->SetRendererData(pkBuffData);
    }
    // The layout comes from the geometry even for a partition, which supplies only the primitive
    // type and the place where the buffer data is kept.
    uint32_t uiLayout = 0;
    if (pkData->GetColors())
        uiLayout |= NiGeometryBufferData::HAS_COLORS;
    if (pkData->GetNormals())
    {
        uiLayout |= NiGeometryBufferData::HAS_NORMALS;
        if (pkData->GetNormalBinormalTangentMode())
            uiLayout |= NiGeometryBufferData::HAS_NBT;
    }
    const unsigned int uiSets =
        std::min<unsigned int>(pkData->GetTextureSets(), NiGeometryBufferData::GetMaxTextureSets());
    // Colours, normals and two texture sets give 0x00400000 | 0x00800000 | (2 << 24) = 0x02C00000;
    // GetTextureSets gets the 2 back by shifting right by 24.
    uiLayout |= uiSets << NiGeometryBufferData::TEXTURE_SET_SHIFT;
    pkBuffData->SetLayout(uiLayout);
    return pkBuffData;
}

NiGeometryBufferData* NiGeometryGroup::MakeScreenTextureData(NiScreenTexture* pkScreenTexture)
{
    if (pkScreenTexture->GetRendererData())
        return nullptr;
    NiGeometryBufferData* pkBuffData = new NiGeometryBufferData;
    pkBuffData->SetType(D3DPT_TRIANGLELIST);
    pkBuffData->SetLayout(NiGeometryBufferData::HAS_COLORS | (1u << NiGeometryBufferData::TEXTURE_SET_SHIFT));
    pkScreenTexture->SetRendererData(pkBuffData);
    return pkBuffData;
}

void NiGeometryGroup::DeleteObjectData(NiGeometryBufferData* pkBuffData, bool bClearChips)
{
    // This has to run before ClearChips, since it walks the very chips that ClearChips forgets.
    RemoveBufferData(pkBuffData);
    if (bClearChips)
        pkBuffData->ClearChips();
    delete pkBuffData;
}
