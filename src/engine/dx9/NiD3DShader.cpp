/*
 * Runs a geometry through an ordered list of passes and holds what the passes share: a
 * render-state group, two constant maps and a vertex declaration. PreProcessPipeline applies the
 * shared states, FirstPass and NextPass move m_uiCurrentPass and m_spCurrentPass, and the set-up
 * methods in between act on that current pass. Work that need not be repeated, such as packing
 * buffers or setting the model transform, is mostly tied to pass index 0, so FirstPass must come
 * before them for each geometry. SetupGeometry prepares the cache of attribute constants that
 * SetupShaderPrograms rewinds for each pass.
 */
#include "engine/dx9/NiD3DShader.h"

#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiSCMExtraData.h"
#include "engine/main/NiShaderConstantMapEntry.h"

namespace
{
// The name of the geometry's attribute-constant cache.
const NiFixedString& D3DShaderSCMName()
{
    static const NiFixedString s_kName("__DUV_SCMData");
    return s_kName;
}

// Counts the map's attribute entries to size the cache; a null map counts as 0.
unsigned int D3DShaderAttributeEntries(NiD3DShaderConstantMap* pkMap)
{
    unsigned int uiCount = 0;
    for (unsigned int i = 0; pkMap && i < pkMap->GetEntryCount(); i++)
    {
        NiShaderConstantMapEntry* pkEntry = pkMap->GetEntryAtIndex(i);
        if (pkEntry && pkEntry->GetKind() == NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE)
            uiCount++;
    }
    return uiCount;
}

// Adds the geometry's extra data for each attribute entry of the map to one table of the cache: 0
// for vertex, 1 for pixel. An attribute the geometry does not carry is skipped, so a table may end
// up with fewer entries than were counted for it.
void D3DShaderCacheAttributes(NiD3DShaderConstantMap* pkMap, bool bShaderWide, unsigned int uiTable,
                              NiGeometry* pkGeometry, NiSCMExtraData* pkCache)
{
    for (unsigned int i = 0; pkMap && i < pkMap->GetEntryCount(); i++)
    {
        NiShaderConstantMapEntry* pkEntry = pkMap->GetEntryAtIndex(i);
        if (!pkEntry || pkEntry->GetKind() != NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE)
            continue;
        NiExtraData* pkExtra = pkGeometry->GetExtraData(pkEntry->GetKey());
        if (!pkExtra)
            continue;
        // The low 16 bits hold the register and the next 8 tell shader-wide entries from a pass's
        // own: register 12 gives 0x00FF000C from a shader-wide map and 0x0000000C from a pass map.
        const uint32_t uiKey = (pkEntry->GetShaderRegister() & 0xFFFFu) | (bShaderWide ? 0xFFu << 16 : 0u);
        pkCache->AddEntry(uiTable, uiKey, pkExtra);
    }
}
} // namespace

NiImplementRTTI(NiD3DShader, NiD3DShaderInterface);

NiD3DShader::NiD3DShader() : m_kPasses(2, 2)
{}

NiD3DShader::~NiD3DShader()
{
    // The factory and the renderer forget this very shader.
    if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        pkFactory && m_kName.GetString() && *m_kName.GetString())
    {
        // The look-up must yield this object before anything is removed, since another shader may
        // be registered under the same name and implementation.
        if (pkFactory->FindShader(m_kName, m_uiImplementation) == this)
            pkFactory->RemoveShader(m_kName, m_uiImplementation);
        // The default implementation can also be found under the number -1, which needs its own
        // removal.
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
    // The pass goes in at the index equal to the count, and the count grows only when the array
    // took it, so indices below m_uiPassCount are the ones GetPass answers for.
    if (m_kPasses.SetAtGrow(static_cast<unsigned short>(m_uiPassCount), pkPass) !=
        NiTObjectArray<NiD3DPassPtr>::INVALID_INDEX)
        m_uiPassCount++;
}

