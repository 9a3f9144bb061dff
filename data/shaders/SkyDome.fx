// The sky dome's effects, named as the sky-dome list names them. Each strip brings its colour
// in its vertex colours and texture set 0 (u once around, v from the strip's top row, 0, to its
// bottom row, 1); the sky publishes the time of day, the volume fog and the blended background
// values every frame as the globals below.
//   sky_stars      the sky itself: the day colours towards a night sky as fTimeOfDay rises,
//                  a dusk glow of SkyFogColor along the horizon between the two, and stars
//                  (moving with vStarMoveSpeedOffset) above the horizon at night
//   sky_clouds     puffs of kCloudColor1 moving with Clound1SpeedOffset, darker at night
//   sky_far_clouds a band of kFarCloudColor moving with fFarCloundSpeedOffsetX
//   water_sky      the sky seen from under water: mostly the water's own blue-green
// The sky takes no fixed-function fog and no alpha test: each pass switches both off, whatever
// the draw before it left on (the terrain turns the fog on for its own draws, a cut-out model
// its alpha test, which would drop the faint edges of the clouds).
row_major float4x4 g_SkyWorldViewProj : WorldViewProj;
float fTimeOfDay : GLOBAL = 0.0;
float fVolumeFogAmount : GLOBAL = 0.0;
float3 SkyFogColor : GLOBAL = {1.0, 0.5, 0.25};
float4 kCloudColor1 : GLOBAL = {1.0, 1.0, 1.0, 1.0};
float4 kFarCloudColor : GLOBAL = {1.0, 1.0, 1.0, 1.0};
float2 Clound1SpeedOffset : GLOBAL = {0.0, 0.0};
float fFarCloundSpeedOffsetX : GLOBAL = 0.0;
float2 vStarMoveSpeedOffset : GLOBAL = {0.0, 0.0};

struct SkyVertexIn
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

struct SkyVertexOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

SkyVertexOut SkyVertex(SkyVertexIn input)
{
    SkyVertexOut output;
    output.position = mul(input.position, g_SkyWorldViewProj);
    output.position.z = 0.5 * output.position.w;
    output.color = input.color;
    output.uv = input.uv;
    return output;
}

float4 SkyStarsPixel(float4 color : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float night = saturate(fTimeOfDay);
    float3 nightSky = color.rgb * 0.12 + float3(0.01, 0.015, 0.05);
    // 1 on the horizon row (v = 0.5 on the whole sphere), 0 at the zenith and the nadir.
    float horizon = 1.0 - abs(uv.y * 2.0 - 1.0);
    float dusk = saturate(1.0 - abs(night - 0.5) * 3.0);
    float3 sky = lerp(color.rgb, nightSky, night) + SkyFogColor * (dusk * horizon * horizon * 0.6);
    float2 cell = frac((uv + vStarMoveSpeedOffset) * float2(36.0, 18.0)) - 0.5;
    float star = step(dot(cell, cell), 0.02) * step(uv.y, 0.45) * night * night;
    return float4(sky + star * 0.8, 1.0);
}

float4 SkyCloudsPixel(float4 color : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float2 p = (uv + Clound1SpeedOffset) * float2(8.0, 3.0) * 6.2831853;
    float puff = saturate(0.5 + 0.5 * sin(p.x) * sin(p.y));
    float3 rgb = color.rgb * kCloudColor1.rgb * (1.0 - 0.8 * saturate(fTimeOfDay));
    return float4(rgb, color.a * puff * 2.0 * kCloudColor1.a);
}

float4 SkyFarCloudsPixel(float4 color : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float wave = saturate(0.6 + 0.4 * sin((uv.x + fFarCloundSpeedOffsetX) * 6.2831853 * 5.0));
    float3 rgb = color.rgb * kFarCloudColor.rgb * (1.0 - 0.8 * saturate(fTimeOfDay));
    return float4(rgb, color.a * wave * kFarCloudColor.a);
}

float4 WaterSkyPixel(float4 color : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float3 water = lerp(color.rgb, float3(0.05, 0.22, 0.30), 0.75);
    float depth = saturate(fVolumeFogAmount - 1.0);
    return float4(water * (1.0 - 0.6 * saturate(fTimeOfDay)) * (1.0 - 0.5 * depth), 1.0);
}

technique SkyStars < string ShaderName = "sky_stars"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 SkyVertex();
        PixelShader = compile ps_2_0 SkyStarsPixel();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        FogEnable = false;
        AlphaTestEnable = false;
    }
}

technique SkyClouds < string ShaderName = "sky_clouds"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 SkyVertex();
        PixelShader = compile ps_2_0 SkyCloudsPixel();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        FogEnable = false;
        AlphaTestEnable = false;
    }
}

technique SkyFarClouds < string ShaderName = "sky_far_clouds"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 SkyVertex();
        PixelShader = compile ps_2_0 SkyFarCloudsPixel();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        FogEnable = false;
        AlphaTestEnable = false;
    }
}

technique WaterSky < string ShaderName = "water_sky"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 SkyVertex();
        PixelShader = compile ps_2_0 WaterSkyPixel();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        FogEnable = false;
        AlphaTestEnable = false;
    }
}
