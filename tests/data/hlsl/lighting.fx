// Per-pixel lighting of a lit, textured model: one directional light and an ambient term.
#include "common.fxh"

float3 LightDirection = { 0.3, -1.0, 0.2 };
float4 LightColour : LIGHTCOLOR = { 1.0, 0.95, 0.85, 1.0 };
float4 Ambient = { 0.2, 0.2, 0.25, 1.0 };
float SpecularPower < float UIMin = 1; float UIMax = 128; > = 24;

DECLARE_SAMPLER(Diffuse, Linear, Wrap)

struct VS_INPUT
{
    float4 Position : POSITION;
    float3 Normal : NORMAL;
    float2 TexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float3 Normal : TEXCOORD1;
    float3 ToEye : TEXCOORD2;
    float Fog : TEXCOORD3;
};

VS_OUTPUT LightVS(VS_INPUT input)
{
    VS_OUTPUT output = (VS_OUTPUT)0;
    output.Position = mul(input.Position, WorldViewProj);
    float3 worldPos = mul(input.Position, World).xyz;
    output.Normal = mul(input.Normal, (float3x3)World);
    output.ToEye = EyePosition - worldPos;
    output.TexCoord = input.TexCoord;
    output.Fog = FogFactor(worldPos);
    return output;
}

float4 LightPS(VS_OUTPUT input) : COLOR0
{
    float3 n = normalize(input.Normal);
    float3 l = -normalize(LightDirection);
    float3 h = normalize(l + normalize(input.ToEye));
    float diffuse = saturate(dot(n, l));
    float specular = pow(saturate(dot(n, h)), SpecularPower) * (diffuse > 0);
    float4 base = tex2D(DiffuseSampler, input.TexCoord);
    float3 colour = base.rgb * (Ambient.rgb + LightColour.rgb * diffuse) + LightColour.rgb * specular;
    return float4(ApplyFog(colour, input.Fog), base.a);
}

technique Lit
{
    pass P0
    {
        VertexShader = compile vs_2_0 LightVS();
        PixelShader = compile ps_2_0 LightPS();
        ZEnable = true;
        CullMode = CCW;
    }
}
