#!/usr/bin/env python3
"""Writes data/shaders/ModelAlpha.fx, the fade effects of rigid and skinned models.

A model handed to the renderer's forced-alpha list is drawn twice: first with the depth-only
effect of its family ("Alpha_Rigid" + the vertex-data suffix + "_ZOnly"), which writes depth and
no colour, then blended with the plain one ("Alpha_Rigid" + suffix, or "Alpha_Rigid_SilShader"
for geometry tagged "silShdr") at the global alpha g_AlphaModeAlpha the renderer sets before the
second draw. The suffix names the vertex data the geometry has (normals, colours, texture set
0); every combination has its own pair, so an effect reads only the streams its geometry has.
A skinned geometry takes the "Alpha_Skinned" family of the same names, whose vertex programs
blend the position (and normal) over the bones of the drawn partition's palette first.
Run from the repository root:
    python3 tools/datagen/model_alpha_effects.py data/shaders/ModelAlpha.fx
"""
import sys

# The bones a skinned partition may have: the palette the skinned effects declare (three
# registers a bone), the size the engine's skinned materials use.
PALETTE = 30

HEADER = """\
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
float4x3 g_MdlBones[%(bones)d] : SkinBoneMatrix3;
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
"""

# The fraction of the unfogged colour that stays at a view depth (the projected w). A fog of no
# depth (start at its end) leaves everything before its end clear.
FOG = """\
float MdlFog(float depth)
{
    float f = saturate((fogEnd - depth) / max(fogEnd - fogStart, 0.0001));
    return bFog ? f : 1.0;
}
"""

# (suffix, normals, colours, texture set 0); the empty suffix is the full set (and the bare one).
VARIANTS = [
    ("_Pos_Nor", True, False, False),
    ("_Pos_Color", False, True, False),
    ("_Pos_UV", False, False, True),
    ("_Pos_Nor_Color", True, True, False),
    ("_Pos_Nor_UV", True, False, True),
    ("_Pos_Color_UV", False, True, True),
    ("", True, True, True),
]


def ident(suffix, skinned=False):
    return ("MdlSk" if skinned else "Mdl") + (suffix.replace("_", "") or "All")


# The position (and the normal) in skin space, blended over the vertex's four bones.
SKIN = """\
float3 MdlSkinned(float4 value, float4 weights, float4 bone)
{
    float last = 1.0 - weights.x - weights.y - weights.z;
    return mul(value, g_MdlBones[bone.x]) * weights.x + mul(value, g_MdlBones[bone.y]) * weights.y +
           mul(value, g_MdlBones[bone.z]) * weights.z + mul(value, g_MdlBones[bone.w]) * last;
}
"""


def vertex_program(suffix, normals, colours, uv, skinned):
    name = ident(suffix, skinned)
    inputs = ["    float4 position : POSITION;"]
    if skinned:
        inputs.append("    float4 weights : BLENDWEIGHT;")
        inputs.append("    float4 indices : BLENDINDICES;")
    if normals:
        inputs.append("    float3 normal : NORMAL;")
    if colours:
        inputs.append("    float4 color : COLOR0;")
    if uv:
        inputs.append("    float2 uv : TEXCOORD0;")
    if skinned:
        body = [
            "    float3 skin = MdlSkinned(float4(input.position.xyz, 1.0), input.weights, input.indices);",
            "    output.position = mul(float4(skin, 1.0), g_MdlSkinWorldViewProj);",
        ]
        normal = "MdlSkinned(float4(input.normal, 0.0), input.weights, input.indices)"
        world = "g_MdlSkinWorld"
    else:
        body = ["    output.position = mul(input.position, g_MdlWorldViewProj);"]
        normal = "input.normal"
        world = "g_MdlWorld"
    light = "g_MdlEmissive.rgb + g_MdlAmbient.rgb * g_MdlAmbientLight.rgb"
    if normals:
        body += [
            "    float3 n = normalize(mul(float4(%s, 0.0), %s).xyz);" % (normal, world),
            "    float lit = 0.5 + 0.5 * n.z;",
            "    float3 light = saturate(%s + g_MdlDiffuse.rgb * lit);" % light,
        ]
    else:
        body.append("    float3 light = saturate(%s + g_MdlDiffuse.rgb);" % light)
    colour = "input.color" if colours else "float4(1.0, 1.0, 1.0, 1.0)"
    body.append("    output.color = float4(light, g_MdlDiffuse.a) * %s;" % colour)
    body.append("    output.uv = %s;" % ("input.uv" if uv else "float2(0.0, 0.0)"))
    return """\
struct {n}In
{{
{inputs}
}};

struct {n}Out
{{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float fog : TEXCOORD1;
}};

{n}Out {n}Vertex({n}In input)
{{
    {n}Out output;
{body}
    output.fog = MdlFog(output.position.w);
    return output;
}}

""".format(n=name, inputs="\n".join(inputs), body="\n".join(body))


