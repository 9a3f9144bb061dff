// Foot marks: the texture of each foot, the direction of the print, the three-second fade on
// the replaceable frame steps, and the world's hand-over from the foot-step message.
#include "SceneTestSupport.h"

#include "client/render/Renderer.h"
#include "client/scene/FootMark.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexturingProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
class FootMarkTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        SceneTest::TearDown();
    }
};

TEST_F(FootMarkTest, EachFootItsTextureAndThePrintAlongTheWalk)
{
    const struct
    {
        int32_t leftFoot;
        NiPoint3 direction;
        const char* texture;
    } cases[] = {{1, NiPoint3(1, 0, 0), "footMark_L.dds"},
                 {0, NiPoint3(1, 0, 0), "footMark_R.dds"},
                 {7, NiPoint3(0, 1, 0), "footMark_L.dds"}};
    std::vector<NiPoint3> axes;
    for (const auto& c : cases)
    {
        CFootMark mark;
        mark.Init(NiPoint3(30, 40, 0), c.direction, 4.0f, c.leftFoot);
        ASSERT_NE(mark.GetDecal(), nullptr);
        EXPECT_EQ(mark.GetDecal()->GetTextureName(), c.texture);
        axes.push_back(mark.GetDecal()->GetUAxis());
    }
    // The print made along +y is turned by 90 degrees against the one along +x.
    EXPECT_NEAR(axes[0].Dot(axes[2]), 0.0f, 1e-6f);
    EXPECT_NEAR(axes[0].Length(), 1.0f, 1e-6f);
}

TEST_F(FootMarkTest, AMarkFadesOverThreeSecondsAndEnds)
{
    CFootMark mark;
    mark.Init(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 4.0f, 1);
    const struct
    {
        float dt;
        bool finished;
        float alpha;
    } steps[] = {{1.0f, false, 2.0f / 3.0f}, {1.0f, false, 1.0f / 3.0f}, {1.0f, true, 1.0f / 3.0f}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(mark.Update(step.dt, 0.0f), step.finished);
        mark.Render(nullptr);
        EXPECT_NEAR(mark.GetDecal()->GetColor().a, step.alpha, 1e-5f) << "the last step writes no alpha";
    }
    CFootMark once;
    once.Init(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 4.0f, 0);
    EXPECT_TRUE(once.Update(3.5f, 0.0f));

    // Messages change nothing; the mark has no place to give or take.
    TakeReports(); // the decal's own, of a game state without its tables
    EXPECT_EQ(once.OnMessage(nullptr, 1, 2, 3), 0);
    EXPECT_EQ(once.GetPosition(), NiPoint3(0, 0, 0));
    once.SetPosition(NiPoint3(1, 1, 1));
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"false", "false"}));
}

// The marks of one foot share one set of properties, and the set carries the settings and the
// texture a decal of that texture makes for itself, so that the marks draw as before.
TEST_F(FootMarkTest, MarksOfOneFootShareThePropertiesADecalWouldMakeForItself)
{
    auto PropertiesOf = [](const CDecal* decal) {
        NiTriShape* shape = decal ? decal->GetTerrainShape() : nullptr;
        return shape ? shape->GetPropertyState() : nullptr;
    };
    std::shared_ptr<const CDecal::SProperties> sets[2];
    for (int32_t leftFoot : {0, 1})
    {
        sets[leftFoot] = CDecal::SharedProperties(CFootMark::TextureName(leftFoot));
        ASSERT_NE(sets[leftFoot], nullptr);
        const NiProperty* const expected[] = {sets[leftFoot]->texturing, sets[leftFoot]->vertexColor,
                                              sets[leftFoot]->alpha, sets[leftFoot]->depth};
        CDecal own;
        own.Init(4.0f, 4.0f, 8, CFootMark::DECAL_DEPTH, CFootMark::TextureName(leftFoot),
                 NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        own.SetPosition(NiPoint3(30, 40, 0));
        CFootMark first, second;
        first.Init(NiPoint3(30, 40, 0), NiPoint3(1, 0, 0), 4.0f, leftFoot);
        second.Init(NiPoint3(75, 12, 0), NiPoint3(0, 1, 0), 4.0f, leftFoot);
        const NiPropertyState* ownState = PropertiesOf(&own);
        const NiPropertyState* firstState = PropertiesOf(first.GetDecal());
        const NiPropertyState* secondState = PropertiesOf(second.GetDecal());
        ASSERT_TRUE(ownState && firstState && secondState) << leftFoot;
        const int types[] = {NiProperty::TEXTURING, NiProperty::VERTEX_COLOR, NiProperty::ALPHA, NiProperty::ZBUFFER};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(firstState->GetProperty(types[k]), expected[k]) << leftFoot << " " << types[k];
            EXPECT_EQ(secondState->GetProperty(types[k]), expected[k]) << leftFoot << " " << types[k];
            EXPECT_NE(ownState->GetProperty(types[k]), expected[k]) << leftFoot << " " << types[k];
        }
        // Equal settings and texture: the decal list draws the own and the shared one alike.
        EXPECT_TRUE(CRenderer::DecalsDrawAlike(own.GetTerrainShape(), first.GetDecal()->GetTerrainShape())) << leftFoot;
    }
    EXPECT_NE(sets[0], sets[1]) << "each foot its own texture";
}

