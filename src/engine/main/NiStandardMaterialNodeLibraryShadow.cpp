// The shadow-map fragments: the shadow coefficient of one light at one pixel (1.0 lit, 0.0
// shadowed) by one comparison, a variance test or percentage-closer filtering. The sixteen-tap
// blocks are written out as four rows of four samples.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
const char* const SHADOW_STAGE = "Pixel";
const char* const SHADOW_DESCRIPTION =
    "This fragment is responsible for the shadow coefficient of one light at one pixel.";

constexpr NiFragmentResourceDesc SHADOW_WORLD_POS = {"float4", "Position", "World", "WorldPos", nullptr, 1};
constexpr NiFragmentResourceDesc SHADOW_LIGHT_TYPE = {"int", "LightType", nullptr, "LightType", "(0)", 1};
constexpr NiFragmentResourceDesc SHADOW_MAP = {"sampler2D", "Texture", nullptr, "ShadowMap", nullptr, 1};
constexpr NiFragmentResourceDesc SHADOW_MAP_SIZE = {"float2", nullptr, nullptr, "ShadowMapSize", "(512,512)", 1};
constexpr NiFragmentResourceDesc SHADOW_LIGHT_DIRECTION = {"float3",         "LightDirection",  nullptr,
                                                           "LightDirection", "(1.0, 0.0, 0.0)", 1};
constexpr NiFragmentResourceDesc SHADOW_LIGHT_POS = {"float3", "Position", "Light", "LightPos", nullptr, 1};
constexpr NiFragmentResourceDesc SHADOW_COS_CUTOFF = {"float", nullptr, nullptr, "CosOfCutoff", "(0.0)", 1};
constexpr NiFragmentResourceDesc SHADOW_TO_LIGHT = {"float4x4", nullptr, nullptr, "WorldToLightProjMat", nullptr, 1};
constexpr NiFragmentResourceDesc SHADOW_BIAS_DIRECTIONAL = {"float", nullptr, nullptr, "ShadowBias", "(0.005)", 1};
constexpr NiFragmentResourceDesc SHADOW_BIAS_OTHER = {"float", nullptr, nullptr, "ShadowBias", "(0.0005)", 1};
constexpr NiFragmentResourceDesc SHADOW_VSM = {"float2", nullptr, nullptr, "ShadowVSMPowerEpsilon", "(10.0, 0.001)", 1};
constexpr NiFragmentResourceDesc SHADOW_OUT[] = {{"float", "Shadow", nullptr, "ShadowOut", nullptr, 1}};

constexpr NiFragmentResourceDesc SHADOW_DIRECTIONAL_INPUTS[] = {
    SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE,       SHADOW_MAP, SHADOW_MAP_SIZE,
    SHADOW_TO_LIGHT,  SHADOW_BIAS_DIRECTIONAL, SHADOW_VSM};
constexpr NiFragmentResourceDesc SHADOW_SPOT_INPUTS[] = {
    SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE, SHADOW_MAP,      SHADOW_MAP_SIZE,   SHADOW_LIGHT_DIRECTION,
    SHADOW_LIGHT_POS, SHADOW_COS_CUTOFF, SHADOW_TO_LIGHT, SHADOW_BIAS_OTHER, SHADOW_VSM};

// A fragment of the leading inputs of a list (the variance fragments take the last one too).
NiMaterialFragmentNode* ShadowAdd(NiMaterialNodeLibrary* pkLibrary, const char* pcName,
                                  const NiFragmentResourceDesc* pkInputs, unsigned int uiInputs, const char* pcCode)
{
    return NiStandardMaterialNodeLibrary::AddFragment(
        pkLibrary, NiFragmentDesc{SHADOW_STAGE, pcName, SHADOW_DESCRIPTION, pkInputs, uiInputs, SHADOW_OUT, 1,
                                  NiStandardMaterialNodeLibrary::TARGETS_PIXEL, pcCode});
}

