/*
 * Changes particle velocities by force fields that sit at a scene object. An Update first gets the
 * object's transform in the particle system's space, then walks the particles, reads their
 * positions and adds to or scales their velocities; positions and m_fLastUpdate are left alone.
 * Most fields scale their effect by the time since the particle's own m_fLastUpdate, so particles
 * of different ages get the right share, while turbulence kicks at intervals of its own. Derived
 * values such as the squared maximum distance, the unit directions and the period are not
 * streamed; loading goes through the setters, which rebuild them.
 */
#include "engine/particle/NiPSysFieldModifiers.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <cmath>

// The base gets type information but no create function, since its constructor is protected and
// only the concrete fields are built.
NiImplementRTTI(NiPSysFieldModifier, NiPSysObjectForce);
NiImplementRTTI(NiPSysGravityFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysGravityFieldModifier);
NiImplementRTTI(NiPSysVortexFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysVortexFieldModifier);
NiImplementRTTI(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysTurbulenceFieldModifier);
NiImplementRTTI(NiPSysRadialFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysRadialFieldModifier);
NiImplementRTTI(NiPSysDragFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysDragFieldModifier);
NiImplementRTTI(NiPSysAirFieldModifier, NiPSysFieldModifier);
NiImplementCreateObject(NiPSysAirFieldModifier);

namespace
{
// Takes its argument by value, so the caller's vector keeps its length and the result can be used
// inside an expression.
NiPoint3 FieldUnit(NiPoint3 k)
{
    k.Unitize();
    return k;
}

// An exact test without a tolerance: a very short vector still counts as a direction, and only a
// true zero means that none is set.
bool FieldIsZero(const NiPoint3& k)
{
    return k.x == 0.0f && k.y == 0.0f && k.z == 0.0f;
}

} // namespace

// ---------------------------------------------------------------------------
// Base

NiPSysFieldModifier::NiPSysFieldModifier()
    : m_fMagnitude(0.0f), m_fAttenuation(0.0f), m_bUseMaxDistance(false), m_fMaxDistance(0.0f), m_fMaxDistanceSqr(0.0f)
{}

NiPSysFieldModifier::~NiPSysFieldModifier() = default;

// The common gate of the fields, except air, which makes its own test. kT is written only when the
// result is true, so a caller must return on false before it reads the transform.
bool NiPSysFieldModifier::Prepare(NiPSysData* pkData, NiTransform& kT) const
{
    // The cheap tests come first, and the null test must come before ObjectToSystem, which is
    // given the pointer.
    if (m_fMagnitude == 0.0f || pkData->GetNumParticles() == 0 || !m_pkForceObj)
        return false;
    kT = ObjectToSystem(m_pkForceObj);
    return true;
}

// Copies the distance and its square as a pair, so BeyondMaxDistance gives the same answers on the
// copy.
void NiPSysFieldModifier::CopyMembers(NiPSysFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysObjectForce::CopyMembers(pkDest, kCloning);
    pkDest->m_fMagnitude = m_fMagnitude;
    pkDest->m_fAttenuation = m_fAttenuation;
    pkDest->m_bUseMaxDistance = m_bUseMaxDistance;
    pkDest->m_fMaxDistance = m_fMaxDistance;
    pkDest->m_fMaxDistanceSqr = m_fMaxDistanceSqr;
}

void NiPSysFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysObjectForce::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fMagnitude, m_fAttenuation, m_bUseMaxDistance);
    // Read into a local and passed to SetMaxDistance, because the stream holds only the distance.
    // Loading straight into the member would leave the square at its old value, and that square is
    // what the range test uses.
    float fMax = 0.0f;
    NiStreamLoadBinary(kStream, fMax);
    SetMaxDistance(fMax);
}

NiImplementBaseStreamLinks(NiPSysFieldModifier, NiPSysObjectForce);

// The order of the fields is the file format and must match LoadBinary. The squared distance is
// left out because it follows from the distance.
void NiPSysFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysObjectForce::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fMagnitude, m_fAttenuation, m_bUseMaxDistance, m_fMaxDistance);
}

