/*
 * Provides TCP sockets, socket options, readiness waits and completion ports over POSIX calls and
 * epoll, with errno translated into WinSock codes kept per thread. Associate enters a socket in a
 * process-wide registry; PostRecv and PostSend mark an operation pending there and arm the
 * descriptor in the port's epoll set. The port's own thread then does the transfer and queues a
 * packet, which WaitCompletion hands to a waiting thread. Close takes the socket out of the
 * registry first and queues an aborted packet for each operation still pending. Locks nest in one
 * order: the registry's, then a port's queue lock.
 */
#include "platform/net/PosixNet.h"

#include "platform/os/Sync.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace osnet
{
namespace
{
// Kept apart from errno. Successful calls leave the old value in place, except a post, which
// stores kIoPending, so read it only after a call has reported failure or pending.
thread_local DWORD t_lastError = 0;

// WinSock and Win32 codes (the same values as WinSock.h declares).
constexpr DWORD kWouldBlock = 10035, kInProgress = 10036, kAlready = 10037, kNotSock = 10038, kInval = 10022,
                kFault = 10014, kAccess = 10013, kMFile = 10024, kNoProtoOpt = 10042, kAfNoSupport = 10047,
                kAddrInUse = 10048, kAddrNotAvail = 10049, kNetUnreach = 10051, kConnAborted = 10053,
                kConnReset = 10054, kNoBufs = 10055, kIsConn = 10056, kNotConn = 10057, kShutdown = 10058,
                kTimedOut = 10060, kConnRefused = 10061, kHostUnreach = 10065, kIntr = 10004;
constexpr DWORD kNetnameDeleted = 64, kOperationAborted = 995, kIoPending = 997, kInvalidHandle = 6,
                kInvalidParameter = 87;

struct ErrnoMap
{
    int err;
    DWORD code;
};
// Searched in both directions, so order matters where a code appears twice: ErrorText takes the
// first row, and kNotSock therefore gets the text of EBADF. EINPROGRESS becomes kWouldBlock
// because WinSock reports a non-blocking connect under way with that code.
const ErrnoMap kErrnoMap[] = {
    {EWOULDBLOCK, kWouldBlock},
    {EINPROGRESS, kWouldBlock},
    {EALREADY, kAlready},
    {EBADF, kNotSock},
    {ENOTSOCK, kNotSock},
    {EINVAL, kInval},
    {EFAULT, kFault},
    {EACCES, kAccess},
    {EMFILE, kMFile},
    {ENFILE, kMFile},
    {ENOPROTOOPT, kNoProtoOpt},
    {EAFNOSUPPORT, kAfNoSupport},
    {EADDRINUSE, kAddrInUse},
    {EADDRNOTAVAIL, kAddrNotAvail},
    {ENETUNREACH, kNetUnreach},
    {ECONNABORTED, kConnAborted},
    {ECONNRESET, kConnReset},
    {EPIPE, kConnReset},
    {ENOBUFS, kNoBufs},
    {ENOMEM, kNoBufs},
    {EISCONN, kIsConn},
    {ENOTCONN, kNotConn},
    {ESHUTDOWN, kShutdown},
    {ETIMEDOUT, kTimedOut},
    {ECONNREFUSED, kConnRefused},
    {EHOSTUNREACH, kHostUnreach},
    {EINTR, kIntr},
};

DWORD FromErrno(int err)
{
    for (const auto& m : kErrnoMap)
        if (m.err == err)
            return m.code;
    // An errno without a row still yields a nonzero code, so a failure never reads as success.
    return kInval;
}

// Call it directly after the failing system call, before anything else can overwrite errno.
int FailErrno()
{
    t_lastError = FromErrno(errno);
    return -1;
}

int Fail(DWORD code)
{
    t_lastError = code;
    return -1;
}

// One queued packet. It is built by position, as in {bytes, key, overlapped, error}, so the field
// order must stay; error 0 means success.
struct Completion
{
    uint32_t bytes;
    uintptr_t key;
    void* overlapped;
    uint32_t error;
};

class Port;

// One direction's outstanding operation. The buffer belongs to the caller and is used by the
// port's thread later, so it must stay valid until the completion arrives.
struct Op
{
    bool pending = false;
    char* buffer = nullptr;
    uint32_t length = 0;
    void* overlapped = nullptr;
};

// An associated socket. The registry owns it: Close or the port's destructor deletes it, in both
// cases under the registry lock.
struct Entry
{
    int fd;
    uint64_t id;
    Port* port;
    uintptr_t key;
    Op recv;
    Op send;
};

// Every associated socket, by descriptor and by the id its epoll events carry. One lock
// guards the entries and all socket I/O of the ports' threads; a port's own lock (taken
// inside it) guards its completion queue.
struct Registry
{
    std::mutex mutex;
    std::unordered_map<int, Entry*> byFd;
    std::unordered_map<uint64_t, Entry*> byId;
    // Ids start at 1 because 0 marks the wake event. They are not reused, unlike descriptor
    // numbers, so a late event for a closed socket cannot hit a new socket with the same number.
    uint64_t nextId = 1;
};

Registry& GetRegistry()
{
    // Allocated once and not destroyed, so it outlives static destruction at exit, when port
    // threads may still be using it.
    static Registry* registry = new Registry;
    return *registry;
}

// A completion port: a queue of completion packets filled by its I/O thread, which waits
// on epoll for the sockets with an operation outstanding and performs it.
class Port final : public OsKernelObject
{
public:
    Port()
    {
        m_epoll = epoll_create1(EPOLL_CLOEXEC);
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event ev{};
        ev.events = EPOLLIN;
        // Id 0 tells Run that this event is no socket.
        ev.data.u64 = 0;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev);
        // Started last, since Run uses the descriptors set up above.
        m_thread = std::thread([this] { Run(); });
    }
    ~Port() override
    {
        // The flag is set before the wake-up write, so the thread finds it when epoll_wait
        // returns.
        m_stop = true;
        uint64_t one = 1;
        ssize_t written = write(m_wake, &one, sizeof one);
        (void)written;
        // Joined before the registry lock is taken: Run takes the same lock, and holding it here
        // could leave both threads waiting for each other. After the join no event can touch the
        // entries deleted below.
        m_thread.join();
        {
            Registry& r = GetRegistry();
            std::lock_guard lock(r.mutex);
            for (auto it = r.byFd.begin(); it != r.byFd.end();)
            {
                Entry* e = it->second;
                // Only the associations go; the sockets themselves stay open and can be associated
                // with another port.
                if (e->port == this)
                {
                    r.byId.erase(e->id);
                    delete e;
                    it = r.byFd.erase(it);
                }
                else
                    ++it;
            }
        }
        close(m_wake);
        close(m_epoll);
    }
    // A port cannot be waited on like an event or a thread; packets are taken with Pop.
    DWORD Wait(DWORD) override { return WAIT_FAILED; }

    bool Add(Entry* e)
    {
        epoll_event ev{};
        // No operation is pending yet, but epoll reports hang-up and error even when not asked.
        // One-shot lets such an event fire once and then silences the socket until Arm, instead of
        // waking the thread in a loop.
        ev.events = EPOLLONESHOT;
        ev.data.u64 = e->id;
        return epoll_ctl(m_epoll, EPOLL_CTL_ADD, e->fd, &ev) == 0;
    }
    void Remove(Entry* e) { epoll_ctl(m_epoll, EPOLL_CTL_DEL, e->fd, nullptr); }
    // Registry lock held.
    void Arm(Entry* e)
    {
        // Rebuilds the whole event mask from the pending flags, as EPOLL_CTL_MOD replaces the old
        // one. It also checks readiness afresh, so data that arrived before the post still raises
        // an event.
        epoll_event ev{};
        ev.events = EPOLLONESHOT;
        if (e->recv.pending)
            ev.events |= EPOLLIN | EPOLLRDHUP;
        if (e->send.pending)
            ev.events |= EPOLLOUT;
        ev.data.u64 = e->id;
        epoll_ctl(m_epoll, EPOLL_CTL_MOD, e->fd, &ev);
    }

    // Also called with the registry lock held, so nothing under m_mutex may take the registry
    // lock.
    void Push(const Completion& c)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(c);
        m_cv.notify_one();
    }
    bool Pop(uint32_t timeoutMs, Completion& c)
    {
        std::unique_lock lock(m_mutex);
        // Tested before sleeping and after each wake-up, which covers packets queued earlier and
        // spurious wake-ups. With a time-out of 0 it becomes a plain poll of the queue.
        auto ready = [this] { return !m_queue.empty(); };
        if (timeoutMs == INFINITE)
            m_cv.wait(lock, ready);
        else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
            return false;
        // Packets leave in the order they were pushed, each to one waiter.
        c = m_queue.front();
        m_queue.pop_front();
        return true;
    }

private:
    void Run()
    {
        epoll_event events[32];
        while (!m_stop)
        {
            // Waits without the registry lock, so other threads can post, arm and close meanwhile;
            // epoll applies their changes to a wait in progress.
            int n = epoll_wait(m_epoll, events, 32, -1);
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                break;
            }
            Registry& r = GetRegistry();
            // Held for the whole batch, so Close cannot delete an entry while its event is being
            // handled.
            std::lock_guard lock(r.mutex);
            for (int i = 0; i < n; ++i)
            {
                if (events[i].data.u64 == 0)
                    continue; // woken to stop
                auto it = r.byId.find(events[i].data.u64);
                if (it == r.byId.end())
                    continue; // closed meanwhile
                Entry* e = it->second;
                uint32_t what = events[i].events;
                // Hang-up and error count as ready for both directions: the recv or send call
                // itself then finds out whether there is data, an end or a failure.
                if (e->recv.pending && (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
                    DoRecv(e);
                if (e->send.pending && (what & (EPOLLOUT | EPOLLHUP | EPOLLERR)))
                    DoSend(e);
                // The one-shot event has disabled the socket, so whatever is still pending needs
                // arming again. With both directions pending and only EPOLLIN reported, the
                // receive completes and the socket is re-armed for EPOLLOUT alone.
                if (e->recv.pending || e->send.pending)
                    Arm(e);
            }
        }
    }
    void Complete(Entry* e, Op& op, uint32_t bytes, uint32_t error)
    {
        // Clears the slot so that the next operation in this direction can be posted; the packet
        // carries copies and does not refer to the entry.
        op.pending = false;
        Push({bytes, e->key, op.overlapped, error});
    }
    void DoRecv(Entry* e)
    {
        // MSG_DONTWAIT matters even on a blocking socket: this runs under the registry lock, and a
        // blocked call would hold up every port.
        ssize_t got = ::recv(e->fd, e->recv.buffer, e->recv.length, MSG_DONTWAIT);
        if (got >= 0)
            Complete(e, e->recv, static_cast<uint32_t>(got), 0); // 0 bytes: the peer closed
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            Complete(e, e->recv, 0, kNetnameDeleted);
    }
    // A partial send completes too: if 400 of 1000 bytes are taken, the packet says 400 and the
    // rest is for the caller to post. Would-block and interrupted calls leave the operation
    // pending for Run to re-arm.
    void DoSend(Entry* e)
    {
        // MSG_NOSIGNAL turns a write to a broken connection into EPIPE; otherwise SIGPIPE would by
        // default end the process.
        ssize_t put = ::send(e->fd, e->send.buffer, e->send.length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0)
            Complete(e, e->send, static_cast<uint32_t>(put), 0);
        else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            Complete(e, e->send, 0, kNetnameDeleted);
    }

    int m_epoll = -1;
    int m_wake = -1;
    // Atomic because the destructor sets it while Run reads it without a lock.
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Completion> m_queue;
    std::thread m_thread;
};

// Null for a null handle and for a kernel object of another kind; callers report that as
// kInvalidHandle.
Port* AsPort(HANDLE handle)
{
    return dynamic_cast<Port*>(handle);
}

// Starts a receive or send by filling the socket's slot and arming epoll. No data moves here, even
// if the socket is ready; the port's thread does the transfer.
bool PostOp(int fd, bool isRecv, char* buffer, uint32_t length, void* overlapped)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byFd.find(fd);
    if (it == r.byFd.end())
    {
        // Tells a descriptor that is not open (kNotSock) from an open one that was never
        // associated (kInval).
        Fail(fcntl(fd, F_GETFD) < 0 ? kNotSock : kInval);
        return false;
    }
    Entry* e = it->second;
    Op& op = isRecv ? e->recv : e->send;
    if (op.pending || !overlapped || (length > 0 && !buffer))
    {
        Fail(op.pending ? kInProgress : kFault);
        return false;
    }
    // The port's thread reads these fields under the same lock, so it sees the operation either
    // complete or not at all.
    op.pending = true;
    op.buffer = buffer;
    op.length = length;
    op.overlapped = overlapped;
    e->port->Arm(e);
    // Success also sets a code: the overlapped calls report a started operation as pending.
    t_lastError = kIoPending;
    return true;
}
} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

