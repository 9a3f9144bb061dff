/*
 * Switches a skeleton between levels of bone detail. A level has a group of bones and a group of
 * geometry paired with the skin it wears there; one further list names the shapes to hide at a
 * switch. SetBoneLOD makes the change. Update calls it to follow the shared level, and cloning and
 * loading call it last to put the new objects into the stored level. Loading goes through
 * LoadBinary, LinkObject and PostLinkObject in that order. The controller owns its sets and their
 * SkinInfo entries, not the bones and geometry they point to.
 */
#include "engine/animation/NiBoneLODController.h"

#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBoneLODController, NiTimeController);
NiImplementCreateObject(NiBoneLODController);

// Shared by the controllers. At -1 Update does nothing and each of them keeps the level it has.
int NiBoneLODController::ms_iGlobalLOD = -1;

namespace
{
// Groups are indexed by a 16-bit array index.
constexpr uint32_t MAX_GROUPS = 0xFFFE;

void ShowGeometry(NiGeometry* pkGeometry, bool bShow)
{
    if (!pkGeometry)
        return;
    // Both switches move together, so a shape that is shown again is also updated again.
    pkGeometry->SetAppCulled(!bShow);
    pkGeometry->SetSelectiveUpdate(bShow);
}

// Gives the copy if the object was cloned in this process and the object itself if not, so a bone
// outside the cloned part stays shared with the original. The cast holds because a clone has the
// type of the object it was made from.
template <class T>
T* ClonedOrSelf(NiCloningProcess& kCloning, T* pkObject)
{
    NiObject* pkClone = nullptr;
    if (pkObject && kCloning.m_pkCloneMap->GetAt(pkObject, pkClone) && pkClone)
        return static_cast<T*>(pkClone);
    return pkObject;
}

bool SameName(const NiAVObject* pkA, const NiAVObject* pkB)
{
    // Two nulls match, a null and an object do not. Past this test both pointers can be read.
    if (!pkA || !pkB)
        return pkA == pkB;
    return pkA->GetName() == pkB->GetName();
}
} // namespace

NiBoneLODController::NiBoneLODController() : m_iLOD(-1), m_uiNumLODs(0)
{}

NiBoneLODController::~NiBoneLODController()
{
    ClearGroups();
}

void NiBoneLODController::ClearGroups()
{
    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
        delete m_kBoneArray.GetAt(i);
    m_kBoneArray.RemoveAll();
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        SkinInfoSet* pkSet = m_kSkinArray.GetAt(i);
        // The entries were made with new in AddSkin, LinkObject or ProcessClone and belong to the
        // set, so they are deleted before it.
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
            delete pkSet->GetAt(j);
        delete pkSet;
    }
    m_kSkinArray.RemoveAll();
    m_kShapeGroup.RemoveAll();
}

// Makes the group at the first request, so levels can be filled in no set order. Level 65533 is
// the last one accepted; from 65534 on the result is null. A group below a newly made one can stay
// null, which is why the readers test each set.
NiBoneLODController::NodeSet* NiBoneLODController::BoneGroupAt(unsigned int uiLOD)
{
    if (uiLOD >= MAX_GROUPS)
        return nullptr;
    unsigned short usIndex = static_cast<unsigned short>(uiLOD);
    if (!m_kBoneArray.GetAt(usIndex))
        m_kBoneArray.SetAtGrow(usIndex, new NodeSet);
    return m_kBoneArray.GetAt(usIndex);
}

NiBoneLODController::SkinInfoSet* NiBoneLODController::SkinGroupAt(unsigned int uiLOD)
{
    if (uiLOD >= MAX_GROUPS)
        return nullptr;
    unsigned short usIndex = static_cast<unsigned short>(uiLOD);
    if (!m_kSkinArray.GetAt(usIndex))
        m_kSkinArray.SetAtGrow(usIndex, new SkinInfoSet);
    return m_kSkinArray.GetAt(usIndex);
}

