// Normal mapping: the light and the eye carried into tangent space per vertex, the surface's
// normal read from a map; the colour map's alpha masks the gloss.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float3 LightPosition = { 0.0, 0.0, -2.0 };
float3 EyePosition : CAMERAPOSITION;
float4 Gloss = { 1.0, 1.0, 1.0, 16.0 }; // colour, w: power

texture ColourMap;
sampler ColourSampler = sampler_state { Texture = (ColourMap); MINFILTER = LINEAR; MAGFILTER = LINEAR; AddressU = CLAMP; AddressV = CLAMP; };
texture BumpMap;
sampler BumpSampler = sampler_state { Texture = (BumpMap); MinFilter = Linear; MagFilter = Linear; AddressU = Clamp; AddressV = Clamp; };

struct BumpIn
{
    float4 Position : POSITION;
    float3 Normal : NORMAL;
    float3 Tangent : TANGENT;
    float2 TexCoord : TEXCOORD0;
};

struct BumpOut
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float3 Light : TEXCOORD1; // tangent space
    float3 Eye : TEXCOORD2;   // tangent space
};

BumpOut BumpVS(BumpIn input)
{
    BumpOut output;
    output.Position = mul(input.Position, WorldViewProj);
    float3 binormal = cross(input.Normal, input.Tangent);
    float3x3 toTangent = float3x3(input.Tangent, binormal, input.Normal);
    output.Light = mul(toTangent, LightPosition - input.Position.xyz);
    output.Eye = mul(toTangent, EyePosition - input.Position.xyz);
    output.TexCoord = input.TexCoord;
    return output;
}

float4 BumpPS(BumpOut input) : COLOR
{
    float4 base = tex2D(ColourSampler, input.TexCoord);
    float3 n = normalize(tex2D(BumpSampler, input.TexCoord).xyz * 2 - 1);
    float3 l = normalize(input.Light);
    float3 r = reflect(-l, n);
    float diffuse = saturate(dot(n, l));
    float gloss = pow(saturate(dot(r, normalize(input.Eye))), Gloss.w) * base.a;
    return float4(base.rgb * diffuse + Gloss.rgb * gloss, 1);
}

technique Bumped
{
    pass P0
    {
        VertexShader = compile vs_1_1 BumpVS();
        PixelShader = compile ps_2_0 BumpPS();
        CullMode = None;
        ZEnable = false;
    }
}
