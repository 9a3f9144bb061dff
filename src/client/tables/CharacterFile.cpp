#include "client/tables/CharacterFile.h"

#include "client/util/DataPath.h"
#include "platform/os/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <tinyxml.h>

bool IsCharacterFileName(const char* name)
{
    if (!name || !*name)
        return false;
    if (std::strstr(name, ".."))
        return false;
    for (const char* p = name; *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '/' || c == ':' || c < 0x20)
            return false;
    }
    return true;
}

bool MakeCharacterFilePath(const char* name, std::string& path)
{
    path.clear();
    if (!IsCharacterFileName(name))
        return false;
    CDataPath::GetUserPath((std::string("character/") + name).c_str(), path);
    return true;
}
