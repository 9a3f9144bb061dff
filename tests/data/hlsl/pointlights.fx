// Point lights summed per vertex, each light's falloff taken only where it reaches; the pixel
// shader brightens what lies above a threshold. The same functions compiled with real loops and
// branches and, for the older profiles, unrolled and flattened.
#include "common.fxh"

#define MAX_LIGHTS 4

int LightCount = MAX_LIGHTS;
float4 LightPositions[MAX_LIGHTS]; // xyz, w: radius
float4 LightColours[MAX_LIGHTS];
float3 BaseColour = { 0.1, 0.1, 0.1 };
float Highlight = 0.6;

struct PointVertex
{
    float4 Position : POSITION;
    float4 Colour : COLOR0;
};

PointVertex PointVS(float4 position : POSITION, float3 normal : NORMAL)
{
    PointVertex output = (PointVertex)0;
    output.Position = mul(position, WorldViewProj);
    float3 n = normalize(normal);
    float3 colour = BaseColour;
    [loop] for (int i = 0; i < MAX_LIGHTS; i++)
    {
        float3 toLight = LightPositions[i].xyz - position.xyz;
        float d = length(toLight);
        [branch] if (d < LightPositions[i].w)
        {
            float falloff = 1 - d / LightPositions[i].w;
            colour += LightColours[i].rgb * saturate(dot(n, toLight / d)) * falloff * falloff;
        }
    }
    output.Colour = float4(colour, 1);
    return output;
}

float4 PointPS(float4 colour : COLOR0) : COLOR
{
    float4 result = colour;
    float level = dot(colour.rgb, 0.333);
    [branch] if (level > Highlight)
        result.rgb = lerp(colour.rgb, 1, 0.5);
    else
        result.rgb *= 0.75;
    return result;
}

technique Points
{
    pass P0
    {
        VertexShader = compile vs_3_0 PointVS();
        PixelShader = compile ps_3_0 PointPS();
        CullMode = None;
    }
}

technique PointsOlder
{
    pass P0
    {
        VertexShader = compile vs_2_0 PointVS();
        PixelShader = compile ps_2_0 PointPS();
        CullMode = None;
    }
}
