// The general-purpose fragments that join the values of a shade tree: final colour
// composition, typed component-wise arithmetic, multiply-adds, scalar and vector conversions
// and the transform of a normal into world space.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

#include <cstring>
#include <string>

namespace
{
const char* const ARITHMETIC_PIXEL_VERTEX = "Pixel/Vertex";
const char* const ARITHMETIC_VERTEX_PIXEL = "Vertex/Pixel";

// One typed family: the name's stem, its members' component types in library order, the
// stage, whether a second operand of the same type or a scalar follows the first, and the body.
struct ArithmeticFamily
{
    const char* m_pcStem;
    const char* const* m_ppcTypes;
    unsigned int m_uiTypes;
    const char* m_pcStage;
    const char* m_pcDescription;
    const char* m_pcCode;
};

const char* const ARITHMETIC_ALL_TYPES[] = {"float4", "float3", "float2", "float"};
const char* const ARITHMETIC_VECTOR_TYPES[] = {"float4", "float3", "float2"};

// The member's name: the stem and the type with a capital F ("AddFloat3").
std::string ArithmeticMemberName(const char* pcStem, const char* pcType)
{
    std::string kName = std::string(pcStem) + pcType;
    kName[std::strlen(pcStem)] = 'F';
    return kName;
}

void ArithmeticAddMember(NiMaterialNodeLibrary* pkLibrary, const ArithmeticFamily& kFamily, const char* pcType)
{
    const std::string kStem = kFamily.m_pcStem;
    const std::string kName = ArithmeticMemberName(kFamily.m_pcStem, pcType);
    NiFragmentResourceDesc akIn[3] = {};
    unsigned int uiInputs = 0;
    const char* pcOutput = "Output";
    if (kStem == "Normalize")
    {
        akIn[uiInputs++] = {pcType, nullptr, nullptr, "VectorIn", nullptr, 1};
        pcOutput = "VectorOut";
    }
    else
    {
        akIn[uiInputs++] = {pcType, nullptr, nullptr, "V1", nullptr, 1};
        if (kStem == "Scale")
            akIn[uiInputs++] = {"float", nullptr, nullptr, "Scale", nullptr, 1};
        else if (kStem != "Saturate")
            akIn[uiInputs++] = {pcType, nullptr, nullptr, "V2", nullptr, 1};
        if (kStem == "Lerp")
            akIn[uiInputs++] = {"float", nullptr, nullptr, "LerpAmount", "(0.5)", 1};
    }
    const NiFragmentResourceDesc akOut[1] = {{pcType, nullptr, nullptr, pcOutput, nullptr, 1}};
    NiStandardMaterialNodeLibrary::AddFragment(
        pkLibrary, NiFragmentDesc{kFamily.m_pcStage, kName.c_str(), kFamily.m_pcDescription, akIn, uiInputs, akOut, 1,
                                  NiStandardMaterialNodeLibrary::TARGETS_ANY, kFamily.m_pcCode});
}
} // namespace

void NiStandardMaterialNodeLibrary::AddTransformNormal(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Normal", "Local", "Normal", nullptr, 1},
        {"float4x4", "WorldMatrix", nullptr, "World", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Normal", "World", "WorldNrm", nullptr, 1},
    };
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "TransformNormal",
                "This fragment is responsible for transforming a normal into world space by the rotation and scale "
                "of the world matrix; it is not normalized.",
                s_akIn, s_akOut, TARGETS_ANY, "    WorldNrm = mul(Normal, (float3x3)World);\n");
}

void NiStandardMaterialNodeLibrary::AddCompositeFinalRGBColor(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "DiffuseColor", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "SpecularColor", "(0.0, 0.0, 0.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "OutputColor", nullptr, 1},
    };
    AddFragment(pkLibrary, ARITHMETIC_PIXEL_VERTEX, "CompositeFinalRGBColor",
                "This fragment is responsible for adding the diffuse and specular colours, without clamping.", s_akIn,
                s_akOut, TARGETS_ANY, "    OutputColor = DiffuseColor + SpecularColor;\n");
}

void NiStandardMaterialNodeLibrary::AddCompositeFinalRGBAColor(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "FinalColor", "(0.0, 0.0, 0.0)", 1},
        {"float", "Color", nullptr, "FinalOpacity", "(1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Color", nullptr, "OutputColor", nullptr, 1},
    };
    AddFragment(pkLibrary, ARITHMETIC_PIXEL_VERTEX, "CompositeFinalRGBAColor",
                "This fragment is responsible for joining a colour and its opacity, the opacity clamped to [0, 1].",
                s_akIn, s_akOut, TARGETS_ANY, "    OutputColor = float4(FinalColor, saturate(FinalOpacity));\n");
}

