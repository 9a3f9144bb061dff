/*
 * Wraps a Direct3D vertex shader as a shader program. Constants go to the base class's plain
 * writers, while the device shader can be dropped and made again during the object's life, with
 * DestroyRendererData before RecreateRendererData.
 */
#include "engine/dx9/NiD3DVertexShader.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"

NiImplementRTTI(NiD3DVertexShader, NiD3DShaderProgram);

NiD3DVertexShader::NiD3DVertexShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(pkRenderer, PROGRAM_VERTEX)
{}

NiD3DVertexShader::~NiD3DVertexShader()
{
    NiD3DShaderProgramFactory::UnregisterVertexShader(this);
    NiD3DVertexShader::DestroyRendererData();
}

bool NiD3DVertexShader::SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                          unsigned int uiRegCount)
{
    return WritePlainConstant(pkEntry, pvData, uiRegCount);
}

bool NiD3DVertexShader::SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                               unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                               const unsigned short* pusReorderArray)
{
    return WritePlainConstantArray(pkEntry, pvData, uiNumElements, uiRegistersPerElement, pusReorderArray);
}

void NiD3DVertexShader::DestroyRendererData()
{
    // The handle is null after the first release, so the destructor can call this again after a
    // device loss without releasing twice. The declaration in m_hDecl is left alone.
    if (!m_hShader)
        return;
    // Without a renderer the reference is dropped directly on the shader.
    if (m_pkRenderer)
        m_pkRenderer->ReleaseVertexShader(this);
    else
        m_hShader->Release();
    m_hShader = nullptr;
}

bool NiD3DVertexShader::RecreateRendererData()
{
    return NiD3DShaderProgramFactory::RecreateVertexShader(this);
}
