/*
 * Makes particles bounce off planes and spheres, and lets them spawn others or die on contact. The
 * manager is a modifier that owns the first collider, and each collider owns the next, so most
 * work passes down the chain by recursion. An update first brings every collider's geometry into
 * the particle system's space, then asks the chain for the earliest hit of each particle and lets
 * that collider resolve it. Test leaves the hit time and point in the collider itself, so Resolve
 * must run before another particle is tested. Pointers back to the manager, spawn modifier and
 * collider object are plain and own nothing.
 */
#include "engine/particle/NiPSysColliders.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

NiImplementRTTI(NiPSysCollider, NiObject);
NiImplementRTTI(NiPSysPlanarCollider, NiPSysCollider);
NiImplementCreateObject(NiPSysPlanarCollider);
NiImplementRTTI(NiPSysSphericalCollider, NiPSysCollider);
NiImplementCreateObject(NiPSysSphericalCollider);
NiImplementRTTI(NiPSysColliderManager, NiPSysModifier);
NiImplementCreateObject(NiPSysColliderManager);

namespace
{
// A transform no scene object has: the first geometry update always computes.
NiTransform ColliderUnseenTransform()
{
    NiTransform k;
    k.m_Rotate = NiMatrix3();
    k.m_Translate = NiPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    k.m_fScale = -FLT_MAX;
    return k;
}

// Gives the clone of an object if the cloning made one, else the object itself. A collider cloned
// without its spawn modifier thus goes on using the original modifier.
template <class T>
T* ColliderCloned(T* pk, NiCloningProcess& kCloning)
{
    NiObject* pkClone = nullptr;
    if (pk && kCloning.m_pkCloneMap->GetAt(pk, pkClone) && pkClone)
        return static_cast<T*>(pkClone);
    return pk;
}
} // namespace

// ---------------------------------------------------------------------------
// Base

NiPSysCollider::NiPSysCollider()
    : m_fBounce(1.0f),
      m_bSpawnOnCollide(false),
      m_bDieOnCollide(false),
      m_pkSpawnModifier(nullptr),
      m_kCollisionPoint(0.0f, 0.0f, 0.0f),
      m_fCollisionTime(0.0f),
      m_pkManager(nullptr),
      m_pkColliderObj(nullptr),
      m_pkLoadedChainEnd(nullptr)
{}

NiPSysCollider::NiPSysCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                               NiPSysSpawnModifier* pkSpawnModifier)
    : NiPSysCollider()
{
    m_fBounce = fBounce;
    m_bSpawnOnCollide = bSpawnOnCollide;
    m_bDieOnCollide = bDieOnCollide;
    m_pkSpawnModifier = pkSpawnModifier;
}

NiPSysCollider::~NiPSysCollider() = default;

// The way to the system leads through the manager, so a collider without one has no system and is
// treated as standing in its own space.
NiParticleSystem* NiPSysCollider::GetSystem() const
{
    return m_pkManager ? m_pkManager->GetSystemPointer() : nullptr;
}

// Passes the test on and decides who wins. fEarliest already holds this collider's hit, so a later
// collider answers only if it hits sooner. With a step from 1.0 to 2.0 and a hit here at 1.5, a
// next collider at 1.3 is returned, while one at 1.7 finds nothing and pkSelf stands.
NiPSysCollider* NiPSysCollider::TestNext(NiPSysCollider* pkSelf, float fTime0, float& fEarliest, NiPSysData* pkData,
                                         unsigned short usParticle)
{
    NiPSysCollider* pkNextHit = m_spNext ? m_spNext->Test(fTime0, fEarliest, pkData, usParticle) : nullptr;
    return pkNextHit ? pkNextHit : pkSelf;
}

// The shared end of a collision. Derived classes change the velocity before calling this, since
// the slot may belong to another particle once it returns.
void NiPSysCollider::Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle)
{
    pkData->GetVertices()[usParticle] = m_kCollisionPoint;
    // Spawning comes before removal because it reads the parent particle by its index, and removal
    // gives that slot away.
    if (m_bSpawnOnCollide && m_pkSpawnModifier)
        m_pkSpawnModifier->SpawnParticles(fTime, m_fCollisionTime, usParticle, GetSystem());
    if (m_bDieOnCollide)
        pkData->RemoveParticle(usParticle);
}