void NiD3DShader::SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup)
{
    // Setting the same group again must stop here; otherwise the group would be released and then
    // kept.
    if (pkGroup == m_pkRenderStateGroup)
        return;
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = pkGroup;
}

void NiD3DShader::SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    // The group is taken from the pool on the first state, so a shader without shared states
    // carries none.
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
    // Properties go first and the group second, so the group's value stands where both touch a
    // state, and the value it saves is the one the properties left.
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
    // Undoes only the states set with bSave true; set-only states stay as they are after the
    // shader is done.
    if (m_pkRenderStateGroup)
        m_pkRenderStateGroup->RestoreRenderStates();
    return 0;
}

// Starts the pass loop. With no passes the current pass becomes null and the result is 0.
unsigned int NiD3DShader::FirstPass()
{
    m_uiCurrentPass = 0;
    NiD3DPass* pkFirst = GetPass(0);
    // The smart pointer is assigned only on a change, which spares a single-pass shader the
    // reference counting on each geometry.
    if (m_spCurrentPass != pkFirst)
        m_spCurrentPass = pkFirst;
    return m_uiPassCount;
}

// Closes the current pass and moves to the next. With 3 passes FirstPass returns 3, and the calls
// to NextPass return 2, 1 and 0 while the index goes 1, 2, 3.
unsigned int NiD3DShader::NextPass()
{
    // Must run before the index and the pointer move, because the pass is told its own index.
    if (m_spCurrentPass)
        m_spCurrentPass->PostProcessRenderingPass(m_uiCurrentPass);
    // Written as index + 1 against the count, so a shader with no passes ends here too instead of
    // computing 0 - 1 in unsigned numbers.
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
    // The pass's own result is not passed on: the method returns 0 with or without a current pass.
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
    // The geometry's attribute cache rewound; while no cache exists there is none to look for
    // (the look-up reads the geometry's extra data, first touched here in a frame).
    if (pkGeometry && NiSCMExtraData::GetLiveCount() != 0)
        if (auto* pkCache = NiDynamicCast(NiSCMExtraData, pkGeometry->GetExtraData(D3DShaderSCMName())))
            pkCache->ResetCursors();
    // The pass sets its programs and its own constants first; the shared maps below follow, each
    // only when the pass has a program of that kind. The value returned at the end is the pass's
    // result alone.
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
    // The geometry's own declaration goes with the first pass.
    if (m_uiCurrentPass == 0 && pkGeometry && m_pkD3DRenderState)
    {
        // The cast is unchecked, so a geometry's declaration must be a NiD3DShaderDeclaration
        // here. Later passes set none and rely on the one from pass 0.
        auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkGeometry->GetShaderDecl());
        if (IDirect3DVertexDeclaration9* pkD3DDecl = pkDecl ? pkDecl->GetD3DDeclaration() : nullptr)
            m_pkD3DRenderState->SetDeclaration(pkD3DDecl);
    }
    return uiResult;
}

unsigned int NiD3DShader::SetupTransformations(NiGeometry*, const NiSkinInstance* pkSkin,
                                               const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData*,
                                               const NiPropertyState*, const NiDynamicEffectState*,
                                               const NiTransform& kWorld, const NiBound&)
{
    if (!m_pkD3DRenderer || !m_pkD3DRenderState)
        return 0;
    if (pkPartition)
    {
        // The bone matrices come from the skin and the world transform, which do not change
        // between passes, so pass 0 computes them; the partition's transforms below are set on
        // each pass.
        if (m_uiCurrentPass == 0)
            m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, false, 4, false);
        m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBonesPerVertex);
        m_pkD3DRenderer->SetSkinnedModelTransforms(pkSkin, pkPartition, kWorld);
    }
    else if (m_uiCurrentPass == 0 || m_pkD3DRenderer->GetModelTransformEveryPass())
    {
        // A bone count of 0 marks the draw as unskinned and replaces the count a skinned partition
        // may have left.
        m_pkD3DRenderState->SetBoneCount(0);
        m_pkD3DRenderer->SetModelTransform(kWorld, true);
    }
    return 0;
}

