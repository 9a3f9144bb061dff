#pragma once
// The program's effects (data/shaders, compiled from source) in the renderer's shader factory
// for a scope, checked for the terrain's shader names; the shaders the factory took from the
// library and the library leave with it.
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"

#include <string>
#include <vector>

class TerrainEffectScope
{
public:
    TerrainEffectScope()
    {
        const std::string folder = std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders";
        const char* folders[] = {folder.c_str()};
        m_spLibrary = NiD3DXEffectShaderLibrary::Create(NiRenderer::GetRenderer(), 1, folders, false);
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance(); factory && m_spLibrary)
            factory->InsertLibrary(m_spLibrary);
    }
    ~TerrainEffectScope()
    {
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        if (!factory || !m_spLibrary)
            return;
        for (const std::string& name : Names())
        {
            factory->RemoveShader(name.c_str(), static_cast<unsigned int>(-1));
            factory->RemoveShader(name.c_str(), 0);
        }
        factory->RemoveLibrary(m_spLibrary->GetName());
        NiD3DXEffectLoader::Destroy();
    }
    TerrainEffectScope(const TerrainEffectScope&) = delete;
    TerrainEffectScope& operator=(const TerrainEffectScope&) = delete;

    // Every name a terrain gives its grids: "trn_sil_" and the used layers' digits for each of
    // the 256 sets of layers ("trn_sil_0" for none), the wireframe and the two far-terrain names.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (unsigned int set = 0; set < 256; ++set)
        {
            std::string name = "trn_sil_";
            for (int layer = 0; layer < 8; ++layer)
                if (set & (1u << layer))
                    name += static_cast<char>('0' + layer);
            names.push_back(set ? name : name + "0");
        }
        names.insert(names.end(), {"Terrain_V_P_SHADER_W_MONO", "trn_far", "trn_far_w"});
        return names;
    }

    // Every terrain effect compiled and found by name.
    bool IsComplete() const
    {
        if (!m_spLibrary)
            return false;
        for (const std::string& name : Names())
            if (!m_spLibrary->FindTechniqueSet(name.c_str()))
                return false;
        return true;
    }

private:
    NiPointer<NiD3DXEffectShaderLibrary> m_spLibrary;
};
