/*
 * Keeps a room's walls and culls outwards from it. LoadBinary or AddWall supplies model planes,
 * and UpdateWorldData derives from them the world planes that ContainsPoint tests, so a moved room
 * needs an update before points are tested. OnVisible switches the incoming portals off, culls the
 * outgoing portals and then the fixtures, and puts the incoming ones back. The three lists are
 * read, linked and saved in one fixed order, which pairs the links with their lists.
 */
#include "engine/portal/NiRoom.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"

NiImplementRTTI(NiRoom, NiNode);
NiImplementCreateObject(NiRoom);

NiRoom::NiRoom() : m_kWalls(0, 1), m_kSavedActive(1, 1), m_bTraversing(false)
{}

NiRoom::~NiRoom()
{
    RemoveAllWalls();
}

void NiRoom::AddWall(const NiPlane& kModelPlane)
{
    m_kWalls.Add(new Wall(kModelPlane));
}

void NiRoom::RemoveAllWalls()
{
    for (unsigned int i = 0; i < m_kWalls.GetSize(); i++)
        delete m_kWalls.GetAt(static_cast<unsigned short>(i));
    m_kWalls.RemoveAll();
}

bool NiRoom::ContainsPoint(const NiPoint3& kPoint) const
{
    // A point exactly on a wall counts as inside, and a room without walls contains every point.
    for (const Wall* pkWall : m_kWalls.Filled())
        if (pkWall->m_kWorldPlane.Distance(kPoint) < 0.0f)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// World data

void NiRoom::ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft)
{
    NiMatrix3 kN = kMat;
    NiPoint3 kV = kTrn;
    if (bOnLeft)
    {
        const NiMatrix3& kL = m_kLocal.m_Rotate;
        const NiPoint3& kT = m_kLocal.m_Translate;
        const NiMatrix3 kLt = kL.Transpose();
        kN = kLt * kMat * kL;
        kV = (kLt * (kMat * kT + kTrn - kT)) / m_kLocal.m_fScale;
    }
    NiMatrix3 kInverse;
    if (!kN.Inverse(kInverse))
        kInverse = kN;
    const NiMatrix3 kNormalMat = kInverse.Transpose();
    for (Wall* pkWall : m_kWalls.Filled())
    {
        const NiPoint3 kNormal = kNormalMat * pkWall->m_kModelPlane.m_kNormal;
        pkWall->m_kModelPlane.m_kNormal = kNormal;
        // A wall is the set of points p where the normal dotted with p equals the constant. With
        // points moved by kN and kV and the normal by the inverse transpose, only the normal
        // dotted with kV is added: a wall at x = 2 shifted by 3 gets the constant 5.
        pkWall->m_kModelPlane.m_fConstant += kNormal.Dot(kV);
    }
    // Children sit in the room's space, so they get the converted transform and rewrite it for
    // their own in turn.
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->ApplyTransform(kN, kV, true);
}

void NiRoom::UpdateWorldData()
{
    NiAVObject::UpdateWorldData();
    for (Wall* pkWall : m_kWalls.Filled())
    {
        const NiPoint3 kNormal = m_kWorld.m_Rotate * pkWall->m_kModelPlane.m_kNormal;
        pkWall->m_kWorldPlane.m_kNormal = kNormal;
        // The constant is a distance, so it scales with the room: a wall at x = 3 in a room scaled
        // by 2 and placed at x = 10 gets 10 + 2 * 3 = 16.
        pkWall->m_kWorldPlane.m_fConstant =
            kNormal.Dot(m_kWorld.m_Translate) + m_kWorld.m_fScale * pkWall->m_kModelPlane.m_fConstant;
    }
}

// ---------------------------------------------------------------------------
// Culling

void NiRoom::OnVisible(NiCullingProcess& kCuller)
{
    // A walk can come back here while the room is being culled. Going on would overwrite
    // m_kSavedActive with the switched-off states and lose the real ones.
    if (m_bTraversing)
        return;
    m_bTraversing = true;

    unsigned short usSaved = 0;
    NiTListIterator kPos = m_kInPortals.GetHeadPos();
    while (kPos)
    {
        NiPortal* pkPortal = m_kInPortals.GetNext(kPos);
        if (!pkPortal)
            continue;
        // When the array cannot grow, the remaining portals keep their state; usSaved counts only
        // those switched off, so the restoring loop stops at the same place.
        if (m_kSavedActive.SetAtGrow(usSaved, pkPortal->GetActive()) == m_kSavedActive.INVALID_INDEX)
            break;
        usSaved++;
        pkPortal->SetActive(false);
    }

    kPos = m_kPortals.GetHeadPos();
    while (kPos)
    {
        NiPortal* pkPortal = m_kPortals.GetNext(kPos);
        if (pkPortal)
            pkPortal->Cull(kCuller);
    }
    // A portal puts back the frustum it narrowed, so the fixtures are culled with the one the room
    // was entered with.
    kPos = m_kFixtures.GetHeadPos();
    while (kPos)
    {
        NiAVObject* pkFixture = m_kFixtures.GetNext(kPos);
        if (pkFixture)
            pkFixture->Cull(kCuller);
    }

    unsigned short usRestored = 0;
    kPos = m_kInPortals.GetHeadPos();
    while (kPos && usRestored < usSaved)
    {
        NiPortal* pkPortal = m_kInPortals.GetNext(kPos);
        if (!pkPortal)
            continue;
        // Both loops skip null entries, so the indices agree: on, null, off is saved as on, off
        // and returns to the first and third entries.
        pkPortal->SetActive(m_kSavedActive.GetAt(usRestored));
        usRestored++;
    }

    m_bTraversing = false;
}

