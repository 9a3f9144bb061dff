/*
 * Checks names in two steps: OsIsSafeName looks at the spelling alone, and OsNameResolvesInside
 * then compares the resolved paths, which also catches a link that leads out of the folder. An
 * error while resolving counts as a refusal.
 */
#include "platform/os/PathCheck.h"

#include "platform/os/FileSystem.h"

#include <filesystem>
#include <system_error>

bool OsIsSafeName(std::string_view name, OsNameRule rule)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    for (char c : name)
    {
        if (c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
        if (rule == OsNameRule::PlainName && (c == '/' || c == '\\'))
            return false;
    }
    if (rule == OsNameRule::PlainName)
        return name.find("..") == std::string_view::npos;
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" passes.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool OsNameResolvesInside(const std::string& folder, std::string_view name, OsNameRule rule)
{
    if (!OsIsSafeName(name, rule))
        return false;
    namespace fs = std::filesystem;
    std::string base = folder;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    // A folder made only of separators keeps its first one, and an empty folder means the current
    // one.
    if (base.empty())
        base = folder.empty() ? "." : folder.substr(0, 1);
    std::error_code error;
    const fs::path inside = fs::weakly_canonical(fs::path(OsResolvePath(base)), error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(fs::path(OsResolvePath(base + "\\" + std::string(name))), error);
    if (error)
        return false;
    // With /g/data as the folder, /g/data/a.txt gives "a.txt" and passes; /g/data2/x gives
    // "../data2/x" and fails, where a plain prefix comparison would accept it. The folder itself
    // gives "." and is refused.
    const fs::path relative = target.lexically_relative(inside);
    const std::string text = relative.generic_string();
    return !relative.empty() && text != "." && text != ".." && text.rfind("../", 0) != 0;
}