void NiPSysCollider::CopyMembers(NiPSysCollider* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_fBounce = m_fBounce;
    pkDest->m_bSpawnOnCollide = m_bSpawnOnCollide;
    pkDest->m_bDieOnCollide = m_bDieOnCollide;
    // These pointers still name the originals; ProcessClone exchanges them once the clones exist.
    // The next collider is owned, so it is cloned right here, and with it the rest of the chain.
    pkDest->m_pkSpawnModifier = m_pkSpawnModifier;
    pkDest->m_pkManager = m_pkManager;
    pkDest->m_pkColliderObj = m_pkColliderObj;
    if (m_spNext)
        pkDest->m_spNext = static_cast<NiPSysCollider*>(m_spNext->CreateClone(kCloning));
}

void NiPSysCollider::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // Runs on the original and looks up its own clone in the map, then corrects the clone's plain
    // pointers.
    if (kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone && pkClone != this)
    {
        NiPSysCollider* pkDest = static_cast<NiPSysCollider*>(pkClone);
        pkDest->m_pkSpawnModifier = ColliderCloned(m_pkSpawnModifier, kCloning);
        pkDest->m_pkManager = ColliderCloned(m_pkManager, kCloning);
        pkDest->m_pkColliderObj = ColliderCloned(m_pkColliderObj, kCloning);
    }
    if (m_spNext)
        m_spNext->ProcessClone(kCloning);
}

void NiPSysCollider::PostLinkObject(NiStream& kStream)
{
    NiObject::PostLinkObject(kStream);
    // The shortcut has meaning only while a file's colliders are being linked.
    m_pkLoadedChainEnd = nullptr;
    // The spawn modifier is a plain pointer too: it lives as long as the system that holds it, so
    // the link is kept only when that system stands in the scene of the collider's own system (as
    // the collider object must; in any of the file's scenes when none holds the collider's system).
    const NiAVObject* pkOwner = kStream.SceneOwner(m_pkManager ? m_pkManager->GetSystemPointer() : nullptr);
    if (m_pkSpawnModifier && !kStream.SceneHoldsBeside(m_pkSpawnModifier->GetSystemPointer(), pkOwner))
    {
        OsLog(OsLogLevel::Debug,
              "Particle collider: its spawn modifier belongs to no system in its system's scene; link cleared");
        m_pkSpawnModifier = nullptr;
    }
    // The collider object is not owned either. A pointer kept to something outside the scene could
    // outlive its object and would be read at each geometry update.
    if (m_pkColliderObj && !kStream.SceneHoldsBeside(m_pkColliderObj, pkOwner))
    {
        OsLog(OsLogLevel::Debug,
              "Particle collider: its collider object belongs to nothing in its system's scene; link cleared");
        m_pkColliderObj = nullptr;
    }
}

void NiPSysCollider::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fBounce, m_bSpawnOnCollide, m_bDieOnCollide);
    // Three links are read: spawn modifier, manager and next collider. LinkObject must take them
    // in this order, and derived classes read theirs after these.
    kStream.ReadLinkID();
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void NiPSysCollider::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    m_pkSpawnModifier = static_cast<NiPSysSpawnModifier*>(kStream.GetObjectFromLinkID(&NiPSysSpawnModifier::ms_RTTI));
    m_pkManager = static_cast<NiPSysColliderManager*>(kStream.GetObjectFromLinkID(&NiPSysColliderManager::ms_RTTI));
    // Fetched without a required type and checked by the cast, so a wrong object costs the rest of
    // the chain but not the whole load. All three links are taken before the first return, which
    // keeps a derived class's link next in line.
    NiObject* pkNext = kStream.GetObjectFromLinkID();
    NiPSysCollider* pkNextCollider = NiDynamicCast(NiPSysCollider, pkNext);
    if (pkNext && !pkNextCollider)
        OsLog(OsLogLevel::Debug, "Particle collider: its next collider is not a collider; skipped");
    if (!pkNextCollider)
        return;
    // A chain that came back to this collider would never end, and its colliders would hold each
    // other after the stream let go of them. The colliders of a file are linked one record after
    // another, so the link that would close a loop is the last of it to be made: this collider is
    // still the end of its chain, and the loop is there when the next collider's chain ends here.
    // The stream's later checks do not run once it has failed, so the loop is refused now.
    NiPSysCollider* pkEnd = pkNextCollider->LoadedChainEnd();
    // Take A, B and C linked in that order, with C naming A. A's end becomes B, and B's end
    // becomes C. When C is linked, the walk from A reaches C, which is this collider, so the link
    // is refused. A collider naming itself is caught the same way.
    if (pkEnd == this)
    {
        kStream.SetCorrupt("a particle collider chain loops.");
        return;
    }
    // The chain link and the step towards its end are set together; a collider with no such step
    // counts as the end of its chain.
    m_spNext = pkNextCollider;
    m_pkLoadedChainEnd = pkEnd;
}

