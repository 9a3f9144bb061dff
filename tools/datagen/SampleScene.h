#pragma once
// The sample scene of the renderer's tests and viewer: one object for every texture map kind,
// texture effect and draw path of the fixed-function shader, under an ambient and a
// directional light, saved with the engine's own NIF writer.
#include <string>
#include <vector>

namespace datagen
{
// The file below the data folder ("models/sample/scene.nif").
const char* SampleSceneFile();
// The names of the scene's objects, each a quad two units across facing +z, in rows of five
// three units apart (the tests draw them one at a time, each seen from 5 units above it).
const std::vector<std::string>& SampleSceneObjects();
// Writes the scene below dataFolder; false when it could not be saved. The engine must be
// started with its main library.
bool WriteSampleScene(const std::string& dataFolder);
} // namespace datagen