// The second block of a filtering fragment: the sixteen taps for the more capable profiles.
void ShadowAddSixteenTaps(NiMaterialFragmentNode* pkFragment, const char* pcCode)
{
    if (!pkFragment)
        return;
    NiCodeBlock* pkBlock = new NiCodeBlock;
    pkBlock->SetLanguage(NiFixedString(NiStandardMaterialNodeLibrary::LANGUAGE));
    pkBlock->SetPlatform(NiFixedString("DX9/D3D10/Xenon/PS3"));
    pkBlock->SetTarget(NiFixedString("ps_3_0/ps_4_0"));
    pkBlock->SetText(pcCode);
    pkFragment->AddCodeBlock(pkBlock);
}

// The first block of a filtering fragment names only "DX9" and "ps_2_0".
void ShadowMakeFourTapBlock(NiMaterialFragmentNode* pkFragment)
{
    if (!pkFragment || !pkFragment->GetCodeBlockAt(0))
        return;
    pkFragment->GetCodeBlockAt(0)->SetPlatform(NiFixedString("DX9"));
    pkFragment->GetCodeBlockAt(0)->SetTarget(NiFixedString("ps_2_0"));
}
} // namespace

void NiStandardMaterialNodeLibrary::AddShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(pkLibrary, "ShadowMap", SHADOW_DIRECTIONAL_INPUTS, 6,
              "    ShadowOut = 0.0;\n"
              "    if (LightType == 0)\n"
              "    {\n"
              "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
              "        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);\n"
              "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
              "        float fDepth = LightProjPos.z / LightProjPos.w;\n"
              "        float2 Outside = abs(saturate(ShadowTexC) - ShadowTexC);\n"
              "        float fOutside = (Outside.x + Outside.y > 0.0) ? 1.0 : 0.0;\n"
              "        float fLit = (tex2D(ShadowMap, ShadowTexC).r > fDepth - ShadowBias) ? 1.0 : 0.0;\n"
              "        ShadowOut = max(fLit, fOutside);\n"
              "    }\n");
}

void NiStandardMaterialNodeLibrary::AddVSMShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(
        pkLibrary, "VSMShadowMap", SHADOW_DIRECTIONAL_INPUTS, 7,
        "    ShadowOut = 0.0;\n"
        "    if (LightType == 0)\n"
        "    {\n"
        "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
        "        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);\n"
        "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
        "        float fDepth = LightProjPos.z / LightProjPos.w;\n"
        "        float2 Outside = abs(saturate(ShadowTexC) - ShadowTexC);\n"
        "        float fOutside = (Outside.x + Outside.y > 0.0) ? 1.0 : 0.0;\n"
        "        float4 Moments = tex2D(ShadowMap, ShadowTexC);\n"
        "        float fVariance = min(1.0, max(0.0, Moments.g - Moments.r * Moments.r + ShadowVSMPowerEpsilon.y));\n"
        "        float fD = fDepth - Moments.r;\n"
        "        float fP = pow(fVariance / (fVariance + fD * fD), ShadowVSMPowerEpsilon.x);\n"
        "        float fLit = (fDepth - ShadowBias <= Moments.r) ? 1.0 : fP;\n"
        "        ShadowOut = max(fLit, fOutside);\n"
        "    }\n");
}

