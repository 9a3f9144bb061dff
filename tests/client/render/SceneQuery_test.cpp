// Queries on loaded models: shared geometry data, vertex counts, static precaching and the
// controller walks that make animations loop or give them a phase.
#include "client/render/SceneQuery.h"
#include "client/util/Assert.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineReportsTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A controller that does nothing on update and accepts whatever target it is given, so the same
// class can sit on a material, a node or a light while the walks are tested.
class SceneQueryController : public NiTimeController
{
public:
    void Update(float) override {}
    bool IsTargetTypeValid(NiObjectNET*) const override { return true; }
    NiObject* CreateClone(NiCloningProcess&) override { return nullptr; }
};

// Builds data whose extent is easy to work out: vertex i lies at (i, -2i, 1), so three vertices
// are (0,0,1), (1,-2,1) and (2,-4,1). The result has no owner yet; the caller must put it in a
// smart pointer or a shape.
NiTriShapeData* SceneQueryData(unsigned short vertices)
{
    // The data frees its arrays with the engine allocator.
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    for (unsigned short i = 0; i < vertices; i++)
        points[i] = NiPoint3(i, -2.0f * i, 1.0f);
    return new NiTriShapeData(vertices, points, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
}

// The cast is unchecked, so the data must really be NiTriShapeData. The parent holds the reference
// to the new shape, and the returned pointer is good only while something keeps the shape alive.
NiTriShape* SceneQueryShape(NiGeometryData* data, NiNode* parent)
{
    NiTriShape* shape = new NiTriShape(static_cast<NiTriShapeData*>(data));
    parent->AttachChild(shape);
    return shape;
}

// Names the test suite and brings in m_reports, which the tests compare to see that no assertion
// was reported.
class SceneQuery : public EngineReportsTest
{};
} // namespace

// The query must tell sharing with another model from sharing inside one model, so the reference
// holders are changed step by step.
TEST_F(SceneQuery, SharedGeometryDataIsSeen)
{
    NiTriShapeDataPtr data = SceneQueryData(3);
    NiNodePtr a = new NiNode;
    NiNodePtr b = new NiNode;
    NiTriShape* shapeA = SceneQueryShape(data, a);
    SceneQueryShape(data, b);
    // The local pointer counts as a reference too and would hide what the shapes alone contribute.
    data = nullptr; // only the two shapes hold it now
    EXPECT_FALSE(HasOnlyOwnModelData(a)) << "the other copy uses the same data";
    EXPECT_FALSE(HasOnlyOwnModelData(b));
    EXPECT_FALSE(HasOnlyOwnModelData(shapeA));
    // Releasing the node destroys its shape, which drops the second reference to the data.
    b = nullptr;
    EXPECT_TRUE(HasOnlyOwnModelData(a)) << "after the other copy is released";
    EXPECT_TRUE(HasOnlyOwnModelData(shapeA));

    // Two geometries of one node sharing one data object referenced only by them.
    NiNodePtr both = new NiNode;
    NiTriShapeDataPtr shared = SceneQueryData(3);
    SceneQueryShape(shared, both);
    SceneQueryShape(shared, both);
    shared = nullptr;
    // The data has two references here, yet both come from below the queried node. A plain test
    // for a count of one would give the wrong answer.
    EXPECT_TRUE(HasOnlyOwnModelData(both));
    NiNodePtr empty = new NiNode;
    EXPECT_TRUE(HasOnlyOwnModelData(empty));
    EXPECT_TRUE(HasOnlyOwnModelData(nullptr));
    EXPECT_TRUE(m_reports.empty());
}