def technique(shader, name, pixel, depth_only, skinned=False):
    # The effects do not apply the engine's render state, so each pass sets what it relies on:
    # the stencil test off (the game frame's shadow quad, drawn just before the forced-alpha
    # list, leaves it on with "equal 1", which kept every faded pixel out where no shadow lies),
    # and the alpha test off (an alpha-tested model drawn before leaves its test on, which
    # dropped the fainter pixels of a fade; the depth-only pass writes the whole surface).
    if depth_only:
        states = """\
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = true;"""
    else:
        # The effects keep no device state across draws: the blended pass writes the colour
        # channels again, which the depth-only pass before it (and any model after) relies on.
        states = """\
        AlphaBlendEnable = true;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        FogEnable = false;
        StencilEnable = false;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;"""
    return """\
technique {t} < string ShaderName = "{shader}"; int Implementation = 0;{bones} >
{{
    pass P0
    {{
        VertexShader = compile vs_2_0 {name}Vertex();
        PixelShader = compile ps_2_0 {pixel}();
{states}
    }}
}}

""".format(t=shader.replace("_", ""), shader=shader, name=name, pixel=pixel, states=states,
           bones=" int BonesPerPartition = %d;" % PALETTE if skinned else "")


def write(out):
    parts = [HEADER % {"bones": PALETTE}, "\n", FOG, "\n", SKIN, "\n"]
    for skinned in (False, True):
        for suffix, normals, colours, uv in VARIANTS:
            parts.append(vertex_program(suffix, normals, colours, uv, skinned))
    parts.append("""\
float4 MdlTexturedPixel(float4 color : COLOR0, float2 uv : TEXCOORD0, float fog : TEXCOORD1) : COLOR
{
    float4 base = tex2D(MdlBaseSampler, uv);
    return float4(lerp(fogColor.rgb, base.rgb * color.rgb, fog), base.a * color.a * g_AlphaModeAlpha);
}

float4 MdlPlainPixel(float4 color : COLOR0, float2 uv : TEXCOORD0, float fog : TEXCOORD1) : COLOR
{
    return float4(lerp(fogColor.rgb, color.rgb, fog), color.a * g_AlphaModeAlpha);
}

""")
    for skinned, family in ((False, "Alpha_Rigid"), (True, "Alpha_Skinned")):
        for suffix, normals, colours, uv in VARIANTS:
            name = ident(suffix, skinned)
            pixel = "MdlTexturedPixel" if uv else "MdlPlainPixel"
            parts.append(technique("%s%s_ZOnly" % (family, suffix), name, pixel, True, skinned))
            parts.append(technique("%s%s" % (family, suffix), name, pixel, False, skinned))
        parts.append(technique(family + "_SilShader", ident("", skinned), "MdlTexturedPixel", False, skinned))
    with open(out, "w", newline="\n") as f:
        f.write("".join(parts).rstrip("\n") + "\n")


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: model_alpha_effects.py <out .fx>\n")
        return 2
    write(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
