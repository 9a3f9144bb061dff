// What every geometry group shares: its object count and device, and how buffer data join and
// leave it.
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"

NiGeometryGroup::~NiGeometryGroup()
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

void NiGeometryGroup::SetDevice(IDirect3DDevice9* pkDevice)
{
    if (pkDevice)
        pkDevice->AddRef();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
    m_pkD3DDevice = pkDevice;
}

void NiGeometryGroup::AddBufferData(NiGeometryBufferData* pkBuffData)
{
    m_uiObjectCount.fetch_add(1);
    pkBuffData->SetGeometryGroup(this);
}

void NiGeometryGroup::RemoveBufferData(NiGeometryBufferData* pkBuffData)
{
    m_uiObjectCount.fetch_sub(1);
    pkBuffData->SetGeometryGroup(nullptr);
    for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
        ReleaseChip(pkBuffData, i);
    pkBuffData->ReleaseIndexBuffer();
}
