/*
 * Builds the list of fixed-function Direct3D 9 passes that draws a geometry with its texture maps,
 * projected lights and shadows, environment, glow and fog maps. PreProcessPipeline applies the
 * render and lighting state, UpdatePipeline drops the old passes and calls ConstructPasses, and
 * PostProcessPipeline puts the lighting switch back. ConstructPasses works through the layers in a
 * fixed order, keeping one pass open in m_spCurrentPass: OpenNewPass sets its unit budget, the Add
 * functions spend it stage by stage, and ClosePass counts the pass. A layer joins the open pass if
 * blending and room allow, and otherwise starts another.
 */
#include "engine/dx9/NiD3DDefaultShader.h"

#include "engine/main/NiTextureTransform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiDX9LightManager.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureManager.h"
#include "engine/main/NiTextureTransform.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiVertexColorProperty.h"

NiImplementRTTI(NiD3DDefaultShader, NiD3DShader);

namespace
{
// Texture-operation capability bits of the bump operations.
const unsigned int kDefaultShaderBumpEnvMapCap = 0x00200000;
const unsigned int kDefaultShaderBumpEnvMapLuminanceCap = 0x00400000;
// The texture manager's answer for a texture it cannot give a pixel format.
const unsigned int kDefaultShaderNoFormat = 22;
const unsigned int kDefaultShaderOpaqueBlack = 0xFF000000;

template <class T>
const T* DefaultShaderProperty(const NiPropertyState* pkState, int iType)
{
    return pkState ? static_cast<const T*>(pkState->GetProperty(iType)) : nullptr;
}

bool DefaultShaderHasTexture(const NiTexturingProperty::Map* pkMap)
{
    return pkMap && pkMap->GetTexture();
}

// The Add functions return null when a stage cannot be placed. These three setters accept that
// null, so ConstructPasses can wrap them around an Add call without testing.
void DefaultShaderColor(NiD3DTextureStage* pkStage, unsigned int uiOp)
{
    if (pkStage)
        pkStage->SetStageState(D3DTSS_COLOROP, uiOp);
}

void DefaultShaderAlpha(NiD3DTextureStage* pkStage, unsigned int uiOp)
{
    if (pkStage)
        pkStage->SetStageState(D3DTSS_ALPHAOP, uiOp);
}

void DefaultShaderState(NiD3DTextureStage* pkStage, unsigned int uiState, unsigned int uiValue)
{
    if (pkStage)
        pkStage->SetStageState(uiState, uiValue);
}
} // namespace

NiD3DDefaultShader::NiD3DDefaultShader()
{
    SetName("Default Shader From Duvividi 2.1");
    SetDefaultImplementation(true);
}

NiD3DDefaultShader::~NiD3DDefaultShader()
{
    ReleasePasses();
    ClearEffectLists();
    // The table grows through realloc in SetupMultipassFog, so it must be released with free, not
    // delete[]; free accepts null when no table was ever made.
    std::free(m_puiPassFog);
    m_puiPassFog = nullptr;
}

bool NiD3DDefaultShader::Initialize()
{
    if (m_bInitialized)
        return true;
    if (!NiD3DShader::Initialize())
        return false;
    ReadDeviceCaps();
    return true;
}

void NiD3DDefaultShader::ReadDeviceCaps()
{
    const unsigned int uiCaps = m_pkD3DRenderer->GetDeviceCaps().TextureOpCaps;
    m_bBlendTextureAlpha = (uiCaps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    // The richest operation wins: with both bits set luminance is chosen. With neither, the value
    // is D3DTOP_DISABLE, which makes the environment map step leave the bump map out.
    if (uiCaps & kDefaultShaderBumpEnvMapLuminanceCap)
        m_uiBumpOp = D3DTOP_BUMPENVMAPLUMINANCE;
    else if (uiCaps & kDefaultShaderBumpEnvMapCap)
        m_uiBumpOp = D3DTOP_BUMPENVMAP;
    else
        m_uiBumpOp = D3DTOP_DISABLE;
}

void NiD3DDefaultShader::ClearEffectLists()
{
    for (EffectArray& kList : m_akEffects)
        kList.RemoveAll();
    // Forgetting the state along with the lists keeps the two in step: otherwise
    // SortTextureEffects would take the emptied lists for a finished sort of that state.
    m_spSortedEffects = nullptr;
}

unsigned int NiD3DDefaultShader::PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                    const NiBound& kWorldBound)
{
    if (m_pkD3DRenderState && pkState)
        m_pkD3DRenderState->ApplyProperties(pkState);
    if (m_pkD3DRenderer && m_pkD3DRenderer->GetLightManager())
        m_pkD3DRenderer->GetLightManager()->SetLightingState(
            pkEffects, DefaultShaderProperty<NiTexturingProperty>(pkState, NiProperty::TEXTURING),
            DefaultShaderProperty<NiVertexColorProperty>(pkState, NiProperty::VERTEX_COLOR));
    const unsigned int uiResult =
        NiD3DShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    // Sampled after the light manager and the base class have run; PostProcessPipeline compares
    // against this value.
    if (m_pkD3DRenderState)
        m_uiLighting = m_pkD3DRenderState->GetRenderState(D3DRS_LIGHTING);
    return uiResult;
}

unsigned int NiD3DDefaultShader::UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance*,
                                                NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                const NiDynamicEffectState* pkEffects, const NiTransform&,
                                                const NiBound&)
{
    // ConstructPasses does not reset m_uiPassCount, and takes a count of 0 to mean the first pass,
    // so the old passes must be gone before it runs.
    ReleasePasses();
    return ConstructPasses(pkGeometry, pkBuffData, pkState, pkEffects);
}

unsigned int NiD3DDefaultShader::PostProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                     NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                     const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                     const NiBound& kWorldBound)
{
    if (m_pkD3DRenderState && m_pkD3DRenderState->GetRenderState(D3DRS_LIGHTING) != m_uiLighting)
    {
        // The device hears of it, and the cache records it.
        if (m_pkD3DDevice)
            m_pkD3DDevice->SetRenderState(D3DRS_LIGHTING, m_uiLighting);
        m_pkD3DRenderState->SetRenderState(D3DRS_LIGHTING, m_uiLighting);
    }
    return NiD3DShader::PostProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
}

