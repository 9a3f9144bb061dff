/*
 * Runs a draw through the shader's passes. FirstPass makes pass 0 current, the Setup calls act on
 * the current pass, and NextPass moves on until it returns 0. What holds for the whole object,
 * such as bone matrices and the model transform, is set on pass 0, while programs and constant
 * maps are set again for each pass. Geometry goes to the renderer together with the shader's
 * vertex description.
 */
#include "engine/shaders/d3d10/NiD3D10Shader.h"

#include "engine/main/NiLinesData.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiSCMExtraData.h"
#include "engine/shaders/d3d10/NiD3D10GeometryData.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

namespace
{
NiFixedString& ShaderSCMDataName()
{
    // Built on first use, so the name can be asked for before _SDMInit has filled it.
    static NiFixedString s_kName;
    return s_kName;
}

// The update context of a draw for the constant maps.
NiD3D10ShaderConstantMap::UpdateContext
ShaderContext(NiD3D10Renderer* pkRenderer, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
              const NiSkinPartition::Partition* pkPartition, const NiPropertyState* pkState,
              const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, unsigned int uiPass)
{
    NiD3D10ShaderConstantMap::UpdateContext kContext;
    kContext.m_pkRenderer = pkRenderer;
    kContext.m_pkGeometry = pkGeometry;
    kContext.m_pkSkin = pkSkin;
    kContext.m_pkPartition = pkPartition;
    kContext.m_pkState = pkState;
    kContext.m_pkEffects = pkEffects;
    // Just the address is kept, so the context must not outlive the caller's transform.
    kContext.m_pkWorld = &kWorld;
    kContext.m_kWorldReference = kWorld.m_Translate;
    kContext.m_uiPass = uiPass;
    return kContext;
}
} // namespace

void NiD3D10Shader::_SDMInit()
{
    ShaderSCMDataName() = "__DUV_SCMData";
}

void NiD3D10Shader::_SDMShutdown()
{
    // The static lives until the process ends, so its string has to be let go here, at library
    // shut-down.
    ShaderSCMDataName() = NiFixedString();
}

const NiFixedString& NiD3D10Shader::GetSCMDataName()
{
    return ShaderSCMDataName();
}

bool NiD3D10Shader::Initialize()
{
    m_bInitialized = true;
    return true;
}

// Returns the largest unsigned value for a shader that is not initialized and 0 otherwise, even
// when there is no renderer to set states on.
unsigned int NiD3D10Shader::PreProcessPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                               const NiPropertyState* pkState, const NiDynamicEffectState*,
                                               const NiTransform&, const NiBound&)
{
    if (!IsInitialized())
        return static_cast<unsigned int>(-1);
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    NiD3D10RenderStateManager* pkManager = pkRenderer ? pkRenderer->GetRenderStateManager() : nullptr;
    if (!pkManager)
        return 0;
    if (m_bUsesNiRenderState)
        pkManager->ApplyProperties(pkState);
    // Comes after the properties, so that the shader's own group is applied on top of them.
    if (m_spRenderStateGroup)
        pkManager->SetRenderStateGroup(m_spRenderStateGroup);
    return 0;
}

unsigned int NiD3D10Shader::SetupRenderingPass(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                               const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                               const NiBound&)
{
    return m_pkCurrentPass ? m_pkCurrentPass->SetupRenderingPass() : 0;
}

// Transform and bones are the same for all passes of an object, so passes after the first return
// at once. Bones need both a skin and a partition; if one is missing, just the model transform is
// set.
unsigned int NiD3D10Shader::SetupTransformations(NiGeometry*, const NiSkinInstance* pkSkin,
                                                 const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData*,
                                                 const NiPropertyState*, const NiDynamicEffectState*,
                                                 const NiTransform& kWorld, const NiBound&)
{
    if (m_uiCurrentPass != 0)
        return 0;
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    if (!pkRenderer)
        return 0;
    if (pkPartition && pkSkin)
        pkRenderer->ComputeBoneMatrices(const_cast<NiSkinInstance*>(pkSkin), kWorld, m_bTransposeBones,
                                        m_uiBoneRegisters, m_bWorldSpaceBones);
    pkRenderer->SetModelTransform(kWorld);
    return 0;
}

