/*
 * Holds what particle modifiers share: a name, an order, an active flag and a plain back pointer
 * to the particle system they work for. That pointer is neither copied by CopyMembers nor restored
 * by LoadBinary; SetSystemPointer sets it, called by the system or, as a fallback, by
 * ProcessClone. The rest serves derived modifiers: moving a scene object's space into the system's
 * space, dropping pointers to objects that would die with a stream, and reading, writing and
 * printing points.
 */
#include "engine/particle/NiPSysModifier.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <unordered_set>

NiImplementRTTI(NiPSysModifier, NiObject);

// A new modifier is active but has no system; m_pkTarget stays null until SetSystemPointer is
// called.
NiPSysModifier::NiPSysModifier() : m_uiOrder(0), m_pkTarget(nullptr), m_bActive(true)
{}

NiPSysModifier::NiPSysModifier(const NiFixedString& kName, uint32_t uiOrder)
    : m_kName(kName), m_uiOrder(uiOrder), m_pkTarget(nullptr), m_bActive(true)
{}

NiPSysModifier::~NiPSysModifier() = default;

void NiPSysModifier::InitializeNewParticle(NiPSysData*, unsigned short)
{}

void NiPSysModifier::ResetModifier()
{}

// The target is left out on purpose of the copy order: at this point the system's own clone may
// not be known, so ProcessClone settles it.
void NiPSysModifier::CopyMembers(NiPSysModifier* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_kName = m_kName;
    pkDest->m_uiOrder = m_uiOrder;
    pkDest->m_bActive = m_bActive;
}

void NiPSysModifier::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // No entry, an empty entry or an entry that maps to this object itself means there is no
    // separate clone to fix up.
    if (!kCloning.m_pkCloneMap->GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    NiPSysModifier* pkDest = static_cast<NiPSysModifier*>(pkClone);
    // The clone's system is set by the cloned system's AddModifier; a modifier cloned alone
    // keeps the source's system.
    if (!pkDest->m_pkTarget)
        pkDest->SetSystemPointer(ClonedOrSame(m_pkTarget, kCloning));
}

// The fields must be read in the order SaveBinary writes them: name, order, target link, active
// flag.
void NiPSysModifier::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    kStream.LoadFixedString(m_kName);
    NiStreamLoadBinary(kStream, m_uiOrder);
    // The target system's link: the system sets itself when it links its modifiers.
    uint32_t uiTargetLink = 0;
    // The link is read into a local and dropped, but it must still be read: otherwise the active
    // flag would be taken from the link's bytes.
    NiStreamLoadFields(kStream, uiTargetLink, m_bActive);
}

void NiPSysModifier::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
}

bool NiPSysModifier::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void NiPSysModifier::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveFixedString(m_kName);
    NiStreamSaveBinary(kStream, m_uiOrder);
    kStream.SaveLinkID(m_pkTarget);
    NiStreamSaveBinary(kStream, m_bActive);
}

bool NiPSysModifier::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiPSysModifier* pk = static_cast<NiPSysModifier*>(pkObject);
    // The target is not compared, so equal modifiers of two different systems count as equal.
    return m_kName == pk->m_kName && m_uiOrder == pk->m_uiOrder && m_bActive == pk->m_bActive;
}

void NiPSysModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysModifier::ms_RTTI.GetName()),
                       NiViewerStringText("Name", m_kName), NiViewerStringUInt("Order", m_uiOrder),
                       NiViewerStringBool("Active", m_bActive));
}

void NiPSysModifier::ForgetObjectOnlyTheStreamHolds(NiAVObject*& pkObject, const char* pcWhat,
                                                    const NiStream& kStream) const
{
    if (!pkObject || kStream.SceneHoldsBeside(pkObject, kStream.SceneOwner(m_pkTarget)))
        return;
    OsLog(OsLogLevel::Debug, "Particle modifier \"%s\": its %s belongs to nothing in its system's scene; link cleared",
          m_kName.Exists() ? m_kName.GetString() : "", pcWhat);
    // pkObject is a reference to the caller's own pointer, so this clears the member itself.
    pkObject = nullptr;
}

// World transforms must be up to date on both sides. Without rotation or scale, an object at world
// (12,0,0) and a system at (10,0,0) give a translation of (2,0,0). A null object gives the default
// transform; without a system, the object's world transform is returned, as if the system stood at
// the world's origin.
NiTransform NiPSysModifier::ObjectToSystem(const NiAVObject* pkObject) const
{
    if (!pkObject)
        return NiTransform();
    if (!m_pkTarget)
        return pkObject->GetWorldTransform();
    NiTransform kInverse;
    m_pkTarget->GetWorldTransform().Invert(kInverse);
    return kInverse * pkObject->GetWorldTransform();
}

char* NiPSysPointString(const char* pcLabel, const NiPoint3& k)
{
    return NiViewerStringFormat(128, "%s = (%g,%g,%g)", pcLabel, static_cast<double>(k.x), static_cast<double>(k.y),
                                static_cast<double>(k.z));
}

void NiPSysLoadPoint(NiStream& kStream, NiPoint3& k)
{
    // Reads three floats starting at x, which relies on x, y and z lying next to each other in
    // NiPoint3. NiPSysSavePoint relies on the same layout.
    NiStreamLoadBinary(kStream, &k.x, 3);
}

void NiPSysSavePoint(NiStream& kStream, const NiPoint3& k)
{
    NiStreamSaveBinary(kStream, &k.x, 3);
}
