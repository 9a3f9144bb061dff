#pragma once
// The emitter controller: a birth rate (particles per second) and an emitter-active flag, both
// animated, turned into the exact number and ages of the particles due since the last update.
// NiPSysEmitterCtlrData holds the keys of older files.
#include "engine/animation/NiKeyData.h"
#include "engine/particle/NiPSysModifierCtlr.h"

#include <cstdint>
#include <vector>

class NiBoolInterpolator;
NiSmartPointer(NiPSysEmitterCtlrData);

class NiPSysEmitterCtlrData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysEmitterCtlrData);

public:
    NiPSysEmitterCtlrData();
    ~NiPSysEmitterCtlrData() override;

    NiKeyChannel& GetBirthRateKeys() { return m_kBirthRate; }
    NiKeyChannel& GetEmitterActiveKeys() { return m_kEmitterActive; }
    // Hands both key arrays over (the channels become empty without freeing them).
    void DetachKeys(NiKeyChannel& kBirthRate, NiKeyChannel& kEmitterActive);

protected:
    NiKeyChannel m_kBirthRate;
    NiKeyChannel m_kEmitterActive;
};

NiSmartPointer(NiPSysEmitterCtlr);

class NiPSysEmitterCtlr : public NiPSysModifierCtlr
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysEmitterCtlr);

public:
    NiPSysEmitterCtlr();
    explicit NiPSysEmitterCtlr(const NiFixedString& kEmitterName);
    ~NiPSysEmitterCtlr() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void Stop() override;
    void Update(float fTime) override;

    unsigned short GetInterpolatorCount() const override { return 2; }
    const char* GetInterpolatorID(unsigned short usIndex = 0) override;
    unsigned short GetInterpolatorIndex(const char* pcID) const override;
    NiInterpolator* GetInterpolator(unsigned short usIndex = 0) const override;
    void SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex = 0) override;
    void ResetTimeExtrema() override;
    NiDeclareInterpolatorUse;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;

    // Emits the particles of the window [fStart, fWindowEnd) that fall in (fDone, fEnd] at the
    // rate, counted from the window start; the emitter is called even for none.
    void EmitParticlesForInterval(float fSystemTime, float fEnd, float fDone, float fStart, float fWindowEnd,
                                  float fRate);
    float GetLastEmitScaledTime() const { return m_fLastScaledTimeEmit; }

protected:
    bool ModifierIsCorrectType(NiPSysModifier* pkModifier) const override;
    void UpdatePosedActive(float fCurrent, NiInterpolator* pkRate);
    void UpdateKeyedActive(float fCurrent, NiInterpolator* pkRate, NiBoolInterpolator* pkActive);
    float SampleRate(NiInterpolator* pkRate, float fTime) const;

    NiInterpolatorPtr m_spEmitterActiveInterpolator;
    NiBoolInterpolator* m_pkLastActiveInterp;
    float m_fLastScaledTimeEmit;
    bool m_bLastActive;
    std::vector<float> m_kAges;
};