NiGeometryBufferData* NiD3DShader::PrepareGeometry(NiGeometry* pkGeometry,
                                                   const NiSkinPartition::Partition* pkPartition,
                                                   NiGeometryBufferData* pkBuffData, const NiPropertyState*)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // Packing happens on pass 0, and on later passes only for a volatile geometry drawn by
    // partition. In the other cases the caller's pkBuffData is used as it came, so the caller must
    // pass in the buffer data returned for the first pass.
    if (pkData && m_pkD3DRenderer &&
        (m_uiCurrentPass == 0 || (pkData->GetConsistency() == NiGeometryData::VOLATILE && pkPartition)))
    {
        // The packing calls below take the declaration, so one is built for a geometry that has
        // none yet.
        if (!pkGeometry->GetShaderDecl())
            NiShaderDeclaration::BuildForGeometry(pkGeometry);
        NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
        auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkGeometry->GetShaderDecl());
        if (pkPartition)
        {
            // A skinned geometry has separate buffer data for each partition, kept on the
            // partition; an unskinned one keeps it on the geometry data.
            auto* pkPartData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData);
            m_pkD3DRenderer->PackSkinnedGeometryBuffer(
                pkPartData, pkData, pkSkin, const_cast<NiSkinPartition::Partition*>(pkPartition), pkDecl, false);
            pkBuffData = pkPartData;
        }
        else
        {
            auto* pkDataBuff = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
            m_pkD3DRenderer->PackGeometryBuffer(pkDataBuff, pkData, pkSkin, pkDecl, false);
            pkBuffData = pkDataBuff;
        }
    }
    if (pkBuffData && m_pkD3DRenderState)
    {
        // Through the render state's record: a pass after the first, and a geometry drawn again
        // from the buffers of the one before, sets nothing the device holds already.
        for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
        {
            NiVBChip* pkChip = pkBuffData->GetVBChip(i);
            // A stream without a chip is bound to null, so that a buffer from an earlier draw does
            // not stay on that slot.
            m_pkD3DRenderState->SetStreamSource(i, pkChip ? pkChip->GetVB() : nullptr, 0,
                                                pkBuffData->GetVertexStride(i));
        }
        m_pkD3DRenderState->SetIndices(pkBuffData->GetIB());
    }
    else if (pkBuffData && m_pkD3DDevice)
    {
        for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
        {
            NiVBChip* pkChip = pkBuffData->GetVBChip(i);
            m_pkD3DDevice->SetStreamSource(i, pkChip ? pkChip->GetVB() : nullptr, 0, pkBuffData->GetVertexStride(i));
        }
        m_pkD3DDevice->SetIndices(pkBuffData->GetIB());
    }
    return pkBuffData;
}

// Fills pkInputs, which must have room for VERTEX_INPUT_LIST_SIZE entries, and closes the list
// with an end marker. Streams with 3 and 2 used entries fill slots 0 to 4 and put the marker in
// slot 5.
bool NiD3DShader::GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    if (!m_spShaderDecl)
    {
        // The first entry's semantic index carries the marker; the other fields are left
        // unwritten.
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_NO_DECLARATION;
        return false;
    }
    unsigned int uiCount = 0;
    // One slot is held back for the end marker, so both loops stop at this count and further
    // inputs are left out.
    const unsigned int uiLast = NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE - 1;
    for (unsigned int s = 0; s < m_spShaderDecl->GetStreamCount() && uiCount < uiLast; s++)
    {
        const NiShaderDeclaration::ShaderRegisterStream* pkStream = m_spShaderDecl->GetStream(s);
        for (unsigned int e = 0; pkStream && e < pkStream->m_kEntries.size() && uiCount < uiLast; e++)
        {
            const NiShaderDeclaration::ShaderRegisterEntry& kEntry = pkStream->m_kEntries[e];
            if (!kEntry.IsUsed())
                continue;
            NiShaderDeclaration::VertexInputEntry& kInput = pkInputs[uiCount++];
            kInput.m_uiStream = s;
            kInput.m_uiInput = static_cast<uint32_t>(kEntry.m_iShaderParameter);
            kInput.m_uiType = kEntry.m_uiType;
            kInput.m_kSemantic = kEntry.m_kUsageName;
            kInput.m_uiSemanticIndex = kEntry.m_uiUsageIndex;
            kInput.m_uiExtra = kEntry.m_uiMethod;
        }
    }
    pkInputs[uiCount].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return true;
}

