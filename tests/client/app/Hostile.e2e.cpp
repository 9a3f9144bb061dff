// The whole program (its application, modes, worlds, interface and network) against the test
// server's hostile play for a minute: damaged packets of every family, floods, stalls and
// disconnects after each zone entry. The program logs in through its login mode's event (what
// the login window's script raises), starts the character the server lists, and when the
// connection is lost it takes the road back to the login the character window offers, and logs
// in again. Frames keep coming throughout (a watchdog stops a hung run), no message box is asked
// for, the bad packets are reported in the debug output, the disconnection notices are shown in
// the interface, and the user's files are intact afterwards. A second run plays only the hostile
// plan's cases: long texts, a zone load under a refused name and back, floods of chat lines and
// notices; the frames keep coming, the floods are read a frame's share at a time, the histories
// keep to their limits (and the heap with them) and the character's quick slots survive the name
// change.
#include "client/net/TestServerProcess.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/app/GameConfig.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueCharSelect.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWindow.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Window.h"
#include "platform/os/Log.h"
#include "platform/os/MessageBox.h"
#include "support/MachineLoad.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (g++ ships no header of them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
constexpr int kHostileSeconds = 60;
// A frame may wait out the 3-second connection time-out or a map load; nothing waits longer.
constexpr int64_t kHostileHungMs = 30000;
// How long after a loss in the game its notice may take to show: both this long and this many
// frames (the last packets before a close are read over frames first, a frame's share each, and
// an overloaded machine's frames last seconds).
constexpr int64_t kHostileNoticeMs = 15000;
constexpr uint32_t kHostileNoticeFrames = 100;
// The random minute starts once the cases have been sent, which a loaded machine takes a while to
// read.
constexpr int64_t kHostileGiveUpMs = (kHostileSeconds + 150) * 1000;
// The cases run: after the last case the floods' 13,000 packets are read for this long at most
// (a debug build on a loaded machine reads a few a frame: the poll's 8 ms are wall time, and the
// software renderer's frames take the rest), or until the reading has stood still this long.
constexpr int64_t kHostileCasesReadMs = 360000;
constexpr int64_t kHostileFloodStillMs = 30000;
constexpr int64_t kHostileCasesGiveUpMs = 420000;

int64_t HostileNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What one phase of the cases run saw: its frames, the longest gap between two and the longest
// poll (the packet work of a frame).
struct SHostilePhase
{
    uint32_t frames = 0;
    int64_t maxGap = 0;
    double maxPoll = 0;
    double maxPollThread = 0;
    uint32_t polls = 0;
};

struct SHostileRun
{
    CTestServerProcess* server = nullptr;
    uint16_t port = 0;
    int64_t start = 0;
    std::atomic<int64_t> lastFrame{0};
    std::atomic<bool> finished{false};
    int64_t maxGap = 0;
    uint32_t frames = 0;
    uint32_t gameFrames = 0;
    int64_t lastAction = 0;
    int64_t lostAt = 0;
    uint32_t framesSinceLoss = 0;
    int logins = 0;
    int starts = 0;
    int returns = 0;
    int lostInGame = 0;
    size_t boxesAtLoss = 0;
    int noticesAfterLoss = 0;
    std::vector<std::string> losses; // each loss in the game: when, and how its notice came
    bool ended = false;
    int64_t endCheckedAt = 0;
    int64_t connectedInZoneSince = 0;
    bool enteredAfterEnd = false;
    bool closing = false;

    // The cases run: the phase is the last case the server names in its log.
    bool cases = false;
    int64_t endedAt = 0;
    std::string phase;
    size_t logScanned = 0;
    std::map<std::string, SHostilePhase> phases;
    bool boxedExceptionShown = false;
    bool floodsRead = false;
    // How far the floods have come: the number of the last line shown (the notices after the
    // 10,000 lines).
    long floodProgress = -1;
    int64_t floodProgressAt = 0;
    int maxHistoryLines = 0;
    size_t maxConsoleLines = 0;
    // The heap in use when the floods began, and the most it held while they were read.
    size_t heapAtFlood = 0;
    size_t maxHeapInFlood = 0;

