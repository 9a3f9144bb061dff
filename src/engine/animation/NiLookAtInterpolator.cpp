/*
 * Builds a transform whose rotation faces a target object, working in world space and then
 * converting into the space of the animated object's parent. Update works in a fixed order:
 * position, look-at rotation, roll, scale. Each later step reads what the earlier ones left, and
 * the results gather in m_kPose before they reach the caller. The target is known by pointer, by
 * name, or by both: SetUpDependencies and the Drop methods turn a pointer into a name, and
 * ResolveDependencies turns a name back into a pointer. Cloning and loading fill the same members
 * and then correct the target in a second pass.
 */
#include "engine/animation/NiLookAtInterpolator.h"

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>
#include <unordered_set>
#include <vector>

NiImplementRTTI(NiLookAtInterpolator, NiInterpolator);
NiImplementCreateObject(NiLookAtInterpolator);

namespace
{
// Compared with a squared length, so it stands for a distance of about 0.032 units, not 0.001.
constexpr float LOOKAT_MIN_DISTANCE2 = 0.001f;
} // namespace

NiLookAtInterpolator::NiLookAtInterpolator() : NiLookAtInterpolator(nullptr, X, false)
{}

NiLookAtInterpolator::NiLookAtInterpolator(NiAVObject* pkLookAt, Axis eAxis, bool bFlip)
    : m_usFlags(0), m_pkLookAt(pkLookAt)
{
    // Both setters rewrite only their own bits of m_usFlags, so the flags must already be zero
    // here.
    SetFlip(bFlip);
    SetAxis(eAxis);
}

NiLookAtInterpolator::~NiLookAtInterpolator()
{}

void NiLookAtInterpolator::SetLookAt(NiAVObject* pkLookAt)
{
    // A stored name would belong to the previous target, so it goes with it. Callers that want to
    // keep a name must set it after this call, as CopyMembers does.
    m_pkLookAt = pkLookAt;
    m_kLookAtName = static_cast<const char*>(nullptr);
}

void NiLookAtInterpolator::SetFlip(bool bFlip)
{
    m_usFlags = static_cast<uint16_t>(bFlip ? (m_usFlags | FLIP_MASK) : (m_usFlags & ~FLIP_MASK));
}

void NiLookAtInterpolator::SetAxis(Axis eAxis)
{
    // The axis sits in bits 1 and 2, above the flip bit. Z (2) with the flip bit set gives (2 <<
    // 1) | 1 = 5. The final mask keeps an oversized value from spilling into other flags.
    m_usFlags =
        static_cast<uint16_t>((m_usFlags & ~AXIS_MASK) | ((static_cast<unsigned int>(eAxis) << AXIS_POS) & AXIS_MASK));
}

NiMatrix3 NiLookAtInterpolator::LookAtRotation(const NiPoint3& kDirection, uint16_t usAxis, bool bFlip, bool& bIdentity)
{
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    // Also tells the caller that no direction was found, so that Update can leave out the parent
    // correction and the roll.
    bIdentity = kDirection.LengthSquared() < LOOKAT_MIN_DISTANCE2;
    if (bIdentity)
        return kRot;
    NiPoint3 kD = kDirection;
    kD.Unitize();
    // Straight up or down the world's Z axis gives no upright: the Y axis stands in.
    NiPoint3 kUp(0, 0, 1);
    // Within about 2.6 degrees of vertical, the projection below would leave almost nothing of the
    // Z axis to normalize.
    if ((kD.z > 0.999f && kD.z < 1.001f) || (kD.z > -1.001f && kD.z < -0.999f))
        kUp = NiPoint3(0, 1, 0);
    // Takes away the part of the up vector that lies along the direction, leaving the two
    // perpendicular. For direction (0.6, 0, 0.8) the dot product is 0.8, the remainder (-0.48, 0,
    // 0.36), and the unit up vector (-0.8, 0, 0.6).
    kUp = kUp - kD * kD.Dot(kUp);
    kUp.Unitize();
    NiPoint3 kLook = bFlip ? kD : -kD;
    NiPoint3 kSide = kUp.Cross(kLook);
    // The signs differ between the cases so that the three columns stay right-handed, which makes
    // the result a pure rotation without mirroring. Update relies on that when it converts the
    // matrix to a quaternion.
    switch (usAxis)
    {
    case Y: kRot.FromColumns(kSide, kLook, -kUp); break;
    case Z: kRot.FromColumns(kSide, kUp, kLook); break;
    default: kRot.FromColumns(kLook, kUp, -kSide); break;
    }
    return kRot;
}