unsigned int NiD3D10Shader::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData*,
                                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                                const NiTransform& kWorld, const NiBound&)
{
    // The cursors are reset for each pass and before the maps below are updated. While the name is
    // not set the look-up is skipped.
    if (pkGeometry && GetSCMDataName().Exists())
        if (auto* pkSCM = NiDynamicCast(NiSCMExtraData, pkGeometry->GetExtraData(GetSCMDataName())))
            pkSCM->ResetCursors();
    if (!m_pkCurrentPass)
        return 0;
    m_pkCurrentPass->SetupShaderPrograms();
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    const NiD3D10ShaderConstantMap::UpdateContext kContext =
        ShaderContext(pkRenderer, pkGeometry, pkSkin, pkPartition, pkState, pkEffects, kWorld, m_uiCurrentPass);
    for (unsigned int s = 0; s < NiD3D10Pass::STAGE_COUNT; s++)
    {
        NiD3D10ShaderProgram* pkProgram = m_pkCurrentPass->GetProgram(static_cast<NiD3D10Pass::Stage>(s));
        if (!pkProgram)
            continue;
        // A slot can be null, because SetConstantMap fills the gaps with null when it grows the
        // list.
        for (NiD3D10ShaderConstantMap* pkMap : m_akMaps[s])
        {
            if (!pkMap || pkMap->GetEntryCount() == 0)
                continue;
            // Update comes first because it may lay the map out and create its buffer, which the
            // call after it binds to the program.
            pkMap->Update(kContext);
            if (pkRenderer)
                pkRenderer->SetProgramConstantBuffer(pkProgram, pkMap);
        }
    }
    return m_pkCurrentPass->SetupShaderConstants(kContext, m_uiCurrentPass);
}

// Flattens the streams of the vertex description into one list closed by VERTEX_INPUT_END. The
// caller's array must have room for VERTEX_INPUT_LIST_SIZE entries. Without a description the
// first entry is marked VERTEX_INPUT_NO_DECLARATION and the result is false.
bool NiD3D10Shader::GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    NiD3D10VertexDescription* pkDesc = GetVertexDescription();
    if (!pkDesc)
    {
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_NO_DECLARATION;
        return false;
    }
    unsigned int uiOut = 0;
    for (unsigned int s = 0; s < pkDesc->GetStreamCount(); s++)
    {
        const NiShaderDeclaration::ShaderRegisterStream* pkStream = pkDesc->GetStream(s);
        for (unsigned int e = 0; pkStream && e < pkStream->m_uiEntryCount && e < pkStream->m_kEntries.size(); e++)
        {
            // The last place is kept for the end marker. The break leaves just this stream, but
            // uiOut no longer grows, so later streams stop here too and their entries are dropped.
            if (uiOut >= NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE - 1)
                break;
            const NiShaderDeclaration::ShaderRegisterEntry& kEntry = pkStream->m_kEntries[e];
            NiShaderDeclaration::VertexInputEntry& kOut = pkInputs[uiOut++];
            kOut.m_uiStream = s;
            kOut.m_uiInput = static_cast<uint32_t>(kEntry.m_iShaderParameter);
            kOut.m_uiType = kEntry.m_uiType;
            kOut.m_kSemantic = kEntry.m_kUsageName;
            kOut.m_uiSemanticIndex = kEntry.m_uiUsageIndex;
            kOut.m_uiExtra = kEntry.m_uiMethod;
        }
    }
    pkInputs[uiOut].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return true;
}

unsigned int NiD3D10Shader::FirstPass()
{
    m_uiCurrentPass = 0;
    m_pkCurrentPass = m_kPasses.empty() ? nullptr : static_cast<NiD3D10Pass*>(m_kPasses[0]);
    return static_cast<unsigned int>(m_kPasses.size());
}

// Returns how many passes are left, counting the one just made current: with three passes
// FirstPass gives 3 and the following calls give 2, 1 and 0. At 0 the current pass is null.
unsigned int NiD3D10Shader::NextPass()
{
    // The finished pass is closed with its own index, so this has to come before the index moves
    // on.
    if (m_pkCurrentPass)
        m_pkCurrentPass->PostProcessRenderingPass(m_uiCurrentPass);
    m_uiCurrentPass++;
    m_pkCurrentPass =
        m_uiCurrentPass < m_kPasses.size() ? static_cast<NiD3D10Pass*>(m_kPasses[m_uiCurrentPass]) : nullptr;
    return m_uiCurrentPass < m_kPasses.size() ? static_cast<unsigned int>(m_kPasses.size()) - m_uiCurrentPass : 0;
}

// Grows the stage's list as needed: index 2 on an empty list makes three slots, the first two
// null.
void NiD3D10Shader::SetConstantMap(NiD3D10Pass::Stage eStage, unsigned int uiIndex, NiD3D10ShaderConstantMap* pkMap)
{
    if (uiIndex >= m_akMaps[eStage].size())
        m_akMaps[eStage].resize(uiIndex + 1);
    m_akMaps[eStage][uiIndex] = pkMap;
}

