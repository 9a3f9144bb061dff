#pragma once
// The shader archive "shaders.ref": every compiled effect (".fxo") and binary shader (".nsb") of
// the program's shader folder under "shaders\", and the shader list "xmls\ShaderListInfo.xml"
// that names them and the program folders ("data\Shaders\", "data\Shaders\DX9\", from the
// program's own folder). With the list in an archive the program loads its shaders from the
// archive instead of compiling and scanning the shader folder.
#include <string>

namespace datagen
{
// Writes the archive of the shader folder's files; the number of shader files packed, or -1 with
// a message.
int WriteShaderArchive(const std::string& shaderFolder, const std::string& archivePath, std::string& error);
} // namespace datagen
