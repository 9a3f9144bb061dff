/*
 * Moves, turns and scales scene objects over time. The transform controller asks its interpolator
 * for a value and applies the channels that are present. The path, look-at and roll controllers
 * compute their result themselves, from a curve, from another object's position or from float
 * keys, and write it straight to the target. Each Update first makes sure that the target is a
 * NiAVObject. In streaming, links must be fetched in LinkObject in the order in which LoadBinary
 * read them.
 */
#include "engine/animation/NiTransformController.h"

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include <cmath>

using K = NiAnimationKey;

NiImplementRTTI(NiTransformController, NiSingleInterpController);
NiImplementCreateObject(NiTransformController);
NiImplementRTTI(NiPathController, NiTimeController);
NiImplementCreateObject(NiPathController);
NiImplementRTTI(NiLookAtController, NiTimeController);
NiImplementCreateObject(NiLookAtController);
// The float controller gets type information but no create function: it serves as a base, and the
// roll controller below is the one that can be created by name.
NiImplementRTTI(NiFloatController, NiTimeController);
NiImplementRTTI(NiRollController, NiFloatController);
NiImplementCreateObject(NiRollController);

namespace
{

// Reads the target's current local transform, with the rotation matrix turned into a quaternion. A
// target that is null or not a NiAVObject gives a transform with no valid channel, so callers need
// no separate error path.
NiQuatTransform LocalTransformOf(NiObjectNET* pkTarget)
{
    NiAVObject* pkObject = NiDynamicCast(NiAVObject, pkTarget);
    if (!pkObject)
        return NiQuatTransform();
    NiQuaternion kRotate;
    kRotate.FromRotation(pkObject->GetRotate());
    return NiQuatTransform(pkObject->GetTranslate(), kRotate, pkObject->GetScale());
}

// Callers name DATA explicitly, because it could not be deduced from the smart pointers they pass;
// with it named, these convert to plain pointers.
template <class DATA>
bool TransformCtlrDataEqual(DATA* pkA, DATA* pkB)
{
    return NiLinksEqual(pkA, pkB);
}
} // namespace

// ---------------------------------------------------------------------------
// Transform controller

NiTransformController::NiTransformController()
{}

NiTransformController::~NiTransformController()
{}

// Writes just the channels the value has. A value with only a rotation leaves the target's
// translation and scale as they were, so other sources can drive those.
void NiTransformController::ApplyTransform(NiAVObject* pkTarget, const NiQuatTransform& kValue)
{
    if (!pkTarget)
        return;
    if (kValue.IsTranslateValid())
        pkTarget->SetTranslate(kValue.GetTranslate());
    if (kValue.IsRotateValid())
    {
        NiMatrix3 kRot;
        kValue.GetRotate().ToRotation(kRot);
        pkTarget->SetRotate(kRot);
    }
    // The sign is dropped, so a scale of -2 is applied as 2.
    if (kValue.IsScaleValid())
        pkTarget->SetScale(std::fabs(kValue.GetScale()));
}

void NiTransformController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!UpdateTime(fTime, fScaledTime))
        return;
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    if (!pkTarget)
        return;
    NiQuatTransform kValue;
    // When the interpolator reports no value, the target keeps its last transform.
    if (m_spInterpolator->Update(fScaledTime, pkTarget, kValue))
        ApplyTransform(pkTarget, kValue);
}

// The new interpolator holds the target's transform as it is now, which makes it a constant pose.
// The index argument is not needed, as there is a single interpolator.
NiInterpolator* NiTransformController::CreatePoseInterpolator(unsigned short)
{
    return new NiTransformInterpolator(LocalTransformOf(m_pkTarget));
}

