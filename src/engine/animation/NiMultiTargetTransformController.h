#pragma once
// Drives the local transforms of many scene objects (the bones of a skeleton) from one
// controller on the model root. Every driven object has a slot with an embedded blend
// transform interpolator into which the active sequences feed their transform interpolators.
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiInterpController.h"

#include <vector>

class NiAVObject;

NiSmartPointer(NiMultiTargetTransformController);

class NiMultiTargetTransformController : public NiInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiMultiTargetTransformController);

public:
    enum : unsigned short
    {
        INVALID_INDEX = 0xFFFF
    };

    NiMultiTargetTransformController();
    explicit NiMultiTargetTransformController(unsigned short usNumInterps);
    ~NiMultiTargetTransformController() override;

    // Makes that many empty slots, each with a fresh blend transform interpolator.
    void SetInterpolatorCount(unsigned short usCount);
    // The first free slot takes the object (which is marked for forced transform updates);
    // INVALID_INDEX when every slot is taken.
    unsigned short AddInterpolatorTarget(NiAVObject* pkTarget);
    NiAVObject* GetInterpolatorTarget(unsigned short usIndex) const;

    unsigned short GetInterpolatorCount() const override { return m_usNumInterps; }
    const char* GetInterpolatorID(unsigned short usIndex = 0) override;
    unsigned short GetInterpolatorIndex(const char* pcID) const override;
    NiInterpolator* GetInterpolator(unsigned short usIndex = 0) const override;
    // The slots' blend interpolators are fixed; nothing is replaced.
    void SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex = 0) override;
    void ResetTimeExtrema() override;
    NiDeclareInterpolatorUse;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;

    void Update(float fTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;
    void ProcessClone(NiCloningProcess& kCloning) override;
    // A target outside the scene of the object the controller is on (a plain pointer to an object
    // the stream or another of its scenes alone keeps) makes the file corrupt.
    void PostLinkObject(NiStream& kStream) override;

protected:
    std::vector<NiBlendTransformInterpolatorPtr> m_kBlendInterps;
    std::vector<NiAVObject*> m_kTargets;
    unsigned short m_usNumInterps;
};
