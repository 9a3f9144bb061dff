// The named packet ids against the registration table and the dispatch rows: every name is a
// registered id (but for the few ids the dispatcher knows and the table never registers), and
// every dispatch row is a named server id.
#include "client/net/SeparateHandler.h"
#include "common/ClientServerPacketTable.h"
#include "common/PacketIds.h"

#include "NetTestFixture.h"

#include <set>
#include <string>

namespace
{

// Walks the two name lists and looks each id up in the packet table and among CSeparateHandler's
// rows. The first test also goes the other way, from the dispatcher's id range back to the names,
// so a row added without a name fails too. The second requires its list to share no id with the
// first. An id in this set has to be absent from the table: registering one fails the first test
// for as long as it stays here.
const std::set<uint32_t> kNeverRegistered = {267, 268, 269, 270, 924};

// The network manager registers the packets.
class PacketIdsTest : public NetTest
{};

TEST_F(PacketIdsTest, NamesMatchTheRegistrationTableAndTheDispatchRows)
{
    const CPacketTable& table = CClientServerPacketTable::Instance();
    std::set<uint32_t> named;
    uint32_t previous = 0;
    for (const SPacketIdName& n : kPacketIdNames)
    {
        SCOPED_TRACE(n.name);
        // Strictly greater, so a repeated id fails as well as one out of order; id 0 fails too,
        // since previous starts at 0.
        EXPECT_GT(n.id, previous) << "in id order, each once";
        previous = n.id;
        named.insert(n.id);
        const PACKET_INFO* info = table.Find(n.id);
        const bool registered = info != nullptr && info->id == n.id;
        // Comparing two booleans catches both mistakes: an id missing from the table without being
        // listed above, and a listed one such as 267 that the table does hold.
        EXPECT_EQ(kNeverRegistered.count(n.id) == 0, registered);
        const std::string name = n.name;
        if (name.rfind("PACKET_SC_", 0) == 0)
        {
            EXPECT_NE(nullptr, CSeparateHandler::FindEntry(n.id)) << "a server name has a dispatch row";
        }
    }
    for (uint32_t id = CSeparateHandler::FIRST_ID; id <= CSeparateHandler::LAST_ID; ++id)
    {
        if (CSeparateHandler::FindEntry(id) != nullptr)
        {
            EXPECT_EQ(1u, named.count(id)) << "dispatch row " << id << " has no name";
        }
    }
    // The loops only compare the lists with each other; these literals tie a few constants to
    // their actual numbers.
    EXPECT_EQ(251, PACKET_SC_ENTER_SIGHT_PC);
    EXPECT_EQ(263, PACKET_SC_ENTER_SIGHT_TELEPORTER);
    EXPECT_EQ(157, HEADER_CS_SAY_PC);
}

TEST_F(PacketIdsTest, TheOtherClientPacketsAreRegisteredIdsNamedOnceWithNoDispatchRow)
{
    const CPacketTable& table = CClientServerPacketTable::Instance();
    std::set<uint32_t> named;
    for (const SPacketIdName& n : kPacketIdNames)
        named.insert(n.id);
    uint32_t previous = 0;
    for (const SPacketIdName& n : kClientPacketIdNames)
    {
        SCOPED_TRACE(n.name);
        EXPECT_GT(n.id, previous) << "in id order, each once";
        previous = n.id;
        // The set already holds the whole first list, so insert reports false for an id that
        // either list has named before.
        EXPECT_TRUE(named.insert(n.id).second) << "not named in the other list too";
        EXPECT_EQ(std::string(n.name).rfind("PACKET_CS_", 0), 0u);
        const PACKET_INFO* info = table.Find(n.id);
        EXPECT_TRUE(info != nullptr && info->id == n.id) << "a registered id";
        EXPECT_EQ(nullptr, CSeparateHandler::FindEntry(n.id)) << "the client sends it; no handler takes it";
    }
    EXPECT_EQ(53, PACKET_CS_LOGIN);
    EXPECT_EQ(1068, PACKET_CS_LIFE_JOB_CHOSEN);
}

} // namespace
