// The renderer's resource managers: vertex and index buffers.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"

void NiDX9Renderer::CreateResourceManagers()
{
    NiGeometryBufferData::SetMaxTextureSets(m_uiMaxTextureBlendStages);
    m_spVBManager = new NiDX9VertexBufferManager(m_pkD3DDevice9);
    m_spIBManager = new NiDX9IndexBufferManager(m_pkD3DDevice9);
}

void NiDX9Renderer::ReleaseResourceDeviceObjects()
{
    if (m_spIBManager)
        m_spIBManager->ReleaseDeviceObjects();
    if (m_spVBManager)
        m_spVBManager->ReleaseDeviceObjects();
}

void NiDX9Renderer::DestroyResourceManagers()
{
    m_spVBManager = nullptr;
    m_spIBManager = nullptr;
}
