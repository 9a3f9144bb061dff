// The shadow-map fragments: the shadow coefficient of one light at one pixel (1.0 lit, 0.0
// shadowed) by one comparison, a variance test or percentage-closer filtering. The sixteen-tap
// blocks are written out as four rows of four samples.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
// All seven shadow fragments run in the pixel stage and carry the same description, so a
// fragment's name is the one text that tells it apart.
const char* const SHADOW_STAGE = "Pixel";
const char* const SHADOW_DESCRIPTION =
    "This fragment is responsible for the shadow coefficient of one light at one pixel.";

constexpr NiFragmentResourceDesc SHADOW_WORLD_POS = {"float4", "Position", "World", "WorldPos", nullptr, 1};
// The shader code branches on this number: the directional fragments act on 0, the spot fragments
// on 2, and the cube fragment on whatever is neither 0 nor 2.
constexpr NiFragmentResourceDesc SHADOW_LIGHT_TYPE = {"int", "LightType", nullptr, "LightType", "(0)", 1};
constexpr NiFragmentResourceDesc SHADOW_MAP = {"sampler2D", "Texture", nullptr, "ShadowMap", nullptr, 1};
// The filtering code takes the width of one texel, 1.0 / ShadowMapSize.x, as its step both across
// and down, so the map has to be square for the taps to land one texel apart.
constexpr NiFragmentResourceDesc SHADOW_MAP_SIZE = {"float2", nullptr, nullptr, "ShadowMapSize", "(512,512)", 1};
constexpr NiFragmentResourceDesc SHADOW_LIGHT_DIRECTION = {"float3",         "LightDirection",  nullptr,
                                                           "LightDirection", "(1.0, 0.0, 0.0)", 1};
constexpr NiFragmentResourceDesc SHADOW_LIGHT_POS = {"float3", "Position", "Light", "LightPos", nullptr, 1};
// The cosine of the angle between the cone's axis and its edge. At 0.0 that angle is 90 degrees,
// so everything in front of the light counts as inside; a larger cosine gives a narrower cone.
constexpr NiFragmentResourceDesc SHADOW_COS_CUTOFF = {"float", nullptr, nullptr, "CosOfCutoff", "(0.0)", 1};
// The shader multiplies with the position on the left, mul(WorldPos, WorldToLightProjMat), so the
// matrix must be laid out for row vectors, with its translation in the fourth row.
constexpr NiFragmentResourceDesc SHADOW_TO_LIGHT = {"float4x4", nullptr, nullptr, "WorldToLightProjMat", nullptr, 1};
// Both bias entries use the shader name ShadowBias, so a fragment's input list must hold just one
// of them. The directional value is ten times the other.
constexpr NiFragmentResourceDesc SHADOW_BIAS_DIRECTIONAL = {"float", nullptr, nullptr, "ShadowBias", "(0.005)", 1};
constexpr NiFragmentResourceDesc SHADOW_BIAS_OTHER = {"float", nullptr, nullptr, "ShadowBias", "(0.0005)", 1};
// The x component is the exponent that darkens partial shadow in the variance test; y is added to
// the variance so that it does not collapse to zero on a flat surface.
constexpr NiFragmentResourceDesc SHADOW_VSM = {"float2", nullptr, nullptr, "ShadowVSMPowerEpsilon", "(10.0, 0.001)", 1};
constexpr NiFragmentResourceDesc SHADOW_OUT[] = {{"float", "Shadow", nullptr, "ShadowOut", nullptr, 1}};

// The order matters, because callers pass a count and get that many entries from the front. Six
// leave out ShadowVSMPowerEpsilon and seven include it, so a new input that every fragment needs
// must go before the last entry, and the counts at the calls must grow with it.
constexpr NiFragmentResourceDesc SHADOW_DIRECTIONAL_INPUTS[] = {
    SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE,       SHADOW_MAP, SHADOW_MAP_SIZE,
    SHADOW_TO_LIGHT,  SHADOW_BIAS_DIRECTIONAL, SHADOW_VSM};