// ---------------------------------------------------------------------------
// Streaming

namespace
{
// The list's entries in file order; a null link gives a null entry.
template <class TObject>
void LinkList(NiStream& kStream, NiTPointerList<NiPointer<TObject>>& kList)
{
    kList.RemoveAll();
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiCount && !kStream.HasFailed(); i++)
    {
        NiObject* pkObject = kStream.GetObjectFromLinkID(&TObject::ms_RTTI);
        kList.AddTail(static_cast<TObject*>(pkObject));
    }
}

template <class TList>
void RegisterList(NiStream& kStream, TList& kList)
{
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
    {
        NiObject* pkObject = kList.GetNext(kPos);
        if (pkObject)
            pkObject->RegisterStreamables(kStream);
    }
}

template <class TList>
void SaveList(NiStream& kStream, TList& kList)
{
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(kList.GetSize()));
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
        kStream.SaveLinkID(kList.GetNext(kPos));
}

template <class TList>
bool ListsEqual(TList& kA, TList& kB)
{
    if (kA.GetSize() != kB.GetSize())
        return false;
    NiTListIterator kPosA = kA.GetHeadPos();
    NiTListIterator kPosB = kB.GetHeadPos();
    while (kPosA && kPosB)
    {
        // Entries are compared pairwise, so equal objects in a different order make the lists
        // unequal, and null matches only null.
        NiObject* pkA = kA.GetNext(kPosA);
        NiObject* pkB = kB.GetNext(kPosB);
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB || !pkA->IsEqual(pkB))
            return false;
    }
    return true;
}
} // namespace

void NiRoom::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    RemoveAllWalls();
    uint32_t uiWalls = 0;
    NiStreamLoadBinary(kStream, uiWalls);
    // Walls are counted in an unsigned short, and the cast below would cut a count of 65536 to 0.
    // The count is cleared so that no wall is read.
    if (uiWalls >= WallArray::INVALID_INDEX)
    {
        kStream.SetCorrupt("a room has too many walls.");
        uiWalls = 0;
    }
    if (uiWalls && kStream.CheckArraySize(uiWalls, 16))
    {
        m_kWalls.SetSize(static_cast<unsigned short>(uiWalls));
        for (uint32_t i = 0; i < uiWalls && !kStream.HasFailed(); i++)
        {
            float afPlane[4];
            NiStreamLoadBinary(kStream, afPlane, 4);
            AddWall(NiPlane(NiPoint3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]));
        }
    }
    // These are the in-portals, portals and fixtures; LinkObject must take them in this order,
    // after the links of the base class.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void NiRoom::LinkObject(NiStream& kStream)
{
    NiNode::LinkObject(kStream);
    LinkList(kStream, m_kInPortals);
    LinkList(kStream, m_kPortals);
    LinkList(kStream, m_kFixtures);
}

bool NiRoom::RegisterStreamables(NiStream& kStream)
{
    if (!NiNode::RegisterStreamables(kStream))
        return false;
    RegisterList(kStream, m_kInPortals);
    RegisterList(kStream, m_kPortals);
    RegisterList(kStream, m_kFixtures);
    return true;
}

void NiRoom::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    // The count must agree with the loop below, which passes over empty slots, or a reader would
    // take the following link data for planes.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kWalls.GetEffectiveSize()));
    for (const Wall* pkWall : m_kWalls.Filled())
    {
        const NiPlane& kPlane = pkWall->m_kModelPlane;
        const float afPlane[4] = {kPlane.m_kNormal.x, kPlane.m_kNormal.y, kPlane.m_kNormal.z, kPlane.m_fConstant};
        NiStreamSaveBinary(kStream, afPlane, 4);
    }
    SaveList(kStream, m_kInPortals);
    SaveList(kStream, m_kPortals);
    SaveList(kStream, m_kFixtures);
}

bool NiRoom::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    NiRoom* pkOther = static_cast<NiRoom*>(pkObject);
    if (m_kWalls.GetSize() != pkOther->m_kWalls.GetSize())
        return false;
    for (unsigned int i = 0; i < m_kWalls.GetSize(); i++)
    {
        const Wall* pkA = m_kWalls.GetAt(static_cast<unsigned short>(i));
        const Wall* pkB = pkOther->m_kWalls.GetAt(static_cast<unsigned short>(i));
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB || pkA->m_kModelPlane != pkB->m_kModelPlane)
            return false;
    }
    return ListsEqual(m_kInPortals, pkOther->m_kInPortals) && ListsEqual(m_kPortals, pkOther->m_kPortals) &&
           ListsEqual(m_kFixtures, pkOther->m_kFixtures);
}
