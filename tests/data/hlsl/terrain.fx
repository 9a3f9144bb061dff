// Terrain splatting: four detail layers mixed by the weights of a blend map, lit by the sun.
#pragma pack_matrix(row_major)
#include "common.fxh"

#define LAYERS 4
#define LAYER(n) DECLARE_SAMPLER(Layer##n, Linear, Wrap)

LAYER(0)
LAYER(1)
LAYER(2)
LAYER(3)
DECLARE_SAMPLER(Blend, Linear, Clamp)

static const float DetailRepeat = 32.0;
static const float LayerScale[LAYERS] = { 1.0, 0.5, 2.0, 1.0 };
float3 SunDirection = { 0.4, -0.8, 0.4 };
float4x4 TerrainTransform;

struct TerrainVertex
{
    float4 Position : POSITION;
    float2 BlendUV : TEXCOORD0;
    float2 DetailUV : TEXCOORD1;
    float3 Normal : TEXCOORD2;
    float Fog : TEXCOORD3;
};

TerrainVertex TerrainVS(float4 position : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0)
{
    TerrainVertex output = (TerrainVertex)0;
    output.Position = mul(position, mul(TerrainTransform, WorldViewProj));
    output.BlendUV = uv;
    output.DetailUV = uv * DetailRepeat;
    output.Normal = normal;
    output.Fog = FogFactor(position.xyz);
    return output;
}

float4 TerrainPS(TerrainVertex input) : COLOR
{
    float4 weights = tex2D(BlendSampler, input.BlendUV);
    weights /= max(dot(weights, 1), 0.001);
    float3 colour = tex2D(Layer0Sampler, input.DetailUV * LayerScale[0]).rgb * weights.r
                  + tex2D(Layer1Sampler, input.DetailUV * LayerScale[1]).rgb * weights.g
                  + tex2D(Layer2Sampler, input.DetailUV * LayerScale[2]).rgb * weights.b
                  + tex2D(Layer3Sampler, input.DetailUV * LayerScale[3]).rgb * weights.a;
    float sun = saturate(dot(normalize(input.Normal), -SunDirection)) * 0.8 + 0.2;
    return float4(ApplyFog(colour * sun, input.Fog), 1);
}

technique Terrain
{
    pass P0
    {
        VertexShader = compile vs_2_0 TerrainVS();
        PixelShader = compile ps_2_0 TerrainPS();
    }
}
