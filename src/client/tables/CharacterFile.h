#pragma once
// Files the client writes into the user's character folder ("user\character\"): their names
// may come from the server (a character's name), so a name is accepted only when the file
// stays inside that folder, and a file is replaced only once its new contents are complete.
#include "client/util/XmlUtil.h"

#include <string>

// True when the name is one file name of the character folder: not empty, no separator
// ('\\' or '/'), no "..", no drive or stream prefix (':') and no control character.
bool IsCharacterFileName(const char* name);

// path := user folder + "character/" + name; false (path emptied) for a refused name.
bool MakeCharacterFilePath(const char* name, std::string& path);