// The fade reaches the decal's colours when the mark is handed to be drawn: however many updates
// ran since (a frame not drawn, a pass that draws nothing), the draw shows the alpha of the time
// passed, every vertex of the decal holds it and its shapes' data are flagged to be packed again;
// a render with the time unchanged flags nothing.
TEST_F(FootMarkTest, TheDrawShowsTheFadeOfTheTimePassed)
{
    CFootMark mark;
    mark.Init(NiPoint3(30, 40, 0), NiPoint3(1, 0, 0), 4.0f, 1);
    const CDecal* decal = mark.GetDecal();
    ASSERT_NE(decal, nullptr);
    ASSERT_NE(decal->GetTerrainShape(), nullptr);
    NiGeometryData* data = decal->GetTerrainShape()->GetModelData();
    ASSERT_NE(data, nullptr);
    const struct
    {
        std::vector<float> updates;
        float alpha;
        bool flagged;
    } cases[] = {
        {{0.75f}, 0.75f, true},            // one frame
        {{0.3f, 0.3f, 0.15f}, 0.5f, true}, // three updates, one draw
        {{}, 0.5f, false},                 // drawn again, no time passed
        {{0.0f}, 0.5f, false},             // an update of no time
        {{0.5f, 0.25f}, 0.25f, true},      // the last stretch before the end
    };
    float time = 0.0f;
    for (const auto& c : cases)
    {
        for (float dt : c.updates)
        {
            EXPECT_FALSE(mark.Update(dt, 0.0f));
            time += dt;
        }
        data->ClearRevisionID();
        mark.Render(nullptr);
        EXPECT_NEAR(decal->GetColor().a, c.alpha, 1e-5f) << time;
        for (int32_t k = 0; k < decal->GetTerrainVertexCount(); ++k)
            EXPECT_EQ(decal->GetTerrainColors()[k].a, decal->GetColor().a) << time << " vertex " << k;
        EXPECT_EQ((data->GetDirtyFlags() & NiGeometryData::COLOR_MASK) != 0, c.flagged) << time;
    }
}