void NiBoneLODController::AddBone(unsigned int uiLOD, NiNode* pkBone)
{
    // The group is made before the bone is tested, so a null bone still creates an empty group.
    // m_uiNumLODs is not raised: SetBoneLOD checks a level against that count and not against the
    // number of groups.
    NodeSet* pkSet = BoneGroupAt(uiLOD);
    if (pkSet && pkBone)
        pkSet->Add(pkBone);
}

void NiBoneLODController::AddSkin(unsigned int uiLOD, NiGeometry* pkGeometry, NiSkinInstance* pkSkin)
{
    SkinInfoSet* pkSet = SkinGroupAt(uiLOD);
    // The set takes ownership of the entry. Geometry and skin may be null: SetBoneLOD passes over
    // an entry without geometry, and hands a null skin on to the shape.
    if (pkSet)
        pkSet->Add(new SkinInfo(pkGeometry, pkSkin));
}

void NiBoneLODController::AddShape(NiGeometry* pkGeometry)
{
    // Shapes listed here are hidden at each switch. Geometry that a skin group uses but this list
    // lacks would stay visible after a change to a level that does not use it.
    if (pkGeometry)
        m_kShapeGroup.Add(pkGeometry);
}

const NiBoneLODController::NodeSet* NiBoneLODController::GetBoneGroup(unsigned int uiLOD) const
{
    // Creates nothing, unlike BoneGroupAt. Null stands for a level out of range or one never
    // filled, and IsEqual counts it as empty.
    return uiLOD < m_kBoneArray.GetSize() ? m_kBoneArray.GetAt(static_cast<unsigned short>(uiLOD)) : nullptr;
}

const NiBoneLODController::SkinInfoSet* NiBoneLODController::GetSkinGroup(unsigned int uiLOD) const
{
    return uiLOD < m_kSkinArray.GetSize() ? m_kSkinArray.GetAt(static_cast<unsigned short>(uiLOD)) : nullptr;
}

// Returns true only when the level has changed. Level -1 turns everything listed off: no bone is
// updated and no shape is shown. A controller without levels refuses that one too.
bool NiBoneLODController::SetBoneLOD(int iLOD)
{
    if (m_uiNumLODs == 0 || iLOD == m_iLOD)
        return false;
    // With three levels, -1, 0, 1 and 2 pass, while 3 and -2 are refused before any object has
    // been touched.
    if (iLOD != -1 && (iLOD < 0 || static_cast<unsigned int>(iLOD) >= m_uiNumLODs))
        return false;

    // Bones of the groups from the level on are updated; those before it, and every bone at
    // level -1, are not.
    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
    {
        NodeSet* pkSet = m_kBoneArray.GetAt(static_cast<unsigned short>(i));
        // With four groups and level 2, groups 0 and 1 go off and groups 2 and 3 go on; level 0
        // turns them all on. A bone listed in two groups takes the state of the later one, as that
        // is set last.
        bool bOn = iLOD != -1 && i >= static_cast<unsigned int>(iLOD);
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
            if (pkSet->GetAt(j))
                pkSet->GetAt(j)->SetSelectiveUpdate(bOn);
    }

    // Hiding comes before showing: a shape of the new level can be in this list as well and has to
    // end up visible.
    for (unsigned int i = 0; i < m_kShapeGroup.GetSize(); i++)
        ShowGeometry(m_kShapeGroup.GetAt(i), false);

    if (iLOD != -1)
    {
        const SkinInfoSet* pkSet = GetSkinGroup(static_cast<unsigned int>(iLOD));
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
        {
            SkinInfo* pkInfo = pkSet->GetAt(j);
            if (!pkInfo || !pkInfo->m_pkGeometry)
                continue;
            ShowGeometry(pkInfo->m_pkGeometry, true);
            // The same geometry can serve several levels with a different skin at each, so the
            // skin is put on at every switch.
            pkInfo->m_pkGeometry->SetSkinInstance(pkInfo->m_spSkinInstance);
        }
    }
    m_iLOD = iLOD;
    return true;
}

