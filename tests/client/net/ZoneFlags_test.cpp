// The zone flags of the network manager: the game start sets the region mode only when it is
// sent, and the zone and the region mode end on Close, on the lobby re-entry packet 52 and on
// the return to the login mode.
#include "support/net/PacketWriter.h"

#include "NetTestFixture.h"

namespace
{

class ZoneFlagsTest : public NetTest
{};

TEST_F(ZoneFlagsTest, RegionModeAndZoneEndWhereTheZoneEnds)
{
    CNetworkMgr::ms_bRegionPacketMode = false;
    EXPECT_FALSE(manager->SendPacket(60, 0)); // no connection: nothing sent
    EXPECT_FALSE(CNetworkMgr::ms_bRegionPacketMode);

    const struct
    {
        const char* how;
        void (*end)(NetTest&, CNetworkMgr*);
    } cases[] = {
        {"Close", [](NetTest&, CNetworkMgr* m) { m->Close(); }},
        {"packet 52", [](NetTest& t, CNetworkMgr*) { t.DispatchPublic(PacketWriter(52).Finish()); }},
        {"LeaveZone", [](NetTest&, CNetworkMgr* m) { m->LeaveZone(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        CNetworkMgr::ms_bRegionPacketMode = true;
        c.end(*this, manager);
        EXPECT_FALSE(CNetworkMgr::ms_bRegionPacketMode);
        EXPECT_FALSE(manager->IsInZone());
    }
}

TEST_F(ZoneFlagsTest, TheSameAreaEnteredAgainInTheGameModeIsAZoneAgain)
{
    EnterGameMode();
    SCurrentMapInfo map = *CGameInfo::Get()->GetCurrentMapInfo();
    map.areaIndex = 1;
    CGameInfo::Get()->SetCurrentMapInfo(map);
    // The lobby return ends the zone; the game mode has not ended yet when 101 comes back.
    EXPECT_TRUE(Dispatch(PacketWriter(52).Finish()));
    ASSERT_FALSE(manager->IsInZone());
    PacketWriter zone(101);
    zone.I32(1);
    EXPECT_TRUE(Dispatch(zone.Zeros(334 - 6).Finish()));
    EXPECT_TRUE(manager->IsInZone());
    EXPECT_TRUE(Sent(102));
    EXPECT_TRUE(Sent(106));
}

} // namespace
