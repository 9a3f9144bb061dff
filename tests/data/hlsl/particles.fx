// Camera-facing particles: each vertex carries its corner, the quad is built around the centre;
// colour fades over the particle's life.
#include "common.fxh"

float3 CameraRight;
float3 CameraUp;
float4 StartColour = { 1, 0.8, 0.4, 1 };
float4 EndColour = { 0.3, 0.3, 0.3, 0 };

texture ParticleTexture;
sampler ParticleSampler = sampler_state { Texture = <ParticleTexture>; MinFilter = Linear; MagFilter = Linear; };

struct ParticleIn
{
    float3 Centre : position;
    float2 Corner : texcoord0; // -1..1
    float Life : texcoord1;    // 0 at birth, 1 at death
    float Size : psize;
};

struct ParticleOut
{
    float4 Position : POSITION;
    float4 Colour : COLOR0;
    float2 TexCoord : TEXCOORD0;
};

ParticleOut ParticleVS(ParticleIn input)
{
    ParticleOut output = (ParticleOut)0;
    float size = input.Size * (1 + input.Life);
    float3 world = input.Centre + (CameraRight * input.Corner.x + CameraUp * input.Corner.y) * size;
    output.Position = mul(float4(world, 1), WorldViewProj);
    output.Colour = lerp(StartColour, EndColour, input.Life);
    [branch] if (input.Life > 1)
        output.Colour.a = 0;
    output.TexCoord = input.Corner * float2(0.5, -0.5) + 0.5;
    return output;
}

float4 ParticlePS(float4 colour : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(ParticleSampler, uv) * colour;
    clip(c.a - 0.01);
    return c;
}

technique Particles
{
    pass P0
    {
        VertexShader = compile vs_2_0 ParticleVS();
        PixelShader = compile ps_2_0 ParticlePS();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        ZWriteEnable = false;
    }
}