void NiBoneLODController::Update(float)
{
    // The shared level is compared as given. One beyond this controller's range gets past this
    // test and is settled by the clamp below.
    if (ms_iGlobalLOD == -1 || ms_iGlobalLOD == m_iLOD || m_uiNumLODs == 0)
        return;
    int iLOD = ms_iGlobalLOD;
    // With three levels a shared level of 7 becomes 2. If the controller already stands at 2,
    // SetBoneLOD finds no change and returns.
    if (iLOD >= static_cast<int>(m_uiNumLODs))
        iLOD = static_cast<int>(m_uiNumLODs) - 1;
    if (iLOD < -1)
        iLOD = -1;
    SetBoneLOD(iLOD);
}

bool NiBoneLODController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiNode, pkTarget);
}

// ---------------------------------------------------------------------------
// Cloning

NiImplementCreateClone(NiBoneLODController);

void NiBoneLODController::CopyMembers(NiBoneLODController* pkDest, NiCloningProcess& kCloning)
{
    // The groups are left out here, because the objects they name may not have clones yet;
    // ProcessClone fills them in.
    NiTimeController::CopyMembers(pkDest, kCloning);
    pkDest->m_iLOD = m_iLOD;
    pkDest->m_uiNumLODs = m_uiNumLODs;
}

void NiBoneLODController::ProcessClone(NiCloningProcess& kCloning)
{
    NiTimeController::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    // There is nothing to fill when the map has no copy of this controller or names the controller
    // itself.
    if (!kCloning.m_pkCloneMap->GetAt(this, pkCloneObject) || pkCloneObject == this || !pkCloneObject)
        return;
    NiBoneLODController* pkDest = static_cast<NiBoneLODController*>(pkCloneObject);
    // The groups are rebuilt from empty, so entries the copy already had are not doubled.
    pkDest->ClearGroups();

    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
    {
        const NodeSet* pkSet = m_kBoneArray.GetAt(static_cast<unsigned short>(i));
        if (!pkSet)
            continue;
        // The group is made under the same index, so a null group skipped above does not move the
        // levels after it.
        NodeSet* pkDestSet = pkDest->BoneGroupAt(i);
        for (unsigned int j = 0; pkDestSet && j < pkSet->GetSize(); j++)
            pkDestSet->Add(ClonedOrSelf(kCloning, pkSet->GetAt(j)));
    }
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        const SkinInfoSet* pkSet = m_kSkinArray.GetAt(static_cast<unsigned short>(i));
        if (!pkSet)
            continue;
        SkinInfoSet* pkDestSet = pkDest->SkinGroupAt(i);
        for (unsigned int j = 0; pkDestSet && j < pkSet->GetSize(); j++)
        {
            SkinInfo* pkInfo = pkSet->GetAt(j);
            NiSkinInstance* pkSkin = pkInfo->m_spSkinInstance;
            NiSkinInstance* pkSkinClone = nullptr;
            if (pkSkin)
            {
                // Bones and shapes are only looked up in the map, but a skin may hang on this
                // controller alone while its level is not in use, so its clone is made here if
                // there is none yet.
                pkSkinClone = static_cast<NiSkinInstance*>(kCloning.FindOrCreateClone(pkSkin));
                bool bProcessed = false;
                // Being in the map is what counts, not the value of bProcessed. A skin that is not
                // there is processed now, since nothing else may lead to it.
                if (pkSkinClone && !kCloning.m_pkProcessMap->GetAt(pkSkin, bProcessed))
                    pkSkin->ProcessClone(kCloning);
            }
            pkDestSet->Add(new SkinInfo(ClonedOrSelf(kCloning, pkInfo->m_pkGeometry), pkSkinClone));
        }
    }
    for (unsigned int i = 0; i < m_kShapeGroup.GetSize(); i++)
        pkDest->m_kShapeGroup.Add(ClonedOrSelf(kCloning, m_kShapeGroup.GetAt(i)));

    int iLOD = pkDest->m_iLOD;
    // Left at its old value, m_iLOD would make SetBoneLOD see no change and return. For level 2 it
    // goes to -1 first, and SetBoneLOD(2) then puts the copied skins on the copied shapes. A level
    // outside the count leaves the copy at -1.
    pkDest->m_iLOD = -1;
    pkDest->SetBoneLOD(iLOD);
}

