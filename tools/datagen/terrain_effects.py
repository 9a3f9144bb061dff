#!/usr/bin/env python3
"""Writes data/shaders/Terrain.fx, the effects the terrain names its grids after.

A sector is named "trn_sil_" and the digits of the layers it uses ("trn_sil_0" when it uses
none), so there is one technique for each of the 256 sets of the eight layers; the wireframe
sectors draw with "Terrain_V_P_SHADER_W_MONO", the far terrain's strip with "trn_far" and, under
water, "trn_far_w". Run from the repository root:
    python3 tools/datagen/terrain_effects.py data/shaders/Terrain.fx
"""
import itertools
import sys

LAYERS = 8

HEADER = """\
// Written by tools/datagen/terrain_effects.py: edit the generator, not this file.
//
// The terrain's effects. A sector's grid carries its layer coordinates in texture set 0 (one
// repeat a cell), the mix and lightmap coordinates in texture set 1 (0 to 1 across the
// terrain), its normal in the vertex colour and its holes on vertex alpha (0 in a hole). Its
// shader maps: 0 the lightmap, 1 the mix texture of layers 0-3, 2 that of layers 4-7 (a layer's
// weight in the channel of its number: red, green, blue, alpha), 3 on the used layers' textures
// in layer order. "trn_sil_<layers>" blends the used layers by their weights and lights them
// with the lightmap (times g_lightmapColor, which the map publishes as twice its colour);
// alpha testing cuts the holes. The far terrain's strip has positions only and draws in a land
// colour faded towards the fog colour.
row_major float4x4 g_TrnWorldViewProj : WorldViewProj;
float3 g_lightmapColor : GLOBAL = {1.0, 1.0, 1.0};
float4 fogColor : GLOBAL = {0.5, 0.5, 0.5, 1.0};

texture g_TrnLightmap < string NTM = "shader"; int NTMIndex = 0; >;
texture g_TrnMix0 < string NTM = "shader"; int NTMIndex = 1; >;
texture g_TrnMix1 < string NTM = "shader"; int NTMIndex = 2; >;
"""

SAMPLER = """\
sampler {name} = sampler_state
{{
    Texture = <{texture}>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = {address};
    AddressV = {address};
}};
"""

BODY = """\
struct TrnVertexIn
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 layerUv : TEXCOORD0;
    float2 mapUv : TEXCOORD1;
};

struct TrnVertexOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 layerUv : TEXCOORD0;
    float2 mapUv : TEXCOORD1;
};

TrnVertexOut TrnVertex(TrnVertexIn input)
{
    TrnVertexOut output;
    output.position = mul(input.position, g_TrnWorldViewProj);
    output.color = input.color;
    output.layerUv = input.layerUv;
    output.mapUv = input.mapUv;
    return output;
}

float4 TrnWirePixel(float4 color : COLOR0) : COLOR
{
    return float4(0.9, 0.9, 0.9, color.a);
}

struct TrnFarVertexOut
{
    float4 position : POSITION;
};

TrnFarVertexOut TrnFarVertex(float4 position : POSITION)
{
    TrnFarVertexOut output;
    output.position = mul(position, g_TrnWorldViewProj);
    return output;
}

float4 TrnFarPixel() : COLOR
{
    return float4(lerp(float3(0.30, 0.34, 0.22), fogColor.rgb, 0.5), 1.0);
}

float4 TrnFarWaterPixel() : COLOR
{
    return float4(lerp(float3(0.08, 0.22, 0.28), fogColor.rgb, 0.5), 1.0);
}
"""

CHANNELS = "rgba"


