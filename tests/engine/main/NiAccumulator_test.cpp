// The sorters: which geometry the alpha sorter draws at once and in which
// order it draws the rest, the back-to-front sorter, the drawing entry points,
// the render-list processor and the sort-adjust node's effect on sorting.
#include "NiDrawTestSupport.h"

#include "engine/main/NiAlphaAccumulator.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiDrawSceneUtility.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiRenderListProcessor.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiVisibleArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// Selects the state that MakeItem gives a shape, and so whether the alpha sorter draws it at once
// or keeps it for sorting.
enum Alpha
{
    OPAQUE_,   // blending off
    BLENDED,   // blending on
    NO_SORTER, // blending on, "do not sort" hint
    UNSORTED,  // blending on, below a sort-adjust node that turns sorting off
    NO_STATE   // no property state at all
};

struct Item
{
    const char* m_pcName;
    float m_fDepth; // centre along the camera's x axis
    // Matters only when sorting by closest point, where the radius brings a shape nearer than its
    // centre.
    float m_fRadius;
    Alpha m_eAlpha;
};

// Makes a shape that writes its name to pkLog when drawn, so the log shows the draw order. The log
// is a plain pointer and must outlive the shape's last draw.
NiPointer<DrawnGeometry> MakeItem(const Item& kItem, DrawLog* pkLog)
{
    NiPointer<DrawnGeometry> sp =
        new DrawnGeometry(kItem.m_pcName, NiPoint3(kItem.m_fDepth, 0.0f, 0.0f), kItem.m_fRadius, pkLog);
    if (kItem.m_eAlpha != NO_STATE)
    {
        NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
        // Everything but OPAQUE_ blends, UNSORTED included, so only the flag set further down
        // keeps an UNSORTED shape out of the sort.
        spAlpha->SetAlphaBlending(kItem.m_eAlpha != OPAQUE_);
        spAlpha->SetNoSorter(kItem.m_eAlpha == NO_SORTER);
        NiPropertyStatePtr spState = new NiPropertyState;
        spState->SetProperty(spAlpha);
        sp->SetPropertyState(spState);
    }
    // Sets on the shape the same bit that culling sets below a node with sorting off, so the
    // sorter can be tested without a scene. The other flags are kept.
    if (kItem.m_eAlpha == UNSORTED)
        sp->SetFlags(static_cast<uint16_t>(sp->GetFlags() | NiSortAdjustNode::SORTING_OFF_MASK));
    // Sorting uses world positions, which Update derives from the local ones; without it the depth
    // given above would not take effect.
    sp->Update(0.0f);
    return sp;
}

// The camera stands at the origin. With yaw 0 it looks along +x, so an item's m_fDepth is its
// distance; with yaw pi it looks along -x and the depths change sign.
NiCameraPtr MakeCamera(float fYaw = 0.0f)
{
    NiCameraPtr spCamera = new NiCamera;
    NiMatrix3 kRot;
    kRot.MakeZRotation(fYaw);
    spCamera->SetRotate(kRot);
    spCamera->Update(0.0f);
    return spCamera;
}

// Gives each test a current renderer with no sorter. Dropping it in TearDown matters beyond this
// fixture: SortingWithoutRenderer requires that no renderer is left.
class Sorting : public testing::Test
{
protected:
    void SetUp() override { m_pkRenderer = std::make_unique<NullRenderer>(); }
    void TearDown() override { m_pkRenderer.reset(); }

    std::unique_ptr<NullRenderer> m_pkRenderer;
};

struct SortCase
{
    const char* m_pcWhat;
    std::vector<Item> m_kItems;
    bool m_bObserveNoSorter;
    bool m_bClosestPoint;
    float m_fCameraYaw;
    std::vector<std::string> m_kOrder;
};