bool NiPSysFieldModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysObjectForce::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having already turned down objects of another type,
    // so it must stay behind that test.
    NiPSysFieldModifier* pk = static_cast<NiPSysFieldModifier*>(pkObject);
    return m_fMagnitude == pk->m_fMagnitude && m_fAttenuation == pk->m_fAttenuation &&
           m_bUseMaxDistance == pk->m_bUseMaxDistance && m_fMaxDistance == pk->m_fMaxDistance;
}

void NiPSysFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    // Calls the modifier's strings directly and adds the object's name here under the field's own
    // label.
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysFieldModifier::ms_RTTI.GetName()),
                       NiViewerStringText("Field Object", ObjectName()), NiViewerStringFloat("Magnitude", m_fMagnitude),
                       NiViewerStringFloat("Attenuation", m_fAttenuation),
                       NiViewerStringBool("Use Max Distance", m_bUseMaxDistance),
                       NiViewerStringFloat("Max Distance", m_fMaxDistance));
}

// ---------------------------------------------------------------------------
// Gravity field

NiPSysGravityFieldModifier::NiPSysGravityFieldModifier()
    : m_kDirection(0.0f, -1.0f, 0.0f), m_kUnitDirection(0.0f, -1.0f, 0.0f)
{}

// The only place where the two directions are set. The given vector is kept for saving, comparing
// and copying, and the unit one for the attenuated path of Update.
void NiPSysGravityFieldModifier::SetDirection(const NiPoint3& k)
{
    m_kDirection = k;
    m_kUnitDirection = FieldUnit(k);
}

// Adds a constant acceleration along the direction, turned by the object's rotation. The direction
// does not depend on where a particle is; only the strength can, through attenuation and the
// maximum distance.
void NiPSysGravityFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    NiTransform kT;
    if (!Prepare(pkData, kT))
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    // With neither a range nor attenuation the position plays no part, so one acceleration vector
    // serves all the particles and no distance is worked out.
    if (!m_bUseMaxDistance && m_fAttenuation == 0.0f)
    {
        const NiPoint3 g = FieldUnit(kT.m_Rotate * m_kDirection) * m_fMagnitude;
        for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
        {
            const float dt = fTime - pkInfo[i].m_fLastUpdate;
            if (dt != 0.0f)
                pkInfo[i].m_kVelocity += g * dt;
        }
        return;
    }
    const NiPoint3 kD = kT.m_Rotate * m_kUnitDirection;
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        if (dt == 0.0f)
            continue;
        // The squared distance is enough for both the range test and the attenuation, which saves
        // a square root per particle.
        const float fD2 = (pkPos[i] - kT.m_Translate).LengthSquared();
        if (BeyondMaxDistance(fD2))
            continue;
        float s = dt * m_fMagnitude;
        // Half the exponent on the squared distance gives distance to the power of the
        // attenuation. At distance 4 with attenuation 2, fD2 is 16 and pow(16, 1) divides the push
        // by 16. At distance 0.5 the power is 0.25, and max lifts the divisor to 1, so the push
        // never exceeds its full strength near the object.
        if (m_fAttenuation != 0.0f && fD2 != 0.0f)
            s /= std::max(1.0f, std::pow(fD2, m_fAttenuation * 0.5f));
        pkInfo[i].m_kVelocity += kD * s;
    }
}

void NiPSysGravityFieldModifier::CopyMembers(NiPSysGravityFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    // Goes through the setter so that the copy's unit direction is rebuilt along with the raw one.
    pkDest->SetDirection(m_kDirection);
}
NiImplementCreateClone(NiPSysGravityFieldModifier);
NiImplementBaseStreamLinks(NiPSysGravityFieldModifier, NiPSysFieldModifier);
void NiPSysGravityFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    // The point is loaded into a local because SetDirection must see it to derive the unit
    // direction.
    NiPoint3 k;
    NiPSysLoadPoint(kStream, k);
    SetDirection(k);
}
void NiPSysGravityFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kDirection);
}
bool NiPSysGravityFieldModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysFieldModifier::IsEqual(pkObject) &&
           m_kDirection == static_cast<NiPSysGravityFieldModifier*>(pkObject)->m_kDirection;
}
void NiPSysGravityFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysGravityFieldModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiPSysPointString("Direction", m_kDirection));
}

