/*
 * Gathers the programs, constant maps, textures and render states of one shader pass and sends
 * them to the Direct3D 10 renderer. Two flags record whether the constant maps and the pixel slots
 * are up to date; setters clear them and the set-up methods redo the work when needed.
 * SetupRenderingPass matches the pixel program's slots to textures and samplers by name, then
 * hands over the render-state group and the textures. It does not call SetupShaderPrograms or
 * SetupShaderConstants, which are separate steps for the caller.
 */
#include "engine/shaders/d3d10/NiD3D10Pass.h"

#include <cstring>

#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"
#include "engine/shaders/d3d10/NiD3D10TextureData.h"

NiD3D10Pass::NiD3D10Pass()
{
    // These maps are placeholders until ResolveTextureBindings rewrites them: each pixel slot
    // points at texture 0 and each sampler slot at the sampler of its own number.
    std::memset(m_aucTextureMap, 0, sizeof(m_aucTextureMap));
    for (unsigned int i = 0; i < MAX_TEXTURES; i++)
        m_aucSamplerMap[i] = static_cast<uint8_t>(i);
}

void NiD3D10Pass::SetVertexShader(NiD3D10VertexShader* pkProgram)
{
    m_spVertexShader = pkProgram;
    // The slot maps come from the pixel program alone, so a new vertex program leaves
    // m_bBindingsResolved as it is.
    m_bMapsResolved = false;
}
void NiD3D10Pass::SetGeometryShader(NiD3D10GeometryShader* pkProgram)
{
    m_spGeometryShader = pkProgram;
    m_bMapsResolved = false;
}
void NiD3D10Pass::SetPixelShader(NiD3D10PixelShader* pkProgram)
{
    m_spPixelShader = pkProgram;
    m_bMapsResolved = false;
    // Texture and sampler slots are read from this program's reflection, so they must be matched
    // again at the next SetupRenderingPass.
    m_bBindingsResolved = false;
}

NiD3D10ShaderProgram* NiD3D10Pass::GetProgram(Stage eStage) const
{
    switch (eStage)
    {
    case STAGE_VERTEX: return m_spVertexShader;
    case STAGE_GEOMETRY: return m_spGeometryShader;
    case STAGE_PIXEL: return m_spPixelShader;
    default: return nullptr;
    }
}

NiD3D10ShaderConstantMap* NiD3D10Pass::GetConstantMap(Stage eStage, unsigned int uiIndex) const
{
    return uiIndex < m_akMaps[eStage].size() ? static_cast<NiD3D10ShaderConstantMap*>(m_akMaps[eStage][uiIndex])
                                             : nullptr;
}

void NiD3D10Pass::SetConstantMap(Stage eStage, unsigned int uiIndex, NiD3D10ShaderConstantMap* pkMap)
{
    // Growing fills any gap with null pointers: index 2 on an empty stage gives three entries, the
    // first two null. That is why the loops over m_akMaps test each pointer.
    if (uiIndex >= m_akMaps[eStage].size())
        m_akMaps[eStage].resize(uiIndex + 1);
    m_akMaps[eStage][uiIndex] = pkMap;
    m_bMapsResolved = false;
}

int NiD3D10Pass::AddTexture()
{
    if (m_uiTextureCount >= MAX_TEXTURES)
        return -1;
    // The old count becomes the new texture's number: with 3 held it returns 3 and the count goes
    // to 4.
    return static_cast<int>(m_uiTextureCount++);
}

bool NiD3D10Pass::SetTexture(unsigned int uiIndex, const char* pcName, uint32_t uiSourceHigh, uint32_t uiSourceLow,
                             uint16_t usObject)
{
    if (uiIndex >= MAX_TEXTURES)
        return false;
    if (uiIndex <= m_uiTextureCount)
        m_uiTextureCount = std::max(m_uiTextureCount, uiIndex + 1);
    // For example, 0x00030000 and 0xABCD1234 give 0x00031234. The high part is neither shifted nor
    // masked, so it has to arrive already in the upper 16 bits.
    m_auiTextureSources[uiIndex] = uiSourceHigh | (uiSourceLow & 0xFFFFu);
    m_ausTextureObjects[uiIndex] = usObject;
    m_akTextureNames[uiIndex] = pcName;
    m_bBindingsResolved = false;
    return true;
}

uint32_t NiD3D10Pass::GetTextureSource(unsigned int uiIndex) const
{
    return uiIndex < m_uiTextureCount ? m_auiTextureSources[uiIndex] : 0;
}

