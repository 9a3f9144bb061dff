// A polished surface reflecting its surroundings: the view reflected about the normal looks up
// the environment cube, mixed with the surface's own colour by a Fresnel term.
#include "common.fxh"

float FresnelBias = 0.2;
float FresnelPower = 5;
float4 SurfaceColour = { 0.3, 0.25, 0.2, 1 };

textureCUBE EnvironmentMap : ENVIRONMENT;
samplerCUBE EnvironmentSampler = sampler_state
{
    Texture = <EnvironmentMap>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};

struct VS_INPUT
{
    float4 Position : POSITION;
    float3 Normal : NORMAL;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float3 Normal : TEXCOORD0;
    float3 FromEye : TEXCOORD1;
};

VS_OUTPUT EnvironmentVS(VS_INPUT input)
{
    VS_OUTPUT output = (VS_OUTPUT)0;
    output.Position = mul(input.Position, WorldViewProj);
    output.Normal = mul(input.Normal, (float3x3)World);
    output.FromEye = mul(input.Position, World).xyz - EyePosition;
    return output;
}

float4 EnvironmentPS(VS_OUTPUT input) : COLOR0
{
    float3 n = normalize(input.Normal);
    float3 v = normalize(input.FromEye);
    float3 env = texCUBE(EnvironmentSampler, reflect(v, n)).rgb;
    float fresnel = FresnelBias + (1 - FresnelBias) * pow(1 - saturate(dot(-v, n)), FresnelPower);
    return float4(lerp(SurfaceColour.rgb, env, fresnel), 1);
}

technique Environment
{
    pass P0
    {
        VertexShader = compile vs_2_0 EnvironmentVS();
        PixelShader = compile ps_2_0 EnvironmentPS();
    }
}
