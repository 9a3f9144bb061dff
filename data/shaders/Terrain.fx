// Written by tools/datagen/terrain_effects.py: edit the generator, not this file.
//
// The terrain's effects. A sector's grid carries its layer coordinates in texture set 0 (one
// repeat a cell), the mix and lightmap coordinates in texture set 1 (0 to 1 across the
// terrain), its normal in the vertex colour and its holes on vertex alpha (0 in a hole). Its
// shader maps: 0 the lightmap, 1 the mix texture of layers 0-3, 2 that of layers 4-7 (a layer's
// weight in the channel of its number: red, green, blue, alpha), 3 on the used layers' textures
// in layer order. "trn_sil_<layers>" blends the used layers by their weights and lights them
// with the lightmap (times g_lightmapColor, which the map publishes as twice its colour);
// alpha testing cuts the holes. The far terrain's strip has positions only and draws in a land
// colour faded towards the fog colour.
row_major float4x4 g_TrnWorldViewProj : WorldViewProj;
float3 g_lightmapColor : GLOBAL = {1.0, 1.0, 1.0};
float4 fogColor : GLOBAL = {0.5, 0.5, 0.5, 1.0};

texture g_TrnLightmap < string NTM = "shader"; int NTMIndex = 0; >;
texture g_TrnMix0 < string NTM = "shader"; int NTMIndex = 1; >;
texture g_TrnMix1 < string NTM = "shader"; int NTMIndex = 2; >;
texture g_TrnLayer0 < string NTM = "shader"; int NTMIndex = 3; >;
texture g_TrnLayer1 < string NTM = "shader"; int NTMIndex = 4; >;
texture g_TrnLayer2 < string NTM = "shader"; int NTMIndex = 5; >;
texture g_TrnLayer3 < string NTM = "shader"; int NTMIndex = 6; >;
texture g_TrnLayer4 < string NTM = "shader"; int NTMIndex = 7; >;
texture g_TrnLayer5 < string NTM = "shader"; int NTMIndex = 8; >;
texture g_TrnLayer6 < string NTM = "shader"; int NTMIndex = 9; >;
texture g_TrnLayer7 < string NTM = "shader"; int NTMIndex = 10; >;