NiPSysCollider* NiPSysCollider::LoadedChainEnd()
{
    // Each collider keeps a step towards the end of its chain, which the walk shortens as it
    // goes: a file of many colliders chained backwards is checked in linear time.
    NiPSysCollider* pk = this;
    while (pk->m_pkLoadedChainEnd)
    {
        NiPSysCollider* pkStep = pk->m_pkLoadedChainEnd;
        // Skips one collider ahead where possible, so the next walk from here is shorter.
        if (pkStep->m_pkLoadedChainEnd)
            pk->m_pkLoadedChainEnd = pkStep->m_pkLoadedChainEnd;
        pk = pkStep;
    }
    return pk;
}

bool NiPSysCollider::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    // Follows the owned chain; the plain pointers are not registered from here.
    if (m_spNext)
        m_spNext->RegisterStreamables(kStream);
    return true;
}

void NiPSysCollider::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fBounce, m_bSpawnOnCollide, m_bDieOnCollide);
    kStream.SaveLinkID(m_pkSpawnModifier);
    kStream.SaveLinkID(m_pkManager);
    kStream.SaveLinkID(m_spNext);
}

// Kept apart from IsEqual because the derived classes stream the collider object and compare it
// along with their own fields.
bool NiPSysCollider::ObjectsEqual(NiPSysCollider* pk) const
{
    return NiLinksEqual(m_pkColliderObj, pk->m_pkColliderObj);
}

bool NiPSysCollider::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiPSysCollider* pk = static_cast<NiPSysCollider*>(pkObject);
    if (m_fBounce != pk->m_fBounce || m_bSpawnOnCollide != pk->m_bSpawnOnCollide ||
        m_bDieOnCollide != pk->m_bDieOnCollide)
        return false;
    if ((m_pkSpawnModifier == nullptr) != (pk->m_pkSpawnModifier == nullptr) ||
        (m_pkSpawnModifier && !m_pkSpawnModifier->IsEqual(pk->m_pkSpawnModifier)))
        return false;
    // Only the presence of a manager is compared. Comparing the managers themselves would lead
    // back to their colliders, and so to this one, without end.
    if ((m_pkManager == nullptr) != (pk->m_pkManager == nullptr))
        return false;
    if (!NiLinksEqual(m_spNext, pk->m_spNext))
        return false;
    return true;
}

void NiPSysCollider::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysCollider::ms_RTTI.GetName()),
                       NiViewerStringFloat("Bounce", m_fBounce),
                       NiViewerStringBool("Spawn on Collide", m_bSpawnOnCollide),
                       NiViewerStringBool("Die on Collide", m_bDieOnCollide));
    pkStrings->Add(NiViewerStringText("Spawn Modifier", m_pkSpawnModifier && m_pkSpawnModifier->GetName().Exists()
                                                            ? m_pkSpawnModifier->GetName().GetString()
                                                            : "None"));
    pkStrings->Add(NiViewerStringPointer("Manager", m_pkManager));
    // The rest of the chain is listed at this point, so a derived class's own strings come after
    // those of all the colliders that follow it.
    if (m_spNext)
        m_spNext->GetViewerStrings(pkStrings);
}

// ---------------------------------------------------------------------------
// Planar collider

NiPSysPlanarCollider::NiPSysPlanarCollider()
    : m_fWidth(1.0f),
      m_fHeight(1.0f),
      m_kXAxis(1.0f, 0.0f, 0.0f),
      m_kYAxis(0.0f, 1.0f, 0.0f),
      m_fHalfWidthSqr(0.5f),
      m_fHalfHeightSqr(0.5f),
      m_kPlane(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f),
      m_kOrigin(0.0f, 0.0f, 0.0f)
{
    // The zero plane set above marks the geometry as not yet computed; UpdateGeometry looks for
    // it.
    m_kRotation.MakeIdentity();
}

