/*
 * Implements the common part of scene graph objects: parent link, property list, collision object,
 * and local and world transforms. An update runs controllers, composes the world transform from
 * the parent's, refreshes the bound, and then lets the parents refresh theirs. Property and effect
 * state is gathered from the ancestors and handed to the downward functions, which are empty here.
 * Streaming works in stages: LoadBinary reads values and link IDs, LinkObject turns the IDs into
 * pointers, and PostLinkObject checks the result. World data is derived, so cloning and streaming
 * carry only the local transform.
 */
#include "engine/main/NiAVObject.h"

#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>

NiImplementRTTI(NiAVObject, NiObjectNET);

// World transform and bound start neutral and mean nothing until an update pass has run.
NiAVObject::NiAVObject() : m_pkParent(nullptr), m_uFlags(SELECTIVE_RIGID_MASK)
{
    m_kLocal.MakeIdentity();
    m_kWorld.MakeIdentity();
    m_kWorldBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

NiAVObject::~NiAVObject()
{
    DetachAllProperties();
    m_spCollisionObject = nullptr;
}

// ---------------------------------------------------------------------------
// Parent, properties, collision

void NiAVObject::AttachParent(NiNode* pkParent)
{
    NiNode* pkOld = m_pkParent;
    if (pkOld)
    {
        // The old parent may hold the last reference, so this one keeps the object alive while it
        // is being detached.
        NiAVObjectPtr spKeep = this;
        pkOld->DetachChild(this);
    }
    // Written after the detach, so that the new parent stands whatever the detach did to the link.
    m_pkParent = pkParent;
}

void NiAVObject::AttachProperty(NiProperty* pkProperty)
{
    // Properties go in at the head, so GetProperty finds the most recently attached one of a type
    // first.
    m_kPropertyList.AddHead(pkProperty);
    MarkPropertiesChanged();
}

// Has to follow a change of the property list. It zeroes this object's m_uiPropertyControllersSeen
// and moves the revision on the nearest node: the object itself if it is a node, otherwise its
// parent. A lone object that is not a node has nobody to tell.
void NiAVObject::MarkPropertiesChanged()
{
    m_uiPropertyControllersSeen = 0;
    NiNode* pkNode = NiIsKindOf(NiNode, this) ? static_cast<NiNode*>(this) : m_pkParent;
    if (pkNode)
        pkNode->MovePropertyRevision();
}

NiProperty* NiAVObject::GetProperty(int iType) const
{
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        // The list may hold null entries, since cloning and linking add them as they come, so
        // loops over it test the pointer.
        if (pkProperty && pkProperty->Type() == iType)
            return pkProperty;
    }
    return nullptr;
}

NiPropertyPtr NiAVObject::RemoveProperty(int iType)
{
    // The smart pointer keeps the property alive once the list has let go of it, so the caller can
    // still use the result.
    NiPropertyPtr spProperty = GetProperty(iType);
    if (spProperty)
        DetachProperty(spProperty);
    else
        MarkPropertiesChanged();
    return spProperty;
}

void NiAVObject::DetachProperty(NiProperty* pkProperty)
{
    if (pkProperty)
        m_kPropertyList.Remove(pkProperty);
    MarkPropertiesChanged();
}

void NiAVObject::DetachAllProperties()
{
    m_kPropertyList.RemoveAll();
    MarkPropertiesChanged();
}

bool NiAVObject::HasPropertyControllers() const
{
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        if (pkProperty && pkProperty->GetControllers())
            return true;
    }
    return false;
}

void NiAVObject::SetCollisionObject(NiCollisionObject* pkCollisionObject)
{
    m_spCollisionObject = pkCollisionObject;
    // Sets the back pointer as well, so both sides agree. The test skips the call when the
    // collision object already names this one; null simply drops the old object.
    if (pkCollisionObject && pkCollisionObject->GetSceneGraphObject() != this)
        pkCollisionObject->SetSceneGraphObject(this);
}

