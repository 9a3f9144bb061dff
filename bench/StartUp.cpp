// Start-up of the client to its first frame and to the login screen, and the references in the
// same run: `cat` of the files the client reads before its first frame, and `cat` of every
// archive it registers (each read once). The client is started as it is run (its own folder as
// the working folder, "-x"), is timed from the start of the process to a line of its debug
// output, and is then killed: "first frame after N ms (M ms of them loading the OpenGL driver)"
// for the first frame, "login screen after L ms" for the first frame that shows the login window
// (under the fade-in that starts with it). Counters give the client's own figures: N
// ("first_frame_ms"), M ("driver_ms"), L ("login_screen_ms"), and the wall time without the
// driver's load ("without_driver_ms").
//
// The references' file lists come from one start of the client under strace (opens up to the
// first frame's line): the regular files of the client's own folders and its configuration;
// system files (libraries, the GL driver, fonts, locale data) belong to the process's loading.
// The archives are the files of that list named "*.ref" (the program registers them all before
// it makes its renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kMarker[] = "first frame after ";
const char kLoginMarker[] = "login screen after ";
constexpr int kMarkerTimeoutMs = 30000;

// The client as built, or another build of it named by KESTRAVA_BENCH_CLIENT (to compare two
// builds in one sitting; it needs its data folder beside it as the built one has).
std::string ClientPath()
{
    const char* other = std::getenv("KESTRAVA_BENCH_CLIENT");
    return other && *other ? std::filesystem::absolute(other).string() : std::string(KESTRAVA_CLIENT_PATH);
}
std::string ClientFolder()
{
    return std::filesystem::path(ClientPath()).parent_path().string();
}

// A child process in its own process group, its standard error read through a pipe.
struct Child
{
    pid_t pid = -1;
    int errorOutput = -1;
};

