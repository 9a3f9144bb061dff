/*
 * Animates one value of one particle modifier. The base controller finds the modifier by name in
 * the target particle system and keeps a plain pointer to it in m_pkModifier, which is null when
 * the name is missing or the kind is wrong. The bool and float layers sample the interpolator on
 * each successful update and pass the value to SetModifierValue, which the concrete controllers
 * implement together with GetModifierValue. A target must therefore be set before an update can
 * have an effect. The last function walks a scene for the earliest key time of such controllers.
 */
#include "engine/particle/NiPSysModifierCtlr.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiParticleSystem.h"

#include <cfloat>

NiImplementRTTI(NiPSysModifierCtlr, NiSingleInterpController);
NiImplementRTTI(NiPSysModifierBoolCtlr, NiPSysModifierCtlr);
NiImplementRTTI(NiPSysModifierFloatCtlr, NiPSysModifierCtlr);
NiImplementRTTI(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr);
// Only concrete controllers get a create function; the base, bool and float layers above have
// run-time type information alone.
NiImplementCreateObject(NiPSysModifierActiveCtlr);

// ---------------------------------------------------------------------------
// Modifier lookup

NiPSysModifierCtlr::NiPSysModifierCtlr() : m_pkModifier(nullptr)
{}

// Only the name is known here. The modifier itself is looked up once the controller gets a target.
NiPSysModifierCtlr::NiPSysModifierCtlr(const NiFixedString& kModifierName)
    : m_kModifierName(kModifierName), m_pkModifier(nullptr)
{}

NiPSysModifierCtlr::~NiPSysModifierCtlr() = default;

void NiPSysModifierCtlr::ResetModifierCtlr()
{}

// The base accepts any modifier. The float controllers made by the macro below narrow this to the
// class whose field they drive.
bool NiPSysModifierCtlr::ModifierIsCorrectType(NiPSysModifier*) const
{
    return true;
}

// Resolves the name again from scratch and overwrites the old result. A target that is no particle
// system, or an unknown name, leaves the pointer null, and Update then writes nothing.
void NiPSysModifierCtlr::FindModifier()
{
    NiParticleSystem* pkSystem = NiDynamicCast(NiParticleSystem, m_pkTarget);
    m_pkModifier = pkSystem ? pkSystem->GetModifierByName(m_kModifierName) : nullptr;
    // A modifier of the wrong kind is never written through this controller's typed setter.
    if (m_pkModifier && !ModifierIsCorrectType(m_pkModifier))
        m_pkModifier = nullptr;
}

void NiPSysModifierCtlr::SetTarget(NiObjectNET* pkTarget)
{
    // Cleared first, so that a modifier of the former system is not kept when the new target is
    // null and no search follows.
    m_pkModifier = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    if (m_pkTarget)
        FindModifier();
}

// The search has to wait until the links are resolved: while LoadBinary runs, the target and its
// modifiers may not be connected yet, and only the name is stored.
void NiPSysModifierCtlr::PostLinkObject(NiStream& kStream)
{
    NiSingleInterpController::PostLinkObject(kStream);
    if (m_pkTarget)
        FindModifier();
}

// Tests a candidate without changing m_pkModifier. The name is looked up in the candidate system,
// not in the current target, yet the answer is also false while this controller has no target or
// no name.
bool NiPSysModifierCtlr::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    NiParticleSystem* pkSystem = NiDynamicCast(NiParticleSystem, pkTarget);
    if (!pkSystem || !m_kModifierName.Exists() || !m_pkTarget)
        return false;
    NiPSysModifier* pkModifier = pkSystem->GetModifierByName(m_kModifierName);
    return pkModifier && ModifierIsCorrectType(pkModifier);
}

// Only the name is copied. The clone's modifier pointer is chosen in ProcessClone, when the clone
// map can tell whether the modifier was cloned too.
void NiPSysModifierCtlr::CopyMembers(NiPSysModifierCtlr* pkDest, NiCloningProcess& kCloning)
{
    NiSingleInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_kModifierName = m_kModifierName;
}