// ---------------------------------------------------------------------------
// Vortex field

NiPSysVortexFieldModifier::NiPSysVortexFieldModifier() : m_kDirection(0.0f, 0.0f, 0.0f)
{}

// Pushes particles sideways around an axis through the object. The push is at right angles both to
// the axis and to the particle's offset from it, and is added to the velocity; nothing here pulls
// a particle inwards to hold it on a circle.
void NiPSysVortexFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    NiTransform kT;
    // A zero direction, which is also the default, gives no axis to turn around, so the field does
    // nothing until a direction is set.
    if (FieldIsZero(m_kDirection) || !Prepare(pkData, kT))
        return;
    const NiPoint3 kAxis = FieldUnit(kT.m_Rotate * m_kDirection);
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        if (dt == 0.0f)
            continue;
        const NiPoint3 u = pkPos[i] - kT.m_Translate;
        // This is the distance to the object's origin, not to the axis. Attenuation and range are
        // therefore spherical, even though the push runs around a line.
        const float fDist = u.Length();
        // The zero distance is ruled out before the division by a power of it below. Without
        // attenuation or a range this test is not needed, as a particle at the origin also has a
        // zero w and is left out there.
        if (m_fAttenuation != 0.0f || m_bUseMaxDistance)
            if (fDist == 0.0f || (m_bUseMaxDistance && fDist > m_fMaxDistance))
                continue;
        float s = dt * m_fMagnitude;
        // There is no lower limit of 1 on the divisor, unlike in gravity: with attenuation 1,
        // distance 2 halves the push and distance 0.5 doubles it.
        if (m_fAttenuation != 0.0f)
            s /= std::pow(fDist, m_fAttenuation);
        // Removes the part of the offset that runs along the axis. With axis (0, 0, 1) and offset
        // (3, 0, 5) the rest is (3, 0, 0). A particle exactly on the axis has no rest, hence no
        // sideways direction, and is skipped.
        const NiPoint3 w = u - kAxis * u.Dot(kAxis);
        if (!FieldIsZero(w))
            pkInfo[i].m_kVelocity += kAxis.UnitCross(w) * s;
    }
}

void NiPSysVortexFieldModifier::CopyMembers(NiPSysVortexFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_kDirection = m_kDirection;
}
NiImplementCreateClone(NiPSysVortexFieldModifier);
NiImplementBaseStreamLinks(NiPSysVortexFieldModifier, NiPSysFieldModifier);
void NiPSysVortexFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    NiPSysLoadPoint(kStream, m_kDirection);
}
void NiPSysVortexFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kDirection);
}
bool NiPSysVortexFieldModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysFieldModifier::IsEqual(pkObject) &&
           m_kDirection == static_cast<NiPSysVortexFieldModifier*>(pkObject)->m_kDirection;
}
void NiPSysVortexFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysVortexFieldModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiPSysPointString("Direction", m_kDirection));
}

// ---------------------------------------------------------------------------
// Turbulence field

NiPSysTurbulenceFieldModifier::NiPSysTurbulenceFieldModifier()
    : m_fFrequency(0.0f), m_fPeriod(10000.0f), m_fLastKick(-FLT_MAX)
{}

// Keeps the period in step with the frequency: 4 gives 0.25. Frequencies below 0.0001, zero and
// negative ones included, give a period of 10000 instead of a division by zero or a negative
// period.
void NiPSysTurbulenceFieldModifier::SetFrequency(float f)
{
    m_fFrequency = f;
    m_fPeriod = f < 0.0001f ? 10000.0f : 1.0f / f;
}

