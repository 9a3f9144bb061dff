// The morpher over small hand-made meshes: helper weights over a cycle (pulses, ramps, single
// cycles, strict bounds), the blend written into the displayed shapes, the base shape restored
// once, mismatched sources refused, and the morph-end notice.
#include "SceneTestSupport.h"

#include "client/scene/Morpher.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiMemObject.h"

#include <vector>

namespace
{
// A one-triangle shape whose vertices are all at x = value.
NiTriShape* MorphShape(float x, unsigned short vertices = 3)
{
    // The arrays go to the new shape as raw pointers and are not freed here, so both must come
    // from the engine's own allocator.
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    // Only x takes part in the checks; y just keeps the vertices apart.
    for (unsigned short i = 0; i < vertices; ++i)
        points[i] = NiPoint3(x, static_cast<float>(i), 0.0f);
    // There is one triangle whatever the vertex count. A count of 4 or 5 adds vertices that no
    // index uses, which is enough to make two sources disagree on their totals.
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    return new NiTriShape(vertices, points, nullptr, nullptr, nullptr, 0, 0, 1, indices);
}

// A node holding a shape at x and, below a child node, a second one at x + 100.
NiNode* MorphModel(float x, unsigned short secondVertices = 3)
{
    NiNode* root = new NiNode;
    root->AttachChild(MorphShape(x));
    NiNode* child = new NiNode;
    // The offset of 100 lets a test tell the nested shape from the direct one, and so see that the
    // blend also reaches shapes below child nodes. With secondVertices at 4 the model has 7
    // vertices instead of 6.
    child->AttachChild(MorphShape(x + 100.0f, secondVertices));
    root->AttachChild(child);
    return root;
}

float FirstX(NiAVObject* shape)
{
    // The cast is unchecked, so pass only a NiTriShape. Vertex 0 is enough, since MorphShape gives
    // every vertex the same x.
    return static_cast<NiTriShape*>(shape)->GetModelData()->GetVertices()[0].x;
}

// The callback is a plain function without access to the fixture, so the count lives at namespace
// scope and SetUp clears it for each test.
int32_t g_morphEnds = 0;
void* CountMorphEnd(void* owner)
{
    // A call without an owner is not counted, so a test that expects a count must first call
    // SetGameObject with a non-null pointer.
    if (owner)
        ++g_morphEnds;
    return nullptr;
}

class MorpherTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_morphEnds = 0;
        // The callback is shared by all morphers; it is saved before being replaced so that
        // TearDown can put it back for later tests.
        m_savedCallback = CMorpher::GetMorphEndCallback();
        CMorpher::SetMorphEndCallback(&CountMorphEnd);
    }
    void TearDown() override
    {
        CMorpher::SetMorphEndCallback(m_savedCallback);
        SceneTest::TearDown();
    }
    CMorpher::MorphEndCallback m_savedCallback = nullptr;
};

