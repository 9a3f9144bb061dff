// Collision data: stream forms of every volume (including the retired kind,
// the old mode numbering and bad records), world data, and the reporting rules.
#include "CollisionTestSupport.h"

#include "../main/NifOneObject.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Feeds hand-built bytes, saved scene trees and directly built objects to the collision data class
// and checks what comes out. The stream tests write a record field by field, load it through
// LoadRecord and compare modes and volumes. The round-trip test saves a node with its data,
// reloads it and also clones it. The object tests at the end work without a file: they check
// equality, velocities, world triangles and the callbacks, which hand their calls back through
// file-level arrays that have to be reset before each case.
typedef NiCollisionData CD;

// The two versions lie on either side of the change in mode numbering: the number 4 loads as
// USE_NIBOUND under the first and as USE_ABV under the second.
const uint32_t OLD_VERSION = NI_STREAM_VERSION(20, 2, 0, 7);
const uint32_t NEW_VERSION = NI_STREAM_VERSION(20, 3, 0, 9);

// A file holding one collision data record with the given fields after the
// scene-object link; null when the load fails.
NiObjectPtr LoadRecord(uint32_t uiVersion, const std::function<void(NifBytes&)>& kFields, NiStream& kStream)
{
    // The stream comes from the caller and not from here, so that its last error message can still
    // be read after a failed load has returned null.
    NifBytes kRecord;
    // All ones is the null link. The record is the file's sole object, so there is no scene object
    // it could point to.
    kRecord.U32(0xFFFFFFFFu);
    kFields(kRecord);
    NifBytes kFile = NifFileOf(uiVersion, {{"NiCollisionData", kRecord}});
    // A load that succeeds but yields no objects counts as a failure too; otherwise GetObjectAt(0)
    // would be asked for an entry that does not exist.
    if (!kStream.Load(const_cast<char*>(kFile.Data()), kFile.Size()) || kStream.GetObjectCount() == 0)
        return nullptr;
    return kStream.GetObjectAt(0);
}

class CollisionDataStream : public testing::Test
{
protected:
    // Runs once, before the suite's first test. The CollisionDataObject tests further down use
    // plain TEST and therefore do not pass through this call.
    static void SetUpTestSuite() { NiCollisionLibrary::Init(); }
};

// Old files count the collision modes 0 to 4 in another order. A number outside that list, such as
// 9, becomes NOTEST, the same result as the listed 3.
TEST_F(CollisionDataStream, OldModeNumberingIsConverted)
{
    struct Case
    {
        uint32_t m_uiOld;
        CD::CollisionMode m_eMode;
    } akCases[] = {{0, CD::USE_OBB}, {1, CD::USE_TRI},     {2, CD::USE_ABV},
                   {3, CD::NOTEST},  {4, CD::USE_NIBOUND}, {9, CD::NOTEST}};
    for (const Case& k : akCases)
    {
        NiStream kStream;
        // The fields are propagation mode, collision mode and a one-byte volume flag. Propagation
        // 3 means PROPAGATE_NEVER in both versions; only the collision mode is renumbered. The
        // flag 0 ends the record without a volume, hence the null model volume expected below.
        NiObjectPtr sp = LoadRecord(
            OLD_VERSION, [&](NifBytes& b) { b.U32(3).U32(k.m_uiOld).U8(0); }, kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        CD* pkData = NiDynamicCast(CD, static_cast<NiObject*>(sp));
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetCollisionMode(), k.m_eMode) << k.m_uiOld;
        EXPECT_EQ(pkData->GetPropagationMode(), CD::PROPAGATE_NEVER);
        EXPECT_EQ(pkData->GetModelABV(), nullptr);
    }
    // The counter-check: in a new file the number 4 must stay as it is and mean USE_ABV. If the
    // conversion ran for every version, it would come out as USE_NIBOUND.
    NiStream kStream;
    NiObjectPtr sp = LoadRecord(
        NEW_VERSION, [&](NifBytes& b) { b.U32(2).U32(4).U8(0); }, kStream);
    ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
    EXPECT_EQ(static_cast<CD*>(static_cast<NiObject*>(sp))->GetCollisionMode(), CD::USE_ABV);
}

