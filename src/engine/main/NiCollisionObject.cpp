/*
 * Keeps the link between a collision object and its scene object in step on both sides, and
 * carries it through streaming. The constructor and SetSceneGraphObject register this object with
 * the scene object unless it is already registered there; LinkObject restores only this side.
 */
#include "engine/main/NiCollisionObject.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiCollisionObject, NiObject);

NiCollisionObject::NiCollisionObject(NiAVObject* pkSceneObject) : m_pkSceneObject(pkSceneObject)
{
    if (pkSceneObject && pkSceneObject->GetCollisionObject() != this)
        pkSceneObject->SetCollisionObject(this);
}

// Pure virtual in the class, yet it needs a body because derived destructors call it.
NiCollisionObject::~NiCollisionObject()
{}

void NiCollisionObject::SetSceneGraphObject(NiAVObject* pkSceneObject)
{
    m_pkSceneObject = pkSceneObject;
    // The test ends the exchange once the scene object already points here. Null clears only this
    // side of the link.
    if (pkSceneObject && pkSceneObject->GetCollisionObject() != this)
        pkSceneObject->SetCollisionObject(this);
}

void NiCollisionObject::Initialize(void*)
{}

void NiCollisionObject::PostLinkConvert(uint32_t, void*)
{}

void NiCollisionObject::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiCollisionObject::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    // Sets the member directly, so SetCollisionObject is not called while links are being
    // resolved.
    m_pkSceneObject = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}

bool NiCollisionObject::RegisterStreamables(NiStream& kStream)
{
    // The scene object is visited only after the base accepts this one.
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    if (m_pkSceneObject)
        m_pkSceneObject->RegisterStreamables(kStream);
    return true;
}

void NiCollisionObject::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkSceneObject);
}

bool NiCollisionObject::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiCollisionObject* pkOther = static_cast<NiCollisionObject*>(pkObject);
    // Compares only whether each has a scene object, not which one.
    return (m_pkSceneObject != nullptr) == (pkOther->m_pkSceneObject != nullptr);
}

void NiCollisionObject::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiCollisionObject::ms_RTTI.GetName()));
    AddExtraViewerStrings(pkStrings);
}

void NiCollisionObject::AddExtraViewerStrings(NiViewerStringsArray* pkStrings)
{
    pkStrings->Add(NiViewerStringHeader(NiCollisionObject::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringPointer("m_pkSceneObject", m_pkSceneObject));
}
