/*
 * Builds the constant buffer holder; when its stream cannot be made, Create still leaves the
 * caller a holder, but one without a stream, and returns false.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderConstantData.h"

NiD3D10ShaderConstantData::NiD3D10ShaderConstantData(unsigned int uiSize, unsigned int uiAccessFlags)
{
    if (!NiD3D10DataStream::Create(uiSize, uiAccessFlags, NiD3D10DataStream::TYPE_CONSTANT, m_spStream))
        m_spStream = nullptr;
}

bool NiD3D10ShaderConstantData::Create(unsigned int uiSize, unsigned int uiAccessFlags,
                                       NiD3D10ShaderConstantDataPtr& spData)
{
    spData = new NiD3D10ShaderConstantData(uiSize, uiAccessFlags);
    return spData->m_spStream != nullptr;
}