// Brings an existing pose interpolator in line with the target. An interpolator of another type is
// left alone.
void NiTransformController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiTransformInterpolator* pkPose = NiDynamicCast(NiTransformInterpolator, pkInterp);
    if (!pkPose)
        return;
    NiQuatTransform kLocal = LocalTransformOf(m_pkTarget);
    NiQuatTransform kPose = pkPose->GetPoseValue();
    NiTransformData* pkData = pkPose->GetData();
    // For each channel the target supplies, the pose value is replaced and the keys are removed,
    // since remaining keys would go on driving the channel instead of the pose. A target that is
    // not a NiAVObject supplies none, and the old pose and keys stay.
    if (kLocal.IsRotateValid())
    {
        kPose.SetRotate(kLocal.GetRotate());
        if (pkData)
            pkData->SetRotKeys(nullptr, 0, K::INTERP_NONE);
    }
    if (kLocal.IsScaleValid())
    {
        kPose.SetScale(kLocal.GetScale());
        if (pkData)
            pkData->SetScaleKeys(nullptr, 0, K::INTERP_NONE);
    }
    if (kLocal.IsTranslateValid())
    {
        kPose.SetTranslate(kLocal.GetTranslate());
        if (pkData)
            pkData->SetPosKeys(nullptr, 0, K::INTERP_NONE);
    }
    // The pose is written back as a whole because the channels were changed in a local copy.
    pkPose->SetPoseValue(kPose);
}

// The accumulating kind is chosen only on request; both take the same manager flag, weight
// threshold and array size.
NiBlendInterpolator* NiTransformController::CreateBlendInterpolator(unsigned short, bool bManagerControlled,
                                                                    bool bAccumulateAnimations, float fWeightThreshold,
                                                                    unsigned char ucArraySize) const
{
    if (bAccumulateAnimations)
        return new NiBlendAccumTransformInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    return new NiBlendTransformInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

// The test asks what kind of value the interpolator can deliver, not its class, so blend
// interpolators can pass as well. Null is refused.
bool NiTransformController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

bool NiTransformController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

NiImplementCreateClone(NiTransformController);

void NiTransformController::CopyMembers(NiTransformController* pkDest, NiCloningProcess& kCloning)
{
    NiSingleInterpController::CopyMembers(pkDest, kCloning);
}

void NiTransformController::LoadBinary(NiStream& kStream)
{
    NiSingleInterpController::LoadBinary(kStream);
    // The link has to be read here, after the base data, to keep the stream in step. LinkObject
    // then resolves it through LinkOldKeyData, also after its base call.
    ReadOldKeyDataLink(kStream); // the old transform data
}

void NiTransformController::LinkObject(NiStream& kStream)
{
    NiSingleInterpController::LinkObject(kStream);
    LinkOldKeyData<NiTransformInterpolator, NiTransformData>(kStream);
}

bool NiTransformController::RegisterStreamables(NiStream& kStream)
{
    return NiSingleInterpController::RegisterStreamables(kStream);
}

void NiTransformController::SaveBinary(NiStream& kStream)
{
    NiSingleInterpController::SaveBinary(kStream);
}

bool NiTransformController::IsEqual(NiObject* pkObject)
{
    return NiSingleInterpController::IsEqual(pkObject);
}

// ---------------------------------------------------------------------------
// Path controller

NiPathController::NiPathController() : m_uiLastPctIdx(0)
{}

NiPathController::~NiPathController()
{}

bool NiPathController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

// Arc lengths belong to one particular path, so they are reset whenever the path changes, and the
// maximum curvature is computed anew from the new data.
void NiPathController::SetPathData(NiPosData* pkData)
{
    m_spPathData = pkData;
    m_kCurve.ResetArcLengths();
    m_kCurve.ComputeMaxCurvature(pkData);
}

// The remembered key index refers to the old keys and could lie beyond the end of a shorter array,
// so it goes back to 0.
void NiPathController::SetPctData(NiFloatData* pkData)
{
    m_spPctData = pkData;
    m_uiLastPctIdx = 0;
}

void NiPathController::Update(float fTime)
{
    // Both data objects are needed: the float keys say how far along the path the target is, and
    // the position keys give the path itself.
    if (!m_spPctData || m_spPctData->GetNumKeys() == 0 || !m_spPathData || m_spPathData->GetNumKeys() == 0)
        return;
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    // ShouldSkipUpdate has to run before m_fLastScaledTime is read below, as it is the call that
    // receives the new time.
    if (!pkTarget || ShouldSkipUpdate(fTime))
        return;
    // m_uiLastPctIdx carries the key position from one update to the next, so the search need not
    // start from the first key each time.
    float fPercent = K::EvaluateKeys<float>(m_fLastScaledTime, m_spPctData->GetKeys(), m_spPctData->GetType(),
                                            m_spPctData->GetNumKeys(), m_uiLastPctIdx, m_spPctData->GetKeySize());
    unsigned int uiI = 0, uiJ = 0;
    float fU = 0.0f;
    // The fraction is turned into a pair of keys, uiI and uiJ, and a position fU between them.
    // Rotation and translation both use this one result, so they describe the same point on the
    // curve.
    m_kCurve.FindSegment(fPercent, *m_spPathData, uiI, uiJ, fU);
    // Without the FOLLOW flag the target's rotation is left untouched.
    if (m_kCurve.GetFlag(NiPathCurve::FOLLOW))
        pkTarget->SetRotate(m_kCurve.FollowRotation(*m_spPathData, uiI, uiJ, fU));
    pkTarget->SetTranslate(m_kCurve.Position(*m_spPathData, uiI, uiJ, fU));
}

NiImplementCreateClone(NiPathController);

// The key data is cloned, not shared. The remembered key index is not copied, so the clone starts
// its search at 0.
void NiPathController::CopyMembers(NiPathController* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
    pkDest->m_kCurve.CopySettings(m_kCurve);
    if (m_spPathData)
        pkDest->m_spPathData = static_cast<NiPosData*>(m_spPathData->CreateClone(kCloning));
    if (m_spPctData)
        pkDest->m_spPctData = static_cast<NiFloatData*>(m_spPctData->CreateClone(kCloning));
    pkDest->m_kCurve.CopyArcLengths(m_kCurve);
}

void NiPathController::LoadBinary(NiStream& kStream)
{
    NiTimeController::LoadBinary(kStream);
    m_kCurve.LoadSettings(kStream);
}

void NiPathController::LinkObject(NiStream& kStream)
{
    NiTimeController::LinkObject(kStream);
    m_kCurve.LinkPath(kStream, m_spPathData, m_spPctData);
}

bool NiPathController::RegisterStreamables(NiStream& kStream)
{
    if (!NiTimeController::RegisterStreamables(kStream))
        return false;
    NiPathCurve::RegisterPath(kStream, m_spPathData, m_spPctData);
    return true;
}

void NiPathController::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
    m_kCurve.SaveSettings(kStream, m_spPathData, m_spPctData);
}

