// Point lights summed per pixel: the pixel shader's counted loop reads the light arrays at its
// counter. The ambient term is the pass's own: it sets the register the shader names.
#include "common.fxh"

#define MAX_PIXEL_LIGHTS 4

float4 LightPositions[MAX_PIXEL_LIGHTS]; // xyz, w: radius
float4 LightColours[MAX_PIXEL_LIGHTS];
float4 Ambient : register(c20);

struct LitVertex
{
    float4 Position : POSITION;
    float3 WorldPos : TEXCOORD0;
    float3 Normal : TEXCOORD1;
};

LitVertex LitVS(float4 position : POSITION, float3 normal : NORMAL)
{
    LitVertex output = (LitVertex)0;
    output.Position = mul(position, WorldViewProj);
    output.WorldPos = position.xyz;
    output.Normal = normal;
    return output;
}

float4 LitPS(float3 worldPos : TEXCOORD0, float3 normal : TEXCOORD1) : COLOR
{
    float3 n = normalize(normal);
    float3 colour = Ambient.rgb;
    [loop] for (int i = 0; i < MAX_PIXEL_LIGHTS; i++)
    {
        float3 toLight = LightPositions[i].xyz - worldPos;
        float d = length(toLight);
        float falloff = saturate(1 - d / LightPositions[i].w);
        colour += LightColours[i].rgb * saturate(dot(n, toLight / d)) * falloff * falloff;
    }
    return float4(colour, 1);
}

technique PixelLights
{
    pass P0
    {
        VertexShader = compile vs_3_0 LitVS();
        PixelShader = compile ps_3_0 LitPS();
        PixelShaderConstantF[20] = { 0.1, 0.05, 0.15, 0.0 };
        CullMode = None;
    }
}
