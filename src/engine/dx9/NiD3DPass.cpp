/*
 * Collects the state of one draw pass and sends it to the render state. SetupRenderingPass applies
 * vertex processing, the render-state group and the texture stages; SetupShaderPrograms binds
 * programs and constants; PostProcessRenderingPass restores saved states after the draw. The
 * renderer pointers, the limits and the pool are static and shared by all passes, and both setup
 * methods do nothing until SetD3DRenderer has supplied a render state. Passes come from
 * CreateNewPass and return through Recycle, with the pool's lock held around each take and
 * give-back.
 */
#include "engine/dx9/NiD3DPass.h"

#include "engine/dx9/NiD3DObjectPool.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiGeometry.h"
#include "engine/system/NiCriticalSection.h"

#include <bit>
#include <cstdint>
#include <cstring>

// These three limits stay at 2 until their setters replace them.
unsigned int NiD3DPass::ms_uiMaxTextureBlendStages = 2;
unsigned int NiD3DPass::ms_uiMaxSimultaneousTextures = 2;
unsigned int NiD3DPass::ms_uiMaxSamplers = 2;
NiDX9Renderer* NiD3DPass::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DPass::ms_pkD3DDevice = nullptr;
NiDX9RenderState* NiD3DPass::ms_pkRenderState = nullptr;
NiD3DObjectPool<NiD3DPass>* NiD3DPass::ms_pkPool = nullptr;
// Exists from the first CreatePool until DestroyPool; null outside that span.
NiCriticalSection* NiD3DPass::ms_pkPoolLock = nullptr;

namespace
{
// Spare slots added when a stage index lies beyond the array, so that neighbouring stages do not
// each cause a resize.
constexpr unsigned short PASS_STAGE_GROWTH = 4;
}

// The stage array starts with the blend-stage limit in force at construction; a limit raised later
// is met by SetStage growing the array.
NiD3DPass::NiD3DPass() : m_kStages(static_cast<unsigned short>(ms_uiMaxTextureBlendStages), PASS_STAGE_GROWTH)
{}

NiD3DPass::~NiD3DPass()
{
    ReleaseMembers();
}

// The old text is freed before the new one is read, so pcText must not point into the field's own
// text. A null or empty text leaves the field null.
void NiD3DPass::SetText(char*& pcField, const char* pcText)
{
    NiMemFree(pcField);
    pcField = nullptr;
    if (!pcText || !*pcText)
        return;
    // One byte more than the text, for the terminator that memcpy copies along.
    size_t stLength = std::strlen(pcText) + 1;
    pcField = static_cast<char*>(NiMemAlloc(stLength));
    std::memcpy(pcField, pcText, stLength);
}

// Serves both the destructor and Recycle. It leaves the pointers null and the counts zero, so a
// pass emptied on its way into the pool can be emptied again when the pool's blocks are deleted.
// m_bPooled is left alone.
void NiD3DPass::ReleaseMembers()
{
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelShader = nullptr;
    m_spVertexShader = nullptr;
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;
    for (char** ppcText : {&m_pcPixelProgramFile, &m_pcPixelEntryPoint, &m_pcPixelShaderTarget, &m_pcVertexProgramFile,
                           &m_pcVertexEntryPoint, &m_pcVertexShaderTarget})
        SetText(*ppcText, nullptr);
    // The stages go without SetStage, which otherwise keeps the counts, so these are zeroed by
    // hand.
    m_kStages.RemoveAll();
    m_uiCurrentStage = 0;
    m_uiStageCount = 0;
    m_uiTextureCount = 0;
    m_bSoftwareVP = false;
}

// Does nothing when lock and pool exist, which lets CreateNewPass call it each time. The first
// pool block holds 8 passes, the next 16.
void NiD3DPass::CreatePool()
{
    if (!ms_pkPoolLock)
        ms_pkPoolLock = new NiCriticalSection;
    ms_pkPoolLock->Lock();
    if (!ms_pkPool)
        ms_pkPool = new NiD3DObjectPool<NiD3DPass>(8);
    ms_pkPoolLock->Unlock();
}

void NiD3DPass::DestroyPool()
{
    if (!ms_pkPoolLock)
        return;
    ms_pkPoolLock->Lock();
    // Deleting the pool destroys the passes in its blocks. The lock goes last because it guards
    // the deletion and must be released first.
    delete ms_pkPool;
    ms_pkPool = nullptr;
    ms_pkPoolLock->Unlock();
    delete ms_pkPoolLock;
    ms_pkPoolLock = nullptr;
}

NiD3DPassPtr NiD3DPass::CreateNewPass()
{
    CreatePool();
    ms_pkPoolLock->Lock();
    NiD3DPassPtr spPass = ms_pkPool->Take();
    ms_pkPoolLock->Unlock();
    // Marks the pass so that Recycle returns it to the pool; a pass made directly with new keeps
    // false and is deleted instead.
    spPass->m_bPooled = true;
    return spPass;
}

