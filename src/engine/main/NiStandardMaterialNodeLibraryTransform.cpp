// The fragments that carry positions and the tangent frame between coordinate spaces.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
const char* const TRANSFORM_STAGE = "Vertex/Pixel";
} // namespace

void NiStandardMaterialNodeLibrary::AddTransformNBT(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Normal", "Local", "Normal", nullptr, 1},
        {"float3", "Binormal", "Local", "Binormal", nullptr, 1},
        {"float3", "Tangent", "Local", "Tangent", nullptr, 1},
        {"float4x4", "WorldMatrix", nullptr, "World", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Normal", "World", "WorldNrm", nullptr, 1},
        {"float3", "Binormal", "World", "WorldBinormal", nullptr, 1},
        {"float3", "Tangent", "World", "WorldTangent", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "TransformNBT",
                "This fragment is responsible for transforming the normal, binormal and tangent from model space "
                "into world space by the rotation and scale of the world matrix. The results are not normalized.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float3x3 World3 = (float3x3)World;\n"
                "    WorldNrm = mul(Normal, World3);\n"
                "    WorldBinormal = mul(Binormal, World3);\n"
                "    WorldTangent = mul(Tangent, World3);\n");
}

void NiStandardMaterialNodeLibrary::AddTransformPosition(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Position", "Local", "Position", nullptr, 1},
        {"float4x4", "WorldMatrix", nullptr, "World", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "TransformPosition",
                "This fragment is responsible for transforming the position from model space into world space.", s_akIn,
                s_akOut, TARGETS_ANY, "    WorldPos = mul(float4(Position, 1.0), World);\n");
}

void NiStandardMaterialNodeLibrary::AddWorldToTangent(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", nullptr, "World", "VectorIn", nullptr, 1},
        {"float3", "Normal", "World", "WorldNormalIn", nullptr, 1},
        {"float3", "Binormal", "World", "WorldBinormalIn", nullptr, 1},
        {"float3", "Tangent", "World", "WorldTangentIn", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", nullptr, "Tangent", "VectorOut", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "WorldToTangent",
                "This fragment is responsible for expressing a world-space vector in the tangent frame whose rows "
                "are the world tangent, binormal and normal.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    VectorOut = float3(dot(WorldTangentIn, VectorIn), dot(WorldBinormalIn, VectorIn),\n"
                "        dot(WorldNormalIn, VectorIn));\n");
}

void NiStandardMaterialNodeLibrary::AddTransformSkinnedPosition(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Position", "Local", "Position", nullptr, 1},
        {"int4", "BlendIndices", nullptr, "BlendIndices", nullptr, 1},
        {"float4", "BlendWeight", "Local", "BlendWeights", nullptr, 1},
        {"float4x3", "SkinBoneMatrix", "World", "Bones", nullptr, 30},
        {"float4x4", "WorldMatrix", nullptr, "SkinToWorldTransform", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
        {"float4x4", "WorldMatrix", nullptr, "SkinBoneTransform", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "TransformSkinnedPosition",
                "This fragment is responsible for blending the four bones a vertex names by its weights, the fourth "
                "weight being what the first three leave of 1, and transforming the position into world space. "
                "The palette holds 30 bones.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];\n"
                "    float4x3 ShortSkinBoneTransform;\n"
                "    ShortSkinBoneTransform = Bones[BlendIndices[0]] * BlendWeights[0];\n"
                "    ShortSkinBoneTransform += Bones[BlendIndices[1]] * BlendWeights[1];\n"
                "    ShortSkinBoneTransform += Bones[BlendIndices[2]] * BlendWeights[2];\n"
                "    ShortSkinBoneTransform += Bones[BlendIndices[3]] * fWeight3;\n"
                "    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,\n"
                "        ShortSkinBoneTransform[1], 0.0,\n"
                "        ShortSkinBoneTransform[2], 0.0,\n"
                "        ShortSkinBoneTransform[3], 1.0);\n"
                "    float3 BoneSpacePos = mul(float4(Position, 1.0), ShortSkinBoneTransform);\n"
                "    WorldPos = mul(float4(BoneSpacePos, 1.0), SkinToWorldTransform);\n");
}

void NiStandardMaterialNodeLibrary::AddTransformSkinnedPositionNoIndices(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Position", "Local", "Position", nullptr, 1},
        {"float4", "BlendWeight", "Local", "BlendWeights", nullptr, 1},
        {"float4x3", "SkinBoneMatrix", "World", "Bones", nullptr, 4},
        {"float4x4", "WorldMatrix", nullptr, "SkinToWorldTransform", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
        {"float4x4", "WorldMatrix", nullptr, "SkinBoneTransform", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "TransformSkinnedPositionNoIndices",
                "This fragment is responsible for blending the four bones of the palette in order by the vertex "
                "weights, the fourth weight being what the first three leave of 1, and transforming the position "
                "into world space. The palette holds 4 bones.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];\n"
                "    float4x3 ShortSkinBoneTransform;\n"
                "    ShortSkinBoneTransform = Bones[0] * BlendWeights[0];\n"
                "    ShortSkinBoneTransform += Bones[1] * BlendWeights[1];\n"
                "    ShortSkinBoneTransform += Bones[2] * BlendWeights[2];\n"
                "    ShortSkinBoneTransform += Bones[3] * fWeight3;\n"
                "    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,\n"
                "        ShortSkinBoneTransform[1], 0.0,\n"
                "        ShortSkinBoneTransform[2], 0.0,\n"
                "        ShortSkinBoneTransform[3], 1.0);\n"
                "    float3 BoneSpacePos = mul(float4(Position, 1.0), ShortSkinBoneTransform);\n"
                "    WorldPos = mul(float4(BoneSpacePos, 1.0), SkinToWorldTransform);\n");
}

void NiStandardMaterialNodeLibrary::AddProjectPositionWorldToProj(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Position", "World", "WorldPosition", nullptr, 1},
        {"float4x4", "ViewProjMatrix", nullptr, "ViewProjection", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Position", "Proj", "ProjPos", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "ProjectPositionWorldToProj",
                "This fragment is responsible for projecting a world-space position by the view-projection matrix.",
                s_akIn, s_akOut, TARGETS_ANY, "    ProjPos = mul(WorldPosition, ViewProjection);\n");
}

void NiStandardMaterialNodeLibrary::AddProjectPositionWorldToViewToProj(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Position", "World", "WorldPosition", nullptr, 1},
        {"float4x4", "ViewMatrix", nullptr, "ViewTransform", nullptr, 1},
        {"float4x4", "ProjMatrix", nullptr, "ProjTransform", nullptr, 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Position", "View", "ViewPos", nullptr, 1},
        {"float4", "Position", "Proj", "ProjPos", nullptr, 1},
    };
    AddFragment(pkLibrary, TRANSFORM_STAGE, "ProjectPositionWorldToViewToProj",
                "This fragment is responsible for transforming a world-space position into view space and "
                "projecting the view-space position.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    ViewPos = mul(WorldPosition, ViewTransform);\n"
                "    ProjPos = mul(ViewPos, ProjTransform);\n");
}