// New files number the collision modes 1, 2, 4 and 8, plus NOTEST. The values are not combined as
// bits: 3 is not OBB with TRI but NOTEST. An unknown propagation number falls back to
// PROPAGATE_ALWAYS, and neither fallback makes the load fail.
TEST_F(CollisionDataStream, ModesOutsideTheirListsLoadAsTheDefaults)
{
    struct Case
    {
        uint32_t m_uiPropagation;
        uint32_t m_uiCollision;
        CD::PropagationMode m_ePropagation;
        // The two fields fall back separately. In the row {4, 1} the propagation is replaced by
        // PROPAGATE_ALWAYS while the collision mode keeps its valid USE_OBB; in the row {0, 3} it
        // is the other way round.
        CD::CollisionMode m_eCollision;
    } akCases[] = {
        {3, 8, CD::PROPAGATE_NEVER, CD::USE_NIBOUND},           {4, 1, CD::PROPAGATE_ALWAYS, CD::USE_OBB},
        {65530, 2, CD::PROPAGATE_ALWAYS, CD::USE_TRI},          {0, 3, CD::PROPAGATE_ON_SUCCESS, CD::NOTEST},
        {1, 0xFFFFFFFAu, CD::PROPAGATE_ON_FAILURE, CD::NOTEST}, {0xFFFFFFFFu, 16, CD::PROPAGATE_ALWAYS, CD::NOTEST},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(testing::Message() << k.m_uiPropagation << " " << k.m_uiCollision);
        NiStream kStream;
        NiObjectPtr sp = LoadRecord(
            NEW_VERSION, [&](NifBytes& b) { b.U32(k.m_uiPropagation).U32(k.m_uiCollision).U8(0); }, kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        CD* pkData = NiDynamicCast(CD, static_cast<NiObject*>(sp));
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(pkData->GetPropagationMode()), static_cast<uint32_t>(k.m_ePropagation));
        EXPECT_EQ(static_cast<uint32_t>(pkData->GetCollisionMode()), static_cast<uint32_t>(k.m_eCollision));
    }
}

// Volume type 3 is the retired kind. Its record still has to be read in full, twelve floats,
// although just the centre and one radius survive in the sphere that replaces it.
TEST_F(CollisionDataStream, LegacyVolumeBecomesASphere)
{
    NiStream kStream;
    NiObjectPtr sp = LoadRecord(
        NEW_VERSION,
        [&](NifBytes& b) {
            // Propagation 2, mode 4, volume flag 1, then the volume type. The other volume records
            // in these tests start with the same prefix.
            b.U32(2).U32(4).U8(1).U32(3);
            b.F32(1).F32(2).F32(3); // centre
            // These six floats are dropped. Their values differ from the centre and the radius, so
            // picking a wrong float would show in the checks.
            b.F32(9).F32(9).F32(9).F32(8).F32(8).F32(8);
            b.F32(7).F32(6).F32(2.5f); // the third float is the radius
        },
        kStream);
    ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
    NiBoundingVolume* pkBV = static_cast<CD*>(static_cast<NiObject*>(sp))->GetModelABV();
    ASSERT_NE(pkBV, nullptr);
    // Has to be an ASSERT: the static casts below are valid only if the object really is a sphere.
    ASSERT_EQ(pkBV->Type(), NiBoundingVolume::SPHERE_BV);
    EXPECT_EQ(static_cast<NiSphereBV*>(pkBV)->GetCenter(), NiPoint3(1, 2, 3));
    EXPECT_EQ(static_cast<NiSphereBV*>(pkBV)->GetRadius(), 2.5f);
}

