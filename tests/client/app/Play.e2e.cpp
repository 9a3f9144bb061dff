// The whole client played as a user plays it, against tools/testserver on loopback: every step
// is driven by SDL events only (keys, typed text with the Hangul key's composition, mouse moves
// and clicks), which take the program's own path (input devices, message pump, hidden edit
// window, interface, scripts). At each step the screen is compared with a reference picture
// under tests/data/play (KESTRAVA_UPDATE_RENDER=1 writes them), and at the end the server's
// record of the packets it received is compared with the sequence the steps make.
#include "client/net/TestServerProcess.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/objects/GameObject.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"
#include "support/ScreenReference.h"
#include "support/SdlInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The game's clock moves 50 ms a frame, whatever the machine's speed, so that walking and
// fades end where the references show them. Before the first frame (the start-up videos,
// which run their own loop) it moves 2 ms a reading.
constexpr DWORD kPlayFrameMs = 50;
std::atomic<DWORD> g_playNow{0};
std::atomic<bool> g_playFramesStarted{false};
// Loops of their own between frames (the map load) that wait on the clock see it move 1 ms a
// reading after 1,000 readings without a frame.
std::atomic<int> g_playReadsSinceFrame{0};
DWORD PlayClock()
{
    if (!g_playFramesStarted.load())
        return g_playNow += 2;
    if (++g_playReadsSinceFrame > 1000)
        return g_playNow += 1;
    return g_playNow.load();
}

std::mutex g_playLogMutex;
std::vector<std::string> g_playLog;
void CapturePlayLog(OsLogLevel, const char* text)
{
    std::lock_guard<std::mutex> lock(g_playLogMutex);
    g_playLog.emplace_back(text ? text : "");
}

// One frame's input: what the user does between two frames.
using PlayInput = std::function<void(HWND)>;

// A step of the play: its input, frame by frame, then the frames until the program shows the
// step's state (the condition only looks; it presses nothing), then a picture.
struct PlayStep
{
    std::string name; // also the reference picture's name
    std::vector<PlayInput> inputs;
    std::function<bool()> reached;
    int settleFrames = 4; // frames between reaching the state and the picture
    int maxFrames = 600;  // the step fails after these frames
    ScreenTolerance tolerance{};
};

// The pointer moved onto the point, pressed there and released a frame later.
void AddClick(std::vector<PlayInput>& inputs, int x, int y)
{
    inputs.push_back([x, y](HWND w) { SdlPushMouseMove(w, x, y); });
    inputs.push_back([x, y](HWND w) { SdlPushMouseButton(w, true, x, y); });
    inputs.push_back([x, y](HWND w) { SdlPushMouseButton(w, false, x, y); });
}

// A key held for the frames (the game reads held keys frame by frame).
void AddKeyHeld(std::vector<PlayInput>& inputs, SDL_Scancode scancode, SDL_Keycode sym, int frames,
                uint16_t mod = KMOD_NONE)
{
    inputs.push_back([=](HWND w) { SdlPushKeyEvent(w, true, scancode, sym, mod); });
    for (int i = 1; i < frames; ++i)
        inputs.push_back([](HWND) {});
    inputs.push_back([=](HWND w) { SdlPushKeyEvent(w, false, scancode, sym, mod); });
}

