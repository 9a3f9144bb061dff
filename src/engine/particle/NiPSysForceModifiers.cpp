/*
 * Changes particle velocities by gravity, drag and a bomb, each placed by a scene object. The
 * shared base keeps the link to that object through cloning and streaming and turns its place and
 * an axis into the particle system's space. An Update fetches these once, then works out a
 * velocity change for each particle from its position and the time since its m_fLastUpdate.
 * Neither positions nor m_fLastUpdate are written here. On loading, the object link is complete
 * only after LinkObject, as LoadBinary reads just its ID.
 */
#include "engine/particle/NiPSysForceModifiers.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"

#include <cfloat>
#include <cmath>

NiImplementRTTI(NiPSysObjectForce, NiPSysModifier);
NiImplementRTTI(NiPSysGravityModifier, NiPSysObjectForce);
NiImplementCreateObject(NiPSysGravityModifier);
NiImplementRTTI(NiPSysDragModifier, NiPSysObjectForce);
NiImplementCreateObject(NiPSysDragModifier);
NiImplementRTTI(NiPSysBombModifier, NiPSysObjectForce);
NiImplementCreateObject(NiPSysBombModifier);

// ---------------------------------------------------------------------------
// The object link

NiPSysObjectForce::NiPSysObjectForce() : m_pkForceObj(nullptr)
{}

NiPSysObjectForce::NiPSysObjectForce(const NiFixedString& kName, uint32_t uiOrder, NiAVObject* pkObject)
    : NiPSysModifier(kName, uiOrder), m_pkForceObj(pkObject)
{}

NiPSysObjectForce::~NiPSysObjectForce() = default;

// Gives the object's origin as kP and the axis, turned by its rotation and made a unit vector, as
// kD. The callers test the object for null first.
void NiPSysObjectForce::PlaceInSystem(const NiPoint3& kAxis, NiPoint3& kP, NiPoint3& kD) const
{
    const NiTransform kT = ObjectToSystem(m_pkForceObj);
    kP = kT.m_Translate;
    kD = kT.m_Rotate * kAxis;
    kD.Unitize();
}

void NiPSysObjectForce::CopyMembers(NiPSysObjectForce* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    // The copy points at the same object as the source for now; ProcessClone redirects it later if
    // that object has been cloned too.
    pkDest->m_pkForceObj = m_pkForceObj;
}

// Runs as a step of its own after copying, because the force object may be cloned later than this
// modifier, and its clone can be looked up only once it exists.
void NiPSysObjectForce::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // The map leads from this modifier to its copy. It is the copy's link that changes; the source
    // keeps its own object.
    if (kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone && pkClone != this)
        static_cast<NiPSysObjectForce*>(pkClone)->m_pkForceObj = ClonedOrSame(m_pkForceObj, kCloning);
}

// Works on the link that LinkObject has set, so it has to run after linking.
void NiPSysObjectForce::PostLinkObject(NiStream& kStream)
{
    NiPSysModifier::PostLinkObject(kStream);
    ForgetObjectOnlyTheStreamHolds(m_pkForceObj, "force object", kStream);
}

bool NiPSysObjectForce::ObjectsEqual(NiPSysObjectForce* pkOther) const
{
    return NiLinksEqual(m_pkForceObj, pkOther->m_pkForceObj);
}

// Gives "None" both for a missing object and for one without a name. The text belongs to the
// object's name, so it should not be freed or kept beyond it.
const char* NiPSysObjectForce::ObjectName() const
{
    return m_pkForceObj && m_pkForceObj->GetName().Exists() ? m_pkForceObj->GetName().GetString() : "None";
}

void NiPSysObjectForce::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    // Only queues the link's ID, as the object itself may not be loaded yet. LinkObject fetches
    // the links in the order they were read here, so the base call comes first in both.
    kStream.ReadLinkID();
}

void NiPSysObjectForce::LinkObject(NiStream& kStream)
{
    NiPSysModifier::LinkObject(kStream);
    m_pkForceObj = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}

// The force object is not registered from here: this modifier refers to it but does not treat it
// as a part of itself.
bool NiPSysObjectForce::RegisterStreamables(NiStream& kStream)
{
    return NiPSysModifier::RegisterStreamables(kStream);
}

void NiPSysObjectForce::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkForceObj);
}

