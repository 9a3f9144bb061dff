/*
 * Draws geometry through a D3DX effect technique, one pass at a time. PreProcessPipeline fetches
 * the effect if it is missing and selects the technique, and FirstPass opens it with Begin. For
 * each pass, SetupTransformations sets the parameters, SetupShaderPrograms opens the pass and
 * PostRender closes it, until NextPass runs out of passes and calls End. These steps share
 * m_uiCurrentPass and m_pkEffect, and D3DX ties them to an order: technique before Begin,
 * BeginPass before EndPass. The effect comes from the technique's file; the shader keeps its own
 * counted reference, dropped on teardown and fetched again on demand.
 */
#include "engine/shaders/effects/NiD3DXEffectShader.h"

#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/shaders/effects/NiD3DXEffectFactory.h"
#include "engine/shaders/effects/NiD3DXEffectStateManager.h"
#include "engine/shaders/effects/NiTimeSyncController.h"

#include <vector>

NiImplementRTTI(NiD3DXEffectShader, NiD3DShader);

namespace
{
// With these flags Begin saves no device state and End restores none, so whatever a pass sets
// stays in force for the draws that follow.
constexpr DWORD kEffectBeginFlags = D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;
} // namespace

// The technique is kept as a plain pointer. No effect is fetched here; that waits for Initialize
// or for the first PreProcessPipeline.
NiD3DXEffectShader::NiD3DXEffectShader(NiD3DXEffectTechnique* pkTechnique) : m_pkTechnique(pkTechnique)
{}

NiD3DXEffectShader::~NiD3DXEffectShader()
{
    ReleaseEffect();
}

// The handle is cleared together with the effect because it has meaning only inside that effect. A
// second call finds null and does nothing, so the destructor can run after DestroyRendererData
// without releasing twice.
void NiD3DXEffectShader::ReleaseEffect()
{
    if (m_pkEffect)
        m_pkEffect->Release();
    m_pkEffect = nullptr;
    m_hTechnique = nullptr;
}

// Succeeds only when both an effect and a technique handle were found. After a failure the flag
// stays false, so a later call tries everything again.
bool NiD3DXEffectShader::Initialize()
{
    if (m_bInitialized)
        return true;
    if (!NiD3DShaderInterface::Initialize())
        return false;
    // Cleared again after the base call, so that the early returns below leave the shader marked
    // as not initialized.
    m_bInitialized = false;
    // The name is the key by which RecreateRendererData finds the technique set, so a shader
    // without one cannot get a handle.
    if (!GetName().GetString() || !GetName().GetString()[0])
        return false;
    RecreateRendererData();
    if (!m_pkEffect || !m_hTechnique)
        return false;
    m_bInitialized = true;
    return true;
}

bool NiD3DXEffectShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    // The geometry's time value is kept current by one controller, however many shaders set
    // it up; it and its ancestors are updated selectively.
    if (m_pkTechnique && m_pkTechnique->UsesTime() && !NiTimeSyncController::HasController(pkGeometry))
    {
        NiTimeSyncController* pkController = new NiTimeSyncController;
        pkController->SetTarget(pkGeometry);
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
            pkObject->SetSelectiveUpdate(true);
    }
    // Built before the base setup so that a declaration dropped by DestroyRendererData is back in
    // place when the base class runs. If one exists already, the call returns at once.
    BuildShaderDeclaration();
    return NiD3DShader::SetupGeometry(pkGeometry);
}

unsigned int NiD3DXEffectShader::PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                    const NiBound& kWorldBound)
{
    const unsigned int uiResult =
        NiD3DShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    // Renderer data may have been destroyed since the last draw, so it is fetched again here,
    // before the technique is selected.
    if (!m_pkEffect || !m_hTechnique)
        RecreateRendererData();
    if (!m_pkEffect)
    {
        NiD3DUtility::Log("NiD3DXEffectShader::PreProcessPipeline - %s - Effect failed to load\n",
                          GetName().GetString() ? GetName().GetString() : "");
        return uiResult;
    }
    // Effects are shared through their file, so another shader may have selected its own technique
    // since this one last drew. Begin works on whichever technique is current.
    m_pkEffect->SetTechnique(m_hTechnique);
    return uiResult;
}