void NiD3DDefaultShader::SortTextureEffects(const NiDynamicEffectState* pkEffects)
{
    // The sort is keyed on the address of the effect state alone, so the same non-null pointer
    // keeps the lists as they were filed. Null goes on to clear them.
    if (pkEffects == m_spSortedEffects && pkEffects)
        return;
    ClearEffectLists();
    m_spSortedEffects = const_cast<NiDynamicEffectState*>(pkEffects);
    if (!pkEffects)
        return;
    NiDX9TextureManager* pkTextures = m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureManager() : nullptr;
    // Files one effect, or drops it if it is null, switched off, without a texture or without a
    // usable format. The environment and fog maps are passed in unchecked, hence the null test.
    // Clipped lights and shadows get lists of their own because each needs a second texture unit
    // for its plane.
    auto File = [&](NiTextureEffect* pkEffect) {
        if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetEffectTexture())
            return;
        if (!pkTextures || pkTextures->GetFormatIndex(pkEffect->GetEffectTexture()) == kDefaultShaderNoFormat)
            return;
        const bool bClipped = pkEffect->GetClippingPlaneEnable();
        switch (pkEffect->GetTextureType())
        {
        case NiTextureEffect::PROJECTED_LIGHT:
            m_akEffects[bClipped ? CLIPPED_PROJ_LIGHTS : PROJ_LIGHTS].Add(pkEffect);
            break;
        case NiTextureEffect::PROJECTED_SHADOW:
            m_akEffects[bClipped ? CLIPPED_PROJ_SHADOWS : PROJ_SHADOWS].Add(pkEffect);
            break;
        case NiTextureEffect::ENVIRONMENT_MAP: m_akEffects[ENVIRONMENT_MAPS].Add(pkEffect); break;
        case NiTextureEffect::FOG_MAP: m_akEffects[FOG_MAPS].Add(pkEffect); break;
        default: break;
        }
    };
    for (const NiDynamicEffectState::EffectList* pkList :
         {&pkEffects->GetProjLightList(), &pkEffects->GetProjShadowList()})
    {
        NiTListIterator kPos = pkList->GetHeadPos();
        while (kPos)
            File(static_cast<NiTextureEffect*>(pkList->GetNext(kPos)));
    }
    File(pkEffects->GetEnvironmentMap());
    File(pkEffects->GetFogMap());
}

unsigned int NiD3DDefaultShader::MapSet(const NiTexturingProperty::Map* pkMap) const
{
    // Clamps to the last set that exists: with three sets the highest is 2, so a map asking for
    // set 5 reads set 2. A null map gives 0, which AddMapStage ignores.
    return pkMap ? std::min(pkMap->GetTextureIndex(), m_uiHighestTexCoordSet) : 0;
}

// Appends a stage to the open pass and charges it to the budget; null means no pass is open or the
// stage could not be placed. The counters are only lowered here, not tested, so respecting a
// held-back unit is the caller's job.
NiD3DTextureStage* NiD3DDefaultShader::NewStage(bool bNeedsTexture)
{
    NiD3DPass* pkPass = m_spCurrentPass;
    if (!pkPass || !pkPass->CanAddStages(1, bNeedsTexture ? 1 : 0))
        return nullptr;
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage || pkPass->AddStage(spStage) != 0)
        return nullptr;
    if (m_uiStagesLeft)
        m_uiStagesLeft--;
    if (bNeedsTexture && m_uiTexturesLeft)
        m_uiTexturesLeft--;
    spStage->SetStageState(D3DTSS_RESULTARG, D3DTA_CURRENT);
    return spStage; // the pass holds the reference
}

// One-shot switch for the alpha chain. In a pass opened with bDiffuseAlpha the first stage starts
// from the vertex alpha, and later stages carry the running result. A call may use up the flag, so
// call it once per stage, in stage order.
unsigned int NiD3DDefaultShader::SecondAlphaArg()
{
    if (!m_bDiffuseAlphaFirst)
        return D3DTA_CURRENT;
    m_bDiffuseAlphaFirst = false;
    return D3DTA_DIFFUSE;
}

// Adds a stage that by default shows the map's colour and hands the running alpha on; callers then
// override the operations they need. Without a texture the stage draws the vertex colour and uiSet
// is unused.
NiD3DTextureStage* NiD3DDefaultShader::AddMapStage(const NiTexturingProperty::Map* pkMap, unsigned int uiSet)
{
    const bool bTexture = DefaultShaderHasTexture(pkMap);
    NiD3DTextureStage* pkStage = NewStage(bTexture);
    if (!pkStage)
        return nullptr;
    if (!bTexture)
    {
        // The vertex colour alone.
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
        pkStage->SetStageState(D3DTSS_ALPHAOP, m_bDiffuseAlphaFirst ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
        m_bDiffuseAlphaFirst = false;
        pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        return pkStage;
    }
    pkStage->SetTexture(pkMap->GetTexture());
    pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiSet);
    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_ALPHAARG2, SecondAlphaArg());
    pkStage->ApplyFilterMode(pkMap->GetFilterMode());
    pkStage->ApplyClampMode(pkMap->GetClampMode());
    ApplyMapTransform(pkStage, pkMap);
    return pkStage;
}