bool NiPSysObjectForce::IsEqual(NiObject* pkObject)
{
    return NiPSysModifier::IsEqual(pkObject) && ObjectsEqual(static_cast<NiPSysObjectForce*>(pkObject));
}

// ---------------------------------------------------------------------------
// Gravity

NiPSysGravityModifier::NiPSysGravityModifier()
    : m_kGravityAxis(1.0f, 0.0f, 0.0f),
      m_fDecay(0.0f),
      m_fStrength(1.0f),
      m_eForceType(FORCE_PLANAR),
      m_fTurbulence(0.0f),
      m_fTurbulenceScale(1.0f)
{}

// Passes ORDER_FORCE to the base, so a gravity modifier built this way takes the force stage among
// the modifiers.
NiPSysGravityModifier::NiPSysGravityModifier(const NiFixedString& kName, NiAVObject* pkGravityObj,
                                             const NiPoint3& kGravityAxis, float fDecay, float fStrength,
                                             ForceType eForceType, float fTurbulence, float fTurbulenceScale)
    : NiPSysObjectForce(kName, ORDER_FORCE, pkGravityObj),
      m_kGravityAxis(kGravityAxis),
      m_fDecay(fDecay),
      m_fStrength(fStrength),
      m_eForceType(eForceType),
      m_fTurbulence(fTurbulence),
      m_fTurbulenceScale(fTurbulenceScale)
{}

// Adds an acceleration that is either the same direction for all particles (planar) or towards the
// object (spherical), fading exponentially with distance when a decay is set.
void NiPSysGravityModifier::Update(float fTime, NiPSysData* pkData)
{
    if (pkData->GetNumParticles() == 0 || !m_pkForceObj)
        return;
    NiPoint3 kP;
    NiPoint3 kD;
    PlaceInSystem(m_kGravityAxis, kP, kD);
    // Scale factors that are the same for all particles, taken out of the loop. Strength 2 gives
    // an acceleration of 3.2.
    const float s = m_fStrength * 1.6f;
    const float fAmp = m_fTurbulence != 0.0f ? m_fTurbulenceScale * m_fTurbulence * 500.0f : 0.0f;
    // Other force types have no effect, not even turbulence. Past this line the else branch below
    // can only mean spherical.
    if (m_eForceType != FORCE_PLANAR && m_eForceType != FORCE_SPHERICAL)
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float dt = fTime - pkInfo[i].m_fLastUpdate;
        NiPoint3 f;
        if (m_eForceType == FORCE_PLANAR)
        {
            f = kD * s;
            // The distance is measured along the axis, from the plane through the object, and is
            // the same on both sides of it. Decay 0.1 at distance 10 leaves exp(-1), about 0.37 of
            // the force.
            if (m_fDecay != 0.0f)
                f *= std::exp(-m_fDecay * std::fabs((kP - pkPos[i]).Dot(kD)));
        }
        else
        {
            NiPoint3 u = kP - pkPos[i];
            // The length must be taken before Unitize overwrites the vector, since the decay needs
            // the true distance.
            const float L = u.Length();
            u.Unitize();
            f = u * s;
            if (m_fDecay != 0.0f)
                f *= std::exp(-m_fDecay * L);
        }
        // Added after the decay, so turbulence is equally strong at any distance. Each component
        // has its own statement to fix the order of the random draws.
        if (m_fTurbulence != 0.0f)
        {
            const float x = SymmetricRandom() * fAmp;
            const float y = SymmetricRandom() * fAmp;
            const float z = SymmetricRandom() * fAmp;
            f += NiPoint3(x, y, z);
        }
        pkInfo[i].m_kVelocity += f * dt;
    }
}

void NiPSysGravityModifier::CopyMembers(NiPSysGravityModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysObjectForce::CopyMembers(pkDest, kCloning);
    pkDest->m_kGravityAxis = m_kGravityAxis;
    pkDest->m_fDecay = m_fDecay;
    pkDest->m_fStrength = m_fStrength;
    pkDest->m_eForceType = m_eForceType;
    pkDest->m_fTurbulence = m_fTurbulence;
    pkDest->m_fTurbulenceScale = m_fTurbulenceScale;
}

NiImplementCreateClone(NiPSysGravityModifier);

