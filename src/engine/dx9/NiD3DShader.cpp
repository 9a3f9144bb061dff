#include "engine/dx9/NiD3DShader.h"

#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiDX9Renderer.h"

NiImplementRTTI(NiD3DShader, NiD3DShaderInterface);

NiD3DShader::NiD3DShader() : m_kPasses(2, 2)
{}

NiD3DShader::~NiD3DShader()
{
    // The factory and the renderer forget this very shader.
    if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        pkFactory && m_kName.GetString() && *m_kName.GetString())
    {
        if (pkFactory->FindShader(m_kName, m_uiImplementation) == this)
            pkFactory->RemoveShader(m_kName, m_uiImplementation);
        if (m_bDefaultImplementation && pkFactory->FindShader(m_kName, static_cast<unsigned int>(-1)) == this)
            pkFactory->RemoveShader(m_kName, static_cast<unsigned int>(-1));
    }
    if (NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer()))
        pkRenderer->UnregisterD3DShader(this);
    m_bInitialized = false;
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;
    ReleasePasses();
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spShaderDecl = nullptr;
}

void NiD3DShader::AppendPass(NiD3DPass* pkPass)
{
    if (m_kPasses.SetAtGrow(static_cast<unsigned short>(m_uiPassCount), pkPass) !=
        NiTObjectArray<NiD3DPassPtr>::INVALID_INDEX)
        m_uiPassCount++;
}

NiD3DPass* NiD3DShader::GetPass(unsigned int uiIndex) const
{
    return uiIndex < m_uiPassCount ? m_kPasses.GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
}

void NiD3DShader::SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    if (!m_pkRenderStateGroup)
        m_pkRenderStateGroup = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
    m_pkRenderStateGroup->SetRenderState(uiState, uiValue, bSave);
}

unsigned int NiD3DShader::PreProcessPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                             const NiPropertyState* pkState, const NiDynamicEffectState*,
                                             const NiTransform&, const NiBound&)
{
    if (!m_bInitialized)
        return static_cast<unsigned int>(-1);
    if (m_bUsesNiRenderState && m_pkD3DRenderState)
        m_pkD3DRenderState->ApplyProperties(pkState);
    if (m_pkRenderStateGroup)
        m_pkRenderStateGroup->SetRenderStates();
    return 0;
}

unsigned int NiD3DShader::PostProcessPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                              const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                              const NiBound&)
{
    if (m_pkRenderStateGroup)
        m_pkRenderStateGroup->RestoreRenderStates();
    return 0;
}

unsigned int NiD3DShader::FirstPass()
{
    m_uiCurrentPass = 0;
    NiD3DPass* pkFirst = GetPass(0);
    if (m_spCurrentPass != pkFirst)
        m_spCurrentPass = pkFirst;
    return m_uiPassCount;
}

unsigned int NiD3DShader::NextPass()
{
    if (m_spCurrentPass)
        m_spCurrentPass->PostProcessRenderingPass(m_uiCurrentPass);
    if (m_uiCurrentPass + 1 >= m_uiPassCount)
    {
        // The current pass stays the last one.
        m_uiCurrentPass = m_uiPassCount;
        return 0;
    }
    m_uiCurrentPass++;
    m_spCurrentPass = GetPass(m_uiCurrentPass);
    return m_uiPassCount - m_uiCurrentPass;
}

unsigned int NiD3DShader::SetupRenderingPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                             NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                             const NiBound& kWorldBound)
{
    if (m_spCurrentPass)
        m_spCurrentPass->SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    return 0;
}

unsigned int NiD3DShader::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                              const NiSkinPartition::Partition* pkPartition,
                                              NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                              const NiBound& kWorldBound)
{
    if (!m_spCurrentPass)
        return 0;
    unsigned int uiResult = m_spCurrentPass->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                                                 pkEffects, kWorld, kWorldBound, m_uiCurrentPass);
    // The shader-wide maps go with every pass's programs.
    if (m_spPixelConstantMap && m_spCurrentPass->GetPixelShader())
        m_spPixelConstantMap->SetShaderConstants(m_spCurrentPass->GetPixelShader(), pkGeometry, pkSkin, pkPartition,
                                                 pkBuffData, pkState, pkEffects, kWorld, kWorldBound, m_uiCurrentPass,
                                                 true);
    if (m_spVertexConstantMap && m_spCurrentPass->GetVertexShader())
        m_spVertexConstantMap->SetShaderConstants(m_spCurrentPass->GetVertexShader(), pkGeometry, pkSkin, pkPartition,
                                                  pkBuffData, pkState, pkEffects, kWorld, kWorldBound, m_uiCurrentPass,
                                                  true);
    return uiResult;
}

void NiD3DShader::ReleasePasses()
{
    for (unsigned int i = 0; i < m_uiPassCount; i++)
        m_kPasses.SetAt(static_cast<unsigned short>(i), nullptr);
    m_spCurrentPass = nullptr;
    m_uiPassCount = 0;
    m_uiCurrentPass = 0;
}

void NiD3DShader::DestroyRendererData()
{
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        if (pkPass->GetPixelShader())
            pkPass->GetPixelShader()->DestroyRendererData();
        if (pkPass->GetVertexShader())
            pkPass->GetVertexShader()->DestroyRendererData();
    }
    m_bInitialized = false;
}

void NiD3DShader::RecreateRendererData()
{
    if (!m_pkD3DRenderer)
        return;
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        if (pkPass->GetPixelShader())
            pkPass->GetPixelShader()->RecreateRendererData();
        if (pkPass->GetVertexShader())
            pkPass->GetVertexShader()->RecreateRendererData();
    }
    m_bInitialized = true;
}

template <class FN>
bool NiD3DShader::AnyPass(FN kTest) const
{
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (pkPass && kTest(pkPass))
            return true;
    }
    return false;
}

bool NiD3DShader::AllPassesHaveVertexShader() const
{
    return !AnyPass([](NiD3DPass* pkPass) { return !pkPass->GetVertexShader(); });
}

bool NiD3DShader::AnyPassHasVertexShader() const
{
    return AnyPass([](NiD3DPass* pkPass) { return pkPass->GetVertexShader() != nullptr; });
}

bool NiD3DShader::AllPassesHavePixelShader() const
{
    return !AnyPass([](NiD3DPass* pkPass) { return !pkPass->GetPixelShader(); });
}

bool NiD3DShader::AnyPassHasPixelShader() const
{
    return AnyPass([](NiD3DPass* pkPass) { return pkPass->GetPixelShader() != nullptr; });
}
