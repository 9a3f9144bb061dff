/*
 * Writes a text report when the program crashes or asks for one, and keeps the logs the program
 * opens. BT_SetFlags installs the signal handlers; a fatal signal enters CrashSignalHandler, which
 * lets one thread run CrashWriteReport and then ends the process by the default action. The report
 * holds the reporter's frames, those of the other threads, asked one by one with a real-time
 * signal, recent debug lines, the ends of attached files and, if wanted, a screen capture. The
 * settings should be made beforehand, since the handler reads them without a lock.
 */
#include "platform/crash/BugTrap.h"

#include "platform/os/Log.h"

#include <backtrace.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// The report path runs inside a signal handler: it uses only system calls, fixed buffers
// prepared beforehand and libbacktrace (which allocates with mmap, not malloc). Settings are
// written from ordinary code under g_crashLock and read there as they stand.
namespace
{
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kCrashTextSize = 256;
constexpr size_t kCrashPathSize = 1024;
constexpr int kCrashLogLines = 100;
constexpr size_t kCrashLogLineSize = 256;
constexpr int kCrashAttachedMax = 8;
constexpr size_t kCrashAttachedTail = 4096;
// Has to hold the handler's whole call chain, including the writer's 2048 bytes, several path
// buffers and the 4096-byte buffers used to list and inspect threads.
constexpr size_t kCrashAltStackSize = 256 * 1024;
constexpr int kCrashThreadWaitMs = 500;
constexpr int kCrashThreadWriteMs = 2000;
constexpr int kCrashMaxThreads = 256;
constexpr int kCrashLogTimeFlag = 2;

std::mutex g_crashLock;
char g_crashAppName[kCrashTextSize] = "Kestrava";
char g_crashVersion[kCrashTextSize];
char g_crashEMail[kCrashTextSize];
char g_crashFolder[kCrashPathSize];
char g_crashLastReport[kCrashPathSize + 64];
char g_crashAttached[kCrashAttachedMax][kCrashPathSize];
std::atomic<int> g_crashAttachedCount{0};
std::atomic<DWORD> g_crashFlags{0};
std::atomic<OsCrashScreenCapture> g_crashCapture{nullptr};
// Seconds to add to UTC. Taken in ordinary code, because localtime_r may lock and allocate and so
// has no place in the handler.
long g_crashUtcOffset = 0;
backtrace_state* g_crashBacktrace = nullptr;
bool g_crashInstalled = false;
// Slot i holds the action that kCrashSignals[i] had before CrashInstall, for CrashUninstall to put
// back.
struct sigaction g_crashPrevious[sizeof kCrashSignals / sizeof kCrashSignals[0]];
struct sigaction g_crashDumpPrevious;
// 0 while no signal is reserved for the dumps; the report then notes that the other threads could
// not be asked.
int g_crashDumpSignal = 0;

// The last lines of the debug output.
std::mutex g_crashLineLock;
// A ring: line n lies in slot n % 100. The count keeps growing, so it gives both the next slot and
// the number of valid lines.
char g_crashLines[kCrashLogLines][kCrashLogLineSize];
std::atomic<uint32_t> g_crashLineCount{0};

// The thread of the report under way, and the thread asked to write its backtrace into it
// (its id; minus its id while it writes; 0 when nobody is asked).
std::atomic<int> g_crashReporter{0};
std::atomic<int> g_crashDumpTarget{0};
std::atomic<int> g_crashDumpFd{-1};

int CrashThreadId()
{
    return static_cast<int>(syscall(SYS_gettid));
}

// ms must stay below 1000, because nanosleep refuses a nanosecond field of a full second. After an
// interruption step holds the time left, so the loop sleeps only the rest.
void CrashSleepMs(int ms)
{
    timespec step{0, ms * 1000000L};
    while (nanosleep(&step, &step) != 0 && errno == EINTR)
    {}
}

// Buffered output to a file descriptor without the C library's streams.
struct CrashWriter
{
    explicit CrashWriter(int descriptor) : fd(descriptor) {}
    ~CrashWriter() { Flush(); }
    void Put(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
        {
            if (used == sizeof buffer)
                Flush();
            buffer[used++] = text[i];
        }
    }
    void Put(const char* text) { Put(text ? text : "(null)", std::strlen(text ? text : "(null)")); }
    // Digits come out lowest first and are put in reverse. The width pads with zeros and does not
    // count the sign: with width 2, 7 gives 07 and -7 gives -07.
    void Dec(long long value, int width = 0)
    {
        char digits[24];
        int count = 0;
        // Negating in unsigned arithmetic also works for the smallest long long, which has no
        // positive counterpart.
        unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
        do
        {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        while (count < width && count < 20)
            digits[count++] = '0';
        if (value < 0)
            Put("-", 1);
        while (count)
            Put(&digits[--count], 1);
    }
    void Hex(uintptr_t value)
    {
        char digits[2 + 16];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value);
        Put("0x", 2);
        while (count)
            Put(&digits[--count], 1);
    }
    void Flush()
    {
        // write may take only part of the bytes, so done moves on until all are out. After an
        // error or with a negative descriptor the rest is dropped, so a full disk cannot hold the
        // report in this loop.
        size_t done = 0;
        while (fd >= 0 && done < used)
        {
            ssize_t written = write(fd, buffer + done, used - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            done += static_cast<size_t>(written);
        }
        used = 0;
    }

    int fd;
    char buffer[2048];
    size_t used = 0;
};

// Copies at most size - 1 characters and ends the text.
void CrashCopy(char* target, size_t size, const char* text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        target[i] = text[i];
    target[i] = '\0';
}

void CrashAppend(char* target, size_t size, const char* text)
{
    // A full target has room left only for the end mark, so further text is cut without an error.
    size_t length = std::strlen(target);
    if (length < size)
        CrashCopy(target + length, size - length, text);
}

void CrashAppendDec(char* target, size_t size, long long value, int width)
{
    char digits[24];
    int count = 0;
    // Negative values are written as 0. The digits are then turned round in text, so 7 with width
    // 2 appends 07.
    unsigned long long magnitude = value < 0 ? 0 : value;
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count < width && count < 20)
        digits[count++] = '0';
    char text[24];
    int length = 0;
    while (count)
        text[length++] = digits[--count];
    text[length] = '\0';
    CrashAppend(target, size, text);
}

// Local time from the offset taken when interception started (no time zone files here).
struct CrashTime
{
    long long year;
    int month, day, hour, minute, second;
};

CrashTime CrashNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long seconds = static_cast<long long>(now.tv_sec) + g_crashUtcOffset;
    // Division truncates toward zero, so times before the epoch need the shift to round down:
    // second -1 gives day -1 and rest 86399, which is 23:59:59.
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long long rest = seconds - days * 86400;
    // Days since 1970-01-01 to a civil date.
    days += 719468;
    // An era is 400 years or 146097 days, and its years start on 1 March so that the leap day
    // comes last. Day 0 is now 719468, which gives era 4, dayOfEra 135080 and yearOfEra 369.
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long dayOfEra = days - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day 0 has dayOfYear 306, so mp is 1532 / 153 = 10, the day 306
    // - 306 + 1 = 1 and the month 10 - 9 = 1. January and February belong to the next civil year:
    // 369 + 1600 + 1 = 1970.
    long long mp = (5 * dayOfYear + 2) / 153;
    CrashTime time{};
    time.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

void CrashPutTime(CrashWriter& out, const CrashTime& time)
{
    out.Dec(time.year, 4);
    out.Put("-");
    out.Dec(time.month, 2);
    out.Put("-");
    out.Dec(time.day, 2);
    out.Put(" ");
    out.Dec(time.hour, 2);
    out.Put(":");
    out.Dec(time.minute, 2);
    out.Put(":");
    out.Dec(time.second, 2);
}

const char* CrashSignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "signal";
    }
}

