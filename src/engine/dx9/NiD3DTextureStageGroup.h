#pragma once
// The texture-stage states (0..32) and sampler states (engine index 0..13) of one texture
// stage, each either in the set list or in the save list. Pooled.
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

#include <bit>
#include <cstdint>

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
    // Moved by every change of what the group holds (a state's value, list or map-value switch,
    // a removal); setting what a state holds already does not move it.
    unsigned int GetRevision() const { return m_uiRevision; }

protected:
    // Each list holds a value per state and a bit per present state, so that a pass walks only
    // the states it has (a stage sets a few of its 33).
    template <unsigned int COUNT>
    struct States
    {
        static_assert(COUNT <= 64, "one bit a state");
        unsigned int m_auiSave[COUNT] = {};
        unsigned int m_auiSet[COUNT] = {};
        uint64_t m_ulSave = 0;
        uint64_t m_ulSet = 0;
        // Whether anything changed.
        bool Set(unsigned int uiState, unsigned int uiValue, bool bSave)
        {
            const uint64_t ulBit = uint64_t(1) << uiState;
            unsigned int& uiSlot = (bSave ? m_auiSave : m_auiSet)[uiState];
            const bool bHeld = ((bSave ? m_ulSave : m_ulSet) & ulBit) != 0 && uiSlot == uiValue;
            uiSlot = uiValue;
            m_ulSave = bSave ? (m_ulSave | ulBit) : (m_ulSave & ~ulBit);
            m_ulSet = bSave ? (m_ulSet & ~ulBit) : (m_ulSet | ulBit);
            return !bHeld;
        }
        bool Get(unsigned int uiState, unsigned int& uiValue, bool& bSave) const
        {
            const uint64_t ulBit = uint64_t(1) << uiState;
            if (m_ulSet & ulBit)
            {
                uiValue = m_auiSet[uiState];
                bSave = false;
                return true;
            }
            if (m_ulSave & ulBit)
            {
                uiValue = m_auiSave[uiState];
                bSave = true;
                return true;
            }
            return false;
        }
        template <class FN>
        void ForEachPresent(FN kFn) const
        {
            for (uint64_t ulLeft = m_ulSet; ulLeft; ulLeft &= ulLeft - 1)
            {
                const unsigned int i = static_cast<unsigned int>(std::countr_zero(ulLeft));
                kFn(i, m_auiSet[i]);
            }
            for (uint64_t ulLeft = m_ulSave; ulLeft; ulLeft &= ulLeft - 1)
            {
                const unsigned int i = static_cast<unsigned int>(std::countr_zero(ulLeft));
                kFn(i, m_auiSave[i]);
            }
        }
        void Clear() { m_ulSave = m_ulSet = 0; }
    };

    bool m_bPooled = false;
    unsigned int m_uiRevision = 0;
    States<STAGE_STATE_COUNT> m_kStageStates;
    States<SAMPLER_STATE_COUNT> m_kSamplerStates;
    bool m_abUseMapValue[SAMPLER_STATE_COUNT] = {};

    static NiD3DObjectPool<NiD3DTextureStageGroup>* ms_pkPool;
};
