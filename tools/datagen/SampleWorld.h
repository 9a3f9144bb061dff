#pragma once
// The sample world's section maps beside the terrains of "datagen terrain": "world.area" (the
// 3 x 3 area and the 1 x 1 one), the nine descriptions made from data/maps/sample_map.xml with
// their ".bgm", ".sound" and ".zone" files, the model-instance files ("Mdi", per quadrant for the
// maps on the diagonal, whole for the others, and one of grass per map), one vertex-colours file
// ("Mvc") per map, and the background models, saved with the engine's NIF writer; the house,
// windmill, shrine, statue, rock and tree are textured from "bg_stone.dds", "bg_wood.dds" and
// "bg_leaves.dds", written into the data folder's textures.
#include "client/streaming/ModelInstanceInfo.h"

#include <string>
#include <vector>

namespace datagen
{
// "sample_<x><y>", x and y 0 to 2; the description is this name + ".xml".
std::string SampleMapName(int x, int y);
// The background models below the data folder ("models/world/bg/house.nif"...), in the order
// they are written.
const std::vector<std::string>& SampleBackgroundModelFiles();
// The placed models of map (x, y) in file order (positions relative to the map's centre, heights
// on the sample terrain from the height picture) and its grass.
std::vector<SModelInstanceInfo> SampleMapModels(int x, int y, const std::string& heightPicture);
std::vector<SModelInstanceInfo> SampleMapGrass(int x, int y, const std::string& heightPicture);

// A solid box of a background model: half sides hx and hy around (cx, cy) in the model's own
// frame, from z0 up to z1.
struct SSampleShadeBox
{
    float cx, cy, hx, hy, z0, z1;
};
// One box of a placed model: the model's position (relative to the map's centre), its turn about
// the z axis and its scale, as the model-instance record places it.
struct SSamplePlacedShade
{
    SSampleShadeBox box;
    float pos[3];
    float angle;
    float scale;
};
// The boxes of map (x, y)'s placed models that keep the sun off the ground (the terrain's
// lightmap is shaded by them).
std::vector<SSamplePlacedShade> SampleMapShades(int x, int y, const std::string& heightPicture);

// Writes the maps into dataFolder/maps, the models below dataFolder/models and their textures
// into dataFolder/textures from the sources
// in sourceFolder (data/maps); the number of files written, or -1 with a message. The engine must
// be started with its main, animation and portal libraries.
int WriteSampleWorld(const std::string& sourceFolder, const std::string& dataFolder, std::string& error);
} // namespace datagen
