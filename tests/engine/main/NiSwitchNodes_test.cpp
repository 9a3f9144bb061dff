// Switch, LOD and BSP nodes: which child is culled for a table of indices,
// distances, screen sizes and camera sides; the lazy catch-up of children
// that were not active; detaching the active child; and loading of bad data.
#include "NiDrawTestSupport.h"

#include "engine/main/NiBSPNode.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiRangeLODData.h"
#include "engine/main/NiScreenLODData.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiVisibleArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A node that counts its full downward passes and remembers their times.
class CountingNode : public NiNode
{
public:
    // The time is stored before the call goes on to NiNode, so m_kTimes gains one entry per pass
    // that reaches this node. A switch that skips the child leaves the list as it was.
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override
    {
        m_kTimes.push_back(fTime);
        NiNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }
    // Times in call order: size() tells how many passes ran and back() the time of the latest one.
    std::vector<float> m_kTimes;
};

// The leaf has a bound radius of 0.5 and by default sits at its parent's origin. Its name is what
// Culled reports, so leaves that a test must tell apart need different names.
NiPointer<DrawnGeometry> Leaf(const char* pcName, const NiPoint3& kAt = NiPoint3(0, 0, 0))
{
    return new DrawnGeometry(pcName, kAt, 0.5f, nullptr);
}

// A camera at kAt whose view direction is column 0 of a turn about z.
NiCameraPtr CameraAt(const NiPoint3& kAt, float fYaw = 0.0f, float fHalfWidth = 10.0f)
{
    // With a yaw of 0 the camera looks along +x, so a camera at (-d, 0, 0) sees the origin at
    // depth d. The tests use this to set a depth through the camera position.
    NiCameraPtr spCamera = new NiCamera;
    NiMatrix3 kRot;
    kRot.MakeZRotation(fYaw);
    spCamera->SetRotate(kRot);
    spCamera->SetTranslate(kAt);
    // The frustum is symmetric and in perspective. The default half width of 10 is wide enough
    // that a leaf 30 to the side at depth 5 still passes the culler.
    spCamera->SetFrustumDirect(NiFrustum(-fHalfWidth, fHalfWidth, fHalfWidth, -fHalfWidth, 0.1f, 1000.0f, false));
    // The setters change the local transform; the update carries it into the world transform that
    // culling reads. Without it the camera would still cull from its old place.
    spCamera->Update(0.0f);
    return spCamera;
}

// Runs one culling pass and returns the names in the order the culler appended them, which the BSP
// tests rely on. The scene must have been updated before. The pass can change the scene: it picks
// the index of a LOD node and brings a stale switch child up to date.
std::vector<std::string> Culled(NiCamera* pkCamera, NiAVObject* pkScene)
{
    // The culler keeps a pointer to this array, so the array is declared first and outlives it.
    NiVisibleArray kArray;
    NiCullingProcess kCuller(&kArray);
    kCuller.Process(pkCamera, pkScene, nullptr);
    std::vector<std::string> kNames;
    for (unsigned int i = 0; i < kArray.GetCount(); i++)
        kNames.push_back(kArray.GetAt(i).GetName().GetString());
    return kNames;
}

// Expected lists can be written as Names({"b"}) inside a test macro, where the parentheses keep
// commas between the braces from splitting the macro's arguments.
typedef std::vector<std::string> Names;

