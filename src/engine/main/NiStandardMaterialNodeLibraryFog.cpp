// The fragments that compute and apply fog, test a position against a clipping plane, discard
// pixels by alpha test and take colour and opacity apart.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

void NiStandardMaterialNodeLibrary::AddCalculateFog(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"int", "FogType", nullptr, "FogType", nullptr, 1},
        {"float", "FogDensity", nullptr, "FogDensity", "(1.0)", 1},
        {"float4", "Position", "View", "ViewPosition", "(0.0, 0.0, 0.0, 1.0)", 1},
        {"bool", "FogRange", nullptr, "FogRange", "(false)", 1},
        {"float2", "FogStartEnd", nullptr, "FogStartEnd", "(0.0, 1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float", "Fog", nullptr, "FogOut", nullptr, 1},
    };
    AddFragment(pkLibrary, "Vertex/Pixel", "CalculateFog",
                "This fragment is responsible for the fraction of the unfogged colour that stays (1.0 no fog). "
                "FogType: 0 none, 1 exponential, 2 exponential squared, 3 linear. FogRange measures the length of "
                "the view-space position instead of its depth.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float fDistance;\n"
                "    if (FogRange)\n"
                "    {\n"
                "        fDistance = length(ViewPosition);\n"
                "    }\n"
                "    else\n"
                "    {\n"
                "        fDistance = ViewPosition.z;\n"
                "    }\n"
                "    FogOut = 1.0;\n"
                "    if (FogType == 1)\n"
                "    {\n"
                "        FogOut = 1.0 / exp(fDistance * FogDensity);\n"
                "    }\n"
                "    else if (FogType == 2)\n"
                "    {\n"
                "        FogOut = 1.0 / exp(pow(fDistance * FogDensity, 2.0));\n"
                "    }\n"
                "    else if (FogType == 3)\n"
                "    {\n"
                "        FogOut = saturate((FogStartEnd.y - fDistance) / (FogStartEnd.y - FogStartEnd.x));\n"
                "    }\n");
}

void NiStandardMaterialNodeLibrary::AddClippingPlaneTest(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
        {"float4", "ClippingPlane", "World", "WorldClipPlane", "(1.0, 0.0, 0.0, 0.0)", 1},
        {"bool", "InvertClip", nullptr, "InvertClip", "(false)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float", "Scale", "World", "Scalar", nullptr, 1},
    };
    AddFragment(pkLibrary, "Vertex/Pixel", "ClippingPlaneTest",
                "This fragment is responsible for 1.0 on the positive side of a plane (normal, constant) and 0.0 "
                "on it or behind it; InvertClip swaps the two.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float fDistance = dot(WorldClipPlane.xyz, WorldPos.xyz) - WorldClipPlane.w;\n"
                "    if (InvertClip)\n"
                "    {\n"
                "        Scalar = (fDistance > 0.0) ? 0.0 : 1.0;\n"
                "    }\n"
                "    else\n"
                "    {\n"
                "        Scalar = (fDistance > 0.0) ? 1.0 : 0.0;\n"
                "    }\n");
}

void NiStandardMaterialNodeLibrary::AddApplyFog(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "UnfoggedColor", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "FogColor", "(0.0, 0.0, 0.0)", 1},
        {"float", "Fog", nullptr, "FogAmount", "(1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "FoggedColor", nullptr, 1},
    };
    AddFragment(pkLibrary, "Pixel/Vertex", "ApplyFog",
                "This fragment is responsible for blending from the fog colour at amount 0.0 to the unfogged "
                "colour at amount 1.0.",
                s_akIn, s_akOut, TARGETS_ANY, "    FoggedColor = FogColor + (UnfoggedColor - FogColor) * FogAmount;\n");
}

void NiStandardMaterialNodeLibrary::AddApplyAlphaTest(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float", "Alpha", nullptr, "AlphaTestValue", "(1.0)", 1},
        {"float3", "Function", nullptr, "AlphaTestFunction", "(0.0, 0.0, 0.0)", 1},
        {"float", "AlphaTestRef", nullptr, "AlphaTestRef", "(0.0)", 1},
    };
    AddFragment(pkLibrary,
                NiFragmentDesc{"Pixel", "ApplyAlphaTest",
                               "This fragment is responsible for discarding pixels by their alpha: the function's "
                               "first switch discards alphas above the reference, the second those below, the "
                               "third those equal to it.",
                               s_akIn, 3, nullptr, 0, TARGETS_PIXEL,
                               "    float fDiff = AlphaTestValue - AlphaTestRef;\n"
                               "    float fEqual = (fDiff == 0.0) ? -1.0 : 0.0;\n"
                               "    clip(-fDiff * AlphaTestFunction.x);\n"
                               "    clip(fDiff * AlphaTestFunction.y);\n"
                               "    clip(fEqual * AlphaTestFunction.z);\n"});
}

void NiStandardMaterialNodeLibrary::AddSplitColorAndOpacity(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Color", nullptr, "ColorAndOpacity", "(1.0, 1.0, 1.0, 1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "Color", nullptr, 1},
        {"float", "Opacity", nullptr, "Opacity", nullptr, 1},
    };
    AddFragment(pkLibrary, "Pixel/Vertex", "SplitColorAndOpacity",
                "This fragment is responsible for splitting a colour into its red, green and blue and its alpha.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    Color = ColorAndOpacity.rgb;\n"
                "    Opacity = ColorAndOpacity.a;\n");
}

void NiStandardMaterialNodeLibrary::AddSplitRGBA(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Color", nullptr, "ColorAndOpacity", "(1.0, 1.0, 1.0, 1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float", nullptr, nullptr, "Red", nullptr, 1},
        {"float", nullptr, nullptr, "Green", nullptr, 1},
        {"float", nullptr, nullptr, "Blue", nullptr, 1},
        {"float", "Opacity", nullptr, "Alpha", nullptr, 1},
    };
    AddFragment(pkLibrary, "Pixel/Vertex", "SplitRGBA",
                "This fragment is responsible for splitting a colour into its four components.", s_akIn, s_akOut,
                TARGETS_ANY,
                "    Red = ColorAndOpacity.r;\n"
                "    Green = ColorAndOpacity.g;\n"
                "    Blue = ColorAndOpacity.b;\n"
                "    Alpha = ColorAndOpacity.a;\n");
}