void NiD3DDefaultShader::ApplyMapTransform(NiD3DTextureStage* pkStage, const NiTexturingProperty::Map* pkMap)
{
    NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    if (!pkTransform)
    {
        pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        return;
    }
    // Two coordinates (u, v, 1): the rows of the texture matrix become the stage matrix's first
    // two columns, its translation in the third row.
    const NiMatrix3& m = pkTransform->GetMatrix();
    D3DMATRIX kMatrix{};
    // Direct3D multiplies the row (u, v, 1) by this matrix, so u' = u*e00 + v*e01 + e02. With e00
    // = 2, e01 = 0 and e02 = 0.25, u = 0.5 becomes 1.25. The other entries stay zero, as
    // D3DTTFF_COUNT2 uses two results only.
    for (int c = 0; c < 3; c++)
    {
        kMatrix.m[c][0] = m.GetEntry(0, c);
        kMatrix.m[c][1] = m.GetEntry(1, c);
    }
    pkStage->SetTextureTransformFlags(0, nullptr);
    pkStage->SetTextureTransformation(kMatrix);
    pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

// Direct3D's bump operations offset the texture coordinates of the next stage. The environment map
// must therefore be the very next stage added after this one.
NiD3DTextureStage* NiD3DDefaultShader::AddBumpStage(const NiTexturingProperty::BumpMap* pkMap, unsigned int uiSet)
{
    const bool bTexture = DefaultShaderHasTexture(pkMap);
    NiD3DTextureStage* pkStage = NewStage(bTexture);
    if (!pkStage)
        return nullptr;
    pkStage->SetTexture(bTexture ? pkMap->GetTexture() : nullptr);
    pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiSet);
    pkStage->SetStageState(D3DTSS_COLOROP, m_uiBumpOp);
    pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_ALPHAARG2, SecondAlphaArg());
    if (bTexture)
    {
        pkStage->ApplyFilterMode(pkMap->GetFilterMode());
        pkStage->ApplyClampMode(pkMap->GetClampMode());
        ApplyMapTransform(pkStage, pkMap);
        // Stage states are 32-bit integers, so the floats are handed over as bit patterns: 1.0
        // goes as 0x3F800000, where a plain cast would send 1. The two luminance values matter
        // only to D3DTOP_BUMPENVMAPLUMINANCE.
        pkStage->SetStageState(D3DTSS_BUMPENVMAT00, NiDX9RenderState::FloatBits(pkMap->GetBumpMat00()));
        pkStage->SetStageState(D3DTSS_BUMPENVMAT01, NiDX9RenderState::FloatBits(pkMap->GetBumpMat01()));
        pkStage->SetStageState(D3DTSS_BUMPENVMAT10, NiDX9RenderState::FloatBits(pkMap->GetBumpMat10()));
        pkStage->SetStageState(D3DTSS_BUMPENVMAT11, NiDX9RenderState::FloatBits(pkMap->GetBumpMat11()));
        pkStage->SetStageState(D3DTSS_BUMPENVLSCALE, NiDX9RenderState::FloatBits(pkMap->GetLumaScale()));
        pkStage->SetStageState(D3DTSS_BUMPENVLOFFSET, NiDX9RenderState::FloatBits(pkMap->GetLumaOffset()));
    }
    return pkStage;
}

NiD3DTextureStage* NiD3DDefaultShader::AddEffectStage(const NiTextureEffect* pkEffect)
{
    NiD3DTextureStage* pkStage = pkEffect ? NewStage(true) : nullptr;
    if (!pkStage)
        return nullptr;
    pkStage->SetTexture(pkEffect->GetEffectTexture());
    pkStage->SetupTextureCoordinates(pkEffect, false);
    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_ALPHAARG2, SecondAlphaArg());
    pkStage->ApplyFilterMode(pkEffect->GetTextureFilter());
    pkStage->ApplyClampMode(pkEffect->GetTextureClamp());
    return pkStage;
}

// Masks the effect stage just before it by a plane. The operation multiplies everything
// accumulated so far, so it has to follow its own light directly; for a shadow the caller changes
// it to an addition.
NiD3DTextureStage* NiD3DDefaultShader::AddClipperStage(const NiTextureEffect* pkEffect)
{
    NiD3DTextureStage* pkStage = pkEffect ? NewStage(true) : nullptr;
    if (!pkStage)
        return nullptr;
    pkStage->SetTexture(m_pkD3DRenderer ? m_pkD3DRenderer->GetStepTexture() : nullptr);
    pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pkStage->SetStageState(D3DTSS_ALPHAARG2, SecondAlphaArg());
    pkStage->ApplyFilterMode(0);
    pkStage->ApplyClampMode(0);

    // u = n.p - d + 0.5 for a world point p, from camera-space positions: the step texture
    // keeps what lies on the plane's positive side. A shadow keeps the other side.
    const NiPlane& kPlane = pkEffect->GetWorldClippingPlane();
    // Take normal (1, 0, 0), constant 2 and an identity inverse view. For a light, x = 3 gives u =
    // 3 + 0.5 - 2 = 1.5 and x = 1 gives -0.5. Negating both normal and constant keeps the plane
    // but swaps its sides: for a shadow, x = 3 gives -0.5.
    const float fSign = pkEffect->GetTextureType() == NiTextureEffect::PROJECTED_SHADOW ? -1.0f : 1.0f;
    const NiPoint3 kN = kPlane.GetNormal() * fSign;
    const float fD = kPlane.GetConstant() * fSign;
    const D3DMATRIX& kV = m_pkD3DRenderer ? m_pkD3DRenderer->GetInvView() : D3DMATRIX{};
    // A camera-space row vector times the inverse view is the world point, so each row dotted with
    // the normal is what that camera axis adds to n.p. Row 3 is the constant part.
    auto Row = [&](int i) { return kV.m[i][0] * kN.x + kV.m[i][1] * kN.y + kV.m[i][2] * kN.z; };
    D3DMATRIX& kMatrix = pkStage->GetTextureTransformation();
    kMatrix._11 = Row(0);
    kMatrix._21 = Row(1);
    kMatrix._31 = Row(2);
    kMatrix._41 = Row(3) + 0.5f - fD;
    return pkStage;
}

