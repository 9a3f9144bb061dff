#pragma once
// The standard fragment library: the HLSL fragments the standard material wires into its
// programs, built in code in library order. Each builder appends exactly one fragment.
#include "engine/main/NiMaterialNode.h"

#include <cstddef>

// One input or output of a fragment; null texts are fields left empty, a count of 0 is 1.
struct NiFragmentResourceDesc
{
    const char* m_pcType;
    const char* m_pcSemantic;
    const char* m_pcLabel;
    const char* m_pcVariable;
    const char* m_pcDefault;
    unsigned int m_uiCount;
};

// A fragment with one code block: its stage text, name, description, resources, target list
// and function body.
struct NiFragmentDesc
{
    const char* m_pcStage;
    const char* m_pcName;
    const char* m_pcDescription;
    const NiFragmentResourceDesc* m_pkInputs;
    unsigned int m_uiInputCount;
    const NiFragmentResourceDesc* m_pkOutputs;
    unsigned int m_uiOutputCount;
    const char* m_pcTarget;
    const char* m_pcCode;
};

class NiStandardMaterialNodeLibrary
{
public:
    // The code block texts every standard fragment shares.
    static constexpr const char* LANGUAGE = "hlsl/Cg";
    static constexpr const char* PLATFORMS = "D3D10/DX9/Xenon/PS3";
    static constexpr const char* TARGETS_ANY = "vs_1_1/ps_2_0/vs_4_0/ps_4_0";
    static constexpr const char* TARGETS_PIXEL = "ps_2_0/ps_4_0";

    enum
    {
        VERSION = 1
    };

    // The standard library of 68 fragments in library order; nobody references it yet.
    static NiMaterialNodeLibrary* CreateStandardNodeLibrary();

    // Appends the fragment the description gives: node, resources in order, one code block.
    static NiMaterialFragmentNode* AddFragment(NiMaterialNodeLibrary* pkLibrary, const NiFragmentDesc& kDesc);
    template <size_t NI, size_t NO>
    static NiMaterialFragmentNode*
    AddFragment(NiMaterialNodeLibrary* pkLibrary, const char* pcStage, const char* pcName, const char* pcDescription,
                const NiFragmentResourceDesc (&akInputs)[NI], const NiFragmentResourceDesc (&akOutputs)[NO],
                const char* pcTarget, const char* pcCode)
    {
        return AddFragment(
            pkLibrary, NiFragmentDesc{pcStage, pcName, pcDescription, akInputs, NI, akOutputs, NO, pcTarget, pcCode});
    }

    // Transform fragments (the normal's transform is the library's first fragment).
    static void AddTransformNormal(NiMaterialNodeLibrary* pkLibrary);
    static void AddTransformNBT(NiMaterialNodeLibrary* pkLibrary);
    static void AddTransformPosition(NiMaterialNodeLibrary* pkLibrary);
    static void AddWorldToTangent(NiMaterialNodeLibrary* pkLibrary);
    static void AddTransformSkinnedPosition(NiMaterialNodeLibrary* pkLibrary);
    static void AddTransformSkinnedPositionNoIndices(NiMaterialNodeLibrary* pkLibrary);
    static void AddProjectPositionWorldToProj(NiMaterialNodeLibrary* pkLibrary);
    static void AddProjectPositionWorldToViewToProj(NiMaterialNodeLibrary* pkLibrary);

    // Lighting fragments.
    static void Add9thOrderSphericalHarmonicLighting(NiMaterialNodeLibrary* pkLibrary);
    static void AddWorldReflect(NiMaterialNodeLibrary* pkLibrary);
    static void AddCalculateViewVector(NiMaterialNodeLibrary* pkLibrary);
    static void AddLight(NiMaterialNodeLibrary* pkLibrary);
    static void AddComputeShadingCoefficients(NiMaterialNodeLibrary* pkLibrary);

    // Normal map, texture coordinate and sampling fragments.
    static void AddCalculateNormalFromColor(NiMaterialNodeLibrary* pkLibrary);
    static void AddCalculateParallaxOffset(NiMaterialNodeLibrary* pkLibrary);
    static void AddCalculateBumpOffset(NiMaterialNodeLibrary* pkLibrary);
    static void AddOffsetUVFloat2(NiMaterialNodeLibrary* pkLibrary);
    static void AddOffsetUVFloat3(NiMaterialNodeLibrary* pkLibrary);
    static void AddOffsetUVFloat4(NiMaterialNodeLibrary* pkLibrary);
    static void AddTexTransformApply(NiMaterialNodeLibrary* pkLibrary);
    static void AddProjectTextureCoordinates(NiMaterialNodeLibrary* pkLibrary);
    static void AddTextureRGBSample(NiMaterialNodeLibrary* pkLibrary);
    static void AddTextureRGBASample(NiMaterialNodeLibrary* pkLibrary);
    static void AddTextureRGBProjectSample(NiMaterialNodeLibrary* pkLibrary);
    static void AddTextureRGBCubeSample(NiMaterialNodeLibrary* pkLibrary);

    // Fog, clipping plane, alpha test and colour split fragments.
    static void AddCalculateFog(NiMaterialNodeLibrary* pkLibrary);
    static void AddClippingPlaneTest(NiMaterialNodeLibrary* pkLibrary);
    static void AddApplyFog(NiMaterialNodeLibrary* pkLibrary);
    static void AddApplyAlphaTest(NiMaterialNodeLibrary* pkLibrary);
    static void AddSplitColorAndOpacity(NiMaterialNodeLibrary* pkLibrary);
    static void AddSplitRGBA(NiMaterialNodeLibrary* pkLibrary);

    // Composition, arithmetic and conversion fragments. The typed families (add, multiply,
    // scale, saturate, lerp, normalize; float4 down to float) are appended in that order.
    static void AddCompositeFinalRGBColor(NiMaterialNodeLibrary* pkLibrary);
    static void AddCompositeFinalRGBAColor(NiMaterialNodeLibrary* pkLibrary);
    static void AddArithmeticFamilies(NiMaterialNodeLibrary* pkLibrary);
    static void AddMultiplyScalarSatAddFloat3(NiMaterialNodeLibrary* pkLibrary);
    static void AddMultiplyAddFloat3(NiMaterialNodeLibrary* pkLibrary);
    static void AddFloatToFloat3(NiMaterialNodeLibrary* pkLibrary);
    static void AddFloatToFloat4(NiMaterialNodeLibrary* pkLibrary);
    static void AddFloat4ToFloat(NiMaterialNodeLibrary* pkLibrary);
    static void AddFloat3ToFloat(NiMaterialNodeLibrary* pkLibrary);

    // Shadow-map fragments.
    static void AddShadowMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddVSMShadowMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddPCFShadowMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddSpotShadowMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddSpotVSMShadowMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddShadowCubeMap(NiMaterialNodeLibrary* pkLibrary);
    static void AddSpotPCFShadowMap(NiMaterialNodeLibrary* pkLibrary);
};
