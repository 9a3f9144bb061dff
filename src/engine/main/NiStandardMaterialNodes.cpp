// The standard material's building steps (one typed arithmetic fragment between resources),
// its uniform names, the binding of texture-transform uniforms, and the lighting steps both
// programs share: material colours, the lights with their shadows, shading coefficients, fog
// and the alpha test.
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiShadowManager.h"

#include <cstdio>
#include <cstring>

namespace
{
using NodesPix = NiStandardPixelProgramDescriptor;

bool NodesTypeIs(NiMaterialResource* pkResource, const char* pcType)
{
    return pkResource && pkResource->GetType().Equals(pcType);
}

bool NodesSameType(NiMaterialResource* pkA, NiMaterialResource* pkB)
{
    return pkA && pkB && pkA->GetType().Exists() && pkA->GetType().Equals(pkB->GetType().GetString());
}

// The member suffix of a type of the arithmetic families; null for other types.
const char* NodesFamilySuffix(const NiFixedString& kType)
{
    static const struct
    {
        const char* pcType;
        const char* pcSuffix;
    } s_akSuffixes[] = {{"float4", "Float4"}, {"float3", "Float3"}, {"float2", "Float2"}, {"float", "Float"}};
    for (const auto& kSuffix : s_akSuffixes)
        if (kType.Equals(kSuffix.pcType))
            return kSuffix.pcSuffix;
    return nullptr;
}

// Light objects by kind (0 directional, 1 point, 2 spot) without and with a shadow map.
struct NodesLightObject
{
    const char* pcPrefix;
    unsigned int uiObjectType;
};
NodesLightObject NodesLightObjectOf(unsigned int uiKind, bool bShadowed)
{
    static const NodesLightObject s_akPlain[3] = {{"Dir", 3}, {"Point", 2}, {"Spot", 4}};
    static const NodesLightObject s_akShadowed[3] = {{"ShadowDir", 6}, {"ShadowPoint", 5}, {"ShadowSpot", 7}};
    if (uiKind > 2)
        return {"", 1};
    return bShadowed ? s_akShadowed[uiKind] : s_akPlain[uiKind];
}
} // namespace

// ---------------------------------------------------------------------------
// Node helpers

NiMaterialNode* NiStandardMaterial::AddFragmentNode(ShadeTreeContext& kContext, const char* pcName)
{
    NiMaterialNode* pkNode = FindFragment(NiFixedString(pcName));
    if (pkNode)
        kContext.m_spConfigurator->AddNode(pkNode);
    return pkNode;
}

bool NiStandardMaterial::Bind(ShadeTreeContext& kContext, Res pkSource, NiMaterialNode* pkNode, const char* pcVariable)
{
    if (!pkSource || !pkNode)
        return false;
    return kContext.m_spConfigurator->AddBinding(pkSource, NiFixedString(pcVariable), pkNode);
}

NiMaterialResource* NiStandardMaterial::Output(NiMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariable(NiFixedString(pcVariable)) : nullptr;
}

NiMaterialResource* NiStandardMaterial::Static(ShadeTreeContext& kContext, const char* pcType, const char* pcValue)
{
    return kContext.m_spStatics->AddOutputConstant(NiFixedString(pcType), NiFixedString(pcValue));
}

NiMaterialNode* NiStandardMaterial::AddTypedFragment(ShadeTreeContext& kContext, const char* pcStem,
                                                     const NiFixedString& kType)
{
    const char* pcSuffix = NodesFamilySuffix(kType);
    if (!pcSuffix)
        return nullptr;
    char acName[64];
    std::snprintf(acName, sizeof(acName), "%s%s", pcStem, pcSuffix);
    return AddFragmentNode(kContext, acName);
}

NiMaterialResource* NiStandardMaterial::AddInput(ShadeTreeContext& kContext, const char* pcType, const char* pcSemantic,
                                                 const char* pcLabel, const char* pcVariable)
{
    return kContext.m_spInputs->AddOutputResource(NiFixedString(pcType), NiFixedString(pcSemantic),
                                                  NiFixedString(pcLabel), NiFixedString(pcVariable));
}