    std::mutex mutex; // the log and the boxes come from any thread
    std::vector<std::string> modalBoxes;
    std::map<std::string, int> reports;
    std::vector<std::string> reportSamples;
};
SHostileRun* g_hostileRun = nullptr;

int HostileBoxHook(const char* text, const char* caption, UINT)
{
    std::lock_guard lock(g_hostileRun->mutex);
    g_hostileRun->modalBoxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return 0; // the headless box: logged and answered
}

void HostileLog(OsLogLevel, const char* text)
{
    if (!text || !g_hostileRun)
        return;
    static const char* const kinds[] = {"unknown packet", "packet refused", "CPacketSeparator exception",
                                        "a packet was refused"};
    for (const char* kind : kinds)
    {
        if (std::strstr(text, kind) == nullptr)
            continue;
        std::lock_guard lock(g_hostileRun->mutex);
        if (g_hostileRun->reports[kind]++ < 3)
            g_hostileRun->reportSamples.emplace_back(text);
    }
}

void HostileLogIn(SHostileRun& run, CAppMode* mode)
{
    CGameInfo* info = CGameInfo::Get();
    // The server chosen in the login window's list.
    if (info->GetSelectedServer() == nullptr || info->GetSelectedServer()->name != "hostile")
    {
        SServerInfo server;
        server.name = "hostile";
        server.address = "127.0.0.1";
        server.port = run.port;
        info->AddServer(server);
        info->SelectServer("hostile");
    }
    mode->OnEvent(0, reinterpret_cast<intptr_t>("hostile"), reinterpret_cast<intptr_t>("secret"));
    ++run.logins;
}

// The road back from a lost connection: the character window's way to the login.
void HostileBackToLogin(SHostileRun& run)
{
    LuaGlue::ClickedLogin();
    ++run.returns;
}

void HostilePoll(double milliseconds, double threadMilliseconds)
{
    if (g_hostileRun == nullptr || !g_hostileRun->cases || g_hostileRun->phase.empty())
        return;
    SHostilePhase& phase = g_hostileRun->phases[g_hostileRun->phase];
    phase.maxPoll = std::max(phase.maxPoll, milliseconds);
    phase.maxPollThread = std::max(phase.maxPollThread, threadMilliseconds);
    ++phase.polls;
}

void HostileHistories(const UIWindow* window, int depth, int& lines)
{
    if (window == nullptr || depth > 32)
        return;
    if (const auto* history = dynamic_cast<const UIChatHistory*>(window))
        lines = std::max(lines, history->GetLineCount());
    for (const UIWindow* child : window->GetChildren())
        HostileHistories(child, depth + 1, lines);
}

