/*
 * Looks techniques of a Direct3D effect up by name, tests them on the device and wraps those that
 * run in effect shaders. UpdatePassInfo has to find a technique's handle before GetD3DShader can
 * build anything; the shader is then kept for later requests. A set files techniques by
 * implementation number and answers for one number or searches for the first that runs.
 * ReleaseShaders clears the handles but leaves the shader objects in place, so UpdatePassInfo has
 * to run again afterwards.
 */
#include "engine/shaders/effects/NiD3DXEffectTechnique.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/effects/NiD3DXEffectFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShader.h"
#include "engine/shaders/effects/NiD3DXEffectStateManager.h"

namespace
{
// Spare slots added when a set's array grows: index 5 in an array of 4 makes it 9 long, with null
// in the unfilled slots.
constexpr unsigned int kTechniqueGrowth = 4;
// The values of D3DCREATE_SOFTWARE_VERTEXPROCESSING and D3DCREATE_MIXED_VERTEXPROCESSING. Direct3D
// 9 lets only a device created with the mixed flag switch vertex processing later.
constexpr DWORD kCreateSoftwareVertexProcessing = 0x20;
constexpr DWORD kCreateMixedVertexProcessing = 0x80;

ID3DXEffect* TechniqueEffectOf(NiD3DXEffectFile* pkFile)
{
    return pkFile && pkFile->IsReady() ? static_cast<ID3DXEffect*>(pkFile->GetEffect()) : nullptr;
}
} // namespace

NiD3DXEffectTechnique::NiD3DXEffectTechnique(NiD3DXEffectFile* pkFile) : m_pkFile(pkFile)
{
    // Set to the end so that GetNextParameter returns null, rather than reading an unset iterator,
    // when no walk has been started.
    m_kParameterPos = m_kParameters.end();
}

NiD3DXEffectTechnique::NiD3DXEffectTechnique(NiShader* pkShader) : m_spShader(pkShader)
{
    m_kParameterPos = m_kParameters.end();
}

NiD3DXEffectTechnique::~NiD3DXEffectTechnique()
{
    NiD3DUtility::Log("Killing NiD3DXEffectTechnique %d\n", m_uiImplementation);
    // The shader was given this technique's address and other references may keep it alive longer,
    // so it has to drop that address now. A shader made elsewhere fails the comparison, because
    // m_pkEffectShader is still null for it.
    if (m_spShader && m_pkEffectShader == m_spShader)
        m_pkEffectShader->ForgetTechnique();
    m_kParameters.clear();
    m_spShader = nullptr;
}

const char* NiD3DXEffectTechnique::GetShaderName() const
{
    return m_kShaderName.c_str();
}

// Has to run before a set's AddTechnique, which files the technique under the implementation
// number taken here.
void NiD3DXEffectTechnique::Initialize(const NiD3DXEffectParser::TechniqueDesc& kDesc)
{
    m_kTechniqueName = kDesc.m_kTechniqueName;
    m_kShaderName = kDesc.m_kShaderName;
    m_spRequirements = new NiShaderRequirementDesc;
    m_spRequirements->SetName(kDesc.m_kShaderName.c_str());
    m_spRequirements->SetDescription(kDesc.m_kDescription.c_str());
    m_spRequirements->AddPixelShaderVersion(kDesc.m_uiPSVersion);
    m_spRequirements->AddVertexShaderVersion(kDesc.m_uiVSVersion);
    m_spRequirements->AddUserDefinedVersion(kDesc.m_uiUserVersion);
    m_spRequirements->AddPlatformFlags(NiShaderRequirementDesc::NISHADER_DX9 | NiShaderRequirementDesc::NISHADER_XENON);
    m_spRequirements->SetBonesPerPartition(kDesc.m_uiBonesPerPartition);
    m_spRequirements->SetBinormalTangentMethod(kDesc.m_uiNBTMethod);
    m_uiImplementation = kDesc.m_uiImplementation;
    m_bUsesNiRenderState = kDesc.m_bUsesNiRenderState;
    m_bUsesNiLightState = kDesc.m_bUsesNiLightState;
    m_bSoftwareVPRequired = kDesc.m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = kDesc.m_bSoftwareVPFallback;
}

void NiD3DXEffectTechnique::AddParameter(NiD3DXEffectParameter* pkParameter)
{
    if (!pkParameter)
        return;
    m_kParameters.push_front(pkParameter);
    if (pkParameter->GetPredefined() >= 82 && pkParameter->GetPredefined() <= 86)
        m_bUsesTime = true;
}

NiD3DXEffectParameter* NiD3DXEffectTechnique::GetFirstParameter()
{
    m_kParameterPos = m_kParameters.begin();
    return GetNextParameter();
}