// Prepares bones and the world transform, then hands each parameter of the technique the object's
// data. With a vertex shader the renderer only computes the matrices; without one the base class
// sets up the transforms. The return value comes from the base class or is 0, and parameter
// failures do not change it.
unsigned int NiD3DXEffectShader::SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                      const NiSkinPartition::Partition* pkPartition,
                                                      NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                      const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                      const NiBound& kWorldBound)
{
    if (m_pkD3DRenderState)
        m_pkD3DRenderState->SetSoftwareVertexProcessing(m_bSoftwareVP);
    const bool bVertexShader = m_pkTechnique && m_pkTechnique->PassHasVertexShader(m_uiCurrentPass);
    unsigned int uiResult = 0;
    if (bVertexShader && m_pkD3DRenderer && m_pkD3DRenderState)
    {
        if (pkPartition)
        {
            // Three-row palettes only fit transposed (R | t); four-row ones are sent as the
            // effect's matrices are, transposed too.
            if (m_uiCurrentPass == 0)
                m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, true, m_uiBoneMatrixRows == 3 ? 3 : 4,
                                                       m_eBoneMatrixKind == NiD3DXEffectTechnique::SKIN_BONE_MATRICES);
            m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBonesPerVertex);
        }
        else
            m_pkD3DRenderState->SetBoneCount(0);
        m_pkD3DRenderer->SetModelTransform(kWorld, false);
    }
    else
        uiResult = NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects,
                                                     kWorld, kWorldBound);
    // After ForgetTechnique or a failed load there are no parameters to set.
    if (!m_pkEffect || !m_pkTechnique)
        return uiResult;
    const char* pcShader = GetName().GetString() ? GetName().GetString() : "";
    const char* pcGeometry = pkGeometry && pkGeometry->GetName().GetString() ? pkGeometry->GetName().GetString() : "";
    // Runs in every pass, before BeginPass, so the values are in the effect when the pass is
    // applied. The pass index goes along with each call.
    for (NiD3DXEffectParameter* pkParameter : m_pkTechnique->GetParameters())
    {
        const unsigned int uiSet =
            pkParameter->SetParameter(m_pkEffect, pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects,
                                      kWorld, kWorldBound, m_uiCurrentPass, bVertexShader);
        if (uiSet == NiD3DXEffectParameter::RESULT_NO_OBJECT)
            continue; // the object's default values are used (reported only on request)
        // One failed parameter is logged and the rest are still set, so the object is drawn with
        // whatever value the effect already holds for it.
        if (uiSet != NiD3DXEffectParameter::RESULT_OK)
            NiD3DUtility::Log("NiD3DXEffectShader::SetupTransformations - %s - Parameter %s failed to be set on "
                              "geometry with name \"%s\"\n",
                              pcShader, pkParameter->GetName().c_str(), pcGeometry);
    }
    return uiResult;
}

// Opens the current pass, clears leftover textures and, in the first pass, selects the geometry's
// vertex format. PostRender must close the pass before the next one is opened.
unsigned int NiD3DXEffectShader::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance*,
                                                     const NiSkinPartition::Partition*,
                                                     NiGeometryBufferData* pkBuffData, const NiPropertyState*,
                                                     const NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    if (!m_pkEffect)
        return 0;
    const char* pcShader = GetName().GetString() ? GetName().GetString() : "";
    NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::PeekInstance();
    // Must come before BeginPass, which sets the pass's textures through the manager and so raises
    // the mark that the clearing loop reads.
    if (pkManager)
        pkManager->ResetHighestTextureStage();
    if (FAILED(m_pkEffect->BeginPass(m_uiCurrentPass)))
        NiD3DUtility::Log("NiD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::BeginPass failed\n", pcShader);
    if (FAILED(m_pkEffect->CommitChanges()))
        NiD3DUtility::Log("NiD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::CommitChanges failed\n",
                          pcShader);
    if (m_pkD3DRenderState && pkManager)
    {
        // Stages above those the pass set keep no texture of an earlier draw.
        for (unsigned int uiStage = static_cast<unsigned int>(pkManager->GetHighestTextureStage() + 1);
             uiStage < NiD3DPass::GetMaxSamplers(); uiStage++)
            if (m_pkD3DRenderState->GetTexture(uiStage))
                m_pkD3DRenderState->SetTexture(uiStage, nullptr);
    }
    // The vertex format is chosen once, in pass 0, and stays for the later passes. Because this
    // follows BeginPass, the geometry's format replaces one the first pass may have set.
    if (m_uiCurrentPass != 0 || !m_pkD3DRenderState)
        return 0;
    // Buffer data passed by the caller comes first; the geometry's own renderer data is used only
    // when none was given.
    NiGeometryBufferData* pkData = pkBuffData;
    if (!pkData && pkGeometry && pkGeometry->GetModelData())
        pkData = static_cast<NiGeometryBufferData*>(pkGeometry->GetModelData()->GetRendererData());
    if (!pkData)
        return 0;
    // A nonzero FVF code takes precedence over a vertex declaration. With neither, the current
    // format is left alone.
    if (pkData->GetVertexFormat())
        m_pkD3DRenderState->SetFVF(pkData->GetVertexFormat());
    else if (pkData->GetVertexDeclaration())
        m_pkD3DRenderState->SetDeclaration(pkData->GetVertexDeclaration());
    return 0;
}

