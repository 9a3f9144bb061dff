// The whole program (application, modes, worlds, interface, models and network) playing the
// sample world against the test server: it logs in through the login mode's event, starts the
// character the server lists and stays in the zone while characters and monsters dressed with
// the sample items walk around it. The data is sound from end to end, so no assertion report
// may be raised and no message box asked for; every report seen is listed with its count.
#include "client/net/TestServerProcess.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueCharSelect.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/FileSystem.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace
{
constexpr int kSampleCharacters = 20;
constexpr int kSampleMonsters = 10;
// Game frames played once everyone is in sight (and the sight has been in the frames for a while).
constexpr uint32_t kSampleFramesInSight = 240;
constexpr int64_t kSampleGiveUpMs = 300000;
constexpr uint64_t kSampleFirstCharacter = 0x0000000700000100ull;
constexpr uint64_t kSampleFirstMonster = 0x0000000700000200ull;

int64_t SampleNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct SSamplePlay
{
    uint16_t port = 0;
    int64_t start = 0;
    int64_t lastAction = 0;
    uint32_t gameFrames = 0;
    uint32_t framesInSight = 0;
    int logins = 0;
    int creations = 0;
    int starts = 0;
    bool allInSight = false;
    bool timedOut = false;

    std::mutex mutex; // boxes may come from a loader thread
    std::map<std::string, int> assertions;
    std::vector<std::string> otherBoxes;
};
SSamplePlay* g_samplePlay = nullptr;

int SamplePlayBoxHook(const char* text, const char* caption, UINT)
{
    static const char kAssertionCaption[] = "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)";
    std::lock_guard lock(g_samplePlay->mutex);
    const std::string body = text ? text : "";
    if (caption && std::string(caption).rfind(kAssertionCaption, 0) == 0)
        ++g_samplePlay->assertions[body];
    else
        g_samplePlay->otherBoxes.push_back(std::string(caption ? caption : "") + ": " + body);
    return 0;
}

bool SampleEveryoneInSight()
{
    CGameWorld* world = CGameWorld::Get();
    if (!world)
        return false;
    for (int i = 0; i < kSampleCharacters; ++i)
        if (!world->FindGameObject(kSampleFirstCharacter + i))
            return false;
    for (int i = 0; i < kSampleMonsters; ++i)
        if (!world->FindGameObject(kSampleFirstMonster + i))
            return false;
    return true;
}

void SamplePlayFrame(CAppMode* mode)
{
    SSamplePlay& run = *g_samplePlay;
    const int64_t now = SampleNow();
    CGameApp* app = CGameApp::Get();
    if (now - run.start > kSampleGiveUpMs)
    {
        run.timedOut = true;
        app->Close();
        return;
    }
    if (app->IsModeChangeQueued())
        return;
    CGameInfo* info = CGameInfo::Get();
    const bool connected = CNetworkMgr::Get()->GetStreamState();
    if (app->GetModeType() == CGameApp::MODE_TYPE_GAME)
    {
        ++run.gameFrames;
        if (!run.allInSight)
            run.allInSight = SampleEveryoneInSight();
        else if (++run.framesInSight >= kSampleFramesInSight)
            app->Close();
        return;
    }
    if (now - run.lastAction < 500)
        return;
    UIManager* ui = UIManager::Get();
    if (!connected && ui->IsWindowShowed(UIID_LOGIN) && run.logins == 0)
    {
        SServerInfo server;
        server.name = "sample";
        server.address = "127.0.0.1";
        server.port = run.port;
        info->AddServer(server);
        info->SelectServer("sample");
        mode->OnEvent(0, reinterpret_cast<intptr_t>("sample"), reinterpret_cast<intptr_t>("secret"));
        run.lastAction = now;
        ++run.logins;
    }
    else if (connected && info->GetCharacterList().empty() && ui->IsWindowOpen(UIID_CHARACTER_SELECT) &&
             run.creations == 0)
    {
        // A woman of the human tribe, a body the sample data has.
        SCharacterCreation& creation = info->GetCharacterCreation();
        creation.name = "Sampler";
        creation.choices[0] = 1;
        creation.choices[1] = 1;
        CNetworkMgr::Get()->SendPacket(56, reinterpret_cast<intptr_t>(&creation), 0);
        run.lastAction = now;
        ++run.creations;
    }
    else if (connected && !info->GetCharacterList().empty() && ui->IsWindowOpen(UIID_CHARACTER_SELECT) &&
             run.starts == 0)
    {
        if (info->GetSelectedCharacterIndex() < 0)
            info->SetSelectedCharacterIndex(0);
        LuaGlue::StartGame();
        run.lastAction = now;
        ++run.starts;
    }
}

TEST(SampleWorldPlay, CharactersAndMonstersInSightRaiseNoAssertionReport)
{
    CTestServerProcess server(
        {"--world", "--characters", std::to_string(kSampleCharacters), "--monsters", std::to_string(kSampleMonsters)});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();

    TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::copy(std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data", dir.Path() / "data",
                          std::filesystem::copy_options::recursive);
    // Without the videos, which the first login and the first entry into the game would play in
    // real time first: a video that is not there ends at once.
    std::filesystem::remove_all(dir.Path() / "data" / "bink");
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);

    SSamplePlay run;
    run.port = server.GetPort();
    run.start = SampleNow();
    g_samplePlay = &run;
    OsSetMessageBoxHook(SamplePlayBoxHook);
    CAppMode::SetFrameHook(SamplePlayFrame);
    OsSetModuleFileName((dir.Path() / "kestrava").string());
    int exitCode = -1;
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
        exitCode = app.Run();
    }
    CAppMode::SetFrameHook(nullptr);
    OsSetMessageBoxHook(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);
    unsetenv("XDG_CONFIG_HOME");
    g_samplePlay = nullptr;

    std::string reports;
    int total = 0;
    for (const auto& [text, count] : run.assertions)
    {
        total += count;
        reports += std::to_string(count) + " x " + text + "\n";
    }
    std::printf("%u game frames, %u with everyone in sight; %d assertion reports\n%s", run.gameFrames,
                run.framesInSight, total, reports.c_str());

    EXPECT_EQ(0, exitCode);
    EXPECT_FALSE(run.timedOut) << "logins " << run.logins << ", creations " << run.creations << ", starts "
                               << run.starts << ", game frames " << run.gameFrames << "\n"
                               << server.GetLog();
    EXPECT_TRUE(run.allInSight) << server.GetLog();
    EXPECT_EQ(kSampleFramesInSight, run.framesInSight);
    EXPECT_EQ(0, total) << reports;
    EXPECT_TRUE(run.otherBoxes.empty()) << run.otherBoxes.front();
}
} // namespace
