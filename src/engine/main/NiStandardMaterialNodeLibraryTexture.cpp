// The fragments that turn texture maps into shading inputs: normal maps, parallax and bump
// offsets, texture coordinate offsets and transforms, and the 2D, projected and cube samples.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
// Each stage text is used with its matching target list, TEXTURE_PIXEL with TARGETS_PIXEL and
// TEXTURE_ANY with TARGETS_ANY. Fragments that sample a texture are pixel ones, while the offsets
// and transforms are plain arithmetic that a vertex shader can run too.
const char* const TEXTURE_PIXEL = "Pixel";
const char* const TEXTURE_ANY = "Vertex/Pixel";

// A sample of one kind, its colour clamped to [0, 1] while Saturate is set.
void TextureAddSample(NiMaterialNodeLibrary* pkLibrary, const char* pcName, const char* pcDescription,
                      const char* pcCoordType, const char* pcSamplerType, const char* pcColorType, const char* pcCode)
{
    // The list is rebuilt on each call because the types come from the arguments; a static list
    // would keep the types of the first call for every later fragment. The code passed in must use
    // the names TexCoord, Sampler, Saturate and ColorOut.
    const NiFragmentResourceDesc akIn[] = {
        {pcCoordType, "TexCoord", nullptr, "TexCoord", nullptr, 1},
        {pcSamplerType, "Texture", nullptr, "Sampler", nullptr, 1},
        {"bool", nullptr, nullptr, "Saturate", "(true)", 1},
    };
    const NiFragmentResourceDesc akOut[] = {
        {pcColorType, "Color", nullptr, "ColorOut", nullptr, 1},
    };
    NiStandardMaterialNodeLibrary::AddFragment(pkLibrary, TEXTURE_PIXEL, pcName, pcDescription, akIn, akOut,
                                               NiStandardMaterialNodeLibrary::TARGETS_PIXEL, pcCode);
}

// A texture coordinate of the type moved by a two-component offset.
void TextureAddOffset(NiMaterialNodeLibrary* pkLibrary, const char* pcName, const char* pcType, const char* pcCode)
{
    // The input and output share pcType, so the coordinate keeps its width, while the offset is
    // two components wide in each case. The code passed in has to widen the offset itself, as HLSL
    // does not add a float2 to a float4 without cutting the wider one down.
    const NiFragmentResourceDesc akIn[] = {
        {pcType, "TexCoord", nullptr, "TexCoordIn", nullptr, 1},
        {"float2", "TexCoord", nullptr, "TexCoordOffset", nullptr, 1},
    };
    const NiFragmentResourceDesc akOut[] = {
        {pcType, "UVSet", nullptr, "TexCoordOut", nullptr, 1},
    };
    NiStandardMaterialNodeLibrary::AddFragment(
        pkLibrary, TEXTURE_ANY, pcName,
        "This fragment is responsible for offsetting a texture coordinate by a two-component offset; further "
        "components are kept.",
        akIn, akOut, NiStandardMaterialNodeLibrary::TARGETS_ANY, pcCode);
}
} // namespace

// A texel stores each component in 0 to 1, and the first step spreads it to -1 to 1, so 0.5 means
// zero. For type 1, red 0.8 and green 0.5 become 0.6 and 0.0, and z is rebuilt as sqrt(1 - 0.36) =
// 0.8. The positive root is taken, so the normal points out of the surface. Red and green together
// must not be longer than 1, or the root has no real value.
void NiStandardMaterialNodeLibrary::AddCalculateNormalFromColor(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Color", nullptr, "NormalMap", nullptr, 1},
        {"float3", "Normal", "World", "WorldNormalIn", nullptr, 1},
        {"float3", "Binormal", "World", "WorldBinormalIn", nullptr, 1},
        {"float3", "Tangent", "World", "WorldTangentIn", nullptr, 1},
        {"int", "NormalMapType", nullptr, "NormalMapType", "(0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Normal", "World", "WorldNormalOut", nullptr, 1},
    };
    // In type 2 alpha has to be copied into red before the root is taken, since the root reads
    // red. Types other than 1 and 2 use the blue channel as stored. The final normalize makes up
    // for filtered texels and for interpolated basis vectors that are no longer of unit length.
    AddFragment(pkLibrary, TEXTURE_PIXEL, "CalculateNormalFromColor",
                "This fragment is responsible for turning a normal map texel into a world-space normal. "
                "NormalMapType: 0 standard (red, green and blue hold the vector), 1 two-channel (red and green, "
                "z rebuilt), 2 DXT5 (alpha and green, z rebuilt).",
                s_akIn, s_akOut, TARGETS_PIXEL,
                "    NormalMap = NormalMap * 2.0 - 1.0;\n"
                "    if (NormalMapType == 1)\n"
                "    {\n"
                "        NormalMap.b = sqrt(1.0 - NormalMap.r * NormalMap.r - NormalMap.g * NormalMap.g);\n"
                "    }\n"
                "    else if (NormalMapType == 2)\n"
                "    {\n"
                "        NormalMap.r = NormalMap.a;\n"
                "        NormalMap.b = sqrt(1.0 - NormalMap.r * NormalMap.r - NormalMap.g * NormalMap.g);\n"
                "    }\n"
                "    WorldNormalOut = normalize(NormalMap.r * WorldTangentIn + NormalMap.g * WorldBinormalIn +\n"
                "        NormalMap.b * WorldNormalIn);\n");
}

