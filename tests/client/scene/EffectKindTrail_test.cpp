// The trail motion over a node the test moves: quads added per frame, long steps filled on the
// Hermite curves back to the previous points, the unfilled tail, the fade and end of a
// non-looping trail, the light colour, and trails the effect table cannot make.
#include "SceneTestSupport.h"

#include "client/scene/EffectKind.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "platform/os/Log.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Checks each axis on its own within 1e-4, because the curve points come from float arithmetic
// that need not round like the expected ones.
void ExpectPoint(const NiPoint3& actual, const NiPoint3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The cubic Hermite curve written out, to check the trail's subdivision against.
NiPoint3 ExpectedHermite(const NiPoint3& p1, const NiPoint3& t1, const NiPoint3& p2, const NiPoint3& t2, float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights give p1 at s = 0 and p2 at s = 1, and those of the two points add up to 1 in
    // between. The tangents count only inside the curve.
    return p1 * (2 * s3 - 3 * s2 + 1) + t1 * (s3 - 2 * s2 + s) + p2 * (-2 * s3 + 3 * s2) + t2 * (s3 - s2);
}

// Holds one trail and the node it follows. A test calls Build once and then MoveTo for each frame,
// with times that rise.
class EffectKindTrailTest : public SceneTest
{
protected:
    // A trail of N quads, height 10, longest step 1, following m_node from the origin.
    void Build(unsigned int quads, float life = 5.0f, bool loop = false, const NiPoint3& colour = NiPoint3(0, 0, 0))
    {
        // The node must stand at the origin before Init, since the unfilled vertices are expected
        // to stay at the starting position.
        m_node->SetTranslate(NiPoint3(0, 0, 0));
        m_node->Update(0.0f);
        // The vector packs height, life and the loop flag. The 1.0f after the height offset is the
        // speed, which acts as the longest step.
        Trail().Init(m_root, m_node, colour, NiPoint3(10.0f, life, loop ? 1.0f : 0.0f), 0.0f, 1.0f,
                     static_cast<float>(quads), "trail.dds");
        ASSERT_TRUE(Trail().IsBuilt());
    }
    bool MoveTo(float x, float time)
    {
        m_node->SetTranslate(NiPoint3(x, 0, 0));
        // Refreshes the node's world transform first; otherwise the trail would follow the place
        // of the frame before.
        m_node->Update(0.0f);
        // Both positions are zero, so all movement seen in the trail comes from the node. The
        // result is false once the trail has ended.
        return Trail().Update(time, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiMatrix3::IDENTITY);
    }
    const NiPoint3* ShapeVertices() const { return Trail().GetShape()->GetModelData()->GetVertices(); }
    float Alpha() const
    {
        return static_cast<NiMaterialProperty*>(Trail().GetShape()->GetProperty(NiProperty::MATERIAL))->GetAlpha();
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        m_root = new NiNode;
        m_node = new NiNode;
        m_pTrail = std::make_unique<CEffectKindTrail>();
    }
    void TearDown() override
    {
        // The trail goes before the root and node it was given, and all three before the base
        // class tears down. Left to the member destructors, they would outlive that teardown.
        m_pTrail.reset();
        m_root = nullptr;
        m_node = nullptr;
        SceneTest::TearDown();
    }

    NiNodePtr m_root;
    NiNodePtr m_node;
    std::unique_ptr<CEffectKindTrail> m_pTrail;
    // Const, yet it hands out a mutable trail, so that the const helpers above can use it too.
    CEffectKindTrail& Trail() const { return *m_pTrail; }
};

TEST_F(EffectKindTrailTest, ShortStepsAddOneQuadEachUntilTheTrailIsFull)
{
    Build(4);
    const unsigned short* triangles =
        static_cast<NiTriShapeDynamicData*>(Trail().GetShape()->GetModelData())->GetTriList();
    // Edge k owns vertices 2k (lower) and 2k + 1 (upper). A count of 4 means four edges, so three
    // gaps of two triangles each: 18 indices.
    const unsigned short expected[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6};
    for (unsigned int i = 0; i < 18; i++)
        EXPECT_EQ(triangles[i], expected[i]) << "index " << i;
    const NiPoint2* uv = Trail().GetShape()->GetModelData()->GetTextures();
    // Vertex 5 is the upper corner of edge 2, so u = 2 / 4 and v = 1.
    EXPECT_EQ(uv[5].x, 0.5f);
    EXPECT_EQ(uv[5].y, 1.0f);

    // Steps of 0.5 stay under the longest step of 1. Frames 5 and 6 go past the four edges, so the
    // oldest drop out: at frame 6 the edges stand at 3, 2.5, 2 and 1.5.
    for (int frame = 1; frame <= 6; frame++)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_TRUE(MoveTo(0.5f * static_cast<float>(frame), 0.1f * static_cast<float>(frame)));
        EXPECT_EQ(Trail().GetFilledCount(), std::min(frame, 4));
        // Edge k holds the node position of k frames ago.
        for (int k = 0; k < std::min(frame, 4); k++)
        {
            const float x = 0.5f * static_cast<float>(frame - k);
            ExpectPoint(ShapeVertices()[2 * k], NiPoint3(x, 0, 0), "lower corner of edge " + std::to_string(k));
            ExpectPoint(ShapeVertices()[2 * k + 1], NiPoint3(x, 0, 10), "upper corner of edge " + std::to_string(k));
        }
        // Until the trail is full the rest stay at the node position of the start.
        for (int j = 2 * std::min(frame, 4); j < 8; j++)
            ExpectPoint(ShapeVertices()[j], NiPoint3(0, 0, 0), "unfilled vertex " + std::to_string(j));
        // The texture stays on the trail's edges, not on its points.
        EXPECT_EQ(Trail().GetShape()->GetModelData()->GetTextures()[5].x, 0.5f);
    }
    EXPECT_EQ(Trail().GetShape()->GetModelData()->GetActiveVertexCount(), 8);
}

