// Background model roots in a scene-layer pass: the fade at the far plane with its alpha, the
// reset once a faded node is back, the first child's controllers, clones and the dynamic form.
#include "client/streaming/DynamicModelRootNode.h"

#include "support/PlainTestMaterial.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/streaming/StreamingServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A culler whose plane 1 lies at signed distance d from the origin (positive: visible side)
// and whose planes are all done, so children reached are visited at once.
class CRootFarPlaneCuller : public NiCullingProcess
{
public:
    CRootFarPlaneCuller() : NiCullingProcess(&m_visible) {}
    void SetFarDistance(float d)
    {
        // The normal is +x and the plane passes through (-d, 0, 0), so the origin lies at signed
        // distance d: 29.9 puts it 29.9 inside, -25 puts it 25 beyond the plane.
        m_akPlanes[1] = NiPlane(NiPoint3(1, 0, 0), NiPoint3(-d, 0, 0));
        // With no active planes left no child is culled by one, so a missing visit means that the
        // root held it back.
        m_uiActivePlanes = 0;
    }
    NiVisibleArray m_visible;
};

// Counts the passes that reach it and the selective updates it gets.
class CRootChildRecorder : public NiNode
{
public:
    // Counts without calling the base, so nothing is added to the culler's array.
    void OnVisible(NiCullingProcess&) override { ++visits; }
    void UpdateSelectedDownwardPass(float fTime) override { updates.push_back(fTime); }
    int visits = 0;
    std::vector<float> updates;
};

class ModelRootNodeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_savedSwitches = g_sectionMapSwitches;
        g_sectionMapSwitches.enableAlpha = true;
        // Keeps the expression text of each reported assertion. The recorder captures the fixture,
        // so TearDown has to remove it before the fixture is gone.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        // The pass state is static and was given a pointer to m_renderer, which dies with the
        // fixture.
        CModelRootNode::SetSceneLayerPass(false, nullptr);
        CModelRootNode::SetTime(0.0f);
        g_sectionMapSwitches = m_savedSwitches;
        m_renderer.GetSceneLists().forceAlpha.clear();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // A root of bound radius r at the origin with a recording child.
    CModelRootNode* MakeRoot(float r, bool updateController = false, bool alpha = true)
    {
        // Returned without a reference, so the caller puts it in an NiPointer at once. The bounds
        // are set by hand, since no update pass runs to compute them.
        CModelRootNode* root = new CModelRootNode(updateController, alpha, false);
        // The root owns the child. m_child is a plain pointer that follows the latest MakeRoot and
        // is valid only while that child lives.
        m_child = new CRootChildRecorder;
        m_child->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 1.0f));
        root->AttachChild(m_child);
        root->SetWorldBound(NiBound(NiPoint3(0, 0, 0), r));
        return root;
    }
    void Visit(CModelRootNode* root, float farDistance)
    {
        m_culler.SetFarDistance(farDistance);
        root->OnVisible(m_culler);
    }
    std::vector<CRenderer::SForceAlphaEntry>& Faded() { return m_renderer.GetSceneLists().forceAlpha; }

    bool m_engineStarted = false;
    SSectionMapSwitches m_savedSwitches;
    CRenderer m_renderer;
    CRootFarPlaneCuller m_culler;
    CRootChildRecorder* m_child = nullptr;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(ModelRootNodeTest, TheFarPlaneFadesARootWithinOneRadiusOfItsCentre)
{
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    // For radius 30 the expected alpha is (distance + 20) / 60, where 20 is two thirds of the
    // radius: 29 gives 49 / 60 = 0.817, and -25 gives -5 / 60, which is held at 0. At 31 the plane
    // is more than one radius away, so nothing fades. A root with alpha 0 still goes into the
    // list.
    struct
    {
        float radius;
        float distance;
        bool faded;
        float alpha;
    } cases[] = {
        {30, 31, false, 0},
        {30, 29.9f, true, (29.9f + 20.0f) / 60.0f},
        {30, -25, true, 0},
        {100, 0, true, 1}, // b = 66.7 >= the band
        {30, 29, true, (29.0f + 20.0f) / 60.0f},
        {0, 5, false, 0}, // no bound, no fade
    };
    for (const auto& c : cases)
    {
        NiPointer<CModelRootNode> root = MakeRoot(c.radius);
        Faded().clear();
        Visit(root, c.distance);
        SCOPED_TRACE(testing::Message() << "r " << c.radius << " d " << c.distance);
        EXPECT_EQ(root->IsAlphaApplied(), c.faded);
        ASSERT_EQ(Faded().size(), c.faded ? 1u : 0u);
        // Zero visits have two causes: a faded root leaves its children to the list, and a root of
        // radius 0 is neither faded nor passed on.
        EXPECT_EQ(m_child->visits, c.faded || c.radius == 0 ? 0 : 1)
            << "a faded root's children are drawn from the list";
        if (c.faded)
        {
            EXPECT_EQ(Faded()[0].object, root);
            EXPECT_NEAR(Faded()[0].alpha, c.alpha, 1e-4f);
        }
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ModelRootNodeTest, AFadedRootHandsItsVertexColourFlagToTheList)
{
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    for (bool disableVertexColor : {false, true})
    {
        NiPointer<CModelRootNode> root = new CModelRootNode(false, true, disableVertexColor);
        root->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 30.0f));
        Faded().clear();
        Visit(root, 10);
        ASSERT_EQ(Faded().size(), 1u);
        EXPECT_EQ(Faded()[0].ignoreColours, disableVertexColor);
    }
}