// The scale is the full range of the shift, centred on height 0.5. With a scale of 0.05, height
// 1.0 gives 0.025 and height 0.0 gives -0.025; an eye vector with x = 0.6 turns the first into a
// shift of 0.015 in u. There is no division by the eye vector's z, so the shift stays bounded at
// grazing angles.
void NiStandardMaterialNodeLibrary::AddCalculateParallaxOffset(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float2", "TexCoord", nullptr, "TexCoord", nullptr, 1},
        {"float2", "Color", nullptr, "Height", nullptr, 1},
        {"float", "ParallaxOffsetScale", nullptr, "OffsetScale", "(0.05)", 1},
        {"float3", "ViewVector", "Tangent", "TangentSpaceEyeVec", "(1.0, 0.0, 0.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float2", "TexCoord", nullptr, "ParallaxOffsetUV", nullptr, 1},
    };
    AddFragment(pkLibrary, TEXTURE_PIXEL, "CalculateParallaxOffset",
                "This fragment is responsible for shifting a texture coordinate along the tangent-space eye vector "
                "by the height read from a parallax map, a height of 0.5 leaving it in place.",
                s_akIn, s_akOut, TARGETS_PIXEL,
                "    float2 Offset = Height * OffsetScale - 0.5 * OffsetScale;\n"
                "    ParallaxOffsetUV = TexCoord + Offset * TangentSpaceEyeVec.xy;\n");
}

// The texel is a row vector multiplied by the matrix. With du/dv (0.1, 0.2), the matrix (1, 0, 0,
// 1) gives back (0.1, 0.2), while the listed (1, 1, 1, 1) gives (0.3, 0.3). The texel is used as
// it comes, with no spreading from 0..1 to -1..1, so signed offsets must already be signed on
// input.
void NiStandardMaterialNodeLibrary::AddCalculateBumpOffset(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float2", "Color", nullptr, "DuDv", nullptr, 1},
        {"float4", "BumpMatrix", nullptr, "BumpMatrix", "(1.0, 1.0, 1.0, 1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float2", "UVSet", nullptr, "BumpOffset", nullptr, 1},
    };
    AddFragment(pkLibrary, TEXTURE_PIXEL, "CalculateBumpOffset",
                "This fragment is responsible for turning a du/dv texel into a texture coordinate offset by the "
                "2x2 bump matrix whose rows are its first and last two components.",
                s_akIn, s_akOut, TARGETS_PIXEL,
                "    BumpOffset = float2(DuDv.x * BumpMatrix[0] + DuDv.y * BumpMatrix[2],\n"
                "        DuDv.x * BumpMatrix[1] + DuDv.y * BumpMatrix[3]);\n");
}

void NiStandardMaterialNodeLibrary::AddOffsetUVFloat2(NiMaterialNodeLibrary* pkLibrary)
{
    TextureAddOffset(pkLibrary, "OffsetUVFloat2", "float2", "    TexCoordOut = TexCoordIn + TexCoordOffset;\n");
}

// The added zero leaves the third component alone. If that component is later used as a divisor,
// as in TextureRGBProjectSample, the offset is divided too: with z = 2, an offset of 0.1 moves the
// sample by 0.05.
void NiStandardMaterialNodeLibrary::AddOffsetUVFloat3(NiMaterialNodeLibrary* pkLibrary)
{
    TextureAddOffset(pkLibrary, "OffsetUVFloat3", "float3",
                     "    TexCoordOut = TexCoordIn + float3(TexCoordOffset.x, TexCoordOffset.y, 0.0);\n");
}

// The same holds for z and w here, so an offset added before a divide by w shrinks by that w.
void NiStandardMaterialNodeLibrary::AddOffsetUVFloat4(NiMaterialNodeLibrary* pkLibrary)
{
    TextureAddOffset(pkLibrary, "OffsetUVFloat4", "float4",
                     "    TexCoordOut = TexCoordIn + float4(TexCoordOffset.x, TexCoordOffset.y, 0.0, 0.0);\n");
}