TEST_F(EffectKindTrailTest, ALongStepIsFilledOnHermiteCurves)
{
    Build(8);
    ASSERT_TRUE(MoveTo(0.5f, 0.1f));
    // The upper point moves 3.5 longest steps: three new edges at s = 1/4, 2/4, 3/4.
    ASSERT_TRUE(MoveTo(4.0f, 0.2f));
    // One edge from the short step plus the three new ones.
    EXPECT_EQ(Trail().GetFilledCount(), 4);
    const NiPoint3* points = Trail().GetPoints();
    const NiPoint3 zero(0, 0, 0);
    for (int j = 0; j < 3; j++)
    {
        // The newest stored edge lies at s = 1/4, not at the node. For j = 0, x = 4 * 0.84375 +
        // 0.5 * 0.15625 + 0.5 * 0.046875, about 3.477.
        const float s = static_cast<float>(j + 1) / 4.0f;
        // The curve leaves the new point with no tangent and meets the old one with (-0.5, 0, 0),
        // the step from that point back to the origin.
        ExpectPoint(points[2 * j + 1],
                    ExpectedHermite(NiPoint3(4, 0, 10), zero, NiPoint3(0.5f, 0, 10), NiPoint3(-0.5f, 0, 0), s),
                    "upper corner of new edge " + std::to_string(j));
        ExpectPoint(points[2 * j],
                    ExpectedHermite(NiPoint3(4, 0, 0), zero, NiPoint3(0.5f, 0, 0), NiPoint3(-0.5f, 0, 0), s),
                    "lower corner of new edge " + std::to_string(j));
    }
    ExpectPoint(points[6], NiPoint3(0.5f, 0, 0), "the old newest edge moved back by three");
    ExpectPoint(points[7], NiPoint3(0.5f, 0, 10), "the old newest edge moved back by three");

    // A step too long for the whole trail (or not finite) fills every edge and no more.
    ASSERT_TRUE(MoveTo(1000.0f, 0.3f));
    EXPECT_EQ(Trail().GetFilledCount(), 8);
    // An infinite distance has no valid integer step count, so the limit must hold for it as well.
    ASSERT_TRUE(MoveTo(std::numeric_limits<float>::infinity(), 0.4f));
    EXPECT_EQ(Trail().GetFilledCount(), 8);
}

