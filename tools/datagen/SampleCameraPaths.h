#pragma once
// The sample camera paths: one binary file and its text twin for every file name the macro-camera
// table names, written by the client's own camera path writer.
#include <string>

namespace datagen
{
// Writes them under <data folder>/camera/; the number of files written, or -1 with the error.
int WriteSampleCameraPaths(const std::string& macroTable, const std::string& dataFolder, std::string& error);
} // namespace datagen
