#pragma once
// Time controllers that take their values from interpolators. Each interpolator slot is
// addressable by index and identifier, so that a controller manager and its sequences can bind
// animation data to it, swap in blend and pose interpolators and drive it.
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"

// The interpolator members a controller of one kind of value overrides: its pose interpolator
// made and set from the target's value, its blend interpolator, and the interpolators it takes.
#define NiDeclareInterpolatorUse                                                                                       \
    NiInterpolator* CreatePoseInterpolator(unsigned short usIndex) override;                                           \
    void SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short usIndex = 0) override;                   \
    NiBlendInterpolator* CreateBlendInterpolator(unsigned short usIndex = 0, bool bManagerControlled = false,          \
                                                 bool bAccumulateAnimations = false, float fWeightThreshold = 0.0f,    \
                                                 unsigned char ucArraySize = 2) const override;                        \
    bool InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short usIndex) const override

NiSmartPointer(NiInterpController);

class NiInterpController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiInterpController();
    ~NiInterpController() override;

    virtual unsigned short GetInterpolatorCount() const = 0;
    virtual const char* GetInterpolatorID(unsigned short usIndex = 0) = 0;
    virtual unsigned short GetInterpolatorIndex(const char* pcID) const = 0;
    virtual NiInterpolator* GetInterpolator(unsigned short usIndex = 0) const = 0;
    virtual void SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex = 0) = 0;
    virtual void ResetTimeExtrema();
    virtual const char* GetCtlrID();
    virtual NiInterpolator* CreatePoseInterpolator(unsigned short usIndex) = 0;
    virtual void SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short usIndex = 0) = 0;
    virtual NiBlendInterpolator* CreateBlendInterpolator(unsigned short usIndex = 0, bool bManagerControlled = false,
                                                         bool bAccumulateAnimations = false,
                                                         float fWeightThreshold = 0.0f,
                                                         unsigned char ucArraySize = 2) const = 0;
    virtual void GuaranteeTimeRange(float fStartTime, float fEndTime) = 0;
    virtual bool InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short usIndex) const = 0;
    // A look-at interpolator's target outside the scene of the object controlled is dropped: the
    // interpolator's plain pointer would outlive it where a caller keeps this scene alone.
    void PostLinkObject(NiStream& kStream) override;

protected:
    void CopyMembers(NiInterpController* pkDest, NiCloningProcess& kCloning);
};

NiSmartPointer(NiSingleInterpController);

class NiSingleInterpController : public NiInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiSingleInterpController();
    ~NiSingleInterpController() override;

    unsigned short GetInterpolatorCount() const override { return 1; }
    const char* GetInterpolatorID(unsigned short) override { return nullptr; }
    unsigned short GetInterpolatorIndex(const char*) const override { return 0; }
    NiInterpolator* GetInterpolator(unsigned short usIndex = 0) const override;
    void SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex = 0) override;
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override { return InterpTargetIsCorrectType(pkTarget); }
    void ProcessClone(NiCloningProcess& kCloning) override;

    virtual bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const = 0;

protected:
    void CopyMembers(NiSingleInterpController* pkDest, NiCloningProcess& kCloning);
    // Steps 1 to 3 of every update: the time to evaluate at, or false when this update is
    // skipped.
    bool UpdateTime(float fTime, float& fScaledTime);

    // Files before 10.1.0.104 link a controller to its keys instead of an interpolator: the link
    // is read (and dropped) at load time, and at link time the keys become a collapsed
    // interpolator of the given kind.
    static void ReadOldKeyDataLink(NiStream& kStream)
    {
        if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 104))
            kStream.ReadLinkID();
    }
    template <class INTERP, class DATA>
    void LinkOldKeyData(NiStream& kStream)
    {
        if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104))
            return;
        DATA* pkData = static_cast<DATA*>(kStream.GetObjectFromLinkID(&DATA::ms_RTTI));
        if (!pkData)
            return;
        INTERP* pkInterp = new INTERP(pkData);
        pkInterp->Collapse();
        m_spInterpolator = pkInterp;
    }

    NiInterpolatorPtr m_spInterpolator;
};

// The typed bases of the bool, float and point controllers.
class NiBoolInterpController : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    NiDeclareInterpolatorUse;
    virtual void GetTargetBoolValue(bool& bValue) = 0;
};

class NiFloatInterpController : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    NiDeclareInterpolatorUse;
    virtual void GetTargetFloatValue(float& fValue) = 0;
};

class NiPoint3InterpController : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    NiDeclareInterpolatorUse;
    virtual void GetTargetPoint3Value(NiPoint3& kValue) = 0;
};
