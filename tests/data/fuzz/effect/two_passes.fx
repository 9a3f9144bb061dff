
float4x4 g_WorldViewProj : WORLDVIEWPROJECTION < string UIName = "transform"; >;
float3 g_Tint = {0.5, 0.25, 1.0};
float g_AlphaRef < float UIMin = 0.0; float UIMax = 255.0; int Steps = 16; bool Hidden = true; > = 128;
float4 g_Palette[3];
bool g_UseTint = true;
int g_Count = 3;
string g_Description = "two passes";
static float g_Hidden = 2.0;
texture g_BaseTexture < string ResourceName = "base.dds"; >;
sampler2D g_BaseSampler = sampler_state
{
    Texture = <g_BaseTexture>;
    MinFilter = Linear;
    MagFilter = Point;
    AddressU = Clamp;
    MipMapLodBias = -0.5;
};
float4 g_Unused;

struct VsIn { float4 pos : POSITION; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };

VsOut VMain(VsIn i)
{
    VsOut o;
    o.pos = mul(i.pos, g_WorldViewProj);
    o.uv = i.uv;
    return o;
}

float4 PMain(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(g_BaseSampler, uv);
    c.rgb *= g_Tint;
    return c + g_Palette[2];
}

float4 PMain3(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(g_BaseSampler, uv);
}

technique Standard < string Group = "world"; int Implementation = 0; >
{
    pass Opaque < float Order = 1.5; >
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        ZEnable = true;
        CullMode = CCW;
        AlphaBlendEnable = false;
        AlphaRef = <g_AlphaRef>;
        FogStart = 10.5;
        TextureFactor = {1.0, 0.0, 0.0, 1.0};
    }
    pass Blended
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        AlphaBlendEnable = TRUE;
        SrcBlend = SrcAlpha;
        DestBlend = D3DBLEND_INVSRCALPHA;
        ZWriteEnable = false;
    }
}

technique High
{
    pass P0
    {
        VertexShader = compile vs_3_0 VMain();
        PixelShader = compile ps_3_0 PMain3();
    }
}

technique FixedFunction
{
    pass P0
    {
        VertexShader = NULL;
        PixelShader = NULL;
        Texture[0] = <g_BaseTexture>;
        ColorOp[0] = Modulate;
        MinFilter[0] = Anisotropic;
    }
}
