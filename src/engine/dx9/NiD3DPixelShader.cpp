/*
 * Manages the lifetime of a Direct3D 9 pixel shader handle: constant writes are forwarded to the
 * plain writers, making the handle again is left to the program factory, and teardown leaves the
 * factory's register before the handle is given up.
 */
#include "engine/dx9/NiD3DPixelShader.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"

NiImplementRTTI(NiD3DPixelShader, NiD3DShaderProgram);

NiD3DPixelShader::NiD3DPixelShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(pkRenderer, PROGRAM_PIXEL)
{}

NiD3DPixelShader::~NiD3DPixelShader()
{
    NiD3DShaderProgramFactory::UnregisterPixelShader(this);
    NiD3DPixelShader::DestroyRendererData();
}

bool NiD3DPixelShader::SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount)
{
    return WritePlainConstant(pkEntry, pvData, uiRegCount);
}

bool NiD3DPixelShader::SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                              unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                              const unsigned short* pusReorderArray)
{
    return WritePlainConstantArray(pkEntry, pvData, uiNumElements, uiRegistersPerElement, pusReorderArray);
}

void NiD3DPixelShader::DestroyRendererData()
{
    if (!m_hShader)
        return;
    // With a renderer the release goes through it; without one the handle's own COM reference is
    // dropped here.
    if (m_pkRenderer)
        m_pkRenderer->ReleasePixelShader(this);
    else
        m_hShader->Release();
    // Cleared so that a second call, such as the destructor's after an explicit one, stops at the
    // first test.
    m_hShader = nullptr;
}

bool NiD3DPixelShader::RecreateRendererData()
{
    return NiD3DShaderProgramFactory::RecreatePixelShader(this);
}
