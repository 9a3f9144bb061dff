#pragma once
// Morph targets of one geometry: several full sets of vertex positions with a name each. With
// relative targets, target 0 is the base shape and the others are offsets added to it. The
// legacy weight and interpolator of a target only carry the data of older files into the
// morpher controller.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint3.h"

NiSmartPointer(NiMorphData);

class NiMorphData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiMorphData);

public:
    class MorphTarget
    {
    public:
        MorphTarget() = default;
        ~MorphTarget() { delete[] m_pkTargetVerts; }
        MorphTarget(const MorphTarget&) = delete;
        MorphTarget& operator=(const MorphTarget&) = delete;

        NiPoint3* m_pkTargetVerts = nullptr;
        NiFixedString m_kName;
        float m_fLegacyWeight = 0.0f;
        NiFloatInterpolatorPtr m_spLegacyInterpolator;
    };

    NiMorphData();
    ~NiMorphData() override;

    unsigned int GetNumTargets() const { return m_uiNumTargets; }
    unsigned int GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool bRelative) { m_bRelativeTargets = bRelative; }
    // A fresh set of targets, every position (0, 0, 0) and no names.
    void SetNumTargets(unsigned int uiNumTargets, unsigned int uiNumVertsPerTarget);
    // Null when the index is out of range.
    MorphTarget* GetTarget(unsigned int uiIndex) const
    {
        return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr;
    }
    NiPoint3* GetTargetVerts(unsigned int uiIndex) const
    {
        return uiIndex < m_uiNumTargets ? m_pkTargets[uiIndex].m_pkTargetVerts : nullptr;
    }
    const NiFixedString& GetTargetName(unsigned int uiIndex) const;

protected:
    void LoadLegacyTarget(NiStream& kStream, unsigned int uiIndex);

    uint32_t m_uiNumTargets;
    uint32_t m_uiNumVertsPerTarget;
    bool m_bRelativeTargets;
    MorphTarget* m_pkTargets;
};
