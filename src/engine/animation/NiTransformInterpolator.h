#pragma once
// Animates a whole local transform from one transform key data object: translation from
// position keys, rotation from rotation keys (Euler included) and uniform scale from float
// keys, each channel with its own cached index. A channel without keys keeps the pose's
// component.
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyData.h"

NiSmartPointer(NiTransformInterpolator);

class NiTransformInterpolator : public NiKeyBasedInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTransformInterpolator);

public:
    enum Channel : unsigned short
    {
        POSITION = 0,
        ROTATION = 1,
        SCALE = 2
    };

    NiTransformInterpolator();
    explicit NiTransformInterpolator(NiTransformData* pkData);
    explicit NiTransformInterpolator(const NiQuatTransform& kPose);
    ~NiTransformInterpolator() override;

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue) override;
    // Update's work with the value left in the interpolator (GetPoseValue): in the header, so that
    // a blend of this one input makes it in place and copies nothing out.
    bool UpdateValue(float fTime)
    {
        if (!TimeHasChanged(fTime))
            return !m_kTransformValue.IsTransformInvalid();
        if (m_spData)
            EvaluateChannels(fTime);
        if (m_kTransformValue.IsTransformInvalid())
            return false;
        m_fLastTime = fTime;
        return true;
    }
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    NiInterpolator* GetSequenceInterpolator(float fStartTime, float fEndTime) override;

    unsigned short GetKeyChannelCount() const override { return 3; }
    unsigned int GetKeyCount(unsigned short usChannel) const override;
    NiAnimationKey::KeyType GetKeyType(unsigned short usChannel) const override;
    NiAnimationKey::KeyContent GetKeyContent(unsigned short usChannel) const override;
    void* GetKeyArray(unsigned short usChannel) const override;
    uint8_t GetKeyStride(unsigned short usChannel) const override;
    bool GetChannelPosed(unsigned short usChannel) const override;

    NiTransformData* GetData() const { return m_spData; }
    void SetData(NiTransformData* pkData);
    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& kPose) { m_kTransformValue = kPose; }

protected:
    const NiKeyChannel* GetChannel(unsigned short usChannel) const;
    // The channels that have keys, at fTime, into the value.
    void EvaluateChannels(float fTime)
    {
        const NiKeyChannel& kPos = m_spData->GetPosChannel();
        const NiKeyChannel& kRot = m_spData->GetRotChannel();
        const NiKeyChannel& kScale = m_spData->GetScaleChannel();
        if (kPos.m_uiNumKeys)
            m_kTransformValue.SetTranslate(NiAnimationKey::EvaluateKeys<NiPoint3>(
                fTime, kPos.m_pkKeys, kPos.m_eType, kPos.m_uiNumKeys, m_uiLastTransIdx, kPos.m_ucKeySize));
        if (kRot.m_uiNumKeys)
            m_kTransformValue.SetRotate(NiAnimationKey::EvaluateKeys<NiQuaternion>(
                fTime, kRot.m_pkKeys, kRot.m_eType, kRot.m_uiNumKeys, m_uiLastRotIdx, kRot.m_ucKeySize));
        if (kScale.m_uiNumKeys)
            m_kTransformValue.SetScale(NiAnimationKey::EvaluateKeys<float>(
                fTime, kScale.m_pkKeys, kScale.m_eType, kScale.m_uiNumKeys, m_uiLastScaleIdx, kScale.m_ucKeySize));
    }

    NiQuatTransform m_kTransformValue;
    NiTransformDataPtr m_spData;
    unsigned int m_uiLastTransIdx;
    unsigned int m_uiLastRotIdx;
    unsigned int m_uiLastScaleIdx;
};
