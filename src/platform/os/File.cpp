/*
 * Gives Win32 file calls over POSIX descriptors. CreateFileA maps the game path, opens it and
 * returns a heap object that owns the descriptor; the other calls turn the handle back into that
 * object through AsFile and fail when they cannot. Reads, writes and seeks share the descriptor's
 * one file offset, so each transfer starts where the last one ended unless SetFilePointer moved
 * it.
 */
#include "platform/os/File.h"

#include "platform/os/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Sole owner of its descriptor: destroying the object closes the file. A wait on a file does not
// block; it reports signalled at once.
class OsFileObject final : public OsKernelObject
{
public:
    explicit OsFileObject(int fd) : m_fd(fd) {}
    ~OsFileObject() override { ::close(m_fd); }
    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// The -1 handle is not an object, so it has to be caught before dynamic_cast reads through it. A
// handle of another kernel object type gives null, which the callers turn into a failure.
OsFileObject* AsFile(HANDLE h)
{
    if (!h || h == INVALID_HANDLE_VALUE)
        return nullptr;
    return dynamic_cast<OsFileObject*>(h);
}
} // namespace

HANDLE CreateFileA(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD flags, HANDLE)
{
    if (!path)
        return INVALID_HANDLE_VALUE;
    int oflags = O_CLOEXEC;
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    oflags |= (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    // OPEN_EXISTING and unknown values add no flag, so a missing file makes open fail. O_EXCL
    // makes CREATE_NEW fail when the file is already there.
    switch (disposition)
    {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    default: break;
    }
    int fd = ::open(OsResolvePath(path).c_str(), oflags, 0644);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    // open accepts a folder for reading, so the type is checked here. No object owns the
    // descriptor yet, hence the close by hand.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    if (flags & FILE_FLAG_RANDOM_ACCESS)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    else if (flags & FILE_FLAG_SEQUENTIAL_SCAN)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return new OsFileObject(fd);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void*)
{
    if (bytesRead)
        *bytesRead = 0;
    OsFileObject* f = AsFile(file);
    if (!f || (!buffer && bytesToRead))
        return FALSE;
    DWORD total = 0;
    // read may deliver less than asked, so the loop goes on until the count is met or 0 marks the
    // end of the file. Asking for 100 bytes with 30 left returns TRUE and 30.
    while (total < bytesToRead)
    {
        ssize_t n = ::read(f->Fd(), static_cast<char*>(buffer) + total, bytesToRead - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            if (bytesRead)
                *bytesRead = total;
            return FALSE;
        }
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (bytesRead)
        *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void*)
{
    if (bytesWritten)
        *bytesWritten = 0;
    OsFileObject* f = AsFile(file);
    if (!f || (!buffer && bytesToWrite))
        return FALSE;
    DWORD total = 0;
    while (total < bytesToWrite)
    {
        ssize_t n = ::write(f->Fd(), static_cast<const char*>(buffer) + total, bytesToWrite - total);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes written before the failure stay in the file, and the caller gets their count along
        // with FALSE.
        if (n <= 0)
        {
            if (bytesWritten)
                *bytesWritten = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (bytesWritten)
        *bytesWritten = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method)
{
    OsFileObject* f = AsFile(file);
    if (!f)
        return INVALID_SET_FILE_POINTER;
    // The low half goes through uint32_t so that its sign does not overwrite the high half: high 1
    // and low -1 give 0x1FFFFFFFF. Without a high part the distance is signed, and -10 moves back
    // ten bytes.
    int64_t offset = distanceHigh ? ((static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance))
                                  : static_cast<int64_t>(distance);
    int whence = method == FILE_CURRENT ? SEEK_CUR : (method == FILE_END ? SEEK_END : SEEK_SET);
    off_t pos = ::lseek(f->Fd(), static_cast<off_t>(offset), whence);
    if (pos < 0)
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<int64_t>(pos) >> 32);
    return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    OsFileObject* f = AsFile(file);
    struct stat st;
    if (!f || ::fstat(f->Fd(), &st) != 0)
        return INVALID_FILE_SIZE;
    // A file of 5 GiB (0x140000000 bytes) gives high 1 and low 0x40000000.
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFF);
}