NiD3D10GeometryData* NiD3D10Shader::PrepareGeometry(NiGeometry* pkGeometry, bool bRepack, NiD3D10GeometryData* pkData)
{
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    if (!pkGeometry || !pkData || !pkRenderer)
        return pkData;
    if (!pkGeometry->GetShaderDecl())
        NiShaderDeclaration::BuildForGeometry(pkGeometry);
    NiGeometryData* pkModel = pkGeometry->GetModelData();
    const bool bVolatile = pkModel && pkModel->GetConsistency() == NiGeometryData::VOLATILE;
    if (pkModel && (m_uiCurrentPass == 0 || (bVolatile && bRepack)))
        pkRenderer->PrepareTriGeometryData(pkData, pkModel, pkGeometry->GetSkinInstance(), GetVertexDescription(),
                                           false);
    // Done on each pass, since passes can have different vertex programs and an input layout is
    // matched against a program's byte code. Without byte code no layout is selected.
    NiD3D10VertexShader* pkProgram = m_pkCurrentPass ? m_pkCurrentPass->GetVertexShader() : nullptr;
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetShaderByteCode() : nullptr;
    if (pkCode)
        pkData->SelectInputLayout(pkCode->GetBufferPointer(), pkCode->GetBufferSize());
    return pkData;
}

namespace
{
// The camera's right and up axes turned into the geometry's model space.
void ShaderCameraAxes(NiD3D10Renderer* pkRenderer, const NiGeometry* pkGeometry, NiPoint3& kRight, NiPoint3& kUp)
{
    // Rows 0 and 1 of the inverse view matrix are the camera's right and up axes in world space.
    const D3DXMATRIX& kInv = *pkRenderer->GetInvViewMatrix();
    const NiPoint3 kR(kInv.m[0][0], kInv.m[0][1], kInv.m[0][2]);
    const NiPoint3 kU(kInv.m[1][0], kInv.m[1][1], kInv.m[1][2]);
    // Model = world rotation transposed times the world vector.
    const NiMatrix3& kRot = pkGeometry->GetWorldRotate();
    // For a geometry turned 90 degrees about z the columns are (0,1,0), (-1,0,0) and (0,0,1), so a
    // world right axis of (1,0,0) becomes (0,-1,0) in model space.
    kRight = NiPoint3(kRot.GetCol(0).Dot(kR), kRot.GetCol(1).Dot(kR), kRot.GetCol(2).Dot(kR));
    kUp = NiPoint3(kRot.GetCol(0).Dot(kU), kRot.GetCol(1).Dot(kU), kRot.GetCol(2).Dot(kU));
}
} // namespace

// Returns false without a renderer or when the model is not particle data. Renderer data that is
// missing or of another class turns into a null pkData and is passed on as such.
bool NiD3D10Shader::PrepareParticleGeometry(NiGeometry* pkGeometry)
{
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    auto* pkParticles = pkGeometry ? NiDynamicCast(NiParticlesData, pkGeometry->GetModelData()) : nullptr;
    if (!pkRenderer || !pkParticles)
        return false;
    auto* pkData = dynamic_cast<NiD3D10GeometryData*>(pkParticles->GetRendererData());
    NiPoint3 kRight, kUp;
    ShaderCameraAxes(pkRenderer, pkGeometry, kRight, kUp);
    return pkRenderer->PrepareParticleGeometryData(pkData, pkParticles, GetVertexDescription(), kRight, kUp, false);
}

bool NiD3D10Shader::PrepareLineGeometry(NiGeometry* pkGeometry)
{
    NiD3D10Renderer* pkRenderer = GetD3D10Renderer();
    auto* pkLines = pkGeometry ? NiDynamicCast(NiLinesData, pkGeometry->GetModelData()) : nullptr;
    if (!pkRenderer || !pkLines)
        return false;
    auto* pkData = dynamic_cast<NiD3D10GeometryData*>(pkLines->GetRendererData());
    return pkRenderer->PrepareLineGeometryData(pkData, pkLines, GetVertexDescription(), false);
}

// The passes and programs themselves stay, so that RecreateRendererData can go through the same
// list. A program used by two passes is reached twice. m_bInitialized stays false until
// RecreateRendererData or Initialize sets it.
void NiD3D10Shader::DestroyRendererData()
{
    for (NiD3D10Pass* pkPass : m_kPasses)
        for (unsigned int s = 0; pkPass && s < NiD3D10Pass::STAGE_COUNT; s++)
            if (NiD3D10ShaderProgram* pkProgram = pkPass->GetProgram(static_cast<NiD3D10Pass::Stage>(s)))
                pkProgram->DestroyRendererData();
    m_bInitialized = false;
}

// Without a renderer nothing happens and m_bInitialized keeps its value.
void NiD3D10Shader::RecreateRendererData()
{
    if (!GetD3D10Renderer())
        return;
    for (NiD3D10Pass* pkPass : m_kPasses)
        for (unsigned int s = 0; pkPass && s < NiD3D10Pass::STAGE_COUNT; s++)
            if (NiD3D10ShaderProgram* pkProgram = pkPass->GetProgram(static_cast<NiD3D10Pass::Stage>(s)))
                pkProgram->RecreateRendererData();
    m_bInitialized = true;
}
