// Water: the vertex shader lifts the surface by two travelling waves; the pixel shader bends
// the reflection by the normal map, its mip level chosen from the screen-space gradients.
float4x4 WorldViewProj : WorldViewProjection;
float Time : TIME;
float2 WaveDirection = { 0.7, 0.7 };
float WaveHeight = 0.4;
float3 DeepColour = { 0.02, 0.1, 0.15 };

texture NormalMap;
sampler2D NormalSampler = sampler_state { Texture = <NormalMap>; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
texture ReflectionMap;
sampler2D ReflectionSampler = sampler_state { Texture = <ReflectionMap>; AddressU = Clamp; AddressV = Clamp; };

struct WaterVertex
{
    float4 Position : POSITION;
    float2 Ripple : TEXCOORD0;
    float4 Screen : TEXCOORD1;
};

WaterVertex WaterVS(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    WaterVertex output = (WaterVertex)0;
    float s, c;
    sincos(dot(position.xz, WaveDirection) + Time, s, c);
    position.y += (s + 0.5 * c) * WaveHeight;
    output.Position = mul(position, WorldViewProj);
    output.Ripple = uv * 8 + WaveDirection * Time * 0.05;
    output.Screen = output.Position;
    return output;
}

float4 WaterPS(WaterVertex input) : color
{
    float2 dx = ddx(input.Ripple);
    float2 dy = ddy(input.Ripple);
    float3 n = tex2Dgrad(NormalSampler, input.Ripple, dx, dy).xyz * 2 - 1;
    float2 screen = input.Screen.xy / input.Screen.w * float2(0.5, -0.5) + 0.5;
    float4 reflection = tex2Dlod(ReflectionSampler, float4(screen + n.xy * 0.03, 0, 0));
    float edge = saturate(length(fwidth(input.Ripple)) * 4);
    [flatten] if (n.z < 0) n = -n;
    return float4(lerp(reflection.rgb, DeepColour, 0.3 + 0.2 * edge), 1);
}

technique Water
{
    pass P0
    {
        VertexShader = compile vs_3_0 WaterVS();
        PixelShader = compile ps_3_0 WaterPS();
        AlphaBlendEnable = false;
    }
}
