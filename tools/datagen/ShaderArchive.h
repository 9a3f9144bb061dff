#pragma once
// The shader archive "shaders.ref": every compiled effect (".fxo") and binary shader (".nsb") of
// the program's shader folder under "shaders\", the assembled programs of its "DX9" folder at the
// root (where the pick shaders look for theirs), and the shader list "xmls\ShaderListInfo.xml"
// that names the shaders and the program folders ("data\Shaders\", "data\Shaders\DX9\", from the
// program's own folder). With the list in an archive the program loads its shaders from the
// archive instead of compiling and scanning the shader folder.
#include <string>

namespace datagen
{
// Writes the archive of the shader folder's files; the number of shader files packed, or -1 with
// a message.
int WriteShaderArchive(const std::string& shaderFolder, const std::string& archivePath, std::string& error);
} // namespace datagen
