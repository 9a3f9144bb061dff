// The sample world's terrains as the generator writes them: every map loads without a report,
// a quadrant file reads as the same quadrant of its whole map, the centre map has its pit and
// every far terrain matches its map at the sector corners, and the lightmap marks the shade of
// the background models.
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "datagen/SampleTerrain.h"
#include "datagen/SampleTextures.h"
#include "datagen/SampleWorld.h"
#include "engine/main/NiPixelData.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using SampleTerrainTest = TerrainTest;

TEST_F(SampleTerrainTest, TheSampleWorldLoadsWhole)
{
    std::string error;
    ASSERT_EQ(9 + 3 * 4 + 9,
              datagen::WriteSampleTerrains(std::string(KESTRAVA_SOURCE_DIR) + "/data/maps/sample_heights.png",
                                           m_dir.Path().string(), error))
        << error;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const std::string name = datagen::SampleTerrainName(x, y);
            SCOPED_TRACE(name);
            CClientTerrainDivision2 whole;
            ASSERT_TRUE(whole.Load(name.c_str(), NiPoint3(0, 0, 0), 4));
            EXPECT_EQ(5120.0f, whole.GetLocalSize()[0]);
            EXPECT_EQ(x == 1 && y == 1, whole.GetHoleMask(3, 3) != nullptr);
            CFarTerrain far;
            ASSERT_TRUE(far.Load((name.substr(0, name.size() - 4) + ".ftrn").c_str(), NiPoint3(0, 0, 0)));
            const NiPoint3* v = far.GetGrid()->GetModelData()->GetVertices();
            EXPECT_EQ(whole.GetVertexHeight(16, 8), v[9 * 1 + 2].z);
            if (x != y)
                continue;
            for (int q = 0; q < 4; ++q)
            {
                SCOPED_TRACE(q);
                CClientTerrainDivision2 fromWhole, fromFile;
                ASSERT_TRUE(fromWhole.Load(name.c_str(), NiPoint3(0, 0, 0), q));
                ASSERT_TRUE(fromFile.Load((name + std::to_string(q)).c_str(), NiPoint3(0, 0, 0), 4));
                EXPECT_EQ(fromWhole.GetTableWidth(), fromFile.GetTableWidth());
                for (int k = 0; k <= 32; k += 8)
                    EXPECT_EQ(fromWhole.GetVertexHeight(k, 32 - k), fromFile.GetVertexHeight(k, 32 - k));
                EXPECT_EQ(fromWhole.GetLayerWeights(17, 99), fromFile.GetLayerWeights(17, 99));
                EXPECT_EQ(fromWhole.GetSection(1, 2)->GetShaderName(), fromFile.GetSection(1, 2)->GetShaderName());
            }
        }
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(SampleTerrainTest, EveryLayerTextureIsOneTheTextureGeneratorWrites)
{
    // A layer naming a texture that is not there draws the error image over the whole ground.
    std::string error;
    ASSERT_GT(datagen::WriteSampleTerrains(std::string(KESTRAVA_SOURCE_DIR) + "/data/maps/sample_heights.png",
                                           m_dir.Path().string(), error),
              0)
        << error;
    ASSERT_GT(datagen::WriteSampleTextures(std::string(KESTRAVA_SOURCE_DIR) + "/data/textures",
                                           m_dir.File("textures/sample"), error),
              0)
        << error;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const std::string name = datagen::SampleTerrainName(x, y);
            SCOPED_TRACE(name);
            CClientTerrainDivision2 terrain;
            ASSERT_TRUE(terrain.Load(name.c_str(), NiPoint3(0, 0, 0), 4));
            for (int layer = 0; layer < CTerrainSection::NUM_LAYER; ++layer)
            {
                std::string texture = terrain.GetLayerTextureName(layer);
                ASSERT_FALSE(texture.empty()) << layer;
                std::replace(texture.begin(), texture.end(), '\\', '/');
                EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.Path() / "textures" / texture)) << texture;
            }
        }
}

// The lightmap marks the ground that the background models keep out of the sun (from the
// south-west) with the alpha 0, darker; the ground in the sun has the alpha 255. A character is
// lit by the ambient light alone where the texel search near it finds a mark.
TEST_F(SampleTerrainTest, TheLightmapMarksTheShadeOfTheBackgroundModels)
{
    const std::string heights = std::string(KESTRAVA_SOURCE_DIR) + "/data/maps/sample_heights.png";
    std::string error;
    ASSERT_GT(datagen::WriteSampleTerrains(heights, m_dir.Path().string(), error), 0) << error;
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(terrain.Load(datagen::SampleTerrainName(1, 1).c_str(), NiPoint3(0, 0, 0), 4));
    ASSERT_EQ(terrain.GetLightmapTexelsPerCell(), 4);
    const std::vector<SModelInstanceInfo> models = datagen::SampleMapModels(1, 1, heights);
    const auto house = std::find_if(models.begin(), models.end(),
                                    [](const SModelInstanceInfo& r) { return r.resName == "house.nif"; });
    ASSERT_NE(house, models.end());
    const NiPoint3 at(house->pos[0], house->pos[1], 0.0f);
    const NiPoint3 northEast(0.70710678f, 0.70710678f, 0.0f);
    uint32_t texel = 0xdeadbeef;
    // Just past the roof on the side away from the sun: in the house's shade.
    ASSERT_TRUE(terrain.GetLightmapColor(at + northEast * 65.0f, texel));
    EXPECT_EQ(texel >> 24, 0u);
    EXPECT_LT(texel & 0xff, 110u) << "the shade is darker than the sunlit ground (about 180)";
    // On the sunny side, and far from any model: no mark near.
    EXPECT_FALSE(terrain.GetLightmapColor(at - northEast * 150.0f, texel));
    EXPECT_FALSE(terrain.GetLightmapColor(NiPoint3(0.0f, 300.0f, 0.0f), texel));
    // The shade of a few models: a small part of the map, not none.
    const NiPixelData* pixels = terrain.GetLightmapPixelData();
    ASSERT_NE(pixels, nullptr);
    size_t shaded = 0;
    const size_t count = static_cast<size_t>(pixels->GetWidth()) * pixels->GetHeight();
    for (size_t i = 0; i < count; ++i)
        shaded += pixels->GetPixels()[4 * i + 3] == 0 ? 1 : 0;
    EXPECT_GT(shaded, 100u);
    EXPECT_LT(shaded, count / 50);
}