void NiStandardMaterialNodeLibrary::AddPCFShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    NiMaterialFragmentNode* pkFragment = ShadowAdd(
        pkLibrary, "PCFShadowMap", SHADOW_DIRECTIONAL_INPUTS, 6,
        "    ShadowOut = 0.0;\n"
        "    if (LightType == 0)\n"
        "    {\n"
        "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
        "        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);\n"
        "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
        "        float fDepth = LightProjPos.z / LightProjPos.w;\n"
        "        float2 Outside = abs(saturate(ShadowTexC) - ShadowTexC);\n"
        "        float fOutside = (Outside.x + Outside.y > 0.0) ? 1.0 : 0.0;\n"
        "        float fBiased = fDepth - ShadowBias;\n"
        "        float fStep = 1.0 / ShadowMapSize.x;\n"
        "        float2 Fraction = frac(ShadowTexC * ShadowMapSize);\n"
        "        float fLit00 = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, 0.0)).r) ? 1.0 : 0.0;\n"
        "        float fLit10 = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(fStep, 0.0)).r) ? 1.0 : 0.0;\n"
        "        float fLit01 = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, fStep)).r) ? 1.0 : 0.0;\n"
        "        float fLit11 = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(fStep, fStep)).r) ? 1.0 : 0.0;\n"
        "        float fTop = fLit00 + (fLit10 - fLit00) * Fraction.x;\n"
        "        float fBottom = fLit01 + (fLit11 - fLit01) * Fraction.x;\n"
        "        float fFiltered = fTop + (fBottom - fTop) * Fraction.y;\n"
        "        ShadowOut = max(fFiltered, fOutside);\n"
        "    }\n");
    ShadowMakeFourTapBlock(pkFragment);
    ShadowAddSixteenTaps(
        pkFragment,
        "    ShadowOut = 0.0;\n"
        "    if (LightType == 0)\n"
        "    {\n"
        "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
        "        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);\n"
        "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
        "        float fDepth = LightProjPos.z / LightProjPos.w;\n"
        "        float2 Outside = abs(saturate(ShadowTexC) - ShadowTexC);\n"
        "        float fOutside = (Outside.x + Outside.y > 0.0) ? 1.0 : 0.0;\n"
        "        float fBiased = fDepth - ShadowBias;\n"
        "        float fStep = 1.0 / ShadowMapSize.x;\n"
        "        float2 Fraction = frac(ShadowTexC * ShadowMapSize);\n"
        "        float4 Columns = float4(1.0 - Fraction.x, 1.0, 1.0, Fraction.x);\n"
        "        float4 Row;\n"
        "        float fSum = 0.0;\n"
        "        Row.x = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.y = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(1.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.z = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(2.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.w = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(3.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        fSum += (1.0 - Fraction.y) * dot(Row, Columns);\n"
        "        Row.x = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.y = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(1.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.z = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(2.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.w = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(3.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        fSum += 1.0 * dot(Row, Columns);\n"
        "        Row.x = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.y = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(1.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.z = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(2.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.w = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(3.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        fSum += 1.0 * dot(Row, Columns);\n"
        "        Row.x = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(0.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.y = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(1.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.z = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(2.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        Row.w = (fBiased < tex2D(ShadowMap, ShadowTexC + float2(3.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
        "        fSum += Fraction.y * dot(Row, Columns);\n"
        "        float fFiltered = fSum / 9.0;\n"
        "        ShadowOut = max(fFiltered, fOutside);\n"
        "    }\n");
}

void NiStandardMaterialNodeLibrary::AddSpotShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(pkLibrary, "SpotShadowMap", SHADOW_SPOT_INPUTS, 9,
              "    ShadowOut = 1.0;\n"
              "    if (LightType == 2)\n"
              "    {\n"
              "        float3 ToPixel = normalize(WorldPos.xyz - LightPos);\n"
              "        float fInCone = (dot(LightDirection, ToPixel) > CosOfCutoff) ? 1.0 : 0.0;\n"
              "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
              "        float3 Projected = LightProjPos.xyz / LightProjPos.w;\n"
              "        float2 ShadowTexC = 0.5 * Projected.xy + float2(0.5, 0.5);\n"
              "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
              "        float fDepth = saturate(Projected.z - ShadowBias);\n"
              "        float fLit = (tex2D(ShadowMap, ShadowTexC).r < fDepth) ? 0.0 : 1.0;\n"
              "        ShadowOut = fInCone * fLit;\n"
              "    }\n");
}

