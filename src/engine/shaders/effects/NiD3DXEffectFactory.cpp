#include "engine/shaders/effects/NiD3DXEffectFactory.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <algorithm>
#include <cstring>

namespace
{
bool& EffectFactoryMade()
{
    static bool s_bMade = false;
    return s_bMade;
}
} // namespace

bool NiD3DXEffectTechnique::ReleaseShader()
{
    const bool bHeld = m_spShader != nullptr;
    m_spShader = nullptr;
    return bHeld;
}

NiD3DXEffectTechnique* NiD3DXEffectTechniqueSet::GetTechnique(unsigned int uiImplementation) const
{
    return uiImplementation < m_kTechniques.size() ? m_kTechniques[uiImplementation].get() : nullptr;
}

NiShader* NiD3DXEffectTechniqueSet::GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation)
{
    NiD3DXEffectTechnique* pkTechnique = GetTechnique(uiImplementation == 0xFFFFFFFFu ? 0 : uiImplementation);
    return pkTechnique ? pkTechnique->GetD3DShader(pkRenderer) : nullptr;
}

NiD3DXEffectFile::~NiD3DXEffectFile()
{
    if (NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetInstance(false))
        pkFactory->UnregisterEffectFile(this);
}

NiShaderDesc* NiD3DXEffectFile::GetFirstShaderDesc()
{
    m_uiDescPos = 0;
    return GetNextShaderDesc();
}

NiShaderDesc* NiD3DXEffectFile::GetNextShaderDesc()
{
    return m_uiDescPos < m_kShaderDescs.size() ? static_cast<NiShaderDesc*>(m_kShaderDescs[m_uiDescPos++]) : nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetFirstTechniqueSet()
{
    m_uiSetPos = 0;
    return GetNextTechniqueSet();
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetNextTechniqueSet()
{
    return m_uiSetPos < m_kTechniqueSets.size() ? m_kTechniqueSets[m_uiSetPos++].get() : nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetTechniqueSet(const char* pcName) const
{
    for (const auto& spSet : m_kTechniqueSets)
        if (pcName && std::strcmp(spSet->GetName(), pcName) == 0)
            return spSet.get();
    return nullptr;
}

NiD3DXEffectFactory* NiD3DXEffectFactory::GetInstance(bool bCreate)
{
    static NiD3DXEffectFactory s_kFactory;
    if (bCreate)
        EffectFactoryMade() = true;
    return EffectFactoryMade() ? &s_kFactory : nullptr;
}

NiD3DXEffectFile* NiD3DXEffectFactory::CreateEffectFromMemory(const char* pcName, unsigned int, const void*)
{
    if (!pcName || !pcName[0])
        return nullptr;
    if (NiD3DXEffectFile* pkFile = FindEffectFile(pcName))
        return pkFile;
    if (!m_pkRenderer || !m_pkRenderer->GetD3DDevice())
    {
        NiD3DUtility::Log("No D3D device exists for creating D3D Effects\n");
        return nullptr;
    }
    return nullptr;
}

void NiD3DXEffectFactory::RegisterEffectFile(NiD3DXEffectFile* pkFile)
{
    if (!pkFile)
        return;
    for (NiD3DXEffectFile*& pkHeld : m_kFiles)
        if (std::strcmp(pkHeld->GetName(), pkFile->GetName()) == 0)
        {
            pkHeld = pkFile;
            return;
        }
    m_kFiles.push_back(pkFile);
}

void NiD3DXEffectFactory::UnregisterEffectFile(NiD3DXEffectFile* pkFile)
{
    m_kFiles.erase(std::remove(m_kFiles.begin(), m_kFiles.end(), pkFile), m_kFiles.end());
}

NiD3DXEffectFile* NiD3DXEffectFactory::FindEffectFile(const char* pcName) const
{
    for (NiD3DXEffectFile* pkFile : m_kFiles)
        if (pcName && std::strcmp(pkFile->GetName(), pcName) == 0)
            return pkFile;
    return nullptr;
}
