#pragma once
// Time controllers of a whole particle system: NiPSysUpdateCtlr runs the system's update once
// per scene update, always last in the controller chain; NiPSysResetOnLoopCtlr empties the
// system when its looping time wraps.
#include "engine/main/NiTimeController.h"

NiSmartPointer(NiPSysUpdateCtlr);

class NiPSysUpdateCtlr : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysUpdateCtlr);

public:
    NiPSysUpdateCtlr();
    ~NiPSysUpdateCtlr() override;

    void Update(float fTime) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;
};

NiSmartPointer(NiPSysResetOnLoopCtlr);

class NiPSysResetOnLoopCtlr : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysResetOnLoopCtlr);

public:
    NiPSysResetOnLoopCtlr();
    ~NiPSysResetOnLoopCtlr() override;

    void Update(float fTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

protected:
    float m_fLastScaledTimeSeen;
};