NiPSysPlanarCollider::NiPSysPlanarCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                                           NiPSysSpawnModifier* pkSpawnModifier, NiAVObject* pkColliderObj,
                                           float fWidth, float fHeight, const NiPoint3& kXAxis, const NiPoint3& kYAxis)
    : NiPSysPlanarCollider()
{
    m_fBounce = fBounce;
    m_bSpawnOnCollide = bSpawnOnCollide;
    m_bDieOnCollide = bDieOnCollide;
    m_pkSpawnModifier = pkSpawnModifier;
    m_pkColliderObj = pkColliderObj;
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_kXAxis = kXAxis;
    m_kYAxis = kYAxis;
}

// Computes the plane in the particle system's space, where the particle positions are. This is
// done the first time and when the collider object or the system has moved; a change of width,
// height or axes alone is not picked up.
void NiPSysPlanarCollider::UpdateGeometry()
{
    NiParticleSystem* pkSystem = GetSystem();
    const bool bFirst = m_kPlane.GetNormal() == NiPoint3(0.0f, 0.0f, 0.0f) && m_kPlane.GetConstant() == 0.0f;
    const bool bMoved = m_pkColliderObj && pkSystem &&
                        (m_pkColliderObj->GetWorldTransform() != m_kLastColliderTransform ||
                         pkSystem->GetWorldTransform() != m_kLastSystemTransform);
    if (bFirst || bMoved)
    {
        m_kOrigin = NiPoint3(0.0f, 0.0f, 0.0f);
        m_kRotation.MakeIdentity();
        NiPoint3 kNormal = m_kXAxis.Cross(m_kYAxis);
        kNormal.Unitize();
        float w = m_fWidth;
        float h = m_fHeight;
        if (m_pkColliderObj && pkSystem)
        {
            NiTransform kInverse;
            pkSystem->GetWorldTransform().Invert(kInverse);
            // From the object's space to the world, then into the system. With the system at (10,
            // 0, 0) and the object at (10, 0, 5), both unrotated with scale 1, the origin is (0,
            // 0, 5); for the default axes the normal is (0, 0, 1) and the plane constant 5.
            const NiTransform kT = kInverse * m_pkColliderObj->GetWorldTransform();
            m_kOrigin = kT.m_Translate;
            m_kRotation = kT.m_Rotate;
            kNormal = kT.m_Rotate * kNormal;
            kNormal.Unitize();
            // The extents follow the relative scale: a width of 4 at scale 2 gives 8, and its half
            // squared is 16.
            w *= kT.m_fScale;
            h *= kT.m_fScale;
            m_kLastColliderTransform = m_pkColliderObj->GetWorldTransform();
            m_kLastSystemTransform = pkSystem->GetWorldTransform();
        }
        m_fHalfWidthSqr = (w * 0.5f) * (w * 0.5f);
        m_fHalfHeightSqr = (h * 0.5f) * (h * 0.5f);
        // The constant is the normal times the origin, so the normal times a point, less this
        // constant, is the point's signed distance.
        m_kPlane = NiPlane(kNormal, kNormal.Dot(m_kOrigin));
    }
    // Passed on whether or not this collider was recomputed, as the next one may have moved.
    if (m_spNext)
        m_spNext->UpdateGeometry();
}

// Projects the point onto both axes and compares squared lengths, which needs axes of unit length.
// The border is outside: with a width of 4 an offset of 1.9 gives 3.61 < 4, but an offset of 2
// fails.
bool NiPSysPlanarCollider::InsideExtent(const NiPoint3& kPoint) const
{
    const NiPoint3 r = kPoint - m_kOrigin;
    const NiPoint3 kX = m_kRotation * m_kXAxis;
    const NiPoint3 kY = m_kRotation * m_kYAxis;
    return (kX * r.Dot(kX)).LengthSquared() < m_fHalfWidthSqr && (kY * r.Dot(kY)).LengthSquared() < m_fHalfHeightSqr;
}

