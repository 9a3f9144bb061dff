#pragma once
// The texture-stage states (0..32) and sampler states (engine index 0..13) of one texture
// stage, each either in the set list or in the save list. Pooled.
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

class NiDX9RenderState;
template <class T>
class NiD3DObjectPool;

class NiD3DTextureStageGroup : public NiMemObject
{
public:
    static constexpr unsigned int STAGE_STATE_COUNT = 33;
    static constexpr unsigned int SAMPLER_STATE_COUNT = 14;

    static NiD3DTextureStageGroup* GetFreeGroup();
    // Pooled groups are cleared and go back to the pool; others are left alone.
    static void ReleaseGroup(NiD3DTextureStageGroup* pkGroup);
    static void CreatePool();
    static void DestroyPool();

    void SetStageState(unsigned int uiState, unsigned int uiValue, bool bSave);
    bool GetStageState(unsigned int uiState, unsigned int& uiValue, bool& bSave) const;
    void SetSamplerState(unsigned int uiIndex, unsigned int uiValue, bool bSave, bool bUseMapValue);
    bool GetSamplerState(unsigned int uiIndex, unsigned int& uiValue, bool& bSave, bool& bUseMapValue) const;
    void RemoveAllStageStates();
    void RemoveAllSamplerStates();
    // Every present state (set list first, then save list) through the render state's caches:
    // the texture-stage states of the stage, or the sampler states of its sampler.
    void ApplyStageStates(NiDX9RenderState* pkRenderState, unsigned int uiStage) const;
    void ApplySamplerStates(NiDX9RenderState* pkRenderState, unsigned int uiStage) const;

    // The Direct3D sampler state of an engine sampler index (index 13 has none: 0).
    static D3DSAMPLERSTATETYPE GetSamplerStateType(unsigned int uiIndex)
    {
        return static_cast<D3DSAMPLERSTATETYPE>(uiIndex < SAMPLER_STATE_COUNT - 1 ? uiIndex + 1 : 0);
    }
    // The engine sampler index of a Direct3D sampler state (its type - 1).
    static constexpr unsigned int GetSamplerStateIndex(D3DSAMPLERSTATETYPE eState)
    {
        return static_cast<unsigned int>(eState) - 1;
    }

    bool IsPooled() const { return m_bPooled; }

protected:
    struct StateList
    {
        unsigned int m_uiValue = 0;
        bool m_bPresent = false;
    };
    template <unsigned int COUNT>
    struct States
    {
        StateList m_akSave[COUNT];
        StateList m_akSet[COUNT];
        void Set(unsigned int uiState, unsigned int uiValue, bool bSave)
        {
            StateList& kTo = bSave ? m_akSave[uiState] : m_akSet[uiState];
            StateList& kOther = bSave ? m_akSet[uiState] : m_akSave[uiState];
            kOther.m_bPresent = false;
            kTo.m_uiValue = uiValue;
            kTo.m_bPresent = true;
        }
        bool Get(unsigned int uiState, unsigned int& uiValue, bool& bSave) const
        {
            if (m_akSet[uiState].m_bPresent)
            {
                uiValue = m_akSet[uiState].m_uiValue;
                bSave = false;
                return true;
            }
            if (m_akSave[uiState].m_bPresent)
            {
                uiValue = m_akSave[uiState].m_uiValue;
                bSave = true;
                return true;
            }
            return false;
        }
        template <class FN>
        void ForEachPresent(FN kFn) const
        {
            for (unsigned int i = 0; i < COUNT; i++)
                if (m_akSet[i].m_bPresent)
                    kFn(i, m_akSet[i].m_uiValue);
            for (unsigned int i = 0; i < COUNT; i++)
                if (m_akSave[i].m_bPresent)
                    kFn(i, m_akSave[i].m_uiValue);
        }
        void Clear()
        {
            for (unsigned int i = 0; i < COUNT; i++)
                m_akSave[i].m_bPresent = m_akSet[i].m_bPresent = false;
        }
    };

    bool m_bPooled = false;
    States<STAGE_STATE_COUNT> m_kStageStates;
    States<SAMPLER_STATE_COUNT> m_kSamplerStates;
    bool m_abUseMapValue[SAMPLER_STATE_COUNT] = {};

    static NiD3DObjectPool<NiD3DTextureStageGroup>* ms_pkPool;
};
