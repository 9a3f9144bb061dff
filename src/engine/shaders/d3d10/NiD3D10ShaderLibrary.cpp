/*
 * Keeps the shader library's description in a smart pointer until it is replaced or destroyed.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderLibrary.h"

NiD3D10ShaderLibrary::~NiD3D10ShaderLibrary()
{
    m_spLibDesc = nullptr;
}

void NiD3D10ShaderLibrary::SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc)
{
    if (pkDesc != m_spLibDesc)
        m_spLibDesc = pkDesc;
}