TEST(SwitchNode, OnlyTheActiveChildIsCulled)
{
    NiSwitchNodePtr spSwitch = new NiSwitchNode;
    // A new switch has no active child, and both low flag bits are on: update the active child
    // alone, and update controllers.
    EXPECT_EQ(spSwitch->GetIndex(), -1);
    EXPECT_EQ(spSwitch->GetSwitchFlags(), 3u);
    spSwitch->AttachChild(Leaf("zero", NiPoint3(5, 0, 0)));
    spSwitch->AttachChild(Leaf("one", NiPoint3(6, 0, 0)));
    spSwitch->SetAt(3, Leaf("three", NiPoint3(7, 0, 0))); // slot 2 stays empty
    NiCameraPtr spCamera = CameraAt(NiPoint3(0, 0, 0));

    // Index 2 is a slot without a child and 7 lies past the array; both cull nothing, just as -1
    // does. The rows with the flag off show that it widens which children are updated, not which
    // child is culled.
    const struct
    {
        int m_iIndex;
        bool m_bOnlyActive;
        Names m_kCulled;
    } akCases[] = {
        {-1, true, {}},       {0, true, {"zero"}}, {1, true, {"one"}},  {2, true, {}},
        {3, true, {"three"}}, {7, true, {}},       {1, false, {"one"}}, {-1, false, {}},
    };
    for (const auto& kCase : akCases)
    {
        // The flag decides which children the following Update visits, so it is set before that
        // call.
        spSwitch->SetUpdateOnlyActiveChild(kCase.m_bOnlyActive);
        spSwitch->SetIndex(kCase.m_iIndex);
        spSwitch->Update(0.0f);
        EXPECT_EQ(Culled(spCamera, spSwitch), kCase.m_kCulled) << kCase.m_iIndex << " " << kCase.m_bOnlyActive;
    }
}

// Two paths treat a missing active child differently: the downward pass leaves the last bound in
// place, while UpdateWorldBound sets the radius to 0 and keeps the center.
TEST(SwitchNode, WithoutActiveChildTheBoundIsKeptOrEmpty)
{
    NiSwitchNodePtr spSwitch = new NiSwitchNode;
    spSwitch->AttachChild(Leaf("zero", NiPoint3(5, 0, 0)));
    spSwitch->SetIndex(0);
    spSwitch->Update(0.0f);
    // A copy, not a reference, because the node's own bound changes further down and is compared
    // with this one.
    const NiBound kBound = spSwitch->GetWorldBound();
    EXPECT_EQ(kBound.GetRadius(), 0.5f);
    spSwitch->SetIndex(-1);
    spSwitch->UpdateDownwardPass(1.0f, true);
    EXPECT_TRUE(spSwitch->GetWorldBound() == kBound);
    spSwitch->UpdateWorldBound();
    EXPECT_EQ(spSwitch->GetWorldBound().GetRadius(), 0.0f);
    EXPECT_TRUE(spSwitch->GetWorldBound().GetCenter() == kBound.GetCenter());
}

TEST(SwitchNode, DetachingTheActiveChildClearsTheIndex)
{
    NiSwitchNodePtr spSwitch = new NiSwitchNode;
    // Leaf returns a pointer to another type, so the raw pointer is taken out of it. The temporary
    // lives to the end of the statement, so spA holds its own reference before the temporary lets
    // go.
    NiAVObjectPtr spA = Leaf("a").operator->();
    NiAVObjectPtr spB = Leaf("b").operator->();
    spSwitch->AttachChild(spA);
    spSwitch->AttachChild(spB);
    spSwitch->SetIndex(1);
    // Detaching slot 0 leaves a hole and does not move the later children down. spB stays in slot
    // 1, and index 1 still names it.
    spSwitch->DetachChild(spA); // not the active one
    EXPECT_EQ(spSwitch->GetIndex(), 1);
    EXPECT_EQ(spSwitch->DetachChild(spB), spB);
    EXPECT_EQ(spSwitch->GetIndex(), -1);

    spSwitch->SetAt(0, spA);
    spSwitch->SetIndex(0);
    // Detaching by slot must clear the index as well, not just detaching by pointer as above.
    spSwitch->DetachChildAt(0);
    EXPECT_EQ(spSwitch->GetIndex(), -1);
    EXPECT_EQ(spSwitch->GetUpdateStamp(), 1u);
}

