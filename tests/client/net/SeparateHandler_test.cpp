// Server packets from the packet table to their handlers, and the login and zone-entry
// handlers on packets that are well formed and on packets that are not.
#include "client/net/SeparateHandler.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/net/PacketBytes.h"
#include "client/net/PacketReader.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "common/ClientServerPacketTable.h"
#include "platform/os/Time.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <vector>

namespace
{

// Makes a zeroed packet with its id in the first two bytes and, for types the table marks as
// variable, its length in the next two. The size must be at least 2, since the id is written
// without a check.
std::vector<uint8_t> MakePacket(uint16_t id, uint32_t size)
{
    std::vector<uint8_t> p(size, 0);
    WriteLE16(p.data(), id);
    const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(id);
    // The length field ends at byte 4, so a shorter packet goes without it rather than being
    // written past its end.
    if (info && info->variable && size >= 4)
        WriteLE16(p.data() + 2, size);
    return p;
}

// Runs packets through a real CNetworkMgr with the game's singletons around it. UI and world are
// set to recording, so tests can look at what the handlers asked of them.
class SeparateHandlerTest : public testing::Test
{
protected:
    TempDir m_configDir;
    void SetUp() override
    {
        // The game's registry values go to a scratch folder, never to the user's settings.
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        // The tables are read as the program reads them: through the archive manager.
        CZipManager::Create();
        CGameInfo::Create();
        UIManager::Create();
        UIManager::Get()->SetRecording(true);
        CScreenFade::Create();
        CGameWorld::Create();
        CGameWorld::Get()->SetRecording(true);
        // Made last, after the singletons that its handlers use.
        manager = new CNetworkMgr;
    }
    void TearDown() override
    {
        // Tears down in the reverse order of SetUp: the manager goes first, while the singletons
        // still exist.
        delete manager;
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        unsetenv("XDG_CONFIG_HOME");
        // These flags and the time source are static and outlive the fixture; left set, they would
        // leak into the next test.
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
        OsSetTimeSource(nullptr);
    }
    // True means that the packet was accepted, which includes ids without a handler; false means
    // that it was refused as malformed.
    bool Dispatch(const std::vector<uint8_t>& p)
    {
        return manager->GetSeparateHandler().Dispatch(p.data(), static_cast<uint32_t>(p.size()));
    }
    CSeparateHandler& Handler() { return manager->GetSeparateHandler(); }

    CNetworkMgr* manager = nullptr;
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it exists
    // before and after the singletons.
    CGameApp app;
};

TEST_F(SeparateHandlerTest, EveryRegisteredIdReachesItsHandlerOrTheUnhandledPath)
{
    const CPacketTable& table = CClientServerPacketTable::Instance();
    uint32_t handled = 0;
    uint32_t unhandled = 0;
    for (uint32_t id = 0; id < CPacketTable::MAX_PACKET_ID; ++id)
    {
        const PACKET_INFO* info = table.Find(id);
        // An entry with id 0 is one the table does not register.
        if (info->id == 0)
            continue;
        SCOPED_TRACE(id);
        const uint32_t unknownBefore = Handler().GetUnknownCount();
        const bool kept = Dispatch(MakePacket(static_cast<uint16_t>(id), info->size));
        EXPECT_TRUE(kept) << "a packet of the registered size is well formed";
        // The return value is true on both paths, so the unknown counter is compared before and
        // after to tell which one the packet took.
        const bool tookUnknownPath = Handler().GetUnknownCount() != unknownBefore;
        EXPECT_EQ(CSeparateHandler::FindEntry(id) == nullptr, tookUnknownPath);
        (tookUnknownPath ? unhandled : handled) += 1;
    }
    EXPECT_EQ(0u, Handler().GetRefusedCount());
    // 295 handled ids, five of which the table does not register.
    EXPECT_EQ(290u, handled);
    // Together with the 290 handled ones this makes 461 registered ids. Registering a packet or
    // adding a handler changes these totals, and they have to be updated with it.
    EXPECT_EQ(171u, unhandled);
    // These have a handler but no table entry, so the loop above skips them; they make up the
    // difference between 295 and 290.
    for (uint32_t id : {267u, 268u, 269u, 270u, 924u})
    {
        EXPECT_NE(nullptr, CSeparateHandler::FindEntry(id));
        EXPECT_EQ(0, table.Find(id)->id);
    }
    for (uint32_t id : {0u, 5u, 1074u, 9999u, 10000u})
        EXPECT_EQ(nullptr, CSeparateHandler::FindEntry(id));
}

TEST_F(SeparateHandlerTest, MalformedPacketsAreRefusedAndNothingEnds)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> packet;
    };
    std::vector<SCase> cases = {
        {"shorter than its id", std::vector<uint8_t>(1, 6)},
        {"fixed packet cut short", MakePacket(101, 100)},
        {"variable below its fixed part", MakePacket(906, 20)},
        {"character count beyond the packet",
         [] {
             // The packet has 5 leading bytes and room for one record of 220, 225 in all. A count
             // of 2 would need 445, so reading by the count alone would run past the end.
             auto p = MakePacket(55, 5 + 220);
             p[4] = 2;
             return p;
         }()},
        {"quest board not whole records", MakePacket(403, 4 + 7)},
        {"skill list not whole records", MakePacket(751, 4 + 13)},
        {"skill levels not whole records", MakePacket(768, 4 + 1)},
        {"learnable skills not whole records", MakePacket(772, 5 + 19)},
        {"party members not whole records", MakePacket(906, 54 + 95)},
        {"guild members not whole records", MakePacket(957, 208 + 63)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t refusedBefore = Handler().GetRefusedCount();
        EXPECT_FALSE(Dispatch(c.packet));
        // Each bad packet counts once, and dispatching goes on normally with the next one.
        EXPECT_EQ(refusedBefore + 1, Handler().GetRefusedCount());
    }
    // The packet with the false count did hold one whole record, yet not even that one was stored:
    // the size is checked before anything is kept.
    EXPECT_TRUE(CGameInfo::Get()->GetCharacterList().empty());
    // Whole lists pass.
    EXPECT_TRUE(Dispatch(MakePacket(403, 4 + 16)));
    EXPECT_TRUE(Dispatch(MakePacket(957, 208 + 128)));
    EXPECT_TRUE(Dispatch(MakePacket(906, 54 + 96)));
}