void NiPSysModifierCtlr::ProcessClone(NiCloningProcess& kCloning)
{
    NiSingleInterpController::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    if (!kCloning.m_pkCloneMap->GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    NiPSysModifierCtlr* pkDest = static_cast<NiPSysModifierCtlr*>(pkClone);
    // With no target on either side there is no system to work on, so the clone's modifier pointer
    // is left as it is.
    if (!m_pkTarget || !pkDest->m_pkTarget)
        return;
    NiObject* pkModifierClone = nullptr;
    // If the whole system was cloned, the map leads from the source modifier to its clone, and the
    // new controller drives that one. If the modifier is not in the map, the clone drives the same
    // modifier as the source.
    if (m_pkModifier && kCloning.m_pkCloneMap->GetAt(m_pkModifier, pkModifierClone) && pkModifierClone)
        pkDest->m_pkModifier = static_cast<NiPSysModifier*>(pkModifierClone);
    else
        pkDest->m_pkModifier = m_pkModifier;
}

void NiPSysModifierCtlr::LoadBinary(NiStream& kStream)
{
    NiSingleInterpController::LoadBinary(kStream);
    // This link lies between the base class's fields and the name, so the three reads must stay in
    // this order. The bool and float layers deal with it in their LinkObject through
    // LinkOldKeyData.
    ReadOldKeyDataLink(kStream);
    kStream.LoadFixedString(m_kModifierName);
}

void NiPSysModifierCtlr::LinkObject(NiStream& kStream)
{
    NiSingleInterpController::LinkObject(kStream);
}

bool NiPSysModifierCtlr::RegisterStreamables(NiStream& kStream)
{
    if (!NiSingleInterpController::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kModifierName);
    return true;
}

void NiPSysModifierCtlr::SaveBinary(NiStream& kStream)
{
    NiSingleInterpController::SaveBinary(kStream);
    kStream.SaveFixedString(m_kModifierName);
}

bool NiPSysModifierCtlr::IsEqual(NiObject* pkObject)
{
    if (!NiSingleInterpController::IsEqual(pkObject))
        return false;
    NiPSysModifierCtlr* pk = static_cast<NiPSysModifierCtlr*>(pkObject);
    // Compares the modifiers the two controllers drive, beside the name: the same name on
    // differing modifiers is not enough.
    if (!NiLinksEqual(m_pkModifier, pk->m_pkModifier))
        return false;
    return m_kModifierName == pk->m_kModifierName;
}

void NiPSysModifierCtlr::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiSingleInterpController::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysModifierCtlr::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("Modifier Name", m_kModifierName));
}

// ---------------------------------------------------------------------------
// Bool and float controllers

void NiPSysModifierBoolCtlr::Update(float fTime)
{
    float fScaled = 0.0f;
    // UpdateTime comes first, so it runs even when no modifier was found. It also yields the
    // scaled time that the interpolator is sampled at.
    if (!UpdateTime(fTime, fScaled) || !m_pkModifier)
        return;
    bool bValue = false;
    // When the interpolator has no value to give, nothing is written and the modifier keeps its
    // last value.
    if (m_spInterpolator->Update(fScaled, m_pkTarget, bValue))
        SetModifierValue(bValue);
}

// The pose starts with the modifier's present value, so putting it in does not change the effect
// by itself. Without a modifier the read fails and the pose holds false.
NiInterpolator* NiPSysModifierBoolCtlr::CreatePoseInterpolator(unsigned short)
{
    bool bValue = false;
    GetModifierValue(bValue);
    return new NiBoolInterpolator(bValue);
}

// Brings an existing pose up to the modifier's present value. Unlike CreatePoseInterpolator, a
// failed read changes nothing here: the pose keeps its old value instead of falling back to false.
// An interpolator of another class is ignored.
void NiPSysModifierBoolCtlr::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiBoolInterpolator* pkPose = NiDynamicCast(NiBoolInterpolator, pkInterp);
    bool bValue = false;
    if (pkPose && GetModifierValue(bValue))
        pkPose->SetPoseValue(bValue);
}

NiBlendInterpolator* NiPSysModifierBoolCtlr::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                     float fWeightThreshold,
                                                                     unsigned char ucArraySize) const
{
    // The blend class must match the value type: Update asks the interpolator for a bool, and this
    // one blends bools.
    return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierBoolCtlr::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    // Null is refused. Otherwise the test is what value the interpolator can deliver, not its
    // class, so a blend or a timeline interpolator can pass as well as a plain one.
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

void NiPSysModifierBoolCtlr::LoadBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::LoadBinary(kStream);
}
void NiPSysModifierBoolCtlr::LinkObject(NiStream& kStream)
{
    NiPSysModifierCtlr::LinkObject(kStream);
    // Key data linked directly to the controller is wrapped in an interpolator, so that Update has
    // just one way to sample. Bool keys get the timeline interpolator, not the plain
    // NiBoolInterpolator used for poses.
    LinkOldKeyData<NiBoolTimelineInterpolator, NiBoolData>(kStream);
}
bool NiPSysModifierBoolCtlr::RegisterStreamables(NiStream& kStream)
{
    return NiPSysModifierCtlr::RegisterStreamables(kStream);
}
void NiPSysModifierBoolCtlr::SaveBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::SaveBinary(kStream);
}
bool NiPSysModifierBoolCtlr::IsEqual(NiObject* pkObject)
{
    return NiPSysModifierCtlr::IsEqual(pkObject);
}
void NiPSysModifierBoolCtlr::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifierCtlr::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysModifierBoolCtlr::ms_RTTI.GetName()));
}