void NiStandardMaterialNodeLibrary::AddSpotVSMShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(
        pkLibrary, "SpotVSMShadowMap", SHADOW_SPOT_INPUTS, 10,
        "    ShadowOut = 1.0;\n"
        "    if (LightType == 2)\n"
        "    {\n"
        "        float3 ToPixel = normalize(WorldPos.xyz - LightPos);\n"
        "        float fInCone = (dot(LightDirection, ToPixel) > CosOfCutoff) ? 1.0 : 0.0;\n"
        "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
        "        float3 Projected = LightProjPos.xyz / LightProjPos.w;\n"
        "        float2 ShadowTexC = 0.5 * Projected.xy + float2(0.5, 0.5);\n"
        "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
        "        float fDepth = saturate(Projected.z - ShadowBias);\n"
        "        float4 Moments = tex2D(ShadowMap, ShadowTexC);\n"
        "        float fVariance = min(1.0, max(0.0, Moments.g - Moments.r * Moments.r + ShadowVSMPowerEpsilon.y));\n"
        "        float fD = fDepth - Moments.r;\n"
        "        float fP = pow(fVariance / (fVariance + fD * fD), ShadowVSMPowerEpsilon.x);\n"
        "        float fLit = (fDepth - ShadowBias <= Moments.r) ? 1.0 : fP;\n"
        "        ShadowOut = fInCone * fLit;\n"
        "    }\n");
}

void NiStandardMaterialNodeLibrary::AddShadowCubeMap(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE, {"samplerCUBE", "Texture", nullptr, "ShadowMap", nullptr, 1},
        SHADOW_MAP_SIZE,  SHADOW_LIGHT_POS,  SHADOW_BIAS_OTHER};
    ShadowAdd(pkLibrary, "ShadowCubeMap", s_akIn, 6,
              "    ShadowOut = 1.0;\n"
              "    if (LightType != 0)\n"
              "    {\n"
              "        if (LightType != 2)\n"
              "        {\n"
              "            float3 ToPixel = WorldPos.xyz - LightPos;\n"
              "            ToPixel.z = -ToPixel.z;\n"
              "            float fDistance = length(ToPixel) * ShadowBias;\n"
              "            float fSample = texCUBE(ShadowMap, normalize(ToPixel)).r;\n"
              "            float fEmpty = (fSample == 0.0) ? 1.0 : 0.0;\n"
              "            float fFar = (fSample > fDistance) ? 1.0 : 0.0;\n"
              "            ShadowOut = max(fEmpty, fFar);\n"
              "        }\n"
              "    }\n");
}