void AddKey(std::vector<PlayInput>& inputs, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
{
    AddKeyHeld(inputs, scancode, sym, 1, mod);
}

void AddTyping(std::vector<PlayInput>& inputs, const char* letters)
{
    const std::string text = letters;
    inputs.push_back([text](HWND w) { SdlTypeLetters(w, text.c_str()); });
}

void AddFrames(std::vector<PlayInput>& inputs, int frames)
{
    for (int i = 0; i < frames; ++i)
        inputs.push_back([](HWND) {});
}

// Plays the steps from the frame hook, one frame at a time.
class CPlayDriver
{
public:
    CPlayDriver(std::vector<PlayStep> steps, std::string pictures)
        : m_steps(std::move(steps)), m_pictures(std::move(pictures))
    {}

    void Frame()
    {
        CGameApp* app = CGameApp::Get();
        g_playFramesStarted = true;
        g_playReadsSinceFrame = 0;
        g_playNow += kPlayFrameMs;
        ++m_totalFrames;
        if (m_index >= m_steps.size())
        {
            // Every step done: the last one closed the program; give it time, then stop.
            if (++m_afterFrames > 200)
            {
                ADD_FAILURE() << "the program did not close after the last step";
                app->Quit();
            }
            return;
        }
        PlayStep& step = m_steps[m_index];
        HWND window = app->GetWindow().GetHWnd();
        ++m_stepFrames;
        if (m_input < step.inputs.size())
        {
            step.inputs[m_input++](window);
            return;
        }
        if (m_reachedAt < 0)
        {
            if (step.reached && !step.reached())
            {
                if (m_stepFrames > step.maxFrames)
                {
                    Fail(step, "the program did not reach the step's state");
                    return;
                }
                return;
            }
            m_reachedAt = m_stepFrames;
        }
        if (m_stepFrames - m_reachedAt < step.settleFrames)
            return;
        fprintf(stderr, "play: step %s after %d frames\n", step.name.c_str(), m_stepFrames);
        Picture(step);
        m_done.push_back(step.name);
        ++m_index;
        m_input = 0;
        m_stepFrames = 0;
        m_reachedAt = -1;
    }

    const std::vector<std::string>& GetDone() const { return m_done; }
    bool Failed() const { return m_failed; }
    int GetTotalFrames() const { return m_totalFrames; }

private:
    void Picture(const PlayStep& step)
    {
        if (step.name.empty())
            return;
        CGameApp* app = CGameApp::Get();
        const std::string path = OsResolvePath(app->WriteScreenshot(3));
        ScreenImage full;
        if (path.empty() || !LoadScreenImage(path, full))
        {
            ADD_FAILURE() << step.name << ": no screenshot";
            return;
        }
        std::filesystem::remove(path);
        // Compared at half size: the references stay small, and a pixel's rounding matters less.
        const ScreenImage shot = HalfScreenImage(full);
        const std::string reference = m_pictures + "/" + step.name + ".png";
        const std::string actual = std::string(KESTRAVA_BINARY_DIR) + "/play_" + step.name + ".actual.png";
        EXPECT_TRUE(MatchesScreenReference(shot, reference, step.tolerance, actual)) << "step " << step.name;
    }

    void Fail(const PlayStep& step, const char* what)
    {
        m_failed = true;
        const std::string actual = std::string(KESTRAVA_BINARY_DIR) + "/play_" + step.name + ".failed.png";
        const std::string path = OsResolvePath(CGameApp::Get()->WriteScreenshot(3));
        ScreenImage shot;
        if (!path.empty() && LoadScreenImage(path, shot))
        {
            SaveScreenImagePng(actual, shot);
            std::filesystem::remove(path);
        }
        ADD_FAILURE() << "step " << step.name << ": " << what << " within " << step.maxFrames
                      << " frames (the screen is in " << actual << ")";
        m_index = m_steps.size();
        CGameApp::Get()->Quit();
    }

    std::vector<PlayStep> m_steps;
    std::string m_pictures;
    size_t m_index = 0;
    size_t m_input = 0;
    int m_stepFrames = 0;
    int m_reachedAt = -1;
    int m_afterFrames = 0;
    int m_totalFrames = 0;
    bool m_failed = false;
    std::vector<std::string> m_done;
};

CPlayDriver* g_playDriver = nullptr;
void PlayFrames(CAppMode*)
{
    if (g_playDriver)
        g_playDriver->Frame();
}

// A line of the server's record: "ID SIZE HEX".
struct SReceived
{
    int id = 0;
    int size = 0;
    std::string hex;
};

std::vector<SReceived> ReadReceived(const std::string& path)
{
    std::vector<SReceived> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        SReceived r;
        if (fields >> r.id >> r.size >> r.hex)
            out.push_back(r);
    }
    return out;
}

