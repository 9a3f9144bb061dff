#pragma once
// A trigger node stands for one volume of a section map in the scene graph: an invisible leaf
// with a world bound set once by its creator, a copy of the volume's record and a notifier.
// It reacts only inside a trigger pass (a distance-culling pass with the trigger option on):
// every trigger the pass reaches hands the address of its record to its notifier. Triggers
// are built in code and never streamed.
#include "client/streaming/TriggerInfo.h"
#include "engine/main/NiAVObject.h"

class CNotifyTarget;

class CTrigger : public NiAVObject
{
    NiDeclareRTTI;

public:
    // The notifier is not owned: it must outlive the trigger.
    void SetNotifier(CNotifyTarget* target) { m_pNotifyTarget = target; }
    CNotifyTarget* GetNotifier() const { return m_pNotifyTarget; }

    // Notifies with the record's address while a trigger pass runs.
    void OnVisible(NiCullingProcess& kCuller) override;

protected:
    // The record handed to the notifier; the base has none.
    virtual STriggerInfo* GetTriggerRecord() { return nullptr; }

private:
    CNotifyTarget* m_pNotifyTarget = nullptr;
};
NiSmartPointer(CTrigger);

// One trigger class per record kind, each with a value copy of its record taken at
// construction. Only the fog step writes it: it marks the water volume the player is in
// (`m_bCurrentVolume`), through the address the queries hand out.
template <class TInfo>
class TTriggerOf : public CTrigger
{
public:
    explicit TTriggerOf(const TInfo& info) : m_triggerInfo(info) {}
    const TInfo& GetTriggerInfo() const { return m_triggerInfo; }

protected:
    STriggerInfo* GetTriggerRecord() override { return &m_triggerInfo; }

private:
    TInfo m_triggerInfo;
};

class CLightTrigger : public TTriggerOf<SLightTriggerInfo>
{
    NiDeclareRTTI;

public:
    // A record without a light is reported and the trigger built all the same.
    explicit CLightTrigger(const SLightTriggerInfo& rLight);
};

#define STREAMING_DECLARE_TRIGGER(classname, info)                                                                     \
    class classname : public TTriggerOf<info>                                                                          \
    {                                                                                                                  \
        NiDeclareRTTI;                                                                                                 \
                                                                                                                       \
    public:                                                                                                            \
        explicit classname(const info& record) : TTriggerOf<info>(record) {}                                           \
    };                                                                                                                 \
    NiSmartPointer(classname)

NiSmartPointer(CLightTrigger);
STREAMING_DECLARE_TRIGGER(CFogVolumeTrigger, SFogVolumeTriggerInfo);
STREAMING_DECLARE_TRIGGER(CWaterVolumeTrigger, SWaterVolumeTriggerInfo);
STREAMING_DECLARE_TRIGGER(CFogBoxTrigger, SFogBoxTriggerInfo);
STREAMING_DECLARE_TRIGGER(CSoundTrigger, SSoundTriggerInfo);
STREAMING_DECLARE_TRIGGER(CAreaInfoTrigger, SAreaInfoTriggerInfo);
#undef STREAMING_DECLARE_TRIGGER
