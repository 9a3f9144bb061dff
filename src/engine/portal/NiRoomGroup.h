#pragma once

#include "engine/main/NiNode.h"
#include "engine/main/NiTPointerList.h"
#include "engine/portal/NiFixtureCuller.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/portal/NiRoom.h"

NiSmartPointer(NiRoomGroup);

// The rooms of an indoor scene and the shell drawn when the camera is in none
// of them. Culling starts in the room that holds the camera and spreads
// through the portals.
class NiRoomGroup : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    typedef NiTPointerList<NiRoomPtr> RoomList;

    NiRoomGroup();
    ~NiRoomGroup() override;

    void OnVisible(NiCullingProcess& kCuller) override;

    NiRoomPtr FindRoom(const NiPoint3& kPoint) const;
    NiRoomPtr FindRoomFromHint(const NiPoint3& kPoint, NiRoom* pkHint) const;
    NiRoomPtr GetLastRoom() const { return m_spLastRoom; }
    void SetLastRoom(NiRoom* pkRoom) { m_spLastRoom = pkRoom; }

    NiAVObject* GetShell() const { return m_spShell; }
    void SetShell(NiAVObject* pkShell) { m_spShell = pkShell; }
    RoomList& GetRoomList() { return m_kRooms; }
    void AddRoom(NiRoom* pkRoom) { m_kRooms.AddTail(pkRoom); }

protected:
    NiAVObjectPtr m_spShell;
    RoomList m_kRooms;
    NiRoomPtr m_spLastRoom;
    NiFixtureCuller m_kFixtureCuller;
};