// Each record is wrong in one way: an unknown type, a direction of length zero, a count larger
// than the data, too much nesting, or an early end. Unlike an unknown mode, a bad volume has no
// fallback and rejects the whole file.
TEST_F(CollisionDataStream, BadVolumeRecordsFailTheLoad)
{
    struct Case
    {
        const char* m_pcName;
        std::function<void(NifBytes&)> m_kFields;
    } akCases[] = {
        {"type -1", [](NifBytes& b) { b.U32(2).U32(4).U8(1).U32(0xFFFFFFFFu).F32(0).F32(0).F32(0).F32(1); }},
        {"type 6", [](NifBytes& b) { b.U32(2).U32(4).U8(1).U32(6).F32(0).F32(0).F32(0).F32(1); }},
        {"zero half-space normal",
         [](NifBytes& b) { b.U32(2).U32(4).U8(1).U32(5).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0); }},
        {"zero box axis",
         [](NifBytes& b) {
             // The middle nine floats are the three axes: (1,0,0), (0,0,0) and (0,0,1). The second
             // has no length and so cannot be made unit.
             b.U32(2).U32(4).U8(1).U32(1);
             for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f})
                 b.F32(f);
         }},
        {"union count beyond the data", [](NifBytes& b) { b.U32(2).U32(4).U8(1).U32(4).U32(1000000); }},
        {"union nested too deep",
         [](NifBytes& b) {
             b.U32(2).U32(4).U8(1);
             // Each pass writes a union header, type 4 with one member, so twelve unions enclose a
             // single valid sphere. Every count matches its content, which leaves the depth as the
             // only ground for rejection.
             for (int i = 0; i < 12; i++)
                 b.U32(4).U32(1);
             b.U32(0).F32(0).F32(0).F32(0).F32(1);
         }},
        {"truncated sphere", [](NifBytes& b) { b.U32(2).U32(4).U8(1).U32(0).F32(0); }},
    };
    for (const Case& k : akCases)
    {
        NiStream kStream;
        NiObjectPtr sp = LoadRecord(NEW_VERSION, k.m_kFields, kStream);
        EXPECT_FALSE(sp) << k.m_pcName;
        // A null result alone could have another cause, so the message must also show that the
        // record was recognised as corrupt.
        EXPECT_NE(std::string(kStream.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos)
            << k.m_pcName << ": " << kStream.GetLastErrorMessage();
    }
}

TEST_F(CollisionDataStream, StreamedAxesAndNormalsAreMadeUnit)
{
    NiStream kStream;
    NiObjectPtr sp = LoadRecord(
        NEW_VERSION,
        [](NifBytes& b) {
            // One union with two members lets a single record cover both the half-space and the
            // box.
            b.U32(2).U32(4).U8(1).U32(4).U32(2);
            b.U32(5).F32(0).F32(0).F32(2).F32(4).F32(0).F32(0).F32(0); // normal (0,0,2), constant 4
            b.U32(1);
            // The axes are (2,0,0), (1,1,0) and (0,0,3). Scaling alone would turn the second into
            // about (0.71,0.71,0); the expected (0,1,0) is what remains after its part along the
            // first axis is removed.
            for (float f : {0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 0.f, 3.f, 1.f, 1.f, 1.f})
                b.F32(f);
        },
        kStream);
    ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
    NiUnionBV* pkUnion = static_cast<NiUnionBV*>(static_cast<CD*>(static_cast<NiObject*>(sp))->GetModelABV());
    ASSERT_EQ(pkUnion->GetSize(), 2u);
    NiHalfSpaceBV* pkHS = static_cast<NiHalfSpaceBV*>(pkUnion->GetBoundingVolume(0));
    EXPECT_EQ(pkHS->GetPlane().GetNormal(), NiPoint3(0, 0, 1));
    // Halving the normal from length 2 to 1 must halve the constant as well, from 4 to 2, or the
    // plane would move.
    EXPECT_FLOAT_EQ(pkHS->GetPlane().GetConstant(), 2.0f);
    NiBoxBV* pkBox = static_cast<NiBoxBV*>(pkUnion->GetBoundingVolume(1));
    EXPECT_EQ(pkBox->GetAxis(0), NiPoint3(1, 0, 0));
    EXPECT_EQ(pkBox->GetAxis(1), NiPoint3(0, 1, 0));
    EXPECT_EQ(pkBox->GetAxis(2), NiPoint3(0, 0, 1));
}

