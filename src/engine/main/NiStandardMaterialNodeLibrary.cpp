#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
NiFixedString NodeLibraryText(const char* pcText)
{
    return pcText ? NiFixedString(pcText) : NiFixedString();
}

NiMaterialResource* NodeLibraryResource(const NiFragmentResourceDesc& kDesc)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(NodeLibraryText(kDesc.m_pcType));
    if (kDesc.m_pcSemantic)
        pkResource->SetSemantic(NiFixedString(kDesc.m_pcSemantic));
    if (kDesc.m_pcLabel)
        pkResource->SetLabel(NiFixedString(kDesc.m_pcLabel));
    pkResource->SetVariable(NodeLibraryText(kDesc.m_pcVariable));
    if (kDesc.m_pcDefault)
        pkResource->SetDefaultValue(NiFixedString(kDesc.m_pcDefault));
    if (kDesc.m_uiCount > 1)
        pkResource->SetCount(kDesc.m_uiCount);
    return pkResource;
}
} // namespace

NiMaterialFragmentNode* NiStandardMaterialNodeLibrary::AddFragment(NiMaterialNodeLibrary* pkLibrary,
                                                                   const NiFragmentDesc& kDesc)
{
    if (!pkLibrary)
        return nullptr;
    NiMaterialFragmentNode* pkFragment = new NiMaterialFragmentNode;
    pkFragment->SetType(NiFixedString(kDesc.m_pcStage));
    pkFragment->SetName(NiFixedString(kDesc.m_pcName));
    pkFragment->SetDescription(kDesc.m_pcDescription);
    for (unsigned int i = 0; i < kDesc.m_uiInputCount; i++)
        pkFragment->AddInputResource(NodeLibraryResource(kDesc.m_pkInputs[i]));
    for (unsigned int i = 0; i < kDesc.m_uiOutputCount; i++)
        pkFragment->AddOutputResource(NodeLibraryResource(kDesc.m_pkOutputs[i]));
    NiCodeBlock* pkBlock = new NiCodeBlock;
    pkBlock->SetLanguage(NiFixedString(LANGUAGE));
    pkBlock->SetPlatform(NiFixedString(PLATFORMS));
    pkBlock->SetTarget(NiFixedString(kDesc.m_pcTarget));
    pkBlock->SetText(kDesc.m_pcCode);
    pkFragment->AddCodeBlock(pkBlock);
    pkLibrary->AddNode(pkFragment);
    return pkFragment;
}

NiMaterialNodeLibrary* NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary()
{
    typedef NiStandardMaterialNodeLibrary L;
    static void (*const s_apfnBuilders[])(NiMaterialNodeLibrary*) = {
        L::AddTransformNormal,
        L::AddTransformNBT,
        L::AddTransformPosition,
        L::AddWorldToTangent,
        L::AddTransformSkinnedPosition,
        L::AddTransformSkinnedPositionNoIndices,
        L::AddProjectPositionWorldToProj,
        L::AddProjectPositionWorldToViewToProj,
        L::Add9thOrderSphericalHarmonicLighting,
        L::AddCalculateNormalFromColor,
        L::AddCalculateParallaxOffset,
        L::AddCalculateBumpOffset,
        L::AddOffsetUVFloat2,
        L::AddOffsetUVFloat3,
        L::AddOffsetUVFloat4,
        L::AddTexTransformApply,
        L::AddProjectTextureCoordinates,
        L::AddTextureRGBSample,
        L::AddTextureRGBASample,
        L::AddTextureRGBProjectSample,
        L::AddTextureRGBCubeSample,
        L::AddCalculateFog,
        L::AddWorldReflect,
        L::AddCalculateViewVector,
        L::AddClippingPlaneTest,
        L::AddLight,
        L::AddApplyFog,
        L::AddApplyAlphaTest,
        L::AddComputeShadingCoefficients,
        L::AddSplitColorAndOpacity,
        L::AddSplitRGBA,
        L::AddCompositeFinalRGBColor,
        L::AddCompositeFinalRGBAColor,
        L::AddArithmeticFamilies,
        L::AddMultiplyScalarSatAddFloat3,
        L::AddMultiplyAddFloat3,
        L::AddFloatToFloat3,
        L::AddFloatToFloat4,
        L::AddFloat4ToFloat,
        L::AddFloat3ToFloat,
        L::AddShadowMap,
        L::AddVSMShadowMap,
        L::AddPCFShadowMap,
        L::AddSpotShadowMap,
        L::AddSpotVSMShadowMap,
        L::AddShadowCubeMap,
        L::AddSpotPCFShadowMap,
    };
    NiMaterialNodeLibrary* pkLibrary = new NiMaterialNodeLibrary(VERSION);
    for (void (*pfnBuild)(NiMaterialNodeLibrary*) : s_apfnBuilders)
        pfnBuild(pkLibrary);
    return pkLibrary;
}
