/*
 * Carries particles through their life: ageing and removal, spawning of children, movement, bounds
 * and a mesh for each particle. The age/death pass adds the time since m_fLastUpdate to each age
 * and can call the spawn modifier, whose own Update is empty. The position pass uses the same time
 * step and then sets m_fLastUpdate to the current time, so ageing has to run before it or the step
 * would be zero. Spawning writes a generation number into each child, which later picks the mesh
 * template. The bound pass spreads its work over several updates and merges the partial results.
 */
#include "engine/particle/NiPSysLifeCycleModifiers.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiPSysAgeDeathModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysAgeDeathModifier);
NiImplementRTTI(NiPSysSpawnModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysSpawnModifier);
NiImplementRTTI(NiPSysPositionModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysPositionModifier);
NiImplementRTTI(NiPSysBoundUpdateModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysBoundUpdateModifier);
NiImplementRTTI(NiPSysMeshUpdateModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysMeshUpdateModifier);

// ---------------------------------------------------------------------------
// Age and death

NiPSysAgeDeathModifier::NiPSysAgeDeathModifier() : m_bSpawnOnDeath(false), m_pkSpawnModifier(nullptr)
{}

NiPSysAgeDeathModifier::NiPSysAgeDeathModifier(const NiFixedString& kName, bool bSpawnOnDeath,
                                               NiPSysSpawnModifier* pkSpawnModifier)
    : NiPSysModifier(kName, ORDER_KILLOLDPARTICLES), m_bSpawnOnDeath(bSpawnOnDeath), m_pkSpawnModifier(pkSpawnModifier)
{}

// Ages every particle by the time since its own last update and removes those past their life
// span. The comparison is strict, so a particle whose age exactly equals its life span lives on
// until the next update.
void NiPSysAgeDeathModifier::Update(float fTime, NiPSysData* pkData)
{
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    // Runs from the last index down, so a removal does not disturb the lower indices still to be
    // visited. The count is read once, so children added during the loop are not aged in this
    // pass.
    for (int i = static_cast<int>(pkData->GetNumParticles()) - 1; i >= 0; i--)
    {
        NiParticleInfo& k = pkInfo[i];
        k.m_fAge = (fTime - k.m_fLastUpdate) + k.m_fAge;
        if (k.m_fLifeSpan < k.m_fAge)
        {
            // The spawn time is the moment the life span ran out, not the current time. At time
            // 10, with life span 2 and age 2.25, it is 10 + 2 - 2.25 = 9.75, so the children start
            // 0.25 old. Spawning must come before the removal, because SpawnParticles reads the
            // dying particle by its index.
            if (m_bSpawnOnDeath && m_pkSpawnModifier)
                m_pkSpawnModifier->SpawnParticles(fTime, fTime + k.m_fLifeSpan - k.m_fAge,
                                                  static_cast<unsigned short>(i), m_pkTarget);
            pkData->RemoveParticle(static_cast<unsigned short>(i));
        }
    }
}

void NiPSysAgeDeathModifier::PostLinkObject(NiStream& kStream)
{
    NiPSysModifier::PostLinkObject(kStream);
    // The spawn modifier is a plain pointer: one that is not a modifier of the same system
    // would die with the stream.
    if (m_pkSpawnModifier && (!m_pkTarget || !m_pkTarget->GetModifierByName(m_pkSpawnModifier->GetName()) ||
                              m_pkTarget->GetModifierByName(m_pkSpawnModifier->GetName()) != m_pkSpawnModifier))
    {
        OsLog(OsLogLevel::Debug, "Age/death modifier \"%s\": its spawn modifier is not in its system; link cleared",
              m_kName.Exists() ? m_kName.GetString() : "");
        m_pkSpawnModifier = nullptr;
    }
}

// The spawn link is not copied here. ProcessClone sets it later, from the clone map.
void NiPSysAgeDeathModifier::CopyMembers(NiPSysAgeDeathModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_bSpawnOnDeath = m_bSpawnOnDeath;
}

NiImplementCreateClone(NiPSysAgeDeathModifier);

void NiPSysAgeDeathModifier::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // Does nothing when the map holds no clone of this modifier, or when the entry is this
    // modifier itself.
    if (kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone && pkClone != this)
        static_cast<NiPSysAgeDeathModifier*>(pkClone)->m_pkSpawnModifier = ClonedOrSame(m_pkSpawnModifier, kCloning);
}

void NiPSysAgeDeathModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_bSpawnOnDeath);
    // Only the link ID is read here. LinkObject turns it into a pointer later, and SaveBinary must
    // keep writing the ID after the flag.
    kStream.ReadLinkID();
}

void NiPSysAgeDeathModifier::LinkObject(NiStream& kStream)
{
    NiPSysModifier::LinkObject(kStream);
    m_pkSpawnModifier = static_cast<NiPSysSpawnModifier*>(kStream.GetObjectFromLinkID(&NiPSysSpawnModifier::ms_RTTI));
}

