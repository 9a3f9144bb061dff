/*
 * Finds the room that holds the camera and starts portal culling there, or draws the shell when no
 * room does, and also streams and compares the group. OnVisible passes the room of its previous
 * call to FindRoomFromHint and stores the room it gets back as the next hint. Saving, loading and
 * linking share one order, the shell first and then the rooms, and must change together. The
 * remembered room is neither saved nor compared.
 */
#include "engine/portal/NiRoomGroup.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiStream.h"

NiImplementRTTI(NiRoomGroup, NiNode);
NiImplementCreateObject(NiRoomGroup);

NiRoomGroup::NiRoomGroup()
{}

NiRoomGroup::~NiRoomGroup()
{
    m_spLastRoom = nullptr;
    m_kRooms.RemoveAll();
    m_spShell = nullptr;
}

NiRoomPtr NiRoomGroup::FindRoom(const NiPoint3& kPoint) const
{
    // Rooms are tried from the head and the first hit wins, so where two rooms overlap the list
    // order decides.
    NiTListIterator kPos = m_kRooms.GetHeadPos();
    while (kPos)
    {
        NiRoom* pkRoom = m_kRooms.GetNext(kPos);
        if (pkRoom && pkRoom->ContainsPoint(kPoint))
            return pkRoom;
    }
    return nullptr;
}

NiRoomPtr NiRoomGroup::FindRoomFromHint(const NiPoint3& kPoint, NiRoom* pkHint) const
{
    // A camera that stays in its room is found with one test instead of a walk through the list.
    // In an overlap the hint also wins over rooms nearer the head.
    if (pkHint && pkHint->ContainsPoint(kPoint))
        return pkHint;
    return FindRoom(kPoint);
}

void NiRoomGroup::OnVisible(NiCullingProcess& kCuller)
{
    const NiCamera* pkCamera = kCuller.GetCamera();
    if (!pkCamera)
        return;
    const NiPoint3 kEye = pkCamera->GetWorldLocation();
    NiRoomPtr spRoom = FindRoomFromHint(kEye, m_spLastRoom);
    if (spRoom)
    {
        m_spLastRoom = spRoom;
        m_kFixtureCuller.Process(pkCamera, spRoom, kCuller.GetVisibleSet());
    }
    else if (m_spShell)
    {
        // Dropping the hint makes GetLastRoom return null while the camera is outside.
        m_spLastRoom = nullptr;
        m_spShell->Cull(kCuller);
    }
    else if (m_spLastRoom)
    {
        // With no shell to draw, the room last occupied is culled directly and stays remembered;
        // if there is none, nothing is drawn.
        m_spLastRoom->Cull(kCuller);
    }
}

// ---------------------------------------------------------------------------
// Streaming

void NiRoomGroup::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void NiRoomGroup::LinkObject(NiStream& kStream)
{
    NiNode::LinkObject(kStream);
    m_spShell = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
    m_kRooms.RemoveAll();
    const unsigned int uiRooms = kStream.GetNumberOfLinkIDs();
    // AddHead reverses the order read: IDs stored as C, B, A give the list A, B, C.
    for (unsigned int i = 0; i < uiRooms && !kStream.HasFailed(); i++)
        m_kRooms.AddHead(static_cast<NiRoom*>(kStream.GetObjectFromLinkID(&NiRoom::ms_RTTI)));
}

bool NiRoomGroup::RegisterStreamables(NiStream& kStream)
{
    if (!NiNode::RegisterStreamables(kStream))
        return false;
    if (m_spShell)
        m_spShell->RegisterStreamables(kStream);
    NiTListIterator kPos = m_kRooms.GetHeadPos();
    while (kPos)
    {
        NiRoom* pkRoom = m_kRooms.GetNext(kPos);
        if (pkRoom)
            pkRoom->RegisterStreamables(kStream);
    }
    return true;
}

void NiRoomGroup::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    kStream.SaveLinkID(m_spShell);
    // Loading puts each room at the head, so the rooms go out tail first.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kRooms.GetSize()));
    NiTListIterator kPos = m_kRooms.GetTailPos();
    while (kPos)
        kStream.SaveLinkID(m_kRooms.GetPrev(kPos));
}

bool NiRoomGroup::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    NiRoomGroup* pkOther = static_cast<NiRoomGroup*>(pkObject);
    if (!NiLinksEqual(m_spShell, pkOther->m_spShell))
        return false;
    if (m_kRooms.GetSize() != pkOther->m_kRooms.GetSize())
        return false;
    NiTListIterator kPosA = m_kRooms.GetHeadPos();
    NiTListIterator kPosB = pkOther->m_kRooms.GetHeadPos();
    while (kPosA && kPosB)
    {
        // Rooms are compared by position, so the same rooms in another order count as different.
        // Two null entries match; a null against a room does not.
        NiRoom* pkA = m_kRooms.GetNext(kPosA);
        NiRoom* pkB = pkOther->m_kRooms.GetNext(kPosB);
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB || !pkA->IsEqual(pkB))
            return false;
    }
    return true;
}
