// A shadowed surface: the depth map is read through the light's projection, with four taps
// compared against the surface's own depth.
float4x4 WorldViewProj;
float4x4 LightViewProj;
float4x4 TextureBias = { 0.5, 0, 0, 0,
                         0, -0.5, 0, 0,
                         0, 0, 1, 0,
                         0.5, 0.5, 0, 1 };
float DepthBias = 0.0015;
float ShadowMapSize = 1024;

texture ShadowMap;
sampler2D ShadowSampler = sampler_state
{
    Texture = <ShadowMap>;
    MinFilter = Point;
    MagFilter = Point;
    AddressU = Border;
    AddressV = Border;
    BorderColor = 0xFFFFFFFF;
};

struct ShadowVertex
{
    float4 Position : POSITION;
    float4 ShadowCoord : TEXCOORD0;
    float Depth : TEXCOORD1;
};

ShadowVertex ShadowVS(float4 position : POSITION)
{
    ShadowVertex output = (ShadowVertex)0;
    output.Position = mul(position, WorldViewProj);
    float4 light = mul(position, LightViewProj);
    output.ShadowCoord = mul(light, TextureBias);
    output.Depth = light.z / light.w;
    return output;
}

float Lookup(float4 coord, float2 offset, float depth)
{
    float4 shifted = coord + float4(offset * coord.w / ShadowMapSize, 0, 0);
    return tex2Dproj(ShadowSampler, shifted).r + DepthBias < depth ? 0.0 : 1.0;
}

float4 ShadowPS(ShadowVertex input) : COLOR
{
    float lit = Lookup(input.ShadowCoord, float2(-0.5, -0.5), input.Depth)
              + Lookup(input.ShadowCoord, float2(0.5, -0.5), input.Depth)
              + Lookup(input.ShadowCoord, float2(-0.5, 0.5), input.Depth)
              + Lookup(input.ShadowCoord, float2(0.5, 0.5), input.Depth);
    return float4(lit.xxx * 0.25, 1);
}

// The depth pass that fills the map.
float4 DepthVS(float4 position : POSITION, out float depth : TEXCOORD0) : POSITION
{
    float4 p = mul(position, LightViewProj);
    depth = p.z / p.w;
    return p;
}

float4 DepthPS(float depth : TEXCOORD0) : COLOR
{
    return depth;
}

technique Shadowed
{
    pass P0 { VertexShader = compile vs_2_0 ShadowVS(); PixelShader = compile ps_2_0 ShadowPS(); }
}

technique Depth
{
    pass P0 { VertexShader = compile vs_2_0 DepthVS(); PixelShader = compile ps_2_0 DepthPS(); ColorWriteEnable = 0x1; }
}
