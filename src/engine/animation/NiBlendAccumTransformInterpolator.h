#pragma once
// A transform blend whose output keeps accumulating across animation cycles: a character that
// walks forward keeps the distance covered when its walk cycle restarts. Each input adds its
// absolute value when nothing is accumulated yet, else its movement since its last evaluation.
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/main/NiMatrix3.h"

NiSmartPointer(NiBlendAccumTransformInterpolator);

class NiBlendAccumTransformInterpolator : public NiBlendInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBlendAccumTransformInterpolator);

public:
    struct AccumArrayItem : public NiMemObject
    {
        void ClearValues();

        float m_fLastTime = INVALID_FLOAT;
        NiQuatTransform m_kLastValue;
        NiQuatTransform m_kDeltaValue;
        NiMatrix3 m_kRefFrame = NiMatrix3::IDENTITY;
    };

    NiBlendAccumTransformInterpolator();
    NiBlendAccumTransformInterpolator(bool bManagerControlled, float fWeightThreshold = 0.0f, uint8_t ucArraySize = 2);
    ~NiBlendAccumTransformInterpolator() override;

    bool Update(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* pkInterpolator) const override;
    uint8_t AddInterpInfo(NiInterpolator* pkInterpolator, float fWeight, int8_t cPriority = 0,
                          float fEaseSpinner = 1.0f) override;
    NiInterpolatorPtr RemoveInterpInfo(uint8_t ucIndex) override;
    bool ReallocateArrays() override;

    bool GetAccumulatedValue(NiQuatTransform& kValue) const;
    const AccumArrayItem* GetAccumItem(uint8_t ucIndex) const
    {
        return ucIndex < m_ucArraySize ? &m_pkAccumArray[ucIndex] : nullptr;
    }

protected:
    float InputTime(float fTime, uint8_t ucIndex) const;
    bool SingleUpdate(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue);
    bool BlendUpdate(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kValue);
    void UpdateRecord(uint8_t ucIndex, float fTime, NiObjectNET* pkTarget);
    NiMatrix3 ReferenceFrame(const NiQuatTransform& kValue) const;
    void AllocateAccumArray();

    NiQuatTransform m_kAccumulatedTransformValue;
    AccumArrayItem* m_pkAccumArray;
    bool m_bReset;
};