bool NiStandardMaterial::AddVertexOutput(ShadeTreeContext& kContext, Res pkValue, const char* pcVariable,
                                         const char* pcSemantic, bool bAlsoOutput)
{
    if (!pkValue)
        return false;
    NiMaterialResource* pkOut = kContext.m_spOutputs->AddInputResource(pkValue->GetType(), NiFixedString(pcSemantic),
                                                                       pkValue->GetLabel(), NiFixedString(pcVariable));
    if (bAlsoOutput)
        kContext.m_spOutputs->AddOutputResource(pkValue->GetType(), NiFixedString(pcSemantic), pkValue->GetLabel(),
                                                NiFixedString(pcVariable));
    return kContext.m_spConfigurator->AddBinding(pkValue, pkOut);
}

bool NiStandardMaterial::IsPixelContext(const ShadeTreeContext& kContext) const
{
    return kContext.m_spOutputs && kContext.m_spOutputs->GetName().Equals("PixelOut");
}

// ---------------------------------------------------------------------------
// Building steps

bool NiStandardMaterial::InsertNormalize(ShadeTreeContext& kContext, Res& pkValue)
{
    if (!pkValue || NodesTypeIs(pkValue, "float"))
        return false;
    NiMaterialNode* pkNode = AddTypedFragment(kContext, "Normalize", pkValue->GetType());
    if (!pkNode || !Bind(kContext, pkValue, pkNode, "VectorIn"))
        return false;
    pkValue = Output(pkNode, "VectorOut");
    return pkValue != nullptr;
}

bool NiStandardMaterial::InsertBinary(ShadeTreeContext& kContext, const char* pcStem, Res pkV1, Res pkV2, Res& pkResult)
{
    if (!pkV1)
    {
        pkResult = pkV2;
        return pkV2 != nullptr;
    }
    if (!pkV2 || !NodesSameType(pkV1, pkV2))
    {
        pkResult = pkV1;
        return true;
    }
    NiMaterialNode* pkNode = AddTypedFragment(kContext, pcStem, pkV1->GetType());
    if (!pkNode || !Bind(kContext, pkV1, pkNode, "V1") || !Bind(kContext, pkV2, pkNode, "V2"))
        return false;
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res& pkResult)
{
    return InsertBinary(kContext, "Add", pkV1, pkV2, pkResult);
}

bool NiStandardMaterial::InsertMultiply(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res& pkResult)
{
    return InsertBinary(kContext, "Multiply", pkV1, pkV2, pkResult);
}

bool NiStandardMaterial::InsertLerp(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkAmount, Res& pkResult)
{
    if (!pkV1 || !NodesSameType(pkV1, pkV2))
        return false;
    NiMaterialNode* pkNode = AddTypedFragment(kContext, "Lerp", pkV1->GetType());
    if (!pkNode || !Bind(kContext, pkV1, pkNode, "V1") || !Bind(kContext, pkV2, pkNode, "V2"))
        return false;
    if (pkAmount && !Bind(kContext, pkAmount, pkNode, "LerpAmount"))
        return false;
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertScale(ShadeTreeContext& kContext, Res pkV1, Res pkScale, Res& pkResult)
{
    if (!pkScale)
    {
        pkResult = pkV1;
        return pkV1 != nullptr;
    }
    if (!pkV1 || !NodesTypeIs(pkScale, "float"))
        return false;
    NiMaterialNode* pkNode = nullptr;
    if (NodesTypeIs(pkV1, "float"))
    {
        pkNode = AddFragmentNode(kContext, "MultiplyFloat");
        if (!pkNode || !Bind(kContext, pkV1, pkNode, "V1") || !Bind(kContext, pkScale, pkNode, "V2"))
            return false;
    }
    else
    {
        pkNode = AddTypedFragment(kContext, "Scale", pkV1->GetType());
        if (!pkNode || !Bind(kContext, pkV1, pkNode, "V1") || !Bind(kContext, pkScale, pkNode, "Scale"))
            return false;
    }
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertSaturate(ShadeTreeContext& kContext, Res pkV1, Res& pkResult)
{
    if (!pkV1)
        return false;
    NiMaterialNode* pkNode = AddTypedFragment(kContext, "Saturate", pkV1->GetType());
    if (!pkNode || !Bind(kContext, pkV1, pkNode, "V1"))
        return false;
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertMultiplyAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkV3, Res& pkResult)
{
    if (!pkV1 || !pkV2 || !pkV3)
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "MultiplyAddFloat3");
    if (!pkNode)
        return false;
    for (const auto& kInput : {std::make_pair(pkV1, "V1"), std::make_pair(pkV2, "V2"), std::make_pair(pkV3, "V3")})
        if (!InsertTypeConversion(kContext, kInput.first,
                                  pkNode->GetInputResourceByVariable(NiFixedString(kInput.second))))
            return false;
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertMultiplyScalarSatAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkScalar,
                                                    Res& pkResult)
{
    if (!NodesTypeIs(pkV1, "float3") && !NodesTypeIs(pkV2, "float3"))
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "MultiplyScalarSatAddFloat3");
    if (!pkNode)
        return false;
    if ((pkV1 && !Bind(kContext, pkV1, pkNode, "V1")) || (pkV2 && !Bind(kContext, pkV2, pkNode, "V2")) ||
        (pkScalar && !Bind(kContext, pkScalar, pkNode, "Scalar")))
        return false;
    pkResult = Output(pkNode, "Output");
    return pkResult != nullptr;
}