TEST_F(CollisionDataStream, EveryVolumeSurvivesSaveAndLoadFieldForField)
{
    // Factories and not finished objects: each volume is handed to a collision data object, and
    // nothing in this test deletes it.
    std::function<NiBoundingVolume*()> akMake[] = {
        [] {
            return new NiSphereBV(1.5f, {1, 2, 3});
        },
        [] {
            // The axes are already unit length and perpendicular, so the clean-up on load leaves
            // them unchanged. Their order y, z, x is kept distinct from the usual one, so mixed-up
            // axes do not go unnoticed.
            return new NiBoxBV({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
        },
        [] {
            return new NiCapsuleBV(0.5f, 2.0f, {1, 0, 0}, {0, 0, 1});
        },
        [] {
            return new NiHalfSpaceBV({0, 0, 3}, {0, 0, 1});
        },
        [] {
            // Nests a union within a union, so that members are saved and read recursively. The
            // entry after it is an empty union, the case of a count of zero.
            NiUnionBV* pk = new NiUnionBV;
            pk->AddBoundingVolume(new NiSphereBV(1, {0, 0, 1}));
            NiUnionBV* pkInner = new NiUnionBV;
            pkInner->AddBoundingVolume(new NiCapsuleBV(0.25f, 1, {0, 0, 0}, {1, 0, 0}));
            pk->AddBoundingVolume(pkInner);
            return static_cast<NiBoundingVolume*>(pk);
        },
        [] { return new NiUnionBV; },
    };
    for (auto& kMake : akMake)
    {
        NiNodePtr spNode = new NiNode;
        // Constructing the data with a node also attaches it there: saving and cloning the node
        // alone is enough to carry the data along.
        CD* pkData = new CD(spNode);
        pkData->SetCollisionMode(CD::USE_ABV);
        pkData->SetPropagationMode(CD::PROPAGATE_ON_SUCCESS);
        pkData->SetModelABV(kMake());
        std::string kSaved = NifSaved(spNode);
        ASSERT_FALSE(kSaved.empty());
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kSaved.data(), static_cast<int>(kSaved.size()))) << kLoad.GetLastErrorMessage();
        NiNode* pkLoaded = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        CD* pkLoadedData = CD::GetCollisionData(pkLoaded);
        ASSERT_NE(pkLoadedData, nullptr);
        EXPECT_EQ(pkLoadedData->GetSceneGraphObject(), pkLoaded);
        EXPECT_EQ(pkLoadedData->GetCollisionMode(), CD::USE_ABV);
        EXPECT_EQ(pkLoadedData->GetPropagationMode(), CD::PROPAGATE_ON_SUCCESS);
        ASSERT_NE(pkLoadedData->GetModelABV(), nullptr);
        EXPECT_TRUE(pkLoadedData->GetModelABV()->IsEqual(*pkData->GetModelABV()));
        // The world volume exists straight after loading, before any Update, and has the kind of
        // the model volume.
        ASSERT_NE(pkLoadedData->GetWorldABV(), nullptr);
        EXPECT_EQ(pkLoadedData->GetWorldABV()->Type(), pkData->GetModelABV()->Type());
        // The clone copies modes and volume.
        NiObjectPtr spClone = spNode->Clone();
        CD* pkCloneData = CD::GetCollisionData(static_cast<NiAVObject*>(static_cast<NiObject*>(spClone)));
        ASSERT_NE(pkCloneData, nullptr);
        EXPECT_TRUE(pkCloneData->GetModelABV()->IsEqual(*pkData->GetModelABV()));
        // Equal but not the same object: clone and original must each have their own volume.
        EXPECT_NE(pkCloneData->GetModelABV(), pkData->GetModelABV());
    }
}

