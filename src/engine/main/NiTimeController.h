#pragma once

#include "engine/main/NiObject.h"

#include <cfloat>

class NiObjectNET;
NiSmartPointer(NiTimeController);

// Base of everything that changes an object over time. It turns application
// time into the controller's own time (frequency, phase, key range, cycle
// type, direction) and links the controllers of one object into a chain.
class NiTimeController : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum AnimType
    {
        APP_TIME = 0,
        APP_INIT = 1
    };
    enum CycleType
    {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2,
        MAX_CYCLE_TYPES = 3
    };
    enum
    {
        ANIMTYPE_MASK = 0x0001,
        CYCLETYPE_MASK = 0x0006,
        CYCLETYPE_POS = 1,
        ACTIVE_MASK = 0x0008,
        DIRECTION_MASK = 0x0010,
        MANAGERCONTROLLED_MASK = 0x0020,
        COMPUTESCALEDTIME_MASK = 0x0040,
        FORCEUPDATE_MASK = 0x0080
    };

    NiTimeController();
    ~NiTimeController() override;

    void ProcessClone(NiCloningProcess& kCloning) override;

    virtual void Start(float fTime);
    virtual void Stop();
    virtual void Update(float fTime) = 0;
    virtual void SetTarget(NiObjectNET* pkTarget);
    virtual bool IsTransformController() const;
    virtual bool IsVertexController() const;
    virtual float ComputeScaledTime(float fTime);
    virtual void OnPreDisplay();
    virtual bool IsStreamable() const;
    virtual bool IsTargetTypeValid(NiObjectNET* pkTarget) const = 0;

    bool ShouldSkipUpdate(float fTime);
    unsigned int GetChainLength() const;

    static void StartTree(NiObjectNET* pkObject);
    static void StartTree(NiObjectNET* pkObject, float fTime);

    // Accessors.
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }
    AnimType GetAnimType() const { return static_cast<AnimType>(GetField(ANIMTYPE_MASK, 0)); }
    void SetAnimType(AnimType eType) { SetField(eType, ANIMTYPE_MASK, 0); }
    CycleType GetCycleType() const { return static_cast<CycleType>(GetField(CYCLETYPE_MASK, CYCLETYPE_POS)); }
    void SetCycleType(CycleType eType) { SetField(eType, CYCLETYPE_MASK, CYCLETYPE_POS); }
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive) { SetBit(bActive, ACTIVE_MASK); }
    bool GetPlayBackwards() const { return (m_usFlags & DIRECTION_MASK) != 0; }
    void SetPlayBackwards(bool bBackwards) { SetBit(bBackwards, DIRECTION_MASK); }
    bool GetManagerControlled() const { return (m_usFlags & MANAGERCONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool b) { SetBit(b, MANAGERCONTROLLED_MASK); }
    bool GetComputeScaledTime() const { return (m_usFlags & COMPUTESCALEDTIME_MASK) != 0; }
    void SetComputeScaledTime(bool b) { SetBit(b, COMPUTESCALEDTIME_MASK); }
    bool GetForceUpdate() const { return (m_usFlags & FORCEUPDATE_MASK) != 0; }
    void SetForceUpdate(bool b) { SetBit(b, FORCEUPDATE_MASK); }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float f) { m_fPhase = f; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    void SetBeginKeyTime(float f) { m_fLoKeyTime = f; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetEndKeyTime(float f) { m_fHiKeyTime = f; }
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float f) { m_fStartTime = f; }
    float GetLastTime() const { return m_fLastTime; }
    float GetAccumTime() const { return m_fAccumTime; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }

    // Takes the flags, frequency, phase, key and start times of the source and forgets the last
    // update, as a clone of the source made anew would have them.
    void ResetTimingFrom(const NiTimeController& kSource);

    NiObjectNET* GetTarget() const { return m_pkTarget; }
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext) { m_spNext = pkNext; }

protected:
    void CopyMembers(NiTimeController* pkDest, NiCloningProcess& kCloning);
    void SetBit(bool bOn, uint16_t usMask)
    {
        m_usFlags = static_cast<uint16_t>(bOn ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }
    // A field of the flags: the bits of the mask, shifted down by uiPos.
    unsigned int GetField(uint16_t usMask, unsigned int uiPos) const
    {
        return static_cast<unsigned int>((m_usFlags & usMask) >> uiPos);
    }
    void SetField(unsigned int uiValue, uint16_t usMask, unsigned int uiPos)
    {
        m_usFlags =
            static_cast<uint16_t>((m_usFlags & ~static_cast<unsigned int>(usMask)) | ((uiValue << uiPos) & usMask));
    }

    uint16_t m_usFlags;
    float m_fFrequency;
    float m_fPhase;
    float m_fLoKeyTime;
    float m_fHiKeyTime;
    float m_fStartTime;
    float m_fLastTime;
    float m_fAccumTime;
    float m_fLastScaledTime;
    NiObjectNET* m_pkTarget;
    NiTimeControllerPtr m_spNext;
};

// Time controller base of the shader system: its key range is open, so the
// default clamp passes scaled time through.
class NiShaderTimeController : public NiTimeController
{
    NiDeclareRTTI;

public:
    NiShaderTimeController();
    ~NiShaderTimeController() override;
};