// The fields are read in exactly the order in which SaveBinary writes them; a change to one must
// be made in both.
void NiPSysGravityModifier::LoadBinary(NiStream& kStream)
{
    NiPSysObjectForce::LoadBinary(kStream);
    NiPSysLoadPoint(kStream, m_kGravityAxis);
    NiStreamLoadFields(kStream, m_fDecay, m_fStrength, m_eForceType, m_fTurbulence, m_fTurbulenceScale);
}
NiImplementBaseStreamLinks(NiPSysGravityModifier, NiPSysObjectForce);
void NiPSysGravityModifier::SaveBinary(NiStream& kStream)
{
    NiPSysObjectForce::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kGravityAxis);
    NiStreamSaveFields(kStream, m_fDecay, m_fStrength, m_eForceType, m_fTurbulence, m_fTurbulenceScale);
}
bool NiPSysGravityModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysObjectForce::IsEqual(pkObject))
        return false;
    // Reached only after the base comparison has succeeded, on which this cast depends.
    NiPSysGravityModifier* pk = static_cast<NiPSysGravityModifier*>(pkObject);
    return m_kGravityAxis == pk->m_kGravityAxis && m_fDecay == pk->m_fDecay && m_fStrength == pk->m_fStrength &&
           m_eForceType == pk->m_eForceType && m_fTurbulence == pk->m_fTurbulence &&
           m_fTurbulenceScale == pk->m_fTurbulenceScale;
}
void NiPSysGravityModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    // Starts from the modifier's strings, and the object's name is added below under a label that
    // fits this class.
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysGravityModifier::ms_RTTI.GetName()),
                       NiViewerStringText("Gravity Object", ObjectName()),
                       NiPSysPointString("Gravity Axis", m_kGravityAxis), NiViewerStringFloat("Decay", m_fDecay),
                       NiViewerStringFloat("Strength", m_fStrength), NiViewerStringFloat("Turbulence", m_fTurbulence),
                       NiViewerStringFloat("TurbulenceScale", m_fTurbulenceScale));
    const char* pcType = m_eForceType == FORCE_PLANAR      ? "FORCE_PLANAR"
                         : m_eForceType == FORCE_SPHERICAL ? "FORCE_SPHERICAL"
                                                           : "Unknown";
    pkStrings->Add(NiViewerStringText("Force Type", pcType));
}

// ---------------------------------------------------------------------------
// Drag

NiPSysDragModifier::NiPSysDragModifier()
    : m_kDragAxis(1.0f, 0.0f, 0.0f), m_fPercentage(0.05f), m_fRange(FLT_MAX), m_fRangeFalloff(FLT_MAX)
{}

// Takes away velocity along the axis only; motion across it is untouched. The drag is full within
// m_fRange, fades in a straight line up to m_fRangeFalloff and is absent from there on.
void NiPSysDragModifier::Update(float fTime, NiPSysData* pkData)
{
    // Written as a negated comparison so that a NaN percentage is turned down along with zero and
    // negative ones.
    if (!(m_fPercentage > 0.0f) || pkData->GetNumParticles() == 0 || !m_pkForceObj)
        return;
    NiPoint3 kP;
    NiPoint3 kD;
    PlaceInSystem(m_kDragAxis, kP, kD);
    const float fDD = kD.Dot(kD);
    // Without an axis there is nothing to drag along.
    if (fDD == 0.0f)
        return;
    // May be zero, as with the defaults where both limits are FLT_MAX. It is then never divided
    // by, because a distance beyond the range is also at or beyond the fall-off and is skipped
    // first.
    const float fSpan = m_fRangeFalloff - m_fRange;
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const float fDist = (pkPos[i] - kP).Length();
        float k = m_fPercentage;
        if (fDist > m_fRange)
        {
            if (fDist >= m_fRangeFalloff)
                continue;
            // With range 10 and fall-off 20, a particle at 15 gets 1 - 5 / 10, half the
            // percentage.
            k = m_fPercentage * (1.0f - (fDist - m_fRange) / fSpan);
        }
        // The percentage is the loss per thirtieth of a time unit, so the elapsed time is counted
        // in such steps. An elapsed 0.1 is about 3 steps, and 0.05 then takes about 15 percent of
        // the velocity along the axis.
        const float fSteps = (fTime - pkInfo[i].m_fLastUpdate) / 0.0333333f;
        NiPoint3& v = pkInfo[i].m_kVelocity;
        const float fVd = v.Dot(kD);
        // More than the whole part cannot be taken away. With 0.5 over 3 steps the product is 1.5,
        // which would reverse the motion along the axis, so exactly that part is removed.
        if (fSteps * k > 1.0f)
            v -= kD * (fVd / fDD);
        else
            v -= kD * (k * fSteps * fVd / fDD);
    }
}