// A stream positioned at the bytes of one bounding volume.
class VolumeBytesStream : public NiStream
{
public:
    explicit VolumeBytesStream(const NifBytes& kBytes)
    {
        // Load is never called on this stream, so no header is parsed and the input, the limits
        // and the version are set by hand. For the sphere below both limits are 20 bytes: one
        // 32-bit type and four floats.
        m_pkIstr = new NiMemStream(kBytes.Data(), static_cast<unsigned int>(kBytes.Size()));
        m_ullReadLimit = m_ullRecordEnd = kBytes.Size();
        SetFileVersion(NEW_VERSION);
    }
};

TEST_F(CollisionDataStream, InitializeTakesTheSceneObjectPropagationAndVolumeButNotTheMode)
{
    NifBytes kSphere;
    kSphere.U32(0).F32(1).F32(2).F32(3).F32(4); // sphere at (1, 2, 3), radius 4
    struct Case
    {
        const char* m_pcName;
        unsigned int m_uiHasVolume;
        bool m_bVolume;
    } akCases[] = {
        {"with the volume flag the volume is read from the stream", 1, true},
        {"without the flag the stream is left alone", 0, false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiNodePtr spNode = new NiNode;
        NiPointer<CD> spData = new CD;
        // Set before Initialize, and absent from the creation record, so finding USE_ABV
        // afterwards shows that Initialize does not reset the mode.
        spData->SetCollisionMode(CD::USE_ABV);
        VolumeBytesStream kStream(kSphere);
        CD::CreationRecord kRecord;
        kRecord.m_pkSceneObject = spNode;
        kRecord.m_ePropagationMode = CD::PROPAGATE_ON_FAILURE;
        kRecord.m_uiHasModelABV = k.m_uiHasVolume;
        kRecord.m_pkStream = &kStream;
        // Called through the base type, yet the fields checked below belong to the derived class,
        // so the call has to reach its version.
        static_cast<NiCollisionObject*>(spData)->Initialize(&kRecord);
        EXPECT_EQ(spData->GetSceneGraphObject(), spNode);
        // The link is made in both directions: the data knows the node and the node holds the
        // data.
        EXPECT_EQ(spNode->GetCollisionObject(), spData);
        EXPECT_EQ(spData->GetPropagationMode(), CD::PROPAGATE_ON_FAILURE);
        EXPECT_EQ(spData->GetCollisionMode(), CD::USE_ABV);
        if (!k.m_bVolume)
        {
            // The stream holds a valid sphere in this case too, so the null volume shows that the
            // flag decides and not the available bytes.
            EXPECT_EQ(spData->GetModelABV(), nullptr);
            continue;
        }
        NiBoundingVolume* pkBV = spData->GetModelABV();
        ASSERT_NE(pkBV, nullptr);
        ASSERT_EQ(pkBV->Type(), NiBoundingVolume::SPHERE_BV);
        EXPECT_EQ(static_cast<NiSphereBV*>(pkBV)->GetCenter(), NiPoint3(1, 2, 3));
        EXPECT_EQ(static_cast<NiSphereBV*>(pkBV)->GetRadius(), 4.0f);
        EXPECT_NE(spData->GetWorldABV(), nullptr);
    }
}

// Two spheres of radius 1 and 2 count as equal, so IsEqual on collision data is no test for equal
// shapes; the volume's own IsEqual is used for that in the round-trip test.
TEST(CollisionDataObject, EqualityComparesOnlyVolumeKinds)
{
    CD kA, kB;
    kA.SetModelABV(new NiSphereBV(1, NiPoint3::ZERO));
    kB.SetModelABV(new NiSphereBV(2, NiPoint3::ZERO));
    EXPECT_TRUE(kA.IsEqual(&kB));
    kB.SetModelABV(new NiBoxBV);
    EXPECT_FALSE(kA.IsEqual(&kB));
    // Setting null also removes the world volume, and data without a volume is unequal to data
    // with one.
    kB.SetModelABV(nullptr);
    EXPECT_EQ(kB.GetWorldABV(), nullptr);
    EXPECT_FALSE(kA.IsEqual(&kB));
}

TEST(CollisionDataObject, WorldVelocityFollowsAncestors)
{
    // A static switch shared by all collision data. While it is on, Update works out world
    // velocities from the local ones.
    CD::ms_bComputeWorldVelocity = true;
    NiNodePtr spRoot = new NiNode;
    CD* pkRootData = new CD(spRoot);
    pkRootData->SetLocalVelocity({1, 0, 0});
    // This node carries no collision data. It adds no velocity of its own, but its rotation must
    // still turn the leaf's velocity, and the root's must get past it.
    NiNode* pkMiddle = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(3.14159265f / 2);
    pkMiddle->SetRotate(kTurn);
    spRoot->AttachChild(pkMiddle);
    NiNode* pkLeaf = new NiNode;
    pkMiddle->AttachChild(pkLeaf);
    CD* pkLeafData = new CD(pkLeaf);
    pkLeafData->SetLocalVelocity({1, 0, 0});
    spRoot->Update(0.0f);
    // Must be switched off again: other tests set a world velocity by hand before calling Update
    // and rely on it being kept.
    CD::ms_bComputeWorldVelocity = false;
    EXPECT_EQ(pkRootData->GetWorldVelocity(), NiPoint3(1, 0, 0));
    // Grandparent's velocity plus the local velocity rotated by the parent.
    NiPoint3 kExpected = pkMiddle->GetWorldRotate() * NiPoint3(1, 0, 0) + NiPoint3(1, 0, 0);
    EXPECT_NEAR(pkLeafData->GetWorldVelocity().x, kExpected.x, 1e-5f);
    EXPECT_NEAR(pkLeafData->GetWorldVelocity().y, kExpected.y, 1e-5f);
    // Guards the test itself: the quarter turn moves (1,0,0) onto the y axis, in either direction.
    // Without a real rotation the comparisons above would prove little.
    EXPECT_NEAR(std::fabs(kExpected.y), 1.0f, 1e-5f);
}

TEST(CollisionDataObject, WorldTrianglesAreCheckedAndZeroFilled)
{
    // Four vertices and three triangles: (0,1,2) is valid, (0,0,1) repeats a corner, and (0,1,9)
    // names a vertex that does not exist.
    NiPointer<NiTriShape> spShape =
        MakeShape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2, 0, 0, 1, 0, 1, 9});
    CD* pkData = new CD(spShape);
    NiPoint3 *pk0, *pk1, *pk2;
    EXPECT_FALSE(pkData->GetWorldTriangle(0, pk0, pk1, pk2)); // no world copy yet
    EXPECT_EQ(pk0, nullptr);
    pkData->CreateWorldVertices();
    ASSERT_NE(pkData->GetWorldVertices(), nullptr);
    // Vertex 3 is (5,5,5) in the model, so the zero shows that creating the copy only allocates
    // and clears it; UpdateWorldVertices fills it in.
    EXPECT_EQ(pkData->GetWorldVertices()[3], NiPoint3::ZERO);
    spShape->SetTranslate({0, 0, 2});
    // The order matters: Update brings the shape's world transform up to date, and only then can
    // UpdateWorldVertices apply it. Vertex 1 thus goes from (1,0,0) to (1,0,2).
    spShape->Update(0.0f);
    pkData->UpdateWorldVertices();
    ASSERT_TRUE(pkData->GetWorldTriangle(0, pk0, pk1, pk2));
    EXPECT_EQ(*pk1, NiPoint3(1, 0, 2));
    EXPECT_FALSE(pkData->GetWorldTriangle(1, pk0, pk1, pk2)); // degenerate
    EXPECT_FALSE(pkData->GetWorldTriangle(2, pk0, pk1, pk2)); // index beyond the vertices
    // The pointers were set by the successful call for triangle 0, so null here means that a
    // failed call clears them and leaves no stale corners.
    EXPECT_EQ(pk0, nullptr);
    EXPECT_FALSE(pkData->GetWorldTriangle(7, pk0, pk1, pk2));
}