bool ErrorText(DWORD code, char* text, size_t size)
{
    const char* fixed = nullptr;
    switch (code)
    {
    case 0: fixed = "The operation completed successfully."; break;
    case kInvalidHandle: fixed = "The handle is invalid."; break;
    case kNetnameDeleted: fixed = "The specified network name is no longer available."; break;
    case kInvalidParameter: fixed = "The parameter is incorrect."; break;
    case WAIT_TIMEOUT: fixed = "The wait operation timed out."; break;
    case kOperationAborted: fixed = "The I/O operation has been aborted."; break;
    case kIoPending: fixed = "Overlapped I/O operation is in progress."; break;
    // The WinSock start-up codes have no errno counterpart, so their texts are given here.
    case 10091: fixed = "The network subsystem is unavailable."; break;
    case 10092: fixed = "The requested Windows Sockets version is not supported."; break;
    case 10093: fixed = "Windows Sockets has not been initialised."; break;
    default:
        for (const auto& m : kErrnoMap)
            if (m.code == code)
            {
                // The first row with the code decides which errno's text is used.
                fixed = strerror(m.err);
                break;
            }
    }
    if (!fixed || size == 0)
        return false;
    // Cuts a long text to fit and always ends it with a zero.
    snprintf(text, size, "%s", fixed);
    return true;
}