sampler TrnLightmapSampler = sampler_state
{
    Texture = <g_TrnLightmap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler TrnMix0Sampler = sampler_state
{
    Texture = <g_TrnMix0>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler TrnMix1Sampler = sampler_state
{
    Texture = <g_TrnMix1>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler TrnLayer0Sampler = sampler_state
{
    Texture = <g_TrnLayer0>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer1Sampler = sampler_state
{
    Texture = <g_TrnLayer1>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer2Sampler = sampler_state
{
    Texture = <g_TrnLayer2>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer3Sampler = sampler_state
{
    Texture = <g_TrnLayer3>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer4Sampler = sampler_state
{
    Texture = <g_TrnLayer4>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer5Sampler = sampler_state
{
    Texture = <g_TrnLayer5>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer6Sampler = sampler_state
{
    Texture = <g_TrnLayer6>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler TrnLayer7Sampler = sampler_state
{
    Texture = <g_TrnLayer7>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

struct TrnVertexIn
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 layerUv : TEXCOORD0;
    float2 mapUv : TEXCOORD1;
};

struct TrnVertexOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 layerUv : TEXCOORD0;
    float2 mapUv : TEXCOORD1;
};

TrnVertexOut TrnVertex(TrnVertexIn input)
{
    TrnVertexOut output;
    output.position = mul(input.position, g_TrnWorldViewProj);
    output.color = input.color;
    output.layerUv = input.layerUv;
    output.mapUv = input.mapUv;
    return output;
}

float4 TrnWirePixel(float4 color : COLOR0) : COLOR
{
    return float4(0.9, 0.9, 0.9, color.a);
}

struct TrnFarVertexOut
{
    float4 position : POSITION;
};

TrnFarVertexOut TrnFarVertex(float4 position : POSITION)
{
    TrnFarVertexOut output;
    output.position = mul(position, g_TrnWorldViewProj);
    return output;
}

float4 TrnFarPixel() : COLOR
{
    return float4(lerp(float3(0.30, 0.34, 0.22), fogColor.rgb, 0.5), 1.0);
}

float4 TrnFarWaterPixel() : COLOR
{
    return float4(lerp(float3(0.08, 0.22, 0.28), fogColor.rgb, 0.5), 1.0);
}

float4 TrnSil0Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    return float4(0.5 * light, color.a);
}

float4 TrnSil0Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0123Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01234Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0123456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01234567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer7Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0123457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0123467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01235Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0123567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01236Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01237Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0124Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01245Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0124567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01246Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01247Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0125Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01256Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil012567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01257Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0126Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01267Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0127Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil013Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0134Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil013456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0134567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil013457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil013467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0135Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil013567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0136Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0137Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil014Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0145Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil014567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0146Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0147Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil015Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0156Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil01567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0157Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil016Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0167Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil017Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil023Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0234Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil023456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0234567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil023457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil023467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0235Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil023567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0236Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0237Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil024Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0245Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil024567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0246Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0247Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil025Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0256Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil02567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0257Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil026Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0267Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil027Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil03Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil034Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil03456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil034567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil03457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil03467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil035Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil03567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil036Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil037Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil04Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil045Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil04567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil046Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil047Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil05Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil056Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil0567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil057Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil06Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil067Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil07Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.r;
    weight += mix0.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil123Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1234Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil123456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1234567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer6Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil123457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil123467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1235Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil123567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1236Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1237Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil124Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1245Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil124567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1246Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1247Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil125Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1256Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil12567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1257Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil126Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1267Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil127Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil13Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil134Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil13456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil134567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil13457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil13467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil135Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil13567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil136Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil137Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil14Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil145Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil14567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil146Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil147Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil15Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil156Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil1567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil157Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil16Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil167Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil17Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.g;
    weight += mix0.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil23Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil234Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil23456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil234567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer5Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil23457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil23467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil235Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil23567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil236Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil237Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil24Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil245Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil24567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil246Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil247Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil25Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil256Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil2567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil257Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil26Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil267Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil27Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.b;
    weight += mix0.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil3Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil34Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil345Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil3456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil34567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer4Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil3457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil346Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil3467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil347Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil35Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil356Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil3567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil357Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil36Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil367Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil37Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix0.a;
    weight += mix0.a;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil4Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil45Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil456Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil4567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer3Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil457Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil46Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil467Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil47Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.r;
    weight += mix1.r;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil5Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil56Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil567Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer2Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil57Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.g;
    weight += mix1.g;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil6Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil67Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.b;
    weight += mix1.b;
    sum += tex2D(TrnLayer1Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

float4 TrnSil7Pixel(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR
{
    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;
    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    sum += tex2D(TrnLayer0Sampler, layerUv).rgb * mix1.a;
    weight += mix1.a;
    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);
}

technique TrnSil0 < string ShaderName = "trn_sil_0"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0 < string ShaderName = "trn_sil_0"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01 < string ShaderName = "trn_sil_01"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012 < string ShaderName = "trn_sil_012"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0123 < string ShaderName = "trn_sil_0123"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0123Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01234 < string ShaderName = "trn_sil_01234"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01234Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012345 < string ShaderName = "trn_sil_012345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0123456 < string ShaderName = "trn_sil_0123456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0123456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01234567 < string ShaderName = "trn_sil_01234567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01234567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0123457 < string ShaderName = "trn_sil_0123457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0123457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012346 < string ShaderName = "trn_sil_012346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0123467 < string ShaderName = "trn_sil_0123467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0123467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012347 < string ShaderName = "trn_sil_012347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01235 < string ShaderName = "trn_sil_01235"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01235Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012356 < string ShaderName = "trn_sil_012356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0123567 < string ShaderName = "trn_sil_0123567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0123567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012357 < string ShaderName = "trn_sil_012357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01236 < string ShaderName = "trn_sil_01236"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01236Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012367 < string ShaderName = "trn_sil_012367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01237 < string ShaderName = "trn_sil_01237"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01237Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0124 < string ShaderName = "trn_sil_0124"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0124Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01245 < string ShaderName = "trn_sil_01245"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01245Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012456 < string ShaderName = "trn_sil_012456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0124567 < string ShaderName = "trn_sil_0124567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0124567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012457 < string ShaderName = "trn_sil_012457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01246 < string ShaderName = "trn_sil_01246"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01246Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012467 < string ShaderName = "trn_sil_012467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01247 < string ShaderName = "trn_sil_01247"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01247Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0125 < string ShaderName = "trn_sil_0125"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0125Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01256 < string ShaderName = "trn_sil_01256"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01256Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil012567 < string ShaderName = "trn_sil_012567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil012567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01257 < string ShaderName = "trn_sil_01257"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01257Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0126 < string ShaderName = "trn_sil_0126"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0126Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01267 < string ShaderName = "trn_sil_01267"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01267Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0127 < string ShaderName = "trn_sil_0127"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0127Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil013 < string ShaderName = "trn_sil_013"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil013Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0134 < string ShaderName = "trn_sil_0134"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0134Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01345 < string ShaderName = "trn_sil_01345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil013456 < string ShaderName = "trn_sil_013456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil013456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0134567 < string ShaderName = "trn_sil_0134567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0134567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil013457 < string ShaderName = "trn_sil_013457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil013457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01346 < string ShaderName = "trn_sil_01346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil013467 < string ShaderName = "trn_sil_013467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil013467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01347 < string ShaderName = "trn_sil_01347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0135 < string ShaderName = "trn_sil_0135"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0135Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01356 < string ShaderName = "trn_sil_01356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil013567 < string ShaderName = "trn_sil_013567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil013567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01357 < string ShaderName = "trn_sil_01357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0136 < string ShaderName = "trn_sil_0136"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0136Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01367 < string ShaderName = "trn_sil_01367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0137 < string ShaderName = "trn_sil_0137"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0137Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil014 < string ShaderName = "trn_sil_014"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil014Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0145 < string ShaderName = "trn_sil_0145"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0145Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01456 < string ShaderName = "trn_sil_01456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil014567 < string ShaderName = "trn_sil_014567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil014567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01457 < string ShaderName = "trn_sil_01457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0146 < string ShaderName = "trn_sil_0146"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0146Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01467 < string ShaderName = "trn_sil_01467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0147 < string ShaderName = "trn_sil_0147"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0147Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil015 < string ShaderName = "trn_sil_015"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil015Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0156 < string ShaderName = "trn_sil_0156"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0156Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil01567 < string ShaderName = "trn_sil_01567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil01567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0157 < string ShaderName = "trn_sil_0157"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0157Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil016 < string ShaderName = "trn_sil_016"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil016Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0167 < string ShaderName = "trn_sil_0167"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0167Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil017 < string ShaderName = "trn_sil_017"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil017Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02 < string ShaderName = "trn_sil_02"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil023 < string ShaderName = "trn_sil_023"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil023Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0234 < string ShaderName = "trn_sil_0234"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0234Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02345 < string ShaderName = "trn_sil_02345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil023456 < string ShaderName = "trn_sil_023456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil023456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0234567 < string ShaderName = "trn_sil_0234567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0234567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil023457 < string ShaderName = "trn_sil_023457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil023457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02346 < string ShaderName = "trn_sil_02346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil023467 < string ShaderName = "trn_sil_023467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil023467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02347 < string ShaderName = "trn_sil_02347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0235 < string ShaderName = "trn_sil_0235"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0235Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02356 < string ShaderName = "trn_sil_02356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil023567 < string ShaderName = "trn_sil_023567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil023567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02357 < string ShaderName = "trn_sil_02357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0236 < string ShaderName = "trn_sil_0236"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0236Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02367 < string ShaderName = "trn_sil_02367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0237 < string ShaderName = "trn_sil_0237"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0237Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil024 < string ShaderName = "trn_sil_024"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil024Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0245 < string ShaderName = "trn_sil_0245"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0245Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02456 < string ShaderName = "trn_sil_02456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil024567 < string ShaderName = "trn_sil_024567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil024567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02457 < string ShaderName = "trn_sil_02457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0246 < string ShaderName = "trn_sil_0246"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0246Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02467 < string ShaderName = "trn_sil_02467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0247 < string ShaderName = "trn_sil_0247"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0247Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil025 < string ShaderName = "trn_sil_025"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil025Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0256 < string ShaderName = "trn_sil_0256"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0256Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil02567 < string ShaderName = "trn_sil_02567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil02567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0257 < string ShaderName = "trn_sil_0257"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0257Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil026 < string ShaderName = "trn_sil_026"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil026Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0267 < string ShaderName = "trn_sil_0267"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0267Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil027 < string ShaderName = "trn_sil_027"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil027Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil03 < string ShaderName = "trn_sil_03"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil03Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil034 < string ShaderName = "trn_sil_034"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil034Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0345 < string ShaderName = "trn_sil_0345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil03456 < string ShaderName = "trn_sil_03456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil03456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil034567 < string ShaderName = "trn_sil_034567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil034567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil03457 < string ShaderName = "trn_sil_03457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil03457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0346 < string ShaderName = "trn_sil_0346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil03467 < string ShaderName = "trn_sil_03467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil03467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0347 < string ShaderName = "trn_sil_0347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil035 < string ShaderName = "trn_sil_035"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil035Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0356 < string ShaderName = "trn_sil_0356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil03567 < string ShaderName = "trn_sil_03567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil03567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0357 < string ShaderName = "trn_sil_0357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil036 < string ShaderName = "trn_sil_036"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil036Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0367 < string ShaderName = "trn_sil_0367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil037 < string ShaderName = "trn_sil_037"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil037Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil04 < string ShaderName = "trn_sil_04"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil04Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil045 < string ShaderName = "trn_sil_045"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil045Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0456 < string ShaderName = "trn_sil_0456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil04567 < string ShaderName = "trn_sil_04567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil04567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0457 < string ShaderName = "trn_sil_0457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil046 < string ShaderName = "trn_sil_046"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil046Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0467 < string ShaderName = "trn_sil_0467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil047 < string ShaderName = "trn_sil_047"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil047Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil05 < string ShaderName = "trn_sil_05"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil05Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil056 < string ShaderName = "trn_sil_056"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil056Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil0567 < string ShaderName = "trn_sil_0567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil0567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil057 < string ShaderName = "trn_sil_057"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil057Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil06 < string ShaderName = "trn_sil_06"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil06Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil067 < string ShaderName = "trn_sil_067"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil067Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil07 < string ShaderName = "trn_sil_07"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil07Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1 < string ShaderName = "trn_sil_1"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12 < string ShaderName = "trn_sil_12"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil123 < string ShaderName = "trn_sil_123"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil123Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1234 < string ShaderName = "trn_sil_1234"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1234Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12345 < string ShaderName = "trn_sil_12345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil123456 < string ShaderName = "trn_sil_123456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil123456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1234567 < string ShaderName = "trn_sil_1234567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1234567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil123457 < string ShaderName = "trn_sil_123457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil123457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12346 < string ShaderName = "trn_sil_12346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil123467 < string ShaderName = "trn_sil_123467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil123467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12347 < string ShaderName = "trn_sil_12347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1235 < string ShaderName = "trn_sil_1235"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1235Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12356 < string ShaderName = "trn_sil_12356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil123567 < string ShaderName = "trn_sil_123567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil123567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12357 < string ShaderName = "trn_sil_12357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1236 < string ShaderName = "trn_sil_1236"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1236Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12367 < string ShaderName = "trn_sil_12367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1237 < string ShaderName = "trn_sil_1237"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1237Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil124 < string ShaderName = "trn_sil_124"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil124Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1245 < string ShaderName = "trn_sil_1245"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1245Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12456 < string ShaderName = "trn_sil_12456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil124567 < string ShaderName = "trn_sil_124567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil124567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12457 < string ShaderName = "trn_sil_12457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1246 < string ShaderName = "trn_sil_1246"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1246Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12467 < string ShaderName = "trn_sil_12467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1247 < string ShaderName = "trn_sil_1247"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1247Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil125 < string ShaderName = "trn_sil_125"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil125Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1256 < string ShaderName = "trn_sil_1256"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1256Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil12567 < string ShaderName = "trn_sil_12567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil12567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1257 < string ShaderName = "trn_sil_1257"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1257Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil126 < string ShaderName = "trn_sil_126"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil126Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1267 < string ShaderName = "trn_sil_1267"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1267Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil127 < string ShaderName = "trn_sil_127"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil127Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil13 < string ShaderName = "trn_sil_13"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil13Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil134 < string ShaderName = "trn_sil_134"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil134Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1345 < string ShaderName = "trn_sil_1345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil13456 < string ShaderName = "trn_sil_13456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil13456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil134567 < string ShaderName = "trn_sil_134567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil134567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil13457 < string ShaderName = "trn_sil_13457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil13457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1346 < string ShaderName = "trn_sil_1346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil13467 < string ShaderName = "trn_sil_13467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil13467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1347 < string ShaderName = "trn_sil_1347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil135 < string ShaderName = "trn_sil_135"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil135Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1356 < string ShaderName = "trn_sil_1356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil13567 < string ShaderName = "trn_sil_13567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil13567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1357 < string ShaderName = "trn_sil_1357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil136 < string ShaderName = "trn_sil_136"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil136Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1367 < string ShaderName = "trn_sil_1367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil137 < string ShaderName = "trn_sil_137"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil137Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil14 < string ShaderName = "trn_sil_14"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil14Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil145 < string ShaderName = "trn_sil_145"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil145Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1456 < string ShaderName = "trn_sil_1456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil14567 < string ShaderName = "trn_sil_14567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil14567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1457 < string ShaderName = "trn_sil_1457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil146 < string ShaderName = "trn_sil_146"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil146Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1467 < string ShaderName = "trn_sil_1467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil147 < string ShaderName = "trn_sil_147"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil147Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil15 < string ShaderName = "trn_sil_15"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil15Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil156 < string ShaderName = "trn_sil_156"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil156Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil1567 < string ShaderName = "trn_sil_1567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil1567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil157 < string ShaderName = "trn_sil_157"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil157Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil16 < string ShaderName = "trn_sil_16"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil16Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil167 < string ShaderName = "trn_sil_167"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil167Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil17 < string ShaderName = "trn_sil_17"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil17Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2 < string ShaderName = "trn_sil_2"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil23 < string ShaderName = "trn_sil_23"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil23Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil234 < string ShaderName = "trn_sil_234"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil234Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2345 < string ShaderName = "trn_sil_2345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil23456 < string ShaderName = "trn_sil_23456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil23456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil234567 < string ShaderName = "trn_sil_234567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil234567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil23457 < string ShaderName = "trn_sil_23457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil23457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2346 < string ShaderName = "trn_sil_2346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil23467 < string ShaderName = "trn_sil_23467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil23467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2347 < string ShaderName = "trn_sil_2347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil235 < string ShaderName = "trn_sil_235"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil235Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2356 < string ShaderName = "trn_sil_2356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil23567 < string ShaderName = "trn_sil_23567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil23567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2357 < string ShaderName = "trn_sil_2357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil236 < string ShaderName = "trn_sil_236"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil236Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2367 < string ShaderName = "trn_sil_2367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil237 < string ShaderName = "trn_sil_237"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil237Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil24 < string ShaderName = "trn_sil_24"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil24Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil245 < string ShaderName = "trn_sil_245"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil245Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2456 < string ShaderName = "trn_sil_2456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil24567 < string ShaderName = "trn_sil_24567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil24567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2457 < string ShaderName = "trn_sil_2457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil246 < string ShaderName = "trn_sil_246"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil246Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2467 < string ShaderName = "trn_sil_2467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil247 < string ShaderName = "trn_sil_247"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil247Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil25 < string ShaderName = "trn_sil_25"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil25Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil256 < string ShaderName = "trn_sil_256"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil256Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil2567 < string ShaderName = "trn_sil_2567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil2567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil257 < string ShaderName = "trn_sil_257"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil257Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil26 < string ShaderName = "trn_sil_26"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil26Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil267 < string ShaderName = "trn_sil_267"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil267Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil27 < string ShaderName = "trn_sil_27"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil27Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil3 < string ShaderName = "trn_sil_3"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil3Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil34 < string ShaderName = "trn_sil_34"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil34Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil345 < string ShaderName = "trn_sil_345"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil345Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil3456 < string ShaderName = "trn_sil_3456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil3456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil34567 < string ShaderName = "trn_sil_34567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil34567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil3457 < string ShaderName = "trn_sil_3457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil3457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil346 < string ShaderName = "trn_sil_346"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil346Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil3467 < string ShaderName = "trn_sil_3467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil3467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil347 < string ShaderName = "trn_sil_347"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil347Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil35 < string ShaderName = "trn_sil_35"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil35Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil356 < string ShaderName = "trn_sil_356"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil356Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil3567 < string ShaderName = "trn_sil_3567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil3567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil357 < string ShaderName = "trn_sil_357"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil357Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil36 < string ShaderName = "trn_sil_36"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil36Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil367 < string ShaderName = "trn_sil_367"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil367Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil37 < string ShaderName = "trn_sil_37"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil37Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil4 < string ShaderName = "trn_sil_4"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil4Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil45 < string ShaderName = "trn_sil_45"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil45Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil456 < string ShaderName = "trn_sil_456"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil456Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil4567 < string ShaderName = "trn_sil_4567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil4567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil457 < string ShaderName = "trn_sil_457"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil457Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil46 < string ShaderName = "trn_sil_46"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil46Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil467 < string ShaderName = "trn_sil_467"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil467Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil47 < string ShaderName = "trn_sil_47"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil47Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil5 < string ShaderName = "trn_sil_5"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil5Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil56 < string ShaderName = "trn_sil_56"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil56Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil567 < string ShaderName = "trn_sil_567"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil567Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil57 < string ShaderName = "trn_sil_57"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil57Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil6 < string ShaderName = "trn_sil_6"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil6Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil67 < string ShaderName = "trn_sil_67"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil67Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TrnSil7 < string ShaderName = "trn_sil_7"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnSil7Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
    }
}

technique TerrainVPShaderWMono < string ShaderName = "Terrain_V_P_SHADER_W_MONO"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnVertex();
        PixelShader = compile ps_2_0 TrnWirePixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = true;
        AlphaRef = 128;
        AlphaFunc = Greater;
        FillMode = Wireframe;
    }
}

technique TrnFar < string ShaderName = "trn_far"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnFarVertex();
        PixelShader = compile ps_2_0 TrnFarPixel();
        AlphaBlendEnable = false;
        StencilEnable = false;
    }
}

technique TrnFarW < string ShaderName = "trn_far_w"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 TrnFarVertex();
        PixelShader = compile ps_2_0 TrnFarWaterPixel();
        AlphaBlendEnable = false;
        StencilEnable = false;
    }
}