TEST(SwitchNode, ChildrenThatBecomeActiveCatchUpOnce)
{
    NiSwitchNodePtr spSwitch = new NiSwitchNode;
    NiPointer<CountingNode> spA = new CountingNode;
    NiPointer<CountingNode> spB = new CountingNode;
    spA->AttachChild(Leaf("a", NiPoint3(5, 0, 0)));
    spB->AttachChild(Leaf("b", NiPoint3(5, 0, 0)));
    spSwitch->AttachChild(spA);
    spSwitch->AttachChild(spB);
    spSwitch->SetIndex(0);
    // Index 0 is active and the default flags update the active child alone, so spA gets three
    // passes and spB none.
    for (float fTime : {1.0f, 2.0f, 3.0f})
        spSwitch->Update(fTime);
    EXPECT_EQ(spA->m_kTimes.size(), 3u);
    EXPECT_TRUE(spB->m_kTimes.empty());

    NiCameraPtr spCamera = CameraAt(NiPoint3(0, 0, 0));
    spSwitch->SetIndex(1);
    // No Update runs after the index change. The culling pass itself notices that spB is behind
    // and updates it before culling it.
    EXPECT_EQ(Culled(spCamera, spSwitch), Names({"b"}));
    // The catch-up is a single pass with the time of the latest update, 3. The missed times 1 and
    // 2 are not replayed.
    ASSERT_EQ(spB->m_kTimes, std::vector<float>({3.0f}));
    // spB is now current, so culling again must not start another pass.
    Culled(spCamera, spSwitch);
    EXPECT_EQ(spB->m_kTimes.size(), 1u);

    spSwitch->Update(4.0f);
    EXPECT_EQ(spB->m_kTimes.size(), 2u);
    EXPECT_EQ(spA->m_kTimes.size(), 3u);
    spSwitch->SetIndex(0);
    // spA last ran at time 3 and missed the update at 4. Culling brings it to 4, its fourth pass.
    EXPECT_EQ(Culled(spCamera, spSwitch), Names({"a"}));
    EXPECT_EQ(spA->m_kTimes.back(), 4.0f);
    EXPECT_EQ(spA->m_kTimes.size(), 4u);

    // Recomputing the node bound brings every stale child up to date.
    spSwitch->Update(5.0f);
    spSwitch->UpdateNodeBound();
    // The update at 5 went to spA, the active child, and spB stood at 4. The 5 seen here therefore
    // comes from UpdateNodeBound.
    EXPECT_EQ(spB->m_kTimes.back(), 5.0f);
}

// Both leaves share the origin, so the result of culling depends on the chosen level and not on
// where a leaf lies. The near end of a range belongs to it and the far end does not: depth 10 is
// coarse, depth 50 is no level at all.
NiLODNodePtr RangeLOD(float fScale = 1.0f)
{
    NiLODNodePtr spLOD = new NiLODNode;
    spLOD->SetScale(fScale);
    spLOD->AttachChild(Leaf("fine"));
    spLOD->AttachChild(Leaf("coarse"));
    NiRangeLODDataPtr spData = new NiRangeLODData;
    // The count comes first because it makes the room that SetRange writes into.
    spData->SetNumRanges(2);
    spData->SetRange(0, 0.0f, 10.0f);
    spData->SetRange(1, 10.0f, 50.0f);
    spLOD->SetLODData(spData);
    // Runs after the scale and the data are set, so that the data's world values are ready before
    // a camera asks for a level.
    spLOD->Update(0.0f);
    return spLOD;
}