TEST_F(SeparateHandlerTest, LoginLobbyAndCharacterPackets)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager* ui = UIManager::Get();

    // The queue order is stored; the ticketing window gets its event only when it is open.
    auto ticket = MakePacket(8, 6);
    // The order number follows directly after the two bytes of the id.
    WriteLE32(&ticket[2], 17);
    EXPECT_TRUE(Dispatch(ticket));
    EXPECT_EQ(17u, info->GetTicketingOrder());
    EXPECT_TRUE(ui->GetDeliveredEvents().empty());

    // Two characters; names without terminators are cut at their field.
    auto list = MakePacket(55, 5 + 2 * 220);
    // The count is at byte 4, the records start at byte 5 and are 220 bytes apart, and the name is
    // at byte 68 of each. The second name therefore starts at 5 + 220 + 68 = 293.
    list[4] = 2;
    memcpy(&list[5 + 68], "Alpha", 5);
    memset(&list[5 + 220 + 68], 'B', 28);
    EXPECT_TRUE(Dispatch(list));
    ASSERT_EQ(2u, info->GetCharacterList().size());
    EXPECT_EQ("Alpha", info->GetCharacterList()[0].GetName());
    EXPECT_EQ(std::string(28, 'B'), info->GetCharacterList()[1].GetName());
    EXPECT_EQ(LOGIN_STEP_CHARACTER_SELECT, info->GetLoginStep());

    auto created = MakePacket(57, 222);
    // This packet holds a single record right behind the id, hence 2 + 220 = 222 bytes and no
    // count. The 6 copied bytes include the terminator.
    memcpy(&created[2 + 68], "Gamma", 6);
    EXPECT_TRUE(Dispatch(created));
    // The created character joins the two already listed instead of replacing the list.
    ASSERT_EQ(3u, info->GetCharacterList().size());
    EXPECT_EQ("Gamma", info->GetCreatedCharacterName());

    auto deleted = MakePacket(59, 3);
    // The byte is an index into the list that starts at 0, not a character id.
    deleted[2] = 0;
    EXPECT_TRUE(Dispatch(deleted));
    ASSERT_EQ(2u, info->GetCharacterList().size());
    deleted[2] = 200; // beyond the list: nothing removed
    EXPECT_TRUE(Dispatch(deleted));
    EXPECT_EQ(2u, info->GetCharacterList().size());

    // A server exception whose text fills its whole field is shown cut at the field.
    auto exception = MakePacket(6, 516);
    // The text starts behind the id and fills bytes 2 to 514, leaving no terminator inside its
    // field.
    memset(&exception[2], 'x', 513);
    EXPECT_TRUE(Dispatch(exception));
    EXPECT_EQ(std::string(513, 'x'), GetConsoleHistory().back());
}

// Builds a zone-entry packet with only the fields the test looks at. The position starts at byte
// 14 and the direction at byte 26, so the 1.0 at byte 30 is the direction's second component. The
// values differ where a mix-up of neighbours would otherwise go unseen, as with positions 1, 2 and
// 3.
std::vector<uint8_t> ZonePacket(uint32_t area, int8_t familyIndex)
{
    auto p = MakePacket(101, 334);
    WriteLE32(&p[2], area);
    WriteLEF32(&p[14], 1.0f);
    WriteLEF32(&p[18], 2.0f);
    WriteLEF32(&p[22], 3.0f);
    WriteLEF32(&p[30], 1.0f);
    memcpy(&p[218], "Hero", 4);
    p[251] = 4;
    p[257] = 1;
    p[260] = static_cast<uint8_t>(familyIndex);
    WriteLEF32(&p[266], 1.5f);
    memcpy(&p[274], "Guild", 5);
    p[42] = 0xAB;
    return p;
}