// Gives the particles random velocity kicks, at most one per period, however often it is called.
// The kick is not scaled by elapsed time, so the frequency alone sets how much turbulence builds
// up.
void NiPSysTurbulenceFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    // Waits while the time lies within one period after the last kick. A time before the last kick
    // fails the first half of the test, so a clock that is set back kicks at once instead of
    // waiting to catch up. The starting value of -FLT_MAX makes the first update kick.
    if (m_fLastKick <= fTime && fTime < m_fLastKick + m_fPeriod)
        return;
    // Noted before Prepare, so a period is used up even when there are no particles or no object.
    // A kick that comes late moves the schedule, since the next period counts from the actual
    // time.
    m_fLastKick = fTime;
    NiTransform kT;
    if (!Prepare(pkData, kT))
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float fD2 = (pkPos[i] - kT.m_Translate).LengthSquared();
        if (BeyondMaxDistance(fD2))
            continue;
        // Three separate statements fix the order of the draws. Inside one constructor call the
        // order of evaluation would be up to the compiler, and the same random sequence could give
        // different vectors.
        const float x = SymmetricRandom();
        const float y = SymmetricRandom();
        const float z = SymmetricRandom();
        float s = m_fMagnitude;
        // Here attenuation is a factor on the distance, not an exponent. Magnitude 10, attenuation
        // 0.5 and distance 8 give 10 / (4 + 1) = 2. The added 1 keeps the divisor from reaching
        // zero at the object.
        if (m_fAttenuation != 0.0f)
            s = m_fMagnitude / (m_fAttenuation * std::sqrt(fD2) + 1.0f);
        pkInfo[i].m_kVelocity += NiPoint3(x, y, z) * s;
    }
}

void NiPSysTurbulenceFieldModifier::CopyMembers(NiPSysTurbulenceFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    // The setter also gives the copy its period. The time of the last kick is not copied, so the
    // copy keeps its own schedule.
    pkDest->SetFrequency(m_fFrequency);
}
NiImplementCreateClone(NiPSysTurbulenceFieldModifier);
NiImplementBaseStreamLinks(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier);
void NiPSysTurbulenceFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    // The period is not in the stream; SetFrequency derives it from the value read here.
    float f = 0.0f;
    NiStreamLoadBinary(kStream, f);
    SetFrequency(f);
}
void NiPSysTurbulenceFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fFrequency);
}
bool NiPSysTurbulenceFieldModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysFieldModifier::IsEqual(pkObject) &&
           m_fFrequency == static_cast<NiPSysTurbulenceFieldModifier*>(pkObject)->m_fFrequency;
}
void NiPSysTurbulenceFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysTurbulenceFieldModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFloat("Frequency", m_fFrequency));
}

// ---------------------------------------------------------------------------
// Radial field

NiPSysRadialFieldModifier::NiPSysRadialFieldModifier() : m_fRadialType(0.0f)
{}

// Pushes particles straight away from the object for a positive magnitude and towards it for a
// negative one.
void NiPSysRadialFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    NiTransform kT;
    if (!Prepare(pkData, kT))
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        if (dt == 0.0f)
            continue;
        const NiPoint3 r = pkPos[i] - kT.m_Translate;
        const float fD2 = r.LengthSquared();
        if (BeyondMaxDistance(fD2))
            continue;
        float s = dt * m_fMagnitude;
        // A radial type of zero, the default, switches attenuation off. Otherwise it scales the
        // divisor: type 2, attenuation 1 and distance 4 divide by 2 * 4 = 8. The divisor is held
        // at 1 or more, so this step never strengthens the push.
        if (m_fAttenuation != 0.0f && fD2 != 0.0f && m_fRadialType != 0.0f)
            s /= std::max(1.0f, m_fRadialType * std::pow(fD2, m_fAttenuation * 0.5f));
        // The offset r is not made a unit vector, so without attenuation the push grows with
        // distance: four times as strong at 4 as at 1. With attenuation 1 and type 1 the growth
        // cancels out beyond distance 1 and the push is constant.
        pkInfo[i].m_kVelocity += r * s;
    }
}

void NiPSysRadialFieldModifier::CopyMembers(NiPSysRadialFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_fRadialType = m_fRadialType;
}
NiImplementCreateClone(NiPSysRadialFieldModifier);
NiImplementBaseStreamLinks(NiPSysRadialFieldModifier, NiPSysFieldModifier);
void NiPSysRadialFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fRadialType);
}
void NiPSysRadialFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fRadialType);
}
bool NiPSysRadialFieldModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysFieldModifier::IsEqual(pkObject);
}
void NiPSysRadialFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysRadialFieldModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFloat("RadialType", m_fRadialType));
}