TEST_F(MorpherTest, HelperWeightsOverTheCycle)
{
    struct Row
    {
        const char* name;
        float cycle, duration, start;
        int32_t mode;
        float elapsed;
        float weight;
        bool finished;
    };
    // A pulse peaks halfway through its duration. With a duration of 0.2 the peak is at 0.1, so
    // 0.05 gives 0.05 / 0.1 = 0.5 and 0.15 gives the same on the way down. Time 5.1 in a 5 s cycle
    // is 0.1 again. A duration of 4 in a 2 s cycle peaks just as the cycle ends, leaving a plain
    // ramp: 1.5 / 2 = 0.75.
    const Row rows[] = {
        {"rising, a quarter into the pulse", 5.0f, 0.2f, 0.0f, 0, 0.05f, 0.5f, false},
        {"middle of the pulse", 5.0f, 0.2f, 0.0f, 0, 0.1f, 1.0f, false},
        {"falling", 5.0f, 0.2f, 0.0f, 0, 0.15f, 0.5f, false},
        {"after the pulse", 5.0f, 0.2f, 0.0f, 0, 0.3f, 0.0f, false},
        {"next cycle, looping", 5.0f, 0.2f, 0.0f, 0, 5.1f, 1.0f, false},
        {"exactly at the start: strict", 4.0f, 2.0f, 1.0f, 0, 1.0f, 0.0f, false},
        {"exactly at the end: strict", 4.0f, 2.0f, 1.0f, 0, 3.0f, 0.0f, false},
        {"pulse twice the cycle: a ramp", 2.0f, 4.0f, 0.0f, 0, 1.0f, 0.5f, false},
        {"single cycle reaches 1 and holds", 2.0f, 4.0f, 0.0f, 1, 2.5f, 1.0f, true},
        {"single cycle not yet done", 2.0f, 4.0f, 0.0f, 1, 1.5f, 0.75f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row needs a new helper, because its elapsed time is given in a single Update
        // counted from zero.
        CMorphHelper helper;
        helper.Init(true, row.cycle, row.duration, row.start, row.mode);
        EXPECT_EQ(helper.Update(row.elapsed), row.finished);
        EXPECT_NEAR(helper.m_weight, row.weight, 1e-4f);
        EXPECT_NEAR(helper.m_invWeight, 1.0f - row.weight, 1e-4f);
    }
    EXPECT_TRUE(TakeReports().empty());
    // A helper without a cycle is reported and takes no part; an inactive one is finished.
    CMorphHelper none;
    none.Init(true, 0.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0!=cycleSecond"});
    // True with a weight of 0 means finished without any influence, so such a helper cannot delay
    // the end of a morph.
    EXPECT_TRUE(none.Update(1.0f));
    EXPECT_EQ(none.m_weight, 0.0f);
}

TEST_F(MorpherTest, BlendsTheDisplayedShapesAndRestoresTheBaseOnce)
{
    NiNodePtr shown = MorphModel(0.0f);
    // Source 0 is the displayed model itself and supplies the base shape; source 1 is the target,
    // 10 further along x.
    std::vector<NiAVObjectPtr> sources = {NiAVObjectPtr(shown), NiAVObjectPtr(MorphModel(10.0f))};
    CMorpher morpher;
    int owner = 0;
    morpher.SetGameObject(&owner);
    morpher.SetSources(2, sources);
    ASSERT_FALSE(morpher.IsInvalid());
    morpher.SetEnable(true);
    // These plain pointers stay valid because shown holds the tree for the whole test.
    NiAVObject* first = shown->GetAt(0);
    NiAVObject* second = static_cast<NiNode*>(shown->GetAt(1))->GetAt(0);
    EXPECT_EQ(static_cast<NiTriShape*>(first)->GetModelData()->GetConsistency(), NiGeometryData::MUTABLE);
    morpher.SetMorphHelper(0, true, 5.0f, 0.2f, 0.0f, 0);
    // Both shapes blend with the same weight: 0 * 0.5 + 10 * 0.5 = 5 and 100 * 0.5 + 110 * 0.5 =
    // 105.
    EXPECT_TRUE(morpher.Update(0.05f)); // weight 0.5
    EXPECT_NEAR(FirstX(first), 5.0f, 1e-4f);
    EXPECT_NEAR(FirstX(second), 105.0f, 1e-4f);
    EXPECT_TRUE(morpher.Update(0.05f)); // weight 1
    EXPECT_NEAR(FirstX(first), 10.0f, 1e-4f);
    // The time is now 0.3, past the 0.2 pulse. The weight fell from 1 to 0, so one more write is
    // needed; without it the shape would stay at the target.
    EXPECT_TRUE(morpher.Update(0.2f)); // back to 0: the base is written
    EXPECT_NEAR(FirstX(first), 0.0f, 1e-4f);
    EXPECT_FALSE(morpher.Update(0.1f)); // nothing changes outside the pulse
    // A looping helper never ends the morph.
    EXPECT_EQ(g_morphEnds, 0);
    // Setting the helper again has to restart its time. Counted on from 0.4, the next step would
    // land at 0.5, outside the pulse, and there would be nothing to restore.
    morpher.SetMorphHelper(0, true, 5.0f, 0.2f, 0.0f, 0);
    morpher.Update(0.1f);
    EXPECT_TRUE(morpher.RestoreBaseShape());
    EXPECT_NEAR(FirstX(first), 0.0f, 1e-4f);
    // The first call already put the base back, so the second finds nothing to do and says so.
    EXPECT_FALSE(morpher.RestoreBaseShape());
    morpher.SetEnable(false);
    EXPECT_EQ(static_cast<NiTriShape*>(first)->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
    EXPECT_FALSE(morpher.Update(0.1f));
}

TEST_F(MorpherTest, SingleCycleEndsOnceAndInactiveHelpersDoNotHoldItBack)
{
    NiNodePtr shown = MorphModel(0.0f);
    std::vector<NiAVObjectPtr> sources = {NiAVObjectPtr(shown), NiAVObjectPtr(MorphModel(10.0f)),
                                          NiAVObjectPtr(MorphModel(20.0f))};
    CMorpher morpher;
    int owner = 0;
    morpher.SetGameObject(&owner);
    morpher.SetSources(3, sources);
    morpher.SetEnable(true);
    // Helper n drives source n + 1, so three sources leave helpers 0 and 1 as the valid indices.
    morpher.SetMorphHelper(0, true, 1.0f, 0.5f, 0.0f, 1);
    morpher.SetMorphHelper(1, false, 1.0f, 0.5f, 0.0f, 0);
    morpher.Update(0.5f);
    EXPECT_EQ(g_morphEnds, 0);
    // The steps add up to the full 1 s cycle here, which ends the morph. Helper 1 is set to loop
    // and would never finish, but being inactive it does not count.
    morpher.Update(0.5f);
    EXPECT_EQ(g_morphEnds, 1);
    morpher.Update(0.5f);
    EXPECT_EQ(g_morphEnds, 1);
    // A newly set helper arms the notice again, so a second end is counted once its own cycle is
    // over.
    morpher.SetMorphHelper(1, true, 1.0f, 0.5f, 0.0f, 1);
    morpher.Update(1.0f);
    EXPECT_EQ(g_morphEnds, 2);
    // Out-of-range helper indices change nothing.
    morpher.SetMorphHelper(2, true, 1.0f, 0.5f, 0.0f, 1);
    morpher.SetMorphHelper(-1, true, 1.0f, 0.5f, 0.0f, 1);
    EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(MorpherTest, UnusableSourcesLeaveTheModelUnmorphed)
{
    struct Row
    {
        const char* name;
        std::vector<NiAVObjectPtr> sources;
        int32_t count;
        std::vector<std::string> reports;
    };
    // The reports are compared as whole strings, numbers included. Models are compared by their
    // total, 3 + 3 = 6 against 3 + 4 = 7, while bare shapes are compared directly, 3 against 5.
    // Fewer than two sources is no error and reports nothing, yet still leaves the morpher
    // invalid.
    const Row rows[] = {
        {"no source", {}, 0, {}},
        {"one source", {NiAVObjectPtr(MorphModel(0.0f))}, 1, {}},
        {"totals differ",
         {NiAVObjectPtr(MorphModel(0.0f)), NiAVObjectPtr(MorphModel(1.0f, 4))},
         2,
         {"m_numModelVertex == modelVertexCount: 몰핑 데이터가 잘못되었어요!! sourceIndex(1) m_numModelVertex(6) "
          "modelVertexCount(7)"}},
        {"single shapes differ",
         {NiAVObjectPtr(MorphShape(0.0f)), NiAVObjectPtr(MorphShape(1.0f, 5))},
         2,
         {"count == numMeshVertex: 몰핑 데이터가 잘못되었어요!! m_meshVertex(3) meshVertex(5)"}},
        {"a count above the models given",
         {NiAVObjectPtr(MorphModel(0.0f))},
         4,
         {"numSource == static_cast<int32_t>(sourceModels.size())"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CMorpher morpher;
        morpher.SetSources(row.count, row.sources);
        EXPECT_TRUE(morpher.IsInvalid());
        morpher.SetEnable(true);
        EXPECT_FALSE(morpher.IsEnabled());
        EXPECT_FALSE(morpher.Update(0.1f));
        EXPECT_FALSE(morpher.RestoreBaseShape());
        // Checked last, so it also shows that enabling, updating and restoring an invalid morpher
        // add no reports of their own.
        EXPECT_EQ(TakeReports(), row.reports);
    }
}
} // namespace
