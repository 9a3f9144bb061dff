#pragma once
// The Direct3D 10 set-up of NSB records read by the NSB readers: an implementation fills a
// Direct3D 10 binary shader, a pass a Direct3D 10 pass, a texture becomes a pass texture, a
// texture stage a pixel sampler of the pass, and a packing definition a Direct3D 10 vertex
// description.
#include "engine/shaders/d3d10/NiD3D10Pass.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBPass.h"

class NiD3D10BinaryShader;
class NiShaderDesc;
class NSBImplementation;

class NSBD3D10Texture
{
public:
    // The pass texture's source word (the map kind in bits 20-23) and index from NSB texture
    // flags: 0 nothing; a kind 1-9 in bits 20-23; else 1 or 2 in bits 24-27 a decal or shader
    // map with the low 16 bits as index. False for any other value.
    static bool ConvertTextureFlags(uint32_t uiFlags, uint32_t& uiSource, uint32_t& uiIndex);
    // Adds the texture to the pass; false when its flags cannot be converted or the pass holds
    // 16 textures.
    static bool SetupTexture(const NSBTexture& kTexture, NiD3D10Pass* pkPass);
};

class NSBD3D10TextureStage
{
public:
    // The stage becomes the pass's next sampler (named after it); its sampler states go into the
    // pass's render-state group (made when the pass has none) for that sampler.
    static bool SetupSampler(const NSBTextureStage& kStage, NiD3D10Pass* pkPass);
};

class NSBD3D10PackingDef
{
public:
    // Null, with a report, for a stream of 16 or more or a type without declaration type.
    static NiD3D10VertexDescriptionPtr GetVertexDescription(const NSBPackingDef& kDefinition);
};

class NSBD3D10Pass
{
public:
    // The pass's render states, constant maps of the three stages, Direct3D 10 program names,
    // samplers (at most 16) and textures (made from the stages for files without texture
    // records); false when one of them cannot be set up.
    static bool SetupNiD3D10Pass(const NSBPass& kSource, NiD3D10Pass& kPass, NiShaderDesc* pkDesc);
};

class NSBD3D10Implementation
{
public:
    // The requirements, shader-wide constant maps and render states, and one pass per NSB pass;
    // false (the shader is then unusable) when a step fails. The implementation holds the shader
    // as its last one built.
    static bool SetupNiD3D10BinaryShader(NSBImplementation& kImplementation, NiD3D10BinaryShader& kShader,
                                         NiShaderDesc* pkDesc, const char* pcShaderName);
};
