#pragma once
// The sample particle effects of rows of data/xmls/effectInfo.xml, built as the effects are
// authored and saved with the engine's own NIF writer: sparks from a box with keyed birth rate
// and emitter-active keys, gravity, grow/fade and colour keys, drawn as soft spots added to the
// frame; sphere and cylinder emitters; a
// mesh emitter on a skinned mesh; a planar collider; a vortex field; a mesh particle system.
#include "engine/main/NiNode.h"

#include <string>
#include <vector>

namespace datagen
{
// The files as the effect table names them, in the order they are written
// ("effect/hit_normal.nif"...); they go below the effect folder, <data>/models/eff, where the
// game looks for the table's files.
const std::vector<std::string>& SampleParticleFiles();

bool IsSampleParticleFile(const std::string& file);

// The model of one of those files (its root named after the effect), or null for any other.
NiNodePtr SampleParticleModel(const std::string& file);

// The texture of the point particles ("spark.dds"), found in the texture folder.
const char* SampleParticleTextureFile();

// Writes every sample effect below dataFolder's effect folder and their texture below its
// texture folder; the number of files written, or -1 when one could not be saved. The engine must be started with its main, animation and particle
// libraries.
int WriteSampleParticles(const std::string& dataFolder);
} // namespace datagen