uint16_t NiD3D10Pass::GetTextureObject(unsigned int uiIndex) const
{
    return uiIndex < m_uiTextureCount ? m_ausTextureObjects[uiIndex] : 0;
}

bool NiD3D10Pass::SetSamplerName(unsigned int uiIndex, const char* pcName)
{
    if (uiIndex >= MAX_TEXTURES)
        return false;
    if (uiIndex <= m_uiSamplerCount)
        m_uiSamplerCount = std::max(m_uiSamplerCount, uiIndex + 1);
    m_akSamplerNames[uiIndex] = pcName;
    return true;
}

void NiD3D10Pass::SetPixelTexture(unsigned int uiIndex, NiTexture* pkTexture)
{
    SetStageTexture(STAGE_PIXEL, uiIndex, pkTexture);
}

void NiD3D10Pass::SetStageTexture(Stage eStage, unsigned int uiIndex, NiTexture* pkTexture)
{
    if (uiIndex < MAX_TEXTURES)
        m_aaspTextures[eStage][uiIndex] = pkTexture;
}

unsigned int NiD3D10Pass::SetupShaderPrograms()
{
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    if (!pkRenderer)
        return 0;
    NiD3D10StageBindings* pkBindings = pkRenderer->GetStageBindings();
    // A stage without a program is cleared so that a shader bound there by an earlier pass does
    // not stay active.
    m_spVertexShader ? pkBindings->SetVertexShader(m_spVertexShader->GetVertexShader())
                     : pkBindings->ClearVertexShader();
    m_spGeometryShader ? pkBindings->SetGeometryShader(m_spGeometryShader->GetGeometryShader())
                       : pkBindings->ClearGeometryShader();
    m_spPixelShader ? pkBindings->SetPixelShader(m_spPixelShader->GetPixelShader()) : pkBindings->ClearPixelShader();
    return 0;
}

void NiD3D10Pass::ResolveConstantMaps()
{
    for (unsigned int s = 0; s < STAGE_COUNT; s++)
    {
        NiD3D10ShaderProgram* pkProgram = GetProgram(static_cast<Stage>(s));
        if (!pkProgram || !pkProgram->GetReflection())
            continue;
        for (NiD3D10ShaderConstantMap* pkMap : m_akMaps[s])
            if (pkMap)
                pkMap->BindToProgram(pkProgram);
    }
    m_bMapsResolved = true;
}

unsigned int NiD3D10Pass::SetupShaderConstants(const NiD3D10ShaderConstantMap::UpdateContext& kContext,
                                               unsigned int uiPass)
{
    if (!m_bMapsResolved)
        ResolveConstantMaps();
    NiD3D10ShaderConstantMap::UpdateContext kPassContext = kContext;
    kPassContext.m_uiPass = uiPass;
    for (unsigned int s = 0; s < STAGE_COUNT; s++)
    {
        NiD3D10ShaderProgram* pkProgram = GetProgram(static_cast<Stage>(s));
        if (!pkProgram)
            continue;
        for (NiD3D10ShaderConstantMap* pkMap : m_akMaps[s])
        {
            if (!pkMap || pkMap->GetEntryCount() == 0)
                continue;
            // Values are refreshed before the map is given to the stage. Without a renderer in the
            // context the update still runs and only the binding is left out.
            pkMap->Update(kPassContext);
            if (kContext.m_pkRenderer)
                kContext.m_pkRenderer->SetProgramConstantBuffer(pkProgram, pkMap);
        }
    }
    return 0;
}