// The position is kept in the object, so a second walk started inside the first one moves it.
// Parameters come out with the last added first.
NiD3DXEffectParameter* NiD3DXEffectTechnique::GetNextParameter()
{
    if (m_kParameterPos == m_kParameters.end())
        return nullptr;
    return *m_kParameterPos++;
}

void NiD3DXEffectTechnique::UpdatePassInfo(ID3DXBaseEffect* pkEffect)
{
    D3DXHANDLE hTechnique = pkEffect ? pkEffect->GetTechniqueByName(m_kTechniqueName.c_str()) : nullptr;
    // An unchanged handle keeps the flags as they are. ResetHandle makes the handle null, and so
    // the next successful lookup reads the passes again.
    if (hTechnique == m_hTechnique)
        return;
    m_hTechnique = hTechnique;
    D3DXTECHNIQUE_DESC kDesc = {};
    // A technique that is missing or can't be described counts as having no passes, so the loop
    // below clears the flags and does not touch a possibly null effect.
    if (!hTechnique || FAILED(pkEffect->GetTechniqueDesc(hTechnique, &kDesc)))
        kDesc.Passes = 0;
    if (m_kPassVertexShaders.size() < kDesc.Passes)
    {
        m_kPassVertexShaders.assign(kDesc.Passes, 0);
        m_kPassPixelShaders.assign(kDesc.Passes, 0);
    }
    for (size_t i = 0; i < m_kPassVertexShaders.size(); i++)
    {
        D3DXPASS_DESC kPass = {};
        D3DXHANDLE hPass = i < kDesc.Passes ? pkEffect->GetPass(hTechnique, static_cast<UINT>(i)) : nullptr;
        const bool bRead = hPass && SUCCEEDED(pkEffect->GetPassDesc(hPass, &kPass));
        m_kPassVertexShaders[i] = bRead && kPass.pVertexShaderFunction;
        m_kPassPixelShaders[i] = bRead && kPass.pPixelShaderFunction;
    }
}

bool NiD3DXEffectTechnique::PassHasVertexShader(unsigned int uiPass) const
{
    return uiPass < m_kPassVertexShaders.size() && m_kPassVertexShaders[uiPass];
}

// True when no pass is recorded, for instance before the first UpdatePassInfo; the matching Any
// method answers false then.
bool NiD3DXEffectTechnique::AllPassesHaveVertexShaders() const
{
    for (uint8_t b : m_kPassVertexShaders)
        if (!b)
            return false;
    return true;
}

bool NiD3DXEffectTechnique::AnyPassHasVertexShader() const
{
    for (uint8_t b : m_kPassVertexShaders)
        if (b)
            return true;
    return false;
}

bool NiD3DXEffectTechnique::AllPassesHavePixelShaders() const
{
    for (uint8_t b : m_kPassPixelShaders)
        if (!b)
            return false;
    return true;
}

bool NiD3DXEffectTechnique::AnyPassHasPixelShader() const
{
    for (uint8_t b : m_kPassPixelShaders)
        if (b)
            return true;
    return false;
}

// Takes the first parameter in list order that is numbered 33 to 36, has room for the bones of one
// partition and is used by the technique. The number gives both answers: 33 is 3 rows of
// BONE_MATRICES, 34 is 4 rows of it, 35 is 3 rows of SKIN_BONE_MATRICES and 36 is 4 rows of it.
// With no match the results stay at 4 rows and SKIN_BONE_MATRICES.
void NiD3DXEffectTechnique::ChooseBoneMatrices(ID3DXEffect* pkEffect, unsigned int& uiRows, BoneMatrixKind& eKind) const
{
    uiRows = 4;
    eKind = SKIN_BONE_MATRICES;
    const unsigned int uiBones = m_spRequirements ? m_spRequirements->GetBonesPerPartition() : 0;
    for (NiD3DXEffectParameter* pkParameter : m_kParameters)
    {
        const uint32_t uiId = pkParameter->GetPredefined();
        if (uiId < 33 || uiId > 36 || pkParameter->GetBoneMatrixCount() < uiBones)
            continue;
        if (!pkEffect->IsParameterUsed(pkParameter->GetHandle(), m_hTechnique))
            continue;
        uiRows = (uiId == 33 || uiId == 35) ? 3 : 4;
        eKind = (uiId == 33 || uiId == 34) ? BONE_MATRICES : SKIN_BONE_MATRICES;
        return;
    }
}