// Replaces plain deletion when the pass is no longer referenced, so a pooled pass is kept for
// reuse.
void NiD3DPass::DeleteThis()
{
    Recycle();
}

void NiD3DPass::Recycle()
{
    if (!m_bPooled || !ms_pkPool)
    {
        delete this;
        return;
    }
    // Emptied before it is given back: until then no other thread can take this pass, so the work
    // needs no lock, and the next taker finds it blank.
    ReleaseMembers();
    ms_pkPoolLock->Lock();
    ms_pkPool->GiveBack(this);
    ms_pkPoolLock->Unlock();
}

// A null renderer clears the shared pointers, after which the setup methods return early.
void NiD3DPass::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    NiD3DUtility::HoldDevice(ms_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

unsigned int NiD3DPass::SetStage(unsigned int uiIndex, NiD3DTextureStage* pkStage)
{
    // The second limit keeps uiIndex + 4 within an unsigned short: index 65530 would give 65534,
    // while 65531 and above are refused.
    if (uiIndex >= ms_uiMaxSamplers || uiIndex >= 0xFFFFu - PASS_STAGE_GROWTH)
        return 1;
    if (uiIndex >= m_kStages.GetAllocatedSize())
        m_kStages.SetSize(static_cast<unsigned short>(uiIndex + PASS_STAGE_GROWTH));
    NiD3DTextureStage* pkOld = m_kStages.GetAt(static_cast<unsigned short>(uiIndex));
    // Storing the same stage again must not change the counts.
    if (pkOld == pkStage)
        return 0;
    // The counts follow what the slot held and holds.
    if (pkOld)
    {
        // The old stage is examined before SetAt replaces it, since the slot may hold its last
        // reference.
        m_uiStageCount--;
        if (pkOld->GetTexture())
            m_uiTextureCount--;
    }
    m_kStages.SetAt(static_cast<unsigned short>(uiIndex), pkStage);
    if (pkStage)
    {
        pkStage->SetStage(uiIndex);
        // The current stage moves only when its own slot is filled, or when the slot just below it
        // is cleared. With current 2, filling slot 2 makes it 3 and clearing slot 1 makes it 1,
        // but clearing slot 0 leaves it at 2.
        if (uiIndex == m_uiCurrentStage)
            m_uiCurrentStage = uiIndex + 1;
        m_uiStageCount++;
        if (pkStage->GetTexture())
            m_uiTextureCount++;
    }
    else if (uiIndex + 1 == m_uiCurrentStage)
        m_uiCurrentStage = uiIndex;
    return 0;
}

// Textures are checked against both the count in use and the next stage position. With both limits
// at 2, one stage and one texture in place, one more of each fits (2 >= 2) and two do not.
bool NiD3DPass::CanAddStages(unsigned int uiStages, unsigned int uiTextures) const
{
    return ms_uiMaxTextureBlendStages >= m_uiCurrentStage + uiStages &&
           ms_uiMaxSimultaneousTextures >= m_uiTextureCount + uiTextures &&
           ms_uiMaxSimultaneousTextures >= m_uiCurrentStage + uiTextures;
}

void NiD3DPass::SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup)
{
    // Without this test, setting the same group again would release the group the pass goes on
    // using.
    if (pkGroup == m_pkRenderStateGroup)
        return;
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = pkGroup;
}

void NiD3DPass::SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    // A group is fetched on the first state only, so a pass that sets none holds none.
    if (!m_pkRenderStateGroup)
        m_pkRenderStateGroup = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
    m_pkRenderStateGroup->SetRenderState(uiState, uiValue, bSave);
}

bool NiD3DPass::SetupRenderingPass(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*, const NiPropertyState*,
                                   const NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    // False here means no renderer is set, the same value as for a pass without stages.
    if (!ms_pkRenderState)
        return false;
    // A vertex program's own setting takes precedence over the pass's flag.
    ms_pkRenderState->SetSoftwareVertexProcessing(m_spVertexShader ? m_spVertexShader->GetSoftwareVertexProcessing()
                                                                   : m_bSoftwareVP);
    if (m_pkRenderStateGroup)
        m_pkRenderStateGroup->SetRenderStates();
    bool bResult = false;
    unsigned int uiConfigured = 0;
    for (; uiConfigured < m_kStages.GetSize(); uiConfigured++)
    {
        NiD3DTextureStage* pkStage = m_kStages.GetAt(static_cast<unsigned short>(uiConfigured));
        // The first empty slot ends the run: with stages in 0, 1 and 3, stages 0 and 1 are
        // configured, DisableStage gets 2, and stage 3 is not reached.
        if (!pkStage)
            break;
        bResult = pkStage->ConfigureStage();
    }
    // When every sampler is in use there is no stage left to disable.
    if (uiConfigured < ms_uiMaxSamplers)
        NiD3DTextureStage::DisableStage(uiConfigured);
    return bResult;
}

