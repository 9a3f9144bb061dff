// Rooms and portals: a three-room corridor culled from each room with its
// portals open and closed, the frustum narrowing of a single portal, and the
// streaming of the portal classes.
#include "engine/main/NifTestSupport.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/portal/NiOldWall.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoom.h"
#include "engine/portal/NiRoomGroup.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
NiPoint3* Polygon(std::initializer_list<NiPoint3> kPoints)
{
    NiPoint3* pk = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * kPoints.size()));
    size_t i = 0;
    for (const NiPoint3& k : kPoints)
        pk[i++] = k;
    return pk;
}

// A square doorway of half size 2 in the plane x = fX, facing -x (bFacingMinusX)
// or +x.
NiPortal* Doorway(float fX, bool bFacingMinusX, NiAVObject* pkAdjoiner)
{
    NiPoint3* pk = bFacingMinusX ? Polygon({{fX, -2, -2}, {fX, -2, 2}, {fX, 2, 2}, {fX, 2, -2}})
                                 : Polygon({{fX, -2, -2}, {fX, 2, -2}, {fX, 2, 2}, {fX, -2, 2}});
    return new NiPortal(4, pk, pkAdjoiner, true);
}

// A box room x in [fX0, fX1], y and z in [-5, 5].
NiRoom* BoxRoom(const char* pcName, float fX0, float fX1)
{
    NiRoom* pkRoom = new NiRoom;
    pkRoom->SetName(pcName);
    pkRoom->AddWall(NiPlane(NiPoint3(1, 0, 0), fX0));
    pkRoom->AddWall(NiPlane(NiPoint3(-1, 0, 0), -fX1));
    pkRoom->AddWall(NiPlane(NiPoint3(0, 1, 0), -5));
    pkRoom->AddWall(NiPlane(NiPoint3(0, -1, 0), -5));
    pkRoom->AddWall(NiPlane(NiPoint3(0, 0, 1), -5));
    pkRoom->AddWall(NiPlane(NiPoint3(0, 0, -1), -5));
    return pkRoom;
}

// A culler that has a camera outside a pass, to call the portal directly.
class CameraCuller : public NiCullingProcess
{
public:
    explicit CameraCuller(const NiCamera* pkCamera) : NiCullingProcess(nullptr)
    {
        m_pkCamera = pkCamera;
        SetFrustum(pkCamera->GetViewFrustum());
    }
};

NiCameraPtr MakeCamera(const NiPoint3& kAt, bool bLookMinusX, bool bOrtho = false)
{
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetFrustumDirect(NiFrustum(-1, 1, 1, -1, 0.1f, 100.0f, bOrtho));
    spCamera->SetTranslate(kAt);
    if (bLookMinusX)
    {
        NiMatrix3 kRot;
        kRot.MakeYRotation(3.14159265f);
        spCamera->SetRotate(kRot);
    }
    spCamera->Update(0.0f);
    return spCamera;
}

