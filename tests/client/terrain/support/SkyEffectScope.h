#pragma once
// The program's sky effects (data/shaders/SkyDome.fx and its neighbours, compiled from source)
// in the renderer's shader factory for a scope; the shaders the factory took from the library
// and the library leave with it.
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"

#include <string>

class SkyEffectScope
{
public:
    static constexpr const char* kShaders[] = {"sky_stars", "sky_clouds", "sky_far_clouds", "water_sky"};

    SkyEffectScope()
    {
        const std::string folder = std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders";
        const char* folders[] = {folder.c_str()};
        m_spLibrary = NiD3DXEffectShaderLibrary::Create(NiRenderer::GetRenderer(), 1, folders, false);
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance(); factory && m_spLibrary)
            factory->InsertLibrary(m_spLibrary);
    }
    ~SkyEffectScope()
    {
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        if (!factory || !m_spLibrary)
            return;
        for (const char* name : kShaders)
        {
            factory->RemoveShader(name, static_cast<unsigned int>(-1));
            factory->RemoveShader(name, 0);
        }
        factory->RemoveLibrary(m_spLibrary->GetName());
        NiD3DXEffectLoader::Destroy();
    }
    SkyEffectScope(const SkyEffectScope&) = delete;
    SkyEffectScope& operator=(const SkyEffectScope&) = delete;

    // Every sky effect compiled and found by name.
    bool IsComplete() const
    {
        if (!m_spLibrary)
            return false;
        for (const char* name : kShaders)
            if (!m_spLibrary->FindTechniqueSet(name))
                return false;
        return true;
    }

private:
    NiPointer<NiD3DXEffectShaderLibrary> m_spLibrary;
};
