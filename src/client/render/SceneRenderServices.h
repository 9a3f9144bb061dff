#pragma once
// What the scene objects ask of the render layer: the renderer's scene and forced-alpha
// lists, the model cache's file loading, the fade shader switch and the texture-change
// hook. Drawing itself stays the renderer's.
#include "client/render/Renderer.h"
#include "engine/main/NiAVObject.h"

#include <cstdint>
#include <utility>
#include <vector>

class NiGeometry;
class NiNode;

struct CRenderer::SSceneLists
{
    // Scene roots handed to RenderScene since the renderer was made, and the last of them.
    uint32_t sceneDraws = 0;
    const NiAVObject* lastScene = nullptr;
    // The forced-alpha list of the running frame: roots with their opacity.
    std::vector<std::pair<NiAVObjectPtr, float>> forceAlpha;
    uint32_t forceAlphaDraws = 0;
    // The two decal lists of the running frame (the second holds the blob shadows), and the
    // geometries drawn from them since the renderer was made (DecalRenderServices.cpp).
    std::vector<NiAVObjectPtr> decals;
    std::vector<NiAVObjectPtr> shadowDecals;
    uint32_t decalDraws = 0;
    // The billboard-effect list of the running frame and the geometries drawn from it since
    // the renderer was made (BillboardRenderServices.cpp).
    std::vector<NiAVObjectPtr> billboardEffects;
    uint32_t billboardEffectDraws = 0;
};

// Settings of the fade shader; all zero takes the shader off.
struct SAlphaShaderSettings
{
    float alpha = 0.0f;
    float reference = 0.0f;
};

// Applies or removes (all-zero settings: the default shaders again) the fade shader on every
// shown geometry below the node (ShaderSelection.h); removals are counted.
void SetAlphaShaderRecursive(NiAVObject* node, const SAlphaShaderSettings& settings);
uint32_t GetAlphaShaderRemovalCount();

// Controller walks and geometry collection are the scene queries' (SceneQuery.h, SceneUtil.h).