// Three rooms in a row along +x, A [0, 10], B [10, 20], C [20, 30], joined
// by square doorways at x = 10 and x = 20. Each room has one fixture at its
// centre; B has a second one off to the side that only a wide view sees.
class ThreeRooms : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spGroup = new NiRoomGroup;
        m_spA = BoxRoom("A", 0, 10);
        m_spB = BoxRoom("B", 10, 20);
        m_spC = BoxRoom("C", 20, 30);
        m_spAB = Doorway(10, true, m_spB);
        m_spBA = Doorway(10, false, m_spA);
        m_spBC = Doorway(20, true, m_spC);
        m_spCB = Doorway(20, false, m_spB);

        AddPortal(m_spA, m_spAB, m_spB);
        AddPortal(m_spB, m_spBA, m_spA);
        AddPortal(m_spB, m_spBC, m_spC);
        AddPortal(m_spC, m_spCB, m_spB);

        AddFixture(m_spA, "a", NiPoint3(5, 0, 0), 1.0f);
        AddFixture(m_spB, "b", NiPoint3(15, 0, 0), 1.0f);
        AddFixture(m_spB, "b side", NiPoint3(14, 4, 0), 0.25f);
        AddFixture(m_spC, "c", NiPoint3(25, 0, 0), 1.0f);

        for (NiRoom* pkRoom : std::initializer_list<NiRoom*>{m_spA, m_spB, m_spC})
        {
            m_spGroup->AttachChild(pkRoom);
            m_spGroup->AddRoom(pkRoom);
        }
        m_spGroup->Update(0.0f);
    }

    void AddPortal(NiRoom* pkFrom, NiPortal* pkPortal, NiRoom* pkTo)
    {
        pkFrom->AttachChild(pkPortal);
        pkFrom->AttachPortal(pkPortal);
        pkTo->AttachInPortal(pkPortal);
    }

    TestGeometry* AddFixture(NiRoom* pkRoom, const char* pcName, const NiPoint3& kCenter, float fRadius)
    {
        TestGeometry* pkGeom = new TestGeometry(kCenter, fRadius);
        pkGeom->SetName(pcName);
        pkRoom->AttachChild(pkGeom);
        pkRoom->AttachFixture(pkGeom);
        return pkGeom;
    }

    std::multiset<std::string> Cull(const NiCamera* pkCamera, NiAVObject* pkScene = nullptr)
    {
        NiVisibleArray kVisible;
        NiCullingProcess kCuller(&kVisible);
        kCuller.Process(pkCamera, pkScene ? pkScene : static_cast<NiAVObject*>(m_spGroup), nullptr);
        std::multiset<std::string> kNames;
        for (unsigned int i = 0; i < kVisible.GetCount(); i++)
            kNames.insert(static_cast<const char*>(kVisible.GetAt(i).GetName()));
        return kNames;
    }

    void ExpectPortalsAsBefore()
    {
        for (NiPortal* pk : std::initializer_list<NiPortal*>{m_spAB, m_spBA, m_spBC, m_spCB})
        {
            EXPECT_FALSE(pk->GetTraversing());
            EXPECT_EQ(pk->GetActive(), pk != m_spClosed);
        }
        for (NiRoom* pk : std::initializer_list<NiRoom*>{m_spA, m_spB, m_spC})
            EXPECT_FALSE(pk->GetTraversing());
    }

    NiRoomGroupPtr m_spGroup;
    NiRoomPtr m_spA, m_spB, m_spC;
    NiPortalPtr m_spAB, m_spBA, m_spBC, m_spCB;
    NiPortal* m_spClosed = nullptr;
};

typedef std::multiset<std::string> Names;

TEST_F(ThreeRooms, WhatEachRoomSeesThroughItsPortals)
{
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kEye;
        bool m_bLookMinusX;
        int m_iClosed; // 0 none, 1 A->B, 2 B->C, 3 B->A
        Names m_kExpected;
        const char* m_pcRoom;
    };
    const Case akCases[] = {
        // The side fixture of B lies outside the doorway's rectangle seen from A.
        {"from A, all open", {2, 0, 0}, false, 0, {"a", "b", "c"}, "A"},
        {"from A, A->B closed", {2, 0, 0}, false, 1, {"a"}, "A"},
        {"from A, B->C closed", {2, 0, 0}, false, 2, {"a", "b"}, "A"},
        {"from A looking away", {8, 0, 0}, true, 0, {"a"}, "A"},
        // From B looking back the wide view holds the side fixture; C is behind.
        {"from B towards A", {19, 0, 0}, true, 0, {"a", "b", "b side"}, "B"},
        {"from B towards A, B->A closed", {19, 0, 0}, true, 3, {"b", "b side"}, "B"},
        {"from B towards C", {11, 0, 0}, false, 0, {"b", "c"}, "B"},
        {"from C towards A", {29, 0, 0}, true, 0, {"a", "b", "c"}, "C"},
        {"from C towards A, A->B closed", {29, 0, 0}, true, 1, {"a", "b", "c"}, "C"},
    };
    NiPortal* apkClosed[] = {nullptr, m_spAB, m_spBC, m_spBA};
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        m_spClosed = apkClosed[k.m_iClosed];
        for (NiPortal* pk : std::initializer_list<NiPortal*>{m_spAB, m_spBA, m_spBC, m_spCB})
            pk->SetActive(pk != m_spClosed);
        NiCameraPtr spCamera = MakeCamera(k.m_kEye, k.m_bLookMinusX);
        EXPECT_EQ(Cull(spCamera), k.m_kExpected);
        ASSERT_TRUE(m_spGroup->GetLastRoom());
        EXPECT_EQ(m_spGroup->GetLastRoom()->GetName(), NiFixedString(k.m_pcRoom));
        ExpectPortalsAsBefore();
    }
}