NiMatrix3 NiLookAtInterpolator::RollRotation(float fAngle)
{
    float c = std::cos(fAngle);
    float s = std::sin(fAngle);
    return NiMatrix3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

bool NiLookAtInterpolator::LookAtTargetsEqual(NiAVObject* pkA, NiAVObject* pkB)
{
    // Counts per thread, so a comparison running on one thread does not push another into
    // comparing by name.
    thread_local unsigned int s_uiDepth = 0;
    if (!pkA || !pkB)
        return !pkA && !pkB;
    // Reached when the IsEqual call below leads back here. If A looks at B and B looks at A, B is
    // compared in full and the link back to A by name, which ends the recursion.
    if (s_uiDepth > 0)
        return pkA->GetName() == pkB->GetName();
    s_uiDepth++;
    bool bEqual = pkA->IsEqual(pkB);
    s_uiDepth--;
    return bEqual;
}

bool NiLookAtInterpolator::Invalidate(NiQuatTransform& kValue)
{
    // The stored pose is cleared with the output, so that GetPoseValue does not go on reporting a
    // transform from an earlier update.
    m_kPose.MakeInvalid();
    kValue.MakeInvalid();
    return false;
}

bool NiLookAtInterpolator::Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue)
{
    if (!m_pkLookAt)
        return Invalidate(kValue);
    NiAVObject* pkObject = NiDynamicCast(NiAVObject, pkInterpTarget);
    NiPoint3 kTarget = m_pkLookAt->GetWorldTranslate();

    // The object's current local translation is the fallback; a translate interpolator replaces it
    // below. Without an object, the origin is used.
    NiPoint3 kPos = pkObject ? pkObject->GetTranslate() : NiPoint3(0, 0, 0);
    if (m_aspInterps[TRANSLATE])
    {
        // Must run before the rotation is worked out: the direction is measured from the position
        // of this update, not from the previous one.
        if (!m_aspInterps[TRANSLATE]->Update(fTime, pkInterpTarget, kPos))
        {
            m_kPose.MakeInvalid();
            return false;
        }
        m_kPose.SetTranslate(kPos);
    }

    NiPoint3 kWorld = kPos;
    NiMatrix3 kParentRot;
    kParentRot.MakeIdentity();
    NiNode* pkParent = pkObject ? pkObject->GetParent() : nullptr;
    if (pkParent)
    {
        // Takes the new local position to world space by hand, because the object's own world
        // transform does not yet include it. A parent at (10, 0, 0) with scale 2 and no rotation
        // puts local (1, 0, 0) at (12, 0, 0).
        kWorld = pkParent->GetWorldTranslate() + (pkParent->GetWorldRotate() * kPos) * pkParent->GetWorldScale();
        kParentRot = pkParent->GetWorldRotate();
    }

    bool bIdentity = false;
    NiMatrix3 kRot = LookAtRotation(kTarget - kWorld, GetAxis(), GetFlip(), bIdentity);
    if (!bIdentity)
    {
        // The look-at rotation is in world space, while the result is applied below the parent.
        // Multiplying by the transposed, and so inverse, parent rotation cancels what the parent
        // adds later. The identity fallback skips this and is used directly as the local rotation.
        kRot = kParentRot.TransposeTimes(kRot);
        if (m_aspInterps[ROLL])
        {
            float fRoll = 0.0f;
            if (!m_aspInterps[ROLL]->Update(fTime, pkInterpTarget, fRoll))
                return Invalidate(kValue);
            // Multiplied on the right, so the roll acts in the object's own space before the
            // look-at rotation turns it.
            kRot = kRot * RollRotation(fRoll);
        }
    }
    NiQuaternion kQuat;
    kQuat.FromRotation(kRot);
    m_kPose.SetRotate(kQuat);

    // Without a scale interpolator, the scale already held in m_kPose is passed on; the same goes
    // for translation.
    if (m_aspInterps[SCALE])
    {
        float fScale = 0.0f;
        if (!m_aspInterps[SCALE]->Update(fTime, pkInterpTarget, fScale))
            return Invalidate(kValue);
        m_kPose.SetScale(fScale);
    }
    if (m_kPose.IsTransformInvalid())
        return Invalidate(kValue);
    kValue = m_kPose;
    m_fLastTime = fTime;
    return true;
}

void NiLookAtInterpolator::Collapse()
{
    for (NiInterpolatorPtr& sp : m_aspInterps)
        if (sp)
            sp->Collapse();
}

