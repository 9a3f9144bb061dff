// Vertex-coloured geometry under distance fog worked out per vertex, linear or exponential, and
// mixed in per pixel.
#include "common.fxh"

float FogDensity = 0.5;

// How much of the colour is left at a distance: 1 near, 0 lost in the fog.
float FogLinear(float d)
{
    return saturate((FogParams.y - d) / (FogParams.y - FogParams.x));
}

float FogExp(float d)
{
    return exp(-d * FogDensity);
}

#define FOG_FUNCTION(mode) Fog##mode

struct VS_INPUT
{
    float4 Position : POSITION;
    float4 Colour : COLOR0;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float4 Colour : COLOR0;
    float Fog : TEXCOORD0;
};

// One vertex shader for each fog mode, named after it.
#define DECLARE_FOG_VS(mode) \
    VS_OUTPUT FogVS##mode(VS_INPUT input) \
    { \
        VS_OUTPUT output = (VS_OUTPUT)0; \
        output.Position = mul(input.Position, WorldViewProj); \
        float3 world = mul(input.Position, World).xyz; \
        output.Colour = input.Colour; \
        output.Fog = FOG_FUNCTION(mode)(distance(world, EyePosition)); \
        return output; \
    }

DECLARE_FOG_VS(Linear)
DECLARE_FOG_VS(Exp)

float4 FogPS(VS_OUTPUT input) : COLOR0
{
    return float4(lerp(FogColour, input.Colour.rgb, input.Fog), input.Colour.a);
}

technique FogLinear
{
    pass P0
    {
        VertexShader = compile vs_1_1 FogVSLinear();
        PixelShader = compile ps_2_0 FogPS();
        FogEnable = false;
    }
}

technique FogExp
{
    pass P0
    {
        VertexShader = compile vs_2_0 FogVSExp();
        PixelShader = compile ps_2_0 FogPS();
        FogEnable = false;
    }
}