TEST_F(ThreeRooms, DoorwaySeenFromBehindHidesTheNextRoom)
{
    // Turn A's doorway round: the camera in A is now on its back side.
    m_spAB->SetVertices(4, Polygon({{10, -2, -2}, {10, 2, -2}, {10, 2, 2}, {10, -2, 2}}));
    m_spGroup->Update(0.0f);
    EXPECT_EQ(Cull(MakeCamera({2, 0, 0}, false)), Names({"a"}));
}

TEST_F(ThreeRooms, FixtureReachedTwiceIsAppendedOnce)
{
    // One fixture drawn with A and with C is seen directly and through two doorways.
    TestGeometry* pkShared = AddFixture(m_spA, "shared", NiPoint3(25, 0, 0), 0.5f);
    m_spC->AttachFixture(pkShared);
    m_spGroup->Update(0.0f);
    EXPECT_EQ(Cull(MakeCamera({2, 0, 0}, false)), Names({"a", "b", "c", "shared"}));
}

TEST_F(ThreeRooms, CameraInNoRoom)
{
    NiCameraPtr spOutside = MakeCamera({-5, 0, 0}, false);

    // Never in a room and no shell: nothing is drawn.
    EXPECT_TRUE(Cull(spOutside).empty());
    EXPECT_FALSE(m_spGroup->GetLastRoom());

    // After a pass from A, the last room is culled as an ordinary object.
    Cull(MakeCamera({2, 0, 0}, false));
    EXPECT_EQ(Cull(spOutside), Names({"a", "b", "c"}));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_spA);

    // A shell takes over and the last room is forgotten.
    NiPointer<TestGeometry> spShell = new TestGeometry(NiPoint3(15, 0, 0), 16.0f);
    spShell->SetName("shell");
    m_spGroup->SetShell(spShell);
    spShell->Update(0.0f);
    EXPECT_EQ(Cull(spOutside), Names({"shell"}));
    EXPECT_FALSE(m_spGroup->GetLastRoom());
}

TEST_F(ThreeRooms, RoomSearch)
{
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(5, 0, 0)), m_spA);
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(25, 4, -4)), m_spC);
    EXPECT_FALSE(m_spGroup->FindRoom(NiPoint3(15, 6, 0)));
    // On the shared wall both rooms hold the point: the first in the list wins,
    // unless the hint holds it.
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(10, 0, 0)), m_spA);
    EXPECT_EQ(m_spGroup->FindRoomFromHint(NiPoint3(10, 0, 0), m_spB), m_spB);
    EXPECT_EQ(m_spGroup->FindRoomFromHint(NiPoint3(25, 0, 0), m_spB), m_spC);

    NiRoomPtr spOpen = new NiRoom;
    EXPECT_TRUE(spOpen->ContainsPoint(NiPoint3(1e6f, -1e6f, 3)));

    // Walls follow the room's placement.
    m_spGroup->SetTranslate(0, 100, 0);
    m_spGroup->Update(0.0f);
    EXPECT_FALSE(m_spGroup->FindRoom(NiPoint3(5, 0, 0)));
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(5, 100, 0)), m_spA);
}