std::string HexOf(const std::string& bytes)
{
    std::string hex;
    char b[4];
    for (unsigned char c : bytes)
    {
        snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return hex;
}

UIManager* PlayUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// The world lit at the server's time of day (16:30 from its start): until the world's first
// step of the day after the server's clock arrived, it is lit at the machine's own hour.
bool LitByTheServersClock()
{
    if (!CGameWorld::Exists() || !CGameInfo::Exists())
        return false;
    const SServerClock* clock = CGameInfo::Get()->GetServerClock();
    if (clock->GetSeconds() < 16 * 3600 + 30 * 60 || clock->GetSeconds() >= 17 * 3600)
        return false;
    const float fraction = CGameWorld::ComputeTimeOfDayFraction(clock->GetSeconds(), clock->GetTick(), timeGetTime());
    return std::fabs(CGameWorld::Get()->GetTimeOfDay() - fraction) < 0.001f;
}

bool Shown(int32_t uiid)
{
    UIManager* ui = PlayUi();
    return ui && ui->IsWindowShowed(uiid);
}

bool InMode(int32_t mode)
{
    CGameApp* app = CGameApp::Get();
    return app->GetModeType() == mode && !app->IsModeChangeQueued() && app->GetMode() != nullptr;
}

class PlayE2eTest : public testing::Test
{
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(g_playLogMutex);
            g_playLog.clear();
        }
        OsSetLogCapture(CapturePlayLog);
        setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        OsSetLogCapture(nullptr);
    }

    // The sample data beside a program in the scratch folder, with a server list of the one
    // loopback server.
    void MakeProgramFolder(uint16_t port)
    {
        const std::filesystem::path build = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src";
        const std::filesystem::path data = m_dir.Path() / "data";
        std::filesystem::create_directories(data / "xmls");
        for (const auto& entry : std::filesystem::directory_iterator(build / "data"))
        {
            if (entry.path().filename() == "xmls")
            {
                for (const auto& table : std::filesystem::directory_iterator(entry.path()))
                    std::filesystem::create_symlink(table.path(), data / "xmls" / table.path().filename());
                continue;
            }
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
        }
        // The sample configuration (the player's look) on a screen of 1024 x 768.
        std::string config = ReadWholeFile((build / "data" / "config.ini").string());
        const size_t root = config.find("<config>");
        ASSERT_NE(root, std::string::npos) << "the sample data has its config.ini";
        config.insert(root + 8, "\r\n    <resolution width=\"1024\" height=\"768\" />");
        std::filesystem::remove(data / "config.ini");
        m_dir.Write("data/config.ini", config);
        std::filesystem::remove(data / "xmls" / "ServerList.xml");
        m_dir.Write("data/xmls/ServerList.xml",
                    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<ServerList>\n  <server name=\"Loopback\" "
                    "ip=\"127.0.0.1\" port=\"" +
                        std::to_string(port) + "\" state=\"0\" />\n</ServerList>\n");
    }

    std::vector<std::string> ReportLines(const char* word)
    {
        std::lock_guard<std::mutex> lock(g_playLogMutex);
        std::vector<std::string> out;
        for (const std::string& line : g_playLog)
            if (line.find(word) != std::string::npos)
                out.push_back(line);
        return out;
    }

    TempDir m_dir;
};

// Where the sample layouts place the controls the steps click (the centre of each), on the
// 1024 x 768 screen of the test.
struct SPlayPoint
{
    int x;
    int y;
};
constexpr SPlayPoint kAccountField{512, 551};
constexpr SPlayPoint kPasswordField{512, 581};
constexpr SPlayPoint kLoginOk{452, 618};
constexpr SPlayPoint kServerOk{512, 386};
constexpr SPlayPoint kMakeCharacter{548, 688};
constexpr SPlayPoint kLifeJob1{412, 336};
constexpr SPlayPoint kFirstNameField{512, 365};
constexpr SPlayPoint kCreateMake{452, 432};
constexpr SPlayPoint kFirstSlot{718, 416};
constexpr SPlayPoint kStartGame{392, 688};
constexpr SPlayPoint kSystemMenuSound{512, 310};
constexpr SPlayPoint kSystemMenuLobby{512, 366};
constexpr SPlayPoint kSoundBgmOff{570, 278};
constexpr SPlayPoint kSoundApply{427, 392};
constexpr SPlayPoint kBackToLogin{626, 688};

void AddClick(std::vector<PlayInput>& inputs, SPlayPoint at)
{
    AddClick(inputs, at.x, at.y);
}

bool ServerLogged(CTestServerProcess& server, const std::string& text)
{
    return server.GetLog().find(text) != std::string::npos;
}

