// Written by tools/datagen/model_alpha_effects.py: edit the generator, not this file.
//
// The fade effects of rigid and skinned models (the renderer's forced-alpha list). "Alpha_Rigid<suffix>"
// draws the base map times the vertex colours and the material's light (emissive, ambient
// times the ambient light and the diffuse colour lit from above) at alpha g_AlphaModeAlpha
// over what is behind; "Alpha_Rigid<suffix>_ZOnly" writes the depth alone first, so a model
// fades as one surface. The suffix names the vertex data the effect reads: "_Pos_Nor",
// "_Pos_Color", "_Pos_UV", "_Pos_Nor_Color", "_Pos_Nor_UV", "_Pos_Color_UV", or none for all
// three (and for none of them). While the world's fog is on ("bFog"), the colour goes towards
// "fogColor" linearly over the view depth from "fogStart" (none) to "fogEnd" (all fog), as the
// map's fog covers every other model; the pass turns the device's own fog off.
// "Alpha_Skinned<suffix>", "Alpha_Skinned<suffix>_ZOnly" and "Alpha_Skinned_SilShader" do the
// same for skinned geometry: each vertex is blended over up to four bones of the partition's
// palette (three weights, the fourth what they leave of one; the four bone indices as bytes,
// which the geometry's own vertex layout passes unscaled), in skin space, and then taken to the
// world by the skin's own transform.
row_major float4x4 g_MdlWorldViewProj : WorldViewProj;
row_major float4x4 g_MdlWorld : World;
float4 g_MdlDiffuse : MaterialDiffuse;
float4 g_MdlAmbient : MaterialAmbient;
float4 g_MdlEmissive : MaterialEmissive;
float4 g_MdlAmbientLight : AmbientLight;
row_major float4x4 g_MdlSkinWorldViewProj : SkinWorldViewProj;
row_major float4x4 g_MdlSkinWorld : SkinWorld;
float4x3 g_MdlBones[30] : SkinBoneMatrix3;
float g_AlphaModeAlpha : GLOBAL = 1.0;
bool bFog : GLOBAL = false;
float4 fogColor : GLOBAL = {0.5, 0.5, 0.5, 0.0};
float fogStart : GLOBAL = 0.0;
float fogEnd : GLOBAL = 1.0;
texture g_MdlBase < string NTM = "base"; >;

sampler MdlBaseSampler = sampler_state
{
    Texture = <g_MdlBase>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};

float MdlFog(float depth)
{
    float f = saturate((fogEnd - depth) / max(fogEnd - fogStart, 0.0001));
    return bFog ? f : 1.0;
}

float3 MdlSkinned(float4 value, float4 weights, float4 bone)
{
    float last = 1.0 - weights.x - weights.y - weights.z;
    return mul(value, g_MdlBones[bone.x]) * weights.x + mul(value, g_MdlBones[bone.y]) * weights.y +
           mul(value, g_MdlBones[bone.z]) * weights.z + mul(value, g_MdlBones[bone.w]) * last;
}

struct MdlPosNorIn
{
    float4 position : POSITION;
    float3 normal : NORMAL;
};

