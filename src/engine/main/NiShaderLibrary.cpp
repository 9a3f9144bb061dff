/*
 * Keeps a library's own copy of its name and gives the base answers, no shader found and nothing
 * released, for derived libraries to override.
 */
#include "engine/main/NiShaderLibrary.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

NiShaderLibrary::NiShaderLibrary(const char* pcName)
{
    SetName(pcName);
}

NiShaderLibrary::~NiShaderLibrary()
{
    NiMemFree(m_pcName);
}

void NiShaderLibrary::SetName(const char* pcName)
{
    NiMemFree(m_pcName);
    m_pcName = nullptr;
    if (!pcName || !*pcName)
        return;
    const size_t stLength = std::strlen(pcName);
    // The extra byte is for the terminator: a name of 5 characters takes 6 bytes, all copied
    // below.
    m_pcName = static_cast<char*>(NiMemAlloc(stLength + 1));
    std::memcpy(m_pcName, pcName, stLength + 1);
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