// Does nothing if a pass is open, so the blend and reserve arguments then have no effect; callers
// that need them must close first. Failure is silent too, so test m_spCurrentPass afterwards where
// it matters.
void NiD3DDefaultShader::OpenNewPass(unsigned int uiSrcBlend, unsigned int uiDestBlend, bool bReserve,
                                     bool bDiffuseAlpha)
{
    if (m_spCurrentPass)
        return;
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    if (!spPass)
        return;
    const bool bFirst = m_uiPassCount == 0;
    if (m_kPasses.SetAtGrow(static_cast<unsigned short>(m_uiPassCount), spPass) ==
        NiTObjectArray<NiD3DPassPtr>::INVALID_INDEX)
        return;
    m_spCurrentPass = spPass;
    // The first pass keeps whatever blending is already in force for the object. Later passes
    // combine with what it drew, so they state their own factors.
    if (!bFirst)
    {
        if (uiSrcBlend == D3DBLEND_ONE && uiDestBlend == D3DBLEND_ZERO)
        {
            spPass->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, true);
        }
        else
        {
            spPass->SetRenderState(D3DRS_SRCBLEND, uiSrcBlend, false);
            spPass->SetRenderState(D3DRS_DESTBLEND, uiDestBlend, false);
            spPass->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
        }
    }
    m_uiStagesLeft = NiD3DPass::GetMaxTextureBlendStages();
    m_uiTexturesLeft = NiD3DPass::GetMaxSimultaneousTextures();
    // A unit held back for the base map's alpha must leave the pass one of its own: otherwise
    // no pass could place a map and the base colour would never be drawn.
    if (m_uiStagesLeft < 2 || m_uiTexturesLeft < 2)
        bReserve = false;
    m_bReserveBaseAlpha = bReserve;
    m_bDiffuseAlphaFirst = bDiffuseAlpha;
    if (bReserve)
    {
        // With 8 stages and 8 textures the layers see 7 of each; ClosePass gives the eighth back
        // before it adds the base alpha.
        m_uiStagesLeft = m_uiStagesLeft ? m_uiStagesLeft - 1 : 0;
        m_uiTexturesLeft = m_uiTexturesLeft ? m_uiTexturesLeft - 1 : 0;
    }
}

// Ends the open pass, or does nothing without one, so it can be called freely before OpenNewPass.
// A null map leaves out the base alpha stage.
void NiD3DDefaultShader::ClosePass(const NiTexturingProperty::Map* pkBaseMap)
{
    if (!m_spCurrentPass)
        return;
    if (m_bReserveBaseAlpha && pkBaseMap)
    {
        // The held-back stage: the colour passes through, the base map's alpha times diffuse.
        m_uiStagesLeft++;
        m_uiTexturesLeft++;
        if (NiD3DTextureStage* pkStage = AddMapStage(pkBaseMap, MapSet(pkBaseMap)))
        {
            // Colour argument 2 is D3DTA_CURRENT, so selecting it leaves the pass's colour alone,
            // while blending and alpha test get base alpha times vertex alpha, for example 0.5 *
            // 0.5 = 0.25.
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
    }
    m_spCurrentPass = nullptr;
    // Only closed passes are counted, so while a pass is open m_uiPassCount is its index.
    m_uiPassCount++;
    m_uiStagesLeft = 0;
    m_uiTexturesLeft = 0;
}

// Tells whether a layer wanting this blend can go into the open pass as a stage. The first pass
// qualifies whatever the blend, since the layer can be combined with its colour inside the pass.
// With no pass open the answer is also true, and the caller opens one.
bool NiD3DDefaultShader::CanReusePassBlend(unsigned int uiSrcBlend, unsigned int uiDestBlend) const
{
    if (m_uiPassCount == 0 || !m_spCurrentPass)
        return true;
    const NiD3DRenderStateGroup* pkGroup = m_spCurrentPass->GetRenderStateGroup();
    unsigned int uiSrc = 0;
    unsigned int uiDest = 0;
    bool bSave = false;
    if (pkGroup)
    {
        // A factor that was never set counts as 0, which is no D3DBLEND value, so it cannot match
        // a request.
        if (!pkGroup->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSave))
            uiSrc = 0;
        if (!pkGroup->GetRenderState(D3DRS_DESTBLEND, uiDest, bSave))
            uiDest = 0;
    }
    return uiSrc == uiSrcBlend && uiDest == uiDestBlend;
}

// Works out what the alpha is needed for. bAlphaFactor says a blend factor reads alpha, bReserve
// asks for a unit held back for the base map's alpha, and bDiffuseAlpha brings in the vertex
// alpha. With a base map in modulate mode, source-alpha blending sets all three and an alpha test
// alone sets the last two.
void NiD3DDefaultShader::AlphaChoice(const NiAlphaProperty* pkAlpha, const NiTexturingProperty::Map* pkBaseMap,
                                     unsigned int uiApplyMode, bool& bAlphaFactor, bool& bReserve, bool& bDiffuseAlpha)
{
    bAlphaFactor = false;
    if (pkAlpha && pkAlpha->GetAlphaBlending())
    {
        for (unsigned int uiFunction : {static_cast<unsigned int>(pkAlpha->GetSrcBlendMode()),
                                        static_cast<unsigned int>(pkAlpha->GetDestBlendMode())})
            if (uiFunction == NiAlphaProperty::ALPHA_SRCALPHA || uiFunction == NiAlphaProperty::ALPHA_INVSRCALPHA ||
                uiFunction == NiAlphaProperty::ALPHA_DESTALPHA || uiFunction == NiAlphaProperty::ALPHA_INVDESTALPHA ||
                uiFunction == NiAlphaProperty::ALPHA_SRCALPHASAT)
                bAlphaFactor = true;
    }
    if (bAlphaFactor || (pkAlpha && pkAlpha->GetAlphaTesting()))
    {
        bReserve = pkBaseMap != nullptr && uiApplyMode != NiTexturingProperty::APPLY_DECAL;
        bDiffuseAlpha = uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    }
    else
    {
        bReserve = false;
        bDiffuseAlpha = false;
    }
}

namespace
{
bool DefaultShaderBufferDataValid(const NiGeometryBufferData* pkBuffData)
{
    if (!pkBuffData || pkBuffData->GetStreamCount() == 0)
        return false;
    for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
    {
        const NiVBChip* pkChip = pkBuffData->GetVBChip(i);
        if (!pkChip || !pkChip->GetVB())
            return false;
    }
    return true;
}
} // namespace

