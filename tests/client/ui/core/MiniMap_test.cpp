// The mini-map on the recording device's renderer: the circle of texture coordinates around
// the player, the zoom levels, the picture chosen again when the block changes, the seamless
// world's block numbering, and the arrow turned to the player's heading.
#include "UiWindowTestSupport.h"

#include "client/streaming/SeamlessWorld.h"
#include "client/ui/core/MiniMap.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexturingProperty.h"

#include <cmath>
#include "support/InitialisedSeamlessWorld.h"
#include "support/PlacedCharacter.h"

#include <memory>

class MiniMapTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        CGameWorld::Create();
    }
    void TearDown() override
    {
        m_seamless.reset();
        CGameWorld::Destroy();
        UiWindowFixture::TearDown();
    }
    static NiScreenElements* Quad(unsigned short vertices)
    {
        auto* data = new NiScreenElementsData(false, false, 1);
        data->Insert(vertices);
        return new NiScreenElements(data);
    }
    static NiPoint2 Uv(NiScreenElements* quad, int i) { return quad->GetScreenElementsData()->GetTextureSet(0)[i]; }
    // An initialised seamless world of 8 section maps to a row with its corner at the origin;
    // the player stands on section map `section`.
    CSeamlessWorld3X3Division* World(int32_t section)
    {
        if (!m_seamless)
            m_seamless = std::make_unique<InitialisedSeamlessWorld>();
        CSeamlessWorld3X3Division* world = m_seamless->Get();
        world->SetAreaInfo(8, 0.0f, 0.0f);
        world->SetCurrentSectionMap(section);
        return world;
    }
    std::unique_ptr<InitialisedSeamlessWorld> m_seamless;
};

TEST(SeamlessWorldBlocks, BlocksOfTwoByTwoSectionMaps)
{
    struct Case
    {
        int32_t perRow, section, block;
        float centreX, centreY;
    };
    const Case cases[] = {
        {8, 0, 0, 2560.0f, 2560.0f},  {8, 1, 0, 2560.0f, 2560.0f},  {8, 9, 0, 2560.0f, 2560.0f},
        {8, 2, 1, 7680.0f, 2560.0f},  {8, 16, 4, 2560.0f, 7680.0f}, {8, 27, 5, 7680.0f, 7680.0f},
        {1, 3, 0, 2560.0f, 17920.0f}, {0, 5, 0, 2560.0f, 2560.0f},
    };
    for (const Case& c : cases)
    {
        CSeamlessWorld3X3Division world;
        world.SetAreaInfo(c.perRow, 0.0f, 0.0f);
        world.SetCurrentSectionMap(c.section);
        EXPECT_EQ(world.GetCurrentMapBlockIndex(), c.block) << c.perRow << " " << c.section;
        // With one section map to a row the blocks still count one to a row.
        const int32_t block = c.perRow == 1 ? 3 : c.block;
        EXPECT_FLOAT_EQ(world.GetSectionMapCenter(block).x, c.centreX) << c.perRow << " " << c.section;
        EXPECT_FLOAT_EQ(world.GetSectionMapCenter(block).y, c.centreY) << c.perRow << " " << c.section;
    }
    CSeamlessWorld3X3Division offset;
    offset.SetAreaInfo(4, -1000.0f, 500.0f);
    EXPECT_FLOAT_EQ(offset.GetSectionMapCenter(3).x, 5120.0f + 2560.0f - 1000.0f);
    EXPECT_FLOAT_EQ(offset.GetSectionMapCenter(3).y, 5120.0f + 2560.0f + 500.0f);
}