bool NiStandardMaterial::InsertSplitColorAndOpacity(ShadeTreeContext& kContext, Res pkValue, Res& pkColor,
                                                    Res& pkOpacity)
{
    if (!NodesTypeIs(pkValue, "float4"))
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "SplitColorAndOpacity");
    if (!pkNode || !Bind(kContext, pkValue, pkNode, "ColorAndOpacity"))
        return false;
    pkColor = Output(pkNode, "Color");
    pkOpacity = Output(pkNode, "Opacity");
    return pkColor && pkOpacity;
}

bool NiStandardMaterial::InsertSplitRGBA(ShadeTreeContext& kContext, Res pkValue, Res& pkRed, Res& pkGreen, Res& pkBlue,
                                         Res& pkAlpha)
{
    if (!NodesTypeIs(pkValue, "float4"))
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "SplitRGBA");
    if (!pkNode || !Bind(kContext, pkValue, pkNode, "ColorAndOpacity"))
        return false;
    pkRed = Output(pkNode, "Red");
    pkGreen = Output(pkNode, "Green");
    pkBlue = Output(pkNode, "Blue");
    pkAlpha = Output(pkNode, "Alpha");
    return pkRed && pkGreen && pkBlue && pkAlpha;
}

bool NiStandardMaterial::InsertTypeConversion(ShadeTreeContext& kContext, Res pkSource, Res pkDestination)
{
    if (!pkSource || !pkDestination)
        return false;
    const char* pcFragment = nullptr;
    if (NodesTypeIs(pkSource, "float") && NodesTypeIs(pkDestination, "float3"))
        pcFragment = "FloatToFloat3";
    else if (NodesTypeIs(pkSource, "float") && NodesTypeIs(pkDestination, "float4"))
        pcFragment = "FloatToFloat4";
    else if (NodesTypeIs(pkSource, "float4") && NodesTypeIs(pkDestination, "float"))
        pcFragment = "Float4ToFloat";
    else if (NodesTypeIs(pkSource, "float3") && NodesTypeIs(pkDestination, "float"))
        pcFragment = "Float3ToFloat";
    if (!pcFragment)
    {
        if (!kContext.m_spConfigurator->CanBindTypes(pkSource->GetType(), pkDestination->GetType()))
            return false;
        return kContext.m_spConfigurator->AddBinding(pkSource, pkDestination);
    }
    NiMaterialNode* pkNode = AddFragmentNode(kContext, pcFragment);
    if (!pkNode || !Bind(kContext, pkSource, pkNode, "Input"))
        return false;
    return kContext.m_spConfigurator->AddBinding(Output(pkNode, "Output"), pkDestination);
}

// ---------------------------------------------------------------------------
// Uniforms

NiMaterialResource* NiStandardMaterial::AddPredefinedUniform(NiMaterialNode* pkNode, unsigned int uiMapping,
                                                             unsigned int uiMappingCount, unsigned int uiCount,
                                                             unsigned int uiExtraData)
{
    NiFixedString kName;
    if (!pkNode || !NiShaderConstantMap::LookUpPredefinedMappingName(uiMapping, kName) || !kName.Exists())
        return nullptr;
    const char* pcType =
        GetStringFromAttributeType(NiShaderConstantMap::GetPredefinedAttributeType(uiMapping, uiMappingCount));
    char acVariable[256];
    if (uiExtraData == 0)
        std::snprintf(acVariable, sizeof(acVariable), "g_%s", kName.GetString());
    else
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%u", kName.GetString(), uiExtraData);
    return pkNode->AddOutputResource(NiFixedString(pcType), kName, NiFixedString(), NiFixedString(acVariable), uiCount,
                                     2, 0, uiExtraData);
}

