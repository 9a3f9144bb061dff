/*
 * Runs file searches on a snapshot of the folder. FindFirstFileA reads the folder once, keeps the
 * matching names sorted and fills in the first; FindNextFileA walks the rest by an index in the
 * search object, and FindClose frees it. Attributes and sizes are read only when an entry is
 * handed out, so they can be newer than the list of names.
 */
#include "platform/os/FindFile.h"

#include "platform/os/Log.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// State of one search. m_next is the index of the name FindNextFileA gives next; a search that was
// handed out has at least one name.
class OsFindObject final : public OsKernelObject
{
public:
    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
    std::string m_folder;
    std::vector<std::string> m_names;
    size_t m_next = 0;
};

OsFindObject* AsFind(HANDLE h)
{
    if (!h || h == INVALID_HANDLE_VALUE)
        return nullptr;
    return dynamic_cast<OsFindObject*>(h);
}

// An entry that stat cannot reach, such as a file removed since the listing or a dangling link, is
// still reported, as a normal file of size 0. Names too long for cFileName are cut and terminated.
void FillFindData(const OsFindObject& search, const std::string& name, WIN32_FIND_DATAA* data)
{
    *data = WIN32_FIND_DATAA();
    std::snprintf(data->cFileName, sizeof(data->cFileName), "%s", name.c_str());
    struct stat st;
    const std::string path = search.m_folder + "/" + name;
    if (::stat(path.c_str(), &st) != 0)
    {
        data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        return;
    }
    data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeLow = static_cast<DWORD>(size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
}
} // namespace

// A mismatch after a '*' goes back to that star and lets it take one more character. With "*ab"
// and "aab", 'b' fails against the second 'a', the star takes the first 'a', and "ab" then matches
// the rest. Only the last star needs remembering, since an earlier one taking more could not help.
bool OsMatchFilePattern(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    // Iterative match with one back-tracking point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' ||
                 std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name)))
        {
            pattern++;
            name++;
        }
        else if (star)
        {
            pattern = star + 1;
            name = ++resume;
        }
        else
        {
            return false;
        }
    }
    // The name is used up; stars left over match nothing, so "a*" matches "a".
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    if (!pattern || !data)
        return INVALID_HANDLE_VALUE;
    const std::string full(pattern);
    // "data\map\*.txt" splits into the folder "data\map\" and the pattern "*.txt"; without a
    // separator the current folder is searched. Only the last part is matched as a pattern.
    const size_t cut = full.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string(".") : full.substr(0, cut + 1);
    const std::string wanted = cut == std::string::npos ? full : full.substr(cut + 1);
    std::string disk = OsResolvePath(folder);
    if (disk.empty())
        disk.assign(1, '.');
    DIR* dir = ::opendir(disk.c_str());
    if (!dir)
        return INVALID_HANDLE_VALUE;
    OsFindObject* search = new OsFindObject;
    search->m_folder = disk;
    while (dirent* entry = ::readdir(dir))
        if (OsMatchFilePattern(wanted.c_str(), entry->d_name))
            search->m_names.push_back(entry->d_name);
    ::closedir(dir);
    // readdir gives no fixed order; sorting by byte value makes the results repeatable.
    std::sort(search->m_names.begin(), search->m_names.end());
    if (search->m_names.empty())
    {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    FillFindData(*search, search->m_names[0], data);
    search->m_next = 1;
    return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data)
{
    OsFindObject* search = AsFind(handle);
    if (!search || !data || search->m_next >= search->m_names.size())
        return FALSE;
    FillFindData(*search, search->m_names[search->m_next++], data);
    return TRUE;
}

// The handle dangles after this call and must not be used again.
BOOL FindClose(HANDLE handle)
{
    OsFindObject* search = AsFind(handle);
    if (!search)
        return FALSE;
    delete search;
    return TRUE;
}

DWORD GetFileAttributesA(const char* path)
{
    if (!path || !path[0])
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::stat(OsResolvePath(path).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Read-only means that the owner's write bit is off, whichever user the process runs as.
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

void OutputDebugStringA(const char* text)
{
    if (text)
        OsLogText(OsLogLevel::Debug, text);
}
