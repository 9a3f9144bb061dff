#pragma once
// Base of the interpolators that mix several inputs into one value of a channel. Every active
// sequence on the channel adds one input with a weight, a priority and an ease spinner; only
// the two highest priorities contribute, the higher taking as much weight as its ease spinner
// allows. The base keeps the inputs, the single-input case and the normalised weights.
#include "engine/animation/NiInterpolator.h"

NiSmartPointer(NiBlendInterpolator);

class NiBlendInterpolator : public NiInterpolator
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum : uint8_t
    {
        INVALID_INDEX = 255
    };
    enum : int8_t
    {
        LOWEST_PRIORITY = -128
    };

    class InterpArrayItem : public NiMemObject
    {
    public:
        void ClearValues();

        NiInterpolatorPtr m_spInterpolator;
        float m_fWeight = 0.0f;
        float m_fNormalizedWeight = 0.0f;
        int8_t m_cPriority = 0;
        float m_fEaseSpinner = 0.0f;
        float m_fUpdateTime = INVALID_FLOAT;
    };

    ~NiBlendInterpolator() override;

    virtual uint8_t AddInterpInfo(NiInterpolator* pkInterpolator, float fWeight, int8_t cPriority = 0,
                                  float fEaseSpinner = 1.0f);
    virtual NiInterpolatorPtr RemoveInterpInfo(uint8_t ucIndex);
    virtual bool InterpolatorIsCorrectType(NiInterpolator* pkInterpolator) const = 0;
    virtual bool ReallocateArrays();

    void Collapse() override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

    void ComputeNormalizedWeights();
    uint8_t GetHighestWeightedIndex() const;

    bool GetManagerControlled() const { return (m_uFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool b) { SetFlag(b, MANAGER_CONTROLLED_MASK); }
    bool GetOnlyUseHighestWeight() const { return (m_uFlags & ONLY_HIGHEST_MASK) != 0; }
    void SetOnlyUseHighestWeight(bool b)
    {
        SetFlag(b, ONLY_HIGHEST_MASK);
        InvalidateWeights();
    }
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float f)
    {
        m_fWeightThreshold = f;
        InvalidateWeights();
    }
    uint8_t GetArraySize() const { return m_ucArraySize; }
    uint8_t GetInterpCount() const { return m_ucInterpCount; }
    uint8_t GetSingleIdx() const { return m_ucSingleIdx; }
    NiInterpolator* GetSingleInterpolator() const { return m_pkSingleInterpolator; }
    int8_t GetHighPriority() const { return m_cHighPriority; }
    int8_t GetNextHighPriority() const { return m_cNextHighPriority; }

    NiInterpolator* GetInterpolator(uint8_t ucIndex) const;
    float GetWeight(uint8_t ucIndex) const;
    // A sequence sets the weight, ease spinner and time of each of its inputs at every update:
    // the three are inline, and a weight or spinner set again to what it holds leaves the
    // normalised weights as they are.
    void SetWeight(float fWeight, uint8_t ucIndex)
    {
        if (ucIndex >= m_ucArraySize || m_pkInterpArray[ucIndex].m_fWeight == fWeight)
            return;
        m_pkInterpArray[ucIndex].m_fWeight = fWeight;
        InvalidateWeights();
    }
    float GetNormalizedWeight(uint8_t ucIndex) const;
    int8_t GetPriority(uint8_t ucIndex) const;
    float GetEaseSpinner(uint8_t ucIndex) const;
    void SetEaseSpinner(float fEaseSpinner, uint8_t ucIndex)
    {
        if (ucIndex >= m_ucArraySize || m_pkInterpArray[ucIndex].m_fEaseSpinner == fEaseSpinner)
            return;
        m_pkInterpArray[ucIndex].m_fEaseSpinner = fEaseSpinner;
        InvalidateWeights();
    }
    float GetTime(uint8_t ucIndex) const;
    void SetTime(float fTime, uint8_t ucIndex)
    {
        if (ucIndex == m_ucSingleIdx && m_ucSingleIdx != INVALID_INDEX)
            m_fSingleTime = fTime;
        else if (ucIndex < m_ucArraySize)
            m_pkInterpArray[ucIndex].m_fUpdateTime = fTime;
    }

    static uint8_t GetArrayGrowBy() { return ms_ucArrayGrowBy; }
    static void SetArrayGrowBy(uint8_t uc) { ms_ucArrayGrowBy = uc; }

protected:
    enum : uint8_t
    {
        MANAGER_CONTROLLED_MASK = 0x01,
        ONLY_HIGHEST_MASK = 0x02,
        COMPUTE_WEIGHTS_MASK = 0x04
    };

    NiBlendInterpolator();
    NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold, uint8_t ucArraySize);

    void SetFlag(bool bOn, uint8_t uMask)
    {
        m_uFlags = static_cast<uint8_t>(bOn ? (m_uFlags | uMask) : (m_uFlags & ~uMask));
    }
    void InvalidateWeights()
    {
        SetFlag(true, COMPUTE_WEIGHTS_MASK);
        m_fHighSumOfWeights = INVALID_FLOAT;
        m_fNextHighSumOfWeights = INVALID_FLOAT;
        m_fHighEaseSpinner = INVALID_FLOAT;
    }
    void InsertPriority(int8_t cPriority);
    void RecomputePriorities();
    void AllocateArray(uint8_t ucSize);
    void CopyMembers(NiBlendInterpolator* pkDest, NiCloningProcess& kCloning);

    uint8_t m_uFlags;
    uint8_t m_ucArraySize;
    uint8_t m_ucInterpCount;
    uint8_t m_ucSingleIdx;
    int8_t m_cHighPriority;
    int8_t m_cNextHighPriority;
    InterpArrayItem* m_pkInterpArray;
    NiInterpolator* m_pkSingleInterpolator;
    float m_fWeightThreshold;
    float m_fSingleTime;
    float m_fHighSumOfWeights;
    float m_fNextHighSumOfWeights;
    float m_fHighEaseSpinner;

    static uint8_t ms_ucArrayGrowBy;
};
