#pragma once
// A sample model whose geometry names what draws it both ways a model can: by the name of a
// shader of the shader libraries ("SampleGlow", data/shaders/Glow.fx) and by the name of a
// material ("NiStandardMaterial", the renderer's default), each with its extra data.
#include <string>

namespace datagen
{
// The file below the data folder.
const char* SampleShadedModelFile();
// The names the geometry's material list holds, in order; the active one is the second.
const char* SampleShadedModelShaderName();
const char* SampleShadedModelMaterialName();

// Writes the model below dataFolder; false when it could not be saved. The engine must be
// started with its main library.
bool WriteSampleShadedModel(const std::string& dataFolder);
} // namespace datagen