TEST_F(Sorting, AlphaSorterDrawOrder)
{
    // By closest point, "big" reaches to 10 - 8 = 2 and "small" to 5 - 0.5 = 4.5, so "small"
    // counts as farther and goes first; by centre, 10 beats 5. With the camera turned round,
    // depths 5, 1 and 3 become -5, -1 and -3, so "b" is now the farthest.
    const SortCase akCases[] = {
        {"blended geometry back to front",
         {{"a", 5, 1, BLENDED}, {"b", 1, 1, BLENDED}, {"c", 3, 1, BLENDED}},
         true,
         false,
         0.0f,
         {"a", "c", "b"}},
        {"opaque geometry first, in array order",
         {{"far", 9, 1, BLENDED}, {"o1", 1, 1, OPAQUE_}, {"near", 2, 1, BLENDED}, {"o2", 8, 1, OPAQUE_}},
         true,
         false,
         0.0f,
         {"o1", "o2", "far", "near"}},
        {"no-sorter hint observed", {{"n", 1, 1, NO_SORTER}, {"a", 5, 1, BLENDED}}, true, false, 0.0f, {"n", "a"}},
        {"no-sorter hint ignored", {{"n", 1, 1, NO_SORTER}, {"a", 5, 1, BLENDED}}, false, false, 0.0f, {"a", "n"}},
        {"sorting turned off below a sort-adjust node",
         {{"a", 5, 1, BLENDED}, {"u", 1, 1, UNSORTED}},
         true,
         false,
         0.0f,
         {"u", "a"}},
        {"no property state is drawn at once",
         {{"a", 5, 1, BLENDED}, {"s", 1, 1, NO_STATE}},
         true,
         false,
         0.0f,
         {"s", "a"}},
        {"centres decide", {{"big", 10, 8, BLENDED}, {"small", 5, 0.5f, BLENDED}}, true, false, 0.0f, {"big", "small"}},
        {"closest points decide",
         {{"big", 10, 8, BLENDED}, {"small", 5, 0.5f, BLENDED}},
         true,
         true,
         0.0f,
         {"small", "big"}},
        {"a camera looking the other way reverses the order",
         {{"a", 5, 1, BLENDED}, {"b", 1, 1, BLENDED}, {"c", 3, 1, BLENDED}},
         true,
         false,
         3.1415927f,
         {"b", "c", "a"}},
    };
    for (const SortCase& kCase : akCases)
    {
        DrawLog kLog;
        // Holds the shapes for the whole case, while the array is only filled with them by
        // reference.
        std::vector<NiPointer<DrawnGeometry>> kGeometry;
        NiVisibleArray kArray;
        for (const Item& kItem : kCase.m_kItems)
        {
            kGeometry.push_back(MakeItem(kItem, &kLog));
            kArray.Add(*kGeometry.back());
        }
        NiPointer<NiAlphaAccumulator> spSorter = new NiAlphaAccumulator;
        spSorter->SetObserveNoSortHint(kCase.m_bObserveNoSorter);
        spSorter->SetSortByClosestPoint(kCase.m_bClosestPoint);
        // NiDrawVisibleSet takes no sorter argument; it uses the one set on the renderer.
        m_pkRenderer->SetSorter(spSorter);
        NiCameraPtr spCamera = MakeCamera(kCase.m_fCameraYaw);

        // The result counts sorted items too, not only those drawn at once. The call also finishes
        // the sorter's frame, hence the empty, idle sorter checked below.
        EXPECT_EQ(NiDrawVisibleSet(spCamera, kArray), kCase.m_kItems.size()) << kCase.m_pcWhat;
        EXPECT_EQ(kLog.m_kNames, kCase.m_kOrder) << kCase.m_pcWhat;
        EXPECT_FALSE(spSorter->IsAccumulating());
        EXPECT_EQ(spSorter->GetItemCount(), 0u);
        m_pkRenderer->SetSorter(nullptr);
    }
}

TEST_F(Sorting, ImmediateGeometryIsDrawnDuringSubmission)
{
    DrawLog kLog;
    NiPointer<DrawnGeometry> spBlended = MakeItem({"blended", 4, 1, BLENDED}, &kLog);
    NiPointer<DrawnGeometry> spOpaque = MakeItem({"opaque", 1, 1, OPAQUE_}, &kLog);
    NiVisibleArray kArray;
    kArray.Add(*spBlended);
    kArray.Add(*spOpaque);
    NiPointer<NiAlphaAccumulator> spSorter = new NiAlphaAccumulator;
    m_pkRenderer->SetSorter(spSorter);
    NiCameraPtr spCamera = MakeCamera();

    // The frame is started and finished by hand here, because NiSubmitVisibleSet only hands the
    // array over. That allows a look at the state in between.
    spSorter->StartAccumulating(spCamera);
    EXPECT_TRUE(spSorter->IsAccumulating());
    // Both items count as submitted, although only the opaque one has been drawn.
    EXPECT_EQ(NiSubmitVisibleSet(kArray), 2u);
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"opaque"}));
    EXPECT_EQ(spSorter->GetItemCount(), 1u);
    // A second array of the same frame joins the kept items.
    EXPECT_EQ(NiSubmitVisibleSet(kArray), 2u);
    EXPECT_EQ(spSorter->GetItemCount(), 2u);
    spSorter->FinishAccumulating();
    // The second opaque draw happened during the second submission, before the finish. The blended
    // shape was kept twice and is drawn twice: repeats are not merged.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"opaque", "opaque", "blended", "blended"}));
    m_pkRenderer->SetSorter(nullptr);
}