bool NiPSysAgeDeathModifier::RegisterStreamables(NiStream& kStream)
{
    return NiPSysModifier::RegisterStreamables(kStream);
}

void NiPSysAgeDeathModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_bSpawnOnDeath);
    kStream.SaveLinkID(m_pkSpawnModifier);
}

bool NiPSysAgeDeathModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysAgeDeathModifier* pk = static_cast<NiPSysAgeDeathModifier*>(pkObject);
    if (m_bSpawnOnDeath != pk->m_bSpawnOnDeath)
        return false;
    return NiLinksEqual(m_pkSpawnModifier, pk->m_pkSpawnModifier);
}

void NiPSysAgeDeathModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysAgeDeathModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("Spawn on Death", m_bSpawnOnDeath));
    const char* pcSpawn =
        m_pkSpawnModifier && m_pkSpawnModifier->GetName().Exists() ? m_pkSpawnModifier->GetName().GetString() : "None";
    pkStrings->Add(NiViewerStringText("Spawn Modifier", pcSpawn));
}

// ---------------------------------------------------------------------------
// Spawn

NiPSysSpawnModifier::NiPSysSpawnModifier()
    : m_usNumSpawnGenerations(1),
      m_fPercentageSpawned(1.0f),
      m_usMinNumToSpawn(1),
      m_usMaxNumToSpawn(1),
      m_fSpawnSpeedChaos(0.0f),
      m_fSpawnDirChaos(0.0f),
      m_fLifeSpan(0.0f),
      m_fLifeSpanVar(0.0f)
{}

// The minimum and maximum are left out of the initialiser list because the setter in the body
// assigns both.
NiPSysSpawnModifier::NiPSysSpawnModifier(const NiFixedString& kName, uint16_t usNumSpawnGenerations,
                                         float fPercentageSpawned, uint16_t usMinNumToSpawn, uint16_t usMaxNumToSpawn,
                                         float fSpawnSpeedChaos, float fSpawnDirChaos, float fLifeSpan,
                                         float fLifeSpanVar)
    : NiPSysModifier(kName, ORDER_SPAWN),
      m_usNumSpawnGenerations(usNumSpawnGenerations),
      m_fPercentageSpawned(fPercentageSpawned),
      m_fSpawnSpeedChaos(fSpawnSpeedChaos),
      m_fSpawnDirChaos(fSpawnDirChaos),
      m_fLifeSpan(fLifeSpan),
      m_fLifeSpanVar(fLifeSpanVar)
{
    SetMinMaxNumToSpawn(usMinNumToSpawn, usMaxNumToSpawn);
}

// Raises a maximum that is too low to the minimum, so (5, 2) is stored as 5 and 5.
// ComputeSpawnCount relies on this, since it converts the spread to an unsigned integer. The
// constructor and LoadBinary both come through here.
void NiPSysSpawnModifier::SetMinMaxNumToSpawn(uint16_t usMin, uint16_t usMax)
{
    // A maximum below the minimum would draw a negative spread.
    m_usMinNumToSpawn = usMin;
    m_usMaxNumToSpawn = usMax < usMin ? usMin : usMax;
}

// Empty because spawning is driven by calls to SpawnParticles, such as the one from the age/death
// modifier, and not by the regular update.
void NiPSysSpawnModifier::Update(float, NiPSysData*)
{}

// Scales the spread between minimum and maximum by the random number and rounds to the nearest
// whole number, with an exact half going down. For minimum 2, maximum 5 and 0.6, the spread is
// 1.8, the extra count becomes 2 and the result is 4. A result of zero is raised to 1, so a
// minimum and maximum of 0 still give one particle.
unsigned int NiPSysSpawnModifier::ComputeSpawnCount(float fUnitRandom) const
{
    const float fSpread = static_cast<float>(static_cast<int>(m_usMaxNumToSpawn) - m_usMinNumToSpawn) * fUnitRandom;
    unsigned int uiExtra = static_cast<unsigned int>(fSpread);
    if (fSpread - static_cast<float>(uiExtra) > 0.5f)
        uiExtra++;
    const unsigned int uiCount = m_usMinNumToSpawn + uiExtra;
    return uiCount ? uiCount : 1u;
}