bool NiPathController::IsEqual(NiObject* pkObject)
{
    if (!NiTimeController::IsEqual(pkObject))
        return false;
    NiPathController* pkOther = static_cast<NiPathController*>(pkObject);
    // Data is compared before settings, and the other object is cast only after the base
    // comparison has accepted it.
    return TransformCtlrDataEqual<NiPosData>(m_spPathData, pkOther->m_spPathData) &&
           TransformCtlrDataEqual<NiFloatData>(m_spPctData, pkOther->m_spPctData) &&
           m_kCurve.ArcLengthsEqual(pkOther->m_kCurve) && m_kCurve.SettingsEqual(pkOther->m_kCurve);
}

// ---------------------------------------------------------------------------
// Look-at controller

NiLookAtController::NiLookAtController() : m_usLookAtFlags(0), m_pkLookAt(nullptr)
{
    // The target turns towards its object whatever the time, so no scaled time is needed.
    SetComputeScaledTime(false);
}

NiLookAtController::~NiLookAtController()
{}

bool NiLookAtController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

void NiLookAtController::Update(float)
{
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    // Nothing happens without an object to look at, while inactive, or when the target is not a
    // NiAVObject.
    if (!m_pkLookAt || !GetActive() || !pkTarget)
        return;
    NiPoint3 kPos = pkTarget->GetTranslate();
    NiMatrix3 kParentRot;
    kParentRot.MakeIdentity();
    NiNode* pkParent = pkTarget->GetParent();
    if (pkParent)
    {
        // The world position is worked out from the parent and the local translation, not read
        // from the target's own world transform. With an unrotated parent at (10, 0, 0) of scale
        // 2, a local (1, 0, 0) gives (12, 0, 0).
        kPos = pkParent->GetWorldRotate() * kPos * pkParent->GetWorldScale() + pkParent->GetWorldTranslate();
        kParentRot = pkParent->GetWorldRotate();
    }
    bool bIdentity = false;
    NiMatrix3 kRot =
        NiLookAtInterpolator::LookAtRotation(m_pkLookAt->GetWorldTranslate() - kPos, GetAxis(), GetFlip(), bIdentity);
    // The computed rotation is in world space while SetRotate takes a local one, so the parent's
    // rotation is removed first; its transpose is its inverse. When bIdentity is set, the result
    // is used directly as the local rotation. Without a parent, kParentRot is the identity and
    // changes nothing.
    pkTarget->SetRotate(bIdentity ? kRot : kParentRot.TransposeTimes(kRot));
}