// Finds where the particle's straight path from fTime0 to fEarliest crosses the plane. The stored
// position is taken as that of fTime0, so the particle must not have been moved for this step yet.
NiPSysCollider* NiPSysPlanarCollider::Test(float fTime0, float& fEarliest, NiPSysData* pkData,
                                           unsigned short usParticle)
{
    const NiPoint3& x = pkData->GetVertices()[usParticle];
    const NiPoint3& v = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3& n = m_kPlane.GetNormal();
    const float d = n.Dot(x) - m_kPlane.GetConstant();
    bool bHit = false;
    // A particle already on the plane hits at once. Nothing can come earlier, so the rest of the
    // chain is not asked.
    if (std::fabs(d) < 0.001f)
    {
        if (InsideExtent(x))
        {
            fEarliest = fTime0;
            m_fCollisionTime = fTime0;
            m_kCollisionPoint = x;
            return this;
        }
    }
    else
    {
        const float fSpan = fEarliest - fTime0;
        const float s = n.Dot(v * fSpan);
        // The distance at the end of the span. One that ends close to the plane is set to 0 and
        // does not count as crossing, as only opposite signs do.
        float e = d + s;
        if (std::fabs(e) < 0.001f)
            e = 0.0f;
        if (d * e < 0.0f)
        {
            // With distance 2, a normal speed of -4 and a span of 1, s is -4, the end distance is
            // -2 and the crossing comes after -2 * 1 / -4 = 0.5. Opposite signs mean that s is not
            // 0.
            const float f = -d * fSpan / s;
            NiPoint3 q = x + v * f;
            // Rounding can leave the point just behind the plane. It is pushed back to the side
            // the particle came from, by an amount that grows with the coordinates as float
            // spacing does: about 0.0005 at 1000.
            if (d * (n.Dot(q) - m_kPlane.GetConstant()) < 0.0f)
            {
                const float fPush = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)}) * 4.76837158e-7f;
                q += (d < 0.0f ? -n : n) * fPush;
            }
            if (InsideExtent(q))
            {
                // Shortens the span for the colliders that follow, so they can win only with an
                // earlier hit.
                fEarliest = fTime0 + f;
                m_fCollisionTime = fTime0 + f;
                m_kCollisionPoint = q;
                bHit = true;
            }
        }
    }
    return TestNext(bHit ? this : nullptr, fTime0, fEarliest, pkData, usParticle);
}

void NiPSysPlanarCollider::Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle)
{
    NiPoint3& v = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3& n = m_kPlane.GetNormal();
    const float fVn = v.Dot(n);
    // When the hit falls on the update time itself and the particle is not leaving along the
    // normal, only the normal part is removed and it slides. Otherwise it is mirrored and scaled
    // as a whole: (1, 0, -2) on normal (0, 0, 1) with bounce 0.5 becomes (0.5, 0, 1).
    if (fTime == m_fCollisionTime && fVn < 0.001f)
        v -= n * fVn;
    else
        v = (v - n * (2.0f * fVn)) * m_fBounce;
    NiPSysCollider::Resolve(fTime, pkData, usParticle);
}

void NiPSysPlanarCollider::CopyMembers(NiPSysPlanarCollider* pkDest, NiCloningProcess& kCloning)
{
    NiPSysCollider::CopyMembers(pkDest, kCloning);
    // Only the settings are copied. The clone's plane is still zero, so its first geometry update
    // computes everything.
    pkDest->m_fWidth = m_fWidth;
    pkDest->m_fHeight = m_fHeight;
    pkDest->m_kXAxis = m_kXAxis;
    pkDest->m_kYAxis = m_kYAxis;
}

NiImplementCreateClone(NiPSysPlanarCollider);

void NiPSysPlanarCollider::LoadBinary(NiStream& kStream)
{
    NiPSysCollider::LoadBinary(kStream);
    // The collider object's link follows the three of the base class, and LinkObject takes it
    // after them.
    kStream.ReadLinkID();
    NiStreamLoadFields(kStream, m_fWidth, m_fHeight);
    NiStreamLoadBinary(kStream, &m_kXAxis.x, 3);
    NiStreamLoadBinary(kStream, &m_kYAxis.x, 3);
}
void NiPSysPlanarCollider::LinkObject(NiStream& kStream)
{
    NiPSysCollider::LinkObject(kStream);
    m_pkColliderObj = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}