void NiLookAtInterpolator::GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const
{
    float fBegin = FLT_MAX, fEnd = -FLT_MAX;
    for (const NiInterpolatorPtr& sp : m_aspInterps)
    {
        if (!sp)
            continue;
        float fB = 0.0f, fE = 0.0f;
        sp->GetActiveTimeRange(fB, fE);
        // An empty range, such as (1, 1), would stretch the result without holding any keys.
        // Ranges (0, 2), (1, 1) and (-1, 1.5) combine to (-1, 2).
        if (fB == fE)
            continue;
        fBegin = fB < fBegin ? fB : fBegin;
        fEnd = fE > fEnd ? fE : fEnd;
    }
    // The starting values survive when no sub-interpolator has a range; (0, 0) is reported then.
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX)
        fBegin = fEnd = 0.0f;
    fBeginKeyTime = fBegin;
    fEndKeyTime = fEnd;
}

void NiLookAtInterpolator::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    for (NiInterpolatorPtr& sp : m_aspInterps)
        if (sp)
            sp->GuaranteeTimeRange(fStartTime, fEndTime);
}

NiInterpolator* NiLookAtInterpolator::GetSequenceInterpolator(float fStartTime, float fEndTime)
{
    NiLookAtInterpolator* pkClone =
        static_cast<NiLookAtInterpolator*>(NiInterpolator::GetSequenceInterpolator(fStartTime, fEndTime));
    if (!pkClone)
        return nullptr;
    // Each sub-interpolator supplies its own version for the time range, replacing whatever the
    // base call left in that slot of the copy.
    for (unsigned int i = 0; i < NUM_INTERPS; i++)
        if (m_aspInterps[i])
            pkClone->m_aspInterps[i] = m_aspInterps[i]->GetSequenceInterpolator(fStartTime, fEndTime);
    return pkClone;
}

bool NiLookAtInterpolator::ResolveDependencies(NiAVObjectPalette* pkPalette)
{
    if (m_pkLookAt)
        return true;
    // On failure the name is kept, so a later call with another palette can still find the target.
    NiAVObject* pkFound = pkPalette && m_kLookAtName.Exists() ? pkPalette->GetAVObject(m_kLookAtName) : nullptr;
    if (!pkFound)
        return false;
    m_pkLookAt = pkFound;
    return true;
}

bool NiLookAtInterpolator::SetUpDependencies()
{
    // Only a named target can be found again, so an unnamed one keeps its pointer and the call
    // returns false. In that case, and when there is no target, the stored name is cleared.
    if (m_pkLookAt && m_pkLookAt->GetName().Exists())
    {
        m_kLookAtName = m_pkLookAt->GetName();
        m_pkLookAt = nullptr;
        return true;
    }
    m_kLookAtName = static_cast<const char*>(nullptr);
    return false;
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiLookAtInterpolator);

void NiLookAtInterpolator::CopyMembers(NiLookAtInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
    // SetLookAt clears the name, so the name must be copied after it. The pointer still refers to
    // the source's target until ProcessClone redirects it.
    pkDest->SetLookAt(m_pkLookAt);
    pkDest->m_kLookAtName = m_kLookAtName;
    pkDest->m_kPose = m_kPose;
    for (unsigned int i = 0; i < NUM_INTERPS; i++)
        if (m_aspInterps[i])
            pkDest->m_aspInterps[i] = static_cast<NiInterpolator*>(m_aspInterps[i]->Clone());
}

void NiLookAtInterpolator::ProcessClone(NiCloningProcess& kCloning)
{
    NiInterpolator::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    if (!kCloning.m_pkCloneMap->GetAt(this, pkClone) || !pkClone)
        return;
    NiObject* pkTargetClone = nullptr;
    // Redirects the copy only when the target was cloned in the same operation; otherwise the copy
    // goes on looking at the original object.
    if (m_pkLookAt && kCloning.m_pkCloneMap->GetAt(m_pkLookAt, pkTargetClone) && pkTargetClone)
        static_cast<NiLookAtInterpolator*>(pkClone)->m_pkLookAt = static_cast<NiAVObject*>(pkTargetClone);
}

void NiLookAtInterpolator::LoadBinary(NiStream& kStream)
{
    // The order of reads must match SaveBinary field by field.
    NiInterpolator::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
    NiObject* pkLookAt = kStream.ReadObjectLink();
    m_pkLookAt = NiDynamicCast(NiAVObject, pkLookAt);
    // Tells a link to the wrong kind of object, which is an error, from a null link, which is
    // allowed.
    if (pkLookAt && !m_pkLookAt)
        kStream.SetCorrupt("a look-at interpolator looks at an object that is not a scene object.");
    kStream.LoadFixedString(m_kLookAtName);
    m_kPose.LoadBinary(kStream);
    for (NiInterpolatorPtr& sp : m_aspInterps)
    {
        NiObject* pkObject = kStream.ReadObjectLink();
        // The cast below checks nothing at run time, so the type has to be tested first.
        if (pkObject && !NiIsKindOf(NiInterpolator, pkObject))
        {
            kStream.SetCorrupt("a look-at interpolator links to an object that is not an interpolator.");
            pkObject = nullptr;
        }
        sp = static_cast<NiInterpolator*>(pkObject);
    }
}