TEST(LODNode, RangesChooseByDepthAlongTheViewAxis)
{
    // A LOD node starts at index 0, unlike a plain switch node, which starts at -1.
    EXPECT_EQ(NiLODNodePtr(new NiLODNode)->GetIndex(), 0);
    // For {5, 30} the straight distance is about 30.4, which would be coarse, but the depth is 5,
    // so fine is chosen. An adjust of 3 turns depth 5 into 15, which is coarse. A scale of 2
    // stretches the first range to 0..20, so depth 15 is fine.
    const struct
    {
        float m_fDepth;
        float m_fSideways;
        float m_fLODAdjust;
        float m_fScale;
        int m_iIndex;
        Names m_kCulled;
    } akCases[] = {
        {5, 0, 1, 1, 0, {"fine"}},   {10, 0, 1, 1, 1, {"coarse"}}, {49.5f, 0, 1, 1, 1, {"coarse"}},
        {50, 0, 1, 1, -1, {}},       {5, 30, 1, 1, 0, {"fine"}}, // far to the side, near along the axis
        {5, 0, 3, 1, 1, {"coarse"}},                             // the camera's LOD adjust scales the depth
        {15, 0, 1, 2, 0, {"fine"}},                              // the node's scale scales the ranges
    };
    for (const auto& kCase : akCases)
    {
        NiLODNodePtr spLOD = RangeLOD(kCase.m_fScale);
        NiCameraPtr spCamera = CameraAt(NiPoint3(-kCase.m_fDepth, kCase.m_fSideways, 0));
        spCamera->SetLODAdjust(kCase.m_fLODAdjust);
        EXPECT_EQ(Culled(spCamera, spLOD), kCase.m_kCulled) << kCase.m_fDepth;
        // Read after Culled, since the level is chosen during the culling pass.
        EXPECT_EQ(spLOD->GetIndex(), kCase.m_iIndex) << kCase.m_fDepth;
    }

    // A node whose LOD choice is switched off keeps the index game code sets.
    NiLODNodePtr spFixed = RangeLOD();
    spFixed->SetLODActive(false);
    spFixed->SetIndex(1);
    // Depth 5 would choose fine if the choice were on, so getting coarse shows that the index was
    // left alone.
    EXPECT_EQ(Culled(CameraAt(NiPoint3(-5, 0, 0)), spFixed), Names({"coarse"}));
}

TEST(LODNode, ScreenSizeChoosesTheLevel)
{
    // In perspective the size is radius / (distance * half width): 1 / 3.3333 = 0.3, between the
    // proportions 0.5 and 0.1, gives level 1. In an orthographic view the distance drops out: 1 /
    // 5 = 0.2. Two proportions make three levels, but there are two children, hence the fallback.
    const struct
    {
        float m_fDistance;
        bool m_bOrtho;
        float m_fHalfWidth;
        int m_iIndex;
        Names m_kCulled;
    } akCases[] = {
        {1.6667f, false, 1, 0, {"fine"}},   // size 0.6
        {3.3333f, false, 1, 1, {"coarse"}}, // size 0.3
        {20, false, 1, 1, {"coarse"}},      // size 0.05 selects 2: falls back to child 1
        {0.5f, false, 1, 0, {"fine"}},      // inside the bound
        {20, true, 1, 0, {"fine"}},         // orthographic: size 1
        {20, true, 5, 1, {"coarse"}},       // orthographic, wider view: size 0.2
    };
    for (const auto& kCase : akCases)
    {
        NiLODNodePtr spLOD = new NiLODNode;
        spLOD->AttachChild(Leaf("fine"));
        spLOD->AttachChild(Leaf("coarse"));
        NiScreenLODDataPtr spData = new NiScreenLODData;
        // The sizes in the table rest on this radius of 1. With the leaves' own radius of 0.5 the
        // first case would measure 0.3 and choose coarse.
        spData->SetBound(NiBound(NiPoint3(0, 0, 0), 1.0f));
        spData->SetNumProportions(2);
        spData->SetProportion(0, 0.5f);
        spData->SetProportion(1, 0.1f);
        spLOD->SetLODData(spData);
        spLOD->Update(0.0f);
        NiCameraPtr spCamera = CameraAt(NiPoint3(-kCase.m_fDistance, 0, 0), 0.0f, kCase.m_fHalfWidth);
        // The frustum is copied, changed and written back, so the half width given to CameraAt
        // stays in force for the orthographic cases.
        NiFrustum kFrustum = spCamera->GetViewFrustum();
        kFrustum.m_bOrtho = kCase.m_bOrtho;
        spCamera->SetFrustumDirect(kFrustum);
        EXPECT_EQ(Culled(spCamera, spLOD), kCase.m_kCulled) << kCase.m_fDistance;
        EXPECT_EQ(spLOD->GetIndex(), kCase.m_iIndex) << kCase.m_fDistance;
    }
}