unsigned int NiD3DXEffectShader::PostRender(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                            NiGeometryBufferData*, const NiPropertyState*, const NiDynamicEffectState*,
                                            const NiTransform&, const NiBound&)
{
    if (m_pkEffect && FAILED(m_pkEffect->EndPass()))
        NiD3DUtility::Log("NiD3DXEffectShader::PostRender - %s - ID3DXEffect::EndPass failed\n",
                          GetName().GetString() ? GetName().GetString() : "");
    return 0;
}

// Returns the number of passes to draw, or 0 when there is no effect, Begin fails or the technique
// is empty. Both counters are reset first, so a failure leaves no pass count from an earlier
// object.
unsigned int NiD3DXEffectShader::FirstPass()
{
    m_uiCurrentPass = 0;
    m_uiPassCount = 0;
    if (!m_pkEffect)
        return 0;
    UINT uiPasses = 0;
    if (FAILED(m_pkEffect->Begin(&uiPasses, kEffectBeginFlags)))
    {
        NiD3DUtility::Log("NiD3DXEffectShader::FirstPass - %s - ID3DXEffect::Begin failed\n",
                          GetName().GetString() ? GetName().GetString() : "");
        return 0;
    }
    m_uiPassCount = uiPasses;
    // Begin succeeded but there is nothing to draw, so it is paired with End here. Should NextPass
    // still be called, its index 1 does not equal the count 0, and End is not repeated.
    if (uiPasses == 0)
        m_pkEffect->End();
    return uiPasses;
}

// Returns how many passes are left. With two passes FirstPass gives 2, the next call gives 1, and
// the one after gives 0 and ends the effect.
unsigned int NiD3DXEffectShader::NextPass()
{
    m_uiCurrentPass++;
    if (m_uiCurrentPass >= m_uiPassCount)
    {
        // The test for equality lets End run only on the call that steps past the last pass;
        // further calls push the index beyond the count and skip it.
        if (m_pkEffect && m_uiCurrentPass == m_uiPassCount)
            m_pkEffect->End();
        return 0;
    }
    return m_uiPassCount - m_uiCurrentPass;
}

// The loss is passed to the factory with the renderer's reset counter; this method does not touch
// the shader's own effect pointer. HandleDeviceReset does the same for the reset.
void NiD3DXEffectShader::HandleDeviceLost()
{
    if (m_pkD3DRenderer)
        NiD3DXEffectFactory::HandleLostDevice(m_pkD3DRenderer->GetResetCounter());
}

void NiD3DXEffectShader::HandleDeviceReset()
{
    if (m_pkD3DRenderer)
        NiD3DXEffectFactory::HandleResetDevice(m_pkD3DRenderer->GetResetCounter());
}

void NiD3DXEffectShader::DestroyRendererData()
{
    // Read before anything is released, because the file is still needed at the end.
    NiD3DXEffectFile* pkFile = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    ReleaseEffect();
    // An existing declaration would make BuildShaderDeclaration return early, so it is removed
    // here to have a new one built with the next effect.
    SetShaderDecl(nullptr);
    m_bInitialized = false;
    // The file's release resets every technique, this one's included; the effect is gone first
    // so that the reset finds nothing left here.
    if (pkFile && pkFile->GetEffect())
        pkFile->ReleaseEffect();
}

// Takes the effect from the technique's file, loading the file again if needed, then looks up the
// handle and builds the declaration. When the file cannot be made ready it returns before
// ReleaseEffect, so an effect held earlier is kept.
void NiD3DXEffectShader::RecreateRendererData()
{
    NiD3DXEffectFile* pkFile = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    if (!pkFile)
        return;
    if (!pkFile->GetEffect() || !pkFile->IsReady())
        pkFile->Recreate(m_pkD3DRenderer ? static_cast<NiRenderer*>(m_pkD3DRenderer) : NiRenderer::GetRenderer());
    if (!pkFile->GetEffect() || !pkFile->IsReady())
        return;
    ReleaseEffect();
    m_pkEffect = static_cast<ID3DXEffect*>(pkFile->GetEffect());
    // This reference is the shader's own and is given back by ReleaseEffect.
    m_pkEffect->AddRef();
    // Looked up anew for each fetched effect, since a handle from an earlier effect does not carry
    // over. An unknown name or index leaves it null, which Initialize reports as failure.
    NiD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet(GetName().GetString());
    NiD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(m_uiImplementationIndex) : nullptr;
    m_hTechnique = pkTechnique ? pkTechnique->GetHandle() : nullptr;
    BuildShaderDeclaration();
}