void NiAVObject::ResetTransformsFrom(const NiAVObject& kSource)
{
    m_uFlags = kSource.m_uFlags;
    m_kLocal = kSource.m_kLocal;
    // The source's world data belongs to its own place in the graph, so this object starts neutral
    // until its next update.
    m_kWorld.MakeIdentity();
    m_kWorldBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

// Solves for the local transform that gives the wanted world transform under the parent's present
// one. With an unrotated parent at x 10 and scale 2, a wanted x of 30 gives a local x of 10.
// m_kWorld itself does not change until the next update, and the parent's world transform must be
// current.
void NiAVObject::SetWorldTransform(const NiTransform& kWorld)
{
    NiTransform kLocal = kWorld;
    if (m_pkParent)
    {
        NiTransform kInverse;
        m_pkParent->GetWorldTransform().Invert(kInverse);
        kLocal = kInverse * kWorld;
    }
    // Only the magnitude of the scale is kept: -2 is stored as 2.
    kLocal.m_fScale = std::fabs(kLocal.m_fScale);
    m_kLocal = kLocal;
}

void NiAVObject::Cull(NiCullingProcess& kCuller)
{
    if (!GetAppCulled())
        kCuller.Process(this);
}

// ---------------------------------------------------------------------------
// Update passes

void NiAVObject::Update(float fTime, bool bUpdateControllers)
{
    // Down first, then up, because the parents' bounds depend on the bounds below them. The
    // parent's world transform is used as it stands, so a change higher up needs an update started
    // there.
    UpdateDownwardPass(fTime, bUpdateControllers);
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
}

void NiAVObject::UpdateSelected(float fTime)
{
    UpdateSelectedDownwardPass(fTime);
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
}

void NiAVObject::UpdateObjectControllersPresent(float fTime, bool bProperties)
{
    // Properties are animated before the object's own controllers, and the list is walked only if
    // some property has a controller.
    if (bProperties && HasPropertyControllersKept())
    {
        NiTListIterator kPos = m_kPropertyList.GetHeadPos();
        while (kPos)
        {
            NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
            if (pkProperty && pkProperty->GetControllers())
                pkProperty->Update(fTime);
        }
    }
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        pk->Update(fTime);
}

void NiAVObject::UpdateControllers(float fTime)
{
    UpdateObjectControllers(fTime, true);
}

void NiAVObject::UpdateNodeBound()
{}

void NiAVObject::ApplyTransform(const NiMatrix3&, const NiPoint3&, bool)
{}

void NiAVObject::SetMaterialNeedsUpdate(bool)
{}

void NiAVObject::SetDefaultMaterialNeedsUpdateFlag(bool)
{}

NiAVObject* NiAVObject::GetObjectByName(const NiFixedString& kName)
{
    // An absent name matches nothing, so a search with one does not return the first unnamed
    // object.
    if (kName.Exists() && GetName() == kName)
        return this;
    return nullptr;
}

// Works out which parts of a selective update this object needs. With no controllers, no forced
// transforms and false passed in, bRigid is true and bSelectiveUpdate false, so
// SelectiveChildUpdate skips it. One transform controller turns both around and switches transform
// updates on. A property controller alone asks for an update but leaves transforms to the value
// passed in.
void NiAVObject::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid)
{
    bool bTransformController = false;
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
    {
        if (pk->IsTransformController())
        {
            bTransformController = true;
            break;
        }
    }
    bRigid = !bTransformController && !GetForceTransforms();
    bool bTransforms = bSelectiveUpdateTransforms || !bRigid;
    bool bPropertyControllers = HasPropertyControllers();
    bSelectiveUpdate = bPropertyControllers || bTransforms || GetControllers() != nullptr;

    SetSelectiveUpdate(bSelectiveUpdate);
    SetSelectiveUpdateTransforms(bSelectiveUpdate && bTransforms);
    SetSelectiveUpdatePropertyControllers(bPropertyControllers);
    // Set whatever bRigid says. The selected and rigid passes of this class do the same work, so
    // the choice makes no difference here; bRigid is the answer for the caller.
    SetSelectiveUpdateRigid(true);
}

void NiAVObject::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    // Controllers may change m_kLocal, so they run before the world transform, and the bound comes
    // last because it rests on that transform.
    if (bUpdateControllers)
        UpdateObjectControllers(fTime, true);
    UpdateWorldData();
    UpdateWorldBound();
}

