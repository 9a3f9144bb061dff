/*
 * Keeps the texture-stage and sampler states that one stage wants and sends them to the device
 * through the render state. A group is taken with GetFreeGroup, filled through the setters,
 * applied to a stage number and handed back through ReleaseGroup, which empties it for the next
 * taker. Changes move m_uiRevision, so a caller can compare one number instead of walking the
 * states to learn whether what it applied last still holds.
 */
#include "engine/dx9/NiD3DTextureStageGroup.h"

#include "engine/dx9/NiD3DObjectPool.h"
#include "engine/dx9/NiDX9RenderState.h"

NiD3DObjectPool<NiD3DTextureStageGroup>* NiD3DTextureStageGroup::ms_pkPool = nullptr;

void NiD3DTextureStageGroup::CreatePool()
{
    if (!ms_pkPool)
        ms_pkPool = new NiD3DObjectPool<NiD3DTextureStageGroup>(8);
}

void NiD3DTextureStageGroup::DestroyPool()
{
    delete ms_pkPool;
    ms_pkPool = nullptr;
}

NiD3DTextureStageGroup* NiD3DTextureStageGroup::GetFreeGroup()
{
    CreatePool();
    NiD3DTextureStageGroup* pkGroup = ms_pkPool->Take();
    pkGroup->m_bPooled = true;
    return pkGroup;
}

void NiD3DTextureStageGroup::ReleaseGroup(NiD3DTextureStageGroup* pkGroup)
{
    if (!pkGroup || !pkGroup->m_bPooled || !ms_pkPool)
        return;
    // The revision is not reset but moves on by two here, so a revision noted before the release
    // does not match the recycled group.
    pkGroup->RemoveAllStageStates();
    pkGroup->RemoveAllSamplerStates();
    ms_pkPool->GiveBack(pkGroup);
}

void NiD3DTextureStageGroup::SetStageState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    if (uiState < STAGE_STATE_COUNT && m_kStageStates.Set(uiState, uiValue, bSave))
        m_uiRevision++;
}

bool NiD3DTextureStageGroup::GetStageState(unsigned int uiState, unsigned int& uiValue, bool& bSave) const
{
    return uiState < STAGE_STATE_COUNT && m_kStageStates.Get(uiState, uiValue, bSave);
}

void NiD3DTextureStageGroup::SetSamplerState(unsigned int uiIndex, unsigned int uiValue, bool bSave, bool bUseMapValue)
{
    if (uiIndex >= SAMPLER_STATE_COUNT)
        return;
    // Set comes first in the condition, so the value is stored even when the map-value switch
    // stays the same. The old switch has to be compared before the line below overwrites it.
    if (m_kSamplerStates.Set(uiIndex, uiValue, bSave) || m_abUseMapValue[uiIndex] != bUseMapValue)
        m_uiRevision++;
    m_abUseMapValue[uiIndex] = bUseMapValue;
}

bool NiD3DTextureStageGroup::GetSamplerState(unsigned int uiIndex, unsigned int& uiValue, bool& bSave,
                                             bool& bUseMapValue) const
{
    if (uiIndex >= SAMPLER_STATE_COUNT || !m_kSamplerStates.Get(uiIndex, uiValue, bSave))
        return false;
    bUseMapValue = m_abUseMapValue[uiIndex];
    return true;
}

void NiD3DTextureStageGroup::RemoveAllStageStates()
{
    m_kStageStates.Clear();
    m_uiRevision++;
}

void NiD3DTextureStageGroup::RemoveAllSamplerStates()
{
    // Clear drops the presence bits alone. The map-value switches stay behind, but GetSamplerState
    // reads them for present states only, and SetSamplerState rewrites the switch.
    m_kSamplerStates.Clear();
    m_uiRevision++;
}

void NiD3DTextureStageGroup::ApplyStageStates(NiDX9RenderState* pkRenderState, unsigned int uiStage) const
{
    m_kStageStates.ForEachPresent([&](unsigned int uiState, unsigned int uiValue) {
        pkRenderState->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiState), uiValue);
    });
}

void NiD3DTextureStageGroup::ApplySamplerStates(NiDX9RenderState* pkRenderState, unsigned int uiStage) const
{
    m_kSamplerStates.ForEachPresent([&](unsigned int uiIndex, unsigned int uiValue) {
        // Engine index 0 becomes Direct3D type 1 and index 12 becomes 13. Index 13 can be stored
        // and read back but is skipped here.
        D3DSAMPLERSTATETYPE eState = GetSamplerStateType(uiIndex);
        if (eState != 0)
            pkRenderState->SetSamplerState(uiStage, eState, uiValue);
    });
}
