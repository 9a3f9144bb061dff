/*
 * Checks a name against the plain-name rule and only then builds its path.
 */
#include "client/tables/CharacterFile.h"

#include "client/util/DataPath.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PathCheck.h"

#include <cstdio>
#include <cstring>
#include <tinyxml.h>

bool IsCharacterFileName(const char* name)
{
    return OsIsSafeName(name, OsNameRule::PlainName);
}

bool MakeCharacterFilePath(const char* name, std::string& path)
{
    // Emptied before the check, so a refused name leaves no earlier path behind.
    path.clear();
    if (!IsCharacterFileName(name))
        return false;
    CDataPath::GetUserPath((std::string("character/") + name).c_str(), path);
    return true;
}
