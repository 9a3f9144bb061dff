#pragma once
// What the terrain tests share: the engine and the terrain tables for the test's life, the
// terrain debug lines and assertion reports it saw, sample terrain contents and their loading
// from a scratch maps folder.
#include "client/terrain/ClientTerrainDivision2.h"
#include "datagen/TerrainFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TerrainTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as maps/<name> and loads them as the quadrant at pos.
    bool LoadBytes(CClientTerrainDivision2& terrain, const std::vector<uint8_t>& bytes, int32_t quadrant = 4,
                   const NiPoint3& pos = NiPoint3(0.0f, 0.0f, 0.0f), const char* name = "t.trn");
    // The debug lines of terrain and far-terrain files since the last call.
    std::vector<std::string> TakeLines();
    std::vector<std::string> m_asserts;

    TempDir m_dir;

private:
    bool m_bEngineStarted = false;
    bool m_bTablesMade = false;
    std::string m_oldMapPath;
};

// h(x, y) of the sample contents: a slope with a bump pattern, distinct at every sample.
float TerrainSampleHeight(int x, int y, void* context);
// A sample content of the shift with its mix tables, lightmap (T texels a cell), names, bounds
// and layer use; hole masks none.
datagen::STrnContent TerrainSampleContent(int32_t shift, int32_t lightmapTexelsPerCell = 2);
// The sample mix texels and lightmap texels by file position.
uint32_t TerrainSampleMix(int t, int x, int y);
uint32_t TerrainSampleLight(int x, int y);
