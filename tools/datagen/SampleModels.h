#pragma once
// The sample world's collision models: node-level collision volumes the player's capsule
// meets (a wall box, a pillar capsule, a gate of two posts and a floor half-space), saved
// with the engine's own NIF writer.
#include <string>
#include <vector>

namespace datagen
{
// The files below the data folder, in the order they are written ("models/world/wall.nif"...).
const std::vector<std::string>& SampleModelFiles();

// Writes every sample model below dataFolder; the number written, or -1 when one could not be
// saved. The engine must be started with its main and collision libraries.
int WriteSampleModels(const std::string& dataFolder);
} // namespace datagen