// Data without a bound gets one from the children at the first update. It is kept in the node's
// model space, so moving the node later changes the world bound alone.
TEST(LODNode, ScreenBoundComesFromTheChildrenOnce)
{
    NiLODNodePtr spLOD = new NiLODNode;
    spLOD->SetTranslate(10.0f, 0.0f, 0.0f);
    spLOD->AttachChild(new DrawnGeometry("fine", NiPoint3(0, 0, 0), 2.0f, nullptr));
    NiScreenLODDataPtr spData = new NiScreenLODData;
    spLOD->SetLODData(spData);
    spLOD->Update(0.0f);
    EXPECT_GT(spData->GetBound().GetRadius(), 0.0f);
    const NiBound kModel = spData->GetBound();
    spLOD->SetTranslate(20.0f, 0.0f, 0.0f);
    spLOD->Update(0.0f);
    EXPECT_TRUE(spData->GetBound() == kModel);
    // The node has no turn and a scale of 1, so world center minus model center is its
    // translation: 20 after the move, not the 10 it had when the bound was made.
    EXPECT_NEAR(spData->GetWorldBound().GetCenter().x - kModel.GetCenter().x, 20.0f, 1e-4f);
}

TEST(LODData, LevelsToIndices)
{
    NiRangeLODDataPtr spRange = new NiRangeLODData;
    // Without ranges there is no index to give, so even level 0 yields -1.
    EXPECT_EQ(spRange->LevelToIndex(0), -1);
    spRange->SetNumRanges(3);
    spRange->SetRange(0, 0, 10);
    spRange->SetRange(1, 10, 20);
    spRange->SetRange(2, 20, 30);
    NiScreenLODDataPtr spScreen = new NiScreenLODData;
    spScreen->SetNumProportions(2);
    // Levels outside the valid span are clamped: -3 becomes 0 and 9 becomes 2. Three ranges have
    // the indices 0 to 2, and so do two proportions, because they separate three levels.
    const int aiLevels[] = {-3, 0, 1, 2, 9};
    const int aiRange[] = {0, 0, 1, 2, 2};
    const int aiScreen[] = {0, 0, 1, 2, 2};
    for (unsigned int i = 0; i < 5; i++)
    {
        EXPECT_EQ(spRange->LevelToIndex(aiLevels[i]), aiRange[i]) << aiLevels[i];
        EXPECT_EQ(spScreen->LevelToIndex(aiLevels[i]), aiScreen[i]) << aiLevels[i];
    }
    // Shrinking keeps the first ranges.
    spRange->SetNumRanges(1);
    // The start value of -1 is no end of a range used here, so the 10 below must have been written
    // by GetRange.
    float fNear = -1, fFar = -1;
    spRange->GetRange(0, fNear, fFar);
    EXPECT_EQ(fFar, 10.0f);
}

// The child on the camera's side of the plane comes first. When the camera lies on the plane, its
// view direction decides instead.
TEST(BSPNode, TheCameraSideChoosesTheOrder)
{
    const float PI = 3.1415927f;
    // Column 0 of a turn by yaw is (cos, -sin, 0). A yaw of -PI/4 thus looks along (0.71, 0.71,
    // 0), towards +x, and -3 PI/4 along (-0.71, 0.71, 0), towards -x. Both still face the leaves
    // from y = -10.
    const struct
    {
        const char* m_pcWhat;
        NiPoint3 m_kCamera;
        float m_fYaw;
        float m_fNodeTurn;
        Names m_kCulled;
    } akCases[] = {
        {"positive side", {5, 0, 0}, PI, 0.0f, {"front", "back"}},
        {"negative side", {-5, 0, 0}, 0.0f, 0.0f, {"back", "front"}},
        {"on the plane, looking to the positive side", {0, -10, 0}, -PI / 4, 0.0f, {"front", "back"}},
        {"on the plane, looking to the negative side", {0, -10, 0}, -3 * PI / 4, 0.0f, {"back", "front"}},
        {"the plane turns with the node", {5, 0, 0}, PI, PI, {"back", "front"}},
    };
    for (const auto& kCase : akCases)
    {
        NiBSPNodePtr spBSP = new NiBSPNode;
        // The model plane is x = 0 with its normal along +x. A node turn of PI flips the world
        // normal to -x, which puts a camera at x = 5 on the negative side.
        spBSP->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 0.0f));
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(kCase.m_fNodeTurn);
        spBSP->SetRotate(kTurn);
        // Attach order matters: the first child belongs to the positive side of the plane, the
        // second to the negative side.
        spBSP->AttachChild(Leaf("front", NiPoint3(0, 0.5f, 0)));
        spBSP->AttachChild(Leaf("back", NiPoint3(0, -0.5f, 0)));
        spBSP->Update(0.0f);
        EXPECT_EQ(Culled(CameraAt(kCase.m_kCamera, kCase.m_fYaw), spBSP), kCase.m_kCulled) << kCase.m_pcWhat;
    }
}

