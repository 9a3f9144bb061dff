#pragma once
// What the scene objects ask of the render layer: the renderer's scene and forced-alpha
// lists, the model cache's file loading, the fade shader switch and the texture-change
// hook. Drawing itself stays the renderer's.
#include "client/render/RenderLists.h"
#include "client/render/Renderer.h"
#include "engine/main/NiAVObject.h"

#include <cstdint>
#include <utility>
#include <vector>

class NiGeometry;
class NiNode;

// Settings of the fade shader; all zero takes the shader off. Vertex colours are left out of
// the shader choice when ignoreColours is set (a model whose colours are disabled).
struct SAlphaShaderSettings
{
    float alpha = 0.0f;
    float reference = 0.0f;
    bool ignoreColours = false;
};

// Applies or removes (all-zero settings: the default shaders again) the fade shader on every
// shown geometry below the node (ShaderSelection.h); removals are counted.
void SetAlphaShaderRecursive(NiAVObject* node, const SAlphaShaderSettings& settings);
uint32_t GetAlphaShaderRemovalCount();

// Controller walks and geometry collection are the scene queries' (SceneQuery.h, SceneUtil.h).