void NiPSysDragModifier::CopyMembers(NiPSysDragModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysObjectForce::CopyMembers(pkDest, kCloning);
    pkDest->m_kDragAxis = m_kDragAxis;
    pkDest->m_fPercentage = m_fPercentage;
    pkDest->m_fRange = m_fRange;
    pkDest->m_fRangeFalloff = m_fRangeFalloff;
}

NiImplementCreateClone(NiPSysDragModifier);

// Same order as SaveBinary. Nothing is derived from these values, so they are loaded straight into
// the members.
void NiPSysDragModifier::LoadBinary(NiStream& kStream)
{
    NiPSysObjectForce::LoadBinary(kStream);
    NiPSysLoadPoint(kStream, m_kDragAxis);
    NiStreamLoadFields(kStream, m_fPercentage, m_fRange, m_fRangeFalloff);
}
NiImplementBaseStreamLinks(NiPSysDragModifier, NiPSysObjectForce);
void NiPSysDragModifier::SaveBinary(NiStream& kStream)
{
    NiPSysObjectForce::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kDragAxis);
    NiStreamSaveFields(kStream, m_fPercentage, m_fRange, m_fRangeFalloff);
}
bool NiPSysDragModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysObjectForce::IsEqual(pkObject))
        return false;
    NiPSysDragModifier* pk = static_cast<NiPSysDragModifier*>(pkObject);
    return m_kDragAxis == pk->m_kDragAxis && m_fPercentage == pk->m_fPercentage && m_fRange == pk->m_fRange &&
           m_fRangeFalloff == pk->m_fRangeFalloff;
}
void NiPSysDragModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysDragModifier::ms_RTTI.GetName()),
                       NiViewerStringText("Drag Object", ObjectName()), NiPSysPointString("Drag Axis", m_kDragAxis),
                       NiViewerStringFloat("Percentage", m_fPercentage), NiViewerStringFloat("Range", m_fRange),
                       NiViewerStringFloat("RangeFalloff", m_fRangeFalloff));
}

// ---------------------------------------------------------------------------
// Bomb

NiPSysBombModifier::NiPSysBombModifier()
    : m_kBombAxis(1.0f, 0.0f, 0.0f), m_fDecay(0.0f), m_fDeltaV(0.0f), m_eDecayType(NONE), m_eSymmType(SPHERICAL)
{}

// Pushes particles away from a point, a line or a plane, according to the symmetry type. The push
// is spread over time as an acceleration, not given in one blow.
void NiPSysBombModifier::Update(float fTime, NiPSysData* pkData)
{
    NiPoint3 kP(0.0f, 0.0f, 0.0f);
    NiPoint3 kD = m_kBombAxis;
    // Unlike gravity and drag, the bomb also works without an object: it then sits at the system's
    // origin and uses the axis as given.
    if (m_pkForceObj)
        PlaceInSystem(m_kBombAxis, kP, kD);
    const NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        // Only time that moves forward counts; an equal or earlier time leaves the particle alone.
        if (!(pkInfo[i].m_fLastUpdate < fTime))
            continue;
        const NiPoint3 r = pkPos[i] - kP;
        float fDist = r.Length();
        // With a decay set, m_fDecay is also the radius of the bomb. The test uses the distance to
        // the centre for all symmetries, before fDist is given its new meaning below.
        if (m_eDecayType != NONE && m_fDecay < fDist)
            continue;
        NiPoint3 kDir(0.0f, 0.0f, 0.0f);
        switch (m_eSymmType)
        {
        case SPHERICAL:
            // At the centre there is no direction to push in.
            if (fDist == 0.0f)
                continue;
            kDir = r / fDist;
            break;
        case CYLINDRICAL: {
            // Drops the part of the offset along the axis, leaving the way out from the line.
            // fDist becomes the distance to the axis, which the decay then uses. On the axis
            // itself kDir stays zero and the push is nothing.
            const NiPoint3 kPerp = r - kD * r.Dot(kD);
            fDist = kPerp.Length();
            if (fDist != 0.0f)
                kDir = kPerp / fDist;
            break;
        }
        case PLANAR: {
            // The signed distance from the plane picks the side to push towards; a particle in the
            // plane counts as being on the axis side. fDist becomes the distance to the plane.
            const float d = r.Dot(kD);
            kDir = d >= 0.0f ? kD : -kD;
            fDist = d >= 0.0f ? d : -d;
            break;
        }
        // The continue belongs to the particle loop, so an unknown symmetry leaves the velocity
        // unchanged.
        default: continue;
        }
        float fFactor = 1.0f;
        // With decay 10 and distance 4, the linear form gives 0.6 and the exponential one
        // exp(-0.4), about 0.67. The linear form reaches zero at the decay distance; the
        // exponential one still has about 0.37 there and then stops at the radius test.
        if (m_eDecayType == LINEAR)
            fFactor = (m_fDecay - fDist) / m_fDecay;
        else if (m_eDecayType == EXPONENTIAL)
            fFactor = std::exp(-fDist / m_fDecay);
        // m_fDeltaV is scaled by the elapsed time, so it is the change of velocity per unit of
        // time.
        pkInfo[i].m_kVelocity += kDir * (m_fDeltaV * fFactor * (fTime - pkInfo[i].m_fLastUpdate));
    }
}