// ---------------------------------------------------------------------------
// Streaming

void NiBoneLODController::LoadBinary(NiStream& kStream)
{
    NiTimeController::LoadBinary(kStream);
    int32_t iLOD = -1;
    uint32_t uiNumLODs = 0;
    NiStreamLoadFields(kStream, iLOD, uiNumLODs);
    // The level is only stored here. The objects it acts on are not linked yet, so PostLinkObject
    // applies it.
    m_iLOD = iLOD;
    m_uiNumLODs = uiNumLODs;

    uint32_t uiGroups = 0;
    NiStreamLoadBinary(kStream, uiGroups);
    if (uiGroups > MAX_GROUPS)
        kStream.SetCorrupt("a bone level-of-detail controller has too many bone groups.");
    // Four bytes is the least a group takes in the file, namely its own count.
    if (!kStream.CheckArraySize(uiGroups, 4))
        uiGroups = 0;
    // LinkObject takes the counts out in the order they were put in, so one is pushed even when it
    // has been set to 0.
    kStream.PushLinkIDCount(uiGroups);
    for (uint32_t i = 0; i < uiGroups && !kStream.HasFailed(); i++)
        kStream.ReadMultipleLinkIDs();

    NiStreamLoadBinary(kStream, uiGroups);
    if (uiGroups > MAX_GROUPS)
        kStream.SetCorrupt("a bone level-of-detail controller has too many skin groups.");
    if (!kStream.CheckArraySize(uiGroups, 4))
        uiGroups = 0;
    kStream.PushLinkIDCount(uiGroups);
    for (uint32_t i = 0; i < uiGroups && !kStream.HasFailed(); i++)
    {
        uint32_t uiEntries = 0;
        // Eight bytes is one entry: a link ID for the geometry and one for the skin.
        if (!kStream.LoadArraySize(uiEntries, 8))
            uiEntries = 0;
        kStream.PushLinkIDCount(uiEntries);
        for (uint32_t j = 0; j < uiEntries && !kStream.HasFailed(); j++)
        {
            kStream.ReadLinkID();
            kStream.ReadLinkID();
        }
    }
    // The shapes form a single list, so there is no outer count as with the groups.
    kStream.ReadMultipleLinkIDs();
}

void NiBoneLODController::LinkObject(NiStream& kStream)
{
    NiTimeController::LinkObject(kStream);
    // The counts and IDs below have to be taken in the order LoadBinary read them: bone groups,
    // skin groups, shapes.
    unsigned int uiGroups = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiGroups && !kStream.HasFailed(); i++)
    {
        unsigned int uiBones = kStream.GetNumberOfLinkIDs();
        NodeSet* pkSet = BoneGroupAt(i);
        for (unsigned int j = 0; j < uiBones && !kStream.HasFailed(); j++)
        {
            // The ID is taken even if there is no set to put the bone in; leaving it would shift
            // all the ones after it. A bone that comes back null is dropped, so a group can end up
            // smaller than its count.
            NiNode* pkBone = static_cast<NiNode*>(kStream.GetObjectFromLinkID(&NiNode::ms_RTTI));
            if (pkSet && pkBone)
                pkSet->Add(pkBone);
        }
    }
    uiGroups = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiGroups && !kStream.HasFailed(); i++)
    {
        unsigned int uiEntries = kStream.GetNumberOfLinkIDs();
        SkinInfoSet* pkSet = SkinGroupAt(i);
        for (unsigned int j = 0; j < uiEntries && !kStream.HasFailed(); j++)
        {
            NiGeometry* pkGeometry = static_cast<NiGeometry*>(kStream.GetObjectFromLinkID(&NiGeometry::ms_RTTI));
            NiSkinInstance* pkSkin =
                static_cast<NiSkinInstance*>(kStream.GetObjectFromLinkID(&NiSkinInstance::ms_RTTI));
            // An entry is kept even with a null geometry or skin, while the bone groups and the
            // shape list drop nulls.
            if (pkSet)
                pkSet->Add(new SkinInfo(pkGeometry, pkSkin));
        }
    }
    unsigned int uiShapes = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiShapes && !kStream.HasFailed(); i++)
        AddShape(static_cast<NiGeometry*>(kStream.GetObjectFromLinkID(&NiGeometry::ms_RTTI)));
}