// One mesh hangs directly on the node and one a level deeper, so a walk that missed the inner node
// would give 100 vertices instead of 150.
TEST_F(SceneQuery, VertexCountsAndRendererData)
{
    NiNodePtr node = new NiNode;
    NiNode* inner = new NiNode;
    node->AttachChild(inner);
    NiTriShape* big = SceneQueryShape(SceneQueryData(100), node);
    SceneQueryShape(SceneQueryData(50), inner);
    EXPECT_EQ(GetActiveVertexCount(big), 100u);
    EXPECT_EQ(GetTotalActiveVertexCount(node), 150u);
    NiNodePtr empty = new NiNode;
    EXPECT_EQ(GetTotalActiveVertexCount(empty), 0u);
    EXPECT_FALSE(HasRendererData(big)) << "no renderer has prepared it";
    EXPECT_FALSE(AnyGeometryHasRendererData(node));
    // The node itself is counted: node, inner and the two shapes.
    EXPECT_EQ(CountObjects(node), 4u);

    // The totals start at zero, and the sum below checks four of them at once because the data has
    // vertices but no triangles, strips or skin.
    unsigned int triangles = 0, vertices = 0, strips = 0, bones = 0, partitions = 0;
    CollectGeometryStatistics(node, triangles, vertices, strips, bones, partitions);
    EXPECT_EQ(vertices, 150u);
    EXPECT_EQ(triangles + strips + bones + partitions, 0u);
    NiPoint3 extent;
    // The extent is a size, not a corner: 99 - 0, 0 - (-198) and 1 - 1. The 50 inner vertices lie
    // within the range of the 100 outer ones.
    ComputeModelExtent(node, extent);
    EXPECT_EQ(extent, NiPoint3(99, 198, 0)) << "x 0..99, y -198..0, z 1";
}

// Three meshes with equal data differ only in what is attached to them, so the consistency flag
// shows which attachment keeps a mesh from becoming static.
TEST_F(SceneQuery, PrecacheSkipsMorphingAndPartitionedGeometry)
{
    NiNodePtr node = new NiNode;
    NiTriShape* plain = SceneQueryShape(SceneQueryData(3), node);
    NiTriShape* head = SceneQueryShape(SceneQueryData(3), node);
    NiGeomMorpherController* morpher = new NiGeomMorpherController;
    // Setting the target also puts the controller on the mesh's controller list, where the
    // precaching can find it.
    morpher->SetTarget(head);
    NiTriShape* body = SceneQueryShape(SceneQueryData(3), node);
    NiSkinInstance* skin = new NiSkinInstance(new NiSkinData(0, nullptr, NiTransform()), node, nullptr);
    skin->SetSkinPartition(new NiSkinPartition);
    body->SetSkinInstance(skin);

    PrecacheStaticGeometry(node);
    EXPECT_EQ(plain->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
    EXPECT_EQ(head->GetModelData()->GetConsistency(), NiGeometryData::MUTABLE);
    EXPECT_EQ(body->GetModelData()->GetConsistency(), NiGeometryData::MUTABLE);
}

// Each case puts at most one controller in the graph, so a true result proves that the walk
// reached that one place.
TEST_F(SceneQuery, ControllerWalksReachPropertiesChildrenAndEffects)
{
    struct
    {
        const char* where;
        int place; // 0 none, 1 material property of a geometry, 2 child node, 3 light effect
    } cases[] = {{"no controllers", 0}, {"on a material property", 1}, {"on a child", 2}, {"on an effect", 3}};
    for (const auto& c : cases)
    {
        NiNodePtr root = new NiNode;
        NiNode* child = new NiNode;
        root->AttachChild(child);
        NiTriShape* shape = SceneQueryShape(SceneQueryData(3), child);
        NiMaterialProperty* material = new NiMaterialProperty;
        shape->AttachProperty(material);
        NiPointLightPtr light = new NiPointLight;
        root->AttachEffect(light);
        SceneQueryController* controller = nullptr;
        // Indexed by the case's place; entry 0 is never used because no controller is made for it.
        NiObjectNET* targets[] = {nullptr, material, child, light};
        if (c.place)
        {
            controller = new SceneQueryController;
            // Cycle type and active flag start at the opposite of what is expected later, so the
            // checks cannot pass on untouched values.
            controller->SetCycleType(NiTimeController::CLAMP);
            controller->SetAnimType(NiTimeController::APP_INIT);
            controller->SetTarget(targets[c.place]);
            controller->SetActive(false);
        }
        EXPECT_EQ(HasControllers(root), c.place != 0) << c.where;
        // Both setters return whether they found a controller, so they must agree with
        // HasControllers.
        EXPECT_EQ(SetAllControllersLoop(root), c.place != 0) << c.where;
        EXPECT_EQ(SetAllControllersPhase(root, 0.75f), c.place != 0) << c.where;
        if (controller)
        {
            EXPECT_EQ(controller->GetCycleType(), NiTimeController::LOOP) << c.where;
            EXPECT_EQ(controller->GetPhase(), 0.75f) << c.where;
            EXPECT_TRUE(controller->GetActive()) << "an app-time controller is started: " << c.where;
        }
        root->DetachEffect(light);
    }
    EXPECT_FALSE(SetAllControllersLoop(nullptr));
}
