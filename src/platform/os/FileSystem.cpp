#include "platform/os/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

// The names of the folders path lookups went through, read once per folder. A lookup that finds
// no entry reads the folder again when it may have changed since (its modification time or
// identity differs, or it was read too soon after its last change to tell), so a file made at
// run time, by this process or another, is found at once; what this process makes, removes or
// renames through this layer drops the folder's names. Loader threads look up paths too: one lock.
class CFolderNames
{
public:
    // The entry of `dir` named `name` ignoring ASCII case (the exact spelling when there is one);
    // empty when there is none.
    std::string Find(const std::string& dir, const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        SFolder& folder = m_folders[dir];
        if (!folder.read)
            Read(dir, folder);
        std::string found = folder.Find(name);
        if (found.empty() && MayHaveChanged(dir, folder))
        {
            Read(dir, folder);
            found = folder.Find(name);
        }
        return found;
    }

    // Drops the names of `dir` and of every folder below it.
    void Forget(const std::string& dir)
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_folders.begin(); it != m_folders.end();)
        {
            if (it->first.compare(0, dir.size(), dir) == 0)
                it = m_folders.erase(it);
            else
                ++it;
        }
    }

    void ForgetAll()
    {
        std::lock_guard lock(m_mutex);
        m_folders.clear();
    }

private:
    struct SFolder
    {
        bool read = false;
        bool readable = false;
        bool trusted = false; // read long enough after its last change for the time to tell a change
        struct timespec modified = {};
        ino_t inode = 0;
        dev_t device = 0;
        std::unordered_map<std::string, std::vector<std::string>> names; // lower case -> spellings

        std::string Find(const std::string& name) const
        {
            auto it = names.find(Lower(name));
            if (it == names.end())
                return std::string();
            for (const std::string& n : it->second)
                if (n == name)
                    return n;
            return it->second.back();
        }
    };

    static std::string Lower(const std::string& s)
    {
        std::string l = s;
        for (char& c : l)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return l;
    }

    static bool Stat(const std::string& dir, struct stat& st) { return ::stat(dir.c_str(), &st) == 0; }

    // Folder times come from a coarse clock: a folder read within this long of its last change
    // may change again without its time moving.
    static constexpr long long kTimeSlackNs = 1000000000LL;

    static bool Trusted(const struct stat& st)
    {
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        long long age = (now.tv_sec - st.st_mtim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
        return age > kTimeSlackNs;
    }

    static bool MayHaveChanged(const std::string& dir, const SFolder& folder)
    {
        struct stat st;
        if (!Stat(dir, st))
            return folder.readable;
        return !folder.trusted || !folder.readable || st.st_ino != folder.inode || st.st_dev != folder.device ||
               st.st_mtim.tv_sec != folder.modified.tv_sec || st.st_mtim.tv_nsec != folder.modified.tv_nsec;
    }

    static void Read(const std::string& dir, SFolder& folder)
    {
        folder = SFolder();
        folder.read = true;
        struct stat st;
        bool known = Stat(dir, st);
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return;
        folder.readable = true;
        if (known)
        {
            folder.trusted = Trusted(st);
            folder.modified = st.st_mtim;
            folder.inode = st.st_ino;
            folder.device = st.st_dev;
        }
        while (dirent* e = ::readdir(d))
        {
            std::string n = e->d_name;
            if (n == "." || n == "..")
                continue;
            folder.names[Lower(n)].push_back(std::move(n));
        }
        ::closedir(d);
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, SFolder> m_folders;
};

CFolderNames& FolderNames()
{
    static CFolderNames names;
    return names;
}

// The folder part of a disk path as the lookups name it ("." for a bare name).
std::string FolderOf(const std::string& diskPath)
{
    std::string p = diskPath;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash + 1);
}

// Finds `name` in folder `dir`, ignoring ASCII case; empty when there is no such entry. A folder
// that cannot be listed still answers the exact spelling when it exists.
std::string FindEntry(const std::string& dir, const std::string& name)
{
    std::string found = FolderNames().Find(dir, name);
    if (found.empty() && Exists((dir == "." ? std::string() : dir) + name))
        found = name;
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
    // Relative folders are named from the current directory.
    FolderNames().ForgetAll();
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
    {
        FolderNames().Forget(FolderOf(p));
        return TRUE;
    }
    return IsDir(p) ? TRUE : FALSE;
}

BOOL DeleteFileA(const char* path)
{
    if (!path)
        return FALSE;
    std::string p = OsResolvePath(path);
    if (::unlink(p.c_str()) != 0)
        return FALSE;
    FolderNames().Forget(FolderOf(p));
    return TRUE;
}

BOOL MoveFileReplace(const char* from, const char* to)
{
    if (!from || !to)
        return FALSE;
    std::string source = OsResolvePath(from), target = OsResolvePath(to);
    if (::rename(source.c_str(), target.c_str()) != 0)
        return FALSE;
    FolderNames().Forget(FolderOf(source));
    FolderNames().Forget(source + "/");
    FolderNames().Forget(FolderOf(target));
    return TRUE;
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
        if (!result.empty() && result.back() != '/')
            result += '/';
        if (part == "." || part == ".." || !resolving)
        {
            result += part;
            continue;
        }
        std::string candidate = result + part;
        std::string found = FindEntry(result.empty() ? "." : result, part);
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

bool OsDirectoryExists(const std::string& gamePath)
{
    return IsDir(OsResolvePath(gamePath));
}

bool OsCanWriteFile(const std::string& gamePath)
{
    const std::string p = OsResolvePath(gamePath);
    if (p.empty())
        return false;
    if (::access(p.c_str(), F_OK) == 0)
        return !IsDir(p) && ::access(p.c_str(), W_OK) == 0;
    const std::string folder = FolderOf(p);
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

FILE* OsFopen(const std::string& gamePath, const char* mode)
{
    std::string p = OsResolvePath(gamePath);
    FILE* f = std::fopen(p.c_str(), mode);
    const bool writes = mode && std::strpbrk(mode, "wa+") != nullptr;
    if (writes)
        FolderNames().Forget(FolderOf(p));
    else if (!f)
    {
        // The names read earlier may be out of date (a file removed or renamed by another process).
        FolderNames().Forget(FolderOf(p));
        std::string again = OsResolvePath(gamePath);
        if (again != p)
            f = std::fopen(again.c_str(), mode);
    }
    return f;
}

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