// Fills m_kPasses and returns 0, or all bits set when the input is unusable. The order of the
// steps is the order of compositing: lights and base multiply, decals cover, shadows darken,
// environment and glow add, and fog maps blend over the result.
unsigned int NiD3DDefaultShader::ConstructPasses(NiGeometry* pkGeometry, NiGeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects)
{
    typedef NiTexturingProperty TP;
    // 1. Input.
    if (!pkBuffData || (!pkGeometry && (!DefaultShaderBufferDataValid(pkBuffData) || !pkState)))
        return static_cast<unsigned int>(-1);

    // 2. Texture effects.
    SortTextureEffects(pkEffects);

    // 3. Texture-coordinate sets.
    const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // Geometry data not marked static is asked directly; otherwise the buffer's count is used.
    // Three sets make 2 the highest index. Zero sets make Present reject every map, leaving the
    // vertex colour and the effects.
    unsigned int uiSets = (pkData && pkData->GetConsistency() != NiGeometryData::STATIC) ? pkData->GetTextureSets()
                                                                                         : pkBuffData->GetTextureSets();
    uiSets = std::min(uiSets, NiD3DPass::GetMaxTextureBlendStages());
    m_uiHighestTexCoordSet = uiSets ? uiSets - 1 : 0;

    // 4. Maps present.
    const TP* pkTexturing = DefaultShaderProperty<TP>(pkState, NiProperty::TEXTURING);
    auto Present = [&](const TP::Map* pkMap) { return uiSets && DefaultShaderHasTexture(pkMap) ? pkMap : nullptr; };
    // Kept apart from pkBase because it may have no texture: this object decides how alpha is
    // handled and goes to ClosePass, while pkBase decides whether a base stage is drawn.
    const TP::Map* pkBaseObject = pkTexturing && uiSets ? pkTexturing->GetBaseMap() : nullptr;
    const TP::Map* pkBase = Present(pkBaseObject);
    const TP::Map* pkDark = Present(pkTexturing ? pkTexturing->GetDarkMap() : nullptr);
    const TP::Map* pkDetail = Present(pkTexturing ? pkTexturing->GetDetailMap() : nullptr);
    const TP::Map* pkGloss = Present(pkTexturing ? pkTexturing->GetGlossMap() : nullptr);
    const TP::Map* pkGlow = Present(pkTexturing ? pkTexturing->GetGlowMap() : nullptr);
    const TP::BumpMap* pkBump =
        static_cast<const TP::BumpMap*>(Present(pkTexturing ? pkTexturing->GetBumpMap() : nullptr));
    unsigned int uiDecals = 0;
    if (pkTexturing && uiSets)
    {
        uiDecals = pkTexturing->GetDecalMapCount();
        for (unsigned int i = TP::DECAL_BASE; i < pkTexturing->GetMapCount(); i++)
            if (pkTexturing->GetMap(i) && !pkTexturing->GetMap(i)->GetTexture() && uiDecals)
                uiDecals--;
    }
    const unsigned int m = pkTexturing ? pkTexturing->GetApplyMode() : TP::APPLY_MODULATE;

    // 5. Effects.
    unsigned int C = GetEffectCount(CLIPPED_PROJ_LIGHTS);
    unsigned int L = GetEffectCount(PROJ_LIGHTS);
    const unsigned int E = GetEffectCount(ENVIRONMENT_MAPS);
    const unsigned int F = GetEffectCount(FOG_MAPS);
    // Bump mapping is kept only with a sphere-mapped environment; any other way of generating the
    // coordinates drops the bump map.
    if (E > 0 && pkBump && m_akEffects[ENVIRONMENT_MAPS].GetAt(0)->GetTextureCoordGen() != NiTextureEffect::SPHERE_MAP)
        pkBump = nullptr;

    // 6. and 7. Alpha.
    const NiAlphaProperty* pkAlpha = DefaultShaderProperty<NiAlphaProperty>(pkState, NiProperty::ALPHA);
    bool bAlphaFactor = false;
    bool bReserve = false;
    bool bDiffuseAlpha = false;
    AlphaChoice(pkAlpha, pkBaseObject, m, bAlphaFactor, bReserve, bDiffuseAlpha);
    // Extra passes that add light use the object's own source factor, so they fade with its
    // transparency; without an alpha factor they add at full strength. bAlphaFactor is true only
    // when pkAlpha is not null.
    const unsigned int A =
        bAlphaFactor ? NiDX9RenderState::GetD3DBlendFactor(pkAlpha->GetSrcBlendMode()) : D3DBLEND_ONE;
    const unsigned int uiMaxTextures = NiD3DPass::GetMaxSimultaneousTextures();

    // 8. Light and base passes.
    bool V = m != TP::APPLY_REPLACE;
    bool bDarkPending = pkDark != nullptr;
    unsigned int uiClipped = 0;
    unsigned int uiLights = 0;
    unsigned int K = L + 2 * C + (pkDark ? 1 : 0);
    unsigned int U = (pkBase ? 1 : 0) + (pkDetail ? 1 : 0);
    unsigned int uiGuard = 0;
    while ((V || U + K > 0) && uiGuard++ < 64)
    {
        // T adds a unit for the vertex colour when no other stage can take it in as an argument.
        // One light and a base: K = 1, T = 1, two units, the light stage multiplying by diffuse.
        // With two lights the sum must come first: K = 2, T = 2, four units.
        const unsigned int T = U + ((V && (uiClipped < C || K > 1 || U == 0)) ? 1 : 0);
        // A later pass multiplies the frame by the base, so it must wait until all additive light
        // is down, K == 0. Four plain lights, a base and a vertex colour need 6 units; with 4
        // units and none held back, the lights fill pass 0 and base times vertex colour makes pass
        // 1.
        const bool bFits =
            m_uiPassCount == 0 ? (C - uiClipped <= 1 && T + K <= uiMaxTextures) : (K == 0 && T <= uiMaxTextures);
        // A pass that fits places the base map itself, so no unit is held back for its alpha.
        if (K > 0)
            OpenNewPass(A, D3DBLEND_ONE, bFits ? false : bReserve, bFits ? false : bDiffuseAlpha);
        else
            OpenNewPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, bFits ? false : bReserve, bFits ? false : bDiffuseAlpha);
        if (!m_spCurrentPass)
            break;
        bool P = false;
        // One clipped light per pass, and first in it: its clipper multiplies the whole running
        // colour and would cut any light placed before it.
        if (uiClipped < C && HasRoom())
        {
            NiTextureEffect* pkLight = m_akEffects[CLIPPED_PROJ_LIGHTS].GetAt(static_cast<unsigned short>(uiClipped++));
            AddEffectStage(pkLight);
            if (HasRoom())
            {
                NiD3DTextureStage* pkClip = AddClipperStage(pkLight);
                DefaultShaderColor(pkClip, D3DTOP_MODULATE);
                DefaultShaderAlpha(pkClip, D3DTOP_SELECTARG2);
            }
            K = K >= 2 ? K - 2 : 0;
            P = true;
        }
        // A light-like map: adds to the one before, or alone multiplies the vertex colour.
        auto LightLike = [&](NiD3DTextureStage* pkStage, unsigned int uiLightLikeCount) {
            // In the case not listed the stage keeps SELECTARG1, as the start of a sum or because
            // no vertex colour is due. Only a lone light takes the vertex colour in; multiplying
            // the first of several would leave the others without it.
            if (P)
            {
                DefaultShaderColor(pkStage, D3DTOP_ADD);
            }
            else if (V && uiLightLikeCount < 2)
            {
                DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                DefaultShaderState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                DefaultShaderAlpha(pkStage, D3DTOP_SELECTARG2);
                DefaultShaderState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                V = false;
            }
            P = true;
            K = K ? K - 1 : 0;
        };
        if (bDarkPending && HasRoom())
        {
            NiD3DTextureStage* pkStage = AddMapStage(pkDark, MapSet(pkDark));
            LightLike(pkStage, C + L + 1);
            bDarkPending = false;
        }
        while (uiLights < L && HasRoom())
        {
            NiD3DTextureStage* pkStage =
                AddEffectStage(m_akEffects[PROJ_LIGHTS].GetAt(static_cast<unsigned short>(uiLights++)));
            LightLike(pkStage, C + L + (bDarkPending ? 1 : 0));
        }
        if (!bFits)
        {
            // A pass that placed nothing (every unit held back) would repeat for ever.
            const bool bPlacedNothing = !P;
            ClosePass(pkBaseObject);
            if (bPlacedNothing)
                break;
            continue;
        }
        if (pkBase)
        {
            NiD3DTextureStage* pkStage = AddMapStage(pkBase, MapSet(pkBase));
            if (P)
            {
                // If the vertex colour is already in, so is its alpha, and the base alpha
                // multiplies it when wanted. If V is still set, the base alpha is taken alone and,
                // in modulate mode, the vertex stage below multiplies its own in.
                DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                DefaultShaderAlpha(pkStage, (bDiffuseAlpha && !V) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
            }
            else if (V)
            {
                DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                DefaultShaderAlpha(pkStage, D3DTOP_MODULATE);
                DefaultShaderState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                DefaultShaderState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                V = false;
            }
            else
            {
                DefaultShaderColor(pkStage, D3DTOP_SELECTARG1);
                DefaultShaderAlpha(pkStage, D3DTOP_SELECTARG1);
            }
            P = true;
        }
        if (pkDetail)
        {
            NiD3DTextureStage* pkStage = AddMapStage(pkDetail, MapSet(pkDetail));
            if (!P)
            {
                DefaultShaderState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                DefaultShaderAlpha(pkStage, D3DTOP_MODULATE2X);
                DefaultShaderState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                V = false;
            }
            // MODULATE2X makes a detail value of 0.5 neutral, since 0.6 * 0.5 * 2 = 0.6; smaller
            // values darken and larger ones brighten.
            DefaultShaderColor(pkStage, D3DTOP_MODULATE2X);
            P = true;
        }
        if (V)
        {
            // No stage has taken in the vertex colour, so it gets the unit that T allowed for. It
            // multiplies only in modulate mode on top of earlier stages.
            NiD3DTextureStage* pkStage = AddMapStage(nullptr, 0);
            const unsigned int uiOp = (P && m == TP::APPLY_MODULATE) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
            DefaultShaderColor(pkStage, uiOp);
            DefaultShaderAlpha(pkStage, uiOp);
            V = false;
        }
        U = 0;
        break; // the pass stays open
    }

    // 9. Decals.
    if (uiDecals > 0 && pkTexturing)
    {
        unsigned int uiSlot = TP::DECAL_BASE;
        auto NextDecal = [&]() -> const TP::Map* {
            while (uiSlot < pkTexturing->GetMapCount())
            {
                const TP::Map* pkMap = pkTexturing->GetMap(uiSlot++);
                if (DefaultShaderHasTexture(pkMap))
                    return pkMap;
            }
            return nullptr;
        };
        const TP::Map* pkDecal = NextDecal();
        bool bPerDecal = true;
        bool bCloseFirst = true;
        // While the first pass is open, and neither alpha nor vertex colour matters, decals can be
        // blended over the base within that pass. A decal alpha of 0.25 gives a quarter decal and
        // three quarters of what is below.
        if (m_bBlendTextureAlpha && m_uiPassCount == 0 && m_spCurrentPass && !bAlphaFactor &&
            !(pkAlpha && pkAlpha->GetAlphaTesting()) && m == TP::APPLY_REPLACE)
        {
            while (pkDecal && HasRoom())
            {
                DefaultShaderColor(AddMapStage(pkDecal, MapSet(pkDecal)), D3DTOP_BLENDTEXTUREALPHA);
                pkDecal = NextDecal();
            }
            if (!pkDecal)
                bPerDecal = false;
            else
            {
                ClosePass(nullptr);
                bCloseFirst = false;
            }
        }
        if (bPerDecal)
        {
            if (bCloseFirst)
                ClosePass(pkBaseObject);
            while (pkDecal)
            {
                // This opens a pass only if the last one was closed; every branch below that
                // leaves a decal over has closed it.
                OpenNewPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
                NiD3DTextureStage* pkStage = AddMapStage(pkDecal, MapSet(pkDecal));
                pkDecal = NextDecal();
                if (m != TP::APPLY_REPLACE)
                {
                    DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                    DefaultShaderAlpha(pkStage, D3DTOP_MODULATE);
                    DefaultShaderState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    DefaultShaderState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    ClosePass(pkBaseObject);
                }
                else if (m_bBlendTextureAlpha)
                {
                    // The first decal's colour is weighted by its own alpha, as BLENDTEXTUREALPHA
                    // does for the decals after it. The alphas are summed for the frame blend: 0.5
                    // and 0.25 give 0.75.
                    DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                    DefaultShaderState(pkStage, D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
                    DefaultShaderAlpha(pkStage, D3DTOP_SELECTARG1);
                    while (pkDecal && HasRoom())
                    {
                        NiD3DTextureStage* pkMore = AddMapStage(pkDecal, MapSet(pkDecal));
                        DefaultShaderColor(pkMore, D3DTOP_BLENDTEXTUREALPHA);
                        DefaultShaderAlpha(pkMore, D3DTOP_ADD);
                        pkDecal = NextDecal();
                    }
                    if (pkDecal)
                        ClosePass(pkBaseObject);
                }
                else
                {
                    DefaultShaderAlpha(pkStage, D3DTOP_SELECTARG1);
                    ClosePass(pkBaseObject);
                }
                if (!m_spCurrentPass && !pkStage)
                    break; // no room in a fresh pass: nothing more can be placed
            }
        }
    }

    // 10. Projected shadows.
    const unsigned int SC = GetEffectCount(CLIPPED_PROJ_SHADOWS);
    const unsigned int S = GetEffectCount(PROJ_SHADOWS);
    if (SC + S > 0)
    {
        // Clipped shadows are placed only in passes opened below, so they force the open pass to
        // close. Plain ones may join the first pass or one that multiplies the frame.
        if (SC > 0 || !CanReusePassBlend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR))
            ClosePass(pkBaseObject);
        unsigned int uiClippedShadows = 0;
        unsigned int uiShadows = 0;
        while ((uiClippedShadows < SC || uiShadows < S) && uiGuard++ < 128)
        {
            bool P = false;
            if (m_spCurrentPass)
            {
                P = true;
            }
            else
            {
                OpenNewPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, bReserve, bDiffuseAlpha);
                if (!m_spCurrentPass)
                    break;
                if (uiClippedShadows < SC)
                {
                    NiTextureEffect* pkShadow =
                        m_akEffects[CLIPPED_PROJ_SHADOWS].GetAt(static_cast<unsigned short>(uiClippedShadows++));
                    AddEffectStage(pkShadow);
                    // The clipper is white on the side the shadow must not touch. Adding it lifts
                    // the texture to white there, and multiplying the frame by white changes
                    // nothing; a product would black out the other side.
                    if (HasRoom())
                        DefaultShaderColor(AddClipperStage(pkShadow), D3DTOP_ADD);
                    P = true;
                }
            }
            const unsigned int uiBefore = uiShadows;
            while (uiShadows < S && HasRoom())
            {
                NiD3DTextureStage* pkStage =
                    AddEffectStage(m_akEffects[PROJ_SHADOWS].GetAt(static_cast<unsigned short>(uiShadows++)));
                // Shadows multiply: two of 0.5 leave 0.25. The first stage of a fresh pass has
                // nothing to multiply and keeps its plain texture.
                if (P)
                    DefaultShaderColor(pkStage, D3DTOP_MODULATE);
                else
                    P = true;
            }
            if (uiClippedShadows < SC || uiShadows < S)
            {
                // A reused pass with no room sets P, so closing it counts as progress and the next
                // turn gets a fresh pass.
                const bool bProgress = uiShadows != uiBefore || P;
                ClosePass(pkBaseObject);
                if (!bProgress)
                    break;
            }
        }
    }

    // 11. Environment map.
    if (E > 0)
    {
        const unsigned int uiMaxStages = NiD3DPass::GetMaxTextureBlendStages();
        bool bBump = m_uiBumpOp != D3DTOP_DISABLE && pkBump;
        bool bGloss = pkGloss != nullptr;
        // Environment, gloss and bump make N = 3, and a held-back base alpha makes R = 4. When
        // units are short the gloss map goes first, then the bump map; the environment map stays.
        unsigned int N = 1 + (bGloss ? 1 : 0) + (bBump ? 1 : 0);
        unsigned int R = N + (bReserve ? 1 : 0);
        while (R > uiMaxStages)
        {
            if (R <= uiMaxTextures)
                break;
            if (bGloss)
                bGloss = false;
            else if (bBump)
                bBump = false;
            else
                break;
            R--;
            N--;
        }
        // The gloss stage multiplies the whole running colour, so it needs a pass that holds no
        // layer besides the environment map and its bump.
        if (bGloss || !CanReusePassBlend(D3DBLEND_ONE, D3DBLEND_ONE) || m_uiStagesLeft < N || m_uiTexturesLeft < N)
            ClosePass(pkBaseObject);
        bool P = true;
        if (!m_spCurrentPass)
        {
            OpenNewPass(A, D3DBLEND_ONE, bReserve, bDiffuseAlpha);
            P = false;
        }
        // More than one unit must be left, or the bump stage would take the place of the
        // environment map it is meant to distort.
        if (bBump && m_uiStagesLeft > 1 && m_uiTexturesLeft > 1)
            AddBumpStage(pkBump, MapSet(pkBump));
        NiD3DTextureStage* pkStage = AddEffectStage(m_akEffects[ENVIRONMENT_MAPS].GetAt(0));
        if (P)
            DefaultShaderColor(pkStage, D3DTOP_ADD);
        if (bGloss)
            DefaultShaderColor(AddMapStage(pkGloss, MapSet(pkGloss)), D3DTOP_MODULATE);
    }

    // 12. Glow map.
    if (pkGlow)
    {
        if (!CanReusePassBlend(D3DBLEND_ONE, D3DBLEND_ONE) || !HasRoom())
            ClosePass(pkBaseObject);
        // In a shared pass the glow is added to the running colour; in a fresh one there is
        // nothing below it and the frame blend does the adding.
        unsigned int uiOp = D3DTOP_ADD;
        if (!m_spCurrentPass)
        {
            OpenNewPass(A, D3DBLEND_ONE, bReserve, bDiffuseAlpha);
            uiOp = D3DTOP_SELECTARG1;
        }
        DefaultShaderColor(AddMapStage(pkGlow, MapSet(pkGlow)), uiOp);
    }

    // 13. Fog maps.
    if (F > 0)
    {
        unsigned int uiFog = 0;
        bool bDone = false;
        // Fog maps can blend over the first pass's colour as stages, weighted by their own alpha.
        // Those left over get passes that blend against the frame instead.
        if (m_bBlendTextureAlpha && m_uiPassCount == 0 && m_spCurrentPass)
        {
            while (uiFog < F && HasRoom())
                DefaultShaderColor(AddEffectStage(m_akEffects[FOG_MAPS].GetAt(static_cast<unsigned short>(uiFog++))),
                                   D3DTOP_BLENDTEXTUREALPHA);
            bDone = uiFog == F;
            if (!bDone)
                ClosePass(pkBaseObject);
        }
        else if (!CanReusePassBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA))
        {
            ClosePass(pkBaseObject);
        }
        while (!bDone && uiFog < F)
        {
            if (!HasRoom())
                ClosePass(pkBaseObject);
            if (!m_spCurrentPass)
                OpenNewPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, bReserve, bDiffuseAlpha);
            // The texture's alpha must reach the frame blend, so it replaces the running alpha
            // that AddEffectStage passes on. The pass is closed behind each fog map, since a
            // second one would overwrite its colour and alpha.
            DefaultShaderAlpha(AddEffectStage(m_akEffects[FOG_MAPS].GetAt(static_cast<unsigned short>(uiFog++))),
                               D3DTOP_SELECTARG1);
            ClosePass(pkBaseObject);
        }
    }

    // 14.
    ClosePass(pkBaseObject);
    SetupMultipassFog(DefaultShaderProperty<NiFogProperty>(pkState, NiProperty::FOG), pkAlpha, pkBaseObject, m);
    return 0;
}