TEST_F(SeparateHandlerTest, ZoneLoadThenReEntryThenEnterZoneAndClock)
{
    CGameInfo* info = CGameInfo::Get();
    CNetworkMgr::ms_bRegionPacketMode = true;

    // The login has opened the program's registry key, as the game does before any zone.
    EXPECT_STREQ("", info->ReadRegistryString("SOFTWARE\\Morvath", "AutoPlayer"));
    // The first entry to the area loads the map, stores the player's data and queues a mode
    // change.
    EXPECT_TRUE(Dispatch(ZonePacket(7, 0)));
    EXPECT_TRUE(manager->IsInZone());
    EXPECT_EQ(7, info->GetCurrentMapInfo()->areaIndex);
    EXPECT_EQ(1, info->GetCurrentMapInfo()->loaded);
    EXPECT_FLOAT_EQ(2.0f, info->GetCurrentMapInfo()->startPos[1]);
    EXPECT_FLOAT_EQ(1.0f, info->GetCurrentMapInfo()->startDir[1]);
    EXPECT_EQ("Hero", info->GetPlayerName());
    EXPECT_EQ("Hero", info->GetPlayerFullName());
    EXPECT_STREQ("Guild", info->GetGuildName());
    EXPECT_STREQ("Hero", info->ReadRegistryString("SOFTWARE\\Morvath", "AutoPlayer"));
    EXPECT_EQ(4, info->GetCombatJob());
    EXPECT_EQ(0xAB, info->GetPcStatus()->head & 0xFF);
    EXPECT_TRUE(app.IsModeChangeQueued());

    // The same area while the game mode runs: a re-entry that only clears the world.
    // Every queued change, each after its fade-out.
    while (app.IsModeChangeQueued())
        app.UpdateModeChange(1.0f);
    // The next packet counts as a re-entry only if the game mode is really running, so the queue
    // has to be empty by now.
    EXPECT_EQ(CGameApp::MODE_TYPE_GAME, app.GetModeType());
    // A count above 0 makes the clearing of the world visible.
    CGameWorld::Get()->SetObjectCount(5);
    EXPECT_TRUE(Dispatch(ZonePacket(7, 3)));
    // A re-entry queues no new mode change, unlike the first entry.
    EXPECT_FALSE(app.IsModeChangeQueued());
    EXPECT_EQ(0u, CGameWorld::Get()->GetObjectCount());
    EXPECT_EQ("Hero", info->GetPlayerFullName());

    auto enter = MakePacket(103, 10);
    WriteId64(&enter[2], 0x1122334455667788ull);
    EXPECT_TRUE(Dispatch(enter));
    EXPECT_EQ(0x1122334455667788ull, info->GetPlayerId());

    // Static, because the lambda below has no captures and could not use an ordinary local
    // variable.
    static DWORD now;
    OsSetTimeSource([] { return now; });
    now = 1300;
    auto pong = MakePacket(107, 6);
    WriteLE32(&pong[2], 1000);
    EXPECT_TRUE(Dispatch(pong));
    // The clock moved 1300 - 1000 = 300 since the time in the packet, but the stored latency is
    // 500 more than that.
    EXPECT_EQ(800u, info->GetLatency());

    // A server clock below the local clock wraps and still reads back as the server clock.
    now = 0xFFFFFF00u;
    auto time = MakePacket(104, 6);
    // In 32-bit arithmetic the distance from 0xFFFFFF00 to 100 is 256 + 100 = 356. Adding it to
    // the local clock wraps to 100 again, and 50 ticks later to 150.
    WriteLE32(&time[2], 100);
    EXPECT_TRUE(Dispatch(time));
    EXPECT_EQ(100u, static_cast<uint32_t>(info->GetServerTime()));
    now += 50;
    EXPECT_EQ(150u, static_cast<uint32_t>(info->GetServerTime()));
}

// A read that does not fit returns null and leaves the position alone. Of 10 bytes 4 are taken;
// asking for 7 fails, and the remaining 6 can still be read from the same place.
TEST(PacketReaderTest, NeverReadsPastTheEnd)
{
    const uint8_t bytes[10] = {};
    CPacketReader reader;
    reader.Attach(bytes, sizeof(bytes));
    EXPECT_EQ(bytes, reader.Read(4));
    EXPECT_EQ(bytes + 4, reader.Current());
    EXPECT_EQ(nullptr, reader.Read(7));
    EXPECT_EQ(bytes + 4, reader.Read(6));
    // At the end the position reads as null, not as a pointer just past the data, so a caller
    // can't use it by mistake.
    EXPECT_EQ(nullptr, reader.Current());
    EXPECT_EQ(nullptr, reader.Read(1));
}

} // namespace