TEST_F(ModelRootNodeTest, AFadedRootIsResetOnceWhenItIsBackInside)
{
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    NiPointer<CModelRootNode> root = MakeRoot(30);
    // The counter is not reset between tests, so only differences from this value are compared.
    const uint32_t before = GetAlphaShaderRemovalCount();
    Visit(root, 10);
    Visit(root, 5);
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before);
    // At 200 the plane is clear of the bound of 30. The first such pass takes the alpha shader
    // off; the next one, at 300, finds the root already reset.
    Visit(root, 200);
    EXPECT_FALSE(root->IsAlphaApplied());
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before + 1);
    Visit(root, 300);
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before + 1) << "reset exactly once";
    EXPECT_EQ(m_child->visits, 2);
}

namespace
{
// Takes memory from the engine's allocator and constructs the elements in place, because the
// geometry data takes over the arrays and frees them itself. T() zeroes plain numbers, so the
// triangle's three indices are all 0.
template <class T>
T* RootArray(unsigned int count)
{
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    for (unsigned int i = 0; i < count; i++)
        new (&array[i]) T();
    return array;
}

// A textured triangle with normals and vertex colours, with a property state holding a
// vertex-colour property (what the default shader choice checks).
NiTriShape* RootColouredGeometry()
{
    auto* data = new NiTriShapeData(3, RootArray<NiPoint3>(3), RootArray<NiPoint3>(3), RootArray<NiColorA>(3),
                                    RootArray<NiPoint2>(3), 1, 0, 1, RootArray<unsigned short>(3));
    auto* shape = new NiTriShape(data);
    shape->AttachProperty(new NiTexturingProperty("base.dds"));
    NiPropertyState* state = new NiPropertyState;
    state->SetProperty(new NiVertexColorProperty);
    shape->SetPropertyState(state);
    return shape;
}
} // namespace

// A root leaving the fade gets its default shaders back chosen with its own vertex-colour
// flag: with colours disabled, a geometry with normals, colours and texture coordinates takes
// the normals-and-texture name, not the one of all three.
TEST_F(ModelRootNodeTest, AResetRootChoosesItsDefaultShadersWithItsVertexColourFlag)
{
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    // Both materials exist before the visits and are held for the whole test, so a wrong choice
    // shows as the other name.
    const NiMaterialPtr all = new PlainTestMaterial("Df_Rigid_No_Sil_0");
    const NiMaterialPtr withoutColours = new PlainTestMaterial("Df_Rigid_No_Sil_Pos_Nor_UV_0");
    const struct
    {
        bool disableVertexColor;
        const char* name;
    } cases[] = {
        {false, "Df_Rigid_No_Sil_0"},
        {true, "Df_Rigid_No_Sil_Pos_Nor_UV_0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPointer<CModelRootNode> root = new CModelRootNode(false, true, c.disableVertexColor);
        NiTriShape* geometry = RootColouredGeometry();
        root->AttachChild(geometry);
        root->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 30.0f));
        // The root has to fade first: the default shaders are put back on the way out of the fade,
        // which is the visit at 200.
        Visit(root, 10);
        ASSERT_TRUE(root->IsAlphaApplied());
        Visit(root, 200);
        ASSERT_FALSE(root->IsAlphaApplied());
        const NiMaterial* active = geometry->GetActiveMaterial();
        ASSERT_NE(active, nullptr);
        EXPECT_STREQ(static_cast<const char*>(active->GetName()), c.name);
        Faded().clear();
    }
    // The geometry reached the culler's array: its storage goes while the engine runs.
    m_culler.m_visible.SetAllocatedSize(0);
    // front() is evaluated only if the check fails, and then the list is not empty.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}