bool NiStandardMaterial::SetupUniform(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                                      const NiMaterialDescriptor& kVertexDesc,
                                      const NiMaterialDescriptor& kGeometryDesc, const NiMaterialDescriptor& kPixelDesc,
                                      const ObjectOffsetList& kOffsets, unsigned int uiPass, unsigned int uiProgramType)
{
    if (!pkResource || pkResource->GetSource() != 2 || !pkResource->GetSemantic().Equals("TexTransform"))
        return NiFragmentMaterial::SetupUniform(pkShader, pkMap, pkResource, kVertexDesc, kGeometryDesc, kPixelDesc,
                                                kOffsets, uiPass, uiProgramType);
    if (!pkMap || !kPixelDesc.IsIdentifier(NodesPix::IDENTIFIER))
        return false;
    NodesPix kX;
    for (unsigned int w = 0; w < 4; w++)
        kX.SetWord(w, kPixelDesc.GetWord(w));
    unsigned int uiKind = 47;
    for (unsigned int k = 0; k < 16; k++)
    {
        if (!IsMapKindPresent(kX, k))
            continue;
        const int iSlot = GetMapSlotForKind(kX, k);
        const int iOutput = iSlot < 0 ? -1 : kX.GetUVSetForMap(static_cast<unsigned int>(iSlot));
        if (iOutput >= 0 && static_cast<uint32_t>(iOutput) == pkResource->GetExtraData())
        {
            uiKind = k;
            break;
        }
    }
    unsigned int uiMapping = 0;
    unsigned int uiInstance = 0;
    NiFixedString kName;
    if (!GetTextureTransformMapping(uiKind, uiMapping, uiInstance) ||
        !NiShaderConstantMap::LookUpPredefinedMappingName(uiMapping, kName))
        return false;
    return pkMap->AddPredefinedEntry(kName.GetString(), uiInstance, 0, pkResource->GetVariable().GetString()) ==
           NiShaderConstantMap::NISHADERERR_OK;
}

// ---------------------------------------------------------------------------
// Lighting

bool NiStandardMaterial::HandleMaterialColors(ShadeTreeContext& kContext, bool bSpecular, unsigned int uiSource,
                                              unsigned int uiLightingMode, Res& pkDiffuse, Res& pkSpecular,
                                              Res& pkSpecularPower, Res& pkAmbient, Res& pkEmissive, Res& pkOpacity)
{
    NiMaterialNode* pkUniforms = kContext.m_spUniforms;
    if (bSpecular)
    {
        pkSpecular = AddPredefinedUniform(pkUniforms, 75, 1, 1, 0);
        pkSpecularPower = AddPredefinedUniform(pkUniforms, 77, 1, 1, 0);
    }
    Res pkVertexColor = nullptr;
    if (uiSource == 1 || (uiSource == 2 && uiLightingMode == 1))
        pkVertexColor = AddInput(kContext, "float4", "Color", "", "VertexColors");
    const bool bLit = uiLightingMode == 1;
    Res pkMatDiffuse = bLit ? AddPredefinedUniform(pkUniforms, 73, 1, 1, 0) : nullptr;
    Res pkMatAmbient = bLit ? AddPredefinedUniform(pkUniforms, 74, 1, 1, 0) : nullptr;
    switch (uiSource)
    {
    case 1:
        pkEmissive = pkVertexColor;
        pkDiffuse = pkMatDiffuse;
        pkAmbient = pkMatAmbient;
        break;
    case 2:
        pkEmissive = AddPredefinedUniform(pkUniforms, 76, 1, 1, 0);
        pkDiffuse = bLit ? pkVertexColor : nullptr;
        pkAmbient = bLit ? pkVertexColor : nullptr;
        break;
    default:
        pkEmissive = AddPredefinedUniform(pkUniforms, 76, 1, 1, 0);
        pkDiffuse = pkMatDiffuse;
        pkAmbient = pkMatAmbient;
        break;
    }
    // The opacity comes from the diffuse value, or the emissive one without diffuse; a vertex
    // colour that is also the ambient term keeps its four components there.
    Res* ppkSplit = pkDiffuse ? &pkDiffuse : &pkEmissive;
    Res pkColor = nullptr;
    if (!InsertSplitColorAndOpacity(kContext, *ppkSplit, pkColor, pkOpacity))
        return false;
    *ppkSplit = pkColor;
    return true;
}

