/*
 * Gives each test freshly created screen fade, world and network manager singletons on top of the
 * state the base fixture sets up, and destroys them again afterwards. A test feeds packet bytes to
 * the separate handler through Dispatch, and the handlers then act on those singletons. The
 * effects are read back from the records the world and the interface keep and from the list of
 * sent packet types. A test that switches recording off can't rely on the record queries.
 */
#pragma once
// The game state, the interface, the world and a network manager as the handler and proxy
// tests need them: recording on, a player id set, the clock replaceable, the mode flags and
// every global the handlers touch put back afterwards.
#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/net/SeparateHandler.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/ScreenFade.h"
#include "client/terrain/TimeOfDay.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include "../game/GameStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class NetTest : public GameStateTest
{
protected:
    // Has bits set in both halves, so an id cut to 32 bits becomes 1 and no longer matches.
    static constexpr uint64_t PLAYER_ID = 0x0000000100000001ull;
    // Static so that the send observer, a lambda without captures, can reach it; SetUp empties it
    // because it outlives each test.
    static inline std::vector<int> s_sent;

    TempDir m_configDir;
    CNetworkMgr* manager = nullptr;
    CGameApp app;

    // Skills 10 and 12 are of kind 1; buffs 500 and 501 exist.
    std::string Skills() const override
    {
        return "<Skill id='10' type='1' name='slash' imageName='slash.dds' chainSkill='-1' castingAttr='3'/>"
               "<Skill id='11' type='2' name='thrust' imageName='thrust.dds' chainSkill='-1'/>"
               "<Skill id='12' type='1' name='guard' imageName='guard.dds' chainSkill='-1'/>";
    }

    // The buff rows of "BuffInfo.xml".
    virtual std::string Buffs() const
    {
        // Yields one row for each of the two ids, without a root element; SetUp adds the <R>
        // around them. An override supplies rows only.
        std::string buffs;
        for (int id : {500, 501})
            buffs += "<buff id='" + std::to_string(id) +
                     "' buffExp='b' imageName='i' smallImageName='s' buffType='0' "
                     "stun='0'/>";
        return buffs;
    }

    // The settings folder and the buff table are in place before the base set-up runs. The
    // observer is installed last among the recorders, after the list is cleared, so the list
    // starts empty.
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        WriteXml("BuffInfo.xml", "<R>" + Buffs() + "</R>");
        GameStateTest::SetUp();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
        manager = CNetworkMgr::Get();
        CGameInfo::Get()->SetPlayerId(PLAYER_ID);
        CGameInfo::Get()->SetPlayerName("Hero");
        CGameWorld::Get()->SetRecording(true);
        UIManager::Get()->SetRecording(true);
        s_now = 1000;
        s_sent.clear();
        CNetworkMgr::SetSendObserver([](int type) { s_sent.push_back(type); });
        CNetworkMgr::ms_bRegionPacketMode = true;
        CGameMode::ms_bSendCRReady = true;
    }
    // Removes the observer first, then destroys the singletons in the reverse of their creation
    // order, before the base tears down its own state. The flags are static and would otherwise
    // carry over into the next test.
    void TearDown() override
    {
        CNetworkMgr::SetSendObserver(nullptr);
        CNetworkMgr::Destroy();
        manager = nullptr;
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        GameStateTest::TearDown();
        unsetenv("XDG_CONFIG_HOME");
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
        SetTimeOfDayCallback(nullptr);
        SetTimeOfDayIndex(1); // the sky's band before its first move
    }

    bool Dispatch(const std::vector<uint8_t>& p)
    {
        return manager->GetSeparateHandler().Dispatch(p.data(), static_cast<uint32_t>(p.size()));
    }

public:
    // Lets code outside the fixture's class hierarchy, such as a free helper function, dispatch a
    // packet.
    bool DispatchPublic(const std::vector<uint8_t>& p) { return Dispatch(p); }

protected:
    uint32_t Refused() { return manager->GetSeparateHandler().GetRefusedCount(); }

    // Runs queued mode changes until none is left, so changes queued along the way are carried out
    // too.
    void EnterGameMode()
    {
        app.RequestModeChange(CGameApp::MODE_TYPE_GAME);
        while (app.IsModeChangeQueued())
            app.UpdateModeChange(1.0f);
    }

    // Entity messages recorded for an object, as {message, arg1}.
    std::vector<std::pair<int32_t, int64_t>> MessagesTo(uint64_t id) const
    {
        std::vector<std::pair<int32_t, int64_t>> out;
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == id)
                out.emplace_back(m.message, m.arg1);
        return out;
    }
    bool HasMessage(uint64_t id, int32_t message) const
    {
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == id && m.message == message)
                return true;
        return false;
    }
    // World calls of one name.
    std::vector<SWorldCallRecord> Calls(const std::string& name) const
    {
        std::vector<SWorldCallRecord> out;
        for (const SWorldCallRecord& c : CGameWorld::Get()->GetCalls())
            if (c.call == name)
                out.push_back(c);
        return out;
    }
    // Leaving b out matches any second value: with a = 5, calls (5, 0) and (5, 7) both count,
    // while passing b = 0 accepts only the first.
    bool UiCalled(const std::string& call, int32_t a, int32_t b = -9999) const
    {
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            if (c.call == call && c.a == a && (b == -9999 || c.b == b))
                return true;
        return false;
    }
    // Looks at everything sent since SetUp, so clear s_sent first to test a single step.
    bool Sent(int type) const { return std::find(s_sent.begin(), s_sent.end(), type) != s_sent.end(); }
    // The lines the chat window was given, in order.
    std::vector<std::string> ChatLines() const
    {
        std::vector<std::string> lines;
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            if (c.call == "AddChatMessage")
                lines.push_back(c.text);
        return lines;
    }
};
