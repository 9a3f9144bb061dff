#pragma once
// The render layer's sample data below a data folder: the fallback model "models/error.nif"
// (a magenta box), the blank texture "textures/empty.bmp", the lens-flare textures
// "textures/Flare0.dds" to "textures/Flare2.dds", and a model with a texture-change file
// ("models/sample/crate.nif" whose base texture "crate_a.dds" the file
// "models/sample/crate_red.xml" turns into "crate_red.dds", both textures beside the others),
// and the debug font "CourierNew10.NFF" of the screen texts.
#include <string>
#include <vector>

namespace datagen
{
// The files below the data folder, in the order they are written.
const std::vector<std::string>& SampleRenderFiles();
// Writes them; the number written, or -1 when one could not be written. The engine must be
// started with its main library.
int WriteSampleRenderData(const std::string& dataFolder);
// "datagen render <data folder>": starts the engine, writes the files and reports; the exit code.
int RunRenderCommand(int argc, char** argv);
} // namespace datagen