bool NiStandardMaterial::HandleLights(ShadeTreeContext& kContext, bool bSpecular, unsigned int uiPoints,
                                      unsigned int uiDirs, unsigned int uiSpots, unsigned int uiShadowMask,
                                      unsigned int uiShadowTechnique, Res pkWorldPos, Res pkWorldNormal,
                                      Res pkWorldView, Res pkSpecularPower, Res& pkAmbientAccum, Res& pkDiffuseAccum,
                                      Res& pkSpecularAccum)
{
    // Points (kind 1), then directionals (0), then spots (2); a light of the shadow mask casts
    // its shadow map when there is a shadow manager. Shadowed and plain lights of a kind are
    // numbered apart.
    const struct
    {
        unsigned int uiKind;
        unsigned int uiCount;
    } akKinds[3] = {{1, uiPoints}, {0, uiDirs}, {2, uiSpots}};
    const bool bShadows = NiShadowManager::GetShadowManager() != nullptr;
    unsigned int uiLight = 0;
    for (const auto& kKind : akKinds)
    {
        unsigned int uiShadowed = 0, uiPlain = 0;
        for (unsigned int i = 0; i < kKind.uiCount; i++, uiLight++)
        {
            if (bShadows && uiLight < 32 && ((uiShadowMask >> uiLight) & 1))
            {
                Res pkShadow = nullptr;
                if (!HandleShadowMap(kContext, uiLight, kKind.uiKind, uiShadowed, pkWorldPos, pkWorldNormal,
                                     uiShadowTechnique, pkShadow) ||
                    !HandleLight(kContext, uiLight, kKind.uiKind, uiShadowed, pkWorldPos, pkWorldNormal, pkWorldView,
                                 pkSpecularPower, pkAmbientAccum, pkDiffuseAccum, pkSpecularAccum, bSpecular, pkShadow))
                    return false;
                uiShadowed++;
                continue;
            }
            if (!HandleLight(kContext, uiLight, kKind.uiKind, uiPlain, pkWorldPos, pkWorldNormal, pkWorldView,
                             pkSpecularPower, pkAmbientAccum, pkDiffuseAccum, pkSpecularAccum, bSpecular, nullptr))
                return false;
            uiPlain++;
        }
    }
    return true;
}

bool NiStandardMaterial::HandleShadowMap(ShadeTreeContext& kContext, unsigned int, unsigned int uiKind,
                                         unsigned int uiIndex, Res pkWorldPos, Res, unsigned int uiShadowTechnique,
                                         Res& pkShadow)
{
    NiShadowManager* pkManager = NiShadowManager::GetShadowManager();
    NiShadowTechnique* pkTechnique =
        pkManager ? pkManager->GetActiveShadowTechnique(static_cast<uint16_t>(uiShadowTechnique)) : nullptr;
    if (!pkTechnique || uiKind > 2)
        return false;
    const NiFixedString& kFragment = pkTechnique->GetShadowFragmentName(uiKind);
    NiMaterialNode* pkNode = kFragment.GetString() ? AddFragmentNode(kContext, kFragment.GetString()) : nullptr;
    if (!pkNode || !Bind(kContext, pkWorldPos, pkNode, "WorldPos"))
        return false;
    char acKind[16];
    std::snprintf(acKind, sizeof(acKind), "(%u)", uiKind);
    if (!Bind(kContext, Static(kContext, "int", acKind), pkNode, "LightType"))
        return false;
    const NodesLightObject kObject = NodesLightObjectOf(uiKind, true);
    if (uiKind == 2 && !Bind(kContext, AddObjectUniform(kContext.m_spUniforms, 10, 7, uiIndex, "ShadowSpot", 1), pkNode,
                             "LightDirection"))
        return false;
    const struct
    {
        unsigned int uiMapping;
        const char* pcInput;
    } akInputs[] = {{8, "LightPos"}, {27, "ShadowMapSize"}, {28, "ShadowBias"}, {29, "ShadowVSMPowerEpsilon"}};
    for (const auto& kInput : akInputs)
    {
        if (!pkNode->GetInputResourceByVariable(NiFixedString(kInput.pcInput)))
            continue;
        if (!Bind(kContext,
                  AddObjectUniform(kContext.m_spUniforms, kInput.uiMapping, kObject.uiObjectType, uiIndex,
                                   kObject.pcPrefix, 1),
                  pkNode, kInput.pcInput))
            return false;
    }
    const char* pcSampler = nullptr;
    unsigned int uiSamplerIndex = 0;
    const unsigned int auiFirstKind[3] = {23, 31, 39};
    if (!GetMapSamplerName(auiFirstKind[uiKind] + uiIndex, pcSampler, uiSamplerIndex))
        return false;
    Res pkSampler = nullptr;
    if (uiKind == 1 && pkTechnique->GetUseCubeMapForPointLight())
    {
        pkSampler = AddTextureSampler(kContext.m_spUniforms, pcSampler, 1, uiSamplerIndex, kObject.uiObjectType);
    }
    else
    {
        if (!Bind(kContext,
                  AddObjectUniform(kContext.m_spUniforms, 25, kObject.uiObjectType, uiIndex, kObject.pcPrefix, 1),
                  pkNode, "WorldToLightProjMat"))
            return false;
        pkSampler = AddTextureSampler(kContext.m_spUniforms, pcSampler, 0, uiSamplerIndex, kObject.uiObjectType);
    }
    if (!Bind(kContext, pkSampler, pkNode, "ShadowMap"))
        return false;
    pkShadow = Output(pkNode, "ShadowOut");
    return pkShadow != nullptr;
}