NiImplementCreateClone(NiLookAtController);

void NiLookAtController::CopyMembers(NiLookAtController* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
    pkDest->m_usLookAtFlags = m_usLookAtFlags;
    // The clone looks at the original object for now. ProcessClone redirects it once the clone map
    // can be consulted.
    pkDest->m_pkLookAt = m_pkLookAt;
}

// If the object looked at was cloned too, the clone of this controller is pointed at that clone.
// Otherwise it keeps looking at the original, as when only the turning object was copied.
void NiLookAtController::ProcessClone(NiCloningProcess& kCloning)
{
    NiTimeController::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    NiObject* pkLookAtClone = nullptr;
    if (m_pkLookAt && kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone &&
        kCloning.m_pkCloneMap->GetAt(m_pkLookAt, pkLookAtClone) && pkLookAtClone)
        static_cast<NiLookAtController*>(pkClone)->m_pkLookAt = static_cast<NiAVObject*>(pkLookAtClone);
}

void NiLookAtController::LoadBinary(NiStream& kStream)
{
    // The base load comes first, so nothing it reads can switch the scaled time back on after the
    // call below.
    NiTimeController::LoadBinary(kStream);
    // It turns towards its object whatever the time: no scaled time, as when made.
    SetComputeScaledTime(false);
    NiStreamLoadBinary(kStream, m_usLookAtFlags);
    kStream.ReadLinkID(); // the object looked at
}

void NiLookAtController::LinkObject(NiStream& kStream)
{
    NiTimeController::LinkObject(kStream);
    // m_pkLookAt is a plain pointer and does not keep the object alive, which is why
    // PostLinkObject checks who holds it.
    m_pkLookAt = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}

void NiLookAtController::PostLinkObject(NiStream& kStream)
{
    NiTimeController::PostLinkObject(kStream);
    // An object outside the scene of the object turned would be released with the stream, or with
    // it by a caller that keeps this scene alone.
    if (m_pkLookAt && !kStream.SceneHoldsBeside(m_pkLookAt, NiDynamicCast(NiAVObject, m_pkTarget)))
        m_pkLookAt = nullptr;
}

bool NiLookAtController::RegisterStreamables(NiStream& kStream)
{
    if (!NiTimeController::RegisterStreamables(kStream))
        return false;
    // The object looked at is registered so that SaveBinary can write a link to it.
    if (m_pkLookAt)
        m_pkLookAt->RegisterStreamables(kStream);
    return true;
}

void NiLookAtController::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usLookAtFlags);
    kStream.SaveLinkID(m_pkLookAt);
}

