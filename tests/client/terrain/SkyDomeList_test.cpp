// The sky-dome list: entries sorted by ID after each root, values carried from the entry or
// mesh read before, render orders and counts bounded, lookups by ID and mesh name.
#include "client/tables/TableTestSupport.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/TerrainServices.h"

#include <gtest/gtest.h>

using SkyDomeListTest = TableTest;

TEST_F(SkyDomeListTest, EntriesCarryOverAndSortByID)
{
    WriteXml("SkyDomeListInfo.xml", R"(<SkyDomeList>
  <SkyDomeRoot count="2">
    <SkyDome ID="5" Name="five.nif" MeshCount="2">
      <!-- a comment is no mesh -->
      <Mesh MeshName="stars" SkyEffectName="sky_star" WaterEffectName="water_star" Enable="1" RenderOrder="0"
            TextureCount="2" TextureName0="star.dds" ClampMode0="1" TextureName1="moon.dds" ClampMode1="0"/>
      <Mesh MeshName="bad" RenderOrder="7"/>
      <Mesh MeshName="cloud" SkyEffectName="sky_cloud" RenderOrder="1" TextureCount="5" TextureName0="c.dds"/>
    </SkyDome>
    <SkyDome Name="nameless.nif"/>
  </SkyDomeRoot>
  <SkyDomeRoot>
    <SkyDome ID="0" Name="skydome.nif" MeshCount="9">
      <Mesh MeshName="far" SkyEffectName="sky_far"/>
    </SkyDome>
  </SkyDomeRoot>
</SkyDomeList>)");
    LoadSkyDomeList();
    const std::vector<SSkyDomeInfo>& list = GetSkyDomeList();
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(0, list[0].id);
    EXPECT_EQ(5, list[1].id);
    EXPECT_EQ(5, list[2].id); // no ID: the one before
    EXPECT_EQ("nameless.nif", list[2].name);
    EXPECT_EQ(3, list[0].meshCount); // 9 is kept to 3
    std::string name;
    ASSERT_TRUE(GetSkyDomeFileName(0, name));
    EXPECT_EQ("skydome.nif", name);
    EXPECT_FALSE(GetSkyDomeFileName(1, name));
    EXPECT_FALSE(GetSkyDomeFileName(6, name));

    int32_t order = -1, count = -1;
    std::string effect;
    SSkyMeshInfo::STexture textures[2];
    ASSERT_TRUE(GetSkyMeshInfo(5, "stars", order, effect, count, textures));
    EXPECT_EQ(0, order);
    EXPECT_EQ("sky_star", effect);
    EXPECT_EQ(2, count);
    EXPECT_EQ("moon.dds", textures[1].name);
    EXPECT_EQ(1, textures[0].clampMode);
    ASSERT_TRUE(GetWaterMeshInfo(5, "stars", order, effect, count, textures));
    EXPECT_EQ("water_star", effect);
    ASSERT_TRUE(GetSkyMeshInfo(5, "cloud", order, effect, count, textures));
    EXPECT_EQ(1, order);
    EXPECT_EQ(2, count);                                                    // 5 is kept to 2
    EXPECT_FALSE(GetSkyMeshInfo(5, "bad", order, effect, count, textures)); // order 7 is not stored
    // The mesh without a render order overwrote the one of the order read last (1): dome 0's
    // record 1 is "far", and its record 0 is the "stars" of the entry before.
    ASSERT_TRUE(GetSkyMeshInfo(0, "far", order, effect, count, textures));
    EXPECT_EQ(1, order);
    EXPECT_TRUE(GetSkyMeshInfo(0, "stars", order, effect, count, textures));
    EXPECT_FALSE(GetSkyMeshInfo(0, "cloud", order, effect, count, textures));
    ClearSkyDomeList();
}

TEST_F(SkyDomeListTest, AMissingOrBrokenFileLeavesTheListEmpty)
{
    LoadSkyDomeList();
    EXPECT_TRUE(GetSkyDomeList().empty());
    WriteXml("SkyDomeListInfo.xml", "<SkyDomeList><SkyDomeRoot><Sky ID=\"1\"");
    LoadSkyDomeList();
    EXPECT_TRUE(GetSkyDomeList().empty());
    std::string name;
    EXPECT_FALSE(GetSkyDomeFileName(0, name));
}