def layer_pixel(layers):
    name = "TrnSil%sPixel" % ("".join(str(l) for l in layers) or "0")
    lines = ["float4 %s(float4 color : COLOR0, float2 layerUv : TEXCOORD0, float2 mapUv : TEXCOORD1) : COLOR" % name,
             "{",
             "    float3 light = tex2D(TrnLightmapSampler, mapUv).rgb * g_lightmapColor;"]
    if not layers:
        lines.append("    return float4(0.5 * light, color.a);")
    else:
        if any(l < 4 for l in layers):
            lines.append("    float4 mix0 = tex2D(TrnMix0Sampler, mapUv);")
        if any(l >= 4 for l in layers):
            lines.append("    float4 mix1 = tex2D(TrnMix1Sampler, mapUv);")
        lines.append("    float3 sum = float3(0.0, 0.0, 0.0);")
        lines.append("    float weight = 0.0;")
        for k, l in enumerate(layers):
            w = "mix%d.%s" % (l // 4, CHANNELS[l % 4])
            lines.append("    sum += tex2D(TrnLayer%dSampler, layerUv).rgb * %s;" % (k, w))
            lines.append("    weight += %s;" % w)
        lines.append("    return float4(sum / max(weight, 1.0 / 255.0) * light, color.a);")
    lines.append("}")
    return name, "\n".join(lines) + "\n"


def technique(shader_name, vertex, pixel, states):
    ident = "".join(part.capitalize() for part in shader_name.split("_"))
    text = ["technique %s < string ShaderName = \"%s\"; int Implementation = 0; >" % (ident, shader_name),
            "{", "    pass P0", "    {",
            "        VertexShader = compile vs_2_0 %s();" % vertex,
            "        PixelShader = compile ps_2_0 %s();" % pixel]
    text += ["        %s;" % s for s in states]
    text += ["    }", "}"]
    return "\n".join(text) + "\n"


HOLES = ["AlphaBlendEnable = false", "AlphaTestEnable = true", "AlphaRef = 128", "AlphaFunc = Greater"]


def effect_text():
    parts = [HEADER]
    for k in range(LAYERS):
        parts.append("texture g_TrnLayer%d < string NTM = \"shader\"; int NTMIndex = %d; >;\n" % (k, 3 + k))
    parts.append("\n")
    parts.append(SAMPLER.format(name="TrnLightmapSampler", texture="g_TrnLightmap", address="Clamp"))
    parts.append(SAMPLER.format(name="TrnMix0Sampler", texture="g_TrnMix0", address="Clamp"))
    parts.append(SAMPLER.format(name="TrnMix1Sampler", texture="g_TrnMix1", address="Clamp"))
    for k in range(LAYERS):
        parts.append(SAMPLER.format(name="TrnLayer%dSampler" % k, texture="g_TrnLayer%d" % k, address="Wrap"))
    parts.append("\n" + BODY + "\n")
    sets = [()] + [c for n in range(1, LAYERS + 1) for c in itertools.combinations(range(LAYERS), n)]
    techniques = []
    for layers in sorted(sets, key=lambda s: "".join(str(l) for l in s) or "0"):
        pixel_name, pixel = layer_pixel(layers)
        parts.append(pixel + "\n")
        shader = "trn_sil_" + ("".join(str(l) for l in layers) or "0")
        techniques.append(technique(shader, "TrnVertex", pixel_name, HOLES))
    techniques.append(technique("Terrain_V_P_SHADER_W_MONO", "TrnVertex", "TrnWirePixel",
                                HOLES + ["FillMode = Wireframe"]))
    # The far terrain is drawn first in a frame, after the last frame's shadow quad left the
    # stencil test on ("equal 1" over a cleared stencil): the effects do not apply the engine's
    # render state, so they turn it off themselves.
    far = ["AlphaBlendEnable = false", "StencilEnable = false"]
    techniques.append(technique("trn_far", "TrnFarVertex", "TrnFarPixel", far))
    techniques.append(technique("trn_far_w", "TrnFarVertex", "TrnFarWaterPixel", far))
    parts.append("\n".join(techniques))
    return "".join(parts)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: terrain_effects.py <out .fx>\n")
        return 2
    with open(argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(effect_text())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
