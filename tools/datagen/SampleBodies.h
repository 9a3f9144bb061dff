#pragma once
// The sample characters' scene graphs: the two player bodies of the shape table (a skeleton
// per body from its animation source, the head with its morph targets, hair, eyes, ears and
// the worn equipment, LOD copies, weapons and a guard), "dummy.nif" for parts worn empty,
// "error.nif", and the actors of the non-player models, the riding animals, the fallback model
// and "error.kfm" with the animations the character states play. The actors' skeletons and
// animations are described by the "*.anim" sources of data/models (format as in
// data/animations/README.md); the meshes are made here. Everything is saved with the
// engine's NIF writer below "<data folder>/models".
#include <string>
#include <vector>

namespace datagen
{
// A part model of a body: its file below the models folder and the mesh names it holds.
struct SampleBodyPart
{
    std::string file;
    std::vector<std::string> meshes;
};

// The part models written for one body prefix ("pc/pm" or "pc/hf"), and the two LOD models,
// in the order they are written.
std::vector<SampleBodyPart> SampleBodyParts(const std::string& prefix);

// The body textures written below "<data folder>/textures": "<body>_<base><letter>.dds" for
// the bodies "pm", "hf" and "pc" (the shared LOD models), the base names "head", "hair",
// "ear", "eye01" and "skin01" of the colour kinds, and the colour letters 'a' to 'f'.
std::vector<std::string> SampleBodyTextureFiles();

// Writes the sample bodies, parts and actors below dataFolder/models from the sources below
// sourceFolder; the number of files written, or -1 with a message. The engine must be started
// with its main and animation libraries.
int WriteSampleBodies(const std::string& dataFolder, const std::string& sourceFolder, std::string& error);
} // namespace datagen
