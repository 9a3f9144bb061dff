// Alpha-tested foliage swaying in the wind: the tips of the leaves move with a sum of waves,
// the roots hold; texels below the reference are cut.
#include "common.fxh"

float Time;
float WindStrength = 0.08;
float AlphaReference = 0.5;

DECLARE_SAMPLER(Leaf, Linear, Clamp)

// amplitude, frequency of each wave of the wind
static const float2 SwayWaves[3] = { float2(1.0, 2.1), float2(0.5, 3.7), float2(0.25, 5.3) };

struct VS_INPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float Shade : TEXCOORD1;
};

VS_OUTPUT FoliageVS(VS_INPUT input)
{
    VS_OUTPUT output = (VS_OUTPUT)0;
    float4 position = input.Position;
    float bend = 1 - input.TexCoord.y; // 1 at the tip, 0 at the root
    float2 sway = 0;
    [unroll] for (int i = 0; i < 3; i++)
    {
        float phase = Time * SwayWaves[i].y + position.x * 1.3;
        sway += SwayWaves[i].x * float2(sin(phase), cos(phase) * 0.5);
    }
    position.xy += sway * (WindStrength * bend);
    output.Position = mul(position, WorldViewProj);
    output.TexCoord = input.TexCoord;
    output.Shade = 0.6 + 0.4 * bend;
    return output;
}

float4 FoliagePS(VS_OUTPUT input) : COLOR0
{
    float4 leaf = tex2D(LeafSampler, input.TexCoord);
    clip(leaf.a - AlphaReference);
    return float4(leaf.rgb * input.Shade, 1);
}

technique Foliage
{
    pass P0
    {
        VertexShader = compile vs_2_0 FoliageVS();
        PixelShader = compile ps_2_0 FoliagePS();
        CullMode = None;
        AlphaTestEnable = false;
    }
}