TEST_F(ModelRootNodeTest, OnlyTheSceneLayerPassWithAlphaOnFadesAndRunsControllers)
{
    NiPointer<CModelRootNode> root = MakeRoot(30, true);
    CModelRootNode::SetTime(12.5f);

    // No scene-layer pass is set yet, so even a centre 25 beyond the plane neither fades the root
    // nor runs its controllers.
    Visit(root, -25);
    EXPECT_FALSE(root->IsAlphaApplied()) << "another culler: a plain node";
    EXPECT_TRUE(m_child->updates.empty());
    EXPECT_EQ(m_child->visits, 1);

    g_sectionMapSwitches.enableAlpha = false;
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    Visit(root, -25);
    EXPECT_FALSE(root->IsAlphaApplied()) << "enableAlpha off: never faded";
    EXPECT_EQ(m_child->updates, (std::vector<float>{12.5f})) << "controllers still run on the world's clock";

    g_sectionMapSwitches.enableAlpha = true;
    // MakeRoot points m_child at a new recorder, so the empty update list checked below belongs to
    // this root and not to the first.
    NiPointer<CModelRootNode> opaque = MakeRoot(30, false, false);
    Visit(opaque, -25);
    EXPECT_FALSE(opaque->IsAlphaApplied()) << "alpha appearance off";
    EXPECT_TRUE(m_child->updates.empty()) << "controller flag off";

    NiPointer<CModelRootNode> empty = new CModelRootNode(true, true, false);
    empty->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 30));
    // At 100 the root does not fade, so the pass gets as far as the controllers and finds no first
    // child.
    Visit(empty, 100);
    EXPECT_TRUE(m_reports.empty()) << "no children, no controller update and no error";

    // Without a renderer the node is reported and drawn normally.
    CModelRootNode::SetSceneLayerPass(true, nullptr);
    NiPointer<CModelRootNode> lost = MakeRoot(30);
    // At distance 0 this root would fade. Without a renderer there is no list to put it in, so the
    // pass reports once and visits the child.
    Visit(lost, 0);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"ms_pRenderer"}));
    EXPECT_FALSE(lost->IsAlphaApplied());
    EXPECT_EQ(m_child->visits, 1);
}

TEST_F(ModelRootNodeTest, ClonesKeepTheControllerFlagAndDefaultAlphaFlags)
{
    // Alpha off and vertex colours disabled are the opposite of what the clone must have, so
    // copied flags would show. The controller flag is the one carried over.
    NiPointer<CModelRootNode> root = new CModelRootNode(true, false, true);
    NiCloningProcess cloning;
    NiPointer<CModelRootNode> clone = NiDynamicCast(CModelRootNode, root->CreateClone(cloning));
    ASSERT_TRUE(clone);
    EXPECT_STREQ(clone->GetRTTI()->GetName(), "CModelRootNode");
    EXPECT_TRUE(clone->GetUpdateController());
    EXPECT_TRUE(clone->GetAlphaAppearance()) << "a clone can fade";
    EXPECT_FALSE(clone->GetDisableVertexColor());

    // Just the address is used, to give the dynamic root an owner that is not null. The clone must
    // not take it over.
    int owner = 0;
    NiPointer<CDynamicModelRootNode> dynamic = new CDynamicModelRootNode(true, reinterpret_cast<CSceneObject*>(&owner));
    EXPECT_FALSE(dynamic->GetAlphaAppearance());
    NiCloningProcess second;
    NiPointer<CDynamicModelRootNode> dynamicClone = NiDynamicCast(CDynamicModelRootNode, dynamic->CreateClone(second));
    ASSERT_TRUE(dynamicClone);
    EXPECT_EQ(dynamicClone->GetOwner(), nullptr);
    EXPECT_TRUE(dynamicClone->GetUpdateControllers());
    EXPECT_STREQ(CDynamicModelRootNode::ms_RTTI.GetBaseRTTI()->GetName(), "CModelRootNode");

    // The dynamic root behaves as a plain node in a scene-layer pass.
    CModelRootNode::SetSceneLayerPass(true, &m_renderer);
    CRootChildRecorder* child = new CRootChildRecorder;
    child->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 1.0f));
    dynamic->AttachChild(child);
    dynamic->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 30));
    // At -25 a root with alpha appearance would fade to 0. The dynamic root passes the visit on to
    // its child instead, and runs no controllers although its own flag is set.
    m_culler.SetFarDistance(-25);
    dynamic->OnVisible(m_culler);
    EXPECT_EQ(child->visits, 1);
    EXPECT_TRUE(child->updates.empty());
    EXPECT_TRUE(Faded().empty());
}
