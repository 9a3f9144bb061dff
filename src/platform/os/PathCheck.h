#pragma once
// The one check of a file name that comes from outside (a data file, a packet, the player's
// typing) before it is used: a name from data stays inside the folder it is looked up in.
#include <string>
#include <string_view>

enum class OsNameRule
{
    // One file name: no folder separator at all, and no ".." anywhere in it.
    PlainName,
    // A path below the folder: folders allowed, none of them "..".
    RelativePath,
};

// True when the name may be used below its folder: not empty, not absolute ('/' or '\' first),
// no drive letter or other ':', no control character, and no ".." as the rule says. Backslashes
// and slashes are both separators; case does not matter (the disk is searched
// case-insensitively, so no spelling of ".." or of a drive escapes).
bool OsIsSafeName(std::string_view name, OsNameRule rule);
inline bool OsIsSafeName(const char* name, OsNameRule rule)
{
    return name && OsIsSafeName(std::string_view(name), rule);
}

// OsIsSafeName, and the file the name gives below the game folder `folder` (as the disk resolves
// it, case-insensitively and through links) is inside that folder.
bool OsNameResolvesInside(const std::string& folder, std::string_view name, OsNameRule rule);