const char* CrashSignalShortName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "a signal";
    }
}

// One thread's frames. Inside a signal the frames of the handler come first: they are left
// out up to the interrupted instruction (the context's instruction pointer).
struct CrashFrames
{
    CrashWriter* out;
    // 0 when the interrupted instruction is unknown; printing is then true from the first frame.
    uintptr_t start;
    bool printing;
    int index;
};

void CrashBacktraceError(void*, const char*, int)
{
    // Missing debug information: the symbol table below still names the functions.
}

// Receives the symbol that covers pc. value is where it starts, so pc 0x1024 in a function at
// 0x1000 prints +0x24.
void CrashSymbol(void* data, uintptr_t pc, const char* name, uintptr_t value, uintptr_t)
{
    CrashWriter& out = *static_cast<CrashWriter*>(data);
    if (!name)
    {
        out.Put("??");
        return;
    }
    out.Put(name);
    out.Put("+");
    out.Hex(pc - value);
}

// Called by backtrace_full from the innermost frame outwards. Returning 0 asks for the next frame,
// anything else stops the walk.
int CrashFrame(void* data, uintptr_t pc, const char* file, int line, const char* function)
{
    CrashFrames& frames = *static_cast<CrashFrames*>(data);
    // An address of all ones is no real frame, so it is neither printed nor numbered.
    if (pc == static_cast<uintptr_t>(-1))
        return 0;
    if (!frames.printing)
    {
        if (pc != frames.start)
            return 0;
        frames.printing = true;
    }
    CrashWriter& out = *frames.out;
    out.Put("  #");
    out.Dec(frames.index++, 2);
    out.Put(" ");
    out.Hex(pc);
    out.Put(" ");
    if (function)
        out.Put(function);
    else
        backtrace_syminfo(g_crashBacktrace, pc, &CrashSymbol, &CrashBacktraceError, &out);
    if (file)
    {
        out.Put(" (");
        out.Put(file);
        out.Put(":");
        out.Dec(line);
        out.Put(")");
    }
    out.Put("\n");
    // The bound of 128 frames keeps endless recursion from filling the report.
    return frames.index >= 128 ? 1 : 0;
}