// Belongs after the draw, paired with the SetRenderStates call in SetupRenderingPass.
unsigned int NiD3DPass::PostProcessRenderingPass(unsigned int)
{
    if (m_pkRenderStateGroup)
        m_pkRenderStateGroup->RestoreRenderStates();
    return 0;
}

unsigned int NiD3DPass::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                            const NiSkinPartition::Partition* pkPartition,
                                            NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                            const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                            const NiBound& kWorldBound, unsigned int uiPass)
{
    // The result is 0 here and at the end alike, so it does not tell whether anything was bound.
    if (!ms_pkRenderState)
        return 0;
    // Without a pixel program null is bound explicitly; otherwise the program of an earlier draw
    // would stay active.
    if (m_spPixelShader)
    {
        ms_pkRenderState->SetPixelShader(m_spPixelShader->GetShaderHandle());
        if (m_spPixelConstantMap)
            m_spPixelConstantMap->SetShaderConstants(m_spPixelShader, pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                     pkState, pkEffects, kWorld, kWorldBound, uiPass, false);
    }
    else
        ms_pkRenderState->SetPixelShader(nullptr);

    if (m_spVertexShader)
    {
        ms_pkRenderState->SetVertexShader(m_spVertexShader->GetShaderHandle());
        if (m_spVertexConstantMap)
            m_spVertexConstantMap->SetShaderConstants(m_spVertexShader, pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                      pkState, pkEffects, kWorld, kWorldBound, uiPass, false);
        // Vertex programs compute their own coordinates: each stage reads its own set, and
        // only stages that ask for a projected transform keep the projection.
        const unsigned int uiStages = ms_uiMaxTextureBlendStages;
        // Slots beyond the blend-stage limit are left out, as they have no texture stage states to
        // set.
        const unsigned int uiOwn = m_kStages.GetSize() < uiStages ? m_kStages.GetSize() : uiStages;
        for (unsigned int i = 0; i < uiOwn; i++)
        {
            unsigned int uiFlags = 0;
            unsigned int uiValue = 0;
            bool bSave = false;
            NiD3DTextureStage* pkStage = GetStage(i);
            // A stage the pass has none for takes its own set untransformed: nothing to send
            // when the render state records just that.
            if (!pkStage && ms_pkRenderState->IsPlainCoordinateStage(i))
                continue;
            // The projected bit alone is carried over; a stage that records no transform flags, or
            // flags without that bit, gets 0.
            if (pkStage && pkStage->GetStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiValue, bSave) &&
                (uiValue & D3DTTFF_PROJECTED))
                uiFlags = D3DTTFF_PROJECTED;
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags);
        }
        // The stages past the pass's own likewise, those the render state records so all passed
        // over at once (setting a stage's states moves its own bit alone); the stages past the
        // recorded ones one by one.
        const unsigned int uiRecorded = uiStages < NiDX9RenderState::MAX_TEXTURE_STAGES
                                            ? uiStages
                                            : static_cast<unsigned int>(NiDX9RenderState::MAX_TEXTURE_STAGES);
        // One bit for each stage to send. With 2 own and 8 recorded stages the difference is 256 -
        // 4 = 0xFC, bits 2 to 7, from which the stages already plain are masked out. The shifts
        // are 64 bits wide so that a count of 32 remains valid.
        uint32_t uiSend = 0;
        if (uiOwn < uiRecorded)
            uiSend = static_cast<uint32_t>((uint64_t(1) << uiRecorded) - (uint64_t(1) << uiOwn)) &
                     ~ms_pkRenderState->GetPlainCoordinateStages();
        // Each round clears the lowest set bit, so the loop runs once per stage that needs
        // sending.
        for (; uiSend; uiSend &= uiSend - 1)
        {
            const unsigned int i = static_cast<unsigned int>(std::countr_zero(uiSend));
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
        // Starts at the larger bound, so neither own stages nor those covered by the mask are sent
        // again.
        for (unsigned int i = uiOwn > uiRecorded ? uiOwn : uiRecorded; i < uiStages; i++)
        {
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
            ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
    }
    else
    {
        ms_pkRenderState->SetVertexShader(nullptr);
        // Fixed-function vertex input: the buffer data's format or declaration.
        NiGeometryBufferData* pkData = pkBuffData;
        // The buffer data passed in comes first, then the partition's, then that of the geometry's
        // model data.
        if (!pkData && pkPartition)
            pkData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData);
        if (!pkData && pkGeometry && pkGeometry->GetModelData())
            pkData = static_cast<NiGeometryBufferData*>(pkGeometry->GetModelData()->GetRendererData());
        // A vertex format wins over a declaration. With neither, the vertex input is left as it
        // was.
        if (pkData && pkData->GetVertexFormat())
            ms_pkRenderState->SetFVF(pkData->GetVertexFormat());
        else if (pkData && pkData->GetVertexDeclaration())
            ms_pkRenderState->SetDeclaration(pkData->GetVertexDeclaration());
    }
    return 0;
}
