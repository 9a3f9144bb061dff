/*
 * Declares a shared base and the fields built on it. The base holds the strength and range
 * settings and the early-out test; each concrete field adds its own settings and an Update that
 * changes particle velocities. Setters that feed a derived member, such as a square, a unit vector
 * or a period, must be used instead of writing the member directly, or the two drift apart.
 */
#pragma once
// Force fields placed by a scene object: gravity, vortex, turbulence, radial, drag and air
// (wind), each with a magnitude, an attenuation with distance and an optional maximum distance.
#include "engine/particle/NiPSysForceModifiers.h"

#include <cfloat>

NiSmartPointer(NiPSysFieldModifier);

// The base of the fields. It takes the object link from NiPSysObjectForce and leaves Update to the
// concrete classes.
class NiPSysFieldModifier : public NiPSysObjectForce
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    ~NiPSysFieldModifier() override;

    // The field object is the base's force object under another name, so cloning and streaming of
    // the link are handled there. With a null object the fields do nothing.
    NiAVObject* GetFieldObj() const { return m_pkForceObj; }
    void SetFieldObj(NiAVObject* pk) { m_pkForceObj = pk; }
    float GetMagnitude() const { return m_fMagnitude; }
    void SetMagnitude(float f) { m_fMagnitude = f; }
    float GetAttenuation() const { return m_fAttenuation; }
    void SetAttenuation(float f) { m_fAttenuation = f; }
    bool GetUseMaxDistance() const { return m_bUseMaxDistance; }
    void SetUseMaxDistance(bool b) { m_bUseMaxDistance = b; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    // Sets the distance and its square together: 5 stores 25 as well. The limit has no effect
    // until SetUseMaxDistance turns it on.
    void SetMaxDistance(float f)
    {
        m_fMaxDistance = f;
        m_fMaxDistanceSqr = f * f;
    }
    float GetMaxDistanceSqr() const { return m_fMaxDistanceSqr; }

protected:
    NiPSysFieldModifier();
    void CopyMembers(NiPSysFieldModifier* pkDest, NiCloningProcess& kCloning);
    // False when the update has nothing to do.
    bool Prepare(NiPSysData* pkData, NiTransform& kT) const;
    // Expects the squared distance, not the distance. A particle exactly at the limit is still
    // inside, and without a limit nothing is beyond it.
    bool BeyondMaxDistance(float fD2) const { return m_bUseMaxDistance && fD2 > m_fMaxDistanceSqr; }

    float m_fMagnitude;
    // Zero means no fading with distance. Otherwise it is an exponent in gravity, vortex, radial
    // and air, but a factor on the distance in turbulence and drag.
    float m_fAttenuation;
    bool m_bUseMaxDistance;
    float m_fMaxDistance;
    float m_fMaxDistanceSqr;
};

// The part of the declaration that the concrete fields share. It ends in the public section, so
// what follows it in a class is public until the next label.
#define NI_PSYS_FIELD_CLASS(classname)                                                                                 \
    NiDeclareRTTI;                                                                                                     \
    NiDeclareStream;                                                                                                   \
    NiDeclareViewerStrings;                                                                                            \
    NiDeclareClone(classname);                                                                                         \
                                                                                                                       \
public:                                                                                                                \
    classname();                                                                                                       \
    void Update(float fTime, NiPSysData* pkData) override;

NiSmartPointer(NiPSysGravityFieldModifier);
class NiPSysGravityFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysGravityFieldModifier)
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& k);

protected:
    NiPoint3 m_kDirection;
    // Derived from m_kDirection by SetDirection; not saved.
    NiPoint3 m_kUnitDirection;
};

NiSmartPointer(NiPSysVortexFieldModifier);
class NiPSysVortexFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysVortexFieldModifier)
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& k) { m_kDirection = k; }

protected:
    // Kept as given and made a unit vector at each update, so its length has no effect. Zero turns
    // the field off.
    NiPoint3 m_kDirection;
};

NiSmartPointer(NiPSysTurbulenceFieldModifier);
class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysTurbulenceFieldModifier)
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f);
    float GetPeriod() const { return m_fPeriod; }

protected:
    float m_fFrequency;
    // The least time between two kicks, derived from the frequency.
    float m_fPeriod;
    // Time of the last kick, changed by Update and neither saved nor copied.
    float m_fLastKick;
};

NiSmartPointer(NiPSysRadialFieldModifier);
class NiPSysRadialFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysRadialFieldModifier)
    void SetRadialType(float f) { m_fRadialType = f; }

protected:
    // Scales the attenuation divisor; zero turns attenuation off.
    float m_fRadialType;
};

NiSmartPointer(NiPSysDragFieldModifier);
class NiPSysDragFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysDragFieldModifier)
    void SetUseDirection(bool b) { m_bUseDirection = b; }
    void SetDirection(const NiPoint3& k) { m_kDirection = k; }

protected:
    // When set, drag depends on how closely a particle's heading follows m_kDirection, and a zero
    // direction means no drag.
    bool m_bUseDirection;
    NiPoint3 m_kDirection;
};

NiSmartPointer(NiPSysAirFieldModifier);
class NiPSysAirFieldModifier : public NiPSysFieldModifier
{
    NI_PSYS_FIELD_CLASS(NiPSysAirFieldModifier)
    const NiPoint3& GetDirection() const { return m_kDirection; }
    const NiPoint3& GetUnitDirection() const { return m_kUnitDirection; }
    void SetDirection(const NiPoint3& k);
    float GetAirFriction() const { return m_fAirFriction; }
    void SetAirFriction(float f) { m_fAirFriction = f; }
    float GetInheritVelocity() const { return m_fInheritVelocity; }
    void SetInheritVelocity(float f) { m_fInheritVelocity = f; }
    bool GetInheritRotation() const { return m_bInheritRotation; }
    void SetInheritRotation(bool b) { m_bInheritRotation = b; }
    bool GetComponentOnly() const { return m_bComponentOnly; }
    bool GetEnableSpread() const { return m_bEnableSpread; }
    void SetEnableSpread(bool b) { m_bEnableSpread = b; }
    float GetSpread() const { return m_fSpread; }
    void SetSpread(float f) { m_fSpread = f; }

protected:
    // Where the object was at the last update, in the system's space. FLT_MAX marks that none is
    // known yet. Together with m_fLastUpdateTime it yields the object's velocity.
    NiPoint3 m_kLastFieldPosition;
    float m_fLastUpdateTime;
    NiPoint3 m_kDirection;
    NiPoint3 m_kUnitDirection;
    // Share of the wind velocity added per unit of time while a particle is slower than the wind.
    float m_fAirFriction;
    // Share of the object's own velocity that is added to the wind.
    float m_fInheritVelocity;
    bool m_bInheritRotation;
    bool m_bComponentOnly;
    bool m_bEnableSpread;
    // Half angle of the cone as a share of 90 degrees; read only when spread is enabled.
    float m_fSpread;
};

#undef NI_PSYS_FIELD_CLASS
