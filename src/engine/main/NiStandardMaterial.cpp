#include "engine/main/NiStandardMaterial.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStandardMaterialNodeLibrary.h"

NiImplementRTTI(NiStandardMaterial, NiFragmentMaterial);

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary()
{
    NiMaterialNodeLibrary* pkLibrary = new NiMaterialNodeLibrary;
    typedef NiStandardMaterialNodeLibrary L;
    for (void (*pfnAdd)(NiMaterialNodeLibrary*) : {L::AddTransformNormal,
                                                   L::AddTransformNBT,
                                                   L::AddTransformPosition,
                                                   L::AddWorldToTangent,
                                                   L::AddTransformSkinnedPosition,
                                                   L::AddTransformSkinnedPositionNoIndices,
                                                   L::AddProjectPositionWorldToProj,
                                                   L::AddProjectPositionWorldToViewToProj,
                                                   L::Add9thOrderSphericalHarmonicLighting,
                                                   L::AddWorldReflect,
                                                   L::AddCalculateViewVector,
                                                   L::AddLight,
                                                   L::AddComputeShadingCoefficients,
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
                                                   L::AddClippingPlaneTest,
                                                   L::AddApplyFog,
                                                   L::AddApplyAlphaTest,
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
                                                   L::AddFloat3ToFloat})
        pfnAdd(pkLibrary);
    return pkLibrary;
}

NiStandardMaterial::NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : NiFragmentMaterial(pkLibrary, NiFixedString("NiStandardMaterial"), VERTEX_VERSION, GEOMETRY_VERSION,
                         PIXEL_VERSION, bAutoCreateCaches),
      m_uiFallbacks(0)
{}

NiStandardMaterial::~NiStandardMaterial()
{}

NiShader* NiStandardMaterial::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                               uint32_t uiMaterialExtraData)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiMaterial* pkFixed = pkRenderer ? pkRenderer->GetDefaultShaderMaterial() : nullptr;
    if (!pkFixed || pkFixed == this)
        return nullptr;
    return pkFixed->GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData);
}

NiFragmentMaterial::ReturnCode NiStandardMaterial::CheckProgramSet(NiGPUProgram* pkVertex, NiGPUProgram*,
                                                                   NiGPUProgram* pkPixel)
{
    uint32_t uiCode = RC_SUCCESS;
    if (!pkPixel)
        uiCode |= RC_NO_PIXEL_PROGRAM;
    if (!pkVertex)
        uiCode |= RC_NO_VERTEX_PROGRAM;
    return static_cast<ReturnCode>(uiCode);
}

NiShader* NiStandardMaterial::CreateShader(const NiMaterialDescriptor& kDesc)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return nullptr;
    NiFragmentShaderInstanceDescriptor kInstance(kDesc);
    return pkRenderer->CreateFragmentShader(&kInstance);
}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // The nine standard fallback routines belong to the shader system.
    m_uiFallbacks = 9;
}

bool NiStandardMaterial::GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping,
                                                    unsigned int& uiInstance)
{
    // TexTransformParallax, Base, Normal, Dark, Detail, Bump, Gloss, Glow.
    static const unsigned int s_auiFixed[8] = {92, 37, 88, 41, 45, 57, 49, 53};
    if (uiMap < 8)
    {
        uiMapping = s_auiFixed[uiMap];
        uiInstance = 0;
        return true;
    }
    if (uiMap <= 12)
    {
        uiMapping = 65; // TexTransformShader
        uiInstance = uiMap - 8;
        return true;
    }
    if (uiMap <= 15)
    {
        uiMapping = 61; // TexTransformDecal
        uiInstance = uiMap - 13;
        return true;
    }
    return false;
}