TEST(BSPNode, ApplyTransformMovesThePlane)
{
    NiBSPNodePtr spBSP = new NiBSPNode;
    spBSP->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 2.0f));
    NiMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    spBSP->ApplyTransform(kIdentity, NiPoint3(3, 0, 0), false);
    // The plane x = 2 moved by 3 along its normal becomes x = 5. The model plane changes at once,
    // without an update.
    EXPECT_EQ(spBSP->GetModelPlane().GetConstant(), 5.0f);
    spBSP->SetTranslate(1.0f, 2.0f, 3.0f);
    spBSP->Update(0.0f);
    // Of the translation (1, 2, 3) just the part along the normal counts, so the constant is 5 + 1
    // = 6.
    EXPECT_EQ(spBSP->GetWorldPlane().GetConstant(), 6.0f);
}

// ---------------------------------------------------------------------------
// Files

struct SwitchBlock
{
    // Index into the list of type names passed to BuildSwitchNif.
    uint16_t m_usType;
    NifBytes m_kRecord;
};

// Writes the parts in the order the loader reads them: header, type names, a type index per block,
// sizes, strings, groups, records, top objects. A block's position in kBlocks is the number that
// links use for it.
NifBytes BuildSwitchNif(uint32_t uiVersion, const std::vector<std::string>& kTypes, std::vector<SwitchBlock> kBlocks)
{
    NifBytes k;
    k.Header(uiVersion, static_cast<uint32_t>(kBlocks.size()));
    k.U16(static_cast<uint16_t>(kTypes.size()));
    for (const std::string& kType : kTypes)
        k.Str(kType);
    for (SwitchBlock& kBlock : kBlocks)
        k.U16(kBlock.m_usType);
    // Older versions have no size table. Writing one for them would shift all that follows.
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 5))
        for (SwitchBlock& kBlock : kBlocks)
            k.U32(static_cast<uint32_t>(kBlock.m_kRecord.Size()));
    if (uiVersion >= NI_STREAM_VERSION(20, 1, 0, 1))
        k.U32(0).U32(0); // no shared strings
    k.U32(0);            // no groups
    for (SwitchBlock& kBlock : kBlocks)
        k.Bytes().insert(k.Bytes().end(), kBlock.m_kRecord.Bytes().begin(), kBlock.m_kRecord.Bytes().end());
    return k.U32(1).U32(0); // one top object: block 0
}

