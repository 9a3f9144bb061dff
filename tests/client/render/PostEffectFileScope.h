/*
 * Loads the effect files of the source tree's data/shaders folder into a shader library and puts
 * it in the factory, if there is one. A failed load leaves the scope empty without a message, so a
 * test asks Loaded() before it draws.
 */
#pragma once
// The post-effect passes of the data folder's effect file ("PostEffect.fx", compiled from
// source) in the shader factory for a scope; the passes' shaders and the library leave with it.
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"

#include <algorithm>
#include <string>

class PostEffectFileScope
{
public:
    static constexpr const char* kShaders[] = {"MRT_BloomX", "MRT_BloomY", "MRT_Combine0", "MRT_Combine1",
                                               "MRT_PassThrough"};

    explicit PostEffectFileScope(NiRenderer* renderer)
    {
        std::string folder = std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders/";
        std::replace(folder.begin(), folder.end(), '/', '\\');
        // Points into the string above, which therefore has to outlive the load call.
        const char* folders[] = {folder.c_str()};
        NiShaderLibrary* library = nullptr;
        if (LoadD3DXEffectShaderLibrary(renderer, 1, folders, false, &library) && library)
        {
            m_spLibrary = library;
            if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
                factory->InsertLibrary(m_spLibrary);
        }
    }
    ~PostEffectFileScope()
    {
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
        {
            // The shaders are taken out by name first, while this object still holds the library
            // they came from.
            for (const char* name : kShaders)
            {
                factory->RemoveShader(name, static_cast<unsigned int>(-1));
                factory->RemoveShader(name, 0);
            }
            // The name is read from the library itself, so this comes before the pointer is
            // cleared.
            if (m_spLibrary)
                factory->RemoveLibrary(m_spLibrary->GetName());
        }
        // Cleared before the effect factory shuts down, so that no reference held here outlives
        // it.
        m_spLibrary = nullptr;
        NiD3DXEffectFactory::Shutdown();
    }
    // A copy's destructor would take the shaders out while the other scope still counts on them.
    PostEffectFileScope(const PostEffectFileScope&) = delete;
    PostEffectFileScope& operator=(const PostEffectFileScope&) = delete;
    bool Loaded() const { return m_spLibrary != nullptr; }

private:
    NiShaderLibraryPtr m_spLibrary;
};