int Socket(int af, int type, int protocol)
{
    // Accepts IPv4 stream sockets with protocol 0 or TCP, numbered as in WinSock.h; anything else
    // fails before a descriptor is made.
    if (af != 2 || type != 1 || (protocol != 0 && protocol != 6))
        return Fail(kAfNoSupport);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? FailErrno() : fd;
}

int Close(int fd)
{
    {
        Registry& r = GetRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.byFd.find(fd);
        if (it != r.byFd.end())
        {
            // Outstanding operations end as aborted, each with its one completion.
            Entry* e = it->second;
            // Taken out of epoll and the registry before the descriptor is closed. Once closed,
            // its number may be given to a new socket, which must not meet this old entry.
            e->port->Remove(e);
            for (Op* op : {&e->recv, &e->send})
                if (op->pending)
                    e->port->Push({0, e->key, op->overlapped, kOperationAborted});
            r.byId.erase(e->id);
            r.byFd.erase(it);
            delete e;
        }
    }
    return ::close(fd) == 0 ? 0 : FailErrno();
}

int Shutdown(int fd, int how)
{
    // 0 and 1 close one direction; any other value closes both.
    int posixHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(fd, posixHow) == 0 ? 0 : FailErrno();
}

int SetNoDelay(int fd, bool on)
{
    int value = on ? 1 : 0;
    return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0 ? 0 : FailErrno();
}

int SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs)
{
    int value = on ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, sizeof value) != 0)
        return FailErrno();
    if (!on)
        return 0;
    // TCP takes whole seconds, so milliseconds are rounded up with a minimum of 1: 1500 becomes
    // (1500 + 999) / 1000 = 2, and 0 becomes 1.
    int idle = static_cast<int>(std::max<uint32_t>(1, (idleMs + 999) / 1000));
    int interval = static_cast<int>(std::max<uint32_t>(1, (intervalMs + 999) / 1000));
    if (::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0)
        return FailErrno();
    return 0;
}

int SetNonBlocking(int fd, bool on)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return FailErrno();
    // Changes just the one bit and keeps the other status flags.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0 ? 0 : FailErrno();
}

int Connect(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // Both values are already in network byte order and are copied unswapped.
    to.sin_port = port;
    to.sin_addr.s_addr = address;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return 0;
    // On a non-blocking socket a connection under way also ends here, as -1 with kWouldBlock;
    // Select then tells when it is settled.
    return FailErrno();
}

int Select(void* readSet, void* writeSet, void* exceptSet, int timeoutMs)
{
    fd_set* sets[3] = {static_cast<fd_set*>(readSet), static_cast<fd_set*>(writeSet), static_cast<fd_set*>(exceptSet)};
    std::vector<pollfd> polled;
    // No highest descriptor is passed in, so the full range of the sets is scanned.
    for (int fd = 0; fd < FD_SETSIZE; ++fd)
    {
        short events = 0;
        if (sets[0] && FD_ISSET(fd, sets[0]))
            events |= POLLIN;
        if (sets[1] && FD_ISSET(fd, sets[1]))
            events |= POLLOUT;
        if (sets[2] && FD_ISSET(fd, sets[2]))
            events |= POLLPRI;
        if (events)
            polled.push_back({fd, events, 0});
    }
    if (polled.empty())
        return Fail(kInval);
    int n;
    do
        n = ::poll(polled.data(), polled.size(), timeoutMs);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return FailErrno();
    // The requests are saved in polled by now, so the caller's sets can be cleared and refilled
    // with results. On a time-out they stay empty and the count is 0.
    for (fd_set* set : sets)
        if (set)
            FD_ZERO(set);
    int count = 0;
    for (const pollfd& p : polled)
    {
        if (p.revents & POLLNVAL)
            return Fail(kNotSock);
        bool readable = (p.events & POLLIN) && (p.revents & (POLLIN | POLLHUP | POLLERR));
        bool writable = (p.events & POLLOUT) && (p.revents & (POLLOUT | POLLHUP | POLLERR));
        bool failed = false;
        if (writable)
        {
            // As on WinSock, a connection attempt that failed is an exception, never writable.
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            // poll also reports a refused connection as writable, but such a socket has no peer.
            // If it is in the write and except sets, it ends up in the except set alone and counts
            // once.
            if (::getpeername(p.fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 && errno == ENOTCONN)
            {
                writable = false;
                failed = true;
            }
        }
        bool except = (p.events & POLLPRI) && ((p.revents & POLLPRI) || failed);
        if (readable)
            FD_SET(p.fd, sets[0]);
        if (writable)
            FD_SET(p.fd, sets[1]);
        if (except)
            FD_SET(p.fd, sets[2]);
        // Counts set memberships, not sockets: one that is both readable and writable adds 2.
        count += (readable ? 1 : 0) + (writable ? 1 : 0) + (except ? 1 : 0);
    }
    return count;
}

uint32_t ParseAddress(const char* text, bool* ok)
{
    in_addr address{};
    *ok = text && inet_pton(AF_INET, text, &address) == 1;
    return *ok ? address.s_addr : 0xFFFFFFFFu;
}

HANDLE CreatePort()
{
    return new Port;
}

bool Associate(HANDLE portHandle, int fd, uintptr_t key)
{
    Port* port = AsPort(portHandle);
    if (!port)
        return Fail(kInvalidHandle), false;
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // A socket belongs to one port at a time, until it is closed or that port is destroyed.
    if (r.byFd.count(fd))
        return Fail(kInvalidParameter), false;
    auto* e = new Entry{fd, r.nextId++, port, key, {}, {}};
    // Added to epoll first, so a failure leaves nothing in the maps. An event arriving at once is
    // no problem, as Run needs the lock held here to look it up.
    if (!port->Add(e))
    {
        FailErrno();
        delete e;
        return false;
    }
    r.byFd[fd] = e;
    r.byId[e->id] = e;
    return true;
}

bool PostRecv(int fd, char* buffer, uint32_t length, void* overlapped)
{
    return PostOp(fd, true, buffer, length, overlapped);
}

bool PostSend(int fd, const char* buffer, uint32_t length, void* overlapped)
{
    return PostOp(fd, false, const_cast<char*>(buffer), length, overlapped);
}

// True means a packet was taken, not that its operation succeeded: a failed operation also returns
// true, with its code in error. False means a bad handle or a time-out, with the outputs zeroed
// and the code in error.
bool WaitCompletion(HANDLE portHandle, uint32_t timeoutMs, uint32_t* bytes, uintptr_t* key, void** overlapped,
                    uint32_t* error)
{
    Port* port = AsPort(portHandle);
    Completion c{};
    if (!port)
    {
        Fail(kInvalidHandle);
        *bytes = 0, *key = 0, *overlapped = nullptr, *error = kInvalidHandle;
        return false;
    }
    if (!port->Pop(timeoutMs, c))
    {
        Fail(WAIT_TIMEOUT);
        *bytes = 0, *key = 0, *overlapped = nullptr, *error = WAIT_TIMEOUT;
        return false;
    }
    *bytes = c.bytes, *key = c.key, *overlapped = c.overlapped, *error = c.error;
    return true;
}

bool PostCompletion(HANDLE portHandle, uint32_t bytes, uintptr_t key, void* overlapped)
{
    Port* port = AsPort(portHandle);
    if (!port)
        return Fail(kInvalidHandle), false;
    // Goes straight to the queue without a socket or the registry, so a caller can wake a waiting
    // thread with a key of its own.
    port->Push({bytes, key, overlapped, 0});
    return true;
}
} // namespace osnet
