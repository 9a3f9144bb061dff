/*
 * Ties a shader library to the Direct3D renderer and its device, which SetRenderer replaces or
 * clears together.
 */
#include "engine/dx9/NiD3DShaderLibrary.h"

#include "engine/dx9/NiDX9Renderer.h"

NiD3DShaderLibrary::~NiD3DShaderLibrary()
{
    m_spLibDesc = nullptr;
    m_pkD3DDevice = nullptr;
}

void NiD3DShaderLibrary::SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc)
{
    if (m_spLibDesc == pkDesc)
        return;
    m_spLibDesc = pkDesc;
}

void NiD3DShaderLibrary::SetRenderer(NiRenderer* pkBaseRenderer)
{
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, pkBaseRenderer);
    m_pkRenderer = pkRenderer;
    // No reference is taken, so a new device needs another SetRenderer call.
    m_pkD3DDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}
