/*
 * Decides whether geometry is drawn with generated programs or with the renderer's fixed-function
 * material. DrawsItself answers from a process-wide switch and the two program caches, and the
 * shader choice, the currency test and the vertex inputs all ask it, so they agree on who draws.
 * The remaining methods check programs, create shaders and look up texture transforms.
 */
#include "engine/main/NiStandardMaterial.h"

#include "engine/main/NiRenderer.h"

#include <atomic>

NiImplementRTTI(NiStandardMaterial, NiFragmentMaterial);

NiStandardMaterial::NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : NiFragmentMaterial(pkLibrary, NiFixedString("NiStandardMaterial"), VERTEX_VERSION, GEOMETRY_VERSION,
                         PIXEL_VERSION, bAutoCreateCaches),
      m_kDescriptorIdentifier(NiStandardMaterialDescriptor::IDENTIFIER)
{}

NiStandardMaterial::~NiStandardMaterial()
{}

namespace
{
std::atomic<bool>& StandardFixedFunctionOnly()
{
    // Off: geometry is drawn by the generated programs wherever the device has the two program
    // caches; tests of the fixed-function draw turn it on.
    static std::atomic<bool> s_bOn{false};
    return s_bOn;
}
} // namespace

void NiStandardMaterial::SetFixedFunctionOnly(bool bOn)
{
    // The exchange returns the old value, so setting the same value again moves no revision.
    if (StandardFixedFunctionOnly().exchange(bOn) != bOn)
        NiShaderInputRevision::MoveShared();
}

bool NiStandardMaterial::GetFixedFunctionOnly()
{
    return StandardFixedFunctionOnly();
}

NiShader* NiStandardMaterial::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                               uint32_t uiMaterialExtraData)
{
    NiMaterial* pkFixed = FixedFunctionMaterial();
    // Without a fixed-function material the generated path is tried even if DrawsItself is false,
    // as nothing else could draw. A null shader from it falls through to the fixed-function
    // material.
    if (DrawsItself() || !pkFixed)
    {
        if (NiShader* pkShader =
                NiFragmentMaterial::GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData))
            return pkShader;
    }
    return pkFixed ? pkFixed->GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData) : nullptr;
}

bool NiStandardMaterial::DrawsItself() const
{
    // Programs come from the two caches a device of shader model 2.0 or better gives it.
    return !GetFixedFunctionOnly() && GetProgramCache(NiGPUProgram::PROGRAM_VERTEX) &&
           GetProgramCache(NiGPUProgram::PROGRAM_PIXEL);
}

bool NiStandardMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                         uint32_t uiMaterialExtraData)
{
    // The shader must then come from the other material, so none is reported as current here.
    if (!DrawsItself() && FixedFunctionMaterial())
        return false;
    return NiFragmentMaterial::IsShaderCurrent(pkShader, pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData);
}

NiMaterial* NiStandardMaterial::FixedFunctionMaterial() const
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiMaterial* pkFixed = pkRenderer ? pkRenderer->GetDefaultShaderMaterial() : nullptr;
    // If this material is itself the renderer's default, returning it would make GetCurrentShader
    // call itself without end.
    return pkFixed != this ? pkFixed : nullptr;
}

bool NiStandardMaterial::GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                                 NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    // The fixed-function draw reads the geometry's own inputs, as a material without inputs
    // leaves them.
    if (!DrawsItself() && FixedFunctionMaterial())
        return NiFragmentMaterial::GetVertexInputSemantics(pkGeometry, uiMaterialExtraData, pkInputs);
    return GetStandardVertexInputs(pkGeometry, pkInputs);
}

// Combines the codes, so one result can report both programs missing. The geometry program is not
// looked at.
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
    // This lives on the stack, so the pointer passed on is good only during the call.
    NiFragmentShaderInstanceDescriptor kInstance(kDesc);
    return pkRenderer->CreateFragmentShader(&kInstance);
}

// Maps 0 to 7 have a mapping each, while the shader maps 8 to 12 and the decals 13 to 15 share one
// and differ by instance. Map 10 gives mapping 65, instance 2; map 14 gives mapping 61, instance
// 1. From 16 on the result is false and the outputs are left untouched.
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