// A mark that leaves the world gives its decal back, and the next mark of that foot lays it again
// as a new mark would lay one of its own; the other foot makes its own, the pool holds at most
// its size, and the world's end frees what waits.
TEST_F(FootMarkTest, AFinishedMarksDecalIsLaidAgainByTheNextMarkOfItsFoot)
{
    CFootMark::ReleaseDecalPool();
    CFootMark first;
    first.Init(NiPoint3(30, 40, 0), NiPoint3(1, 0, 0), 4.0f, 1);
    EXPECT_TRUE(first.Update(3.5f, 0.0f));
    const CDecal* given = first.GetDecal();
    ASSERT_NE(given, nullptr);
    first.OnRemove();
    EXPECT_EQ(first.GetDecal(), nullptr);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 1u);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 0u);

    CFootMark right;
    right.Init(NiPoint3(75, 12, 0), NiPoint3(0, 1, 0), 4.0f, 0);
    EXPECT_NE(right.GetDecal(), given) << "the other foot's texture";
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 1u);

    CFootMark again;
    again.Init(NiPoint3(75, 12, 0), NiPoint3(0, 1, 0), 4.0f, 1);
    EXPECT_EQ(again.GetDecal(), given);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 0u);
    EXPECT_EQ(again.GetElapsed(), 0.0f);
    EXPECT_FALSE(again.Update(1.0f, 0.0f)) << "a whole fade again";

    CFootMark fresh;
    fresh.Init(NiPoint3(75, 12, 0), NiPoint3(0, 1, 0), 4.0f, 1);
    fresh.Update(1.0f, 0.0f);
    const CDecal* a = again.GetDecal();
    const CDecal* b = fresh.GetDecal();
    ASSERT_TRUE(a->GetTerrainShape() && b->GetTerrainShape());
    EXPECT_EQ(a->GetTextureName(), b->GetTextureName());
    EXPECT_EQ(a->GetUAxis(), b->GetUAxis());
    EXPECT_EQ(a->GetColor(), b->GetColor());
    ASSERT_EQ(a->GetTerrainVertexCount(), b->GetTerrainVertexCount());
    for (int32_t k = 0; k < a->GetTerrainVertexCount(); ++k)
    {
        EXPECT_EQ(a->GetTerrainVertices()[k], b->GetTerrainVertices()[k]) << k;
        EXPECT_EQ(a->GetTerrainUVs()[k].x, b->GetTerrainUVs()[k].x) << k;
        EXPECT_EQ(a->GetTerrainUVs()[k].y, b->GetTerrainUVs()[k].y) << k;
        EXPECT_EQ(a->GetTerrainColors()[k], b->GetTerrainColors()[k]) << k;
    }
    EXPECT_TRUE(CRenderer::DecalsDrawAlike(a->GetTerrainShape(), b->GetTerrainShape()));

    // More finished marks than the pool holds: the rest go with their marks.
    {
        std::vector<CFootMark> marks(CFootMark::DECAL_POOL_SIZE + 3);
        for (CFootMark& mark : marks)
            mark.Init(NiPoint3(5, 5, 0), NiPoint3(1, 0, 0), 4.0f, 0);
        for (CFootMark& mark : marks)
            mark.OnRemove();
    }
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), CFootMark::DECAL_POOL_SIZE);

    // The world hands its finished marks' decals over and frees them with its objects.
    CGameWorld* world = CGameWorld::Get();
    CFootMark::ReleaseDecalPool();
    world->CreateFootMark(NiPoint3(5, 5, 0), NiPoint3(0, 1, 0), 1);
    world->CreateFootMark(NiPoint3(6, 5, 0), NiPoint3(0, 1, 0), 0);
    for (int i = 0; i < 4; i++)
        world->UpdateDynamicObjectAndTryDelete(1.0f, static_cast<float>(i));
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 1u);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 1u);
    world->DeleteAllGameObjects();
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 0u);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 0u);
}

TEST_F(FootMarkTest, TheWorldMakesMarksAndRemovesThemWhenFaded)
{
    CGameWorld* world = CGameWorld::Get();
    const size_t before = world->GetGameObjectCount();
    world->CreateFootMark(NiPoint3(5, 5, 0), NiPoint3(0, 1, 0), 1);
    world->CreateFootMark(NiPoint3(6, 5, 0), NiPoint3(0, 1, 0), 0);
    EXPECT_EQ(world->GetGameObjectCount(), before + 2);
    for (int i = 0; i < 4; i++)
        world->UpdateDynamicObjectAndTryDelete(1.0f, static_cast<float>(i));
    world->UpdateDynamicObjectAndTryDelete(0.1f, 5.0f);
    EXPECT_EQ(world->GetGameObjectCount(), before);
}
} // namespace

