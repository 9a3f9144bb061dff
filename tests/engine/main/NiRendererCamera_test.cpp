// The base renderer's camera read-back, batch draws and default-material application.
#include <gtest/gtest.h>

#include "NiRecordingRenderer.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "NifTestSupport.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"

#include <initializer_list>

namespace
{
// Makes a new array on each call, so the shape and the strips built from it never share one. The
// corners go round a 2 by 2 square in the plane z = 0.
NiPoint3* Quad()
{
    return NewArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
}

// Answers the camera read-back with fixed values and records what reaches the draw hooks, so a
// test can tell whether the base called a hook or turned the request away.
class CameraRenderer : public NiRecordingRenderer
{
public:
    void Do_GetCameraData(NiPoint3& kLoc, NiPoint3& kDir, NiPoint3& kUp, NiPoint3& kRight, NiFrustum& kFrustum,
                          NiRect<float>& kPort) override
    {
        kLoc = NiPoint3(5, 6, 7);
        kDir = NiPoint3(0, 0, -1);
        kUp = NiPoint3(0, 1, 0);
        kRight = NiPoint3(1, 0, 0);
        kFrustum = NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 500.0f);
        kPort = NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f);
    }
    // The batch state is read during the draw, because the test wants the state in force at that
    // moment and not the one left afterwards.
    void Do_RenderShape(NiTriShape* pkShape) override
    {
        m_apkDrawn.push_back(pkShape);
        m_apkStates.push_back(GetBatchPropertyState());
    }
    void Do_RenderTristrips(NiTriStrips* pkStrips) override { m_apkDrawn.push_back(pkStrips); }
    void ResetDefaultMaterial() override { m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial; }

    // Holds plain pointers, so the geometry must outlive the checks; the tests keep it in smart
    // pointers. Shapes add to both vectors and strips to this one only, so the two do not run in
    // parallel.
    std::vector<NiGeometry*> m_apkDrawn;
    std::vector<NiPropertyState*> m_apkStates;
};
} // namespace

TEST(NiRendererCamera, ReadsTheCurrentCameraIntoWorldAndLocalTransforms)
{
    CameraRenderer kRenderer;
    NiCameraPtr spCamera = new NiCamera;
    // Outside a frame: zero vectors, the frustum keeps its default.
    kRenderer.GetCameraData(spCamera);
    EXPECT_EQ(spCamera->GetWorldTranslate(), NiPoint3(0, 0, 0));
    // The hook would have given 1, as it does further down, so 0 shows that its answer was not
    // used.
    EXPECT_EQ(spCamera->GetViewPort().m_right, 0.0f);

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(1, &kRenderer);
    ASSERT_TRUE(kRenderer.BeginFrame());
    ASSERT_TRUE(kRenderer.BeginUsingRenderTargetGroup(spGroup, 0));
    NiNodePtr spParent = new NiNode;
    // The hook places the camera at (5, 6, 7) in the world. Less this offset of (1, 2, 3), the
    // local translate comes out as (4, 4, 4).
    spParent->SetTranslate(1, 2, 3);
    spParent->AttachChild(spCamera);
    // Brings the parent's world transform up to date before the camera is read. Without it the
    // offset would still be missing from that transform, and the local result would not be (4, 4,
    // 4).
    spParent->Update(0.0f);
    kRenderer.GetCameraData(spCamera);
    EXPECT_EQ(spCamera->GetWorldTranslate(), NiPoint3(5, 6, 7));
    EXPECT_EQ(spCamera->GetWorldDirection(), NiPoint3(0, 0, -1));
    EXPECT_EQ(spCamera->GetWorldRightVector(), NiPoint3(1, 0, 0));
    // The local transform is relative to the parent.
    EXPECT_EQ(spCamera->GetTranslate(), NiPoint3(4, 4, 4));
    EXPECT_EQ(spCamera->GetScale(), 1.0f);
    EXPECT_EQ(spCamera->GetViewFrustum().m_fFar, 500.0f);
    EXPECT_EQ(spCamera->GetViewPort().m_right, 1.0f);
    kRenderer.EndUsingRenderTargetGroup();
    kRenderer.EndFrame();
    spParent->DetachChild(spCamera);
}

TEST(NiRendererCamera, BatchDrawsTakeTheGeometryStatesInsideAGroup)
{
    CameraRenderer kRenderer;
    NiTriShapePtr spShape =
        new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    // One strip of four indices gives 4 - 2 = 2 triangles, over the corners 0 1 3 and 1 3 2.
    NiTriStripsPtr spStrips = new NiTriStrips(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                                              NewArray<unsigned short>({4}), NewArray<unsigned short>({0, 1, 3, 2}));
    NiPropertyStatePtr spState = new NiPropertyState;
    spShape->SetPropertyState(spState);

    kRenderer.BatchRenderShape(spShape); // no frame: nothing drawn
    EXPECT_TRUE(kRenderer.m_apkDrawn.empty());

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(1, &kRenderer);
    ASSERT_TRUE(kRenderer.BeginFrame());
    ASSERT_TRUE(kRenderer.BeginUsingRenderTargetGroup(spGroup, 0));
    kRenderer.BatchRenderShape(spShape);
    kRenderer.BatchRenderStrips(spStrips);
    ASSERT_EQ(kRenderer.m_apkDrawn.size(), 2u);
    EXPECT_EQ(kRenderer.m_apkDrawn[0], spShape);
    EXPECT_EQ(kRenderer.m_apkDrawn[1], spStrips);
    // Entry 0 belongs to the shape, as the strips hook records no state.
    EXPECT_EQ(kRenderer.m_apkStates[0], spState);
    kRenderer.EndUsingRenderTargetGroup();
    kRenderer.EndFrame();

    // The default material becomes the geometry's active material.
    kRenderer.ResetDefaultMaterial();
    // The reset has copied the initial material into the current one; the apply call below works
    // with the current one.
    ASSERT_NE(kRenderer.GetDefaultMaterial(), nullptr);
    EXPECT_TRUE(kRenderer.ApplyDefaultMaterial(spShape));
    EXPECT_EQ(spShape->GetActiveMaterial(), kRenderer.GetDefaultMaterial());
    EXPECT_FALSE(kRenderer.ApplyDefaultMaterial(nullptr));
}