bool NiD3D10Pass::ResolveTextureBindings()
{
    // Slots the program does not use must end up without a texture, so this map starts at 255;
    // memset can do that because the entries are single bytes. Samplers start at their own number
    // instead.
    std::memset(m_aucTextureMap, NO_BINDING, sizeof(m_aucTextureMap));
    for (unsigned int i = 0; i < MAX_TEXTURES; i++)
        m_aucSamplerMap[i] = static_cast<uint8_t>(i);
    ID3D10ShaderReflection* pkReflection = m_spPixelShader ? m_spPixelShader->GetReflection() : nullptr;
    if (!pkReflection)
    {
        // With no pixel program or no reflection there is nothing to match. This counts as
        // resolved, so the lookup is not repeated at each set-up.
        m_bBindingsResolved = true;
        return true;
    }
    D3D10_SHADER_DESC kDesc = {};
    if (FAILED(pkReflection->GetDesc(&kDesc)))
        return false;
    // Exact, case-sensitive search in which the first match wins; a null name finds nothing.
    auto Find = [](const NiFixedString* pkNames, unsigned int uiCount, const char* pcName) -> uint8_t {
        for (unsigned int i = 0; pcName && i < uiCount; i++)
            if (pkNames[i].Exists() && std::strcmp(pkNames[i], pcName) == 0)
                return static_cast<uint8_t>(i);
        return NO_BINDING;
    };
    for (unsigned int r = 0; r < kDesc.BoundResources; r++)
    {
        D3D10_SHADER_INPUT_BIND_DESC kBind = {};
        if (FAILED(pkReflection->GetResourceBindingDesc(r, &kBind)))
            return false;
        if (kBind.Type == D3D10_SIT_CBUFFER || kBind.Type == D3D10_SIT_TBUFFER)
            continue;
        const bool bSampler = kBind.Type == D3D10_SIT_SAMPLER;
        const uint8_t ucNumber = bSampler ? Find(m_akSamplerNames, m_uiSamplerCount, kBind.Name)
                                          : Find(m_akTextureNames, m_uiTextureCount, kBind.Name);
        // A resource array fills one entry per element, all with the same number: BindPoint 3,
        // BindCount 2 and texture 1 set entries 3 and 4 to 1. A sampler whose name is not found
        // has its default replaced by 255.
        uint8_t* pucMap = bSampler ? m_aucSamplerMap : m_aucTextureMap;
        // Slots past the 16 the maps hold are not bound.
        for (unsigned int k = 0; k < kBind.BindCount && kBind.BindPoint + k < MAX_TEXTURES; k++)
            pucMap[kBind.BindPoint + k] = ucNumber;
    }
    m_bBindingsResolved = true;
    return true;
}

namespace
{
ID3D10ShaderResourceView* PassViewOf(NiTexture* pkTexture)
{
    if (!pkTexture)
        return nullptr;
    // A texture without renderer data is precached here on first use, and the data is then read
    // again because that call may have created it.
    if (!pkTexture->GetRendererData())
        if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
            pkRenderer->PrecacheTexture(pkTexture, false, false);
    auto* pkData = dynamic_cast<NiD3D10TextureData*>(pkTexture->GetRendererData());
    return pkData ? pkData->GetResourceView() : nullptr;
}
} // namespace

unsigned int NiD3D10Pass::SetupTextures()
{
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    if (!pkRenderer)
        return 0;
    NiD3D10StageBindings* pkBindings = pkRenderer->GetStageBindings();
    ID3D10ShaderResourceView* apkViews[MAX_TEXTURES] = {};
    if (m_spVertexShader)
    {
        // Vertex and geometry slots take the texture of the same index, with no map between. Each
        // stage rewrites all 16 entries of apkViews, so no view carries over from the previous
        // stage.
        for (unsigned int i = 0; i < MAX_TEXTURES; i++)
            apkViews[i] = PassViewOf(m_aaspTextures[STAGE_VERTEX][i]);
        pkBindings->SetVertexShaderResources(0, MAX_TEXTURES, apkViews);
    }
    else
        pkBindings->ClearVertexShaderResources();
    if (m_spGeometryShader)
    {
        for (unsigned int i = 0; i < MAX_TEXTURES; i++)
            apkViews[i] = PassViewOf(m_aaspTextures[STAGE_GEOMETRY][i]);
        pkBindings->SetGeometryShaderResources(0, MAX_TEXTURES, apkViews);
    }
    else
        pkBindings->ClearGeometryShaderResources();
    if (m_spPixelShader)
    {
        for (unsigned int i = 0; i < MAX_TEXTURES; i++)
        {
            // The value 255 fails the range test below, so an unmatched slot gets a null view.
            const uint8_t ucTexture = m_aucTextureMap[i];
            apkViews[i] = ucTexture < MAX_TEXTURES ? PassViewOf(m_aaspTextures[STAGE_PIXEL][ucTexture]) : nullptr;
        }
        pkBindings->SetPixelShaderResources(0, MAX_TEXTURES, apkViews);
    }
    else
        pkBindings->ClearPixelShaderResources();
    return 0;
}

unsigned int NiD3D10Pass::SetupRenderingPass()
{
    if (!m_bBindingsResolved)
        ResolveTextureBindings();
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    if (m_spRenderStateGroup && pkRenderer && pkRenderer->GetRenderStateManager())
    {
        // The mapping is written into the group before the manager receives it. It is written at
        // every set-up, so a group used by several passes holds the mapping of the latest one.
        m_spRenderStateGroup->SetSamplerMapping(NiD3D10RenderStateGroup::PIXEL_STAGE, m_aucSamplerMap);
        pkRenderer->GetRenderStateManager()->SetRenderStateGroup(m_spRenderStateGroup);
    }
    SetupTextures();
    return 0;
}