// The same front-counting rule applies here, with nine entries for the plain and filtered
// fragments and ten for the variance one. The cone test adds LightDirection, LightPos and
// CosOfCutoff to what a directional light needs.
constexpr NiFragmentResourceDesc SHADOW_SPOT_INPUTS[] = {
    SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE, SHADOW_MAP,      SHADOW_MAP_SIZE,   SHADOW_LIGHT_DIRECTION,
    SHADOW_LIGHT_POS, SHADOW_COS_CUTOFF, SHADOW_TO_LIGHT, SHADOW_BIAS_OTHER, SHADOW_VSM};

// A fragment of the leading inputs of a list (the variance fragments take the last one too).
NiMaterialFragmentNode* ShadowAdd(NiMaterialNodeLibrary* pkLibrary, const char* pcName,
                                  const NiFragmentResourceDesc* pkInputs, unsigned int uiInputs, const char* pcCode)
{
    // The node is returned so that the filtering fragments can retarget the block made from pcCode
    // and add a second one; the other callers ignore it. The names used in pcCode must match the
    // names in the descriptors, since the text refers to its inputs and to ShadowOut by name.
    return NiStandardMaterialNodeLibrary::AddFragment(
        pkLibrary, NiFragmentDesc{SHADOW_STAGE, pcName, SHADOW_DESCRIPTION, pkInputs, uiInputs, SHADOW_OUT, 1,
                                  NiStandardMaterialNodeLibrary::TARGETS_PIXEL, pcCode});
}

// The second block of a filtering fragment: the sixteen taps for the more capable profiles.
void ShadowAddSixteenTaps(NiMaterialFragmentNode* pkFragment, const char* pcCode)
{
    // Without a node there is nothing to attach to, so the call ends before a block is allocated.
    if (!pkFragment)
        return;
    NiCodeBlock* pkBlock = new NiCodeBlock;
    pkBlock->SetLanguage(NiFixedString(NiStandardMaterialNodeLibrary::LANGUAGE));
    // DX9 is named by both blocks of a filtering fragment, so there the target decides between
    // them: ps_2_0 for four taps, ps_3_0 for sixteen.
    pkBlock->SetPlatform(NiFixedString("DX9/D3D10/Xenon/PS3"));
    pkBlock->SetTarget(NiFixedString("ps_3_0/ps_4_0"));
    pkBlock->SetText(pcCode);
    pkFragment->AddCodeBlock(pkBlock);
}

// The first block of a filtering fragment names only "DX9" and "ps_2_0".
void ShadowMakeFourTapBlock(NiMaterialFragmentNode* pkFragment)
{
    // The second test guards the two calls below, which use the result of GetCodeBlockAt(0)
    // directly.
    if (!pkFragment || !pkFragment->GetCodeBlockAt(0))
        return;
    // Just the platform and target are replaced; the shader text stays as ShadowAdd set it. This
    // narrows the block from the general pixel targets, so that it does not compete with the
    // sixteen-tap block.
    pkFragment->GetCodeBlockAt(0)->SetPlatform(NiFixedString("DX9"));
    pkFragment->GetCodeBlockAt(0)->SetTarget(NiFixedString("ps_2_0"));
}
} // namespace

// The code shared by the fragments. A directional light's fragments start by projecting the
// pixel into the light's map and noting whether it falls outside; a spot light's by testing
// the cone and projecting with the bias taken.
#define SHADOW_DIRECTIONAL_BEGIN                                                                                       \
    "    ShadowOut = 0.0;\n"                                                                                           \
    "    if (LightType == 0)\n"                                                                                        \
    "    {\n"                                                                                                          \
    "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"                                              \
    "        float2 ShadowTexC = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);\n"                         \
    "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"                                                                     \
    "        float fDepth = LightProjPos.z / LightProjPos.w;\n"                                                        \
    "        float2 Outside = abs(saturate(ShadowTexC) - ShadowTexC);\n"                                               \
    "        float fOutside = (Outside.x + Outside.y > 0.0) ? 1.0 : 0.0;\n"