TEST_F(Sorting, BackToFrontSorterSortsEverything)
{
    DrawLog kLog;
    NiPointer<DrawnGeometry> spOpaque = MakeItem({"opaque", 1, 1, OPAQUE_}, &kLog);
    NiPointer<DrawnGeometry> spBlended = MakeItem({"blended", 4, 1, BLENDED}, &kLog);
    NiVisibleArray kArray;
    kArray.Add(*spOpaque);
    kArray.Add(*spBlended);
    NiBackToFrontAccumulatorPtr spSorter = new NiBackToFrontAccumulator;
    m_pkRenderer->SetSorter(spSorter);
    NiCameraPtr spCamera = MakeCamera();
    NiDrawVisibleSet(spCamera, kArray);
    // The opaque shape is nearer and goes last. The alpha sorter would have drawn it first; this
    // sorter looks at depth alone.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"blended", "opaque"}));
    m_pkRenderer->SetSorter(nullptr);
}

// Many keys with repeats: the farthest is drawn first and every item once,
// also when a later frame needs larger sort arrays.
TEST_F(Sorting, LargeFramesAreDrawnInDepthOrder)
{
    NiPointer<NiAlphaAccumulator> spSorter = new NiAlphaAccumulator;
    m_pkRenderer->SetSorter(spSorter);
    NiCameraPtr spCamera = MakeCamera();
    // A fixed seed makes the depths repeat from run to run with the same C library.
    srand(7);
    // One sorter serves all three frames, each larger than the last, so its arrays from one frame
    // are too small for the next.
    for (unsigned int uiCount : {3u, 40u, 257u})
    {
        DrawLog kLog;
        std::vector<NiPointer<DrawnGeometry>> kGeometry;
        NiVisibleArray kArray;
        for (unsigned int i = 0; i < uiCount; i++)
        {
            // Only 17 depths, 0 to 16, are possible, so frames of 40 and 257 items are certain to
            // hold equal keys.
            float fDepth = static_cast<float>(rand() % 17);
            std::string kName = std::to_string(static_cast<int>(fDepth));
            kGeometry.push_back(MakeItem({"", fDepth, 1, BLENDED}, &kLog));
            // The name is the depth itself, so the log can be checked as a list of numbers.
            kGeometry.back()->SetName(kName.c_str());
            kArray.Add(*kGeometry.back());
        }
        NiDrawVisibleSet(spCamera, kArray);
        // Must stop the test on a mismatch, since the loop below indexes the log up to uiCount.
        ASSERT_EQ(kLog.m_kNames.size(), uiCount);
        for (unsigned int i = 1; i < uiCount; i++)
            EXPECT_GE(std::stoi(kLog.m_kNames[i - 1]), std::stoi(kLog.m_kNames[i])) << uiCount << " at " << i;
    }
    m_pkRenderer->SetSorter(nullptr);
}

TEST_F(Sorting, WithoutSorterEveryEntryIsDrawnInArrayOrder)
{
    DrawLog kLog;
    NiPointer<DrawnGeometry> spA = MakeItem({"a", 1, 1, BLENDED}, &kLog);
    NiPointer<DrawnGeometry> spB = MakeItem({"b", 5, 1, BLENDED}, &kLog);
    NiVisibleArray kArray;
    kArray.Add(*spA);
    kArray.Add(*spB);
    EXPECT_EQ(NiSubmitVisibleSet(kArray), 2u);
    NiCameraPtr spCamera = MakeCamera();
    EXPECT_EQ(NiDrawVisibleSet(spCamera, kArray), 2u);
    // Without a camera nothing is drawn, so this call adds no names to the log.
    EXPECT_EQ(NiDrawVisibleSet(nullptr, kArray), 0u);
    // Two passes, one from each successful call. "b" is farther and blended, yet stays second
    // because nothing sorts.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"a", "b", "a", "b"}));
}