bool NiStandardMaterial::HandleLight(ShadeTreeContext& kContext, unsigned int, unsigned int uiKind,
                                     unsigned int uiIndex, Res pkWorldPos, Res pkWorldNormal, Res pkWorldView,
                                     Res pkSpecularPower, Res& pkAmbientAccum, Res& pkDiffuseAccum,
                                     Res& pkSpecularAccum, bool bSpecular, Res pkShadow)
{
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "Light");
    if (!pkNode || !Bind(kContext, pkWorldPos, pkNode, "WorldPos") ||
        !Bind(kContext, pkWorldNormal, pkNode, "WorldNrm"))
        return false;
    if (pkAmbientAccum && !Bind(kContext, pkAmbientAccum, pkNode, "AmbientAccum"))
        return false;
    if (pkDiffuseAccum && !Bind(kContext, pkDiffuseAccum, pkNode, "DiffuseAccum"))
        return false;
    if (bSpecular && pkSpecularAccum && !Bind(kContext, pkSpecularAccum, pkNode, "SpecularAccum"))
        return false;
    if (!Bind(kContext, Static(kContext, "bool", bSpecular ? "(true)" : "(false)"), pkNode, "SpecularEnable"))
        return false;
    if (pkShadow && !Bind(kContext, pkShadow, pkNode, "Shadow"))
        return false;
    char acKind[16];
    std::snprintf(acKind, sizeof(acKind), "(%u)", uiKind);
    if (!Bind(kContext, Static(kContext, "int", acKind), pkNode, "LightType"))
        return false;

    const NodesLightObject kObject = NodesLightObjectOf(uiKind, pkShadow != nullptr);
    struct
    {
        unsigned int uiMapping;
        const char* pcInput;
        bool bWanted;
    } akUniforms[] = {{5, "LightAmbient", true},
                      {6, "LightDiffuse", true},
                      {7, "LightSpecular", true},
                      {8, "LightPos", true},
                      {15, "LightAttenuation", uiKind == 1 || uiKind == 2},
                      {10, "LightDirection", uiKind == 0 || uiKind == 2},
                      {14, "LightSpotAttenuation", uiKind == 2}};
    for (const auto& kUniform : akUniforms)
    {
        if (!kUniform.bWanted)
            continue;
        Res pkUniform = AddObjectUniform(kContext.m_spUniforms, kUniform.uiMapping, kObject.uiObjectType, uiIndex,
                                         kObject.pcPrefix, 1);
        if (!InsertTypeConversion(kContext, pkUniform,
                                  pkNode->GetInputResourceByVariable(NiFixedString(kUniform.pcInput))))
            return false;
    }
    if (bSpecular)
    {
        if (pkWorldView && !Bind(kContext, pkWorldView, pkNode, "WorldViewVector"))
            return false;
        if (pkSpecularPower &&
            !InsertTypeConversion(kContext, pkSpecularPower,
                                  pkNode->GetInputResourceByVariable(NiFixedString("SpecularPower"))))
            return false;
    }
    pkAmbientAccum = Output(pkNode, "AmbientAccumOut");
    pkDiffuseAccum = Output(pkNode, "DiffuseAccumOut");
    if (bSpecular)
        pkSpecularAccum = Output(pkNode, "SpecularAccumOut");
    return true;
}