// The bytes the program's heap holds in live blocks (freed ones kept back by the sanitizer not
// counted).
size_t HostileHeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The cases run's own watch: the phase from the server's log, what each phase saw, the box of
// the exception text, the histories' lengths and whether the last flood's notice came.
void HostileWatchCases(SHostileRun& run, int64_t now, int64_t gap)
{
    const std::string log = run.server->GetLog();
    for (size_t at = log.find(": case ", run.logScanned); at != std::string::npos; at = log.find(": case ", at + 1))
    {
        const size_t name = at + 7;
        run.phase = log.substr(name, log.find(':', name) - name);
    }
    run.logScanned = log.size() > 16 ? log.size() - 16 : 0;
    if (!run.phase.empty())
    {
        SHostilePhase& phase = run.phases[run.phase];
        ++phase.frames;
        phase.maxGap = std::max(phase.maxGap, gap);
    }
    if (!run.ended && log.find("hostile: ended") != std::string::npos)
    {
        run.ended = true;
        run.endedAt = now;
    }
    UIManager* ui = UIManager::Get();
    for (const std::string& box : ui->GetMessageBoxes())
        run.boxedExceptionShown = run.boxedExceptionShown || box.find(std::string(513, 'W')) != std::string::npos;
    // The chat lines carry their text; a notice's line is the sample's fixed system text, and its
    // own text goes to the notice line.
    const struct
    {
        const std::string& text;
        const char* word;
        long first;
    } shown[] = {{ui->GetLastChatMessage(), "flood line ", 0}, {ui->GetNotifyText(), "flood notice ", 10000}};
    for (const auto& s : shown)
    {
        const size_t at = s.text.find(s.word);
        const long line = at == std::string::npos ? -1 : s.first + std::atol(s.text.c_str() + at + std::strlen(s.word));
        if (line > run.floodProgress)
        {
            run.floodProgress = line;
            run.floodProgressAt = now;
        }
    }
    run.floodsRead = run.floodsRead || ui->GetNotifyText() == "flood notice 2999";
    HostileHistories(ui->GetWindow(UIID_CHAT), 0, run.maxHistoryLines);
    run.maxConsoleLines = std::max(run.maxConsoleLines, GetConsoleHistory().size());
    if (run.phase == "flood" && !run.floodsRead)
    {
        const size_t heap = HostileHeapInUse();
        if (run.heapAtFlood == 0)
            run.heapAtFlood = heap;
        run.maxHeapInFlood = std::max(run.maxHeapInFlood, heap);
    }
}

// A loss in the game ended: how, after how long and how many frames.
void HostileNoteLoss(SHostileRun& run, int64_t now, const char* how)
{
    run.losses.push_back("lost " + std::to_string(run.lostAt - run.start) + " ms in: " + how + " after " +
                         std::to_string(now - run.lostAt) + " ms and " + std::to_string(run.framesSinceLoss) +
                         " frames");
}

