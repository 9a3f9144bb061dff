// A child process crashes on purpose (a write through a null pointer, an abort) with the
// crash reporter installed as the program installs it; the parent checks the report file in
// the child's user folder, the one line on standard error and the way the child ended.
//
// Under the address sanitizer the child inherits the sanitizer's start-up: its SEGV handler
// is replaced by the reporter's (the sanitizer allows a program's own handler by default,
// allow_user_segv_handler=1), so the same checks hold in every build.
#include "platform/crash/BugTrap.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::atomic<bool> g_crashTestWaiterReady{false};

__attribute__((noinline)) void CrashTestWaitingThread()
{
    g_crashTestWaiterReady.store(true);
    for (;;)
        pause();
}

__attribute__((noinline, no_sanitize("undefined"))) void CrashTestWritesThroughNull()
{
    volatile int* volatile nothing = nullptr;
    *nothing = 1;
}

__attribute__((noinline)) void CrashTestAborts()
{
    std::abort();
}

// The child: the reporter as the entry sets it up, a second thread, a few lines of debug
// output, then the crash. Never returns.
[[noreturn]] void CrashTestChild(const fs::path& folder, void (*crash)())
{
    int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0)
        _exit(100);
    BT_SetAppName("Kestrava");
    BT_SetAppVersion("Tue Mar  4 10:20:30 2025");
    BT_SetFlags(183);
    OsLog(OsLogLevel::Warning, "crash test: first line before the crash");
    OsLog(OsLogLevel::Debug, "crash test: last line before the crash");
    std::thread(&CrashTestWaitingThread).detach();
    while (!g_crashTestWaiterReady.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    crash();
    _exit(101);
}

// Waits for the child at most 30 s; returns its wait status, or -1 after killing it.
int CrashTestWait(pid_t child)
{
    for (int i = 0; i < 3000; ++i)
    {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

size_t CrashTestCount(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
} // namespace

TEST(CrashReport, AFatalSignalWritesOneReportInTheUserFolderAndEndsTheProcessWithTheSignal)
{
    struct Case
    {
        const char* name;
        void (*crash)();
        int signal;
        const char* signalText;
        const char* function;
    };
    const Case cases[] = {
        {"null write", &CrashTestWritesThroughNull, SIGSEGV, "Signal: 11 SIGSEGV", "CrashTestWritesThroughNull"},
        {"abort", &CrashTestAborts, SIGABRT, "Signal: 6 SIGABRT", "CrashTestAborts"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fflush(stdout);
        fflush(stderr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            CrashTestChild(dir.Path(), c.crash);
        const int status = CrashTestWait(child);
        ASSERT_NE(status, -1) << "the child did not end";
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const fs::path user = dir.Path() / "user";
        std::vector<fs::path> reports;
        if (fs::exists(user))
            for (const auto& entry : fs::directory_iterator(user))
                reports.push_back(entry.path());
        ASSERT_EQ(reports.size(), 1u);
        const std::string name = reports[0].filename().string();
        EXPECT_EQ(name.rfind("Kestrava-crash-", 0), 0u) << name;
        EXPECT_NE(name.find("-" + std::to_string(child) + ".txt"), std::string::npos) << name;

        const std::string report = ReadWholeFile(reports[0].string());
        EXPECT_NE(report.find("Version: Tue Mar  4 10:20:30 2025\n"), std::string::npos) << report;
        EXPECT_NE(report.find(c.signalText), std::string::npos) << report;
        // The crashing thread's frames begin at the function that crashed (the handler's
        // own frames are left out); the other thread's frames are there too.
        const size_t crashed = report.find("(the one that crashed):\n");
        ASSERT_NE(crashed, std::string::npos) << report;
        const size_t firstFrame = report.find("  #", crashed);
        const size_t function = report.find(c.function, crashed);
        EXPECT_NE(function, std::string::npos) << report;
        if (c.signal == SIGSEGV)
        {
            EXPECT_LT(function, report.find('\n', firstFrame)) << report;
        }
        EXPECT_NE(report.find("CrashTestWaitingThread"), std::string::npos) << report;
        EXPECT_GE(CrashTestCount(report, "\nThread "), 2u) << report;
        EXPECT_NE(report.find("  crash test: first line before the crash\n  crash test: last line before the crash\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("Screen capture: none"), std::string::npos) << report;

        // One line on standard error, naming the file.
        const std::string err = ReadWholeFile((dir.Path() / "stderr.txt").string());
        EXPECT_EQ(CrashTestCount(err, reports[0].string()), 1u) << err;
        EXPECT_EQ(CrashTestCount(err, "the crash report is"), 1u) << err;
    }
}