// ShadowOut starts lit, so light types other than 2 pass through unshadowed. The opened brace is
// closed by SHADOW_SPOT_END, and the two must be used as a pair. Projected x and y run from -1 to
// 1 and are mapped to 0 to 1 with y flipped: (0.5, 0.5) becomes (0.75, 0.25). LightDirection must
// have unit length, or the dot product is not a cosine. Saturating the depth keeps a pixel beyond
// the far plane at 1.0, so a map texel of 1.0 still lights it.
#define SHADOW_SPOT_BEGIN                                                                                              \
    "    ShadowOut = 1.0;\n"                                                                                           \
    "    if (LightType == 2)\n"                                                                                        \
    "    {\n"                                                                                                          \
    "        float3 ToPixel = normalize(WorldPos.xyz - LightPos);\n"                                                   \
    "        float fInCone = (dot(LightDirection, ToPixel) > CosOfCutoff) ? 1.0 : 0.0;\n"                              \
    "        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);\n"                                              \
    "        float3 Projected = LightProjPos.xyz / LightProjPos.w;\n"                                                  \
    "        float2 ShadowTexC = 0.5 * Projected.xy + float2(0.5, 0.5);\n"                                             \
    "        ShadowTexC.y = 1.0 - ShadowTexC.y;\n"                                                                     \
    "        float fDepth = saturate(Projected.z - ShadowBias);\n"

// The variance test: fLit from the two moments of the map.
#define SHADOW_VARIANCE_LIT                                                                                            \
    "        float4 Moments = tex2D(ShadowMap, ShadowTexC);\n"                                                         \
    "        float fVariance = min(1.0, max(0.0, Moments.g - Moments.r * Moments.r + ShadowVSMPowerEpsilon.y));\n"     \
    "        float fD = fDepth - Moments.r;\n"                                                                         \
    "        float fP = pow(fVariance / (fVariance + fD * fD), ShadowVSMPowerEpsilon.x);\n"                            \
    "        float fLit = (fDepth - ShadowBias <= Moments.r) ? 1.0 : fP;\n"

// Four taps mixed by the fraction of the texel: fFiltered. TEST is the left side of the
// comparison with the map's depth.
#define SHADOW_FOUR_TAPS(TEST)                                                                                         \
    "        float fLit00 = (" TEST " tex2D(ShadowMap, ShadowTexC + float2(0.0, 0.0)).r) ? 1.0 : 0.0;\n"               \
    "        float fLit10 = (" TEST " tex2D(ShadowMap, ShadowTexC + float2(fStep, 0.0)).r) ? 1.0 : 0.0;\n"             \
    "        float fLit01 = (" TEST " tex2D(ShadowMap, ShadowTexC + float2(0.0, fStep)).r) ? 1.0 : 0.0;\n"             \
    "        float fLit11 = (" TEST " tex2D(ShadowMap, ShadowTexC + float2(fStep, fStep)).r) ? 1.0 : 0.0;\n"           \
    "        float fTop = fLit00 + (fLit10 - fLit00) * Fraction.x;\n"                                                  \
    "        float fBottom = fLit01 + (fLit11 - fLit01) * Fraction.x;\n"                                               \
    "        float fFiltered = fTop + (fBottom - fTop) * Fraction.y;\n"

// One row of four taps from ORIGIN, Y texels down, weighted by the columns into fSum.
#define SHADOW_TAP_ROW(TEST, ORIGIN, Y, WEIGHT)                                                                        \
    "        Row.x = (" TEST " tex2D(ShadowMap, " ORIGIN " + float2(0.0, " Y ") * fStep).r) ? 1.0 : 0.0;\n"            \
    "        Row.y = (" TEST " tex2D(ShadowMap, " ORIGIN " + float2(1.0, " Y ") * fStep).r) ? 1.0 : 0.0;\n"            \
    "        Row.z = (" TEST " tex2D(ShadowMap, " ORIGIN " + float2(2.0, " Y ") * fStep).r) ? 1.0 : 0.0;\n"            \
    "        Row.w = (" TEST " tex2D(ShadowMap, " ORIGIN " + float2(3.0, " Y ") * fStep).r) ? 1.0 : 0.0;\n"            \
    "        fSum += " WEIGHT " * dot(Row, Columns);\n"