// Tells whether the objects the groups point to stand in the loaded scene. The groups give out
// plain pointers that keep nothing alive, and SetBoneLOD writes through them. It reads linked
// objects, so it has to run after LinkObject.
bool NiBoneLODController::NamesOnlyObjectsOf(const NiStream& kStream, const NiAVObject* pkOwner) const
{
    // A null passes, as there is no object to reach through it.
    auto InScene = [&](const NiAVObject* pkObject) { return !pkObject || kStream.SceneHoldsBeside(pkObject, pkOwner); };
    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
    {
        const NodeSet* pkSet = m_kBoneArray.GetAt(static_cast<unsigned short>(i));
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
            if (!InScene(pkSet->GetAt(j)))
                return false;
    }
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        const SkinInfoSet* pkSet = m_kSkinArray.GetAt(static_cast<unsigned short>(i));
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
        {
            // A level puts its skins on their shapes, which then read the skins' bones.
            const SkinInfo* pkInfo = pkSet->GetAt(j);
            if (!InScene(pkInfo->m_pkGeometry) ||
                (pkInfo->m_spSkinInstance && !pkInfo->m_spSkinInstance->BonesStandBeside(kStream, pkOwner)))
                return false;
        }
    }
    for (unsigned int i = 0; i < m_kShapeGroup.GetSize(); i++)
        if (!InScene(m_kShapeGroup.GetAt(i)))
            return false;
    return true;
}

void NiBoneLODController::PostLinkObject(NiStream& kStream)
{
    NiTimeController::PostLinkObject(kStream);
    // Tested before SetBoneLOD, so a controller that fails has not changed a bone or a shape. A
    // target that is not an NiAVObject makes the owner null.
    if (!NamesOnlyObjectsOf(kStream, NiDynamicCast(NiAVObject, GetTarget())))
    {
        kStream.SetCorrupt("a bone level-of-detail controller names an object outside its scene.");
        return;
    }
    int iLOD = m_iLOD;
    // The level came from the file without being applied, so it is cleared to make SetBoneLOD see
    // a change.
    m_iLOD = -1;
    SetBoneLOD(iLOD);
}

bool NiBoneLODController::RegisterStreamables(NiStream& kStream)
{
    // When the base returns false, the skins are not visited.
    if (!NiTimeController::RegisterStreamables(kStream))
        return false;
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        const SkinInfoSet* pkSet = m_kSkinArray.GetAt(static_cast<unsigned short>(i));
        // A shape wears only the skin of the current level, so the skins of the other levels could
        // be reached through this controller alone and would be missing from the file. Bones and
        // shapes are not registered here.
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
            if (pkSet->GetAt(j)->m_spSkinInstance)
                pkSet->GetAt(j)->m_spSkinInstance->RegisterStreamables(kStream);
    }
    return true;
}