void NiPSysSpawnModifier::SpawnParticles(float fCurrentTime, float fSpawnTime, unsigned short usParticle,
                                         NiParticleSystem* pkParentSystem)
{
    if (!pkParentSystem || !pkParentSystem->GetPSysData())
        return;
    const NiParticleInfo* pkInfo = pkParentSystem->GetPSysData()->GetParticleInfo();
    // A parent may spawn only while its generation is below the limit. With the default limit of
    // 1, generation 0 spawns children of generation 1, and those spawn none.
    if (!pkInfo || pkInfo[usParticle].m_usGeneration >= m_usNumSpawnGenerations)
        return;
    // One roll decides for the whole batch, not for each child. The percentage is compared as a
    // fraction: at 0.25 a roll of 0.6 spawns nothing.
    if (m_fPercentageSpawned < UnitRandom())
        return;
    const unsigned int uiCount = ComputeSpawnCount(UnitRandom());
    for (unsigned int i = 0; i < uiCount; i++)
        SpawnParticle(fCurrentTime, fSpawnTime, usParticle, pkParentSystem);
}

namespace
{
// The rotation that turns +Z towards the parent's velocity.
NiMatrix3 SpawnRotationTowards(const NiPoint3& v, const NiPoint3& kDir)
{
    NiMatrix3 kR;
    kR.MakeIdentity();
    const NiPoint3 kAxis(v.y, -v.x, 0.0f);
    const float fTest = kDir.Cross(v).Dot(kAxis);
    // A v along Z or of zero length gives a zero kAxis and so a zero fTest. This test keeps such
    // vectors away from the divisions by the length and by x² + y² below.
    if (fTest > 0.0001f || fTest < -0.0001f)
    {
        const float fLen = v.Length();
        const NiMatrix3 kK(0.0f, 0.0f, -v.x, 0.0f, 0.0f, -v.y, v.x, v.y, 0.0f);
        // The sign of fTest picks which way round the axis to turn. It depends on kDir as well as
        // on v.
        const float fSign = fTest > 0.0f ? 1.0f : -1.0f;
        const float fK2 = (fLen - v.z) / ((v.x * v.x + v.y * v.y) * fLen);
        kR = kR + kK * (fSign / fLen) + (kK * kK) * fK2;
    }
    else if (v.z < 0.0f)
    {
        // For a velocity pointing down, the negated identity flips +Z to -Z. This is a reflection
        // through the origin and not a true rotation, which is enough here because the result is
        // only applied to a direction.
        kR = kR * -1.0f;
    }
    return kR;
}
} // namespace

// Adds one child to the target system, derived from particle usParticle of the parent system,
// which may be the same system or another. The caller must pass a valid index, as it is not
// checked here. If either system or its data is missing, nothing is added.
void NiPSysSpawnModifier::SpawnParticle(float fCurrentTime, float fSpawnTime, unsigned short usParticle,
                                        NiParticleSystem* pkParentSystem)
{
    if (!m_pkTarget || !pkParentSystem)
        return;
    NiPSysData* pkParent = pkParentSystem->GetPSysData();
    NiPSysData* pkOwn = m_pkTarget->GetPSysData();
    if (!pkParent || !pkOwn)
        return;
    const NiParticleInfo& kParentInfo = pkParent->GetParticleInfo()[usParticle];
    NiPoint3 kPos = pkParent->GetVertices()[usParticle];
    NiPoint3 kVel = kParentInfo.m_kVelocity;
    // With two different systems, the position goes from the parent's space to the world and then
    // into the target's space. The velocity is only rotated, so neither the translation nor the
    // scale of the systems affects it.
    if (pkParentSystem != m_pkTarget)
    {
        NiTransform kInverse;
        m_pkTarget->GetWorldTransform().Invert(kInverse);
        kPos = kInverse * (pkParentSystem->GetWorldTransform() * kPos);
        kVel = kInverse.m_Rotate * (pkParentSystem->GetWorldRotate() * kVel);
    }

    const unsigned short usNew = pkOwn->AddParticle();
    // When no slot is to be had, the child is dropped without a message and before anything has
    // been written.
    if (usNew == NiPSysData::INVALID_PARTICLE)
        return;

    // For a positive chaos the speed can only grow: a parent speed of 4 with chaos 0.5 and a roll
    // of 0.5 gives 4 * 1.25 = 5.
    const float fSpeed = kVel.Length() * (1.0f + m_fSpawnSpeedChaos * UnitRandom());
    // The direction is first drawn around +Z, tilted by up to the chaos times 180 degrees and
    // turned by a random angle about the axis. Chaos 0 leaves it on +Z, which the rotation then
    // brings onto the parent's direction. Chaos 1 lets the tilt reach straight back.
    const float fDecl = m_fSpawnDirChaos * UnitRandom() * 3.1415927f;
    const float fPlanar = UnitRandom() * 6.2831855f;
    const NiPoint3 kDir(std::cos(fPlanar) * std::sin(fDecl), std::sin(fPlanar) * std::sin(fDecl), std::cos(fDecl));
    const NiMatrix3 kRot = SpawnRotationTowards(kVel, kDir);

    NiParticleInfo& kNew = pkOwn->GetParticleInfo()[usNew];
    kNew.m_kVelocity = (kRot * kDir) * fSpeed;
    pkOwn->GetVertices()[usNew] = kPos;
    // The age covers the time between the spawn moment and now, and m_fLastUpdate below is set
    // back by the same amount. Spawned for 9.75 at time 10, the child is 0.25 old, and a position
    // pass at time 10 still moves it by a quarter second of its velocity.
    kNew.m_fAge = fCurrentTime - fSpawnTime;
    // The variation is the full width of the range, so life span 2 with variation 1 gives 1.5 to
    // 2.5.
    kNew.m_fLifeSpan = m_fLifeSpan + (UnitRandom() - 0.5f) * m_fLifeSpanVar;
    kNew.m_usGeneration = static_cast<uint16_t>(kParentInfo.m_usGeneration + 1);
    kNew.m_fLastUpdate = fCurrentTime - kNew.m_fAge;

    // The per-particle arrays are optional, so each one is copied only when both systems have it.
    // Where the parent lacks an array, the child's entry is left as AddParticle set it up.
    if (pkOwn->GetColors() && pkParent->GetColors())
        pkOwn->GetColors()[usNew] = pkParent->GetColors()[usParticle];
    if (pkOwn->GetRadii() && pkParent->GetRadii())
        pkOwn->GetRadii()[usNew] = pkParent->GetRadii()[usParticle];
    if (pkOwn->GetSizes() && pkParent->GetSizes())
        pkOwn->GetSizes()[usNew] = pkParent->GetSizes()[usParticle];
    if (pkOwn->GetRotationAngles() && pkParent->GetRotationAngles())
    {
        pkOwn->GetRotationAngles()[usNew] = pkParent->GetRotationAngles()[usParticle];
        if (pkOwn->GetRotationSpeeds() && pkParent->GetRotationSpeeds())
            pkOwn->GetRotationSpeeds()[usNew] = pkParent->GetRotationSpeeds()[usParticle];
    }
    if (pkOwn->GetRotationAxes() && pkParent->GetRotationAxes())
        pkOwn->GetRotationAxes()[usNew] = pkParent->GetRotationAxes()[usParticle];

    // Comes last because setup code may read the fields filled above. The mesh update modifier,
    // for one, picks its template by m_usGeneration.
    m_pkTarget->InitializeNewParticle(usNew);
}