TEST_F(EffectKindTrailTest, ANonLoopingTrailDimsForItsLastMomentAndEnds)
{
    Build(4, 1.0f, false);
    const struct
    {
        float time;
        bool alive;
        // One trail runs through all rows. With a life of 1 it dims at exactly 1.0, still lives at
        // 1.2 and ends just after, keeping its alpha of 0.3.
        float alpha;
    } steps[] = {{0.5f, true, 1.0f}, {0.99f, true, 1.0f}, {1.0f, true, 0.3f}, {1.2f, true, 0.3f}, {1.21f, false, 0.3f}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(MoveTo(step.time, step.time), step.alive) << "at " << step.time;
        EXPECT_FLOAT_EQ(Alpha(), step.alpha) << "at " << step.time;
    }
}

TEST_F(EffectKindTrailTest, ALoopingTrailLivesOnAndTheLightIsTheRecordColourOrWhite)
{
    Build(4, 1.0f, true, NiPoint3(0.5f, 0.25f, 0.0f));
    // A hundred lifetimes have passed, yet the looping trail neither dims nor ends.
    EXPECT_TRUE(MoveTo(1.0f, 100.0f));
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Trail().GetLight()->GetAmbientColor(), NiColor(0.5f, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(Trail().GetLight()->GetDimmer(), 1.5f);

    CEffectKindTrail white;
    NiNodePtr root = new NiNode;
    // A colour of all zeros counts as none given, so the light turns white instead of black.
    white.Init(root, m_node, NiPoint3(0, 0, 0), NiPoint3(10, 1, 0), 0, 1, 4, "trail.dds");
    EXPECT_EQ(white.GetLight()->GetAmbientColor(), NiColor(1, 1, 1));
    white.Release();
    // A second Release must do no harm.
    white.Release();
    EXPECT_FALSE(white.IsBuilt());
}

TEST_F(EffectKindTrailTest, TrailsTheTableCannotMakeAreNotBuilt)
{
    // Static because the lambda captures nothing and so cannot reach an ordinary local. It
    // outlives the test body, hence the clear.
    static std::vector<std::string> lines;
    lines.clear();
    OsSetLogCapture([](OsLogLevel, const char* line) { lines.push_back(line); });
    const struct
    {
        const char* what;
        float speed;
        float quads;
        bool node;
    } cases[] = {{"speed 0", 0.0f, 8, true},
                 {"negative speed", -2.0f, 8, true},
                 {"NaN speed", std::numeric_limits<float>::quiet_NaN(), 8, true},
                 {"no quad", 1.0f, 0, true},
                 {"one quad", 1.0f, 1, true},
                 {"negative count", 1.0f, -5, true},
                 {"5000 quads", 1.0f, 5000, true},
                 {"huge count", 1.0f, 1e30f, true},
                 {"no source node", 1.0f, 8, false}};
    for (const auto& c : cases)
    {
        CEffectKindTrail trail;
        NiNodePtr root = new NiNode;
        // The cast gives both branches of the choice a plain pointer type.
        trail.Init(root, c.node ? static_cast<NiNode*>(m_node) : nullptr, NiPoint3(0, 0, 0), NiPoint3(10, 1, 0), 0,
                   c.speed, c.quads, "trail.dds");
        EXPECT_FALSE(trail.IsBuilt()) << c.what;
        // A refused Init must leave nothing attached to the root.
        EXPECT_EQ(root->GetArrayCount(), 0u) << c.what;
        // An unbuilt trail answers as an ended one.
        EXPECT_FALSE(trail.Update(0.1f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiMatrix3::IDENTITY)) << c.what;
    }
    // Ends the capture before the lines are counted.
    OsSetLogCapture(nullptr);
    EXPECT_TRUE(TakeReports().empty()) << "table data gives debug lines, never a box";
    // Each kind of fault is reported once in a run.
    EXPECT_LE(lines.size(), 3u);

    // The ends of the range work.
    for (float quads : {2.0f, 4999.0f})
    {
        // Two edges are the fewest that enclose a quad, and 4999 is the last count before the
        // refused 5000.
        CEffectKindTrail trail;
        NiNodePtr root = new NiNode;
        trail.Init(root, m_node, NiPoint3(0, 0, 0), NiPoint3(10, 1, 0), 0, 1.0f, quads, "trail.dds");
        EXPECT_TRUE(trail.IsBuilt()) << quads;
        // The node has not moved since Init, so this also covers a step of zero length.
        EXPECT_TRUE(trail.Update(0.1f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiMatrix3::IDENTITY)) << quads;
    }
}
} // namespace