TEST(SceneNodeFiles, SortAdjustModes)
{
    // A mode of 7 loads as 0; an old file's extra link is resolved and dropped.
    for (uint32_t uiVersion : {V20_3_0_9, V20_0_0_3})
    {
        // The newer file stores a name as an index into the shared strings, with 0xFFFFFFFF for
        // none. The older one stores the string in place, so 0 is an empty string's length.
        const uint32_t uiName = uiVersion == V20_0_0_3 ? 0 : 0xFFFFFFFF;
        NifBytes kAdjust;
        kAdjust.PlainNode(uiName, 0, {}).U32(7);
        std::vector<SwitchBlock> kBlocks;
        if (uiVersion == V20_0_0_3)
        {
            // The link names block 1, so the older file needs a second record for it to resolve
            // to.
            kAdjust.U32(1);
            NifBytes kOther;
            kOther.PlainNode(uiName, 0, {});
            kBlocks = {{0, kAdjust}, {1, kOther}};
        }
        else
        {
            kBlocks = {{0, kAdjust}};
        }
        NifBytes kFile = BuildSwitchNif(uiVersion, {"NiSortAdjustNode", "NiNode"}, kBlocks);
        NiStream kStream;
        ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
        NiSortAdjustNode* pkNode = NiDynamicCast(NiSortAdjustNode, kStream.GetObjectAt(0));
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(pkNode->GetSortingMode(), NiSortAdjustNode::SORTING_INHERIT);
        // The linked node must not turn up as a child.
        EXPECT_EQ(pkNode->GetArrayCount(), 0u);
    }
}

TEST(SceneNodeFiles, SwitchNodeLoadSetsTheControllerBit)
{
    NifBytes kSwitch;
    // The record has just the low flag bit and the index 5. Both getters below still return true,
    // so loading adds the controller bit itself.
    kSwitch.PlainNode(0xFFFFFFFF, 0, {}).U16(0x0001).U32(5);
    NifBytes kFile = BuildSwitchNif(V20_3_0_9, {"NiSwitchNode"}, {{0, kSwitch}});
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
    NiSwitchNode* pkNode = NiDynamicCast(NiSwitchNode, kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    EXPECT_TRUE(pkNode->GetUpdateControllers());
    EXPECT_TRUE(pkNode->GetUpdateOnlyActiveChild());
    // The index names no child: nothing is active and nothing is culled.
    EXPECT_EQ(pkNode->GetIndex(), 5);
    EXPECT_EQ(pkNode->GetActiveChild(), nullptr);
    pkNode->Update(0.0f);
    EXPECT_TRUE(Culled(CameraAt(NiPoint3(-5, 0, 0)), pkNode).empty());
}

TEST(SceneNodeFiles, BadLODDataFailsTheLoad)
{
    // Links are block numbers: 0 is the LOD node itself, an object of the wrong type, and 7 is
    // past the two blocks. The count 0x40000000 at 8 bytes a range is 2^33 bytes, which is 0 in
    // 32-bit arithmetic, while the record holds a single range.
    const struct
    {
        const char* m_pcWhat;
        uint32_t m_uiLink;
        uint32_t m_uiRanges;
    } akCases[] = {
        {"a range count beyond the data", 1, 0x40000000},
        {"a LOD data link to a node", 0, 1},
        {"a LOD data link past the objects", 7, 1},
    };
    for (const auto& kCase : akCases)
    {
        NifBytes kLOD;
        kLOD.PlainNode(0xFFFFFFFF, 0, {}).U16(3).U32(0).U32(kCase.m_uiLink);
        NifBytes kData;
        kData.F32(0).F32(0).F32(0).U32(kCase.m_uiRanges).F32(0).F32(10);
        NifBytes kFile = BuildSwitchNif(V20_3_0_9, {"NiLODNode", "NiRangeLODData"}, {{0, kLOD}, {1, kData}});
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kFile.Data(), kFile.Size())) << kCase.m_pcWhat;
        EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT)) << kCase.m_pcWhat;
    }

    // The same file with good values loads.
    NifBytes kLOD;
    // Link 1 and count 1 differ from each failing case in one field, so the failures above come
    // from that field and not from the layout of the file.
    kLOD.PlainNode(0xFFFFFFFF, 0, {}).U16(3).U32(0).U32(1);
    NifBytes kData;
    kData.F32(0).F32(0).F32(0).U32(1).F32(0).F32(10);
    NifBytes kFile = BuildSwitchNif(V20_3_0_9, {"NiLODNode", "NiRangeLODData"}, {{0, kLOD}, {1, kData}});
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
    NiLODNode* pkNode = NiDynamicCast(NiLODNode, kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    NiRangeLODData* pkData = NiDynamicCast(NiRangeLODData, pkNode->GetLODData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetNumRanges(), 1u);
}
} // namespace
