#pragma once
// The device states a pass or a sampler_state may assign, by the names effect files give them,
// with the names of their values.
#include <cstdint>
#include <string>

#include "platform/d3d9/D3D9Types.h"

namespace fxstates
{

enum class Target : uint8_t
{
    Render,       // SetRenderState
    TextureStage, // SetTextureStageState, [stage]
    Sampler,      // SetSamplerState, [sampler] in a pass, the sampler's own in a sampler_state
    Texture,      // SetTexture, [stage]
    VertexShader,
    PixelShader,
    NPatchMode,  // SetNPatchMode, a float
    Light,       // a member of light [index] (id: kLight*), read from the device and set back
    LightEnable, // LightEnable, [index]
    Material,    // a member of the material (id: kMaterial*)
    Transform,   // SetTransform of id (+ index for the world and texture matrices)
    ClipPlane,   // SetClipPlane, [index]
    Fvf,         // SetFVF
    // Set*ShaderConstant* from register [index] (id: the file and the register limit, kConstant*)
    ShaderConstant,
    SamplerObject // Sampler[sampler] = <a sampler parameter>: its sampler_state at that sampler
};

// Members of a light and of the material the Light and Material rows name.
enum : uint32_t
{
    kLightType,
    kLightDiffuse,
    kLightSpecular,
    kLightAmbient,
    kLightPosition,
    kLightDirection,
    kLightRange,
    kLightFalloff,
    kLightAttenuation0,
    kLightAttenuation1,
    kLightAttenuation2,
    kLightTheta,
    kLightPhi,
    kMaterialDiffuse = 0,
    kMaterialAmbient,
    kMaterialSpecular,
    kMaterialEmissive,
    kMaterialPower
};

// The id of a ShaderConstant row: the register file (pixel or vertex; float, int or bool) and
// the most registers the state sets (0: as many as its value fills).
enum : uint32_t
{
    kConstantPixel = 0x100,
    kConstantInt = 0x10,
    kConstantBool = 0x20,
    kConstantLimitMask = 0xF
};

enum class Form : uint8_t
{
    Dword, // a number or one of the row's value names
    Float, // a float, sent as its bits
    Color, // a D3DCOLOR, or four floats r, g, b, a
    Floats // several floats (a colour value, a vector, a plane or a matrix)
};

struct Row
{
    const char* name;
    Target target;
    uint32_t id;
    Form form;
    const struct ValueName* values; // null: numbers only
};

struct ValueName
{
    const char* name; // null ends a list
    uint32_t value;
};

// The row of a state name (case ignored), or null.
const Row* FindState(const std::string& name);
// The row of a device state, or null.
const Row* FindState(Target target, uint32_t id);
// The value of a value name for a row (case ignored, an optional "D3D..._" prefix
// dropped); false when the row has no such name.
bool FindValue(const Row& row, const std::string& name, uint32_t* value);

} // namespace fxstates
