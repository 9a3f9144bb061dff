#pragma once

#include "engine/main/NiNode.h"
#include "engine/main/NiPlane.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerList.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiPortalSDM.h"

NiSmartPointer(NiRoom);

// A convex space bounded by walls. What is drawn with a room are its
// fixtures; what can be seen from it is found through its portals. While the
// room is culled the portals that lead into it are switched off, so a walk
// never comes back in through them.
class NiRoom : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    // One bounding plane; the normal points into the room.
    class Wall : public NiMemObject
    {
    public:
        Wall() = default;
        explicit Wall(const NiPlane& kModelPlane) : m_kModelPlane(kModelPlane), m_kWorldPlane(kModelPlane) {}

        NiPlane m_kModelPlane;
        NiPlane m_kWorldPlane;
    };

    typedef NiTPrimitiveArray<Wall*> WallArray;
    typedef NiTPointerList<NiPortalPtr> PortalList;
    typedef NiTPointerList<NiAVObjectPtr> FixtureList;

    NiRoom();
    ~NiRoom() override;

    void ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft) override;
    void UpdateWorldData() override;
    void OnVisible(NiCullingProcess& kCuller) override;

    bool ContainsPoint(const NiPoint3& kPoint) const;

    // Walls (the room owns them).
    void AddWall(const NiPlane& kModelPlane);
    void RemoveAllWalls();
    WallArray& GetWallArray() { return m_kWalls; }
    const WallArray& GetWallArray() const { return m_kWalls; }

    PortalList& GetInPortalList() { return m_kInPortals; }
    PortalList& GetPortalList() { return m_kPortals; }
    FixtureList& GetFixtureList() { return m_kFixtures; }
    void AttachInPortal(NiPortal* pkPortal) { m_kInPortals.AddTail(pkPortal); }
    void AttachPortal(NiPortal* pkPortal) { m_kPortals.AddTail(pkPortal); }
    void AttachFixture(NiAVObject* pkFixture) { m_kFixtures.AddTail(pkFixture); }

    bool GetTraversing() const { return m_bTraversing; }

protected:
    WallArray m_kWalls;
    PortalList m_kInPortals;
    NiTPrimitiveArray<bool> m_kSavedActive;
    PortalList m_kPortals;
    FixtureList m_kFixtures;
    bool m_bTraversing;
};