struct MdlPosNorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosNorOut MdlPosNorVertex(MdlPosNorIn input)
{
    MdlPosNorOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 n = normalize(mul(float4(input.normal, 0.0), g_MdlWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlPosColorIn
{
    float4 position : POSITION;
    float4 color : COLOR0;
};

struct MdlPosColorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosColorOut MdlPosColorVertex(MdlPosColorIn input)
{
    MdlPosColorOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlPosUVIn
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct MdlPosUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosUVOut MdlPosUVVertex(MdlPosUVIn input)
{
    MdlPosUVOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlPosNorColorIn
{
    float4 position : POSITION;
    float3 normal : NORMAL;
    float4 color : COLOR0;
};

struct MdlPosNorColorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosNorColorOut MdlPosNorColorVertex(MdlPosNorColorIn input)
{
    MdlPosNorColorOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 n = normalize(mul(float4(input.normal, 0.0), g_MdlWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlPosNorUVIn
{
    float4 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
};

struct MdlPosNorUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosNorUVOut MdlPosNorUVVertex(MdlPosNorUVIn input)
{
    MdlPosNorUVOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 n = normalize(mul(float4(input.normal, 0.0), g_MdlWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlPosColorUVIn
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

struct MdlPosColorUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlPosColorUVOut MdlPosColorUVVertex(MdlPosColorUVIn input)
{
    MdlPosColorUVOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlAllIn
{
    float4 position : POSITION;
    float3 normal : NORMAL;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

struct MdlAllOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlAllOut MdlAllVertex(MdlAllIn input)
{
    MdlAllOut output;
    output.position = mul(input.position, g_MdlWorldViewProj);
    float3 n = normalize(mul(float4(input.normal, 0.0), g_MdlWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosNorIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float3 normal : NORMAL;
};

struct MdlSkPosNorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosNorOut MdlSkPosNorVertex(MdlSkPosNorIn input)
{
    MdlSkPosNorOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 n = normalize(mul(float4(MdlSkinned(float4(input.normal, 0.0), input.weights, input.indices), 0.0), g_MdlSkinWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosColorIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float4 color : COLOR0;
};

struct MdlSkPosColorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosColorOut MdlSkPosColorVertex(MdlSkPosColorIn input)
{
    MdlSkPosColorOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosUVIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float2 uv : TEXCOORD0;
};

struct MdlSkPosUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosUVOut MdlSkPosUVVertex(MdlSkPosUVIn input)
{
    MdlSkPosUVOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosNorColorIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float3 normal : NORMAL;
    float4 color : COLOR0;
};

struct MdlSkPosNorColorOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosNorColorOut MdlSkPosNorColorVertex(MdlSkPosNorColorIn input)
{
    MdlSkPosNorColorOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 n = normalize(mul(float4(MdlSkinned(float4(input.normal, 0.0), input.weights, input.indices), 0.0), g_MdlSkinWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = float2(0.0, 0.0);
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosNorUVIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
};

struct MdlSkPosNorUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosNorUVOut MdlSkPosNorUVVertex(MdlSkPosNorUVIn input)
{
    MdlSkPosNorUVOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 n = normalize(mul(float4(MdlSkinned(float4(input.normal, 0.0), input.weights, input.indices), 0.0), g_MdlSkinWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * float4(1.0, 1.0, 1.0, 1.0);
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkPosColorUVIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

struct MdlSkPosColorUVOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkPosColorUVOut MdlSkPosColorUVVertex(MdlSkPosColorUVIn input)
{
    MdlSkPosColorUVOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

struct MdlSkAllIn
{
    float4 position : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float3 normal : NORMAL;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

struct MdlSkAllOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
};

MdlSkAllOut MdlSkAllVertex(MdlSkAllIn input)
{
    MdlSkAllOut output;
    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);
    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);
    float3 n = normalize(mul(float4(MdlSkinned(float4(input.normal, 0.0), input.weights, input.indices), 0.0), g_MdlSkinWorld).xyz);
    float lit = 0.5 + 0.5 * n.z;
    float3 light = saturate(g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb + g_MdlDiffuse.rgb * lit);
    output.color = float4(light, g_MdlDiffuse.a) * input.color;
    output.uv = input.uv;
    output.fog = MdlFog(output.position.w);
    return output;
}

float4 MdlTexturedPixel(float4 color : COLOR0, float2 uv : TEXCOORD0, float fog : TEXCOORD1) : COLOR
{
    float4 base = tex2D(MdlBaseSampler, uv);
    return float4(lerp(fogColor.rgb, base.rgb * color.rgb, fog), base.a * color.a * g_AlphaModeAlpha);
}

float4 MdlPlainPixel(float4 color : COLOR0, float2 uv : TEXCOORD0, float fog : TEXCOORD1) : COLOR
{
    return float4(lerp(fogColor.rgb, color.rgb, fog), color.a * g_AlphaModeAlpha);
}

technique AlphaRigidPosNorZOnly < string ShaderName = "Alpha_Rigid_Pos_Nor_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosNor < string ShaderName = "Alpha_Rigid_Pos_Nor"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidPosColorZOnly < string ShaderName = "Alpha_Rigid_Pos_Color_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosColor < string ShaderName = "Alpha_Rigid_Pos_Color"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidPosUVZOnly < string ShaderName = "Alpha_Rigid_Pos_UV_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosUV < string ShaderName = "Alpha_Rigid_Pos_UV"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidPosNorColorZOnly < string ShaderName = "Alpha_Rigid_Pos_Nor_Color_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosNorColor < string ShaderName = "Alpha_Rigid_Pos_Nor_Color"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidPosNorUVZOnly < string ShaderName = "Alpha_Rigid_Pos_Nor_UV_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosNorUV < string ShaderName = "Alpha_Rigid_Pos_Nor_UV"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosNorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidPosColorUVZOnly < string ShaderName = "Alpha_Rigid_Pos_Color_UV_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosColorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigidPosColorUV < string ShaderName = "Alpha_Rigid_Pos_Color_UV"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlPosColorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidZOnly < string ShaderName = "Alpha_Rigid_ZOnly"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaRigid < string ShaderName = "Alpha_Rigid"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaRigidSilShader < string ShaderName = "Alpha_Rigid_SilShader"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosNorZOnly < string ShaderName = "Alpha_Skinned_Pos_Nor_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosNor < string ShaderName = "Alpha_Skinned_Pos_Nor"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosColorZOnly < string ShaderName = "Alpha_Skinned_Pos_Color_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosColor < string ShaderName = "Alpha_Skinned_Pos_Color"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosUVZOnly < string ShaderName = "Alpha_Skinned_Pos_UV_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosUV < string ShaderName = "Alpha_Skinned_Pos_UV"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosNorColorZOnly < string ShaderName = "Alpha_Skinned_Pos_Nor_Color_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosNorColor < string ShaderName = "Alpha_Skinned_Pos_Nor_Color"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorColorVertex();
        PixelShader = compile ps_2_0 MdlPlainPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosNorUVZOnly < string ShaderName = "Alpha_Skinned_Pos_Nor_UV_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosNorUV < string ShaderName = "Alpha_Skinned_Pos_Nor_UV"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosNorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedPosColorUVZOnly < string ShaderName = "Alpha_Skinned_Pos_Color_UV_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosColorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinnedPosColorUV < string ShaderName = "Alpha_Skinned_Pos_Color_UV"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkPosColorUVVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedZOnly < string ShaderName = "Alpha_Skinned_ZOnly"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique AlphaSkinned < string ShaderName = "Alpha_Skinned"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}

technique AlphaSkinnedSilShader < string ShaderName = "Alpha_Skinned_SilShader"; int Implementation = 0; int BonesPerPartition = 30; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 MdlSkAllVertex();
        PixelShader = compile ps_2_0 MdlTexturedPixel();
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
    }
}
