// Toon shading: the light's half-Lambert term looked up in a ramp of bands, an ink rim where the
// surface turns away from the eye.
#include "common.fxh"

float3 LightDirection = { 0.9, -0.3, 0.3 };
float4 BaseColour = { 0.9, 0.6, 0.4, 1 };
float4 InkColour = { 0.05, 0.05, 0.1, 1 };
float RimWidth = 0.4;

DECLARE_SAMPLER(Ramp, Point, Clamp)

struct VS_INPUT
{
    float4 Position : POSITION;
    float3 Normal : NORMAL;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float3 Normal : TEXCOORD0;
    float3 ToEye : TEXCOORD1;
};

VS_OUTPUT ToonVS(VS_INPUT input)
{
    VS_OUTPUT output = (VS_OUTPUT)0;
    output.Position = mul(input.Position, WorldViewProj);
    output.Normal = mul(input.Normal, (float3x3)World);
    output.ToEye = EyePosition - mul(input.Position, World).xyz;
    return output;
}

float4 ToonPS(VS_OUTPUT input) : COLOR0
{
    float3 n = normalize(input.Normal);
    float lambert = dot(n, -normalize(LightDirection)) * 0.5 + 0.5;
    float3 band = tex2D(RampSampler, float2(lambert, 0.125)).rgb; // the ramp's first row
    float rim = 1 - saturate(dot(n, normalize(input.ToEye)));
    float3 colour = lerp(BaseColour.rgb * band, InkColour.rgb, step(RimWidth, rim));
    return float4(colour, 1);
}

technique Toon
{
    pass P0
    {
        VertexShader = compile vs_2_0 ToonVS();
        PixelShader = compile ps_2_0 ToonPS();
    }
}