// Counts first and fills second, because the cache is given its table sizes when it is made. Call
// it again after passes, maps or the geometry's attributes change, as the entries are gathered
// only here.
bool NiD3DShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    pkGeometry->RemoveExtraData(D3DShaderSCMName());
    // Shared maps are added once per pass, hence the product: 2 passes, 3 shared vertex attributes
    // and 1 and 2 in the passes' own maps give 3 * 2 + 1 + 2 = 9 vertex entries.
    unsigned int uiVertex = D3DShaderAttributeEntries(m_spVertexConstantMap) * m_uiPassCount;
    unsigned int uiPixel = D3DShaderAttributeEntries(m_spPixelConstantMap) * m_uiPassCount;
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        if (NiD3DPass* pkPass = GetPass(i))
        {
            uiVertex += D3DShaderAttributeEntries(pkPass->GetVertexConstantMap());
            uiPixel += D3DShaderAttributeEntries(pkPass->GetPixelConstantMap());
        }
    }
    if (uiVertex == 0 && uiPixel == 0)
        return false;
    NiSCMExtraData* pkCache = new NiSCMExtraData(D3DShaderSCMName(), uiVertex, uiPixel, 0);
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        // Shared entries are added even when the pass pointer is null, which matches the product
        // used for the count. Within a pass the order is shared pixel, shared vertex, own pixel,
        // own vertex.
        D3DShaderCacheAttributes(m_spPixelConstantMap, true, 1, pkGeometry, pkCache);
        D3DShaderCacheAttributes(m_spVertexConstantMap, true, 0, pkGeometry, pkCache);
        if (pkPass)
        {
            D3DShaderCacheAttributes(pkPass->GetPixelConstantMap(), false, 1, pkGeometry, pkCache);
            D3DShaderCacheAttributes(pkPass->GetVertexConstantMap(), false, 0, pkGeometry, pkCache);
        }
    }
    pkGeometry->AddExtraData(pkCache);
    return true;
}

// The slots are cleared while the count is still valid; after that the shader is empty and
// AppendPass starts again at index 0.
void NiD3DShader::ReleasePasses()
{
    for (unsigned int i = 0; i < m_uiPassCount; i++)
        m_kPasses.SetAt(static_cast<unsigned short>(i), nullptr);
    m_spCurrentPass = nullptr;
    m_uiPassCount = 0;
    m_uiCurrentPass = 0;
}

// Gives up the programs' Direct3D handles but keeps passes, maps and states, so that
// RecreateRendererData can bring the shader back.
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
    // From here PreProcessPipeline returns -1, which keeps the shader from being used without its
    // programs.
    m_bInitialized = false;
}

void NiD3DShader::RecreateRendererData()
{
    // Without a renderer nothing is made and m_bInitialized keeps its value, so a destroyed shader
    // stays unusable.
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

// Stops at the first pass that meets the test and skips null passes. The four queries below rest
// on it: the "all" ones look for a pass that lacks the program and negate the answer.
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

// With no passes this is true while AnyPassHasVertexShader is false; the pixel pair behaves the
// same way.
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
