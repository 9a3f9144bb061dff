// The kestrava executable, started as a user would start it.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct RunResult
{
    int exitCode = -1;
    bool timedOut = false;
    std::string err;
};

// Runs the program with the arguments and extra environment; standard error is collected.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        envStrings.push_back(*e);
    envStrings.push_back("KESTRAVA_HEADLESS=1");
    envStrings.push_back("SDL_VIDEODRIVER=offscreen");
    for (const std::string& e : extraEnv)
        envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    RunResult result;
    if (pipe(pipeFds) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.err.append(buffer, static_cast<size_t>(n));
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            result.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    close(pipeFds[0]);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

class KestravaProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        // A copy in a folder of its own: the data folders are made beside the program.
        m_program = m_dir.File("kestrava");
        std::filesystem::copy_file(std::string(KESTRAVA_BINARY_DIR) + "/src/kestrava", m_program);
        // With the sample data set the build puts beside it.
        std::filesystem::copy(std::string(KESTRAVA_BINARY_DIR) + "/src/data", m_dir.Path() / "data",
                              std::filesystem::copy_options::recursive);
    }
    TempDir m_dir;
    std::string m_program;
};

TEST_F(KestravaProgram, WithoutArgumentsAsksForTheLauncherAndExits)
{
    RunResult r = RunProgram(m_program, {}, {});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[알림] Kestrava.exe를 실행해주세요."), std::string::npos) << r.err;
    // Nothing started: no window, no folders.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "user"));
}

TEST_F(KestravaProgram, StartsClosesAndMakesItsFolders)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"login mode", {"-x"}},
        {"game mode on a map", {"-m", "map01", "1", "2", "3"}},
        {"seamless world", {"-s", "map01", "0", "0", "0", "world01", "2", "h"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunResult r = RunProgram(m_program, c.args, {"KESTRAVA_CLOSE_AFTER_FRAMES=5"});
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Kestrava.exe"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("cannot create"), std::string::npos) << r.err;
        for (const char* sub : {"user", "user/character", "screenshot"})
            EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / sub)) << sub;
    }
}
} // namespace
