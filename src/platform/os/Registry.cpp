/*
 * Answers the registry calls from one text file, which is read anew for each open, create, query
 * and set. Handles carry only a key path, so there is no cached state to keep in step with the
 * disk. A change runs Load, edits the list of keys in memory and hands the whole list to Save, all
 * under one RegistryWriteLock. Readers take just the process mutex: Save puts the new file in
 * place by a rename, so they find either the old file or the new one, complete.
 */
#include "platform/os/Registry.h"

#include "platform/os/HexDigit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// What an HKEY points to, apart from HKEY_CURRENT_USER, which is a marker number and must not be
// dereferenced. Open and create allocate it and RegCloseKey frees it.
struct OsRegistryKey
{
    std::string path; // "HKEY_CURRENT_USER\SOFTWARE\Morvath"
};

namespace
{
const char kRootName[] = "HKEY_CURRENT_USER";

struct Value
{
    std::string name;
    DWORD type;
    // Raw content, zero bytes included; its length is the value's size.
    std::string bytes;
};

struct Key
{
    std::string path;
    std::vector<Value> values;
};

// Not recursive. Load and Save do not take it themselves, so their callers must already hold it,
// directly or through RegistryWriteLock.
std::mutex g_registryMutex;

// A change reads the file, changes it and writes it anew: the threads of this process take the
// mutex, and every process that shares the file (two programs of one user) takes the file lock
// beside it, so that no change is written over by one read before it.
class RegistryWriteLock
{
public:
    RegistryWriteLock();
    ~RegistryWriteLock();
    RegistryWriteLock(const RegistryWriteLock&) = delete;
    RegistryWriteLock& operator=(const RegistryWriteLock&) = delete;

private:
    // Being a member, it is locked before the constructor's body takes the file lock and unlocked
    // after the destructor's body has closed the file. Threads of this process thus queue here
    // first.
    std::lock_guard<std::mutex> m_threads{g_registryMutex};
    int m_fd = -1;
};

bool IsLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Lower-cases A-Z, leaving the second byte of a double-byte character alone.
std::string Fold(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // A lead byte at the very end has no partner and is kept as it is. In the pair 0x81 0x41
        // the second byte equals 'A' but must stay, or the name would turn into another character.
        if (IsLead(c) && i + 1 < out.size())
        {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool SameName(const std::string& a, const std::string& b)
{
    return Fold(a) == Fold(b);
}

// Keeps each name, path and value on one line that Load can split again: "a=b" becomes "a\x3Db".
// '[' and ';' would make a line look like a heading or a remark. ']' and ':' can stay plain,
// because Load takes the last ']' of a heading and the first ':' after the '='.
std::string Escape(const std::string& bytes)
{
    std::string out;
    // The loop variable must be unsigned: a negative char would print as more than two hex digits.
    for (unsigned char c : bytes)
    {
        if (c < 0x20 || c > 0x7E || c == '\\' || c == '=' || c == '[' || c == ';')
        {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses Escape: "\x3D" gives 3 * 16 + 13 = 61, which is '='. A backslash without a full, valid
// code after it is kept as plain text.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x')
        {
            int hi = HexDigit(text[i + 2]);
            int lo = HexDigit(text[i + 3]);
            if (hi >= 0 && lo >= 0)
            {
                out += static_cast<char>(hi * 16 + lo);
                // Three here and one from the loop step over the four characters of the code.
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Joins a key path and a sub-key, dropping empty parts ("a\\b\" is "a\b").
std::string JoinPath(const std::string& base, const char* subKey)
{
    std::string path = base;
    std::string part;
    auto flush = [&]() {
        if (!part.empty())
        {
            path += '\\';
            path += part;
            part.clear();
        }
    };
    for (const char* p = subKey ? subKey : ""; *p; ++p)
    {
        if (*p == '\\')
            flush();
        else
            part += *p;
    }
    // The last part has no backslash after it, so it is added here. With a null or empty sub-key
    // nothing is pending and the result is the base path.
    flush();
    return path;
}

// A file that cannot be opened gives an empty list, the same as a registry with no keys. Whatever
// is skipped here, remarks and damaged lines included, is gone from the file after the next Save,
// which writes only this list.
std::vector<Key> Load()
{
    std::vector<Key> keys;
    std::ifstream in(OsRegistryFilePath(), std::ios::binary);
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            size_t end = line.rfind(']');
            if (end == std::string::npos || end < 1)
            {
                // Values under a broken heading are dropped up to the next good one; otherwise
                // they would land in the key before it.
                current = nullptr;
                continue;
            }
            keys.push_back({Unescape(line.substr(1, end - 1)), {}});
            // Taken again after each push_back, since growing the vector moves the keys.
            current = &keys.back();
            continue;
        }
        size_t eq = line.find('=');
        // In "Name=1:abc" the '=' is at 4 and the ':' at 6, so the type is "1" and the bytes are
        // "abc".
        size_t colon = eq == std::string::npos ? eq : line.find(':', eq + 1);
        if (!current || eq == std::string::npos || colon == std::string::npos)
            continue; // a damaged line is dropped
        char* endOfType = nullptr;
        std::string typeText = line.substr(eq + 1, colon - eq - 1);
        unsigned long type = std::strtoul(typeText.c_str(), &endOfType, 10);
        // The whole text must be a number, so "1x" is refused. The upper limit matters where
        // unsigned long has 64 bits and the cast to DWORD would cut the number.
        if (typeText.empty() || *endOfType != '\0' || type > 0xFFFFFFFFul)
            continue;
        current->values.push_back(
            {Unescape(line.substr(0, eq)), static_cast<DWORD>(type), Unescape(line.substr(colon + 1))});
    }
    return keys;
}

RegistryWriteLock::RegistryWriteLock()
{
    std::filesystem::path file = OsRegistryFilePath();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The lock needs a file of its own: Save replaces the settings file by a rename, and a lock
    // held on the replaced file would not stop a process that opens the new one.
    file += ".lock";
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, and with it the
    // lock.
    m_fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file (a folder that cannot be written) the change fails at its write anyway.
    while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
    {}
}

RegistryWriteLock::~RegistryWriteLock()
{
    if (m_fd >= 0)
        close(m_fd); // lets go of the lock
}

// Writes everything to a temporary file in the same folder, then renames it over the real one. A
// write that fails leaves the old settings as they were.
bool Save(const std::vector<Key>& keys)
{
    std::filesystem::path file = OsRegistryFilePath();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A temporary file of this process's own: another program writing at the same moment must
    // not write into it or take it away before this one is renamed.
    std::filesystem::path temp = file;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld.tmp", static_cast<long>(getpid()));
    temp += suffix;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << "; Kestrava settings\n";
        for (const Key& key : keys)
        {
            out << '[' << Escape(key.path) << "]\n";
            for (const Value& v : key.values)
                out << Escape(v.name) << '=' << v.type << ':' << Escape(v.bytes) << '\n';
        }
        // Buffered data may fail only when it reaches the disk; the stream's destructor would hide
        // that, and a cut-off file would be renamed into place. The block ends before the rename
        // so that the file is closed by then.
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec)
    {
        // A separate code, so that the clean-up does not overwrite the rename's error, which
        // decides the result.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    return !ec;
}

// Finds only keys with a heading of their own. The pointer goes into the vector and is void once a
// key is added.
Key* FindKey(std::vector<Key>& keys, const std::string& path)
{
    for (Key& key : keys)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

// A key exists when it was created, or when a key below it was.
bool KeyExists(std::vector<Key>& keys, const std::string& path)
{
    // The closing backslash keeps "...\Mor" from matching "...\Morvath".
    std::string prefix = Fold(path) + '\\';
    for (const Key& key : keys)
    {
        std::string folded = Fold(key.path);
        if (folded == Fold(path) || folded.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool BasePath(HKEY key, std::string& path)
{
    // Must come before any use of key->path, as this handle is not a real pointer.
    if (key == HKEY_CURRENT_USER)
    {
        path = kRootName;
        return true;
    }
    if (!key)
        return false;
    path = key->path;
    return true;
}

// The full path of `subKey` below an open key, with the result handle cleared; an error for a
// missing result or a key that is not open.
LSTATUS SubKeyPath(HKEY key, const char* subKey, HKEY* result, std::string& path)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base;
    if (!BasePath(key, base))
        return ERROR_INVALID_HANDLE;
    path = JoinPath(base, subKey);
    return ERROR_SUCCESS;
}

} // namespace

std::string OsRegistryFilePath()
{
    std::string folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
    {
        folder = config;
    }
    else
    {
        const char* home = std::getenv("HOME");
        folder = std::string(home && home[0] ? home : ".") + "/.config";
    }
    return folder + "/kestrava/registry.ini";
}

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM, HKEY* result)
{
    std::string path;
    if (const LSTATUS status = SubKeyPath(key, subKey, result, path); status != ERROR_SUCCESS)
        return status;
    std::lock_guard lock(g_registryMutex);
    std::vector<Key> keys = Load();
    if (path != kRootName && !KeyExists(keys, path))
        return ERROR_FILE_NOT_FOUND;
    *result = new OsRegistryKey{path};
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM, void*, HKEY* result,
                        DWORD* disposition)
{
    std::string path;
    if (const LSTATUS status = SubKeyPath(key, subKey, result, path); status != ERROR_SUCCESS)
        return status;
    RegistryWriteLock lock;
    std::vector<Key> keys = Load();
    // Decided before the key is added. If the file has only "...\A\B", creating "...\A" reports an
    // existing key, yet still writes a heading for it.
    bool exists = path == kRootName || KeyExists(keys, path);
    if (!FindKey(keys, path) && path != kRootName)
    {
        keys.push_back({path, {}});
        if (!Save(keys))
            return ERROR_ACCESS_DENIED;
    }
    if (disposition)
        *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = new OsRegistryKey{path};
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    std::string path;
    if (!BasePath(key, path))
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    std::string name = valueName ? valueName : "";
    std::lock_guard lock(g_registryMutex);
    std::vector<Key> keys = Load();
    Key* found = FindKey(keys, path);
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    for (const Value& v : found->values)
    {
        if (!SameName(v.name, name))
            continue;
        if (type)
            *type = v.type;
        DWORD needed = static_cast<DWORD>(v.bytes.size());
        if (!size)
            return ERROR_SUCCESS;
        // Read before *size is overwritten with the stored length, which the caller gets even when
        // the buffer is too small and can use for a second call.
        DWORD room = *size;
        *size = needed;
        if (!data)
            return ERROR_SUCCESS;
        if (room < needed)
            return ERROR_MORE_DATA;
        std::memcpy(data, v.bytes.data(), needed);
        // "abc" stored as 3 bytes and read into 8 gets a zero at data[3], while *size stays 3. The
        // test for needed == 0 keeps needed - 1 from wrapping round.
        if (v.type == REG_SZ && room > needed && (needed == 0 || data[needed - 1] != 0))
            data[needed] = 0;
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    std::string path;
    if (!BasePath(key, path) || key == HKEY_CURRENT_USER)
        return key == HKEY_CURRENT_USER ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::string name = valueName ? valueName : "";
    std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    RegistryWriteLock lock;
    std::vector<Key> keys = Load();
    Key* found = FindKey(keys, path);
    // An open handle does not prove a heading: the key may exist only through a key below it.
    if (!found)
    {
        keys.push_back({path, {}});
        found = &keys.back();
    }
    bool replaced = false;
    for (Value& v : found->values)
    {
        if (SameName(v.name, name))
        {
            // Replaced in place, so the value keeps its position and the spelling of its first
            // name.
            v.type = type;
            v.bytes = bytes;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        found->values.push_back({name, type, bytes});
    return Save(keys) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key)
{
    // The root marker was never allocated, so closing it succeeds without a delete. Nothing needs
    // writing here, as each set has already saved.
    if (!key || key == HKEY_CURRENT_USER)
        return key ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}