void NiPSysSpawnModifier::CopyMembers(NiPSysSpawnModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_usNumSpawnGenerations = m_usNumSpawnGenerations;
    pkDest->m_fPercentageSpawned = m_fPercentageSpawned;
    pkDest->m_usMinNumToSpawn = m_usMinNumToSpawn;
    pkDest->m_usMaxNumToSpawn = m_usMaxNumToSpawn;
    pkDest->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    pkDest->m_fSpawnDirChaos = m_fSpawnDirChaos;
    pkDest->m_fLifeSpan = m_fLifeSpan;
    pkDest->m_fLifeSpanVar = m_fLifeSpanVar;
}

NiImplementCreateClone(NiPSysSpawnModifier);

void NiPSysSpawnModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_usNumSpawnGenerations, m_fPercentageSpawned);
    // Minimum and maximum are read into locals and passed through the setter, so a stream with its
    // maximum below its minimum is corrected on load. The order of reading must match SaveBinary.
    uint16_t usMin = 0;
    uint16_t usMax = 0;
    NiStreamLoadFields(kStream, usMin, usMax);
    SetMinMaxNumToSpawn(usMin, usMax);
    NiStreamLoadFields(kStream, m_fSpawnSpeedChaos, m_fSpawnDirChaos, m_fLifeSpan, m_fLifeSpanVar);
}

NiImplementBaseStreamLinks(NiPSysSpawnModifier, NiPSysModifier);

void NiPSysSpawnModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_usNumSpawnGenerations, m_fPercentageSpawned, m_usMinNumToSpawn, m_usMaxNumToSpawn,
                       m_fSpawnSpeedChaos, m_fSpawnDirChaos, m_fLifeSpan, m_fLifeSpanVar);
}

bool NiPSysSpawnModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysSpawnModifier* pk = static_cast<NiPSysSpawnModifier*>(pkObject);
    return m_usNumSpawnGenerations == pk->m_usNumSpawnGenerations && m_fPercentageSpawned == pk->m_fPercentageSpawned &&
           m_usMinNumToSpawn == pk->m_usMinNumToSpawn && m_usMaxNumToSpawn == pk->m_usMaxNumToSpawn &&
           m_fSpawnSpeedChaos == pk->m_fSpawnSpeedChaos && m_fSpawnDirChaos == pk->m_fSpawnDirChaos &&
           m_fLifeSpan == pk->m_fLifeSpan && m_fLifeSpanVar == pk->m_fLifeSpanVar;
}

void NiPSysSpawnModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysSpawnModifier::ms_RTTI.GetName()),
                       NiViewerStringUShort("Num Spawn Generations", m_usNumSpawnGenerations),
                       NiViewerStringFloat("Percentage Spawned", m_fPercentageSpawned),
                       NiViewerStringUShort("Min Num to Spawn", m_usMinNumToSpawn),
                       NiViewerStringUShort("Max Num to Spawn", m_usMaxNumToSpawn),
                       NiViewerStringFloat("Spawn Speed Chaos", m_fSpawnSpeedChaos),
                       NiViewerStringFloat("Spawn Dir Chaos", m_fSpawnDirChaos),
                       NiViewerStringFloat("Life Span", m_fLifeSpan),
                       NiViewerStringFloat("Life Span Variation", m_fLifeSpanVar));
}

// ---------------------------------------------------------------------------
// Position

NiPSysPositionModifier::NiPSysPositionModifier()
{}

NiPSysPositionModifier::NiPSysPositionModifier(const NiFixedString& kName) : NiPSysModifier(kName, ORDER_POS_UPDATE)
{}

// Moves each particle in a straight line by its velocity times the time since its own last update,
// so particles spawned at different moments each get their own step. With velocity (2, 0, 0), last
// update 9.75 and time 10, the move is 0.5 along x.
void NiPSysPositionModifier::Update(float fTime, NiPSysData* pkData)
{
    // Particles emitted earlier in this update move too.
    pkData->ResolveAddedParticles();
    NiPoint3* pkPos = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        pkPos[i] += pkInfo[i].m_kVelocity * (fTime - pkInfo[i].m_fLastUpdate);
        // Marks the time as used up. Without this line the next update would apply the same
        // interval again, to both age and position.
        pkInfo[i].m_fLastUpdate = fTime;
    }
}

NiImplementBaseMembers(NiPSysPositionModifier, NiPSysModifier);

// ---------------------------------------------------------------------------
// Bound update

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier() : m_sUpdateSkip(0), m_usUpdateCount(0)
{
    SetUpdateSkip(0);
}

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier(const NiFixedString& kName, int16_t sUpdateSkip)
    : NiPSysModifier(kName, ORDER_BOUND_UPDATE), m_sUpdateSkip(0), m_usUpdateCount(0)
{
    SetUpdateSkip(sUpdateSkip);
}

NiPSysBoundUpdateModifier::~NiPSysBoundUpdateModifier() = default;

// Keeps one partial bound for each step of the cycle: a skip of 4 gives 4 slots, and 1, 0 or a
// negative value gives one. Change the skip only through this method, since the slot count must
// follow it. All partial bounds gathered so far are discarded.
void NiPSysBoundUpdateModifier::SetUpdateSkip(int16_t sUpdateSkip)
{
    m_sUpdateSkip = sUpdateSkip;
    m_kSkipBounds.assign(sUpdateSkip > 1 ? static_cast<size_t>(sUpdateSkip) : 1u, NiBound());
}

void NiPSysBoundUpdateModifier::SetSystemPointer(NiParticleSystem* pkTarget)
{
    // The old system is released before the new one is claimed, so setting the same system again
    // leaves dynamic bounds on. Both steps need the old m_pkTarget, which is why the base call
    // comes last.
    if (m_pkTarget)
        m_pkTarget->SetDynamicBounds(false);
    if (pkTarget)
        pkTarget->SetDynamicBounds(true);
    NiPSysModifier::SetSystemPointer(pkTarget);
}

// Returns how many updates it takes to visit all particles once. 230 active particles with divisor
// 50 give 230 / 50 + 1 = 5, which a skip of 3 cuts to 3, and a skip of 0 ends up as 1, so each
// update visits them all. The cap by the skip keeps m_usUpdateCount within m_kSkipBounds. Fewer
// live particles can also shrink the stride, so the step is checked here each time.
unsigned int NiPSysBoundUpdateModifier::ComputeStride(unsigned int uiActive, unsigned int uiDivisor)
{
    unsigned int uiStride = uiActive / uiDivisor + 1;
    if (m_sUpdateSkip >= 0 && static_cast<unsigned int>(m_sUpdateSkip) < uiStride)
        uiStride = static_cast<unsigned int>(m_sUpdateSkip);
    if (uiStride == 0)
        uiStride = 1;
    // The skip may have shrunk since the last update.
    if (m_usUpdateCount >= uiStride)
        m_usUpdateCount = 0;
    return uiStride;
}

// Joins the partial bounds of the current cycle. A radius of zero marks a slot not yet filled,
// which is passed over so that it does not pull the result towards its centre.
NiBound NiPSysBoundUpdateModifier::MergeSkipBounds(unsigned int uiStride) const
{
    NiBound kBound = m_kSkipBounds[0];
    for (unsigned int i = 1; i < uiStride; i++)
        if (m_kSkipBounds[i].GetRadius() != 0.0f)
            kBound.Merge(m_kSkipBounds[i]);
    return kBound;
}