// Fogging every pass with the real colour would add that colour several times. Instead passes are
// fogged to black, which scales them by the fog factor, and one extra pass adds the fog colour's
// share. Factor 0.75, colour 0.8, fog colour 0.4: 0.6 plus 0.1 makes 0.7, as for a single fogged
// pass.
void NiD3DDefaultShader::SetupMultipassFog(const NiFogProperty* pkFog, const NiAlphaProperty* pkAlpha,
                                           const NiTexturingProperty::Map* pkBaseMap, unsigned int uiApplyMode)
{
    if (m_uiPassCount < 2 || !pkFog || !pkFog->GetFog())
        return;
    bool bAlphaFactor = false;
    bool bReserve = false;
    bool bDiffuseAlpha = false;
    AlphaChoice(pkAlpha, pkBaseMap, uiApplyMode, bAlphaFactor, bReserve, bDiffuseAlpha);

    if (m_uiPassFogCapacity < m_uiPassCount)
    {
        // realloc leaves the old table valid on failure, so the member is overwritten only after
        // the test. Without a table the passes keep the fog state they had.
        unsigned int* puiGrown =
            static_cast<unsigned int*>(std::realloc(m_puiPassFog, m_uiPassCount * sizeof(unsigned int)));
        if (!puiGrown)
            return;
        m_puiPassFog = puiGrown;
        m_uiPassFogCapacity = m_uiPassCount;
    }
    // 1 means faded by the fog, 0 means drawn without it. Lights, then a base multiplied in, then
    // an added glow give 1, 0, 1.
    m_puiPassFog[0] = 1;
    for (unsigned int i = 1; i < m_uiPassCount; i++)
    {
        const NiD3DRenderStateGroup* pkGroup = GetPass(i) ? GetPass(i)->GetRenderStateGroup() : nullptr;
        unsigned int s = 0;
        unsigned int d = 0;
        bool bSave = false;
        if (!pkGroup || !pkGroup->GetRenderState(D3DRS_SRCBLEND, s, bSave))
            s = 0;
        if (!pkGroup || !pkGroup->GetRenderState(D3DRS_DESTBLEND, d, bSave))
            d = 0;
        if (s == D3DBLEND_SRCCOLOR || s == D3DBLEND_INVSRCCOLOR || d == D3DBLEND_INVSRCCOLOR || d == D3DBLEND_DESTCOLOR)
        {
            m_puiPassFog[i] = 1;
        }
        else if (s == D3DBLEND_ZERO || s == D3DBLEND_DESTCOLOR)
        {
            // The pass scales what is already in the frame, which has been faded once; a second
            // fade at factor 0.75 would leave 0.5625.
            m_puiPassFog[i] = 0;
        }
        else if (d == D3DBLEND_ZERO || d == D3DBLEND_SRCCOLOR)
        {
            // This pass replaces the frame or scales it by its own faded colour, so it carries the
            // fade for all that came before, and the earlier passes must not have one.
            for (unsigned int j = 0; j < i; j++)
                m_puiPassFog[j] = 0;
            m_puiPassFog[i] = 1;
        }
        else
        {
            m_puiPassFog[i] = 1;
        }
    }
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        if (m_puiPassFog[i])
        {
            pkPass->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
            pkPass->SetRenderState(D3DRS_FOGCOLOR, kDefaultShaderOpaqueBlack, false);
        }
        else
        {
            pkPass->SetRenderState(D3DRS_FOGENABLE, FALSE, false);
        }
    }

    // The fog pass adds the fog colour weighted by the fog factor.
    const unsigned int uiSrc =
        NiDX9RenderState::GetD3DBlendFactor(pkAlpha ? static_cast<unsigned int>(pkAlpha->GetSrcBlendMode()) : 0);
    OpenNewPass(uiSrc, D3DBLEND_ONE, false, false);
    const NiTexturingProperty::Map* pkMap = bReserve ? pkBaseMap : nullptr;
    NiD3DTextureStage* pkStage = AddMapStage(pkMap, MapSet(pkMap));
    if (m_spCurrentPass)
        m_spCurrentPass->SetRenderState(D3DRS_TEXTUREFACTOR, kDefaultShaderOpaqueBlack, false);
    // The colour starts as black from the texture factor, so after fogging only the fog colour's
    // share is left. Alpha still follows the base map and vertex colour, for source factors that
    // read it.
    DefaultShaderColor(pkStage, D3DTOP_SELECTARG1);
    DefaultShaderState(pkStage, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    if (bDiffuseAlpha)
    {
        DefaultShaderAlpha(pkStage, bReserve ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        DefaultShaderState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    else
    {
        DefaultShaderAlpha(pkStage, D3DTOP_SELECTARG1);
    }
    // Here the real fog colour is used, unlike the black of the passes before. With no render
    // state object it falls back to black, and the pass adds nothing.
    if (m_spCurrentPass)
    {
        m_spCurrentPass->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
        m_spCurrentPass->SetRenderState(
            D3DRS_FOGCOLOR, m_pkD3DRenderState ? m_pkD3DRenderState->GetCurrentFogColor() : kDefaultShaderOpaqueBlack,
            false);
    }
    m_bReserveBaseAlpha = false;
    // Closing counts the fog pass in m_uiPassCount, though the flag table has no entry for it.
    ClosePass(nullptr);
}