// ---------------------------------------------------------------------------
// Drag field

NiPSysDragFieldModifier::NiPSysDragFieldModifier() : m_bUseDirection(false), m_kDirection(0.0f, 0.0f, 0.0f)
{}

// Slows particles by scaling down their velocity. A plain path handles drag without direction and
// attenuation; the general path weighs the loss by heading and distance.
void NiPSysDragFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    NiTransform kT;
    if (!Prepare(pkData, kT))
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!m_bUseDirection && m_fAttenuation == 0.0f)
    {
        for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
        {
            // The share of the velocity lost in this step. With 0.1 elapsed and magnitude 3 it is
            // 0.3, so 70 percent of the velocity is kept.
            const float m = (fTime - pkInfo[i].m_fLastUpdate) * m_fMagnitude;
            // The distance is worked out only when a range is in use and the step is not empty.
            // Without a range an empty step passes through and multiplies by 1, which changes
            // nothing.
            if (m_bUseMaxDistance && (m == 0.0f || BeyondMaxDistance((pkPos[i] - kT.m_Translate).LengthSquared())))
                continue;
            NiPoint3& v = pkInfo[i].m_kVelocity;
            // A share of 1 or more stops the particle. Without this limit a long step or a large
            // magnitude would turn the velocity around.
            v = m < 1.0f ? v * (1.0f - m) : NiPoint3(0.0f, 0.0f, 0.0f);
        }
        return;
    }
    // A drag along a direction needs a direction.
    if (m_bUseDirection && FieldIsZero(m_kDirection))
        return;
    // The direction is turned into the system's space once for all particles. The zero vector of
    // the other case is never used, since k is then 1.
    const NiPoint3 kD = m_bUseDirection ? FieldUnit(kT.m_Rotate * m_kDirection) : NiPoint3(0.0f, 0.0f, 0.0f);
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        if (dt == 0.0f)
            continue;
        const float fDist = (pkPos[i] - kT.m_Translate).Length();
        if (m_bUseMaxDistance && fDist > m_fMaxDistance)
            continue;
        NiPoint3& v = pkInfo[i].m_kVelocity;
        // The cosine between the particle's heading and the drag direction: full drag for a
        // particle moving along it, none for one moving across it.
        const float k = m_bUseDirection ? FieldUnit(v).Dot(kD) : 1.0f;
        // Attenuation works as a factor on the distance, as in turbulence: attenuation 1 at
        // distance 3 leaves a quarter of the drag.
        const float m = dt * m_fMagnitude * k / (m_fAttenuation * fDist + 1.0f);
        // The whole velocity is scaled, not just its part along the direction; the direction
        // decides only how much is lost.
        v = m < 1.0f ? v - v * m : NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

void NiPSysDragFieldModifier::CopyMembers(NiPSysDragFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_bUseDirection = m_bUseDirection;
    pkDest->m_kDirection = m_kDirection;
}
NiImplementCreateClone(NiPSysDragFieldModifier);
NiImplementBaseStreamLinks(NiPSysDragFieldModifier, NiPSysFieldModifier);
void NiPSysDragFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_bUseDirection);
    NiPSysLoadPoint(kStream, m_kDirection);
}
void NiPSysDragFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_bUseDirection);
    NiPSysSavePoint(kStream, m_kDirection);
}
bool NiPSysDragFieldModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysFieldModifier::IsEqual(pkObject))
        return false;
    NiPSysDragFieldModifier* pk = static_cast<NiPSysDragFieldModifier*>(pkObject);
    return m_bUseDirection == pk->m_bUseDirection && m_kDirection == pk->m_kDirection;
}
void NiPSysDragFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysDragFieldModifier::ms_RTTI.GetName()),
                       NiViewerStringBool("Use Direction", m_bUseDirection),
                       NiPSysPointString("Direction", m_kDirection));
}

// ---------------------------------------------------------------------------
// Air field