// Each update measures one subset of the particles, stores its bound in a slot and publishes the
// merge of all slots. With 120 particles and a skip of at least 3, the stride is 3: one update
// takes 0, 3, 6 and so on, the next 1, 4, 7, the third 2, 5, 8. A subset's share of the result can
// thus be up to two updates old.
void NiPSysBoundUpdateModifier::Update(float, NiPSysData* pkData)
{
    const unsigned int uiActive = pkData->GetNumParticles();
    // Handled first because the code below reads particle 0 without a check. Resetting the step
    // starts a fresh cycle once particles return.
    if (uiActive == 0)
    {
        pkData->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f));
        m_usUpdateCount = 0;
        return;
    }
    // A skip of -1 asks for a value based on capacity: 1000 particles give 1000 / 50 + 1 = 21. The
    // result replaces the -1, so this happens once. It comes before the mesh branch because both
    // paths use the slots.
    if (m_sUpdateSkip == -1)
        SetUpdateSkip(static_cast<int16_t>(pkData->GetMaxNumParticles() / 50 + 1));
    if (NiMeshPSysData* pkMesh = NiDynamicCast(NiMeshPSysData, pkData))
    {
        UpdateMeshBound(pkMesh);
        return;
    }
    const unsigned int uiStride = ComputeStride(uiActive, 50);
    const NiPoint3* pkPos = pkData->GetVertices();
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    // The reach of a particle is its radius times its size, where a missing array counts as 1.
    auto Extent = [&](unsigned int i) { return (pfRadii ? pfRadii[i] : 1.0f) * (pfSizes ? pfSizes[i] : 1.0f); };

    // Every subset starts from particle 0, so the box always begins at a real position and not at
    // an arbitrary one.
    NiPoint3 kMin = pkPos[0];
    NiPoint3 kMax = pkPos[0];
    for (unsigned int i = m_usUpdateCount; i < uiActive; i += uiStride)
    {
        const float r = Extent(i);
        kMin.x = std::min(kMin.x, pkPos[i].x - r);
        kMin.y = std::min(kMin.y, pkPos[i].y - r);
        kMin.z = std::min(kMin.z, pkPos[i].z - r);
        kMax.x = std::max(kMax.x, pkPos[i].x + r);
        kMax.y = std::max(kMax.y, pkPos[i].y + r);
        kMax.z = std::max(kMax.z, pkPos[i].z + r);
    }
    // The sphere encloses the box: its centre is the middle and its radius half the diagonal. A
    // box from (0, 0, 0) to (6, 8, 0) gives centre (3, 4, 0) and radius 5.
    m_kSkipBounds[m_usUpdateCount] = NiBound((kMin + kMax) * 0.5f, (kMax - kMin).Length() * 0.5f);
    // Slots beyond the current stride are emptied, so old bounds do not come back if the stride
    // grows again.
    for (unsigned int i = uiStride; i < m_kSkipBounds.size(); i++)
        m_kSkipBounds[i] = NiBound();
    NiBound kBound = MergeSkipBounds(uiStride);
    if (kBound.GetRadius() == 0.0f)
        kBound.SetRadius(Extent(0));
    pkData->SetBound(kBound);
    if (++m_usUpdateCount >= uiStride)
        m_usUpdateCount = 0;
}

// Follows the same cycle as Update, but merges the world bounds of the particle meshes and sets
// the result on their parent node instead of on the particle data. The bounds are only as fresh as
// the last downward pass over the meshes.
void NiPSysBoundUpdateModifier::UpdateMeshBound(NiMeshPSysData* pkData)
{
    NiNode* pkNode = pkData->GetParticleMeshes();
    if (!pkNode)
        return;
    const unsigned int uiActive = pkData->GetNumParticles();
    // The smaller divisor makes the subsets smaller: 60 particles give a stride of 4 here against
    // 2 with divisor 50, unless the skip caps it.
    const unsigned int uiStride = ComputeStride(uiActive, 20);
    NiBound kSubset;
    if (NiAVObject* pk = pkNode->GetAt(0))
        kSubset = pk->GetWorldBound();
    for (unsigned int i = m_usUpdateCount; i < uiActive; i += uiStride)
        if (NiAVObject* pk = pkNode->GetAt(i))
            kSubset.Merge(pk->GetWorldBound());
    m_kSkipBounds[m_usUpdateCount] = kSubset;
    for (unsigned int i = uiStride; i < m_kSkipBounds.size(); i++)
        m_kSkipBounds[i] = NiBound();
    NiBound kBound = MergeSkipBounds(uiStride);
    if (kBound.GetRadius() == 0.0f)
    {
        const float* pfRadii = pkData->GetRadii();
        const float* pfSizes = pkData->GetSizes();
        kBound.SetRadius((pfRadii ? pfRadii[0] : 1.0f) * (pfSizes ? pfSizes[0] : 1.0f));
    }
    pkNode->SetWorldBound(kBound);
    if (++m_usUpdateCount >= uiStride)
        m_usUpdateCount = 0;
}

