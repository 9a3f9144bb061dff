#pragma once
// The sample world as the build makes it, written into a test's scratch folder: the terrains
// of data/maps/sample_heights.png below maps/, the section maps and models of the seamless
// world "world.area" below maps/ and models/.
#include "datagen/SampleTerrain.h"
#include "datagen/SampleWorld.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

inline ::testing::AssertionResult WriteSampleWorldFiles(const TempDir& dir)
{
    std::string error;
    const std::string sources = std::string(KESTRAVA_SOURCE_DIR) + "/data/maps";
    if (datagen::WriteSampleTerrains(sources + "/sample_heights.png", dir.File("maps"), error) <= 0)
        return ::testing::AssertionFailure() << "sample terrains: " << error;
    if (datagen::WriteSampleWorld(sources, dir.Path().string(), error) <= 0)
        return ::testing::AssertionFailure() << "sample world: " << error;
    return ::testing::AssertionSuccess();
}
