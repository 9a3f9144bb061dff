#pragma once
// The sample particle effects of rows of data/xmls/effectInfo.xml, built as the effects are
// authored and saved with the engine's own NIF writer: sparks from a box with keyed birth rate
// and emitter-active keys, gravity, grow/fade and colour keys; sphere and cylinder emitters; a
// mesh emitter on a skinned mesh; a planar collider; a vortex field; a mesh particle system.
#include <string>
#include <vector>

namespace datagen
{
// The files below the data folder, in the order they are written ("effect/hit_normal.nif"...).
const std::vector<std::string>& SampleParticleFiles();

// Writes every sample effect below dataFolder; the number written, or -1 when one could not be
// saved. The engine must be started with its main, animation and particle libraries.
int WriteSampleParticles(const std::string& dataFolder);
} // namespace datagen