void NiLookAtInterpolator::LinkObject(NiStream& kStream)
{
    NiInterpolator::LinkObject(kStream);
}

void NiLookAtInterpolator::DropLookAtOutside(const NiStream& kStream, const NiAVObject* pkOwner)
{
    if (!m_pkLookAt || kStream.SceneHoldsBeside(m_pkLookAt, pkOwner))
        return;
    // A name that is already stored wins over the target's present name.
    if (!m_kLookAtName.Exists())
        m_kLookAtName = m_pkLookAt->GetName();
    m_pkLookAt = nullptr;
}

void NiLookAtInterpolator::DropLookAtsIn(NiInterpolator* pkInterp, const NiStream& kStream, const NiAVObject* pkOwner,
                                         bool bEveryScene)
{
    // A damaged file's blends may hold each other.
    std::unordered_set<const NiInterpolator*> kSeen;
    std::vector<NiInterpolator*> kToVisit{pkInterp};
    while (!kToVisit.empty())
    {
        NiInterpolator* pk = kToVisit.back();
        kToVisit.pop_back();
        // Passes over empty blend inputs and anything already visited, so the loop ends even when
        // blends refer to each other.
        if (!pk || !kSeen.insert(pk).second)
            continue;
        if (auto* pkLookAt = NiDynamicCast(NiLookAtInterpolator, pk))
        {
            if (!bEveryScene)
                pkLookAt->DropLookAtOutside(kStream, pkOwner);
            else if (pkLookAt->m_pkLookAt)
            {
                if (!pkLookAt->m_kLookAtName.Exists())
                    pkLookAt->m_kLookAtName = pkLookAt->m_pkLookAt->GetName();
                pkLookAt->m_pkLookAt = nullptr;
            }
        }
        else if (auto* pkBlend = NiDynamicCast(NiBlendInterpolator, pk))
        {
            for (uint8_t uc = 0; uc < pkBlend->GetArraySize(); uc++)
                kToVisit.push_back(pkBlend->GetInterpolator(uc));
        }
    }
}

void NiLookAtInterpolator::PostLinkObject(NiStream& kStream)
{
    NiInterpolator::PostLinkObject(kStream);
    // A target outside every loaded scene would be released with the stream; the controller that
    // drives the interpolator asks for its own scene.
    DropLookAtOutside(kStream, nullptr);
}

bool NiLookAtInterpolator::RegisterStreamables(NiStream& kStream)
{
    if (!NiInterpolator::RegisterStreamables(kStream))
        return false;
    // The target itself is not registered here, so saving an interpolator does not by itself bring
    // the object it looks at into the stream.
    for (NiInterpolatorPtr& sp : m_aspInterps)
        if (sp && !sp->RegisterStreamables(kStream))
            return false;
    kStream.RegisterFixedString(m_kLookAtName);
    return true;
}

void NiLookAtInterpolator::SaveBinary(NiStream& kStream)
{
    NiInterpolator::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
    kStream.SaveLinkID(m_pkLookAt);
    kStream.SaveFixedString(m_kLookAtName);
    m_kPose.SaveBinary(kStream);
    // Empty slots are written too, because LoadBinary reads a link for every slot.
    for (NiInterpolatorPtr& sp : m_aspInterps)
        kStream.SaveLinkID(sp);
}

bool NiLookAtInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiInterpolator::IsEqual(pkObject))
        return false;
    NiLookAtInterpolator* pkOther = static_cast<NiLookAtInterpolator*>(pkObject);
    if (m_usFlags != pkOther->m_usFlags || m_kPose != pkOther->m_kPose)
        return false;
    // The targets may lead back to this interpolator, so they go through the guarded comparison
    // instead of a direct IsEqual call. The stored names are not compared.
    if (!LookAtTargetsEqual(m_pkLookAt, pkOther->m_pkLookAt))
        return false;
    for (unsigned int i = 0; i < NUM_INTERPS; i++)
    {
        NiInterpolator* pkA = m_aspInterps[i];
        NiInterpolator* pkB = pkOther->m_aspInterps[i];
        if (!NiLinksEqual(pkA, pkB))
            return false;
    }
    return true;
}

void NiLookAtInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpolator::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiLookAtInterpolator::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringPointer("m_pkLookAt", m_pkLookAt));
    m_kPose.GetViewerStrings(pkStrings);
}
