// The kestrava executable, started as a user would start it.
#include "client/net/TestServerProcess.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/portal/NiRoom.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/sound/SoundDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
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

// Runs the program with the arguments and extra environment; standard error is collected. The
// time-out only tells a program that hangs: the sanitized program loading the seamless world took
// over 30 s on a machine at a load of 58, so it is far above any normal run.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds = 180)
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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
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
        // Without the videos: a start would play them in real time (the logo and the opening
        // before the login, the prologue on the first entry into the game: 3 s of each start and
        // most of a short one), and none of these cases looks at them (IntroVideo and the plays
        // do). A video that is not there ends at once.
        std::filesystem::remove_all(m_dir.Path() / "data" / "bink");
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

TEST_F(KestravaProgram, FindsTheSampleWorldBesideIt)
{
    // Area 0 of "world.area" is the 3 x 3 sample world; area 1 its centre map alone.
    for (const char* area : {"0", "1"})
    {
        SCOPED_TRACE(std::string("area ") + area);
        RunResult r = RunProgram(m_program, {"-s", "sample_11.xml", "0", "0", "0", "world.area", area, "h"},
                                 {"KESTRAVA_CLOSE_AFTER_FRAMES=5"});
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("did not load"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("is not in"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Section map "), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
    }
}

// A 2 x 2 uncompressed 24-bit image, top row first; the first pixel is red 0x30, green 0x20,
// blue 0x10.
std::string TwoByTwoTga()
{
    std::string tga(18, '\0');
    tga[2] = 2;     // true colour, uncompressed
    tga[12] = 2;    // width
    tga[14] = 2;    // height
    tga[16] = 24;   // bits per pixel
    tga[17] = 0x20; // top-left origin
    const unsigned char pixels[] = {0x10, 0x20, 0x30, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0};
    tga.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    return tga;
}

// A room named "Hall" with one portal, textured with "roomwall.tga", saved by the engine.
std::string RoomWithAPortalNif()
{
    NiMainLibraryStartup();
    NiPortalLibraryStartup();
    NiStartUpEngine(nullptr);
    std::string nif;
    {
        const bool preload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false);
        NiRoomPtr room = new NiRoom;
        room->SetName("Hall");
        room->AddWall(NiPlane(NiPoint3(1, 0, 0), 0));
        // The portal owns its corners and frees them with the engine's allocator.
        NiPoint3* corners = static_cast<NiPoint3*>(NiMemAlloc(4 * sizeof(NiPoint3)));
        const NiPoint3 square[4] = {{10, -2, -2}, {10, -2, 2}, {10, 2, 2}, {10, 2, -2}};
        for (int i = 0; i < 4; ++i)
            corners[i] = square[i];
        NiPortalPtr portal = new NiPortal(4, corners, room, true);
        room->AttachChild(portal);
        room->AttachPortal(portal);
        NiTexturingPropertyPtr texturing = new NiTexturingProperty;
        texturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString("roomwall.tga")));
        room->AttachProperty(texturing);
        NiStream stream;
        stream.InsertObject(room);
        char* buffer = nullptr;
        int size = 0;
        if (stream.Save(buffer, size))
            nif.assign(buffer, static_cast<size_t>(size));
        NiMemFree(buffer);
        NiSourceTexture::SetUsePreloading(preload);
    }
    NiShutDownEngine();
    return nif;
}