// Collision data of a triangle shape whose data is not triangle data makes no world copy, no
// tree and no triangles.
TEST(CollisionDataObject, AShapeOverDataWithoutTrianglesHasNoTriangles)
{
    NiPointer<NiTriShape> spShape = MakeFloorTriangleOverLineData(0.0f);
    spShape->Update(0.0f);
    CD* pkData = new CD(spShape);
    // Both creators answer with null and not with an empty result, and the triangle request that
    // follows fails with cleared pointers.
    EXPECT_EQ(pkData->CreateWorldVertices(), nullptr);
    EXPECT_EQ(pkData->CreateOBBTree(2), nullptr);
    NiPoint3 *pk0, *pk1, *pk2;
    EXPECT_FALSE(pkData->GetWorldTriangle(0, pk0, pk1, pk2));
    EXPECT_EQ(pk0, nullptr);
}

// Index 0 belongs to CallbackA and index 1 to CallbackB. The callbacks are plain functions that
// receive only the report, so the counts, planned results and seen objects pass through these
// arrays.
int g_aiCalls[2];
int g_aiResults[2];
NiAVObject* g_apkSide[2];

int CallbackA(NiCollisionReport& kReport)
{
    g_aiCalls[0]++;
    g_apkSide[0] = kReport.m_pkObj0;
    return g_aiResults[0];
}
int CallbackB(NiCollisionReport& kReport)
{
    g_aiCalls[1]++;
    g_apkSide[1] = kReport.m_pkObj0;
    return g_aiResults[1];
}