// Switches the renderer's own vertex processing mode for the test and puts it back at the end. The
// early failures return before a switch has been made, so they have nothing to restore.
bool NiD3DXEffectTechnique::Validate(ID3DXEffect* pkEffect, bool& bSoftware) const
{
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    NiDX9RenderState* pkState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
    const DWORD uiBehavior = pkRenderer ? pkRenderer->GetBehaviorFlags() : 0;
    const bool bCanSoftware = (uiBehavior & (kCreateSoftwareVertexProcessing | kCreateMixedVertexProcessing)) != 0;
    const bool bCanSwitch = (uiBehavior & kCreateMixedVertexProcessing) != 0;
    const bool bWas = pkState ? pkState->GetSoftwareVertexProcessing() : (uiBehavior & kCreateSoftwareVertexProcessing);
    bSoftware = bWas;
    if (m_bSoftwareVPRequired)
    {
        if (!bCanSoftware)
            return false;
        if (!bWas)
        {
            if (!bCanSwitch || !pkState)
                return false;
            pkState->SetSoftwareVertexProcessing(true);
            bSoftware = true;
        }
    }
    else if (m_bSoftwareVPFallback && bWas)
    {
        // A technique that merely falls back to software is tried in hardware first, even if the
        // renderer is in software mode now.
        if (!bCanSwitch || !pkState)
            return false;
        pkState->SetSoftwareVertexProcessing(false);
        bSoftware = false;
    }
    bool bValid = SUCCEEDED(pkEffect->ValidateTechnique(m_hTechnique));
    // Second try, in software. On a mixed device in hardware mode, a fallback technique that fails
    // the first test and passes this one gives true with bSoftware true, and the mode then returns
    // to hardware.
    if (!bValid && m_bSoftwareVPFallback && bCanSwitch && pkState)
    {
        pkState->SetSoftwareVertexProcessing(true);
        bSoftware = true;
        bValid = SUCCEEDED(pkEffect->ValidateTechnique(m_hTechnique));
    }
    if (pkState && pkState->GetSoftwareVertexProcessing() != bWas)
        pkState->SetSoftwareVertexProcessing(bWas);
    return bValid;
}

// A refusal is not remembered, so the next request validates again, while a shader once built is
// returned without a check of handle or file.
NiShader* NiD3DXEffectTechnique::GetD3DShader(NiRenderer* pkRenderer)
{
    if (m_spShader)
        return m_spShader;
    ID3DXEffect* pkEffect = TechniqueEffectOf(m_pkFile);
    if (!m_hTechnique || !pkEffect)
        return nullptr;
    unsigned int uiRows = 4;
    BoneMatrixKind eKind = SKIN_BONE_MATRICES;
    const unsigned int uiBones = m_spRequirements ? m_spRequirements->GetBonesPerPartition() : 0;
    if (uiBones != 0)
        ChooseBoneMatrices(pkEffect, uiRows, eKind);
    bool bSoftware = false;
    if (!Validate(pkEffect, bSoftware))
        return nullptr;
    NiDX9Renderer* pkDX9 = NiDynamicCast(NiDX9Renderer, pkRenderer);
    if (NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::GetInstance(pkDX9))
        pkEffect->SetStateManager(pkManager);
    NiD3DXEffectShader* pkShader = new NiD3DXEffectShader(this);
    // The smart pointer keeps the shader alive and the plain one keeps its exact type. The
    // destructor and ResetHandle compare the two to know that this technique built the shader.
    m_spShader = pkShader;
    m_pkEffectShader = pkShader;
    pkShader->SetName(m_kShaderName.c_str());
    pkShader->SetImplementation(m_uiImplementation);
    pkShader->SetImplementationIndex(m_uiImplementation);
    pkShader->SetUsesRenderState(m_bUsesNiRenderState);
    pkShader->SetUsesNiLightState(m_bUsesNiLightState);
    pkShader->SetSoftwareVertexProcessing(bSoftware);
    if (uiBones != 0)
        pkShader->SetBoneMatrices(uiRows, eKind);
    return pkShader;
}

// Tells whether there was a shader to drop. The next GetD3DShader builds a new one, which needs a
// file; a technique made around a foreign shader has none and gives null from then on.
bool NiD3DXEffectTechnique::ReleaseShader()
{
    const bool bHeld = m_spShader != nullptr;
    m_spShader = nullptr;
    return bHeld;
}

void NiD3DXEffectTechnique::ResetHandle()
{
    m_hTechnique = nullptr;
    // The shader object itself stays, and just its renderer data is destroyed. A shader made
    // elsewhere is left alone.
    if (m_spShader && m_pkEffectShader == m_spShader)
        m_pkEffectShader->DestroyRendererData();
}

// ---- technique sets

NiD3DXEffectTechniqueSet::~NiD3DXEffectTechniqueSet()
{
    NiD3DUtility::Log("Killing NiD3DXEffectTechniqueSet %s\n", m_kName.c_str());
    m_kTechniques.clear();
}