uintptr_t CrashContextPc(void* context)
{
#if defined(__x86_64__)
    return context ? static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]) : 0;
#else
    (void)context;
    // With 0 as the start, CrashWriteFrames prints all frames, the handler's own included.
    return 0;
#endif
}

// Must stay a call of its own: CrashWriteReport passes skip 2 to leave out this function and
// itself, and inlining would shift that count.
__attribute__((noinline)) void CrashWriteFrames(CrashWriter& out, int skip, uintptr_t start)
{
    if (!g_crashBacktrace)
    {
        out.Put("  (no backtrace)\n");
        return;
    }
    CrashFrames frames{&out, start, start == 0, 0};
    backtrace_full(g_crashBacktrace, skip, &CrashFrame, &CrashBacktraceError, &frames);
    if (!frames.printing)
    {
        // The interrupted instruction was not among the frames: all of them, then.
        frames.printing = true;
        // The first walk printed nothing, so frames.index is still 0 and the numbering starts
        // correctly.
        backtrace_full(g_crashBacktrace, skip, &CrashFrame, &CrashBacktraceError, &frames);
    }
}

// Leaves the line open for the caller's own ending. A thread that has ended meanwhile, or whose
// name cannot be read, gets only its number.
void CrashPutThreadName(CrashWriter& out, int tid)
{
    char path[64] = "/proc/self/task/";
    CrashAppendDec(path, sizeof path, tid, 0);
    CrashAppend(path, sizeof path, "/comm");
    char name[64];
    ssize_t length = -1;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
    {
        length = read(fd, name, sizeof name - 1);
        close(fd);
    }
    out.Put("Thread ");
    out.Dec(tid);
    if (length > 0)
    {
        if (name[length - 1] == '\n')
            --length;
        out.Put(" \"");
        out.Put(name, static_cast<size_t>(length));
        out.Put("\"");
    }
}

// Whether the thread blocks the signal that asks for its frames (the GL driver's workers
// block every signal): "SigBlk:" of its status, a mask in hexadecimal.
bool CrashThreadBlocksDump(int tid)
{
    char path[64] = "/proc/self/task/";
    CrashAppendDec(path, sizeof path, tid, 0);
    CrashAppend(path, sizeof path, "/status");
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    // A mask that cannot be read counts as not blocking; the caller then asks the thread and
    // relies on its time limit.
    if (fd < 0)
        return false;
    char status[4096];
    ssize_t length = read(fd, status, sizeof status - 1);
    close(fd);
    if (length <= 0)
        return false;
    status[length] = '\0';
    const char* mask = std::strstr(status, "SigBlk:");
    if (!mask)
        return false;
    mask += 7;
    while (*mask == ' ' || *mask == '\t')
        ++mask;
    const char* end = mask;
    while ((*end >= '0' && *end <= '9') || (*end >= 'a' && *end <= 'f'))
        ++end;
    // Bit n - 1 stands for signal n, counted from the last digit.
    const int bit = g_crashDumpSignal - 1;
    // Each digit covers four signals. For signal 41 and a mask of 16 digits, bit is 40 and digit
    // is 16 - 1 - 10 = 5; 40 % 4 = 0 then picks its lowest bit.
    const long digit = static_cast<long>(end - mask) - 1 - bit / 4;
    if (digit < 0)
        return false;
    const char c = mask[digit];
    const int value = c <= '9' ? c - '0' : c - 'a' + 10;
    return (value >> (bit % 4)) & 1;
}

// Another thread, asked by the report: its own frames into the report file.
void CrashDumpHandler(int, siginfo_t*, void* context)
{
    // The signal can land between a failed call and the interrupted code's look at errno, so the
    // value is put back at the end.
    const int savedErrno = errno;
    const int self = CrashThreadId();
    int expected = self;
    // Only the thread that is still asked takes the request. A signal that arrives after the
    // reporter gave up finds another value here and writes nothing.
    if (g_crashDumpTarget.compare_exchange_strong(expected, -self))
    {
        {
            // The inner block matters: the writer's destructor flushes to the file before the
            // store of 0 lets the reporter go on writing.
            CrashWriter out(g_crashDumpFd.load());
            CrashWriteFrames(out, 0, CrashContextPc(context));
        }
        g_crashDumpTarget.store(0);
    }
    errno = savedErrno;
}

