/*
 * Describes emission in layers. The base class keeps the shared settings and leaves one decision,
 * where a particle starts, to a pure virtual method. The volume layer overrides that method and
 * declares a narrower one that also receives the emitter-to-system transform, so the box, sphere
 * and cylinder classes override just the narrower method and add their own dimensions. Position
 * and velocity travel through the layers as references, so a layer can adjust the velocity as well
 * as set the position.
 */
#pragma once
// Emitters: the modifiers that create particles. The emitter controller asks for a number of
// particles with their initial ages; the emitter fills each with a velocity from a speed and two
// angles, a life span, radius, size, colour and a position its class chooses.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiColor.h"
#include "engine/particle/NiPSysModifier.h"

NiSmartPointer(NiPSysEmitter);

class NiPSysEmitter : public NiPSysModifier
{
    NiDeclareRTTI;
    // Abstract streaming, because the pure virtual below means no NiPSysEmitter can be created by
    // itself; the concrete shapes further down use NiDeclareStream and NiDeclareClone instead.
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    ~NiPSysEmitter() override;

    void Update(float fTime, NiPSysData* pkData) override;
    void InitializeNewParticle(NiPSysData* pkData, unsigned short usNewParticle) override;

    // pfAges must hold usNumParticles floats. NiPSysEmitterCtlr passes the oldest particle first,
    // with ages measured back from the end of the emitted span, and may call with a count of zero,
    // when the array pointer may be null and must not be read.
    virtual void EmitParticles(float fTime, unsigned short usNumParticles, const float* pfAges);
    // Both arguments are non-const references, so an override may change the velocity it is given
    // as well as write the position.
    virtual void ComputeInitialPositionAndVelocity(NiPoint3& kPosition, NiPoint3& kVelocity) = 0;

    float GetSpeed() const { return m_fSpeed; }
    // The setters in these classes store the value as given, with no range check or clamp, so a
    // caller has to pass sensible values itself.
    void SetSpeed(float f) { m_fSpeed = f; }
    float GetSpeedVar() const { return m_fSpeedVar; }
    void SetSpeedVar(float f) { m_fSpeedVar = f; }
    float GetDeclination() const { return m_fDeclination; }
    void SetDeclination(float f) { m_fDeclination = f; }
    float GetDeclinationVar() const { return m_fDeclinationVar; }
    void SetDeclinationVar(float f) { m_fDeclinationVar = f; }
    float GetPlanarAngle() const { return m_fPlanarAngle; }
    void SetPlanarAngle(float f) { m_fPlanarAngle = f; }
    float GetPlanarAngleVar() const { return m_fPlanarAngleVar; }
    void SetPlanarAngleVar(float f) { m_fPlanarAngleVar = f; }
    const NiColorA& GetInitialColor() const { return m_kInitialColor; }
    void SetInitialColor(const NiColorA& k) { m_kInitialColor = k; }
    float GetInitialRadius() const { return m_fInitialRadius; }
    void SetInitialRadius(float f) { m_fInitialRadius = f; }
    float GetRadiusVar() const { return m_fRadiusVar; }
    void SetRadiusVar(float f) { m_fRadiusVar = f; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float f) { m_fLifeSpan = f; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float f) { m_fLifeSpanVar = f; }

protected:
    NiPSysEmitter();
    // The parameter order differs from the field order: fRadiusVar comes last here, after the life
    // span pair, while m_fRadiusVar follows m_fInitialRadius below. These are all floats, so
    // swapped arguments still compile.
    NiPSysEmitter(const NiFixedString& kName, uint32_t uiOrder, float fSpeed, float fSpeedVar, float fDeclination,
                  float fDeclinationVar, float fPlanarAngle, float fPlanarAngleVar, const NiColorA& kInitialColor,
                  float fInitialRadius, float fLifeSpan, float fLifeSpanVar, float fRadiusVar);
    void CopyMembers(NiPSysEmitter* pkDest, NiCloningProcess& kCloning);

    float m_fSpeed;
    float m_fSpeedVar;
    float m_fDeclination;
    float m_fDeclinationVar;
    float m_fPlanarAngle;
    float m_fPlanarAngleVar;
    NiColorA m_kInitialColor;
    float m_fInitialRadius;
    float m_fRadiusVar;
    float m_fLifeSpan;
    float m_fLifeSpanVar;
};

NiSmartPointer(NiPSysVolumeEmitter);