void NiD3DXEffectTechniqueSet::AddTechnique(NiD3DXEffectTechnique* pkTechnique)
{
    if (!pkTechnique)
        return;
    const unsigned int uiIndex = pkTechnique->GetImplementation();
    // Implementation numbers come from effect annotations: an absurd one is refused rather
    // than growing the array without bound.
    if (uiIndex > 255)
    {
        NiD3DUtility::Log("Technique %s: implementation %u refused\n", pkTechnique->GetTechniqueName().c_str(),
                          uiIndex);
        // Holding the refused technique for a moment frees it when nobody else owns it.
        NiD3DXEffectTechniquePtr spDrop = pkTechnique;
        return;
    }
    if (uiIndex >= m_kTechniques.size())
        m_kTechniques.resize(size_t(uiIndex) + kTechniqueGrowth);
    m_kTechniques[uiIndex] = pkTechnique;
}

NiD3DXEffectTechnique* NiD3DXEffectTechniqueSet::GetTechnique(unsigned int uiImplementation) const
{
    return uiImplementation < m_kTechniques.size() ? m_kTechniques[uiImplementation] : nullptr;
}

NiShader* NiD3DXEffectTechniqueSet::GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation)
{
    // A technique found at the number gives the final answer: if it does not run here the result
    // is null, not the best one.
    if (NiD3DXEffectTechnique* pkTechnique = GetTechnique(uiImplementation))
        return pkTechnique->GetD3DShader(pkRenderer);
    return GetBestD3DShader(pkRenderer);
}

NiShader* NiD3DXEffectTechniqueSet::GetBestD3DShader(NiRenderer* pkRenderer)
{
    if (m_pkBest)
        return m_pkBest->GetD3DShader(pkRenderer);
    for (const NiD3DXEffectTechniquePtr& spTechnique : m_kTechniques)
    {
        if (!spTechnique)
            continue;
        if (NiShader* pkShader = spTechnique->GetD3DShader(pkRenderer))
        {
            m_pkBest = spTechnique;
            // Replaces the number that GetD3DShader gave the shader, which now answers for the
            // default implementation.
            pkShader->SetImplementation(0xFFFFFFFFu);
            return pkShader;
        }
    }
    return nullptr;
}

void NiD3DXEffectTechniqueSet::ReleaseShaders()
{
    for (const NiD3DXEffectTechniquePtr& spTechnique : m_kTechniques)
        if (spTechnique)
            spTechnique->ResetHandle();
}

NiShaderDesc* NiD3DXEffectTechniqueSet::GetShaderDesc(const NiD3DXEffectAttributeList& kAttributes)
{
    // A later call gets the same description, and its attribute list is ignored.
    if (m_spShaderDesc)
        return m_spShaderDesc;
    m_spShaderDesc = new NiShaderDesc;
    m_spShaderDesc->SetName(m_kName.c_str());
    if (!m_kTechniques.empty() && m_kTechniques[0] && m_kTechniques[0]->GetRequirements())
        m_spShaderDesc->SetDescription(m_kTechniques[0]->GetRequirements()->GetDescription());
    unsigned int uiCount = 0;
    // Only filled slots count, as the array also has spare and skipped ones.
    for (const NiD3DXEffectTechniquePtr& spTechnique : m_kTechniques)
        uiCount += spTechnique != nullptr;
    m_spShaderDesc->SetNumberOfImplementations(uiCount);
    for (const NiShaderAttributeDescPtr& spAttribute : kAttributes)
        m_spShaderDesc->AddAttributeDesc(*spAttribute);
    for (unsigned int i = 0; i < m_kTechniques.size(); i++)
    {
        NiShaderRequirementDesc* pkReq = m_kTechniques[i] ? m_kTechniques[i]->GetRequirements() : nullptr;
        if (!pkReq)
            continue;
        m_spShaderDesc->AddPixelShaderVersion(pkReq->GetMinPixelShaderVersion());
        m_spShaderDesc->AddPixelShaderVersion(pkReq->GetMaxPixelShaderVersion());
        m_spShaderDesc->AddVertexShaderVersion(pkReq->GetMinVertexShaderVersion());
        m_spShaderDesc->AddVertexShaderVersion(pkReq->GetMaxVertexShaderVersion());
        m_spShaderDesc->AddUserDefinedVersion(pkReq->GetMinUserDefinedVersion());
        m_spShaderDesc->AddUserDefinedVersion(pkReq->GetMaxUserDefinedVersion());
        m_spShaderDesc->AddPlatformFlags(pkReq->GetPlatformFlags());
        m_spShaderDesc->SetBonesPerPartition(pkReq->GetBonesPerPartition());
        m_spShaderDesc->SetBinormalTangentMethod(pkReq->GetBinormalTangentMethod());
        m_spShaderDesc->SetSoftwareVPFallback(pkReq->GetSoftwareVPFallback());
        m_spShaderDesc->SetSoftwareVPRequired(pkReq->GetSoftwareVPRequired());
        m_spShaderDesc->SetImplementationDescription(i, pkReq);
    }
    return m_spShaderDesc;
}