void HostileFrame(CAppMode* mode)
{
    SHostileRun& run = *g_hostileRun;
    const int64_t now = HostileNow();
    const int64_t gap = now - run.lastFrame.load();
    run.maxGap = std::max(run.maxGap, gap);
    run.lastFrame = now;
    ++run.frames;
    CGameApp* app = CGameApp::Get();
    // Once the run has closed the program, the frames of its way out (which close the
    // connection itself) are no losses; a loaded machine runs several of them.
    if (run.closing)
        return;
    if (now - run.start > (run.cases ? kHostileCasesGiveUpMs : kHostileGiveUpMs))
    {
        run.closing = true;
        app->Close();
        return;
    }
    if (run.cases)
        HostileWatchCases(run, now, gap);
    else if (!run.ended && now - run.endCheckedAt > 500)
    {
        run.endCheckedAt = now;
        run.ended = run.server->GetLog().find("hostile: ended") != std::string::npos;
    }
    if (app->IsModeChangeQueued())
        return;
    CNetworkMgr* net = CNetworkMgr::Get();
    UIManager* ui = UIManager::Get();
    CGameInfo* info = CGameInfo::Get();
    // The message boxes asked for are kept only while the interface records for a test.
    ui->SetRecording(true);
    // A closed connection's last packets are still read before the loss is told.
    const bool connected = net->GetStreamState() || net->IsReadingClosedStream();
    if (app->GetModeType() == CGameApp::MODE_TYPE_GAME)
    {
        ++run.gameFrames;
        // A connection that closed between two polls is lost once a poll has found it.
        if (net->HasStream())
        {
            if (run.lostAt != 0)
                HostileNoteLoss(run, now, "connected again with no notice");
            run.lostAt = 0;
            run.boxesAtLoss = ui->GetMessageBoxes().size();
            if (run.connectedInZoneSince == 0)
                run.connectedInZoneSince = now;
            // After the hostile minute a quiet session in the zone ends the run (after the cases,
            // once the last notice is read, or at most kHostileCasesReadMs on: the packet budget is
            // wall time, and on a loaded machine a frame's 8 ms hold only a few chat lines).
            const bool stoodStill = now - std::max(run.endedAt, run.floodProgressAt) > kHostileFloodStillMs;
            const bool read = !run.cases || run.floodsRead || stoodStill || now - run.endedAt > kHostileCasesReadMs;
            if (run.ended && read && info->GetPlayerId() != 0 && now - run.connectedInZoneSince > 3000)
            {
                run.enteredAfterEnd = true;
                run.closing = true;
                app->Close();
            }
            return;
        }
        run.connectedInZoneSince = 0;
        if (run.lostAt == 0)
        {
            // The poll that found the loss may have shown its notice in this very frame: the
            // boxes are counted from the last frame that was still connected.
            run.lostAt = now;
            run.framesSinceLoss = 0;
            ++run.lostInGame;
            return;
        }
        ++run.framesSinceLoss;
        // The notice comes with the world's poll that finds the loss; then back to the login. A
        // loaded machine's frames may last two seconds, and the last packets before a close are
        // still read over frames first: the notice is waited for this long.
        const bool notice = ui->GetMessageBoxes().size() > run.boxesAtLoss;
        if ((notice && now - run.lostAt > 200) ||
            (now - run.lostAt > kHostileNoticeMs && run.framesSinceLoss > kHostileNoticeFrames))
        {
            if (notice)
                ++run.noticesAfterLoss;
            HostileNoteLoss(run, now, notice ? "notice" : "no notice");

            run.lostAt = 0;
            run.lastAction = now;
            HostileBackToLogin(run);
        }
        return;
    }
    run.connectedInZoneSince = 0;
    if (run.lostAt != 0)
    {
        const bool notice = ui->GetMessageBoxes().size() > run.boxesAtLoss;
        HostileNoteLoss(run, now, notice ? "out of the game with its notice" : "out of the game with no notice");
        run.noticesAfterLoss += notice ? 1 : 0;
        run.lostAt = 0;
    }
    if (now - run.lastAction < 500)
        return;
    if (!connected && ui->IsWindowShowed(UIID_LOGIN))
    {
        run.lastAction = now;
        HostileLogIn(run, mode);
    }
    else if (connected && !info->GetCharacterList().empty() && ui->IsWindowOpen(UIID_CHARACTER_SELECT))
    {
        if (info->GetSelectedCharacterIndex() < 0)
            info->SetSelectedCharacterIndex(0);
        run.lastAction = now;
        LuaGlue::StartGame();
        ++run.starts;
    }
    else if (now - run.lastAction > 8000)
    {
        // Lost, refused or stuck on the way in: back to the login.
        run.lastAction = now;
        HostileBackToLogin(run);
    }
}

std::string HostileReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void HostileXmlElements(const TiXmlElement* e, int depth, std::vector<std::string>& shape)
{
    if (depth > 32)
        return;
    std::string line = e->Value();
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        line += std::string(" ") + a->Name() + "=" + a->Value();
    shape.push_back(line);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        HostileXmlElements(c, depth + 1, shape);
}

// Every element's name and attributes, in document order.
bool HostileXmlShape(const std::string& text, std::vector<std::string>& shape)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error() || doc.RootElement() == nullptr)
        return false;
    HostileXmlElements(doc.RootElement(), 0, shape);
    return true;
}