// Start-up with the sample data set reads a model from "models.ref" whose texture is in
// "textures.ref": the room, its portal and the texture's pixels reach the program.
TEST_F(KestravaProgram, LoadsARoomAndItsTextureFromTheArchives)
{
    const std::string nif = RoomWithAPortalNif();
    ASSERT_FALSE(nif.empty());
    datagen::RefWriter models;
    models.AddFile("models\\portalroom.nif", nif);
    m_dir.Write("data/ref/models.ref", models.Build());
    datagen::RefWriter textures;
    textures.AddFile("textures\\roomwall.tga", TwoByTwoTga(), datagen::RefWriter::Method::Stored);
    m_dir.Write("data/ref/textures.ref", textures.Build());
    // Nothing of it is on the disk.
    ASSERT_FALSE(std::filesystem::exists(m_dir.Path() / "data" / "models" / "portalroom.nif"));
    ASSERT_FALSE(std::filesystem::exists(m_dir.Path() / "data" / "textures" / "roomwall.tga"));

    RunResult r =
        RunProgram(m_program, {"-x"}, {"KESTRAVA_CLOSE_AFTER_FRAMES=2", "KESTRAVA_SELF_CHECK_NIF=portalroom.nif"});
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("self-check: model loaded with 1 top objects"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("self-check: room \"Hall\" with 1 portals"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("self-check: texture \"roomwall.tga\" 2x2 first pixel 302010"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot find create function"), std::string::npos) << r.err;
}

// Packet 7 with a server error number shows that error's text from "ServerErrorInfo.xml".
TEST_F(KestravaProgram, AServerErrorShowsItsText)
{
    struct Case
    {
        const char* error;
        const char* shown;
    };
    const Case cases[] = {
        {"2", "self-check: notice \"The character name is already used.\""},
        {"4", "self-check: notice \"You cannot do that now.\""},
        // A number the table does not hold says so.
        {"30", "self-check: message box \"\xEC\x97\x86\xEB\x8A\x94 \xEC\x84\x9C\xEB\xB2\x84 exception message(30)\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        CTestServerProcess server({"--error-on-login", c.error});
        ASSERT_NE(server.GetPort(), 0) << server.GetLog();
        RunResult r = RunProgram(
            m_program, {"-x"},
            {"KESTRAVA_CLOSE_AFTER_FRAMES=2", "KESTRAVA_SELF_CHECK_SERVER=" + std::to_string(server.GetPort())});
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err << server.GetLog();
        EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
    }
}
} // namespace

// The program draws its frames through the Direct3D renderer in its window; a screenshot of a
// frame cleared to a known colour is written in the screenshot folder with that colour.
TEST_F(KestravaProgram, DrawsAFrameAndWritesItAsAScreenshot)
{
    RunResult r = RunProgram(m_program, {"-x"}, {"KESTRAVA_CLOSE_AFTER_FRAMES=2", "KESTRAVA_SELF_CHECK_SCREENSHOT=0"});
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.err.find("self-check: renderer with a device"), std::string::npos) << r.err;
    ASSERT_NE(r.err.find("self-check: screenshot \"kest_"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path() / "screenshot"))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".bmp");
    const std::string bmp = ReadWholeFile(shots[0].string());
    ASSERT_GT(bmp.size(), 54u);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    const size_t pixels = static_cast<unsigned char>(bmp[10]) | (static_cast<unsigned char>(bmp[11]) << 8);
    ASSERT_LT(pixels + 3, bmp.size());
    // Blue, green, red of the background (0.25, 0.5, 0.75).
    EXPECT_EQ(static_cast<unsigned char>(bmp[pixels]), 0xBF);
    EXPECT_EQ(static_cast<unsigned char>(bmp[pixels + 1]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(bmp[pixels + 2]), 0x40);
}

namespace
{
// The level of one frequency over both channels of a stretch of interleaved stereo (Goertzel).
double CapturedLevel(const std::vector<int16_t>& stereo, size_t first, size_t frames, int rate, double frequency)
{
    const double w = 2.0 * 3.14159265358979 * frequency / rate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (size_t i = first; i < first + frames; ++i)
    {
        double s = (stereo[2 * i] + stereo[2 * i + 1]) / 65534.0 + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

double CapturedRms(const std::vector<int16_t>& stereo, size_t first, size_t frames)
{
    double sum = 0.0;
    for (size_t i = 2 * first; i < 2 * (first + frames); ++i)
        sum += (stereo[i] / 32767.0) * (stereo[i] / 32767.0);
    return std::sqrt(sum / static_cast<double>(2 * frames));
}
} // namespace

// What the program plays, heard through a capture of its mix: the music of the division and
// the time of day (each sample music has a pitch of its own, from 220 to 440 Hz) and, above
// every music, the effects (the stream's sound area, a sweep from 700 Hz, steps, voices).
TEST_F(KestravaProgram, TheSampleWorldsMusicAndSoundsAreHeard)
{
    struct Heard
    {
        double music = 0.0;
        double effect = 0.0;
        double rms = 0.0;
    };
    auto listen = [&](const char* x, const char* y, Heard& heard) {
        const std::string wav = m_dir.File(std::string("heard_") + x + ".wav");
        RunResult r = RunProgram(m_program, {"-s", "sample_11.xml", x, y, "300", "world.area", "0", "h"},
                                 {"KESTRAVA_CLOSE_AFTER_FRAMES=60", "KESTRAVA_SOUND_CAPTURE=" + wav}, 240);
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        const std::string whole = ReadWholeFile(wav);
        bytes->assign(whole.begin(), whole.end());
        std::string error;
        std::unique_ptr<OsSoundDecoder> decoder = OsSoundDecoder::Open(bytes, &error);
        ASSERT_TRUE(decoder) << error << "\n" << r.err;
        ASSERT_EQ(decoder->Channels(), 2);
        std::vector<int16_t> pcm;
        const size_t frames = static_cast<size_t>(decoder->ReadAll(pcm));
        const int rate = decoder->Rate();
        ASSERT_GT(frames, static_cast<size_t>(rate)) << "more than a second was captured";
        // The loudest quarter second of each; the sweep is looked for in 40 Hz steps.
        const size_t window = static_cast<size_t>(rate) / 4;
        for (size_t from = 0; from + window <= frames; from += window)
        {
            for (double pitch : {220.0, 247.0, 262.0, 294.0, 330.0, 349.0, 392.0, 440.0})
                heard.music = std::max(heard.music, CapturedLevel(pcm, from, window, rate, pitch));
            for (double f = 560.0; f < 1000.0; f += 40.0)
                heard.effect = std::max(heard.effect, CapturedLevel(pcm, from, window / 2, rate, f));
            heard.rms = std::max(heard.rms, CapturedRms(pcm, from, window));
        }
    };
    Heard byStream;
    listen("1200", "-1300", byStream);
    EXPECT_GT(byStream.rms, 0.01) << "not silence";
    EXPECT_GT(byStream.music, 0.03) << "the music";
    EXPECT_GT(byStream.effect, 0.0025) << "effects above the music";
}

namespace
{

// The generated shader programs and their caches below a user folder: each file's size and
// last-write time, by path.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>
GeneratedPrograms(const std::filesystem::path& user)
{
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
    const std::filesystem::path folder = user / "Shaders" / "Generated";
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = {entry.file_size(),
                                                                               entry.last_write_time()};
    return files;
}

// The lines of a run's report, numbers left out, without the reports of slow scopes.
std::set<std::string> ReportLines(const std::string& err)
{
    std::set<std::string> lines;
    size_t at = 0;
    while (at < err.size())
    {
        size_t end = err.find('\n', at);
        if (end == std::string::npos)
            end = err.size();
        std::string line;
        for (size_t i = at; i < end; ++i)
            if (!std::isdigit(static_cast<unsigned char>(err[i])))
                line += err[i];
        if (line.find("CTimeChecker") == std::string::npos)
            lines.insert(line);
        at = end + 1;
    }
    return lines;
}

} // namespace

// A new user's first start writes the generated shader programs into "user\Shaders\Generated\"
// and reports no missing shader; later starts read them from there: no program is compiled
// again, and a start that meets no new material writes nothing and reports nothing new.
TEST_F(KestravaProgram, ASecondStartReusesTheGeneratedShaderPrograms)
{
    const std::vector<std::string> args = {"-s", "sample_11.xml", "0", "0", "294", "world.area", "0", "h"};
    const std::vector<std::string> env = {"KESTRAVA_CLOSE_AFTER_FRAMES=5",
                                          "XDG_CONFIG_HOME=" + (m_dir.Path() / "config").string()};
    const std::filesystem::path user = m_dir.Path() / "user";
    ASSERT_FALSE(std::filesystem::exists(user));
    std::vector<RunResult> runs;
    std::vector<std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>> programs;
    for (int start = 0; start < 3; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        runs.push_back(RunProgram(m_program, args, env));
        const RunResult& r = runs.back();
        ASSERT_FALSE(r.timedOut) << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const char* missing : {"Failed to find shader", "failed to load any shaders", "Failed to compile",
                                    "Failed to load", "Assertion"})
            EXPECT_EQ(r.err.find(missing), std::string::npos) << missing << "\n" << r.err;
        programs.push_back(GeneratedPrograms(user));
    }
    // The first start wrote both caches and the programs' text.
    ASSERT_FALSE(programs[0].empty());
    size_t caches = 0;
    for (const auto& [path, file] : programs[0])
        if (path.size() > 6 && path.compare(path.size() - 6, 6, ".cache") == 0 && file.first > 0)
            ++caches;
    EXPECT_EQ(caches, 2u);
    // No program of an earlier start is compiled again (its text would be written anew).
    for (int start = 1; start < 3; ++start)
        for (const auto& [path, file] : programs[start - 1])
        {
            ASSERT_TRUE(programs[start].count(path)) << path;
            if (path.find(".cache") == std::string::npos)
            {
                EXPECT_EQ(programs[start].at(path), file) << path << " written again by start " << start + 1;
            }
        }
    // The second start may meet materials the first did not (the options file written at the end
    // of the first start sets the window size); the third meets none and writes nothing.
    EXPECT_EQ(programs[2], programs[1]);
    const std::set<std::string> first = ReportLines(runs[0].err);
    for (int start = 1; start < 3; ++start)
        for (const std::string& line : ReportLines(runs[start].err))
            EXPECT_TRUE(first.count(line)) << "new in start " << start + 1 << ": " << line;
}