TEST(SortingWithoutRenderer, NothingIsDrawnAndKeptItemsWait)
{
    // A plain TEST without the fixture, so no renderer should exist. This fails if an earlier test
    // left one behind.
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    DrawLog kLog;
    NiPointer<DrawnGeometry> spA = MakeItem({"a", 1, 1, BLENDED}, &kLog);
    NiPointer<DrawnGeometry> spB = MakeItem({"b", 5, 1, BLENDED}, &kLog);
    NiVisibleArray kArray;
    kArray.Add(*spA);
    kArray.Add(*spB);
    EXPECT_EQ(NiSubmitVisibleSet(kArray), 0u);

    NiCameraPtr spCamera = MakeCamera();
    NiPointer<NiAlphaAccumulator> spSorter = new NiAlphaAccumulator;
    spSorter->StartAccumulating(spCamera);
    spSorter->RegisterObjectArray(kArray);
    // With no renderer to draw with, finishing must neither drop the items nor end the frame; both
    // are checked below.
    spSorter->FinishAccumulating();
    EXPECT_TRUE(kLog.m_kNames.empty());
    EXPECT_EQ(spSorter->GetItemCount(), 2u);
    EXPECT_TRUE(spSorter->IsAccumulating());

    // The next finish with a renderer draws what was kept.
    NullRenderer kRenderer;
    spSorter->FinishAccumulating();
    // The kept items are still sorted: "b" at depth 5 goes before "a" at depth 1, with nothing
    // submitted again.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"b", "a"}));
    EXPECT_FALSE(spSorter->IsAccumulating());
}

TEST_F(Sorting, CullAndDrawScene)
{
    DrawLog kLog;
    NiNodePtr spScene = new NiNode;
    spScene->AttachChild(MakeItem({"in", 5, 1, BLENDED}, &kLog));
    spScene->AttachChild(MakeItem({"behind", -5, 1, BLENDED}, &kLog));
    spScene->Update(0.0f);
    NiCameraPtr spCamera = MakeCamera();
    // A perspective view from 1 to 100 along +x: the item at 5 is inside it and the one at -5 is
    // behind the camera.
    spCamera->SetFrustumDirect(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));

    NiVisibleArray kOwn;
    NiCullingProcess kCuller(&kOwn);
    NiGeometry* pkStale = static_cast<NiGeometry*>(spScene->GetAt(1));
    kOwn.Add(*pkStale); // emptied before culling
    // With no array passed, the culler's own is used. The stale entry would make the result 2 if
    // the array were not emptied first.
    EXPECT_EQ(NiCullAndDrawScene(spCamera, spScene, kCuller, nullptr), 1u);
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"in"}));

    // No scene: the given array is drawn as it stands.
    kLog.m_kNames.clear();
    NiVisibleArray kGiven;
    kGiven.Add(*pkStale);
    // Without a scene there is no culling, so the array is not emptied and even the item behind
    // the camera is drawn.
    EXPECT_EQ(NiCullAndDrawScene(spCamera, nullptr, kCuller, &kGiven), 1u);
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"behind"}));

    // No array anywhere: nothing at all.
    kLog.m_kNames.clear();
    NiCullingProcess kNoArray(nullptr);
    // Neither the culler nor the caller supplies an array, so there is nowhere to put visible
    // items and the scene is not drawn.
    EXPECT_EQ(NiCullAndDrawScene(spCamera, spScene, kNoArray, nullptr), 0u);
    EXPECT_TRUE(kLog.m_kNames.empty());
}

