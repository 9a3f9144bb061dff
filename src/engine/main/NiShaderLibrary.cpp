#include "engine/main/NiShaderLibrary.h"

#include <cstring>

NiShaderLibrary::NiShaderLibrary(const char* pcName)
{
    if (pcName)
    {
        const size_t uiLength = std::strlen(pcName);
        m_pcName = new char[uiLength + 1];
        std::memcpy(m_pcName, pcName, uiLength + 1);
    }
}

NiShaderLibrary::~NiShaderLibrary()
{
    delete[] m_pcName;
}

NiShader* NiShaderLibrary::GetShader(NiRenderer*, const char*, unsigned int)
{
    return nullptr;
}

bool NiShaderLibrary::ReleaseShader(NiShader*)
{
    return false;
}

bool NiShaderLibrary::ReleaseShader(const char*, unsigned int)
{
    return false;
}