// No message box was asked for: each would have stopped a player's program. Assertion
// reports are not boxes in the program (with a display and no debugger they go to the log;
// headless, as here, the box layer answers them at once): they are counted, and the ones
// known to come from the server's data are named; any other box fails.
void HostileExpectNoBoxes(const SHostileRun& run)
{
    static const char kAssertionCaption[] = "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)";
    static const char* const kKnownReports[] = {
        "itemId 0)",     "itemId -",     "m_spSpineBone",           "m_spHeadBone",
        "m_spRightFoot", "m_spLeftFoot", "x(0.000000) y(0.000000)",
    };
    std::string boxes;
    std::string unknownReports;
    size_t others = 0;
    size_t assertions = 0;
    size_t known = 0;
    for (const std::string& box : run.modalBoxes)
    {
        if (box.rfind(kAssertionCaption, 0) != 0)
        {
            if (others++ < 10)
                boxes += box + "\n";
            continue;
        }
        ++assertions;
        bool isKnown = false;
        for (const char* report : kKnownReports)
            isKnown = isKnown || box.find(report) != std::string::npos;
        known += isKnown ? 1 : 0;
        if (!isKnown && unknownReports.size() < 2000)
            unknownReports += box + "\n";
    }
    std::printf("%zu assertion reports (%zu of the known open ones), %zu other message boxes\n%s", assertions, known,
                others, unknownReports.c_str());
    EXPECT_EQ(0u, others) << boxes;
}

// The player's options of the runs, set apart from every default.
SSystemValues HostilePlayerOptions()
{
    return {800,   600,  false, true, false, true, false, 2,    1,    1,     false, 0,     true, false, 0.25f,
            0.75f, true, false, true, false, true, false, true, true, false, true,  false, true, false};
}

// The videos (the logo and the opening before the first login, the prologue on the first entry
// into the game) play in real time and are no part of what the runs look at: the copy of the data
// goes without them (a video that is not there ends at once).
void HostileWithoutVideos(const TempDir& dir)
{
    std::filesystem::remove_all(dir.Path() / "data" / "bink");
}

// Runs the program against the server of the run, in the folder (its data copied there),
// with the frame hook, the log capture and the box hook set and a watchdog for a hung frame;
// the program's exit code.
int HostileRunProgram(SHostileRun& run, const TempDir& dir)
{
    const std::filesystem::path cwd = std::filesystem::current_path();
    run.start = HostileNow();
    run.lastFrame = run.start;
    g_hostileRun = &run;
    OsSetMessageBoxHook(HostileBoxHook);
    OsSetLogCapture(HostileLog);
    CAppMode::SetFrameHook(HostileFrame);
    CNetworkMgr::SetPollObserver(HostilePoll);
    OsSetModuleFileName((dir.Path() / "kestrava").string());
    // A hung program never ends its frame: stop it with what is known.
    std::thread watchdog([&run] {
        while (!run.finished)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!run.finished && HostileNow() - run.lastFrame > kHostileHungMs)
            {
                std::fprintf(stderr, "hostile: no frame for %lld ms after %u frames: the program hangs\n",
                             static_cast<long long>(kHostileHungMs), run.frames);
                std::abort();
            }
        }
    });
    int exitCode = -1;
    {
        CGameApp app;
        if (app.Create(nullptr, SW_SHOWDEFAULT, u"-x"))
            exitCode = app.Run();
        else
            ADD_FAILURE() << "the program did not start";
    }
    run.finished = true;
    watchdog.join();
    CAppMode::SetFrameHook(nullptr);
    CNetworkMgr::SetPollObserver(nullptr);
    OsSetLogCapture(nullptr);
    OsSetMessageBoxHook(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);
    unsetenv("XDG_CONFIG_HOME");
    g_hostileRun = nullptr;
    return exitCode;
}