// A translucent geometry below a sort-adjust node with sorting off is drawn
// during submission; culled through a node with sorting on in a later frame it
// is sorted again.
TEST_F(Sorting, SortAdjustNodeChangesSortingOfItsSubtree)
{
    DrawLog kLog;
    NiNodePtr spScene = new NiNode;
    NiSortAdjustNodePtr spAdjust = new NiSortAdjustNode;
    spAdjust->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    NiPointer<DrawnGeometry> spNear = MakeItem({"near", 2, 1, BLENDED}, &kLog);
    spAdjust->AttachChild(spNear);
    spScene->AttachChild(MakeItem({"far", 9, 1, BLENDED}, &kLog));
    spScene->AttachChild(spAdjust);
    spScene->Update(0.0f);
    NiCameraPtr spCamera = MakeCamera();
    spCamera->SetFrustumDirect(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    // The same sorter stays in place for all three frames, so any change in order comes from the
    // node's mode or the shape's position.
    m_pkRenderer->SetSorter(new NiAlphaAccumulator);

    NiVisibleArray kArray;
    NiCullingProcess kCuller(&kArray);
    // Move the near item behind the far one: with sorting off it is still
    // drawn first.
    spNear->SetTranslate(10.0f, 0.0f, 0.0f);
    // The shape's centre is already at 2, so moving it by 10 puts it at 12, beyond the far item at
    // 9. Update must run before culling for the move to count.
    spScene->Update(0.0f);
    NiCullAndDrawScene(spCamera, spScene, kCuller, nullptr);
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"near", "far"}));
    // Culling leaves the node's mode on the geometry as a flag, and that is where the sorter finds
    // it.
    EXPECT_NE(spNear->GetFlags() & NiSortAdjustNode::SORTING_OFF_MASK, 0);

    kLog.m_kNames.clear();
    spAdjust->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    NiCullAndDrawScene(spCamera, spScene, kCuller, nullptr);
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"near", "far"})); // sorted: 12 beyond 9
    // The order alone cannot tell this frame from the one before, since both give "near", "far".
    // The cleared flag shows that the shape now took part in the sort.
    EXPECT_EQ(spNear->GetFlags() & NiSortAdjustNode::SORTING_OFF_MASK, 0);
    spNear->SetTranslate(0.0f, 0.0f, 0.0f);
    spScene->Update(0.0f);
    kLog.m_kNames.clear();
    NiCullAndDrawScene(spCamera, spScene, kCuller, nullptr);
    // Back at depth 2 the shape is nearer than 9 and is drawn last, which could not happen with
    // sorting still off.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"far", "near"}));
    m_pkRenderer->SetSorter(nullptr);
}

TEST_F(Sorting, RenderListProcessorDrawsInListOrder)
{
    NiRenderListProcessor* pkDefault = NiRenderListProcessor::GetDefault();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_STREQ(pkDefault->GetRTTI()->GetName(), "NiRenderListProcessor");

    DrawLog kLog;
    NiPointer<DrawnGeometry> spFar = MakeItem({"far", 9, 1, BLENDED}, &kLog);
    NiPointer<DrawnGeometry> spOpaque = MakeItem({"opaque", 1, 1, OPAQUE_}, &kLog);
    NiVisibleArray kInput;
    kInput.Add(*spOpaque);
    kInput.Add(*spFar);
    kInput.Add(*spOpaque);
    NiVisibleArray kOutput;
    // Filled beforehand so that the counts below show the output array is neither appended to nor
    // emptied.
    kOutput.Add(*spFar);
    pkDefault->ProcessListBeforeRender(&kInput, kOutput, nullptr);
    // No sorter is set, so the blended shape stays between the two draws of the opaque one, and
    // the repeated entry is drawn twice.
    EXPECT_EQ(kLog.m_kNames, std::vector<std::string>({"opaque", "far", "opaque"}));
    EXPECT_EQ(kOutput.GetCount(), 1u);
    pkDefault->ProcessListAfterRender(kOutput, nullptr);

    kLog.m_kNames.clear();
    NiVisibleArray kEmpty;
    pkDefault->ProcessListBeforeRender(&kEmpty, kOutput, nullptr);
    // A null list is accepted like an empty one: nothing is drawn and the output stays as it was.
    pkDefault->ProcessListBeforeRender(nullptr, kOutput, nullptr);
    EXPECT_TRUE(kLog.m_kNames.empty());
    EXPECT_EQ(kOutput.GetCount(), 1u);
}

TEST(SortingClone, AlphaSorterCopiesItsFlags)
{
    NiPointer<NiAlphaAccumulator> spSorter = new NiAlphaAccumulator;
    // The two flags get opposite values, so a clone that mixed them up would fail the checks
    // below.
    spSorter->SetObserveNoSortHint(false);
    spSorter->SetSortByClosestPoint(true);
    NiObjectPtr spCopy = spSorter->Clone();
    NiAlphaAccumulator* pkCopy = NiDynamicCast(NiAlphaAccumulator, static_cast<NiObject*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy, spSorter);
    EXPECT_FALSE(pkCopy->GetObserveNoSortHint());
    EXPECT_TRUE(pkCopy->GetSortByClosestPoint());
}
} // namespace
