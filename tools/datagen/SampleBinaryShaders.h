#pragma once
// The sample binary shader files (".nsb") the program's shader folder holds.
#include <string>

namespace datagen
{
// Writes the sample binary shaders into outFolder; the number of files written, or -1 with a
// message.
int WriteSampleBinaryShaders(const std::string& outFolder, std::string& error);
} // namespace datagen
