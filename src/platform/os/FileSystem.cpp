#include "platform/os/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::mutex g_moduleMutex;
std::string g_moduleOverride;

bool IsDir(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// Finds `name` in folder `dir`, ignoring ASCII case; empty when there is no such entry.
std::string FindEntry(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::string();
    std::string found;
    while (dirent* e = ::readdir(d))
    {
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
        {
            found = e->d_name;
            if (found == name)
                break;
        }
    }
    ::closedir(d);
    return found;
}
} // namespace

std::string OsGetModuleFileName()
{
    {
        std::lock_guard lock(g_moduleMutex);
        if (!g_moduleOverride.empty())
            return g_moduleOverride;
    }
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

DWORD GetModuleFileNameA(void*, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::string path = OsGetModuleFileName();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (path.empty())
    {
        buffer[0] = '\0';
        return 0;
    }
    if (path.size() >= size)
    {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

void OsSetModuleFileName(const std::string& path)
{
    std::lock_guard lock(g_moduleMutex);
    g_moduleOverride = path;
}

BOOL SetCurrentDirectoryA(const char* path)
{
    if (!path)
        return FALSE;
    return ::chdir(OsResolvePath(path).c_str()) == 0 ? TRUE : FALSE;
}

std::string OsGetCurrentDirectory()
{
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

BOOL CreateDirectoryA(const char* path, void*)
{
    if (!path)
        return FALSE;
    std::string p = OsResolvePath(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (::mkdir(p.c_str(), 0755) == 0)
        return TRUE;
    return IsDir(p) ? TRUE : FALSE;
}

BOOL DeleteFileA(const char* path)
{
    return (path && ::unlink(OsResolvePath(path).c_str()) == 0) ? TRUE : FALSE;
}

BOOL MoveFileReplace(const char* from, const char* to)
{
    if (!from || !to)
        return FALSE;
    return ::rename(OsResolvePath(from).c_str(), OsResolvePath(to).c_str()) == 0 ? TRUE : FALSE;
}

std::string OsResolvePath(const std::string& gamePath)
{
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty())
        return path;

    std::string result;
    size_t pos = 0;
    if (path[0] == '/')
    {
        result = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= path.size())
    {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty())
            continue;
        std::string base = result;
        if (!result.empty() && result.back() != '/')
            result += '/';
        if (part == "." || part == ".." || !resolving)
        {
            result += part;
            continue;
        }
        std::string candidate = result + part;
        if (Exists(candidate))
        {
            result = candidate;
            continue;
        }
        std::string found = FindEntry(base.empty() ? "." : base, part);
        if (found.empty())
        {
            resolving = false;
            result = candidate;
        }
        else
            result += found;
    }
    if (!path.empty() && path.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

bool OsFileExists(const std::string& gamePath)
{
    std::string p = OsResolvePath(gamePath);
    return Exists(p) && !IsDir(p);
}

bool OsDirectoryExists(const std::string& gamePath) { return IsDir(OsResolvePath(gamePath)); }

FILE* OsFopen(const std::string& gamePath, const char* mode) { return std::fopen(OsResolvePath(gamePath).c_str(), mode); }

bool OsReadFile(const std::string& gamePath, std::string& contents)
{
    FILE* f = OsFopen(gamePath, "rb");
    if (!f)
        return false;
    contents.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        contents.append(buffer, n);
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}