// A mark over one terrain cell needs 4 vertices, over two cells side by side 6, over four 9; the
// renderer's buffers of a decal's shape grow to the most it has been laid with. A mark takes the
// spare laid with as many (the latest of them), else the fewest above, else the one laid with the
// most, so that the decals' buffers stop growing once each count has decals of its own.
// A crowd's marks swing above their last peak: the decals beyond it were made, half as many again
// as were out, when the spares first ran dry, each laid once with its shapes, not one new decal for
// each mark beyond the peak. A few marks make no spares ahead.
TEST_F(FootMarkTest, MarksBeyondTheLastPeakTakeDecalsMadeAheadInOneGrowth)
{
    CFootMark::ReleaseDecalPool();
    std::vector<std::unique_ptr<CFootMark>> marks;
    const auto layUpTo = [&marks](size_t count) {
        size_t growths = 0;
        while (marks.size() < count)
        {
            const size_t before = CFootMark::GetDecalPoolCount(0);
            marks.push_back(std::make_unique<CFootMark>());
            const float x = 5.0f + 3.0f * static_cast<float>(marks.size() % 7);
            marks.back()->Init(NiPoint3(x, 5, 0), NiPoint3(1, 0, 0), 4.0f, 0);
            EXPECT_NE(marks.back()->GetDecal(), nullptr);
            EXPECT_NE(marks.back()->GetDecal()->GetTerrainShape(), nullptr);
            growths += CFootMark::GetDecalPoolCount(0) > before ? 1 : 0;
        }
        return growths;
    };
    const auto removeAll = [&marks]() {
        for (auto& mark : marks)
            mark->OnRemove();
        marks.clear();
    };
    layUpTo(CFootMark::DECAL_GROWTH_FROM);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 0u) << "a few marks make no spares ahead";
    EXPECT_EQ(CFootMark::GetDecalsOutCount(0), CFootMark::DECAL_GROWTH_FROM);
    layUpTo(60);
    removeAll();
    EXPECT_EQ(CFootMark::GetDecalsOutCount(0), 0u);
    const size_t kept = CFootMark::GetDecalPoolCount(0);
    EXPECT_GE(kept, 60u);
    EXPECT_LE(kept, 90u) << "the spares made ahead stay within half the peak";

    EXPECT_EQ(layUpTo(kept + kept / 3), 1u) << "one growth serves the swing";
    removeAll();
    const size_t grown = CFootMark::GetDecalPoolCount(0);
    EXPECT_EQ(grown, kept + 1 + kept / 2) << "the decal of the mark that found none, and half those out";
    EXPECT_EQ(layUpTo(grown), 0u);
    removeAll();
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), grown);
    CFootMark::ReleaseDecalPool();
}

// A crowd arriving makes its marks' decals ahead: each foot's decals out and waiting come to the
// count asked for (the marks out count), its marks then take them without a growth, and the
// waiting stay within the pool's size.
TEST_F(FootMarkTest, ACrowdsMarksTakeTheDecalsReservedAtItsArrival)
{
    CFootMark::ReleaseDecalPool();
    std::vector<std::unique_ptr<CFootMark>> marks;
    for (int i = 0; i < 10; ++i)
    {
        marks.push_back(std::make_unique<CFootMark>());
        marks.back()->Init(NiPoint3(10, 10, 0), NiPoint3(1, 0, 0), CFootMark::MARK_SIZE, 0);
    }
    CFootMark::ReserveDecals(60, NiPoint3(33, 47, 0), NiPoint3(0, 1, 0));
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 50u) << "the marks out count towards the total";
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 60u);
    CFootMark::ReserveDecals(30, NiPoint3(33, 47, 0), NiPoint3(0, 1, 0));
    EXPECT_EQ(CFootMark::GetDecalPoolCount(1), 60u) << "a smaller count makes none";

    // Marks anywhere, over one to four cells, take the decals made ahead; each has its shape.
    const NiPoint3 places[] = {NiPoint3(10, 10, 0), NiPoint3(20, 10, 0), NiPoint3(20, 20, 0), NiPoint3(-55, 7, 0)};
    for (int i = 0; i < 50; ++i)
    {
        const size_t before = CFootMark::GetDecalPoolCount(0);
        marks.push_back(std::make_unique<CFootMark>());
        const NiPoint3& at = places[i % 4];
        marks.back()->Init(at, NiPoint3(1, 0, 0), CFootMark::MARK_SIZE, 0);
        ASSERT_NE(marks.back()->GetDecal(), nullptr);
        EXPECT_NE(marks.back()->GetDecal()->GetTerrainShape(), nullptr);
        EXPECT_EQ(marks.back()->GetDecal()->GetTerrainVertexCount(),
                  CDecal::TerrainVertexCountAt(at, CFootMark::MARK_SIZE, CFootMark::MARK_SIZE));
        EXPECT_EQ(CFootMark::GetDecalPoolCount(0), before - 1) << "mark " << i << " took a decal made ahead";
    }
    EXPECT_EQ(CFootMark::GetDecalsOutCount(0), 60u);
    for (auto& mark : marks)
        mark->OnRemove();
    marks.clear();
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 60u);

    CFootMark::ReserveDecals(CFootMark::DECAL_POOL_SIZE + 10, NiPoint3(33, 47, 0), NiPoint3(0, 1, 0));
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), CFootMark::DECAL_POOL_SIZE) << "the pool's size bounds it";
    CFootMark::ReleaseDecalPool();
}