// Collects the vertex inputs of all passes into one list without duplicates, then maps each to an
// engine parameter. If pass 0 reads position 0 and normal 0, and pass 1 reads position 0 and
// texture coordinate 0, the list has three inputs. One declaration can then serve every pass.
void NiD3DXEffectShader::BuildShaderDeclaration()
{
    if (GetShaderDecl() || !m_pkEffect || !m_hTechnique || !m_pkD3DRenderer)
        return;
    D3DXTECHNIQUE_DESC kTechnique = {};
    if (FAILED(m_pkEffect->GetTechniqueDesc(m_hTechnique, &kTechnique)))
        return;
    std::vector<D3DXSEMANTIC> kPairs;
    for (UINT uiPass = 0; uiPass < kTechnique.Passes; uiPass++)
    {
        D3DXPASS_DESC kPass = {};
        D3DXHANDLE hPass = m_pkEffect->GetPass(m_hTechnique, uiPass);
        // Passes without a vertex shader have no inputs to add and are skipped; one unreadable
        // pass does not stop the others.
        if (!hPass || FAILED(m_pkEffect->GetPassDesc(hPass, &kPass)) || !kPass.pVertexShaderFunction)
            continue;
        UINT uiCount = 0;
        // Called with no buffer, the function only reports the count; the second call fills an
        // array of that size.
        if (FAILED(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, nullptr, &uiCount)) || uiCount == 0)
            continue;
        std::vector<D3DXSEMANTIC> kInputs(uiCount);
        if (FAILED(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, kInputs.data(), &uiCount)))
            continue;
        for (UINT i = 0; i < uiCount; i++)
        {
            bool bSeen = false;
            // Usage and usage index together identify an input, so texture coordinates 0 and 1 are
            // both kept.
            for (const D3DXSEMANTIC& kPair : kPairs)
                bSeen = bSeen || (kPair.Usage == kInputs[i].Usage && kPair.UsageIndex == kInputs[i].UsageIndex);
            if (!bSeen)
                kPairs.push_back(kInputs[i]);
        }
    }
    if (kPairs.empty())
        return;
    NiDX9ShaderDeclaration* pkDecl =
        NiDX9ShaderDeclaration::Create(m_pkD3DRenderer, static_cast<unsigned int>(kPairs.size()), 1);
    if (!pkDecl)
        return;
    unsigned int uiEntry = 0;
    for (const D3DXSEMANTIC& kPair : kPairs)
    {
        int iParameter = 0;
        unsigned int uiType = 0, uiUsage = 0;
        void* pvExtra = nullptr;
        // An input the engine has no parameter for is left out. uiEntry advances only for those
        // written, so the entries stay without gaps: if the second of three is skipped, entries 0
        // and 1 are filled.
        if (!NiDX9ShaderDeclaration::GetParameterForUsage(kPair.Usage, kPair.UsageIndex, iParameter, uiType, uiUsage,
                                                          pvExtra))
            continue;
        pkDecl->SetEntry(0, uiEntry++, iParameter, uiType, NiShaderDeclaration::GetSemanticName(uiUsage),
                         kPair.UsageIndex, 0);
    }
    // Copied at build time; a later change of m_bSoftwareVP does not reach a declaration that
    // already exists.
    pkDecl->SetSoftwareVertexProcessing(m_bSoftwareVP);
    SetShaderDecl(pkDecl);
}

// This query and the three after it answer from the technique alone, so they work before the
// effect is loaded and give false once the technique is forgotten.
bool NiD3DXEffectShader::AllPassesHaveVertexShader() const
{
    return m_pkTechnique && m_pkTechnique->AllPassesHaveVertexShaders();
}

bool NiD3DXEffectShader::AnyPassHasVertexShader() const
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasVertexShader();
}

bool NiD3DXEffectShader::AllPassesHavePixelShader() const
{
    return m_pkTechnique && m_pkTechnique->AllPassesHavePixelShaders();
}

bool NiD3DXEffectShader::AnyPassHasPixelShader() const
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasPixelShader();
}