TEST_F(MiniMapTest, CircleFollowsThePlayer)
{
    World(2); // block 1, centred on (7680, 2560)
    NiPointer<NiScreenElements> quad = Quad(MiniMap::CIRCLE_VERTICES);
    MiniMap map;
    map.Create(quad);
    ASSERT_TRUE(map.IsEnabled());
    EXPECT_EQ(map.GetMapBlock(), 1);
    EXPECT_NEAR(quad->GetTranslate().x, 1.0f - 74.0f / 1024.0f - 13.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(quad->GetTranslate().y, 74.0f / 768.0f + 22.0f / 768.0f, 1e-6f);
    EXPECT_FLOAT_EQ(quad->GetScale(), 74.0f / 1024.0f);
    struct Case
    {
        float x, y;
        float u, v; // the circle's centre
    };
    const Case cases[] = {
        {7680.0f, 2560.0f, 0.5f, 0.5f},
        {7780.0f, 2560.0f, 0.5f + 20.0f / 1280.0f, 0.5f},
        {7680.0f, 2660.0f, 0.5f, 0.5f - 20.0f / 1280.0f},
    };
    const float r = map.GetRadius();
    for (const Case& c : cases)
    {
        PlaceTestPlayer(NiPoint3(c.x, c.y, 0.0f));
        map.Update(false);
        // Vertex 0 at angle 0 (right of the centre), vertex 10 a quarter turn on (above).
        EXPECT_NEAR(Uv(quad, 0).x, c.u + r, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(Uv(quad, 0).y, c.v, 1e-5f);
        EXPECT_NEAR(Uv(quad, 10).x, c.u, 1e-5f);
        EXPECT_NEAR(Uv(quad, 10).y, c.v - r, 1e-5f);
    }
}

TEST_F(MiniMapTest, ZoomStaysBetweenItsLevels)
{
    World(0);
    NiPointer<NiScreenElements> quad = Quad(MiniMap::CIRCLE_VERTICES);
    MiniMap map;
    map.ZoomIn(); // not created: nothing
    EXPECT_NEAR(map.GetRadius(), 0.08f, 1e-6f);
    map.Create(quad);
    for (float expected : {0.07f, 0.06f, 0.05f, 0.05f})
    {
        map.ZoomIn();
        EXPECT_NEAR(map.GetRadius(), expected, 1e-6f);
    }
    MiniMap other;
    other.Create(quad);
    for (float expected : {0.09f, 0.10f, 0.10f})
    {
        other.ZoomOut();
        EXPECT_NEAR(other.GetRadius(), expected, 1e-6f);
    }
}

TEST_F(MiniMapTest, PictureChangesWithTheBlockAndNotWithoutTheWorld)
{
    CSeamlessWorld3X3Division* world = World(0);
    NiPointer<NiScreenElements> quad = Quad(MiniMap::CIRCLE_VERTICES);
    MiniMap map;
    map.Create(quad);
    map.SetMapImage("ui/MiniMap/block0.dds", 10.0f, 20.0f);
    NiProperty* picture = quad->GetProperty(NiProperty::TEXTURING);
    ASSERT_NE(picture, nullptr);
    map.Update(false); // same block: the picture stays
    EXPECT_EQ(quad->GetProperty(NiProperty::TEXTURING), picture);
    world->SetCurrentSectionMap(2);
    map.Update(false); // the next block: chosen again (this map has no picture for it)
    EXPECT_EQ(map.GetMapBlock(), 1);
    EXPECT_EQ(quad->GetProperty(NiProperty::TEXTURING), nullptr);

    // A quad with fewer vertices than the circle is filled as far as it goes.
    NiPointer<NiScreenElements> small = Quad(4);
    MiniMap smallMap;
    smallMap.Create(small);
    smallMap.Update(true);

    // Without the seamless world, and with one the game world does not report as initialised
    // (its blocks known, its maps never loaded): enabled, nothing else.
    CGameWorld::Get()->SetSeamlessWorld(false);
    for (bool uninitialised : {false, true})
    {
        if (uninitialised)
        {
            CGameWorld::Get()->SetSeamlessWorld(true);
            CGameWorld::Get()->GetSeamlessWorld()->SetAreaInfo(8, 0.0f, 0.0f);
            CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(2);
        }
        NiPointer<NiScreenElements> plain = Quad(MiniMap::CIRCLE_VERTICES);
        const NiPoint2 before = Uv(plain, 0);
        MiniMap none;
        none.Create(plain);
        none.Update(true);
        EXPECT_TRUE(none.IsEnabled()) << uninitialised;
        EXPECT_EQ(none.GetQuad(), nullptr) << uninitialised;
        EXPECT_EQ(none.GetMapBlock(), -1) << uninitialised;
        EXPECT_EQ(Uv(plain, 0).x, before.x) << uninitialised;
    }
    CGameWorld::Get()->SetSeamlessWorld(false);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MiniMapTest, ArrowTurnsWithTheHeading)
{
    NiPointer<NiScreenElements> quad = Quad(4);
    MiniMapArrowImage arrow;
    arrow.Create(quad, "", 0.0f);
    EXPECT_FLOAT_EQ(quad->GetScale(), 0.015f);
    struct Case
    {
        float heading;
        float u, v; // of corner (-0.5, -0.5)
    };
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f}, Case{1.5707964f, 1.0f, 0.0f}, Case{3.1415927f, 0.0f, 0.0f}})
    {
        arrow.SetRotation(c.heading);
        EXPECT_NEAR(Uv(quad, 0).x, c.u, 1e-5f) << c.heading;
        EXPECT_NEAR(Uv(quad, 0).y, c.v, 1e-5f) << c.heading;
    }
    arrow.SetTurning(false);
    arrow.SetRotation(0.0f);
    EXPECT_NEAR(Uv(quad, 0).x, 0.0f, 1e-5f);
    EXPECT_TRUE(reports.empty());
    // A null name is a programming error, reported, and takes the default picture too.
    arrow.Create(quad, nullptr, 0.0f);
    EXPECT_EQ(reports, (std::vector<std::string>{"arrowName"}));
    EXPECT_NE(quad->GetProperty(NiProperty::TEXTURING), nullptr);
}