NiPSysAirFieldModifier::NiPSysAirFieldModifier()
    : m_kLastFieldPosition(FLT_MAX, FLT_MAX, FLT_MAX),
      m_fLastUpdateTime(FLT_MAX),
      m_kDirection(-1.0f, 0.0f, 0.0f),
      m_kUnitDirection(-1.0f, 0.0f, 0.0f),
      m_fAirFriction(0.0f),
      m_fInheritVelocity(0.0f),
      m_bInheritRotation(false),
      m_bComponentOnly(false),
      m_bEnableSpread(false),
      m_fSpread(0.0f)
{}

// Unlike the other fields, air falls back to the x axis when no unit direction comes out, so the
// wind always has somewhere to blow. The raw vector stays as given and is what gets saved.
void NiPSysAirFieldModifier::SetDirection(const NiPoint3& k)
{
    m_kDirection = k;
    m_kUnitDirection = FieldUnit(k);
    if (FieldIsZero(m_kUnitDirection))
        m_kUnitDirection = NiPoint3(1.0f, 0.0f, 0.0f);
}

// Speeds particles up towards a wind velocity but never brakes those that already move faster
// along it. The wind is the direction times the magnitude, plus a share of the object's own
// motion; with spread on it blows outwards from the object within a cone.
void NiPSysAirFieldModifier::Update(float fTime, NiPSysData* pkData)
{
    // True when the wind is the same for all particles in range and does not depend on the
    // object's motion, which allows one shared vector.
    const bool bFast = m_fAttenuation == 0.0f && m_fInheritVelocity == 0.0f && !m_bEnableSpread;
    // Prepare is not used because a zero magnitude ends only the fast case. In the general case
    // the object's own motion can still make wind.
    if ((bFast && m_fMagnitude == 0.0f) || pkData->GetNumParticles() == 0 || !m_pkForceObj)
        return;
    const NiTransform kT = ObjectToSystem(m_pkForceObj);
    const NiPoint3 kP = kT.m_Translate;
    // Without inherited rotation the direction is taken as already being in the system's space, so
    // turning the object leaves the wind unchanged.
    const NiPoint3 kDir = m_bInheritRotation ? kT.m_Rotate * m_kUnitDirection : m_kUnitDirection;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (bFast)
    {
        // Noted although this path does not need them, so that if inherited velocity is switched
        // on later, the first difference covers one update and not the whole time before.
        m_kLastFieldPosition = kP;
        m_fLastUpdateTime = fTime;
        const NiPoint3 A = kDir * m_fMagnitude;
        for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
        {
            const float dt = fTime - pkInfo[i].m_fLastUpdate;
            if (dt == 0.0f || BeyondMaxDistance((pkPos[i] - kP).LengthSquared()))
                continue;
            NiPoint3& v = pkInfo[i].m_kVelocity;
            // Negative means that the particle is slower than the wind along the wind. For A (10,
            // 0, 0) and v (4, 0, 0) the product is -60, and friction 0.5 over 0.1 adds 0.5 to x;
            // at v (12, 0, 0) it is positive and nothing is added.
            if ((v - A).Dot(A) < 0.0f)
                v += A * m_fAirFriction * dt;
        }
        return;
    }
    NiPoint3 kFieldVelocity(0.0f, 0.0f, 0.0f);
    // FLT_MAX in all three coordinates marks that no position has been noted yet.
    const bool bKnown =
        !(m_kLastFieldPosition.x == FLT_MAX && m_kLastFieldPosition.y == FLT_MAX && m_kLastFieldPosition.z == FLT_MAX);
    // The object's velocity is its change of place over the elapsed time, times the inherited
    // share. A move of 2 in 0.1 with a share of 0.5 gives 10. An equal time is left out because it
    // would divide by zero; the velocity then stays zero.
    if (bKnown && m_fLastUpdateTime != FLT_MAX && fTime != m_fLastUpdateTime)
        kFieldVelocity = (kP - m_kLastFieldPosition) * (m_fInheritVelocity / (fTime - m_fLastUpdateTime));
    // Must come after the difference above, which needs the old values, and before the return for
    // no wind, so that the next difference still starts from this update.
    m_fLastUpdateTime = fTime;
    m_kLastFieldPosition = kP;
    const NiPoint3 A = kDir * m_fMagnitude + kFieldVelocity;
    if (FieldIsZero(A))
        return;
    const NiPoint3 kUnitA = FieldUnit(A);
    const float L = A.Length();
    // Spread is a share of a right angle, measured from the wind to the edge of the cone: 1 gives
    // a cosine of 0 and a half space, 0.5 gives 45 degrees and about 0.707.
    const float c = m_bEnableSpread ? std::cos(m_fSpread * 1.5707964f) : 0.0f;
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        if (dt == 0.0f)
            continue;
        const NiPoint3 r = pkPos[i] - kP;
        if (BeyondMaxDistance(r.LengthSquared()))
            continue;
        NiPoint3 W = A;
        if (m_bEnableSpread)
        {
            const NiPoint3 kOut = FieldUnit(r);
            // A smaller cosine means a wider angle, so the particle lies outside the cone.
            if (kOut.Dot(kUnitA) < c)
                continue;
            // Within the cone the wind keeps its speed but points from the object to the particle.
            W = kOut * L;
        }
        NiPoint3& v = pkInfo[i].m_kVelocity;
        if ((v - W).Dot(W) >= 0.0f)
            continue;
        float s = dt;
        // Attenuation counts only together with a maximum distance, as it fades from full strength
        // at the object to nothing at the edge. Halfway out with attenuation 2 the factor is 0.5
        // squared, 0.25. The range test above keeps the base of the power from going negative.
        if (m_bUseMaxDistance && m_fAttenuation != 0.0f)
            s = dt * std::pow(1.0f - r.Length() / m_fMaxDistance, m_fAttenuation);
        v += W * m_fAirFriction * s;
    }
}