// The float twin of the bool update: the value goes through the virtual SetModifierValue, so a
// concrete controller can limit it before it reaches the modifier.
void NiPSysModifierFloatCtlr::Update(float fTime)
{
    float fScaled = 0.0f;
    if (!UpdateTime(fTime, fScaled) || !m_pkModifier)
        return;
    float fValue = 0.0f;
    if (m_spInterpolator->Update(fScaled, m_pkTarget, fValue))
        SetModifierValue(fValue);
}

NiInterpolator* NiPSysModifierFloatCtlr::CreatePoseInterpolator(unsigned short)
{
    // The result is not checked, since fValue already holds the fallback: without a modifier of
    // the right class the pose is 0.
    float fValue = 0.0f;
    GetModifierValue(fValue);
    return new NiFloatInterpolator(fValue);
}

void NiPSysModifierFloatCtlr::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiFloatInterpolator* pkPose = NiDynamicCast(NiFloatInterpolator, pkInterp);
    float fValue = 0.0f;
    // Written only after a successful read, so a lost modifier does not reset the pose to 0.
    if (pkPose && GetModifierValue(fValue))
        pkPose->SetPoseValue(fValue);
}

NiBlendInterpolator* NiPSysModifierFloatCtlr::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                      float fWeightThreshold,
                                                                      unsigned char ucArraySize) const
{
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierFloatCtlr::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void NiPSysModifierFloatCtlr::LoadBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::LoadBinary(kStream);
}
void NiPSysModifierFloatCtlr::LinkObject(NiStream& kStream)
{
    NiPSysModifierCtlr::LinkObject(kStream);
    // Same step as in the bool layer, but float keys go into the plain NiFloatInterpolator.
    LinkOldKeyData<NiFloatInterpolator, NiFloatData>(kStream);
}
bool NiPSysModifierFloatCtlr::RegisterStreamables(NiStream& kStream)
{
    return NiPSysModifierCtlr::RegisterStreamables(kStream);
}
void NiPSysModifierFloatCtlr::SaveBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::SaveBinary(kStream);
}
bool NiPSysModifierFloatCtlr::IsEqual(NiObject* pkObject)
{
    return NiPSysModifierCtlr::IsEqual(pkObject);
}
void NiPSysModifierFloatCtlr::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifierCtlr::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysModifierFloatCtlr::ms_RTTI.GetName()));
}

// ---------------------------------------------------------------------------
// The active flag

bool NiPSysModifierActiveCtlr::GetModifierValue(bool& bValue) const
{
    // False tells the caller that bValue was not touched, so its own default stands.
    if (!m_pkModifier)
        return false;
    bValue = m_pkModifier->GetActive();
    return true;
}

void NiPSysModifierActiveCtlr::SetModifierValue(bool bValue)
{
    // SetActive is virtual and may do more than store the flag, so it is called only on a change.
    // For an active modifier, sampled values of true, true, false, false lead to a single call, at
    // the first false.
    if (m_pkModifier && m_pkModifier->GetActive() != bValue)
        m_pkModifier->SetActive(bValue);
}

NiImplementBaseMembers(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr);

namespace
{
// Limits a value to 0..1, used for air friction, inherited velocity and spread: 1.3 becomes 1,
// -0.2 becomes 0, and 0.4 passes unchanged. A NaN fails both comparisons and comes back as it is.
float PSysCtlrUnitClamp(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}
} // namespace

// The eighteen float controllers: class, modifier class, the read of the field and its write.
#define NI_PSYS_FLOAT_CTLR_IMPL(classname, modclass, getexpr, setstmt)                                                 \
    NiImplementRTTI(classname, NiPSysModifierFloatCtlr);                                                               \
    NiImplementCreateObject(classname);                                                                                \
    NiImplementBaseMembers(classname, NiPSysModifierFloatCtlr);                                                        \
    bool classname::ModifierIsCorrectType(NiPSysModifier* pkModifier) const                                            \
    {                                                                                                                  \
        return NiIsKindOf(modclass, pkModifier);                                                                       \
    }                                                                                                                  \
    bool classname::GetModifierValue(float& fValue) const                                                              \
    {                                                                                                                  \
        modclass* pk = NiDynamicCast(modclass, m_pkModifier);                                                          \
        if (!pk)                                                                                                       \
            return false;                                                                                              \
        fValue = pk->getexpr;                                                                                          \
        return true;                                                                                                   \
    }                                                                                                                  \
    void classname::SetModifierValue(float fValue)                                                                     \
    {                                                                                                                  \
        if (modclass* pk = NiDynamicCast(modclass, m_pkModifier))                                                      \
            pk->setstmt;                                                                                               \
    }