TEST_F(FootMarkTest, AMarkTakesTheSpareDecalLaidOverAsManyTerrainCells)
{
    CFootMark::ReleaseDecalPool();
    struct Place
    {
        NiPoint3 at;
        int64_t vertices;
    };
    const Place one{NiPoint3(10, 10, 0), 4};
    const Place twoAcross{NiPoint3(20, 10, 0), 6};
    const Place twoAlong{NiPoint3(10, 40, 0), 6};
    const Place four{NiPoint3(20, 20, 0), 9};
    std::vector<const CDecal*> laid;
    {
        // All laid before any is given back: each makes a decal of its own.
        CFootMark first[4];
        int index = 0;
        for (const Place& place : {one, twoAcross, twoAlong, four})
        {
            EXPECT_EQ(CDecal::TerrainVertexCountAt(place.at, 4.0f, 4.0f), place.vertices);
            CFootMark& mark = first[index++];
            mark.Init(place.at, NiPoint3(1, 0, 0), 4.0f, 0);
            ASSERT_NE(mark.GetDecal(), nullptr);
            EXPECT_EQ(mark.GetDecal()->GetTerrainVertexCount(), place.vertices) << "as foretold";
            laid.push_back(mark.GetDecal());
        }
        for (CFootMark& mark : first)
            mark.OnRemove();
    }
    ASSERT_EQ(CFootMark::GetDecalPoolCount(0), 4u);
    EXPECT_EQ(CDecal::TerrainVertexCountAt(NiPoint3(1.0e9f, 0, 0), 4.0f, 4.0f), 0) << "outside the world";

    struct Case
    {
        Place place;
        const CDecal* taken;
        const char* why;
    };
    const Case cases[] = {
        {four, laid[3], "the one laid over four cells"},
        {one, laid[0], "the one laid over one cell"},
        {twoAcross, laid[2], "the latest of the two laid over two cells"},
        {four, laid[1], "none laid over four is left: the one laid with the most"},
    };
    std::vector<std::unique_ptr<CFootMark>> marks;
    for (const Case& c : cases)
    {
        marks.push_back(std::make_unique<CFootMark>());
        marks.back()->Init(c.place.at, NiPoint3(0, 1, 0), 4.0f, 0);
        EXPECT_EQ(marks.back()->GetDecal(), c.taken) << c.why;
        EXPECT_EQ(marks.back()->GetDecal()->GetTerrainVertexCount(), c.place.vertices);
    }
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), 0u);

    // The last decal is now laid over four cells: given back, it serves a mark over two as the
    // only spare, and keeps its count of four for the next.
    marks.back()->OnRemove();
    CFootMark two;
    two.Init(twoAlong.at, NiPoint3(1, 0, 0), 4.0f, 0);
    EXPECT_EQ(two.GetDecal(), laid[1]);
    two.OnRemove();
    marks[1]->OnRemove(); // laid over one cell
    CFootMark again;
    again.Init(four.at, NiPoint3(1, 0, 0), 4.0f, 0);
    EXPECT_EQ(again.GetDecal(), laid[1]) << "still counted as laid over four cells";
    CFootMark::ReleaseDecalPool();
}
