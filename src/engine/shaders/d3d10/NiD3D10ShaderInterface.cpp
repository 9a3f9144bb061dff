/*
 * Ties a shader's lifetime to the current Direct3D 10 renderer's list of shader interfaces, and
 * manages its counted reference to a vertex description.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

NiD3D10Renderer* NiD3D10ShaderInterface::GetD3D10Renderer()
{
    return NiDynamicCast(NiD3D10Renderer, NiRenderer::GetRenderer());
}

NiD3D10ShaderInterface::NiD3D10ShaderInterface()
{
    if (NiD3D10Renderer* pkRenderer = GetD3D10Renderer())
        pkRenderer->RegisterShaderInterface(this);
}

NiD3D10ShaderInterface::~NiD3D10ShaderInterface()
{
    // The renderer is looked up again, since it may have gone since construction.
    if (NiD3D10Renderer* pkRenderer = GetD3D10Renderer())
        pkRenderer->UnregisterShaderInterface(this);
    SetVertexDescription(nullptr);
}

void NiD3D10ShaderInterface::SetVertexDescription(NiD3D10VertexDescription* pkDescription)
{
    if (pkDescription == m_pkVertexDescription)
        return;
    // The new reference is taken before the old one is dropped; null just releases.
    if (pkDescription)
        pkDescription->IncRefCount();
    if (m_pkVertexDescription)
        m_pkVertexDescription->DecRefCount();
    m_pkVertexDescription = pkDescription;
}
