#pragma once
// The camera's wave motion (shake or sway): for a number of cycles an offset along one of
// the camera's own axes grows with time, optionally coming back in the second half of each
// cycle and optionally changing direction every cycle. The motions are the records of the
// wave-motion table "xmls\WaveControllerInfo.xml".
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTimeController.h"

#include <cstdint>

NiSmartPointer(CWaveController);

class CWaveController : public NiTimeController
{
    NiDeclareRTTI;

public:
    enum
    {
        ENABLED_MASK = 0x0080
    };
    enum Axis
    {
        AXIS_LEFT = 0,
        AXIS_RIGHT = 1,
        AXIS_UP = 2,
        AXIS_DOWN = 3,
        AXIS_FRONT = 4,
        AXIS_BACK = 5
    };

    CWaveController();
    ~CWaveController() override;

    // The time is not used: a motion runs on the frame times given to Update.
    void Start(float fTime) override;
    void Stop() override;
    // Advances the running motion by the frame time in seconds.
    void Update(float fTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

    // Ignored while a motion runs, so a motion is never interrupted by another.
    void SetMotion(int32_t iMotion);
    int32_t GetMotion() const { return m_iMotion; }
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return (m_usFlags & ENABLED_MASK) != 0; }
    bool IsPlaying() const;

    // The displacement the camera applies, and the change of its orbit distance.
    const NiPoint3& GetOffset() const { return m_kOffset; }
    float GetDistanceOffset() const { return m_fDistanceOffset; }

    void ComputeOffset(float fTime);

protected:
    float m_fDistanceOffset;
    NiPoint3 m_kOffset;
    bool m_bDirection;
    float m_fElapsed;
    int32_t m_iMotion;
    float m_fDelay;
    int32_t m_iRepeat;
};
