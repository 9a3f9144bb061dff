#include "engine/shaders/nsb/NSBShader.h"

NSBShader::CREATENIBINARYSHADER NSBShader::ms_pfnCreateNiBinaryShader = &NSBShader::DefaultCreateNiBinaryShader;

NSBShader::NSBShader() = default;

NSBShader::~NSBShader() = default;

bool NSBShader::LoadBinary(NiBinaryStream&)
{
    return false;
}

NiShader* NSBShader::GetD3DShader(NiRenderer*, unsigned int)
{
    return nullptr;
}

NiShaderDesc* NSBShader::GetShaderDesc()
{
    if (!m_spShaderDesc)
    {
        m_spShaderDesc = new NiShaderDesc;
        m_spShaderDesc->SetName(m_kName.c_str());
    }
    return m_spShaderDesc;
}

NSBShader::CREATENIBINARYSHADER NSBShader::SetCreateNiBinaryShaderCallback(CREATENIBINARYSHADER pfnCallback)
{
    CREATENIBINARYSHADER pfnPrevious = ms_pfnCreateNiBinaryShader;
    ms_pfnCreateNiBinaryShader = pfnCallback ? pfnCallback : &DefaultCreateNiBinaryShader;
    return pfnPrevious;
}

NiD3DShaderInterface* NSBShader::DefaultCreateNiBinaryShader(const char*)
{
    return nullptr;
}
