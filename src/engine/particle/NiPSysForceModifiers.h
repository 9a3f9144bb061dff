/*
 * The base class holds the raw scene-object pointer and offers PlaceInSystem, which gives an
 * origin and a unit axis in the particle system's own space. Each derived class adds its own axis,
 * strength and falloff values and applies them in its Update override. The inline setters only
 * store what they are given, with no range check, so a new value counts from the next Update that
 * reads it.
 */
#pragma once
// Forces on the live particles' velocities: gravity along an axis or towards a point, drag along
// an axis within a range, and a bomb pushing away from a point, line or plane. A scene object
// (not owned) places each force relative to the system on every update.
#include "engine/main/NiAVObject.h"
#include "engine/particle/NiPSysModifier.h"

// The scene-object link shared by the forces and fields.
class NiPSysObjectForce : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    ~NiPSysObjectForce() override;
    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    NiAVObject* GetForceObject() const { return m_pkForceObj; }
    void SetForceObject(NiAVObject* pk) { m_pkForceObj = pk; }

protected:
    // Both constructors are protected, so the class serves only as a base for concrete forces.
    NiPSysObjectForce();
    NiPSysObjectForce(const NiFixedString& kName, uint32_t uiOrder, NiAVObject* pkObject);
    void CopyMembers(NiPSysObjectForce* pkDest, NiCloningProcess& kCloning);
    bool ObjectsEqual(NiPSysObjectForce* pkOther) const;
    const char* ObjectName() const;
    // The object's position P and unit axis D in the system's space.
    void PlaceInSystem(const NiPoint3& kAxis, NiPoint3& kP, NiPoint3& kD) const;

    // A raw pointer that takes no reference and so does not keep the object alive. Whoever
    // destroys the object must first point this elsewhere through SetForceObject.
    NiAVObject* m_pkForceObj;
};

NiSmartPointer(NiPSysGravityModifier);

class NiPSysGravityModifier : public NiPSysObjectForce
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysGravityModifier);

public:
    // The numbers are explicit because the value is kept as a plain uint32_t in m_eForceType.
    // Renumbering would change the meaning of values already stored.
    enum ForceType : uint32_t
    {
        FORCE_PLANAR = 0,
        FORCE_SPHERICAL = 1
    };

    NiPSysGravityModifier();
    NiPSysGravityModifier(const NiFixedString& kName, NiAVObject* pkGravityObj, const NiPoint3& kGravityAxis,
                          float fDecay, float fStrength, ForceType eForceType, float fTurbulence,
                          float fTurbulenceScale);

    void Update(float fTime, NiPSysData* pkData) override;

    float GetStrength() const { return m_fStrength; }
    void SetStrength(float f) { m_fStrength = f; }
    void SetDecay(float f) { m_fDecay = f; }
    // Amount and scale are set together, so a caller who wants to change one must pass the other
    // again.
    void SetTurbulence(float f, float fScale)
    {
        m_fTurbulence = f;
        m_fTurbulenceScale = fScale;
    }

protected:
    NiPoint3 m_kGravityAxis;
    float m_fDecay;
    float m_fStrength;
    uint32_t m_eForceType;
    float m_fTurbulence;
    float m_fTurbulenceScale;
};

NiSmartPointer(NiPSysDragModifier);

class NiPSysDragModifier : public NiPSysObjectForce
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysDragModifier);

public:
    NiPSysDragModifier();

    void Update(float fTime, NiPSysData* pkData) override;

    void SetDragAxis(const NiPoint3& k) { m_kDragAxis = k; }
    void SetPercentage(float f) { m_fPercentage = f; }
    // Both distances are replaced in one call and neither is checked against the other.
    void SetRange(float fRange, float fFalloff)
    {
        m_fRange = fRange;
        m_fRangeFalloff = fFalloff;
    }

protected:
    NiPoint3 m_kDragAxis;
    float m_fPercentage;
    float m_fRange;
    float m_fRangeFalloff;
};

NiSmartPointer(NiPSysBombModifier);

class NiPSysBombModifier : public NiPSysObjectForce
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysBombModifier);

public:
    enum DecayType : uint32_t
    {
        NONE = 0,
        LINEAR = 1,
        EXPONENTIAL = 2
    };
    enum SymmType : uint32_t
    {
        SPHERICAL = 0,
        CYLINDRICAL = 1,
        PLANAR = 2
    };

    NiPSysBombModifier();

    void Update(float fTime, NiPSysData* pkData) override;

    void SetBombAxis(const NiPoint3& k) { m_kBombAxis = k; }
    void SetDecay(float f) { m_fDecay = f; }
    void SetDeltaV(float f) { m_fDeltaV = f; }
    // Takes a plain integer, not a DecayType, so a number outside the enum is stored as it is.
    // SetSymmType works the same way.
    void SetDecayType(uint32_t e) { m_eDecayType = e; }
    void SetSymmType(uint32_t e) { m_eSymmType = e; }

protected:
    NiPoint3 m_kBombAxis;
    float m_fDecay;
    float m_fDeltaV;
    uint32_t m_eDecayType;
    uint32_t m_eSymmType;
};
