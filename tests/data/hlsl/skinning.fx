// Skinned vertices: four bones a vertex from a palette of row-major 4x3 matrices.
static const int MAX_BONES = 26;
static const int BONE_SLOTS = MAX_BONES * 1;

float4x3 Bones[BONE_SLOTS] : BONES;
float4x4 ViewProj : VIEWPROJECTION;
float3 LightDirection = { 0.0, -1.0, 0.0 };

struct SkinIn
{
    float4 Position : POSITION;
    float4 Weights : BLENDWEIGHT;
    float4 Indices : BLENDINDICES;
    float3 Normal : NORMAL;
    float2 TexCoord : TEXCOORD0;
};

struct SkinOut
{
    float4 Position : POSITION;
    float4 Diffuse : COLOR0;
    float2 TexCoord : TEXCOORD0;
};

texture SkinTexture;
sampler SkinSampler = sampler_state { Texture = <SkinTexture>; MinFilter = Linear; MagFilter = Linear; };

SkinOut SkinVS(SkinIn input)
{
    SkinOut output = (SkinOut)0;
    int4 index = D3DCOLORtoUBYTE4(input.Indices);
    float weights[4] = (float[4])input.Weights;
    float3 position = 0;
    float3 normal = 0;
    for (int i = 0; i < 4; i++)
    {
        position += mul(input.Position, Bones[index[i]]) * weights[i];
        normal += mul(input.Normal, (float3x3)Bones[index[i]]) * weights[i];
    }
    output.Position = mul(float4(position, 1.0), ViewProj);
    // The light direction through the view-projection (upper rows only).
    float3 lit = mul(LightDirection, ViewProj);
    output.Diffuse = saturate(dot(normalize(normal), -lit)) * float4(1, 1, 1, 1);
    output.TexCoord = input.TexCoord;
    return output;
}

float4 SkinPS(float4 diffuse : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(SkinSampler, uv) * diffuse;
}

technique Skinned
{
    pass P0
    {
        VertexShader = compile vs_2_0 SkinVS();
        PixelShader = compile ps_2_0 SkinPS();
    }
}