// Follows the record layout that getdents64 fills in. Only the member offsets are used; name marks
// the start of a text of varying length.
struct CrashDirEntry
{
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Asks one thread at a time, so that their sections do not mix. g_crashDumpTarget goes from tid to
// -tid when the thread starts writing and to 0 when it is done. The directory is read with the raw
// system call because opendir allocates memory.
void CrashWriteOtherThreads(CrashWriter& out, int self)
{
    int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        out.Put("\n(the other threads cannot be listed)\n");
        return;
    }
    // Set before the first request, because the asked threads take their descriptor from here.
    g_crashDumpFd.store(out.fd);
    char buffer[4096];
    int seen = 0;
    for (;;)
    {
        long bytes = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (bytes <= 0)
            break;
        for (long at = 0; at < bytes;)
        {
            const char* record = buffer + at;
            unsigned short length;
            std::memcpy(&length, record + offsetof(CrashDirEntry, length), sizeof length);
            const char* name = record + offsetof(CrashDirEntry, name);
            // Moves on before the checks below, so that each continue reaches the next record.
            at += length;
            // The entries "." and ".." do not start with a digit, so they leave tid at 0 and are
            // skipped.
            int tid = 0;
            for (const char* p = name; *p >= '0' && *p <= '9'; ++p)
                tid = tid * 10 + (*p - '0');
            if (tid <= 0 || tid == self)
                continue;
            if (++seen > kCrashMaxThreads)
                break;
            out.Put("\n");
            CrashPutThreadName(out, tid);
            out.Put(":\n");
            // Asking such a thread would only use up the whole wait of 500 ms.
            if (g_crashDumpSignal && CrashThreadBlocksDump(tid))
            {
                out.Put("  (blocks the signal that would ask for its frames)\n");
                continue;
            }
            // The other thread writes to the same file through a writer of its own, so the heading
            // has to be out first.
            out.Flush();
            // Set before the signal is sent, since the handler may run before tgkill returns.
            g_crashDumpTarget.store(tid);
            if (g_crashDumpSignal == 0 || syscall(SYS_tgkill, getpid(), tid, g_crashDumpSignal) != 0)
            {
                g_crashDumpTarget.store(0);
                out.Put("  (could not be asked for its frames)\n");
                continue;
            }
            int waited = 0;
            while (g_crashDumpTarget.load() == tid && waited < kCrashThreadWaitMs)
            {
                CrashSleepMs(1);
                ++waited;
            }
            int expected = tid;
            // Withdraws the request in one step. If that fails, the thread has just taken it or
            // has already finished, and the wait below covers both.
            if (g_crashDumpTarget.compare_exchange_strong(expected, 0))
            {
                out.Put("  (no answer within ");
                out.Dec(kCrashThreadWaitMs);
                out.Put(" ms)\n");
                continue;
            }
            // It is writing: let it finish, within a bound.
            waited = 0;
            while (g_crashDumpTarget.load() != 0 && waited < kCrashThreadWriteMs)
            {
                CrashSleepMs(1);
                ++waited;
            }
            g_crashDumpTarget.store(0);
        }
    }
    close(dir);
    g_crashDumpFd.store(-1);
}

void CrashWriteLogLines(CrashWriter& out)
{
    const uint32_t count = g_crashLineCount.load();
    // With 250 lines counted, first is 150 and the loop reads slots 50 to 99 and then 0 to 49,
    // oldest to newest.
    const uint32_t first = count > kCrashLogLines ? count - kCrashLogLines : 0;
    out.Put("\nLast lines of the debug output (");
    out.Dec(count - first);
    out.Put("):\n");
    for (uint32_t i = first; i < count; ++i)
    {
        const char* line = g_crashLines[i % kCrashLogLines];
        out.Put("  ");
        // No lock is taken here, so a line may change while it is read; strnlen keeps the read
        // inside its slot.
        out.Put(line, strnlen(line, kCrashLogLineSize));
        out.Put("\n");
    }
}