TEST_F(ThreeRooms, StreamedSceneCullsTheSame)
{
    // Fixtures that can be streamed: shapes with one triangle each.
    NiRoomGroupPtr spGroup = new NiRoomGroup;
    const float afCentres[] = {5, 15, 25};
    NiRoom* apkRooms[] = {m_spA, m_spB, m_spC};
    for (int i = 0; i < 3; i++)
    {
        NiRoom* pkRoom = apkRooms[i];
        NiTListIterator kPos = pkRoom->GetFixtureList().GetHeadPos();
        while (kPos)
        {
            NiAVObject* pkFixture = pkRoom->GetFixtureList().GetNext(kPos);
            pkRoom->DetachChild(pkFixture);
        }
        pkRoom->GetFixtureList().RemoveAll();
        const float x = afCentres[i];
        unsigned short* pusList = static_cast<unsigned short*>(NiMemAlloc(3 * sizeof(unsigned short)));
        pusList[0] = 0;
        pusList[1] = 1;
        pusList[2] = 2;
        NiTriShape* pkShape =
            new NiTriShape(3, Polygon({{x, -1, 0}, {x, 1, 0}, {x, 0, 1}}), nullptr, nullptr, nullptr, 0, 0, 1, pusList);
        pkShape->SetName(pkRoom->GetName());
        pkRoom->AttachChild(pkShape);
        pkRoom->AttachFixture(pkShape);
        spGroup->AttachChild(pkRoom);
    }
    for (int i = 2; i >= 0; i--)
        spGroup->GetRoomList().AddHead(apkRooms[i]);
    m_spGroup = nullptr;
    spGroup->Update(0.0f);

    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spGroup})) << kLoad.GetLastErrorMessage();
    NiRoomGroup* pkLoaded = NiDynamicCast(NiRoomGroup, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(spGroup->IsEqual(pkLoaded));
    // The room list keeps its order, the portals their adjoiners.
    ASSERT_EQ(pkLoaded->GetRoomList().GetSize(), 3u);
    NiRoom* pkA = pkLoaded->GetRoomList().GetHead();
    EXPECT_EQ(pkA->GetName(), NiFixedString("A"));
    NiPortal* pkAB = pkA->GetPortalList().GetHead();
    ASSERT_NE(pkAB, nullptr);
    ASSERT_NE(pkAB->GetAdjoiner(), nullptr);
    EXPECT_EQ(pkAB->GetAdjoiner()->GetName(), NiFixedString("B"));

    pkLoaded->Update(0.0f);
    NiCameraPtr spCamera = MakeCamera({2, 0, 0}, false);
    EXPECT_EQ(Cull(spCamera, spGroup), Names({"A", "B", "C"}));
    EXPECT_EQ(Cull(spCamera, pkLoaded), Names({"A", "B", "C"}));
    pkAB->SetActive(false);
    EXPECT_EQ(Cull(spCamera, pkLoaded), Names({"A"}));
}

// ---------------------------------------------------------------------------
// One portal against one camera

