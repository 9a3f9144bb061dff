#pragma once
// The time controller of shaders that animate with time: it keeps the float extra data
// "DUV_UpdateTime" of its geometry at the current animation time, which the shaders' time
// constants read. It is never written to scene files; shaders attach one when they set a
// geometry up, and every controller of one geometry shares the one extra data.
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiTimeController.h"

NiSmartPointer(NiTimeSyncController);

class NiTimeSyncController : public NiShaderTimeController
{
    NiDeclareRTTI;
    NiDeclareClone(NiTimeSyncController);

public:
    NiTimeSyncController();
    ~NiTimeSyncController() override;

    bool RegisterStreamables(NiStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetViewerStrings(NiViewerStringsArray* pkStrings) override;

    void Update(float fTime) override;
    // Also finds the target's "DUV_UpdateTime" or gives it one (value 0).
    void SetTarget(NiObjectNET* pkTarget) override;
    bool IsStreamable() const override { return false; }
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

    NiFloatExtraData* GetExtraData() const { return m_spExtraData; }

    // The name of the extra data that holds the time.
    static const char* GetUpdateTimeName() { return "DUV_UpdateTime"; }
    // Whether the object already carries a time-sync controller.
    static bool HasController(NiObjectNET* pkObject);

protected:
    NiPointer<NiFloatExtraData> m_spExtraData;
};