// The play: log in, create and pick a character, enter the zone, walk, talk, look at the
// inventory and the map, change an option, go back to the lobby, log out and quit.
std::vector<PlayStep> PlaySteps(CTestServerProcess& server, const std::string& received)
{
    std::vector<PlayStep> steps;
    auto add = [&](const char* name, std::function<void(PlayStep&)> make) {
        PlayStep s;
        s.name = name;
        make(s);
        steps.push_back(std::move(s));
    };
    add("01_login", [](PlayStep& s) {
        AddFrames(s.inputs, 20);
        s.reached = [] { return InMode(CGameApp::MODE_TYPE_LOGIN) && Shown(UIID_LOGIN); };
    });
    add("02_typed", [](PlayStep& s) {
        AddClick(s.inputs, kServerOk);
        AddClick(s.inputs, kAccountField);
        AddTyping(s.inputs, "tester");
        AddClick(s.inputs, kPasswordField);
        AddTyping(s.inputs, "pw1234");
        AddFrames(s.inputs, 2);
        s.reached = [] {
            const SServerInfo* selected = CGameInfo::Get()->GetSelectedServer();
            return selected && selected->name == "Loopback";
        };
    });
    add("03_character_select", [](PlayStep& s) {
        AddClick(s.inputs, kLoginOk);
        s.reached = [] { return InMode(CGameApp::MODE_TYPE_LOGIN) && Shown(UIID_CHARACTER_SELECT); };
        s.settleFrames = 20;
    });
    add("04_create", [](PlayStep& s) {
        AddClick(s.inputs, kMakeCharacter);
        s.reached = [] { return InMode(CGameApp::MODE_TYPE_LOGIN) && Shown(UIID_CHARACTER_MAKE); };
        s.settleFrames = 20;
    });
    add("05_name", [](PlayStep& s) {
        AddClick(s.inputs, kLifeJob1);
        AddClick(s.inputs, kFirstNameField);
        // The Hangul key, then the 2-set keys of the syllables, then back to Latin letters.
        s.inputs.push_back([](HWND w) { SdlPushKey(w, SDL_SCANCODE_LANG1, SDLK_UNKNOWN); });
        AddTyping(s.inputs, "gksrmf");
        s.inputs.push_back([](HWND w) { SdlPushKey(w, SDL_SCANCODE_LANG1, SDLK_UNKNOWN); });
        AddFrames(s.inputs, 2);
    });
    add("06_created", [](PlayStep& s) {
        AddClick(s.inputs, kCreateMake);
        s.reached = [] {
            return CGameInfo::Get()->GetCharacterList().size() == 1 && InMode(CGameApp::MODE_TYPE_LOGIN) &&
                   Shown(UIID_CHARACTER_SELECT);
        };
        s.settleFrames = 20;
    });
    add("07_in_zone", [](PlayStep& s) {
        AddClick(s.inputs, kFirstSlot);
        AddFrames(s.inputs, 4);
        AddClick(s.inputs, kStartGame);
        s.reached = [] {
            const bool game = InMode(CGameApp::MODE_TYPE_GAME);
            const bool zone = CNetworkMgr::Get()->IsInZone();
            const bool player = CGameWorld::Exists() && CGameWorld::Get()->GetPlayer() != nullptr;
            const bool ayla = CGameWorld::Exists() && CGameWorld::Get()->FindGameObject(0x700000003ull) != nullptr;
            return game && zone && player && ayla && LitByTheServersClock();
        };
        s.settleFrames = 20;
        s.maxFrames = 300;
    });
    add("08_walked", [&received](PlayStep& s) {
        AddKeyHeld(s.inputs, SDL_SCANCODE_W, SDLK_w, 30);
        AddKeyHeld(s.inputs, SDL_SCANCODE_D, SDLK_d, 10);
        AddKeyHeld(s.inputs, SDL_SCANCODE_W, SDLK_w, 20);
        // Away from the entry at the origin, and the server told of the moves and the stop.
        s.reached = [&received] {
            CGameObject* player = CGameWorld::Exists() ? CGameWorld::Get()->GetPlayer() : nullptr;
            if (!player || std::hypot(player->GetPosition().x, player->GetPosition().y) < 50.0f)
                return false;
            bool moved = false, stopped = false;
            for (const SReceived& p : ReadReceived(received))
            {
                moved = moved || p.id == 151;
                stopped = stopped || (moved && p.id == 153);
            }
            return stopped;
        };
        s.settleFrames = 10;
    });
    add("09_chat", [&server](PlayStep& s) {
        AddKey(s.inputs, SDL_SCANCODE_RETURN, SDLK_RETURN);
        AddTyping(s.inputs, "hello there");
        AddKey(s.inputs, SDL_SCANCODE_RETURN, SDLK_RETURN);
        s.reached = [&server] { return ServerLogged(server, ": say"); };
        s.settleFrames = 10;
    });
    add("10_inventory", [](PlayStep& s) {
        AddKey(s.inputs, SDL_SCANCODE_I, SDLK_i);
        s.reached = [] { return Shown(UIID_INVENTORY); };
    });
    add("11_map", [](PlayStep& s) {
        AddKey(s.inputs, SDL_SCANCODE_I, SDLK_i);
        AddFrames(s.inputs, 2);
        AddKey(s.inputs, SDL_SCANCODE_M, SDLK_m);
        s.reached = [] { return !Shown(UIID_INVENTORY) && Shown(UIID_WORLDMAP); };
    });
    add("12_option", [](PlayStep& s) {
        AddKey(s.inputs, SDL_SCANCODE_M, SDLK_m);
        AddFrames(s.inputs, 2);
        s.inputs.push_back([](HWND w) { SdlPushKeyEvent(w, true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT); });
        AddKey(s.inputs, SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
        s.inputs.push_back([](HWND w) { SdlPushKeyEvent(w, false, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE); });
        AddFrames(s.inputs, 2);
        AddClick(s.inputs, kSystemMenuSound);
        AddFrames(s.inputs, 2);
        AddClick(s.inputs, kSoundBgmOff);
        AddClick(s.inputs, kSoundApply);
        s.reached = [] {
            return !Shown(UIID_WORLDMAP) && !Shown(UIID_SOUND_MENU) &&
                   CGameInfo::Get()->GetSoundOptions()->bgSound == 0;
        };
    });
    add("13_lobby", [](PlayStep& s) {
        AddClick(s.inputs, kSystemMenuLobby);
        s.reached = [] { return InMode(CGameApp::MODE_TYPE_LOGIN) && Shown(UIID_CHARACTER_SELECT); };
        s.settleFrames = 20;
        s.maxFrames = 1200;
    });
    add("14_logged_out", [](PlayStep& s) {
        AddClick(s.inputs, kBackToLogin);
        s.reached = [] {
            return InMode(CGameApp::MODE_TYPE_LOGIN) && Shown(UIID_LOGIN) && !CNetworkMgr::Get()->GetStreamState();
        };
        s.settleFrames = 20;
    });
    add("", [](PlayStep& s) {
        // The window closed as the desktop closes it.
        s.inputs.push_back([](HWND) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        });
    });
    return steps;
}
} // namespace

