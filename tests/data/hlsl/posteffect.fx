// A bloom post effect: bright pass, then a separable blur over a fixed kernel.
#include "common.fxh"

#define BLUR_TAPS 5
#define STRINGIFY(x) #x

DECLARE_SAMPLER(Scene, Linear, Clamp)
DECLARE_SAMPLER(Bloom, Linear, Clamp)

float2 TexelSize = { 1.0 / 1024.0, 1.0 / 768.0 };
float Threshold < string UIName = STRINGIFY(bright threshold); > = 0.7;
float BloomStrength = 0.8;

static const float Weights[BLUR_TAPS] = { 0.06, 0.24, 0.4, 0.24, 0.06 };
static const float Offsets[BLUR_TAPS] = { -2, -1, 0, 1, 2 };
static const float3 Luminance = float3(0.299, 0.587, 0.114);

struct PostVertex
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

PostVertex QuadVS(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    PostVertex output = (PostVertex)0;
    output.Position = float4(position.xy, 0, 1);
    output.TexCoord = uv + TexelSize * 0.5;
    return output;
}

float4 BrightPS(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(SceneSampler, uv);
    float bright = dot(c.rgb, Luminance);
    return c * saturate((bright - Threshold) / (1 - Threshold));
}

float4 Blur(float2 uv, float2 direction)
{
    float4 sum = 0;
    [unroll] for (int i = 0; i < BLUR_TAPS; ++i)
        sum += tex2D(BloomSampler, uv + direction * TexelSize * Offsets[i]) * Weights[i];
    return sum;
}

float4 BlurHPS(float2 uv : TEXCOORD0) : COLOR { return Blur(uv, float2(1, 0)); }
float4 BlurVPS(float2 uv : TEXCOORD0) : COLOR { return Blur(uv, float2(0, 1)); }

float4 CombinePS(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(SceneSampler, uv) + tex2D(BloomSampler, uv) * BloomStrength;
}

technique Bloom
{
    pass Bright { VertexShader = compile vs_2_0 QuadVS(); PixelShader = compile ps_2_0 BrightPS(); ZEnable = false; }
    pass BlurH { VertexShader = compile vs_2_0 QuadVS(); PixelShader = compile ps_2_0 BlurHPS(); }
    pass BlurV { VertexShader = compile vs_2_0 QuadVS(); PixelShader = compile ps_2_0 BlurVPS(); }
    pass Combine { VertexShader = compile vs_2_0 QuadVS(); PixelShader = compile ps_2_0 CombinePS(); }
}