// Sixteen taps, four rows of four, their edges weighted by the fraction: fFiltered.
#define SHADOW_SIXTEEN_TAPS(TEST, ORIGIN)                                                                              \
    "        float4 Columns = float4(1.0 - Fraction.x, 1.0, 1.0, Fraction.x);\n"                                       \
    "        float4 Row;\n"                                                                                            \
    "        float fSum = 0.0;\n" SHADOW_TAP_ROW(TEST, ORIGIN, "0.0", "(1.0 - Fraction.y)")                            \
        SHADOW_TAP_ROW(TEST, ORIGIN, "1.0", "1.0") SHADOW_TAP_ROW(TEST, ORIGIN, "2.0", "1.0")                          \
            SHADOW_TAP_ROW(TEST, ORIGIN, "3.0", "Fraction.y") "        float fFiltered = fSum / 9.0;\n"

// The ends: the light's shadow from the value found, outside a directional light's map lit.
#define SHADOW_DIRECTIONAL_END(VALUE)                                                                                  \
    "        ShadowOut = max(" VALUE ", fOutside);\n"                                                                  \
    "    }\n"

// Multiplying by fInCone makes everything outside the cone 0.0, whatever the map holds. The
// directional ending does the opposite and lights what lies outside its map.
#define SHADOW_SPOT_END(VALUE)                                                                                         \
    "        ShadowOut = fInCone * " VALUE ";\n"                                                                       \
    "    }\n"

// A directional filtering fragment's steps before its taps.
#define SHADOW_DIRECTIONAL_FILTER_BEGIN                                                                                \
    SHADOW_DIRECTIONAL_BEGIN                                                                                           \
    "        float fBiased = fDepth - ShadowBias;\n"                                                                   \
    "        float fStep = 1.0 / ShadowMapSize.x;\n"                                                                   \
    "        float2 Fraction = frac(ShadowTexC * ShadowMapSize);\n"

// The bias keeps a surface from shadowing itself through rounding in the map. With a depth of
// 0.500 and a bias of 0.005 the limit is 0.495: a stored 0.498 is lit and a stored 0.490 is
// shadowed. For a LightType other than 0 the output stays at the 0.0 set first.
void NiStandardMaterialNodeLibrary::AddShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(
        pkLibrary, "ShadowMap", SHADOW_DIRECTIONAL_INPUTS, 6,
        SHADOW_DIRECTIONAL_BEGIN
        "        float fLit = (tex2D(ShadowMap, ShadowTexC).r > fDepth - ShadowBias) ? 1.0 : 0.0;\n" SHADOW_DIRECTIONAL_END(
            "fLit"));
}

// The map must hold the mean depth in red and the mean squared depth in green. Take red 0.4, green
// 0.17, epsilon 0.001 and a pixel depth of 0.5: the variance is 0.17 - 0.16 + 0.001 = 0.011, the
// squared distance 0.01, and the ratio 0.011 / 0.021 is about 0.52. Raised to the power 10 it
// falls to about 0.002, nearly full shadow. A pixel no deeper than the mean, after the bias, skips
// this and is fully lit.
void NiStandardMaterialNodeLibrary::AddVSMShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    // Seven inputs take in ShadowVSMPowerEpsilon, which the variance code reads.
    ShadowAdd(pkLibrary, "VSMShadowMap", SHADOW_DIRECTIONAL_INPUTS, 7,
              SHADOW_DIRECTIONAL_BEGIN SHADOW_VARIANCE_LIT SHADOW_DIRECTIONAL_END("fLit"));
}

void NiStandardMaterialNodeLibrary::AddPCFShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    // The four comparisons are blended by the pixel's place within its texel, comparing first and
    // mixing after, since mixing depths would give a depth that belongs to no surface. With the
    // lower-left, lower-right and upper-left taps lit, the upper-right one dark and a fraction of
    // (0.25, 0.5), the top row gives 0.75, the bottom row 1.0 and the result is 0.875.
    NiMaterialFragmentNode* pkFragment =
        ShadowAdd(pkLibrary, "PCFShadowMap", SHADOW_DIRECTIONAL_INPUTS, 6,
                  SHADOW_DIRECTIONAL_FILTER_BEGIN SHADOW_FOUR_TAPS("fBiased <") SHADOW_DIRECTIONAL_END("fFiltered"));
    ShadowMakeFourTapBlock(pkFragment);
    // The column weights 1 - x, 1, 1 and x add up to 3, as do the row weights, so the total weight
    // is 9 and dividing by it gives exactly 1.0 when all taps are lit. The grid here starts at the
    // pixel's own coordinate and reaches three texels to the right and down.
    ShadowAddSixteenTaps(pkFragment, SHADOW_DIRECTIONAL_FILTER_BEGIN SHADOW_SIXTEEN_TAPS("fBiased <", "ShadowTexC")
                                         SHADOW_DIRECTIONAL_END("fFiltered"));
}