void NiPSysBoundUpdateModifier::CopyMembers(NiPSysBoundUpdateModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    // Goes through the setter so that the copy gets the right number of slots. The partial bounds
    // and the step in the cycle are not copied.
    pkDest->SetUpdateSkip(m_sUpdateSkip);
}

NiImplementCreateClone(NiPSysBoundUpdateModifier);

void NiPSysBoundUpdateModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    int16_t sSkip = 0;
    NiStreamLoadBinary(kStream, sSkip);
    SetUpdateSkip(sSkip);
}
NiImplementBaseStreamLinks(NiPSysBoundUpdateModifier, NiPSysModifier);
void NiPSysBoundUpdateModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_sUpdateSkip);
}
// Compares settings only. The partial bounds and the step in the cycle do not count as a
// difference.
bool NiPSysBoundUpdateModifier::IsEqual(NiObject* pkObject)
{
    return NiPSysModifier::IsEqual(pkObject) &&
           m_sUpdateSkip == static_cast<NiPSysBoundUpdateModifier*>(pkObject)->m_sUpdateSkip;
}
void NiPSysBoundUpdateModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysBoundUpdateModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringShort("Update Skip", m_sUpdateSkip));
}

// ---------------------------------------------------------------------------
// Mesh update

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier()
{
    m_uiOrder = ORDER_MESH_UPDATE;
}

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier(const NiFixedString& kName)
    : NiPSysModifier(kName, ORDER_MESH_UPDATE)
{}

NiPSysMeshUpdateModifier::~NiPSysMeshUpdateModifier() = default;

// The index is the particle generation the template is for. Setting index 2 on an empty list makes
// three slots, with 0 and 1 null.
void NiPSysMeshUpdateModifier::SetMeshAt(unsigned int ui, NiAVObject* pkMesh)
{
    if (ui >= m_kMeshes.size())
        m_kMeshes.resize(ui + 1u);
    m_kMeshes[ui] = pkMesh;
}

// Copies each particle's position, rotation and scale to the child of the mesh node at the same
// index. Does nothing for particle data that is not of the mesh kind, and empty child slots are
// passed over.
void NiPSysMeshUpdateModifier::Update(float, NiPSysData* pkData)
{
    NiMeshPSysData* pkMesh = NiDynamicCast(NiMeshPSysData, pkData);
    NiNode* pkNode = pkMesh ? pkMesh->GetParticleMeshes() : nullptr;
    if (!pkNode)
        return;
    const NiPoint3* pkPos = pkData->GetVertices();
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    const float* pfAngles = pkData->GetRotationAngles();
    const NiPoint3* pkAxes = pkData->GetRotationAxes();
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        pkChild->SetTranslate(pkPos[i]);
        // Needs both angle and axis. Without them the mesh keeps the rotation it already has.
        if (pfAngles && pkAxes)
        {
            NiMatrix3 kRot;
            kRot.MakeRotation(pfAngles[i], pkAxes[i]);
            pkChild->SetRotate(kRot);
        }
        pkChild->SetScale(std::fabs((pfRadii ? pfRadii[i] : 1.0f) * (pfSizes ? pfSizes[i] : 1.0f)));
        // The mesh is updated with the particle's age as its time, so its animation runs from the
        // particle's birth and not from the scene clock.
        pkChild->UpdateDownwardPass(pkInfo[i].m_fAge, true);
    }
}

// Gives a new particle its mesh, from the pool if possible and otherwise as a clone of the
// template. m_usGeneration must already be set.
void NiPSysMeshUpdateModifier::InitializeNewParticle(NiPSysData* pkData, unsigned short usNewParticle)
{
    NiMeshPSysData* pkMesh = NiDynamicCast(NiMeshPSysData, pkData);
    if (!pkMesh || !pkMesh->GetParticleMeshes() || m_kMeshes.empty())
        return;
    unsigned int uiGeneration = pkData->GetParticleInfo()[usNewParticle].m_usGeneration;
    // Generations beyond the list share the last template: with 2 meshes, generation 5 uses index
    // 1. The empty-list check above keeps the size minus one from wrapping round.
    if (uiGeneration >= m_kMeshes.size())
        uiGeneration = static_cast<unsigned int>(m_kMeshes.size() - 1);
    // The smart pointer keeps a fresh clone alive until SetAt hands it to the node.
    NiAVObjectPtr spNew = pkMesh->TakeFromPool(uiGeneration);
    if (!spNew && m_kMeshes[uiGeneration])
        spNew = static_cast<NiAVObject*>(m_kMeshes[uiGeneration]->Clone());
    if (!spNew)
        return;
    spNew->SetAppCulled(true);
    // Controllers start at 0 to match Update, which passes the particle's age as the time.
    NiTimeController::StartTree(spNew, 0.0f);
    pkMesh->GetParticleMeshes()->SetAt(usNewParticle, spNew);
    if (m_pkTarget)
    {
        spNew->UpdatePropertiesDownward(m_pkTarget->GetPropertyState());
        spNew->UpdateEffectsDownward(m_pkTarget->GetEffectState());
    }
}

