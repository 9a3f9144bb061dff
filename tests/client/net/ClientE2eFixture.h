#pragma once
// What the client's end-to-end tests against tools/testserver share: the sample data folder,
// the game state, interface, world and network manager (recording on), logging in to the
// server and entering its zone, and polling the connection until a condition holds.
#include "TestServerProcess.h"

#include "../tables/TableTestSupport.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

class ClientE2eTest : public testing::Test
{
protected:
    static constexpr int kPollTimeoutMs = 20000;

    TempDir m_configDir;
    CGameApp m_app;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        CZipManager::Create();
        CDataPath::SetDataPath(SampleDataFolder().c_str());
        CGameInfo::Create();
        UIManager::Create();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
        CGameWorld::Get()->SetRecording(true);
        UIManager::Get()->SetRecording(true);
    }
    void TearDown() override
    {
        CNetworkMgr::Destroy();
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        unsetenv("XDG_CONFIG_HOME");
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
    }
    // Polls the connection until done holds; false on a connection error or after the timeout.
    bool PollUntil(const std::function<bool()>& done, int timeoutMs = kPollTimeoutMs)
    {
        const DWORD start = timeGetTime();
        while (timeGetTime() - start < static_cast<DWORD>(timeoutMs))
        {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            if (code != 0)
                return false;
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }
    // Logs in as "tester", makes and starts the character "Hero" and enters the zone, the
    // game mode running when asked for, and sends the client's ready.
    void LogInAndEnter(uint16_t port, bool gameMode = false)
    {
        SServerInfo entry;
        entry.name = "loopback";
        entry.address = "127.0.0.1";
        entry.port = port;
        CGameInfo* info = CGameInfo::Get();
        info->ClearServerList();
        info->AddServer(entry);
        info->SelectServer(entry.name.c_str());
        CNetworkMgr* net = CNetworkMgr::Get();
        net->Connect();
        ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
        ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }));
        info->GetCharacterCreation().name = "Hero";
        ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&info->GetCharacterCreation()), 0));
        ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; }));
        ASSERT_TRUE(net->SendPacket(60, 0, 0));
        ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); }));
        if (gameMode)
            m_app.RequestModeChange(CGameApp::MODE_TYPE_GAME);
        while (m_app.IsModeChangeQueued())
            m_app.UpdateModeChange(1.0f);
        CGameMode::ms_bSendCRReady = true;
        ASSERT_TRUE(net->SendPacket(102, 0, 0));
        ASSERT_TRUE(PollUntil([&] { return info->GetPlayerId() != 0; }));
    }
};
