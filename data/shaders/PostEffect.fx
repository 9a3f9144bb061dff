// The post-effect chain's five passes over a screen quad. Shader map 0 holds the pass's input,
// shader map 2 the unprocessed picture. The blurs take seven texels along their axis with the
// weights 1 6 15 20 15 6 1 (over 64), one texel apart (the kernel offsets the render layer
// publishes for the back buffer's size); Combine0 softens the input over the five diagonal taps
// with their published weights; Combine1 adds the glow to the picture: half of what the blurred
// input holds above the bright-pass threshold (0.6), so that the bright parts (a light sky among
// them) shine a little brighter while the darker and middle tones stay as they were; the
// pass-through copies the input. Every pass covers the whole target and leaves the depth buffer
// alone (no depth test, no depth writes): what is drawn after the chain (the interface) is tested
// against the scene's depth, not against the quads'. The passes run after whatever the world drew
// last and nothing puts its states back, so each pass sets every state its pixels depend on: no
// blending, alpha test, stencil test (the shadow quad leaves "equal 1" on, which would keep the
// chain off every pixel outside a shadow), culling, clipping, scissor or fog, solid fill and all
// four colour channels written.
float4x4 g_WorldViewProj : WorldViewProj;
float2 g_vKernelOffsetX[7] : GLOBAL;
float2 g_vKernelOffsetY[7] : GLOBAL;
float2 g_vBlurDiagonalOffsets[5] : GLOBAL;
float4 g_vBlurDiagonalWeights[5] : GLOBAL;

texture g_Input < string NTM = "shader"; int NTMIndex = 0; >;
texture g_Scene < string NTM = "shader"; int NTMIndex = 2; >;

sampler InputSampler = sampler_state
{
    Texture = <g_Input>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler SceneSampler = sampler_state
{
    Texture = <g_Scene>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

struct QuadIn
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct QuadOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

QuadOut QuadVertex(QuadIn input)
{
    QuadOut output;
    output.position = mul(input.position, g_WorldViewProj);
    output.uv = input.uv;
    return output;
}

float4 BlurXPixel(float2 uv : TEXCOORD0) : COLOR
{
    float4 sum = tex2D(InputSampler, uv + g_vKernelOffsetX[0]) * (1.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[1]) * (6.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[2]) * (15.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[3]) * (20.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[4]) * (15.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[5]) * (6.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetX[6]) * (1.0 / 64.0);
    return sum;
}

float4 BlurYPixel(float2 uv : TEXCOORD0) : COLOR
{
    float4 sum = tex2D(InputSampler, uv + g_vKernelOffsetY[0]) * (1.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[1]) * (6.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[2]) * (15.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[3]) * (20.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[4]) * (15.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[5]) * (6.0 / 64.0);
    sum += tex2D(InputSampler, uv + g_vKernelOffsetY[6]) * (1.0 / 64.0);
    return sum;
}

float4 Combine0Pixel(float2 uv : TEXCOORD0) : COLOR
{
    float4 sum = tex2D(InputSampler, uv + g_vBlurDiagonalOffsets[0]) * g_vBlurDiagonalWeights[0];
    sum += tex2D(InputSampler, uv + g_vBlurDiagonalOffsets[1]) * g_vBlurDiagonalWeights[1];
    sum += tex2D(InputSampler, uv + g_vBlurDiagonalOffsets[2]) * g_vBlurDiagonalWeights[2];
    sum += tex2D(InputSampler, uv + g_vBlurDiagonalOffsets[3]) * g_vBlurDiagonalWeights[3];
    sum += tex2D(InputSampler, uv + g_vBlurDiagonalOffsets[4]) * g_vBlurDiagonalWeights[4];
    return sum;
}

float4 Combine1Pixel(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(SceneSampler, uv) + max(tex2D(InputSampler, uv) - 0.6, 0.0) * 0.5;
}

float4 PassThroughPixel(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(InputSampler, uv);
}

technique BloomX < string ShaderName = "MRT_BloomX"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 QuadVertex();
        PixelShader = compile ps_2_0 BlurXPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        StencilEnable = false;
        CullMode = None;
        FillMode = Solid;
        ColorWriteEnable = 15;
        ScissorTestEnable = false;
        ClipPlaneEnable = 0;
        FogEnable = false;
        SRGBWriteEnable = false;
    }
}

technique BloomY < string ShaderName = "MRT_BloomY"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 QuadVertex();
        PixelShader = compile ps_2_0 BlurYPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        StencilEnable = false;
        CullMode = None;
        FillMode = Solid;
        ColorWriteEnable = 15;
        ScissorTestEnable = false;
        ClipPlaneEnable = 0;
        FogEnable = false;
        SRGBWriteEnable = false;
    }
}

technique Combine0 < string ShaderName = "MRT_Combine0"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 QuadVertex();
        PixelShader = compile ps_2_0 Combine0Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        StencilEnable = false;
        CullMode = None;
        FillMode = Solid;
        ColorWriteEnable = 15;
        ScissorTestEnable = false;
        ClipPlaneEnable = 0;
        FogEnable = false;
        SRGBWriteEnable = false;
    }
}

technique Combine1 < string ShaderName = "MRT_Combine1"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 QuadVertex();
        PixelShader = compile ps_2_0 Combine1Pixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        StencilEnable = false;
        CullMode = None;
        FillMode = Solid;
        ColorWriteEnable = 15;
        ScissorTestEnable = false;
        ClipPlaneEnable = 0;
        FogEnable = false;
        SRGBWriteEnable = false;
    }
}

technique PassThrough < string ShaderName = "MRT_PassThrough"; int Implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 QuadVertex();
        PixelShader = compile ps_2_0 PassThroughPixel();
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        StencilEnable = false;
        CullMode = None;
        FillMode = Solid;
        ColorWriteEnable = 15;
        ScissorTestEnable = false;
        ClipPlaneEnable = 0;
        FogEnable = false;
        SRGBWriteEnable = false;
    }
}
