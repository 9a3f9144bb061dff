// The protocol's registry as the client and the test server fill it.
#include "common/ClientServerPacketTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Fills the shared protocol table and walks the id range, counting the used and variable entries
// and finding the largest, so that an added or dropped registration changes a total. An
// unregistered id within the range yields an entry whose id is 0, while ids 10000 and 65535 yield
// null. A second test checks the limits for registering on a table of its own.
TEST(PacketTableTest, HoldsTheProtocolsRegistrations)
{
    CClientServerPacketTable& table = CClientServerPacketTable::Instance();
    table.RegisterAll();
    int used = 0;
    int variable = 0;
    uint32_t largest = 0;
    uint32_t largestId = 0;
    for (uint32_t id = 0; id < CPacketTable::MAX_PACKET_ID; ++id)
    {
        const PACKET_INFO* info = table.Find(id);
        ASSERT_NE(nullptr, info);
        if (info->id == 0)
            continue;
        EXPECT_EQ(id, info->id);
        ++used;
        variable += info->variable ? 1 : 0;
        if (info->size > largest)
        {
            largest = info->size;
            largestId = id;
        }
    }
    EXPECT_EQ(461, used);
    EXPECT_EQ(64, variable);
    EXPECT_EQ(3649u, largest);
    EXPECT_EQ(116u, largestId);

    const PACKET_INFO* retrade = table.Find(818);
    EXPECT_EQ(2, retrade->size);
    EXPECT_STREQ("\"상대의 재 거래 요청 통보\"", retrade->description);
    EXPECT_STREQ("\"예외\"", table.Find(6)->description);
    EXPECT_STREQ("\" 모든 대상의 기본스테이터스\"", table.Find(451)->description);
    EXPECT_STREQ("\"\"", table.Find(303)->description);

    for (uint32_t id : {267u, 268u, 269u, 270u, 924u, 0u, 5u, 9999u})
        EXPECT_EQ(0, table.Find(id)->id) << id;
    EXPECT_EQ(nullptr, table.Find(10000));
    EXPECT_EQ(nullptr, table.Find(65535));
}

TEST(PacketTableDeathTest, RegisteringOutsideTheIdRangeIsAProgrammingError)
{
    // A local table keeps the entries for 9999 out of the shared instance, whose totals are
    // counted above.
    struct CEmptyTable : CPacketTable
    {
        void RegisterAll() override {}
    };
    CEmptyTable table;
    EXPECT_DEATH(table.Register(0, 0, 2, "\"\""), "Confirm fail");
    EXPECT_DEATH(table.Register(10000, 0, 2, "\"\""), "Confirm fail");
    table.Register(9999, 1, 8, "\"a\"");
    // Registering an id again replaces its entry: the size goes from 8 to 6 and the variable flag
    // from 1 to 0.
    table.Register(9999, 0, 6, "\"b\"");
    EXPECT_EQ(6, table.Find(9999)->size);
    EXPECT_EQ(0, table.Find(9999)->variable);
}

} // namespace