void NiBoneLODController::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
    // The casts fix the width of both fields in the file; LoadBinary reads the same two types.
    NiStreamSaveFields(kStream, static_cast<int32_t>(m_iLOD), static_cast<uint32_t>(m_uiNumLODs));
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kBoneArray.GetSize()));
    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
    {
        const NodeSet* pkSet = m_kBoneArray.GetAt(static_cast<unsigned short>(i));
        // A null group is written with a count of 0 to hold its place. Loading turns it into an
        // empty group, and IsEqual treats the two alike.
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(pkSet ? pkSet->GetSize() : 0));
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
            kStream.SaveLinkID(pkSet->GetAt(j));
    }
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kSkinArray.GetSize()));
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        const SkinInfoSet* pkSet = m_kSkinArray.GetAt(static_cast<unsigned short>(i));
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(pkSet ? pkSet->GetSize() : 0));
        for (unsigned int j = 0; pkSet && j < pkSet->GetSize(); j++)
        {
            kStream.SaveLinkID(pkSet->GetAt(j)->m_pkGeometry);
            kStream.SaveLinkID(pkSet->GetAt(j)->m_spSkinInstance);
        }
    }
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kShapeGroup.GetSize()));
    for (unsigned int i = 0; i < m_kShapeGroup.GetSize(); i++)
        kStream.SaveLinkID(m_kShapeGroup.GetAt(i));
}

bool NiBoneLODController::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiBoneLODController, pkObject) || !NiTimeController::IsEqual(pkObject))
        return false;
    NiBoneLODController* pkOther = static_cast<NiBoneLODController*>(pkObject);
    // With the sizes known to match, the loops below can run to this controller's sizes and still
    // stay inside the other's arrays.
    if (m_iLOD != pkOther->m_iLOD || m_uiNumLODs != pkOther->m_uiNumLODs ||
        m_kBoneArray.GetSize() != pkOther->m_kBoneArray.GetSize() ||
        m_kSkinArray.GetSize() != pkOther->m_kSkinArray.GetSize() ||
        m_kShapeGroup.GetSize() != pkOther->m_kShapeGroup.GetSize())
    {
        return false;
    }
    // Bones and geometry belong to the scene, which compares them itself; here they are the
    // same when they carry the same names.
    for (unsigned int i = 0; i < m_kBoneArray.GetSize(); i++)
    {
        const NodeSet* pkA = GetBoneGroup(i);
        const NodeSet* pkB = pkOther->GetBoneGroup(i);
        unsigned int uiA = pkA ? pkA->GetSize() : 0, uiB = pkB ? pkB->GetSize() : 0;
        if (uiA != uiB)
            return false;
        // Compared place by place, so the same bones in another order do not count as equal.
        for (unsigned int j = 0; j < uiA; j++)
            if (!SameName(pkA->GetAt(j), pkB->GetAt(j)))
                return false;
    }
    for (unsigned int i = 0; i < m_kSkinArray.GetSize(); i++)
    {
        const SkinInfoSet* pkA = GetSkinGroup(i);
        const SkinInfoSet* pkB = pkOther->GetSkinGroup(i);
        unsigned int uiA = pkA ? pkA->GetSize() : 0, uiB = pkB ? pkB->GetSize() : 0;
        if (uiA != uiB)
            return false;
        for (unsigned int j = 0; j < uiA; j++)
        {
            const SkinInfo* pkInfoA = pkA->GetAt(j);
            const SkinInfo* pkInfoB = pkB->GetAt(j);
            if (!SameName(pkInfoA->m_pkGeometry, pkInfoB->m_pkGeometry))
                return false;
            NiSkinInstance* pkSkinA = pkInfoA->m_spSkinInstance;
            NiSkinInstance* pkSkinB = pkInfoB->m_spSkinInstance;
            // Skins are cloned and registered by this controller itself, so they are compared
            // through their links and not by name.
            if (!NiLinksEqual(pkSkinA, pkSkinB))
                return false;
        }
    }
    for (unsigned int i = 0; i < m_kShapeGroup.GetSize(); i++)
        if (!SameName(m_kShapeGroup.GetAt(i), pkOther->m_kShapeGroup.GetAt(i)))
            return false;
    return true;
}

void NiBoneLODController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTimeController::GetViewerStrings(pkStrings);
    // Lists the level and the number of levels; the groups are left out.
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiBoneLODController::ms_RTTI.GetName()),
                       NiViewerStringInt("m_iLOD", m_iLOD), NiViewerStringUInt("m_uiNumLODs", m_uiNumLODs));
}
