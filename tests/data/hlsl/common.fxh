// Shared declarations of the sample effects: transforms, fog and a sampler-declaring macro.
#ifndef COMMON_FXH
#define COMMON_FXH

float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float3 EyePosition : CAMERAPOSITION;
float4 FogParams = { 50.0, 400.0, 0.0, 0.0 }; // start, end
float3 FogColour = { 0.55, 0.6, 0.7 };

// Declares a texture and its sampler, both named after the stem.
#define DECLARE_SAMPLER(stem, filter, address) \
    texture stem##Map : stem##_MAP; \
    sampler2D stem##Sampler = sampler_state \
    { \
        Texture = <stem##Map>; \
        MinFilter = filter; \
        MagFilter = filter; \
        MipFilter = filter; \
        AddressU = address; \
        AddressV = address; \
    };

#define SATURATE_FOG(d) saturate(((d) - FogParams.x) / (FogParams.y - FogParams.x))

float FogFactor(float3 worldPos)
{
    return SATURATE_FOG(distance(worldPos, EyePosition));
}

float3 ApplyFog(float3 colour, float fog)
{
    return lerp(colour, FogColour, fog);
}

#endif