// The bias is already taken from fDepth in SHADOW_SPOT_BEGIN, so the comparison uses it as it
// stands. Equal depths count as lit here, while the directional comparison counts them as
// shadowed.
void NiStandardMaterialNodeLibrary::AddSpotShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    ShadowAdd(pkLibrary, "SpotShadowMap", SHADOW_SPOT_INPUTS, 9,
              SHADOW_SPOT_BEGIN
              "        float fLit = (tex2D(ShadowMap, ShadowTexC).r < fDepth) ? 0.0 : 1.0;\n" SHADOW_SPOT_END("fLit"));
}

void NiStandardMaterialNodeLibrary::AddSpotVSMShadowMap(NiMaterialNodeLibrary* pkLibrary)
{
    // The variance macro is shared with the directional fragment and expects ShadowTexC, fDepth
    // and ShadowBias to exist already, so a change to it reaches both. Its result is then cut to
    // the cone.
    ShadowAdd(pkLibrary, "SpotVSMShadowMap", SHADOW_SPOT_INPUTS, 10,
              SHADOW_SPOT_BEGIN SHADOW_VARIANCE_LIT SHADOW_SPOT_END("fLit"));
}

void NiStandardMaterialNodeLibrary::AddShadowCubeMap(NiMaterialNodeLibrary* pkLibrary)
{
    // This list is its own because ShadowMap must be a samplerCUBE here; the shader name stays the
    // same as for the 2D maps.
    static const NiFragmentResourceDesc s_akIn[] = {
        SHADOW_WORLD_POS, SHADOW_LIGHT_TYPE, {"samplerCUBE", "Texture", nullptr, "ShadowMap", nullptr, 1},
        SHADOW_MAP_SIZE,  SHADOW_LIGHT_POS,  SHADOW_BIAS_OTHER};
    // ShadowBias is a scale here, not an amount taken away: it brings the distance into the range
    // stored in the map, so the map must be written with the same scale. At 0.0005 a distance of
    // 1000 becomes 0.5; a stored 0.6 is lit and 0.4 is shadowed. A stored 0.0 counts as empty and
    // gives light. The z flip turns the direction into the cube map's handedness and leaves the
    // length unchanged.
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
    // The comparison is fDepth <= because the bias is already inside fDepth; taking it again in
    // the test would shift the shadow.
    NiMaterialFragmentNode* pkFragment =
        ShadowAdd(pkLibrary, "SpotPCFShadowMap", SHADOW_SPOT_INPUTS, 9,
                  SHADOW_SPOT_BEGIN
                  "        float fStep = 1.0 / ShadowMapSize.x;\n"
                  "        float2 Fraction = frac(ShadowTexC * ShadowMapSize.x);\n" SHADOW_FOUR_TAPS("fDepth <=")
                      SHADOW_SPOT_END("fFiltered"));
    ShadowMakeFourTapBlock(pkFragment);
    // Origin lies one texel up and left, so the four columns sit at -1, 0, 1 and 2 texels from the
    // pixel. Moving by a whole texel keeps the fraction: texel position 100.25 becomes 99.25, and
    // the column weights are 0.75, 1, 1 and 0.25.
    ShadowAddSixteenTaps(pkFragment, SHADOW_SPOT_BEGIN
                         "        float2 Origin = ShadowTexC - float2(1.0, 1.0) / ShadowMapSize.x;\n"
                         "        float fStep = 1.0 / ShadowMapSize.x;\n"
                         "        float2 Fraction = frac(Origin * ShadowMapSize);\n" SHADOW_SIXTEEN_TAPS(
                             "fDepth <=", "Origin") SHADOW_SPOT_END("fFiltered"));
}