bool NiPSysPlanarCollider::RegisterStreamables(NiStream& kStream)
{
    return NiPSysCollider::RegisterStreamables(kStream);
}
void NiPSysPlanarCollider::SaveBinary(NiStream& kStream)
{
    NiPSysCollider::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkColliderObj);
    NiStreamSaveFields(kStream, m_fWidth, m_fHeight);
    NiStreamSaveBinary(kStream, &m_kXAxis.x, 3);
    NiStreamSaveBinary(kStream, &m_kYAxis.x, 3);
}
bool NiPSysPlanarCollider::IsEqual(NiObject* pkObject)
{
    if (!NiPSysCollider::IsEqual(pkObject))
        return false;
    NiPSysPlanarCollider* pk = static_cast<NiPSysPlanarCollider*>(pkObject);
    return ObjectsEqual(pk) && m_fWidth == pk->m_fWidth && m_fHeight == pk->m_fHeight && m_kXAxis == pk->m_kXAxis &&
           m_kYAxis == pk->m_kYAxis;
}
void NiPSysPlanarCollider::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysCollider::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysPlanarCollider::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("Collider Object", m_pkColliderObj && m_pkColliderObj->GetName().Exists()
                                                             ? m_pkColliderObj->GetName().GetString()
                                                             : "None"));
    NiViewerStringsAdd(pkStrings, NiViewerStringFloat("Width", m_fWidth), NiViewerStringFloat("Height", m_fHeight),
                       NiPSysPointString("X-Axis", m_kXAxis), NiPSysPointString("Y-Axis", m_kYAxis));
}

// ---------------------------------------------------------------------------
// Spherical collider

NiPSysSphericalCollider::NiPSysSphericalCollider()
    : m_fRadius(1.0f),
      m_fScaledRadius(1.0f),
      m_fRadiusSqr(1.0f),
      m_kCenter(0.0f, 0.0f, 0.0f),
      m_kLastColliderTransform(ColliderUnseenTransform()),
      m_kLastSystemTransform(ColliderUnseenTransform())
{}

NiPSysSphericalCollider::NiPSysSphericalCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                                                 NiPSysSpawnModifier* pkSpawnModifier, NiAVObject* pkColliderObj,
                                                 float fRadius)
    : NiPSysSphericalCollider()
{
    m_fBounce = fBounce;
    m_bSpawnOnCollide = bSpawnOnCollide;
    m_bDieOnCollide = bDieOnCollide;
    m_pkSpawnModifier = pkSpawnModifier;
    m_pkColliderObj = pkColliderObj;
    // A negative radius is ignored and the default of 1 stays.
    if (fRadius >= 0.0f)
        m_fRadius = fRadius;
}

// Works like the planar version, but keeps both transforms even when the object or the system is
// missing, using a default one in its place. Without an object the sphere is centred by a default
// transform in the system's space. A changed radius is taken up only with the next recomputation.
void NiPSysSphericalCollider::UpdateGeometry()
{
    NiParticleSystem* pkSystem = GetSystem();
    const NiTransform kObject = m_pkColliderObj ? m_pkColliderObj->GetWorldTransform() : NiTransform();
    const NiTransform kSystem = pkSystem ? pkSystem->GetWorldTransform() : NiTransform();
    if (kObject != m_kLastColliderTransform || kSystem != m_kLastSystemTransform)
    {
        NiTransform kT;
        if (m_pkColliderObj)
        {
            NiTransform kInverse;
            kSystem.Invert(kInverse);
            kT = kInverse * kObject;
        }
        m_kCenter = kT.m_Translate;
        m_fScaledRadius = m_fRadius * kT.m_fScale;
        m_fRadiusSqr = m_fScaledRadius * m_fScaledRadius;
        m_kLastColliderTransform = kObject;
        m_kLastSystemTransform = kSystem;
    }
    if (m_spNext)
        m_spNext->UpdateGeometry();
}

// Solves for the time at which the path meets the sphere: leaving it for a particle inside,
// entering it for one outside.
NiPSysCollider* NiPSysSphericalCollider::Test(float fTime0, float& fEarliest, NiPSysData* pkData,
                                              unsigned short usParticle)
{
    const NiPoint3& x = pkData->GetVertices()[usParticle];
    const NiPoint3& v = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3 kRel = x - m_kCenter;
    const float h = kRel.LengthSquared() - m_fRadiusSqr;
    bool bHit = false;
    // A particle on the surface, as a bounce leaves it, is neither inside nor outside and so is
    // not hit again at once. The margin applies to squared distances.
    const bool bInside = h < -0.001f;
    const bool bOutside = h > 0.001f;
    const float k = -kRel.Dot(v);
    const float b = v.LengthSquared();
    // An outside particle must be approaching, and a resting one is left out, which also keeps the
    // divisions by b from dividing by zero.
    if ((bInside || (bOutside && k > 0.0f)) && b > 0.0f)
    {
        // The time of closest approach to the centre; e is the squared distance there, and m the
        // time from there to the surface. For a unit sphere at the origin, a start of (-3, 0, 0)
        // and velocity (2, 0, 0) give a = 1.5, e = 0, m = 0.5, so entry is at 1 and the point is
        // (-1, 0, 0).
        const float a = k / b;
        const float e = (x + v * a - m_kCenter).LengthSquared();
        if (bInside || e < m_fRadiusSqr)
        {
            const float m = std::sqrt(std::max(0.0f, (m_fRadiusSqr - e) / b));
            const float o = bInside ? a + m : a - m;
            // Strictly earlier, so on a tie the collider that comes first in the chain keeps the
            // hit.
            if (o < fEarliest - fTime0)
            {
                fEarliest = fTime0 + o;
                m_fCollisionTime = fTime0 + o;
                m_kCollisionPoint = x + v * o;
                bHit = true;
            }
        }
    }
    return TestNext(bHit ? this : nullptr, fTime0, fEarliest, pkData, usParticle);
}