TEST(PortalClip, NarrowsTheFrustumToTheDoorway)
{
    struct Case
    {
        const char* m_pcName;
        std::vector<NiPoint3> m_kPolygon;
        bool m_bOrtho;
        bool m_bResult;
        NiFrustum m_kExpected; // left, right, top, bottom
    };
    const std::vector<NiPoint3> kDoor = {{8, -2, -2}, {8, -2, 2}, {8, 2, 2}, {8, 2, -2}};
    const std::vector<NiPoint3> kOffset = {{8, 0, 0}, {8, 0, 1}, {8, 1, 1}, {8, 1, 0}};
    const Case akCases[] = {
        {"square ahead", kDoor, false, true, NiFrustum(-0.25f, 0.25f, 0.25f, -0.25f, 0.1f, 100)},
        {"off centre", kOffset, false, true, NiFrustum(0.0f, 0.125f, 0.125f, 0.0f, 0.1f, 100)},
        {"back side",
         {{8, -2, -2}, {8, 2, -2}, {8, 2, 2}, {8, -2, 2}},
         false,
         false,
         NiFrustum(-1, 1, 1, -1, 0.1f, 100)},
        {"two vertices", {{8, -2, -2}, {8, -2, 2}}, false, false, NiFrustum(-1, 1, 1, -1, 0.1f, 100)},
        {"beside the view",
         {{8, -2, 20}, {8, -2, 24}, {8, 2, 24}, {8, 2, 20}},
         false,
         false,
         NiFrustum(-1, 1, 1, -1, 0.1f, 100)},
        {"all behind",
         {{-8, -2, 2}, {-8, -2, -2}, {-8, 2, -2}, {-8, 2, 2}},
         false,
         false,
         NiFrustum(-1, 1, 1, -1, 0.1f, 100)},
        // Two vertices behind the eye: the crossing edges project far out to the
        // left, above and below, so only the right side narrows.
        {"partly behind",
         {{1, -0.5f, 0.25f}, {1, 0.5f, 0.25f}, {-1, 0.5f, -0.75f}, {-1, -0.5f, -0.75f}},
         false,
         true,
         NiFrustum(-1, 0.25f, 1, -1, 0.1f, 100)},
        {"orthographic",
         {{8, -0.5f, -0.25f}, {8, -0.5f, 0.5f}, {8, 0.5f, 0.5f}, {8, 0.5f, -0.25f}},
         true,
         true,
         NiFrustum(-0.25f, 0.5f, 0.5f, -0.5f, 0.1f, 100, true)},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiCameraPtr spCamera = MakeCamera({0, 0, 0}, false, k.m_bOrtho);
        NiPoint3* pk = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * k.m_kPolygon.size()));
        for (size_t i = 0; i < k.m_kPolygon.size(); i++)
            pk[i] = k.m_kPolygon[i];
        NiPortalPtr spPortal = new NiPortal(static_cast<unsigned short>(k.m_kPolygon.size()), pk, nullptr, true);
        spPortal->Update(0.0f);
        CameraCuller kCuller(spCamera);
        EXPECT_EQ(spPortal->ClipFrustum(kCuller), k.m_bResult);
        const NiFrustum& kF = kCuller.GetFrustum();
        EXPECT_FLOAT_EQ(kF.m_fLeft, k.m_kExpected.m_fLeft);
        EXPECT_FLOAT_EQ(kF.m_fRight, k.m_kExpected.m_fRight);
        EXPECT_FLOAT_EQ(kF.m_fTop, k.m_kExpected.m_fTop);
        EXPECT_FLOAT_EQ(kF.m_fBottom, k.m_kExpected.m_fBottom);
        EXPECT_EQ(kF.m_fNear, 0.1f);
        EXPECT_EQ(kF.m_fFar, 100.0f);
        EXPECT_EQ(kF.m_bOrtho, k.m_bOrtho);
    }
}

TEST(PortalClip, TwoRoomsLeadingIntoEachOtherDoNotLoop)
{
    // Each room's portal leads to the other and neither lists in-portals: the
    // rooms' own traversal flags stop the walk.
    NiRoomPtr spA = BoxRoom("A", 0, 10);
    NiRoomPtr spB = BoxRoom("B", 10, 20);
    NiPortalPtr spAB = Doorway(10, true, spB);
    NiPortalPtr spBA = Doorway(10, true, spA); // faces A's camera as well
    spA->AttachChild(spAB);
    spA->AttachPortal(spAB);
    spB->AttachChild(spBA);
    spB->AttachPortal(spBA);
    NiPointer<TestGeometry> spGeom = new TestGeometry(NiPoint3(15, 0, 0), 1.0f);
    spB->AttachChild(spGeom);
    spB->AttachFixture(spGeom);
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(spA);
    spRoot->AttachChild(spB);
    spRoot->Update(0.0f);

    NiVisibleArray kVisible;
    NiCullingProcess kCuller(&kVisible);
    kCuller.Process(MakeCamera({2, 0, 0}, false), spA, nullptr);
    EXPECT_EQ(kVisible.GetCount(), 1u);
    EXPECT_FALSE(spA->GetTraversing());
    EXPECT_FALSE(spBA->GetTraversing());
}