TEST_F(PlayE2eTest, LogsInCreatesPlaysAndQuitsThroughItsOwnInput)
{
    const std::string received = m_dir.File("received.txt");
    // The world puts the player on the sample world's ground by day; it sends no walkers, so
    // that every picture holds only what the steps do.
    CTestServerProcess server({"--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/play.txt",
                               "--record-received", received, "--world", "--characters", "0", "--monsters", "0",
                               "--time-of-day", "16:30"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(MakeProgramFolder(server.GetPort()));

    std::vector<PlayStep> steps = PlaySteps(server, received);
    g_playNow = 1000;
    g_playFramesStarted = false;
    OsSetTimeSource(PlayClock);
    CPlayDriver driver(std::move(steps), KESTRAVA_SOURCE_DIR "/tests/data/play");
    g_playDriver = &driver;
    CAppMode::SetFrameHook(PlayFrames);
    const std::filesystem::path cwd = std::filesystem::current_path();
    OsSetModuleFileName((m_dir.Path() / "kestrava").string());
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
        EXPECT_EQ(app.Run(), 0);
    }
    CAppMode::SetFrameHook(nullptr);
    g_playDriver = nullptr;
    OsSetTimeSource(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(driver.Failed()) << server.GetLog();
    size_t done = 0;
    for (const std::string& name : driver.GetDone())
        done += name.empty() ? 0 : 1;
    EXPECT_EQ(done, 14u) << server.GetLog();

    // What the server received, in order: the login, the creation, the game start, the client's
    // ready, the talk and the lobby; keep-alive pings and movement between them
    // are not counted (the walk's step waits for its moves and stop).
    std::vector<SReceived> packets;
    for (const SReceived& p : ReadReceived(received))
        if (p.id == 53 || p.id == 56 || p.id == 60 || p.id == 102 || p.id == 157 || p.id == 110)
            packets.push_back(p);
    std::vector<int> ids;
    for (const SReceived& p : packets)
        ids.push_back(p.id);
    ASSERT_EQ(ids, (std::vector<int>{53, 56, 60, 102, 157, 110}));
    // The login: the account typed, the password never written, the protocol version.
    ASSERT_EQ(packets[0].size, 62);
    EXPECT_EQ(packets[0].hex.substr(12, 14), HexOf("tester") + "00");
    EXPECT_EQ(packets[0].hex.substr(64, 50), std::string(50, '*'));
    EXPECT_EQ(packets[0].hex.find(HexOf("pw1234")), std::string::npos);
    // The creation: the name composed from the 2-set keys, in code page 949.
    EXPECT_EQ(packets[1].hex.substr(4, 10), HexOf("\xC7\xD1\xB1\xDB") + "00");
    EXPECT_EQ(packets[2].hex.substr(4, 2), "00"); // the first slot
    // The talk: the line typed after Enter opened the chat input.
    EXPECT_NE(packets[4].hex.find(HexOf("hello there")), std::string::npos);
}