void NiAVObject::UpdateSelectedDownwardPass(float fTime)
{
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    // When the flag is off, the world transform and bound of the last update stay in force.
    if (GetSelectiveUpdateTransforms())
    {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void NiAVObject::UpdateRigidDownwardPass(float fTime)
{
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms())
    {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void NiAVObject::SelectiveChildUpdate(NiAVObject* pkChild, float fTime)
{
    // The child is passed over entirely, along with anything its own pass would have reached, so
    // its flags have to be current.
    if (!pkChild->GetSelectiveUpdate())
        return;
    if (pkChild->GetSelectiveUpdateRigid())
        pkChild->UpdateRigidDownwardPass(fTime);
    else
        pkChild->UpdateSelectedDownwardPass(fTime);
}

void NiAVObject::UpdateWorldData()
{
    // Needs the parent's world transform to be updated already, which the downward order provides.
    // A root has nothing to compose with and takes its local transform as it is.
    if (m_pkParent)
        NiTransformLanes::Compose(m_pkParent->GetWorldTransform(), m_kLocal, m_kWorld);
    else
        m_kWorld = m_kLocal;
    // Comes after m_kWorld is written, so the collision object can follow the new transform.
    if (m_spCollisionObject)
        m_spCollisionObject->UpdateWorldData();
}

void NiAVObject::UpdateWorldBound()
{}

void NiAVObject::UpdatePropertiesDownward(NiPropertyState*)
{}

void NiAVObject::UpdateEffectsDownward(NiDynamicEffectState*)
{}

void NiAVObject::OnVisible(NiCullingProcess&)
{}

void NiAVObject::PurgeRendererData(NiRenderer*)
{
    // The material property's renderer data is purged by the material
    // property class, which hands itself to NiRenderer::PurgeMaterial.
}

// Adds this object's properties to the parent's state. Without properties the parent's state is
// returned itself, shared and possibly null. With bCopyOnChange a copy is filled, so siblings do
// not see these properties; otherwise the state passed in is changed directly.
NiPropertyStatePtr NiAVObject::PushLocalProperties(NiPropertyState* pkParentState, bool bCopyOnChange)
{
    if (m_kPropertyList.IsEmpty())
        return pkParentState;
    NiPropertyStatePtr spState = pkParentState;
    if (bCopyOnChange || !pkParentState)
        spState = pkParentState ? new NiPropertyState(*pkParentState) : new NiPropertyState;
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        if (pkProperty)
            spState->SetProperty(pkProperty);
    }
    return spState;
}

NiPropertyStatePtr NiAVObject::GatherPropertyState(NiAVObject* pkObject)
{
    NiPropertyStatePtr spState;
    // Recurses to the root before adding anything, so properties are applied from the root
    // downwards, ending with pkObject's own.
    if (pkObject->m_pkParent)
        spState = GatherPropertyState(pkObject->m_pkParent);
    else
        spState = new NiPropertyState;
    // No copy is needed, because the state was created at the root for this one gathering.
    return pkObject->PushLocalProperties(spState, false);
}

void NiAVObject::UpdateProperties()
{
    NiPropertyStatePtr spState;
    // Gathers from the parent and not from this object, whose own properties are left to the
    // downward function.
    if (m_pkParent)
        spState = GatherPropertyState(m_pkParent);
    else
        spState = new NiPropertyState;
    UpdatePropertiesDownward(spState);
}

void NiAVObject::UpdateEffects()
{
    // Unlike the property state, this stays null for an object without a parent.
    NiDynamicEffectStatePtr spState;
    if (m_pkParent)
        spState = m_pkParent->GatherEffectState();
    UpdateEffectsDownward(spState);
}

// ---------------------------------------------------------------------------
// Cloning

void NiAVObject::CopyMembers(NiAVObject* pkDest, NiCloningProcess& kCloning)
{
    NiObjectNET::CopyMembers(pkDest, kCloning);
    // Parent and world data are not copied; the clone gets them when it is attached and updated.
    pkDest->m_uFlags = m_uFlags;
    pkDest->m_kLocal = m_kLocal;

    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        // A property shared by several objects is looked up first, so their clones share one clone
        // too. Null entries are carried over as null.
        NiProperty* pkClone = pkProperty ? static_cast<NiProperty*>(kCloning.FindOrCreateClone(pkProperty)) : nullptr;
        pkDest->m_kPropertyList.AddHead(pkClone);
    }
    // The list was filled without AttachProperty, so the counter is reset by hand.
    pkDest->m_uiPropertyControllersSeen = 0;

    if (m_spCollisionObject)
    {
        NiCollisionObject* pkClone = static_cast<NiCollisionObject*>(m_spCollisionObject->CreateClone(kCloning));
        // Goes through the setter so that the cloned collision object points at the clone and not
        // at this object.
        pkDest->SetCollisionObject(pkClone);
    }
}

void NiAVObject::ProcessClone(NiCloningProcess& kCloning)
{
    NiObjectNET::ProcessClone(kCloning);
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        bool bDone = false;
        // A property can be reached from several objects; one that is already in the map is not
        // processed again. Only its presence counts, as bDone is not read.
        if (pkProperty && !kCloning.m_pkProcessMap->GetAt(pkProperty, bDone))
            pkProperty->ProcessClone(kCloning);
    }
    if (m_spCollisionObject)
        m_spCollisionObject->ProcessClone(kCloning);
}