TEST(PortalTransform, ApplyTransformBakesIntoModelData)
{
    NiPortalPtr spPortal = Doorway(0, true, nullptr);
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    spPortal->ApplyTransform(kRot, NiPoint3(5, 0, 0), false);
    EXPECT_EQ(spPortal->GetModelVertices()[0], NiPoint3(5, -2, -2));
    EXPECT_EQ(spPortal->GetModelBound().GetCenter(), NiPoint3(5, 0, 0));

    NiRoomPtr spRoom = BoxRoom("R", 0, 10);
    spRoom->ApplyTransform(kRot, NiPoint3(5, 0, 0), false);
    spRoom->Update(0.0f);
    EXPECT_TRUE(spRoom->ContainsPoint(NiPoint3(14, 0, 0)));
    EXPECT_FALSE(spRoom->ContainsPoint(NiPoint3(2, 0, 0)));
}

// ---------------------------------------------------------------------------
// Streaming

// A 20.3.0.9 file with one "NiWall" record (node fields and a plane).
TEST(PortalStream, OldWallLoadsAsNodeWithPlane)
{
    NifBytes kRecord;
    kRecord.PlainNode(0xFFFFFFFF, 0, {});
    kRecord.F32(0).F32(0).F32(1).F32(2.5f);
    NifBytes k;
    k.Header(NI_STREAM_VERSION(20, 3, 0, 9), 1);
    k.U16(1).Str("NiWall").U16(0); // one class; the object's class index
    k.U32(static_cast<uint32_t>(kRecord.Size()));
    k.U32(0).U32(0); // strings: count, longest
    k.U32(0);        // groups
    k.Bytes().insert(k.Bytes().end(), kRecord.Bytes().begin(), kRecord.Bytes().end());
    k.U32(1).U32(0); // top objects

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(k.Data(), k.Size())) << kLoad.GetLastErrorMessage();
    NiOldWall* pkWall = NiDynamicCast(NiOldWall, kLoad.GetObjectAt(0));
    ASSERT_NE(pkWall, nullptr);
    EXPECT_EQ(pkWall->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 2.5f));
}

// A saved portal scene with one field changed fails to load as corrupt.
TEST(PortalStream, BadCountsAndLinksFailTheLoad)
{
    NiRoomPtr spRoom = BoxRoom("R", 0, 10);
    NiPortalPtr spPortal = Doorway(10, true, spRoom);
    spRoom->AttachChild(spPortal);
    spRoom->AttachInPortal(spPortal);
    spRoom->AttachPortal(spPortal);

    const std::string kGood = SavedStreamBytes({spRoom});
    ASSERT_FALSE(kGood.empty());

    // Locate the fields by their values: the wall count 6 is followed by the
    // first plane (1, 0, 0, 0); the portal's vertex count 4 by (10, -2, -2).
    auto Find = [&](const std::string& kCount, std::initializer_list<float> kAfter) {
        std::string kPattern = kCount;
        for (float f : kAfter)
            kPattern.append(reinterpret_cast<const char*>(&f), 4);
        return kGood.find(kPattern);
    };
    const size_t stWalls = Find(std::string("\x06\x00\x00\x00", 4), {1, 0, 0, 0});
    const size_t stVertices = Find(std::string("\x04\x00", 2), {10, -2, -2});
    ASSERT_NE(stWalls, std::string::npos);
    ASSERT_NE(stVertices, std::string::npos);
    const size_t stInPortals = stWalls + 4 + 6 * 16 + 4; // first in-portal link

    struct Patch
    {
        const char* m_pcName;
        size_t m_stAt;
        std::string m_kBytes;
    };
    const Patch akPatches[] = {
        {"wall count past the data", stWalls, std::string("\x00\x10\x00\x00", 4)},
        {"wall count past the array", stWalls, std::string("\xff\xff\x00\x00", 4)},
        {"vertex count past the data", stVertices, std::string("\xff\x7f", 2)},
        {"in-portal link out of range", stInPortals, std::string("\x40\x00\x00\x00", 4)},
        {"in-portal link to the room itself", stInPortals, std::string("\x00\x00\x00\x00", 4)},
    };
    for (const Patch& k : akPatches)
    {
        SCOPED_TRACE(k.m_pcName);
        std::string kBad = kGood;
        kBad.replace(k.m_stAt, k.m_kBytes.size(), k.m_kBytes);
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(kBad.data(), static_cast<int>(kBad.size())));
        EXPECT_EQ(kLoad.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
        EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos);
    }

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(kGood.data(), static_cast<int>(kGood.size()))) << kLoad.GetLastErrorMessage();
    EXPECT_TRUE(spRoom->IsEqual(kLoad.GetObjectAt(0)));
}