// With ALWAYS against ON_SUCCESS nobody is called; with NEVER against ALWAYS or NEVER both sides
// are. Both calls happen even if the first callback already returns 2.
TEST(CollisionDataObject, ReportCollisionByPropagationModes)
{
    NiNodePtr spA = new NiNode, spB = new NiNode;
    (new CD(spA))->SetCollideCallback(CallbackA);
    (new CD(spB))->SetCollideCallback(CallbackB);
    struct Case
    {
        CD::PropagationMode m_e0, m_e1;
        int m_iR0, m_iR1;
        // The two callback results are merged into one: 1 outranks 2, and 2 outranks 0. So 2 and 1
        // give 1, while 2 and 0 give 2.
        int m_iCalls, m_iResult;
    } akCases[] = {
        {CD::PROPAGATE_ALWAYS, CD::PROPAGATE_ON_SUCCESS, 0, 0, 0, 0},
        {CD::PROPAGATE_NEVER, CD::PROPAGATE_ALWAYS, 0, 0, 2, 0},
        {CD::PROPAGATE_NEVER, CD::PROPAGATE_ALWAYS, 2, 1, 2, 1},
        {CD::PROPAGATE_NEVER, CD::PROPAGATE_ALWAYS, 2, 0, 2, 2},
        {CD::PROPAGATE_NEVER, CD::PROPAGATE_NEVER, 0, 1, 2, 1},
    };
    for (const Case& k : akCases)
    {
        g_aiCalls[0] = g_aiCalls[1] = 0;
        g_aiResults[0] = k.m_iR0;
        g_aiResults[1] = k.m_iR1;
        NiCollisionReport kReport;
        kReport.m_pkObj0 = spA;
        kReport.m_pkObj1 = spB;
        EXPECT_EQ(CD::ReportCollision(kReport, k.m_e0, k.m_e1), k.m_iResult);
        EXPECT_EQ(g_aiCalls[0] + g_aiCalls[1], k.m_iCalls);
        EXPECT_EQ(kReport.m_pkObj0, spA); // the order is restored
        // Without calls the recorded sides say nothing about this case, so they are compared only
        // when callbacks ran.
        if (k.m_iCalls)
        {
            EXPECT_EQ(g_apkSide[0], spA);
            EXPECT_EQ(g_apkSide[1], spB); // each callback sees itself as side 0
        }
    }
}
} // namespace