TEST(HostileServer, AMinuteOfItLeavesTheProgramRunningReportingAndItsFilesIntact)
{
    // The random play alone: the cases have their run below.
    CTestServerProcess server({"--hostile", std::to_string(kHostileSeconds), "--seed", "37", "--hostile-random"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();

    TempDir dir;
    std::filesystem::copy(std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data", dir.Path() / "data",
                          std::filesystem::copy_options::recursive);
    HostileWithoutVideos(dir);
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    // The player's options, set apart from every default.
    std::filesystem::create_directories(dir.Path() / "user" / "character");
    const SSystemValues options = HostilePlayerOptions();
    ASSERT_TRUE(CGameConfig::WriteSystemFile(options, (dir.Path() / "user" / "system.xml").string()));
    const std::string optionsBefore = HostileReadFile(dir.Path() / "user" / "system.xml");
    std::vector<std::string> optionsShape;
    ASSERT_TRUE(HostileXmlShape(optionsBefore, optionsShape));

    SHostileRun run;
    run.server = &server;
    run.port = server.GetPort();
    const int exitCode = HostileRunProgram(run, dir);

    const std::string log = server.GetLog();
    std::ostringstream summary;
    summary << "frames " << run.frames << " (" << run.gameFrames << " in the game), longest frame " << run.maxGap
            << " ms, logins " << run.logins << ", game starts " << run.starts << ", lost in the game " << run.lostInGame
            << " (notice shown " << run.noticesAfterLoss << "), back to the login " << run.returns;
    for (const std::string& loss : run.losses)
        summary << "\n  " << loss;
    for (const auto& r : run.reports)
        summary << "\n  reported " << r.second << " x " << r.first;
    for (const std::string& s : run.reportSamples)
        summary << "\n  e.g. " << s;
    std::printf("%s\n", summary.str().c_str());

    EXPECT_EQ(0, exitCode);
    // It ran the whole minute and came back into the zone after it, and it never stopped for long.
    EXPECT_NE(std::string::npos, log.find("hostile: ended")) << summary.str();
    EXPECT_TRUE(run.enteredAfterEnd) << summary.str();
    EXPECT_LT(run.maxGap, kHostileHungMs) << summary.str();
    // The server reached every family of its table.
    const size_t endLine = log.find("hostile: ended");
    if (endLine != std::string::npos)
    {
        EXPECT_EQ(std::string::npos, log.find("missing", endLine)) << log.substr(endLine, 300);
    }
    // It was thrown out and came back more than once.
    EXPECT_GT(run.lostInGame, 1) << summary.str();
    EXPECT_GT(run.logins, 2) << summary.str();
    EXPECT_EQ(run.lostInGame, run.noticesAfterLoss) << "every loss in the game shows its notice\n" << summary.str();
    HostileExpectNoBoxes(run);
    // The bad packets were reported in words.
    EXPECT_GT(run.reports["unknown packet"], 0) << summary.str();
    EXPECT_GT(run.reports["CPacketSeparator exception"], 0) << summary.str();

    // The options are the player's still: the same bytes, or the same values rewritten.
    const std::string optionsAfter = HostileReadFile(dir.Path() / "user" / "system.xml");
    if (optionsAfter != optionsBefore)
    {
        std::vector<std::string> shape;
        EXPECT_TRUE(HostileXmlShape(optionsAfter, shape)) << optionsAfter;
        EXPECT_EQ(optionsShape, shape);
    }
    // Whatever else the program wrote for the player (quick slots, window places) reads as XML.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path() / "user"))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        std::vector<std::string> shape;
        EXPECT_TRUE(HostileXmlShape(HostileReadFile(entry.path()), shape)) << entry.path();
    }
    // The remembered character is the one played.
    const std::string registry = HostileReadFile(dir.Path() / "config" / "kestrava" / "registry.ini");
    EXPECT_NE(std::string::npos, registry.find("AutoPlayer=1:Hostile")) << registry;
}
} // namespace

namespace
{
// Every quick-slot entry of the file as "bar/slot/kind/id", in file order.
std::vector<std::string> HostileQuickSlots(const std::string& text)
{
    std::vector<std::string> slots;
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error() || doc.RootElement() == nullptr)
        return slots;
    for (const TiXmlElement* slot = doc.RootElement()->FirstChildElement("Slot"); slot;
         slot = slot->NextSiblingElement("Slot"))
        for (const TiXmlElement* list = slot->FirstChildElement("slotList"); list;
             list = list->NextSiblingElement("slotList"))
            for (const TiXmlElement* e = list->FirstChildElement("slotSelect"); e;
                 e = e->NextSiblingElement("slotSelect"))
                slots.push_back(std::string(slot->Attribute("slotID")) + "/" + e->Attribute("slotNum") + "/" +
                                e->Attribute("slotType") + "/" + e->Attribute("typeId"));
    return slots;
}

