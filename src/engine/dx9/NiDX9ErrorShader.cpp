/*
 * Draws with a single untextured pass that binds no programs, taking both colour and alpha from
 * the Direct3D texture factor. The constructor builds that pass and its one stage, and Initialize
 * adds the vertex declaration. After that UpdatePipeline writes a fresh factor into the pass,
 * while SetupTransformations hands the base class a shifted copy of the world transform. The pass
 * is held in m_spPass as well as being appended to the base class, so UpdatePipeline can reach it
 * without a lookup.
 */
#include "engine/dx9/NiDX9ErrorShader.h"

#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DTextureStageGroup.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiMath.h"

NiImplementRTTI(NiDX9ErrorShader, NiD3DShader);

NiDX9ErrorShader::NiDX9ErrorShader()
{
    m_spPass = NiD3DPass::CreateNewPass();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    // No pass is appended unless both objects exist. If just the stage is missing, m_spPass is
    // still set, so a non-null m_spPass does not prove that the pass was appended.
    if (m_spPass && spStage)
    {
        // The texture factor alone, untextured.
        spStage->SetStage(0);
        spStage->SetTexture(nullptr);
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        spStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR);
        spStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        spStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 0);
        spStage->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_ADDRESSU), D3DTADDRESS_CLAMP);
        spStage->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_ADDRESSV), D3DTADDRESS_CLAMP);
        spStage->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MAGFILTER), D3DTEXF_LINEAR);
        spStage->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MINFILTER), D3DTEXF_LINEAR);
        spStage->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MIPFILTER), D3DTEXF_NONE);
        spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        m_spPass->SetStage(0, spStage);
        AppendPass(m_spPass);
    }
    SetName("NiDX9ErrorShader");
    SetDefaultImplementation(true);
}

NiDX9ErrorShader::~NiDX9ErrorShader()
{
    m_spPass = nullptr;
}

bool NiDX9ErrorShader::Initialize()
{
    // The early return keeps a repeated call from making a second declaration.
    if (m_bInitialized)
        return true;
    if (!NiD3DShader::Initialize())
        return false;
    NiDX9ShaderDeclaration* pkDecl = NiDX9ShaderDeclaration::Create(m_pkD3DRenderer, 1, 1);
    SetShaderDecl(pkDecl);
    if (pkDecl)
        pkDecl->SetEntry(0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3, 0);
    return true;
}

unsigned int NiDX9ErrorShader::PickColor()
{
    unsigned int auiChannel[3];
    // The cast drops the fraction: a random value of 0.5 gives 128 + 63 = 191. Channels of 128,
    // 191 and 255 pack to 0xFF80BFFF.
    for (unsigned int& uiChannel : auiChannel)
        uiChannel = 128 + static_cast<unsigned int>(UnitRandom() * 127.0f);
    return 0xFF000000u | (auiChannel[0] << 16) | (auiChannel[1] << 8) | auiChannel[2];
}

NiTransform NiDX9ErrorShader::JitterTransform(const NiTransform& kWorld, const NiBound& kWorldBound)
{
    NiTransform kMoved = kWorld;
    // A radius of 50 gives a reach of 5 units on each axis, and a radius of 0 leaves the geometry
    // in place. Rotation and scale are copied unchanged.
    const float fReach = 0.1f * kWorldBound.GetRadius();
    kMoved.m_Translate.x += SymmetricRandom() * fReach;
    kMoved.m_Translate.y += SymmetricRandom() * fReach;
    kMoved.m_Translate.z += SymmetricRandom() * fReach;
    return kMoved;
}

unsigned int NiDX9ErrorShader::UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                              const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                              const NiBound&)
{
    if (!m_spPass)
        return 0;
    m_spPass->SetRenderState(D3DRS_TEXTUREFACTOR, PickColor(), true);
    // Specular, blending, alpha test and stencil are switched off because settings left by an
    // earlier draw could tint the flat colour or hide it.
    m_spPass->SetRenderState(D3DRS_SPECULARENABLE, FALSE, true);
    m_spPass->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, true);
    m_spPass->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE, true);
    m_spPass->SetRenderState(D3DRS_STENCILENABLE, FALSE, true);
    return 0;
}

unsigned int NiDX9ErrorShader::SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance*,
                                                    const NiSkinPartition::Partition*, NiGeometryBufferData* pkBuffData,
                                                    const NiPropertyState* pkState,
                                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                    const NiBound& kWorldBound)
{
    // The copy alone is moved: the caller's transform stays as it was, and the bound is passed on
    // unshifted.
    const NiTransform kMoved = JitterTransform(kWorld, kWorldBound);
    return NiD3DShader::SetupTransformations(pkGeometry, nullptr, nullptr, pkBuffData, pkState, pkEffects, kMoved,
                                             kWorldBound);
}