void NiStandardMaterialNodeLibrary::AddArithmeticFamilies(NiMaterialNodeLibrary* pkLibrary)
{
    static const ArithmeticFamily s_akFamilies[] = {
        {"Add", ARITHMETIC_ALL_TYPES, 4, ARITHMETIC_PIXEL_VERTEX,
         "This fragment is responsible for adding two values component by component.", "    Output = V1 + V2;\n"},
        {"Multiply", ARITHMETIC_ALL_TYPES, 4, ARITHMETIC_PIXEL_VERTEX,
         "This fragment is responsible for multiplying two values component by component.", "    Output = V1 * V2;\n"},
        {"Scale", ARITHMETIC_VECTOR_TYPES, 3, ARITHMETIC_PIXEL_VERTEX,
         "This fragment is responsible for scaling every component of a vector.", "    Output = V1 * Scale;\n"},
        {"Saturate", ARITHMETIC_ALL_TYPES, 4, ARITHMETIC_PIXEL_VERTEX,
         "This fragment is responsible for clamping every component to [0, 1].", "    Output = saturate(V1);\n"},
        {"Lerp", ARITHMETIC_ALL_TYPES, 4, ARITHMETIC_PIXEL_VERTEX,
         "This fragment is responsible for blending from V1 to V2 by an amount that is not clamped.",
         "    Output = V1 + (V2 - V1) * LerpAmount;\n"},
        {"Normalize", ARITHMETIC_VECTOR_TYPES, 3, ARITHMETIC_VERTEX_PIXEL,
         "This fragment is responsible for dividing a vector by its length, every component taking part.",
         "    VectorOut = normalize(VectorIn);\n"},
    };
    for (const ArithmeticFamily& kFamily : s_akFamilies)
        for (unsigned int i = 0; i < kFamily.m_uiTypes; i++)
            ArithmeticAddMember(pkLibrary, kFamily, kFamily.m_ppcTypes[i]);
}

void NiStandardMaterialNodeLibrary::AddMultiplyScalarSatAddFloat3(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "V1", "(1.0, 1.0, 1.0)", 1},
        {"float3", "Color", nullptr, "V2", "(1.0, 1.0, 1.0)", 1},
        {"float", "Scalar", nullptr, "Scalar", "(0.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "Output", nullptr, 1},
    };
    AddFragment(pkLibrary, "Pixel", "MultiplyScalarSatAddFloat3",
                "This fragment is responsible for multiplying a colour by a texture colour raised by a scalar and "
                "clamped to [0, 1].",
                s_akIn, s_akOut, TARGETS_PIXEL, "    Output = V1 * saturate(V2 + Scalar);\n");
}

void NiStandardMaterialNodeLibrary::AddMultiplyAddFloat3(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "V1", "(1.0, 1.0, 1.0)", 1},
        {"float3", "Color", nullptr, "V2", "(1.0, 1.0, 1.0)", 1},
        {"float3", "Scalar", nullptr, "V3", "(1.0, 1.0, 1.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "Output", nullptr, 1},
    };
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "MultiplyAddFloat3",
                "This fragment is responsible for multiplying two colours and adding a third.", s_akIn, s_akOut,
                TARGETS_PIXEL, "    Output = V1 * V2 + V3;\n");
}

void NiStandardMaterialNodeLibrary::AddFloatToFloat3(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {{"float", nullptr, nullptr, "Input", "(1.0)", 1}};
    static const NiFragmentResourceDesc s_akOut[] = {{"float3", "Color", nullptr, "Output", nullptr, 1}};
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "FloatToFloat3",
                "This fragment is responsible for a vector of three equal components.", s_akIn, s_akOut, TARGETS_PIXEL,
                "    Output = float3(Input, Input, Input);\n");
}

void NiStandardMaterialNodeLibrary::AddFloatToFloat4(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {{"float", nullptr, nullptr, "Input", "(1.0)", 1}};
    static const NiFragmentResourceDesc s_akOut[] = {{"float4", "Color", nullptr, "Output", nullptr, 1}};
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "FloatToFloat4",
                "This fragment is responsible for a vector of four equal components.", s_akIn, s_akOut, TARGETS_PIXEL,
                "    Output = float4(Input, Input, Input, Input);\n");
}

void NiStandardMaterialNodeLibrary::AddFloat4ToFloat(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {{"float4", nullptr, nullptr, "Input", "(1.0, 1.0, 1.0, 1.0)", 1}};
    static const NiFragmentResourceDesc s_akOut[] = {{"float", "Color", nullptr, "Output", nullptr, 1}};
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "Float4ToFloat",
                "This fragment is responsible for the first component of a vector.", s_akIn, s_akOut, TARGETS_PIXEL,
                "    Output = Input.x;\n");
}

void NiStandardMaterialNodeLibrary::AddFloat3ToFloat(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {{"float3", nullptr, nullptr, "Input", "(1.0, 1.0, 1.0)", 1}};
    static const NiFragmentResourceDesc s_akOut[] = {{"float", "Color", nullptr, "Output", nullptr, 1}};
    AddFragment(pkLibrary, ARITHMETIC_VERTEX_PIXEL, "Float3ToFloat",
                "This fragment is responsible for the first component of a vector.", s_akIn, s_akOut, TARGETS_PIXEL,
                "    Output = Input.x;\n");
}
