// A glow over the base map: the texture tinted and brightened by an artist's colour, pulsing
// with the geometry's time. Loaded from the shader folder by the effect library. The glow is
// drawn whole: its pass switches off the alpha test a cut-out model drawn before may leave on.
float4x4 g_WorldViewProj : WorldViewProj;
float g_Time : time;
float4 g_GlowColor : ATTRIBUTE < string UIWidget = "Color"; > = {1.0, 0.8, 0.4, 1.0};
float g_GlowStrength : ATTRIBUTE < float UIMin = 0.0; float UIMax = 4.0; > = 1.5;
texture g_Base < string NTM = "base"; >;

sampler BaseSampler = sampler_state
{
    Texture = <g_Base>;
    MinFilter = Linear;
    MagFilter = Linear;
};

struct VertexIn
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct VertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

VertexOut GlowVertex(VertexIn input)
{
    VertexOut output;
    output.position = mul(input.position, g_WorldViewProj);
    output.uv = input.uv;
    return output;
}

float4 GlowPixel(float2 uv : TEXCOORD0) : COLOR
{
    float pulse = 0.75 + 0.25 * sin(g_Time * 3.0);
    float4 base = tex2D(BaseSampler, uv);
    return base + g_GlowColor * g_GlowStrength * pulse * base.a;
}

technique Glow < string ShaderName = "SampleGlow"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 GlowVertex();
        PixelShader = compile ps_2_0 GlowPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