// ---------------------------------------------------------------------------
// Streaming

void NiAVObject::LoadBinary(NiStream& kStream)
{
    NiObjectNET::LoadBinary(kStream);
    // The order of reads here has to match the writes in SaveBinary exactly, since nothing in the
    // data marks the fields.
    NiStreamLoadBinary(kStream, m_uFlags);
    // The node bit tells the class, which the file does not choose: NiNode sets it again.
    m_uFlags = static_cast<uint16_t>(m_uFlags & ~IS_NODE_MASK);
    float afTranslate[3];
    NiStreamLoadBinary(kStream, afTranslate, 3);
    m_kLocal.m_Translate = NiPoint3(afTranslate[0], afTranslate[1], afTranslate[2]);
    float afRotate[9];
    NiStreamLoadBinary(kStream, afRotate, 9);
    // The nine values are stored row by row: row 1, column 2 is element 5.
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            m_kLocal.m_Rotate.SetEntry(r, c, afRotate[r * 3 + c]);
    NiStreamLoadBinary(kStream, m_kLocal.m_fScale);
    // The property IDs are read first and the collision object's ID after them; LinkObject takes
    // them back in the same order.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadLinkID();
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 0, 0, 4))
        m_uFlags = static_cast<uint16_t>(m_uFlags & ~OLD_FILE_MASK);
}

void NiAVObject::LinkObject(NiStream& kStream)
{
    NiObjectNET::LinkObject(kStream);
    unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiProperty* pkProperty = static_cast<NiProperty*>(kStream.GetObjectFromLinkID(&NiProperty::ms_RTTI));
        // Adding at the head undoes the tail-first order in which SaveBinary wrote the list.
        m_kPropertyList.AddHead(pkProperty);
    }
    m_uiPropertyControllersSeen = 0;
    m_spCollisionObject = static_cast<NiCollisionObject*>(kStream.GetObjectFromLinkID(&NiCollisionObject::ms_RTTI));
    if (m_spCollisionObject)
        m_spCollisionObject->PostLinkConvert(kStream.GetFileVersion(), nullptr);
}

void NiAVObject::PostLinkObject(NiStream& kStream)
{
    NiObjectNET::PostLinkObject(kStream);
    // Checked after linking, when the owner pointer can be compared. An owner that is still null
    // passes; a different owner marks the stream corrupt.
    if (m_spCollisionObject && m_spCollisionObject->GetSceneGraphObject() &&
        m_spCollisionObject->GetSceneGraphObject() != this)
        kStream.SetCorrupt("a collision object that names another object as its own");
}

bool NiAVObject::RegisterStreamables(NiStream& kStream)
{
    // A false answer from the base ends the walk here, before the properties and the collision
    // object are visited.
    if (!NiObjectNET::RegisterStreamables(kStream))
        return false;
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        if (pkProperty)
            pkProperty->RegisterStreamables(kStream);
    }
    if (m_spCollisionObject)
        m_spCollisionObject->RegisterStreamables(kStream);
    return true;
}

