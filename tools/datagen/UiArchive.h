#pragma once
// The interface archive "ui.ref": every file of the interface source folder under "ui\", and the
// cursor images drawn here ("ui\cursor\arrow.tga", "ui\cursor\hand.tga").
#include "datagen/RefWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
// A 32-bit top-left-origin TGA of ARGB pixels given top row first.
std::string MakeTga32(int width, int height, const std::vector<uint32_t>& argb);
// The two cursor images: a white arrow with a black edge and a pointing hand, 32 x 32.
std::string DrawArrowCursor();
std::string DrawHandCursor();
// Returns the number of entries written, or -1 on failure.
int WriteUiArchive(const std::string& folder, const std::string& archivePath);
// The frame scripts "uiscript.ref": every file of the script folder under "uiscript\".
int WriteUiScriptArchive(const std::string& folder, const std::string& archivePath);
} // namespace datagen