Child Spawn(const std::vector<std::string>& arguments, const std::string& folder, bool readErrorOutput)
{
    int pipeEnds[2] = {-1, -1};
    if (readErrorOutput && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(readErrorOutput ? pipeEnds[1] : null, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Child child;
    child.pid = pid;
    if (readErrorOutput)
    {
        close(pipeEnds[1]);
        child.errorOutput = pipeEnds[0];
        if (pid < 0)
            close(pipeEnds[0]);
    }
    if (pid > 0)
        setpgid(pid, pid); // also here, so that the group exists before it is killed
    return child;
}

// Kills the child's process group (the child and whatever it started) and reaps the child.
void KillAndReap(Child& child)
{
    if (child.pid > 0)
    {
        kill(-child.pid, SIGKILL);
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR)
        {}
    }
    if (child.errorOutput >= 0)
        close(child.errorOutput);
    child = Child();
}

// Reads the child's error output up to the line holding the marker; that line, or "" when the
// output ends or the time runs out first.
std::string ReadUpToMarker(int fd, const char* marker = kMarker)
{
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMarkerTimeoutMs);
    for (;;)
    {
        const size_t found = buffer.find(marker);
        if (found != std::string::npos)
        {
            const size_t end = buffer.find('\n', found);
            if (end != std::string::npos)
                return buffer.substr(found, end - found);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return "";
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return "";
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return "";
        buffer.append(chunk, static_cast<size_t>(n));
        // Only the tail can still hold the start of the marker's line.
        const size_t keep = 4096;
        if (buffer.size() > 4 * keep && buffer.find(marker) == std::string::npos)
            buffer.erase(0, buffer.size() - keep);
    }
}

// One start of the client up to the line holding the marker: the line ("" when the client did
// not start or showed no such line) and the wall time to it in seconds.
std::string StartUpTo(const char* marker, double& wall)
{
    const auto start = std::chrono::steady_clock::now();
    Child child = Spawn({ClientPath(), "-x"}, ClientFolder(), true);
    if (child.pid <= 0)
        return "";
    const std::string line = ReadUpToMarker(child.errorOutput, marker);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    KillAndReap(child);
    return line;
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    double firstFrame = 0, driver = 0, withoutDriver = 0;
    for (auto _ : state)
    {
        double wall = 0;
        const std::string line = StartUpTo(kMarker, wall);
        double n = 0, m = 0;
        if (line.empty() || std::sscanf(line.c_str(), "first frame after %lf ms (%lf ms", &n, &m) != 2)
        {
            state.SkipWithError("the client showed no first frame");
            break;
        }
        state.SetIterationTime(wall);
        firstFrame += n;
        driver += m;
        withoutDriver += wall * 1000.0 - m;
    }
    const double count = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["first_frame_ms"] = firstFrame / count;
    state.counters["driver_ms"] = driver / count;
    state.counters["without_driver_ms"] = withoutDriver / count;
}

bool IsSystemFile(const std::string& path)
{
    static const char* const prefixes[] = {"/usr/", "/lib", "/etc/", "/proc/", "/sys/", "/dev/", "/run/", "/var/"};
    for (const char* prefix : prefixes)
        if (path.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The client's own files it opens before its first frame, from one start under strace.
std::vector<std::string> StartUpFiles(std::string& error)
{
    const std::string log =
        (std::filesystem::temp_directory_path() / ("kestrava-bench-startup-" + std::to_string(getpid()) + ".strace"))
            .string();
    Child child = Spawn({"strace", "-f", "-qq", "-e", "trace=open,openat,write", "-e", "signal=none", "-s", "64", "-o",
                         log, ClientPath(), "-x"},
                        ClientFolder(), true);
    const bool marked = child.pid > 0 && !ReadUpToMarker(child.errorOutput).empty();
    KillAndReap(child);
    std::vector<std::string> files;
    std::ifstream in(log);
    if (!marked || !in)
    {
        error = "the client under strace showed no first frame (is strace installed?)";
        std::filesystem::remove(log);
        return files;
    }
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find("write(") != std::string::npos && line.find(kMarker) != std::string::npos)
            break;
        const bool open = line.find("openat(") != std::string::npos || line.find(" open(") != std::string::npos;
        const size_t quote = line.find('"');
        if (!open || quote == std::string::npos || line.find("= -1") != std::string::npos)
            continue;
        const size_t close = line.find('"', quote + 1);
        if (close == std::string::npos)
            continue;
        std::filesystem::path path = line.substr(quote + 1, close - quote - 1);
        if (path.is_relative())
            path = std::filesystem::path(ClientFolder()) / path;
        const std::string name = path.lexically_normal().string();
        struct stat st
        {};
        if (IsSystemFile(name) || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (seen.insert(name).second)
            files.push_back(name);
    }
    std::filesystem::remove(log);
    if (files.empty())
        error = "strace showed no file opened before the first frame";
    return files;
}

void BM_StartUpToLoginScreen(benchmark::State& state)
{
    double loginScreen = 0;
    for (auto _ : state)
    {
        double wall = 0;
        const std::string line = StartUpTo(kLoginMarker, wall);
        double n = 0;
        if (line.empty() || std::sscanf(line.c_str(), "login screen after %lf ms", &n) != 1)
        {
            state.SkipWithError("the client showed no login screen");
            break;
        }
        state.SetIterationTime(wall);
        loginScreen += n;
    }
    const double count = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["login_screen_ms"] = loginScreen / count;
}

// The start-up files (once per run) and the error that left the list empty.
const std::vector<std::string>& StartUpFileList(std::string& error)
{
    static std::string s_error;
    static const std::vector<std::string> s_files = StartUpFiles(s_error);
    error = s_error;
    return s_files;
}

// The time of `cat` of the files to /dev/null.
void CatFiles(benchmark::State& state, const std::vector<std::string>& files)
{
    std::vector<std::string> arguments{"cat"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Child child = Spawn(arguments, ClientFolder(), false);
        int status = 0;
        while (child.pid > 0 && waitpid(child.pid, &status, 0) < 0 && errno == EINTR)
        {}
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (child.pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.counters["files"] = double(files.size());
}

void BM_CatStartUpFiles(benchmark::State& state)
{
    std::string error;
    const std::vector<std::string>& files = StartUpFileList(error);
    if (files.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    CatFiles(state, files);
}

void BM_CatArchives(benchmark::State& state)
{
    std::string error;
    std::vector<std::string> archives;
    uintmax_t bytes = 0;
    for (const std::string& file : StartUpFileList(error))
        if (std::filesystem::path(file).extension() == ".ref")
        {
            archives.push_back(file);
            bytes += std::filesystem::file_size(file);
        }
    if (archives.empty())
    {
        state.SkipWithError(error.empty() ? "the client opened no archive before its first frame" : error.c_str());
        return;
    }
    CatFiles(state, archives);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StartUpToLoginScreen)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CatStartUpFiles)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CatArchives)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    // No window on the screen unless the caller asks for one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
