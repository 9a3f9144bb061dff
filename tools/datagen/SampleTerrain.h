#pragma once
// The terrains of the 3 x 3 sample world: one ".trn" 2.2 per section map from one greyscale
// height picture (data/maps), with eight layers mixed by height and slope, a lightmap (the shade
// of the map's background models darker and marked by the alpha 0), a few holes, the quadrant
// files of three maps and every map's far terrain (".ftrn").
#include <string>

namespace datagen
{
// The sample maps are named "sample_<x><y>.trn", x and y 0 to 2.
std::string SampleTerrainName(int x, int y);
// Writes the maps below mapsFolder; the number of files written or -1 with a message.
int WriteSampleTerrains(const std::string& heightPicture, const std::string& mapsFolder, std::string& error);
} // namespace datagen