void NiPSysSphericalCollider::Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle)
{
    NiPoint3& v = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    // Dividing by the radius makes the normal a unit vector. A sphere of radius 0 has no normal,
    // so the velocity is then only scaled.
    if (m_fScaledRadius != 0.0f)
    {
        const NiPoint3 n = (m_kCollisionPoint - m_kCenter) / m_fScaledRadius;
        v = v - n * (2.0f * v.Dot(n));
    }
    v = v * m_fBounce;
    NiPSysCollider::Resolve(fTime, pkData, usParticle);
}

void NiPSysSphericalCollider::CopyMembers(NiPSysSphericalCollider* pkDest, NiCloningProcess& kCloning)
{
    NiPSysCollider::CopyMembers(pkDest, kCloning);
    // The computed centre and radius are left out: the clone starts with transforms that match no
    // object, so its first update computes them.
    pkDest->m_fRadius = m_fRadius;
}

NiImplementCreateClone(NiPSysSphericalCollider);

void NiPSysSphericalCollider::LoadBinary(NiStream& kStream)
{
    NiPSysCollider::LoadBinary(kStream);
    kStream.ReadLinkID();
    NiStreamLoadBinary(kStream, m_fRadius);
}
void NiPSysSphericalCollider::LinkObject(NiStream& kStream)
{
    NiPSysCollider::LinkObject(kStream);
    m_pkColliderObj = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}
bool NiPSysSphericalCollider::RegisterStreamables(NiStream& kStream)
{
    return NiPSysCollider::RegisterStreamables(kStream);
}
void NiPSysSphericalCollider::SaveBinary(NiStream& kStream)
{
    NiPSysCollider::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkColliderObj);
    NiStreamSaveBinary(kStream, m_fRadius);
}
bool NiPSysSphericalCollider::IsEqual(NiObject* pkObject)
{
    if (!NiPSysCollider::IsEqual(pkObject))
        return false;
    NiPSysSphericalCollider* pk = static_cast<NiPSysSphericalCollider*>(pkObject);
    return ObjectsEqual(pk) && m_fRadius == pk->m_fRadius;
}
void NiPSysSphericalCollider::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysCollider::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysSphericalCollider::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("Collider Object", m_pkColliderObj && m_pkColliderObj->GetName().Exists()
                                                             ? m_pkColliderObj->GetName().GetString()
                                                             : "None"));
    pkStrings->Add(NiViewerStringFloat("Radius", m_fRadius));
}

// ---------------------------------------------------------------------------
// Manager

NiPSysColliderManager::NiPSysColliderManager()
{}

NiPSysColliderManager::NiPSysColliderManager(const NiFixedString& kName) : NiPSysModifier(kName, ORDER_COLLIDER)
{}

NiPSysColliderManager::~NiPSysColliderManager() = default;

// Adds at the end of the chain and sets the manager on the given collider only, so any colliders
// already behind it must have theirs set. A collider must not be added twice: if it were the last,
// it would become its own next.
void NiPSysColliderManager::AddCollider(NiPSysCollider* pkCollider)
{
    if (!pkCollider)
        return;
    pkCollider->SetManager(this);
    if (!m_spColliders)
    {
        m_spColliders = pkCollider;
        return;
    }
    NiPSysCollider* pkLast = m_spColliders;
    while (pkLast->GetNext())
        pkLast = pkLast->GetNext();
    pkLast->SetNext(pkCollider);
}