// The coordinate is extended to (u, v, 0, 1): the 1 lets the fourth row act as a translation and
// the 0 switches the third row off. With an identity matrix whose fourth row starts with 0.25,
// (0.5, 0.5) becomes (0.75, 0.5). The result is cut to xy without a divide by w, so a projection
// matrix does not work here.
void NiStandardMaterialNodeLibrary::AddTexTransformApply(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float2", "TexCoord", nullptr, "TexCoord", nullptr, 1},
        {"float4x4", "TexTransform", nullptr, "TexTransform", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float2", "TexCoord", nullptr, "TexCoordOut", nullptr, 1},
    };
    AddFragment(pkLibrary, TEXTURE_ANY, "TexTransformApply",
                "This fragment is responsible for applying a texture transform to a texture coordinate; the "
                "matrix's fourth row is the translation.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    TexCoordOut = mul(float4(TexCoord.x, TexCoord.y, 0.0, 1.0), TexTransform).xy;\n");
}

// No divide is done here, because a divided coordinate would not interpolate correctly across a
// triangle; it belongs at the sample. The divisor is in w of this float4, while
// TextureRGBProjectSample takes a float3 and divides by z, so the components need rearranging
// between the two.
void NiStandardMaterialNodeLibrary::AddProjectTextureCoordinates(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "TexCoord", nullptr, "TexCoord", nullptr, 1},
        {"float4x4", "TexTransform", nullptr, "TexTransform", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "TexCoord", nullptr, "TexCoordOut", nullptr, 1},
    };
    AddFragment(pkLibrary, TEXTURE_ANY, "ProjectTextureCoordinates",
                "This fragment is responsible for transforming a coordinate by a projection matrix, keeping all "
                "four components for a projected sample.",
                s_akIn, s_akOut, TARGETS_ANY, "    TexCoordOut = mul(float4(TexCoord, 1.0), TexTransform);\n");
}

// The clamp matters for textures that hold values outside 0 to 1, such as floating-point ones: a
// sample of 1.7 becomes 1.0 while Saturate is set and stays 1.7 when it is cleared.
void NiStandardMaterialNodeLibrary::AddTextureRGBSample(NiMaterialNodeLibrary* pkLibrary)
{
    TextureAddSample(pkLibrary, "TextureRGBSample",
                     "This fragment is responsible for sampling the red, green and blue of a 2D texture.", "float2",
                     "sampler2D", "float3",
                     "    ColorOut = tex2D(Sampler, TexCoord).rgb;\n"
                     "    if (Saturate)\n"
                     "    {\n"
                     "        ColorOut = saturate(ColorOut);\n"
                     "    }\n");
}

// The clamp covers alpha as well as the colour channels.
void NiStandardMaterialNodeLibrary::AddTextureRGBASample(NiMaterialNodeLibrary* pkLibrary)
{
    TextureAddSample(pkLibrary, "TextureRGBASample",
                     "This fragment is responsible for sampling all four channels of a 2D texture.", "float2",
                     "sampler2D", "float4",
                     "    ColorOut = tex2D(Sampler, TexCoord);\n"
                     "    if (Saturate)\n"
                     "    {\n"
                     "        ColorOut = saturate(ColorOut);\n"
                     "    }\n");
}

void NiStandardMaterialNodeLibrary::AddTextureRGBProjectSample(NiMaterialNodeLibrary* pkLibrary)
{
    // tex2Dproj divides by the fourth component, so z is copied there to act as the divisor: (1,
    // 2, 4) samples at (0.25, 0.5). The third component must not be zero.
    TextureAddSample(pkLibrary, "TextureRGBProjectSample",
                     "This fragment is responsible for a projected sample of a 2D texture: the coordinate is divided "
                     "by its third component.",
                     "float3", "sampler2D", "float3",
                     "    ColorOut = tex2Dproj(Sampler, float4(TexCoord.xy, TexCoord.z, TexCoord.z)).rgb;\n"
                     "    if (Saturate)\n"
                     "    {\n"
                     "        ColorOut = saturate(ColorOut);\n"
                     "    }\n");
}

void NiStandardMaterialNodeLibrary::AddTextureRGBCubeSample(NiMaterialNodeLibrary* pkLibrary)
{
    // The three types must agree with the code: texCUBE takes a samplerCUBE and a float3
    // direction. Only the direction counts, not its length, so (0, 0, 1) and (0, 0, 2) point at
    // the same place and the input needs no normalizing.
    TextureAddSample(pkLibrary, "TextureRGBCubeSample",
                     "This fragment is responsible for sampling the red, green and blue of a cube map in a "
                     "direction.",
                     "float3", "samplerCUBE", "float3",
                     "    ColorOut = texCUBE(Sampler, TexCoord).rgb;\n"
                     "    if (Saturate)\n"
                     "    {\n"
                     "        ColorOut = saturate(ColorOut);\n"
                     "    }\n");
}