// The files are opened at report time, so they show what has reached them by then. One that cannot
// be opened gets a note and the loop goes on.
void CrashWriteAttached(CrashWriter& out)
{
    const int count = g_crashAttachedCount.load();
    for (int i = 0; i < count && i < kCrashAttachedMax; ++i)
    {
        out.Put("\nLog file ");
        out.Put(g_crashAttached[i]);
        int fd = open(g_crashAttached[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            out.Put(" (cannot be read)\n");
            continue;
        }
        off_t size = lseek(fd, 0, SEEK_END);
        // For a file of 10000 bytes reading starts at 5904; one of 4096 bytes or less is taken
        // whole.
        off_t from = size > static_cast<off_t>(kCrashAttachedTail) ? size - static_cast<off_t>(kCrashAttachedTail) : 0;
        out.Put(from > 0 ? " (its end):\n" : ":\n");
        lseek(fd, from, SEEK_SET);
        char buffer[512];
        ssize_t bytes;
        while ((bytes = read(fd, buffer, sizeof buffer)) > 0)
            out.Put(buffer, static_cast<size_t>(bytes));
        close(fd);
        out.Put("\n");
    }
}

// The report folder as a disk path: the one set, or "user" below the current directory.
void CrashFolder(char* folder, size_t size)
{
    folder[0] = '\0';
    const char* set = g_crashFolder[0] ? g_crashFolder : "user";
    // A relative folder is put behind the current directory, so the path named in messages is
    // absolute: /srv/app and user give /srv/app/user.
    if (set[0] != '/')
    {
        if (!getcwd(folder, size))
            folder[0] = '\0';
        CrashAppend(folder, size, "/");
    }
    CrashAppend(folder, size, set);
}

// Opens a new report file "<name>-<kind>-YYYYMMDD-hhmmss-<pid>.txt" in the report folder.
int CrashOpenReport(const char* kind, const CrashTime& time, char* path, size_t size)
{
    char folder[kCrashPathSize];
    CrashFolder(folder, sizeof folder);
    // The result is not checked: the folder may well exist already, and a real failure shows when
    // the file is opened. Only the last level is created.
    mkdir(folder, 0755);
    for (int attempt = 1; attempt <= 20; ++attempt)
    {
        CrashCopy(path, size, folder);
        CrashAppend(path, size, "/");
        CrashAppend(path, size, g_crashAppName[0] ? g_crashAppName : "program");
        CrashAppend(path, size, "-");
        CrashAppend(path, size, kind);
        CrashAppend(path, size, "-");
        CrashAppendDec(path, size, time.year, 4);
        CrashAppendDec(path, size, time.month, 2);
        CrashAppendDec(path, size, time.day, 2);
        CrashAppend(path, size, "-");
        CrashAppendDec(path, size, time.hour, 2);
        CrashAppendDec(path, size, time.minute, 2);
        CrashAppendDec(path, size, time.second, 2);
        CrashAppend(path, size, "-");
        CrashAppendDec(path, size, getpid(), 0);
        if (attempt > 1)
        {
            CrashAppend(path, size, "-");
            CrashAppendDec(path, size, attempt, 0);
        }
        CrashAppend(path, size, ".txt");
        // O_EXCL makes a name that is taken fail with EEXIST instead of overwriting an earlier
        // report. The next attempt adds -2, then -3, up to -20; any other error ends the search at
        // once.
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The whole report; signal 0 for a report the program asked for. Returns false when no file
// could be made.
__attribute__((noinline)) bool CrashWriteReport(int signal, const siginfo_t* info, void* context, const char* kind,
                                                const char* reason)
{
    // One reading serves both the file name and the Time line, so the two agree.
    const CrashTime time = CrashNow();
    char path[kCrashPathSize + 64];
    int fd = CrashOpenReport(kind, time, path, sizeof path);
    if (fd < 0)
    {
        CrashWriter err(STDERR_FILENO);
        err.Put(g_crashAppName);
        err.Put(signal ? ": crashed with " : ": ");
        err.Put(signal ? CrashSignalShortName(signal) : reason);
        err.Put("; no report could be written in the report folder\n");
        return false;
    }
    const int self = CrashThreadId();
    {
        CrashWriter out(fd);
        out.Put(g_crashAppName);
        out.Put(signal ? " crash report\n" : " report\n");
        out.Put("Version: ");
        out.Put(g_crashVersion[0] ? g_crashVersion : "(not set)");
        out.Put("\nTime: ");
        CrashPutTime(out, time);
        out.Put("\nProcess: ");
        out.Dec(getpid());
        if (signal)
        {
            out.Put("\nSignal: ");
            out.Dec(signal);
            out.Put(" ");
            out.Put(CrashSignalName(signal));
            // An abort has no fault address, so none is printed for it.
            if (info && signal != SIGABRT)
            {
                out.Put(" at address ");
                out.Hex(reinterpret_cast<uintptr_t>(info->si_addr));
            }
            out.Put(", code ");
            out.Dec(info ? info->si_code : 0);
        }
        else
        {
            out.Put("\nReason: ");
            out.Put(reason);
        }
        if (g_crashEMail[0])
        {
            out.Put("\nSupport: ");
            out.Put(g_crashEMail);
        }
        out.Put("\nFlags: ");
        out.Hex(g_crashFlags.load());
        out.Put("\n\n");
        CrashPutThreadName(out, self);
        out.Put(signal ? " (the one that crashed):\n" : " (the one that asked):\n");
        // Outside a signal the reporter's own two calls are left out.
        CrashWriteFrames(out, signal ? 0 : 2, signal ? CrashContextPc(context) : 0);
        // Gets the reporter's own frames into the file before the slower steps, so they are kept
        // if one of those does not come back.
        out.Flush();
        CrashWriteOtherThreads(out, self);
        CrashWriteLogLines(out);
        CrashWriteAttached(out);
        if (g_crashFlags.load() & BTF_SCREENCAPTURE)
        {
            out.Put("\nScreen capture: ");
            OsCrashScreenCapture capture = g_crashCapture.load();
            char picture[sizeof path];
            CrashCopy(picture, sizeof picture, path);
            // The picture takes the report's name with .bmp in place of .txt, so the two can be
            // matched.
            char* dot = std::strrchr(picture, '.');
            if (dot)
                *dot = '\0';
            CrashAppend(picture, sizeof picture, ".bmp");
            if (!capture)
                out.Put("none (nothing on screen offers one)");
            else if (capture(picture, signal != 0))
                out.Put(picture);
            else if (signal)
                out.Put("not taken (the screen cannot be read safely inside a fatal signal)");
            else
                out.Put("not taken (the screen could not be read from this thread or now)");
            out.Put("\n");
        }
    }
    close(fd);
    // Reached only when a file was made, so a failed attempt leaves the path of the earlier report
    // in place.
    CrashCopy(g_crashLastReport, sizeof g_crashLastReport, path);

    CrashWriter err(STDERR_FILENO);
    err.Put(g_crashAppName);
    if (signal)
    {
        err.Put(": crashed with ");
        err.Put(CrashSignalShortName(signal));
        err.Put("; the crash report is ");
    }
    else
        err.Put(": a report of the program is ");
    err.Put(path);
    err.Put("\n");
    return true;
}

void CrashSignalHandler(int signal, siginfo_t* info, void* context)
{
    const int self = CrashThreadId();
    int expected = 0;
    // The first thread to get here becomes the reporter for good. When the exchange fails,
    // expected holds the reporter's id: if that is this thread, the signal came out of the report
    // itself, and it goes straight to the default action.
    if (g_crashReporter.compare_exchange_strong(expected, self))
        CrashWriteReport(signal, info, context, "crash", nullptr);
    else if (expected != self)
    {
        // Another thread is writing the report and ends the process after it.
        for (int waited = 0; waited < 10000; waited += 10)
            CrashSleepMs(10);
    }
    // The default action ends the process with the signal: a fault runs its instruction
    // again, a sent signal is sent again.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and ends the process
    // once the handler returns.
    syscall(SYS_tgkill, getpid(), self, signal);
}

void CrashInstall()
{
    // A second run would save this module's own handlers as the previous ones and lose the real
    // ones.
    if (g_crashInstalled)
        return;
    // Made in ordinary code and then kept, as libbacktrace has no call to free it. The argument 1
    // allows use from several threads, which the dumps need.
    if (!g_crashBacktrace)
        g_crashBacktrace = backtrace_create_state(nullptr, 1, &CrashBacktraceError, nullptr);
    time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    g_crashUtcOffset = local.tm_gmtoff;

    // The handler runs on an alternate stack, so that a stack overflow is reported too. One
    // that is there already (the address sanitizer makes one) is kept when large enough.
    stack_t current{};
    // An alternate stack belongs to the thread that sets it, here the one that calls BT_SetFlags.
    if (sigaltstack(nullptr, &current) == 0 &&
        ((current.ss_flags & SS_DISABLE) || current.ss_size < kCrashAltStackSize))
    {
        void* memory = mmap(nullptr, kCrashAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
        {
            stack_t stack{};
            stack.ss_sp = memory;
            stack.ss_size = kCrashAltStackSize;
            // The mapping must stay while it serves as the signal stack, so it is released only
            // when the kernel did not accept it.
            if (sigaltstack(&stack, nullptr) != 0)
                munmap(memory, kCrashAltStackSize);
        }
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = &CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Holds back all five signals while the handler runs, so that another one sent to the thread
    // does not start a second handler on top.
    for (int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        sigaction(kCrashSignals[i], &action, &g_crashPrevious[i]);

    // The signal that asks the other threads for their frames: the first free real-time one
    // from SIGRTMIN + 7.
    for (int signal = SIGRTMIN + 7; signal <= SIGRTMAX; ++signal)
    {
        struct sigaction present;
        // An installed handler and SIG_IGN both differ from SIG_DFL, so signals that other code
        // already uses are passed over.
        if (sigaction(signal, nullptr, &present) != 0 || present.sa_handler != SIG_DFL)
            continue;
        struct sigaction dump;
        std::memset(&dump, 0, sizeof dump);
        dump.sa_sigaction = &CrashDumpHandler;
        // SA_RESTART lets many interrupted system calls go on after the dump, which matters for a
        // snapshot, where the program keeps running.
        dump.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&dump.sa_mask);
        if (sigaction(signal, &dump, &g_crashDumpPrevious) == 0)
            g_crashDumpSignal = signal;
        break;
    }
    g_crashInstalled = true;
}

void CrashUninstall()
{
    if (!g_crashInstalled)
        return;
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        sigaction(kCrashSignals[i], &g_crashPrevious[i], nullptr);
    if (g_crashDumpSignal)
        sigaction(g_crashDumpSignal, &g_crashDumpPrevious, nullptr);
    // From here on a requested report has frames for the calling thread only; the others get a
    // note.
    g_crashDumpSignal = 0;
    g_crashInstalled = false;
}

// The logs the program opened.
struct CrashLog
{
    std::string fileName;
    int format = 0;
    DWORD sizeInEntries = 0; // 0: no bound
    DWORD flags = 0;
    DWORD echo = 0;
    // Oldest first. The file is written as a whole from these lines.
    std::deque<std::string> entries;
};
std::map<INT_PTR, std::unique_ptr<CrashLog>> g_crashLogs;
// Handles count up from 1 and are not given out again, so a closed one is simply not found.
INT_PTR g_crashNextLog = 1;

// The caller must hold g_crashLock for as long as it uses the pointer, because BT_CloseLogFile
// deletes the log.
CrashLog* CrashFindLog(INT_PTR log)
{
    auto found = g_crashLogs.find(log);
    return found == g_crashLogs.end() ? nullptr : found->second.get();
}

// Rewrites the whole file, which is how dropped and cleared entries vanish from it. If it cannot
// be opened, the entries stay in memory for the next write.
void CrashWriteLogFile(const CrashLog& log)
{
    FILE* file = std::fopen(log.fileName.c_str(), "w");
    if (!file)
        return;
    for (const std::string& entry : log.entries)
    {
        std::fputs(entry.c_str(), file);
        std::fputs("\n", file);
    }
    std::fclose(file);
}
} // namespace

void BT_SetAppName(const char* name)
{
    std::lock_guard lock(g_crashLock);
    CrashCopy(g_crashAppName, sizeof g_crashAppName, name ? name : "");
}

void BT_SetAppVersion(const char* version)
{
    std::lock_guard lock(g_crashLock);
    CrashCopy(g_crashVersion, sizeof g_crashVersion, version ? version : "");
}

void BT_SetSupportEMail(const char* address)
{
    std::lock_guard lock(g_crashLock);
    CrashCopy(g_crashEMail, sizeof g_crashEMail, address ? address : "");
}

void BT_SetFlags(DWORD flags)
{
    std::lock_guard lock(g_crashLock);
    g_crashFlags.store(flags);
    // The flags are stored in either case, since BTF_SCREENCAPTURE also counts for requested
    // reports without interception.
    if (flags & BTF_INTERCEPTSUEF)
        CrashInstall();
    else
        CrashUninstall();
}

// Only sets up the log; its file is first written by an entry, a clear or the close. A null or
// empty name puts it in the report folder under the application's name.
INT_PTR BT_OpenLogFile(const char* fileName, int format)
{
    std::lock_guard lock(g_crashLock);
    auto log = std::make_unique<CrashLog>();
    if (fileName && *fileName)
        log->fileName = fileName;
    else
    {
        char folder[kCrashPathSize];
        CrashFolder(folder, sizeof folder);
        mkdir(folder, 0755);
        log->fileName = std::string(folder) + "/" + (g_crashAppName[0] ? g_crashAppName : "program") + ".log";
    }
    log->format = format;
    const INT_PTR handle = g_crashNextLog++;
    g_crashLogs[handle] = std::move(log);
    return handle;
}

BOOL BT_CloseLogFile(INT_PTR log)
{
    std::lock_guard lock(g_crashLock);
    auto found = g_crashLogs.find(log);
    if (found == g_crashLogs.end())
        return FALSE;
    // Written before the erase, which destroys the entries.
    CrashWriteLogFile(*found->second);
    g_crashLogs.erase(found);
    return TRUE;
}

BOOL BT_ClearLog(INT_PTR log)
{
    std::lock_guard lock(g_crashLock);
    CrashLog* found = CrashFindLog(log);
    if (!found)
        return FALSE;
    found->entries.clear();
    CrashWriteLogFile(*found);
    return TRUE;
}

BOOL BT_SetLogSizeInEntries(INT_PTR log, DWORD entries)
{
    std::lock_guard lock(g_crashLock);
    CrashLog* found = CrashFindLog(log);
    if (!found)
        return FALSE;
    found->sizeInEntries = entries;
    // Drops the oldest at once: 10 entries under a new bound of 4 lose the first 6. The file
    // follows with the next write. 0 lifts the bound.
    while (entries && found->entries.size() > entries)
        found->entries.pop_front();
    return TRUE;
}

BOOL BT_SetLogFlags(INT_PTR log, DWORD flags)
{
    std::lock_guard lock(g_crashLock);
    CrashLog* found = CrashFindLog(log);
    if (!found)
        return FALSE;
    found->flags = flags;
    return TRUE;
}

BOOL BT_SetLogEchoMode(INT_PTR log, DWORD mode)
{
    std::lock_guard lock(g_crashLock);
    CrashLog* found = CrashFindLog(log);
    if (!found)
        return FALSE;
    found->echo = mode;
    return TRUE;
}

const char* BT_GetLogFileName(INT_PTR log)
{
    std::lock_guard lock(g_crashLock);
    CrashLog* found = CrashFindLog(log);
    // The text belongs to the log, so the pointer ends with BT_CloseLogFile.
    return found ? found->fileName.c_str() : nullptr;
}

BOOL BT_InsLogEntry(INT_PTR log, int, const char* entry)
{
    // Text and echo mode are copied out under the lock, so the echo can run after its release
    // without holding up other callers or needing the log to stay open.
    std::string text;
    DWORD echo = 0;
    {
        std::lock_guard lock(g_crashLock);
        CrashLog* found = CrashFindLog(log);
        if (!found)
            return FALSE;
        if (found->flags & kCrashLogTimeFlag)
        {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S] ", &local);
            text = stamp;
        }
        text += entry ? entry : "";
        found->entries.push_back(text);
        // Trimmed after the new entry is in: with a bound of 3, the fourth entry pushes out the
        // first.
        while (found->sizeInEntries && found->entries.size() > found->sizeInEntries)
            found->entries.pop_front();
        CrashWriteLogFile(*found);
        echo = found->echo;
    }
    if (echo & 1)
    {
        std::fputs(text.c_str(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    // Either of the bits 2 and 4 sends the line to the debug log, and both together still send it
    // once.
    if (echo & 6)
        OsLogText(OsLogLevel::Debug, text.c_str());
    return TRUE;
}

BOOL BT_AddLogFile(const char* path)
{
    if (!path || !*path)
        return FALSE;
    std::lock_guard lock(g_crashLock);
    const int count = g_crashAttachedCount.load();
    // A path that is already listed counts as success, even when all eight slots are taken.
    for (int i = 0; i < count; ++i)
        if (std::strcmp(g_crashAttached[i], path) == 0)
            return TRUE;
    if (count >= kCrashAttachedMax)
        return FALSE;
    // The path goes in before the count rises, because the signal handler reads both without the
    // lock.
    CrashCopy(g_crashAttached[count], sizeof g_crashAttached[count], path);
    g_crashAttachedCount.store(count + 1);
    return TRUE;
}

// Holds the lock for the whole report, so the settings do not change under it. It stays a frame of
// its own and is the first one printed after the two skipped.
__attribute__((noinline)) LONG BT_CallSehFilter()
{
    std::lock_guard lock(g_crashLock);
    // CrashInstall may not have run, so what the report needs is prepared here.
    if (!g_crashBacktrace)
        g_crashBacktrace = backtrace_create_state(nullptr, 1, &CrashBacktraceError, nullptr);
    if (!g_crashUtcOffset)
    {
        time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        g_crashUtcOffset = local.tm_gmtoff;
    }
    CrashWriteReport(0, nullptr, nullptr, "report", "the program asked for a report");
    // EXCEPTION_EXECUTE_HANDLER: the caller ends the process.
    return 1;
}

// The caller learns whether a file was made: FALSE means that none could be opened in the report
// folder.
__attribute__((noinline)) BOOL BT_SendSnapshot()
{
    std::lock_guard lock(g_crashLock);
    if (!g_crashBacktrace)
        g_crashBacktrace = backtrace_create_state(nullptr, 1, &CrashBacktraceError, nullptr);
    return CrashWriteReport(0, nullptr, nullptr, "snapshot", "a snapshot the program asked for") ? TRUE : FALSE;
}

void OsCrashSetReportFolder(const char* folder)
{
    std::lock_guard lock(g_crashLock);
    // Null or an empty text goes back to "user" below the current directory.
    CrashCopy(g_crashFolder, sizeof g_crashFolder, folder ? folder : "");
}

// Empty until the first report is written. The next report overwrites the same buffer, so a caller
// who needs the path longer must copy it.
const char* OsCrashLastReport()
{
    return g_crashLastReport;
}

void OsCrashSetScreenCapture(OsCrashScreenCapture capture)
{
    // Atomic because the handler loads it without g_crashLock; null takes the callback away.
    g_crashCapture.store(capture);
}

void OsCrashLogLine(const char* text)
{
    // A lock of its own, so lines can still be added while a requested report holds g_crashLock.
    std::lock_guard lock(g_crashLineLock);
    const uint32_t count = g_crashLineCount.load();
    // At count 100 the slot is 0 again and the oldest line is replaced. The count rises after the
    // copy, so a new line is not counted before its text is there.
    CrashCopy(g_crashLines[count % kCrashLogLines], kCrashLogLineSize, text ? text : "");
    g_crashLineCount.store(count + 1);
}