// Handles at most one collision per particle and update. It must run before the particles are
// moved for this step, since the tests start from their positions at the last update time.
void NiPSysColliderManager::Update(float fTime, NiPSysData* pkData)
{
    // Done once ahead of the loop, as the tests only read the computed geometry.
    if (m_spColliders && pkData->GetNumParticles() > 0)
        m_spColliders->UpdateGeometry();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles();)
    {
        // Without a target the span has no length, so no crossing can be found, though a particle
        // touching a plane still counts as hit.
        const float fTime0 = m_pkTarget ? m_pkTarget->GetLastTime() : fTime;
        float fEarliest = fTime;
        const unsigned short us = static_cast<unsigned short>(i);
        NiPSysCollider* pkHit = m_spColliders ? m_spColliders->Test(fTime0, fEarliest, pkData, us) : nullptr;
        if (!pkHit)
        {
            // No hit: the particle still has the whole step before it.
            pkInfo[i].m_fLastUpdate = fTime0;
            i++;
            continue;
        }
        const unsigned short usBefore = pkData->GetNumParticles();
        pkHit->Resolve(fTime, pkData, us);
        // A particle that died left its slot to the last one, which is tested now.
        if (pkData->GetNumParticles() < usBefore)
            continue;
        // The particle now stands at the collision point, so the rest of its step starts at the
        // hit. With a step from 1.0 to 1.1 and a hit at 1.04, 0.06 is left to go at the new
        // velocity.
        pkInfo[i].m_fLastUpdate = fEarliest;
        i++;
    }
}

void NiPSysColliderManager::PostLinkObject(NiStream& kStream)
{
    NiPSysModifier::PostLinkObject(kStream);
    // A file's chains do not loop (the colliders' links refuse that), but the update tests and
    // places each collider inside the call for the one before it: a chain longer than any effect
    // needs would run the stack out.
    unsigned int uiCount = 0;
    for (NiPSysCollider* pk = m_spColliders; pk; pk = pk->GetNext())
    {
        if (++uiCount > MAX_CHAIN_LENGTH)
        {
            kStream.SetCorrupt("a particle collider chain is too long.");
            return;
        }
        // A collider finds its system through its manager, so one that names another would compute
        // its geometry for the wrong system.
        if (pk->GetManager() != this)
        {
            kStream.SetCorrupt("a particle collider does not name its manager.");
            return;
        }
    }
}

void NiPSysColliderManager::CopyMembers(NiPSysColliderManager* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    // Cloning the first collider clones the whole chain. The clones' manager pointers are
    // corrected later, in ProcessClone.
    if (m_spColliders)
        pkDest->m_spColliders = static_cast<NiPSysCollider*>(m_spColliders->CreateClone(kCloning));
}

NiImplementCreateClone(NiPSysColliderManager);

void NiPSysColliderManager::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::ProcessClone(kCloning);
    if (m_spColliders)
        m_spColliders->ProcessClone(kCloning);
}

void NiPSysColliderManager::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    kStream.ReadLinkID();
}
void NiPSysColliderManager::LinkObject(NiStream& kStream)
{
    NiPSysModifier::LinkObject(kStream);
    NiObject* pk = kStream.GetObjectFromLinkID();
    // An object of another type leaves the manager without colliders, and loading goes on.
    m_spColliders = NiDynamicCast(NiPSysCollider, pk);
    if (pk && !m_spColliders)
        OsLog(OsLogLevel::Debug, "Collider manager \"%s\": its first collider is not a collider; skipped",
              m_kName.Exists() ? m_kName.GetString() : "");
}
bool NiPSysColliderManager::RegisterStreamables(NiStream& kStream)
{
    if (!NiPSysModifier::RegisterStreamables(kStream))
        return false;
    if (m_spColliders)
        m_spColliders->RegisterStreamables(kStream);
    return true;
}
void NiPSysColliderManager::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_spColliders);
}
bool NiPSysColliderManager::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysColliderManager* pk = static_cast<NiPSysColliderManager*>(pkObject);
    // Compares the first colliders, each of which compares the next, so chains must agree in order
    // as well as in content.
    return NiLinksEqual(m_spColliders, pk->m_spColliders);
}
void NiPSysColliderManager::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysColliderManager::ms_RTTI.GetName()));
    if (m_spColliders)
        m_spColliders->GetViewerStrings(pkStrings);
}
