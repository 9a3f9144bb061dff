/*
 * Declares three modifiers that share one pattern: settings are held here, and Update applies them
 * to the arrays of the NiPSysData it is given. Only the rotation modifier also takes part in
 * setting up new particles and in the step after linking.
 */
#pragma once
// The modifiers of how particles look over their life: growing and fading, colour keyed over the
// normalised age, and rotation.
#include "engine/animation/NiKeyData.h"
#include "engine/main/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"

NiSmartPointer(NiPSysGrowFadeModifier);

// Scales particles up after birth and down before death. Each ramp acts on the one generation it
// names, and a time of 0 switches that ramp off.
class NiPSysGrowFadeModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysGrowFadeModifier);

public:
    NiPSysGrowFadeModifier();
    NiPSysGrowFadeModifier(const NiFixedString& kName, float fGrowTime, uint16_t usGrowGeneration, float fFadeTime,
                           uint16_t usFadeGeneration);

    void Update(float fTime, NiPSysData* pkData) override;

    float GetGrowTime() const { return m_fGrowTime; }
    float GetFadeTime() const { return m_fFadeTime; }

protected:
    float m_fGrowTime;
    uint16_t m_usGrowGeneration;
    float m_fFadeTime;
    uint16_t m_usFadeGeneration;
};

NiSmartPointer(NiPSysColorModifier);

// Colours particles from shared key data. SetColorData keeps the two cached key times in step with
// the data, so the pointer should not be changed without it.
class NiPSysColorModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysColorModifier);

public:
    NiPSysColorModifier();
    ~NiPSysColorModifier() override;

    void Update(float fTime, NiPSysData* pkData) override;

    NiColorData* GetColorData() const { return m_spColorData; }
    // Accepts null, after which Update leaves the colours as they are.
    void SetColorData(NiColorData* pkData);
    float GetLoKeyTime() const { return m_fLoKeyTime; }
    float GetHiKeyTime() const { return m_fHiKeyTime; }

protected:
    NiColorDataPtr m_spColorData;
    // First and last key time, as fractions of the life span; both are 0 without keys.
    float m_fLoKeyTime;
    float m_fHiKeyTime;
};

NiSmartPointer(NiPSysRotationModifier);

// Spins particles about an axis. The initial values are read when a particle is set up, so the
// setters affect later particles and not those already alive.
class NiPSysRotationModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysRotationModifier);

public:
    NiPSysRotationModifier();
    NiPSysRotationModifier(const NiFixedString& kName, float fInitialRotSpeed, float fInitialRotSpeedVar,
                           bool bRandomRotSpeedSign, float fInitialRotAngle, float fInitialRotAngleVar,
                           bool bRandomInitialAxis, const NiPoint3& kInitialAxis);

    void Update(float fTime, NiPSysData* pkData) override;
    // Writes the slot usNewParticle, which must already be a valid index into the arrays.
    void InitializeNewParticle(NiPSysData* pkData, unsigned short usNewParticle) override;
    void PostLinkObject(NiStream& kStream) override;

    float GetInitialRotSpeed() const { return m_fInitialRotSpeed; }
    void SetInitialRotSpeed(float f) { m_fInitialRotSpeed = f; }
    float GetInitialRotSpeedVar() const { return m_fInitialRotSpeedVar; }
    void SetInitialRotSpeedVar(float f) { m_fInitialRotSpeedVar = f; }
    float GetInitialRotAngle() const { return m_fInitialRotAngle; }
    void SetInitialRotAngle(float f) { m_fInitialRotAngle = f; }
    float GetInitialRotAngleVar() const { return m_fInitialRotAngleVar; }
    void SetInitialRotAngleVar(float f) { m_fInitialRotAngleVar = f; }
    const NiPoint3& GetInitialAxis() const { return m_kInitialAxis; }
    bool GetRandomInitialAxis() const { return m_bRandomInitialAxis; }
    bool GetRandomRotSpeedSign() const { return m_bRandomRotSpeedSign; }

protected:
    // Angles are in radians and speeds in radians per unit of update time, since Update wraps at
    // 6.2831855.
    float m_fInitialRotSpeed;
    float m_fInitialRotSpeedVar;
    float m_fInitialRotAngle;
    float m_fInitialRotAngleVar;
    // Not used for new particles while m_bRandomInitialAxis is true.
    NiPoint3 m_kInitialAxis;
    bool m_bRandomInitialAxis;
    bool m_bRandomRotSpeedSign;
};