void NiPSysAirFieldModifier::CopyMembers(NiPSysAirFieldModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysFieldModifier::CopyMembers(pkDest, kCloning);
    // The last position and time are not copied; they belong to the updates of one modifier, and
    // the copy keeps those it was constructed with.
    pkDest->SetDirection(m_kDirection);
    pkDest->m_fAirFriction = m_fAirFriction;
    pkDest->m_fInheritVelocity = m_fInheritVelocity;
    pkDest->m_bInheritRotation = m_bInheritRotation;
    pkDest->m_bComponentOnly = m_bComponentOnly;
    pkDest->m_bEnableSpread = m_bEnableSpread;
    pkDest->m_fSpread = m_fSpread;
}
NiImplementCreateClone(NiPSysAirFieldModifier);
NiImplementBaseStreamLinks(NiPSysAirFieldModifier, NiPSysFieldModifier);
void NiPSysAirFieldModifier::LoadBinary(NiStream& kStream)
{
    NiPSysFieldModifier::LoadBinary(kStream);
    // Loaded into a local so that SetDirection can derive the unit direction and apply its
    // fallback.
    NiPoint3 k;
    NiPSysLoadPoint(kStream, k);
    SetDirection(k);
    NiStreamLoadFields(kStream, m_fAirFriction, m_fInheritVelocity, m_bInheritRotation, m_bComponentOnly,
                       m_bEnableSpread, m_fSpread);
}
void NiPSysAirFieldModifier::SaveBinary(NiStream& kStream)
{
    NiPSysFieldModifier::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kDirection);
    NiStreamSaveFields(kStream, m_fAirFriction, m_fInheritVelocity, m_bInheritRotation, m_bComponentOnly,
                       m_bEnableSpread, m_fSpread);
}
bool NiPSysAirFieldModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysFieldModifier::IsEqual(pkObject) &&
           m_kDirection == static_cast<NiPSysAirFieldModifier*>(pkObject)->m_kDirection;
}
void NiPSysAirFieldModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysFieldModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiPSysAirFieldModifier::ms_RTTI.GetName()),
        NiPSysPointString("Direction", m_kDirection), NiPSysPointString("Unit Direction", m_kUnitDirection),
        NiViewerStringFloat("AirFriction", m_fAirFriction), NiViewerStringFloat("Inherit Velocity", m_fInheritVelocity),
        NiViewerStringBool("Inherit Rotation", m_bInheritRotation),
        NiViewerStringBool("Component Only", m_bComponentOnly), NiViewerStringBool("Enable Spread", m_bEnableSpread),
        NiViewerStringFloat("Spread", m_fSpread));
}
