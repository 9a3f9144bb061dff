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

} // namespace