// The last two arguments are pasted behind "pk->", so this entry reads pk->GetInitialRotSpeed()
// and writes pk->SetInitialRotSpeed(fValue). The name fValue in an entry is the parameter of the
// generated SetModifierValue and must be spelled that way. The class test accepts derived classes,
// so the NiPSysFieldModifier and NiPSysEmitter entries work for any kind of field or emitter.
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysInitialRotSpeedCtlr, NiPSysRotationModifier, GetInitialRotSpeed(),
                        SetInitialRotSpeed(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysInitialRotSpeedVarCtlr, NiPSysRotationModifier, GetInitialRotSpeedVar(),
                        SetInitialRotSpeedVar(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysInitialRotAngleCtlr, NiPSysRotationModifier, GetInitialRotAngle(),
                        SetInitialRotAngle(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysInitialRotAngleVarCtlr, NiPSysRotationModifier, GetInitialRotAngleVar(),
                        SetInitialRotAngleVar(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysGravityStrengthCtlr, NiPSysGravityModifier, GetStrength(), SetStrength(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysFieldMagnitudeCtlr, NiPSysFieldModifier, GetMagnitude(), SetMagnitude(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysFieldAttenuationCtlr, NiPSysFieldModifier, GetAttenuation(), SetAttenuation(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysFieldMaxDistanceCtlr, NiPSysFieldModifier, GetMaxDistance(), SetMaxDistance(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterSpeedCtlr, NiPSysEmitter, GetSpeed(), SetSpeed(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterDeclinationCtlr, NiPSysEmitter, GetDeclination(), SetDeclination(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterDeclinationVarCtlr, NiPSysEmitter, GetDeclinationVar(), SetDeclinationVar(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterPlanarAngleCtlr, NiPSysEmitter, GetPlanarAngle(), SetPlanarAngle(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterPlanarAngleVarCtlr, NiPSysEmitter, GetPlanarAngleVar(), SetPlanarAngleVar(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterInitialRadiusCtlr, NiPSysEmitter, GetInitialRadius(), SetInitialRadius(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysEmitterLifeSpanCtlr, NiPSysEmitter, GetLifeSpan(), SetLifeSpan(fValue))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysAirFieldAirFrictionCtlr, NiPSysAirFieldModifier, GetAirFriction(),
                        SetAirFriction(PSysCtlrUnitClamp(fValue)))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysAirFieldInheritVelocityCtlr, NiPSysAirFieldModifier, GetInheritVelocity(),
                        SetInheritVelocity(PSysCtlrUnitClamp(fValue)))
NI_PSYS_FLOAT_CTLR_IMPL(NiPSysAirFieldSpreadCtlr, NiPSysAirFieldModifier, GetSpread(),
                        SetSpread(PSysCtlrUnitClamp(fValue)))

#undef NI_PSYS_FLOAT_CTLR_IMPL

// ---------------------------------------------------------------------------

void FindEarliestParticleKeyTime(NiObjectNET* pkRoot, float& fTime)
{
    // fTime is both input and output and is only ever lowered. The caller must start it at a high
    // value such as FLT_MAX: with begin times of 0.5 and 0.2 in the scene it ends at 0.2, but
    // started at 0 it would stay 0. If no controller is found, it keeps the value passed in.
    if (!pkRoot)
        return;
    if (NiIsKindOf(NiParticleSystem, pkRoot))
    {
        // Only modifier controllers count. Other controllers on the same system, such as one that
        // moves it, do not affect the result.
        for (NiTimeController* pk = pkRoot->GetControllers(); pk; pk = pk->GetNext())
            if (NiIsKindOf(NiPSysModifierCtlr, pk) && pk->GetBeginKeyTime() < fTime)
                fTime = pk->GetBeginKeyTime();
        // A particle system ends its branch of the walk; nothing below it is visited.
        return;
    }
    // Child slots can be empty, so each one is tested before the descent. An object that is
    // neither a particle system nor a node adds nothing, even if it has controllers of its own.
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkRoot))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                FindEarliestParticleKeyTime(pkChild, fTime);
}