// A frame may take this long while the long texts arrive (a debug build under the sanitizers
// lays out a text of 24,000 letters in well under it; a layout that grows with the square of the
// length takes many seconds).
constexpr int64_t kHostileLongTextFrameMs = 2000;
// The packet work of one frame, in the thread's own time (the machine may be shared): the poll's
// budget is 8 ms, one packet may run past it. The sanitized program does the same work two to three
// times as slowly: the first notice builds its window from the layout within its poll, 35 ms
// under the sanitizers. (./test.sh keeps AddressSanitizer's allocator from handing memory back to
// the system, which stops a thread for 50-250 ms at a time on a virtual machine.)
// What the heap may grow by while the floods are read.
constexpr size_t kHostileFloodHeapGrowth = size_t{64} << 20;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kHostileFloodPollMs = 48.0;
#else
constexpr double kHostileFloodPollMs = 16.0;
#endif
} // namespace

TEST(HostileServer, LongTextsANameChangeAndFloodsKeepTheFramesTheQuickSlotsAndTheHistoriesWithinBounds)
{
    CTestServerProcess server({"--hostile-cases", "--seed", "5"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();

    TempDir dir;
    std::filesystem::copy(std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data", dir.Path() / "data",
                          std::filesystem::copy_options::recursive);
    HostileWithoutVideos(dir);
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    // The character's quick slots from an earlier session: skills and an item on two bars.
    std::filesystem::create_directories(dir.Path() / "user" / "character");
    const std::filesystem::path slotFile = dir.Path() / "user" / "character" / "Hostile.xml";
    {
        std::ofstream out(slotFile, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<SlotInfo>"
               "<Slot slotID=\"0\"><slotList><slotSelect slotNum=\"0\" slotType=\"1\" typeId=\"10\" />"
               "<slotSelect slotNum=\"3\" slotType=\"0\" typeId=\"7001\" /></slotList></Slot>"
               "<Slot slotID=\"1\"><slotList><slotSelect slotNum=\"2\" slotType=\"1\" typeId=\"12\" /></slotList></Slot>"
               "<Combo typeID=\"0\" /></SlotInfo>\n";
    }
    const std::vector<std::string> slotsBefore = HostileQuickSlots(HostileReadFile(slotFile));
    ASSERT_EQ(3u, slotsBefore.size());
    // A small window without grass, shadows or post effects: the floods are read a frame's share
    // at a time, so the run lasts as many frames as they need, and the software rasteriser's
    // frames at full size made the cases the longest entry of the suite on two cores.
    SSystemValues options = HostilePlayerOptions();
    options.grass = options.postEffect = false;
    ASSERT_TRUE(CGameConfig::WriteSystemFile(options, (dir.Path() / "user" / "system.xml").string()));

    SHostileRun run;
    run.server = &server;
    run.port = server.GetPort();
    run.cases = true;
    const int exitCode = HostileRunProgram(run, dir);

    std::ostringstream summary;
    summary << "frames " << run.frames << " (" << run.gameFrames << " in the game), longest frame " << run.maxGap
            << " ms, logins " << run.logins << ", lost in the game " << run.lostInGame;
    for (const auto& p : run.phases)
        summary << "\n  " << p.first << ": " << p.second.frames << " frames, longest " << p.second.maxGap << " ms, "
                << p.second.polls << " polls, longest poll " << p.second.maxPoll << " ms (" << p.second.maxPollThread
                << " ms of the thread's time)";
    summary << "\n  floods read to " << run.floodProgress << " of 12999";
    summary << "\n  longest chat history " << run.maxHistoryLines << " lines, console " << run.maxConsoleLines
            << " lines";
    summary << "\n  heap " << run.heapAtFlood / 1048576 << " MiB when the floods began, at most "
            << run.maxHeapInFlood / 1048576 << " MiB while they were read";
    std::printf("%s\n", summary.str().c_str());

    EXPECT_EQ(0, exitCode);
    EXPECT_NE(std::string::npos, server.GetLog().find("hostile: ended")) << summary.str();
    EXPECT_TRUE(run.enteredAfterEnd) << summary.str();
    // None of it costs the connection.
    EXPECT_EQ(0, run.lostInGame) << summary.str();
    EXPECT_EQ(1, run.logins) << summary.str();
    HostileExpectNoBoxes(run);

    // The frame and poll times below are judged only on a machine that gave the program its
    // cores (a quadratic layout or a poll that ignores its budget costs seconds, not a few times
    // the bound; on an overloaded machine the times are reported).
    const double loadPerCore = MachineLoadPerCore();
    const bool judgeTimes = !MachineOverloaded(loadPerCore);
    if (!judgeTimes)
        std::printf("the machine is overloaded (%.1f tasks a core): the frame and poll times are not judged\n",
                    loadPerCore);

    // Long texts: the frames keep coming while they arrive; the exception's text is boxed whole.
    ASSERT_EQ(1u, run.phases.count("long-text")) << summary.str();
    EXPECT_GT(run.phases["long-text"].frames, 20u) << summary.str();
    if (judgeTimes)
    {
        EXPECT_LT(run.phases["long-text"].maxGap, kHostileLongTextFrameMs) << summary.str();
    }
    EXPECT_TRUE(run.boxedExceptionShown);

    // Name change: the zone loaded under the refused name and again under the real one; the
    // character's quick slots are in its file still, and nothing was written for the other name.
    ASSERT_EQ(1u, run.phases.count("name-change")) << summary.str();
    EXPECT_EQ(slotsBefore, HostileQuickSlots(HostileReadFile(slotFile)));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path() / "user"))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".."))
            << entry.path() << " written for the refused name";
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "user" / "Hostile.xml"));
    const std::string registry = HostileReadFile(dir.Path() / "config" / "kestrava" / "registry.ini");
    EXPECT_NE(std::string::npos, registry.find("AutoPlayer=1:Hostile")) << registry;

    // Floods: read over frames of a frame's packet work each, all of them, the histories within
    // their limits.
    ASSERT_EQ(1u, run.phases.count("flood")) << summary.str();
    EXPECT_GT(run.phases["flood"].polls, 10u) << summary.str();
    if (judgeTimes)
    {
        EXPECT_LE(run.phases["flood"].maxPollThread, kHostileFloodPollMs) << summary.str();
    }
    // On an overloaded machine the reading may outlast the run: it must still have been going on
    // at its end (frames that read no packet at all are the fault).
    if (judgeTimes || run.floodsRead)
        EXPECT_TRUE(run.floodsRead) << "the last notice of the floods was shown\n" << summary.str();
    else
        EXPECT_LT(run.lastFrame.load() - run.floodProgressAt, kHostileFloodStillMs)
            << "the floods were still being read at the end\n"
            << summary.str();
    EXPECT_GT(run.maxHistoryLines, 0) << summary.str();
    EXPECT_LE(run.maxHistoryLines, UIChatHistory::kMaxLines) << summary.str();
    EXPECT_LE(run.maxConsoleLines, 2000u) << summary.str();
    // Nor does the heap grow with them: the histories let go of what they drop (the 13,000 lines
    // and notices hold a few MiB at a time; 3,000 notices once added 349 MiB).
    EXPECT_GT(run.heapAtFlood, 0u) << summary.str();
    EXPECT_LT(run.maxHeapInFlood - std::min(run.maxHeapInFlood, run.heapAtFlood), kHostileFloodHeapGrowth)
        << summary.str();
}