void NiPSysMeshUpdateModifier::PostLinkObject(NiStream& kStream)
{
    NiPSysModifier::PostLinkObject(kStream);
    if (!m_pkTarget)
        return;
    NiMeshPSysData* pkData = NiDynamicCast(NiMeshPSysData, m_pkTarget->GetPSysData());
    if (!pkData)
        return;
    // Streams up to this version take the number of generations from the template list, and their
    // pools are not filled here. For later ones, pools are filled only if the data asks for it,
    // and null templates are passed over.
    if (kStream.GetFileVersion() <= NI_STREAM_VERSION(10, 1, 0, 0))
    {
        pkData->SetNumGenerations(static_cast<uint32_t>(m_kMeshes.size()));
        return;
    }
    if (pkData->GetFillPoolsOnLoad())
        for (unsigned int i = 0; i < m_kMeshes.size(); i++)
            if (m_kMeshes[i])
                pkData->FillPool(i, m_kMeshes[i]);
}

void NiPSysMeshUpdateModifier::CopyMembers(NiPSysMeshUpdateModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_kMeshes.resize(m_kMeshes.size());
    for (size_t i = 0; i < m_kMeshes.size(); i++)
        if (m_kMeshes[i])
            pkDest->m_kMeshes[i] = static_cast<NiAVObject*>(kCloning.FindOrCreateClone(m_kMeshes[i]));
}

void NiPSysMeshUpdateModifier::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::ProcessClone(kCloning);
    for (const NiAVObjectPtr& sp : m_kMeshes)
    {
        bool bProcessed = false;
        // Only the presence of an entry in the process map matters, and the value read into
        // bProcessed is not used. A template already listed is not processed again.
        if (sp && !kCloning.m_pkProcessMap->GetAt(sp, bProcessed))
            sp->ProcessClone(kCloning);
    }
}

NiImplementCreateClone(NiPSysMeshUpdateModifier);

void NiPSysMeshUpdateModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    // Set again after the base load, so this modifier keeps its fixed place in the order whatever
    // that load left in the field.
    m_uiOrder = ORDER_MESH_UPDATE;
    kStream.ReadMultipleLinkIDs();
}

void NiPSysMeshUpdateModifier::LinkObject(NiStream& kStream)
{
    NiPSysModifier::LinkObject(kStream);
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    m_kMeshes.assign(uiCount, nullptr);
    // Link IDs are taken one by one in the order they were read, after the base has taken its own.
    // An object of the wrong type leaves a null in its slot instead of being dropped, so later
    // templates keep their generation index.
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiObject* pkObject = kStream.GetObjectFromLinkID();
        NiAVObject* pkMesh = NiDynamicCast(NiAVObject, pkObject);
        if (pkObject && !pkMesh)
            OsLog(OsLogLevel::Debug, "Mesh update modifier \"%s\": template %u is not a scene object; skipped",
                  m_kName.Exists() ? m_kName.GetString() : "", i);
        m_kMeshes[i] = pkMesh;
    }
}

bool NiPSysMeshUpdateModifier::RegisterStreamables(NiStream& kStream)
{
    if (!NiPSysModifier::RegisterStreamables(kStream))
        return false;
    for (const NiAVObjectPtr& sp : m_kMeshes)
        if (sp)
            sp->RegisterStreamables(kStream);
    return true;
}

void NiPSysMeshUpdateModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    // The count comes first, then one ID for each slot, null ones included, so the positions
    // survive a save and load.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kMeshes.size()));
    for (const NiAVObjectPtr& sp : m_kMeshes)
        kStream.SaveLinkID(sp);
}

bool NiPSysMeshUpdateModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysMeshUpdateModifier* pk = static_cast<NiPSysMeshUpdateModifier*>(pkObject);
    if (m_kMeshes.size() != pk->m_kMeshes.size())
        return false;
    for (size_t i = 0; i < m_kMeshes.size(); i++)
    {
        // Two null slots match, but a null against a template does not. Templates are compared by
        // content and by position, so the same meshes in another order are unequal.
        if (!m_kMeshes[i] || !pk->m_kMeshes[i])
        {
            if (m_kMeshes[i] != pk->m_kMeshes[i])
                return false;
            continue;
        }
        if (!m_kMeshes[i]->IsEqual(pk->m_kMeshes[i]))
            return false;
    }
    return true;
}

void NiPSysMeshUpdateModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysMeshUpdateModifier::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("Num Meshes", static_cast<uint32_t>(m_kMeshes.size())));
}