void NiAVObject::SaveBinary(NiStream& kStream)
{
    NiObjectNET::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_uFlags);
    const NiPoint3& kT = m_kLocal.m_Translate;
    float afTranslate[3] = {kT.x, kT.y, kT.z};
    NiStreamSaveBinary(kStream, afTranslate, 3);
    // As the matrix's own save does, tiny elements are snapped to zero first.
    float afRotate[9];
    for (unsigned int r = 0; r < 3; r++)
    {
        for (unsigned int c = 0; c < 3; c++)
        {
            float f = m_kLocal.m_Rotate.GetEntry(r, c);
            // An element of 5e-9 becomes 0 while 2e-8 stays. The zero is also written back to
            // m_kLocal, so saving can change the object slightly and memory then agrees with the
            // file.
            if (f != 0.0f && std::fabs(f) <= 1e-8f)
            {
                f = 0.0f;
                m_kLocal.m_Rotate.SetEntry(r, c, f);
            }
            afRotate[r * 3 + c] = f;
        }
    }
    NiStreamSaveBinary(kStream, afRotate, 9);
    NiStreamSaveBinary(kStream, m_kLocal.m_fScale);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kPropertyList.GetSize()));
    // Written from tail to head: a list A, B, C is saved as C, B, A, and head insertion on loading
    // makes it A, B, C again. The count before it tells the loader how many IDs follow.
    NiTListIterator kPos = m_kPropertyList.GetTailPos();
    while (kPos)
        kStream.SaveLinkID(m_kPropertyList.GetPrev(kPos));
    kStream.SaveLinkID(m_spCollisionObject);
}

bool NiAVObject::IsEqual(NiObject* pkObject)
{
    // The base comparison has to pass before pkObject is cast and its members are read.
    if (!NiObjectNET::IsEqual(pkObject))
        return false;
    NiAVObject* pkOther = static_cast<NiAVObject*>(pkObject);
    // Of the flags, only this one counts; the selective update bits and the world data may differ
    // between equal objects.
    if (GetAppCulled() != pkOther->GetAppCulled())
        return false;
    if (m_kLocal != pkOther->m_kLocal)
        return false;
    if (m_kPropertyList.GetSize() != pkOther->m_kPropertyList.GetSize())
        return false;
    // Entries are compared in pairs by position, so the same properties in another order count as
    // different. Two null entries match, one null does not.
    NiTListIterator kPosA = m_kPropertyList.GetHeadPos();
    NiTListIterator kPosB = pkOther->m_kPropertyList.GetHeadPos();
    while (kPosA && kPosB)
    {
        NiProperty* pkA = m_kPropertyList.GetNext(kPosA);
        NiProperty* pkB = pkOther->m_kPropertyList.GetNext(kPosB);
        if (pkA || pkB)
        {
            if (!pkA || !pkB || !pkA->IsEqual(pkB))
                return false;
        }
    }
    // Settles the case where just one side has a collision object, so the comparison below has
    // both or neither.
    if ((m_spCollisionObject != nullptr) != (pkOther->m_spCollisionObject != nullptr))
        return false;
    if (m_spCollisionObject && !m_spCollisionObject->IsEqual(pkOther->m_spCollisionObject))
        return false;
    return true;
}

void NiAVObject::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObjectNET::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiAVObject::ms_RTTI.GetName()),
        NiViewerStringBool("m_bAppCulled", GetAppCulled()), m_kLocal.m_Translate.GetViewerString("m_localTranslate"),
        m_kLocal.m_Rotate.GetViewerString("m_localRotate"), NiViewerStringFloat("m_fLocalScale", m_kLocal.m_fScale),
        m_kWorld.m_Translate.GetViewerString("m_worldTranslate"), m_kWorld.m_Rotate.GetViewerString("m_worldRotate"),
        NiViewerStringFloat("m_worldScale", m_kWorld.m_fScale), m_kWorldBound.GetViewerString("m_kWorldBound"),
        NiViewerStringBool("SelUpdate", GetSelectiveUpdate()),
        NiViewerStringBool("SelUpdateTransforms", GetSelectiveUpdateTransforms()),
        NiViewerStringBool("SelUpdateRigid", GetSelectiveUpdateRigid()),
        NiViewerStringBool("SelUpdatePropControllers", GetSelectiveUpdatePropertyControllers()));
    // Properties are listed under their class names, after the fixed fields, and null entries are
    // left out.
    NiTListIterator kPos = m_kPropertyList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = m_kPropertyList.GetNext(kPos);
        if (pkProperty)
            pkStrings->Add(NiViewerStringPointer(pkProperty->GetRTTI()->GetName(), pkProperty));
    }
    if (m_spCollisionObject)
        pkStrings->Add(NiViewerStringPointer("m_spCollisionObject", m_spCollisionObject));
}
