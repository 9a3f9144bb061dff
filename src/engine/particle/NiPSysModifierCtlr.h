/*
 * Declares three layers of controllers. The base ties a controller to one modifier by name and
 * pointer, the bool and float layers each supply Update for their value type, and the concrete
 * classes supply the getter and setter of a single value. They sit in the controller chain of the
 * particle system, ahead of the NiPSysUpdateCtlr that runs the modifiers, so a value written in
 * one pass is already in place when the modifiers run. A reset of the system reaches each of them
 * through ResetModifierCtlr.
 */
#pragma once
// Controllers of one value of one named modifier of a particle system: the modifier's active
// flag, and eighteen float parameters of emitters, rotation, gravity, field and air-field
// modifiers.
#include "engine/animation/NiInterpController.h"
#include "engine/main/NiFixedString.h"
#include "engine/particle/NiPSysModifier.h"

NiSmartPointer(NiPSysModifierCtlr);

// Abstract base that knows which modifier is driven but not which value. It has no row in the
// loader table of NiParticleLibrary; only the concrete classes have one.
class NiPSysModifierCtlr : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    ~NiPSysModifierCtlr() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    // Called by NiParticleSystem::ResetParticleSystem for each controller of this kind in the
    // system's chain, after the modifiers have had their own ResetModifier. It is virtual so that
    // a subclass with state of its own can clear it here.
    virtual void ResetModifierCtlr();

    const NiFixedString& GetModifierName() const { return m_kModifierName; }
    // Stores the name and nothing else: m_pkModifier keeps its earlier value, so the name and the
    // pointer can refer to different modifiers until the pointer is set again.
    void SetModifierName(const NiFixedString& kName) { m_kModifierName = kName; }
    NiPSysModifier* GetModifierPointer() const { return m_pkModifier; }

protected:
    NiPSysModifierCtlr();
    explicit NiPSysModifierCtlr(const NiFixedString& kModifierName);
    void CopyMembers(NiPSysModifierCtlr* pkDest, NiCloningProcess& kCloning);
    void FindModifier();
    // The target-class test of each concrete controller.
    virtual bool ModifierIsCorrectType(NiPSysModifier* pkModifier) const;

    // Names should be unique within one particle system: NiParticleSystem::GetModifierByName
    // returns the first match in modifier order, so a second modifier of the same name cannot be
    // reached that way.
    NiFixedString m_kModifierName;
    // A plain pointer that adds no reference. The smart pointers in the system's modifier list
    // keep the modifier alive, so this is valid only while something else holds the modifier.
    NiPSysModifier* m_pkModifier;
};

NiSmartPointer(NiPSysModifierBoolCtlr);

// Bool layer: Update is shared here, while access to the value is left to the subclass through the
// two pure virtual methods.
class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    void Update(float fTime) override;
    NiDeclareInterpolatorUse;
    // The value comes back through the reference and the return value is separate from it, so a
    // returned false must not be read as a value of false.
    virtual bool GetModifierValue(bool& bValue) const = 0;
    virtual void SetModifierValue(bool bValue) = 0;

protected:
    NiPSysModifierBoolCtlr() = default;
    explicit NiPSysModifierBoolCtlr(const NiFixedString& kName) : NiPSysModifierCtlr(kName) {}
};

NiSmartPointer(NiPSysModifierFloatCtlr);

// Float counterpart of the bool layer. It stays abstract because it does not know which modifier
// class holds the value.
class NiPSysModifierFloatCtlr : public NiPSysModifierCtlr
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    void Update(float fTime) override;
    NiDeclareInterpolatorUse;
    virtual bool GetModifierValue(float& fValue) const = 0;
    virtual void SetModifierValue(float fValue) = 0;

protected:
    NiPSysModifierFloatCtlr() = default;
    explicit NiPSysModifierFloatCtlr(const NiFixedString& kName) : NiPSysModifierCtlr(kName) {}
};

NiSmartPointer(NiPSysModifierActiveCtlr);

// Keeps the base's ModifierIsCorrectType, unlike the float controllers, because the active flag
// belongs to NiPSysModifier itself and not to one subclass. NiParticleSystem::DoUpdateSystem skips
// the Update of an inactive modifier, but the system still passes new particles to it.
class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysModifierActiveCtlr);

public:
    NiPSysModifierActiveCtlr() = default;
    explicit NiPSysModifierActiveCtlr(const NiFixedString& kName) : NiPSysModifierBoolCtlr(kName) {}
    bool GetModifierValue(bool& bValue) const override;
    void SetModifierValue(bool bValue) override;
};

// One float controller: its class, the modifier class it drives and the field it reads and
// writes.
#define NI_PSYS_FLOAT_CTLR(classname)                                                                                  \
    NiSmartPointer(classname);                                                                                         \
    class classname : public NiPSysModifierFloatCtlr                                                                   \
    {                                                                                                                  \
        NiDeclareRTTI;                                                                                                 \
        NiDeclareStream;                                                                                               \
        NiDeclareViewerStrings;                                                                                        \
        NiDeclareClone(classname);                                                                                     \
                                                                                                                       \
    public:                                                                                                            \
        classname() = default;                                                                                         \
        explicit classname(const NiFixedString& kName) : NiPSysModifierFloatCtlr(kName) {}                             \
        bool GetModifierValue(float& fValue) const override;                                                           \
        void SetModifierValue(float fValue) override;                                                                  \
                                                                                                                       \
    protected:                                                                                                         \
        bool ModifierIsCorrectType(NiPSysModifier* pkModifier) const override;                                         \
    };

// The lines take no semicolon because the macro body already ends the class with one. A controller
// added here also needs its method definitions, and a row in the loader table of NiParticleLibrary
// before a stream can create it by name.
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysGravityStrengthCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysFieldAttenuationCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterSpeedCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr)
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr)

#undef NI_PSYS_FLOAT_CTLR

// Lowers fTime to the begin key time of every modifier controller of the particle systems at
// or below pkRoot; the effects start their emitters from it.
void FindEarliestParticleKeyTime(NiObjectNET* pkRoot, float& fTime);
