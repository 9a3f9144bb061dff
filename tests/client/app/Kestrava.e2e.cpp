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