void NiStandardMaterialNodeLibrary::AddSpotPCFShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    NiMaterialFragmentNode* pkFragment = ShadowAdd(
        pkLibrary, "SpotPCFShadowMap", SHADOW_SPOT_INPUTS, 9,
        "    ShadowOut = 1.0;\n"
        "    if (LightType == 2)\n"
        "    {\n"
        "        float3 ToPixel = normalize(WorldPos.xyz - LightPos);\n"
        "        float fInCone = (dot(LightDirection, ToPixel) > CosOfCutoff) ? 1.0 : 0.0;\n"
        "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
        "        float3 Projected = LightProjPos.xyz / LightProjPos.w;\n"
        "        float2 ShadowTexC = 0.5 * Projected.xy + float2(0.5, 0.5);\n"
        "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
        "        float fDepth = saturate(Projected.z - ShadowBias);\n"
        "        float fStep = 1.0 / ShadowMapSize.x;\n"
        "        float2 Fraction = frac(ShadowTexC * ShadowMapSize.x);\n"
        "        float fLit00 = (fDepth <= tex2D(ShadowMap, ShadowTexC + float2(0.0, 0.0)).r) ? 1.0 : 0.0;\n"
        "        float fLit10 = (fDepth <= tex2D(ShadowMap, ShadowTexC + float2(fStep, 0.0)).r) ? 1.0 : 0.0;\n"
        "        float fLit01 = (fDepth <= tex2D(ShadowMap, ShadowTexC + float2(0.0, fStep)).r) ? 1.0 : 0.0;\n"
        "        float fLit11 = (fDepth <= tex2D(ShadowMap, ShadowTexC + float2(fStep, fStep)).r) ? 1.0 : 0.0;\n"
        "        float fTop = fLit00 + (fLit10 - fLit00) * Fraction.x;\n"
        "        float fBottom = fLit01 + (fLit11 - fLit01) * Fraction.x;\n"
        "        float fFiltered = fTop + (fBottom - fTop) * Fraction.y;\n"
        "        ShadowOut = fInCone * fFiltered;\n"
        "    }\n");
    ShadowMakeFourTapBlock(pkFragment);
    ShadowAddSixteenTaps(
        pkFragment, "    ShadowOut = 1.0;\n"
                    "    if (LightType == 2)\n"
                    "    {\n"
                    "        float3 ToPixel = normalize(WorldPos.xyz - LightPos);\n"
                    "        float fInCone = (dot(LightDirection, ToPixel) > CosOfCutoff) ? 1.0 : 0.0;\n"
                    "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"
                    "        float3 Projected = LightProjPos.xyz / LightProjPos.w;\n"
                    "        float2 ShadowTexC = 0.5 * Projected.xy + float2(0.5, 0.5);\n"
                    "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"
                    "        float fDepth = saturate(Projected.z - ShadowBias);\n"
                    "        float2 Origin = ShadowTexC - float2(1.0, 1.0) / ShadowMapSize.x;\n"
                    "        float fStep = 1.0 / ShadowMapSize.x;\n"
                    "        float2 Fraction = frac(Origin * ShadowMapSize);\n"
                    "        float4 Columns = float4(1.0 - Fraction.x, 1.0, 1.0, Fraction.x);\n"
                    "        float4 Row;\n"
                    "        float fSum = 0.0;\n"
                    "        Row.x = (fDepth <= tex2D(ShadowMap, Origin + float2(0.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.y = (fDepth <= tex2D(ShadowMap, Origin + float2(1.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.z = (fDepth <= tex2D(ShadowMap, Origin + float2(2.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.w = (fDepth <= tex2D(ShadowMap, Origin + float2(3.0, 0.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        fSum += (1.0 - Fraction.y) * dot(Row, Columns);\n"
                    "        Row.x = (fDepth <= tex2D(ShadowMap, Origin + float2(0.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.y = (fDepth <= tex2D(ShadowMap, Origin + float2(1.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.z = (fDepth <= tex2D(ShadowMap, Origin + float2(2.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.w = (fDepth <= tex2D(ShadowMap, Origin + float2(3.0, 1.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        fSum += 1.0 * dot(Row, Columns);\n"
                    "        Row.x = (fDepth <= tex2D(ShadowMap, Origin + float2(0.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.y = (fDepth <= tex2D(ShadowMap, Origin + float2(1.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.z = (fDepth <= tex2D(ShadowMap, Origin + float2(2.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.w = (fDepth <= tex2D(ShadowMap, Origin + float2(3.0, 2.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        fSum += 1.0 * dot(Row, Columns);\n"
                    "        Row.x = (fDepth <= tex2D(ShadowMap, Origin + float2(0.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.y = (fDepth <= tex2D(ShadowMap, Origin + float2(1.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.z = (fDepth <= tex2D(ShadowMap, Origin + float2(2.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        Row.w = (fDepth <= tex2D(ShadowMap, Origin + float2(3.0, 3.0) * fStep).r) ? 1.0 : 0.0;\n"
                    "        fSum += Fraction.y * dot(Row, Columns);\n"
                    "        float fFiltered = fSum / 9.0;\n"
                    "        ShadowOut = fInCone * fFiltered;\n"
                    "    }\n");
}