// An emitter that picks a point inside a volume that a scene object (not owned) places and
// orients relative to the particle system.
class NiPSysVolumeEmitter : public NiPSysEmitter
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    ~NiPSysVolumeEmitter() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;
    void ComputeInitialPositionAndVelocity(NiPoint3& kPosition, NiPoint3& kVelocity) override;
    // The hook for shapes. kEmitterToPSys maps from the emitter object's space to that of the
    // particle system, so a shape can choose its point in its own local space and leave the
    // conversion to PlaceInSystem.
    virtual void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys, NiPoint3& kPosition,
                                                         NiPoint3& kVelocity) = 0;

    NiAVObject* GetEmitterObj() const { return m_pkEmitterObj; }
    void SetEmitterObj(NiAVObject* pk) { m_pkEmitterObj = pk; }

protected:
    NiPSysVolumeEmitter();
    // Takes no uiOrder, unlike the base constructor, so callers of a volume emitter cannot choose
    // the order here.
    NiPSysVolumeEmitter(const NiFixedString& kName, NiAVObject* pkEmitterObj, float fSpeed, float fSpeedVar,
                        float fDeclination, float fDeclinationVar, float fPlanarAngle, float fPlanarAngleVar,
                        const NiColorA& kInitialColor, float fInitialRadius, float fLifeSpan, float fLifeSpanVar,
                        float fRadiusVar);
    void CopyMembers(NiPSysVolumeEmitter* pkDest, NiCloningProcess& kCloning);
    // Static, so it depends on its arguments alone: it returns the position and can alter the
    // velocity in place through the reference.
    static NiPoint3 PlaceInSystem(const NiTransform& kEmitterToPSys, const NiPoint3& kLocal, NiPoint3& kVelocity);

    // A raw pointer: storing it does not keep the object alive, so the object must stay valid for
    // as long as the emitter may use it.
    NiAVObject* m_pkEmitterObj;
};

NiSmartPointer(NiPSysBoxEmitter);

class NiPSysBoxEmitter : public NiPSysVolumeEmitter
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysBoxEmitter);

public:
    NiPSysBoxEmitter();
    // The three box dimensions sit between the emitter object and the speed, all as plain floats,
    // so a call that leaves out or shifts one can be hard to spot.
    NiPSysBoxEmitter(const NiFixedString& kName, NiAVObject* pkEmitterObj, float fWidth, float fHeight, float fDepth,
                     float fSpeed, float fSpeedVar, float fDeclination, float fDeclinationVar, float fPlanarAngle,
                     float fPlanarAngleVar, const NiColorA& kInitialColor, float fInitialRadius, float fLifeSpan,
                     float fLifeSpanVar, float fRadiusVar);

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys, NiPoint3& kPosition,
                                                 NiPoint3& kVelocity) override;

    float GetEmitterWidth() const { return m_fEmitterWidth; }
    void SetEmitterWidth(float f) { m_fEmitterWidth = f; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float f) { m_fEmitterHeight = f; }
    float GetEmitterDepth() const { return m_fEmitterDepth; }
    void SetEmitterDepth(float f) { m_fEmitterDepth = f; }

protected:
    float m_fEmitterWidth;
    float m_fEmitterHeight;
    float m_fEmitterDepth;
};

NiSmartPointer(NiPSysSphereEmitter);

class NiPSysSphereEmitter : public NiPSysVolumeEmitter
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysSphereEmitter);

public:
    // The default constructor is the sole one declared, so the radius, the emitter object and the
    // inherited settings are given through the setters after creation.
    NiPSysSphereEmitter();

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys, NiPoint3& kPosition,
                                                 NiPoint3& kVelocity) override;

    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float f) { m_fEmitterRadius = f; }

protected:
    float m_fEmitterRadius;
};

NiSmartPointer(NiPSysCylinderEmitter);

class NiPSysCylinderEmitter : public NiPSysVolumeEmitter
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysCylinderEmitter);

public:
    // As with the sphere, there is no constructor with settings: radius and height are set
    // separately, and neither setter looks at the other value.
    NiPSysCylinderEmitter();

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys, NiPoint3& kPosition,
                                                 NiPoint3& kVelocity) override;

    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float f) { m_fEmitterRadius = f; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float f) { m_fEmitterHeight = f; }

protected:
    float m_fEmitterRadius;
    float m_fEmitterHeight;
};