bool NiStandardMaterial::HandleShadingCoefficients(ShadeTreeContext& kContext, Res pkEmissive, Res pkDiffuse,
                                                   Res pkAmbient, Res pkSpecular, Res pkSpecularAccum,
                                                   Res pkDiffuseAccum, Res pkAmbientAccum, Res& pkDiffuseOut,
                                                   Res& pkSpecularOut)
{
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "ComputeShadingCoefficients");
    if (!pkNode)
        return false;
    const struct
    {
        Res pkValue;
        const char* pcInput;
        const char* pcDefault;
    } akInputs[] = {{pkDiffuse, "MatDiffuse", "(1.0, 1.0, 1.0)"},   {pkSpecular, "MatSpecular", "(1.0, 1.0, 1.0)"},
                    {pkAmbient, "MatAmbient", "(1.0, 1.0, 1.0)"},   {pkEmissive, "MatEmissive", "(0.0, 0.0, 0.0)"},
                    {pkDiffuseAccum, "LightDiffuseAccum", nullptr}, {pkSpecularAccum, "LightSpecularAccum", nullptr},
                    {pkAmbientAccum, "LightAmbientAccum", nullptr}};
    for (const auto& kInput : akInputs)
    {
        Res pkValue = kInput.pkValue;
        if (!pkValue && kInput.pcDefault)
            pkValue = Static(kContext, "float3", kInput.pcDefault);
        if (pkValue &&
            !InsertTypeConversion(kContext, pkValue, pkNode->GetInputResourceByVariable(NiFixedString(kInput.pcInput))))
            return false;
    }
    if (!Bind(kContext, Static(kContext, "bool", "(false)"), pkNode, "Saturate"))
        return false;
    pkDiffuseOut = Output(pkNode, "Diffuse");
    pkSpecularOut = Output(pkNode, "Specular");
    return pkDiffuseOut && pkSpecularOut;
}

bool NiStandardMaterial::HandleApplyFog(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel, Res& pkColor)
{
    NiGPUProgramCache* pkCache = GetProgramCache(NiGPUProgram::PROGRAM_PIXEL);
    const char* pcPlatform = pkCache ? pkCache->GetPlatform() : "";
    // Below pixel shader 3.0 the device applies its own fog after the program.
    if (std::strcmp(pcPlatform, "DX9") == 0 && pkCache && !pkCache->GetShaderProfile().Equals("ps_3_0"))
        return true;
    if (std::strcmp(pcPlatform, "PS3") == 0 || !kPixel.GetField(NodesPix::GetFieldInfo(NodesPix::FOGENABLED)))
        return true;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "ApplyFog");
    if (!pkNode)
        return false;
    Res pkFog = AddInput(kContext, "float", "Fog", "", "FogOut");
    if (!Bind(kContext, pkFog, pkNode, "FogAmount") || !Bind(kContext, pkColor, pkNode, "UnfoggedColor") ||
        !InsertTypeConversion(kContext, AddPredefinedUniform(kContext.m_spUniforms, 102, 1, 1, 0),
                              pkNode->GetInputResourceByVariable(NiFixedString("FogColor"))))
        return false;
    pkColor = Output(pkNode, "FoggedColor");
    return pkColor != nullptr;
}

bool NiStandardMaterial::HandleAlphaTest(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel, Res pkOpacity)
{
    NiGPUProgramCache* pkCache = GetProgramCache(NiGPUProgram::PROGRAM_PIXEL);
    if (!pkCache || std::strcmp(pkCache->GetPlatform(), "D3D10") != 0 ||
        !kPixel.GetField(NodesPix::GetFieldInfo(NodesPix::ALPHATEST)))
        return true;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "ApplyAlphaTest");
    if (!pkNode)
        return true;
    Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 116, 1, 1, 0), pkNode, "AlphaTestFunction");
    Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 117, 1, 1, 0), pkNode, "AlphaTestRef");
    Bind(kContext, pkOpacity, pkNode, "AlphaTestValue");
    return true;
}