// A portal holds what it leads to by a plain pointer: a file whose portal leads out of the
// portal's scene (to an object nothing holds, or to another top-level object, which a caller
// keeping the first one lets go with the stream) is refused, since culling through the portal
// would reach the freed object. A portal leading into its own scene loads and culls through.
TEST(PortalStream, APortalLeadingOutOfItsSceneIsRefused)
{
    enum class Beyond
    {
        IN_THE_SCENE,
        HELD_BY_NOTHING,
        ANOTHER_TOP_LEVEL_OBJECT
    };
    struct Case
    {
        const char* m_pcName;
        Beyond m_eBeyond;
    };
    const Case akCases[] = {
        {"in the scene", Beyond::IN_THE_SCENE},
        {"held by nothing", Beyond::HELD_BY_NOTHING},
        {"another top-level object", Beyond::ANOTHER_TOP_LEVEL_OBJECT},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("root");
        NiNodePtr spBeyond = new NiNode;
        spBeyond->SetName("beyond");
        unsigned short* pusList = static_cast<unsigned short*>(NiMemAlloc(3 * sizeof(unsigned short)));
        pusList[0] = 0;
        pusList[1] = 1;
        pusList[2] = 2;
        NiTriShape* pkShape = new NiTriShape(3, Polygon({{12, -1, 0}, {12, 1, 0}, {12, 0, 1}}), nullptr, nullptr,
                                             nullptr, 0, 0, 1, pusList);
        pkShape->SetName("behind the door");
        spBeyond->AttachChild(pkShape);
        spRoot->AttachChild(Doorway(8, true, spBeyond));
        std::string kBytes;
        switch (k.m_eBeyond)
        {
        case Beyond::IN_THE_SCENE:
            spRoot->AttachChild(spBeyond);
            kBytes = SavedStreamBytes({spRoot});
            break;
        case Beyond::HELD_BY_NOTHING: kBytes = SavedStreamBytesWithStrays({spRoot}, {spBeyond}); break;
        case Beyond::ANOTHER_TOP_LEVEL_OBJECT: kBytes = SavedStreamBytes({spRoot, spBeyond}); break;
        }
        ASSERT_FALSE(kBytes.empty());
        const bool bSound = k.m_eBeyond == Beyond::IN_THE_SCENE;
        NiNodePtr spLoaded =
            LoadKeepingTheFirst(kBytes, bSound ? nullptr : "a portal leads to an object outside its scene");
        if (!spLoaded)
            continue;
        spLoaded->Update(0.0f);
        NiVisibleArray kVisible;
        NiCullingProcess kCuller(&kVisible);
        kCuller.Process(MakeCamera({0, 0, 0}, false), spLoaded, nullptr);
        bool bSeenBehind = false;
        for (unsigned int i = 0; i < kVisible.GetCount(); i++)
            bSeenBehind = bSeenBehind || kVisible.GetAt(i).GetName() == NiFixedString("behind the door");
        EXPECT_TRUE(bSeenBehind);
    }
}
} // namespace