void NiPSysBombModifier::CopyMembers(NiPSysBombModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysObjectForce::CopyMembers(pkDest, kCloning);
    pkDest->m_kBombAxis = m_kBombAxis;
    pkDest->m_fDecay = m_fDecay;
    pkDest->m_fDeltaV = m_fDeltaV;
    pkDest->m_eDecayType = m_eDecayType;
    pkDest->m_eSymmType = m_eSymmType;
}

NiImplementCreateClone(NiPSysBombModifier);

// The two enumerations are streamed as part of the fixed field order shared with SaveBinary, so
// their values are part of the format.
void NiPSysBombModifier::LoadBinary(NiStream& kStream)
{
    NiPSysObjectForce::LoadBinary(kStream);
    NiPSysLoadPoint(kStream, m_kBombAxis);
    NiStreamLoadFields(kStream, m_fDecay, m_fDeltaV, m_eDecayType, m_eSymmType);
}
NiImplementBaseStreamLinks(NiPSysBombModifier, NiPSysObjectForce);
void NiPSysBombModifier::SaveBinary(NiStream& kStream)
{
    NiPSysObjectForce::SaveBinary(kStream);
    NiPSysSavePoint(kStream, m_kBombAxis);
    NiStreamSaveFields(kStream, m_fDecay, m_fDeltaV, m_eDecayType, m_eSymmType);
}
bool NiPSysBombModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysObjectForce::IsEqual(pkObject))
        return false;
    NiPSysBombModifier* pk = static_cast<NiPSysBombModifier*>(pkObject);
    return m_kBombAxis == pk->m_kBombAxis && m_fDecay == pk->m_fDecay && m_fDeltaV == pk->m_fDeltaV &&
           m_eDecayType == pk->m_eDecayType && m_eSymmType == pk->m_eSymmType;
}
void NiPSysBombModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysBombModifier::ms_RTTI.GetName()),
                       NiViewerStringText("Bomb Object", ObjectName()), NiPSysPointString("Bomb Axis", m_kBombAxis),
                       NiViewerStringFloat("Decay", m_fDecay), NiViewerStringFloat("DeltaV", m_fDeltaV));
    // Indexed by the enumeration values, so the names must stay in the order of those values. The
    // limit of 3 below is the length of each table and must grow with it.
    static const char* const s_apcDecay[] = {"NONE", "LINEAR", "EXPONENTIAL"};
    static const char* const s_apcSymm[] = {"SPHERICAL", "CYLINDRICAL", "PLANAR"};
    pkStrings->Add(NiViewerStringText("Decay Type", m_eDecayType < 3 ? s_apcDecay[m_eDecayType] : "Unknown"));
    pkStrings->Add(NiViewerStringText("Symmetry Type", m_eSymmType < 3 ? s_apcSymm[m_eSymmType] : "Unknown"));
}