bool NiLookAtController::IsEqual(NiObject* pkObject)
{
    if (!NiTimeController::IsEqual(pkObject))
        return false;
    NiLookAtController* pkOther = static_cast<NiLookAtController*>(pkObject);
    return m_usLookAtFlags == pkOther->m_usLookAtFlags &&
           NiLookAtInterpolator::LookAtTargetsEqual(m_pkLookAt, pkOther->m_pkLookAt);
}

// ---------------------------------------------------------------------------
// Float and roll controllers

NiFloatController::NiFloatController() : m_uiLastIdx(0)
{}

NiFloatController::~NiFloatController()
{}

// Returns false and leaves fValue untouched when there are no keys. The value is taken at
// m_fLastScaledTime, so the caller must have updated the time first, as the roll controller does
// through ShouldSkipUpdate.
bool NiFloatController::GetValue(float& fValue)
{
    if (!m_spFloatData || m_spFloatData->GetNumKeys() == 0)
        return false;
    fValue = K::EvaluateKeys<float>(m_fLastScaledTime, m_spFloatData->GetKeys(), m_spFloatData->GetType(),
                                    m_spFloatData->GetNumKeys(), m_uiLastIdx, m_spFloatData->GetKeySize());
    return true;
}

void NiFloatController::CopyMembers(NiFloatController* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
    if (m_spFloatData)
        pkDest->m_spFloatData = static_cast<NiFloatData*>(m_spFloatData->CreateClone(kCloning));
}

void NiFloatController::LoadBinary(NiStream& kStream)
{
    NiTimeController::LoadBinary(kStream);
    kStream.ReadLinkID(); // float data
}

void NiFloatController::LinkObject(NiStream& kStream)
{
    NiTimeController::LinkObject(kStream);
    m_spFloatData = static_cast<NiFloatData*>(kStream.GetObjectFromLinkID(&NiFloatData::ms_RTTI));
    // The remembered index belonged to earlier keys, so it is reset along with the new data.
    m_uiLastIdx = 0;
}

bool NiFloatController::RegisterStreamables(NiStream& kStream)
{
    if (!NiTimeController::RegisterStreamables(kStream))
        return false;
    if (m_spFloatData)
        m_spFloatData->RegisterStreamables(kStream);
    return true;
}

void NiFloatController::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_spFloatData);
}

// The base comparison must stay on the left: the cast on the right is evaluated only when it
// succeeds.
bool NiFloatController::IsEqual(NiObject* pkObject)
{
    return NiTimeController::IsEqual(pkObject) &&
           TransformCtlrDataEqual<NiFloatData>(m_spFloatData, static_cast<NiFloatController*>(pkObject)->m_spFloatData);
}

NiRollController::NiRollController()
{}

NiRollController::~NiRollController()
{}

bool NiRollController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

void NiRollController::Update(float fTime)
{
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    // The time check comes before GetValue, which evaluates the keys at the stored scaled time.
    if (!pkTarget || ShouldSkipUpdate(fTime))
        return;
    float fRoll = 0.0f;
    // Without keys the rotation is not touched at all.
    if (!GetValue(fRoll))
        return;
    // The roll compounds onto whatever rotation the object has now (typically just set by a
    // path controller in the same update).
    pkTarget->SetRotate(pkTarget->GetRotate() * NiLookAtInterpolator::RollRotation(fRoll));
}

NiImplementCreateClone(NiRollController);

// The roll controller has no members of its own, so copying, streaming and comparison pass
// straight to the float controller.
void NiRollController::CopyMembers(NiRollController* pkDest, NiCloningProcess& kCloning)
{
    NiFloatController::CopyMembers(pkDest, kCloning);
}

void NiRollController::LoadBinary(NiStream& kStream)
{
    NiFloatController::LoadBinary(kStream);
}

NiImplementBaseStreamLinks(NiRollController, NiFloatController);

void NiRollController::SaveBinary(NiStream& kStream)
{
    NiFloatController::SaveBinary(kStream);
}

bool NiRollController::IsEqual(NiObject* pkObject)
{
    return NiFloatController::IsEqual(pkObject);
}
